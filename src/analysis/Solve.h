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
  // Written by the direct solver, 0 when singular or not estimated, and by the iterative solver:
  // the ratio of its extreme Ritz values.
  T ConditionNumber = 0;
  int IterationCount = 0;  // written by the iterative solver
  // Written by the iterative solver: the iterations its residual stop alone took, the state's own.
  int PlainIterations = 0;
  // Written by the iterative solver when it fails: true when it reached its iteration limit with
  // its solution within the singular limit (a slow system, not a singular one).
  bool NotConverging = false;
  // Written by the check of the solution when it fails: true when its corrections stopped
  // shrinking, the system too ill-conditioned for the precision of the numbers.
  bool Unrefinable = false;
  int Corrections = 0;  // written by the check of the solution: the corrections it took
  // Written by the iterative solver when it fails: true when its own estimate of the condition
  // number (in ConditionNumber) is beyond what an iteration in double precision can resolve.
  bool BeyondPrecision = false;
  // Written by the iterative solver: the bound it proved of its answer's error in the energy norm,
  // relative to the answer's energy; 0 when none was formed.
  T ErrorBound = 0;
  // Written by a solver that meets a free mode of the system (a pivot that fails or keeps next to
  // nothing of its diagonal): a displacement of the free equations that takes next to no force,
  // in the state's axes; empty when it meets none.
  std::vector<T> FreeMode = {};
  // r = f - K x at every equation of the state, K from the model's element matrices (in the
  // state's axes), every product exact and every sum compensated: the residual of the model
  // itself, which keeps the digits that the assembled terms lost when they were rounded. Also
  // writes scale = |K| |x| + |f|, the terms' magnitudes, against which the residual is judged.
  // The solvers check their solutions against it; none when empty.
  using ResidualFunction = std::function<void(int state, const std::vector<T>& x, const std::vector<T>& f,
                                               std::vector<T>& r, std::vector<T>& scale)>;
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
  // The solver's solution of K d = r at the free equations, d zero in and kept at the prescribed
  // ones; r may be changed. True when it fails or is not finite.
  virtual bool Correct(int state, std::vector<T>& r, std::vector<T>& d, ProgressCallback callback) = 0;
  // Checks the solution of the loads f against the model's residual and corrects it by the
  // solver's solutions of that residual. A solution is backward-stable when its componentwise
  // backward error, max |r_i| / (|K| |x| + |f|)_i over the free equations, is within
  // kBackwardUnits units of round-off, and a correction small within kForwardShare of the largest
  // free unknown. A backward-stable first solution with a small correction keeps its bits, and
  // any correction below round-off (kRoundoffUnits units of that unknown) is left out; otherwise
  // the solution takes the corrections until it is backward-stable after a small one. True, with
  // Unrefinable set, when a correction that is not small, or that leaves a solution short of
  // backward stability, is more than half the one before, or when one cannot be found: the system
  // is then too ill-conditioned for the precision of the numbers, its condition number at least
  // the last ratio of corrections over the precision. Without a residual the solution stands
  // unchecked.
  bool CheckSolution(int state, const std::vector<T>& f, ProgressCallback callback);

  static constexpr int kBackwardUnits = 4;
  static constexpr int kRoundoffUnits = 4;
  // A backward-stable solution whose correction is below this share of it has the digits its
  // rounded data determine; one above it is corrected, and one that cannot be is refused.
  static constexpr double kForwardShare = 1e-10;
};

template <class T>
class SolveDirect : public Solve<T> {
 public:
  MatrixProfile<T> Profile;

  using Solve<T>::Solve;
  std::uint64_t MemoryBytes() const override;
  // The profile in the storage kind of the model, built from the compressed rows.
  void PrepareSystem() override;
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
