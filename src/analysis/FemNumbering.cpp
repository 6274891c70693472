// Equation numbers of the degrees of freedom, in the solution order (optionally renumbered) and in
// the natural order of the node list, and the volumes and masses of the elements.
//
// Node fields: EquationsCoupled is the solution numbering, Equations the natural one;
// PositionRenumbered is a node's place in the solution order, Position its place in the list.
#include <string>
#include <unordered_map>

#include "analysis/Numbering.h"
#include "analysis/StorageEstimate.h"
#include "base/NumberFormat.h"
#include "elements/Element.h"
#include "model/Fem.h"

namespace talu {

namespace {

template <class T>
MeshConnectivity BuildConnectivity(const Fem<T>& model) {
  MeshConnectivity mesh;
  std::unordered_map<const Element<T>*, int> elementIndex;
  std::unordered_map<const Node<T>*, int> nodeIndex;
  for (std::size_t i = 0; i < model.Nodes.size(); ++i) nodeIndex[model.Nodes[i].get()] = static_cast<int>(i);
  mesh.Elements.resize(model.Elements.size());
  for (std::size_t e = 0; e < model.Elements.size(); ++e) {
    const Element<T>& element = *model.Elements[e];
    elementIndex[&element] = static_cast<int>(e);
    MeshConnectivityElement& target = mesh.Elements[e];
    target.Active = element.Active;
    target.DofsPerNode = element.DofsPerNode;
    for (const Node<T>* node : element.Nodes) {
      const auto found = nodeIndex.find(node);
      if (found != nodeIndex.end()) target.Nodes.push_back(found->second);
    }
  }
  mesh.Nodes.resize(model.Nodes.size());
  for (std::size_t i = 0; i < model.Nodes.size(); ++i) {
    const Node<T>& node = *model.Nodes[i];
    MeshConnectivityNode& target = mesh.Nodes[i];
    target.Active = node.Active;
    target.Dofs = node.EquationsCoupled;
    target.DofsNatural = node.Equations;
    for (const Element<T>* element : node.Elements) {
      const auto found = elementIndex.find(element);
      if (found != elementIndex.end()) target.Elements.push_back(found->second);
    }
  }
  return mesh;
}

// Hands out consecutive numbers to the active nodes in the order of their positions.
template <class T>
int NumberInOrder(const Fem<T>& model, int Node<T>::*position, std::vector<int> Node<T>::*equations) {
  const std::size_t count = model.Nodes.size();
  std::vector<int> table(count, -1);
  for (std::size_t i = 0; i < count; ++i) {
    const Node<T>& node = *model.Nodes[i];
    if (node.Active) table.at(static_cast<std::size_t>(node.*position)) = static_cast<int>(i);
  }
  int next = 0;
  for (int entry : table) {
    if (entry < 0) continue;
    Node<T>& node = *model.Nodes[static_cast<std::size_t>(entry)];
    std::vector<int>& numbers = node.*equations;
    for (std::size_t k = 0; k < numbers.size(); ++k) numbers[k] = (k == 2 && node.SkipThirdDof) ? -1 : next++;
  }
  return next;
}

}  // namespace

template <class T>
void Fem<T>::NumberDofs(ProgressCallback callback, bool renumber) {
  if (callback != nullptr) callback(ProgressId, "Numerando grados de libertad", 1, false);
  const MeshConnectivity mesh = BuildConnectivity(*this);
  NumberingOwn numbering(mesh);
  for (std::size_t i = 0; i < Nodes.size(); ++i) {
    Nodes[i]->PositionRenumbered = static_cast<int>(i);
    Nodes[i]->Position = static_cast<int>(i);
  }
  if (renumber && Renumbering != 0) {
    numbering.Renumber(callback, ProgressId);
    for (std::size_t i = 0; i < Nodes.size() && i < numbering.Positions.size(); ++i)
      Nodes[i]->PositionRenumbered = numbering.Positions[i];
  }
  for (std::size_t i = 0; i < Nodes.size(); ++i) Nodes[i]->Index = static_cast<int>(i);
  DofCount = NumberInOrder(*this, &Node<T>::PositionRenumbered, &Node<T>::EquationsCoupled);
  DofCount = NumberInOrder(*this, &Node<T>::Position, &Node<T>::Equations);
  if (callback != nullptr)
    callback(ProgressId, "Numerados grados de libertad (" + FormatNumber(DofCount) + ")", 0, false);
}

template <class T>
void Fem<T>::ComputeElementMasses(ProgressCallback callback) {
  if (callback != nullptr) callback(ProgressId, "Calculando masa", 1, false);
  TotalVolume = 0;
  TotalMass = 0;
  for (std::size_t i = 0; i < Elements.size(); ++i) {
    Element<T>& element = *Elements[i];
    if (!element.Active) continue;
    if (callback != nullptr)
      callback(ProgressId, "Calculando masa de elementos (" + FormatNumber(static_cast<int>(i + 1)) + ")", 1, true);
    if (element.SharedSource != nullptr) {
      element.Volume = element.SharedSource->Volume;
      element.Mass = element.SharedSource->Mass;
    } else {
      element.ComputeVolumeMass();
    }
    TotalVolume += element.Volume;
    TotalMass += element.Mass;
  }
  if (callback != nullptr) callback(ProgressId, "Calculada masa de elementos", 0, false);
}

template <class T>
SolverCostEstimate Fem<T>::EstimateSolverCost() {
  MeshConnectivity mesh = BuildConnectivity(*this);
  // Coupled again after the renumbering, so that every equation stays below the count estimated
  // for and the model is left numbered as a mesh phase leaves it.
  const auto renumber = [this](MeshConnectivity& connectivity) {
    NumberDofs(nullptr, true);
    CoupleDofs(nullptr);
    connectivity = BuildConnectivity(*this);
  };
  return talu::EstimateSolverCost(mesh, DofCount, GetDimension(), Renumbering != 0, renumber);
}

template void Fem<double>::NumberDofs(ProgressCallback, bool);
template SolverCostEstimate Fem<double>::EstimateSolverCost();
template void Fem<double>::ComputeElementMasses(ProgressCallback);

}  // namespace talu
