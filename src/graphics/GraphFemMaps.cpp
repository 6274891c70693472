// Result map values, the palette and the element map drawing.
#include "graphics/GraphFemMaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "elements/Element.h"
#include "elements/ElementFinite.h"
#include "elements/ElementKinds.h"
#include "elements/ElementMatrixBar.h"
#include "geometry/Line.h"
#include "geometry/Node.h"
#include "graphics/ElementFaces.h"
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
// Scalar marks sources that hold one number per node; ComputeMapValue reads these itself and
// ReadVector gives 0 for them.
enum class MapReading : unsigned char { Scalar, Component, Negated, Norm, ShearXY, Principal1, Principal2 };

// Component matters only for the readings Component and Negated; the other rows carry 0 there,
// which is not looked at.
struct MapCodeRow {
  MapSource Source;
  MapReading Reading;
  int Component;
};

// By GraphMap code; 6, 11 and 16 have no map.
constexpr std::array<MapCodeRow, 27> MapCodeRows = [] {
  using S = MapSource;
  using R = MapReading;
  // The position in the table is the map code, so rows may not be removed or reordered. The
  // potential is read as the first displacement component, and heat-type and stress maps share the
  // Flux source. Gradient components are shown with the opposite sign of the stored strain vector;
  // their norm needs no such change.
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
  // The sign is tested before the conversion, as the index comes as an int and the list counts in
  // std::size_t.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  // The pointer goes into the caller's list and holds only as long as that list is not changed.
  return &list[static_cast<std::size_t>(index)];
}

// A component the vector does not have counts as 0, for example z in a plane model.
template <class T>
T ComponentOf(const std::vector<T>& vector, int k) {
  const T* entry = EntryAt(vector, k);
  return entry == nullptr ? T(0) : *entry;
}

// Reduces a stored result vector to the one number a map shows. An empty vector gives 0 for the
// component, norm and shear readings.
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
      // A vector of three holds the shear XY last, at index 2; longer ones have a third normal
      // component before it and keep it at index 3. This is why XY needs its own reading while XZ
      // and YZ have the fixed places 4 and 5.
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
  // The node's list is indexed by state alone, the element's by state and then by local node. A
  // gap at either level gives null, which the caller shows as 0.
  if (!own) return EntryAt(nodeRows, state);
  const auto* rows = EntryAt(elementRows, state);
  return rows == nullptr ? nullptr : EntryAt(*rows, node);
}

