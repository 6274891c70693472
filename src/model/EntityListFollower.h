// The part of an index over one of the model's entity lists that follows the list by itself where
// the readers change it: the entities appended since the last look-up are taken in then; a list
// that became shorter, or whose last entity taken in now carries another number than it did (a
// refused instruction took it away and the next one put another there), has the index made again.
// What it cannot see is an entity renumbered, moved or regrouped, or the list reordered, in place:
// whoever does that calls Reset (the model does where it empties, numbers or sorts its lists).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace talu {

template <class Entity>
class EntityListFollower {
 public:
  using List = std::vector<std::unique_ptr<Entity>>;

  explicit EntityListFollower(const List& list) : list_(list) {}
  EntityListFollower(const EntityListFollower&) = delete;
  EntityListFollower& operator=(const EntityListFollower&) = delete;
  virtual ~EntityListFollower() = default;

  void Reset();

 protected:
  // Takes in the entities appended since the last call, or every entity after a reset.
  void Follow();
  std::size_t Taken() const { return taken_; }

  const List& list_;

 private:
  virtual void Forget() = 0;
  virtual void Take(std::size_t position) = 0;

  std::size_t taken_ = 0;  // the positions below have been taken in
  int lastNumber_ = 0;     // the number at taken_ - 1 when taken in
};

}  // namespace talu
