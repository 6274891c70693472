// What bounds the direct solver, measured on the generated space frame and solid blocks:
// - Ordering: the factorisation flops and stored entries of the profile at TALU's own
//   renumbering, beside CHOLMOD's analysis of the same matrix ordered by AMD and by METIS, and at
//   TALU's order without the zeros inside the profile.
// - Supernodal: the profile Cholesky on one thread beside CHOLMOD's supernodal factorisation at the
//   same ordering, on one thread of OpenBLAS, both rated by the profile's flop count.
// - Dgemm: OpenBLAS's matrix product on one thread, the rate a dense kernel reaches on this core.
// OpenBLAS is set to one thread here; run with OMP_THREAD_LIMIT=1 so that CHOLMOD's OpenMP keeps to
// one as well. The label says how it ran.
#include <benchmark/benchmark.h>
#include <cholmod.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "BenchCholesky.h"
#include "BenchModels.h"
#include "analysis/SolveDirectCholesky.h"
#include "base/WorkerPool.h"

// OpenBLAS's C interface (no header of it is installed): column-major, no transposition.
extern "C" void cblas_dgemm(int order, int transposeA, int transposeB, int m, int n, int k, double alpha,
                            const double* a, int lda, const double* b, int ldb, double beta, double* c, int ldc);

using namespace talu;
using talu::bench::Block;
using talu::bench::Builder;
using talu::bench::CholeskyFlops;
using talu::bench::CholmodSetting;
using talu::bench::Frame;
using talu::bench::Seconds;

namespace {

// The direct solver's system of the model's first load state, assembled in TALU's own numbering.
struct ProfileSystem {
  explicit ProfileSystem(Fem<double>& model) : Solver(Context(model)) {
    model.AssembleStiffness(Solver.Matrix, false, nullptr);
    model.AssembleLoads(1, Solver.Loads, Solver.Unknowns, Solver.Prescribed, false);
    Loads = Solver.Loads;
    Start = Solver.Unknowns;
    Solver.PrepareSystem();
    Flops = CholeskyFlops(Solver.Profile, Solver.Prescribed);
  }
  // The model set to the direct solver on the profile, and that solver's context.
  static SolveContext<double> Context(Fem<double>& model) {
    model.Iterative = 0;
    model.MatrixStorage = MatrixStorageProfile;
    SolveContext<double> context;
    context.DofCount = model.DofCount;
    context.MatrixStorage = model.MatrixStorage;
    return context;
  }
  // The right-hand side of the system with its prescribed equations as rows of the identity.
  std::vector<double> RightHandSide() const {
    std::vector<double> b(Loads.size());
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = Solver.Prescribed[i] != 0 ? Start[i] : Loads[i];
    return b;
  }
  // Factorises the profile afresh on the pool's threads; the seconds of the factorisation alone,
  // or a negative number when it fails.
  double Factorise() {
    Solver.Loads = Loads;
    Solver.Unknowns = Start;
    Solver.PrepareSystem();
    double estimate = 0;
    bool failed = false;
    const double seconds = Seconds([&] {
      failed = FactorizeCholeskyProfile(0, 1, Solver.Profile, Solver.Loads, Solver.Unknowns, Solver.Prescribed, 1e12,
                                        true, false, estimate, nullptr);
    });
    return failed ? -1 : seconds;
  }
  // The solution with the factor in place; false when it fails.
  bool Substitute() {
    double estimate = 0;
    return !FactorizeCholeskyProfile(0, 1, Solver.Profile, Solver.Loads, Solver.Unknowns, Solver.Prescribed, 1e12,
                                     false, true, estimate, nullptr);
  }

