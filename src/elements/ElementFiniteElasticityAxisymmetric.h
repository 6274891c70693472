// The ring element of a solid of revolution, meshed in the meridian plane: first coordinate the
// radius r, second the axial z; strains (er, ez, etheta = u / r, grz), stresses (sr, sz, stheta,
// trz). Every integrand carries 2 pi r, and a state may spin the ring about the axis.
#pragma once

#include "elements/ElementFinite.h"

namespace talu {

template <class T>
class ElementFiniteElasticityAxisymmetric : public ElementFiniteElasticity<T> {
 public:
  // Per load state, the angular velocity of its centrifugal load (0 when none).
  std::vector<T> AngularVelocities;

  // Made with 2 DOFs per node, 4 results, no properties and never a shared source.
  ElementFiniteElasticityAxisymmetric(int nodeCount, int dimension, int dofsPerNode, int resultCount, int stateCount,
                                      int propertyCount, Element<T>* sharedSource);

  T ComputeEquivalent(const std::vector<T>& stress) override;
  // ceil(2.5 p) with exact integration, else 1.
  int LoadIntegrationOrder(bool exactIntegration) const override;
  // ceil(1.5 p).
  int VolumeIntegrationOrder() const override;

 protected:
  // At a point on the axis (r below 1e-12 of the first side) the strains are taken 0.1 further in,
  // in the natural direction where the radius grows most; should the radius still vanish there
  // (an element along the axis) the hoop row takes du/dr, the limit of u / r.
  void FillStrainMatrix(T xi, T eta, T zeta) override;
  void FillConstitutive() override;
  // 2 pi r.
  T IntegrationFactor(T xi, T eta) const override;
  bool HasOwnLoad(int state) const override;
  // rho w^2 r outwards.
  void AddOwnBodyForce(int state, T xi, T eta, std::vector<T>& force) const override;

 private:
  T Radius(T xi, T eta) const;
  T AngularVelocity(int state) const;
};

}  // namespace talu
