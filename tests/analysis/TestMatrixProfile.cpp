#include <gtest/gtest.h>

#include <vector>

#include "SystemBuilders.h"
#include "analysis/MatrixProfile.h"

namespace talu {
namespace {

using testing::BuildCsr;
using testing::FromDense;

// Row 0 holds its diagonal alone, row 1 is empty, row 2 starts at column 0 with a gap, row 3
// starts at column 2.
const std::vector<std::vector<double>> kPattern = {
    {4, 0, 1, 0},
    {0, 0, 0, 0},
    {1, 0, 5, 2},
    {0, 0, 2, 6},
};

std::vector<std::size_t> RowLengths(const MatrixProfile<double>& profile) {
  std::vector<std::size_t> lengths;
  for (const auto& row : profile.Rows) lengths.push_back(row.size());
  return lengths;
}

TEST(MatrixProfile, SkylineHeightsPerStorageKind) {
  const struct {
    MatrixStorageKind kind;
    std::vector<std::size_t> lengths;
  } cases[] = {{MatrixStorageProfile, {1, 0, 3, 2}}, {MatrixStorageDense, {1, 0, 3, 4}}, {MatrixStorageSparse, {1, 0, 3, 2}}};
  for (const auto& c : cases) {
    MatrixProfile<double> profile;
    profile.Kind = c.kind;
    profile.BuildFromCsr(BuildCsr(FromDense(kPattern), false));
    EXPECT_EQ(RowLengths(profile), c.lengths) << "kind " << c.kind;
  }
}

TEST(MatrixProfile, TermsSitAtTheirColumns) {
  MatrixProfile<double> profile;
  profile.BuildFromCsr(BuildCsr(FromDense(kPattern), false));
  EXPECT_EQ(profile.Rows[0], (std::vector<double>{4}));
  EXPECT_EQ(profile.Rows[2], (std::vector<double>{1, 0, 5}));
  EXPECT_EQ(profile.Rows[3], (std::vector<double>{2, 6}));
  EXPECT_EQ(profile.FirstColumn(3), 2);
  EXPECT_EQ(profile.FirstColumn(1), 2);  // an empty row starts past its diagonal

  profile.Kind = MatrixStorageDense;
  profile.BuildFromCsr(BuildCsr(FromDense(kPattern), false));
  EXPECT_EQ(profile.Rows[3], (std::vector<double>{0, 0, 2, 6}));
}

TEST(MatrixProfile, WholeRowsGiveTheLowerTriangleProfile) {
  MatrixProfile<double> lower;
  MatrixProfile<double> whole;
  lower.BuildFromCsr(BuildCsr(FromDense(kPattern), false));
  whole.BuildFromCsr(BuildCsr(FromDense(kPattern), true));
  EXPECT_EQ(whole.Rows, lower.Rows);
}

TEST(MatrixProfile, RebuildRefillsFromZeroAndKeepsRowStorage) {
  MatrixProfile<double> profile;
  profile.BuildFromCsr(BuildCsr(FromDense({{2, 1}, {1, 3}}), false));
  const double* storage = profile.Rows[1].data();
  profile.BuildFromCsr(BuildCsr(FromDense({{5, 0}, {0, 7}}), false));
  EXPECT_EQ(profile.Rows[0], (std::vector<double>{5}));
  EXPECT_EQ(profile.Rows[1], (std::vector<double>{7}));
  EXPECT_EQ(profile.Rows[1].data(), storage);
}

TEST(MatrixProfile, ResizeKeepsLeadingValuesAndDropsExtraRows) {
  MatrixProfile<double> profile;
  profile.Rows = {{1, 2, 3}, {4}, {5, 6}};
  profile.Resize({2, 3});
  ASSERT_EQ(profile.Rows.size(), 2u);
  EXPECT_EQ(profile.Rows[0], (std::vector<double>{1, 2}));
  EXPECT_EQ(profile.Rows[1], (std::vector<double>{4, 0, 0}));
}

}  // namespace
}  // namespace talu
