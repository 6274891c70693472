/*
 * Turns the plane isoparametric element into a ring by bringing the radius, interpolated from the
 * nodes, into the hoop strain, the weight of every integrand and the spin load. The base class
 * asks for these through the virtual methods while it integrates or takes nodal results. Node
 * coordinates must be set beforehand, because the radius is read through their pointers at each
 * call.
 */
#include "elements/ElementFiniteElasticityAxisymmetric.h"

#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "elements/Material.h"
#include "elements/ShapeFunctions.h"
#include "geometry/Node.h"

namespace talu {

namespace {

constexpr double Epsilon = 2.220446049250313e-16;
constexpr double AxisRatio = 1e-12;
constexpr double AxisStep = 0.1;

}  // namespace

template <class T>
ElementFiniteElasticityAxisymmetric<T>::ElementFiniteElasticityAxisymmetric(int nodeCount, int dimension,
                                                                            int dofsPerNode, int resultCount,
                                                                            int stateCount, int propertyCount,
                                                                            Element<T>* sharedSource)
    : ElementFiniteElasticity<T>(nodeCount, dimension, dofsPerNode, resultCount, stateCount, propertyCount,
                                 sharedSource),
      AngularVelocities(static_cast<std::size_t>(stateCount)) {}

template <class T>
T ElementFiniteElasticityAxisymmetric<T>::Radius(T xi, T eta) const {
  std::array<T, 12> N;
  const int n = static_cast<int>(this->NodeCoordinates.size());
  // N holds 12 values, so a larger node count must be refused before the shape functions are
  // written into it.
  if (n > static_cast<int>(N.size())) throw std::out_of_range("more nodes than any plane shape");
  EvaluateShapeArea<T>(n, xi, eta, N.data(), nullptr);
  T r = 0;
  for (int k = 0; k < n; ++k)
    r += N[static_cast<std::size_t>(k)] * this->NodeCoordinates[static_cast<std::size_t>(k)]->at(0);
  return r;
}

template <class T>
T ElementFiniteElasticityAxisymmetric<T>::AngularVelocity(int state) const {
  // A state outside the vector counts as not spinning, so callers need no range check.
  return state >= 0 && static_cast<std::size_t>(state) < AngularVelocities.size()
             ? AngularVelocities[static_cast<std::size_t>(state)]
             : T(0);
}

template <class T>
void ElementFiniteElasticityAxisymmetric<T>::FillStrainMatrix(T xi, T eta, T) {
  this->EvaluateGlobalDerivatives(xi, eta, 0);
  T r = Radius(xi, eta);
  const T side = Distance(this->NodeAt(0).Coordinates, this->NodeAt(1).Coordinates);
  // The test is relative to the first side, so the mesh's unit of length does not matter: a side
  // of 2 gives a limit of 2e-12. Dividing by a smaller radius would spoil the hoop row.
  if (std::abs(r) < AxisRatio * side) {
    const T movedXi = xi > 0 ? xi - AxisStep : xi + AxisStep;
    const T movedEta = eta > 0 ? eta - AxisStep : eta + AxisStep;
    const T r1 = Radius(movedXi, eta);
    const T r2 = Radius(xi, movedEta);
    if (r1 > r2)
      xi = movedXi;
    else
      eta = movedEta;
    // The determinant recorded stays that of the point asked for.
    const T recorded = this->JacobianDeterminant;
    this->EvaluateGlobalDerivatives(xi, eta, 0);
    this->JacobianDeterminant = recorded;
    r = Radius(xi, eta);
  }
  // N is taken at the point as possibly moved, so that it matches r and the derivatives.
  auto& N = this->ShapeValues;
  ComputeShapeFunctionsArea(xi, eta, N);
  const bool onAxis = std::abs(r) < AxisRatio * side;
  const auto& gr = this->GlobalDerivatives.at(0);
  this->FillPlaneStrainRows(3);
  // The hoop strain u / r, or its limit du/dr on the axis.
  auto& hoop = this->StrainMatrix.at(2);
  // For u = c r both forms sum to c over the nodes: N times the nodal radii gives r, which
  // cancels, and du/dr is c.
  for (std::size_t i = 0; i < gr.size(); ++i) hoop.at(2 * i) = onAxis ? gr[i] : N.at(i) / r;
}

template <class T>
void ElementFiniteElasticityAxisymmetric<T>::FillConstitutive() {
  const auto& material = this->MaterialOf();
  this->FillIsotropic(this->ConstitutiveMatrix, material.Young, material.Poisson, 1);
}

template <class T>
T ElementFiniteElasticityAxisymmetric<T>::IntegrationFactor(T xi, T eta) const {
  return 2 * std::numbers::pi_v<T> * Radius(xi, eta);
}

template <class T>
bool ElementFiniteElasticityAxisymmetric<T>::HasOwnLoad(int state) const {
  return std::abs(AngularVelocity(state)) > Epsilon;
}

template <class T>
void ElementFiniteElasticityAxisymmetric<T>::AddOwnBodyForce(int state, T xi, T eta, std::vector<T>& force) const {
  const T w = AngularVelocity(state);
  if (!(std::abs(w) > Epsilon)) return;
  // Added to what force already holds. With density 2, w = 10 and r = 3 it adds 600; the sign of w
  // is lost in the square.
  force.at(0) += this->MaterialOf().Density * w * w * Radius(xi, eta);
}

template <class T>
int ElementFiniteElasticityAxisymmetric<T>::LoadIntegrationOrder(bool exactIntegration) const {
  // Adding 1 before halving rounds up: degrees 1, 2 and 3 give 3, 5 and 8.
  return exactIntegration ? (5 * this->ShapeDegree() + 1) / 2 : 1;
}

template <class T>
int ElementFiniteElasticityAxisymmetric<T>::VolumeIntegrationOrder() const {
  return (3 * this->ShapeDegree() + 1) / 2;
}

template <class T>
T ElementFiniteElasticityAxisymmetric<T>::ComputeEquivalent(const std::vector<T>& stress) {
  return this->VonMisesFourComponents(stress);
}

template class ElementFiniteElasticityAxisymmetric<double>;

}  // namespace talu