// Values at most this large are shown as 0.
template <class T>
T ZeroCutOff(const Fem<T>& fem, MapSource source) {
  // The limits are tied to the model's own result scales, so they do not depend on the units. With
  // a stress scale of 200 the limit is 2e-6, and a computed 1e-6 is shown as 0. The error estimate
  // has a fixed limit instead.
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
  // Components beyond the count stay 0. The count is the least of the model's dimension, the
  // node's own coordinates and three, so neither the copy nor the loop over the displacement runs
  // past an end.
  std::array<T, 3> xyz{0, 0, 0};
  const std::size_t count =
      std::min<std::size_t>({static_cast<std::size_t>(std::max(dimension, 0)), node.Coordinates.size(), 3});
  std::copy_n(node.Coordinates.begin(), count, xyz.begin());
  // A node for which no displacement is returned stays at its undeformed place.
  if ((view.Flags & GraphFlags::Deform) != 0)
    if (const auto u = ComputeShownDisplacement(*view.Fem, node, count, ShownComponents::AnyPresent))
      for (std::size_t i = 0; i < count; ++i) xyz[i] += view.Fem->DeformScale * (*u)[i];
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

// The polygons of an element's face as drawn: for a quadrilateral with edge nodes the inner
// polygon starts by the drawn shape.
template <class T>
const FacePolygons& DrawnCut(const GraphFem<T>& view, const Element<T>& element, const ElementFace& face,
                             int dimension) {
  // The callback measures between local node numbers in the drawn shape, so the cut chosen can
  // change when the deformation is switched on or its scale altered.
  return ChooseCut(face, [&](int a, int b) {
    return Distance(DrawnPlace(view, element.NodeAt(static_cast<std::size_t>(a)), dimension),
                    DrawnPlace(view, element.NodeAt(static_cast<std::size_t>(b)), dimension));
  });
}

// A step count from a floating-point quotient, limited before it becomes an integer: a view of
// no size (an infinite or undefined quotient) keeps a defined count.
template <class T>
int ClampedCount(T quotient, int low, int high) {
  // The limits are applied while the number is still floating-point, because converting one
  // outside the range of int is undefined. An infinite quotient gives high, an undefined one low.
  const T count = std::trunc(quotient);
  if (std::isnan(count)) return low;
  return static_cast<int>(std::clamp<T>(count, low, high));
}

// The result is a minus b, so the vector from one node to another needs the target as the first
// argument. Missing coordinates count as 0, which places plane elements in z = 0.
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

// Takes the cross product of two edges of the face, in an order that points out of an element
// numbered in the usual sense. In a unit cube with nodes 0 to 3 counterclockwise at the bottom,
// face 0 multiplies (1, 1, 0) by (1, 0, 0) and gives (0, 0, -1). The coordinates are the
// undeformed ones, also while the deformed shape is drawn.
template <class T>
void ComputeFaceNormal(const Element<T>& element, int face, std::array<T, 3>& normal) {
  const std::size_t count = element.Nodes.size();
  const auto edge = [&](int from, int to) {
    return Difference(element.NodeAt(static_cast<std::size_t>(to)), element.NodeAt(static_cast<std::size_t>(from)));
  };
  // Ten nodes count as a simplex in either dimension, 4 only in space, 3 and 6 only outside it.
  // The collapsed element is recognised by the same node standing at places 2 and 3, compared by
  // address.
  const bool simplex = element.Dimension == 3 ? (count == 4 || count == 10) : (count == 3 || count == 6 || count == 10);
  if (simplex || (count > 3 && element.Nodes[2] == element.Nodes[3])) {
    // A collapsed hexahedron is the tetrahedron 0, 1, 2 with apex 4.
    const int apex = simplex ? 3 : 4;
    // The numbers must follow the face order DrawElement passes, which is that of VolumeFaces. The
    // last case also takes any number above 3.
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
    // Each case uses three corners of its face, which is exact for a flat quadrilateral and an
    // approximation for a warped one.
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
  // A face without area leaves the zero vector, as dividing by its length would give undefined
  // components.
  const T length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  if (length > 0)
    for (T& c : normal) c /= length;
}

// The map's value at a local node of an element. An element index out of range throws through
// at(), whereas a missing result, state or node gives 0, so a partly solved model can still be
// drawn. Elements with fewer than three nodes give 0 as well.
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
  // With this flag gradients, fluxes and equivalent values come from the element itself, so
  // neighbours may differ at a shared node. Displacements and the error estimate are read from the
  // node in either case.
  const bool own = (Flags & GraphFlags::ElementsSolution) != 0;
  // Vector sources only set this pointer and are reduced after the switch; scalar sources write
  // raw directly and leave it null. If the vector is missing, raw keeps its 0.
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
        // The element's values are indexed by state and then local node, the node's own list by
        // state alone.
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
  // The comparison also turns an undefined value into 0, since it is then false.
  return std::abs(raw) > ZeroCutOff(*Fem, row->Source) ? raw : T(0);
}

// The level below which ComputeMapColor and the colour bar treat the whole range as nothing. It is
// chosen by ranges of the map codes, so a renumbering of GraphMap has to be followed here; codes
// not named fall to the stress scale.
template <class T>
T GraphFem<T>::ComputeMapTolerance() const {
  // The unused codes 6 and 16 go with their neighbours.
  if (Map == GraphMap::Potential || (Map >= GraphMap::DisplacementX && Map <= GraphMap::Displacement + 1))
    return 1e-9 * DisplacementScale(*Fem);
  if (Map >= GraphMap::GradientX && Map <= GraphMap::Gradient + 1) return 1e-9 * StrainScale(*Fem);
  if (Map == GraphMap::StructuralError) return 1e-15;
  return 1e-9 * StressScale(*Fem);
}

// Brings the value into 0 to 1 over the map's range and runs from blue through cyan, green and
// yellow to red. For a range of 0 to 100 the value 30 gives 0.3 and the colour (0, 1, 0.8). Values
// outside the range take the end colours.
template <class T>
std::array<T, 3> GraphFem<T>::ComputeMapColor(T value) const {
  const T low = this->MapMin, high = this->MapMax;
  const T largest = std::max(std::abs(low), std::abs(high));
  // The order of the tests below matters: the first excludes a largest value of 0 and the second
  // an empty range, so neither division has a zero divisor.
  T v = 0;
  if (largest <= ComputeMapTolerance())
    v = 0;  // a map of negligible values takes the lowest colour
  else if ((high - low) / largest < 0.001)
    v = 1;  // a flat map the highest
  else
    v = std::max<T>(std::min<T>((value - low) / (high - low), 1), 0);
  // Each quarter changes a single channel, and neighbouring quarters meet in the same colour: at
  // 0.5 both sides give pure green.
  if (v < 0.25) return {0, 4 * v, 1};
  if (v < 0.5) return {0, 1, 4 * (0.5 - v)};
  if (v < 0.75) return {4 * (v - 0.5), 1, 0};
  return {1, v >= 1 ? T(0) : 4 * (1 - v), 0};
}

// Fills one polygon given by local node numbers. The edges are divided into short pieces with
// interpolated places and values, and the resulting outline is then cut into triangles one point
// at a time.
template <class T>
void GraphFem<T>::DrawMapPolygon(int element, const std::vector<int>& nodes) {
  const Element<T>& e = *Fem->Elements.at(static_cast<std::size_t>(element));
  const std::size_t k = nodes.size();
  // Fewer than three corners enclose nothing, and the test also keeps 100 / k below from dividing
  // by zero.
  if (k < 3) return;
  const int dimension = DrawnDimension(*Fem, e);
  const std::size_t nodeCount = std::max<std::size_t>(1, Fem->Nodes.size());
  // Pieces per edge, fewer in larger meshes. A quadrilateral in a model of 40 nodes gets 20 (the
  // other limits are both 25), one in a model of 200 nodes gets 5, and above 500 nodes the edges
  // stay whole.
  const std::size_t n = std::max<std::size_t>(1, std::min({std::size_t(20), 100 / k, 1000 / nodeCount}));
  const int state = Fem->StateShown;
  std::vector<MapBoundaryPoint<T>> points;
  points.reserve(k * n);
  // Each corner's place and value once, the first again at the far end of the last edge.
  const auto corner = [&](std::size_t i) {
    const int local = nodes[i];
    const T value = ComputeMapValue(element, local, state);
    const std::array<T, 3> p = DrawnPlace(*this, e.NodeAt(static_cast<std::size_t>(local)), dimension);
    return MapBoundaryPoint<T>{p[0], p[1], p[2], value};
  };
  const MapBoundaryPoint<T> first = corner(0);
  MapBoundaryPoint<T> a = first;
  for (std::size_t i = 0; i < k; ++i) {
    const MapBoundaryPoint<T> b = i + 1 < k ? corner(i + 1) : first;
    // The loop stops short of the far corner, which is the first point of the next edge. The
    // outline thus has k * n points with no corner given twice.
    for (std::size_t j = 0; j < n; ++j) {
      const T t = static_cast<T>(j) / static_cast<T>(n);
      points.push_back({(1 - t) * a.X + t * b.X, (1 - t) * a.Y + t * b.Y, (1 - t) * a.Z + t * b.Z,
                        (1 - t) * a.Value + t * b.Value});
    }
    a = b;
  }
  // Cut the point that is most a local extreme of the value first, so that the colours
  // interpolated inside each triangle follow the value.
  const auto vertex = [&](const MapBoundaryPoint<T>& p) {
    this->Color(ComputeMapColor(p.Value).data());
    this->Vertex(static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z));
  };
  // Each pass draws one triangle and removes its middle point, so k * n points give k * n - 2
  // triangles. As each pass scores all remaining points, the work grows with the square of their
  // number, which the limit on n holds down.
  while (points.size() >= 3) {
    const std::size_t size = points.size();
    const auto score = [&](std::size_t i) {
      const T here = points[i].Value;
      // Positive when both neighbours lie on the same side of the value, negative on a slope: 1
      // between 3 and 5 scores 2 * 4 = 8, while 2 between 1 and 3 scores -1. Adding size before
      // subtracting 1 keeps the unsigned index from wrapping below zero.
      return (points[(i + 1) % size].Value - here) * (points[(i + size - 1) % size].Value - here);
    };
    // Among equal scores the earliest point is taken, so a polygon of constant value is cut from
    // its start.
    std::size_t best = 0;
    T bestScore = score(0);
    for (std::size_t i = 1; i < size; ++i)
      if (const T s = score(i); s > bestScore) {
        best = i;
        bestScore = s;
      }
    // The triangle joins the chosen point with its two neighbours. Nothing tests that it lies
    // within the outline, which holds for a convex polygon.
    this->Begin(GL_TRIANGLES);
    vertex(points[best]);
    vertex(points[(best + 1) % size]);
    vertex(points[(best + size - 1) % size]);
    this->End();
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(best));
  }
}

