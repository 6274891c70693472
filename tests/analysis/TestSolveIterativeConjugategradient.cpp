#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "SystemBuilders.h"
#include "analysis/SolveDirectCholesky.h"
#include "analysis/SolveIterativeConjugategradient.h"
#include "AnalysisModelFixture.h"
#include "analysis/ElementProducts.h"
#include "base/Error.h"
#include "base/WorkerPool.h"

namespace talu {
namespace {

using testing::FromDense;
using testing::GridLaplacian;
using testing::LoadSystem;
using testing::ProgressRecord;
using testing::RandomSpd;
using testing::RecordedProgress;
using testing::RecordProgress;
using testing::SymmetricSystem;

struct IterativeRun {
  PhaseTimer timer;
  SolveIterativeConjugategradientCpu<double> solver{SolveContext<double>{}};

  explicit IterativeRun(const SymmetricSystem& system) {
    solver.Model.Timer = &timer;
    LoadSystem(solver, system, 2);
    solver.PrepareSystem();
  }
  bool Solve(int state = 1, ProgressCallback callback = nullptr) { return solver.SolveState(state, callback, 0); }
};

double RelativeDifference(const std::vector<double>& a, const std::vector<double>& b) {
  double difference = 0;
  double norm = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    difference += (a[i] - b[i]) * (a[i] - b[i]);
    norm += b[i] * b[i];
  }
  return std::sqrt(difference / norm);
}

TEST(SolveIterativeConjugategradient, GridLaplacianWithPrescribedBoundary) {
  const SymmetricSystem grid = GridLaplacian(12);
  IterativeRun run(grid);
  ASSERT_FALSE(run.Solve());
  EXPECT_LT(RelativeDifference(run.solver.Unknowns, grid.solution), 1e-7);
  EXPECT_GT(run.solver.Model.IterationCount, 0);
  EXPECT_EQ(run.timer.Laps.size(), 2u);
  for (int i = 0; i < grid.size; ++i)
    if (grid.prescribed[i]) {
      EXPECT_EQ(run.solver.Unknowns[i], grid.unknowns[i]);
    }
}

// Conjugate gradients end, in exact arithmetic, after at most as many steps as there are free
// equations, so on a small system the stop test is met at round-off level.
TEST(SolveIterativeConjugategradient, AgreesWithTheDirectSolverOnRandomSpd) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SymmetricSystem system = RandomSpd(8, seed);
    system.prescribed[5] = 1;
    system.unknowns[5] = system.solution[5];
    IterativeRun iterative(system);
    ASSERT_FALSE(iterative.Solve());
    SolveDirectCholesky<double> direct(SolveContext<double>{});
    LoadSystem(direct, system, 1);
    direct.PrepareSystem();
    ASSERT_FALSE(direct.SolveState(1, nullptr, 1e12));
    EXPECT_LT(RelativeDifference(iterative.solver.Unknowns, direct.Unknowns), 1e-10) << "seed " << seed;
    EXPECT_LT(RelativeDifference(direct.Unknowns, system.solution), 1e-12) << "seed " << seed;
  }
}

TEST(SolveIterativeConjugategradient, PrescribedEquationsBecomeIdentity) {
  SymmetricSystem system = FromDense({{4, -1, 0}, {-1, 4, -1}, {0, -1, 4}});
  system.prescribed = {0, 1, 0};
  system.unknowns = {0, 2, 0};
  system.loads = {1, 7, 3};
  IterativeRun run(system);
  MatrixCsr<double>& m = run.solver.Matrix;
  EXPECT_EQ(m.At(1, 1), 1.0);
  for (int other : {0, 2}) {
    EXPECT_EQ(m.At(1, other), 0.0);
    EXPECT_EQ(m.At(other, 1), 0.0);
    EXPECT_EQ(m.At(other, other), 4.0);
  }
  EXPECT_EQ(run.solver.Loads, (std::vector<double>{3, 7, 5}));
  ASSERT_FALSE(run.Solve());
  EXPECT_NEAR(run.solver.Unknowns[0], 0.75, 1e-12);
  EXPECT_NEAR(run.solver.Unknowns[2], 1.25, 1e-12);
  EXPECT_EQ(run.solver.Unknowns[1], 2.0);
  EXPECT_EQ(run.solver.Solution[1], 0.0);
  EXPECT_EQ(run.solver.Residual[1], 0.0);
  EXPECT_EQ(run.solver.InverseDiagonal, (std::vector<double>{0.25, 0, 0.25}));
}

