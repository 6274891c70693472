// The numeric kernels' threads: a fixed set of workers that, with the calling thread, run the
// parts of one job at a time. Parts are handed out in any order, so a kernel that must give the
// same bits whatever the thread count writes each part's result to its own place and combines
// them in part order itself.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace talu {

class WorkerPool {
 public:
  // Threads the machine offers, at most the number in the environment variable TALU_THREADS when
  // that holds a positive whole number.
  static int AvailableThreads();

  // The pool every kernel shares, made on first use with AvailableThreads() threads.
  static WorkerPool& Shared();

  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Threads that take part in a job, the caller included (at least 1).
  int Threads() const { return static_cast<int>(workers_.size()) + 1; }
  // Replaces the workers so that jobs use this many threads (1: the caller alone).
  void SetThreads(int threads);

  // How the parts of a job are handed out. AnyOrder: in ascending order to whichever thread asks.
  // SameShares: each thread first takes, in order, its own share of consecutive parts (the same
  // share at every job of as many parts), then what is left of the others' shares; jobs in quick
  // succession over the same ranges then find their data in the cache of the thread that used it
  // last, and a thread that is held up still has its parts taken by the others.
  enum class Sharing { AnyOrder, SameShares };

  // Runs task(part) for every part in [0, parts) and returns once all have ended; the first
  // exception a part throws is thrown here after the others end. A job started from inside a part
  // runs on the calling thread alone.
  void Run(int parts, const std::function<void(int part)>& task, Sharing sharing = Sharing::AnyOrder);

 private:
  // Consecutive parts of a job, [next, end) still to take; each on a cache line of its own.
  struct alignas(64) Share {
    std::atomic<int> next{0};
    int end = 0;
  };

  void StartWorkers(int count);
  void StopWorkers();
  // The worker of the given share (the caller's is 0).
  void Work(int index);
  // Takes parts of the current job, from the given share first, until none is left.
  void TakeParts(int index);

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void(int)>* task_ = nullptr;
  std::unique_ptr<Share[]> shares_;  // one per thread
  int shareCount_ = 0;               // of the current job
  // Changed under the mutex; read without it while a thread spins.
  std::atomic<int> running_{0};          // workers inside the current job
  std::atomic<unsigned long> job_{0};    // counts jobs, so that a worker joins each once
  std::atomic<bool> stopping_{false};
  std::exception_ptr failure_;
};

// Splits [begin, end) into consecutive ranges of about grain entries (at least one range) and runs
// body(first, last) for each on the shared pool. Range k always covers the same entries whatever the
// thread count.
template <class Body>
void ParallelRanges(std::size_t begin, std::size_t end, std::size_t grain, Body body,
                    WorkerPool::Sharing sharing = WorkerPool::Sharing::AnyOrder) {
  if (end <= begin) return;
  const std::size_t count = end - begin;
  const std::size_t size = grain == 0 ? count : grain;
  const std::size_t ranges = (count + size - 1) / size;
  if (ranges == 1) {
    body(begin, end);
    return;
  }
  WorkerPool::Shared().Run(static_cast<int>(ranges), [&](int part) {
    const std::size_t first = begin + static_cast<std::size_t>(part) * size;
    body(first, std::min(end, first + size));
  }, sharing);
}

}  // namespace talu
