#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SystemBuilders.h"
#include "analysis/FreeMode.h"
#include "analysis/SolveDirectCholesky.h"
#include "base/WorkerPool.h"

using namespace talu;
using talu::testing::FromDense;
using talu::testing::SymmetricSystem;

namespace {

const ModeResidual<double> kNoResidual;

// A chain of springs over equations 0..last held nowhere (its leading block singular there, of
// null vector all ones), the stiffness of spring e being 1 + slope e, then equations of their own
// (diagonal 2, coupled to the next by -1) up to 40.
SymmetricSystem FreeChainThenSound(int last, double slope) {
  std::vector<std::vector<double>> dense(40, std::vector<double>(40, 0));
  for (int e = 0; e < last; ++e) {
    const double k = 1 + slope * e;
    dense[e][e] += k;
    dense[e + 1][e + 1] += k;
    dense[e][e + 1] = dense[e + 1][e] = -k;
  }
  for (int i = last + 1; i < 40; ++i) {
    dense[i][i] = 2;
    if (i + 1 < 40) dense[i][i + 1] = dense[i + 1][i] = -1;
  }
  return FromDense(dense);
}

void ExpectChainMode(const std::vector<double>& mode, int last, double tolerance, const std::string& where) {
  ASSERT_EQ(mode.size(), 40u) << where;
  for (int i = 0; i < 40; ++i) EXPECT_NEAR(mode[i], i <= last ? 1.0 : 0.0, tolerance) << where << ", equation " << i;
}

// A pivot that fails at the start, inside or at the end of a block of pivots leaves in the profile
// the factor up to its diagonal, whatever the kernel and the thread count: one substitution then
// gives the null vector of the leading block, exactly for springs of 1, whose factor terms are
// all 1 and -1.
TEST(FreeMode, AFailedPivotLeavesTheNullVectorOfItsLeadingBlock) {
  for (int last : {16, 21, 31, 39})
    for (CholeskyKernel kernel : kCholeskyKernels) {
      if (!CholeskyKernelRuns(kernel)) continue;
      const CholeskyKernel before = CholeskyKernelInUse();
      UseCholeskyKernel(kernel);
      for (int threads : {1, 4}) {
        const std::string where = std::to_string(last) + ", " + CholeskyKernelName(kernel) + ", " +
                                  std::to_string(threads) + " threads";
        const int saved = WorkerPool::Shared().Threads();
        WorkerPool::Shared().SetThreads(threads);
        const SymmetricSystem system = FreeChainThenSound(last, 0);
        MatrixProfile<double> profile;
        profile.BuildFromCsr(talu::testing::BuildCsr(system, false));
        std::vector<double> loads(40, 0.0), unknowns(40, 0.0);
        double estimate = 0;
        int failed = -2;
        EXPECT_TRUE(FactorizeCholeskyProfile(0, 1, profile, loads, unknowns, system.prescribed, 0.0, true, false,
                                             estimate, nullptr, &failed))
            << where;
        EXPECT_EQ(failed, last) << where;
        if (failed == last)
          ExpectChainMode(LeadingFreeMode(profile, system.prescribed, failed, kNoResidual), last, 0, where);
        WorkerPool::Shared().SetThreads(saved);
      }
      UseCholeskyKernel(before);
    }
}

// The search on compressed rows finds the free mode whether the pivot fails or only keeps the
// round-off of its diagonal (springs of unequal stiffness), and none in a sound system.
TEST(FreeMode, TheSearchFindsTheModeOfASingularSystemAndNoneOfASoundOne) {
  for (int last : {5, 21, 39}) {
    const SymmetricSystem system = FreeChainThenSound(last, 0.37);
    ExpectChainMode(SearchFreeMode(talu::testing::BuildCsr(system, true), system.prescribed, kNoResidual), last, 1e-12,
                    std::to_string(last));
  }
  SymmetricSystem held = FreeChainThenSound(21, 0.37);
  held.prescribed[0] = 1;
  EXPECT_TRUE(SearchFreeMode(talu::testing::BuildCsr(held, true), held.prescribed, kNoResidual).empty());
}

}  // namespace
