// Result map values, the palette and the element map drawing.
#include "graphics/GraphFemMaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "elements/Element.h"
#include "elements/ElementFinite.h"
#include "elements/ElementKinds.h"
#include "elements/ElementMatrixBar.h"
#include "geometry/Line.h"
#include "geometry/Node.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphFemGeometry.h"
#include "model/Fem.h"
#include "results/ResultScales.h"
#include "results/ResultsAtPoint.h"
#include "results/StressPrincipal.h"

namespace talu {

namespace {

// Where a map's value comes from and how it is read there.
enum class MapSource : unsigned char { None, Displacement, Gradient, Flux, Equivalent, Error };
enum class MapReading : unsigned char { Scalar, Component, Negated, Norm, ShearXY, Principal1, Principal2 };

struct MapCodeRow {
  MapSource Source;
  MapReading Reading;
  int Component;
};

// By GraphMap code; 6, 11 and 16 have no map.
constexpr std::array<MapCodeRow, 27> MapCodeRows = [] {
  using S = MapSource;
  using R = MapReading;
  return std::array<MapCodeRow, 27>{{
      {S::None, R::Scalar, 0},             // 0 none
      {S::Displacement, R::Component, 0},  // 1 Potential
      {S::Gradient, R::Negated, 0},        // 2 GradientX
      {S::Gradient, R::Negated, 1},        // 3 GradientY
      {S::Gradient, R::Negated, 2},        // 4 GradientZ
      {S::Gradient, R::Norm, 0},           // 5 Gradient
      {S::None, R::Scalar, 0},             // 6
      {S::Flux, R::Component, 0},          // 7 FluxX
      {S::Flux, R::Component, 1},          // 8 FluxY
      {S::Flux, R::Component, 2},          // 9 FluxZ
      {S::Equivalent, R::Scalar, 0},       // 10 Flux
      {S::None, R::Scalar, 0},             // 11
      {S::Displacement, R::Component, 0},  // 12 DisplacementX
      {S::Displacement, R::Component, 1},  // 13 DisplacementY
      {S::Displacement, R::Component, 2},  // 14 DisplacementZ
      {S::Displacement, R::Norm, 0},       // 15 Displacement
      {S::None, R::Scalar, 0},             // 16
      {S::Flux, R::Component, 0},          // 17 NormalStressX
      {S::Flux, R::Component, 1},          // 18 NormalStressY
      {S::Flux, R::Component, 2},          // 19 NormalStressZ
      {S::Flux, R::ShearXY, 0},            // 20 TangentialStressXY
      {S::Flux, R::Component, 4},          // 21 TangentialStressXZ
      {S::Flux, R::Component, 5},          // 22 TangentialStressYZ
      {S::Flux, R::Principal1, 0},         // 23 Principal1Stress
      {S::Flux, R::Principal2, 0},         // 24 Principal2Stress
      {S::Equivalent, R::Scalar, 0},       // 25 EquivalentStress
      {S::Error, R::Scalar, 0},            // 26 StructuralError
  }};
}();

// The entry of a per-state (or per-node) list; null beyond its end, so that a state the model has
// no results for, or a component it does not have, reads nothing.
template <class R>
const R* EntryAt(const std::vector<R>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

template <class T>
T ComponentOf(const std::vector<T>& vector, int k) {
  const T* entry = EntryAt(vector, k);
  return entry == nullptr ? T(0) : *entry;
}

template <class T>
T ReadVector(const std::vector<T>& vector, const MapCodeRow& row) {
  switch (row.Reading) {
    case MapReading::Component:
      return ComponentOf(vector, row.Component);
    case MapReading::Negated:
      return -ComponentOf(vector, row.Component);
    case MapReading::Norm: {
      T sum = 0;
      for (const T v : vector) sum += v * v;
      return std::sqrt(sum);
    }
    case MapReading::ShearXY:
      return ComponentOf(vector, vector.size() == 3 ? 2 : 3);
    case MapReading::Principal1:
      return ComputeStressPrincipal(1, vector);
    case MapReading::Principal2:
      return ComputeStressPrincipal(2, vector);
    case MapReading::Scalar:
      break;
  }
  return 0;
}

// The node's averaged vector of the state, or with the element's own values the element's vector
// at that local node.
template <class T>
const std::vector<T>* ResultVector(const std::vector<std::vector<T>>& nodeRows,
                                   const std::vector<std::vector<std::vector<T>>>& elementRows, bool own, int state,
                                   int node) {
  if (!own) return EntryAt(nodeRows, state);
  const auto* rows = EntryAt(elementRows, state);
  return rows == nullptr ? nullptr : EntryAt(*rows, node);
}

// Values at most this large are shown as 0.
template <class T>
T ZeroCutOff(const Fem<T>& fem, MapSource source) {
  switch (source) {
    case MapSource::Displacement:
      return 1e-9 * DisplacementScale(fem);
    case MapSource::Gradient:
      return 1e-9 * StrainScale(fem);
    case MapSource::Flux:
    case MapSource::Equivalent:
      return 1e-8 * StressScale(fem);
    case MapSource::Error:
      return 1e-15;
    case MapSource::None:
      break;
  }
  return 0;
}

// The coordinate count of the drawing: the model's, or the element's own in a model without points.
template <class T>
int DrawnDimension(const Fem<T>& fem, const Element<T>& element) {
  const int dimension = fem.GetDimension();
  return dimension != 0 ? dimension : static_cast<int>(element.NodeAt(0).Coordinates.size());
}

// The place of a node in the drawing, z = 0 in a plane model, displaced while the deformed shape
// is shown.
template <class T>
std::array<T, 3> DrawnPlace(const GraphFem<T>& view, const Node<T>& node, int dimension) {
  std::vector<T> place;
  if ((view.Flags & GraphFlags::Deform) != 0)
    place = ComputeDeformedPosition(*view.Fem, node, dimension);
  else
    place.assign(node.Coordinates.begin(),
                 node.Coordinates.begin() + std::min<std::ptrdiff_t>(dimension, node.Coordinates.size()));
  std::array<T, 3> xyz{0, 0, 0};
  for (std::size_t i = 0; i < place.size() && i < 3; ++i) xyz[i] = place[i];
  return xyz;
}

template <class T>
T Distance(const std::array<T, 3>& a, const std::array<T, 3>& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// A drawn boundary point of a map face and the map's value there.
template <class T>
struct MapBoundaryPoint {
  T X;
  T Y;
  T Z;
  T Value;
};

// The edges of an element shape: corners a and b, the edge node next to a and the one next to b
// (the same node when the edge has one).
struct ShapeEdges {
  int PerEdge;
  std::vector<std::array<int, 4>> Rows;
};

const ShapeEdges Triangle6Edges{1, {{0, 1, 3, 3}, {1, 2, 4, 4}, {2, 0, 5, 5}}};
const ShapeEdges Quadrilateral8Edges{1, {{0, 1, 4, 4}, {1, 2, 5, 5}, {2, 3, 6, 6}, {3, 0, 7, 7}}};
const ShapeEdges Quadrilateral12Edges{2, {{0, 1, 4, 8}, {1, 2, 5, 9}, {2, 3, 6, 10}, {3, 0, 7, 11}}};
const ShapeEdges Tetrahedron10Edges{
    1, {{0, 1, 4, 4}, {1, 2, 5, 5}, {2, 0, 6, 6}, {0, 3, 7, 7}, {1, 3, 8, 8}, {2, 3, 9, 9}}};
const ShapeEdges Hexahedron20Edges{1,
                                   {{0, 1, 8, 8},
                                    {1, 2, 9, 9},
                                    {2, 3, 10, 10},
                                    {3, 0, 11, 11},
                                    {4, 5, 12, 12},
                                    {5, 6, 13, 13},
                                    {6, 7, 14, 14},
                                    {7, 4, 15, 15},
                                    {0, 4, 16, 16},
                                    {1, 5, 17, 17},
                                    {2, 6, 18, 18},
                                    {3, 7, 19, 19}}};
const ShapeEdges Hexahedron32Edges{2,
                                   {{0, 1, 8, 20},
                                    {1, 2, 9, 21},
                                    {2, 3, 10, 22},
                                    {3, 0, 11, 23},
                                    {4, 5, 12, 24},
                                    {5, 6, 13, 25},
                                    {6, 7, 14, 26},
                                    {7, 4, 15, 27},
                                    {0, 4, 16, 28},
                                    {1, 5, 17, 29},
                                    {2, 6, 18, 30},
                                    {3, 7, 19, 31}}};

const std::vector<std::vector<int>> TetrahedronFaces{{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
const std::vector<std::vector<int>> HexahedronFaces{{0, 1, 2, 3}, {0, 4, 5, 1}, {0, 3, 7, 4},
                                                    {3, 7, 6, 2}, {1, 2, 6, 5}, {4, 5, 6, 7}};
const std::vector<std::vector<int>> Triangle10Polygons{{0, 3, 9, 8}, {3, 6, 4, 9}, {8, 9, 7, 5},
                                                       {6, 1, 4},    {9, 4, 7},    {5, 7, 2}};

// The edge nodes from corner a to corner b.
std::vector<int> EdgeNodes(const ShapeEdges& edges, int a, int b) {
  for (const auto& row : edges.Rows) {
    if (row[0] == a && row[1] == b)
      return edges.PerEdge == 1 ? std::vector<int>{row[2]} : std::vector<int>{row[2], row[3]};
    if (row[0] == b && row[1] == a)
      return edges.PerEdge == 1 ? std::vector<int>{row[2]} : std::vector<int>{row[3], row[2]};
  }
  throw std::logic_error("face edge missing from the element's edges");
}

// A face whose edges carry nodes: the corner triangles, then the inner polygon of the edge nodes.
std::vector<std::vector<int>> SplitFacePolygons(const std::vector<int>& corners, const ShapeEdges& edges) {
  const std::size_t k = corners.size();
  std::vector<std::vector<int>> along(k);
  for (std::size_t i = 0; i < k; ++i) along[i] = EdgeNodes(edges, corners[i], corners[(i + 1) % k]);
  std::vector<std::vector<int>> polygons;
  std::vector<int> inner;
  for (std::size_t i = 0; i < k; ++i) {
    polygons.push_back({corners[i], along[i].front(), along[(i + k - 1) % k].back()});
    inner.insert(inner.end(), along[i].begin(), along[i].end());
  }
  polygons.push_back(std::move(inner));
  return polygons;
}

// The inner polygon of a quadratic or cubic quadrilateral starts across its shorter diagonal
// of edge nodes, so that the cut follows the drawn shape.
template <class T>
std::size_t InnerPolygonStart(const GraphFem<T>& view, const Element<T>& element, int dimension) {
  const auto d = [&](int a, int b) {
    return Distance(DrawnPlace(view, element.NodeAt(static_cast<std::size_t>(a)), dimension),
                    DrawnPlace(view, element.NodeAt(static_cast<std::size_t>(b)), dimension));
  };
  if (element.Nodes.size() == 8) return d(5, 7) > d(4, 6) ? 0 : 1;
  const T d46 = d(4, 6), d810 = d(8, 10), d57 = d(5, 7), d911 = d(9, 11);
  if (d46 < d810 && d46 < d57 && d46 < d911) return 0;
  if (d810 < d57 && d810 < d911) return 1;
  return d57 < d911 ? 2 : 3;
}

// The polygons of an area element, by its node count; higher shapes by their corners alone in a
// model of many elements.
template <class T>
std::vector<std::vector<int>> AreaPolygons(const GraphFem<T>& view, const Element<T>& element, int dimension) {
  const bool many = view.Fem->Elements.size() > 1000;
  switch (element.Nodes.size()) {
    case 3:
      return {{0, 1, 2}};
    case 4:
      return {{0, 1, 2, 3}};
    case 6:
      return many ? std::vector<std::vector<int>>{{0, 1, 2}} : SplitFacePolygons({0, 1, 2}, Triangle6Edges);
    case 10:
      return many ? std::vector<std::vector<int>>{{0, 1, 2}} : Triangle10Polygons;
    case 8:
    case 12: {
      if (many) return {{0, 1, 2, 3}};
      auto polygons =
          SplitFacePolygons({0, 1, 2, 3}, element.Nodes.size() == 8 ? Quadrilateral8Edges : Quadrilateral12Edges);
      auto& inner = polygons.back();
      std::rotate(inner.begin(),
                  inner.begin() + static_cast<std::ptrdiff_t>(InnerPolygonStart(view, element, dimension)),
                  inner.end());
      return polygons;
    }
    default:
      return {};
  }
}

// The faces of a volume element by its node count: corner faces and, for higher shapes, the
// edges that split them; no faces for a node count without a shape.
struct VolumeShape {
  const std::vector<std::vector<int>>* Faces = nullptr;
  const ShapeEdges* Edges = nullptr;
};

VolumeShape VolumeShapeOf(std::size_t nodeCount, std::size_t elementCount) {
  switch (nodeCount) {
    case 4:
      return {&TetrahedronFaces, nullptr};
    case 10:
      return {&TetrahedronFaces, elementCount > 5000 ? nullptr : &Tetrahedron10Edges};
    case 8:
      return {&HexahedronFaces, nullptr};
    case 20:
      return {&HexahedronFaces, &Hexahedron20Edges};
    case 32:
      return {&HexahedronFaces, &Hexahedron32Edges};
    default:
      return {};
  }
}

// A step count from a floating-point quotient, limited before it becomes an integer: a view of
// no size (an infinite or undefined quotient) keeps a defined count.
template <class T>
int ClampedCount(T quotient, int low, int high) {
  const T count = std::trunc(quotient);
  if (std::isnan(count)) return low;
  return static_cast<int>(std::clamp<T>(count, low, high));
}

template <class T>
std::array<T, 3> Difference(const Node<T>& a, const Node<T>& b) {
  const auto& p = a.Coordinates;
  const auto& q = b.Coordinates;
  std::array<T, 3> d{0, 0, 0};
  for (std::size_t i = 0; i < 3; ++i) d[i] = (i < p.size() ? p[i] : T(0)) - (i < q.size() ? q[i] : T(0));
  return d;
}

template <class T>
std::array<T, 3> Cross(const std::array<T, 3>& a, const std::array<T, 3>& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace

template <class T>
void ComputeFaceNormal(const Element<T>& element, int face, std::array<T, 3>& normal) {
  const std::size_t count = element.Nodes.size();
  const auto edge = [&](int from, int to) {
    return Difference(element.NodeAt(static_cast<std::size_t>(to)), element.NodeAt(static_cast<std::size_t>(from)));
  };
  const bool simplex = element.Dimension == 3 ? (count == 4 || count == 10) : (count == 3 || count == 6 || count == 10);
  if (simplex || (count > 3 && element.Nodes[2] == element.Nodes[3])) {
    // A collapsed hexahedron is the tetrahedron 0, 1, 2 with apex 4.
    const int apex = simplex ? 3 : 4;
    switch (face) {
      case 0:
        normal = Cross(edge(0, 2), edge(0, 1));
        break;
      case 1:
        normal = Cross(edge(0, 1), edge(0, apex));
        break;
      case 2:
        normal = Cross(edge(0, apex), edge(0, 2));
        break;
      default:
        normal = Cross(edge(1, 2), edge(1, apex));
        break;
    }
  } else {
    switch (face) {
      case 0:
        normal = Cross(edge(0, 2), edge(0, 1));
        break;
      case 1:
        normal = Cross(edge(0, 5), edge(0, 4));
        break;
      case 2:
        normal = Cross(edge(0, 7), edge(0, 3));
        break;
      case 3:
        normal = Cross(edge(3, 7), edge(3, 6));
        break;
      case 4:
        normal = Cross(edge(1, 2), edge(1, 6));
        break;
      default:
        normal = Cross(edge(4, 5), edge(4, 6));
        break;
    }
  }
  const T length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  if (length > 0)
    for (T& c : normal) c /= length;
}

template <class T>
T GraphFem<T>::ComputeMapValue(int element, int node, int state) {
  const Element<T>& e = *Fem->Elements.at(static_cast<std::size_t>(element));
  if (e.ResultCount == 0 || e.Nodes.size() < 3) return 0;
  if (Map < 0 || static_cast<std::size_t>(Map) >= MapCodeRows.size()) return 0;
  const MapCodeRow* row = &MapCodeRows[static_cast<std::size_t>(Map)];
  if (row->Source == MapSource::None) return 0;
  Node<T>* const* slot = EntryAt(e.Nodes, node);
  if (slot == nullptr || *slot == nullptr) return 0;
  const Node<T>* n = *slot;
  const bool own = (Flags & GraphFlags::ElementsSolution) != 0;
  const std::vector<T>* vector = nullptr;
  T raw = 0;
  switch (row->Source) {
    case MapSource::Displacement:
      vector = EntryAt(n->Displacements, state);
      break;
    case MapSource::Gradient:
      vector = ResultVector(n->Strains, e.NodeStrains, own, state, node);
      break;
    case MapSource::Flux:
      vector = ResultVector(n->Stresses, e.NodeStresses, own, state, node);
      break;
    case MapSource::Equivalent:
      if (own) {
        const std::vector<T>* values = EntryAt(e.NodeEquivalents, state);
        raw = values == nullptr ? T(0) : ComponentOf(*values, node);
      } else {
        raw = ComponentOf(n->EquivalentStress, state);
      }
      break;
    case MapSource::Error:
      raw = ComponentOf(n->ErrorEstimate, state);
      break;
    case MapSource::None:
      break;
  }
  if (vector != nullptr) raw = ReadVector(*vector, *row);
  return std::abs(raw) > ZeroCutOff(*Fem, row->Source) ? raw : T(0);
}

template <class T>
T GraphFem<T>::ComputeMapTolerance() const {
  // The unused codes 6 and 16 go with their neighbours.
  if (Map == GraphMap::Potential || (Map >= GraphMap::DisplacementX && Map <= GraphMap::Displacement + 1))
    return 1e-9 * DisplacementScale(*Fem);
  if (Map >= GraphMap::GradientX && Map <= GraphMap::Gradient + 1) return 1e-9 * StrainScale(*Fem);
  if (Map == GraphMap::StructuralError) return 1e-15;
  return 1e-9 * StressScale(*Fem);
}

template <class T>
std::array<T, 3> GraphFem<T>::ComputeMapColor(T value) const {
  const T low = this->MapMin, high = this->MapMax;
  const T largest = std::max(std::abs(low), std::abs(high));
  T v = 0;
  if (largest <= ComputeMapTolerance())
    v = 0;  // a map of negligible values takes the lowest colour
  else if ((high - low) / largest < 0.001)
    v = 1;  // a flat map the highest
  else
    v = std::max<T>(std::min<T>((value - low) / (high - low), 1), 0);
  if (v < 0.25) return {0, 4 * v, 1};
  if (v < 0.5) return {0, 1, 4 * (0.5 - v)};
  if (v < 0.75) return {4 * (v - 0.5), 1, 0};
  return {1, v >= 1 ? T(0) : 4 * (1 - v), 0};
}

template <class T>
void GraphFem<T>::DrawMapPolygon(int element, const std::vector<int>& nodes) {
  const Element<T>& e = *Fem->Elements.at(static_cast<std::size_t>(element));
  const std::size_t k = nodes.size();
  if (k < 3) return;
  const int dimension = DrawnDimension(*Fem, e);
  const std::size_t nodeCount = std::max<std::size_t>(1, Fem->Nodes.size());
  const std::size_t n = std::max<std::size_t>(1, std::min({std::size_t(20), 100 / k, 1000 / nodeCount}));
  const int state = Fem->StateShown;
  std::vector<MapBoundaryPoint<T>> points;
  points.reserve(k * n);
  for (std::size_t i = 0; i < k; ++i) {
    const int a = nodes[i], b = nodes[(i + 1) % k];
    const T va = ComputeMapValue(element, a, state), vb = ComputeMapValue(element, b, state);
    const std::array<T, 3> pa = DrawnPlace(*this, e.NodeAt(static_cast<std::size_t>(a)), dimension);
    const std::array<T, 3> pb = DrawnPlace(*this, e.NodeAt(static_cast<std::size_t>(b)), dimension);
    for (std::size_t j = 0; j < n; ++j) {
      const T t = static_cast<T>(j) / static_cast<T>(n);
      points.push_back({(1 - t) * pa[0] + t * pb[0], (1 - t) * pa[1] + t * pb[1], (1 - t) * pa[2] + t * pb[2],
                        (1 - t) * va + t * vb});
    }
  }
  // Cut the point that is most a local extreme of the value first, so that the colours
  // interpolated inside each triangle follow the value.
  const auto vertex = [&](const MapBoundaryPoint<T>& p) {
    this->Color(ComputeMapColor(p.Value).data());
    this->Vertex(static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z));
  };
  while (points.size() >= 3) {
    const std::size_t size = points.size();
    const auto score = [&](std::size_t i) {
      const T here = points[i].Value;
      return (points[(i + 1) % size].Value - here) * (points[(i + size - 1) % size].Value - here);
    };
    std::size_t best = 0;
    T bestScore = score(0);
    for (std::size_t i = 1; i < size; ++i)
      if (const T s = score(i); s > bestScore) {
        best = i;
        bestScore = s;
      }
    this->Begin(GL_TRIANGLES);
    vertex(points[best]);
    vertex(points[(best + 1) % size]);
    vertex(points[(best + size - 1) % size]);
    this->End();
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(best));
  }
}

template <class T>
void GraphFem<T>::DrawMapLine(int element, bool colour, bool deformed) {
  Element<T>& e = *Fem->Elements.at(static_cast<std::size_t>(element));
  if (e.ResultCount == 0) return;
  if (colour) {
    // Bars carry no map values: the lowest colour of the range, or the highest of a flat one.
    const T largest = std::max(std::abs(this->MapMin), std::abs(this->MapMax));
    if (largest > 0 && (this->MapMax - this->MapMin) / largest < 0.001)
      this->Color(1, 0, 0);
    else
      this->Color(0, 0, 1);
  }
  const int dimension = DrawnDimension(*Fem, e);
  const Node<T>& first = e.NodeAt(0);
  const Node<T>& last = e.NodeAt(1);
  auto* bar = dynamic_cast<ElementMatrixBar<T>*>(&e);
  const T length = bar != nullptr ? bar->Length : Distance(DrawnPlace(*this, first, 3), DrawnPlace(*this, last, 3));
  const bool shown = deformed && (Flags & GraphFlags::Deform) != 0;
  const int steps = shown ? ClampedCount<T>(200 * length / this->ViewSize(), 1, 200) : 1;
  const int state = Fem->StateShown;
  // The bar's own deflection needs the state's results at both nodes and in the element.
  const bool exact = shown && bar != nullptr && EntryAt(first.Displacements, state) != nullptr &&
                     EntryAt(last.Displacements, state) != nullptr && state < e.StateCount &&
                     EntryAt(e.NodeStresses, state) != nullptr;
  std::vector<T> place(static_cast<std::size_t>(dimension)), displacement;
  for (int i = 0; i <= steps; ++i) {
    const T t = static_cast<T>(i) / static_cast<T>(steps);
    for (std::size_t c = 0; c < place.size(); ++c)
      place[c] = (1 - t) * ComponentOf(first.Coordinates, static_cast<int>(c)) +
                 t * ComponentOf(last.Coordinates, static_cast<int>(c));
    if (shown) {
      displacement.clear();
      if (exact) bar->ComputeDisplacementAt(state, t * length, displacement, false);
      if (displacement.empty()) {
        // A bar that gives no shape along it (a frame in space) moves with its nodes.
        const std::vector<T> q0 = ComputeDeformedPosition(*Fem, first, dimension);
        const std::vector<T> q1 = ComputeDeformedPosition(*Fem, last, dimension);
        for (std::size_t c = 0; c < place.size(); ++c)
          place[c] = (1 - t) * ComponentOf(q0, static_cast<int>(c)) + t * ComponentOf(q1, static_cast<int>(c));
      } else {
        for (std::size_t c = 0; c < place.size() && c < displacement.size(); ++c)
          place[c] += Fem->DeformScale * displacement[c];
      }
    }
    this->Vertex(place);
  }
}

template <class T>
void GraphFem<T>::DrawElement(int index) {
  if (Fem == nullptr) return;
  Element<T>& element = *Fem->Elements.at(static_cast<std::size_t>(index));
  bool symbol = false;
  for (const auto& line : Fem->Lines)
    if (line->ElementKind == ElementKindSpring && line->Points.size() >= 2 && !line->FirstTwoPointsEqual() &&
        line->Elements.size() == 1 && line->Elements.front() == &element) {
      DrawSpring(line.get());
      symbol = true;
    }
  const int dimension = element.Nodes.empty() ? 0 : DrawnDimension(*Fem, element);
  if (element.ResultCount == 0 || element.Nodes.size() < 2) {
    // Masses, and springs without a symbol, are picked at their nodes.
    if (symbol || element.Nodes.empty()) return;
    this->Color(0, 0, 0);
    this->Begin(GL_POINTS);
    for (std::size_t i = 0; i < element.Nodes.size(); ++i) {
      const std::array<T, 3> place = DrawnPlace(*this, element.NodeAt(i), dimension);
      this->Vertex(place[0], place[1], place[2]);
    }
    this->End();
    return;
  }
  if (!element.ResultsEnabled && Map != GraphMap::None) return;
  if (element.Nodes.size() == 2) {
    if ((Flags & GraphFlags::Fem) != 0 || !Fem->HasContinuumElements()) {
      this->Color(0, 0, 0);
      this->LineWidth(element.Kind == ElementKindRigidEnvironment ? 4 : 2);
      this->Begin(GL_LINE_STRIP);
      DrawMapLine(index, false, false);
      this->End();
    }
    this->Color(0, 0, 0);
    this->LineWidth(1);
    this->Begin(GL_LINE_STRIP);
    DrawMapLine(index, true, true);
    this->End();
    return;
  }
  if (Fem->GetDimension() == 3 && (element.Kind == ElementKindSolid || element.Kind == ElementKindField)) {
    const VolumeShape shape = VolumeShapeOf(element.Nodes.size(), Fem->Elements.size());
    if (shape.Faces == nullptr) return;
    const auto* finite = dynamic_cast<const ElementFinite<T>*>(&element);
    for (std::size_t f = 0; f < shape.Faces->size(); ++f) {
      if (finite == nullptr || f >= finite->FaceFlags.size() || finite->FaceFlags[f] == 0) continue;
      std::array<T, 3> normal{0, 0, 0};
      ComputeFaceNormal(element, static_cast<int>(f), normal);
      this->Normal(normal.data());
      const std::vector<int>& corners = (*shape.Faces)[f];
      if (shape.Edges == nullptr)
        DrawMapPolygon(index, corners);
      else
        for (const std::vector<int>& polygon : SplitFacePolygons(corners, *shape.Edges)) DrawMapPolygon(index, polygon);
    }
    this->Normal(0, 0, 1);
    return;
  }
  for (const std::vector<int>& polygon : AreaPolygons(*this, element, dimension)) DrawMapPolygon(index, polygon);
}

template <class T>
std::optional<T> GraphFem<T>::ComputeMapValue(const PointResults<T>& results) const {
  if (Map < 0 || static_cast<std::size_t>(Map) >= MapCodeRows.size()) return std::nullopt;
  const MapCodeRow& row = MapCodeRows[static_cast<std::size_t>(Map)];
  T raw = 0;
  switch (row.Source) {
    case MapSource::None:
      return std::nullopt;
    case MapSource::Displacement:
      raw = ReadVector(results.Displacements, row);
      break;
    case MapSource::Gradient:
      raw = ReadVector(results.Strains, row);
      break;
    case MapSource::Flux:
      raw = ReadVector(results.Stresses, row);
      break;
    case MapSource::Equivalent:
      raw = results.Equivalent;
      break;
    case MapSource::Error:
      raw = results.Error;
      break;
  }
  return std::abs(raw) > ZeroCutOff(*Fem, row.Source) ? raw : T(0);
}

template void ComputeFaceNormal(const Element<double>&, int, std::array<double, 3>&);
template double GraphFem<double>::ComputeMapValue(int, int, int);
template double GraphFem<double>::ComputeMapTolerance() const;
template std::array<double, 3> GraphFem<double>::ComputeMapColor(double) const;
template void GraphFem<double>::DrawMapPolygon(int, const std::vector<int>&);
template void GraphFem<double>::DrawMapLine(int, bool, bool);
template void GraphFem<double>::DrawElement(int);
template std::optional<double> GraphFem<double>::ComputeMapValue(const PointResults<double>&) const;

}  // namespace talu
