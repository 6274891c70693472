// The points of the model's list that may lie near a place, without a search: each point of two or
// three coordinates is filed in the cell of a uniform grid that holds it, and a question looks in
// the few cells that the tolerance reaches. The cells are as wide as the smallest power of two at
// least four tolerances (so that a tolerance reaches two cells per axis at most); a tolerance
// wider than that files the points again in wider cells. The index follows its list as
// EntityListFollower says; a point moved in place needs a Reset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geometry/Point.h"
#include "model/EntityListFollower.h"

namespace talu {

template <class T>
class PointPlaceIndex : public EntityListFollower<Point<T>> {
 public:
  using typename EntityListFollower<Point<T>>::List;

  explicit PointPlaceIndex(const List& list) : EntityListFollower<Point<T>>(list) {}

  // The positions, ascending, of every point with as many coordinates as the place whose every
  // coordinate differs from the place's by less than the tolerance, among others that may not;
  // false, with nothing found, where the grid cannot answer (a place of another dimension, a
  // tolerance or place beyond the grid's range): then every point is to be tried.
  bool FindNear(const std::vector<T>& place, T tolerance, std::vector<std::size_t>& positions);

 private:
  struct Cell {
    std::size_t Dimension;
    std::int64_t Index[3];
    bool operator==(const Cell&) const = default;
  };
  struct CellHash {
    std::size_t operator()(const Cell& cell) const;
  };
  // The points of one cell, in stored order, chained through next_.
  struct Chain {
    std::size_t First;
    std::size_t Last;
  };
  static constexpr std::size_t End = static_cast<std::size_t>(-1);

  void Forget() override;
  void Take(std::size_t position) override;
  // Which cell of the grid holds the coordinate; false beyond the range of a cell index.
  bool CellOf(T coordinate, std::int64_t& index) const;

  T cellSize_ = 0;  // 0 until the first question
  std::unordered_map<Cell, Chain, CellHash> cells_;
  std::vector<std::size_t> next_;  // by position: the next point of its cell, or End
};

}  // namespace talu
