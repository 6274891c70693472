#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "AnalysisModelFixture.h"
#include "analysis/AnalysisStaticLineal.h"
#include "elements/ElementMatrixBar.h"
#include "base/Error.h"

using namespace talu;
using talu::testing::BarModel;
using Raise = Error<std::string>;

namespace {

struct SolverCase {
  char iterative;
  int storage;
  char renumbering;
};

const SolverCase kSolverCases[] = {{0, 0, 0}, {0, 1, 0}, {1, 2, 0}, {1, 3, 0},
                                   {0, 0, 1}, {0, 1, 1}, {1, 2, 1}, {1, 3, 1}};

std::string Name(const SolverCase& c) {
  return std::string(c.iterative ? "cg" : "cholesky") + "_storage" + std::to_string(c.storage) +
         (c.renumbering ? "_renumbered" : "");
}

constexpr double E = 2e8, A = 0.01, I = 1e-4;

void ExpectRelative(double actual, double expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * tolerance) << "expected " << expected;
}

class StaticSolution : public ::testing::TestWithParam<SolverCase> {
 protected:
  // Runs the solve and stresses phases on the prepared model with the case's options.
  void Solve(BarModel& model) {
    model.fem.Iterative = GetParam().iterative;
    model.fem.MatrixStorage = static_cast<MatrixStorageKind>(GetParam().storage);
    model.fem.Renumbering = GetParam().renumbering;
    model.Prepare();
    model.ComputeElementMatrices();
    AnalysisStaticLineal<double> analysis(&model.fem);
    EXPECT_FALSE(analysis.Run(nullptr, PhaseSolve | PhaseStresses, true, 1e12));
  }
};

// A plane cantilever of length L in n frame bars along x, fixed at x = 0.
std::vector<Node<double>*> Cantilever(BarModel& model, double length, int bars) {
  std::vector<Node<double>*> nodes;
  for (int i = 0; i <= bars; ++i) nodes.push_back(model.AddNode({length * i / bars, 0}));
  for (int i = 0; i < bars; ++i) model.AddFrame(nodes[i], nodes[i + 1], {A, I});
  model.Fix(nodes[0], 0, {0, 1, 2});
  return nodes;
}

TEST_P(StaticSolution, CantileverTipLoad) {
  BarModel model(2, 2);
  const double length = 3, p = -10;
  auto nodes = Cantilever(model, length, 4);
  nodes.back()->Loads[1][1] = p;
  Solve(model);
  const auto& tip = nodes.back()->Displacements[1];
  ExpectRelative(tip[1], p * length * length * length / (3 * E * I));
  ExpectRelative(tip[2], p * length * length / (2 * E * I));
  // The reactions balance the load.
  const auto& base = nodes.front()->Loads[1];
  EXPECT_NEAR(base[0], 0, 1e-9);
  ExpectRelative(base[1], -p);
  ExpectRelative(base[2], -p * length);
  EXPECT_DOUBLE_EQ(model.fem.ResultMaxima[0], std::fabs(tip[1]));
}

// Uniform load w downwards on every bar, per unit length.
void LoadUniformly(BarModel& model, double w) {
  for (auto& element : model.fem.Elements) {
    auto& bar = dynamic_cast<ElementMatrixBar<double>&>(*element);
    bar.GlobalLoadIntensities[1][1] = {-w, -w};
  }
}

TEST_P(StaticSolution, ProppedCantileverUniformLoad) {
  BarModel model(2, 2);
  const double length = 4, w = 5;
  auto nodes = Cantilever(model, length, 4);
  model.Fix(nodes.back(), 0, {1});
  LoadUniformly(model, w);
  Solve(model);
  ExpectRelative(nodes.back()->Loads[1][1], 3 * w * length / 8);
  ExpectRelative(nodes.front()->Loads[1][1], 5 * w * length / 8);
  ExpectRelative(nodes.front()->Loads[1][2], w * length * length / 8);
  EXPECT_NEAR(nodes.back()->Displacements[1][1], 0, 1e-15);
}

