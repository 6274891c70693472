// The equation solvers of the linear static analysis. A solver receives, one load state at a
// time, the assembled stiffness in compressed rows, the loads, the unknowns carrying the
// prescribed values and the flags of the prescribed equations; it brings them into its own
// working form (PrepareSystem) and solves them (SolveState).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/MatrixCsr.h"
#include "analysis/MatrixProfile.h"
#include "base/PhaseTimer.h"
#include "base/ProgressCallback.h"
#include "model/MatrixStorage.h"

namespace talu {

// What a solver shares with its problem model: the settings it reads for every state and the
// figures it reports back. The caller keeps the settings in step with the model.
template <class T>
struct SolveContext {
  int DofCount = 0;       // number of equations, the length of every solver vector
  MatrixStorageKind MatrixStorage = MatrixStorageSparse;
  int ProgressId = 0;     // first argument of every progress call
  PhaseTimer* Timer = nullptr;  // lapped around every solution; none when null
  T ConditionNumber = 0;  // written by the direct solver, 0 when singular or not estimated
  int IterationCount = 0;  // written by the iterative solver
  // Written by the iterative solver when it fails: true when it reached its iteration limit with
  // its solution within the singular limit (a slow system, not a singular one).
  bool NotConverging = false;
  // r = f - K x at every equation of the state, K from the model's element matrices (in the
  // state's axes), every product exact and every sum compensated: the residual of the model
  // itself, which keeps the digits that the assembled terms lost when they were rounded. The
  // direct solver refines its solution against it; none when empty.
  using ResidualFunction = std::function<void(int state, const std::vector<T>& x, const std::vector<T>& f,
                                               std::vector<T>& r)>;
  ResidualFunction Residual = nullptr;
};

template <class T>
class Solve {
 public:
  SolveContext<T> Model;
  MatrixCsr<T> Matrix;
  std::vector<T> Loads;      // right-hand side; the prescribed terms are moved into it
  std::vector<T> Unknowns;   // prescribed and starting values in, the solution out
  std::vector<char> Prescribed;  // nonzero at the equations prescribed in the state

  explicit Solve(const SolveContext<T>& model) : Model(model) {}
  Solve(const Solve&) = delete;
  Solve& operator=(const Solve&) = delete;
  virtual ~Solve() = default;

  // The solver object and the reserved capacity of every array it owns.
  virtual std::uint64_t MemoryBytes() const;
  virtual void PrepareSystem() = 0;
  // True on failure: a singular or ill-conditioned system, or no convergence.
  virtual bool SolveState(int state, ProgressCallback callback, T conditionLimit) = 0;

 protected:
  void LapTimer();
};

template <class T>
class SolveDirect : public Solve<T> {
 public:
  MatrixProfile<T> Profile;

  using Solve<T>::Solve;
  std::uint64_t MemoryBytes() const override;
  // The profile in the storage kind of the model, built from the compressed rows.
  void PrepareSystem() override;

 protected:
  // The factor's solution of K d = r at the free equations, d zero in and kept at the prescribed
  // ones. True when it is not finite.
  virtual bool Substitute(int state, std::vector<T>& r, std::vector<T>& d, ProgressCallback callback) = 0;
  // Corrects the factor's solution of the loads f by the factor's solutions of its residual while
  // each correction is at most half the one before and above round-off (kRoundoffUnits units of
  // the largest free unknown): a first correction below round-off leaves the solution as it is.
  // True when the corrections stop shrinking above round-off, the system too ill-conditioned for
  // them: the condition number is then at least the last ratio of corrections over the precision.
  bool RefineSolution(int state, const std::vector<T>& f, ProgressCallback callback);

  static constexpr int kRoundoffUnits = 4;
};

template <class T>
class SolveIterative : public Solve<T> {
 public:
  using Solve<T>::Solve;
};

// True when some value is not zero; a value that is not a number counts as not zero.
template <class T>
bool HasNonzeroValue(const std::vector<T>& values);

}  // namespace talu
