/*
 * Checks how a small frame model turns element matrices and nodal data into the global system, and
 * what the stress pass leaves when there are only bars. Row builds the model up to its element
 * matrices, so a test can call AssembleStiffness or AssembleLoads directly and inspect the result
 * without solving. State 0 holds what is common to the other states. Progress messages go to one
 * list shared by the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnalysisModelFixture.h"
#include "analysis/Stresses.h"
#include "elements/ElementMatrixBar.h"
#include "geometry/LinePolynomial.h"

using namespace talu;
using talu::testing::BarModel;

namespace {

constexpr double A = 0.01, I = 1e-4;

// Three frame nodes in a row: 9 equations.
struct Row {
  BarModel model{2, 2};
  // Storage 0 and 1 make assembly keep the lower triangle, 2 keeps whole rows and 3 assembles
  // nothing.
  Row(int storage, char iterative) {
    auto* a = model.AddNode({0, 0});
    auto* b = model.AddNode({1, 0});
    auto* c = model.AddNode({2, 0});
    model.AddFrame(a, b, {A, I});
    model.AddFrame(b, c, {A, I});
    model.fem.MatrixStorage = static_cast<MatrixStorageKind>(storage);
    model.fem.Iterative = iterative;
    model.Prepare();
    model.ComputeElementMatrices();
  }
};

// Outlives each test, so a test that passes Record clears it first.
std::vector<std::string> texts;
void Record(int, const std::string& text, int, bool) { texts.push_back(text); }

TEST(StiffnessAssembly, LowerTriangleForDenseAndProfile) {
  for (int storage : {0, 1}) {
    Row row(storage, 0);
    MatrixCsr<double> matrix;
    row.model.fem.AssembleStiffness(matrix, false, nullptr);
    ASSERT_EQ(matrix.RowCount, 9);
    for (int r = 0; r < matrix.RowCount; ++r)
      for (auto k = matrix.RowStart[r]; k < matrix.RowStart[r + 1]; ++k) EXPECT_LE(matrix.Columns[k], static_cast<std::uint64_t>(r));
    // Without bar lines or couplings every reserved slot is used and nothing is compacted.
    EXPECT_EQ(matrix.TermCount, 36u);
    // 36 = three diagonal node blocks of 6 lower terms plus two coupling blocks of 9; the end
    // nodes share no bar.
    EXPECT_EQ(matrix.RowStart[9], matrix.TermCount);
    for (int r = 0; r < 9; ++r) EXPECT_EQ(matrix.RowFill[r], matrix.RowStart[r + 1] - matrix.RowStart[r]);
    // The slot past the last term still holds the unused marker; after compaction it reads 0
    // instead.
    EXPECT_EQ(matrix.Columns.at(matrix.TermCount), MatrixCsr<double>::UnusedColumn);
  }
}

TEST(StiffnessAssembly, WholeRowsAreSymmetric) {
  Row row(2, 0);
  MatrixCsr<double> matrix;
  texts.clear();
  row.model.fem.AssembleStiffness(matrix, false, Record);
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) EXPECT_EQ(matrix.At(r, c), matrix.At(c, r));
  // Three diagonal and four coupling blocks of 9 terms: 63, or 7.00 per equation in the closing
  // message.
  EXPECT_EQ(matrix.TermCount, 63u);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "Ensamblando matriz de rigidez");
  // Matching only the prefix leaves the memory figure free.
  EXPECT_EQ(texts.back().rfind("Ensamblada matriz de rigidez (tér = 63, tér/gdl = 7.00, mem = ", 0), 0u) << texts.back();
}

TEST(StiffnessAssembly, BarLinesCompactTheRows) {
  Row row(1, 0);
  row.model.fem.Lines.push_back(std::make_unique<LinePolynomial<double>>());
  // The line has no elements, so the terms stay 36 and only the compaction differs.
  row.model.fem.Lines.back()->ElementKind = ElementKindRigid;
  MatrixCsr<double> matrix;
  row.model.fem.AssembleStiffness(matrix, false, nullptr);
  EXPECT_EQ(matrix.TermCount, 36u);
  EXPECT_EQ(matrix.RowStart[9], matrix.TermCount);
  EXPECT_EQ(matrix.Columns.at(matrix.TermCount), 0u);
  EXPECT_EQ(matrix.Values.at(matrix.TermCount), 0.0);
}

TEST(StiffnessAssembly, NothingWithoutAssembly) {
  Row row(3, 1);
  MatrixCsr<double> matrix;
  texts.clear();
  row.model.fem.AssembleStiffness(matrix, false, Record);
  EXPECT_EQ(matrix.RowCount, 0);
  EXPECT_TRUE(texts.empty());
}

TEST(StiffnessAssembly, IterativeDropsNegligibleTerms) {
  Row row(2, 1);
  MatrixCsr<double> matrix;
  row.model.fem.AssembleStiffness(matrix, false, nullptr);
  // Axial and bending DOFs of horizontal bars do not couple: their exact zeros go.
  EXPECT_EQ(matrix.At(0, 1), 0.0);
  // At gives 0 for a stored zero too, so the lower count is what proves terms were dropped.
  EXPECT_LT(matrix.TermCount, 63u);
  EXPECT_EQ(matrix.RowStart[9], matrix.TermCount);
}

TEST(LoadAssembly, CommonStateAddsToEveryState) {
  Row row(1, 0);
  auto& nodes = row.model.fem.Nodes;
  nodes[2]->Loads[0][1] = 2;
  nodes[2]->Loads[1][1] = 3;
  row.model.Fix(nodes[0].get(), 0, {0}, 0.5);
  row.model.Fix(nodes[0].get(), 1, {0}, 0.01);
  std::vector<double> loads, unknowns;
  std::vector<char> prescribed;
  row.model.fem.AssembleLoads(1, loads, unknowns, prescribed, false);
  // Equation 7 is component 1 of node 2 (2 x 3 + 1): 2 from state 0 plus 3 from state 1.
  EXPECT_DOUBLE_EQ(loads[7], 5);
  EXPECT_DOUBLE_EQ(unknowns[0], 0.51);
  EXPECT_EQ(prescribed[0], 1);
  EXPECT_EQ(prescribed[1], 0);
  // Assembly also writes the summed value back to the node.
  EXPECT_DOUBLE_EQ(nodes[0]->PrescribedApplied[1][0], 0.51);
}

TEST(Stresses, BarsOnlyLeaveNodalValuesZero) {
  Row row(1, 0);
  row.model.Fix(row.model.fem.Nodes[0].get(), 0, {0, 1, 2});
  row.model.fem.Nodes[2]->Loads[1][1] = -1;
  ComputeStresses(row.model.fem, nullptr);
  for (const auto& node : row.model.fem.Nodes) {
    EXPECT_EQ(node->Stresses[1], (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(node->ErrorEstimate[1], 0);
  }
  // The maxima read 1, not 0, although the nodal stresses are all zero.
  EXPECT_EQ(row.model.fem.ResultMaxima[1], 1);
  EXPECT_EQ(row.model.fem.ResultMaxima[2], 1);
}

}  // namespace
