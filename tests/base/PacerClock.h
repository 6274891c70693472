// The clock of the progress pacers driven by a test: while a PacerClock lives, every reading of
// the time moves it on by the step, whatever the machine's speed. A step of at least the pacers'
// interval makes every report due; a step of zero stops the time, so that none falls due after
// the first interval.
#pragma once

#include <chrono>

#include "base/ProgressPacer.h"

namespace talu::testing {

class PacerClock {
 public:
  explicit PacerClock(std::chrono::milliseconds step) {
    Step() = step;
    Time() = ProgressPacer::Clock::now();
    ProgressPacer::Now = &Read;
  }
  ~PacerClock() { ProgressPacer::Now = &ProgressPacer::Clock::now; }
  PacerClock(const PacerClock&) = delete;
  PacerClock& operator=(const PacerClock&) = delete;

 private:
  static std::chrono::milliseconds& Step() {
    static std::chrono::milliseconds step{};
    return step;
  }
  static ProgressPacer::Clock::time_point& Time() {
    static ProgressPacer::Clock::time_point time{};
    return time;
  }
  static ProgressPacer::Clock::time_point Read() { return Time() += Step(); }
};

}  // namespace talu::testing
