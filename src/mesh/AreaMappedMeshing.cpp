// The structured mesher of mapped areas. The natural square is cut into DivisionsU x DivisionsV
// cells of order p: grid columns 0 .. p DivisionsU along u, rows 0 .. p DivisionsV along v. The
// boundary nodes are the side lines' own; an interior grid point lies where the straight line
// joining its column's points on sides 0 and 2 crosses the one joining its row's points on sides 3
// and 1, so each side's spacing carries into the interior, and the area's map takes it into space.
// A three-line area is a quadrilateral whose u = -1 side has collapsed into the apex (node 0).
#include <algorithm>
#include <array>
#include <climits>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "base/Error.h"
#include "base/NumberFormat.h"
#include "elements/ElementKinds.h"
#include "elements/PropertySet.h"
#include "elements/ShapeFunctions.h"
#include "geometry/AreaMapped.h"
#include "geometry/Line.h"
#include "geometry/Node.h"
#include "geometry/PlaneIntersections.h"

namespace talu {

namespace {

[[noreturn]] void ThrowMemory() {
  throw Error<std::string>(ErrorCodeData, "Error en asignación de memoria: Mallando área");
}

// Grid points of one element before it is cut to its node count (3, 6, 10 or 4, 8, 12).
using GridPoints = std::vector<std::pair<int, int>>;

}  // namespace

template <class T>
void AreaMapped<T>::TransferDivisions(bool check) {
  if (!check && DivisionsU != Area<T>::UnsetNumber && DivisionsV != Area<T>::UnsetNumber) return;
  CheckContour();
  auto& lines = this->Lines;
  const int sides = SideCount();
  auto known = [](const Line<T>* line) { return line->Divisions != Line<T>::UnsetNumber; };
  for (int a = 0; a + 2 < sides; ++a) {
    Line<T>& first = *lines[a];
    Line<T>& second = *lines[a + 2];
    // Lines that run opposite ways in space take the inverted ratio, keeping the spacing in space.
    const bool opposite = (first.Points.front() == Corners[a]) == (second.Points.front() == Corners[a + 2]);
    Line<T>* from = nullptr;
    Line<T>* to = nullptr;
    if (!known(&first)) from = &second, to = &first;
    else if (!known(&second)) from = &first, to = &second;
    if (to == nullptr) continue;
    to->Divisions = from->Divisions;
    to->SpacingRatio = opposite ? 1 / from->SpacingRatio : from->SpacingRatio;
  }
  DivisionsU = lines[0]->Divisions;
  DivisionsV = lines[1]->Divisions;
  if (!check) return;
  const int n = this->Number;
  for (int k = 0; k < 2; ++k)
    if (!known(lines[k]))
      throw Error<std::string>(ErrorCodeData, "Error en mallado: Área mapeada [", n, "] con línea [",
                               lines[k]->Number, "] sin número de divisiones definido");
  auto incompatible = [&](int a, int b) {
    throw Error<std::string>(ErrorCodeData, "Error en mallado: Área mapeada [", n, "] con líneas [", lines[a]->Number,
                             " y ", lines[b]->Number, "] con número de divisiones incompatible");
  };
  if (lines[0]->Divisions != lines[2]->Divisions) incompatible(0, 2);
  if (sides == 4 && lines[1]->Divisions != lines[3]->Divisions) incompatible(1, 3);
  // The rows of a three-line area take their apex-side coordinates from line 2, one node per row.
  if (sides == 3 && DivisionsV > DivisionsU) incompatible(1, 2);
}

template <class T>
int AreaMapped<T>::GridNodeIndex(int column, int row, int order, bool allPoints) const {
  const long long p = order;
  const long long i = column, j = row;
  const long long du = DivisionsU, n = p * du;  // the last column
  const long long r = j % p;                    // the row's place inside its block of cells
  if (SideCount() == 3 && j > 0) {
    if (i == 0) return 0;
    // Above row 0 the apex column is not counted again.
    const long long rows = j - 1;  // rows 1 .. j - 1
    long long before = n + 1;
    long long within = 0;
    if (allPoints) {
      // Row k > 0 lacks the first-block points at or below its remainder k mod p.
      const long long q = rows / p, rest = rows % p;
      before += rows * n - (q * p * (p - 1) / 2 + rest * (rest + 1) / 2);
      if (i < p && r >= i) return -1;
      within = i - 1 - r;
    } else {
      const long long full = rows / p;
      before += full * n + (rows - full) * du;
      if (r == 0) within = i - 1;
      else if (i % p != 0) return -1;
      else within = i / p - 1;
    }
    return static_cast<int>(before + within);
  }
  if (allPoints) return static_cast<int>(j * (n + 1) + i);
  const long long full = (j + p - 1) / p;  // rows before j on cell edges
  const long long before = full * (n + 1) + (j - full) * (du + 1);
  if (r == 0) return static_cast<int>(before + i);
  if (i % p != 0) return -1;
  return static_cast<int>(before + i / p);
}

template <class T>
void AreaMapped<T>::ThrowIncompatibleNodes(const Line<T>& line) const {
  throw Error<std::string>(ErrorCodeData, "Error en mallado: Área mapeada [", this->Number, "] con línea [",
                           line.Number, "] con número de nodos incompatible");
}

template <class T>
void AreaMapped<T>::TakeBoundaryNodes(int order, bool triangles) {
  const int n = order * DivisionsU, m = order * DivisionsV;
  const bool threeLines = SideCount() == 3;
  // Side side's grid points t = first .. last, counted along the contour from its first corner.
  auto take = [&](int side, int intervals, int first, int last, auto gridPoint) {
    const Line<T>& line = *this->Lines[side];
    const int count = static_cast<int>(line.Nodes.size());
    // A line with fewer nodes than its side has grid points, or nodes that do not fall on them
    // (meshed by another user at an order that does not divide into this one), cannot serve.
    if (count < intervals + 1 || (count - 1) % intervals != 0 ||
        line.Naturals.size() != static_cast<std::size_t>(intervals + 1))
      ThrowIncompatibleNodes(line);
    const int step = (count - 1) / intervals;
    const bool forwards = line.Points.front() == Corners[side];
    for (int t = first; t <= last; ++t) {
      const auto [i, j] = gridPoint(t);
      const int k = forwards ? t * step : (count - 1) - t * step;
      this->Nodes.at(static_cast<std::size_t>(GridNodeIndex(i, j, order, triangles))) =
          line.Nodes[static_cast<std::size_t>(k)];
    }
  };
  // Each corner is written once: side 0 takes both of its ends, the others the far end only.
  take(0, n, 0, n, [&](int t) { return std::pair{t, 0}; });
  take(1, m, 1, m, [&](int t) { return std::pair{n, t}; });
  take(2, n, 1, threeLines ? n - 1 : n, [&](int t) { return std::pair{n - t, m}; });
  if (!threeLines) take(3, m, 1, m - 1, [&](int t) { return std::pair{0, m - t}; });
}

template <class T>
T AreaMapped<T>::GridCoordinate(const Line<T>& line, bool increasing, int k, int intervals) {
  const std::vector<T>& x = line.Naturals;
  if (!line.NormalLeft == increasing) return x.at(static_cast<std::size_t>(k));
  return -x.at(static_cast<std::size_t>(intervals - k));
}

template <class T>
void AreaMapped<T>::InteriorNaturals(int column, int row, int order, T& u, T& v) const {
  const int n = order * DivisionsU, m = order * DivisionsV;
  const auto& lines = this->Lines;
  const T bottom = GridCoordinate(*lines[0], true, column, n);
  const T right = GridCoordinate(*lines[1], true, row, m);
  // A three-line area has vertical grid lines, and its rows lean towards line 2.
  const bool threeLines = SideCount() == 3;
  const T top = threeLines ? bottom : GridCoordinate(*lines[2], false, column, n);
  const T left = GridCoordinate(*lines[threeLines ? 2 : 3], false, row, m);
  IntersectSegments<T>(bottom, -1, top, 1, -1, left, 1, right, u, v, false);
}

template <class T>
void AreaMapped<T>::MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int order,
                              bool triangles, ProgressCallback callback, int progressId) {
  TransferDivisions(true);
  for (Line<T>* line : this->Lines) line->MeshNodes(nodes, dofs, results, states, properties, order);
  PrepareGeometry(0);  // the lines' directions are this area's again
  const int dimension = this->Dimension();
  const bool report = callback != nullptr && !this->ElementByNodes && dimension == 2;
  const std::string label = FormatNumber(this->Number);
  if (this->Nodes.empty()) {
    const long long n = static_cast<long long>(order) * DivisionsU;
    const long long m = static_cast<long long>(order) * DivisionsV;
    if ((n + 1) * (m + 1) > INT_MAX) ThrowMemory();
    try {
      this->Nodes.assign(static_cast<std::size_t>(GridNodeIndex(static_cast<int>(n), static_cast<int>(m), order,
                                                                 triangles)) + 1,
                         nullptr);
    } catch (const std::bad_alloc&) {
      ThrowMemory();
    }
    TakeBoundaryNodes(order, triangles);
    int made = 0;
    for (int j = 1; j < m; ++j)
      for (int i = 1; i < n; ++i) {
        const int index = GridNodeIndex(i, j, order, triangles);
        if (index >= 0) {
          T u = 0, v = 0;
          InteriorNaturals(i, j, order, u, v);
          try {
            nodes.push_back(std::make_unique<Node<T>>(dimension, dofs, results, states, properties));
          } catch (const std::bad_alloc&) {
            ThrowMemory();
          }
          Node<T>* node = nodes.back().get();
          this->Nodes[static_cast<std::size_t>(index)] = node;
          ComputePosition(u, v, node->Coordinates);
          ++made;
        }
        if (report) callback(progressId, "Mallando nodos área " + label + " (" + FormatNumber(made) + ")", 1, true);
      }
    MakeElementNodeLists(order, triangles);
  }
  AssignPropertyValues(order, triangles);
  if (report)
    callback(progressId,
             "Mallados nodos área " + label + " (" + FormatNumber(static_cast<int>(this->Nodes.size())) + ")", 0,
             false);
}

