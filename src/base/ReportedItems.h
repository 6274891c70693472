// Item loops of the long phases on every core, with the progress of a serial loop: the items run
// block after block on the shared pool, and between blocks the calling thread reports each item
// of the block in ascending order. Progress texts and a stop request thus come from the caller
// alone, at least once per block.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <vector>

#include "base/WorkerPool.h"

namespace talu {

// Runs work(i) for every i in [0, count) and, on the calling thread after each block, report(i)
// for every i of the block in ascending order. The threads take the items in ranges of grain
// items, a few ranges per thread in each block. work(i) may touch only what item i owns. When
// work throws for some items, the items before the first of them are reported and then that
// item's exception is thrown: the same failure whatever the thread count.
template <class Work, class Report>
void ForEachReported(std::size_t count, std::size_t grain, Work work, Report report) {
  grain = std::max<std::size_t>(grain, 1);
  const std::size_t rangesPerBlock = 4 * static_cast<std::size_t>(WorkerPool::Shared().Threads());
  const std::size_t blockItems = grain * rangesPerBlock;
  std::vector<std::size_t> failedAt(rangesPerBlock);
  std::vector<std::exception_ptr> failures(rangesPerBlock);
  for (std::size_t first = 0; first < count; first += blockItems) {
    const std::size_t last = std::min(count, first + blockItems);
    const std::size_t ranges = (last - first + grain - 1) / grain;
    std::fill(failedAt.begin(), failedAt.end(), last);
    std::fill(failures.begin(), failures.end(), nullptr);
    WorkerPool::Shared().Run(static_cast<int>(ranges), [&](int range) {
      const auto k = static_cast<std::size_t>(range);
      const std::size_t begin = first + k * grain, end = std::min(last, begin + grain);
      for (std::size_t i = begin; i < end; ++i) {
        try {
          work(i);
        } catch (...) {
          failedAt[k] = i;
          failures[k] = std::current_exception();
          return;
        }
      }
    });
    for (std::size_t k = 0; k < ranges; ++k) {
      const std::size_t begin = first + k * grain, end = std::min({last, begin + grain, failedAt[k]});
      for (std::size_t i = begin; i < end; ++i) report(i);
      if (failures[k]) std::rethrow_exception(failures[k]);
    }
  }
}

}  // namespace talu
