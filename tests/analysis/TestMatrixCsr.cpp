#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/MatrixCsr.h"
#include "base/MatrixHelpers.h"

namespace talu {
namespace {

constexpr std::uint64_t kUnused = MatrixCsr<double>::UnusedColumn;

std::vector<std::uint64_t> RowColumns(const MatrixCsr<double>& m, int row) {
  return {m.Columns.begin() + static_cast<std::ptrdiff_t>(m.RowStart[row]),
          m.Columns.begin() + static_cast<std::ptrdiff_t>(m.RowStart[row] + m.RowFill[row])};
}

TEST(MatrixCsr, ReserveSizesTheSlots) {
  MatrixCsr<double> m;
  m.Reserve({2, 0, 3});
  EXPECT_EQ(m.RowCount, 3);
  EXPECT_EQ(m.TermCount, 5u);
  EXPECT_EQ(m.RowStart, (std::vector<std::uint64_t>{0, 2, 2, 5}));
  EXPECT_EQ(m.Columns, std::vector<std::uint64_t>(6, kUnused));
  EXPECT_EQ(m.RowFill, std::vector<std::uint64_t>(3, 0));
  EXPECT_EQ(m.Values.size(), 6u);
}

TEST(MatrixCsr, AddInsertsInColumnOrderAndSumsRepeats) {
  MatrixCsr<double> m;
  m.Reserve({3, 1});
  m.Add(0, 2, 1.0);
  m.Add(0, 0, 2.0);
  m.Add(0, 2, 0.5);
  m.Add(0, 1, 4.0);
  m.Add(1, 1, 7.0);
  EXPECT_EQ(RowColumns(m, 0), (std::vector<std::uint64_t>{0, 1, 2}));
  EXPECT_EQ(m.RowFill[0], 3u);
  EXPECT_EQ(m.At(0, 0), 2.0);
  EXPECT_EQ(m.At(0, 1), 4.0);
  EXPECT_EQ(m.At(0, 2), 1.5);
  EXPECT_EQ(m.At(1, 1), 7.0);
  // A full row refuses a new column instead of overwriting the next row.
  EXPECT_THROW(m.Add(1, 0, 1.0), std::length_error);
  EXPECT_EQ(m.At(1, 1), 7.0);
}

TEST(MatrixCsr, MissingTermReadsTheSpareEntry) {
  MatrixCsr<double> m;
  m.Reserve({1, 1});
  m.Add(0, 0, 3.0);
  m.Add(1, 1, 5.0);
  EXPECT_EQ(m.At(1, 0), 0.0);
  m.At(1, 0) = 0.0;
  EXPECT_EQ(m.At(0, 0), 3.0);
  EXPECT_EQ(m.At(1, 1), 5.0);
  EXPECT_EQ(&m.At(0, 1), &m.Values[m.TermCount]);
  // Without compaction the spare slot keeps the unused column.
  EXPECT_EQ(m.Columns[m.TermCount], kUnused);
}

TEST(MatrixCsr, CompactClosesTheUnusedSlots) {
  MatrixCsr<double> m;
  m.Reserve({3, 2, 4});
  m.Add(0, 0, 1.0);
  m.Add(1, 0, 2.0);
  m.Add(1, 1, 3.0);
  m.Add(2, 2, 6.0);
  m.Add(2, 0, 4.0);
  m.Compact();
  EXPECT_EQ(m.TermCount, 5u);
  EXPECT_EQ(m.RowStart, (std::vector<std::uint64_t>{0, 1, 3, 5}));
  EXPECT_EQ(m.Columns[m.TermCount], 0u);
  EXPECT_EQ(m.Values[m.TermCount], 0.0);
  const double expected[3][3] = {{1, 0, 0}, {2, 3, 0}, {4, 0, 6}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j <= i; ++j) EXPECT_EQ(m.At(i, j), expected[i][j]) << i << "," << j;
  std::vector<double> y;
  MultiplyCsrVector(y, m, std::vector<double>{1, 10, 100});
  EXPECT_EQ(y, (std::vector<double>{1, 32, 604}));
}

// A term is judged against its own row's and column's diagonal, sqrt(K_ii K_jj): a stiff spring
// on equation 0 drops its own negligible coupling but none of the ordinary equations' couplings,
// however small against the spring.
TEST(MatrixCsr, DropSmallJudgesATermByItsOwnDiagonals) {
  MatrixCsr<double> m;
  m.Reserve({3, 3, 3});
  const struct {
    int row, column;
    double value;
  } terms[] = {
      {0, 0, 1e16}, {0, 1, 1e-5}, {0, 2, 0.0},           // 1e-5 below 1e-12 sqrt(1e16 1): dropped
      {1, 0, 1e-5}, {1, 1, 1.0},  {1, 2, 1e-11},         // 1e-11 above 1e-12 sqrt(1 4): kept
      {2, 0, 0.0},  {2, 1, 1e-11}, {2, 2, 4.0},          // an exact zero of cancellation: dropped
  };
  for (const auto& t : terms) m.Add(t.row, t.column, t.value);
  m.DropSmall(1e-12);
  EXPECT_EQ(m.TermCount, 5u);
  EXPECT_EQ(m.RowStart, (std::vector<std::uint64_t>{0, 1, 3, 5}));
  EXPECT_EQ(RowColumns(m, 1), (std::vector<std::uint64_t>{1, 2}));
  EXPECT_EQ(RowColumns(m, 2), (std::vector<std::uint64_t>{1, 2}));
  EXPECT_EQ(m.At(2, 1), 1e-11);
  EXPECT_EQ(m.Columns[m.TermCount], 0u);
  // Exactly at the threshold a term stays; a diagonal, however small, always does.
  MatrixCsr<double> edge;
  edge.Reserve({2, 2});
  edge.Add(0, 0, 1e-30);
  edge.Add(0, 1, 2e-12);
  edge.Add(1, 0, 2e-12);
  edge.Add(1, 1, 4e30);
  edge.DropSmall(1e-12);
  EXPECT_EQ(edge.TermCount, 4u);
}

TEST(MatrixCsr, DropSmallOfAZeroMatrixKeepsEverything) {
  MatrixCsr<double> m;
  m.Reserve({1, 1});
  m.Add(0, 0, 0.0);
  m.Add(1, 1, 0.0);
  m.DropSmall(1e-12);
  EXPECT_EQ(m.TermCount, 2u);
}

TEST(MatrixCsr, SubtractCsrProduct) {
  MatrixCsr<double> m;
  m.Reserve({2, 2});
  m.Add(0, 0, 2.0);
  m.Add(0, 1, -1.0);
  m.Add(1, 0, -1.0);
  m.Add(1, 1, 3.0);
  std::vector<double> r{10, 20};
  SubtractCsrProduct(r, m, std::vector<double>{1, 2});
  EXPECT_EQ(r, (std::vector<double>{10, 15}));
  std::vector<double> shorter{1};
  SubtractCsrProduct(shorter, m, std::vector<double>{1, 2});
  EXPECT_EQ(shorter, (std::vector<double>{1}));
  std::vector<double> empty;
  SubtractCsrProduct(empty, m, std::vector<double>{1, 2});
  EXPECT_TRUE(empty.empty());
}

// Columns are checked once against the vector they will index, over the rows asked for only; an
// unused reserved slot, marked by a column beyond any equation, is refused.
TEST(MatrixCsr, CheckedColumnsNarrowOnlyColumnsInRange) {
  MatrixCsr<double> m;
  m.Reserve({2, 2, 2});
  m.Add(0, 0, 2.0);
  m.Add(0, 1, -1.0);
  m.Add(1, 0, -1.0);
  m.Add(1, 1, 3.0);
  m.Add(2, 2, 1.0);  // its second slot stays unused
  EXPECT_EQ(CheckedColumns(m, 2, 2), (std::vector<std::uint32_t>{0, 1, 0, 1}));
  EXPECT_EQ(CheckedColumns(m, 1, 2), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_TRUE(CheckedColumns(m, 0, 0).empty());
  EXPECT_THROW(CheckedColumns(m, 2, 1), std::out_of_range);
  EXPECT_THROW(CheckedColumns(m, 3, 3), std::out_of_range);
}

// A product that would read x beyond its end fails before it changes r.
TEST(MatrixCsr, SubtractCsrProductRefusesAColumnBeyondX) {
  MatrixCsr<double> m;
  m.Reserve({1, 1});
  m.Add(0, 0, 2.0);
  m.Add(1, 2, 1.0);
  std::vector<double> r{10, 20};
  EXPECT_THROW(SubtractCsrProduct(r, m, std::vector<double>{1, 2}), std::out_of_range);
  EXPECT_EQ(r, (std::vector<double>{10, 20}));
}

}  // namespace
}  // namespace talu
