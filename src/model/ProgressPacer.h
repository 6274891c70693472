// Paces the progress reports of a long loop: asked on every turn, it says when the next report is
// due, at most ten times a second.
#pragma once

#include <chrono>

namespace talu {

class ProgressPacer {
 public:
  static constexpr std::chrono::milliseconds Interval{100};

  // The first report falls due one interval from now.
  void Restart() { next_ = std::chrono::steady_clock::now() + Interval; }
  bool Due() {
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return false;
    next_ = now + Interval;
    return true;
  }

 private:
  std::chrono::steady_clock::time_point next_{};
};

}  // namespace talu
