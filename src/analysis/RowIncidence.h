// The element terms of every equation, for work that runs row by row on every thread (assembly,
// the model's residual) and must add a row's terms in the order an element-by-element loop adds them.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "base/WorkerPool.h"
#include "elements/Element.h"

namespace talu {

template <class T>
const std::vector<int>& EquationsOf(const Node<T>& node, bool naturalNumbering) {
  return naturalNumbering ? node.Equations : node.EquationsCoupled;
}

// The equation of every local DOF of the element (its active nodes in order, DofsPerNode each);
// -1 where the node has no equation for it.
template <class T>
void ElementEquations(const Element<T>& element, bool naturalNumbering, std::vector<int>& out) {
  out.clear();
  const auto dofs = static_cast<std::size_t>(element.DofsPerNode);
  for (const Node<T>* node : element.Nodes) {
    if (node == nullptr || !node->Active) continue;
    const std::vector<int>& numbers = EquationsOf(*node, naturalNumbering);
    for (std::size_t k = 0; k < dofs; ++k) out.push_back(k < numbers.size() ? numbers[k] : -1);
  }
}

// The element terms of every row, for assembling rows apart: each element's equations (see
// ElementEquations) and, for every equation, the (element, local index) pairs that hold it, in
// element order and then local order. Summing a row's terms in that order adds exactly what an
// element-by-element loop adds to it, in the same order.
template <class T>
struct RowIncidence {
  std::vector<std::size_t> ElementStart;  // element j's equations: Equations[ElementStart[j] ..]
  std::vector<int> Equations;
  std::vector<std::size_t> RowStart;  // row e's pairs: Holders[RowStart[e] .. RowStart[e + 1])
  std::vector<std::pair<int, int>> Holders;

  RowIncidence(const std::vector<std::unique_ptr<Element<T>>>& elements, int rows, bool naturalNumbering) {
    ElementStart.assign(elements.size() + 1, 0);
    for (std::size_t j = 0; j < elements.size(); ++j) {
      std::size_t size = 0;
      if (elements[j]->Active)
        for (const Node<T>* node : elements[j]->Nodes)
          if (node != nullptr && node->Active) size += static_cast<std::size_t>(elements[j]->DofsPerNode);
      ElementStart[j + 1] = ElementStart[j] + size;
    }
    Equations.resize(ElementStart.back());
    ParallelRanges(0, elements.size(), 1024, [&](std::size_t first, std::size_t last) {
      std::vector<int> equations;
      for (std::size_t j = first; j < last; ++j) {
        if (!elements[j]->Active) continue;
        ElementEquations(*elements[j], naturalNumbering, equations);
        std::copy(equations.begin(), equations.end(), Equations.begin() + static_cast<std::ptrdiff_t>(ElementStart[j]));
      }
    });
    RowStart.assign(static_cast<std::size_t>(rows) + 1, 0);
    for (const int e : Equations)
      if (e >= 0) ++RowStart.at(static_cast<std::size_t>(e) + 1);
    for (std::size_t e = 0; e < static_cast<std::size_t>(rows); ++e) RowStart[e + 1] += RowStart[e];
    Holders.resize(RowStart.back());
    std::vector<std::size_t> next(RowStart.begin(), RowStart.end() - 1);
    for (std::size_t j = 0; j + 1 < ElementStart.size(); ++j)
      for (std::size_t r = ElementStart[j]; r < ElementStart[j + 1]; ++r)
        if (const int e = Equations[r]; e >= 0)
          Holders[next[static_cast<std::size_t>(e)]++] = {static_cast<int>(j), static_cast<int>(r - ElementStart[j])};
  }
};

}  // namespace talu