TEST_P(StaticSolution, TwoBayContinuousBeamUniformLoad) {
  BarModel model(2, 2);
  const double span = 5, w = 3;
  auto nodes = Cantilever(model, 2 * span, 4);
  model.fem.Nodes.front()->PrescribedFlags[0][2] = 0;  // pinned, not fixed
  model.Fix(nodes[2], 0, {1});
  model.Fix(nodes[4], 0, {1});
  LoadUniformly(model, w);
  Solve(model);
  ExpectRelative(nodes[0]->Loads[1][1], 3 * w * span / 8);
  ExpectRelative(nodes[2]->Loads[1][1], 10 * w * span / 8);
  ExpectRelative(nodes[4]->Loads[1][1], 3 * w * span / 8);
  // The moment over the middle support, at the end of the bar that reaches it.
  const auto& end = model.fem.Elements[1]->NodeStresses[1][1];
  ExpectRelative(std::fabs(end[2]), w * span * span / 8);
}

TEST_P(StaticSolution, SpaceFrameUnderTorsion) {
  const double nu = 0.25, j = 3e-5, torque = 7, length = 2;
  BarModel model(3, 2, E, nu);
  auto* a = model.AddNode({0, 0, 0});
  auto* b = model.AddNode({length / 2, 0, 0});
  auto* c = model.AddNode({length, 0, 0});
  model.AddFrame(a, b, {A, 4e-5, 1e-5, j});
  model.AddFrame(b, c, {A, 4e-5, 1e-5, j});
  model.Fix(a, 0, {0, 1, 2, 3, 4, 5});
  c->Loads[1][3] = torque;
  Solve(model);
  const double g = E / (2 * (1 + nu));
  ExpectRelative(c->Displacements[1][3], torque * length / (g * j));
  ExpectRelative(b->Displacements[1][3], torque * length / 2 / (g * j));
  ExpectRelative(a->Loads[1][3], -torque);
}

TEST_P(StaticSolution, BarOnASpringSupport) {
  BarModel model(2, 2);
  const double length = 2, k = 3e5, p = 12;
  auto* a = model.AddNode({0, 0}, 2);
  auto* b = model.AddNode({length, 0}, 2);
  auto* c = model.AddNode({2 * length, 0}, 2);
  model.AddLink(a, b, A);
  model.AddSpring(b, c, k);
  model.Fix(a, 0, {0, 1});
  model.Fix(c, 0, {0, 1});
  model.Fix(b, 0, {1});
  b->Loads[1][0] = p;
  Solve(model);
  const double u = p / (E * A / length + k);
  ExpectRelative(b->Displacements[1][0], u);
  ExpectRelative(c->Loads[1][0], -k * u);
  ExpectRelative(a->Loads[1][0], -E * A / length * u);
}

// A translational spring uses only the translations of frame nodes: its rows are reserved
// larger than they fill.
TEST_P(StaticSolution, CantileverPropped_ByASpring) {
  BarModel model(2, 2);
  const double length = 3, p = -10, k = 5e3;
  auto nodes = Cantilever(model, length, 2);
  auto* ground = model.AddNode({length, -1});
  model.AddSpring(nodes.back(), ground, k);
  model.Fix(ground, 0, {0, 1, 2});
  nodes.back()->Loads[1][1] = p;
  Solve(model);
  const double beam = 3 * E * I / (length * length * length);
  ExpectRelative(nodes.back()->Displacements[1][1], p / (beam + k));
  ExpectRelative(ground->Loads[1][1], -k * p / (beam + k));
}

// Two springs in series: two equations whose answer is exact in binary.
TEST_P(StaticSolution, TwoSpringsInSeriesComeOutExactly) {
  BarModel model(2, 2);
  auto* ground = model.AddNode({0, 0}, 2);
  auto* middle = model.AddNode({1, 0}, 2);
  auto* end = model.AddNode({2, 0}, 2);
  model.AddSpring(ground, middle, 2);
  model.AddSpring(middle, end, 4);
  model.Fix(ground, 0, {0, 1});
  model.Fix(middle, 0, {1});
  model.Fix(end, 0, {1});
  end->Loads[1][0] = 8;
  Solve(model);
  EXPECT_DOUBLE_EQ(middle->Displacements[1][0], 4);
  EXPECT_DOUBLE_EQ(end->Displacements[1][0], 6);
  EXPECT_DOUBLE_EQ(ground->Loads[1][0], -8);
}

