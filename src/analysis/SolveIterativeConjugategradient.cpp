#include "analysis/SolveIterativeConjugategradient.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/Error.h"
#include "base/MatrixHelpers.h"
#include "base/NumberFormat.h"

namespace talu {

namespace {

constexpr double kNormFloor = 2.220446049250313e-16;
// A condition number this large is within fifty-fold of the inverse of the unit round-off, where a
// matrix is singular to the precision of the numbers. The iterates of a singular system jump
// there at once (an unsupported block: from 10^6 to 10^16 within 64 iterations), while sound but
// slender continua, whose iterates prove condition numbers of 10^13 and more, still converge.
constexpr double kSingularSolutionFactor = 1e14;
// A condition number from which an iteration in double precision gives no digit of the answer:
// its attainable accuracy is about the unit round-off times the condition number.
constexpr double kPrecisionCondition = 1 / (4 * 2.220446049250313e-16);
// The Ritz values are estimated every this many iterations, and every quarter of the iterations
// so far once that is more: an estimate costs O(k) scalar steps, the whole schedule a few times k.
constexpr int kEstimateStep = 4;

Error<std::string> SingularError(int state) {
  return Error<std::string>(ErrorCodeData, "Error en análisis: Sistema de ecuaciones del estado ", state,
                            " con matriz de rigidez singular");
}

template <class T>
std::uint64_t OuterCapacityBytes(const std::vector<T>& values) {
  return values.capacity() * sizeof(T);
}

}  // namespace

template <class T>
std::uint64_t SolveIterativeConjugategradient<T>::MemoryBytes() const {
  return Solve<T>::MemoryBytes() + OuterCapacityBytes(ElementDofs) + OuterCapacityBytes(ElementMatrices) +
         OuterCapacityBytes(ElementMatrixOf) + OuterCapacityBytes(DofElements) +
         OuterCapacityBytes(DofLocals) + OuterCapacityBytes(InverseDiagonal) + OuterCapacityBytes(Solution) +
         OuterCapacityBytes(Residual) + OuterCapacityBytes(Direction) + OuterCapacityBytes(Product) +
         OuterCapacityBytes(GivenLoads);
}

template <class T>
void SolveIterativeConjugategradient<T>::RequireAssembledMatrix() const {
  if (this->Model.MatrixStorage == MatrixStorageUnassembled)
    throw Error<std::string>(ErrorCodeInternal, "Error en análisis: Solver no implementado");
}

template <class T>
void SolveIterativeConjugategradient<T>::PrepareSystem() {
  RequireAssembledMatrix();
  KeepGivenLoads();
  MatrixCsr<T>& matrix = this->Matrix;
  const int n = this->Model.DofCount;
  const int rows = std::min(matrix.RowCount, static_cast<int>(this->Prescribed.size()));
  // Each free equation j loses A(j, k) u_k of every prescribed k, read from the lower triangle.
  // The pattern of whole rows is symmetric, so the free partners of k are the columns of row k;
  // visiting k in ascending order keeps the order of the subtractions of every j.
  if (HasNonzeroValue(this->Unknowns)) {
    for (int k = 0; k < rows; ++k) {
      if (IsFree(k)) continue;
      for (std::uint64_t p = matrix.RowStart[k]; p < matrix.RowStart[k] + matrix.RowFill[k]; ++p) {
        const auto j = static_cast<int>(matrix.Columns[p]);
        if (j >= n || !IsFree(j)) continue;
        const T coupling = j < k ? matrix.Values[p] : matrix.At(j, k);
        this->Loads[j] -= coupling * this->Unknowns[k];
      }
    }
  }
  for (int j = 0; j < std::min(n, rows); ++j) {
    if (IsFree(j)) continue;
    for (std::uint64_t p = matrix.RowStart[j]; p < matrix.RowStart[j] + matrix.RowFill[j]; ++p) {
      const auto column = static_cast<std::int64_t>(matrix.Columns[p]);
      if (column == j) {
        matrix.Values[p] = 1;
      } else {
        matrix.Values[p] = 0;
        matrix.At(column, j) = 0;
      }
    }
  }
}

template <class T>
void SolveIterativeConjugategradient<T>::Setup(int, ProgressCallback) {
  RequireAssembledMatrix();
  const auto n = static_cast<std::size_t>(this->Model.DofCount);
  Solution.assign(n, 0);
  Residual.assign(n, 0);
  Direction.assign(n, 0);
  Product.assign(n, 0);
  for (std::size_t j = 0; j < n; ++j) {
    if (!IsFree(static_cast<int>(j))) continue;
    Solution[j] = this->Unknowns.at(j);
    Residual[j] = this->Loads.at(j);
  }
}

template <class T>
T SolveIterativeConjugategradient<T>::SolutionNorm() const {
  T squares = 0;
  for (int i = 0; i < this->Model.DofCount; ++i)
    if (IsFree(i) && InverseDiagonal[i] != 0) squares += Solution[i] * Solution[i] / InverseDiagonal[i];
  return std::sqrt(squares);
}

template <class T>
bool SolveIterativeConjugategradient<T>::SolveState(int state, ProgressCallback callback, T) {
  this->Model.BeyondPrecision = false;
  this->Model.ErrorBound = 0;
  this->Model.Corrections = 0;
  this->Model.PlainIterations = 0;
  this->Model.ConditionNumber = 0;
  Node = 0;
  if (Iterate(state, callback, true, 0)) return true;
  for (int i = 0; i < this->Model.DofCount; ++i)
    if (IsFree(i)) this->Unknowns[i] = Solution[i];
  const bool failed = ProveSolution(state, callback);
  this->LapTimer();
  return failed;
}

template <class T>
bool SolveIterativeConjugategradient<T>::ProveSolution(int state, ProgressCallback callback) {
  SolveContext<T>& model = this->Model;
  model.ConditionNumber = ConditionEstimate;
  T energy = Lanczos.Energy();
  const T precision = std::numeric_limits<T>::epsilon();
  const T tolerance = static_cast<T>(ErrorTolerance);
  // The bound relative to the answer's energy; none without energy unless there is no error either.
  const auto relative = [&](T error) {
    if (error == 0) return T(0);
    return energy > 0 ? error / std::sqrt(energy) : std::numeric_limits<T>::infinity();
  };
  const auto show = [&](T bound) {
    model.ErrorBound = std::max(bound, precision * std::sqrt(ConditionEstimate));
    return false;
  };
  if (!model.Residual) return show(relative(AlgebraicBound));
  const int n = model.DofCount;
  std::vector<T>& x = this->Unknowns;
  std::vector<T> residual, scale, correction;
  for (T previous = std::numeric_limits<T>::infinity();;) {
    model.Residual(state, x, GivenLoads, residual, scale);
    // What the iteration's own residual does not see of the model's, in the preconditioner's norm.
    T unseen = 0;
    for (int i = 0; i < n; ++i) {
      if (!IsFree(i)) continue;
      const T difference = residual[i] - Residual[i];
      unseen += InverseDiagonal[i] * difference * difference;
    }
    // A residual beyond the range of numbers leaves the solution as it stands, for the checks of
    // the results to judge.
    if (!std::isfinite(unseen)) return false;
    const T perturbation = unseen == 0 ? T(0) : std::sqrt(unseen / Node);
    const T bound = relative(AlgebraicBound + perturbation);
    if (bound <= tolerance) return show(bound);
    // The correction d = K^-1 r_K is the error itself: from zero its energy, with the square of its
    // own algebraic bound, bounds the error's without the least eigenvalue's looseness. It stops
    // once that proves the answer as it stands, or once d is accurate enough to be taken.
    CertifyTarget = energy > 0 ? tolerance * std::sqrt(energy) : T(0);
    CorrectionTarget = CertifyTarget / 2;
    correction.assign(x.size(), T(0));
    if (Correct(state, residual, correction, callback)) {
      if (!model.NotConverging && !model.BeyondPrecision) model.Unrefinable = true;
      return true;
    }
    const T measured = relative(std::sqrt(Lanczos.Energy() + AlgebraicBound * AlgebraicBound));
    if (measured <= tolerance) return show(measured);
    if (measured > previous / 2) {
      model.ErrorBound = measured;
      model.Unrefinable = true;
      return true;
    }
    previous = measured;
    for (int i = 0; i < n; ++i)
      if (IsFree(i)) x[i] += correction[i];
    ++model.Corrections;
    if (!(energy > 0)) energy = Lanczos.Energy();
  }
}

template <class T>
bool SolveIterativeConjugategradient<T>::Correct(int state, std::vector<T>& r, std::vector<T>& d,
                                                 ProgressCallback callback) {
  for (int i = 0; i < this->Model.DofCount; ++i)
    if (!IsFree(i)) r[i] = 0;
  const int iterations = this->Model.IterationCount;
  // The iteration runs on r from zero; the state's own loads and solution come back also when it
  // throws.
  struct Exchange {
    std::vector<T>& loads;
    std::vector<T>& unknowns;
    std::vector<T>& r;
    std::vector<T>& d;
    bool& correcting;
    Exchange(std::vector<T>& l, std::vector<T>& u, std::vector<T>& rr, std::vector<T>& dd, bool& c)
        : loads(l), unknowns(u), r(rr), d(dd), correcting(c) {
      std::swap(loads, r);
      std::swap(unknowns, d);
      correcting = true;
    }
    ~Exchange() {
      std::swap(loads, r);
      std::swap(unknowns, d);
      correcting = false;
    }
  };
  bool failed = false;
  {
    const Exchange exchange(this->Loads, this->Unknowns, r, d, Correcting);
    failed = Iterate(state, callback, false, CorrectionTarget);
  }
  this->Model.IterationCount += iterations;
  if (failed) return true;
  bool finite = true;
  for (int i = 0; i < this->Model.DofCount; ++i) {
    if (!IsFree(i)) continue;
    d[i] = Solution[i];
    finite = finite && std::isfinite(d[i]);
  }
  return !finite;
}

template <class T>
bool SolveIterativeConjugategradient<T>::Iterate(int state, ProgressCallback callback, bool stateLoads, T target) {
  SolveContext<T>& model = this->Model;
  Setup(state, callback);

  // The stop test measures the residual against the loads, not against the first residual. A
  // correction's loads are a residual, however small: they are measured against themselves.
  const T loadNorm = ResidualNorm();
  const T floor = stateLoads ? static_cast<T>(kNormFloor) : std::numeric_limits<T>::min();
  const T referenceNorm = loadNorm < floor ? T(1) : loadNorm;

  const T startNorm = SolutionNorm();
  SubtractProduct();
  UpdateDirection(0);
  T rho = DotDirectionResidual();
  // In the variables the preconditioner scales to a unit diagonal, the iterates move away from the
  // start monotonically and no further than the solution, which is at most the first residual over
  // the least eigenvalue: a move beyond kSingularSolutionFactor times the first residual (rho is its
  // square in that scaling) shows a condition number beyond that factor, whatever the stiffness of
  // any one element or the units of any one equation.
  const T limit = startNorm + static_cast<T>(kSingularSolutionFactor) * std::sqrt(rho);
  const auto bounded = [&] { return SolutionNorm() <= limit; };
  if (stateLoads) this->LapTimer();
  model.IterationCount = 0;
  model.NotConverging = false;
  const std::string stateText = std::to_string(state);
  const auto fail = [&](bool notConverging) {
    Finish();
    model.NotConverging = notConverging && bounded();
    if (stateLoads) this->LapTimer();
    return true;
  };

  Lanczos.Clear();
  // A correction keeps the node of the state's solution, on the same matrix; the state's solution
  // takes half its least Ritz value, lowered by the ratio it fell since the estimate before while
  // it has not settled.
  const bool ownNode = !(Node > 0) || stateLoads;
  if (ownNode) Node = 0;
  AlgebraicBound = std::numeric_limits<T>::infinity();
  ConditionEstimate = stateLoads ? T(0) : ConditionEstimate;
  int nextEstimate = kEstimateStep;
  int residualStop = -1;
  T earlierLeast = 0;
  const T tolerance = static_cast<T>(ErrorTolerance / 2);
  // The extreme Ritz values now: false when the iteration is to stop, singular or beyond the
  // precision.
  const auto estimate = [&] {
    const auto extremes = Lanczos.ExtremeValues();
    nextEstimate = model.IterationCount + std::max(kEstimateStep, model.IterationCount / 4);
    if (!extremes.positive) return false;
    const T condition = extremes.largest / extremes.least;
    ConditionEstimate = std::max(ConditionEstimate, condition);
    // Beyond what the iteration resolves: a least Ritz value at the round-off of the largest is an
    // eigenvalue that is zero to the precision (singular, as a mechanism is), one above it that of
    // a sound system too ill-conditioned for the iteration (a stiff beam on slender columns),
    // caught while its Ritz value is still falling towards it.
    if (condition >= static_cast<T>(kPrecisionCondition)) {
      model.BeyondPrecision = extremes.least > std::numeric_limits<T>::epsilon() * extremes.largest;
      // The estimate names the refusal; a singular system keeps none, as every other.
      if (model.BeyondPrecision) model.ConditionNumber = ConditionEstimate;
      return false;
    }
    if (ownNode) {
      const T fall = earlierLeast > 0 ? std::min(T(1), extremes.least / earlierLeast) : T(1);
      Node = extremes.least / 2 * fall;
      earlierLeast = extremes.least;
    }
    return true;
  };
  const auto proved = [&] {
    if (!(Node > 0)) return false;
    AlgebraicBound = std::min(Lanczos.RadauBound(Node), std::sqrt(std::max(rho, T(0)) / Node));
    const T goal = target > 0 ? target : tolerance * std::sqrt(Lanczos.Energy());
    if (AlgebraicBound <= goal) return true;
    return !stateLoads && CertifyTarget > 0 &&
           Lanczos.Energy() + AlgebraicBound * AlgebraicBound <= CertifyTarget * CertifyTarget;
  };

  for (;;) {
    const T ratio = ResidualNorm() / referenceNorm;
    if (callback != nullptr)
      callback(model.ProgressId,
               "Iterando sistema de ecuaciones " + stateText + " (" + std::to_string(model.IterationCount) +
                   "|" + FormatNumber(static_cast<double>(ratio), 0, 3, NotationScientific) + ")",
               1, true);
    // A residual that is no longer a finite number never converges, and a solution past the
    // singular limit is that of a singular system: fail now rather than after the whole iteration
    // limit. A residual that is merely slow to fall may still converge within the limit, however
    // long it has hovered, so it is never cut short.
    if (!std::isfinite(ratio)) return fail(false);
    if (ratio == 0 || (model.IterationCount == 0 && ratio < ConvergenceRatio)) {
      AlgebraicBound = rho == 0 ? T(0) : std::numeric_limits<T>::infinity();
      break;
    }
    if (model.IterationCount == nextEstimate && !estimate()) return fail(false);
    if (stateLoads) {
      if (residualStop < 0 && ratio < ConvergenceRatio) {
        residualStop = model.IterationCount;
        model.PlainIterations = residualStop;
        if (!bounded()) {
          Finish();
          throw SingularError(state);
        }
        if (!estimate()) return fail(false);
      }
      if (residualStop >= 0 && (proved() || model.IterationCount >= 2 * residualStop + kEstimateStep)) break;
    } else if (proved()) {
      break;
    }
    if (model.IterationCount % WatchPeriod == 0 && model.IterationCount > 0 && !bounded()) return fail(false);
    MultiplyDirection();
    const T curvature = DotDirectionProduct();
    // A direction without positive curvature is that of a matrix singular to the precision.
    if (!(curvature > 0)) return fail(false);
    const T alpha = rho / curvature;
    UpdateSolution(alpha);
    const T rhoNew = DotResidualPreconditioned();
    Lanczos.Add(alpha, rho, rhoNew);
    UpdateDirection(rhoNew / rho);
    if (++model.IterationCount == IterationLimit) return fail(true);
    rho = rhoNew;
  }

  Finish();
  if (!bounded()) throw SingularError(state);
  return false;
}

template <class T>
std::uint64_t SolveIterativeConjugategradientCpu<T>::MemoryBytes() const {
  return SolveIterativeConjugategradient<T>::MemoryBytes() + columns_.capacity() * sizeof(std::uint32_t);
}

template <class T>
void SolveIterativeConjugategradientCpu<T>::Setup(int state, ProgressCallback callback) {
  SolveIterativeConjugategradient<T>::Setup(state, callback);
  ForgetSums();
  if (this->Correcting) return;
  const int n = this->Model.DofCount;
  productRows_ = std::min(static_cast<std::size_t>(std::max(this->Matrix.RowCount, 0)), static_cast<std::size_t>(n));
  columns_ = CheckedColumns(this->Matrix, productRows_, static_cast<std::size_t>(n));
  this->InverseDiagonal.assign(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    if (!this->IsFree(i)) continue;
    const T diagonal = this->Matrix.At(i, i);
    if (diagonal == 0) throw SingularError(state);
    this->InverseDiagonal[i] = 1 / diagonal;
  }
}

template <class T>
std::size_t SolveIterativeConjugategradientCpu<T>::Length() const {
  const std::size_t n = this->Residual.size();
  if (this->Solution.size() != n || this->Direction.size() != n || this->Product.size() != n ||
      this->InverseDiagonal.size() != n)
    throw std::length_error("conjugate-gradient vectors of different lengths");
  return n;
}

template <class T>
T SolveIterativeConjugategradientCpu<T>::ResidualNorm() const {
  if (fresh_.residual) return std::sqrt(fresh_.residualSquares);
  const T* r = this->Residual.data();
  const auto sums = SumPieces<T, 1>(this->Residual.size(), [&](std::size_t first, std::size_t last, auto& sum) {
    for (std::size_t i = first; i < last; ++i) sum[0] += r[i] * r[i];
  });
  return std::sqrt(sums[0]);
}

template <class T>
T SolveIterativeConjugategradientCpu<T>::DotDirectionResidual() const {
  const T* d = this->Direction.data();
  const T* r = this->Residual.data();
  return SumPieces<T, 1>(Length(), [&](std::size_t first, std::size_t last, auto& sum) {
    for (std::size_t i = first; i < last; ++i) sum[0] += d[i] * r[i];
  })[0];
}

template <class T>
T SolveIterativeConjugategradientCpu<T>::DotDirectionProduct() const {
  if (fresh_.product) return fresh_.directionProduct;
  const T* d = this->Direction.data();
  const T* q = this->Product.data();
  return SumPieces<T, 1>(Length(), [&](std::size_t first, std::size_t last, auto& sum) {
    for (std::size_t i = first; i < last; ++i) sum[0] += q[i] * d[i];
  })[0];
}

template <class T>
T SolveIterativeConjugategradientCpu<T>::DotResidualPreconditioned() const {
  if (fresh_.residual) return fresh_.residualPreconditioned;
  const T* m = this->InverseDiagonal.data();
  const T* r = this->Residual.data();
  return SumPieces<T, 1>(Length(), [&](std::size_t first, std::size_t last, auto& sum) {
    for (std::size_t i = first; i < last; ++i) sum[0] += m[i] * r[i] * r[i];
  })[0];
}

template <class T>
void SolveIterativeConjugategradientCpu<T>::UpdateSolution(T alpha) {
  T* x = this->Solution.data();
  T* r = this->Residual.data();
  const T* d = this->Direction.data();
  const T* q = this->Product.data();
  const T* m = this->InverseDiagonal.data();
  // The sums are those ResidualNorm and DotResidualPreconditioned form, entry for entry.
  const auto sums = SumPieces<T, 2>(Length(), [&](std::size_t first, std::size_t last, auto& sum) {
    for (std::size_t i = first; i < last; ++i) {
      x[i] += alpha * d[i];
      const T residual = r[i] - alpha * q[i];
      r[i] = residual;
      sum[0] += residual * residual;
      sum[1] += m[i] * residual * residual;
    }
  });
  fresh_.residualSquares = sums[0];
  fresh_.residualPreconditioned = sums[1];
  fresh_.residual = true;
}

template <class T>
void SolveIterativeConjugategradientCpu<T>::UpdateDirection(T beta) {
  this->Direction.resize(this->Residual.size(), 0);
  T* d = this->Direction.data();
  const T* r = this->Residual.data();
  const T* m = this->InverseDiagonal.data();
  ForPieces(Length(), [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) d[i] = beta * d[i] + m[i] * r[i];
  });
  fresh_.product = false;
}

