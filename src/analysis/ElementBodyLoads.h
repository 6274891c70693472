// What the body loads of areas and volumes share on their way into the elements' per-state
// records: the row or value of a state, and the elements that compute their own loads.
#pragma once

#include <cstddef>
#include <vector>

#include "elements/Element.h"

namespace talu {

// The row of state s, or null when the list holds none there.
template <class T>
const std::vector<T>* StateRow(const std::vector<std::vector<T>>& rows, std::size_t s) {
  return s < rows.size() && !rows[s].empty() ? &rows[s] : nullptr;
}

// The value of state s, 0 beyond the list's end.
template <class T>
T StateValue(const std::vector<T>& values, std::size_t s) {
  return s < values.size() ? values[s] : T(0);
}

// Runs apply on every element that computes its own loads: one that reuses another's matrices
// is skipped, its source being in the same list.
template <class T, class Apply>
void ForEachLoadSource(const std::vector<Element<T>*>& elements, Apply apply) {
  for (Element<T>* element : elements)
    if (element->SharedSource == nullptr) apply(*element);
}

// factor times each component of row added to the body loads of state s of those elements, as
// far as both reach.
template <class T>
void AddBodyLoads(const std::vector<Element<T>*>& elements, std::size_t s, const std::vector<T>& row, T factor) {
  ForEachLoadSource(elements, [&](Element<T>& element) {
    auto& body = element.BodyLoads.at(s);
    for (std::size_t k = 0; k < row.size() && k < body.size(); ++k) body[k] += factor * row[k];
  });
}

}  // namespace talu
