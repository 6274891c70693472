// The model's stopwatch: a start tick and the cumulative seconds of each lap taken since.
#pragma once

#include <cstdint>
#include <vector>

namespace talu {

// Milliseconds since the program started, wrapping like a 32-bit system tick count.
std::uint32_t ProcessClockMilliseconds();

class PhaseTimer {
 public:
  std::uint32_t StartTick = 0;
  std::vector<double> Laps;  // seconds from the start tick, one per lap

  PhaseTimer();

  void Restart();
  void Lap();
  // The seconds of one interval between laps; see the .cpp for the index conventions.
  double Duration(int index) const;
};

}  // namespace talu
