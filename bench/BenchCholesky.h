// What the Cholesky benchmarks share: the timer, the flop count of the profile factorisation, and
// how the references (CHOLMOD on OpenBLAS) run.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSeconds.h"
#include "analysis/MatrixProfile.h"

// The BLAS CHOLMOD runs on: OpenBLAS, linked into the benchmarks ahead of the system's reference
// BLAS, which CHOLMOD would load otherwise.
extern "C" char* openblas_get_config();
extern "C" int openblas_get_num_threads();
extern "C" void openblas_set_num_threads(int threads);

namespace talu::bench {

// Multiply-adds of the profile Cholesky, times two: for every free row k and free pivot l that
// it reaches, the sum over the columns both store left of l (the prescribed ones, zeros by then,
// are multiplied all the same).
inline double CholeskyFlops(const MatrixProfile<double>& profile, const std::vector<char>& prescribed) {
  double products = 0;
  for (int k = 0; k < profile.RowCount(); ++k) {
    if (prescribed[k] != 0 || profile.Length(k) == 0) continue;
    const int first = profile.FirstColumn(k);
    for (int l = first; l <= k; ++l)
      if (prescribed[l] == 0) products += l - std::max(first, profile.FirstColumn(l));
  }
  return 2 * products;
}

// How CHOLMOD runs, for the benchmark's label: a fair one-thread reference needs both its OpenMP
// threads and OpenBLAS's limited to one (OMP_THREAD_LIMIT=1 OPENBLAS_NUM_THREADS=1).
inline std::string CholmodSetting() {
  const char* limit = std::getenv("OMP_THREAD_LIMIT");
  return std::string("CHOLMOD on ") + openblas_get_config() + ", " + std::to_string(openblas_get_num_threads()) +
         " BLAS threads, OMP_THREAD_LIMIT=" + (limit != nullptr ? limit : "unset");
}

}  // namespace talu::bench
