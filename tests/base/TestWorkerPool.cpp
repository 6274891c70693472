// The kernels' threads: every part once, failures passed on, ranges fixed whatever the threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "base/WorkerPool.h"

using namespace talu;

TEST(WorkerPool, EveryPartRunsOnceWhateverTheThreadCount) {
  for (const auto sharing : {WorkerPool::Sharing::AnyOrder, WorkerPool::Sharing::SameShares})
    for (int threads : {1, 2, 5})
      for (int parts : {1, 3, 37}) {
        WorkerPool pool(threads);
        EXPECT_EQ(pool.Threads(), threads);
        for (int job = 0; job < 50; ++job) {
          std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
          pool.Run(parts, [&](int part) { runs.at(static_cast<std::size_t>(part)).fetch_add(1); }, sharing);
          for (const auto& r : runs) ASSERT_EQ(r.load(), 1) << threads << " threads, " << parts << " parts";
        }
      }
}

TEST(WorkerPool, AFailingPartIsThrownToTheCallerAfterTheOthersEnd) {
  WorkerPool pool(4);
  std::atomic<int> ended{0};
  EXPECT_THROW(pool.Run(20,
                        [&](int part) {
                          if (part == 7) throw std::runtime_error("part 7");
                          ended.fetch_add(1);
                        }),
               std::runtime_error);
  EXPECT_EQ(ended.load(), 19);
  // The pool is whole after a failure.
  std::atomic<int> again{0};
  pool.Run(8, [&](int) { again.fetch_add(1); });
  EXPECT_EQ(again.load(), 8);
}

TEST(WorkerPool, AJobInsideAPartRunsInPlace) {
  WorkerPool pool(3);
  std::atomic<int> inner{0};
  pool.Run(6, [&](int) { pool.Run(4, [&](int) { inner.fetch_add(1); }); });
  EXPECT_EQ(inner.load(), 24);
}

TEST(WorkerPool, RangesCoverEveryEntryOnceInFixedPieces) {
  std::vector<int> owner(1000, -1);
  std::vector<std::pair<std::size_t, std::size_t>> pieces(8);
  ParallelRanges(0, 1000, 128, [&](std::size_t first, std::size_t last) {
    pieces.at(first / 128) = {first, last};
    for (std::size_t i = first; i < last; ++i) owner[i] += 1;
  });
  for (int v : owner) ASSERT_EQ(v, 0);
  EXPECT_EQ(pieces.back(), (std::pair<std::size_t, std::size_t>{896, 1000}));
}

TEST(WorkerPool, TheEnvironmentLimitsTheThreads) {
  const int machine = WorkerPool::AvailableThreads();
  setenv("TALU_THREADS", "1", 1);
  EXPECT_EQ(WorkerPool::AvailableThreads(), 1);
  for (const char* ignored : {"0", "-3", "many", "2x"}) {
    setenv("TALU_THREADS", ignored, 1);
    EXPECT_EQ(WorkerPool::AvailableThreads(), machine) << ignored;
  }
  unsetenv("TALU_THREADS");
}
