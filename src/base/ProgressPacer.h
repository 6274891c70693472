// Paces the progress reports of a long loop: asked on every turn, it says when the next report is
// due, at most ten times a second.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "base/ProgressCallback.h"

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

// The per-item text of a long step, text + " (" + (item + 1) + ")" with busy 1 and throttle set,
// sent when a callback is given and the pacer says a report is due.
inline void ReportPacedItem(ProgressCallback callback, ProgressPacer& pacer, int progressId, const char* text,
                            std::size_t item) {
  if (callback == nullptr || !pacer.Due()) return;
  callback(progressId, std::string(text) + " (" + std::to_string(item + 1) + ")", 1, true);
}

}  // namespace talu
