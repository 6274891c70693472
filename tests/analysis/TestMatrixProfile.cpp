#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "SystemBuilders.h"
#include "analysis/MatrixProfile.h"
#include "base/Error.h"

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
  for (int i = 0; i < profile.RowCount(); ++i) lengths.push_back(profile.Row(i).size());
  return lengths;
}

std::vector<double> RowOf(const MatrixProfile<double>& profile, int row) {
  const std::span<const double> values = profile.Row(row);
  return {values.begin(), values.end()};
}

std::vector<std::vector<double>> RowsOf(const MatrixProfile<double>& profile) {
  std::vector<std::vector<double>> rows;
  for (int i = 0; i < profile.RowCount(); ++i) rows.push_back(RowOf(profile, i));
  return rows;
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
  EXPECT_EQ(RowOf(profile, 0), (std::vector<double>{4}));
  EXPECT_EQ(RowOf(profile, 2), (std::vector<double>{1, 0, 5}));
  EXPECT_EQ(RowOf(profile, 3), (std::vector<double>{2, 6}));
  EXPECT_EQ(profile.FirstColumn(3), 2);
  EXPECT_EQ(profile.FirstColumn(1), 2);  // an empty row starts past its diagonal

  profile.Kind = MatrixStorageDense;
  profile.BuildFromCsr(BuildCsr(FromDense(kPattern), false));
  EXPECT_EQ(RowOf(profile, 3), (std::vector<double>{0, 0, 2, 6}));
}

TEST(MatrixProfile, WholeRowsGiveTheLowerTriangleProfile) {
  MatrixProfile<double> lower;
  MatrixProfile<double> whole;
  lower.BuildFromCsr(BuildCsr(FromDense(kPattern), false));
  whole.BuildFromCsr(BuildCsr(FromDense(kPattern), true));
  EXPECT_EQ(RowsOf(whole), RowsOf(lower));
}

TEST(MatrixProfile, RebuildRefillsFromZeroAndKeepsItsStorage) {
  MatrixProfile<double> profile;
  profile.BuildFromCsr(BuildCsr(FromDense({{2, 1}, {1, 3}}), false));
  const double* storage = profile.Values.data();
  profile.BuildFromCsr(BuildCsr(FromDense({{5, 0}, {0, 7}}), false));
  EXPECT_EQ(RowsOf(profile), (std::vector<std::vector<double>>{{5}, {7}}));
  EXPECT_EQ(profile.Values.data(), storage);
}

