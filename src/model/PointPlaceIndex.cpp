#include "model/PointPlaceIndex.h"

#include <algorithm>
#include <cmath>

namespace talu {

namespace {

// Cell indexes stay well inside 64 bits, and a double holds every one of them exactly.
constexpr double kCellIndexLimit = 4503599627370496.0;  // 2^52

}  // namespace

template <class T>
std::size_t PointPlaceIndex<T>::CellHash::operator()(const Cell& cell) const {
  std::size_t hash = cell.Dimension;
  for (std::size_t i = 0; i < 3; ++i) hash = hash * 1000003u ^ std::hash<std::int64_t>{}(cell.Index[i]);
  return hash;
}

template <class T>
bool PointPlaceIndex<T>::CellOf(T coordinate, std::int64_t& index) const {
  const T cell = std::floor(coordinate / cellSize_);
  if (!(std::fabs(cell) < kCellIndexLimit)) return false;
  index = static_cast<std::int64_t>(cell);
  return true;
}

template <class T>
bool PointPlaceIndex<T>::FindNear(const std::vector<T>& place, T tolerance, std::vector<std::size_t>& positions) {
  positions.clear();
  // No difference is below a tolerance that is not positive.
  if (!(tolerance > 0)) return true;
  const std::size_t dimension = place.size();
  if (dimension != 2 && dimension != 3) return false;
  // A candidate's computed difference is below the tolerance, so its exact difference is below
  // twice the tolerance: it lies between place - reach and place + reach, and as rounding and
  // the cell of a coordinate both keep order, in a cell between theirs.
  const T reach = 2 * tolerance;
  int exponent = 0;
  std::frexp(2 * reach, &exponent);
  const T cellSize = std::ldexp(T(1), exponent);
  if (!std::isfinite(reach) || !std::isnormal(cellSize)) return false;
  if (cellSize > cellSize_) {
    cellSize_ = cellSize;
    this->Reset();
  }
  this->Follow();

  Cell low{dimension, {0, 0, 0}};
  Cell high = low;
  for (std::size_t i = 0; i < dimension; ++i)
    // Two cells, or three where the place's own spacing exceeds the tolerance.
    if (!CellOf(place[i] - reach, low.Index[i]) || !CellOf(place[i] + reach, high.Index[i]) ||
        high.Index[i] - low.Index[i] > 2)
      return false;
  Cell cell = low;
  for (cell.Index[0] = low.Index[0]; cell.Index[0] <= high.Index[0]; ++cell.Index[0])
    for (cell.Index[1] = low.Index[1]; cell.Index[1] <= high.Index[1]; ++cell.Index[1])
      for (cell.Index[2] = low.Index[2]; cell.Index[2] <= high.Index[2]; ++cell.Index[2]) {
        const auto found = cells_.find(cell);
        if (found == cells_.end()) continue;
        for (std::size_t k = found->second.First; k != End; k = next_[k]) positions.push_back(k);
      }
  std::sort(positions.begin(), positions.end());
  return true;
}

template <class T>
void PointPlaceIndex<T>::Forget() {
  cells_.clear();
  next_.clear();
}

// A point that cannot be filed (of another dimension, or beyond the range of a cell index) is
// no candidate of any place the grid answers for.
template <class T>
void PointPlaceIndex<T>::Take(std::size_t position) {
  next_.resize(position + 1, End);
  const std::vector<T>& coordinates = this->list_[position]->Coordinates;
  Cell cell{coordinates.size(), {0, 0, 0}};
  if (cell.Dimension != 2 && cell.Dimension != 3) return;
  for (std::size_t i = 0; i < cell.Dimension; ++i)
    if (!CellOf(coordinates[i], cell.Index[i])) return;
  const auto [found, made] = cells_.try_emplace(cell, Chain{position, position});
  if (!made) {
    next_[found->second.Last] = position;
    found->second.Last = position;
  }
}

template class PointPlaceIndex<double>;

}  // namespace talu
