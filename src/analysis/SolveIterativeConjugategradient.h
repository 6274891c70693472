// The iterative solver: conjugate gradients with a Jacobi (inverse diagonal) preconditioner on
// the sparse system stored by whole rows. The driver and its vectors live here; the set-up of
// the preconditioner and the vector kernels are virtual, implemented for the processor by
// SolveIterativeConjugategradientCpu.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/LanczosEstimate.h"
#include "analysis/PieceSums.h"
#include "analysis/Solve.h"
#include "base/ProgressCallback.h"

namespace talu {

template <class T>
class SolveIterativeConjugategradient : public SolveIterative<T> {
 public:
  // Element-by-element products of the storage without assembly (kind 3): per element its
  // equations (-1 when prescribed or without one), the full matrices of the matrix owners,
  // each element's matrix, and per equation the elements that hold it with its local index.
  std::vector<std::vector<int>> ElementDofs;
  std::vector<std::vector<T>> ElementMatrices;
  std::vector<const std::vector<T>*> ElementMatrixOf;
  std::vector<std::vector<int>> DofElements;
  std::vector<std::vector<unsigned char>> DofLocals;
  std::vector<T> InverseDiagonal;  // M: 1 / diagonal at free equations, 0 at prescribed ones
  std::vector<T> Solution;         // x
  std::vector<T> Residual;         // r
  std::vector<T> Direction;        // d
  std::vector<T> Product;          // q = A d
  std::vector<T> GivenLoads;       // the loads before the prescribed values leave them, when checked

  static constexpr int IterationLimit = 100000;
  static constexpr double ConvergenceRatio = 1e-8;
  // Every this many iterations the solution is checked against the singular limit.
  static constexpr int WatchPeriod = 64;
  // The answer stands when its error is proved below this share of it, in the energy norm: a
  // tenth of a unit in the seventh digit, beyond the five digits the listing prints.
  static constexpr double ErrorTolerance = 1e-7;

  using SolveIterative<T>::SolveIterative;

  std::uint64_t MemoryBytes() const override;
  // Moves the prescribed values to the right-hand side and makes the rows and columns of the
  // prescribed equations those of the identity.
  void PrepareSystem() override;
  // The condition limit is not used. Laps the timer before the first iteration and at the end.
  // Fails as soon as a watch finds the solution past the singular limit, the iteration's own
  // condition estimate beyond the precision (then with SolveContext::BeyondPrecision set), or at
  // the iteration limit (then with SolveContext::NotConverging set when the solution is within the
  // singular limit); a converged solution past it throws. A converged solution is then proved
  // (ProveSolution); the iteration count is that of every iteration, corrections included.
  bool SolveState(int state, ProgressCallback callback, T conditionLimit) override;

  // The common set-up: x and r from the starting values and the loads of the free equations.
  // The state is the one being solved, named in the set-up's failures.
  virtual void Setup(int state, ProgressCallback callback);
  virtual void Finish() = 0;
  virtual T ResidualNorm() const = 0;
  virtual T DotDirectionResidual() const = 0;
  virtual T DotDirectionProduct() const = 0;
  virtual T DotResidualPreconditioned() const = 0;
  virtual void UpdateSolution(T alpha) = 0;
  virtual void UpdateDirection(T beta) = 0;
  virtual void SubtractProduct() = 0;     // r -= A x
  virtual void MultiplyDirection() = 0;   // q = A d