template <class T>
void SolveIterativeConjugategradientCpu<T>::SubtractProduct() {
  ForPieces(Length(), [&](std::size_t first, std::size_t last) { SubtractRows(first, last); });
  fresh_.residual = false;
}

template <class T>
void SolveIterativeConjugategradientCpu<T>::MultiplyDirection() {
  fresh_.directionProduct = SumPieces<T, 1>(Length(), [&](std::size_t first, std::size_t last, auto& sum) {
    MultiplyRows(first, last, sum[0]);
  })[0];
  fresh_.product = true;
}

template <class T>
void SolveIterativeConjugategradientCpu<T>::MultiplyRows(std::size_t first, std::size_t last,
                                                         T& directionProduct) {
  const T* d = this->Direction.data();
  T* q = this->Product.data();
  const std::size_t stored = std::max(first, std::min(last, productRows_));
  for (std::size_t i = first; i < stored; ++i) {
    q[i] = RowProduct(this->Matrix, columns_.data(), i, d);
    directionProduct += q[i] * d[i];
  }
  for (std::size_t i = stored; i < last; ++i) q[i] = 0;
}

template <class T>
void SolveIterativeConjugategradientCpu<T>::SubtractRows(std::size_t first, std::size_t last) {
  const T* x = this->Solution.data();
  T* r = this->Residual.data();
  for (std::size_t i = first; i < std::min(last, productRows_); ++i) r[i] -= RowProduct(this->Matrix, columns_.data(), i, x);
}

template class SolveIterativeConjugategradient<double>;
template class SolveIterativeConjugategradientCpu<double>;

}  // namespace talu
