#include "base/PhaseTimer.h"

#include <chrono>

namespace talu {

namespace {

// A function-local start, touched during static initialisation, so that a clock read from
// another file's initialiser still finds it set.
std::chrono::steady_clock::time_point ProgramStart() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}
[[maybe_unused]] const auto kProgramStartTouched = ProgramStart();

}  // namespace

std::uint32_t ProcessClockMilliseconds() {
  const auto elapsed = std::chrono::steady_clock::now() - ProgramStart();
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  return static_cast<std::uint32_t>(milliseconds);
}

PhaseTimer::PhaseTimer() { Restart(); }

void PhaseTimer::Restart() {
  StartTick = ProcessClockMilliseconds();
  Laps.clear();
}

void PhaseTimer::Lap() {
  // Unsigned 32-bit subtraction keeps the interval right across a wrap of the tick count.
  const std::uint32_t elapsed = ProcessClockMilliseconds() - StartTick;
  Laps.push_back(elapsed / 1000.0);
}

// An index inside the list gives the interval that ends at that lap; a negative index gives the
// last interval; anything else (the first lap, past the end, a single lap) gives the first lap,
// so that after a mesh run alone every position reads the meshing time.
double PhaseTimer::Duration(int index) const {
  const auto count = static_cast<int>(Laps.size());
  if (count == 0) return 0;
  if (index > 0 && index < count) return Laps[index] - Laps[index - 1];
  if (index < 0 && count > 1) return Laps[count - 1] - Laps[count - 2];
  return Laps[0];
}

}  // namespace talu
