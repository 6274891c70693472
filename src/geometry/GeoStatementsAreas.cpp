/*
 * Writes the Gmsh script chunks that create a surface under a given number: a rectangle, a disk,
 * or a face bounded by existing lines. Rectangles and whole disks are written parallel to x-y and
 * then, if needed, followed by a rotation about their own reference point. For a bounded face, the
 * caller arranges its lines by the indices from GeoChainOrder and hands them to GeoSurfaceChunk,
 * which relies on neighbours in that list touching. The chunks keep new tags in script variables
 * such as out and out1, which later chunks assign anew.
 */
#include "geometry/GeoStatementsAreas.h"

#include <cmath>
#include <limits>

#include "geometry/GeoStatements.h"

namespace talu {

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kFullTurn = 6.283185307179586;

enum class PlaneOfArea { XY, YZ, XZ };

// The primitive lies parallel to x-y: the y-z form turns it about y by -Pi/2 (its width then
// runs along +z), the x-z form about x by Pi/2 (its height then runs along +z).
std::string TurnIntoPlane(PlaneOfArea plane, std::span<const double> corner, int area) {
  // Returning here also keeps corner[2] below from being read for a corner of two coordinates.
  if (plane == PlaneOfArea::XY) return {};
  const bool yz = plane == PlaneOfArea::YZ;
  return std::string("Rotate {{") + (yz ? "0, 1, 0" : "1, 0, 0") + "}, {" + GeoNumber(corner[0]) + ", " +
         GeoNumber(corner[1]) + ", " + GeoNumber(corner[2]) + "}, " + (yz ? "-Pi/2" : "Pi/2") + "} {Surface{" +
         GeoNumber(area) + "};}" + GeoLineEnd;
}

// "Kind(tag) = {x, y, z, " with the plane's z written 0.
std::string PrimitiveHead(const char* kind, int area, std::span<const double> at) {
  return std::string(kind) + "(" + GeoNumber(area) + ") = {" + GeoNumber(at[0]) + ", " + GeoNumber(at[1]) +
         ", " + (at.size() == 2 ? std::string("0") : GeoNumber(at[2])) + ", ";
}

// Script index 1 holds the centre and 2 to sectors + 1 the rim points. Each tag is stored and used
// before the next newp, because Gmsh moves on to another free tag only once the point exists.
std::string Sectors(int area, std::span<const double> centre, double radius, int sectors) {
  const double cx = centre[0];
  const double cy = centre[1];
  std::string text = std::string("out1[1] = newp;") + GeoLineEnd + "Point(out1[1]) = {" + GeoNumber(cx) + ", " +
                     GeoNumber(cy) + ", 0};" + GeoLineEnd;
  for (int i = 0; i < sectors; ++i) {
    // The casts matter: in whole numbers i / sectors would be 0 for every i. Four sectors give 0,
    // a quarter, a half and three quarters of a turn.
    const double angle = static_cast<double>(i) / static_cast<double>(sectors) * kFullTurn;
    const std::string index = GeoNumber(i + 2);
    text += "out1[" + index + "] = newp;" + GeoLineEnd + "Point(out1[" + index + "]) = {" +
            GeoNumber(cx + radius * std::cos(angle)) + ", " + GeoNumber(cy + radius * std::sin(angle)) + ", 0};" +
            GeoLineEnd;
  }
  std::string loop;
  for (int j = 1; j <= sectors; ++j) {
    const std::string arc = GeoNumber(j);
    // Arc j runs from rim index j + 1 to j + 2, and the last one returns to index 2. With four
    // sectors the pairs are 2-3, 3-4, 4-5 and 5-2.
    text += "out2[" + arc + "] = newl;" + GeoLineEnd + "Circle(out2[" + arc + "]) = {out1[" + GeoNumber(j + 1) +
            "], out1[1], out1[" + GeoNumber(j == sectors ? 2 : j + 2) + "]};" + GeoLineEnd;
    loop += (j == 1 ? "out2[" : ", out2[") + arc + "]";
  }
  return text + "out3 = newll;" + GeoLineEnd + "Line Loop(out3) = {" + loop + "};" + GeoLineEnd + "Plane Surface(" +
         GeoNumber(area) + ") = {out3};" + GeoLineEnd;
}

bool SharesEnd(int point, const GeoLineEnds& line) { return point == line.Start || point == line.End; }

bool Meets(const GeoLineEnds& a, const GeoLineEnds& b) { return SharesEnd(a.Start, b) || SharesEnd(a.End, b); }

}  // namespace