template <class T>
void AreaMapped<T>::AssignPropertyValues(int order, bool triangles) {
  const int kind = this->ElementKind;
  const auto& sets = this->PropertySets;
  if (sets.empty() || kind <= ElementKindNone || kind >= ElementKindCount || !IsContinuum(kind)) return;
  if (sets.size() == 1) {
    for (Node<T>* node : this->Nodes) node->Properties = sets[0]->Values;
    return;
  }
  // One set per corner, blended over the uniform grid (not the nodes' own natural coordinates).
  const int n = order * DivisionsU, m = order * DivisionsV;
  const std::size_t size = sets[0]->Values.size();
  const std::size_t corners = std::min<std::size_t>(sets.size(), 4);
  std::vector<T> weights(4);
  for (int j = 0; j <= m; ++j)
    for (int i = 0; i <= n; ++i) {
      const int index = GridNodeIndex(i, j, order, triangles);
      if (index < 0) continue;
      ComputeShapeFunctionsArea(T(2 * i) / n - 1, T(2 * j) / m - 1, weights);
      if (SideCount() == 3) {  // c3 is c0
        weights[0] += weights[3];
        weights[3] = 0;
      }
      std::vector<T>& values = this->Nodes[static_cast<std::size_t>(index)]->Properties;
      values.assign(size, T(0));
      for (std::size_t l = 0; l < corners; ++l) {
        const std::vector<T>& corner = sets[l]->Values;
        for (std::size_t k = 0; k < size && k < corner.size(); ++k) values[k] += weights[l] * corner[k];
      }
    }
}

