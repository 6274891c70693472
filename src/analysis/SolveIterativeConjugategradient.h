// The iterative solver: conjugate gradients with a Jacobi (inverse diagonal) preconditioner on
// the sparse system stored by whole rows. The driver and its vectors live here; the set-up of
// the preconditioner and the vector kernels are virtual, implemented for the processor by
// SolveIterativeConjugategradientCpu.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/Solve.h"
#include "model/ProgressCallback.h"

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

  static constexpr int IterationLimit = 100000;
  static constexpr double ConvergenceRatio = 1e-8;

  using SolveIterative<T>::SolveIterative;

  std::uint64_t MemoryBytes() const override;
  // Moves the prescribed values to the right-hand side and makes the rows and columns of the
  // prescribed equations those of the identity.
  void PrepareSystem() override;
  // The condition limit is not used. Laps the timer before the first iteration and at the end.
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
  // The element-by-element products are not available yet: storage kind 3 is refused.
  void RequireAssembledMatrix() const;
};

template <class T>
class SolveIterativeConjugategradientCpu : public SolveIterativeConjugategradient<T> {
 public:
  using SolveIterativeConjugategradient<T>::SolveIterativeConjugategradient;

  // The common set-up, then the Jacobi preconditioner from the diagonal of the matrix.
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
};

}  // namespace talu
