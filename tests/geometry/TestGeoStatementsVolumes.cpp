// The .geo statements of blocks, wedges, volume moves, chained intersections and fillets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TestGeoStatementsSupport.h"
#include "geometry/GeoStatementsVolumes.h"
#include "base/Error.h"

using namespace talu;
using testing_support::GeoLines;

namespace {

// Compares the text of volume statements with exact expected strings and checks the rules for tags
// that later statements depend on. Intersections form a chain in which each step consumes the
// previous result and one more operand; if a step comes out empty, the remainder statement deletes
// the operands not yet reached. Fillets work in two stages, first translating listed lines into
// curve tags and then writing the statement from those tags.
const std::vector<double> kOrigin{0, 0, 0};

TEST(GeoStatementsVolumes, BlocksAndWedgesFromCornerAndExtents) {
  const std::vector<double> extents{2, 1, 3};
  const std::vector<double> tiny{1e-7, 1, 3};
  EXPECT_EQ(GeoBlockStatement(4, kOrigin, extents), GeoLines({"Block(4) = {0, 0, 0, 2, 1, 3};"}));
  // A small extent is written out as 1e-07, not rounded to zero.
  EXPECT_EQ(GeoBlockStatement(4, kOrigin, tiny), GeoLines({"Block(4) = {0, 0, 0, 1e-07, 1, 3};"}));
  EXPECT_EQ(GeoWedgeStatement(6, kOrigin, extents, 0), GeoLines({"Wedge(6) = {0, 0, 0, 2, 1, 3};"}));
  // Negative zero compares equal to zero, so the top length is omitted just as for 0.
  EXPECT_EQ(GeoWedgeStatement(6, kOrigin, extents, -0.0), GeoLines({"Wedge(6) = {0, 0, 0, 2, 1, 3};"}));
  EXPECT_EQ(GeoWedgeStatement(6, kOrigin, extents, 0.5), GeoLines({"Wedge(6) = {0, 0, 0, 2, 1, 3, 0.5};"}));
  // NaN is not equal to zero and must not pass for a missing top length. Only the difference is
  // checked, so the spelling of NaN is left open.
  EXPECT_NE(GeoWedgeStatement(6, kOrigin, extents, std::numeric_limits<double>::quiet_NaN()),
            GeoLines({"Wedge(6) = {0, 0, 0, 2, 1, 3};"}));
}

TEST(GeoStatementsVolumes, TranslationMovesTheVolumeItself) {
  const std::vector<double> by{1, 0, 0.5};
  EXPECT_EQ(GeoTranslateVolumeStatement(2, by), GeoLines({"Translate {1, 0, 0.5} {Volume{2};}"}));
}

// The axis is divided by its length, so {0, -3, 4} becomes {0, -0.6, 0.8}; a zero axis stays zero
// instead of turning into NaN. Simple multiples of pi are written by name, with their sign, and
// other angles as numbers.
TEST(GeoStatementsVolumes, RotationsNormaliseTheAxisAndNameTheAngle) {
  const struct {
    std::vector<double> axis;
    double angle;
    const char* statement;
  } cases[] = {
      {{0, 0, 2}, 1.5707963267948966, "Rotate {{0, 0, 1}, {1, 2, 3}, Pi/2} {Volume{2};}"},
      {{1, 1, 0}, -3.141592653589793, "Rotate {{0.7071067811865475, 0.7071067811865475, 0}, {1, 2, 3}, -Pi} {Volume{2};}"},
      {{0, -3, 4}, 0.3, "Rotate {{0, -0.6, 0.8}, {1, 2, 3}, 0.3} {Volume{2};}"},
      {{0, 0, 0}, 4.71238898038469, "Rotate {{0, 0, 0}, {1, 2, 3}, 3/2*Pi} {Volume{2};}"},
  };
  const std::vector<double> point{1, 2, 3};
  for (const auto& c : cases)
    EXPECT_EQ(GeoRotateVolumeStatement(2, c.axis, point, c.angle), GeoLines({c.statement})) << c.statement;
}

TEST(GeoStatementsVolumes, IntersectionsOfManyVolumesAreChainedPairwise) {
  const std::vector<int> two{1, 2};
  // With n operands there are n - 1 steps. Two need no scratch volume, so the single step writes
  // the result tag.
  EXPECT_EQ(GeoIntersectionSteps(5, two, 999),
            std::vector<std::string>{
                GeoLines({"BooleanIntersection(5) = {Volume{1}; Delete;} {Volume{2}; Delete;};"})});

  // The Spanish remark is part of the expected output and appears only on the first step of a
  // chain of three or more. It gives the reason for chaining: one BooleanIntersection with several
  // tools would intersect the first object with each of the others, not all of them together.
  const char* first =
      "BooleanIntersection(1000) = {Volume{1}; Delete;} {Volume{2}; Delete;}; // para que la intersección sea de "
      "todos ('BooleanIntersection' hace la intersección del primer objeto con cada uno de los demás)";
  const std::vector<int> three{1, 2, 3};
  EXPECT_EQ(GeoIntersectionSteps(5, three, 999),
            (std::vector<std::string>{
                GeoLines({first}),
                GeoLines({"BooleanIntersection(5) = {Volume{1000}; Delete;} {Volume{3}; Delete;};"})}));
  // The chain runs 1 with 2 into 1000, 1000 with 3 into 1001, and 1001 with 4 into 5; only the
  // last step takes the wanted tag.
  const std::vector<int> four{1, 2, 3, 4};
  EXPECT_EQ(GeoIntersectionSteps(5, four, 999),
            (std::vector<std::string>{
                GeoLines({first}),
                GeoLines({"BooleanIntersection(1001) = {Volume{1000}; Delete;} {Volume{3}; Delete;};"}),
                GeoLines({"BooleanIntersection(5) = {Volume{1001}; Delete;} {Volume{4}; Delete;};"})}));
}

TEST(GeoStatementsVolumes, IntermediateIntersectionsNeverTakeATagInUse) {
  // The model already uses 1000 and 1001, and the data number the result above them.
  const std::vector<int> volumes{1000, 1001, 7};
  // The highest tag in use is 1001, but the result is 1500, so the scratch volume becomes 1501 to
  // avoid both.
  const std::vector<std::string> steps = GeoIntersectionSteps(1500, volumes, 1001);
  ASSERT_EQ(steps.size(), 2u);
  // Only the beginning is compared because the first step of a chain ends with a remark.
  EXPECT_EQ(steps[0].rfind("BooleanIntersection(1501) = {Volume{1000}; Delete;} {Volume{1001}; Delete;};", 0), 0u);
  EXPECT_EQ(steps[1], GeoLines({"BooleanIntersection(1500) = {Volume{1501}; Delete;} {Volume{7}; Delete;};"}));
  const std::vector<int> low{1, 2, 3, 4};
  const std::vector<std::string> high = GeoIntersectionSteps(5, low, 2047);
  EXPECT_EQ(high[1], GeoLines({"BooleanIntersection(2049) = {Volume{2048}; Delete;} {Volume{3}; Delete;};"}));
  EXPECT_EQ(high[2], GeoLines({"BooleanIntersection(5) = {Volume{2049}; Delete;} {Volume{4}; Delete;};"}));
}

// Step k has consumed the operands up to index k + 1, so deletion starts at index k + 2: of four
// volumes, step 0 leaves 3 and 4, and step 1 leaves 4. After the last step nothing is left and the
// text is empty.
TEST(GeoStatementsVolumes, AnEmptyStepDeletesTheOperandsNoStepHasTaken) {
  const std::vector<int> four{1, 2, 3, 4};
  const char* tail = "};} // se borra el resto de volúmes (si una intersección es nula, la total también lo es)";
  EXPECT_EQ(GeoIntersectionRemainder(four, 0), "Recursive Delete{Volume{3, 4" + std::string(tail) + "\r\n");
  EXPECT_EQ(GeoIntersectionRemainder(four, 1), "Recursive Delete{Volume{4" + std::string(tail) + "\r\n");
  EXPECT_EQ(GeoIntersectionRemainder(four, 2), "");
  const std::vector<int> three{1, 2, 3};
  EXPECT_EQ(GeoIntersectionRemainder(three, 1), "");
}

TEST(GeoStatementsVolumes, FilletEdgesAreTheCurvesOfTheListedLines) {
  // Line 8 lies between the listed ones: the tags follow the lines, not their positions.
  const std::vector<GeoLineTag> lines{{7, 12}, {8, 13}, {9, 15}, {9, 40}};
  const std::vector<int> listed{9, 7};
  // The result follows the order of the listed lines, and the first entry wins when a line occurs
  // twice: 9 gives 15, not 40.
  const std::vector<int> tags = GeoFilletEdgeTags(3, listed, lines);
  EXPECT_EQ(tags, (std::vector<int>{15, 12}));
  const std::vector<int> inOrder{12, 15};
  EXPECT_EQ(GeoFilletStatement(3, inOrder, 0.5), GeoLines({"Fillet {3} {12, 15} {0.5}"}));

  const std::vector<int> missing{7, 11};
  try {
    GeoFilletEdgeTags(3, missing, lines);
    FAIL() << "a line that does not exist was skipped";
  } catch (const Error<std::string>& error) {
    EXPECT_EQ(error.code, ErrorCodeData);
    EXPECT_EQ(error.message, "Error en datos: Volumen radio de acuerdo [3] con línea inexistente [11]");
  }
}

}  // namespace
