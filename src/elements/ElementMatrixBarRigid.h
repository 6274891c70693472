// The frame bar: an Euler-Bernoulli beam with axial stiffness, whose hinged ends have their
// rotations condensed out; semi-rigid ends are rigid here and flexible through a joint spring.
// Plane models use it with 3 DOFs per node (u_x, u_y, theta); the space form, with 6 (three
// translations, three rotations), has stiffness, loads and end forces but no evaluation along the
// bar, since line elements are offered only in the plane.
#pragma once

#include <array>
#include <functional>

#include "elements/ElementMatrixBar.h"

namespace talu {

template <class T>
class ElementMatrixBarRigid : public ElementMatrixBar<T> {
 public:
  using Rows = typename Element<T>::Rows;

  // Made with dimension d, 3d - 3 DOFs per node and results, and the properties: in the plane the
  // area and the second moment of area; in space the area, the second moments about the local z
  // and y axes and the torsion constant.
  using ElementMatrixBar<T>::ElementMatrixBar;

  void ComputeStiffness(int integrationOrder) override;
  void ComputeLoads(int state, bool exactIntegration) override;
  void UpdateFromNodes(bool lengthOnly) override;
  void ComputeResults(int state) override;
  void ComputeDisplacementAt(int state, T x, std::vector<T>& out, bool local) override;
  void ComputeForcesAt(int state, T x, std::vector<T>& out) override;
  void FindForceExtremes(int state, int component, std::vector<T>& values, std::vector<T>& positions) override;
  void FindForceZeros(int state, int component, std::vector<T>& positions) override;

  // p0, q0, r0, p1, q1, r1: axial and transverse (local y, local z; r is 0 in the plane) intensities
  // at the two ends in local axes, per unit length, of the common state 0 and the given state.
  std::vector<T> ComputeLocalLoadIntensities(int state) const;

 protected:
  // What the evaluation along the bar needs of a state and not of the position, formed once for
  // the many samples a listing takes of one bar and state.
  struct StateAlongBar {
    int State = -1;             // the state these are of; -1 when none
    std::vector<T> U0, U1;      // local end displacements
    std::vector<T> Intensities; // as ComputeLocalLoadIntensities gives them
    T InitialStrain = 0;        // as InitialStrainOf gives it
  };

  // The quantities of the state, formed again only when another state is asked or the loads,
  // the geometry or the end forces have been formed since.
  const StateAlongBar& AlongBar(int state);
  void ForgetAlongBar() { alongBar_.State = -1; }
  // Writes the local displacement (u, w, theta) of a sample to out, in local or global axes.
  void WriteDisplacement(T u, T w, T theta, std::vector<T>& out, bool local);

  T Young() const;
  // Flags of the element DOFs that a hinged end releases; all clear for rigid ends.
  std::vector<unsigned char> ReleasedDofs() const;
  // The stiffness from its local blocks (node 0 with 0, node 1 with 0, node 1 with 1).
  void SetStiffnessFromLocalBlocks(const SymmetricMatrix<T>& k00, const DenseMatrix<T>& k10,
                                   const SymmetricMatrix<T>& k11);
  // Turns local end vectors of fixed-end forces to global axes and adds them to the state's row.
  void AddLocalEndForces(int state, const std::vector<T>& node0, const std::vector<T>& node1);
  // Adds the axial fixed-end forces E A eps0 of an initial strain.
  void AddInitialStrainForces(int state);
  // The local intensities at both ends of one state's body load, global and local distributed loads.
  void AddStateIntensities(int state, std::vector<T>& end0, std::vector<T>& end1) const;
  // The summed initial strain of the common state and the state.
  T InitialStrainOf(int state) const;
  // Axial displacement at x for a linear axial load, from node 0's local displacement and force.
  T AxialDisplacementAt(T x, T u0, T strain, T n0, T p0, T p1) const;
  // Real roots of c0 + c1 x + c2 x^2 with small coefficients taken as zero; an identically zero
  // function has no roots unless zeroFunctionHasRoots, then 0 twice.
  static int QuadraticRoots(T c0, T c1, T c2, std::array<T, 2>& roots, bool zeroFunctionHasRoots);
  // Entry 0 of an extremes search: the largest magnitude on the bar and where it occurs, from the
  // component at both ends and the inner extremes already in entries 1 and 2. The end replaces
  // the start only when larger by more than 1e-6, so that a bar whose end values are equal names
  // its start whatever the round-off.
  void PickLargestMagnitude(const std::function<T(T)>& componentAt, std::vector<T>& values,
                            std::vector<T>& positions) const;

 private:
  void SetRigidStiffness();
  void SetRigidStiffnessInSpace();

  StateAlongBar alongBar_;
  std::vector<T> sample_;  // the local result at a sample, kept to spare an allocation per sample
};

}  // namespace talu
