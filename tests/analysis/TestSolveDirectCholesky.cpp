#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "SystemBuilders.h"
#include "analysis/SolveDirectCholesky.h"
#include "base/Error.h"
#include "base/WorkerPool.h"

namespace talu {
namespace {

using testing::BarChain;
using testing::FromDense;
using testing::GridLaplacian;
using testing::LoadSystem;
using testing::ProgressRecord;
using testing::RecordedProgress;
using testing::RecordProgress;
using testing::SymmetricSystem;
using testing::BuildCsr;

constexpr double kLimit = 1e12;

// Prepares and solves one state with the direct solver of the given storage kind.
struct DirectRun {
  PhaseTimer timer;
  SolveDirectCholesky<double> solver{SolveContext<double>{}};
  bool failed = false;

  DirectRun(const SymmetricSystem& system, int storage, double limit = kLimit, int state = 1,
            ProgressCallback callback = nullptr) {
    solver.Model.Timer = &timer;
    solver.Model.ConditionNumber = -1;  // shows that the solver writes it
    LoadSystem(solver, system, storage);
    solver.PrepareSystem();
    failed = solver.SolveState(state, callback, limit);
  }
};

void ExpectSolution(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance * std::max(1.0, std::abs(expected[i]))) << "equation " << i;
}

// A symmetric, diagonally dominant system whose rows reach back a random width of up to `band`
// columns, with every seventh equation prescribed to a nonzero value: a skyline of uneven
// heights, coupled to prescribed equations on both sides of the diagonal.
SymmetricSystem RaggedSkyline(int n, int band, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::uniform_int_distribution<int> width(0, band);
  std::vector<std::vector<double>> dense(n, std::vector<double>(n, 0));
  for (int i = 0; i < n; ++i)
    for (int j = std::max(0, i - width(generator)); j < i; ++j) dense[i][j] = dense[j][i] = uniform(generator);
  for (int i = 0; i < n; ++i) {
    double sum = 1;
    for (int j = 0; j < n; ++j) sum += std::abs(dense[i][j]);
    dense[i][i] = sum;
  }
  SymmetricSystem system = FromDense(dense);
  for (int i = 0; i < n; ++i) {
    system.loads[i] = uniform(generator);
    if (i % 7 == 3) {
      system.prescribed[i] = 1;
      system.unknowns[i] = uniform(generator);
    }
  }
  return system;
}

// The profile Cholesky written plainly, column by column with a test of every term's column and
// one running sum: the results the faster factorisation must reproduce to round-off.
struct PlainCholesky {
  std::vector<std::vector<double>> factor;  // lower triangle, dense
  std::vector<double> loads, unknowns;
  double trace = 0, smallest = 8.988465674311579e307;

  explicit PlainCholesky(const SymmetricSystem& system) : loads(system.loads), unknowns(system.unknowns) {
    const int n = system.size;
    const auto& fixed = system.prescribed;
    factor.assign(n, std::vector<double>(n, 0));
    std::vector<int> first(n);
    for (int i = 0; i < n; ++i) {
      first[i] = i;
      for (const auto& [column, value] : system.rows[i]) {
        if (column <= i) factor[i][column] = value;
        first[i] = std::min(first[i], column);
      }
    }
    for (int l = 0; l < n; ++l)
      if (!fixed[l])
        for (int m = 0; m < n; ++m)
          if (fixed[m] && m != l) loads[l] -= (m < l ? factor[l][m] : factor[m][l]) * unknowns[m];
    for (int i = 0; i < n; ++i)
      if (!fixed[i]) trace += factor[i][i];
    for (int l = 0; l < n; ++l) {
      if (fixed[l]) continue;
      double squares = 0;
      for (int c = first[l]; c < l; ++c)
        if (!fixed[c]) squares += factor[l][c] * factor[l][c];
      factor[l][l] = std::sqrt(factor[l][l] - squares);
      smallest = std::min(smallest, factor[l][l]);
      for (int k = l + 1; k < n; ++k) {
        if (fixed[k] || first[k] > l) continue;
        double sum = 0;
        for (int c = std::max(first[k], first[l]); c < l; ++c)
          if (!fixed[c]) sum += factor[k][c] * factor[l][c];
        factor[k][l] = (factor[k][l] - sum) / factor[l][l];
      }
    }
    for (int k = 0; k < n; ++k) {
      if (fixed[k]) continue;
      double sum = 0;
      for (int l = 0; l < k; ++l)
        if (!fixed[l]) sum += factor[k][l] * unknowns[l];
      unknowns[k] = (loads[k] - sum) / factor[k][k];
    }
    for (int r = n - 1; r >= 0; --r) {
      if (fixed[r]) continue;
      double sum = 0;
      for (int k = r + 1; k < n; ++k)
        if (!fixed[k]) sum += factor[k][r] * unknowns[k];
      unknowns[r] = (unknowns[r] - sum) / factor[r][r];
    }
  }
};

// Relative to the largest magnitude of the expected values.
void ExpectClose(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance,
                 const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size());
  double largest = 0;
  for (double value : expected) largest = std::max(largest, std::abs(value));
  for (std::size_t i = 0; i < actual.size(); ++i)
    ASSERT_NEAR(actual[i], expected[i], tolerance * largest) << what << " " << i;
}

