// The first of the model's point-coupling groups, in stored order, that holds a given point (as a
// search from the front finds it), without a search. The index follows the list of groups as
// EntityListFollower says, and the points the newest group gains by itself; a point put into an
// older group is taken in when whoever put it there says so (TakeAdded). A group found that no
// longer holds the point where it was taken in has the index made again. Points are told apart by
// address only: none is ever reached through the index.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "geometry/LineCoupling.h"
#include "geometry/Point.h"
#include "model/EntityListFollower.h"

namespace talu {

template <class T>
class PointGroupIndex : public EntityListFollower<LineCoupling<T>> {
 public:
  using typename EntityListFollower<LineCoupling<T>>::List;
  static constexpr std::size_t None = static_cast<std::size_t>(-1);

  explicit PointGroupIndex(const List& list) : EntityListFollower<LineCoupling<T>>(list) {}

  // The position of the first group that holds the point, or None.
  std::size_t Find(const Point<T>* point);
  // Takes in the points appended to the group at that position since it was last taken in.
  void TakeAdded(std::size_t position);

 private:
  struct Place {
    std::size_t Group;
    std::size_t Slot;  // where in the group's points
  };

  void Forget() override;
  void Take(std::size_t position) override;
  std::size_t Look(const Point<T>* point);

  std::unordered_map<const Point<T>*, Place> first_;
  std::vector<std::size_t> pointsTaken_;  // by group position: how many of its points are in first_
};

}  // namespace talu
