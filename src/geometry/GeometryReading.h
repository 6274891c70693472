// Steps shared by the sections of the geometry reader.
#pragma once

#include <utility>

namespace talu {

// Runs the definition of the newest entity of the list; when it fails the entity goes again
// before the failure travels on, so that a refused instruction leaves nothing half-made.
template <class List, class Definition>
void DefineNewest(List& entities, Definition&& definition) {
  try {
    std::forward<Definition>(definition)();
  } catch (...) {
    entities.pop_back();
    throw;
  }
}

}  // namespace talu
