/*
 * Checks the equation numbers given to nodes, the mass totals, and the merging of equations when
 * two points are coupled. Each test builds a small bar model by hand, lets Prepare number it, and
 * compares the numbers or totals with values worked out on paper. The coupling tests share one
 * four-node model and call CoupleDofs after Prepare, because it rewrites numbers that must already
 * exist. One of them goes on to solve, so the merged numbers are also judged by displacements and
 * reactions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AnalysisModelFixture.h"
#include "analysis/AnalysisStaticLineal.h"
#include "geometry/LineCoupling.h"
#include "geometry/Point.h"
#include "base/Error.h"

using namespace talu;
using talu::testing::BarModel;

namespace {

// E is not handed to the models here, so the closed form in the coupling test holds only while it
// equals the modulus BarModel uses by default.
constexpr double E = 2e8, A = 0.01, I = 1e-4;

TEST(DofNumbering, HingedJointRotationHasNoEquation) {
  BarModel model(2, 2);
  auto* a = model.AddNode({0, 0});
  auto* b = model.AddNode({1, 0});
  auto* c = model.AddNode({2, 0});
  model.AddFrame(a, b, {A, I});
  model.AddFrame(b, c, {A, I});
  // The skipped rotation gets -1 and uses up no number: b takes 3 and 4, c starts at 5, and the
  // count is 3 + 2 + 3 = 8.
  b->SkipThirdDof = true;
  model.Prepare();
  EXPECT_EQ(a->EquationsCoupled, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(b->EquationsCoupled, (std::vector<int>{3, 4, -1}));
  EXPECT_EQ(c->EquationsCoupled, (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(b->Equations, b->EquationsCoupled);
  EXPECT_EQ(model.fem.DofCount, 8);
}

TEST(DofNumbering, InactiveNodeKeepsItsNumbersAndIsNotCounted) {
  BarModel model(2, 2);
  auto* a = model.AddNode({0, 0});
  auto* b = model.AddNode({1, 0});
  auto* idle = model.AddNode({5, 5});
  model.AddFrame(a, b, {A, I});
  idle->Active = false;
  // Sentinel values: a numbering pass that touched the inactive node would overwrite the sevens.
  idle->EquationsCoupled = {7, 7, 7};
  // Static so that the lambda can reach it without a capture; it outlives the test, hence the
  // clear before use.
  static std::vector<std::string> texts;
  texts.clear();
  model.fem.NumberDofs([](int, const std::string& t, int, bool) { texts.push_back(t); }, true);
  EXPECT_EQ(model.fem.DofCount, 6);
  EXPECT_EQ(idle->EquationsCoupled, (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(texts, (std::vector<std::string>{"Numerando grados de libertad", "Numerados grados de libertad (6)"}));
}

TEST(DofNumbering, RenumberingPermutesNodesNotNumbers) {
  BarModel model(2, 2);
  std::vector<Node<double>*> nodes;
  // A long strip numbered across its width: renumbering changes the order.
  for (int i = 0; i < 12; ++i) nodes.push_back(model.AddNode({static_cast<double>(i % 6), static_cast<double>(i / 6)}));
  // Five bars along each row, then six rungs joining node i to node i + 6 across the strip.
  for (int i = 0; i < 5; ++i) {
    model.AddFrame(nodes[i], nodes[i + 1], {A, I});
    model.AddFrame(nodes[i + 6], nodes[i + 7], {A, I});
  }
  for (int i = 0; i < 6; ++i) model.AddFrame(nodes[i], nodes[i + 6], {A, I});
  model.fem.Renumbering = 1;
  model.Prepare();
  std::vector<int> solution, natural;
  for (auto* node : nodes) {
    solution.insert(solution.end(), node->EquationsCoupled.begin(), node->EquationsCoupled.end());
    natural.insert(natural.end(), node->Equations.begin(), node->Equations.end());
  }
  // Node by node the two lists must differ, yet once sorted they must match, so renumbering
  // neither loses nor repeats a number.
  EXPECT_NE(solution, natural);
  std::sort(solution.begin(), solution.end());
  std::sort(natural.begin(), natural.end());
  EXPECT_EQ(solution, natural);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(nodes[i]->Position, i);
}

TEST(ElementMasses, SummedOverActiveElements) {
  BarModel model(2, 2);
  model.material.Density = 7850;
  auto* a = model.AddNode({0, 0});
  auto* b = model.AddNode({3, 4});
  auto* c = model.AddNode({6, 8});
  model.AddFrame(a, b, {A, I});
  // This bar is also 5 long (a 3-4-5 triangle), so counting it would double the volume of 0.05 and
  // the mass of 392.5.
  model.AddFrame(b, c, {A, I})->Active = false;
  model.Prepare();
  EXPECT_DOUBLE_EQ(model.fem.TotalVolume, A * 5);
  EXPECT_DOUBLE_EQ(model.fem.TotalMass, A * 5 * 7850);
}

// Two bars in series whose facing ends are distinct nodes tied by a point coupling.
struct CoupledPair {
  BarModel model{2, 2};
  Node<double>* a;
  Node<double>* b;
  Node<double>* c;
  Node<double>* d;
  CoupledPair() {
    a = model.AddNode({0, 0}, 2);
    b = model.AddNode({1, 0}, 2);
    c = model.AddNode({1, 0}, 2);
    d = model.AddNode({2, 0}, 2);
    model.AddLink(a, b, A);
    model.AddLink(c, d, A);
    model.fem.Points.push_back(std::make_unique<Point<double>>());
    model.fem.Points.push_back(std::make_unique<Point<double>>());
    model.fem.Points[0]->Node = b;
    model.fem.Points[1]->Node = c;
    model.fem.CouplingPoints.push_back(std::make_unique<LineCoupling<double>>());
    auto& group = *model.fem.CouplingPoints.back();
    // The group holds plain pointers to points that the model owns, so it is usable only while
    // they stay in fem.Points.
    group.Points = {model.fem.Points[0].get(), model.fem.Points[1].get()};
    group.CoupledDofs = {0, 1};
  }
};

TEST(Coupling, PairSharesTheReferenceNumbersAndClosesTheGap) {
  CoupledPair pair;
  pair.model.Prepare();
  // Before this call a to d hold 0-1, 2-3, 4-5 and 6-7. Coupling gives c the numbers of b, then d
  // drops from 6-7 to 4-5 and the count from 8 to 6.
  pair.model.fem.CoupleDofs(nullptr);
  // The second node is the reference; the numbers above the removed ones drop by two.
  EXPECT_EQ(pair.b->EquationsCoupled, (std::vector<int>{2, 3}));
  EXPECT_EQ(pair.c->EquationsCoupled, (std::vector<int>{2, 3}));
  EXPECT_EQ(pair.d->EquationsCoupled, (std::vector<int>{4, 5}));
  EXPECT_EQ(pair.d->Equations, pair.d->EquationsCoupled);
  EXPECT_EQ(pair.model.fem.DofCount, 6);
}

TEST(Coupling, CoupledPairActsAsOneBar) {
  CoupledPair pair;
  pair.model.Fix(pair.a, 0, {0, 1});
  pair.model.Fix(pair.d, 0, {0, 1});
  // Only b is loaded; c can move by the same amount only through the shared equation.
  pair.b->Loads[1][0] = 6;
  pair.model.fem.Iterative = 0;
  pair.model.fem.MatrixStorage = MatrixStorageProfile;
  pair.model.Prepare();
  pair.model.fem.CoupleDofs(nullptr);
  pair.model.ComputeElementMatrices();
  // Free in y only through the coupling: hold it at the shared equation.
  pair.model.Fix(pair.b, 0, {1});
  AnalysisStaticLineal<double> analysis(&pair.model.fem);
  ASSERT_FALSE(analysis.Run(nullptr, PhaseSolve, true, 1e12));
  // Both bars are 1 long and resist the load together: 6 / (2 * 2e6) = 1.5e-6, with a reaction of
  // -3 at each end.
  const double u = 6 / (2 * E * A);
  EXPECT_NEAR(pair.b->Displacements[1][0], u, 1e-9 * u);
  EXPECT_NEAR(pair.c->Displacements[1][0], u, 1e-9 * u);
  EXPECT_NEAR(pair.a->Loads[1][0] + pair.d->Loads[1][0], -6, 1e-9);
}

TEST(Coupling, UnmeshedPointIsNamed) {
  CoupledPair pair;
  pair.model.fem.Points[1]->Node = nullptr;
  pair.model.fem.Points[1]->Number = 7;
  // Numbering must still succeed with the point's node missing; an error thrown here would escape
  // the try block and fail the test.
  pair.model.Prepare();
  try {
    pair.model.fem.CoupleDofs(nullptr);
    // Reached only when nothing was thrown; FAIL returns from the test, so the handler below does
    // not run.
    FAIL();
  } catch (const Error<std::string>& error) {
    EXPECT_EQ(error.message, "Error en datos: Acoplamiento en punto no mallado [7]");
    EXPECT_EQ(error.code, ErrorCodeData);
  }
}

}  // namespace