TEST(SolveIterativeConjugategradient, ZeroSystemStopsAtIterationZero) {
  SymmetricSystem system = FromDense({{2, 1}, {1, 2}});
  RecordedProgress().clear();
  IterativeRun run(system);
  run.solver.Model.ProgressId = 4;
  ASSERT_FALSE(run.Solve(2, RecordProgress));
  EXPECT_EQ(run.solver.Model.IterationCount, 0);
  EXPECT_EQ(run.solver.Unknowns, (std::vector<double>{0, 0}));
  EXPECT_EQ(RecordedProgress(),
            (std::vector<ProgressRecord>{{4, "Iterando sistema de ecuaciones 2 (0|0.000e+00)", 1, true}}));
}

TEST(SolveIterativeConjugategradient, ProgressTextsAndStartingValues) {
  SymmetricSystem system = FromDense({{2, 1}, {1, 2}});
  system.loads = {3, 3};
  {
    RecordedProgress().clear();
    IterativeRun run(system);
    ASSERT_FALSE(run.Solve(1, RecordProgress));
    ASSERT_GE(RecordedProgress().size(), 2u);
    EXPECT_EQ(RecordedProgress()[0].text, "Iterando sistema de ecuaciones 1 (0|1.000e+00)");
    EXPECT_EQ(RecordedProgress()[1].text.rfind("Iterando sistema de ecuaciones 1 (1|", 0), 0u);
    EXPECT_NEAR(run.solver.Unknowns[0], 1.0, 1e-12);
  }
  {
    // Starting values that already solve the system: the ratio is measured against the loads.
    IterativeRun run(system);
    run.solver.Unknowns = {1, 1};
    ASSERT_FALSE(run.Solve());
    EXPECT_EQ(run.solver.Model.IterationCount, 0);
  }
}

// Equation 1 has no stiffness of its own: held in state 1, free in state 2. The failure of the
// set-up names the state being solved, for a missing diagonal term and for a stored zero.
TEST(SolveIterativeConjugategradient, ZeroDiagonalNamesTheFailingState) {
  const SymmetricSystem missing = FromDense({{2, 1, 0}, {1, 0, 1}, {0, 1, 2}});
  SymmetricSystem storedZero = missing;
  storedZero.rows[1].insert(storedZero.rows[1].begin() + 1, {1, 0.0});
  for (const SymmetricSystem* system : std::vector<const SymmetricSystem*>{&missing, &storedZero}) {
    SymmetricSystem held = *system;
    held.loads = {1, 0, 1};
    held.prescribed = {0, 1, 0};
    IterativeRun run(held);
    ASSERT_FALSE(run.Solve(1));
    EXPECT_NEAR(run.solver.Unknowns[0], 0.5, 1e-12);

    SymmetricSystem free = *system;
    free.loads = {1, 1, 1};
    LoadSystem(run.solver, free, 2);
    run.solver.PrepareSystem();
    try {
      run.Solve(2);
      FAIL() << "no error";
    } catch (const Error<std::string>& error) {
      EXPECT_EQ(error.code, ErrorCodeData);
      EXPECT_EQ(error.message, "Error en análisis: Sistema de ecuaciones del estado 2 con matriz de rigidez singular");
    }
  }
}

