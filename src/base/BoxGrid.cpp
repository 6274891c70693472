/*
 * Finds the boxes that meet a given one by comparing only those that share a cell of a uniform
 * grid. The constructor sets origin and cell size, then files each box under the cells it covers
 * or in a list of large boxes. FindMeetingAfter reports higher indices only, so asking for each
 * index in turn yields every pair once. Searches write shared marks, so two must not run at once
 * on one grid.
 */
#include "base/BoxGrid.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace talu {

namespace {

bool IsFinite(const Box2& box) {
  return std::isfinite(box.XMin) && std::isfinite(box.XMax) && std::isfinite(box.YMin) && std::isfinite(box.YMax);
}

bool HasNaN(const Box2& box) {
  return std::isnan(box.XMin) || std::isnan(box.XMax) || std::isnan(box.YMin) || std::isnan(box.YMax);
}

}  // namespace

BoxGrid::BoxGrid(std::vector<Box2> boxes)
    : boxes_(std::move(boxes)), large_(boxes_.size(), 0), seenIn_(boxes_.size(), 0) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  // The grid spans the finite boxes; its cells are about as wide as the common box, but no more
  // than 2^20 of them along a side.
  double xMax = -infinity;
  double yMax = -infinity;
  originX_ = infinity;
  originY_ = infinity;
  std::vector<double> extents;
  for (Box2& box : boxes_) {
    // A box with a NaN is widened to the whole plane, which makes it large, so it is compared with
    // all others instead of being lost.
    if (HasNaN(box)) box = {-infinity, infinity, -infinity, infinity};
    if (!IsFinite(box)) continue;
    originX_ = std::min(originX_, box.XMin);
    originY_ = std::min(originY_, box.YMin);
    xMax = std::max(xMax, box.XMax);
    yMax = std::max(yMax, box.YMax);
    extents.push_back(std::max(box.XMax - box.XMin, box.YMax - box.YMin));
  }
  if (!extents.empty()) {
    auto middle = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
    std::nth_element(extents.begin(), middle, extents.end());
    constexpr double sideCells = 1 << 20;
    // The middle extent resists outliers: with 1, 1, 2 and 50 the cell size starts at 2.
    cellSize_ = std::max({*middle, (xMax - originX_) / sideCells, (yMax - originY_) / sideCells});
    if (!(cellSize_ > 0)) cellSize_ = 1;
    if (!std::isfinite(cellSize_)) cellSize_ = DBL_MAX;
  }
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    bool large = !IsFinite(boxes_[i]);
    if (!large) {
      const CellRange range = CellsOf(boxes_[i]);
      // Filing a box under very many cells would cost more than comparing it directly.
      large = (range.X1 - range.X0 + 1) * (range.Y1 - range.Y0 + 1) > CellsPerBoxLimit;
      if (!large)
        for (std::int64_t x = range.X0; x <= range.X1; ++x)
          for (std::int64_t y = range.Y0; y <= range.Y1; ++y) cells_[Key(x, y)].push_back(i);
    }
    if (large) {
      large_[i] = 1;
      larges_.push_back(i);
    }
  }
}

BoxGrid::CellRange BoxGrid::CellsOf(const Box2& box) const {
  // Clamped, so that a sum that overflowed cannot overflow the conversion.
  const auto cell = [this](double offset) {
    return static_cast<std::int64_t>(std::clamp(std::floor(offset / cellSize_), 0.0, double(1 << 21)));
  };
  return {cell(box.XMin - originX_), cell(box.XMax - originX_), cell(box.YMin - originY_), cell(box.YMax - originY_)};
}

void BoxGrid::FindMeetingAfter(std::size_t i, std::vector<std::size_t>& meeting) {
  meeting.clear();
  const Box2& box = boxes_.at(i);
  ++searches_;
  const auto consider = [&](std::size_t j) {
    // A box filed under several shared cells is tested once per search; raising the counter makes
    // all old marks stale without clearing them.
    if (j <= i || seenIn_[j] == searches_) return;
    seenIn_[j] = searches_;
    if (box.Meets(boxes_[j])) meeting.push_back(j);
  };
  if (large_[i]) {
    for (std::size_t j = i + 1; j < boxes_.size(); ++j) consider(j);
    return;
  }
  const CellRange range = CellsOf(box);
  for (std::int64_t x = range.X0; x <= range.X1; ++x)
    for (std::int64_t y = range.Y0; y <= range.Y1; ++y) {
      const auto cell = cells_.find(Key(x, y));
      if (cell == cells_.end()) continue;
      for (std::size_t j : cell->second) consider(j);
    }
  for (std::size_t j : larges_) consider(j);
  // Cells and large boxes are visited out of index order, unlike the early return above.
  std::sort(meeting.begin(), meeting.end());
}

}  // namespace talu
