// The free area mesher up to the end of refinement: the contour nodes triangulated inside a large
// enclosing triangle, the enclosing and outside faces removed, interior nodes inserted where a face
// is larger than the sizes its corners ask for; the finishing turns the result into the mesh.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "base/NumberFormat.h"
#include "base/PolygonArea.h"
#include "elements/PropertySet.h"
#include "geometry/AreaFree.h"
#include "geometry/Line.h"

namespace talu {

namespace {

[[noreturn]] void ThrowMemory() {
  throw Error<std::string>(ErrorCodeData, "Error en asignación de memoria: Mallando área");
}

template <class T>
bool IsUnset(T size) {
  return std::fabs(size - Node<T>::UnsetSize) <= T(DBL_EPSILON);
}

// The line's nodes in contour order without its exit node: the start of every element along the
// direction of travel.
template <class T>
void AppendContourNodes(const Line<T>& line, std::vector<Node<T>*>& out) {
  const auto& elements = line.ElementNodes;
  if (line.NormalLeft) {
    for (auto element = elements.rbegin(); element != elements.rend(); ++element) out.push_back((*element)[1]);
  } else {
    for (const auto& element : elements) out.push_back(element[0]);
  }
}

template <class T>
Node<T>* EntryNode(const Line<T>& line) {
  return line.NormalLeft ? line.Nodes.back() : line.Nodes.front();
}

// A key for an unordered pair of nodes.
template <class T>
std::pair<const Node<T>*, const Node<T>*> Ends(const Node<T>* a, const Node<T>* b) {
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

template <class T>
struct EndsHash {
  std::size_t operator()(const std::pair<const Node<T>*, const Node<T>*>& ends) const {
    const auto a = reinterpret_cast<std::uintptr_t>(ends.first);
    const auto b = reinterpret_cast<std::uintptr_t>(ends.second);
    return std::hash<std::uintptr_t>()(a * 0x9E3779B97F4A7C15ull ^ b);
  }
};

template <class T>
using EdgeByEnds =
    std::unordered_map<std::pair<const Node<T>*, const Node<T>*>, FreeMeshEdge<T>*, EndsHash<T>>;

// The first edge of the list for every pair of end nodes.
template <class T>
EdgeByEnds<T> IndexEdges(const FreeMeshEdgeList<T>& edges) {
  EdgeByEnds<T> index;
  index.reserve(edges.size());
  for (const auto& edge : edges) index.emplace(Ends<T>(edge->Nodes[0], edge->Nodes[1]), edge.get());
  return index;
}

template <class T>
T Cross(const std::vector<T>& o, const std::vector<T>& a, const std::vector<T>& b) {
  return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// Twice the signed area of the closed polygon.
template <class T>
T TwiceArea(const std::vector<Node<T>*>& polygon) {
  return TwiceSignedArea<T>(polygon.size(), [&](std::size_t k) -> const std::vector<T>& { return polygon[k]->Coordinates; });
}

template <class T>
bool Inside(const std::vector<T>& p, const std::vector<Node<T>*>& polygon) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const auto& a = polygon[i]->Coordinates;
    const auto& b = polygon[j]->Coordinates;
    if ((a[1] > p[1]) != (b[1] > p[1]) && p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0])
      inside = !inside;
  }
  return inside;
}

// The contours as the mesher will insert them, and the faults that no triangulation of them can
// mend: a node off the plane's numbers, two nodes in one place, sides that cross or touch, a
// contour of no area or turning the wrong way, a hole outside the outer contour or inside another.
template <class T>
class ContourCheck {
 public:
  explicit ContourCheck(const std::vector<Line<T>*>& lines) {
    for (const Line<T>* line : lines) {
      if (line->LoopMark || contours_.empty()) contours_.emplace_back();
      AppendContourNodes(*line, contours_.back());
    }
  }

  // Twice the area of the region: the outer contour less its holes.
  T TwiceRegionArea() const {
    T sum = 0;
    for (const auto& contour : contours_) sum += TwiceArea(contour);
    return sum;
  }

