// The .geo chunks of the areas built through Gmsh: rectangles, circles and the surfaces bounded
// by lines of the model (number forms as in GeoStatements.h).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace talu {

// A rectangle from corner with the sizes along x, y and, in 3-D, z, exactly one of them zero
// there; the Rectangle primitive lies parallel to x-y, so one in the y-z or x-z plane is laid
// out at the corner's height and turned about the axis through the corner. A radius of
// magnitude above the double epsilon rounds the corners. The surface takes the tag area.
std::string GeoRectangleChunk(int area, std::span<const double> corner, std::span<const double> sizes,
                              double radius);

// A circle about centre. In 2-D radii holds the radius, and sectors above 1 bound it by that
// many equal arcs from the +x side counter-clockwise (a plane surface of their loop) instead of
// a Disk. In 3-D radii holds one value per axis: the first of x, y above zero gives the plane
// normal to it, otherwise the x-y plane with the z value as radius; sectors are not used.
std::string GeoDiskChunk(int area, std::span<const double> centre, std::span<const double> radii, int sectors);

// A line of an area's line list as the surface text needs it: its number (its curve tag) and
// the identities of its end points (the first and the last of its point list; an arc's centre
// is never an end). Equal identities are the same point; coordinates are never compared.
struct GeoLineEnds {
  int Number;
  int Start;
  int End;
};

// The order in which the area's lines are written, as positions of the given list: in one pass,
// a line that shares no end point with the line before it is swapped with the first later line
// that does (and stays when none does). The builder reorders the area's own line list the same.
std::vector<std::size_t> GeoChainOrder(std::span<const GeoLineEnds> lines);

// One line loop per closed contour of the chained lines (the outer one first), a line run against
// its contour with a minus sign, and one surface of all loops under the tag area: a plane surface
// when plane (the model's last written coordinates had two values).
std::string GeoSurfaceChunk(int area, std::span<const GeoLineEnds> chained, bool plane);

}  // namespace talu
