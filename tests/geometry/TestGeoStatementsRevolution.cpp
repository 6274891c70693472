// The .geo chunks of cones, cylinders, spheres and tori: whole, swept, in sectors and in halves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestGeoStatementsSupport.h"
#include "geometry/GeoStatementsRevolution.h"

using namespace talu;
using testing_support::GeoLines;

namespace {

// Pins the exact .geo text composed for solids of revolution, so any change in numbering, order or
// number format shows up here. A plain shape is one statement under the wanted tag. Otherwise
// copies are built under scratch tags, turned and combined, then the unwanted angle and, for a
// torus, the unwanted half are subtracted, with the last operation taking the wanted tag. Most
// calls pass 999 as the highest tag in use, which makes scratch numbers start at 1000.
constexpr double kPi = 3.141592653589793;
constexpr double kTurn = 6.283185307179586;
const std::vector<double> kOrigin{0, 0, 0};
const std::vector<double> kAlongZ{0, 0, 2};
// The first copy is left unturned under 1000 and the second takes 1001; both are whole cones even
// when the requested angle is smaller.
const char* kWholeCone = "Cone(1000) = {0, 0, 0, 0, 0, 2, 1, 0.5};";
const char* kCopyCone = "Cone(1001) = {0, 0, 0, 0, 0, 2, 1, 0.5};";

// The angle picks the form. Within 1e-6 of a whole turn it is left out; a half turn about a
// coordinate axis becomes a whole cone less a box; other angles are written as the sweep. An
// oblique axis keeps the sweep even at a half turn, since the box is aligned with the coordinate
// axes.
TEST(GeoStatementsRevolution, ConesWholeSweptAndHalvedByABox) {
  const struct {
    const char* what;
    std::vector<double> axis;
    // The larger of the two radii sizes the box: with 0 and 2 along y it spans 4 in z and 2 in x.
    double r1, r2, angle;
    std::string chunk;
  } cases[] = {
      {"whole", kAlongZ, 1, 0.5, kTurn, GeoLines({"Cone(5) = {0, 0, 0, 0, 0, 2, 1, 0.5};"})},
      {"just above the whole turn", kAlongZ, 1, 0.5, kTurn + 9e-7, GeoLines({"Cone(5) = {0, 0, 0, 0, 0, 2, 1, 0.5};"})},
      {"just below the whole turn", kAlongZ, 1, 0.5, kTurn - 9e-7, GeoLines({"Cone(5) = {0, 0, 0, 0, 0, 2, 1, 0.5};"})},
      {"quarter", kAlongZ, 1, 0.5, kPi / 2, GeoLines({"Cone(5) = {0, 0, 0, 0, 0, 2, 1, 0.5, Pi/2};"})},
      {"half about an oblique axis", {1, 0, 1}, 1, 0.5, kPi, GeoLines({"Cone(5) = {0, 0, 0, 1, 0, 1, 1, 0.5, Pi};"})},
      {"beyond the whole turn", kAlongZ, 1, 0.5, kTurn + 0.0005,
       GeoLines({"Cone(5) = {0, 0, 0, 0, 0, 2, 1, 0.5, 6.283685307179586};"})},
      {"half along z", kAlongZ, 1, 0.5, kPi,
       GeoLines({kWholeCone, "Block(1001) = {-1, 0, 0, 2, -1, 2};",
                 "BooleanDifference(5) = {Volume{1000}; Delete;} {Volume{1001}; Delete;};"})},
      {"half along y", {0, 3, 0}, 0, 2, kPi,
       GeoLines({"Cone(1000) = {0, 0, 0, 0, 3, 0, 0, 2};", "Block(1001) = {0, 0, -2, -2, 3, 4};",
                 "BooleanDifference(5) = {Volume{1000}; Delete;} {Volume{1001}; Delete;};"})},
      {"half along x", {-2, 0, 0}, 1, 0, kPi + 5e-7,
       GeoLines({"Cone(1000) = {0, 0, 0, -2, 0, 0, 1, 0};", "Block(1001) = {0, 0, -1, -2, 1, 2};",
                 "BooleanDifference(5) = {Volume{1000}; Delete;} {Volume{1001}; Delete;};"})},
      {"a component below 1e-6 counts as zero", {1e-7, 0, 5}, 1, 0.5, kPi,
       GeoLines({"Cone(1000) = {0, 0, 0, 1e-07, 0, 5, 1, 0.5};", "Block(1001) = {-1, 0, 0, 2, -1, 5};",
                 "BooleanDifference(5) = {Volume{1000}; Delete;} {Volume{1001}; Delete;};"})},
  };
  // In the box along z, extents {2, -1, 2} from {-1, 0, 0} cover x from -1 to 1 and y from -1 to
  // 0, so the half with positive y is kept. Negative extents let the box follow an axis that
  // points backwards, as in the case along x.
  for (const auto& c : cases) EXPECT_EQ(GeoConeChunk(5, kOrigin, c.axis, c.r1, c.r2, c.angle, 1, 999), c.chunk) << c.what;
}

TEST(GeoStatementsRevolution, ConeSectorsAreWholeCopiesTurnedAboutTheUnitAxis) {
  const std::vector<double> oblique{0, 3, 4};
  // Copy k is turned by k times the angle over the number of sectors: Pi/2, Pi and 3/2*Pi here.
  // The axis {0, 3, 4} is divided by its length 5. With no angle left to cut, the union takes tag
  // 5 directly.
  EXPECT_EQ(GeoConeChunk(5, kOrigin, oblique, 1, 0.5, kTurn, 4, 999),
            GeoLines({"Cone(1000) = {0, 0, 0, 0, 3, 4, 1, 0.5};", "Cone(1001) = {0, 0, 0, 0, 3, 4, 1, 0.5};",
                      "Rotate {{0, 0.6, 0.8}, {0, 0, 0}, Pi/2} {Volume{1001};}",
                      "Cone(1002) = {0, 0, 0, 0, 3, 4, 1, 0.5};", "Rotate {{0, 0.6, 0.8}, {0, 0, 0}, Pi} {Volume{1002};}",
                      "Cone(1003) = {0, 0, 0, 0, 3, 4, 1, 0.5};",
                      "Rotate {{0, 0.6, 0.8}, {0, 0, 0}, 3/2*Pi} {Volume{1003};}",
                      "BooleanUnion(5) = {Volume{1000}; Delete;} {Volume{1001, 1002, 1003}; Delete;};"}));

  // Two sectors of 3/2*Pi turn the copy by 3/4 of Pi, written as 2.356194490192345. The union is
  // still a whole cone, so the missing 2 Pi - 3/2 Pi = Pi/2 is built as a swept cone, turned to
  // begin where the wanted angle ends, and subtracted.
  EXPECT_EQ(GeoConeChunk(5, kOrigin, kAlongZ, 1, 0.5, 3 * kPi / 2, 2, 999),
            GeoLines({kWholeCone, kCopyCone, "Rotate {{0, 0, 1}, {0, 0, 0}, 2.356194490192345} {Volume{1001};}",
                      "BooleanUnion(1002) = {Volume{1000}; Delete;} {Volume{1001}; Delete;};",
                      "Cone(1003) = {0, 0, 0, 0, 0, 2, 1, 0.5, Pi/2};",
                      "Rotate {{0, 0, 1}, {0, 0, 0}, 3/2*Pi} {Volume{1003};}",
                      "BooleanDifference(5) = {Volume{1002}; Delete;} {Volume{1003}; Delete;};"}));

  // At a half turn about a coordinate axis the cut is the same box as without sectors, so no swept
  // cone or second rotation is needed.
  EXPECT_EQ(GeoConeChunk(5, kOrigin, kAlongZ, 1, 0.5, kPi, 2, 999),
            GeoLines({kWholeCone, kCopyCone, "Rotate {{0, 0, 1}, {0, 0, 0}, Pi/2} {Volume{1001};}",
                      "BooleanUnion(1002) = {Volume{1000}; Delete;} {Volume{1001}; Delete;};",
                      "Block(1003) = {-1, 0, 0, 2, -1, 2};",
                      "BooleanDifference(5) = {Volume{1002}; Delete;} {Volume{1003}; Delete;};"}));

  // The sweep of the cut is the whole turn less the angle, which is negative here and carries the
  // rounding of that subtraction. Searching up to the line end makes every digit count.
  const std::string beyond = GeoConeChunk(5, kOrigin, kAlongZ, 1, 0.5, kTurn + 0.0005, 2, 999);
  EXPECT_NE(beyond.find("Cone(1003) = {0, 0, 0, 0, 0, 2, 1, 0.5, -0.0004999999999997229};\r\n"), std::string::npos)
      << beyond;
}

// Scratch numbers must clear both the tags in use and the result's own tag: 1500 in use gives
// 1501, while a result of 3000 with only 12 in use gives 3001.
TEST(GeoStatementsRevolution, ScratchVolumesStartAboveTheTagsInUse) {
  EXPECT_EQ(GeoConeChunk(5, kOrigin, kAlongZ, 1, 0.5, kPi, 1, 1500),
            GeoLines({"Cone(1501) = {0, 0, 0, 0, 0, 2, 1, 0.5};", "Block(1502) = {-1, 0, 0, 2, -1, 2};",
                      "BooleanDifference(5) = {Volume{1501}; Delete;} {Volume{1502}; Delete;};"}));
  const std::vector<double> centre{0, 0, 0};
  const std::string torus = GeoTorusChunk(3000, centre, 2, 0.5, kTurn, 2, 1, 12);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(torus.rfind("Torus(3001) = ", 0), 0u) << torus;
  // The two copies take 3001 and 3002, and the intersection takes 3005: 3003 and 3004 stay unused
  // because there is no angle to cut.
  EXPECT_NE(torus.find("BooleanIntersection(3005) = {Volume{3001}; Delete;} {Volume{3002}; Delete;};"), std::string::npos);
}

// A cylinder has one radius where the cone has two; the choice between sweep, box and turned
// copies is the same, and so is the box for radius 1.
TEST(GeoStatementsRevolution, CylindersFollowTheConesComposition) {
  const std::vector<double> oblique{1, 1, 1};
  EXPECT_EQ(GeoCylinderChunk(5, kOrigin, kAlongZ, 1, kTurn, 1, 999),
            GeoLines({"Cylinder(5) = {0, 0, 0, 0, 0, 2, 1};"}));
  EXPECT_EQ(GeoCylinderChunk(5, kOrigin, kAlongZ, 1, kPi / 2, 1, 999),
            GeoLines({"Cylinder(5) = {0, 0, 0, 0, 0, 2, 1, Pi/2};"}));
  // A half turn about an oblique axis is swept, not cut by a box.
  EXPECT_EQ(GeoCylinderChunk(5, kOrigin, oblique, 1, kPi, 1, 999),
            GeoLines({"Cylinder(5) = {0, 0, 0, 1, 1, 1, 1, Pi};"}));
  EXPECT_EQ(GeoCylinderChunk(5, kOrigin, kAlongZ, 1, kPi, 1, 999),
            GeoLines({"Cylinder(1000) = {0, 0, 0, 0, 0, 2, 1};", "Block(1001) = {-1, 0, 0, 2, -1, 2};",
                      "BooleanDifference(5) = {Volume{1000}; Delete;} {Volume{1001}; Delete;};"}));
  EXPECT_EQ(GeoCylinderChunk(5, kOrigin, kAlongZ, 1, kTurn, 2, 999),
            GeoLines({"Cylinder(1000) = {0, 0, 0, 0, 0, 2, 1};", "Cylinder(1001) = {0, 0, 0, 0, 0, 2, 1};",
                      "Rotate {{0, 0, 1}, {0, 0, 0}, Pi} {Volume{1001};}",
                      "BooleanUnion(5) = {Volume{1000}; Delete;} {Volume{1001}; Delete;};"}));
}

// The number of angles selects the form: none means a whole sphere, one is a sweep about z, and
// three are the sphere's own angles, written as given.
TEST(GeoStatementsRevolution, SpheresWholeWithTheirOwnAnglesOrSweptAboutZ) {
  const std::vector<double> centre{1, 2, 3};
  const std::vector<double> none;
  const std::vector<double> whole{kTurn};
  const std::vector<double> quarter{kPi / 2};
  const std::vector<double> half{kPi};
  const std::vector<double> own{-kPi / 4, kPi / 2, kPi};
  EXPECT_EQ(GeoSphereChunk(5, centre, 2, none, 1, 999), GeoLines({"Sphere(5) = {1, 2, 3, 2};"}));
  EXPECT_EQ(GeoSphereChunk(5, centre, 2, whole, 1, 999), GeoLines({"Sphere(5) = {1, 2, 3, 2};"}));
  // Three sectors are requested, yet a single statement results: with its own angles the sphere is
  // not divided.
  EXPECT_EQ(GeoSphereChunk(5, centre, 2, own, 3, 999), GeoLines({"Sphere(5) = {1, 2, 3, 2, -Pi/4, Pi/2, Pi};"}));
  // A single angle is completed with -Pi/2 and Pi/2, the full range from pole to pole, because the
  // sweep comes last in the statement.
  EXPECT_EQ(GeoSphereChunk(5, centre, 2, quarter, 1, 999),
            GeoLines({"Sphere(5) = {1, 2, 3, 2, -Pi/2, Pi/2, Pi/2};"}));
  // Around centre {1, 2, 3} with radius 2 the box covers x from -1 to 3, y from 0 to 2 and z from
  // 1 to 5, which leaves the half with y above 2.
  EXPECT_EQ(GeoSphereChunk(5, centre, 2, half, 1, 999),
            GeoLines({"Sphere(1000) = {1, 2, 3, 2};", "Block(1001) = {-1, 2, 1, 4, -2, 4};",
                      "BooleanDifference(5) = {Volume{1000}; Delete;} {Volume{1001}; Delete;};"}));
  // The copies turn about the vertical through the centre, not through the origin, so they stay in
  // place. They are joined by intersection where cones use union; either keeps the solid, since
  // the copies coincide.
  EXPECT_EQ(GeoSphereChunk(5, centre, 2, whole, 3, 999),
            GeoLines({"Sphere(1000) = {1, 2, 3, 2};", "Sphere(1001) = {1, 2, 3, 2};",
                      "Rotate {{0, 0, 1}, {1, 2, 3}, 2.094395102393195} {Volume{1001};}",
                      "Sphere(1002) = {1, 2, 3, 2};",
                      "Rotate {{0, 0, 1}, {1, 2, 3}, 4.188790204786391} {Volume{1002};}",
                      "BooleanIntersection(5) = {Volume{1000}; Delete;} {Volume{1001, 1002}; Delete;};"}));
  // The wanted quarter begins at angle 0, so the remaining 3/2*Pi is swept, turned by Pi/2 and
  // subtracted from the divided sphere.
  EXPECT_EQ(GeoSphereChunk(5, centre, 2, quarter, 2, 999),
            GeoLines({"Sphere(1000) = {1, 2, 3, 2};", "Sphere(1001) = {1, 2, 3, 2};",
                      "Rotate {{0, 0, 1}, {1, 2, 3}, Pi/4} {Volume{1001};}",
                      "BooleanIntersection(1002) = {Volume{1000}; Delete;} {Volume{1001}; Delete;};",
                      "Sphere(1003) = {1, 2, 3, 2, -Pi/2, Pi/2, 3/2*Pi};",
                      "Rotate {{0, 0, 1}, {1, 2, 3}, Pi/2} {Volume{1003};}",
                      "BooleanDifference(5) = {Volume{1002}; Delete;} {Volume{1003}; Delete;};"}));
}

TEST(GeoStatementsRevolution, ToriWholeSweptAndHalved) {
  const std::vector<double> c{0, 0, 0};
  // Each box is named after the half it keeps: this one reaches from z = 0 down to -0.5 and
  // removes the lower part. Sideways it reaches 2.525, slightly beyond the outer radius 2 + 0.5.
  const std::string upperBox = "Block(1001) = {-2.525, -2.525, 0, 5.05, 5.05, -0.5};";
  const std::string lowerBox = "Block(1001) = {-2.525, -2.525, 0, 5.05, 5.05, 0.5};";
  const std::string cut = "BooleanDifference(5) = {Volume{1000}; Delete;} {Volume{1001}; Delete;};";
  const struct {
    const char* what;
    double angle;
    // Positive keeps the upper half, negative the lower, and zero keeps both; the magnitude has no
    // effect, as 7 and -3 show.
    int half;
    std::string chunk;
  } single[] = {
      {"whole", kTurn, 0, GeoLines({"Torus(5) = {0, 0, 0, 2, 0.5};"})},
      {"just above the whole turn", kTurn + 9e-7, 0, GeoLines({"Torus(5) = {0, 0, 0, 2, 0.5};"})},
      {"half turn", kPi, 0, GeoLines({"Torus(5) = {0, 0, 0, 2, 0.5, Pi};"})},
      {"upper half", kTurn, 1, GeoLines({"Torus(1000) = {0, 0, 0, 2, 0.5};", upperBox.c_str(), cut.c_str()})},
      {"only the sign of the half counts", kTurn, 7,
       GeoLines({"Torus(1000) = {0, 0, 0, 2, 0.5};", upperBox.c_str(), cut.c_str()})},
      {"lower half", kTurn, -3, GeoLines({"Torus(1000) = {0, 0, 0, 2, 0.5};", lowerBox.c_str(), cut.c_str()})},
      {"upper half of a quarter", kPi / 2, 1,
       GeoLines({"Torus(1000) = {0, 0, 0, 2, 0.5, Pi/2};", upperBox.c_str(), cut.c_str()})},
  };
  // A half turn about z is written as a sweep here, unlike for cones. When a half is also wanted,
  // the sweep stays on the scratch torus and the box is subtracted afterwards.
  for (const auto& s : single) EXPECT_EQ(GeoTorusChunk(5, c, 2, 0.5, s.angle, 1, s.half, 999), s.chunk) << s.what;
}

TEST(GeoStatementsRevolution, TorusSectorsWithAngleCutsAndHalves) {
  const std::vector<double> c{0, 0, 0};
  const char* first = "Torus(1000) = {0, 0, 0, 2, 0.5};";
  const char* copy = "Torus(1001) = {0, 0, 0, 2, 0.5};";
  // Four whole copies, a quarter turn apart, are intersected straight into tag 5 because nothing
  // remains to be cut.
  EXPECT_EQ(GeoTorusChunk(5, c, 2, 0.5, kTurn, 4, 0, 999),
            GeoLines({first, copy, "Rotate {{0, 0, 1}, {0, 0, 0}, Pi/2} {Volume{1001};}",
                      "Torus(1002) = {0, 0, 0, 2, 0.5};", "Rotate {{0, 0, 1}, {0, 0, 0}, Pi} {Volume{1002};}",
                      "Torus(1003) = {0, 0, 0, 2, 0.5};", "Rotate {{0, 0, 1}, {0, 0, 0}, 3/2*Pi} {Volume{1003};}",
                      "BooleanIntersection(5) = {Volume{1000}; Delete;} {Volume{1001, 1002, 1003}; Delete;};"}));
  // Both half-turn cases share these statements: the divided torus under 1002 and the unwanted
  // half, swept by Pi and turned by Pi, under 1003. Only the final subtraction differs.
  const std::string halfTurn = GeoLines({first, copy, "Rotate {{0, 0, 1}, {0, 0, 0}, Pi/2} {Volume{1001};}",
                                         "BooleanIntersection(1002) = {Volume{1000}; Delete;} {Volume{1001}; Delete;};",
                                         "Torus(1003) = {0, 0, 0, 2, 0.5, Pi};",
                                         "Rotate {{0, 0, 1}, {0, 0, 0}, Pi} {Volume{1003};}"});
  EXPECT_EQ(GeoTorusChunk(5, c, 2, 0.5, kPi, 2, 0, 999),
            halfTurn + GeoLines({"BooleanDifference(5) = {Volume{1002}; Delete;} {Volume{1003}; Delete;};"}));
  // The angle cut now yields the intermediate 1004, and the box removing the lower half takes
  // 1005; the order is sectors, angle, half.
  EXPECT_EQ(GeoTorusChunk(5, c, 2, 0.5, kPi, 2, 1, 999),
            halfTurn + GeoLines({"BooleanDifference(1004) = {Volume{1002}; Delete;} {Volume{1003}; Delete;};",
                                 "Block(1005) = {-2.525, -2.525, 0, 5.05, 5.05, -0.5};",
                                 "BooleanDifference(5) = {Volume{1004}; Delete;} {Volume{1005}; Delete;};"}));
  // Without an angle cut the intersection goes directly to 1004, skipping 1002 and 1003, so the
  // box has the number 1005 in both cases.
  EXPECT_EQ(GeoTorusChunk(5, c, 2, 0.5, kTurn, 2, -1, 999),
            GeoLines({first, copy, "Rotate {{0, 0, 1}, {0, 0, 0}, Pi} {Volume{1001};}",
                      "BooleanIntersection(1004) = {Volume{1000}; Delete;} {Volume{1001}; Delete;};",
                      "Block(1005) = {-2.525, -2.525, 0, 5.05, 5.05, 0.5};",
                      "BooleanDifference(5) = {Volume{1004}; Delete;} {Volume{1005}; Delete;};"}));
}

}  // namespace
