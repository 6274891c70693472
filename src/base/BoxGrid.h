// Finds which of many axis-aligned boxes meet, without comparing every pair: boxes of about the
// common size are filed in the cells of a uniform grid they cover, and only boxes sharing a cell
// are compared; the few much larger boxes (and those with an infinite side) are compared with
// every box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace talu {

// Closed sides: boxes that touch meet. A side may be infinite; a box with a NaN side is taken as
// the whole plane.
struct Box2 {
  double XMin = 0;
  double XMax = 0;
  double YMin = 0;
  double YMax = 0;

  bool Meets(const Box2& other) const {
    return XMin <= other.XMax && other.XMin <= XMax && YMin <= other.YMax && other.YMin <= YMax;
  }
};

class BoxGrid {
 public:
  explicit BoxGrid(std::vector<Box2> boxes);

  // The positions j > i of the boxes that meet box i, ascending.
  void FindMeetingAfter(std::size_t i, std::vector<std::size_t>& meeting);

 private:
  // A box may be filed in this many cells at most; a larger one is compared with every box.
  static constexpr std::int64_t CellsPerBoxLimit = 64;

  struct CellRange {
    std::int64_t X0, X1, Y0, Y1;
  };
  CellRange CellsOf(const Box2& box) const;
  static std::int64_t Key(std::int64_t x, std::int64_t y) { return x * (std::int64_t(1) << 22) + y; }

  std::vector<Box2> boxes_;
  std::vector<char> large_;
  std::vector<std::size_t> larges_;
  std::unordered_map<std::int64_t, std::vector<std::size_t>> cells_;
  double originX_ = 0;
  double originY_ = 0;
  double cellSize_ = 1;
  // A box shares several cells with another: each search takes it once.
  std::size_t searches_ = 0;
  std::vector<std::size_t> seenIn_;  // the last search that took each box
};

}  // namespace talu