  SolveDirectCholesky<double> Solver;
  std::vector<double> Loads, Start;
  double Flops = 0;
};

// The same system in CHOLMOD, with its workspace and one factor, freed together. A prescribed
// equation is a row and column of the identity there (the models prescribe zeros only).
class CholmodSystem {
 public:
  explicit CholmodSystem(const ProfileSystem& system) {
    cholmod_start(&common_);
    const MatrixCsr<double>& rows = system.Solver.Matrix;
    const std::vector<char>& prescribed = system.Solver.Prescribed;
    const auto kept = [&](int i, std::uint64_t p) {
      const auto j = static_cast<int>(rows.Columns[p]);
      return j < i ? prescribed[i] == 0 && prescribed[j] == 0 : j == i;
    };
    std::size_t terms = 0;
    for (int i = 0; i < rows.RowCount; ++i)
      for (std::uint64_t p = rows.RowStart[i]; p < rows.RowStart[i] + rows.RowFill[i]; ++p) terms += kept(i, p);
    // Row i's terms left of the diagonal are column i's above it: the upper triangle, by columns.
    const auto n = static_cast<std::size_t>(rows.RowCount);
    matrix_ = cholmod_allocate_sparse(n, n, terms, 1, 1, 1, CHOLMOD_REAL, &common_);
    auto* starts = static_cast<int*>(matrix_->p);
    auto* indices = static_cast<int*>(matrix_->i);
    auto* values = static_cast<double*>(matrix_->x);
    int at = 0;
    for (int i = 0; i < rows.RowCount; ++i) {
      starts[i] = at;
      for (std::uint64_t p = rows.RowStart[i]; p < rows.RowStart[i] + rows.RowFill[i]; ++p)
        if (kept(i, p)) {
          indices[at] = static_cast<int>(rows.Columns[p]);
          values[at++] = prescribed[i] != 0 ? 1.0 : rows.Values[p];
        }
    }
    starts[rows.RowCount] = at;
  }
  ~CholmodSystem() {
    cholmod_free_factor(&factor_, &common_);
    cholmod_free_sparse(&matrix_, &common_);
    cholmod_finish(&common_);
  }
  CholmodSystem(const CholmodSystem&) = delete;
  CholmodSystem& operator=(const CholmodSystem&) = delete;

  // Orders and analyses the matrix by the one given method, CHOLMOD_GIVEN taking TALU's own order
  // (the matrix is already in it) unchanged, without a postorder. False unless CHOLMOD ran that
  // very method and succeeded.
  bool Analyse(int ordering, bool supernodal) {
    cholmod_free_factor(&factor_, &common_);
    common_.nmethods = 1;
    common_.method[0].ordering = ordering;
    common_.postorder = ordering != CHOLMOD_GIVEN;
    common_.supernodal = supernodal ? CHOLMOD_SUPERNODAL : CHOLMOD_SIMPLICIAL;
    std::vector<int> identity;
    if (ordering == CHOLMOD_GIVEN) {
      identity.resize(matrix_->nrow);
      std::iota(identity.begin(), identity.end(), 0);
    }
    factor_ = cholmod_analyze_p(matrix_, identity.empty() ? nullptr : identity.data(), nullptr, 0, &common_);
    return factor_ != nullptr && common_.status == CHOLMOD_OK && common_.selected == 0 && factor_->ordering == ordering;
  }
  // The flops of the analysed order counted as the profile counts its own, twice the
  // multiply-adds: CHOLMOD counts the square of every column's entries, one more per entry.
  double Flops() const { return common_.method[0].fl - common_.method[0].lnz; }
  // Entries of the factor, its diagonal included, as the profile counts its own.
  double Entries() const { return common_.method[0].lnz; }
  std::size_t Supernodes() const { return factor_->is_super ? factor_->nsuper : 0; }

  // The numeric factorisation of the analysed matrix; false unless it is whole.
  bool Factorise() {
    return cholmod_factorize(matrix_, factor_, &common_) != 0 && common_.status == CHOLMOD_OK &&
           factor_->minor == factor_->n;
  }
  std::vector<double> Solve(const std::vector<double>& b) {
    cholmod_dense* right = cholmod_allocate_dense(b.size(), 1, b.size(), CHOLMOD_REAL, &common_);
    std::copy(b.begin(), b.end(), static_cast<double*>(right->x));
    cholmod_dense* solution = cholmod_solve(CHOLMOD_A, factor_, right, &common_);
    const auto* x = static_cast<const double*>(solution->x);
    std::vector<double> result(x, x + b.size());
    cholmod_free_dense(&solution, &common_);
    cholmod_free_dense(&right, &common_);
    return result;
  }