TEST_P(StaticSolution, CombinationOfStates) {
  BarModel model(2, 4);
  auto nodes = Cantilever(model, 2, 2);
  model.fem.CombinationStates = {{3, 1, 2}};
  model.fem.CombinationCoefficients = {{0, 1.5, 0.5}};
  nodes.back()->Loads[1][1] = -4;
  nodes.back()->Loads[2][0] = 6;
  Solve(model);
  for (const auto& node : model.fem.Nodes)
    for (int d = 0; d < 3; ++d) {
      EXPECT_DOUBLE_EQ(node->Displacements[3][d], 1.5 * node->Displacements[1][d] + 0.5 * node->Displacements[2][d]);
      EXPECT_DOUBLE_EQ(node->Loads[3][d], 1.5 * node->Loads[1][d] + 0.5 * node->Loads[2][d]);
    }
  EXPECT_EQ(nodes.front()->PrescribedFlags[3], (std::vector<char>{0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(EverySolver, StaticSolution, ::testing::ValuesIn(kSolverCases),
                         [](const auto& info) { return Name(info.param); });

// Every solver and storage pair, renumbered or not, gives the same displacements.
TEST(StaticSolutionAgreement, SolversAgreeOnAFrame) {
  const auto solve = [](const SolverCase& c) {
    BarModel model(2, 2);
    std::vector<Node<double>*> nodes;
    for (int i = 0; i < 6; ++i) nodes.push_back(model.AddNode({1.5 * (i % 3), 2.0 * (i / 3)}));
    for (int i : {0, 1, 3, 4}) model.AddFrame(nodes[i], nodes[i + 1], {A, I});
    for (int i : {0, 1, 2}) model.AddFrame(nodes[i], nodes[i + 3], {A, I});
    model.AddFrame(nodes[0], nodes[4], {A / 2, I / 2});
    model.Fix(nodes[0], 0, {0, 1, 2});
    model.Fix(nodes[2], 0, {1});
    nodes[5]->Loads[1] = {3, -7, 1};
    nodes[4]->Loads[1] = {0, -2, 0};
    model.fem.Iterative = c.iterative;
    model.fem.MatrixStorage = static_cast<MatrixStorageKind>(c.storage);
    model.fem.Renumbering = c.renumbering;
    model.Prepare();
    model.ComputeElementMatrices();
    AnalysisStaticLineal<double> analysis(&model.fem);
    analysis.Run(nullptr, PhaseSolve, true, 1e12);
    std::vector<double> values;
    for (const auto& node : model.fem.Nodes) values.insert(values.end(), node->Displacements[1].begin(), node->Displacements[1].end());
    return values;
  };
  const std::vector<double> reference = solve(kSolverCases[0]);
  double scale = 0;
  for (double v : reference) scale = std::max(scale, std::fabs(v));
  for (const SolverCase& c : kSolverCases) {
    const std::vector<double> values = solve(c);
    ASSERT_EQ(values.size(), reference.size());
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], reference[i], 1e-10 * scale) << Name(c) << " " << i;
  }
}

// A propped cantilever of many short bars under a uniform load: each assembled diagonal term is a
// sum of two element terms rounded once, which no longer cancels its neighbours and acts as a
// spring to the ground; on so flexible a beam that moved the reactions by 1e-3 before the solution
// was refined against the element matrices. The reactions balance the load to 1e-9; each matches
// its closed form to 1e-8, as the unknowns beside the roller, rounded to doubles, already move its
// reaction by about 1e-9. In natural order the factor's condition estimate passes its limit
// beyond some 2,000 bars.
TEST(StaticSolutionOfManyShortBars, ProppedCantileverBalancesItsLoad) {
  const struct {
    int bars;
    MatrixStorageKind storage;
    char renumbering;
  } cases[] = {{5000, MatrixStorageProfile, 1}, {1000, MatrixStorageProfile, 0}, {300, MatrixStorageDense, 0}};
  for (const auto& c : cases) {
    BarModel model(2, 2);
    const double length = 0.01 * c.bars, w = 1;
    auto nodes = Cantilever(model, length, c.bars);
    model.Fix(nodes.back(), 0, {1});
    LoadUniformly(model, w);
    model.fem.Iterative = 0;
    model.fem.MatrixStorage = c.storage;
    model.fem.Renumbering = c.renumbering;
    model.Prepare();
    model.ComputeElementMatrices();
    AnalysisStaticLineal<double> analysis(&model.fem);
    ASSERT_FALSE(analysis.Run(nullptr, PhaseSolve, true, 1e12)) << c.bars;
    const auto& fixed = nodes.front()->Loads[1];
    const double propped = nodes.back()->Loads[1][1];
    EXPECT_NEAR(fixed[1] + propped, w * length, 1e-9 * w * length) << c.bars;
    ExpectRelative(fixed[1], 5 * w * length / 8, 1e-8);
    ExpectRelative(propped, 3 * w * length / 8, 1e-8);
    ExpectRelative(fixed[2], w * length * length / 8, 1e-8);
  }
}

}  // namespace
