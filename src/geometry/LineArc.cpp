/*
 * Shapes a circular or elliptical arc that runs from Points[0] to Points[2] around the centre
 * Points[1]. PrepareGeometry must run first: it derives the semi-axes, the start and end angles
 * and, in space, the local axes on which the other methods rely. Positions then go from ξ to an
 * angle, from the angle to an offset from the centre through ComputeOffset, and in space back to
 * global coordinates. MeshNodes follows the same path for the interior nodes and afterwards
 * spreads the property values over them.
 */
#include "geometry/LineArc.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "base/Error.h"
#include "base/MatrixHelpers.h"
#include "elements/PropertySet.h"

namespace talu {

namespace {

constexpr double Epsilon = 2.220446049250313e-16;

template <class T>
T Sign(T value) {
  // Values within Epsilon of zero count as zero, so the round-off of a sine or cosine on an axis,
  // such as cos(-π/2), yields an offset component of exactly 0.
  return value > Epsilon ? 1 : value < -Epsilon ? -1 : 0;
}

}  // namespace

template <class T>
void TransformLocalToGlobal(const std::vector<std::vector<T>>& axes, std::vector<T>& v) {
  // The rows of axes are the local unit vectors in global components, so this weighted sum undoes
  // TransformGlobalToLocal. Neither function shifts the origin, which lets them take positions and
  // offsets alike.
  const T a = v.at(0), b = v.at(1), c = v.at(2);
  std::vector<T> global(3);
  for (std::size_t j = 0; j < 3; ++j) global[j] = a * axes.at(0).at(j) + b * axes.at(1).at(j) + c * axes.at(2).at(j);
  v = global;
}

template <class T>
void TransformGlobalToLocal(const std::vector<std::vector<T>>& axes, std::vector<T>& v) {
  std::vector<T> local(3, 0);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& row = axes.at(i);
    for (std::size_t k = 0; k < row.size(); ++k) local[i] += row[k] * v.at(k);
  }
  v = local;
}

template <class T>
std::vector<T> LineArc<T>::LocalCoordinates(std::size_t i) const {
  // The local system is only rotated: its origin remains the global one, so callers still have to
  // subtract the centre.
  std::vector<T> coordinates = this->Points.at(i)->Coordinates;
  if (IsSpatial()) TransformGlobalToLocal(Axes, coordinates);
  return coordinates;
}

template <class T>
void LineArc<T>::ThrowArcError(const char* text) const {
  throw Error<std::string>(ErrorCodeData, "Error en datos: Arco [", this->Number, text);
}