  bool IsSound() const {
    std::vector<const Node<T>*> all;
    for (const auto& contour : contours_) {
      if (contour.size() < 3) return false;
      for (const Node<T>* node : contour) {
        if (!std::isfinite(node->Coordinates[0]) || !std::isfinite(node->Coordinates[1])) return false;
        all.push_back(node);
      }
    }
    std::sort(all.begin(), all.end(), [](const Node<T>* a, const Node<T>* b) {
      return a->Coordinates[0] < b->Coordinates[0] ||
             (a->Coordinates[0] == b->Coordinates[0] && a->Coordinates[1] < b->Coordinates[1]);
    });
    for (std::size_t i = 1; i < all.size(); ++i)
      if (all[i - 1]->Coordinates[0] == all[i]->Coordinates[0] &&
          all[i - 1]->Coordinates[1] == all[i]->Coordinates[1])
        return false;
    if (SidesMeet()) return false;
    for (std::size_t c = 0; c < contours_.size(); ++c) {
      const T area = TwiceArea(contours_[c]);
      if (c == 0 ? !(area > 0) : !(area < 0)) return false;
      if (c == 0) continue;
      const auto& probe = contours_[c].front()->Coordinates;
      if (!Inside(probe, contours_[0])) return false;
      for (std::size_t other = 1; other < contours_.size(); ++other)
        if (other != c && Inside(probe, contours_[other])) return false;
    }
    return true;
  }

 private:
  std::vector<std::vector<Node<T>*>> contours_;

  struct Side {
    const std::vector<T>* a;
    const std::vector<T>* b;
    std::size_t contour, index;
    T low() const { return std::min((*a)[0], (*b)[0]); }
    T high() const { return std::max((*a)[0], (*b)[0]); }
  };

  static int Sign(T value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

  static bool OnSegment(const std::vector<T>& p, const std::vector<T>& a, const std::vector<T>& b) {
    return std::min(a[0], b[0]) <= p[0] && p[0] <= std::max(a[0], b[0]) && std::min(a[1], b[1]) <= p[1] &&
           p[1] <= std::max(a[1], b[1]);
  }

  static bool Meet(const Side& s, const Side& t) {
    const int d1 = Sign(Cross(*s.a, *s.b, *t.a)), d2 = Sign(Cross(*s.a, *s.b, *t.b));
    const int d3 = Sign(Cross(*t.a, *t.b, *s.a)), d4 = Sign(Cross(*t.a, *t.b, *s.b));
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && OnSegment(*t.a, *s.a, *s.b)) || (d2 == 0 && OnSegment(*t.b, *s.a, *s.b)) ||
           (d3 == 0 && OnSegment(*s.a, *t.a, *t.b)) || (d4 == 0 && OnSegment(*s.b, *t.a, *t.b));
  }

  // Consecutive sides share their joining node; they must not fold back onto each other.
  static bool FoldBack(const Side& s, const Side& t) {
    const auto& o = *s.b;
    return Cross(o, *s.a, *t.b) == 0 &&
           ((*s.a)[0] - o[0]) * ((*t.b)[0] - o[0]) + ((*s.a)[1] - o[1]) * ((*t.b)[1] - o[1]) > 0;
  }

  // Sides in order of their left end; a side is tested against those starting before its right end.
  bool SidesMeet() const {
    std::vector<Side> sides;
    for (std::size_t c = 0; c < contours_.size(); ++c) {
      const auto& contour = contours_[c];
      for (std::size_t i = 0; i < contour.size(); ++i)
        sides.push_back({&contour[i]->Coordinates, &contour[(i + 1) % contour.size()]->Coordinates, c, i});
    }
    std::sort(sides.begin(), sides.end(), [](const Side& s, const Side& t) { return s.low() < t.low(); });
    auto follows = [this](const Side& s, const Side& t) {
      return s.contour == t.contour && (s.index + 1) % contours_[s.contour].size() == t.index;
    };
    for (std::size_t i = 0; i < sides.size(); ++i)
      for (std::size_t j = i + 1; j < sides.size() && sides[j].low() <= sides[i].high(); ++j) {
        const Side& s = sides[i];
        const Side& t = sides[j];
        if (follows(s, t) || follows(t, s)) {
          if (follows(s, t) ? FoldBack(s, t) : FoldBack(t, s)) return true;
        } else if (Meet(s, t)) {
          return true;
        }
      }
    return false;
  }
};

}  // namespace

template <class T>
Node<T>* AreaFree<T>::MakeNode(const FreeMeshArguments& arguments, T x, T y) {
  MadeNodes.push_back(
      std::make_unique<Node<T>>(2, arguments.Dofs, arguments.Results, arguments.States, arguments.Properties));
  Node<T>* node = MadeNodes.back().get();
  node->Coordinates = {x, y};
  return node;
}

