#include <gtest/gtest.h>

#include <cmath>

#include "ElementTestSupport.h"
#include "elements/ElementMatrixBarRigid.h"

using namespace talu;
using talu::testing::At;
using talu::testing::ElementWorld;
using talu::testing::ExpectVectorNear;
using Matrix = std::vector<std::vector<double>>;

namespace {

constexpr double E = 2e5, A = 0.01, I = 3e-5;

struct Frame {
  ElementWorld world;
  ElementMatrixBarRigid<double> bar;
  Frame(int kind, std::vector<double> x0, std::vector<double> x1, int states = 3) : world(E), bar(2, 3, 3, states, 2) {
    world.Place(bar, kind,
                {world.AddNode(std::move(x0), 3, states, {A, I}), world.AddNode(std::move(x1), 3, states, {A, I})});
  }
  void SetDisplacements(int state, std::vector<double> u0, std::vector<double> u1) {
    bar.Nodes[0]->Displacements[state] = std::move(u0);
    bar.Nodes[1]->Displacements[state] = std::move(u1);
  }
};

// The stiffness seen in local axes: T K T^T with T the block diagonal of the bar's axes.
Matrix LocalStiffness(const ElementMatrixBarRigid<double>& bar) {
  Matrix t(6, std::vector<double>(6, 0.0));
  for (int b = 0; b < 2; ++b)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) t[3 * b + i][3 * b + j] = bar.Axes[i][j];
  Matrix local(6, std::vector<double>(6, 0.0));
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      for (int k = 0; k < 6; ++k)
        for (int l = 0; l < 6; ++l) local[i][j] += t[i][k] * At(bar.Stiffness, k, l) * t[j][l];
  return local;
}

// The plane beam over (v0, theta0, v1, theta1) with either end hinged, in units of E I / L^3.
Matrix Bending(bool hinged0, bool hinged1, double l) {
  if (hinged0 && hinged1) return Matrix(4, std::vector<double>(4, 0.0));
  if (hinged0) return {{3, 0, -3, 3 * l}, {0, 0, 0, 0}, {-3, 0, 3, -3 * l}, {3 * l, 0, -3 * l, 3 * l * l}};
  if (hinged1) return {{3, 3 * l, -3, 0}, {3 * l, 3 * l * l, -3 * l, 0}, {-3, -3 * l, 3, 0}, {0, 0, 0, 0}};
  return {{12, 6 * l, -12, 6 * l},
          {6 * l, 4 * l * l, -6 * l, 2 * l * l},
          {-12, -6 * l, 12, -6 * l},
          {6 * l, 2 * l * l, -6 * l, 4 * l * l}};
}

struct EndCase {
  int kind;
  bool hinged0, hinged1;
};
const EndCase endCases[] = {{3, false, false}, {4, true, true},    {5, true, false},
                            {6, false, true},  {7, false, false},  {8, true, false},
                            {9, false, true},  {10, false, false}, {11, false, false}};

}  // namespace

// EA/L, 12EI/L^3, 6EI/L^2, 4EI/L and 2EI/L in local axes, for every end combination, horizontal and
// inclined; released ends keep no stiffness against their rotation.
TEST(ElementMatrixBarRigid, StiffnessOfEveryEndCombination) {
  const std::vector<std::vector<double>> ends[] = {{{0, 0}, {4, 0}}, {{1, 2}, {4, 6}}, {{0, 0}, {-3, -4}}};
  for (const EndCase& c : endCases)
    for (const auto& x : ends) {
      Frame frame(c.kind, x[0], x[1]);
      frame.bar.ComputeStiffness(0);
      ASSERT_EQ(frame.bar.Stiffness.size(), 6u);
      const double l = frame.bar.Length, a = E * A / l, unit = E * I / (l * l * l);
      const Matrix local = LocalStiffness(frame.bar);
      const Matrix bending = Bending(c.hinged0, c.hinged1, l);
      const int bendingDofs[] = {1, 2, 4, 5};
      for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
          double expected = 0;
          if ((i == 0 || i == 3) && (j == 0 || j == 3)) expected = i == j ? a : -a;
          for (int p = 0; p < 4; ++p)
            for (int q = 0; q < 4; ++q)
              if (bendingDofs[p] == i && bendingDofs[q] == j) expected = bending[p][q] * unit;
          EXPECT_NEAR(local[i][j], expected, 1e-9 * a) << "kind " << c.kind << " (" << i << "," << j << ") L " << l;
        }
    }
}