template <class T>
void LineArc<T>::PrepareGeometry(T negligible) {
  const auto& points = this->Points;
  if (points.at(0) == points.at(1)) return;  // a degenerate curve of the Gmsh import, removed by it
  // A centre on an end point gives neither radius nor angle.
  this->RefuseCoincidentPoints(0, 1, negligible);
  this->RefuseCoincidentPoints(1, 2, negligible);
  if (IsSpatial()) {
    const auto& centre = points[1]->Coordinates;
    std::vector<T> row0(3), row1(3);
    for (std::size_t j = 0; j < 3; ++j) {
      // row0 points at the start, and row1 holds the raw vector to the end until it is made
      // perpendicular to row0 below. The start thus lies on the local x axis and the end at
      // positive local y, which keeps a spatial arc under half a turn.
      row0[j] = points[0]->Coordinates.at(j) - centre.at(j);
      row1[j] = points[2]->Coordinates.at(j) - centre[j];
    }
    DivideByNorm(row0);
    std::vector<T> row2;
    CrossProduct(row2, row0, row1);
    // Collinear points span no plane: the arc's turning sense would be arbitrary.
    if (Norm(row2) < SpanningSine * Norm(row1)) ThrowArcError("] con puntos con coordenadas no válidas");
    CrossProduct(row1, row2, row0);
    DivideByNorm(row1);
    // The first row2 was as long as row1 times the sine of the angle between them; taking it again
    // from two unit vectors gives it length 1.
    CrossProduct(row2, row0, row1);
    Axes = {row0, row1, row2};
  }
  const std::vector<T> initial = LocalCoordinates(0);
  const std::vector<T> centre = LocalCoordinates(1);
  const std::vector<T> final = LocalCoordinates(2);
  // The three points share this local z because row2 is normal to their plane.
  if (IsSpatial()) PlaneOffset = initial[2];
  const T a = Line<T>::StraightDistance(initial, centre);
  const T b = Line<T>::StraightDistance(final, centre);
  const T x0 = initial[0] - centre[0], y0 = initial[1] - centre[1];
  const T x2 = final[0] - centre[0], y2 = final[1] - centre[1];
  // Radii that agree within 1e-6 make a circle. Otherwise the ellipse has its axes along local x
  // and y, and x²/A² + y²/B² = 1 is solved for both points. Offsets (4, 0) and (0, 2) give G = 4,
  // A2 = 64 / 4 = 16, S = -16 and B2 = -64 / -16 = 4, so the semi-axes are 4 and 2.
  if (std::fabs(b / a - 1) < 1e-6) {
    SemiAxisX = SemiAxisY = a;
  } else {
    if (std::fabs((final[0] - initial[0]) / a) < 1e-6)
      ThrowArcError("] con puntos inicial y final con la misma abscisa y diferente radio");
    if (std::fabs((final[1] - initial[1]) / a) < 1e-6)
      ThrowArcError("] con puntos inicial y final con la misma ordenada y diferente radio");
    // G is also zero when the ordinates are opposite about the centre, which the comparison above
    // does not catch; the same holds for S and the abscissas.
    const T G = y2 * y2 - y0 * y0;
    if (std::fabs(G) <= Epsilon) ThrowArcError("] con puntos con coordenadas no válidas");
    const T A2 = ((x0 * y2) * (x0 * y2) - (x2 * y0) * (x2 * y0)) / G;
    if (A2 < 0) ThrowArcError("] con puntos con coordenadas no válidas");
    const T S = x2 * x2 - x0 * x0;
    if (std::fabs(S) <= Epsilon) ThrowArcError("] con puntos con coordenadas no válidas");
    if (std::sqrt(A2) / a < 1e-6) ThrowArcError("] con puntos con coordenadas no válidas");
    const T B2 = ((y0 * x2) * (y0 * x2) - (y2 * x0) * (y2 * x0)) / S;
    if (B2 < 0) ThrowArcError("] con puntos con coordenadas no válidas");
    if (std::sqrt(B2) / a < 1e-6) ThrowArcError("] con puntos con coordenadas no válidas");
    SemiAxisX = std::sqrt(A2);
    SemiAxisY = std::sqrt(B2);
  }
  // These are polar angles of the points as seen from the centre, not ellipse parameters, and
  // ComputeOffset expects the same kind.
  StartAngle = std::atan2(y0, x0);
  EndAngle = std::atan2(y2, x2);
  // The arc runs towards growing angles, so a start at 90° and an end at 0° become 90° to 360°.
  // Equal angles give a full turn, and the span, later a divisor, stays positive.
  if (EndAngle <= StartAngle) EndAngle += 2 * std::numbers::pi;
}

template <class T>
void LineArc<T>::ComputeOffset(T t, T& u, T& v) const {
  const T A = SemiAxisX, B = SemiAxisY;
  // Only an arc of no size has no offset; one however small has its own.
  if (A == 0 && B == 0) {
    u = v = 0;
  } else if (std::fabs(B / A - 1) < 1e-6) {
    u = A * std::cos(t);
    v = A * std::sin(t);
  } else if (std::fabs(t) < 1e-6 || std::fabs(t - 2 * std::numbers::pi) < 1e-6) {
    u = A;
    v = 0;
  } else if (std::fabs(t - (std::numbers::pi / 2)) < 1e-6) {
    u = 0;
    v = B;
  } else if (std::fabs(t - std::numbers::pi) < 1e-6) {
    u = -A;
    v = 0;
  } else if (std::fabs(t - 4.71238898038469) < 1e-6) {
    u = 0;
    v = -B;
  } else {
    // This intersects the ray at angle t with the ellipse. The axis angles are taken out above
    // because the tangent is near zero or huge there. For A = 4, B = 2 and t = 45°, u = 2 / √1.25
    // and v = 4 / √5, both about 1.789.
    const T tangent = std::tan(t);
    u = Sign(std::cos(t)) * B / std::sqrt((B / A) * (B / A) + tangent * tangent);
    v = Sign(std::sin(t)) * A / std::sqrt((A / B) * (A / B) + 1 / (tangent * tangent));
  }
}

