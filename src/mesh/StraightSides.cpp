// A curved side that folds its cell is given up for a straight one: the cell keeps its corners,
// and the nodes past them go where the linear shape of the same family puts them, so that the
// cell is the straight-sided cell of the linear mesh, which is sound. Moving a side node changes
// the cells around it too, which are judged again.
#include "mesh/StraightSides.h"

#include <array>
#include <cstddef>
#include <unordered_map>

#include "elements/ElementFinite.h"
#include "elements/ShapeFunctions.h"
#include "geometry/Node.h"

namespace talu {

namespace {

// The cell's corners: the first nodes of every shape.
template <class T>
int CornerCount(const ElementFinite<T>& cell) {
  if (cell.IsSimplex()) return cell.Dimension + 1;
  return cell.Dimension == 3 ? 8 : 4;
}

// A cell whose nodes may be moved: a continuum cell of its own matrices with nodes past its corners.
template <class T>
ElementFinite<T>* CurvedCell(Element<T>* element) {
  auto* cell = dynamic_cast<ElementFinite<T>*>(element);
  if (cell == nullptr || cell->SharedSource != nullptr) return nullptr;
  return static_cast<int>(cell->Nodes.size()) > CornerCount(*cell) ? cell : nullptr;
}

// Moves every node past the corners to the corners' linear map at its reference place; the nodes
// that moved are appended.
template <class T>
void Straighten(ElementFinite<T>& cell, std::vector<const Node<T>*>& moved) {
  const int n = static_cast<int>(cell.Nodes.size());
  const int d = cell.Dimension;
  const int corners = CornerCount(cell);
  std::array<T, 8> weights{};
  for (int k = corners; k < n; ++k) {
    std::array<T, 3> at{};
    for (int c = 0; c < d; ++c) at[static_cast<std::size_t>(c)] = static_cast<T>(GetReferenceNodeCoordinate(d, n, k, c));
    if (d == 3)
      EvaluateShapeVolume<T>(corners, at[0], at[1], at[2], weights.data(), nullptr);
    else
      EvaluateShapeArea<T>(corners, at[0], at[1], weights.data(), nullptr);
    Node<T>& node = *cell.Nodes[static_cast<std::size_t>(k)];
    bool changed = false;
    for (int c = 0; c < d; ++c) {
      T place = 0;
      for (int i = 0; i < corners; ++i)
        if (weights[static_cast<std::size_t>(i)] != 0)
          place += weights[static_cast<std::size_t>(i)] * cell.Nodes[static_cast<std::size_t>(i)]->Coordinates.at(static_cast<std::size_t>(c));
      T& coordinate = node.Coordinates.at(static_cast<std::size_t>(c));
      changed = changed || coordinate != place;
      coordinate = place;
    }
    if (changed) moved.push_back(&node);
  }
}

}  // namespace

template <class T>
Element<T>* StraightenFoldedElements(const std::vector<Element<T>*>& elements) {
  std::vector<ElementFinite<T>*> cells(elements.size(), nullptr);
  std::vector<std::size_t> folded;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    cells[i] = CurvedCell(elements[i]);
    if (cells[i] != nullptr && cells[i]->Folds()) folded.push_back(i);
  }
  if (folded.empty()) return nullptr;

  std::unordered_map<const Node<T>*, std::vector<std::size_t>> around;
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (cells[i] != nullptr)
      for (const Node<T>* node : cells[i]->Nodes) around[node].push_back(i);
  std::vector<char> straight(cells.size(), 0), judged(cells.size(), 0);
  while (!folded.empty()) {
    std::vector<const Node<T>*> moved;
    for (std::size_t i : folded) {
      Straighten(*cells[i], moved);
      straight[i] = 1;
      judged[i] = 1;
    }
    for (const Node<T>* node : moved)
      for (std::size_t i : around.at(node)) judged[i] = 1;
    // In list order, so that the same mesh straightens the same cells.
    folded.clear();
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (!judged[i]) continue;
      judged[i] = 0;
      if (!cells[i]->Folds()) continue;
      if (straight[i]) return elements[i];
      folded.push_back(i);
    }
  }
  return nullptr;
}

template Element<double>* StraightenFoldedElements(const std::vector<Element<double>*>&);

}  // namespace talu
