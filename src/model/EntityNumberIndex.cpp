#include "model/EntityNumberIndex.h"

#include "elements/Material.h"
#include "elements/PropertySet.h"
#include "geometry/Line.h"
#include "geometry/Point.h"

namespace talu {

template <class Entity>
Entity* EntityNumberIndex<Entity>::Find(int number) {
  Follow();
  auto found = first_.find(number);
  if (found != first_.end() && list_[found->second]->Number != number) {
    Reset();
    Follow();
    found = first_.find(number);
  }
  return found == first_.end() ? nullptr : list_[found->second].get();
}

template <class Entity>
void EntityNumberIndex<Entity>::Reset() {
  first_.clear();
  indexed_ = 0;
}

template <class Entity>
void EntityNumberIndex<Entity>::Follow() {
  if (list_.size() < indexed_ || (indexed_ > 0 && list_[indexed_ - 1]->Number != lastNumber_)) Reset();
  for (; indexed_ < list_.size(); ++indexed_) first_.emplace(list_[indexed_]->Number, indexed_);
  if (indexed_ > 0) lastNumber_ = list_[indexed_ - 1]->Number;
}

template class EntityNumberIndex<Point<double>>;
template class EntityNumberIndex<Line<double>>;
template class EntityNumberIndex<Material<double>>;
template class EntityNumberIndex<PropertySet<double>>;

}  // namespace talu
