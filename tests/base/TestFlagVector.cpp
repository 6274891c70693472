/*
 * Checks the flag helpers, for which any nonzero value counts as set, on small literal vectors.
 * Besides the results, the tests fix when a bad position throws std::out_of_range, what has
 * already been changed by then, and what empty vectors give.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "base/FlagVector.h"

using namespace talu;

// Positions 3, 4 and 5 hold 7, 0 and 2, which come out as 1, 0 and 1. Position 6 is one past the
// six flags and throws.
TEST(FlagVector, SelectFlagsNormalisesTheListedPositions) {
  const FlagVector flags = {1, 0, 1, 7, 0, 2};
  EXPECT_EQ(SelectFlags(flags, {3, 4, 5}), (FlagVector{1, 0, 1}));
  EXPECT_EQ(SelectFlags(flags, {}), FlagVector{});
  EXPECT_THROW(SelectFlags(flags, {0, 6}), std::out_of_range);
}

TEST(FlagVector, OrFlagsKeepsEarlierPositionsWhenTheOtherIsTooShort) {
  FlagVector flags = {0, 1, 0, 0};
  // The 4 is stored as it is, not as 1, and the fifth flag of the longer operand is ignored.
  FlagVector& returned = OrFlags(flags, {4, 0, 0, 1, 1});
  EXPECT_EQ(&returned, &flags);
  EXPECT_EQ(flags, (FlagVector{4, 1, 0, 1}));

  flags = {0, 0, 0};
  EXPECT_THROW(OrFlags(flags, {1, 1}), std::out_of_range);
  EXPECT_EQ(flags, (FlagVector{1, 1, 0}));
}

TEST(FlagVector, AllAndAny) {
  struct Case {
    FlagVector flags;
    bool all, any;
  };
  const Case cases[] = {
      {{}, true, false}, {{0, 0}, false, false}, {{0, 3}, false, true}, {{1, 255}, true, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(AllFlags(c.flags), c.all) << c.flags.size();
    EXPECT_EQ(AnyFlag(c.flags), c.any) << c.flags.size();
  }
}

TEST(FlagVector, RowsAndPositions) {
  const std::vector<FlagVector> none;
  // With no rows there is nothing to index, so position 5 does not throw: "all" holds and "any"
  // does not.
  EXPECT_FALSE(AnyFlagInRows(none));
  EXPECT_TRUE(AllFlagsAtPosition(none, 5));
  EXPECT_FALSE(AnyFlagAtPosition(none, 5));

  const std::vector<FlagVector> rows = {{1, 0, 0}, {}, {1, 0, 2}};
  EXPECT_TRUE(AnyFlagInRows(rows));
  EXPECT_FALSE(AnyFlagInRows({{0, 0}, {}, {0}}));

  const std::vector<FlagVector> full = {{1, 0, 0}, {1, 0, 2}};
  EXPECT_TRUE(AllFlagsAtPosition(full, 0));
  EXPECT_FALSE(AllFlagsAtPosition(full, 2));
  EXPECT_TRUE(AnyFlagAtPosition(full, 2));
  EXPECT_FALSE(AnyFlagAtPosition(full, 1));
  EXPECT_THROW(AnyFlagAtPosition(full, 3), std::out_of_range);
  EXPECT_THROW(AllFlagsAtPosition(full, -1), std::out_of_range);
  EXPECT_THROW(AllFlagsAtPosition(rows, 0), std::out_of_range);  // the empty row
}

TEST(FlagVector, WriteFlagsPrintsRightAlignedWords) {
  std::ostringstream text;
  // Left alignment is set beforehand to show that the words are right-aligned in 15 columns
  // whatever the stream's own format.
  text << std::left;
  WriteFlags(text, {1, 0, 9});
  EXPECT_EQ(text.str(), "Vector (3)\n"
                        "           true          false           true\n");
  EXPECT_TRUE(text.flags() & std::ios_base::left);  // the caller's format is restored

  std::ostringstream empty;
  EXPECT_EQ(&WriteFlags(empty, {}), &empty);
  EXPECT_EQ(empty.str(), "Vector (0)\n\n");
}