// The singular limit is judged in the variables that the preconditioner scales to a unit
// diagonal: a solution beyond 10^14 times the loads there is that of a condition number beyond
// 10^14. The pair [[1, 1], [1, 1 + gap]] under a unit load on its first equation has a solution of
// about 1 / gap, and the verdict stays the same when its equations are measured in other units
// (scaled by s_i, the matrix by s_i s_j and the loads by s_i): one as stiff as a rigid support
// beside a soft one does not make a sound pair singular.
TEST(SolveIterativeConjugategradient, SingularLimitIsAConditionNumberWhateverTheUnits) {
  struct Case {
    double gap, first, second;
    bool singular;
  };
  const Case cases[] = {{1e-15, 1, 1, true},  {1e-15, 1e3, 1, true},  {1e-15, 1, 1e6, true},
                        {1e-12, 1, 1, false}, {1e-12, 1e7, 1, false}, {1e-12, 1e-6, 1e8, false},
                        {1e-9, 1, 1, false},  {1e-9, 1e7, 1, false},  {1e-9, 1e-6, 1e8, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.gap << " scaled by " << c.first << ", " << c.second);
    const double s[] = {c.first, c.second};
    SymmetricSystem system = FromDense({{s[0] * s[0], s[0] * s[1]}, {s[0] * s[1], s[1] * s[1] * (1 + c.gap)}});
    system.loads = {s[0], 0};
    IterativeRun run(system);
    if (!c.singular) {
      ASSERT_FALSE(run.Solve(4));
      // The exact solution of the unscaled pair, (1 + gap, -1) / gap, over the units, to the
      // round-off its condition number of about 4 / gap allows.
      const double tolerance = 4 * std::numeric_limits<double>::epsilon() / c.gap;
      EXPECT_NEAR(run.solver.Unknowns[0] * s[0] * c.gap, 1 + c.gap, tolerance);
      EXPECT_NEAR(run.solver.Unknowns[1] * s[1] * c.gap, -1, tolerance);
      continue;
    }
    try {
      run.Solve(4);
      FAIL() << "no error";
    } catch (const Error<std::string>& error) {
      EXPECT_EQ(error.code, ErrorCodeData);
      EXPECT_EQ(error.message, "Error en análisis: Sistema de ecuaciones del estado 4 con matriz de rigidez singular");
    }
    EXPECT_EQ(run.timer.Laps.size(), 1u);
    EXPECT_EQ(run.solver.Unknowns, (std::vector<double>{0, 0}));
  }
}

TEST(SolveIterativeConjugategradient, ResidualThatIsNotANumberFails) {
  // Singular and inconsistent: the second step divides by a zero curvature.
  SymmetricSystem system = FromDense({{1, -1}, {-1, 1}});
  system.loads = {1, 0};
  IterativeRun run(system);
  EXPECT_TRUE(run.Solve());
  EXPECT_LT(run.solver.Model.IterationCount, 10);
  EXPECT_EQ(run.timer.Laps.size(), 2u);
}

// The driver alone, with a residual norm given by the test, a solution that stays at its start and
// the other kernels doing nothing. Its scalars are those of steps of unit length (the curvature
// that of the current residual) on residuals of the scripted norms.
class SolveScripted : public SolveIterativeConjugategradientCpu<double> {
 public:
  SolveScripted(PhaseTimer& timer, std::function<double(long)> residualNorm)
      : SolveIterativeConjugategradientCpu<double>({.Timer = &timer}), residualNorm_(std::move(residualNorm)) {}
  double ResidualNorm() const override { return last_ = residualNorm_(calls_++); }
  double DotDirectionProduct() const override { return last_ * last_; }
  // Of the residual that the next call of ResidualNorm gives.
  double DotDirectionResidual() const override { return std::pow(residualNorm_(calls_), 2); }
  double DotResidualPreconditioned() const override { return std::pow(residualNorm_(calls_), 2); }
  void UpdateSolution(double) override {}
  void UpdateDirection(double) override {}
  void MultiplyDirection() override {}

 private:
  std::function<double(long)> residualNorm_;
  mutable long calls_ = 0;
  mutable double last_ = 1;
};

// The scripted driver whose solution grows a thousandfold at every update.
class SolveGrowing : public SolveScripted {
 public:
  using SolveScripted::SolveScripted;
  void UpdateSolution(double) override {
    for (double& value : Solution) value = (value + 1) * 1e3;
  }
};

void RecordLastProgress(int id, const std::string& text, int busy, bool throttle) {
  RecordedProgress().assign(1, {id, text, busy, throttle});
}

