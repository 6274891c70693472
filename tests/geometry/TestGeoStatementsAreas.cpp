// The .geo chunks of rectangles, circles and surfaces bounded by lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestGeoStatementsSupport.h"
#include "geometry/GeoStatementsAreas.h"

using namespace talu;
using testing_support::GeoLines;

namespace {

// In three dimensions the size that is zero tells the plane. Gmsh draws a Rectangle parallel to
// x-y, so the other planes need a quarter turn about an axis through the corner, which leaves the
// corner in place. For y-z the sizes are also swapped: {0, 2, 3} is drawn 3 by 2, and the turn of
// -Pi/2 about y carries the 3 from x to +z while the 2 stays along y. For x-z, Pi/2 about x
// carries y to +z, so no swap is needed.
TEST(GeoStatementsAreas, RectanglesInEveryPlaneWithAndWithoutRoundedCorners) {
  const struct {
    const char* what;
    std::vector<double> corner;
    std::vector<double> sizes;
    // A radius within the double epsilon of zero, on either side, counts as none, and the sixth
    // value is then left out. The size 1e-17 in a y-z case is likewise taken as zero.
    double radius;
    std::string chunk;
  } cases[] = {
      {"plane", {0, 0}, {2, 1}, 0, GeoLines({"Rectangle(5) = {0, 0, 0, 2, 1};"})},
      {"plane, radius at the epsilon", {0, 0}, {2, 1}, 2.220446049250313e-16,
       GeoLines({"Rectangle(5) = {0, 0, 0, 2, 1};"})},
      {"plane, negative radius within the epsilon", {0, 0}, {2, 1}, -1e-16,
       GeoLines({"Rectangle(5) = {0, 0, 0, 2, 1};"})},
      {"plane, rounded", {0.5, -1}, {2, 1}, 0.25, GeoLines({"Rectangle(5) = {0.5, -1, 0, 2, 1, 0.25};"})},
      {"y-z", {1, 1, 1}, {0, 2, 3}, 0,
       GeoLines({"Rectangle(5) = {1, 1, 1, 3, 2};", "Rotate {{0, 1, 0}, {1, 1, 1}, -Pi/2} {Surface{5};}"})},
      {"y-z, rounded", {1, 1, 1}, {1e-17, 2, 3}, 0.5,
       GeoLines({"Rectangle(5) = {1, 1, 1, 3, 2, 0.5};", "Rotate {{0, 1, 0}, {1, 1, 1}, -Pi/2} {Surface{5};}"})},
      {"x-z", {1, 1, 1}, {2, 0, 3}, 0,
       GeoLines({"Rectangle(5) = {1, 1, 1, 2, 3};", "Rotate {{1, 0, 0}, {1, 1, 1}, Pi/2} {Surface{5};}"})},
      {"x-z, rounded", {1, 1, 1}, {2, 0, 3}, 0.5,
       GeoLines({"Rectangle(5) = {1, 1, 1, 2, 3, 0.5};", "Rotate {{1, 0, 0}, {1, 1, 1}, Pi/2} {Surface{5};}"})},
      {"x-y", {1, 1, 1}, {2, 3, 0}, 0, GeoLines({"Rectangle(5) = {1, 1, 1, 2, 3};"})},
      {"x-y, rounded", {1, 1, 1}, {2, 3, 0}, 0.5, GeoLines({"Rectangle(5) = {1, 1, 1, 2, 3, 0.5};"})},
      {"a negative size reaches Gmsh unchanged", {0, 0, 0}, {0, -2, 3}, 0,
       GeoLines({"Rectangle(5) = {0, 0, 0, 3, -2};", "Rotate {{0, 1, 0}, {0, 0, 0}, -Pi/2} {Surface{5};}"})},
  };
  for (const auto& c : cases) EXPECT_EQ(GeoRectangleChunk(5, c.corner, c.sizes, c.radius), c.chunk) << c.what;
}

TEST(GeoStatementsAreas, DisksInEveryPlane) {
  const struct {
    const char* what;
    std::vector<double> centre;
    // One entry is the radius of a plane circle. With three entries, the position of the positive
    // one gives the axis normal to the disk: {2, 0, 0} lies in y-z. If neither x nor y is
    // positive, the third entry is used, so {-2, 0, 0} is written with radii 0.
    std::vector<double> radii;
    // Only a plane circle with more than one sector is split into arcs; 0 and 1 both give a whole
    // Disk.
    int sectors;
    std::string chunk;
  } cases[] = {
      {"plane", {0, 0}, {2}, 1, GeoLines({"Disk(3) = {0, 0, 0, 2, 2};"})},
      {"plane, no count below one sector", {0.5, 1}, {2}, 0, GeoLines({"Disk(3) = {0.5, 1, 0, 2, 2};"})},
      {"y-z", {1, 2, 3}, {2, 0, 0}, 1,
       GeoLines({"Disk(3) = {1, 2, 3, 2, 2};", "Rotate {{0, 1, 0}, {1, 2, 3}, -Pi/2} {Surface{3};}"})},
      {"x-z", {1, 2, 3}, {0, 2, 0}, 1,
       GeoLines({"Disk(3) = {1, 2, 3, 2, 2};", "Rotate {{1, 0, 0}, {1, 2, 3}, Pi/2} {Surface{3};}"})},
      {"x-y, sectors not used in 3-D", {1, 2, 3}, {0, 0, 2}, 4, GeoLines({"Disk(3) = {1, 2, 3, 2, 2};"})},
      {"a negative x radius falls through to x-y", {1, 2, 3}, {-2, 0, 0}, 1,
       GeoLines({"Disk(3) = {1, 2, 3, 0, 0};"})},
  };
  for (const auto& c : cases) EXPECT_EQ(GeoDiskChunk(3, c.centre, c.radii, c.sectors), c.chunk) << c.what;
}

// For n sectors, out1[1] is the centre and out1[2] to out1[n + 1] are the rim points, the first at
// angle 0 and the rest 2*Pi/n apart, counter-clockwise. Arc k runs from out1[k + 1] to out1[k + 2]
// around out1[1], except that the last returns to out1[2], so that the loop closes on a shared
// point. Rounding residue such as sin(Pi) = 1.22e-16 stays in the text.
TEST(GeoStatementsAreas, SectorsBoundTheCircleWithEqualArcsFromPlusX) {
  const std::vector<double> origin{0, 0};
  const std::vector<double> unit{1};
  EXPECT_EQ(GeoDiskChunk(4, origin, unit, 2),
            GeoLines({"out1[1] = newp;", "Point(out1[1]) = {0, 0, 0};", "out1[2] = newp;",
                      "Point(out1[2]) = {1, 0, 0};", "out1[3] = newp;",
                      "Point(out1[3]) = {-1, 1.224646799147353e-16, 0};", "out2[1] = newl;",
                      "Circle(out2[1]) = {out1[2], out1[1], out1[3]};", "out2[2] = newl;",
                      "Circle(out2[2]) = {out1[3], out1[1], out1[2]};", "out3 = newll;",
                      "Line Loop(out3) = {out2[1], out2[2]};", "Plane Surface(4) = {out3};"}));

  const std::string quarters = GeoDiskChunk(4, origin, unit, 4);
  // The search includes the carriage return and line feed, so it also fixes the line ending of the
  // chunk.
  EXPECT_NE(quarters.find("Point(out1[3]) = {6.123233995736766e-17, 1, 0};\r\n"), std::string::npos) << quarters;

  const std::vector<double> offCentre{1, 2};
  const std::vector<double> radius{2};
  const std::string eighths = GeoDiskChunk(4, offCentre, radius, 8);
  EXPECT_NE(eighths.find("Point(out1[1]) = {1, 2, 0};\r\n"), std::string::npos);
  EXPECT_NE(eighths.find("Point(out1[2]) = {3, 2, 0};\r\n"), std::string::npos);
  // The second rim point lies at 45 degrees: 1 + 2 * cos(Pi/4) = 2.414 and 2 + 2 * sin(Pi/4) =
  // 3.414.
  EXPECT_NE(eighths.find("Point(out1[3]) = {2.414213562373095, 3.414213562373095, 0};\r\n"), std::string::npos)
      << eighths;
  EXPECT_NE(eighths.find("Circle(out2[7]) = {out1[8], out1[1], out1[9]};\r\n"), std::string::npos);
  // Eight sectors have rim points 2 to 9, so the eighth arc goes from 9 back to 2 instead of to a
  // tenth point.
  EXPECT_NE(eighths.find("Circle(out2[8]) = {out1[9], out1[1], out1[2]};\r\n"), std::string::npos);
  // Comparing from the first "out3" to the end of the text also shows that nothing follows the
  // surface statement.
  EXPECT_EQ(eighths.substr(eighths.find("out3")),
            GeoLines({"out3 = newll;",
                      "Line Loop(out3) = {out2[1], out2[2], out2[3], out2[4], out2[5], out2[6], out2[7], out2[8]};",
                      "Plane Surface(4) = {out3};"}));
}

TEST(GeoStatementsAreas, SurfacesWriteOneLoopPerContourWithTheirSenses) {
  const struct {
    const char* what;
    std::vector<GeoLineEnds> lines;
    // True gives a Plane Surface, false a Surface, which need not be flat.
    bool plane;
    std::string chunk;
  } cases[] = {
      {"outer contour and a hole",
       {{1, 1, 2}, {2, 2, 3}, {3, 4, 3}, {4, 4, 1}, {5, 5, 6}, {6, 6, 7}, {7, 7, 5}},
       true,
       GeoLines({"out[1] = newll;", "Line Loop(out[1]) = {1, 2, -3, 4};", "out[2] = newll;",
                 "Line Loop(out[2]) = {5, 6, 7};", "Plane Surface(7) = {out[1], out[2]};"})},
      {"one closed spline in space",
       {{9, 1, 1}},
       false,
       GeoLines({"out[1] = newll;", "Line Loop(out[1]) = {9};", "Surface(7) = {out[1]};"})},
      {"two lines sharing both ends, either way",
       {{1, 1, 2}, {2, 1, 2}},
       true,
       GeoLines({"out[1] = newll;", "Line Loop(out[1]) = {1, 2};", "Plane Surface(7) = {out[1]};"})},
      {"the last line of a contour against its first",
       {{1, 1, 2}, {2, 2, 3}, {3, 1, 3}},
       true,
       GeoLines({"out[1] = newll;", "Line Loop(out[1]) = {1, 2, -3};", "Plane Surface(7) = {out[1]};"})},
      {"a line touching neither neighbour nor first line joins the loop",
       {{1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {4, 9, 10}, {5, 4, 1}},
       true,
       GeoLines({"out[1] = newll;", "Line Loop(out[1]) = {1, 2, 3, 4, 5};", "Plane Surface(7) = {out[1]};"})},
      {"a contour whose lines all run against it",
       {{1, 2, 1}, {2, 3, 2}, {3, 1, 3}, {4, 5, 6}, {5, 6, 7}, {6, 7, 8}, {7, 5, 8}},
       true,
       GeoLines({"out[1] = newll;", "Line Loop(out[1]) = {-1, -2, -3};", "out[2] = newll;",
                 "Line Loop(out[2]) = {4, 5, 6, -7};", "Plane Surface(7) = {out[1], out[2]};"})},
  };
  for (const auto& c : cases) EXPECT_EQ(GeoSurfaceChunk(7, c.lines, c.plane), c.chunk) << c.what;
}

// Each line is compared with the one placed before it. If they share no point, the first later
// line that does is brought forward; if there is none, the line stays, which is how a second
// contour begins.
TEST(GeoStatementsAreas, ChainOrderMovesOnlyLinesThatLoseTheirPredecessor) {
  const struct {
    const char* what;
    std::vector<GeoLineEnds> lines;
    std::vector<std::size_t> order;
  } cases[] = {
      {"in chain order", {{1, 1, 2}, {2, 2, 3}, {3, 3, 1}}, {0, 1, 2}},
      {"swapped with the first later line that meets", {{1, 1, 2}, {3, 3, 4}, {2, 2, 3}, {4, 4, 1}}, {0, 2, 1, 3}},
      {"the first meeting line wins, either end", {{1, 1, 2}, {3, 3, 4}, {4, 4, 1}, {2, 2, 3}}, {0, 2, 1, 3}},
      {"a line no later line meets stays", {{1, 1, 2}, {5, 7, 8}, {6, 8, 9}}, {0, 1, 2}},
      {"two contours", {{1, 1, 2}, {5, 5, 6}, {2, 2, 1}, {6, 6, 5}}, {0, 2, 1, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(GeoChainOrder(c.lines), c.order) << c.what;
}

}  // namespace
