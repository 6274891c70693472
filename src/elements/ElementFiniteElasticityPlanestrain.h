// Plane strain on unit thickness: strains (ex, ey, ez = 0, gxy), stresses (sx, sy, sz, txy). The
// out-of-plane stress comes from D like the others, so that a thermal strain gives
// sz = nu (sx + sy) - E alpha dT.
#pragma once

#include "elements/ElementFinite.h"

namespace talu {

template <class T>
class ElementFiniteElasticityPlanestrain : public ElementFiniteElasticity<T> {
 public:
  // Made with 2 DOFs per node, 4 results and no properties.
  using ElementFiniteElasticity<T>::ElementFiniteElasticity;

  T ComputeEquivalent(const std::vector<T>& stress) override;

 protected:
  void FillStrainMatrix(T xi, T eta, T zeta) override;
  void FillConstitutive() override;
};

}  // namespace talu
