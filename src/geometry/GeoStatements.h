// The .geo statements that build geometry in the Gmsh model, as texts: the number forms they
// share, points and lines, extrusions and Booleans. Only numbers and fixed words enter these
// texts; every statement ends with CR LF. The builders hand the texts to GeometryGmsh::AddGeoText.
//
// Reals are written with 16 significant digits in the general notation (2 as "2", 0.1 as "0.1"),
// entity numbers and tags in plain decimal. Coordinate lists of two values are plane: their
// third component is written "0".
#pragma once

#include <span>
#include <string>

namespace talu {

inline constexpr const char* GeoLineEnd = "\r\n";

std::string GeoNumber(double value);
std::string GeoNumber(int tag);
// The values or tags separated by ", ".
std::string GeoList(std::span<const double> values);
std::string GeoList(std::span<const int> tags);

// An angle in radians as the rotations write it: π/4, π/2, π, 3π/2 and 2π (within 1e-6) as
// "Pi/4", "Pi/2", "Pi", "3/2*Pi" and "2*Pi", any other angle as a number; a negative angle
// with a leading "-" (-0 has none).
std::string FormatGeoAngle(double angle);

// The first tag of the intermediate volumes of a composition: above the new volume's number and
// above largestTag, the largest volume tag in use in the Gmsh model, so that no intermediate
// result takes a number the model or the data already use.
int GeoScratchTag(int number, int largestTag);

// A number below 1 gives the forms in which Gmsh chooses the tag ("newp", "newl").
// A point of two coordinates lies in the plane z = 0.
std::string GeoPointStatement(int number, std::span<const double> coordinates);
// Two points give a straight line; any other count a spline through the first three.
std::string GeoLineStatement(int number, std::span<const int> points);
// The points in the order initial point, centre, final point.
std::string GeoCircleStatement(int number, std::span<const int> points);
std::string GeoSplineStatement(int number, std::span<const int> points);

// Sweeps of a line into a surface and of a surface into a volume, by a translation or by a
// rotation of angle radians (written as a number, never in terms of Pi) about the axis
// through point. A translation or axis of two values is plane: the point's third component is
// then written "0" too. The new entity gets a tag Gmsh chooses.
std::string GeoExtrudeLineStatement(int line, std::span<const double> translation);
std::string GeoRevolveLineStatement(int line, std::span<const double> axis,
                                    std::span<const double> point, double angle);
std::string GeoExtrudeAreaStatement(int area, std::span<const double> translation);
std::string GeoRevolveAreaStatement(int area, std::span<const double> axis,
                                    std::span<const double> point, double angle);

enum class GeoBoolean { Union, Difference, Intersection };
enum class GeoEntity { Surface, Volume };

// The Boolean of the first operand (the object) with all the others (the tools) under the tag
// result, every operand deleted. The caller passes at least two operands.
std::string GeoBooleanStatement(GeoBoolean operation, GeoEntity entity, int result,
                                std::span<const int> operands);

}  // namespace talu
