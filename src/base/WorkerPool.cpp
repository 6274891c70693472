/*
 * Runs the numbered parts of a job on a set of worker threads together with the thread that calls
 * Run. Run publishes the task and its shares under the mutex, wakes the workers, takes parts
 * itself and returns once no worker is still inside the job. An exception from a part is kept and
 * rethrown to the caller at the end.
 */
#include "base/WorkerPool.h"

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdint>
#include <string>

namespace talu {

namespace {

// Set on a thread while it runs a part: a job started there runs in place.
thread_local bool insidePart = false;

// Kernels start jobs in quick succession (several per solver iteration): a thread that has just
// finished one waits this long awake before it sleeps, so the next job finds it without a wake-up.
constexpr auto kAwake = std::chrono::microseconds(50);

// Returns on success or on timeout alike, so both callers check their condition again under the
// mutex.
template <class Done>
void SpinUntil(Done done) {
  const auto until = std::chrono::steady_clock::now() + kAwake;
  while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
}

}  // namespace

int WorkerPool::AvailableThreads() {
  // hardware_concurrency may return 0. TALU_THREADS can only lower the count: on 8 threads "4"
  // gives 4, "16" gives 8 and "4x" is ignored.
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (const char* limit = std::getenv("TALU_THREADS")) {
    char* end = nullptr;
    const long value = std::strtol(limit, &end, 10);
    if (end != limit && *end == '\0' && value > 0) threads = static_cast<int>(std::min<long>(value, threads));
  }
  return threads;
}

WorkerPool& WorkerPool::Shared() {
  static WorkerPool pool(AvailableThreads());
  return pool;
}

WorkerPool::WorkerPool(int threads) { StartWorkers(std::max(threads, 1) - 1); }

WorkerPool::~WorkerPool() { StopWorkers(); }

void WorkerPool::SetThreads(int threads) {
  StopWorkers();
  StartWorkers(std::max(threads, 1) - 1);
}

void WorkerPool::StartWorkers(int count) {
  stopping_ = false;
  // One share more than there are workers: index 0 belongs to the thread that calls Run.
  shares_ = std::make_unique<Share[]>(static_cast<std::size_t>(count) + 1);
  for (int i = 0; i < count; ++i) workers_.emplace_back([this, i] { Work(i + 1); });
}

void WorkerPool::StopWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& worker : workers_) worker.join();
  workers_.clear();
}

// Empties the thread's own share first, then helps with the others in turn. The atomic fetch_add
// hands each part to one thread; a counter pushed past its end does no harm, since Run sets it
// anew.
void WorkerPool::TakeParts(int index) {
  insidePart = true;
  for (int k = 0; k < shareCount_; ++k) {
    Share& share = shares_[static_cast<std::size_t>((index + k) % shareCount_)];
    for (int part = share.next.fetch_add(1); part < share.end; part = share.next.fetch_add(1)) {
      try {
        (*task_)(part);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
      }
    }
  }
  insidePart = false;
}

void WorkerPool::Work(int index) {
  unsigned long seen = 0;
  for (;;) {
    SpinUntil([&] { return stopping_ || job_ != seen; });
    std::unique_lock<std::mutex> lock(mutex_);
    // A worker that wakes after the job has ended finds task_ null and keeps waiting, so it never
    // calls a task that Run's caller may have destroyed.
    wake_.wait(lock, [&] { return stopping_ || (task_ != nullptr && job_ != seen); });
    if (stopping_) return;
    seen = job_;
    ++running_;
    lock.unlock();
    TakeParts(index);
    lock.lock();
    if (--running_ == 0) finished_.notify_all();
  }
}

void WorkerPool::Run(int parts, const std::function<void(int part)>& task, Sharing sharing) {
  if (parts <= 0) return;
  if (insidePart || workers_.empty() || parts == 1) {
    for (int part = 0; part < parts; ++part) task(part);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    task_ = &task;
    shareCount_ = sharing == Sharing::SameShares ? Threads() : 1;
    for (int k = 0; k < shareCount_; ++k) {
      // With 10 parts and 4 shares the ranges are 0-1, 2-4, 5-6 and 7-9; the 64-bit product cannot
      // overflow.
      shares_[static_cast<std::size_t>(k)].next.store(static_cast<int>(std::int64_t{parts} * k / shareCount_));
      shares_[static_cast<std::size_t>(k)].end = static_cast<int>(std::int64_t{parts} * (k + 1) / shareCount_);
    }
    failure_ = nullptr;
    ++job_;
  }
  wake_.notify_all();
  TakeParts(0);
  std::exception_ptr failure;
  SpinUntil([&] { return running_ == 0; });
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Every part is taken; wait for the workers still inside one.
    finished_.wait(lock, [&] { return running_ == 0; });
    task_ = nullptr;
    failure = failure_;
    failure_ = nullptr;
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace talu
