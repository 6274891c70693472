/*
 * Works out where a fillet arc is centred and where it touches its two lines, then cuts a line's
 * point list back to the touching point. Angles from AwayAngle need WrapAwayAngles before they
 * enter a FilletCorner, because ConstructLineLineFillet reads the centre's side from the sign of
 * their difference. Both constructions treat axis-parallel lines directly in plane coordinates and
 * do the rest in a CornerFrame, whose results are turned back at the end. No state is kept between
 * calls.
 */
#include "geometry/FilletConstruction.h"

#include <cmath>
#include <numbers>

#include "base/MatrixHelpers.h"

namespace talu {

namespace {


// Values within one machine epsilon of zero give 0, so rounding noise does not pick a side.
// Callers multiply the result by the radius to get a signed offset.
template <class T>
T Sign(T value) {
  constexpr T deadZone = 2.220446049250313e-16;
  return value > deadZone ? 1 : value < -deadZone ? -1 : 0;
}

// Meant for components of unit directions, where the bound corresponds to an angle of about 1e-6
// radians from the axis.
template <class T>
bool Negligible(T component) {
  return std::fabs(component) < FilletParallelBound;
}

// A plane frame at the corner whose first axis points along the first line.
template <class T>
class CornerFrame {
 public:
  CornerFrame(const FilletCorner<T>& corner, T angle)
      : origin_(corner.Corner), cosine_(std::cos(angle)), sine_(std::sin(angle)) {}

  PlanePoint<T> ToFrame(const PlanePoint<T>& point) const {
    return Rotate({point[0] - origin_[0], point[1] - origin_[1]});
  }
  // Directions go through here without the shift by the corner that ToFrame applies to positions;
  // shifting a direction would falsify it.
  PlanePoint<T> Rotate(const PlanePoint<T>& direction) const {
    std::vector<T> out;
    MultiplyTransposedMatrixVector(out, DenseMatrix<T>{{cosine_, -sine_}, {sine_, cosine_}},
                                   std::vector<T>{direction[0], direction[1]});
    return {out[0], out[1]};
  }
  // Inverse of ToFrame: the sine changes sign to turn the other way, and the corner is added only
  // after the rotation.
  PlanePoint<T> FromFrame(const PlanePoint<T>& point) const {
    std::vector<T> out;
    MultiplyTransposedMatrixVector(out, DenseMatrix<T>{{cosine_, sine_}, {-sine_, cosine_}},
                                   std::vector<T>{point[0], point[1]});
    return {origin_[0] + out[0], origin_[1] + out[1]};
  }

