// The one place where elements are made from a kind: each with the construction values of its
// kind (node count, dimension, DOFs per node, result components, load states, property count,
// shared-matrix source) and its Kind set. The creator then gives it its material and nodes and
// calls UpdateFromNodes.
#pragma once

#include <memory>

#include "elements/Element.h"
#include "elements/ElementFinite.h"

namespace talu {

// The point mass of a model of the given dimension; null for any other kind.
template <class T>
std::unique_ptr<Element<T>> MakePointElement(int kind, int dimension, int stateCount);

// A two-node bar or spring of a line in a model of dimension d; null for a kind that is not a
// line kind. A spring between coincident points joins rotations (3d - 3 DOFs per node); a link
// takes as many properties as the nodes carry.
template <class T>
std::unique_ptr<Element<T>> MakeLineElement(int kind, int dimension, int stateCount, bool coincidentEnds,
                                            int nodePropertyCount);

// A continuum element of an area (dimension 2) or a volume (dimension 3) with nodeCount nodes;
// null for a kind not made in that entity. The axisymmetric ring never shares matrices, so it
// ignores the source.
template <class T>
std::unique_ptr<ElementFinite<T>> MakeAreaElement(int kind, int nodeCount, int stateCount, Element<T>* sharedSource);
template <class T>
std::unique_ptr<ElementFinite<T>> MakeVolumeElement(int kind, int nodeCount, int stateCount,
                                                    Element<T>* sharedSource);

}  // namespace talu
