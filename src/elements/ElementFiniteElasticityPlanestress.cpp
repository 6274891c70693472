/*
 * Drops the out-of-plane row altogether, so the shear moves up to row 2 and D is condensed to
 * order 3. The thickness enters only as the integration factor, not in D or the stresses.
 */
#include "elements/ElementFiniteElasticityPlanestress.h"

#include <algorithm>
#include <cmath>

#include "elements/Material.h"

namespace talu {

template <class T>
void ElementFiniteElasticityPlanestress<T>::FillStrainMatrix(T xi, T eta, T zeta) {
  this->EvaluateGlobalDerivatives(xi, eta, zeta);
  this->FillPlaneStrainRows(2);
}

template <class T>
void ElementFiniteElasticityPlanestress<T>::FillConstitutive() {
  const auto& material = this->MaterialOf();
  const T nu = material.Poisson;
  const T c = material.Young / (1 - nu * nu);
  auto& d = this->ConstitutiveMatrix;
  // With Young 210 and nu 0.3, c is 230.8, the coupling term 69.2 and the shear term 80.8.
  ResizeSymmetricMatrix(d, 3);
  d[0] = {c};
  d[1] = {c * nu, c};
  d[2] = {0, 0, c * (1 - nu) / 2};
}

template <class T>
T ElementFiniteElasticityPlanestress<T>::IntegrationFactor(T, T) const {
  return this->Properties.at(0);
}

template <class T>
T ElementFiniteElasticityPlanestress<T>::ComputeEquivalent(const std::vector<T>& s) {
  const T x = s.at(0), y = s.at(1), t = s.at(2);
  return std::sqrt(0.5 * ((x - y) * (x - y) + x * x + y * y + 6 * t * t));
}

template class ElementFiniteElasticityPlanestress<double>;

}  // namespace talu
