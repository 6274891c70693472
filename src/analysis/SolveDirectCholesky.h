// The direct solver: the profile Cholesky factorisation L L^T of the free part of the system,
// with the prescribed values moved to the right-hand side and a condition estimate.
#pragma once

#include <string>
#include <vector>

#include "analysis/MatrixProfile.h"
#include "analysis/Solve.h"
#include "base/ProgressCallback.h"

namespace talu {

// Factorises (factorize) and solves (solve) the system of one load state in place. Prescribed
// equations keep their values in unknowns and are left out of the factor; their coupling terms
// leave loads at the free equations, and the factorisation turns their columns in the free rows
// into zeros, which the solution relies on. The factor is the same whatever the thread count. A condition limit of 0 or less turns the estimate off.
// Returns true on failure: a free equation with an empty column, a pivot not above its
// accumulated sum, an estimate above the limit, or a solution that is not finite. The estimate
// is then 0, except for an estimate between the limit and the limit times 1e6. At an empty
// column or a pivot that fails, failedPivot (when given) receives its equation, and the profile
// holds the factor of every row before it and of its own row before its diagonal; it is -1
// otherwise.
template <class T>
bool FactorizeCholeskyProfile(int progressId, int state, MatrixProfile<T>& profile,
                              std::vector<T>& loads, std::vector<T>& unknowns,
                              const std::vector<char>& prescribed, T conditionLimit,
                              bool factorize, bool solve, T& conditionEstimate,
                              ProgressCallback callback, int* failedPivot = nullptr);

// The factorisation's vector kernels, one per instruction set. The two with fused multiply-adds
// give the same bits; the baseline one, which rounds every product, agrees with them to round-off.
enum class CholeskyKernel { Baseline, Avx2, Avx512 };
inline constexpr CholeskyKernel kCholeskyKernels[] = {CholeskyKernel::Baseline, CholeskyKernel::Avx2,
                                                      CholeskyKernel::Avx512};
// "baseline", "avx2" or "avx512".
const char* CholeskyKernelName(CholeskyKernel kernel);
// Whether this processor has the kernel's instructions.
bool CholeskyKernelRuns(CholeskyKernel kernel);
// The kernel every factorisation uses: the widest this processor runs, or the one chosen last.
CholeskyKernel CholeskyKernelInUse();
// Chooses the kernel of the factorisations that start from now on, so that benchmarks and tests
// can run each one the processor has. Throws std::invalid_argument for one it cannot run.
void UseCholeskyKernel(CholeskyKernel kernel);

template <class T>
class SolveDirectCholesky : public SolveDirect<T> {
 public:
  using SolveDirect<T>::SolveDirect;
  // Laps the timer before and after the factorisation and the check of its solution, and writes
  // the condition estimate to the model, also when the system is singular. With the model's
  // residual the check is the verdict and the estimate never refuses; without it, the estimate
  // is judged against the condition limit.
  bool SolveState(int state, ProgressCallback callback, T conditionLimit) override;

 protected:
  bool Correct(int state, std::vector<T>& r, std::vector<T>& d, ProgressCallback callback) override;
};

}  // namespace talu