TEST(ElementMatrixBarRigid, LoadsOfAHorizontalBar) {
  const double q = -6, p = 4, l = 3;
  struct Case {
    const char* what;
    Matrix global, local;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"local uniform",
       {{0, 0}, {0, 0}},
       {{0, 0}, {q, q}},
       {0, -q * l / 2, -q * l * l / 12, 0, -q * l / 2, q * l * l / 12}},
      {"local rising",
       {{0, 0}, {0, 0}},
       {{0, 0}, {0, q}},
       {0, -3 * q * l / 20, -q * l * l / 30, 0, -7 * q * l / 20, q * l * l / 20}},
      {"local axial", {{0, 0}, {0, 0}}, {{p, p}, {0, 0}}, {-p * l / 2, 0, 0, -p * l / 2, 0, 0}},
      {"local axial rising", {{0, 0}, {0, 0}}, {{0, p}, {0, 0}}, {-3 * p * l / 20, 0, 0, -7 * p * l / 20, 0, 0}},
      {"global y", {{0, 0}, {q, q}}, {{0, 0}, {0, 0}}, {0, -q * l / 2, -q * l * l / 12, 0, -q * l / 2, q * l * l / 12}},
      {"global x has no projection", {{p, p}, {0, 0}}, {{0, 0}, {0, 0}}, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Frame frame(ElementKindRigid, {0, 0}, {l, 0});
    frame.bar.GlobalLoadIntensities[1] = c.global;
    frame.bar.LocalLoadIntensities[1] = c.local;
    frame.bar.ComputeStiffness(0);
    frame.bar.ComputeLoads(1, false);
    SCOPED_TRACE(c.what);
    ExpectVectorNear(frame.bar.Loads[1], c.expected, 1e-12);
  }
}

TEST(ElementMatrixBarRigid, GlobalXLoadOnAVerticalBarActsAcrossIt) {
  const double g = 5, l = 2;
  Frame frame(ElementKindRigid, {0, 0}, {0, l});
  frame.bar.GlobalLoadIntensities[1] = {{g, g}, {0, 0}};
  const std::vector<double> w = frame.bar.ComputeLocalLoadIntensities(1);
  ExpectVectorNear(w, {0, -g, 0, 0, -g, 0}, 1e-15);
  frame.bar.ComputeLoads(1, false);
  ExpectVectorNear(frame.bar.Loads[1], {-g * l / 2, 0, g * l * l / 12, -g * l / 2, 0, -g * l * l / 12}, 1e-12);
}

// Fixed-end forces of an inclined bar balance the load they replace: force and moment about node 0.
TEST(ElementMatrixBarRigid, FixedEndForcesOfAnInclinedBarBalanceTheLoad) {
  const double c = 0.6, s = 0.8, l = 5;
  struct Case {
    const char* what;
    Matrix global;
    std::vector<double> body;
    double fx, fy;  // resultant of the load
  };
  const Case cases[] = {
      {"global y per projected length", {{0, 0}, {-2, -2}}, {0, 0}, 0, -2 * l * c},
      {"global x per projected length", {{3, 3}, {0, 0}}, {0, 0}, 3 * l * s, 0},
      {"body load", {{0, 0}, {0, 0}}, {100, -700}, 100 * A * l, -700 * A * l},
  };
  for (const Case& k : cases) {
    Frame frame(ElementKindRigid, {1, 1}, {1 + l * c, 1 + l * s});
    frame.bar.GlobalLoadIntensities[1] = k.global;
    frame.bar.BodyLoads[1] = k.body;
    frame.bar.ComputeLoads(1, false);
    const auto& f = frame.bar.Loads[1];
    SCOPED_TRACE(k.what);
    EXPECT_NEAR(f[0] + f[3] + k.fx, 0, 1e-12);
    EXPECT_NEAR(f[1] + f[4] + k.fy, 0, 1e-12);
    // Uniform load: resultant at mid-length.
    const double moment = f[2] + f[5] + (l * c) * f[4] - (l * s) * f[3] + (l * c / 2) * k.fy - (l * s / 2) * k.fx;
    EXPECT_NEAR(moment, 0, 1e-12);
  }
}

