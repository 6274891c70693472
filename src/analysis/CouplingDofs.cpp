// Coupled degrees of freedom share one equation: every coupled DOF of a group takes one number of
// the group's nodes, in both numberings, and the numbers left unused are closed up.
#include <algorithm>
#include <string>

#include "base/Error.h"
#include "geometry/AreaCoupling.h"
#include "geometry/Line.h"
#include "geometry/LineCoupling.h"
#include "geometry/Point.h"
#include "geometry/VolumeCoupling.h"
#include "model/Fem.h"

namespace talu {

namespace {

// Removes the numbers no DOF of an active node holds any more; shifts follow the gaps.
template <class T>
void CloseNumberingGaps(Fem<T>& model) {
  const auto count = static_cast<std::size_t>(model.DofCount);
  std::vector<char> usedSolution(count, 0), usedNatural(count, 0);
  for (const auto& node : model.Nodes) {
    if (!node->Active) continue;
    for (std::size_t k = 0; k < node->EquationsCoupled.size(); ++k) {
      const int e = node->EquationsCoupled[k];
      if (e < 0) continue;
      usedSolution.at(static_cast<std::size_t>(e)) = 1;
      const int n = node->Equations.at(k);
      if (n >= 0) usedNatural.at(static_cast<std::size_t>(n)) = 1;
    }
  }
  const auto shifts = [count](const std::vector<char>& used, std::vector<int>& shift) {
    shift.assign(count, 0);
    int unused = 0;
    for (std::size_t e = 0; e < count; ++e) {
      shift[e] = unused;
      if (used[e] == 0) ++unused;
    }
    return unused;
  };
  std::vector<int> shiftSolution, shiftNatural;
  const int unusedSolution = shifts(usedSolution, shiftSolution);
  const int unusedNatural = shifts(usedNatural, shiftNatural);
  if (unusedSolution == 0 && unusedNatural == 0) return;
  int largest = -1;
  for (const auto& node : model.Nodes) {
    if (!node->Active) continue;
    for (std::size_t k = 0; k < node->EquationsCoupled.size(); ++k) {
      int& e = node->EquationsCoupled[k];
      if (e < 0) continue;
      e -= shiftSolution[static_cast<std::size_t>(e)];
      largest = std::max(largest, e);
      int& n = node->Equations.at(k);
      if (n >= 0) n -= shiftNatural[static_cast<std::size_t>(n)];
    }
  }
  model.DofCount = largest + 1;
}

template <class T>
void MergePointGroup(LineCoupling<T>& group) {
  if (group.CoupledDofs.empty()) return;
  if (group.Nodes.empty()) {
    if (group.Number != Line<T>::UnsetNumber)
      throw Error<std::string>(ErrorCodeData, "Error en datos: Acoplamiento en línea no mallada [", group.Number, "]");
    for (const Point<T>* point : group.Points)
      if (point->Node == nullptr)
        throw Error<std::string>(ErrorCodeData, "Error en datos: Acoplamiento en punto no mallado [", point->Number,
                                 "]");
  }
  NodeOwnerList<T> noNewNodes;
  group.MeshNodes(noNewNodes, 0, 0, 0, 0, 0);
  const auto& nodes = group.Nodes;
  if (nodes.size() < 2) return;
  // The reference is the best active node after the first; the first is never a candidate.
  Node<T>* reference = nullptr;
  int best = -1073741823;
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    Node<T>* node = nodes[i];
    if (node == nullptr || !node->Active || node->EquationsCoupled.empty()) continue;
    if (node->EquationsCoupled[0] > best) {
      best = node->EquationsCoupled[0];
      reference = node;
    }
  }
  if (reference == nullptr) return;
  for (int d : group.CoupledDofs) {
    const auto k = static_cast<std::size_t>(d);
    for (Node<T>* node : nodes) {
      if (node == nullptr || node == reference || !node->Active) continue;
      node->EquationsCoupled.at(k) = reference->EquationsCoupled.at(k);
      node->Equations.at(k) = reference->Equations.at(k);
    }
  }
}

// A group of lines or areas: per coupled position, every active node takes the highest number any of
// them holds, each numbering on its own, so a DOF without equation (-1) never wins over one with.
template <class T, class Group, class Member>
void MergeEntityGroup(Group& group, const std::vector<Member*>& members, const char* unmeshedGroup,
                      const char* unmeshedMember) {
  if (group.CoupledDofs.empty()) return;
  if (group.Nodes.empty()) {
    if (group.Number != Group::UnsetNumber)
      throw Error<std::string>(ErrorCodeData, unmeshedGroup, group.Number, "]");
    for (const Member* member : members)
      if (member->ElementNodes.empty()) throw Error<std::string>(ErrorCodeData, unmeshedMember, member->Number, "]");
  }
  NodeOwnerList<T> noNewNodes;
  group.MeshNodes(noNewNodes, 0, 0, 0, 0, 0, false, nullptr, 0);
  for (const int d : group.CoupledDofs) {
    const auto k = static_cast<std::size_t>(d);
    int solution = -1073741823;
    int natural = -1073741823;
    for (const auto* node : group.Nodes) {
      if (!node->Active) continue;
      solution = std::max(solution, node->EquationsCoupled.at(k));
      natural = std::max(natural, node->Equations.at(k));
    }
    for (auto* node : group.Nodes) {
      if (!node->Active) continue;
      node->EquationsCoupled.at(k) = solution;
      node->Equations.at(k) = natural;
    }
  }
}

}  // namespace

template <class T>
void Fem<T>::CoupleDofs(ProgressCallback callback) {
  if (SemirigidJointPoints.empty() && CouplingPoints.empty() && CouplingLines.empty() && CouplingAreas.empty())
    return;
  if (callback != nullptr) callback(ProgressId, "Acoplando grados de libertad", 1, false);
  for (const auto& group : CouplingPoints) MergePointGroup(*group);
  for (const auto& group : CouplingLines)
    MergeEntityGroup<T>(*group, group->Lines, "Error en datos: Acoplamiento en área no mallada [",
                     "Error en datos: Acoplamiento en línea no mallada [");
  for (const auto& group : CouplingAreas)
    MergeEntityGroup<T>(*group, group->Areas, "Error en datos: Acoplamiento en volumen no mallado [",
                     "Error en datos: Acoplamiento en área no mallada [");
  CloseNumberingGaps(*this);
  if (callback != nullptr) callback(ProgressId, "Acoplados grados de libertad", 0, false);
}

template void Fem<double>::CoupleDofs(ProgressCallback);

}  // namespace talu
