/*
 * Maps the square of u and v from -1 to 1 onto an area bounded by three or four lines.
 * CheckContour has to come first, because it puts the lines in order and fills the corners and
 * side points that the rest works from; PrepareGeometry calls it, then directs the lines and looks
 * for a coordinate plane. Positions then take one of three paths: eight-node shape functions, a
 * construction in two coordinates, or a blend of the sides in space. The directions are stored on
 * lines that other areas may share, so some methods set them again before use.
 */
#include "geometry/AreaMapped.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "base/Error.h"
#include "elements/ShapeFunctions.h"
#include "geometry/Line.h"
#include "geometry/PlaneAngles.h"
#include "geometry/PlaneIntersections.h"

namespace talu {

namespace {

// The distance from 1 to the next double; it decides when a parameter lies on the boundary and
// when a sine counts as zero.
constexpr double Epsilon = 2.220446049250313e-16;

// The result has the size of a; b may be longer, but a shorter b makes at() throw.
template <class T>
std::vector<T> Difference(const std::vector<T>& a, const std::vector<T>& b) {
  std::vector<T> out(a.size());
  for (std::size_t k = 0; k < a.size(); ++k) out[k] = a[k] - b.at(k);
  return out;
}

// a.x b.y - a.y b.x over the two chosen coordinates.
template <class T>
T Cross2(const std::vector<T>& a, const std::vector<T>& b, int first, int second) {
  return a.at(first) * b.at(second) - a.at(second) * b.at(first);
}

}  // namespace

template <class T>
void AreaMapped<T>::CheckContour() {
  // Corners are stored only at the very end, so a refused contour leaves this null and is examined
  // again on the next call, while an accepted one is never reordered twice.
  if (Corners[0] != nullptr) return;
  auto& lines = this->Lines;
  const int n = SideCount();
  auto refuse = [&] {
    throw Error<std::string>(ErrorCodeData, "Error en datos: Área mapeada [", this->Number,
                             "] con contorno discontinuo");
  };
  if (n < 3 || n > 4) refuse();
  for (const Line<T>* line : lines)
    if (line->Points.empty()) refuse();
  auto sidePoint = [&](int i) -> Point<T>* {
    const auto& points = lines[i]->Points;
    return this->PolynomialLines && points.size() == 3 ? points[1] : nullptr;
  };
  std::array<Point<T>*, 4> c{};
  const Line<T>& first = *lines[0];
  c[0] = first.Points.front();
  c[1] = first.Points.back();
  if (this->ElementByNodes && lines[n - 1]->EndsAt(first.Points.back())) std::swap(c[0], c[1]);
  std::array<Point<T>*, 4> sides{};
  sides[0] = sidePoint(0);
  // The far end of a line that starts at corner from, unless that end is one of the excluded.
  auto farEnd = [&](const Line<T>& line, const Point<T>* from, const Point<T>* a, const Point<T>* b) -> Point<T>* {
    const Point<T>* head = line.Points.front();
    Point<T>* tail = line.Points.back();
    if (head == from && tail != a && tail != b) return tail;
    if (tail == from && head != a && head != b) return line.Points.front();
    return nullptr;
  };
  // Line 1 touches c1 (away from c0); line 2 touches c2 (away from c1 and, with four lines, c0).
  for (int position = 1; position <= 2; ++position) {
    // A line leading straight back to the corner before is not a continuation. With four lines,
    // c[0] is excluded at the second step too, since reaching it would close the contour a line
    // early; with three it is allowed, and in a closed contour c[3] becomes c[0].
    const Point<T>* excludedA = position == 1 ? c[0] : c[1];
    const Point<T>* excludedB = position == 2 && n == 4 ? c[0] : nullptr;
    Point<T>* next = nullptr;
    for (int j = position; j < n && next == nullptr; ++j) {
      next = farEnd(*lines[j], c[position], excludedA, excludedB);
      // Lines may come in any order: the first that fits is moved to its place, and the side point
      // is read after this swap so that it belongs to the placed line.
      if (next != nullptr) std::swap(lines[position], lines[j]);
    }
    if (next == nullptr) refuse();
    c[position + 1] = next;
    sides[position] = sidePoint(position);
  }
  // The fourth line is the only one left, so it is not searched for, only required to join c[3]
  // and c[0] either way round.
  if (n == 4) {
    const Line<T>& last = *lines[3];
    const bool joins = (last.Points.front() == c[3] && last.Points.back() == c[0]) ||
                       (last.Points.back() == c[3] && last.Points.front() == c[0]);
    if (!joins) refuse();
    sides[3] = sidePoint(3);
  }
  // Every plane mapped area runs counter-clockwise.
  if (c[0]->Coordinates.size() == 2) {
    std::vector<T> m(2);
    lines[1]->ComputePosition(T(-0.5), m);
    // With c[0] = (0,0), c[1] = (1,0) and m = (1,0.25), the product is 0*0 - 0.25*(-1) = 0.25 and
    // the order stays; with m = (1,-0.25) it is negative and the contour is reversed.
    if (Cross2(Difference(m, c[1]->Coordinates), Difference(c[0]->Coordinates, c[1]->Coordinates), 0, 1) < 0) {
      std::swap(c[0], c[3]);
      std::swap(c[1], c[2]);
      std::swap(sides[0], sides[2]);
      std::swap(lines[0], lines[2]);
    }
  }
  Corners = c;
  SidePoints = sides;
}

// Being const protects only the area: the flags are written through its pointers into the lines.
template <class T>
void AreaMapped<T>::OrientLinesToCorners() const {
  for (int i = 0; i < SideCount(); ++i) this->Lines[i]->NormalLeft = this->Lines[i]->Points.front() != Corners[i];
}

template <class T>
void AreaMapped<T>::PrepareGeometry(int) {
  // The contour is checked whatever the argument says. The order matters: directions compare each
  // line with its corner, and the search for a plane evaluates normals that need the corners.
  CheckContour();
  for (Line<T>* line : this->Lines) line->LoopMark = false;
  OrientLinesToCorners();
  FindCoordinatePlane();
}

// Leaves 0 for a flat area, 1 when the sampled normals all lie in one plane, as on a cylinder, and
// 2 otherwise. Plane areas get 0 at once.
template <class T>
void AreaMapped<T>::ClassifyCurvature() {
  this->Curvature = 0;
  if (this->Dimension() != 3) return;
  std::vector<const Line<T>*> distinct;
  std::vector<int> used;
  for (int i = 0; i < SideCount(); ++i) {
    const Line<T>* line = this->Lines[i];
    // A line whose first two points are the same is a collapsed side and has no say in the shape.
    if (line->Points.size() >= 2 && line->Points[0] == line->Points[1]) continue;
    used.push_back(i);
    if (std::find(distinct.begin(), distinct.end(), line) == distinct.end()) distinct.push_back(line);
  }
  if (distinct.size() == 1 && distinct[0]->Points.front() != distinct[0]->Points.back()) {
    this->Curvature = 2;
    return;
  }
  std::vector<std::vector<T>> normals;
  for (int i : used)
    for (T x : {T(-0.5), T(0.5)}) {
      std::vector<T> q(3), n;
      this->Lines[i]->ComputePosition(x, q);
      ComputeNormal(x, 0, n, q, true, i);
      // The normal's length is the sine between the tangents, which varies over a flat area with
      // curved sides: only its direction tells the surface.
      DivideByNorm(n);
      bool parallel = false;
      // The absolute value makes opposite normals count as parallel; the limit corresponds to
      // about 0.08 degrees.
      for (const auto& m : normals) parallel = parallel || std::fabs(Dot(n, m)) > 0.999999;
      if (!parallel) normals.push_back(n);
    }
  if (normals.size() < 2) return;
  this->Curvature = 1;
  std::vector<T> a;
  // The product of the first two normals is the axis of a single bend. From (0,0,1) and
  // (0.6,0,0.8) it is (0,0.6,0): a further normal (1,0,0) is perpendicular to it and leaves 1,
  // while (0,0.6,0.8) gives 0.36 and makes it 2.
  CrossProduct(a, normals[0], normals[1]);
  for (std::size_t k = 2; k < normals.size(); ++k)
    if (std::fabs(Dot(a, normals[k])) > 1e-6) this->Curvature = 2;
}

template <class T>
void AreaMapped<T>::FindCoordinatePlane() {
  // The curvature has to be fresh here, since a curved area can have no coordinate plane.
  ClassifyCurvature();
  this->CoordinatePlane = -1;
  if (this->Dimension() != 3 || this->Curvature > 0) return;
  const std::vector<T>& reference = this->Lines[0]->Points.front()->Coordinates;
  std::array<bool, 3> constant{true, true, true};
  for (const Line<T>* line : this->Lines) {
    if (line->Points.size() >= 2 && line->Points[0] == line->Points[1]) continue;
    for (const Point<T>* point : line->Points)
      for (int k = 0; k < 3; ++k)
        if (std::fabs(point->Coordinates.at(k) - reference[k]) > 1e-6) constant[k] = false;
  }
  // The first constant coordinate wins: an area whose points all have z = 5 gives 2.
  for (int k = 0; k < 3 && this->CoordinatePlane < 0; ++k)
    if (constant[k]) this->CoordinatePlane = k;
}

// Here s runs along the contour from the side's corner to the next. A line stored the other way is
// asked at -s, so s = -1 still yields the starting corner; the directions must therefore be this
// area's when it is called.
template <class T>
void AreaMapped<T>::SidePosition(int side, T s, std::vector<T>& out) const {
  out.assign(static_cast<std::size_t>(this->Dimension()), T(0));
  if (side >= SideCount()) {  // the collapsed side of a three-line area
    out = Corners[0]->Coordinates;
    return;
  }
  const Line<T>& line = *this->Lines[side];
  line.ComputePosition(line.NormalLeft ? -s : s, out);
}

template <class T>
std::array<std::vector<T>, 8> AreaMapped<T>::EightNodes(bool spatial) const {
  std::array<std::vector<T>, 8> x;
  for (int k = 0; k < 4; ++k) x[k] = Corners[k]->Coordinates;
  // Nodes 4 to 7 stand on the sides from corner i to the next and begin as chord middles, which a
  // straight side keeps. The spatial form replaces them by the line's own middle, the other by the
  // stored side point.
  for (int i = 0; i < 4; ++i) {
    const std::vector<T>& a = x[i];
    const std::vector<T>& b = x[(i + 1) % 4];
    std::vector<T> mean(a.size());
    for (std::size_t k = 0; k < a.size(); ++k) mean[k] = (a[k] + b.at(k)) / 2;
    x[4 + i] = mean;
    if (!spatial) {
      if (SidePoints[i] != nullptr) x[4 + i] = SidePoints[i]->Coordinates;
    } else if (i < SideCount() && this->Lines[i]->Points.size() >= 3) {
      this->Lines[i]->ComputePosition(T(0), x[4 + i]);
    }
  }
  return x;
}

template <class T>
void AreaMapped<T>::ThrowDistortion() const {
  if (this->ElementByNodes)
    throw Error<std::string>(ErrorCodeData, "Error en mallado: Elemento [", this->Number, "] con demasiada distorsión");
  throw Error<std::string>(ErrorCodeData, "Error en mallado: Área mapeada [", this->Number,
                           "] con demasiada distorsión");
}

template <class T>
void AreaMapped<T>::PlanePosition(T u, T v, int first, int second, std::vector<T>& out, bool refuseDistortion) const {
  std::array<std::vector<T>, 4> p;
  // Sides 2 and 3 run against growing u and v, hence the negated parameters: p[0] faces p[2] at
  // the same u, and p[1] faces p[3] at the same v.
  SidePosition(0, u, p[0]);
  SidePosition(1, v, p[1]);
  SidePosition(2, -u, p[2]);
  SidePosition(3, -v, p[3]);
  const auto& c = Corners;
  auto plane = [&](const std::vector<T>& a) { return std::vector<T>{a.at(first), a.at(second)}; };
  auto unit = [&](const Point<T>* to, const Point<T>* from) {
    std::vector<T> d = Difference(plane(to->Coordinates), plane(from->Coordinates));
    DivideByNorm(d);
    return d;
  };
  auto offset = [&](const std::vector<T>& point, const Point<T>* from) {
    return Difference(plane(point), plane(from->Coordinates));
  };
  // Bulges: the signed distances of the side points from their sides' chords.
  const T b0 = Cross2(unit(c[1], c[0]), offset(p[0], c[0]), 0, 1);
  // Opposite chords are measured in the same direction, here from c[2] to c[1] and for b3 from
  // c[3] to c[0], so their bulges share one sign and can be interpolated.
  const T b1 = Cross2(unit(c[1], c[2]), offset(p[1], c[2]), 0, 1);
  const T b2 = Cross2(unit(c[2], c[3]), offset(p[2], c[3]), 0, 1);
  const T b3 = Cross2(unit(c[0], c[3]), offset(p[3], c[3]), 0, 1);
  const std::vector<T> h = Difference(plane(p[1]), plane(p[3]));
  const std::vector<T> w = Difference(plane(p[2]), plane(p[0]));
  const T angleH = std::atan2(h[1], h[0]);
  const T angleW = std::atan2(w[1], w[0]);
  const T d = Norm(h) * Norm(w);
  T theta = 0;
  if (d != 0) {
    const T cosine = Dot(w, h) / d;
    // Rounding can carry the cosine just past 1 or -1, where acos would give no number; the angle
    // stays 0 when a connecting line has no length.
    theta = cosine <= -1 ? std::numbers::pi_v<T> : cosine >= 1 ? T(0) : std::acos(cosine);
  }
  T s = std::sin(theta);
  // The bulges are measured to the left of each side's travel: a contour that runs clockwise in
  // these two coordinates (an area in a coordinate plane keeps the order it was given) takes them
  // to the other side of the connecting lines.
  if (Cross2(h, w, 0, 1) < 0) s = -s;
  // The shifts below divide by this sine, so a vanishing one is replaced by a tiny value.
  if (std::fabs(s) <= Epsilon) s = 1e-12;
  // The crossing is found about the first corner: its products of coordinates would lose the
  // area's own digits to its distance from the origin.
  const std::vector<T> origin = plane(c[0]->Coordinates);
  const auto q3 = offset(p[3], c[0]), q1 = offset(p[1], c[0]), q0 = offset(p[0], c[0]), q2 = offset(p[2], c[0]);
  T x0 = 0, y0 = 0;
  if (!IntersectSegments(q3[0], q3[1], q1[0], q1[1], q0[0], q0[1], q2[0], q2[1], x0, y0, false) && refuseDistortion)
    ThrowDistortion();
  // A distance across a connecting line, divided by the sine, becomes a shift along the other one.
  // Take the square from (0,0) to (2,2) whose bottom side dips to (1,-0.4). At u = v = 0 the lines
  // cross at (1,1), b0 is -0.4 and b2 is 0, so gamma is -0.2 and the point is (1,0.8). At v = -1
  // gamma is the full -0.4, which gives the side point itself.
  const T beta = (b3 + (u + 1) / 2 * (b1 - b3)) / s;
  const T gamma = (b0 + (v + 1) / 2 * (b2 - b0)) / s;
  out = {origin[0] + (x0 + beta * std::cos(angleH) + gamma * std::cos(angleW)),
         origin[1] + (y0 + beta * std::sin(angleH) + gamma * std::sin(angleW))};
}

template <class T>
void AreaMapped<T>::SpatialPosition(T u, T v, std::vector<T>& point) const {
  // A three-line area is blended everywhere, with its fourth side shrunk to the first corner.
  if (SideCount() == 4) {
    // On its boundary the area is its side line itself.
    if (std::fabs(u + 1) <= Epsilon) return SidePosition(3, -v, point);
    if (std::fabs(u - 1) <= Epsilon) return SidePosition(1, v, point);
    if (std::fabs(v + 1) <= Epsilon) return SidePosition(0, u, point);
    if (std::fabs(v - 1) <= Epsilon) return SidePosition(2, -u, point);
  }
  std::array<std::vector<T>, 4> sides;
  SidePosition(0, u, sides[0]);
  SidePosition(1, v, sides[1]);
  SidePosition(2, -u, sides[2]);
  SidePosition(3, -v, sides[3]);
  // Each side weighs 1 on itself and 0 on the side opposite. Adding both pairs counts the corners'
  // bilinear surface twice, so it is taken off once: for x at the centre of a flat square from 0
  // to 2, (1+2+1+0)/2 - (0+2+2+0)/4 = 1.
  const std::array<T, 4> towards{(1 - v) / 2, (1 + u) / 2, (1 + v) / 2, (1 - u) / 2};
  std::vector<T> corners(4);
  ComputeShapeFunctionsArea(u, v, corners);
  point.assign(3, T(0));
  for (std::size_t k = 0; k < 3; ++k) {
    T sum = 0;
    for (std::size_t i = 0; i < 4; ++i) sum += towards[i] * sides[i].at(k) - corners[i] * Corners[i]->Coordinates.at(k);
    point[k] = sum;
  }
}

template <class T>
void AreaMapped<T>::ComputePosition(T u, T v, std::vector<T>& point) const {
  const int dimension = this->Dimension();
  if (this->PolynomialLines) {
    const auto x = EightNodes(false);
    std::vector<T> n(8);
    ComputeShapeFunctionsArea(u, v, n);
    // A point that comes with a size keeps it, and only that many coordinates are computed.
    if (point.empty()) point.assign(static_cast<std::size_t>(dimension), T(0));
    for (std::size_t k = 0; k < point.size(); ++k) {
      T sum = 0;
      for (int j = 0; j < 8; ++j) sum += n[j] * x[j].at(k);
      point[k] = sum;
    }
    return;
  }
  if (dimension == 3 && this->CoordinatePlane >= 0) {
    // Another area sharing a line may have turned it since the preparation.
    OrientLinesToCorners();
    // The constant coordinate is dropped keeping the cyclic order of the other two.
    const int plane = this->CoordinatePlane;
    // With y constant, plane is 1 and the pair is z, then x.
    const int first = (plane + 1) % 3, second = (plane + 2) % 3;
    std::vector<T> flat;
    PlanePosition(u, v, first, second, flat, false);
    point.assign(3, T(0));
    point[plane] = Corners[0]->Coordinates.at(plane);
    point[first] = flat[0];
    point[second] = flat[1];
    return;
  }
  // This path and the next do not direct the lines again; the directions must already be this
  // area's, as the preparation leaves them.
  if (dimension == 3) return SpatialPosition(u, v, point);
  PlanePosition(u, v, 0, 1, point, true);
}

template <class T>
void AreaMapped<T>::ComputeAxes(T u, T v, DenseMatrix<T>& axes, const std::vector<T>&, bool) const {
  axes.assign(3, std::vector<T>(3, T(0)));
  if (!this->PolynomialLines && this->CoordinatePlane >= 0) {
    std::vector<T> q0(3), q1(3);
    this->Lines[0]->ComputePosition(T(-1), q0);
    this->Lines[0]->ComputePosition(T(-0.999999999), q1);
    axes[0] = Difference(q1, q0);
    DivideByNorm(axes[0]);
    axes[2][this->CoordinatePlane] = 1;
    CrossProduct(axes[1], axes[2], axes[0]);
    return;
  }
  const bool spatial = !this->PolynomialLines;
  const auto x = EightNodes(spatial);
  DenseMatrix<T> dn;
  ResizeMatrix(dn, 2, 8);
  ComputeShapeDerivativesArea(u, v, dn);
  for (int row = 0; row < 2; ++row) {
    // Plane nodes have two coordinates, which leaves the third component 0 and the normal along z.
    for (int j = 0; j < 8; ++j)
      for (std::size_t k = 0; k < x[j].size() && k < 3; ++k) axes[row][k] += dn[row][j] * x[j][k];
    // Unit length comes first because the limits 0.9 and 0.1 below apply to components of a unit
    // vector: 0.95 becomes 1 and 0.05 becomes 0.
    DivideByNorm(axes[row]);
    // Directions along the model's axes are taken exactly.
    if (spatial)
      for (T& value : axes[row]) value = value < -0.9 ? T(-1) : value > 0.9 ? T(1) : std::fabs(value) < 0.1 ? T(0) : value;
  }
  CrossProduct(axes[2], axes[0], axes[1]);
}

template <class T>
void AreaMapped<T>::ComputeNormal(T u, T v, std::vector<T>& normal, const std::vector<T>& point, bool flag,
                                  int) const {
  DenseMatrix<T> axes;
  ComputeAxes(u, v, axes, point, flag);
  normal = axes[2];
  // The axes keep their orientation; only the returned normal is turned.
  if (!this->NormalDirect)
    for (T& value : normal) value = -value;
}

template <class T>
void AreaMapped<T>::CheckDistortion() const {
  if (this->Lines.empty() || this->Dimension() == 3) return;
  // The directions of lines shared with other areas are this area's again.
  OrientLinesToCorners();
  const auto& lines = this->Lines;
  const int n = SideCount();
  auto refuse = [&](const char* element, const char* area) {
    if (this->ElementByNodes) throw Error<std::string>(ErrorCodeData, "Error en datos: Elemento [", this->Number, element);
    throw Error<std::string>(ErrorCodeData, "Error en datos: Área mapeada [", this->Number, area);
  };
  // The contour must turn left (or go straight on) at corner i, from the previous line into line i.
  auto checkCorner = [&](int i) {
    const Line<T>& in = *lines[(i + n - 1) % n];
    const Line<T>& out = *lines[i];
    // A reversed line starts at its own coordinate 1 and ends at -1, so both readings depend on
    // the directions set above.
    const T leaving = out.ComputeTangentAngle(out.NormalLeft ? T(1) : T(-1));
    const T arriving = in.ComputeTangentAngle(in.NormalLeft ? T(-1) : T(1));
    if (WrapOnce(leaving - arriving) < 0)
      refuse("] con demasiada distorsión angular", "] con demasiada distorsión angular");
  };
  // Corner 0 comes before the side points and the other corners after them, which decides the
  // message when several tests would fail.
  checkCorner(0);
  for (int k = 0; k < 4; ++k) {
    if (SidePoints[k] == nullptr) continue;
    const T p = Distance(SidePoints[k]->Coordinates, Corners[k]->Coordinates);
    const T q = Distance(Corners[(k + 1) % 4]->Coordinates, SidePoints[k]->Coordinates);
    // The shorter part must be at least half the longer. On a straight side of length 3, a point
    // at 1 gives 1/2 and passes, while one at 0.9 gives about 0.43 and is refused. Equal distances
    // skip the division, which also covers both being zero.
    if (p != q && std::min(p, q) / std::max(p, q) < 0.5)
      refuse("] con demasiada distorsión por la posición de los nodos laterales",
             "] con demasiada distorsión por la posición de los puntos laterales");
  }
  for (int i = 1; i < n; ++i) checkCorner(i);
}

template class AreaMapped<double>;

}  // namespace talu
