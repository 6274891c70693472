/*
 * Treats the potential as a one-component displacement, so the base class's stiffness and result
 * code serves fields in two or three dimensions unchanged.
 */
#include "elements/ElementFiniteField.h"

#include <algorithm>
#include <cmath>

#include "elements/Material.h"

namespace talu {

template <class T>
void ElementFiniteField<T>::FillStrainMatrix(T xi, T eta, T zeta) {
  this->EvaluateGlobalDerivatives(xi, eta, zeta);
  auto& b = this->StrainMatrix;
  for (std::size_t r = 0; r < b.size(); ++r) {
    const auto& g = this->GlobalDerivatives.at(r);
    // The minus sign makes the flux point towards lower potential; it cancels in the stiffness,
    // where B appears twice.
    std::transform(g.begin(), g.end(), b[r].begin(), [](T v) { return -v; });
  }
}

template <class T>
void ElementFiniteField<T>::FillConstitutive() {
  const T k = this->MaterialOf().Conductivity;
  auto& d = this->ConstitutiveMatrix;
  // The order comes from the matrix as already sized, one row per dimension.
  for (std::size_t i = 0; i < d.size(); ++i) {
    std::fill(d[i].begin(), d[i].end(), T(0));
    d[i][i] = k;
  }
}

template <class T>
T ElementFiniteField<T>::ComputeEquivalent(const std::vector<T>& flux) {
  T squares = 0;
  for (T v : flux) squares += v * v;
  return std::sqrt(squares);
}

template class ElementFiniteField<double>;

}  // namespace talu