template <class T>
void LineArc<T>::ComputePosition(T x, std::vector<T>& out) const {
  // Also in space, where the local round trip would round the ends.
  if (this->TakeEndPoint(x, out)) return;
  const std::vector<T> centre = LocalCoordinates(1);
  T u, v;
  ComputeOffset((x + 1) * (EndAngle - StartAngle) * 0.5 + StartAngle, u, v);
  // The entries are written in place, so out must arrive with as many entries as the points have
  // coordinates.
  out.at(0) = u + centre[0];
  out.at(1) = v + centre[1];
  if (IsSpatial()) {
    out.at(2) = PlaneOffset;
    TransformLocalToGlobal(Axes, out);
  }
}

template <class T>
T LineArc<T>::ComputeLength(T x) const {
  if (x <= -1) return 0;
  // A quarter circle of radius 2 gives 1 · (2 · π/2) · 0.5 = π/2 at x = 0, half its full length.
  // An ellipse is measured by chords instead.
  if (std::fabs(SemiAxisY / SemiAxisX - 1) < 1e-6) return (x + 1) * (SemiAxisX * (EndAngle - StartAngle)) * 0.5;
  return this->ComputeChordSumLength(x);
}

template <class T>
T LineArc<T>::ComputeTangentAngle(T x) const {
  std::vector<T> p(this->Points.at(0)->Coordinates.size(), 0);
  ComputePosition(x, p);
  const std::vector<T> centre = LocalCoordinates(1);
  if (IsSpatial()) TransformGlobalToLocal(Axes, p);
  const T A2 = SemiAxisX * SemiAxisX;
  const T B2 = SemiAxisY * SemiAxisY;
  // The ellipse's gradient (x/A², y/B²) turned by 90° is the tangent (-y/B², x/A²), and another
  // quarter turn gives the normal. At offset (2, 0) of a circle the tangent is at π/2, so
  // NormalLeft yields π, towards the centre. In space the angle is measured in the local plane.
  return std::atan2((p[0] - centre[0]) / A2, -(p[1] - centre[1]) / B2) + (this->NormalLeft ? (std::numbers::pi / 2) : -(std::numbers::pi / 2));
}

