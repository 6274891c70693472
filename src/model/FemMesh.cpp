// The mesh phase (nodes, elements, equations, prescribed values, loads) and the element-matrix
// phase of the analysis.
#include <cstdint>
#include <string>

#include "base/Error.h"
#include "base/NumberFormat.h"
#include "base/ReportedItems.h"
#include "elements/Element.h"
#include "model/Fem.h"

namespace talu {

namespace {

// Measures the reserved capacity rather than the size, so spare room left by growth is counted;
// the vector object itself is not.
template <class V>
std::int64_t CapacityBytes(const std::vector<V>& list) {
  return static_cast<std::int64_t>(list.capacity() * sizeof(V));
}

// Only the inner buffers are measured, on top of a fixed 32 bytes: two inner lists of doubles with
// capacities 3 and 5 give 32 + 24 + 40 = 96.
template <class V>
std::int64_t NestedBytes(const std::vector<std::vector<V>>& list) {
  std::int64_t bytes = 32;
  for (const auto& inner : list) bytes += CapacityBytes(inner);
  return bytes;
}

std::string Count(std::size_t n) { return FormatNumber(static_cast<std::uint64_t>(n)); }

}  // namespace

// Adds the buffers held by the node's lists to a fixed 840 bytes per node. A list added to Node
// has to be added here too, or the reported memory falls short.
template <class T>
std::int64_t Fem<T>::CountNodeMemory(const Node<T>& node) {
  return 840 + CapacityBytes(node.Properties) + CapacityBytes(node.Coordinates) +
         CapacityBytes(node.EquivalentStress) + CapacityBytes(node.ErrorEstimate) + CapacityBytes(node.Equations) +
         CapacityBytes(node.EquationsCoupled) + CapacityBytes(node.Elements) + CapacityBytes(node.SmoothSum) +
         NestedBytes(node.PrescribedValues) + NestedBytes(node.PrescribedApplied) +
         NestedBytes(node.PrescribedFlags) + NestedBytes(node.PrescribedLocal) + NestedBytes(node.Loads) +
         NestedBytes(node.Displacements) + NestedBytes(node.Strains) + NestedBytes(node.Stresses);
}

// Runs the mesh phase in a fixed order: the mesh is generated and checked before its equations are
// numbered and coupled, and prescribed values, loads and masses come last. An exception from a
// step ends the phase, so the closing message is sent only when every step has succeeded.
template <class T>
void Fem<T>::Mesh(ProgressCallback callback) {
  GenerateMesh(callback);
  try {
    CheckMesh(callback);
  } catch (const Error<std::string>& error) {
    // Keeps the offending element in the model before the error travels on, so it can still be
    // identified once the exception is gone. Errors from the other steps do not pass through here.
    ErrorElement = error.element;
    throw Error<std::string>(error);
  }
  NumberDofs(callback, true);
  CoupleDofs(callback);
  ImposeDisplacements(callback);
  ApplyLoads(callback);
  ComputeElementMasses(callback);
  if (callback != nullptr)
    callback(ProgressId,
             "Finalizado mallado (nod = " + Count(Nodes.size()) + ", ele = " + Count(Elements.size()) +
                 ", gdl = " + FormatNumber(DofCount) + ")",
             0, false);
}

template <class T>
void Fem<T>::ComputeElementMatrices(ProgressCallback callback) {
  if (callback != nullptr) callback(ProgressId, "Calculando matrices de elementos", 1, false);
  // Element loads are computed for the first states only, leaving out as many as there are
  // combinations: 5 states with 2 combinations give loads for states 0, 1 and 2.
  const int primaryStates = LoadStateCount - static_cast<int>(CombinationStates.size());
  std::size_t computed = 0;
  // Elements that share a source's matrices compute nothing, so every element writes only its own.
  ForEachReported(
      Elements.size(), 16,
      [&](std::size_t i) {
        Element<T>& element = *Elements[i];
        if (!element.Active) return;
        element.ComputeStiffness(IntegrationOrder);
        for (int s = 0; s < primaryStates; ++s) element.ComputeLoads(s, ExactLoads != 0);
      },
      [&](std::size_t i) {
        const Element<T>& element = *Elements[i];
        if (!element.Active) return;
        if (callback != nullptr)
          callback(ProgressId, "Calculando matrices de elementos (" + Count(i + 1) + ")", 1, true);
        // The counter and the callback are used only in this second function, apart from the
        // element work. Elements with a shared source are left out, so the final count can be
        // lower than the number of active elements.
        if (element.SharedSource == nullptr) ++computed;
      });
  // The memory totals serve only the closing message, so without a callback the walk over nodes
  // and elements is skipped.
  if (callback == nullptr) return;
  std::int64_t nodeBytes = 0;
  for (const auto& node : Nodes) nodeBytes += CountNodeMemory(*node);
  std::int64_t elementBytes = 0;
  for (const auto& element : Elements) elementBytes += element->CountMemory();
  const auto bytes = [](std::int64_t n) {
    return FormatNumber(static_cast<std::uint64_t>(n), 0, 4, NotationGeneral, UnitBytes);
  };
  callback(ProgressId,
           "Calculadas matrices de elementos (" + Count(computed) + ") (nod = " + bytes(nodeBytes) +
               ", ele = " + bytes(elementBytes) + ")",
           0, false);
}

template std::int64_t Fem<double>::CountNodeMemory(const Node<double>&);
template void Fem<double>::Mesh(ProgressCallback);
template void Fem<double>::ComputeElementMatrices(ProgressCallback);

}  // namespace talu