// Runs the shared pool with the given number of threads for one scope.
class PoolThreads {
 public:
  explicit PoolThreads(int threads) { WorkerPool::Shared().SetThreads(threads); }
  ~PoolThreads() { WorkerPool::Shared().SetThreads(WorkerPool::AvailableThreads()); }
};

// Skylines narrower and wider than a block of pivots, wide enough that the rows below a block are
// shared out in several pieces, in both storage kinds of the direct solver.
TEST(SolveDirectCholesky, AgreesWithThePlainColumnOrderFactorisation) {
  const struct {
    int size, band;
    unsigned seed;
  } cases[] = {{37, 5, 1}, {90, 40, 2}, {400, 300, 3}};
  for (const auto& c : cases) {
    const SymmetricSystem system = RaggedSkyline(c.size, c.band, c.seed);
    const PlainCholesky plain(system);
    for (int storage : {0, 1}) {
      const std::string what = "size " + std::to_string(c.size) + " storage " + std::to_string(storage);
      DirectRun run(system, storage);
      ASSERT_FALSE(run.failed) << what;
      ExpectClose(run.solver.Unknowns, plain.unknowns, 1e-12, what + " unknown");
      ExpectClose(run.solver.Loads, plain.loads, 1e-12, what + " load");
      const MatrixProfile<double>& profile = run.solver.Profile;
      std::vector<double> factor, expected;
      for (int i = 0; i < c.size; ++i) {
        if (system.prescribed[i]) continue;
        for (int j = profile.FirstColumn(i); j <= i; ++j) {
          if (system.prescribed[j]) continue;
          factor.push_back(profile.Row(i)[static_cast<std::size_t>(j - profile.FirstColumn(i))]);
          expected.push_back(plain.factor[i][j]);
        }
      }
      ExpectClose(factor, expected, 1e-12, what + " factor term");
      EXPECT_NEAR(run.solver.Model.ConditionNumber, plain.trace / (plain.smallest * plain.smallest),
                  1e-12 * run.solver.Model.ConditionNumber)
          << what;
    }
  }
}

// With 15 threads the blocks' work keeps fewer busy, and a pool of their number serves them. The
// long system has many more blocks than panel slots, so that each slot serves several panels.
TEST(SolveDirectCholesky, SameBitsWhateverTheThreadCount) {
  const struct {
    int size, band;
    unsigned seed;
  } cases[] = {{600, 400, 4}, {2000, 200, 7}};
  for (const auto& c : cases) {
    const SymmetricSystem system = RaggedSkyline(c.size, c.band, c.seed);
    std::vector<std::vector<double>> factors, solutions;
    for (int threads : {1, 3, 8, 15}) {
      const PoolThreads pool(threads);
      DirectRun run(system, 1);
      ASSERT_FALSE(run.failed) << c.size << " equations, " << threads << " threads";
      factors.push_back(run.solver.Profile.Values.Copy());
      solutions.push_back(run.solver.Unknowns);
    }
    for (std::size_t i = 1; i < factors.size(); ++i) {
      EXPECT_EQ(factors[i], factors[0]) << c.size << " equations";
      EXPECT_EQ(solutions[i], solutions[0]) << c.size << " equations";
    }
  }
}