template <class T>
void AreaFree<T>::ReportMeshingProgress(const FreeMeshArguments& arguments) const {
  if (arguments.Callback == nullptr || this->Dimension() != 2) return;
  arguments.Callback(arguments.ProgressId,
                     "Mallando nodos área " + FormatNumber(this->Number) + " (" +
                         FormatNumber(static_cast<int>(NodeList.size())) + ")",
                     1, true);
}

namespace {

// Property values of the contour nodes from one property set per line.
template <class T>
class ContourProperties {
 public:
  ContourProperties(const Area<T>& area, int order) : area_(area), order_(order) {}

  bool Apply() const { return area_.PropertySets.size() >= 2; }

  // The entry node of line i takes the values of set i.
  void AssignEntry(std::size_t i) const {
    if (i < area_.PropertySets.size()) EntryNode(*area_.Lines[i])->Properties = area_.PropertySets[i]->Values;
  }

  // Along every line, from its first node's values to its last node's by chord length; the
  // interior nodes of each element between its end nodes' values.
  void Interpolate() const {
    for (const Line<T>* line : area_.Lines) {
      if (line->Nodes.empty()) continue;
      const std::vector<T> first = line->Nodes.front()->Properties;
      const std::vector<T> last = line->Nodes.back()->Properties;
      const auto& elements = line->ElementNodes;
      std::vector<T> chords;
      T total = 0;
      for (const auto& element : elements) {
        chords.push_back(Chord(*element[0], *element[1]));
        total += chords.back();
      }
      T along = 0;
      for (std::size_t e = 0; e < elements.size(); ++e) {
        if (e > 0 && total > 0) Blend(first, last, along / total, elements[e][0]->Properties);
        along += chords[e];
      }
      for (const auto& element : elements)
        for (std::size_t k = 2; k < element.size(); ++k)
          Blend(element[0]->Properties, element[1]->Properties, T(k - 1) / T(order_), element[k]->Properties);
    }
  }

 private:
  const Area<T>& area_;
  int order_;

  static T Chord(const Node<T>& a, const Node<T>& b) {
    T sum = 0;
    for (std::size_t i = 0; i < a.Coordinates.size() && i < b.Coordinates.size(); ++i)
      sum += (b.Coordinates[i] - a.Coordinates[i]) * (b.Coordinates[i] - a.Coordinates[i]);
    return std::sqrt(sum);
  }

  static void Blend(const std::vector<T>& from, const std::vector<T>& to, T t, std::vector<T>& out) {
    const std::vector<T> a = from, b = to;  // out may be one of them
    out.assign(std::min(a.size(), b.size()), T(0));
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = (1 - t) * a[k] + t * b[k];
  }
};

// The meshing steps between the contour nodes and the refined triangulation, for one area.
template <class T>
class FreeTriangulation {
 public:
  FreeTriangulation(AreaFree<T>& area, const FreeMeshArguments& arguments)
      : area_(area), arguments_(arguments), properties_(area, arguments.Order) {}

  void Run() {
    StartEnclosingTriangle();
    for (const Line<T>* line : area_.Lines)
      if (line != area_.Lines.front() && line->LoopMark)
        area_.InnerContourStarts.push_back(line->NormalLeft ? line->Nodes.back() : line->Nodes.front());
    InsertContourNodes();
    RemoveEnclosingTriangle();
    for (Node<T>* node : area_.NodeList) node->OnContour = true;
    MarkContourEdges();
    if (properties_.Apply() && !area_.Lines.empty()) properties_.Interpolate();
    RemoveOutsideFaces();
    if (area_.Refine) Refine();
    DropEdgesWithoutFace();
    CheckContourEdges();
  }

 private:
  AreaFree<T>& area_;
  const FreeMeshArguments& arguments_;
  const ContourProperties<T> properties_;
  std::vector<Node<T>*> enclosing_;

  [[noreturn]] void Refuse(const char* what) const {
    throw Error<std::string>(ErrorCodeData, "Error en mallado: Área libre [", area_.Number, what);
  }

  FreeMeshEdge<T>* NewEdge(Node<T>* a, Node<T>* b) {
    FreeMeshEdge<T>* edge = area_.TakeEdge(arguments_.Order);
    edge->Nodes[0] = a;
    edge->Nodes[1] = b;
    edge->ComputeLength();
    return edge;
  }

