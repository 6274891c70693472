// The solid element, a tetrahedron or hexahedron: strains (ex, ey, ez, gxy, gxz, gyz), stresses
// (sx, sy, sz, txy, txz, tyz).
#pragma once

#include "elements/ElementFinite.h"

namespace talu {

template <class T>
class ElementFiniteElasticitySolid : public ElementFiniteElasticity<T> {
 public:
  // Made with 3 DOFs per node, 6 results and no properties.
  using ElementFiniteElasticity<T>::ElementFiniteElasticity;

  // The von Mises stress from the principal stresses.
  T ComputeEquivalent(const std::vector<T>& stress) override;

 protected:
  void FillStrainMatrix(T xi, T eta, T zeta) override;
  void FillConstitutive() override;
};

}  // namespace talu