TEST(SolveIterativeConjugategradient, IterationLimit) {
  SymmetricSystem system = FromDense({{2}});
  system.loads = {1};
  PhaseTimer timer;
  // A norm that keeps falling but stays above the stop ratio up to the limit (1e-7 there).
  SolveScripted solver(timer, [](long call) { return call == 0 ? 1.0 : 1e13 * std::pow(call + 1.0, -4.0); });
  LoadSystem(solver, system, 2);
  solver.PrepareSystem();
  EXPECT_TRUE(solver.SolveState(1, RecordLastProgress, 0));
  EXPECT_EQ(solver.Model.IterationCount, 100000);
  EXPECT_EQ(RecordedProgress().at(0).text, "Iterando sistema de ecuaciones 1 (99999|1.000e-07)");
  EXPECT_EQ(timer.Laps.size(), 2u);
  // The limit reached with a bounded solution is a slow system, not a singular one.
  EXPECT_TRUE(solver.Model.NotConverging);
}

// A residual that hovers at its start for any number of iterations, on few equations or on many,
// and then falls converges at the iteration where it falls: sound models hover for tens of
// iterations per equation before they converge. A solution beyond the singular limit stops the
// iteration at the first watch (every 64 iterations), as a singular system, whatever the residual
// does.
TEST(SolveIterativeConjugategradient, HoveringResidualConvergesAndAGrowingSolutionStopsEarly) {
  struct Case {
    bool growing;
    int equations;
    int hover;
    bool failed;
    int iterations;
  };
  const Case cases[] = {{false, 2, 5000, false, 5000},
                        {false, 600, 30000, false, 30000},
                        {false, 1500, 25000, false, 25000},
                        {true, 2, 5000, true, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.equations << " equations");
    // Any system will do for the scripted kernels: the identity with unit loads.
    SymmetricSystem system;
    system.size = c.equations;
    system.rows.resize(static_cast<std::size_t>(c.equations));
    for (int i = 0; i < c.equations; ++i) system.rows[static_cast<std::size_t>(i)] = {{i, 1.0}};
    system.loads.assign(static_cast<std::size_t>(c.equations), 1);
    system.unknowns.assign(static_cast<std::size_t>(c.equations), 0);
    system.prescribed.assign(static_cast<std::size_t>(c.equations), 0);
    PhaseTimer timer;
    // The first call measures the loads; call k the residual after k - 1 iterations.
    const auto hovering = [hover = c.hover](long call) { return call <= hover ? 1.0 : 1e-12; };
    SolveGrowing growing(timer, hovering);
    SolveScripted scripted(timer, hovering);
    SolveScripted& solver = c.growing ? growing : scripted;
    LoadSystem(solver, system, 2);
    solver.PrepareSystem();
    EXPECT_EQ(solver.SolveState(1, nullptr, 0), c.failed);
    EXPECT_EQ(solver.Model.IterationCount, c.iterations);
    EXPECT_FALSE(solver.Model.NotConverging);
    EXPECT_EQ(timer.Laps.size(), 2u);
  }
}

TEST(SolveIterativeConjugategradient, StorageWithoutAssemblyIsRefused) {
  SymmetricSystem system = FromDense({{2}});
  SolveIterativeConjugategradientCpu<double> solver(SolveContext<double>{});
  LoadSystem(solver, system, 2);
  solver.Model.MatrixStorage = MatrixStorageUnassembled;
  try {
    solver.PrepareSystem();
    FAIL() << "no error";
  } catch (const Error<std::string>& error) {
    EXPECT_EQ(error.code, ErrorCodeInternal);
    EXPECT_EQ(error.message, "Error en análisis: Solver no implementado");
  }
}

// The shared pool's thread count for one scope.
class PoolThreads {
 public:
  explicit PoolThreads(int threads) : before_(WorkerPool::Shared().Threads()) { WorkerPool::Shared().SetThreads(threads); }
  ~PoolThreads() { WorkerPool::Shared().SetThreads(before_); }
  PoolThreads(const PoolThreads&) = delete;
  PoolThreads& operator=(const PoolThreads&) = delete;