// The factor's free terms in the order the blocked factorisation keeps whatever its blocks and
// lanes: the sum of row k against pivot l one column after another, each product fused into the
// sum or rounded first. Prescribed columns count as zeros.
std::vector<double> ColumnOrderFactor(const SymmetricSystem& system, bool fused) {
  const int n = system.size;
  const auto& fixed = system.prescribed;
  std::vector<std::vector<double>> f(n, std::vector<double>(n, 0));
  std::vector<int> first(n);
  for (int i = 0; i < n; ++i) {
    first[i] = i;
    for (const auto& [column, value] : system.rows[i]) {
      if (column > i) continue;
      f[i][column] = fixed[column] && column != i ? 0 : value;
      first[i] = std::min(first[i], column);
    }
  }
  const auto product = [&](int k, int l) {
    double sum = 0;
    for (int c = std::max(first[k], first[l]); c < l; ++c)
      sum = fused ? std::fma(f[k][c], f[l][c], sum) : sum + f[k][c] * f[l][c];
    return sum;
  };
  std::vector<double> terms;
  for (int l = 0; l < n; ++l) {
    if (fixed[l]) continue;
    f[l][l] = std::sqrt(f[l][l] - product(l, l));
    for (int k = l + 1; k < n; ++k)
      if (!fixed[k] && first[k] <= l) f[k][l] = (f[k][l] - product(k, l)) / f[l][l];
  }
  for (int i = 0; i < n; ++i)
    for (int j = first[i]; j <= i && !fixed[i]; ++j)
      if (!fixed[j]) terms.push_back(f[i][j]);
  return terms;
}

// Uses one kernel of the factorisation for one scope.
class KernelChoice {
 public:
  explicit KernelChoice(CholeskyKernel kernel) : before_(CholeskyKernelInUse()) { UseCholeskyKernel(kernel); }
  ~KernelChoice() { UseCholeskyKernel(before_); }

 private:
  CholeskyKernel before_;
};

// Every kernel this processor runs gives, on one thread and on several, exactly the terms of the
// column order: those with fused multiply-adds the same bits as each other, the baseline one its
// own. A kernel the processor lacks cannot be chosen.
TEST(SolveDirectCholesky, EveryKernelGivesTheBitsOfItsOrder) {
  const SymmetricSystem system = RaggedSkyline(600, 400, 5);
  const std::vector<double> fused = ColumnOrderFactor(system, true), rounded = ColumnOrderFactor(system, false);
  const PlainCholesky plain(system);
  int kernels = 0;
  for (CholeskyKernel kernel : kCholeskyKernels) {
    const std::string name = CholeskyKernelName(kernel);
    if (!CholeskyKernelRuns(kernel)) {
      EXPECT_THROW(UseCholeskyKernel(kernel), std::invalid_argument) << name;
      continue;
    }
    ++kernels;
    const KernelChoice choice(kernel);
    EXPECT_EQ(CholeskyKernelInUse(), kernel);
    for (int threads : {1, 8}) {
      const PoolThreads pool(threads);
      DirectRun run(system, 1);
      ASSERT_FALSE(run.failed) << name;
      std::vector<double> factor;
      const MatrixProfile<double>& profile = run.solver.Profile;
      for (int i = 0; i < system.size; ++i)
        for (int j = profile.FirstColumn(i); j <= i && !system.prescribed[i]; ++j)
          if (!system.prescribed[j]) factor.push_back(profile.Row(i)[static_cast<std::size_t>(j - profile.FirstColumn(i))]);
      EXPECT_EQ(factor, kernel == CholeskyKernel::Baseline ? rounded : fused) << name << ", " << threads << " threads";
      ExpectClose(run.solver.Unknowns, plain.unknowns, 1e-12, name + " unknown");
    }
  }
  EXPECT_GE(kernels, 1);
}

// A run of prescribed equations longer than a block of pivots leaves blocks without a pivot
// between those that still reach past them.
TEST(SolveDirectCholesky, PrescribedRunLongerThanABlock) {
  SymmetricSystem system = RaggedSkyline(300, 120, 6);
  for (int i = 100; i < 150; ++i) {
    system.prescribed[i] = 1;
    system.unknowns[i] = 0.5;
  }
  const PlainCholesky plain(system);
  for (int threads : {1, 8}) {
    const PoolThreads pool(threads);
    DirectRun run(system, 1);
    ASSERT_FALSE(run.failed) << threads << " threads";
    ExpectClose(run.solver.Unknowns, plain.unknowns, 1e-12, std::to_string(threads) + " threads, unknown");
  }
}