TEST(ElementMatrixBarRigid, ThermalLoad) {
  Frame frame(ElementKindRigid, {0, 0}, {3, 4});
  frame.bar.InitialStrains[1][0] = 1e-3;
  frame.bar.ComputeLoads(1, false);
  const double f = E * A * 1e-3;
  ExpectVectorNear(frame.bar.Loads[1], {0.6 * f, 0.8 * f, 0, -0.6 * f, -0.8 * f, 0}, 1e-12);
}

// A hinged end carries no moment: its fixed-end moment is condensed onto the other end.
TEST(ElementMatrixBarRigid, ReleasedEndsCondenseTheLoads) {
  const double q = 8, l = 2;
  struct Case {
    int kind;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {4, {0, -q * l / 2, 0, 0, -q * l / 2, 0}},
      {5, {0, -3 * q * l / 8, 0, 0, -5 * q * l / 8, q * l * l / 8}},
      {8, {0, -3 * q * l / 8, 0, 0, -5 * q * l / 8, q * l * l / 8}},
      {6, {0, -5 * q * l / 8, -q * l * l / 8, 0, -3 * q * l / 8, 0}},
      {9, {0, -5 * q * l / 8, -q * l * l / 8, 0, -3 * q * l / 8, 0}},
      {7, {0, -q * l / 2, -q * l * l / 12, 0, -q * l / 2, q * l * l / 12}},
  };
  for (const Case& c : cases) {
    Frame frame(c.kind, {0, 0}, {l, 0});
    frame.bar.ComputeStiffness(0);
    const auto condensed = frame.bar.Stiffness;
    frame.bar.LocalLoadIntensities[0] = {{0, 0}, {q, q}};
    frame.bar.ComputeLoads(0, false);
    frame.bar.LocalLoadIntensities[1] = {{0, 0}, {q, q}};
    frame.bar.ComputeLoads(1, false);
    SCOPED_TRACE(c.kind);
    ExpectVectorNear(frame.bar.Loads[0], c.expected, 1e-12);  // unchanged by the second condensation
    ExpectVectorNear(frame.bar.Loads[1], c.expected, 1e-12);
    for (std::size_t i = 0; i < 6; ++i) ExpectVectorNear(frame.bar.Stiffness[i], condensed[i], 1e-9);
  }
}

// Cantilever along (0.6, 0.8), fixed at node 0, under a uniform transverse load q: the closed form
// tip displacement qL^4/8EI and rotation qL^3/6EI give end forces in equilibrium with the load.
TEST(ElementMatrixBarRigid, CantileverUnderUniformLoad) {
  const double c = 0.6, s = 0.8, l = 5, q = 3, ei = E * I;
  Frame frame(ElementKindRigid, {0, 0}, {l * c, l * s});
  frame.bar.ComputeStiffness(0);
  frame.bar.LocalLoadIntensities[1] = {{0, 0}, {q, q}};
  frame.bar.ComputeLoads(1, false);
  const double v1 = q * l * l * l * l / (8 * ei), theta1 = q * l * l * l / (6 * ei);
  frame.SetDisplacements(1, {0, 0, 0}, {-s * v1, c * v1, theta1});
  frame.bar.ComputeResults(1);
  ExpectVectorNear(frame.bar.NodeStresses[1][0], {0, -q * l, -q * l * l / 2}, 1e-9);
  ExpectVectorNear(frame.bar.NodeStresses[1][1], {0, 0, 0}, 1e-9);

  std::vector<double> forces;
  for (double x : {0.0, 1.5, 4.0, l}) {
    frame.bar.ComputeForcesAt(1, x, forces);
    ExpectVectorNear(forces, {0, -q * (l - x), q * (l - x) * (l - x) / 2}, 1e-9);
  }
  std::vector<double> u;
  const double x = 2;
  frame.bar.ComputeDisplacementAt(1, x, u, true);
  const double v = q * x * x * (6 * l * l - 4 * l * x + x * x) / (24 * ei);
  ExpectVectorNear(u, {0, v, q * (l * l * l - (l - x) * (l - x) * (l - x)) / (6 * ei)}, 1e-12);
  frame.bar.ComputeDisplacementAt(1, x, u, false);
  ExpectVectorNear(u, {-s * v, c * v, q * (l * l * l - (l - x) * (l - x) * (l - x)) / (6 * ei)}, 1e-12);
  frame.bar.ComputeDisplacementAt(1, l, u, false);
  ExpectVectorNear(u, {-s * v1, c * v1, theta1}, 1e-15);
}

