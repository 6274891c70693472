// Look-up by number in one of the model's entity lists: the first entity, in stored order, that
// carries the number (as a search from the front finds it), without a search.
//
// The index follows its list by itself where the readers change it: entities appended since the
// last look-up are taken in then; a list that became shorter, a last indexed position that holds
// another number than it did, and a position found that no longer holds the number indexed there
// have the index made again. It keeps positions and numbers only, never a pointer. What it cannot
// see is an entity renumbered, or the list reordered, in place: whoever does that calls Reset
// (the model does where it empties, numbers or sorts its lists).
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace talu {

template <class Entity>
class EntityNumberIndex {
 public:
  using List = std::vector<std::unique_ptr<Entity>>;

  explicit EntityNumberIndex(const List& list) : list_(list) {}
  EntityNumberIndex(const EntityNumberIndex&) = delete;
  EntityNumberIndex& operator=(const EntityNumberIndex&) = delete;

  // The first entity of the list with that number, or null.
  Entity* Find(int number);
  void Reset();

 private:
  // Takes in the entities appended since the last look-up.
  void Follow();

  const List& list_;
  std::unordered_map<int, std::size_t> first_;  // number -> position of its first entity
  std::size_t indexed_ = 0;                     // the positions below are in first_
  int lastNumber_ = 0;                          // the number at indexed_ - 1 when taken in
};

}  // namespace talu