// A pivot at the start, inside and at the end of a block of pivots, zero or not a number: the
// texts of the equations before it, then the failure.
TEST(SolveDirectCholesky, SingularPivotInsideABlockSendsTheTextsBeforeIt) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    int equation;  // 0-based
    double diagonal;
  } cases[] = {{0, nan}, {16, 1.0}, {21, 1.0}, {31, nan}, {39, 1.0}};
  for (const auto& c : cases) {
    std::vector<std::vector<double>> dense(40, std::vector<double>(40, 0));
    for (int i = 0; i < 40; ++i) dense[i][i] = 2;
    dense[c.equation][c.equation] = c.diagonal;
    if (c.equation > 0) {  // with the row before: a 2 x 2 of determinant 2 d - 2
      dense[c.equation][c.equation - 1] = dense[c.equation - 1][c.equation] = std::sqrt(2.0);
    }
    SymmetricSystem system = FromDense(dense);
    system.loads.assign(40, 1.0);
    RecordedProgress().clear();
    const PoolThreads pool(4);
    DirectRun run(system, 1, kLimit, 5, RecordProgress);
    EXPECT_TRUE(run.failed) << "equation " << c.equation;
    EXPECT_EQ(run.solver.Model.ConditionNumber, 0.0);
    std::vector<ProgressRecord> expected;
    for (int l = 1; l <= c.equation; ++l)
      expected.push_back({0, "Factorizando sistema de ecuaciones 5 (" + std::to_string(l) + ")", 1, true});
    expected.push_back({0, "Factorizando sistema de ecuaciones 5", 0, false});
    EXPECT_EQ(RecordedProgress(), expected) << "equation " << c.equation;
  }
}

// A stop in the middle of the factorisation leaves through the call, and the threads serve the
// next call as before.
TEST(SolveDirectCholesky, StopInsideTheFactorisationThenSolveAgain) {
  const SymmetricSystem system = RaggedSkyline(300, 200, 5);
  const auto stop = [](int, const std::string& text, int, bool) {
    if (text == "Factorizando sistema de ecuaciones 1 (150)")
      throw Error<std::string>(ErrorCodeInterrupted, "Proceso interrumpido por el usuario");
  };
  const PoolThreads pool(4);
  try {
    DirectRun run(system, 1, kLimit, 1, stop);
    FAIL() << "no stop";
  } catch (const Error<std::string>& error) {
    EXPECT_EQ(error.code, ErrorCodeInterrupted);
  }
  DirectRun again(system, 1);
  ASSERT_FALSE(again.failed);
  ExpectClose(again.solver.Unknowns, PlainCholesky(system).unknowns, 1e-12, "unknown");
}

TEST(SolveDirectCholesky, BarChainInProfileAndDenseStorage) {
  const SymmetricSystem chain = BarChain(6, 250.0, 10.0);
  for (int storage : {0, 1}) {
    DirectRun run(chain, storage);
    EXPECT_FALSE(run.failed) << "storage " << storage;
    ExpectSolution(run.solver.Unknowns, chain.solution, 1e-12);
    EXPECT_GT(run.solver.Model.ConditionNumber, 1.0);
    EXPECT_EQ(run.timer.Laps.size(), 2u);
  }
}

TEST(SolveDirectCholesky, GridLaplacianWithPrescribedBoundary) {
  const SymmetricSystem grid = GridLaplacian(9);
  DirectRun run(grid, 1);
  ASSERT_FALSE(run.failed);
  ExpectSolution(run.solver.Unknowns, grid.solution, 1e-11);
  // Free equations lose the coupling terms of the prescribed ones; prescribed loads stay.
  for (int i = 0; i < grid.size; ++i) {
    double expected = 0;
    if (!grid.prescribed[i])
      for (const auto& [column, value] : grid.rows[i])
        if (grid.prescribed[column]) expected -= value * grid.unknowns[column];
    EXPECT_DOUBLE_EQ(run.solver.Loads[i], expected) << "equation " << i;
  }
}