// Emits only colour and vertices: the caller opens the line strip and sets the width beforehand
// and closes the strip afterwards. With deformed set, the line follows the displaced shape as long
// as the Deform flag is on too.
template <class T>
void GraphFem<T>::DrawMapLine(int element, bool colour, bool deformed) {
  Element<T>& e = *Fem->Elements.at(static_cast<std::size_t>(element));
  if (e.ResultCount == 0) return;
  if (colour) {
    // Bars carry no map values: the lowest colour of the range, or the highest of a flat one.
    const T largest = std::max(std::abs(this->MapMin), std::abs(this->MapMax));
    // The same threshold of 0.001 as in ComputeMapColor, so a bar agrees with the colour of a flat
    // map around it.
    if (largest > 0 && (this->MapMax - this->MapMin) / largest < 0.001)
      this->Color(1, 0, 0);
    else
      this->Color(0, 0, 1);
  }
  const int dimension = DrawnDimension(*Fem, e);
  const Node<T>& first = e.NodeAt(0);
  const Node<T>& last = e.NodeAt(1);
  auto* bar = dynamic_cast<ElementMatrixBar<T>*>(&e);
  // A matrix bar knows its length; for other elements it is measured between the drawn end places.
  const T length = bar != nullptr ? bar->Length : Distance(DrawnPlace(*this, first, 3), DrawnPlace(*this, last, 3));
  const bool shown = deformed && (Flags & GraphFlags::Deform) != 0;
  // A straight undeformed bar needs one segment. A deformed one gets 200 per view size of length,
  // so a bar a quarter of the view long has 50, with at least 1 and at most 200.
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
      // Emptied for each point, because its emptiness afterwards tells whether the bar has
      // supplied a displacement there.
      displacement.clear();
      // The place along the bar is passed as a distance from the first node, not as a fraction.
      if (exact) bar->ComputeDisplacementAt(state, t * length, displacement, false);
      if (displacement.empty()) {
        // A bar that gives no shape along it (a frame in space) moves with its nodes.
        const std::vector<T> q0 = ComputeDeformedPosition(*Fem, first, dimension);
        // Interpolating between the two moved ends gives a straight line. It replaces the
        // undeformed place, while the branch below adds to it.
        const std::vector<T> q1 = ComputeDeformedPosition(*Fem, last, dimension);
        for (std::size_t c = 0; c < place.size(); ++c)
          place[c] = (1 - t) * ComponentOf(q0, static_cast<int>(c)) + t * ComponentOf(q1, static_cast<int>(c));
      } else {
        // The displacement is unscaled, so the drawing's scale is applied here; components beyond
        // the drawing's dimension are ignored.
        for (std::size_t c = 0; c < place.size() && c < displacement.size(); ++c)
          place[c] += Fem->DeformScale * displacement[c];
      }
    }
    this->Vertex(place);
  }
}

