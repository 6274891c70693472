// The model's stiffness in compressed rows and the right-hand side of one load state.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/RowIncidence.h"
#include "base/NumberFormat.h"
#include "base/ReportedItems.h"
#include "elements/Element.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu {

template <class T>
T Fem<T>::DensityFactor(const Element<T>& element) const {
  if (element.DensityFixed) return 1;
  return std::pow(element.Density, DensityExponent) * (1 - DensityStiffnessFloor) + DensityStiffnessFloor;
}

template <class T>
bool Fem<T>::HasFieldElements() const {
  for (const auto& element : Elements)
    if (IsField(element->Kind)) return true;
  return false;
}

template <class T>
bool Fem<T>::HasInclinedSupports() const {
  // Asked of the entities, so that it holds before meshing too.
  if (IsFieldProblem()) return false;
  for (const auto& point : Points)
    for (const auto& angles : point->PrescribedLocal)
      for (T angle : angles)
        if (!(angle == 0)) return true;
  for (const auto& line : Lines)
    for (char local : line->PrescribedLocal)
      if (local != 0) return true;
  for (const auto& area : Areas)
    for (char local : area->PrescribedLocal)
      if (local != 0) return true;
  return false;
}

namespace {

// Distinct active nodes of the active elements at a node (the node itself included).
template <class T>
void Neighbours(const Node<T>& node, std::vector<const Node<T>*>& out) {
  out.clear();
  for (const Element<T>* element : node.Elements)
    if (element->Active)
      for (const Node<T>* other : element->Nodes)
        if (other != nullptr && other->Active) out.push_back(other);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace

template <class T>
void Fem<T>::AssembleStiffness(MatrixCsr<T>& matrix, bool naturalNumbering, ProgressCallback callback) {
  if (MatrixStorage == MatrixStorageUnassembled) return;
  const bool wholeRows = MatrixStorage == MatrixStorageSparse;
  if (callback != nullptr) callback(ProgressId, "Ensamblando matriz de rigidez", 1, false);

  // Each distinct neighbour of a node counts once, with every DOF of both nodes. Coupled nodes
  // share equations, so counts are added atomically (integer sums: the order does not matter).
  std::vector<int> counts(static_cast<std::size_t>(DofCount), 0);
  ForEachReported(
      Nodes.size(), 256,
      [&](std::size_t i) {
        const Node<T>& node = *Nodes[i];
        if (!node.Active) return;
        thread_local std::vector<const Node<T>*> neighbours;
        Neighbours(node, neighbours);
        for (int e : EquationsOf(node, naturalNumbering)) {
          if (e < 0) continue;
          int count = 0;
          for (const Node<T>* other : neighbours)
            for (int f : EquationsOf(*other, naturalNumbering))
              if (f >= 0 && (wholeRows || e >= f)) ++count;
          std::atomic_ref<int>(counts.at(static_cast<std::size_t>(e))).fetch_add(count, std::memory_order_relaxed);
        }
      },
      [&](std::size_t i) {
        if (callback != nullptr && Nodes[i]->Active)
          callback(ProgressId, "Dimensionando matriz de rigidez (" + FormatNumber(static_cast<int>(i + 1)) + ")", 1,
                   true);
      });
  matrix.Reserve(counts);

  // Rows are assembled apart, each from its holders in element order. The element texts go out in
  // order as the rows advance, one element for every so many rows.
  const RowIncidence<T> incidence(Elements, DofCount, naturalNumbering);
  std::vector<const SymmetricMatrix<T>*> stiffness(Elements.size(), nullptr);
  std::vector<T> factors(Elements.size(), 0);
  for (std::size_t j = 0; j < Elements.size(); ++j)
    if (Elements[j]->Active) {
      stiffness[j] = &Elements[j]->MatrixOwner()->Stiffness;
      factors[j] = DensityFactor(*Elements[j]);
    }
  const auto rows = static_cast<std::size_t>(DofCount);
  std::size_t reported = 0;
  const auto reportUpTo = [&](std::size_t elements) {
    for (; reported < elements; ++reported)
      if (callback != nullptr)
        callback(ProgressId, "Ensamblando matriz de rigidez (" + FormatNumber(static_cast<int>(reported + 1)) + ")", 1,
                 true);
  };
  ForEachReported(
      rows, 512,
      [&](std::size_t e) {
        for (std::size_t h = incidence.RowStart[e]; h < incidence.RowStart[e + 1]; ++h) {
          const auto [j, r] = incidence.Holders[h];
          const int* equations = incidence.Equations.data() + incidence.ElementStart[static_cast<std::size_t>(j)];
          const auto size = incidence.ElementStart[static_cast<std::size_t>(j) + 1] -
                            incidence.ElementStart[static_cast<std::size_t>(j)];
          const SymmetricMatrix<T>& k = *stiffness[static_cast<std::size_t>(j)];
          const T factor = factors[static_cast<std::size_t>(j)];
          const auto local = static_cast<std::size_t>(r);
          for (std::size_t c = 0; c < size; ++c) {
            const int f = equations[c];
            if (f < 0 || !(wholeRows || static_cast<int>(e) >= f)) continue;
            matrix.Add(static_cast<std::int64_t>(e), f, factor * k.at(std::max(local, c)).at(std::min(local, c)));
          }
        }
      },
      [&](std::size_t e) { reportUpTo((e + 1) * Elements.size() / rows); });
  reportUpTo(Elements.size());

  bool overCounted = !SemirigidJointPoints.empty() || !CouplingPoints.empty() || !CouplingLines.empty() ||
                     !CouplingAreas.empty();
  for (const auto& line : Lines) overCounted = overCounted || IsBar(line->ElementKind);
  // Any other element that leaves reserved slots unused (a spring on frame nodes) is closed up
  // as well: the products read every slot between two row starts.
  for (int r = 0; r < matrix.RowCount && !overCounted; ++r)
    overCounted = matrix.RowFill[r] != matrix.RowStart[r + 1] - matrix.RowStart[r];
  if (overCounted) matrix.Compact();
  if (Iterative != 0 && !HasInclinedSupports()) matrix.DropSmall(1e-12);

  if (callback != nullptr) {
    const double perDof = DofCount > 0 ? static_cast<double>(matrix.TermCount) / DofCount : 0.0;
    callback(ProgressId,
             "Ensamblada matriz de rigidez (tér = " + FormatNumber(matrix.TermCount) +
                 ", tér/gdl = " + FormatNumber(perDof, 0, 2, NotationFixed) +
                 ", mem = " + FormatNumber(240 + matrix.CapacityBytes(), 0, 4, NotationGeneral, UnitBytes) + ")",
             0, false);
  }
}

template <class T>
void Fem<T>::AssembleLoads(int state, std::vector<T>& loads, std::vector<T>& unknowns, std::vector<char>& prescribed,
                           bool naturalNumbering) {
  const auto n = static_cast<std::size_t>(DofCount);
  const auto k = static_cast<std::size_t>(state);
  loads.assign(n, 0);
  unknowns.resize(n, 0);
  prescribed.assign(n, 0);
  for (const auto& pointer : Nodes) {
    Node<T>& node = *pointer;
    if (!node.Active) continue;
    const std::vector<int>& numbers = EquationsOf(node, naturalNumbering);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const int e = numbers[i];
      if (e < 0) continue;
      const auto u = static_cast<std::size_t>(e);
      // The loads of the common state 0 act in every state.
      loads.at(u) += node.Loads.at(0).at(i) + (k == 0 ? T(0) : node.Loads.at(k).at(i));
      const bool common = node.PrescribedFlags.at(0).at(i) != 0;
      const bool own = k != 0 && node.PrescribedFlags.at(k).at(i) != 0;
      T& applied = node.PrescribedApplied.at(k).at(i);
      unknowns.at(u) = common || own ? T(0) : node.Displacements.at(k).at(i);
      applied = 0;
      if (common) {
        unknowns[u] += node.PrescribedValues.at(0).at(i);
        applied += node.PrescribedValues.at(0).at(i);
        prescribed[u] = 1;
      }
      if (own) {
        unknowns[u] += node.PrescribedValues.at(k).at(i);
        applied += node.PrescribedValues.at(k).at(i);
        prescribed[u] = 1;
      }
    }
  }
  for (const auto& pointer : Elements) {
    Element<T>& element = *pointer;
    if (!element.Active) continue;
    const auto& stateLoads = element.MatrixOwner()->Loads;
    if (stateLoads.empty()) continue;
    std::size_t local = 0;
    for (const Node<T>* node : element.Nodes) {
      if (node == nullptr || !node->Active) continue;
      const std::vector<int>& numbers = EquationsOf(*node, naturalNumbering);
      for (int d = 0; d < element.DofsPerNode; ++d, ++local) {
        const int e = d < static_cast<int>(numbers.size()) ? numbers[static_cast<std::size_t>(d)] : -1;
        if (e < 0) continue;
        if (stateLoads[0].size() > local) loads.at(static_cast<std::size_t>(e)) -= stateLoads[0][local];
        if (k != 0 && stateLoads.size() > k && stateLoads[k].size() > local)
          loads.at(static_cast<std::size_t>(e)) -= stateLoads[k][local];
      }
    }
  }
}

template double Fem<double>::DensityFactor(const Element<double>&) const;
template bool Fem<double>::HasFieldElements() const;
template bool Fem<double>::HasInclinedSupports() const;
template void Fem<double>::AssembleStiffness(MatrixCsr<double>&, bool, ProgressCallback);
template void Fem<double>::AssembleLoads(int, std::vector<double>&, std::vector<double>&, std::vector<char>&, bool);

}  // namespace talu
