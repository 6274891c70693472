#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "ElementTestSupport.h"
#include "elements/ElementMatrixBarRigid.h"
#include "elements/ElementMatrixBarRigidEnvironment.h"

using namespace talu;
using talu::testing::At;
using talu::testing::ElementWorld;
using talu::testing::ExpectVectorNear;

namespace {

struct Bedded {
  ElementWorld world;
  ElementMatrixBarRigidEnvironment<double> bar;
  Bedded(double young, double area, double inertia, double foundation, std::vector<double> x0, std::vector<double> x1,
         int states = 2)
      : world(young), bar(2, 3, 3, states, 3) {
    world.Place(bar, ElementKindRigidEnvironment,
                {world.AddNode(std::move(x0), 3, states, {area, inertia, foundation}),
                 world.AddNode(std::move(x1), 3, states, {area, inertia, foundation})});
  }
};

}  // namespace

// In units of E I / L^3 over (w1, theta1, w2, theta2): the plain beam for a very soft medium, and
// the stiffer bar on a stiff one.
TEST(ElementMatrixBarRigidEnvironment, BendingStiffness) {
  const double e = 2.1e8, inertia = 1e-4, l = 3, unit = e * inertia / (l * l * l);
  const int dofs[] = {1, 2, 4, 5};
  Bedded soft(e, 1, inertia, 1e-3, {0, 0}, {l, 0});
  soft.bar.ComputeStiffness(0);
  const double plain[4][4] = {{12, 18, -12, 18}, {18, 36, -18, 18}, {-12, -18, 12, -18}, {18, 18, -18, 36}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(At(soft.bar.Stiffness, dofs[i], dofs[j]) / unit, plain[i][j], 1e-5 * std::fabs(plain[i][j]))
          << i << "," << j;
  EXPECT_NEAR(At(soft.bar.Stiffness, 0, 0), e / l, 1e-6);
  EXPECT_NEAR(At(soft.bar.Stiffness, 3, 0), -e / l, 1e-6);
  EXPECT_EQ(At(soft.bar.Stiffness, 1, 0), 0);

  Bedded stiff(e, 1, inertia, 5e4, {0, 0}, {l, 0});
  stiff.bar.ComputeStiffness(0);
  const double diagonal[] = {73.660005, 48.577666, 73.660005, 48.577666};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(At(stiff.bar.Stiffness, dofs[i], dofs[i]) / unit, diagonal[i], 1e-6);
  EXPECT_NEAR(At(stiff.bar.Stiffness, 2, 1) / unit, 42.071496, 1e-6);
}

TEST(ElementMatrixBarRigidEnvironment, InclinedBarTurnsItsLocalBlocks) {
  const double e = 2.1e8, inertia = 1e-4, k = 5e4;
  Bedded flat(e, 0.01, inertia, k, {0, 0}, {5, 0});
  Bedded inclined(e, 0.01, inertia, k, {1, 1}, {4, 5});
  flat.bar.ComputeStiffness(0);
  inclined.bar.ComputeStiffness(0);
  // Rotating the bar's global stiffness back to local axes gives the flat bar's.
  const double c = 0.6, s = 0.8;
  const double t[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      double local = 0;
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
          local += t[i % 3][a] * At(inclined.bar.Stiffness, 3 * (i / 3) + a, 3 * (j / 3) + b) * t[j % 3][b];
      EXPECT_NEAR(local, At(flat.bar.Stiffness, i, j), 1e-6 * At(flat.bar.Stiffness, 0, 0)) << i << "," << j;
    }
}

// A soft medium (beta about 0.1) leaves the fixed-end forces of the plain beam: qL/2 and qL^2/12
// under a uniform load, 3qL/20, qL^2/30 and 7qL/20, qL^2/20 under a rising one.
TEST(ElementMatrixBarRigidEnvironment, FixedEndForcesOnASoftMedium) {
  const double e = 1e4, inertia = 1, k = 4 * e * inertia * 1e-4;  // l = 10, beta = 0.1
  struct Case {
    double q1, q2;
    std::vector<double> expected;
  };
  const Case cases[] = {{10, 10, {0, -5, -0.8333, 0, -5, 0.8333}}, {0, 10, {0, -1.5, -0.3333, 0, -3.5, 0.5}}};
  for (const Case& c : cases) {
    Bedded bedded(e, 1, inertia, k, {0, 0}, {1, 0});
    bedded.bar.LocalLoadIntensities[1] = {{0, 0}, {c.q1, c.q2}};
    bedded.bar.ComputeLoads(1, false);
    ExpectVectorNear(bedded.bar.Loads[1], c.expected, 2e-3);
  }
}

TEST(ElementMatrixBarRigidEnvironment, AxialAndThermalLoadsAreThoseOfAPlainBar) {
  const double e = 2e5, area = 0.02, l = 4;
  Bedded bedded(e, area, 1e-4, 100, {0, 0}, {0, l});
  ElementWorld world(e);
  ElementMatrixBarRigid<double> frame(2, 3, 3, 2, 2);
  world.Place(frame, ElementKindRigid,
              {world.AddNode({0, 0}, 3, 2, {area, 1e-4}), world.AddNode({0, l}, 3, 2, {area, 1e-4})});
  for (auto* bar : {static_cast<ElementMatrixBarRigid<double>*>(&bedded.bar), &frame}) {
    bar->InitialStrains[1][0] = 1e-3;
    bar->LocalLoadIntensities[1] = {{3, 1}, {0, 0}};
    bar->ComputeLoads(1, false);
  }
  ExpectVectorNear(bedded.bar.Loads[1], frame.Loads[1], 1e-12);
}

// Body load on a stiff medium: the bar simply sinks q/k with no bending, so the nodes carry only
// the axial halves and nothing across.
TEST(ElementMatrixBarRigidEnvironment, UniformLoadOnTheMediumCarriedByIt) {
  const double e = 2.1e8, area = 0.5, inertia = 1e-4, k = 5e4, l = 3;
  Bedded bedded(e, area, inertia, k, {0, 0}, {l, 0});
  bedded.bar.ComputeStiffness(0);
  bedded.bar.BodyLoads[1] = {0, -20};
  bedded.bar.ComputeLoads(1, false);
  // With all end values zero the foundation and the clamped ends share the load.
  const double q = -20 * area;
  const auto& f = bedded.bar.Loads[1];
  EXPECT_NEAR(f[0], 0, 1e-12);
  EXPECT_LT(std::fabs(f[1]), std::fabs(q * l / 2));  // the medium takes part of it
  EXPECT_NEAR(f[1], f[4], 1e-9);                     // symmetric
  EXPECT_NEAR(f[2], -f[5], 1e-9);

  // Free to sink: w = q/k everywhere, no forces along the bar.
  const double sink = q / k;
  bedded.bar.Nodes[0]->Displacements[1] = {0, sink, 0};
  bedded.bar.Nodes[1]->Displacements[1] = {0, sink, 0};
  bedded.bar.ComputeResults(1);
  ExpectVectorNear(bedded.bar.NodeStresses[1][0], {0, 0, 0}, 1e-9);
  ExpectVectorNear(bedded.bar.NodeStresses[1][1], {0, 0, 0}, 1e-9);
  std::vector<double> u, forces;
  bedded.bar.ComputeDisplacementAt(1, 1.2, u, true);
  ExpectVectorNear(u, {0, sink, 0}, 1e-12);
  bedded.bar.ComputeForcesAt(1, 1.2, forces);
  ExpectVectorNear(forces, {0, 0, 0}, 1e-9);
  std::vector<double> values(3), positions(3);
  bedded.bar.FindForceZeros(1, 2, positions);
  EXPECT_EQ(positions, (std::vector<double>{-1, -1, -1}));
  bedded.bar.FindForceExtremes(1, 1, values, positions);
  EXPECT_EQ(positions, (std::vector<double>{0, -1, -1}));
}

// Clamped at both ends under a uniform load, the bar is symmetric: the shear vanishes and the
// moment is extreme at mid-span, and the moment changes sign once in each half. The first bisection
// midpoint is the shear's exact zero.
TEST(ElementMatrixBarRigidEnvironment, SearchAlongAClampedBar) {
  const double e = 2.1e8, inertia = 1e-4, k = 5e4, l = 3;
  Bedded bedded(e, 0.01, inertia, k, {0, 0}, {l, 0});
  bedded.bar.ComputeStiffness(0);
  bedded.bar.LocalLoadIntensities[1] = {{0, 0}, {-10, -10}};
  bedded.bar.ComputeLoads(1, false);
  bedded.bar.ComputeResults(1);
  std::vector<double> positions(4), values(4), forces;
  bedded.bar.FindForceZeros(1, 1, positions);
  EXPECT_EQ(positions[0], -1);
  EXPECT_NEAR(positions[1], l / 2, 1e-8);
  EXPECT_EQ(positions[2], -1);
  bedded.bar.FindForceZeros(1, 2, positions);
  ASSERT_GT(positions[2], 0);
  EXPECT_NEAR(positions[1] + positions[2], l, 1e-8);
  for (int i = 1; i <= 2; ++i) {
    bedded.bar.ComputeForcesAt(1, positions[i], forces);
    EXPECT_NEAR(forces[2], 0, 1e-6);
  }
  bedded.bar.FindForceExtremes(1, 2, values, positions);
  EXPECT_NEAR(positions[1], l / 2, 1e-8);
  bedded.bar.ComputeForcesAt(1, l / 2, forces);
  EXPECT_NEAR(values[1], forces[2], 1e-9);
  // The end moments are larger than the one at mid-span.
  bedded.bar.ComputeForcesAt(1, 0, forces);
  EXPECT_EQ(positions[0], 0);
  EXPECT_NEAR(values[0], forces[2], 1e-9);
  // Inside, the closed form meets the end forces.
  std::vector<double> inside;
  bedded.bar.ComputeForcesAt(1, 1e-7, inside);
  ExpectVectorNear(inside, forces, 1e-5);
}

TEST(ElementMatrixBarRigidEnvironment, AxialForceExtremeInside) {
  Bedded bedded(2e5, 0.01, 1e-4, 100, {0, 0}, {4, 0});
  bedded.bar.LocalLoadIntensities[1] = {{2, -2}, {0, 0}};
  std::vector<double> values(3), positions(3);
  bedded.bar.FindForceExtremes(1, 0, values, positions);
  EXPECT_NEAR(positions[1], 2, 1e-12);
  EXPECT_NEAR(values[1], -2 * 2 + 2 * 2 / 2.0, 1e-12);  // N(2) with no end forces
}

// Whatever the relative length, from a nearly free beam to a bar far longer than its characteristic
// length, the stiffness stays finite and reciprocal: the moment that a unit deflection needs equals
// the force that a unit rotation needs.
TEST(ElementMatrixBarRigidEnvironment, ReciprocalForEveryRelativeLength) {
  const double e = 2.1e8, inertia = 1e-4, l = 3;
  for (double beta : {0.05, 1.0, 2.6, 50.0, 500.0, 2000.0}) {
    const double characteristic = l / beta, k = 4 * e * inertia / std::pow(characteristic, 4);
    double w, theta, moment, shear;
    std::vector<double> none;
    ElementMatrixBarRigidEnvironment<double>::EvaluateClosedForm(e, l, inertia, k, 0, 0, 1, 0, 0, 0, 0, w, theta,
                                                                 moment, shear, 0, false, none, none);
    const double momentForDeflection = -moment;
    ElementMatrixBarRigidEnvironment<double>::EvaluateClosedForm(e, l, inertia, k, 0, 0, 0, 0, 1, 0, 0, w, theta,
                                                                 moment, shear, 0, false, none, none);
    EXPECT_TRUE(std::isfinite(shear) && std::isfinite(momentForDeflection)) << beta;
    EXPECT_NEAR(shear, momentForDeflection, 1e-8 * std::fabs(shear)) << beta;
    EXPECT_NEAR(w, 0, 1e-12) << beta;
    EXPECT_NEAR(theta, 1, 1e-9) << beta;
  }
}

// As the medium softens the bar becomes the plain beam, without the cancellation of q / k that the
// exponential form suffers (it is off by a factor of several at beta = 1e-4), and the two forms of
// the solution meet where they hand over, at beta = 1.
TEST(ElementMatrixBarRigidEnvironment, SoftMediumLimitAndHandOver) {
  const double e = 1e4, inertia = 1, l = 1;
  for (double beta : {1e-3, 1e-4, 0.0}) {
    const double k = 4 * e * inertia * std::pow(beta / l, 4);
    Bedded bedded(e, 1, inertia, k, {0, 0}, {l, 0});
    bedded.bar.LocalLoadIntensities[1] = {{0, 0}, {10, 10}};
    bedded.bar.ComputeLoads(1, false);
    ExpectVectorNear(bedded.bar.Loads[1], {0, -5, -10.0 / 12, 0, -5, 10.0 / 12}, 1e-9);
    bedded.bar.ComputeStiffness(0);
    EXPECT_NEAR(At(bedded.bar.Stiffness, 1, 1), 12 * e, 1e-6) << beta;
  }
  const auto entries = [&](double beta) {
    const double k = 4 * e * inertia * std::pow(beta / l, 4);
    Bedded bedded(e, 1, inertia, k, {0, 0}, {l, 0});
    bedded.bar.ComputeStiffness(0);
    bedded.bar.LocalLoadIntensities[1] = {{0, 0}, {3, 10}};
    bedded.bar.ComputeLoads(1, false);
    std::vector<double> all = bedded.bar.Loads[1];
    for (const auto& row : bedded.bar.Stiffness) all.insert(all.end(), row.begin(), row.end());
    return all;
  };
  const std::vector<double> below = entries(1 - 1e-9), above = entries(1 + 1e-9);
  ASSERT_EQ(below.size(), above.size());
  for (std::size_t i = 0; i < below.size(); ++i) EXPECT_NEAR(below[i], above[i], 1e-7 * (1 + std::fabs(below[i]))) << i;
}

// A bar far longer than its characteristic length behaves at its start as a semi-infinite beam on
// the medium: a unit deflection with the rotation held needs the force 4EIb^3 and the moment
// 2EIb^2, a unit rotation with the deflection held the moment 2EIb (b = (k / 4EI)^(1/4)).
TEST(ElementMatrixBarRigidEnvironment, LongBarMatchesTheSemiInfiniteBeam) {
  const double e = 2.1e8, inertia = 1e-4, l = 3, beta = 500 / l;
  const double k = 4 * e * inertia * std::pow(beta, 4);
  const double ei = e * inertia;
  double w, theta, moment, shear;
  std::vector<double> none;
  ElementMatrixBarRigidEnvironment<double>::EvaluateClosedForm(e, l, inertia, k, 0, 0, 1, 0, 0, 0, 0, w, theta, moment,
                                                               shear, 0, false, none, none);
  EXPECT_NEAR(std::fabs(shear), 4 * ei * std::pow(beta, 3), 1e-9 * 4 * ei * std::pow(beta, 3));
  EXPECT_NEAR(std::fabs(moment), 2 * ei * beta * beta, 1e-9 * 2 * ei * beta * beta);
  ElementMatrixBarRigidEnvironment<double>::EvaluateClosedForm(e, l, inertia, k, 0, 0, 0, 0, 1, 0, 0, w, theta, moment,
                                                               shear, 0, false, none, none);
  EXPECT_NEAR(std::fabs(moment), 2 * ei * beta, 1e-9 * 2 * ei * beta);
}

// The largest axial force of a bar held at its start and stretched at its end (N = 10) under a
// small uniform axial load, which moves N(0) and N(l) apart by p l: both rigid bars name the start
// on a tie or when the end is larger by less than 1e-6, and the end only beyond that margin. The
// end forces come through the element's own road (loads, end displacements, results), as the
// evaluation along the bar reads them.
TEST(ElementMatrixBarRigidEnvironment, LargestAxialForceNamesTheEndOnlyBeyondTheMargin) {
  const double e = 2e5, area = 0.01, l = 4, stretch = 10 * l / (e * area);
  struct Case {
    double endLarger;  // |N(l)| - |N(0)|, which is -p l
    double position;
  };
  const Case cases[] = {{0, 0}, {5e-7, 0}, {-3e-3, 0}, {3e-6, l}, {3e-3, l}};
  const auto pick = [&](ElementMatrixBarRigid<double>& bar, double endLarger) {
    const double p = -endLarger / l;
    bar.ComputeStiffness(0);
    bar.LocalLoadIntensities[1] = {{p, p}, {0, 0}};
    bar.ComputeLoads(1, false);
    bar.Nodes[0]->Displacements[1] = {0, 0, 0};
    bar.Nodes[1]->Displacements[1] = {stretch, 0, 0};
    bar.ComputeResults(1);
    std::vector<double> start, end, values(3), positions(3);
    bar.ComputeForcesAt(1, 0, start);
    bar.ComputeForcesAt(1, l, end);
    EXPECT_NEAR(std::fabs(end[0]) - std::fabs(start[0]), endLarger, 1e-9);
    bar.FindForceExtremes(1, 0, values, positions);
    return std::make_pair(values[0], positions[0]);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endLarger);
    ElementWorld world(e);
    ElementMatrixBarRigid<double> rigid(2, 3, 3, 2, 2);
    world.Place(rigid, ElementKindRigid,
                {world.AddNode({0, 0}, 3, 2, {area, 1e-4}), world.AddNode({l, 0}, 3, 2, {area, 1e-4})});
    Bedded bedded(e, area, 1e-4, 100, {0, 0}, {l, 0});
    for (ElementMatrixBarRigid<double>* bar : {&rigid, static_cast<ElementMatrixBarRigid<double>*>(&bedded.bar)}) {
      const auto [value, position] = pick(*bar, c.endLarger);
      EXPECT_EQ(position, c.position) << "kind " << bar->Kind;
      std::vector<double> there;
      bar->ComputeForcesAt(1, position, there);
      EXPECT_EQ(value, there[0]) << "kind " << bar->Kind;
    }
  }
}