 private:
  int before_;
};

// The sums are split into fixed pieces added in order: a system of several pieces gives the same
// bits and the same iteration count with one thread as with many.
TEST(SolveIterativeConjugategradient, SameBitsWhateverTheThreadCount) {
  const SymmetricSystem grid = GridLaplacian(130);
  ASSERT_GE(grid.size, static_cast<int>(ParallelEntries));
  std::vector<double> reference;
  int referenceIterations = 0;
  for (int threads : {1, 3, 8}) {
    const PoolThreads scope(threads);
    IterativeRun run(grid);
    ASSERT_FALSE(run.Solve());
    if (threads == 1) {
      reference = run.solver.Unknowns;
      referenceIterations = run.solver.Model.IterationCount;
      EXPECT_LT(RelativeDifference(reference, grid.solution), 1e-7);
      continue;
    }
    EXPECT_EQ(run.solver.Model.IterationCount, referenceIterations) << threads << " threads";
    EXPECT_EQ(run.solver.Unknowns, reference) << threads << " threads";
  }
}

// Rows of many lengths, taken several at a time and one by one: each entry of q = A d and of
// r -= A x is the plain sum of its row in storage order, bit for bit.
TEST(SolveIterativeConjugategradient, StoredProductsAddEveryRowInStorageOrder) {
  const int n = 23;
  std::vector<std::vector<double>> dense(n, std::vector<double>(n, 0));
  for (int i = 0; i < n; ++i) {
    dense[i][i] = 20 + std::sin(1.0 + i);
    for (int j = 0; j < i; ++j)
      if ((7 * i + 3 * j) % 5 < 2 || j == i - 1) dense[i][j] = dense[j][i] = std::cos(0.3 * i + 1.7 * j);
  }
  IterativeRun run(FromDense(dense));
  auto& solver = run.solver;
  solver.Setup(1, nullptr);
  for (int i = 0; i < n; ++i) {
    solver.Direction[i] = std::sin(0.7 * i + 0.1);
    solver.Solution[i] = std::cos(0.9 * i + 0.2);
  }
  const MatrixCsr<double>& a = solver.Matrix;
  const auto plain = [&](int i, const std::vector<double>& v) {
    double sum = 0;
    for (std::uint64_t k = a.RowStart[i]; k < a.RowStart[i + 1]; ++k) sum += a.Values[k] * v[a.Columns[k]];
    return sum;
  };
  solver.MultiplyDirection();
  const std::vector<double> residual = solver.Residual;
  solver.SubtractProduct();
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(solver.Product[i], plain(i, solver.Direction)) << "row " << i;
    EXPECT_EQ(solver.Residual[i], residual[i] - plain(i, solver.Solution)) << "row " << i;
  }
}

// The product leaves d q and the update of x and r the two sums of squares of the new r for the
// dot products asked next; whatever changes their vectors makes them be formed again. Within one
// piece every sum is that of a plain loop, bit for bit.
TEST(SolveIterativeConjugategradient, KeptSumsFollowTheirVectors) {
  const SymmetricSystem grid = GridLaplacian(12);
  IterativeRun run(grid);
  auto& solver = run.solver;
  const auto plain = [&](auto term) {
    double sum = 0;
    for (std::size_t i = 0; i < solver.Residual.size(); ++i) sum += term(i);
    return sum;
  };
  const auto dq = [&](std::size_t i) { return solver.Product[i] * solver.Direction[i]; };
  const auto rr = [&](std::size_t i) { return solver.Residual[i] * solver.Residual[i]; };
  const auto mrr = [&](std::size_t i) { return solver.InverseDiagonal[i] * solver.Residual[i] * solver.Residual[i]; };
  solver.Setup(1, nullptr);
  solver.SubtractProduct();
  EXPECT_EQ(solver.ResidualNorm(), std::sqrt(plain(rr)));
  solver.UpdateDirection(0);
  solver.MultiplyDirection();
  EXPECT_EQ(solver.DotDirectionProduct(), plain(dq));
  solver.UpdateSolution(0.25);
  EXPECT_EQ(solver.ResidualNorm(), std::sqrt(plain(rr)));
  EXPECT_EQ(solver.DotResidualPreconditioned(), plain(mrr));
  solver.UpdateDirection(0.5);
  EXPECT_EQ(solver.DotDirectionProduct(), plain(dq));
  solver.SubtractProduct();
  EXPECT_EQ(solver.ResidualNorm(), std::sqrt(plain(rr)));
  EXPECT_EQ(solver.DotResidualPreconditioned(), plain(mrr));
  // A new set-up forgets the sums of the last iteration.
  solver.UpdateSolution(0.25);
  solver.Setup(1, nullptr);
  EXPECT_EQ(solver.ResidualNorm(), std::sqrt(plain(rr)));
}

