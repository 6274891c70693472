#include "model/ElementKindCounts.h"

#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"

namespace talu {

template <class Entity>
void ElementKindCounts<Entity>::Sync() {
  if (ElementKindCode::DirectChanges() != directChanges_) {
    this->Reset();
    directChanges_ = ElementKindCode::DirectChanges();
  }
  this->Follow();
}

template <class Entity>
void ElementKindCounts<Entity>::Assign(Entity& entity, int kind) {
  // Every entity of the list, this one too, is counted with the kind it has before the change;
  // one not taken in yet will be counted with its new kind.
  Sync();
  ElementKindCode& code = entity.ElementKind;
  if (!code.counted_) {
    code.code_ = kind;
    return;
  }
  --counts_.at(static_cast<std::size_t>(code.code_));
  ++counts_.at(static_cast<std::size_t>(kind));
  code.code_ = kind;
}

template <class Entity>
std::size_t ElementKindCounts<Entity>::Count(int kind) {
  Sync();
  return counts_.at(static_cast<std::size_t>(kind));
}

template <class Entity>
void ElementKindCounts<Entity>::Take(std::size_t position) {
  ElementKindCode& code = this->list_[position]->ElementKind;
  ++counts_.at(static_cast<std::size_t>(code.code_));
  code.counted_ = true;
}

template class ElementKindCounts<Point<double>>;
template class ElementKindCounts<Line<double>>;
template class ElementKindCounts<Area<double>>;
template class ElementKindCounts<Volume<double>>;

}  // namespace talu
