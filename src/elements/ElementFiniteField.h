// The potential-field element (heat, seepage, torsion) in areas and volumes: one potential per
// node; the strain row is minus the gradient, the stress row the flux, conductivity times it.
#pragma once

#include "elements/ElementFinite.h"

namespace talu {

template <class T>
class ElementFiniteField : public ElementFinite<T> {
 public:
  // Made with 1 DOF per node, as many results as dimensions and no properties.
  using ElementFinite<T>::ElementFinite;

  // The modulus of the flux; 0 for an empty row.
  T ComputeEquivalent(const std::vector<T>& flux) override;

 protected:
  // B = -dN/dx, one row per dimension.
  void FillStrainMatrix(T xi, T eta, T zeta) override;
  // The conductivity times the identity.
  void FillConstitutive() override;
};

}  // namespace talu