// A column beyond the equations is found once, at the set-up, before any product reads it.
TEST(SolveIterativeConjugategradient, ColumnBeyondTheEquationsIsRefusedAtTheSetup) {
  SymmetricSystem system = FromDense({{2, 1}, {1, 2}});
  system.loads = {1, 1};
  IterativeRun run(system);
  run.solver.Matrix.Columns[1] = 2;
  EXPECT_THROW(run.Solve(), std::out_of_range);
}

// A plane frame of axis-parallel bars long enough for the pool, its base fixed, its element
// matrices made; braced, with a link across every bay between its bars (elements of two sizes
// in turn).
void BuildFrameForThePool(testing::BarModel& model, bool braced = false) {
  const int columns = 80, storeys = 70;
  std::vector<Node<double>*> nodes;
  for (int k = 0; k < storeys; ++k)
    for (int i = 0; i < columns; ++i) nodes.push_back(model.AddNode({1.0 * i, 1.0 * k}));
  for (int k = 0; k < storeys; ++k)
    for (int i = 0; i < columns; ++i) {
      Node<double>* node = nodes[static_cast<std::size_t>(k * columns + i)];
      if (i + 1 < columns) model.AddFrame(node, nodes[static_cast<std::size_t>(k * columns + i + 1)], {0.01, 1e-4});
      if (k + 1 < storeys) model.AddFrame(node, nodes[static_cast<std::size_t>((k + 1) * columns + i)], {0.01, 1e-4});
      if (braced && i + 1 < columns && k + 1 < storeys)
        model.AddLink(node, nodes[static_cast<std::size_t>((k + 1) * columns + i + 1)], 0.005);
      if (k == 0) model.Fix(node, 0, {0, 1, 2});
    }
  model.fem.Iterative = 1;
  model.Prepare();
  model.ComputeElementMatrices();
}

// The products formed from the element matrices give the bits of every full element row summed
// in local order over its free columns, for the elements with prescribed DOFs too and for
// elements of a size without a kernel of its own (the links): q = A d adds them from 0, r -= A x
// takes them from r. Half the terms of an axis-parallel bar are exact zeros.
TEST(SolveIterativeConjugategradient, ProductWithoutAssemblyGivesTheBitsOfTheFullElementRows) {
  for (const bool braced : {false, true}) {
    SCOPED_TRACE(braced ? "braced" : "bars only");
    testing::BarModel model(2, 2);
    BuildFrameForThePool(model, braced);
    model.fem.MatrixStorage = MatrixStorageUnassembled;
    const auto n = static_cast<std::size_t>(model.fem.DofCount);
    SolveIterativeConjugategradientElements<double> solver(
        {.DofCount = model.fem.DofCount, .MatrixStorage = MatrixStorageUnassembled}, model.fem);
    model.fem.AssembleLoads(1, solver.Loads, solver.Unknowns, solver.Prescribed, false);
    solver.PrepareSystem();
    solver.Setup(1, nullptr);
    for (std::size_t i = 0; i < n; ++i) solver.Direction[i] = solver.Prescribed[i] ? 0.0 : std::sin(0.37 * i);
    solver.MultiplyDirection();
    for (std::size_t i = 0; i < n; ++i) solver.Solution[i] = solver.Direction[i];
    const std::vector<double> residual = solver.Residual;
    solver.SubtractProduct();

    std::size_t zeros = 0, terms = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (solver.Prescribed[i]) continue;
      double expected = 0, subtracted = residual[i];
      for (std::size_t p = 0; p < solver.DofElements[i].size(); ++p) {
        const auto element = static_cast<std::size_t>(solver.DofElements[i][p]);
        const std::vector<int>& dofs = solver.ElementDofs[element];
        const double* row = solver.ElementMatrixOf[element]->data() + solver.DofLocals[i][p] * dofs.size();
        double sum = 0;
        for (std::size_t k = 0; k < dofs.size(); ++k) {
          if (dofs[k] < 0) continue;
          sum += row[k] * solver.Direction[static_cast<std::size_t>(dofs[k])];
          zeros += row[k] == 0 ? 1 : 0;
          ++terms;
        }
        expected += model.fem.DensityFactor(*model.fem.Elements[element]) * sum;
        subtracted -= model.fem.DensityFactor(*model.fem.Elements[element]) * sum;
      }
      ASSERT_EQ(solver.Product[i], expected) << i;
      ASSERT_EQ(solver.Residual[i], subtracted) << i;
    }
    EXPECT_GT(zeros, terms / 3);
  }
}

