// The plane frame bar resting along its length on a Winkler foundation: plain axial behaviour and
// the exact bending solution of the beam on an elastic medium.
#pragma once

#include "elements/ElementMatrixBarRigid.h"

namespace talu {

template <class T>
class ElementMatrixBarRigidEnvironment : public ElementMatrixBarRigid<T> {
 public:
  // Made with dimension 2, 3 DOFs per node, 3 results and the properties area, second moment of
  // area and foundation stiffness per unit length of bar.
  using ElementMatrixBarRigid<T>::ElementMatrixBarRigid;

  void ComputeStiffness(int integrationOrder) override;
  void ComputeLoads(int state, bool exactIntegration) override;
  void ComputeDisplacementAt(int state, T x, std::vector<T>& out, bool local) override;
  void ComputeForcesAt(int state, T x, std::vector<T>& out) override;
  void FindForceExtremes(int state, int component, std::vector<T>& values, std::vector<T>& positions) override;
  void FindForceZeros(int state, int component, std::vector<T>& positions) override;

  // The deflection of E I w'''' + k w = q1 + (q2 - q1) x / L with w(0) = w1, w'(0) = theta1,
  // w(L) = w2, w'(L) = theta2. With x >= 0 it writes w, theta = w', M = E I w'' and V = E I w'''
  // at x. With x < 0 it searches the bar for the zeros (zeros set) or the extremes of the shear
  // (component 1) or the moment (component 2) into positions[1..] and, for extremes, values[1..].
  static void EvaluateClosedForm(T young, T length, T inertia, T foundation, T q1, T q2, T w1, T w2, T theta1, T theta2,
                                 T x, T& w, T& theta, T& moment, T& shear, int component, bool zeros,
                                 std::vector<T>& values, std::vector<T>& positions);

 private:
  // Adds the fixed-end forces of a linear transverse load q0..q1 with the axial end forces given.
  void AddBendingLoad(int state, T axial0, T axial1, T q0, T q1);
};

}  // namespace talu
