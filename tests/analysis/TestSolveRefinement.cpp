#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "SystemBuilders.h"
#include "analysis/SolveDirectCholesky.h"
#include "analysis/SolveIterativeConjugategradient.h"
#include "base/CompensatedSum.h"

using namespace talu;
using namespace talu::testing;

namespace {

constexpr double kLimit = 1e12;
constexpr double kPrecision = std::numeric_limits<double>::epsilon();

// The direct solver factorising `factored`, or the conjugate gradients iterating on it, with the
// residual of `model`, r = f - K x summed exactly, counting the residuals asked for.
template <class Solver = SolveDirectCholesky<double>>
struct RefinedRun {
  Solver solver{SolveContext<double>{}};
  int residuals = 0;
  bool failed = false;

  RefinedRun(const SymmetricSystem& factored, const SymmetricSystem& model) {
    constexpr bool direct = std::is_same_v<Solver, SolveDirectCholesky<double>>;
    LoadSystem(solver, factored, direct ? MatrixStorageProfile : MatrixStorageSparse);
    solver.Model.Residual = [this, &model](int, const std::vector<double>& x, const std::vector<double>& f,
                                           std::vector<double>& r, std::vector<double>& scale) {
      ++residuals;
      r.resize(f.size());
      scale.resize(f.size());
      for (int i = 0; i < model.size; ++i) {
        CompensatedSum<double> sum{f[i], 0};
        scale[i] = std::fabs(f[i]);
        for (const auto& [column, value] : model.rows[i]) {
          sum.AddProduct(-value, x[column]);
          scale[i] += std::fabs(value * x[column]);
        }
        r[i] = sum.Value();
      }
    };
    solver.PrepareSystem();
    failed = solver.SolveState(1, nullptr, kLimit);
  }
};

// The chain of bars of stiffness 1 fixed at node 0 with a unit force at its end: u_i = i.
SymmetricSystem UnitChain() { return BarChain(200, 1, 1); }

// Its diagonal terms off by a part in 1e9, as the rounding of assembled sums leaves them: springs
// to the ground that the factor sees and the model has not.
SymmetricSystem GroundedBy(const SymmetricSystem& system, double part) {
  SymmetricSystem grounded = system;
  for (int i = 0; i < grounded.size; ++i)
    for (auto& [column, value] : grounded.rows[i])
      if (column == i) value *= 1 + (i % 2 == 0 ? part : -part);
  return grounded;
}

SymmetricSystem Scaled(const SymmetricSystem& system, double factor) {
  SymmetricSystem scaled = system;
  for (auto& row : scaled.rows)
    for (auto& term : row) term.second *= factor;
  return scaled;
}

// A solution within round-off of the model keeps the factor's bits: one residual, no correction.
TEST(SolveRefinement, AWellConditionedSolutionKeepsItsBits) {
  const SymmetricSystem system = RandomSpd(24, 5);
  RefinedRun plain(system, system);
  SolveDirectCholesky<double> unrefined{SolveContext<double>{}};
  LoadSystem(unrefined, system, MatrixStorageProfile);
  unrefined.PrepareSystem();
  ASSERT_FALSE(unrefined.SolveState(1, nullptr, kLimit));
  ASSERT_FALSE(plain.failed);
  EXPECT_EQ(plain.residuals, 1);
  EXPECT_EQ(plain.solver.Unknowns, unrefined.Unknowns);
}

// A state without loads has the zero solution, checked by one residual and one correction of
// zero, with either solver.
TEST(SolveRefinement, AnUnloadedStateIsCheckedOnce) {
  SymmetricSystem system = UnitChain();
  std::fill(system.loads.begin(), system.loads.end(), 0.0);
  RefinedRun direct(system, system);
  RefinedRun<SolveIterativeConjugategradientCpu<double>> iterated(system, system);
  for (const auto* run : {&direct.solver.Model, &iterated.solver.Model}) {
    EXPECT_FALSE(run->Unrefinable);
    EXPECT_EQ(run->Corrections, 0);
  }
  EXPECT_FALSE(direct.failed);
  EXPECT_FALSE(iterated.failed);
  EXPECT_EQ(direct.residuals, 1);
  EXPECT_EQ(iterated.residuals, 1);
  EXPECT_EQ(direct.solver.Unknowns, std::vector<double>(system.size, 0.0));
  EXPECT_EQ(iterated.solver.Unknowns, std::vector<double>(system.size, 0.0));
}

// The factor of the chain grounded by a part in 1e9 leaves a solution 1e-9 off, and so does the
// iteration on it, which also stops at its own ratio. Refined against the model, the factor's is
// the model's to round-off: the second residual shows the corrected solution backward-stable, and
// its small correction is taken without a third. The iteration's is the model's within the bound
// it proves, a correction taken where the part of the model's residual its own residual does not
// see asks for one.
TEST(SolveRefinement, CorrectionsReachTheModelsSolution) {
  const SymmetricSystem model = UnitChain();
  RefinedRun direct(GroundedBy(model, 1e-9), model);
  ASSERT_FALSE(direct.failed);
  EXPECT_EQ(direct.residuals, 2);
  EXPECT_EQ(direct.solver.Model.Corrections, 2);
  for (int i = 0; i < model.size; ++i)
    EXPECT_NEAR(direct.solver.Unknowns[i], model.solution[i], 4 * kPrecision * 200) << i;

  RefinedRun<SolveIterativeConjugategradientCpu<double>> iterated(GroundedBy(model, 1e-9), model);
  ASSERT_FALSE(iterated.failed);
  EXPECT_GE(iterated.solver.Model.Corrections, 1);
  EXPECT_EQ(iterated.residuals, iterated.solver.Model.Corrections + 1);
  const double bound = iterated.solver.Model.ErrorBound;
  EXPECT_LE(bound, SolveIterativeConjugategradient<double>::ErrorTolerance);
  // The chain's energy error, sum over its bars of the stretch's error squared, against its energy
  // (a unit stretch of every bar).
  double error = 0, energy = 0;
  for (int i = 1; i < model.size; ++i) {
    const auto offBy = [&](int node) { return iterated.solver.Unknowns[node] - model.solution[node]; };
    error += std::pow(offBy(i) - offBy(i - 1), 2);
    energy += 1;
  }
  EXPECT_LE(std::sqrt(error / energy), bound);
}

// A factor three times too flexible doubles each correction: the system is ill-conditioned for
// it, with a condition number of that ratio over the precision.
TEST(SolveRefinement, CorrectionsThatDoNotShrinkFailAsIllConditioned) {
  const SymmetricSystem model = UnitChain();
  RefinedRun run(Scaled(model, 1.0 / 3), model);
  EXPECT_TRUE(run.failed);
  EXPECT_TRUE(run.solver.Model.Unrefinable);
  EXPECT_EQ(run.residuals, 2);
  EXPECT_NEAR(run.solver.Model.ConditionNumber * kPrecision, 2, 1e-9);
  // The iteration on the same matrix is refused for the same reason.
  RefinedRun<SolveIterativeConjugategradientCpu<double>> iterated(Scaled(model, 1.0 / 3), model);
  EXPECT_TRUE(iterated.failed);
  EXPECT_TRUE(iterated.solver.Model.Unrefinable);
  EXPECT_FALSE(iterated.solver.Model.NotConverging);
}

}  // namespace
