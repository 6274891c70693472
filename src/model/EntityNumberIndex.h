// Look-up by number in one of the model's entity lists: the first entity, in stored order, that
// carries the number (as a search from the front finds it), and the number a new entity takes,
// without a search. It keeps positions and numbers only, never a pointer, and follows its list as
// EntityListFollower says; a position found that no longer holds the number indexed there has the
// index made again too.
#pragma once

#include <unordered_map>

#include "model/EntityListFollower.h"

namespace talu {

template <class Entity>
class EntityNumberIndex : public EntityListFollower<Entity> {
 public:
  using typename EntityListFollower<Entity>::List;

  explicit EntityNumberIndex(const List& list) : EntityListFollower<Entity>(list) {}

  // The first entity of the list with that number, or null.
  Entity* Find(int number);
  // One more than the highest set number of the list, at least 1; gaps are not filled.
  long long NextNumber();

 private:
  void Forget() override;
  void Take(std::size_t position) override;

  std::unordered_map<int, std::size_t> first_;  // number -> position of its first entity
  long long highest_ = 0;                       // of the set numbers taken in, 0 when none
};

}  // namespace talu