// Rows that grow, shrink, move towards the front or back of the one array, appear or go away:
// each keeps its leading values and grows with zeros.
TEST(MatrixProfile, ResizeKeepsLeadingValuesAndDropsExtraRows) {
  const std::vector<std::vector<double>> start = {{1, 2, 3}, {4}, {5, 6}, {7, 8, 9, 10}, {11}};
  const struct {
    std::vector<int> lengths;
    std::vector<std::vector<double>> rows;
  } cases[] = {
      {{2, 3}, {{1, 2}, {4, 0, 0}}},
      {{1, 1, 1, 1, 1}, {{1}, {4}, {5}, {7}, {11}}},
      {{4, 3, 3, 5, 2, 2}, {{1, 2, 3, 0}, {4, 0, 0}, {5, 6, 0}, {7, 8, 9, 10, 0}, {11, 0}, {0, 0}}},
      {{3, 0, 4, 1, 1}, {{1, 2, 3}, {}, {5, 6, 0, 0}, {7}, {11}}},
      {{0, 6, 0, 2, 3}, {{}, {4, 0, 0, 0, 0, 0}, {}, {7, 8}, {11, 0, 0}}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    MatrixProfile<double> profile;
    std::vector<int> lengths;
    for (const auto& row : start) lengths.push_back(static_cast<int>(row.size()));
    profile.Resize(lengths);
    for (int i = 0; i < profile.RowCount(); ++i) std::copy(start[i].begin(), start[i].end(), profile.Row(i).begin());
    profile.Resize(c.lengths);
    EXPECT_EQ(RowsOf(profile), c.rows) << "first length " << (c.lengths.empty() ? -1 : c.lengths[0]);
  }
}


// Built where a full matrix lay before, every gap between the terms and every leading column of
// a dense row reads zero, whatever the old values there.
TEST(MatrixProfile, RebuildOverOtherValuesWritesEveryZero) {
  const std::vector<std::vector<double>> full = {{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}};
  const struct {
    MatrixStorageKind kind;
    std::vector<std::vector<double>> rows;
  } cases[] = {{MatrixStorageProfile, {{4}, {}, {1, 0, 5}, {2, 6}}}, {MatrixStorageDense, {{4}, {}, {1, 0, 5}, {0, 0, 2, 6}}}};
  for (const auto& c : cases) {
    MatrixProfile<double> profile;
    profile.Kind = c.kind;
    profile.BuildFromCsr(BuildCsr(FromDense(full), false));
    const double* storage = profile.Values.data();
    profile.BuildFromCsr(BuildCsr(FromDense(kPattern), false));
    ASSERT_EQ(profile.Values.data(), storage) << "kind " << c.kind;
    EXPECT_EQ(RowsOf(profile), c.rows) << "kind " << c.kind;
  }
}

// A profile that outgrows its storage takes as much as it holds, not room to grow into: the
// storage is the largest single block of a direct solution.
TEST(MatrixProfile, GrownStorageHoldsExactlyTheRows) {
  MatrixProfile<double> profile;
  profile.BuildFromCsr(BuildCsr(FromDense({{2, 1}, {1, 3}}), false));
  const struct {
    std::vector<std::vector<double>> matrix;
    std::size_t values;
  } cases[] = {{{{2, 1, 0}, {1, 3, 1}, {0, 1, 4}}, 5}, {{{2, 1, 1}, {1, 3, 1}, {1, 1, 4}}, 6}};
  for (const auto& c : cases) {
    profile.BuildFromCsr(BuildCsr(FromDense(c.matrix), false));
    EXPECT_EQ(profile.Values.size(), c.values);
    EXPECT_EQ(profile.Values.capacity(), c.values);
  }
  profile.Resize({4, 4});
  EXPECT_EQ(RowsOf(profile), (std::vector<std::vector<double>>{{2, 0, 0, 0}, {1, 3, 0, 0}}));
  EXPECT_EQ(profile.Values.capacity(), 8u);
}

// The natural order of a large plate gives a profile past 2^32 values: the refusal tells the size
// asked for, counted without overflow, not the empty profile held meanwhile.
TEST(MatrixProfile, ARefusalTellsTheSizeAskedFor) {
  const std::vector<int> lengths(100000, 50000);
  EXPECT_EQ(ProfileValueCount(lengths), 5000000000u);
  EXPECT_EQ(ProfileTooLargeText(lengths.size(), ProfileValueCount(lengths)),
            "Error en asignación de memoria: Matriz simétrica en perfil con 100000 filas y 5000000000 elementos "
            "(40000000000 bytes)");
  EXPECT_EQ(ProfileValueCount({}), 0u);

  // A profile beyond any machine's memory is refused before it is taken, and the one held stays.
  MatrixProfile<double> profile;
  profile.BuildFromCsr(BuildCsr(FromDense(kPattern), false));
  const std::vector<std::vector<double>> before = RowsOf(profile);
  const std::vector<int> huge(1000000, 2000000000);
  try {
    profile.Resize(huge);
    ADD_FAILURE() << "no refusal";
  } catch (const Error<std::string>& error) {
    EXPECT_EQ(error.message, "Error en asignación de memoria: Matriz simétrica en perfil con 1000000 filas y "
                             "2000000000000000 elementos (16000000000000000 bytes)");
  }
  EXPECT_EQ(RowsOf(profile), before);
}

}  // namespace
}  // namespace talu
