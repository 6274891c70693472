/*
 * Assembles Gmsh script statements by joining fixed words with formatted numbers. The public
 * builders are thin: they choose the keyword and pass their values to shared helpers for point
 * lists, translations and revolutions, which in turn use the GeoNumber overloads. Each call
 * returns a complete text and keeps no state, so the order of statements in a script is up to the
 * caller.
 */
#include "geometry/GeoStatements.h"

#include <algorithm>
#include <cmath>

#include "base/NumberFormat.h"

namespace talu {

namespace {

struct NamedAngle {
  double value;
  const char* text;
};

// Only positive sizes are listed, since FormatGeoAngle takes the sign off before it searches. The
// values lie much further apart than the tolerance, so at most one can match.
constexpr NamedAngle kNamedAngles[] = {
    {0.7853981633974483, "Pi/4"}, {1.5707963267948966, "Pi/2"}, {3.141592653589793, "Pi"},
    {4.71238898038469, "3/2*Pi"}, {6.283185307179586, "2*Pi"},
};

// "Kind(tag) = {", or with Gmsh's next free tag when the number is not a tag.
std::string Head(const char* kind, const char* nextFree, int number) {
  // Kind "Point" with number 7 gives "Point(7) = {", while number 0 gives "Point(newp) = {".
  return std::string(kind) + "(" + (number < 1 ? std::string(nextFree) : GeoNumber(number)) + ") = {";
}

// The element type selects the GeoNumber overload, so tags and reals share this loop but keep
// their own number forms. An empty list gives an empty text.
template <class Number>
std::string CommaList(std::span<const Number> numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) text += (i == 0 ? "" : ", ") + GeoNumber(numbers[i]);
  return text;
}

std::string PointListStatement(const char* kind, int number, std::span<const int> points) {
  return Head(kind, "newl", number) + GeoList(points) + "};" + GeoLineEnd;
}

// Three components, the third "0" when plane or missing.
std::string Triple(std::span<const double> values, bool plane) {
  // The size check lets shorter lists through without reading past their end.
  auto component = [&](std::size_t i) { return i < values.size() ? GeoNumber(values[i]) : std::string("0"); };
  return component(0) + ", " + component(1) + ", " + (plane ? std::string("0") : component(2));
}

std::string Translation(std::span<const double> vector, const char* entity, int tag) {
  return "Extrude {" + Triple(vector, vector.size() == 2) + "} {" + entity + "{" + GeoNumber(tag) + "};}" +
         GeoLineEnd;
}

std::string Revolution(std::span<const double> axis, std::span<const double> point, double angle,
                       const char* entity, int tag) {
  const bool plane = axis.size() == 2;
  return "Extrude {{" + Triple(axis, plane) + "}, {" + Triple(point, plane) + "}, " + GeoNumber(angle) + "} {" +
         entity + "{" + GeoNumber(tag) + "};}" + GeoLineEnd;
}

}  // namespace

std::string GeoNumber(double value) { return FormatNumber(value, 0, 16); }

std::string GeoNumber(int tag) { return FormatNumber(tag); }

std::string GeoList(std::span<const double> values) { return CommaList(values); }

std::string GeoList(std::span<const int> tags) { return CommaList(tags); }

std::string FormatGeoAngle(double angle) {
  const std::string sign = angle < 0 ? "-" : "";
  const double size = std::fabs(angle);
  // An angle of -1.5707963 has a size within 1e-6 of the second entry and becomes "-Pi/2"; 0.5
  // matches none and is written as "0.5".
  for (const NamedAngle& named : kNamedAngles)
    if (std::fabs(size - named.value) < 1e-6) return sign + named.text;
  return sign + GeoNumber(size);
}

int GeoScratchTag(int number, int largestTag) { return std::max(number, largestTag) + 1; }

std::string GeoPointStatement(int number, std::span<const double> coordinates) {
  return Head("Point", "newp", number) + Triple(coordinates, coordinates.size() == 2) + "};" + GeoLineEnd;
}

std::string GeoLineStatement(int number, std::span<const int> points) {
  if (points.size() == 2) return PointListStatement("Line", number, points);
  // The minimum keeps first() within the span when fewer than three points come in. Points 1 to 5
  // give a spline through 1, 2 and 3, whereas GeoSplineStatement writes them all.
  return PointListStatement("Spline", number, points.first(std::min<std::size_t>(points.size(), 3)));
}

std::string GeoCircleStatement(int number, std::span<const int> points) {
  return PointListStatement("Circle", number, points);
}

std::string GeoSplineStatement(int number, std::span<const int> points) {
  return PointListStatement("Spline", number, points);
}

std::string GeoExtrudeLineStatement(int line, std::span<const double> translation) {
  return Translation(translation, "Line", line);
}

std::string GeoRevolveLineStatement(int line, std::span<const double> axis, std::span<const double> point,
                                    double angle) {
  return Revolution(axis, point, angle, "Line", line);
}

std::string GeoExtrudeAreaStatement(int area, std::span<const double> translation) {
  return Translation(translation, "Surface", area);
}

std::string GeoRevolveAreaStatement(int area, std::span<const double> axis, std::span<const double> point,
                                    double angle) {
  return Revolution(axis, point, angle, "Surface", area);
}

std::string GeoBooleanStatement(GeoBoolean operation, GeoEntity entity, int result, std::span<const int> operands) {
  // The last alternative takes whatever is left, here and for the entity below, so a new
  // enumerator needs its own branch.
  const char* word = operation == GeoBoolean::Union        ? "BooleanUnion("
                     : operation == GeoBoolean::Difference ? "BooleanDifference("
                                                           : "BooleanIntersection(";
  const std::string kind = entity == GeoEntity::Surface ? "Surface" : "Volume";
  // The object is at most one operand, and the tools start where it ends. Result 9 with volumes 4,
  // 5 and 6 under Difference gives "BooleanDifference(9) = {Volume{4}; Delete;} {Volume{5, 6};
  // Delete;};".
  const std::span<const int> object = operands.first(std::min<std::size_t>(operands.size(), 1));
  return word + GeoNumber(result) + ") = {" + kind + "{" + GeoList(object) + "}; Delete;} {" + kind + "{" +
         GeoList(operands.subspan(object.size())) + "}; Delete;};" + GeoLineEnd;
}

}  // namespace talu
