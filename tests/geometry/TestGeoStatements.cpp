// The .geo texts of angles, points and lines, extrusions and Booleans.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestGeoStatementsSupport.h"
#include "geometry/GeoStatements.h"

using namespace talu;
using testing_support::GeoLines;

namespace {

// Seventeen significant digits round-trip a double, so this literal and the one spelled out in the
// angle table are the same value.
constexpr double kPi = 3.141592653589793;

// An angle gets a name only when it lies close enough to a listed fraction: 5e-7 above 3/2*Pi and
// 9e-7 below 2*Pi still match, while 2e-6 above Pi/2 does not. Everything else is written with up
// to 16 significant digits. Pi/3 has no name, 4*Pi is not reduced to a single turn, and negative
// zero must lose its sign.
TEST(GeoStatements, AnglesNameTheCommonFractionsOfATurn) {
  const struct {
    double angle;
    const char* text;
  } cases[] = {
      {0.7853981633974483, "Pi/4"},
      {1.5707963267948966, "Pi/2"},
      {-kPi / 2, "-Pi/2"},
      {kPi, "Pi"},
      {-3.141592653589793, "-Pi"},
      {3 * kPi / 2 + 5e-7, "3/2*Pi"},
      {2 * kPi - 9e-7, "2*Pi"},
      {kPi / 2 + 2e-6, "1.570798326794897"},
      {kPi / 3, "1.047197551196598"},
      {0.3, "0.3"},
      {-0.3, "-0.3"},
      {0.0, "0"},
      {-0.0, "0"},
      {4 * kPi, "12.56637061435917"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGeoAngle(c.angle), c.text) << c.angle;
}

// The result is one more than the larger argument, whichever side it is on: 5 and 1500 give 1501,
// 2000 and 10 give 2001.
TEST(GeoStatements, ScratchTagsLieAboveEveryTagInUse) {
  EXPECT_EQ(GeoScratchTag(5, 999), 1000);
  EXPECT_EQ(GeoScratchTag(5, 1500), 1501);
  EXPECT_EQ(GeoScratchTag(2000, 10), 2001);
  EXPECT_EQ(GeoScratchTag(1, 0), 2);
}

// A number of zero or less makes Gmsh take the next free tag through newp. Points with two
// coordinates get a third of 0, because a Gmsh point is written with three.
TEST(GeoStatements, PointsCarryTheirNumberOrLetGmshChooseIt) {
  const std::vector<double> plane{0.5, 2};
  const std::vector<double> solid{0.1, 1.0 / 3.0, -2};
  EXPECT_EQ(GeoPointStatement(3, plane), GeoLines({"Point(3) = {0.5, 2, 0};"}));
  EXPECT_EQ(GeoPointStatement(4, solid), GeoLines({"Point(4) = {0.1, 0.3333333333333333, -2};"}));
  EXPECT_EQ(GeoPointStatement(0, plane), GeoLines({"Point(newp) = {0.5, 2, 0};"}));
  EXPECT_EQ(GeoPointStatement(-2, solid), GeoLines({"Point(newp) = {0.1, 0.3333333333333333, -2};"}));
}

// The number of points picks the keyword: two make a Line, more make a Spline. In a Circle the
// middle number is the centre, so the order of the three matters.
TEST(GeoStatements, LinesArcsAndSplinesListTheirPointNumbers) {
  const std::vector<int> two{1, 2};
  const std::vector<int> three{4, 5, 6};
  const std::vector<int> five{1, 7, 3, 9, 2};
  EXPECT_EQ(GeoLineStatement(5, two), GeoLines({"Line(5) = {1, 2};"}));
  EXPECT_EQ(GeoLineStatement(0, two), GeoLines({"Line(newl) = {1, 2};"}));
  EXPECT_EQ(GeoLineStatement(5, three), GeoLines({"Spline(5) = {4, 5, 6};"}));
  // GeoLineStatement writes at most the first three points, so 9 and 2 are dropped here;
  // GeoSplineStatement below keeps all five.
  EXPECT_EQ(GeoLineStatement(5, five), GeoLines({"Spline(5) = {1, 7, 3};"}));
  EXPECT_EQ(GeoCircleStatement(6, three), GeoLines({"Circle(6) = {4, 5, 6};"}));
  EXPECT_EQ(GeoCircleStatement(0, three), GeoLines({"Circle(newl) = {4, 5, 6};"}));
  EXPECT_EQ(GeoSplineStatement(7, five), GeoLines({"Spline(7) = {1, 7, 3, 9, 2};"}));
  EXPECT_EQ(GeoSplineStatement(-1, five), GeoLines({"Spline(newl) = {1, 7, 3, 9, 2};"}));
}

// A revolution lists the axis direction, then a point on the axis, then the angle; swapping the
// two vectors would still be valid text but turn about another axis.
TEST(GeoStatements, ExtrusionsWritePlaneVectorsWithAZeroThirdComponent) {
  const std::vector<double> plane{2, 0.5};
  const std::vector<double> solid{0, 0, 2.5};
  const std::vector<double> planeAxis{0, 1};
  const std::vector<double> planePoint{1, 0};
  const std::vector<double> axis{1, 0, 0};
  const std::vector<double> point{0, 1, 0.25};
  EXPECT_EQ(GeoExtrudeLineStatement(3, plane), GeoLines({"Extrude {2, 0.5, 0} {Line{3};}"}));
  EXPECT_EQ(GeoExtrudeLineStatement(3, solid), GeoLines({"Extrude {0, 0, 2.5} {Line{3};}"}));
  // The angle is written as a plain number here, not as the name Pi that FormatGeoAngle would
  // give.
  EXPECT_EQ(GeoRevolveLineStatement(3, planeAxis, planePoint, kPi),
            GeoLines({"Extrude {{0, 1, 0}, {1, 0, 0}, 3.141592653589793} {Line{3};}"}));
  EXPECT_EQ(GeoRevolveLineStatement(8, axis, point, 0.5),
            GeoLines({"Extrude {{1, 0, 0}, {0, 1, 0.25}, 0.5} {Line{8};}"}));
  EXPECT_EQ(GeoExtrudeAreaStatement(4, solid), GeoLines({"Extrude {0, 0, 2.5} {Surface{4};}"}));
  EXPECT_EQ(GeoRevolveAreaStatement(4, axis, point, kPi / 2),
            GeoLines({"Extrude {{1, 0, 0}, {0, 1, 0.25}, 1.570796326794897} {Surface{4};}"}));
}

// The first number becomes the object and all the others form the tool list. Delete on both sides
// removes the operands, so they do not remain beside the result.
TEST(GeoStatements, BooleansTakeTheFirstOperandAsTheObject) {
  const std::vector<int> three{1, 2, 3};
  const std::vector<int> two{1, 2};
  const std::vector<int> reversed{2, 1};
  EXPECT_EQ(GeoBooleanStatement(GeoBoolean::Union, GeoEntity::Surface, 10, three),
            GeoLines({"BooleanUnion(10) = {Surface{1}; Delete;} {Surface{2, 3}; Delete;};"}));
  EXPECT_EQ(GeoBooleanStatement(GeoBoolean::Difference, GeoEntity::Surface, 5, two),
            GeoLines({"BooleanDifference(5) = {Surface{1}; Delete;} {Surface{2}; Delete;};"}));
  // Order decides a difference: {2, 1} cuts surface 1 out of surface 2, the opposite of the case
  // above.
  EXPECT_EQ(GeoBooleanStatement(GeoBoolean::Difference, GeoEntity::Surface, 5, reversed),
            GeoLines({"BooleanDifference(5) = {Surface{2}; Delete;} {Surface{1}; Delete;};"}));
  EXPECT_EQ(GeoBooleanStatement(GeoBoolean::Intersection, GeoEntity::Surface, 6, three),
            GeoLines({"BooleanIntersection(6) = {Surface{1}; Delete;} {Surface{2, 3}; Delete;};"}));
  EXPECT_EQ(GeoBooleanStatement(GeoBoolean::Union, GeoEntity::Volume, 4, three),
            GeoLines({"BooleanUnion(4) = {Volume{1}; Delete;} {Volume{2, 3}; Delete;};"}));
  EXPECT_EQ(GeoBooleanStatement(GeoBoolean::Difference, GeoEntity::Volume, 4, three),
            GeoLines({"BooleanDifference(4) = {Volume{1}; Delete;} {Volume{2, 3}; Delete;};"}));
}

}  // namespace