TEST(SolveDirectCholesky, ProgressTextsOfEveryStep) {
  SymmetricSystem system = FromDense({{4, 2}, {2, 3}});
  system.prescribed = {1, 0};
  system.unknowns = {0.5, 0};
  system.loads = {0, 4};
  RecordedProgress().clear();
  PhaseTimer timer;
  SolveDirectCholesky<double> solver({.ProgressId = 7, .Timer = &timer});
  LoadSystem(solver, system, 1);
  solver.PrepareSystem();
  ASSERT_FALSE(solver.SolveState(3, RecordProgress, kLimit));
  EXPECT_DOUBLE_EQ(solver.Unknowns[1], 1.0);  // (4 - 2 * 0.5) / 3
  EXPECT_DOUBLE_EQ(solver.Unknowns[0], 0.5);
  EXPECT_DOUBLE_EQ(solver.Model.ConditionNumber, 1.0);  // one free equation: trace / pivot^2
  const std::vector<ProgressRecord> expected = {
      {7, "Modificando sistema de ecuaciones 3 (1)", 1, true},
      {7, "Modificando sistema de ecuaciones 3 (2)", 1, true},
      {7, "Factorizando sistema de ecuaciones 3 (1)", 1, true},
      {7, "Factorizando sistema de ecuaciones 3 (2)", 1, true},
      {7, "Eliminando adelante sistema de ecuaciones 3 (1)", 1, true},
      {7, "Eliminando adelante sistema de ecuaciones 3 (2)", 1, true},
      {7, "Sustituyendo atrás sistema de ecuaciones 3 (2)", 1, true},
      {7, "Sustituyendo atrás sistema de ecuaciones 3 (1)", 1, true},
  };
  EXPECT_EQ(RecordedProgress(), expected);
}

TEST(SolveDirectCholesky, ZeroUnknownsSkipThePrescribedValueStep) {
  SymmetricSystem system = FromDense({{4, 2}, {2, 3}});
  system.prescribed = {1, 0};
  system.loads = {9, 6};
  RecordedProgress().clear();
  DirectRun run(system, 1, kLimit, 1, RecordProgress);
  ASSERT_FALSE(run.failed);
  EXPECT_DOUBLE_EQ(run.solver.Unknowns[1], 2.0);
  EXPECT_EQ(run.solver.Loads, (std::vector<double>{9, 6}));
  for (const auto& record : RecordedProgress()) EXPECT_EQ(record.text.find("Modificando"), std::string::npos);
  EXPECT_EQ(RecordedProgress().size(), 6u);
}

TEST(SolveDirectCholesky, SingularPivotsFailWithTheStateText) {
  for (double second : {1.0, 0.5}) {  // a zero pivot, then a negative one
    SymmetricSystem system = FromDense({{1, 1}, {1, second}});
    system.loads = {1, 1};
    RecordedProgress().clear();
    DirectRun run(system, 1, kLimit, 2, RecordProgress);
    EXPECT_TRUE(run.failed);
    EXPECT_EQ(run.solver.Model.ConditionNumber, 0.0);
    EXPECT_EQ(run.timer.Laps.size(), 2u);
    ASSERT_FALSE(RecordedProgress().empty());
    EXPECT_EQ(RecordedProgress().back(), (ProgressRecord{0, "Factorizando sistema de ecuaciones 2", 0, false}));
  }
}

TEST(SolveDirectCholesky, FreeEquationWithAnEmptyColumnFailsSilently) {
  SymmetricSystem system = FromDense({{2, 0}, {0, 0}});
  system.loads = {1, 1};
  RecordedProgress().clear();
  DirectRun run(system, 1, kLimit, 1, RecordProgress);
  EXPECT_TRUE(run.failed);
  EXPECT_EQ(run.solver.Model.ConditionNumber, 0.0);
  EXPECT_TRUE(RecordedProgress().empty());
}