 private:
  PlanePoint<T> origin_;
  T cosine_;
  T sine_;
};

}  // namespace

// At the line's first end the tangent in parameter order already leaves the corner; at its last
// end it runs into the corner, hence the added half turn. With NormalLeft and a computed angle of
// pi/2 the result is 0 for cornerFirst and pi otherwise. The result is not reduced to one turn.
template <class T>
T AwayAngle(const Line<T>& line, bool cornerFirst) {
  // The normal's angle turned back to the tangent in parameter order.
  const T toTangent = line.NormalLeft ? -(std::numbers::pi / 2) : (std::numbers::pi / 2);
  return cornerFirst ? line.ComputeTangentAngle(-1) + toTangent : line.ComputeTangentAngle(1) + toTangent + std::numbers::pi;
}

// For 3 and -3 the difference 6 exceeds pi, so the second becomes about 3.283 and the lines are
// 0.283 apart. Only one turn is added, so inputs more than one and a half turns apart stay too far
// apart.
template <class T>
void WrapAwayAngles(T& first, T& second) {
  if (first - second > std::numbers::pi) second += 2 * std::numbers::pi;
  else if (second - first > std::numbers::pi) first += 2 * std::numbers::pi;
}

template <class T>
FilletArcPoints<T> ConstructLineLineFillet(const FilletCorner<T>& corner, T radius) {
  const T px = corner.Corner[0], py = corner.Corner[1];
  const auto& u0 = corner.Away0;
  const auto& u1 = corner.Away1;
  if (Negligible(u0[0]) && Negligible(u1[1])) {
    // For a corner at (0, 0), directions (0, 1) and (1, 0) and radius 2, the centre is (2, 2) and
    // the tangent points are (0, 2) and (2, 0).
    const T dy = Sign(u0[1]) * radius, dx = Sign(u1[0]) * radius;
    return {{px + dx, py + dy}, {px, py + dy}, {px + dx, py}};
  }
  if (Negligible(u0[1]) && Negligible(u1[0])) {
    const T dx = Sign(u0[0]) * radius, dy = Sign(u1[1]) * radius;
    return {{px + dx, py + dy}, {px + dx, py}, {px, py + dy}};
  }
  // In the frame along the first line the centre stands at the radius off its axis, on the side
  // the second line turns to.
  const T d = corner.Angle1 - corner.Angle0;
  const T centreY = Sign(d) * radius;
  // With d = 60 degrees and radius 1, tangentY is 1.5, tangentX 0.866 and centreX 1.732, which is
  // 1 / tan(30 degrees). The lines must really turn: at d = 0 the division below would be 0 / 0.
  const T tangentY = centreY * (std::cos(d) + 1);
  const T tangentX = tangentY / std::tan(d);
  const T centreX = tangentX + centreY * std::sin(d);
  const CornerFrame<T> frame(corner, corner.Angle0);
  return {frame.FromFrame({centreX, centreY}), frame.FromFrame({centreX, 0}), frame.FromFrame({tangentX, tangentY})};
}

template <class T>
bool ConstructLineArcFillet(const FilletCorner<T>& corner, const PlanePoint<T>& arcCentre, T arcRadius, T radius,
                            FilletArcPoints<T>& out) {
  const T px = corner.Corner[0], py = corner.Corner[1];
  const auto& u0 = corner.Away0;
  const auto& u1 = corner.Away1;
  // The fillet circle touches the arc's circle from outside: its centre lies at reach from the
  // arc's centre, at the radius off the straight line.
  const T reach = arcRadius + radius;
  auto onArc = [&](const PlanePoint<T>& centre, T angle) -> PlanePoint<T> {
    return {centre[0] + arcRadius * std::cos(angle), centre[1] + arcRadius * std::sin(angle)};
  };
  // Outside [-1, 1] the two conditions have no common point.
  auto reachable = [](T ratio) { return ratio >= -1 && ratio <= 1; };
  if (Negligible(u0[0])) {
    // Example: corner (0, 2), first line going up, arc of radius 2 about the origin leaving to the
    // right, radius 3. Then cx = 3, reach = 5 and ratio = 0.6, which gives the centre (3, 4) and
    // the tangent points (0, 4) and (1.2, 1.6).
    const T cx = px + Sign(u1[0]) * radius;
    const T ratio = (cx - arcCentre[0]) / reach;
    if (!reachable(ratio)) return false;
    T angle = std::acos(ratio);
    if (u0[1] < 0) angle = -angle;
    const T cy = arcCentre[1] + reach * std::sin(angle);
    out = {{cx, cy}, {px, cy}, onArc(arcCentre, angle)};
    return true;
  }
  if (Negligible(u0[1])) {
    const T cy = py + Sign(u1[1]) * radius;
    const T ratio = (cy - arcCentre[1]) / reach;
    if (!reachable(ratio)) return false;
    T angle = std::asin(ratio);
    // asin only yields angles in the right half; pi - angle has the same sine, so cy holds while
    // the centre moves to the side the line runs to.
    if (u0[0] < 0) angle = std::numbers::pi - angle;
    const T cx = arcCentre[0] + reach * std::cos(angle);
    out = {{cx, cy}, {cx, py}, onArc(arcCentre, angle)};
    return true;
  }
  const CornerFrame<T> frame(corner, corner.Angle0);
  const PlanePoint<T> centre = frame.ToFrame(arcCentre);
  const PlanePoint<T> along = frame.Rotate(u0);
  const PlanePoint<T> towards = frame.Rotate(u1);
  const T cy = Sign(towards[1]) * radius;
  const T ratio = (cy - centre[1]) / reach;
  if (!reachable(ratio)) return false;
  T angle = std::asin(ratio);
  if (along[0] < 0) angle = std::numbers::pi - angle;
  const T cx = centre[0] + reach * std::cos(angle);
  out = {frame.FromFrame({cx, cy}), frame.FromFrame({cx, 0}), frame.FromFrame(onArc(centre, angle))};
  return true;
}

template <class T>
bool WithinPointTolerance(const std::vector<T>& a, const std::vector<T>& b, T tolerance) {
  // The negated comparison makes a NaN coordinate fail. Coordinates are counted by a, and a
  // shorter b makes at() throw.
  for (std::size_t k = 0; k < a.size(); ++k)
    if (!(std::fabs(a[k] - b.at(k)) < tolerance)) return false;
  return true;
}

template <class T>
std::vector<Point<T>*> ShortenedPoints(const Line<T>& line, bool cornerFirst, const std::vector<T>& cornerAt,
                                       const std::vector<T>& tangent, Point<T>* tangentPoint) {
  const auto& points = line.Points;
  if (points.size() == 3) {
    Point<T>* middle = points[1];
    // (t - a) . (t - b) < 0: t lies strictly between a and b.
    T product = 0;
    for (std::size_t k = 0; k < tangent.size(); ++k)
      product += (tangent[k] - cornerAt.at(k)) * (tangent[k] - middle->Coordinates.at(k));
    // On a line with the corner at 0 and the middle at 5, a tangent at 3 gives 3 * -2 = -6 and
    // keeps the middle; one at 7 gives 14 and drops it. The pointer test holds even when rounding
    // makes the product slightly negative.
    const bool keepMiddle = product < 0 && tangentPoint != middle;
    if (cornerFirst)
      return keepMiddle ? std::vector<Point<T>*>{tangentPoint, middle, points[2]}
                        : std::vector<Point<T>*>{tangentPoint, points[2]};
    return keepMiddle ? std::vector<Point<T>*>{points[0], middle, tangentPoint}
                      : std::vector<Point<T>*>{points[0], tangentPoint};
  }
  if (cornerFirst) return {tangentPoint, points.back()};
  return {points.front(), tangentPoint};
}

// The template bodies are visible only in this source file, so another number type needs its own
// instantiations here to link.
template double AwayAngle<double>(const Line<double>&, bool);
template void WrapAwayAngles<double>(double&, double&);
template FilletArcPoints<double> ConstructLineLineFillet<double>(const FilletCorner<double>&, double);
template bool ConstructLineArcFillet<double>(const FilletCorner<double>&, const PlanePoint<double>&, double, double,
                                             FilletArcPoints<double>&);
template bool WithinPointTolerance<double>(const std::vector<double>&, const std::vector<double>&, double);
template std::vector<Point<double>*> ShortenedPoints<double>(const Line<double>&, bool, const std::vector<double>&,
                                                             const std::vector<double>&, Point<double>*);

}  // namespace talu
