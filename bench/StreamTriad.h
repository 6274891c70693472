// A STREAM-like triad on every thread of the kernels' pool: a = b + s c over arrays far larger
// than the processor caches. It gives the memory bandwidth that the solver kernels are measured
// against, taken in the same run as they are.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>

#include "base/WorkerPool.h"

namespace talu::bench {

// Bytes per second of the best of a few triads, counted as STREAM counts them: 24 bytes per
// entry (two read, one written).
inline double TriadBytesPerSecond(std::size_t entries = std::size_t{1} << 24, int repeats = 5) {
  const std::unique_ptr<double[]> a(new double[entries]), b(new double[entries]), c(new double[entries]);
  constexpr std::size_t grain = 1 << 16;
  // Touched first by the threads that use them: the passes hand every thread the same shares.
  constexpr auto sharing = talu::WorkerPool::Sharing::SameShares;
  talu::ParallelRanges(0, entries, grain, [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
      a[i] = 0;
      b[i] = 1;
      c[i] = 2;
    }
  }, sharing);
  const double scale = 3;
  double best = 0;
  for (int repeat = 0; repeat < repeats; ++repeat) {
    const auto start = std::chrono::steady_clock::now();
    talu::ParallelRanges(0, entries, grain, [&](std::size_t first, std::size_t last) {
      double* const out = a.get();
      const double* const left = b.get();
      const double* const right = c.get();
      for (std::size_t i = first; i < last; ++i) out[i] = left[i] + scale * right[i];
    }, sharing);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = std::max(best, 24.0 * static_cast<double>(entries) / seconds);
  }
  return best;
}

}  // namespace talu::bench