  // Five diagonals of the contour's bounding box from its centre, so every contour node lies well
  // inside. The box's larger side sets the area's extent.
  void StartEnclosingTriangle() {
    T low[2] = {Node<T>::UnsetSize, Node<T>::UnsetSize};
    T high[2] = {-Node<T>::UnsetSize, -Node<T>::UnsetSize};
    for (const Line<T>* line : area_.Lines)
      for (const Node<T>* node : line->Nodes)
        for (int i = 0; i < 2; ++i) {
          low[i] = std::min(low[i], node->Coordinates[static_cast<std::size_t>(i)]);
          high[i] = std::max(high[i], node->Coordinates[static_cast<std::size_t>(i)]);
        }
    area_.Extent = std::ldexp(T(1), std::ilogb(std::max(high[0] - low[0], high[1] - low[1])));
    const T radius = 10 * std::hypot(high[0] - low[0], high[1] - low[1]) * T(0.5);
    const T cx = (low[0] + high[0]) / 2, cy = (low[1] + high[1]) / 2;
    for (const T angle : {T(0), T(2.0943951023931953), T(4.1887902047863905)}) {
      enclosing_.push_back(area_.MakeNode(arguments_, cx + radius * std::cos(angle), cy + radius * std::sin(angle)));
      area_.NodeList.push_back(enclosing_.back());
    }
    FreeMeshFace<T>* face = area_.TakeFace();
    face->Edges = {NewEdge(enclosing_[0], enclosing_[1]), NewEdge(enclosing_[1], enclosing_[2]),
                   NewEdge(enclosing_[2], enclosing_[0]), nullptr};
    face->ComputeGeometry(area_.Extent);
  }

  void InsertContourNodes() {
    std::vector<Node<T>*> nodes;
    for (std::size_t i = 0; i < area_.Lines.size(); ++i) {
      const Line<T>& line = *area_.Lines[i];
      if (properties_.Apply()) properties_.AssignEntry(i);
      nodes.clear();
      AppendContourNodes(line, nodes);
      for (Node<T>* node : nodes) {
        if (!area_.FindCavity({node->Coordinates[0], node->Coordinates[1]}, nullptr, 1))
          Refuse("] con contorno no válido");
        area_.InsertNode(node, arguments_.Order);
        area_.ReportMeshingProgress(arguments_);
      }
    }
  }

  void RemoveEnclosingTriangle() {
    for (Node<T>* corner : enclosing_) {
      for (auto at = area_.EdgeList.begin(); at != area_.EdgeList.end();) {
        auto next = std::next(at);
        if ((*at)->Nodes[0] == corner || (*at)->Nodes[1] == corner)
          area_.SpareEdges.splice(area_.SpareEdges.end(), area_.EdgeList, at);
        at = next;
      }
      for (auto at = area_.FaceList.begin(); at != area_.FaceList.end();) {
        FreeMeshFace<T>* face = (at++)->get();
        const auto& v = face->Vertices;
        if (v[0] == corner || v[1] == corner || v[2] == corner) area_.SetFaceAside(face);
      }
      auto& list = area_.NodeList;
      list.erase(std::find(list.begin(), list.end(), corner));
      auto& made = area_.MadeNodes;
      made.erase(std::find_if(made.begin(), made.end(), [corner](const auto& node) { return node.get() == corner; }));
    }
    enclosing_.clear();
  }

  // Marks the contour edges and gives their end nodes the length of their longest contour edge, or
  // the larger size they already had.
  void MarkContourEdges() {
    const EdgeByEnds<T> index = IndexEdges(area_.EdgeList);
    for (const Line<T>* line : area_.Lines)
      for (const auto& element : line->ElementNodes) {
        const auto found = index.find(Ends<T>(element[0], element[1]));
        if (found != index.end()) found->second->OnContour = true;
      }
    for (const auto& edge : area_.EdgeList) {
      if (!edge->OnContour) continue;
      for (int end = 0; end < 2; ++end) {
        Node<T>* node = edge->Nodes[static_cast<std::size_t>(end)];
        if (IsUnset(node->Size) || !(node->Size >= edge->Length)) node->Size = edge->Length;
      }
    }
  }

  void RemoveOutsideFaces() {
    const auto ranks = area_.RankNodes();
    for (auto at = area_.FaceList.begin(); at != area_.FaceList.end();) {
      FreeMeshFace<T>* face = (at++)->get();
      if (area_.IsFaceOutside(*face, ranks)) area_.SetFaceAside(face);
    }
  }