// Pin-ended bar of length 2 under a local transverse load -10: shear 10 at node 0, no end moments,
// the largest moment 5 at mid-span and zeros of the moment at the two ends.
TEST(ElementMatrixBarRigid, SimplySupportedBarExtremesAndZeros) {
  Frame frame(ElementKindLinkLink, {0, 0}, {2, 0});
  frame.bar.ComputeStiffness(0);
  frame.bar.LocalLoadIntensities[1] = {{0, 0}, {-10, -10}};
  frame.bar.ComputeLoads(1, false);
  frame.SetDisplacements(1, {0, 0, 0.3}, {0, 0, -0.3});  // rotations of the nodes do not reach the bar
  frame.bar.ComputeResults(1);
  ExpectVectorNear(frame.bar.NodeStresses[1][0], {0, 10, 0}, 1e-12);
  ExpectVectorNear(frame.bar.NodeStresses[1][1], {0, 10, 0}, 1e-12);

  std::vector<double> values(3), positions(3);
  frame.bar.FindForceExtremes(1, 2, values, positions);
  ExpectVectorNear(positions, {1, 1, -1}, 1e-12);
  ExpectVectorNear(values, {5, 5, 0}, 1e-12);
  frame.bar.FindForceZeros(1, 2, positions);
  ExpectVectorNear(positions, {0, 2, -1}, 1e-12);
  frame.bar.FindForceZeros(1, 1, positions);
  ExpectVectorNear(positions, {1, -1, -1}, 1e-12);
  frame.bar.FindForceExtremes(1, 1, values, positions);
  ExpectVectorNear(positions, {0, -1, -1}, 1e-12);
  ExpectVectorNear(values, {10, 0, 0}, 1e-12);

  // The hinge turns with the bar: qL^3/24EI at node 0, 5qL^4/384EI at mid-span.
  std::vector<double> u;
  const double q = -10, l = 2, ei = E * I;
  frame.bar.ComputeDisplacementAt(1, 1e-9, u, true);
  EXPECT_NEAR(u[2], q * l * l * l / (24 * ei), 1e-9);
  frame.bar.ComputeDisplacementAt(1, 1, u, true);
  EXPECT_NEAR(u[1], 5 * q * l * l * l * l / (384 * ei), 1e-12);
  frame.bar.ComputeDisplacementAt(1, 0, u, true);
  EXPECT_EQ(u[2], 0.3);  // at the end itself, the node's own values
}

