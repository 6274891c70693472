// Numbering, assembly, profile Cholesky and conjugate gradients on generated plane and space
// frames of 10^3 to 10^6 degrees of freedom and on solid blocks of hexahedra, beside Eigen's
// SimplicialLLT and ConjugateGradient and CHOLMOD's supernodal Cholesky on the same matrices. The
// phase times, the profile before and after renumbering, the peak memory and the ratios TALU time
// / reference time are benchmark counters.
//
// Memory is counted by this program's own operator new: the bytes in use, and their peak, as
// the allocator reports them (malloc_usable_size). Eigen and CHOLMOD allocate with malloc and are
// not counted.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <Eigen/CholmodSupport>
#include <Eigen/IterativeLinearSolvers>
#include <Eigen/SparseCholesky>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "../tests/analysis/AnalysisModelFixture.h"
#include "BenchCholesky.h"
#include "BenchModels.h"
#include "BenchPlainIteration.h"
#include "StreamTriad.h"
#include "analysis/AnalysisStaticLineal.h"
#include "analysis/ElementProducts.h"
#include "analysis/SolveDirectCholesky.h"
#include "analysis/SolveIterativeConjugategradient.h"
#include "base/Error.h"
#include "base/WorkerPool.h"

namespace {

std::atomic<std::size_t> bytesInUse{0};
std::atomic<std::size_t> bytesPeak{0};

void* CountAllocation(void* pointer) {
  if (pointer == nullptr) return nullptr;
  const std::size_t now = bytesInUse.fetch_add(malloc_usable_size(pointer), std::memory_order_relaxed) +
                          malloc_usable_size(pointer);
  std::size_t peak = bytesPeak.load(std::memory_order_relaxed);
  while (now > peak && !bytesPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  return pointer;
}

// Kept out of line: inlined into a delete expression, GCC takes the free for a mismatch.
[[gnu::noinline]] void ReleaseCounted(void* pointer) noexcept {
  if (pointer == nullptr) return;
  bytesInUse.fetch_sub(malloc_usable_size(pointer), std::memory_order_relaxed);
  std::free(pointer);
}

}  // namespace

// The replaceable allocation functions; the over-aligned forms stay the library's (nothing here
// is over-aligned).
void* operator new(std::size_t size) {
  void* pointer = CountAllocation(std::malloc(size == 0 ? 1 : size));
  if (pointer == nullptr) throw std::bad_alloc();
  return pointer;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return CountAllocation(std::malloc(size == 0 ? 1 : size));
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* pointer) noexcept { ReleaseCounted(pointer); }
void operator delete[](void* pointer) noexcept { ReleaseCounted(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { ReleaseCounted(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { ReleaseCounted(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { ReleaseCounted(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { ReleaseCounted(pointer); }

using namespace talu;
using talu::testing::BarModel;
using talu::bench::Block;
using talu::bench::BlockJittered;
using talu::bench::Builder;
using talu::bench::CholeskyFlops;
using talu::bench::CholmodSetting;
using talu::bench::Frame;
using talu::bench::FrameJittered;
using talu::bench::Seconds;

namespace {

// The highest number of bytes in use since construction, above those in use at construction.
class MemoryPeak {
 public:
  MemoryPeak() : base_(bytesInUse.load()) { bytesPeak.store(base_); }
  double BytesAbove() const { return static_cast<double>(bytesPeak.load() - base_); }

 private:
  std::size_t base_;
};

// Stored entries and half bandwidth of the profile that a lower-triangle matrix gives.
struct ProfileShape {
  double Entries = 0;
  double HalfBandwidth = 0;
};

ProfileShape ShapeOf(const MatrixCsr<double>& lower) {
  ProfileShape shape;
  for (int i = 0; i < lower.RowCount; ++i) {
    if (lower.RowFill[i] == 0) continue;
    const double width = static_cast<double>(i) - static_cast<double>(lower.Columns[lower.RowStart[i]]);
    shape.Entries += width + 1;
    shape.HalfBandwidth = std::max(shape.HalfBandwidth, width);
  }
  return shape;
}

// The system as Eigen holds it: a prescribed equation becomes a row and column of the identity,
// with its value on the right, as the conjugate-gradient solver prepares it. The models here
// prescribe zeros only, so no coupling term moves to the right-hand side.
template <int Options>
Eigen::SparseMatrix<double, Options> EigenMatrix(const MatrixCsr<double>& matrix, const std::vector<char>& prescribed,
                                                 bool lowerOnly) {
  std::vector<Eigen::Triplet<double>> terms;
  terms.reserve(matrix.TermCount);
  for (int i = 0; i < matrix.RowCount; ++i)
    for (std::uint64_t p = matrix.RowStart[i]; p < matrix.RowStart[i] + matrix.RowFill[i]; ++p) {
      const auto j = static_cast<int>(matrix.Columns[p]);
      if (lowerOnly && j > i) continue;
      if (prescribed[i] != 0 || prescribed[j] != 0) {
        if (i == j) terms.emplace_back(i, i, 1.0);
      } else {
        terms.emplace_back(i, j, matrix.Values[p]);
      }
    }
  Eigen::SparseMatrix<double, Options> result(matrix.RowCount, matrix.RowCount);
  result.setFromTriplets(terms.begin(), terms.end());
  return result;
}

Eigen::VectorXd EigenRightHandSide(const Solve<double>& solver) {
  Eigen::VectorXd b(static_cast<Eigen::Index>(solver.Loads.size()));
  for (std::size_t i = 0; i < solver.Loads.size(); ++i)
    b[static_cast<Eigen::Index>(i)] = solver.Prescribed[i] != 0 ? solver.Unknowns[i] : solver.Loads[i];
  return b;
}

// Largest difference between the two solutions, relative to the largest value.
double RelativeDifference(const std::vector<double>& talu, const Eigen::VectorXd& eigen) {
  double difference = 0;
  double largest = 0;
  for (std::size_t i = 0; i < talu.size(); ++i) {
    difference = std::max(difference, std::abs(talu[i] - eigen[static_cast<Eigen::Index>(i)]));
    largest = std::max(largest, std::abs(talu[i]));
  }
  return largest > 0 ? difference / largest : difference;
}

// Both solvers stop well below this: a larger difference is a wrong solution, not round-off.
void CheckAgreement(benchmark::State& state, double difference) {
  if (difference > 1e-6) state.SkipWithError("the solutions of TALU and Eigen differ");
}

SolveContext<double> ContextOf(const Fem<double>& model) {
  SolveContext<double> context;
  context.DofCount = model.DofCount;
  context.MatrixStorage = model.MatrixStorage;
  return context;
}

void Select(Fem<double>& model, bool iterative) {
  model.Iterative = iterative ? 1 : 0;
  model.MatrixStorage = iterative ? MatrixStorageSparse : MatrixStorageProfile;
}

benchmark::Counter Average(double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); }
benchmark::Counter Bytes(double bytes) {
  return benchmark::Counter(bytes, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

// Renumbering and assembly into the profile's lower triangle: their times, the profile and half
// bandwidth in the list order and renumbered, and the memory the two steps take.
void NumberingAssembly(benchmark::State& state, Builder build, int variant) {
  const double modelBytes = static_cast<double>(bytesInUse.load());
  const auto model = build(variant, state.range(0));
  Select(*model, false);
  MatrixCsr<double> natural;
  model->AssembleStiffness(natural, true, nullptr);
  const ProfileShape before = ShapeOf(natural);
  natural = MatrixCsr<double>();
  const double builtBytes = static_cast<double>(bytesInUse.load()) - modelBytes;

  double numbering = 0, assembly = 0, peak = 0;
  MatrixCsr<double> matrix;
  for (auto _ : state) {
    matrix = MatrixCsr<double>();
    const MemoryPeak memory;
    const double n = Seconds([&] { model->NumberDofs(nullptr, true); });
    const double a = Seconds([&] { model->AssembleStiffness(matrix, false, nullptr); });
    peak = std::max(peak, memory.BytesAbove());
    numbering += n;
    assembly += a;
    state.SetIterationTime(n + a);
  }
  const ProfileShape after = ShapeOf(matrix);
  state.counters["dof"] = model->DofCount;
  state.counters["numbering_s"] = Average(numbering);
  state.counters["assembly_s"] = Average(assembly);
  state.counters["terms"] = static_cast<double>(matrix.TermCount);
  state.counters["profile_list"] = before.Entries;
  state.counters["profile"] = after.Entries;
  state.counters["reduction"] = before.Entries / after.Entries;
  state.counters["band_list"] = before.HalfBandwidth;
  state.counters["band"] = after.HalfBandwidth;
  state.counters["model_B"] = Bytes(builtBytes);
  state.counters["peak_B"] = Bytes(peak);
}

// Profile Cholesky of the assembled system with the kernel of range(1): the copy into the profile,
// the factorisation (also in GFLOP/s) and the substitutions. With the kernel this processor picks
// by itself, also SimplicialLLT and CHOLMOD's supernodal Cholesky (each with its ordering, analysis,
// factorisation and solution) on the same matrix. On a pool of several threads each iteration also
// factorises the system on one thread first, so that the threads' gain ("gain": the fastest
// one-thread factorisation's time over the fastest threaded one's) compares two factorisations
// moments apart, not two runs minutes apart on a shared machine.
void Cholesky(benchmark::State& state, Builder build, int variant) {
  const auto kernel = static_cast<CholeskyKernel>(state.range(1));
  const CholeskyKernel widest = CholeskyKernelInUse();
  const bool references = kernel == widest;
  UseCholeskyKernel(kernel);
  const auto model = build(variant, state.range(0));
  Select(*model, false);
  double copy = 0, factorisation = 0, solution = 0, reference = 0, supernodal = 0, peak = 0, difference = 0,
         entries = 0, flops = 0, fastest = 0, fastestAlone = 0;
  const int threads = WorkerPool::Shared().Threads();
  const auto assemble = [&](SolveDirectCholesky<double>& solver) {
    model->AssembleStiffness(solver.Matrix, false, nullptr);
    model->AssembleLoads(1, solver.Loads, solver.Unknowns, solver.Prescribed, false);
  };
  // Seconds of the factorisation alone; `failed` says whether it failed.
  const auto factorise = [](SolveDirectCholesky<double>& solver, bool& failed) {
    double estimate = 0;
    return Seconds([&] {
      failed = FactorizeCholeskyProfile(0, 1, solver.Profile, solver.Loads, solver.Unknowns, solver.Prescribed, 1e12,
                                        true, false, estimate, nullptr);
    });
  };
  for (auto _ : state) {
    bool failed = false;
    if (threads > 1) {
      SolveDirectCholesky<double> alone(ContextOf(*model));
      assemble(alone);
      alone.PrepareSystem();
      WorkerPool::Shared().SetThreads(1);
      const double f = factorise(alone, failed);
      WorkerPool::Shared().SetThreads(threads);
      if (failed) {
        state.SkipWithError("the profile Cholesky failed on one thread");
        break;
      }
      fastestAlone = fastestAlone > 0 ? std::min(fastestAlone, f) : f;
    }
    const MemoryPeak memory;
    SolveDirectCholesky<double> solver(ContextOf(*model));
    assemble(solver);
    const Eigen::VectorXd b = EigenRightHandSide(solver);
    double estimate = 0;
    const double c = Seconds([&] { solver.PrepareSystem(); });
    if (flops == 0) flops = CholeskyFlops(solver.Profile, solver.Prescribed);
    const double f = factorise(solver, failed);
    const double s = Seconds([&] {
      failed = failed || FactorizeCholeskyProfile(0, 1, solver.Profile, solver.Loads, solver.Unknowns,
                                                  solver.Prescribed, 1e12, false, true, estimate, nullptr);
    });
    peak = std::max(peak, memory.BytesAbove());
    if (failed) {
      state.SkipWithError("the profile Cholesky failed");
      break;
    }
    entries = static_cast<double>(solver.Profile.Values.size());
    copy += c;
    factorisation += f;
    fastest = fastest > 0 ? std::min(fastest, f) : f;
    solution += s;
    state.SetIterationTime(c + f + s);
    if (!references) continue;

    const auto a = EigenMatrix<Eigen::ColMajor>(solver.Matrix, solver.Prescribed, true);
    Eigen::SimplicialLLT<Eigen::SparseMatrix<double>, Eigen::Lower> llt;
    Eigen::VectorXd x;
    reference += Seconds([&] {
      llt.compute(a);
      x = llt.solve(b);
    });
    if (llt.info() != Eigen::Success) {
      state.SkipWithError("SimplicialLLT failed");
      break;
    }
    difference = std::max(difference, RelativeDifference(solver.Unknowns, x));

    Eigen::CholmodSupernodalLLT<Eigen::SparseMatrix<double>, Eigen::Lower> cholmod;
    supernodal += Seconds([&] {
      cholmod.compute(a);
      x = cholmod.solve(b);
    });
    if (cholmod.info() != Eigen::Success) {
      state.SkipWithError("CHOLMOD failed");
      break;
    }
    difference = std::max(difference, RelativeDifference(solver.Unknowns, x));
  }
  UseCholeskyKernel(widest);
  state.SetLabel(std::string("kernel ") + CholeskyKernelName(kernel) + (references ? "; " + CholmodSetting() : ""));
  state.counters["dof"] = model->DofCount;
  state.counters["threads"] = threads;
  state.counters["copy_s"] = Average(copy);
  state.counters["factor_s"] = Average(factorisation);
  state.counters["GFLOP"] = flops / 1e9;
  // The fastest factorisation, as the machine is shared: the others' time says more of the
  // other programs than of this one. factor_s keeps the mean.
  state.counters["GFLOP/s"] = fastest > 0 ? flops / fastest / 1e9 : 0;
  if (fastestAlone > 0 && fastest > 0) {
    state.counters["GFLOP/s_1"] = flops / fastestAlone / 1e9;
    state.counters["gain"] = fastestAlone / fastest;
  }
  state.counters["solve_s"] = Average(solution);
  state.counters["profile"] = entries;
  state.counters["peak_B"] = Bytes(peak);
  if (!references) return;
  CheckAgreement(state, difference);
  state.counters["llt_s"] = Average(reference);
  state.counters["talu/llt"] = (copy + factorisation + solution) / reference;
  state.counters["cholmod_s"] = Average(supernodal);
  state.counters["talu/cholmod"] = (copy + factorisation + solution) / supernodal;
  state.counters["difference"] = difference;
}

// A solver that also times its iterations alone: from the first dot product, the last step
// before the loop, to the end.
template <class Solver>
class IterationTimed : public Solver {
 public:
  using Solver::Solver;
  double IterationSeconds() const { return std::chrono::duration<double>(end_ - start_).count(); }
  double DotDirectionResidual() const override {
    const double rho = Solver::DotDirectionResidual();
    start_ = std::chrono::steady_clock::now();
    return rho;
  }
  void Finish() override {
    end_ = std::chrono::steady_clock::now();
    Solver::Finish();
  }

 private:
  mutable std::chrono::steady_clock::time_point start_{};
  std::chrono::steady_clock::time_point end_{};
};

// The bytes one product of the stored rows must move at least: every stored term once, a value and
// a 32-bit column (as Eigen keeps them too), the row starts, d read and q written.
double StoredProductBytes(const MatrixCsr<double>& matrix) {
  const double n = matrix.RowCount;
  return 12.0 * static_cast<double>(matrix.TermCount) + 8 * (n + 1) + 8 * n * 2;
}

// The bytes of the vector passes of one iteration beside its product: x += alpha d and r -= alpha q
// with the squares of r read x, d, r, q and M and write x and r; d = beta d + M r reads three
// vectors and writes one.
double VectorPassBytes(int equations) { return 8.0 * equations * (7 + 4); }

// The seconds per iteration of the best of a few solves of a prepared system from the same start,
// the first solve already made, each after a triad that may raise the best triad: on a shared
// machine the load comes and goes, and both bests are taken over the same stretch of time. Every
// solve takes as many iterations.
template <class Solver>
double BestIterationSeconds(Solver& solver, const std::vector<double>& start, benchmark::State& state,
                            double& triad) {
  constexpr int solves = 3;
  const int iterations = std::max(solver.Model.IterationCount, 1);
  double best = solver.IterationSeconds() / iterations;
  for (int again = 1; again < solves; ++again) {
    triad = std::max(triad, talu::bench::TriadBytesPerSecond());
    solver.Unknowns = start;
    if (solver.SolveState(1, nullptr, 0) || std::max(solver.Model.IterationCount, 1) != iterations)
      state.SkipWithError("a repeated solve took another number of iterations");
    best = std::min(best, solver.IterationSeconds() / iterations);
  }
  return best;
}

// Jacobi-preconditioned conjugate gradients on the whole rows and without assembly, beside
// Eigen's ConjugateGradient with its diagonal preconditioner, the same stop ratio and the same
// iteration limit, on the same matrix. Per iteration, with the stored rows and without assembly: the
// times (the best of three solves), the bytes moved per second beside the best triad on every
// thread measured in the same run, and the ratios.
void ConjugateGradient(benchmark::State& state, Builder build, int variant) {
  const auto model = build(variant, state.range(0));
  Select(*model, true);
  double triad = talu::bench::TriadBytesPerSecond();
  double iterating = 0, stored = 0, unassembled = 0, reference = 0, referenceIterating = 0, peak = 0,
         difference = 0, bytes = 0, unassembledBytes = 0;
  int iterations = 0, plainIterations = 0, unassembledIterations = 0;
  Eigen::Index referenceIterations = 0;
  for (auto _ : state) {
    const MemoryPeak memory;
    IterationTimed<SolveIterativeConjugategradientCpu<double>> solver(ContextOf(*model));
    model->AssembleStiffness(solver.Matrix, false, nullptr);
    model->AssembleLoads(1, solver.Loads, solver.Unknowns, solver.Prescribed, false);
    const std::vector<double> start = solver.Unknowns;
    bool failed = false;
    const double t = Seconds([&] {
      solver.PrepareSystem();
      failed = solver.SolveState(1, nullptr, 0);
    });
    peak = std::max(peak, memory.BytesAbove());
    if (failed) {
      state.SkipWithError("the conjugate gradients did not converge");
      break;
    }
    iterations = solver.Model.IterationCount;
    plainIterations = solver.Model.PlainIterations;
    const double storedIteration = BestIterationSeconds(solver, start, state, triad);
    bytes = StoredProductBytes(solver.Matrix) + VectorPassBytes(model->DofCount);

    const auto a = EigenMatrix<Eigen::RowMajor>(solver.Matrix, solver.Prescribed, false);
    const Eigen::VectorXd b = EigenRightHandSide(solver);
    Eigen::ConjugateGradient<Eigen::SparseMatrix<double, Eigen::RowMajor>, Eigen::Lower | Eigen::Upper> cg;
    cg.setTolerance(SolveIterativeConjugategradient<double>::ConvergenceRatio);
    cg.setMaxIterations(SolveIterativeConjugategradient<double>::IterationLimit);
    cg.compute(a);
    Eigen::VectorXd x;
    const double r = Seconds([&] { x = cg.solve(b); });
    if (cg.info() != Eigen::Success) {
      state.SkipWithError("Eigen's ConjugateGradient did not converge");
      break;
    }
    referenceIterations = cg.iterations();
    difference = std::max(difference, RelativeDifference(solver.Unknowns, x));

    model->MatrixStorage = MatrixStorageUnassembled;
    IterationTimed<SolveIterativeConjugategradientElements<double>> free(ContextOf(*model), *model);
    model->AssembleLoads(1, free.Loads, free.Unknowns, free.Prescribed, false);
    const std::vector<double> freeStart = free.Unknowns;
    free.PrepareSystem();
    failed = free.SolveState(1, nullptr, 0);
    if (failed) {
      model->MatrixStorage = MatrixStorageSparse;
      state.SkipWithError("the conjugate gradients without assembly did not converge");
      break;
    }
    unassembledIterations = free.Model.IterationCount;
    const double unassembledIteration = BestIterationSeconds(free, freeStart, state, triad);
    model->MatrixStorage = MatrixStorageSparse;
    unassembledBytes = static_cast<double>(free.ProductBytes()) + VectorPassBytes(model->DofCount);
    difference = std::max(difference, RelativeDifference(free.Unknowns, x));

    iterating += t;
    stored += storedIteration;
    unassembled += unassembledIteration;
    reference += r;
    referenceIterating += r / static_cast<double>(std::max<Eigen::Index>(referenceIterations, 1));
    state.SetIterationTime(t);
  }
  CheckAgreement(state, difference);
  const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["dof"] = model->DofCount;
  state.counters["iterations"] = iterations;
  state.counters["plain_iterations"] = plainIterations;
  state.counters["cg_s"] = Average(iterating);
  state.counters["peak_B"] = Bytes(peak);
  state.counters["iteration_ms"] = 1e3 * stored / runs;
  state.counters["eigen_iterations"] = static_cast<double>(referenceIterations);
  state.counters["eigen_cg_s"] = Average(reference);
  state.counters["eigen_iteration_ms"] = 1e3 * referenceIterating / runs;
  state.counters["talu/eigen"] = iterating / reference;
  state.counters["unassembled_iterations"] = unassembledIterations;
  state.counters["unassembled_iteration_ms"] = 1e3 * unassembled / runs;
  state.counters["unassembled/stored"] = unassembled / stored;
  state.counters["bytes_per_iteration"] = Bytes(bytes);
  state.counters["cg_GBps"] = bytes / (stored / runs) / 1e9;
  state.counters["triad_GBps"] = triad / 1e9;
  state.counters["cg/triad"] = bytes / (stored / runs) / triad;
  state.counters["unassembled_bytes_per_iteration"] = Bytes(unassembledBytes);
  state.counters["unassembled_GBps"] = unassembledBytes / (unassembled / runs) / 1e9;
  state.counters["unassembled/triad"] = unassembledBytes / (unassembled / runs) / triad;
  // The stored iteration's bytes in the time of the iteration without assembly: how near the
  // bandwidth limit of the stored rows the same solution comes without them.
  state.counters["unassembled_as_stored/triad"] = bytes / (unassembled / runs) / triad;
  state.counters["difference"] = difference;
}

// The product q = A d alone, with the stored rows and formed from the element matrices, on the
// same model and direction: the time of each (the best of the runs, as the machine is shared), their
// ratio, and the bytes each must move per second over a triad on every thread measured in the same
// run.
void Products(benchmark::State& state, Builder build, int variant) {
  const auto model = build(variant, state.range(0));
  Select(*model, true);
  const double triad = talu::bench::TriadBytesPerSecond();
  SolveIterativeConjugategradientCpu<double> rows(ContextOf(*model));
  model->AssembleStiffness(rows.Matrix, false, nullptr);
  model->AssembleLoads(1, rows.Loads, rows.Unknowns, rows.Prescribed, false);
  rows.PrepareSystem();
  rows.Setup(1, nullptr);
  model->MatrixStorage = MatrixStorageUnassembled;
  SolveIterativeConjugategradientElements<double> elements(ContextOf(*model), *model);
  model->AssembleLoads(1, elements.Loads, elements.Unknowns, elements.Prescribed, false);
  elements.PrepareSystem();
  elements.Setup(1, nullptr);
  model->MatrixStorage = MatrixStorageSparse;
  const auto n = static_cast<std::size_t>(model->DofCount);
  for (std::size_t i = 0; i < n; ++i)
    rows.Direction[i] = elements.Direction[i] = rows.Prescribed[i] != 0 ? 0.0 : std::sin(0.37 * static_cast<double>(i));
  constexpr int repeats = 20;
  double stored = 1e300, unassembled = 1e300, difference = 0, largest = 0;
  for (auto _ : state) {
    for (int repeat = 0; repeat < repeats; ++repeat) {
      stored = std::min(stored, Seconds([&] { rows.MultiplyDirection(); }));
      unassembled = std::min(unassembled, Seconds([&] { elements.MultiplyDirection(); }));
    }
    state.SetIterationTime(stored + unassembled);
  }
  for (std::size_t i = 0; i < n; ++i) {
    difference = std::max(difference, std::abs(rows.Product[i] - elements.Product[i]));
    largest = std::max(largest, std::abs(rows.Product[i]));
  }
  if (difference > 1e-12 * largest) state.SkipWithError("the two products differ");
  state.counters["dof"] = model->DofCount;
  state.counters["stored_ms"] = 1e3 * stored;
  state.counters["unassembled_ms"] = 1e3 * unassembled;
  state.counters["unassembled/stored"] = unassembled / stored;
  state.counters["triad_GBps"] = triad / 1e9;
  state.counters["stored/triad"] = StoredProductBytes(rows.Matrix) / stored / triad;
  state.counters["unassembled/triad"] = static_cast<double>(elements.ProductBytes()) / unassembled / triad;
}

// Sizes from 10^3 to 10^6 degrees of freedom, half a decade apart, from least up to cap.
constexpr long kSizes[] = {1000L, 3000L, 10000L, 30000L, 100000L, 300000L, 1000000L};

template <long Least, long Cap>
void Sizes(benchmark::internal::Benchmark* benchmark) {
  for (long size : kSizes)
    if (size >= Least && size <= Cap) benchmark->Arg(size);
  benchmark->UseManualTime()->Unit(benchmark::kMillisecond);
}

// The sizes of Sizes, each with every kernel of the profile Cholesky that this processor runs (the
// second argument, widest last).
template <long Least, long Cap>
void CholeskySizes(benchmark::internal::Benchmark* benchmark) {
  for (long size : kSizes)
    if (size >= Least && size <= Cap)
      for (CholeskyKernel kernel : kCholeskyKernels)
        if (CholeskyKernelRuns(kernel)) benchmark->Args({size, static_cast<long>(kernel)});
  benchmark->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

// A frame size is left out where one solution would take more than about five minutes: the
// profile Cholesky costs n b^2 for n equations of half bandwidth b, which grows as n^2 in the
// plane (10^6 would take a 6 GB profile) and as n^(7/3) in space (3 10^5, with SimplicialLLT
// beside it, well over an hour). The blocks stop where one solution passes about a minute, or,
// for the direct solvers, where SimplicialLLT passes ten: the Cholesky at 10^5, the conjugate
// gradients at 3 10^5 (10^6, a minute and a half); the quadratic block is timed at one size.
BENCHMARK_CAPTURE(NumberingAssembly, plane, Frame, 2)->Apply(Sizes<1000, 1000000>);
BENCHMARK_CAPTURE(NumberingAssembly, space, Frame, 3)->Apply(Sizes<1000, 1000000>);
BENCHMARK_CAPTURE(NumberingAssembly, block, Block, 1)->Apply(Sizes<1000, 1000000>);
BENCHMARK_CAPTURE(NumberingAssembly, block_quadratic, Block, 2)->Apply(Sizes<30000, 30000>);
BENCHMARK_CAPTURE(Cholesky, plane, Frame, 2)->Apply(CholeskySizes<1000, 300000>);
BENCHMARK_CAPTURE(Cholesky, space, Frame, 3)->Apply(CholeskySizes<1000, 100000>);
BENCHMARK_CAPTURE(Cholesky, block, Block, 1)->Apply(CholeskySizes<1000, 100000>);
BENCHMARK_CAPTURE(Cholesky, block_quadratic, Block, 2)->Apply(CholeskySizes<30000, 30000>);
BENCHMARK_CAPTURE(Products, space, Frame, 3)->Apply(Sizes<100000, 100000>)->Iterations(1);
BENCHMARK_CAPTURE(Products, block, Block, 1)->Apply(Sizes<100000, 100000>)->Iterations(1);
BENCHMARK_CAPTURE(Products, block_quadratic, Block, 2)->Apply(Sizes<30000, 30000>)->Iterations(1);
BENCHMARK_CAPTURE(Products, space_jittered, FrameJittered, 3)->Apply(Sizes<100000, 100000>)->Iterations(1);
BENCHMARK_CAPTURE(Products, block_jittered, BlockJittered, 1)->Apply(Sizes<100000, 100000>)->Iterations(1);
BENCHMARK_CAPTURE(ConjugateGradient, plane, Frame, 2)->Apply(Sizes<10000, 1000000>);
BENCHMARK_CAPTURE(ConjugateGradient, space, Frame, 3)->Apply(Sizes<10000, 1000000>);
BENCHMARK_CAPTURE(ConjugateGradient, block, Block, 1)->Apply(Sizes<10000, 1000000>);
BENCHMARK_CAPTURE(ConjugateGradient, block_quadratic, Block, 2)->Apply(Sizes<30000, 30000>);

// ---- The copy into the profile and the substitutions, each apart ----------------------------------
namespace {

// Best of the repeats of work, in seconds.
template <class Work>
double BestSeconds(int repeats, Work&& work) {
  double best = 1e300;
  for (int repeat = 0; repeat < repeats; ++repeat) best = std::min(best, Seconds(work));
  return best;
}

// On range(1) threads (0: every thread the machine offers), the copy of the assembled matrix into
// the profile, both into a new one (its storage taken and its pages touched for the first time,
// as at a solution's first state) and into the one kept from the state before, and the forward
// and back substitutions with the factor (factorised on every thread). Each is the best of a few
// runs, as the machine is shared. The substitutions read every stored value twice: their bytes per
// second stand beside the best triad on as many threads, taken in the same run.
void CopySubstitutions(benchmark::State& state, Builder build, int variant) {
  const int all = WorkerPool::AvailableThreads();
  const int threads = state.range(1) > 0 ? static_cast<int>(state.range(1)) : all;
  const auto model = build(variant, state.range(0));
  Select(*model, false);
  constexpr int repeats = 3;
  double fresh = 1e300, kept = 1e300, substitutions = 1e300, entries = 0, triad = 0;
  for (auto _ : state) {
    SolveDirectCholesky<double> solver(ContextOf(*model));
    model->AssembleStiffness(solver.Matrix, false, nullptr);
    model->AssembleLoads(1, solver.Loads, solver.Unknowns, solver.Prescribed, false);
    WorkerPool::Shared().SetThreads(threads);
    fresh = std::min(fresh, Seconds([&] { solver.PrepareSystem(); }));
    kept = std::min(kept, BestSeconds(repeats, [&] { solver.PrepareSystem(); }));
    WorkerPool::Shared().SetThreads(all);
    double estimate = 0;
    bool failed = FactorizeCholeskyProfile(0, 1, solver.Profile, solver.Loads, solver.Unknowns, solver.Prescribed,
                                           1e12, true, false, estimate, nullptr);
    WorkerPool::Shared().SetThreads(threads);
    triad = std::max(triad, talu::bench::TriadBytesPerSecond());
    substitutions = std::min(substitutions, BestSeconds(repeats, [&] {
      failed = failed || FactorizeCholeskyProfile(0, 1, solver.Profile, solver.Loads, solver.Unknowns,
                                                  solver.Prescribed, 1e12, false, true, estimate, nullptr);
    }));
    WorkerPool::Shared().SetThreads(all);
    if (failed) {
      state.SkipWithError("the profile Cholesky failed");
      break;
    }
    entries = static_cast<double>(solver.Profile.Values.size());
    state.SetIterationTime(fresh + kept + substitutions);
  }
  state.counters["dof"] = model->DofCount;
  state.counters["threads"] = threads;
  state.counters["copy_new_s"] = fresh;
  state.counters["copy_kept_s"] = kept;
  state.counters["substitutions_s"] = substitutions;
  state.counters["profile"] = entries;
  state.counters["substitutions_GBps"] = 16 * entries / substitutions / 1e9;
  state.counters["triad_GBps"] = triad / 1e9;
  state.counters["substitutions/triad"] = 16 * entries / substitutions / triad;
}

// The direct solver inside the analysis, its answer checked against the model: the time between
// the solver's laps (factorisation, substitution and the check: the model's residual, its
// backward error and the substitution that measures the correction, plus a residual and a
// substitution for every correction taken) beside the copy, factorisation and substitution alone
// on the same system. Each is the best of the iterations, as the machine is shared.
void CheckedSolution(benchmark::State& state, Builder build, int variant) {
  const auto model = build(variant, state.range(0));
  Select(*model, false);
  double solution = 1e300, bare = 1e300;
  int corrections = 0;
  for (auto _ : state) {
    AnalysisStaticLineal<double> analysis(model.get());
    model->Timer.Laps.clear();
    if (analysis.Run(nullptr, PhaseSolve, true, 1e12)) {
      state.SkipWithError("the analysis failed");
      break;
    }
    // The laps before and after the solution of state 1.
    const auto& laps = model->Timer.Laps;
    const double checked = laps.size() >= 4 ? laps[3] - laps[2] : 0;
    corrections = analysis.Solver->Model.Corrections;
    SolveDirectCholesky<double> solver(ContextOf(*model));
    model->AssembleStiffness(solver.Matrix, false, nullptr);
    model->AssembleLoads(1, solver.Loads, solver.Unknowns, solver.Prescribed, false);
    double estimate = 0;
    bool failed = false;
    const double alone = Seconds([&] {
      solver.PrepareSystem();
      failed = FactorizeCholeskyProfile(0, 1, solver.Profile, solver.Loads, solver.Unknowns, solver.Prescribed, 1e12,
                                        true, true, estimate, nullptr);
    });
    if (failed) {
      state.SkipWithError("the profile Cholesky failed");
      break;
    }
    solution = std::min(solution, checked);
    bare = std::min(bare, alone);
    state.SetIterationTime(checked + alone);
  }
  state.counters["dof"] = model->DofCount;
  state.counters["checked_s"] = solution;
  state.counters["unchecked_s"] = bare;
  state.counters["check_share"] = (solution - bare) / bare;
  state.counters["corrections"] = corrections;
}

// A model read from a data text, meshed in the mesher's order and its element matrices made.
std::shared_ptr<Fem<double>> FromText(const std::string& text) {
  auto fem = std::make_shared<Fem<double>>(0);
  fem->ReadData(text);
  fem->Mesh(nullptr);
  fem->ComputeElementMatrices(nullptr);
  return fem;
}

// A 100 x 1 plate of 400 x 4 quadratic quadrilaterals in plane stress, held along its left side
// and loaded by 1 down along its top (the size is not used).
std::shared_ptr<Fem<double>> SlenderPlate(int, long) {
  return FromText(
      "ÁREAS\r\n  1   RECTÁNGULO  0 0 100 1\r\nMALLADO_LÍNEAS\r\n  1 400\r\n  2 4\r\n  3 400\r\n  4 4\r\n"
      "MATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\nPROPIEDADES\r\n  1   0.01\r\n"
      "ELEMENTOS_ÁREAS\r\n  1   TENSIÓN_PLANA  CUADRÁNGULO_CUADRÁTICO  1  1\r\n"
      "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n  4   1   0 0\r\nCARGAS_GLOBALES_LÍNEAS\r\n  3   1   UNIFORME 0 -1\r\n");
}

// A 100 x 1 x 1 cantilever of 200 x 4 x 4 linear hexahedra, its end x = 0 clamped, the four
// corners of its far end pushed down (the size is not used).
std::shared_ptr<Fem<double>> SolidBeam(int, long) {
  std::string text = "VOLÚMENES\r\n  1   BLOQUE  0 0 0 100 1 1\r\nMALLADO_LÍNEAS\r\n";
  for (int line = 1; line <= 12; ++line)
    text += "  " + std::to_string(line) + "  " + (line == 1 || line == 3 || line == 9 || line == 11 ? "200" : "4") + "\r\n";
  return FromText(text +
                  "MATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\nELEMENTOS_VOLÚMENES\r\n  1   SÓLIDO  HEXAEDRO_LINEAL  1\r\n"
                  "DESPLAZAMIENTOS_GLOBALES_ÁREAS\r\n  5   1   0 0 0\r\n"
                  "CARGAS_GLOBALES_PUNTOS\r\n  2   1   0 0 -1\r\n  3   1   0 0 -1\r\n  6   1   0 0 -1\r\n  7   1   0 0 -1\r\n");
}

// Every displacement of state 1, node after node.
std::vector<double> NodeDisplacements(const Fem<double>& fem) {
  std::vector<double> all;
  for (const auto& node : fem.Nodes) all.insert(all.end(), node->Displacements.at(1).begin(), node->Displacements.at(1).end());
  return all;
}

// The iterative solver inside the analysis, its answer proved from the iteration's own scalars
// (docs/solvers.md), beside the direct solver's answer of the same model: the iterations of the
// residual stop alone ("plain") and of the proved answer, corrections included, the seconds of
// each (from the start of the solution to the residual stop, and to the proved answer), the bound
// shown and the condition estimate, and the true error of the answer, relative, in its largest
// displacement and in the energy norm (of the assembled matrix).
void ProvedSolution(benchmark::State& state, Builder build, int variant) {
  const auto reference = build(variant, state.range(0));
  Select(*reference, false);
  AnalysisStaticLineal<double> direct(reference.get());
  const double directSeconds = Seconds([&] { direct.Run(nullptr, PhaseSolve, true, 1e12); });
  const std::vector<double> exact = NodeDisplacements(*reference);
  const auto model = build(variant, state.range(0));
  Select(*model, true);
  double proved = 1e300, plain = 1e300, largestError = 0, energyError = 0;
  for (auto _ : state) {
    AnalysisStaticLineal<double> analysis(model.get());
    auto solver = std::make_unique<talu::bench::PlainTimed<>>(SolveContext<double>{});
    const auto& timed = *solver;
    analysis.Solver = std::move(solver);
    const auto start = std::chrono::steady_clock::now();
    try {
      const double seconds = Seconds([&] { analysis.Run(nullptr, PhaseSolve, true, 1e12); });
      proved = std::min(proved, seconds);
    } catch (const Error<std::string>& error) {
      state.SkipWithError(error.message.c_str());
      return;
    }
    plain = std::min(plain, timed.PlainSeconds(start));
    state.SetIterationTime(proved);
    const SolveContext<double>& context = analysis.Solver->Model;
    state.counters["iterations"] = model->IterationCount;
    state.counters["plain_iterations"] = context.PlainIterations;
    state.counters["iterations/plain"] = static_cast<double>(model->IterationCount) / std::max(context.PlainIterations, 1);
    state.counters["corrections"] = context.Corrections;
    state.counters["bound"] = model->ErrorBound;
    state.counters["condition"] = model->ConditionNumber;
    // The error vector in the equations' order and its energy beside the answer's.
    const std::vector<double> answer = NodeDisplacements(*model);
    std::vector<double> error(static_cast<std::size_t>(model->DofCount), 0), exactByEquation = error;
    double largest = 0, difference = 0;
    std::size_t at = 0;
    for (const auto& node : model->Nodes)
      for (std::size_t l = 0; l < node->Displacements.at(1).size(); ++l, ++at) {
        largest = std::max(largest, std::fabs(exact[at]));
        difference = std::max(difference, std::fabs(answer[at] - exact[at]));
        if (l < node->EquationsCoupled.size() && node->EquationsCoupled[l] >= 0) {
          const auto e = static_cast<std::size_t>(node->EquationsCoupled[l]);
          error[e] = answer[at] - exact[at];
          exactByEquation[e] = exact[at];
        }
      }
    const MatrixCsr<double>& a = analysis.Solver->Matrix;
    const auto columns = CheckedColumns(a, static_cast<std::size_t>(a.RowCount), error.size());
    double errorEnergy = 0, energy = 0;
    for (std::size_t i = 0; i < error.size(); ++i) {
      if (analysis.Solver->Prescribed[i] != 0) continue;
      errorEnergy += error[i] * RowProduct(a, columns.data(), i, error.data());
      energy += exactByEquation[i] * RowProduct(a, columns.data(), i, exactByEquation.data());
    }
    largestError = difference / largest;
    energyError = std::sqrt(std::fabs(errorEnergy) / energy);
  }
  state.counters["dof"] = model->DofCount;
  state.counters["proved_s"] = proved;
  state.counters["plain_s"] = plain;
  state.counters["direct_s"] = directSeconds;
  state.counters["error_largest"] = largestError;
  state.counters["error_energy"] = energyError;
}

// 10^5 and 3 10^5 degrees of freedom as far as the Cholesky's own sizes go, on one thread and on all.
template <long Cap>
void CopySubstitutionSizes(benchmark::internal::Benchmark* benchmark) {
  for (long size : {100000L, 300000L})
    if (size <= Cap)
      for (long threads : {1L, 0L}) benchmark->Args({size, threads});
  benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
}

}  // namespace

BENCHMARK_CAPTURE(CheckedSolution, plane, Frame, 2)->Apply(Sizes<100000, 100000>)->Iterations(3);
BENCHMARK_CAPTURE(CheckedSolution, space, Frame, 3)->Apply(Sizes<100000, 100000>)->Iterations(3);
BENCHMARK_CAPTURE(CheckedSolution, block, Block, 1)->Apply(Sizes<100000, 100000>)->Iterations(3);
BENCHMARK_CAPTURE(ProvedSolution, plane, Frame, 2)->Apply(Sizes<100000, 100000>)->Iterations(1);
BENCHMARK_CAPTURE(ProvedSolution, space, Frame, 3)->Apply(Sizes<100000, 100000>)->Iterations(1);
BENCHMARK_CAPTURE(ProvedSolution, block, Block, 1)->Apply(Sizes<100000, 100000>)->Iterations(1);
BENCHMARK_CAPTURE(ProvedSolution, plate, SlenderPlate, 0)->Arg(11200)->Iterations(1)->UseManualTime();
BENCHMARK_CAPTURE(ProvedSolution, solid_beam, SolidBeam, 0)->Arg(15075)->Iterations(1)->UseManualTime();
BENCHMARK_CAPTURE(CopySubstitutions, plane, Frame, 2)->Apply(CopySubstitutionSizes<300000>);
BENCHMARK_CAPTURE(CopySubstitutions, space, Frame, 3)->Apply(CopySubstitutionSizes<100000>);
BENCHMARK_CAPTURE(CopySubstitutions, block, Block, 1)->Apply(CopySubstitutionSizes<100000>);
// ---- end of the copy and the substitutions ---------------------------------------------------------
