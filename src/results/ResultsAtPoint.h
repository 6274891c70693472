// Results of one load state at given coordinates: copied from a mesh node lying there, otherwise
// interpolated in the continuum elements that contain the coordinates. Nothing here changes the
// model beyond the scratch matrices of the elements evaluated.
#pragma once

#include <vector>

namespace talu {

template <class T>
class Fem;
template <class T>
class Node;
template <class T>
class ElementFinite;

template <class T>
struct PointResults {
  const talu::Node<T>* Node = nullptr;  // the node found at the coordinates, null when interpolated
  std::vector<T> Displacements;
  std::vector<T> Strains;   // gradients in a field problem
  std::vector<T> Stresses;  // fluxes in a field problem
  T Equivalent = 0;
  T Error = 0;
};

// The first active node whose every coordinate is within 1e-6 of the target gives its stored
// results of the state. Otherwise the active continuum elements that contain the target (the
// element boundary widened by tol) are taken in order: their displacements, strains, stresses and
// equivalent values at the target are averaged, and the error is the largest nodal error of those
// elements. The search stops at the second element of a plane model or at an element that holds
// the target strictly inside (by tol). False, with the results as they were, when the target lies
// in no continuum element; Node is null whenever no node matched. A state without results is an
// std::out_of_range.
template <class T>
bool EvaluateResultsAtPoint(const Fem<T>& fem, const std::vector<T>& target, int state, PointResults<T>& results,
                            T tol);

// The same search for the displacements alone.
template <class T>
bool FindNodeAtCoordinates(const Fem<T>& fem, const std::vector<T>& target, int state, const Node<T>*& node,
                           std::vector<T>& displacements, T tol);

// The natural coordinates of the target in the element (zeta 0 in a plane model), by a relaxed
// iteration on one matrix taken from the element's edges. True when the element contains the
// target, its boundary widened by tol. The coordinates are left untouched when the quick bounds
// test rejects the element, and keep their last iterate otherwise.
template <class T>
bool LocatePointInElement(const Fem<T>& fem, const ElementFinite<T>& element, const std::vector<T>& target, T& xi,
                          T& eta, T& zeta, T tol);

// False when the element certainly does not contain the target: outside the box of its corners in
// a three-dimensional model; in a plane model, to the right (beyond tol) of some edge of its
// counter-clockwise corner polygon.
template <class T>
bool IsPointInElementBounds(const Fem<T>& fem, const ElementFinite<T>& element, const std::vector<T>& target, T tol);

}  // namespace talu