template <class T>
void LineArc<T>::MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int order) {
  auto& points = this->Points;
  Point<T>& initial = *points.at(0);
  Point<T>& final = *points.at(2);
  initial.MeshNode(nodes, dofs, results, states, properties);
  final.MeshNode(nodes, dofs, results, states, properties);

  // Both branches below must leave angles and naturals parallel, as the nodes and the interpolated
  // properties use them by the same index.
  const T span = EndAngle - StartAngle;
  std::vector<T> angles;
  auto& naturals = this->Naturals;
  if (this->Divisions != Line<T>::UnsetNumber) {
    this->PlaceNodesByDivisions(order, naturals);
    for (T xi : naturals) angles.push_back(StartAngle + (xi + 1) * span / 2);
  } else {
    this->CheckSizes({&initial, &final});
    const T radius = std::min(SemiAxisX, SemiAxisY);
    // Sizes are lengths while the keys are angles, so they are divided by a radius: 0.5 on radius
    // 2 becomes 0.25 rad.
    const T start = initial.Size / radius;
    const T end = final.Size / radius;
    std::vector<T> keys{StartAngle, EndAngle};
    std::vector<T> sizes{start, end};
    const auto& required = this->RequiredPositions;
    if (!required.empty()) {
      keys.clear();
      sizes.clear();
      for (std::size_t k = 0; k < required.size(); ++k) {
        const T along = (required[k] + 1) / 2;
        keys.push_back(StartAngle + span * along);
        // Inner required positions get a size linear in ξ: with 0.1 at the start and 0.3 at the
        // end, ξ = 0 gets 0.2.
        sizes.push_back(k == 0 ? start : k + 1 == required.size() ? end : start + (end - start) * along);
      }
    }
    this->PlaceNodesBySizes(keys, sizes, order, angles);
    naturals.clear();
    for (T angle : angles) naturals.push_back(2 * (angle - StartAngle) / span - 1);
  }

  // A later call keeps the existing nodes and their coordinates, and refreshes only the naturals
  // and property values.
  if (this->Nodes.empty()) {
    this->StartNodeList(final);
    const std::size_t count = naturals.size();
    const std::size_t h = (count - 1) / 2;
    const bool circular = std::fabs(SemiAxisY / SemiAxisX - 1) < 1e-6;
    const std::vector<T>& centre = points.at(1)->Coordinates;
    for (std::size_t j = 1; j + 1 < count; ++j) {
      const T theta = angles.at(j);
      T u, v;
      if (circular) {
        // On long bar arcs the nodes next to the ends move out onto the end tangents, the push
        // fading towards the middle; an arc that bounds an area keeps every node on it, as the
        // area's boundary is taken from them.
        T radius = SemiAxisX;
        if (count >= 26 && this->Areas.empty() && (j < h || j >= count - h)) {
          // f is 1 next to either end and falls towards the middle: with 27 nodes h is 13, so j =
          // 1 and j = 25 get 1, j = 12 and j = 14 get 1/12, and j = 13 stays on the arc. At f = 1
          // the radius is SemiAxisX / cos(step), where the ray meets the end tangent.
          const T f = j < h ? static_cast<T>(h - j) / (h - 1) : static_cast<T>(j + 1 + h - count) / (h - 1);
          const T step = j < h ? angles[1] - angles[0] : angles[count - 1] - angles[count - 2];
          radius = SemiAxisX * (1 + f * (1 / std::cos(step) - 1));
        }
        u = radius * std::cos(theta);
        v = radius * std::sin(theta);
      } else {
        ComputeOffset(theta, u, v);
      }
      std::vector<T> offset{u, v};
      if (IsSpatial()) {
        // The offset is relative to the centre, which lies in the arc's plane, so its local z is 0
        // rather than PlaneOffset.
        offset.push_back(0);
        TransformLocalToGlobal(Axes, offset);
      }
      std::vector<T> coordinates(centre.size());
      for (std::size_t i = 0; i < centre.size(); ++i) coordinates[i] = centre[i] + offset.at(i);
      this->Nodes[j] = this->MakeNode(nodes, dofs, results, states, properties, naturals[j], coordinates);
    }
    this->BuildElementNodes(order);
  }

  if (!this->WriteSingleSetProperties()) {
    const auto& first = this->PropertySets[0]->Values;
    const auto& second = this->PropertySets[1]->Values;
    for (std::size_t j = 0; j < this->Nodes.size(); ++j) {
      // The two sets are blended by the fraction of the angle covered: a quarter of the way along,
      // values 10 and 20 give 12.5.
      const T t = (angles.at(j) - StartAngle) / span;
      auto& values = this->Nodes[j]->Properties;
      values.resize(first.size());
      for (std::size_t i = 0; i < first.size(); ++i) values[i] = (1 - t) * first[i] + t * second.at(i);
    }
  }
}

template class LineArc<double>;
template void TransformLocalToGlobal<double>(const std::vector<std::vector<double>>&, std::vector<double>&);
template void TransformGlobalToLocal<double>(const std::vector<std::vector<double>>&, std::vector<double>&);

}  // namespace talu