// Chooses the form of drawing by the kind of element, and the order of the tests matters: springs
// with a symbol first, then elements without results as points, two-node elements as lines, solids
// by their faces and the rest as plane areas.
template <class T>
void GraphFem<T>::DrawElement(int index) {
  if (Fem == nullptr) return;
  Element<T>& element = *Fem->Elements.at(static_cast<std::size_t>(index));
  bool symbol = false;
  // A spring symbol is drawn only for a spring line with two distinct points and exactly one
  // element, this one. The scan goes through all lines of the model for each element.
  for (const auto& line : Fem->Lines)
    if (line->ElementKind == ElementKindSpring && line->Points.size() >= 2 && !line->FirstTwoPointsEqual() &&
        line->Elements.size() == 1 && line->Elements.front() == &element) {
      DrawSpring(line.get());
      symbol = true;
    }
  const int dimension = element.Nodes.empty() ? 0 : DrawnDimension(*Fem, element);
  // The symbol test prevents a spring already drawn from getting points as well; an element
  // without nodes has nothing to show.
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
  // Elements with their results switched off are left out of a map but still drawn without one. As
  // this comes after the branch above, masses and springs stay visible in both cases.
  if (!element.ResultsEnabled && Map != GraphMap::None) return;
  if (element.Nodes.size() == 2) {
    // The thicker black line is the undeformed bar; the thin coloured one below follows the
    // deformation. It is drawn when the Fem flag is set, or in a model of bars alone, where no
    // other element would show the shape.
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
    const std::span<const ElementFace> faces =
        VolumeFaces(element.Nodes.size(), Fem->Elements.size() > CornerTetrahedraAbove);
    // A node count without a face table leaves the element undrawn.
    if (faces.empty()) return;
    const auto* finite = dynamic_cast<const ElementFinite<T>*>(&element);
    for (std::size_t f = 0; f < faces.size(); ++f) {
      // Only faces with a nonzero flag are drawn. An element that is not an ElementFinite, or has
      // fewer flags than faces, does not get the faces it has no flag for.
      if (finite == nullptr || f >= finite->FaceFlags.size() || finite->FaceFlags[f] == 0) continue;
      std::array<T, 3> normal{0, 0, 0};
      // One normal serves the whole face. It must be set before the polygons, as it applies to the
      // vertices that follow.
      ComputeFaceNormal(element, static_cast<int>(f), normal);
      this->Normal(normal.data());
      // Solids take the first cut of each face, whereas plane areas choose theirs by the drawn
      // shape.
      for (const std::vector<int>& polygon : faces[f].Cuts.front()) DrawMapPolygon(index, polygon);
    }
    // The normal is lasting drawing state, so it is put back to +z for the plane elements and
    // lines that come later.
    this->Normal(0, 0, 1);
    return;
  }
  if (const ElementFace* face = AreaFace(element.Nodes.size(), Fem->Elements.size() > CornerAreasAbove))
    for (const std::vector<int>& polygon : DrawnCut(*this, element, *face, dimension)) DrawMapPolygon(index, polygon);
}

// The value for results already gathered at a point, used by the selection line and the profile.
// No value means that the map code has none; results missing for a valid code give 0 instead. It
// reads the same table as the version for elements, so both show the same quantity, but it ignores
// the ElementsSolution flag.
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
  // The same cut-off as for the elements, so the text and the curve read 0 where the map does.
  return std::abs(raw) > ZeroCutOff(*Fem, row.Source) ? raw : T(0);
}

// Instantiated for double only, like the members below; use with another number type would fail at
// linking.
template void ComputeFaceNormal(const Element<double>&, int, std::array<double, 3>&);
template double GraphFem<double>::ComputeMapValue(int, int, int);
template double GraphFem<double>::ComputeMapTolerance() const;
template std::array<double, 3> GraphFem<double>::ComputeMapColor(double) const;
template void GraphFem<double>::DrawMapPolygon(int, const std::vector<int>&);
template void GraphFem<double>::DrawMapLine(int, bool, bool);
template void GraphFem<double>::DrawElement(int);
template std::optional<double> GraphFem<double>::ComputeMapValue(const PointResults<double>&) const;

}  // namespace talu
