/*
 * Follow checks the list's size and the last taken entity's number, then hands each new position
 * in order to the derived index's Take.
 */
#include "model/EntityListFollower.h"

#include "elements/Material.h"
#include "elements/PropertySet.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/LineCoupling.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"

namespace talu {

template <class Entity>
void EntityListFollower<Entity>::Reset() {
  Forget();
  taken_ = 0;
}

template <class Entity>
void EntityListFollower<Entity>::Follow() {
  // The size test runs first, keeping taken_ - 1 in range. With 5 taken and 4 left, positions 0 to
  // 3 are taken again.
  if (list_.size() < taken_ || (taken_ > 0 && list_[taken_ - 1]->Number != lastNumber_)) Reset();
  for (; taken_ < list_.size(); ++taken_) Take(taken_);
  if (taken_ > 0) lastNumber_ = list_[taken_ - 1]->Number;
}

template class EntityListFollower<Point<double>>;
template class EntityListFollower<Line<double>>;
template class EntityListFollower<LineCoupling<double>>;
template class EntityListFollower<Material<double>>;
template class EntityListFollower<PropertySet<double>>;
template class EntityListFollower<Area<double>>;
template class EntityListFollower<Volume<double>>;

}  // namespace talu
