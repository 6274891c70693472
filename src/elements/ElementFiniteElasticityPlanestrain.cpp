/*
 * Keeps the out-of-plane strain as a zero row of B while D still couples it to the in-plane
 * strains, so the out-of-plane stress needs no separate step.
 */
#include "elements/ElementFiniteElasticityPlanestrain.h"

#include "elements/Material.h"

namespace talu {

template <class T>
void ElementFiniteElasticityPlanestrain<T>::FillStrainMatrix(T xi, T eta, T zeta) {
  this->EvaluateGlobalDerivatives(xi, eta, zeta);
  // The out-of-plane strain (row 2) is zero.
  this->FillPlaneStrainRows(3);
}

template <class T>
void ElementFiniteElasticityPlanestrain<T>::FillConstitutive() {
  const auto& material = this->MaterialOf();
  // Poisson must stay below 0.5, where 1 - 2 nu reaches zero.
  this->FillIsotropic(this->ConstitutiveMatrix, material.Young, material.Poisson, 1);
}

template <class T>
T ElementFiniteElasticityPlanestrain<T>::ComputeEquivalent(const std::vector<T>& stress) {
  return this->VonMisesFourComponents(stress);
}

template class ElementFiniteElasticityPlanestrain<double>;

}  // namespace talu
