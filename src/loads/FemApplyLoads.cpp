// Carrying the supports and loads stored on the design entities onto the mesh, state by state.
#include <algorithm>
#include <string>

#include "base/ProgressPacer.h"
#include "elements/Element.h"
#include "elements/ElementMatrixBar.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "model/Fem.h"

namespace talu {

namespace {

// Every row set to zero over the length of the first row.
template <class T>
void ZeroRows(std::vector<std::vector<T>>& rows) {
  if (rows.empty()) return;
  const std::size_t width = rows.front().size();
  for (auto& row : rows) std::fill_n(row.begin(), std::min(width, row.size()), T(0));
}

// Row target += factor * row source of a per-state list, the list growing to hold the target
// row with rows of width entries; nothing when the source row is missing or empty.
template <class T>
void AddScaledRow(std::vector<std::vector<T>>& rows, std::size_t target, std::size_t source, T factor,
                  std::size_t width) {
  if (source >= rows.size() || rows[source].empty()) return;
  if (rows.size() < target + 1) rows.resize(target + 1);
  for (auto& row : rows) row.resize(width, T(0));
  const auto& from = rows[source];
  auto& to = rows[target];
  for (std::size_t j = 0; j < to.size(); ++j) to[j] += factor * from.at(j);
}

template <class T>
void AddScaledMatrix(std::vector<std::vector<T>>& target, const std::vector<std::vector<T>>& source, T factor) {
  for (std::size_t r = 0; r < source.size(); ++r)
    for (std::size_t j = 0; j < source[r].size(); ++j) target.at(r).at(j) += factor * source[r][j];
}

}  // namespace

template <class T>
void Fem<T>::ImposeDisplacements(ProgressCallback callback) {
  if (callback != nullptr) callback(ProgressId, "Imponiendo desplazamientos", 1, false);
  const int primaryStates = LoadStateCount - static_cast<int>(CombinationStates.size());
  for (int s = 0; s < primaryStates; ++s) {
    for (const auto& point : Points) ImposePointDisplacements(*point, s);
    for (const auto& line : Lines) ImposeLineDisplacements(*line, s);
    for (const auto& area : Areas) ImposeAreaDisplacements(*area, s);
  }
  if (callback != nullptr) callback(ProgressId, "Impuestos desplazamientos", 0, false);
}

template <class T>
void Fem<T>::ApplyLoads(ProgressCallback callback) {
  if (callback != nullptr) callback(ProgressId, "Aplicando cargas", 1, false);
  // The lines of each state, state after state, are the items of the progress: bar loads cost most.
  ProgressPacer pacer;
  pacer.Restart();
  LoadWarnings.clear();
  for (const auto& node : Nodes)
    if (node->Active) ZeroRows(node->Loads);
  for (const auto& element : Elements) {
    if (!element->Active) continue;
    Element<T>& holder = *element->MatrixOwner();
    ZeroRows(holder.InitialStrains);
    ZeroRows(holder.BodyLoads);
    ZeroRows(holder.Loads);
  }

  const int primaryStates = LoadStateCount - static_cast<int>(CombinationStates.size());
  for (int m = 0; m < primaryStates; ++m) {
    const std::size_t state = static_cast<std::size_t>(m);
    if (state < GravityAccelerations.size()) {
      // The list only grows: rows of later states that the data gave are kept.
      const auto setGravity = [&](std::vector<std::vector<T>>& accelerations) {
        if (accelerations.size() < state + 1) accelerations.resize(state + 1);
        accelerations[state] = GravityAccelerations[state];
      };
      for (const auto& point : Points)
        if (point->ElementKind != 0) setGravity(point->Accelerations);
      for (const auto& line : Lines)
        if (line->ElementKind != 0 && !IsSpring(line->ElementKind)) setGravity(line->Accelerations);
      // A field carries no weight.
      for (const auto& area : Areas)
        if (area->ElementKind != 0 && !IsField(area->ElementKind)) setGravity(area->Accelerations);
      for (const auto& volume : Volumes)
        if (volume->ElementKind != 0 && !IsField(volume->ElementKind)) setGravity(volume->Accelerations);
    }
    for (const auto& point : Points) ApplyPointLoads(*point, m);
    for (std::size_t k = 0; k < Lines.size(); ++k) {
      if (callback != nullptr && pacer.Due())
        callback(ProgressId,
                 "Aplicando cargas del estado " + std::to_string(m) + " (línea " + std::to_string(k + 1) + " de " +
                     std::to_string(Lines.size()) + ")",
                 1, true);
      ApplyLineLoads(*Lines[k], m);
    }
    for (const auto& area : Areas) ApplyAreaLoads(*area, m, callback);
    for (const auto& volume : Volumes) ApplyVolumeLoads(*volume, m);
  }

  const std::size_t dimension = static_cast<std::size_t>(std::max(GetDimension(), 0));
  for (std::size_t k = 0; k < CombinationStates.size(); ++k) {
    const auto& states = CombinationStates[k];
    const auto& factors = CombinationCoefficients.at(k);
    const std::size_t c = static_cast<std::size_t>(states.at(0));
    for (const auto& line : Lines) {
      if (!IsFrame(line->ElementKind)) continue;
      for (Element<T>* element : line->Elements) {
        auto* bar = dynamic_cast<ElementMatrixBar<T>*>(element);
        if (bar == nullptr) continue;
        ZeroRows(bar->GlobalLoadIntensities.at(c));
        ZeroRows(bar->LocalLoadIntensities.at(c));
        Element<T>& holder = *bar->MatrixOwner();
        for (std::size_t member = 1; member < states.size(); ++member) {
          const std::size_t s = static_cast<std::size_t>(states[member]);
          const T f = factors.at(member);
          AddScaledRow(holder.InitialStrains, c, s, f, static_cast<std::size_t>(bar->ResultCount));
          AddScaledRow(holder.BodyLoads, c, s, f, dimension);
          AddScaledMatrix(bar->GlobalLoadIntensities.at(c), bar->GlobalLoadIntensities.at(s), f);
          AddScaledMatrix(bar->LocalLoadIntensities.at(c), bar->LocalLoadIntensities.at(s), f);
        }
      }
    }
  }
  // State 0, common to every state, joins each other state's loads when the system is assembled.
  if (callback != nullptr) callback(ProgressId, "Aplicadas cargas", 0, false);
}

template void Fem<double>::ImposeDisplacements(ProgressCallback);
template void Fem<double>::ApplyLoads(ProgressCallback);

}  // namespace talu
