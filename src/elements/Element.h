// The element interface shared by every element kind.
#pragma once

#include <cstdint>
#include <vector>

#include "base/MatrixHelpers.h"
#include "elements/ElementKinds.h"

namespace talu {

template <class T>
class Material;
template <class T>
class Node;

template <class T>
class Element {
 public:
  using Rows = std::vector<std::vector<T>>;

  ::talu::Material<T>* Material = nullptr;
  std::vector<T> Properties;
  std::vector<Node<T>*> Nodes;
  Rows InitialStrains;  // per state, ResultCount values
  Rows BodyLoads;       // per state, Dimension values, global axes
  // Per state, the forces the nodes exert on the element with all displacements zero, global
  // axes, node after node: the equivalent nodal loads are their negatives.
  Rows Loads;
  Element* SharedSource;  // element whose stiffness and loads this one reuses
  int Dimension;
  int DofsPerNode;
  int ResultCount;
  int StateCount;
  int Kind = ElementKindNone;
  bool Active = true;
  bool ResultsEnabled = true;
  T Volume = 0;
  T Mass = 0;
  T Density = 1;
  bool DensityFixed = false;
  SymmetricMatrix<T> Stiffness;    // global axes
  std::vector<Rows> NodeStrains;   // per state, per node
  std::vector<Rows> NodeStresses;  // per state, per node; bars: end forces in local axes
  Rows NodeEquivalents;            // per state, per node
  int SolverIndex = -1;

  Element(int nodeCount, int dimension, int dofsPerNode, int resultCount, int stateCount, int propertyCount,
          Element* sharedSource);
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;
  virtual ~Element() = default;

  virtual std::int64_t CountMemory() const;
  virtual void ComputeStiffness(int integrationOrder) = 0;
  virtual void ComputeLoads(int state, bool exactIntegration) = 0;
  virtual void ComputeResults(int state) = 0;
  virtual void ComputeVolumeMass() = 0;
  virtual T ComputeEquivalent(const std::vector<T>& stress) = 0;
  virtual void UpdateFromNodes(bool lengthOnly);

  // Node i; a missing node is an index failure like any other, not a null dereference.
  const Node<T>& NodeAt(std::size_t i) const;

  // The first DofsPerNode displacements of each node, node after node, into an already sized out.
  void GatherDisplacements(int state, std::vector<T>& out) const;
  // The end of the SharedSource chain: the element whose stiffness and loads this one uses.
  Element* MatrixOwner();
};

// Elements whose matrices are written in closed form.
template <class T>
class ElementMatrix : public Element<T> {
 public:
  using Element<T>::Element;
};

// True when some entry of the row differs from 0.
template <class T>
bool AnyNonZero(const std::vector<T>& row) {
  for (T v : row)
    if (v != 0) return true;
  return false;
}

}  // namespace talu