// Hinged at node 0 and clamped at node 1 (kind 5): the deflection is that of a propped cantilever.
TEST(ElementMatrixBarRigid, HingedRigidBarDeflection) {
  const double q = 4, l = 3, ei = E * I;
  Frame frame(ElementKindLinkRigid, {0, 0}, {l, 0});
  frame.bar.ComputeStiffness(0);
  frame.bar.LocalLoadIntensities[1] = {{0, 0}, {q, q}};
  frame.bar.ComputeLoads(1, false);
  frame.SetDisplacements(1, {0, 0, 7}, {0, 0, 0});
  frame.bar.ComputeResults(1);
  ExpectVectorNear(frame.bar.NodeStresses[1][0], {0, -3 * q * l / 8, 0}, 1e-12);
  ExpectVectorNear(frame.bar.NodeStresses[1][1], {0, -5 * q * l / 8, q * l * l / 8}, 1e-12);
  std::vector<double> u;
  for (double x : {0.5, 1.5, 2.5}) {
    frame.bar.ComputeDisplacementAt(1, x, u, true);
    const double r = l - x;  // from the clamped end
    EXPECT_NEAR(u[1], q * r * r * (3 * l * l - 5 * l * r + 2 * r * r) / (48 * ei), 1e-12) << x;
  }
  std::vector<double> forces;
  frame.bar.ComputeForcesAt(1, l - 1e-9, forces);
  std::vector<double> atEnd;
  frame.bar.ComputeForcesAt(1, l, atEnd);
  ExpectVectorNear(forces, atEnd, 1e-6);
}

TEST(ElementMatrixBarRigid, AxialForceExtremeAndZero) {
  Frame frame(ElementKindRigid, {0, 0}, {4, 0});
  frame.bar.ComputeStiffness(0);
  frame.bar.LocalLoadIntensities[1] = {{2, -2}, {0, 0}};
  frame.bar.ComputeLoads(1, false);
  frame.bar.ComputeResults(1);  // both ends held: N(x) = 1.6 - 2x + x^2/2
  std::vector<double> values(3), positions(3);
  frame.bar.FindForceExtremes(1, 0, values, positions);
  EXPECT_NEAR(positions[1], 2, 1e-12);
  std::vector<double> forces;
  frame.bar.ComputeForcesAt(1, 2, forces);
  EXPECT_NEAR(values[1], forces[0], 1e-12);
  EXPECT_NEAR(values[1], -0.4, 1e-12);
  EXPECT_EQ(positions[0], 0);  // the end values 1.6 are the largest
  EXPECT_NEAR(values[0], 1.6, 1e-12);
  frame.bar.FindForceZeros(1, 0, positions);
  ExpectVectorNear(positions, {2 + std::sqrt(0.8), 2 - std::sqrt(0.8), -1}, 1e-12);
}

// A horizontal cantilever under uniform loads in two states, evaluated state after state, then
// analysed again with another load: every evaluation follows its own state's closed form and the
// evaluation after the new analysis the new load, not what the bar gave before.
TEST(ElementMatrixBarRigid, EvaluationAlongTheBarFollowsStatesAndReanalysis) {
  const double l = 4, ei = E * I, x = 1.5;
  Frame frame(ElementKindRigid, {0, 0}, {l, 0});
  frame.bar.ComputeStiffness(0);
  const auto analyse = [&](int state, double q) {
    frame.bar.Loads[state].assign(6, 0.0);
    frame.bar.LocalLoadIntensities[state] = {{0, 0}, {q, q}};
    frame.bar.ComputeLoads(state, false);
    frame.SetDisplacements(state, {0, 0, 0}, {0, q * l * l * l * l / (8 * ei), q * l * l * l / (6 * ei)});
    frame.bar.ComputeResults(state);
  };
  const auto expectCantilever = [&](int state, double q) {
    std::vector<double> forces, u;
    frame.bar.ComputeForcesAt(state, x, forces);
    ExpectVectorNear(forces, {0, -q * (l - x), q * (l - x) * (l - x) / 2}, 1e-9);
    frame.bar.ComputeDisplacementAt(state, x, u, false);
    ExpectVectorNear(u,
                     {0, q * x * x * (6 * l * l - 4 * l * x + x * x) / (24 * ei),
                      q * (l * l * l - (l - x) * (l - x) * (l - x)) / (6 * ei)},
                     1e-12);
    std::vector<double> values(3), positions(3);
    frame.bar.FindForceExtremes(state, 2, values, positions);
    EXPECT_NEAR(values[0], q * l * l / 2, 1e-9);
  };
  analyse(1, 3);
  analyse(2, -5);
  expectCantilever(1, 3);
  expectCantilever(2, -5);
  expectCantilever(1, 3);
  analyse(1, 7);
  expectCantilever(1, 7);
  expectCantilever(2, -5);
}