template <class T>
void AreaMapped<T>::MakeElementNodeLists(int order, bool triangles) {
  const int p = order;
  const bool threeLines = SideCount() == 3;
  auto node = [&](std::pair<int, int> at) {
    return this->Nodes.at(static_cast<std::size_t>(GridNodeIndex(at.first, at.second, p, triangles)));
  };
  // The reference node order: corners, the first side nodes of every side, the second ones, the centroid.
  auto list = [&](const GridPoints& points, std::size_t count) {
    std::vector<Node<T>*> made(count);
    for (std::size_t k = 0; k < count; ++k) made[k] = node(points[k]);
    return made;
  };
  const std::size_t quadrilateralNodes = static_cast<std::size_t>(4 * p);
  const std::size_t triangleNodes = static_cast<std::size_t>((p + 1) * (p + 2) / 2);
  auto& lists = this->ElementNodes;
  lists.clear();
  const long long cells = static_cast<long long>(DivisionsU) * DivisionsV;
  try {
    lists.reserve(static_cast<std::size_t>(!triangles ? cells : threeLines ? cells * 2 - DivisionsV : cells * 2));
  } catch (const std::bad_alloc&) {
    ThrowMemory();
  }
  for (int b = 0; b < DivisionsV; ++b)
    for (int a = 0; a < DivisionsU; ++a) {
      const int i0 = a * p, i1 = (a + 1) * p, j0 = b * p, j1 = (b + 1) * p;
      if (!triangles) {
        lists.push_back(list({{i0, j0}, {i1, j0}, {i1, j1}, {i0, j1},
                              {i0 + 1, j0}, {i1, j0 + 1}, {i1 - 1, j1}, {i0, j1 - 1},
                              {i0 + 2, j0}, {i1, j0 + 2}, {i1 - 2, j1}, {i0, j1 - 2}},
                             quadrilateralNodes));
        continue;
      }
      // The apex cell of a three-line area is a single triangle whose third side runs along row j1.
      const bool apexCell = threeLines && a == 0;
      const bool firstDiagonal =
          apexCell || (DiagonalParity >= 0 ? (a + b) % 2 == DiagonalParity
                                           : Distance(node({i0, j0})->Coordinates, node({i1, j1})->Coordinates) /
                                                     Distance(node({i1, j0})->Coordinates, node({i0, j1})->Coordinates) <
                                                 1.001);
      if (apexCell) {
        lists.push_back(list({{i0, j0}, {i1, j0}, {i1, j1}, {i0 + 1, j0}, {i1, j0 + 1}, {i1 - 1, j1},
                              {i0 + 2, j0}, {i1, j0 + 2}, {i1 - 2, j1}, {i0 + 2, j0 + 1}},
                             triangleNodes));
      } else if (firstDiagonal) {
        lists.push_back(list({{i0, j0}, {i1, j0}, {i1, j1}, {i0 + 1, j0}, {i1, j0 + 1}, {i1 - 1, j1 - 1},
                              {i0 + 2, j0}, {i1, j0 + 2}, {i1 - 2, j1 - 2}, {i0 + 2, j0 + 1}},
                             triangleNodes));
        lists.push_back(list({{i0, j0}, {i1, j1}, {i0, j1}, {i0 + 1, j0 + 1}, {i1 - 1, j1}, {i0, j1 - 1},
                              {i0 + 2, j0 + 2}, {i1 - 2, j1}, {i0, j1 - 2}, {i0 + 1, j0 + 2}},
                             triangleNodes));
      } else {
        lists.push_back(list({{i0, j0}, {i1, j0}, {i0, j1}, {i0 + 1, j0}, {i1 - 1, j0 + 1}, {i0, j1 - 1},
                              {i0 + 2, j0}, {i1 - 2, j0 + 2}, {i0, j1 - 2}, {i0 + 1, j0 + 1}},
                             triangleNodes));
        lists.push_back(list({{i1, j0}, {i1, j1}, {i0, j1}, {i1, j0 + 1}, {i1 - 1, j1}, {i0 + 1, j1 - 1},
                              {i1, j0 + 2}, {i1 - 2, j1}, {i0 + 2, j1 - 2}, {i0 + 2, j0 + 2}},
                             triangleNodes));
      }
    }
  if (this->Dimension() != 2) return;
  // Every element turns counter-clockwise at its second and third corners.
  auto turnsLeft = [](const Node<T>* previous, const Node<T>* corner, const Node<T>* next) {
    const auto& a = previous->Coordinates;
    const auto& c = corner->Coordinates;
    const auto& b = next->Coordinates;
    return (b[0] - c[0]) * (a[1] - c[1]) - (b[1] - c[1]) * (a[0] - c[0]) > 0;
  };
  for (const auto& element : lists) {
    const bool quadrilateral = !triangles;
    if (!turnsLeft(element[0], element[1], element[2]) ||
        (quadrilateral && !turnsLeft(element[1], element[2], element[3])))
      ThrowDistortion();
  }
}

template void AreaMapped<double>::TransferDivisions(bool);
template int AreaMapped<double>::GridNodeIndex(int, int, int, bool) const;
template void AreaMapped<double>::ThrowIncompatibleNodes(const Line<double>&) const;
template void AreaMapped<double>::TakeBoundaryNodes(int, bool);
template double AreaMapped<double>::GridCoordinate(const Line<double>&, bool, int, int);
template void AreaMapped<double>::InteriorNaturals(int, int, int, double&, double&) const;
template void AreaMapped<double>::MeshNodes(NodeOwnerList<double>&, int, int, int, int, int, bool, ProgressCallback,
                                            int);
template void AreaMapped<double>::AssignPropertyValues(int, bool);
template void AreaMapped<double>::MakeElementNodeLists(int, bool);

}  // namespace talu
