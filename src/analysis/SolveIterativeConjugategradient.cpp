#include "analysis/SolveIterativeConjugategradient.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/Error.h"
#include "model/MatrixHelpers.h"
#include "model/NumberFormat.h"

namespace talu {

namespace {

constexpr double kNormFloor = 2.220446049250313e-16;
constexpr double kSingularSolutionFactor = 1e12;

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
         OuterCapacityBytes(Residual) + OuterCapacityBytes(Direction) + OuterCapacityBytes(Product);
}

template <class T>
void SolveIterativeConjugategradient<T>::RequireAssembledMatrix() const {
  if (this->Model.MatrixStorage == MatrixStorageUnassembled)
    throw Error<std::string>(ErrorCodeInternal, "Error en análisis: Solver no implementado");
}

template <class T>
void SolveIterativeConjugategradient<T>::PrepareSystem() {
  RequireAssembledMatrix();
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
bool SolveIterativeConjugategradient<T>::SolveState(int state, ProgressCallback callback, T) {
  SolveContext<T>& model = this->Model;
  Setup(state, callback);

  // Scale of the singular-solution test: the largest free load over a typical stiffness.
  T largestLoad = 0;
  for (T value : Residual) largestLoad = std::max(largestLoad, std::abs(value));
  const T scale =
      largestLoad != 0 && model.StiffnessReference != 0 ? largestLoad / model.StiffnessReference : T(1);

  // The stop test measures the residual against the loads, not against the first residual.
  const T loadNorm = ResidualNorm();
  const T referenceNorm = loadNorm < kNormFloor ? T(1) : loadNorm;

  SubtractProduct();
  UpdateDirection(0);
  T rho = DotDirectionResidual();
  this->LapTimer();
  model.IterationCount = 0;
  const std::string stateText = std::to_string(state);

  for (;;) {
    const T ratio = ResidualNorm() / referenceNorm;
    if (callback != nullptr)
      callback(model.ProgressId,
               "Iterando sistema de ecuaciones " + stateText + " (" + std::to_string(model.IterationCount) +
                   "|" + FormatNumber(static_cast<double>(ratio), 0, 3, NotationScientific) + ")",
               1, true);
    if (ratio < ConvergenceRatio) break;
    // A residual that is no longer a finite number never converges: fail now rather than
    // after the whole iteration limit.
    if (!std::isfinite(ratio)) {
      Finish();
      this->LapTimer();
      return true;
    }
    MultiplyDirection();
    const T alpha = rho / DotDirectionProduct();
    UpdateSolution(alpha);
    const T rhoNew = DotResidualPreconditioned();
    UpdateDirection(rhoNew / rho);
    if (++model.IterationCount == IterationLimit) {
      Finish();
      this->LapTimer();
      return true;
    }
    rho = rhoNew;
  }

  Finish();
  const T limit = scale * kSingularSolutionFactor;
  for (int i = 0; i < model.DofCount; ++i) {
    if (!IsFree(i)) continue;
    const T value = Solution[i];
    if (std::isnan(value) || std::abs(value) > limit)
      throw Error<std::string>(ErrorCodeData, "Error en análisis: Sistema de ecuaciones del estado ", state,
                               " con matriz de rigidez singular");
    this->Unknowns[i] = value;
  }
  this->LapTimer();
  return false;
}

template <class T>
void SolveIterativeConjugategradientCpu<T>::Setup(int state, ProgressCallback callback) {
  SolveIterativeConjugategradient<T>::Setup(state, callback);
  const int n = this->Model.DofCount;
  this->InverseDiagonal.assign(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    if (!this->IsFree(i)) continue;
    const T diagonal = this->Matrix.At(i, i);
    if (diagonal == 0)
      throw Error<std::string>(ErrorCodeData, "Error en análisis: Sistema de ecuaciones del estado ", state,
                               " con matriz de rigidez singular");
    this->InverseDiagonal[i] = 1 / diagonal;
  }
}

template <class T>
T SolveIterativeConjugategradientCpu<T>::ResidualNorm() const {
  T sum = 0;
  for (T value : this->Residual) sum += value * value;
  return std::sqrt(sum);
}

template <class T>
T SolveIterativeConjugategradientCpu<T>::DotDirectionResidual() const {
  const std::size_t n = std::min(this->Direction.size(), this->Residual.size());
  T sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += this->Direction[i] * this->Residual[i];
  return sum;
}

template <class T>
T SolveIterativeConjugategradientCpu<T>::DotDirectionProduct() const {
  const std::size_t n = std::min(this->Direction.size(), this->Product.size());
  T sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += this->Product[i] * this->Direction[i];
  return sum;
}

template <class T>
T SolveIterativeConjugategradientCpu<T>::DotResidualPreconditioned() const {
  const std::size_t n = std::min(this->InverseDiagonal.size(), this->Residual.size());
  T sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += this->InverseDiagonal[i] * this->Residual[i] * this->Residual[i];
  return sum;
}

template <class T>
void SolveIterativeConjugategradientCpu<T>::UpdateSolution(T alpha) {
  const std::size_t nx = std::min(this->Solution.size(), this->Direction.size());
  for (std::size_t i = 0; i < nx; ++i) this->Solution[i] += alpha * this->Direction[i];
  const std::size_t nr = std::min(this->Residual.size(), this->Product.size());
  for (std::size_t i = 0; i < nr; ++i) this->Residual[i] -= alpha * this->Product[i];
}

template <class T>
void SolveIterativeConjugategradientCpu<T>::UpdateDirection(T beta) {
  this->Direction.resize(this->Residual.size(), 0);
  const std::size_t n = std::min(this->Residual.size(), this->InverseDiagonal.size());
  for (std::size_t i = 0; i < n; ++i)
    this->Direction[i] = beta * this->Direction[i] + this->InverseDiagonal[i] * this->Residual[i];
}

template <class T>
void SolveIterativeConjugategradientCpu<T>::SubtractProduct() {
  SubtractCsrProduct(this->Residual, this->Matrix, this->Solution);
}

template <class T>
void SolveIterativeConjugategradientCpu<T>::MultiplyDirection() {
  MultiplyCsrVector(this->Product, this->Matrix, this->Direction);
}

template class SolveIterativeConjugategradient<double>;
template class SolveIterativeConjugategradientCpu<double>;

}  // namespace talu
