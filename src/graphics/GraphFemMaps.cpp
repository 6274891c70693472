// Result maps, legend and bar diagrams.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "elements/ElementMatrixBar.h"
#include "geometry/Node.h"
#include "graphics/GraphFem.h"
#include "model/Fem.h"

namespace talu {

// Will give the current map's value at one node of an element; 0 while no map is drawn.
template <class T>
T GraphFem<T>::ComputeMapValue(int, int, int) {
  return 0;
}

// Will draw one element, plain or with the current map.
template <class T>
void GraphFem<T>::DrawElement(int) {}

// Will draw the bar diagrams of the diagram flags.
template <class T>
void GraphFem<T>::DrawDiagrams() {}

// Will draw the colour bar, the diagram titles and the scale rulers.
template <class T>
void GraphFem<T>::DrawLegend() {}

// Will label the picked node and draw the result profile.
template <class T>
void GraphFem<T>::DrawMap() {}

template <class T>
void GraphFem<T>::DrawMapLine(int element, bool coloured, bool deformed) {
  if (Fem == nullptr || element < 0 || static_cast<std::size_t>(element) >= Fem->Elements.size()) return;
  Element<T>& e = *Fem->Elements[static_cast<std::size_t>(element)];
  if (e.ResultCount == 0 || e.Nodes.size() < 2 || e.Nodes[0] == nullptr || e.Nodes[1] == nullptr) return;
  const std::size_t dimension = Fem->GetDimension() == 3 ? 3 : 2;
  const std::vector<T>& p0 = e.Nodes[0]->Coordinates;
  const std::vector<T>& p1 = e.Nodes[1]->Coordinates;
  if (p0.size() < dimension || p1.size() < dimension) return;
  if (coloured) {
    // Bars carry no map value: the colour of the lower end of the scale.
    const T m = std::max(std::abs(this->MapMin), std::abs(this->MapMax));
    if (m > 0 && (this->MapMax - this->MapMin) / m < 0.001)
      this->Color(1, 0, 0);
    else
      this->Color(0, 0, 1);
  }
  auto* bar = dynamic_cast<ElementMatrixBar<T>*>(&e);
  const int state = Fem->StateShown;
  // The deflected axis needs both ends solved for the state shown.
  const auto solved = [state](const Node<T>* node) {
    return state >= 0 && static_cast<std::size_t>(state) < node->Displacements.size();
  };
  const bool bent = deformed && (Flags & GraphFlags::Deform) != 0 && bar != nullptr && solved(e.Nodes[0]) &&
                    solved(e.Nodes[1]);
  const T length = bar != nullptr ? bar->Length : 0;
  int steps = 1;
  if (bent) {
    // Clamped before the conversion: an empty view or a huge bar stays within the range.
    const T size = std::max(this->ViewHeight, T(0.75) * this->ViewWidth);
    const T wanted = size > 0 ? std::trunc(200 * length / size) : T(200);
    steps = static_cast<int>(std::clamp(std::isnan(wanted) ? T(1) : wanted, T(1), T(200)));
  }
  std::vector<T> vertex(dimension);
  std::vector<T> u(static_cast<std::size_t>(std::max(e.DofsPerNode, 0)));
  for (int i = 0; i <= steps; ++i) {
    const T t = T(i) / T(steps);
    for (std::size_t k = 0; k < dimension; ++k) vertex[k] = (1 - t) * p0[k] + t * p1[k];
    if (bent) {
      bar->ComputeDisplacementAt(state, t * length, u, false);
      for (std::size_t k = 0; k < dimension && k < u.size(); ++k) vertex[k] += Fem->DeformScale * u[k];
    }
    this->Vertex(vertex);
  }
}

template <class T>
void ComputeFaceNormal(const Element<T>& element, int face, std::array<T, 3>& normal) {
  normal = {0, 0, 0};
  const std::size_t n = element.Nodes.size();
  std::array<std::array<T, 3>, 8> p{};
  for (std::size_t k = 0; k < std::min<std::size_t>(n, p.size()); ++k) {
    const Node<T>* node = element.Nodes[k];
    if (node == nullptr) continue;
    for (std::size_t c = 0; c < std::min<std::size_t>(node->Coordinates.size(), 3); ++c) p[k][c] = node->Coordinates[c];
  }
  // Each face by the corner where its two edges meet and their far corners.
  struct Edges {
    int Origin, A, B;
  };
  Edges edges;
  // The last entry stands for every face the others do not name.
  const auto Slot = [](int f, std::size_t count) {
    return f >= 0 && static_cast<std::size_t>(f) < count ? static_cast<std::size_t>(f) : count - 1;
  };
  const bool simplex = element.Dimension == 3 ? (n == 4 || n == 10) : (n == 3 || n == 6 || n == 10);
  if (simplex) {
    static constexpr std::array<Edges, 4> faces{{{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}}};
    edges = faces[Slot(face, faces.size())];
  } else if (n >= 4 && element.Nodes[2] == element.Nodes[3]) {
    // A hexahedron collapsed into a tetrahedron with its apex at node 4.
    static constexpr std::array<Edges, 4> faces{{{0, 2, 1}, {0, 1, 4}, {0, 4, 2}, {1, 2, 4}}};
    edges = faces[Slot(face, faces.size())];
  } else {
    static constexpr std::array<Edges, 6> faces{{{0, 2, 1}, {0, 5, 4}, {0, 7, 3}, {3, 7, 6}, {1, 2, 6}, {4, 5, 6}}};
    edges = faces[Slot(face, faces.size())];
  }
  if (static_cast<std::size_t>(std::max({edges.Origin, edges.A, edges.B})) >= n) return;
  const auto& o = p[static_cast<std::size_t>(edges.Origin)];
  const auto& a = p[static_cast<std::size_t>(edges.A)];
  const auto& b = p[static_cast<std::size_t>(edges.B)];
  const std::array<T, 3> u{a[0] - o[0], a[1] - o[1], a[2] - o[2]};
  const std::array<T, 3> v{b[0] - o[0], b[1] - o[1], b[2] - o[2]};
  normal = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const T size = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  if (size > 0)
    for (T& c : normal) c /= size;
}

template void GraphFem<double>::DrawMapLine(int, bool, bool);
template void ComputeFaceNormal(const Element<double>&, int, std::array<double, 3>&);
template double GraphFem<double>::ComputeMapValue(int, int, int);
template void GraphFem<double>::DrawElement(int);
template void GraphFem<double>::DrawDiagrams();
template void GraphFem<double>::DrawLegend();
template void GraphFem<double>::DrawMap();

}  // namespace talu
