// How many entities of one of the model's lists carry each element kind, so that a question about
// the whole model ("are there link bars?"), asked for every entity read, costs no search. It
// follows its list as EntityListFollower says. Kinds given through Assign keep the counts as they
// go; a kind written directly on an entity taken in has the counts made again at the next
// question.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "elements/ElementKinds.h"
#include "model/EntityListFollower.h"

namespace talu {

template <class Entity>
class ElementKindCounts : public EntityListFollower<Entity> {
 public:
  using EntityListFollower<Entity>::EntityListFollower;

  // Gives the kind to an entity of the list, or to one not yet in it.
  void Assign(Entity& entity, int kind);
  // How many entities carry the kind.
  std::size_t Count(int kind);
  // Whether some entity carries a kind of which holds(kind) is true.
  template <class Holds>
  bool Any(Holds holds) {
    Sync();
    for (int kind = 0; kind < ElementKindCount; ++kind)
      if (counts_[static_cast<std::size_t>(kind)] > 0 && holds(kind)) return true;
    return false;
  }

 private:
  // Takes in what changed since the last question.
  void Sync();
  void Forget() override { counts_.fill(0); }
  void Take(std::size_t position) override;

  std::array<std::size_t, ElementKindCount> counts_{};
  std::uint64_t directChanges_ = 0;  // ElementKindCode::DirectChanges() when last synced
};

}  // namespace talu