TEST(SolveDirectCholesky, ConditionEstimateAgainstItsLimit) {
  // Diagonal 1 and 1e-7: trace 1 + 1e-7 over the smallest pivot squared, about 1e7.
  const SymmetricSystem system = [] {
    SymmetricSystem s = FromDense({{1, 0}, {0, 1e-7}});
    s.loads = {1, 1};
    return s;
  }();
  const double estimate = (1 + 1e-7) / 1e-7;
  const struct {
    double limit;
    bool failed;
    double condition;
  } cases[] = {
      {1e8, false, estimate},  // accepted
      {1e6, true, estimate},   // ill-conditioned: the estimate is reported
      {1.0, true, 0.0},        // beyond the limit times 1e6: singular
      {0.0, false, 0.0},       // no estimate
  };
  for (const auto& c : cases) {
    DirectRun run(system, 1, c.limit);
    EXPECT_EQ(run.failed, c.failed) << "limit " << c.limit;
    EXPECT_NEAR(run.solver.Model.ConditionNumber, c.condition, 1e-6 * c.condition) << "limit " << c.limit;
  }
}

TEST(SolveDirectCholesky, DegenerateSystems) {
  {
    DirectRun run(SymmetricSystem{}, 1);
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(run.solver.Model.ConditionNumber, 0.0);
  }
  {
    SymmetricSystem system = FromDense({{2, 1}, {1, 2}});
    system.prescribed = {1, 1};
    system.unknowns = {0.25, -3};
    DirectRun run(system, 1);
    EXPECT_FALSE(run.failed);
    EXPECT_EQ(run.solver.Unknowns, (std::vector<double>{0.25, -3}));
    EXPECT_EQ(run.solver.Model.ConditionNumber, 0.0);
  }
  {
    SymmetricSystem system = FromDense({{8}});
    system.loads = {2};
    DirectRun run(system, 1);
    EXPECT_FALSE(run.failed);
    EXPECT_DOUBLE_EQ(run.solver.Unknowns[0], 0.25);
    EXPECT_DOUBLE_EQ(run.solver.Model.ConditionNumber, 1.0);
  }
}

TEST(SolveDirectCholesky, SolutionThatIsNotANumberIsAFailure) {
  SymmetricSystem system = FromDense({{2, 1}, {1, 2}});
  system.loads = {std::numeric_limits<double>::quiet_NaN(), 1};
  DirectRun run(system, 1);
  EXPECT_TRUE(run.failed);
  EXPECT_EQ(run.solver.Model.ConditionNumber, 0.0);
}

TEST(SolveDirectCholesky, FactorAndSolveSeparately) {
  const SymmetricSystem chain = BarChain(4, 2.0, 1.0);
  MatrixProfile<double> profile;
  profile.BuildFromCsr(testing::BuildCsr(chain, false));
  std::vector<double> loads = chain.loads;
  std::vector<double> unknowns = chain.unknowns;
  double estimate = -1;
  ASSERT_FALSE(FactorizeCholeskyProfile(0, 1, profile, loads, unknowns, chain.prescribed, kLimit, true, false,
                                        estimate, nullptr));
  EXPECT_GT(estimate, 0.0);
  EXPECT_EQ(unknowns, chain.unknowns);
  ASSERT_FALSE(FactorizeCholeskyProfile(0, 1, profile, loads, unknowns, chain.prescribed, kLimit, false, true,
                                        estimate, nullptr));
  ExpectSolution(unknowns, chain.solution, 1e-12);
}

TEST(SolveDirectCholesky, StopRequestPassesThrough) {
  const auto stop = [](int, const std::string&, int, bool) {
    throw Error<std::string>(ErrorCodeInterrupted, "Proceso interrumpido por el usuario");
  };
  SymmetricSystem system = BarChain(3, 1.0, 1.0);
  try {
    DirectRun run(system, 1, kLimit, 1, stop);
    FAIL() << "no stop";
  } catch (const Error<std::string>& error) {
    EXPECT_EQ(error.code, ErrorCodeInterrupted);
  }
}

TEST(SolveDirectCholesky, MemoryCountsTheProfileRows) {
  const SymmetricSystem grid = GridLaplacian(6);
  SolveDirectCholesky<double> empty(SolveContext<double>{});
  DirectRun run(grid, 1);
  const std::uint64_t rows = run.solver.Profile.Values.capacity() * sizeof(double);
  EXPECT_GE(run.solver.MemoryBytes(), empty.MemoryBytes() + rows + run.solver.Matrix.CapacityBytes());
}