 private:
  cholmod_common common_{};
  cholmod_sparse* matrix_ = nullptr;
  cholmod_factor* factor_ = nullptr;
};

// Largest difference between the two solutions, relative to the largest value.
double RelativeDifference(const std::vector<double>& a, const std::vector<double>& b) {
  double difference = 0, largest = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    difference = std::max(difference, std::abs(a[i] - b[i]));
    largest = std::max(largest, std::abs(a[i]));
  }
  return largest > 0 ? difference / largest : difference;
}

const char* OrderingName(int ordering) {
  switch (ordering) {
    case CHOLMOD_AMD: return "amd";
    case CHOLMOD_METIS: return "metis";
    default: return "nonzero";
  }
}

// The profile's flops and entries at TALU's renumbering against CHOLMOD's orderings of the same
// matrix: AMD, METIS, and TALU's order itself ("nonzero": the same order without the zeros the
// profile stores inside it). Also the seconds of each of CHOLMOD's orderings with its analysis.
void Ordering(benchmark::State& state, Builder build, int variant) {
  const auto model = build(variant, state.range(0));
  const ProfileSystem system(*model);
  CholmodSystem reference(system);
  const double entries = static_cast<double>(system.Solver.Profile.Values.size());
  for (auto _ : state) {
    double total = 0;
    for (int ordering : {CHOLMOD_AMD, CHOLMOD_METIS, CHOLMOD_GIVEN}) {
      bool ran = false;
      const double seconds = Seconds([&] { ran = reference.Analyse(ordering, false); });
      const std::string name = OrderingName(ordering);
      if (!ran) {
        state.SkipWithError(("CHOLMOD did not analyse with " + name).c_str());
        break;
      }
      state.counters["GFLOP_" + name] = reference.Flops() / 1e9;
      state.counters["entries_" + name] = reference.Entries();
      state.counters["profile/" + name] = system.Flops / reference.Flops();
      state.counters["entries_profile/" + name] = entries / reference.Entries();
      if (ordering != CHOLMOD_GIVEN) state.counters[name + "_s"] = seconds;
      total += seconds;
    }
    state.SetIterationTime(total);
  }
  state.counters["dof"] = model->DofCount;
  state.counters["GFLOP_profile"] = system.Flops / 1e9;
  state.counters["entries_profile"] = entries;
}

// The profile Cholesky with the widest kernel this processor runs and CHOLMOD's supernodal
// factorisation at the same ordering, each on one thread, alternately: the fastest of each (the
// machine is shared) in seconds and in GFLOP/s by the profile's own count, so that the rates
// compare times of the same work; also CHOLMOD's rate by its own count (the nonzeros of the
// factor alone, without the zeros of its amalgamated supernodes). Both solutions must agree.
void Supernodal(benchmark::State& state, Builder build, int variant) {
  const int threads = WorkerPool::Shared().Threads();
  WorkerPool::Shared().SetThreads(1);
  openblas_set_num_threads(1);
  const auto model = build(variant, state.range(0));
  ProfileSystem system(*model);
  CholmodSystem reference(system);
  bool failed = false;
  const double analysis = Seconds([&] { failed = !reference.Analyse(CHOLMOD_GIVEN, true); });
  if (failed) state.SkipWithError("CHOLMOD did not analyse TALU's order");
  double talu = 1e300, cholmod = 1e300;
  for (auto _ : state) {
    const double t = system.Factorise();
    const double c = Seconds([&] { failed = !reference.Factorise(); });
    if (t < 0 || failed) {
      state.SkipWithError("a factorisation failed");
      failed = true;
      break;
    }
    talu = std::min(talu, t);
    cholmod = std::min(cholmod, c);
    state.SetIterationTime(t + c);
  }
  WorkerPool::Shared().SetThreads(threads);
  if (failed) return;
  if (!system.Substitute()) {
    state.SkipWithError("the profile's substitutions failed");
    return;
  }
  const double difference = RelativeDifference(system.Solver.Unknowns, reference.Solve(system.RightHandSide()));
  // Both solutions are exact to round-off on these models: a larger difference is a wrong factor.
  if (difference > 1e-6) state.SkipWithError("the solutions of TALU and CHOLMOD differ");
  state.SetLabel(std::string("kernel ") + CholeskyKernelName(CholeskyKernelInUse()) + ", 1 thread; " +
                 CholmodSetting());
  state.counters["dof"] = model->DofCount;
  state.counters["GFLOP"] = system.Flops / 1e9;
  state.counters["GFLOP_nonzero"] = reference.Flops() / 1e9;
  state.counters["supernodes"] = static_cast<double>(reference.Supernodes());
  state.counters["talu_s"] = talu;
  state.counters["cholmod_s"] = cholmod;
  state.counters["analysis_s"] = analysis;
  state.counters["talu_GFLOP/s"] = system.Flops / talu / 1e9;
  state.counters["cholmod_GFLOP/s"] = system.Flops / cholmod / 1e9;
  state.counters["cholmod_nonzero_GFLOP/s"] = reference.Flops() / cholmod / 1e9;
  state.counters["talu/cholmod"] = talu / cholmod;
  state.counters["difference"] = difference;
}

