#include "model/ModelExtent.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace talu {

template <class T>
T ModelExtent<T>::Diagonal() {
  this->Follow();
  T squares = 0;
  for (std::size_t k = 0; k < 3; ++k)
    if (low_[k] <= high_[k]) squares += (high_[k] - low_[k]) * (high_[k] - low_[k]);
  return std::sqrt(squares);
}

template <class T>
T ModelExtent<T>::Negligible() {
  const T diagonal = Diagonal();
  T farthest = 0;
  for (std::size_t k = 0; k < 3; ++k)
    if (low_[k] <= high_[k]) farthest = std::max({farthest, std::fabs(low_[k]), std::fabs(high_[k])});
  return NegligibleAt(diagonal, farthest);
}

template <class T>
T ModelExtent<T>::NegligibleAt(T diagonal, T farthest) {
  return std::max({NegligibleFraction * diagonal, ResolvedFraction * farthest, T(DBL_MIN)});
}

template <class T>
void ModelExtent<T>::Forget() {
  low_.fill(Infinity);
  high_.fill(-Infinity);
}

template <class T>
void ModelExtent<T>::Take(std::size_t position) {
  const std::vector<T>& c = this->list_[position]->Coordinates;
  const std::size_t count = std::min<std::size_t>(c.size(), 3);
  // A point with a coordinate that is not finite stands nowhere: it widens no box.
  for (std::size_t k = 0; k < count; ++k)
    if (!std::isfinite(c[k])) return;
  for (std::size_t k = 0; k < count; ++k) {
    low_[k] = std::min(low_[k], c[k]);
    high_[k] = std::max(high_[k], c[k]);
  }
}

template class ModelExtent<double>;

}  // namespace talu
