#include "model/PointGroupIndex.h"

namespace talu {

template <class T>
std::size_t PointGroupIndex<T>::Find(const Point<T>* point) {
  // The newest group may have gained points before the groups after it came.
  if (this->Taken() > 0 && this->Taken() <= this->list_.size()) TakeAdded(this->Taken() - 1);
  this->Follow();
  if (this->Taken() > 0) TakeAdded(this->Taken() - 1);
  std::size_t found = Look(point);
  if (found == None && first_.count(point) != 0) {
    this->Reset();
    this->Follow();
    found = Look(point);
  }
  return found;
}

template <class T>
std::size_t PointGroupIndex<T>::Look(const Point<T>* point) {
  const auto found = first_.find(point);
  if (found == first_.end()) return None;
  const auto [group, slot] = found->second;
  if (group >= this->list_.size()) return None;
  const auto& points = this->list_[group]->Points;
  return slot < points.size() && points[slot] == point ? group : None;
}

template <class T>
void PointGroupIndex<T>::TakeAdded(std::size_t position) {
  if (position >= pointsTaken_.size()) return;
  const auto& points = this->list_[position]->Points;
  for (std::size_t& slot = pointsTaken_[position]; slot < points.size(); ++slot) {
    const auto [found, made] = first_.try_emplace(points[slot], Place{position, slot});
    if (!made && found->second.Group > position) found->second = Place{position, slot};
  }
}

template <class T>
void PointGroupIndex<T>::Forget() {
  first_.clear();
  pointsTaken_.clear();
}

template <class T>
void PointGroupIndex<T>::Take(std::size_t position) {
  pointsTaken_.resize(position + 1, 0);
  TakeAdded(position);
}

template class PointGroupIndex<double>;

}  // namespace talu
