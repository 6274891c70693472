/*
 * Derives the travel of an area's boundary lines from their order and answers point, axis and
 * normal queries through the Gmsh holder. PrepareGeometry chains the lines first, and in the plane
 * it then settles contours of two lines and turns the holes, each step building on the flags the
 * one before has set. Those flags sit on the lines themselves, so they hold until something else
 * prepares the same lines. The axes take their side from the normal, and both fall back on the
 * position when they get an empty point.
 */
#include "geometry/AreaGmsh.h"

#include <cmath>

#include "elements/PropertySet.h"
#include "geometry/Line.h"

namespace talu {

namespace {

// The line's point at xi with three coordinates (z = 0 in the plane), as the surface asks.
template <class T>
std::vector<T> SpacePosition(const Line<T>& line, T xi) {
  std::vector<T> position(line.Points.at(0)->Coordinates.size());
  line.ComputePosition(xi, position);
  position.resize(3, 0);
  return position;
}

// Twice the signed area of the first three points: which side the line bulges to.
template <class T>
T Bulge(const Line<T>& line) {
  // Fewer than three points give 0, which means undecided. Points (0,0), (1,-1), (2,0) give 1*0 -
  // 2*(-1) = 2, a left turn.
  if (line.Points.size() < 3) return 0;
  const std::vector<T>& p0 = line.Points[0]->Coordinates;
  const std::vector<T>& p1 = line.Points[1]->Coordinates;
  const std::vector<T>& p2 = line.Points[2]->Coordinates;
  return (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p2[0] - p0[0]) * (p1[1] - p0[1]);
}

}  // namespace

template <class T>
void AreaGmsh<T>::MeshNodes(NodeOwnerList<T>&, int, int, int, int, int, bool, ProgressCallback, int) {
  // With no set or several, the nodes keep the properties they have.
  if (this->PropertySets.size() != 1) return;
  const std::vector<T>& values = this->PropertySets.front()->Values;
  for (const auto& cell : this->ElementNodes)
    for (Node<T>* node : cell) node->Properties = values;
}

template <class T>
void AreaGmsh<T>::PrepareGeometry(int check) {
  auto& lines = this->Lines;
  const std::size_t n = lines.size();
  for (Line<T>* line : lines) line->LoopMark = false;
  if (n == 0) return;
  // The first line runs forward when the second touches its last point; a line on its own runs
  // forward too.
  lines[0]->NormalLeft = n > 1 && !lines[1]->EndsAt(lines[0]->Points.back());
  for (std::size_t i = 1; i < n; ++i) {
    const Line<T>& previous = *lines[i - 1];
    Line<T>& line = *lines[i];
    const Point<T>* end = previous.NormalLeft ? previous.Points.front() : previous.Points.back();
    if (line.EndsAt(end)) {
      // Forward when the line's own first point lies on the previous line. Two lines that share
      // both ends pass this test whichever way they are stored, so plane contours of two lines get
      // a step of their own below.
      line.NormalLeft = !previous.EndsAt(line.Points.front());
      continue;
    }
    line.LoopMark = true;
    line.NormalLeft = !lines[i + 1 < n ? i + 1 : 0]->EndsAt(line.Points.back());
  }
  // Bulges and turning senses below use x and y alone, so areas in space stop here.
  if (lines[0]->Points.at(0)->Coordinates.size() == 3) return;
  // In the plane: contours of two lines, then the holes turned against the outer contour.
  for (std::size_t first = 0; first < n;) {
    std::size_t end = first + 1;
    while (end < n && !lines[end]->LoopMark) ++end;
    if (end - first == 2) SettleTwoLineContour(first, check != 0);
    first = end;
  }
  std::size_t k = 1;
  while (k < n && !lines[k]->LoopMark) ++k;
  for (std::size_t i = k; i < n; ++i)
    if (!lines[i]->LoopMark || (i + 1 < n && !lines[i + 1]->LoopMark)) lines[i]->NormalLeft = !lines[i]->NormalLeft;
}

// Two lines close a contour either way round: a curved line's bulge says which way its side of
// the area lies; a straight one follows the other's middle point.
template <class T>
void AreaGmsh<T>::SettleTwoLineContour(std::size_t first, bool check) {
  const bool hole = first > 0;
  Line<T>* pair[2] = {this->Lines[first], this->Lines[first + 1]};
  bool settled[2] = {false, false};
  for (int j = 0; j < 2; ++j) {
    const T bulge = Bulge(*pair[j]);
    // The type is enough for an arc: it counts as turning left whatever its points give.
    if (pair[j]->Type == LineTypeArc || bulge > 0) {
      pair[j]->NormalLeft = hole;
      settled[j] = true;
    } else if (bulge < 0) {
      pair[j]->NormalLeft = !hole;
      settled[j] = true;
    }
  }
  // Without the check, an undecided line keeps the direction the chaining gave it.
  if (!check || (settled[0] && settled[1])) return;
  Line<T>& toSet = settled[0] ? *pair[1] : *pair[0];
  const Line<T>& other = settled[0] ? *pair[0] : *pair[1];
  std::vector<T> middle(other.Points.at(0)->Coordinates.size());
  other.ComputePosition(0, middle);
  const std::vector<T>& q0 = toSet.Points.at(0)->Coordinates;
  const std::vector<T>& q1 = toSet.Points.at(1)->Coordinates;
  // Example for an outer contour: seen from the middle (1,1) of the other line, going from (0,0)
  // to (2,0) gives (-1)(-1) - (1)(-1) = 2, so the line runs forward with the area on its left.
  const bool counterClockwise = (q0[0] - middle[0]) * (q1[1] - middle[1]) - (q1[0] - middle[0]) * (q0[1] - middle[1]) > 0;
  toSet.NormalLeft = counterClockwise ? hole : !hole;
}

template <class T>
void AreaGmsh<T>::ComputePosition(T u, T v, std::vector<T>& point) const {
  if (u < -0.999999 && v < -0.999999) {
    point = Gmsh->SurfacePoint(0, 0, this->GmshTag);
    return;
  }
  if (std::fabs(u) >= 1e-6 || std::fabs(v) >= 1e-6) return;
  const std::size_t dimension = this->Lines.at(0)->Points.at(0)->Coordinates.size();
  std::vector<T> mean(3, 0);
  for (const Line<T>* line : this->Lines) {
    const std::vector<T> middle = SpacePosition(*line, T(0));
    for (std::size_t k = 0; k < 3; ++k) mean[k] += middle[k];
  }
  for (T& coordinate : mean) coordinate /= static_cast<T>(this->Lines.size());
  point = Gmsh->ProjectOntoSurface(mean, this->GmshTag);
  point.resize(dimension == 2 ? 2 : 3);
}

template <class T>
void AreaGmsh<T>::ComputeAxes(T u, T v, DenseMatrix<T>& axes, const std::vector<T>& point, bool onSurface) const {
  std::vector<T> at = point;
  // An empty point is filled only at the corner and the centre; for other parameters the caller
  // has to bring the point.
  if (at.empty()) ComputePosition(u, v, at);
  std::vector<T> first, second;
  Gmsh->SurfaceDerivatives(at, this->GmshTag, onSurface, first, second);
  for (std::vector<T>* row : {&first, &second}) {
    const T length = std::sqrt(Dot(*row, *row));
    if (length > 0)
      for (T& component : *row) component /= length;
  }
  axes.assign(3, std::vector<T>(3, 0));
  axes[0] = first;
  axes[1] = second;
  CrossProduct(axes[2], first, second);
  std::vector<T> normal;
  ComputeNormal(u, v, normal, point, onSurface, -1);
  // The second and third rows turn together, so the third stays the cross product of the first
  // two.
  if (Dot(normal, axes[2]) < 0)
    for (std::size_t row = 1; row < 3; ++row)
      for (T& component : axes[row]) component = -component;
}

template <class T>
void AreaGmsh<T>::ComputeNormal(T u, T v, std::vector<T>& normal, const std::vector<T>& point, bool onSurface,
                                int lineIndex) const {
  std::vector<T> at = point;
  if (at.empty()) ComputePosition(u, v, at);
  const std::vector<T> plain = Gmsh->SurfaceNormal(at, this->GmshTag, onSurface);
  normal = plain;
  // Only the outer parts of the line, beyond 0.8 either way, need the comparison with its inner
  // part.
  if (lineIndex < 0 || (u >= -0.8 && u <= 0.8)) return;
  const Line<T>& line = *this->Lines.at(static_cast<std::size_t>(lineIndex));
  T a = u >= 0 ? 0.8 : -0.8;
  const std::vector<T> inside = NormalOnLine(line, a, onSurface);
  const T agreement = Dot(plain, inside);
  if (agreement < -0.8) {
    for (T& component : normal) component = -component;
  } else if (std::fabs(agreement) < 0.5) {
    // The normal turns sharply near the end: follow it from the line's inner part towards u.
    normal = inside;
    // Bisection: a is the last place whose normal was accepted, u the nearest place known to
    // differ by more than the limit or not yet reached. Each pass halves the gap, so from 0.8 to 1
    // it takes five passes, and u changes only as a local copy.
    while (std::fabs(a - u) > 0.01) {
      const T middle = (u + a) * 0.5;
      const std::vector<T> there = NormalOnLine(line, middle, onSurface);
      if (Dot(normal, there) >= 0.5) {
        normal = there;
        a = middle;
      } else {
        u = middle;
      }
    }
  }
}

template <class T>
std::vector<T> AreaGmsh<T>::NormalOnLine(const Line<T>& line, T xi, bool onSurface) const {
  return Gmsh->SurfaceNormal(SpacePosition(line, xi), this->GmshTag, onSurface);
}

template class AreaGmsh<double>;

}  // namespace talu
