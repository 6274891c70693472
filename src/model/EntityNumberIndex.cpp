/*
 * Find and NextNumber call Follow first, which fills the map and the maximum through Take; a reset
 * empties both together.
 */
#include "model/EntityNumberIndex.h"

#include <algorithm>

#include "elements/Material.h"
#include "elements/PropertySet.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu {

template <class Entity>
Entity* EntityNumberIndex<Entity>::Find(int number) {
  this->Follow();
  auto found = first_.find(number);
  // Follow leaves each stored position inside the list, but its entity may have changed; a number
  // missing from the map causes no rebuild.
  if (found != first_.end() && this->list_[found->second]->Number != number) {
    this->Reset();
    this->Follow();
    found = first_.find(number);
  }
  return found == first_.end() ? nullptr : this->list_[found->second].get();
}

template <class Entity>
long long EntityNumberIndex<Entity>::NextNumber() {
  this->Follow();
  return highest_ + 1;
}

template <class Entity>
void EntityNumberIndex<Entity>::Forget() {
  first_.clear();
  highest_ = 0;
}

template <class Entity>
void EntityNumberIndex<Entity>::Take(std::size_t position) {
  const int number = this->list_[position]->Number;
  // An existing key is left alone: numbers 7, 3, 7 keep position 0 for 7.
  first_.emplace(number, position);
  if (number != UnsetInteger) highest_ = std::max<long long>(highest_, number);
}

template class EntityNumberIndex<Point<double>>;
template class EntityNumberIndex<Line<double>>;
template class EntityNumberIndex<Material<double>>;
template class EntityNumberIndex<PropertySet<double>>;

}  // namespace talu
