#include "elements/ElementFiniteElasticityPlanestrain.h"

#include "elements/Material.h"

namespace talu {

template <class T>
void ElementFiniteElasticityPlanestrain<T>::FillStrainMatrix(T xi, T eta, T zeta) {
  this->EvaluateGlobalDerivatives(xi, eta, zeta);
  const auto& gx = this->GlobalDerivatives.at(0);
  const auto& gy = this->GlobalDerivatives.at(1);
  auto& b = this->StrainMatrix;
  for (std::size_t i = 0; i < gx.size(); ++i) {
    const std::size_t u = 2 * i, v = u + 1;
    b.at(0).at(u) = gx[i];
    b[0].at(v) = 0;
    b.at(1).at(u) = 0;
    b[1].at(v) = gy[i];
    b.at(2).at(u) = 0;
    b[2].at(v) = 0;
    b.at(3).at(u) = gy[i];
    b[3].at(v) = gx[i];
  }
}

template <class T>
void ElementFiniteElasticityPlanestrain<T>::FillConstitutive() {
  const auto& material = this->MaterialOf();
  this->FillIsotropic(this->ConstitutiveMatrix, material.Young, material.Poisson, 1);
}

template <class T>
T ElementFiniteElasticityPlanestrain<T>::ComputeEquivalent(const std::vector<T>& stress) {
  return this->VonMisesFourComponents(stress);
}

template class ElementFiniteElasticityPlanestrain<double>;

}  // namespace talu