  // A bound on the insertions that any reachable size needs: a few nodes per square of the smallest
  // contour size over the region, beyond which the sizes cannot be met.
  double InsertionBound() const {
    T smallest = Node<T>::UnsetSize;
    for (const Node<T>* node : area_.NodeList) smallest = std::min(smallest, node->Size);
    const T twiceArea = std::fabs(ContourCheck<T>(area_.Lines).TwiceRegionArea());
    const double squares = smallest > 0 ? double(twiceArea) / double(smallest * smallest) : 0;
    return 16 * squares + 4 * double(area_.NodeList.size()) + 1000;
  }

  void Refine() {
    const double bound = InsertionBound();
    double insertions = 0;
    FreeMeshFace<T>* face = nullptr;
    while (area_.SelectFaceToRefine(face)) {
      if (++insertions > bound) Refuse("] con algún punto con tamaño demasiado pequeño");
      Node<T>* node = area_.MakeNode(arguments_, face->Centroid[0], face->Centroid[1]);
      const auto& v = face->Vertices;
      for (std::size_t k = 0; k < node->Properties.size(); ++k) {
        T sum = 0;
        for (const Node<T>* corner : v) sum += k < corner->Properties.size() ? corner->Properties[k] : T(0);
        node->Properties[k] = sum / 3;
      }
      node->Size = area_.CornerSize(*face);
      area_.InsertNode(node, arguments_.Order);
      area_.ReportMeshingProgress(arguments_);
    }
  }

  void DropEdgesWithoutFace() {
    for (const auto& edge : area_.EdgeList) edge->InUse = false;
    for (const auto& face : area_.FaceList)
      for (FreeMeshEdge<T>* edge : face->Edges)
        if (edge != nullptr) edge->InUse = true;
    for (auto at = area_.EdgeList.begin(); at != area_.EdgeList.end();)
      at = (*at)->InUse ? std::next(at) : area_.EdgeList.erase(at);
  }

  void CheckContourEdges() const {
    const EdgeByEnds<T> index = IndexEdges(area_.EdgeList);
    for (const Line<T>* line : area_.Lines)
      for (const auto& element : line->ElementNodes)
        if (index.find(Ends<T>(element[0], element[1])) == index.end())
          throw Error<std::string>(ErrorCodeData, "Error en datos: Línea [", line->Number, "] con mallado poco denso");
  }
};

}  // namespace

template <class T>
void AreaFree<T>::MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int order,
                            bool triangles, ProgressCallback callback, int progressId) {
  const FreeMeshArguments arguments{dofs, results, states, properties, order, triangles, callback, progressId};
  for (Line<T>* line : this->Lines) line->MeshNodes(nodes, dofs, results, states, properties, order);
  PrepareGeometry(1);
  const ContourProperties<T> contourProperties(*this, order);
  if (!this->Nodes.empty()) {
    if (contourProperties.Apply()) {
      for (std::size_t i = 0; i < this->Lines.size(); ++i) contourProperties.AssignEntry(i);
      contourProperties.Interpolate();
    }
    CloseMeshing(arguments);
    return;
  }
  if (!IsUnset(this->Size) && !(this->Size > 0))
    throw Error<std::string>(ErrorCodeData, "Error en datos: Mallado en área [", this->Number,
                             "] con tamaño no positivo [", this->Size, "]");
  if (!ContourCheck<T>(this->Lines).IsSound())
    throw Error<std::string>(ErrorCodeData, "Error en mallado: Área libre [", this->Number, "] con contorno no válido");
  ReleaseTriangulation();
  MadeNodes.clear();
  try {
    try {
      FreeTriangulation<T>(*this, arguments).Run();
      FinishFreeMesh(arguments);
      for (auto& made : MadeNodes) nodes.push_back(std::move(made));
      MadeNodes.clear();
    } catch (const std::bad_alloc&) {
      ThrowMemory();
    }
  } catch (...) {
    ReleaseTriangulation();
    MadeNodes.clear();
    this->Nodes.clear();
    this->ElementNodes.clear();
    throw;
  }
}

template Node<double>* AreaFree<double>::MakeNode(const FreeMeshArguments&, double, double);
template void AreaFree<double>::ReportMeshingProgress(const FreeMeshArguments&) const;
template void AreaFree<double>::MeshNodes(NodeOwnerList<double>&, int, int, int, int, int, bool, ProgressCallback,
                                          int);

}  // namespace talu