// A stand-in factor for the substitutions alone: rows reaching back a random width of up to `band`
// columns with a diagonal of at least 1, terms small enough that the solution stays finite, and
// every seventh equation prescribed to a nonzero value.
struct SubstitutionSystem {
  MatrixProfile<double> factor;
  std::vector<double> loads, unknowns;
  std::vector<char> prescribed;

  SubstitutionSystem(int size, int band, unsigned seed) : loads(size), unknowns(size, 0), prescribed(size, 0) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::uniform_int_distribution<int> width(0, band);
    std::vector<int> lengths(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) lengths[i] = std::min(i, width(generator)) + 1;
    factor.Resize(lengths);
    for (int i = 0; i < size; ++i) {
      const std::span<double> row = factor.Row(i);
      for (double& term : row) term = uniform(generator) / static_cast<double>(band);
      row.back() = 1.5 + uniform(generator) / 2;
      loads[i] = uniform(generator);
      if (i % 7 == 3) {
        prescribed[i] = 1;
        unknowns[i] = uniform(generator);
      }
    }
  }

  // The substitutions in the order of the one-thread solver: each row's sum in eight lanes of whole
  // groups of eight from its first column, the remainder added to the first lane, the lanes summed
  // in pairs; the back substitution taking each finished value out of the equations its row
  // reaches, from the last row up.
  std::vector<double> RowOrderSolution() const {
    std::vector<double> u = unknowns;
    const int n = factor.RowCount();
    for (int k = 0; k < n; ++k) {
      if (prescribed[k]) continue;
      const std::span<const double> row = factor.Row(k);
      const int first = factor.FirstColumn(k), count = k - first;
      double lane[8] = {};
      int c = 0;
      for (; c + 8 <= count; c += 8)
        for (int j = 0; j < 8; ++j) lane[j] += row[c + j] * u[first + c + j];
      for (; c < count; ++c) lane[0] += row[c] * u[first + c];
      const double sum = ((lane[0] + lane[1]) + (lane[2] + lane[3])) + ((lane[4] + lane[5]) + (lane[6] + lane[7]));
      u[k] = (loads[k] - sum) / row.back();
    }
    for (int r = n - 1; r >= 0; --r) {
      if (prescribed[r]) continue;
      const std::span<const double> row = factor.Row(r);
      u[r] /= row.back();
      for (int c = factor.FirstColumn(r); c < r; ++c) u[c] -= row[c - factor.FirstColumn(r)] * u[r];
    }
    for (int i = 0; i < n; ++i)
      if (prescribed[i]) u[i] = unknowns[i];
    return u;
  }
};

// Profiles wide enough that the products of a block of equations with the values before it are
// shared among threads, and one too narrow for that: every thread count gives the one-thread
// solver's bits and its texts, equation by equation, forward then back.
TEST(SolveDirectCholesky, SubstitutionsGiveTheSameBitsAndTextsWhateverTheThreadCount) {
  const struct {
    int size, band;
    unsigned seed;
  } cases[] = {{3000, 2000, 8}, {1500, 1200, 9}, {600, 30, 10}};
  for (const auto& c : cases) {
    SubstitutionSystem system(c.size, c.band, c.seed);
    const std::vector<double> expected = system.RowOrderSolution();
    std::vector<ProgressRecord> texts;
    for (int i = 1; i <= c.size; ++i) texts.push_back({7, "Eliminando adelante sistema de ecuaciones 2 (" + std::to_string(i) + ")", 1, true});
    for (int i = c.size; i >= 1; --i) texts.push_back({7, "Sustituyendo atrás sistema de ecuaciones 2 (" + std::to_string(i) + ")", 1, true});
    for (int threads : {1, 3, 8, 15}) {
      const PoolThreads pool(threads);
      std::vector<double> unknowns = system.unknowns;
      double estimate = -1;
      RecordedProgress().clear();
      ASSERT_FALSE(FactorizeCholeskyProfile(7, 2, system.factor, system.loads, unknowns, system.prescribed, kLimit,
                                            false, true, estimate, RecordProgress));
      EXPECT_EQ(unknowns, expected) << c.size << " equations, " << threads << " threads";
      EXPECT_EQ(RecordedProgress(), texts) << c.size << " equations, " << threads << " threads";
    }
  }
}

}  // namespace
}  // namespace talu
