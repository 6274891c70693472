// Plane stress with a thickness, the mean of the nodes' thicknesses: strains (ex, ey, gxy), stresses
// (sx, sy, txy).
#pragma once

#include "elements/ElementFinite.h"

namespace talu {

template <class T>
class ElementFiniteElasticityPlanestress : public ElementFiniteElasticity<T> {
 public:
  // Made with 2 DOFs per node, 3 results and 1 property, the thickness.
  using ElementFiniteElasticity<T>::ElementFiniteElasticity;

  // The von Mises stress with sz = 0.
  T ComputeEquivalent(const std::vector<T>& stress) override;

 protected:
  void FillStrainMatrix(T xi, T eta, T zeta) override;
  // E / (1 - nu^2) times (1); (nu, 1); (0, 0, (1 - nu) / 2).
  void FillConstitutive() override;
  T IntegrationFactor(T xi, T eta) const override;
};

}  // namespace talu
