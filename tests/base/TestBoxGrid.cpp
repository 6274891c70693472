#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "base/BoxGrid.h"

using namespace talu;

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// What the grid must find: every later box that meets, a box with a NaN side meeting all.
std::vector<std::size_t> MeetingByEveryPair(const std::vector<Box2>& boxes, std::size_t i) {
  const auto whole = [](Box2 box) {
    if (std::isnan(box.XMin) || std::isnan(box.XMax) || std::isnan(box.YMin) || std::isnan(box.YMax))
      box = {-kInfinity, kInfinity, -kInfinity, kInfinity};
    return box;
  };
  std::vector<std::size_t> meeting;
  for (std::size_t j = i + 1; j < boxes.size(); ++j)
    if (whole(boxes[i]).Meets(whole(boxes[j]))) meeting.push_back(j);
  return meeting;
}

// Boxes of the common size on a coarse grid (so that many touch or repeat), with flat ones, a few
// far larger than the rest, infinite and NaN sides, and one far away.
TEST(BoxGrid, FindsTheSameMeetingBoxesAsEveryPairTriedInTurn) {
  std::mt19937 random(16);
  std::uniform_int_distribution<int> corner(0, 40);
  std::uniform_int_distribution<int> side(0, 3);
  std::uniform_int_distribution<int> kind(0, 99);
  for (int model = 0; model < 20; ++model) {
    std::vector<Box2> boxes;
    for (int b = 0; b < 200; ++b) {
      const double x = corner(random) * 0.5, y = corner(random) * 0.5;
      Box2 box{x, x + side(random) * 0.5, y, y + side(random) * 0.5};
      const int k = kind(random);
      if (k < 4) box.XMax = x + 15;                                      // a long one
      if (k == 4) box = {-kInfinity, kInfinity, y, y};                   // a whole line
      if (k == 5) box.YMin = std::numeric_limits<double>::quiet_NaN();  // taken as the plane
      if (k == 6) box = {1e6, 1e6 + 1, 1e6, 1e6 + 1};                    // far away
      boxes.push_back(box);
    }
    BoxGrid grid(boxes);
    std::vector<std::size_t> meeting;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      grid.FindMeetingAfter(i, meeting);
      ASSERT_EQ(meeting, MeetingByEveryPair(boxes, i)) << "model " << model << ", box " << i;
    }
  }
}

TEST(BoxGrid, TouchingSidesMeetAndOneBoxOrNoneFindsNothing) {
  BoxGrid touching({{0, 1, 0, 1}, {1, 2, 1, 2}, {2.5, 3, 0, 1}, {0, 0, 0, 0}});
  std::vector<std::size_t> meeting;
  touching.FindMeetingAfter(0, meeting);
  EXPECT_EQ(meeting, (std::vector<std::size_t>{1, 3}));
  touching.FindMeetingAfter(2, meeting);
  EXPECT_TRUE(meeting.empty());
  touching.FindMeetingAfter(0, meeting);  // asked again
  EXPECT_EQ(meeting, (std::vector<std::size_t>{1, 3}));
  BoxGrid alone({{0, 0, 0, 0}});
  alone.FindMeetingAfter(0, meeting);
  EXPECT_TRUE(meeting.empty());
  BoxGrid none({});
}

}  // namespace