// C = A B on one OpenBLAS thread, A of range(0) rows and columns and B of range(1) columns: the
// fastest product in GFLOP/s (the machine is shared), and the mean. Square, and in the shape of the
// profile kernel's updates, where every row a block of pivots reaches takes the sums of each of
// them over about a half bandwidth of columns.
void Dgemm(benchmark::State& state) {
  openblas_set_num_threads(1);
  const auto n = static_cast<int>(state.range(0)), columns = static_cast<int>(state.range(1));
  const auto square = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  const auto wide = static_cast<std::size_t>(n) * static_cast<std::size_t>(columns);
  std::vector<double> a(square), b(wide), c(wide);
  for (std::size_t i = 0; i < square; ++i) a[i] = std::sin(0.37 * static_cast<double>(i));
  for (std::size_t i = 0; i < wide; ++i) b[i] = std::cos(0.61 * static_cast<double>(i));
  constexpr int columnMajor = 102, noTranspose = 111;
  double fastest = 1e300, total = 0;
  for (auto _ : state) {
    const double t = Seconds([&] {
      cblas_dgemm(columnMajor, noTranspose, noTranspose, n, columns, n, 1.0, a.data(), n, b.data(), n, 0.0,
                  c.data(), n);
    });
    benchmark::DoNotOptimize(c.data());
    fastest = std::min(fastest, t);
    total += t;
    state.SetIterationTime(t);
  }
  const double flops = 2.0 * n * n * static_cast<double>(columns);
  state.SetLabel(std::string(openblas_get_config()) + ", " + std::to_string(openblas_get_num_threads()) +
                 " BLAS threads");
  state.counters["GFLOP/s"] = flops / fastest / 1e9;
  state.counters["GFLOP/s_mean"] = flops * static_cast<double>(state.iterations()) / total / 1e9;
}

}  // namespace

// The quadratic block at 3 10^4 degrees of freedom, the rest at 10^5, as in the direct solver's
// own benchmark.
BENCHMARK_CAPTURE(Ordering, space, Frame, 3)->Arg(100000)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(Ordering, block, Block, 1)->Arg(100000)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(Ordering, block_quadratic, Block, 2)->Arg(30000)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(Supernodal, space, Frame, 3)->Arg(100000)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Supernodal, block, Block, 1)->Arg(100000)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Supernodal, block_quadratic, Block, 2)
    ->Arg(30000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kSecond);
// Square products near the sizes of the kernel's blocks of rows; then its updates' shape at the half
// bandwidths of the models above (about 1,000 to 1,600), for its own block of 16 pivots and for
// wider ones.
BENCHMARK(Dgemm)
    ->Args({128, 128})
    ->Args({256, 256})
    ->Args({512, 512})
    ->Args({1024, 1024})
    ->ArgsProduct({{1024}, {16, 32, 64, 128}})
    ->Args({2048, 16})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
