#include <gtest/gtest.h>

#include "base/PhaseTimer.h"

namespace talu {
namespace {

TEST(PhaseTimer, DurationsOfTheLapList) {
  PhaseTimer timer;
  timer.Laps = {2.0, 5.0, 9.0};
  const struct {
    int index;
    double seconds;
  } cases[] = {{0, 2.0}, {1, 3.0}, {2, 4.0}, {-1, 4.0}, {-5, 4.0}, {3, 2.0}, {7, 2.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(timer.Duration(c.index), c.seconds) << "index " << c.index;
}

TEST(PhaseTimer, SingleLapReadsAsTheFirstLapEverywhere) {
  PhaseTimer timer;
  timer.Laps = {1.5};
  for (int index : {-1, 0, 1, 4}) EXPECT_DOUBLE_EQ(timer.Duration(index), 1.5) << "index " << index;
}

TEST(PhaseTimer, NoLapsGiveZero) {
  const PhaseTimer timer;
  EXPECT_TRUE(timer.Laps.empty());
  for (int index : {-1, 0, 1, 3}) EXPECT_EQ(timer.Duration(index), 0.0);
}

TEST(PhaseTimer, LapsAreCumulativeUntilRestart) {
  PhaseTimer timer;
  timer.Lap();
  timer.Lap();
  timer.Lap();
  ASSERT_EQ(timer.Laps.size(), 3u);
  EXPECT_GE(timer.Laps[0], 0.0);
  EXPECT_LE(timer.Laps[0], timer.Laps[1]);
  EXPECT_LE(timer.Laps[1], timer.Laps[2]);
  const std::uint32_t before = ProcessClockMilliseconds();
  timer.Restart();
  EXPECT_TRUE(timer.Laps.empty());
  EXPECT_GE(timer.StartTick, before);
}

}  // namespace
}  // namespace talu