// The stored product and the one formed from the element matrices give the same bits with one
// thread as with many, and agree with each other.
TEST(SolveIterativeConjugategradient, ProductsOfAFrameWhateverTheThreadCount) {
  testing::BarModel model(2, 2);
  BuildFrameForThePool(model);
  const auto n = static_cast<std::size_t>(model.fem.DofCount);
  ASSERT_GE(n, ParallelEntries);

  // q = A d and d q for a direction that is 0 at the prescribed equations.
  const auto product = [&](SolveIterativeConjugategradientCpu<double>& solver) {
    model.fem.AssembleStiffness(solver.Matrix, false, nullptr);
    model.fem.AssembleLoads(1, solver.Loads, solver.Unknowns, solver.Prescribed, false);
    solver.PrepareSystem();
    solver.Setup(1, nullptr);
    for (std::size_t i = 0; i < n; ++i) solver.Direction[i] = solver.Prescribed[i] ? 0.0 : std::sin(0.37 * i);
    solver.MultiplyDirection();
    return std::make_pair(solver.Product, solver.DotDirectionProduct());
  };
  std::vector<double> stored;
  for (MatrixStorageKind storage : {MatrixStorageSparse, MatrixStorageUnassembled}) {
    model.fem.MatrixStorage = storage;
    const SolveContext<double> context{.DofCount = model.fem.DofCount, .MatrixStorage = storage};
    std::pair<std::vector<double>, double> one, many;
    {
      const PoolThreads scope(1);
      SolveIterativeConjugategradientElements<double> elements(context, model.fem);
      SolveIterativeConjugategradientCpu<double> rows(context);
      one = product(storage == MatrixStorageSparse ? rows : elements);
    }
    {
      const PoolThreads scope(6);
      SolveIterativeConjugategradientElements<double> elements(context, model.fem);
      SolveIterativeConjugategradientCpu<double> rows(context);
      many = product(storage == MatrixStorageSparse ? rows : elements);
    }
    EXPECT_EQ(many.first, one.first) << "storage " << storage;
    EXPECT_EQ(many.second, one.second) << "storage " << storage;
    if (storage == MatrixStorageSparse) {
      stored = one.first;
      continue;
    }
    double largest = 0;
    for (double v : stored) largest = std::max(largest, std::fabs(v));
    ASSERT_GT(largest, 0);
    for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(one.first[i], stored[i], 1e-12 * largest) << i;
  }
}

TEST(SolveIterativeConjugategradient, MemoryCountsTheWorkArrays) {
  const SymmetricSystem grid = GridLaplacian(5);
  IterativeRun run(grid);
  const std::uint64_t before = run.solver.MemoryBytes();
  ASSERT_FALSE(run.Solve());
  EXPECT_GE(run.solver.MemoryBytes(), before + 5 * grid.size * sizeof(double));
}

}  // namespace
}  // namespace talu