 protected:
  bool IsFree(int equation) const { return this->Prescribed[equation] == 0; }
  // The loads as given, for the check of the solution: called before the prescribed values leave them.
  void KeepGivenLoads() { GivenLoads = this->Model.Residual ? this->Loads : std::vector<T>(); }
  // The iteration on the loads from the starting values into Solution; true on failure, as
  // SolveState. On the state's own loads it laps the timer before the first iteration and at a
  // failure, a load norm below kNormFloor counts as none, and it stops once the residual is below
  // ConvergenceRatio of the loads and the algebraic bound below half of ErrorTolerance of the
  // iterate's energy (or the iterations since the residual stop match those before it). A
  // correction's loads, however small, count as they are, and it stops when the algebraic bound is
  // below `target` (in the energy norm; 0: half of ErrorTolerance of its own energy's root) or its
  // energy and bound squared below CertifyTarget squared. The Ritz values are estimated on a
  // geometric schedule: a condition estimate past 1/(4 eps) fails, as singular when the least is at
  // the round-off of the largest, else with SolveContext::BeyondPrecision set. It leaves in Lanczos
  // its scalars, in Node the Radau node, in AlgebraicBound the bound of ||x* - x||_A for the matrix
  // it multiplies by, and in ConditionEstimate the ratio of its extreme Ritz values.
  bool Iterate(int state, ProgressCallback callback, bool stateLoads, T target);
  // The iteration on r from zero into d, stopped at CorrectionTarget or CertifyTarget.
  bool Correct(int state, std::vector<T>& r, std::vector<T>& d, ProgressCallback callback) override;
  // The answer's error is at most the algebraic bound plus the part of the model's residual that
  // the iteration's own residual does not see (the assembled matrix's rounding and dropped terms),
  // ||r_K - r||_M / sqrt(Node), over the answer's energy. It stands when that is within
  // ErrorTolerance (shown as SolveContext::ErrorBound, at least the round-off eps sqrt(condition)
  // leaves). Otherwise the iteration on r_K from zero measures the error itself, its energy plus
  // its own bound squared, stopped as soon as that proves the answer or the correction is accurate
  // enough to take: an answer so proved stands as it is, any other takes the correction and is
  // proved again. True, with Unrefinable set, when the error measured does not halve from one
  // correction to the next: the system is too ill-conditioned for the precision. Without a model
  // residual the algebraic bound alone is shown.
  bool ProveSolution(int state, ProgressCallback callback);
  // The solution in the norm of the diagonal, sqrt(sum of x_i^2 / M_i) over the free equations
  // with a preconditioner: the length of x in the variables that M scales to a unit diagonal.
  T SolutionNorm() const;
  // The element-by-element products are not available yet: storage kind 3 is refused.
  void RequireAssembledMatrix() const;

  LanczosEstimate<T> Lanczos;
  T Node = 0;
  T AlgebraicBound = 0;
  T ConditionEstimate = 0;
  T CorrectionTarget = 0;
  // A correction also stops when its energy and its bound prove the answer it corrects this close.
  T CertifyTarget = 0;
  // True while a correction iterates: the set-up keeps the checked columns and the preconditioner
  // of the state's own solution, made for the same matrix.
  bool Correcting = false;
};

// The kernels on every thread, each over fixed pieces of the equations (see PieceSums.h), so that
// the same system gives the same bits whatever the thread count. The passes are fused where the
// recurrence allows: the product also forms d q, and the update of x and r also forms the two sums
// of squares of the new r, which the dot products asked next return without another pass.
template <class T>
class SolveIterativeConjugategradientCpu : public SolveIterativeConjugategradient<T> {
 public:
  using SolveIterativeConjugategradient<T>::SolveIterativeConjugategradient;

  std::uint64_t MemoryBytes() const override;
  // The common set-up, the columns of the matrix checked once, then the Jacobi preconditioner from
  // the diagonal of the matrix.
  void Setup(int state, ProgressCallback callback) override;
  void Finish() override {}
  T ResidualNorm() const override;
  T DotDirectionResidual() const override;
  T DotDirectionProduct() const override;
  T DotResidualPreconditioned() const override;
  void UpdateSolution(T alpha) override;
  void UpdateDirection(T beta) override;
  void SubtractProduct() override;
  void MultiplyDirection() override;

 protected:
  // The sums kept from earlier passes no longer hold: a set-up has replaced the vectors.
  void ForgetSums() { fresh_ = FreshSums{}; }
  // q = A d over the equations [first, last), adding q_i d_i to directionProduct in order.
  virtual void MultiplyRows(std::size_t first, std::size_t last, T& directionProduct);
  // r -= A x over the equations [first, last).
  virtual void SubtractRows(std::size_t first, std::size_t last);

 private:
  // Sums of the new r left by UpdateSolution, and d q left by MultiplyDirection, while the
  // vectors they came from stay as they were.
  struct FreshSums {
    T residualSquares = 0, residualPreconditioned = 0, directionProduct = 0;
    bool residual = false, product = false;
  };

  // The common length of x, r, d, q and M, which the set-up gives them all.
  std::size_t Length() const;

  std::vector<std::uint32_t> columns_;  // of Solve::Matrix, checked against the equation count
  std::size_t productRows_ = 0;        // rows of the matrix that the products cover
  FreshSums fresh_;
};

}  // namespace talu
