/*
 * Turns six mapped faces, given in loose order after the bottom, into one numbered hexahedron and
 * evaluates positions inside it. PrepareGeometry first runs CheckContour, which walks from the
 * bottom face to its neighbours and fills Corners, MidPoints and FaceLines; only then can
 * ComputePosition read the corners, and the centre it gives decides which way each area faces.
 * Lines are matched by pointer, so two faces are neighbours only if they hold the same Line
 * object.
 */
#include "geometry/VolumeMapped.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "base/Error.h"
#include "base/MatrixHelpers.h"
#include "base/VectorExpression.h"
#include "elements/ShapeFunctions.h"
#include "geometry/AreaMapped.h"
#include "geometry/Line.h"

namespace talu {

namespace {

// The values index MidPoints and EdgeCorners, so the order must match that table: C0C4 is 8, and
// EdgeCorners[8] is {0, 4}.
enum Edge { C0C1, C1C2, C2C3, C3C0, C4C5, C5C6, C6C7, C7C4, C0C4, C1C5, C2C6, C3C7 };

// (b - a) x (c - b) of three positions in space.
template <class T>
std::vector<T> TurnNormal(const std::vector<T>& a, const std::vector<T>& b, const std::vector<T>& c) {
  std::vector<T> normal;
  CrossProduct(normal, ConstructVectorFromExpression(b - a), ConstructVectorFromExpression(c - b));
  return normal;
}

// A face seen from the line it shares with a face found before: its corners, lines and side
// points counted from that line's position b, cyclically.
template <class T>
struct FaceView {
  const AreaMapped<T>* Face;
  // Position of the shared line in the face; with B = 3, A(0) is Corners[3] and A(1) wraps round
  // to Corners[0].
  int B;
  Point<T>* A(int k) const { return Face->Corners[(B + k) % 4]; }
  Line<T>* L(int k) const { return Face->Lines[(B + k) % 4]; }
  Point<T>* M(int k) const { return Face->SidePoints[(B + k) % 4]; }
  // The two lines next to the shared one, the one after it first when direct.
  std::pair<Line<T>*, Line<T>*> Flanks(bool direct) const {
    return direct ? std::pair{L(1), L(3)} : std::pair{L(3), L(1)};
  }
};

}  // namespace

template <class T>
void VolumeMapped<T>::CheckContour() {
  // A set first corner marks a finished check; a refused contour leaves it null, so the next call
  // checks again.
  if (Corners[0] != nullptr) return;
  auto refuse = [&] {
    throw Error<std::string>(ErrorCodeData, "Error en datos: Volumen mapeado [", this->Number,
                             "] con contorno discontinuo");
  };
  // Only six four-sided mapped faces make a hexahedron.
  if (this->Areas.size() != 6) refuse();
  std::array<AreaMapped<T>*, 6> faces{};
  for (std::size_t i = 0; i < 6; ++i) {
    faces[i] = dynamic_cast<AreaMapped<T>*>(this->Areas[i]);
    if (faces[i] == nullptr) refuse();
  }
  for (AreaMapped<T>* face : faces) face->CheckContour();
  for (const AreaMapped<T>* face : faces)
    if (face->Lines.size() != 4) refuse();

  std::array<Point<T>*, 8> c{};
  std::array<Point<T>*, 12> mids{};
  std::array<std::array<Line<T>*, 4>, 6> rows{};
  const AreaMapped<T>& bottom = *faces[0];
  for (int k = 0; k < 4; ++k) {
    c[k] = bottom.Corners[k];
    mids[k] = bottom.SidePoints[k];
    rows[0][k] = bottom.Lines[k];
  }
  std::vector<T> centre;
  faces[1]->ComputePosition(T(0), T(0), centre);
  const std::vector<T>& c0 = c[0]->Coordinates;
  if (Dot(ConstructVectorFromExpression(centre - c0), TurnNormal(c0, c[1]->Coordinates, c[2]->Coordinates)) < 0) {
    std::swap(c[0], c[3]);
    std::swap(c[1], c[2]);
    std::swap(mids[C0C1], mids[C2C3]);
    std::swap(rows[0][0], rows[0][2]);
  }

  // The one face among faces[first..5] that holds line goes to position first.
  auto takeFace = [&](std::size_t first, const Line<T>* line) {
    // Counts every match, since a line held by none of the remaining faces, or by two, leaves the
    // neighbour undefined. Faces before first are already placed and are not searched.
    int count = 0;
    FaceView<T> view{nullptr, 0};
    std::size_t found = first;
    for (std::size_t i = first; i < 6; ++i)
      for (int k = 0; k < 4; ++k)
        if (faces[i]->Lines[k] == line) {
          ++count;
          view = {faces[i], k};
          found = i;
        }
    if (count != 1) refuse();
    std::swap(faces[first], faces[found]);
    return view;
  };
  auto sameLine = [&](const Line<T>* a, const Line<T>* b) {
    if (a != b) refuse();
  };

  const FaceView<T> f1 = takeFace(1, rows[0][0]);  // c0c4, c4c5, c1c5, c0c1
  // The face may run round either way. With c0 as A(1) it goes c1, c0, c4, c5, so A(2) is c4;
  // otherwise it goes c0, c1, c5, c4 and the two change places.
  const bool entersAtC0 = f1.A(1) == c[0];
  c[4] = f1.A(entersAtC0 ? 2 : 3);
  c[5] = f1.A(entersAtC0 ? 3 : 2);
  mids[C0C4] = f1.M(entersAtC0 ? 1 : 3);
  mids[C1C5] = f1.M(entersAtC0 ? 3 : 1);
  mids[C4C5] = f1.M(2);
  std::tie(rows[1][0], rows[1][2]) = f1.Flanks(entersAtC0);
  rows[1][1] = f1.L(2);
  rows[1][3] = f1.L(0);

  const FaceView<T> f2 = takeFace(2, rows[0][3]);  // c3c0, c3c7, c7c4, c0c4
  const bool startsAtC0 = f2.A(0) == c[0];
  c[7] = f2.A(startsAtC0 ? 2 : 3);
  mids[C3C7] = f2.M(startsAtC0 ? 1 : 3);
  mids[C7C4] = f2.M(2);
  std::tie(rows[2][1], rows[2][3]) = f2.Flanks(startsAtC0);
  rows[2][0] = f2.L(0);
  rows[2][2] = f2.L(2);
  sameLine(rows[2][3], rows[1][0]);

  const FaceView<T> f3 = takeFace(3, rows[0][2]);  // c3c7, c6c7, c2c6, c2c3
  const bool startsAtC2 = f3.A(0) == c[2];
  c[6] = f3.A(startsAtC2 ? 3 : 2);
  mids[C2C6] = f3.M(startsAtC2 ? 3 : 1);
  mids[C6C7] = f3.M(2);
  std::tie(rows[3][0], rows[3][2]) = f3.Flanks(startsAtC2);
  rows[3][1] = f3.L(2);
  rows[3][3] = f3.L(0);
  sameLine(rows[3][0], rows[2][1]);

  const FaceView<T> f4 = takeFace(4, rows[0][1]);  // c1c2, c2c6, c5c6, c1c5
  mids[C5C6] = f4.M(2);
  std::tie(rows[4][1], rows[4][3]) = f4.Flanks(f4.A(0) == c[1]);
  rows[4][0] = f4.L(0);
  rows[4][2] = f4.L(2);
  sameLine(rows[4][1], rows[3][2]);
  sameLine(rows[4][3], rows[1][2]);

  // One face is left, so this succeeds only if it holds c4c5; its other three lines are then
  // checked against the side faces.
  const FaceView<T> top = takeFace(5, rows[1][1]);  // c4c5, c5c6, c6c7, c7c4
  std::tie(rows[5][1], rows[5][3]) = top.Flanks(top.A(0) == c[4]);
  rows[5][0] = top.L(0);
  rows[5][2] = top.L(2);
  sameLine(rows[5][1], rows[4][2]);
  sameLine(rows[5][2], rows[3][1]);
  sameLine(rows[5][3], rows[2][2]);

  this->Areas.assign(faces.begin(), faces.end());
  Corners = c;
  MidPoints = mids;
  FaceLines = rows;
}

template <class T>
void VolumeMapped<T>::PrepareGeometry(int) {
  CheckContour();
  std::vector<T> centre;
  ComputePosition(T(0), T(0), T(0), centre);
  std::array<std::vector<T>, 3> p;
  for (Area<T>* area : this->Areas) {
    area->ComputePosition(T(0), T(0), p[0]);
    area->ComputePosition(T(0.1), T(0), p[1]);
    area->ComputePosition(T(0), T(0.1), p[2]);
    // Steps of 0.1 in u and v from the area's centre give a normal along u x v; it is direct when
    // it points away from the volume's centre.
    area->NormalDirect = Dot(ConstructVectorFromExpression(p[0] - centre), TurnNormal(p[0], p[1], p[2])) > 0;
  }
}

template <class T>
void VolumeMapped<T>::ComputePosition(T u, T v, T w, std::vector<T>& point) const {
  std::vector<T> n(20);
  ComputeShapeFunctionsVolume(u, v, w, n);
  point.assign(3, T(0));
  for (int k = 0; k < 20; ++k)
    for (int c = 0; c < 3; ++c) {
      T x;
      if (k < 8) {
        x = Corners[k]->Coordinates.at(c);
      } else if (const Point<T>* middle = MidPoints[k - 8]) {
        x = middle->Coordinates.at(c);
      } else {
        const auto& ends = EdgeCorners[k - 8];
        // Node 16, for example, is edge 8: without a middle point it lies halfway between corners
        // 0 and 4.
        x = (Corners[ends[0]]->Coordinates.at(c) + Corners[ends[1]]->Coordinates.at(c)) / 2;
      }
      point[c] += n[k] * x;
    }
}

template class VolumeMapped<double>;

}  // namespace talu
