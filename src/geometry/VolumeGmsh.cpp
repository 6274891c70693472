/*
 * Orients the areas of a Gmsh-meshed volume and gives it one representative point, both from area
 * values taken at natural coordinates (0, 0).
 */
#include "geometry/VolumeGmsh.h"

#include "base/MatrixHelpers.h"
#include "geometry/Area.h"

namespace talu {

template <class T>
void VolumeGmsh<T>::PrepareGeometry(int /*flag*/) {
  for (Area<T>* area : this->Areas) {
    std::vector<T> normal;
    DenseMatrix<T> axes;
    area->ComputeNormal(0, 0, normal, {}, false, -1);
    area->ComputeAxes(0, 0, axes, {}, false);
    // axes.at(2) is the third axis; a product of exactly zero counts as not direct.
    area->NormalDirect = Dot(normal, axes.at(2)) > 0;
  }
}

template <class T>
void VolumeGmsh<T>::ComputePosition(T, T, T, std::vector<T>& point) const {
  point.assign(3, 0);
  // Returns before the division by the number of areas.
  if (this->Areas.empty()) return;
  std::vector<T> centre;
  for (const Area<T>* area : this->Areas) {
    area->ComputePosition(0, 0, centre);
    for (std::size_t k = 0; k < 3; ++k) point[k] += centre.at(k);
  }
  for (T& coordinate : point) coordinate /= static_cast<T>(this->Areas.size());
}

template class VolumeGmsh<double>;

}  // namespace talu
