// The lines of a list that hold each point on their curve, by position in the list, so that the
// degree-of-freedom count of a point asks only its own lines. It follows its list as
// EntityListFollower says; a line whose points change in place (a fillet moving its ends) asks
// for a Reset.
#pragma once

#include <unordered_map>
#include <vector>

#include "model/EntityListFollower.h"

namespace talu {

template <class T>
class Point;
template <class T>
class Line;

template <class T>
class PointLineIndex : public EntityListFollower<Line<T>> {
 public:
  using typename EntityListFollower<Line<T>>::List;

  explicit PointLineIndex(const List& list) : EntityListFollower<Line<T>>(list) {}

  // Whether the line's point at index lies on its curve: an arc's centre does not.
  static bool OnCurve(const Line<T>& line, std::size_t index);
  // The positions, in list order, of the lines that hold point on their curve.
  const std::vector<std::size_t>& LinesHolding(const Point<T>* point);

 private:
  void Forget() override { holders_.clear(); }
  void Take(std::size_t position) override;

  std::unordered_map<const Point<T>*, std::vector<std::size_t>> holders_;
};

}  // namespace talu
