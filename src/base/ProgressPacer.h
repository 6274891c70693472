// Paces the progress reports of a long loop: asked on every turn, it says when the next report is
// due, at most ten times a second.
#pragma once

#include <chrono>

namespace talu {

class ProgressPacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds Interval{100};
  // The clock every pacer reads: the steady clock, or one that a test drives.
  static inline Clock::time_point (*Now)() = &Clock::now;

  // The first report falls due one interval from now.
  void Restart() { next_ = Now() + Interval; }
  bool Due() {
    const auto now = Now();
    if (now < next_) return false;
    next_ = now + Interval;
    return true;
  }

 private:
  Clock::time_point next_{};
};

}  // namespace talu