std::string GeoRectangleChunk(int area, std::span<const double> corner, std::span<const double> sizes,
                              double radius) {
  PlaneOfArea plane = PlaneOfArea::XY;
  double width = sizes[0];
  double height = sizes[1];
  if (corner.size() == 3) {
    // The size that vanishes names the axis normal to the rectangle. Sizes {0, 2, 3} write width 3
    // and height 2, and the later turn about y lays the width along z. If neither of the first two
    // vanishes, the rectangle stays parallel to x-y.
    if (std::fabs(sizes[0]) <= kEpsilon) {
      plane = PlaneOfArea::YZ;
      width = sizes[2];
    } else if (std::fabs(sizes[1]) <= kEpsilon) {
      plane = PlaneOfArea::XZ;
      height = sizes[2];
    }
  }
  std::string text = PrimitiveHead("Rectangle", area, corner) + GeoNumber(width) + ", " + GeoNumber(height);
  // Gmsh takes the radius as an optional last value that rounds the corners, so it is left out
  // when it is practically zero.
  if (std::fabs(radius) > kEpsilon) text += ", " + GeoNumber(radius);
  return text + "};" + GeoLineEnd + TurnIntoPlane(plane, corner, area);
}

std::string GeoDiskChunk(int area, std::span<const double> centre, std::span<const double> radii, int sectors) {
  // A count below 2 is one whole disk: a loop of no arcs would be no surface at all.
  if (centre.size() == 2 && sectors >= 2) return Sectors(area, centre, radii[0], sectors);
  PlaneOfArea plane = PlaneOfArea::XY;
  double radius = radii[0];
  if (centre.size() == 3) {
    // Unlike the rectangle's sizes, here the positive entry names the normal axis: radii {0, 2, 0}
    // give a disk of radius 2 turned into x-z. The first positive entry wins, and sectors plays no
    // part with three coordinates.
    if (radii[0] > 0.0) {
      plane = PlaneOfArea::YZ;
    } else if (radii[1] > 0.0) {
      plane = PlaneOfArea::XZ;
      radius = radii[1];
    } else {
      radius = radii[2];
    }
  }
  return PrimitiveHead("Disk", area, centre) + GeoNumber(radius) + ", " + GeoNumber(radius) + "};" + GeoLineEnd +
         TurnIntoPlane(plane, centre, area);
}

std::vector<std::size_t> GeoChainOrder(std::span<const GeoLineEnds> lines) {
  std::vector<std::size_t> order(lines.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (std::size_t i = 1; i < order.size(); ++i) {
    const GeoLineEnds& before = lines[order[i - 1]];
    if (Meets(lines[order[i]], before)) continue;
    for (std::size_t j = i + 1; j < order.size(); ++j) {
      if (Meets(lines[order[j]], before)) {
        std::swap(order[i], order[j]);
        break;
      }
    }
  }
  return order;
}

std::string GeoSurfaceChunk(int area, std::span<const GeoLineEnds> chained, bool plane) {
  std::vector<std::vector<int>> loops(1);
  std::size_t first = 0;  // the first line of the open loop
  for (std::size_t j = 0; j < chained.size(); ++j) {
    const GeoLineEnds& line = chained[j];
    const bool last = j + 1 == chained.size();
    // Testing last first keeps chained[j + 1] within the span.
    if (!last && SharesEnd(line.End, chained[j + 1])) {
      loops.back().push_back(line.Number);
      continue;
    }
    if (!last && SharesEnd(line.Start, chained[j + 1])) {
      loops.back().push_back(-line.Number);
      continue;
    }
    // No way on to the next line: the loop closes when this line meets its first line.
    bool closes = false;
    // A line that is itself the first of the loop would trivially meet itself, so it is added
    // unsigned and does not count as closing.
    if (j == first || !(SharesEnd(line.End, chained[first]) || SharesEnd(line.Start, chained[first]))) {
      loops.back().push_back(line.Number);
    } else {
      loops.back().push_back(SharesEnd(line.End, chained[first]) ? line.Number : -line.Number);
      closes = true;
    }
    // A new loop is opened only when lines remain, so no empty loop trails the list.
    if (closes && !last) {
      loops.emplace_back();
      first = j + 1;
    }
  }
  std::string text;
  std::string references;
  for (std::size_t k = 0; k < loops.size(); ++k) {
    // Script indices start at 1. For a plane surface Gmsh takes the first loop as the outer
    // boundary and the others as holes, so the order of the loops must be kept.
    const std::string loop = "out[" + GeoNumber(static_cast<int>(k + 1)) + "]";
    text += loop + " = newll;" + GeoLineEnd + "Line Loop(" + loop + ") = {";
    text += GeoList(loops[k]) + "};" + GeoLineEnd;
    references += (k == 0 ? "" : ", ") + loop;
  }
  return text + (plane ? "Plane Surface(" : "Surface(") + GeoNumber(area) + ") = {" + references + "};" +
         GeoLineEnd;
}

}  // namespace talu
