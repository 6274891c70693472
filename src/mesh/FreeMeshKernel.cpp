// Bowyer-Watson insertion of one node into the free mesher's triangulation: the cavity of faces
// whose circumcircle holds the node, and the fan of new faces that replaces it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "geometry/AreaFree.h"

namespace talu {

namespace {

template <class T>
T Cross(T ux, T uy, T vx, T vy) {
  return ux * vy - uy * vx;
}

// cross(U - P, V - P): positive when P lies to the left of U -> V.
template <class T>
T Side(const std::array<T, 2>& p, const Node<T>* u, const Node<T>* v) {
  const auto& a = u->Coordinates;
  const auto& b = v->Coordinates;
  return Cross(a[0] - p[0], a[1] - p[1], b[0] - p[0], b[1] - p[1]);
}

// The least Side of a point that counts as on a side: a cross product, so it goes with the square
// of the area's size.
template <class T>
T SideTolerance(T extent) {
  return T(-1e-12) * extent * extent;
}

template <class T>
bool Holds(const FreeMeshFace<T>& face, const std::array<T, 2>& p, T tolerance) {
  const auto& v = face.Vertices;
  return Side(p, v[0], v[1]) >= tolerance && Side(p, v[1], v[2]) >= tolerance && Side(p, v[2], v[0]) >= tolerance;
}

template <class X>
bool Contains(const std::vector<X>& list, const X& x) {
  return std::find(list.begin(), list.end(), x) != list.end();
}

template <class X>
void Erase(std::vector<X>& list, const X& x) {
  const auto at = std::find(list.begin(), list.end(), x);
  if (at != list.end()) list.erase(at);
}

template <class T>
bool IsVertexOf(const FreeMeshFace<T>& face, const Node<T>* node) {
  const auto& v = face.Vertices;
  return v[0] == node || v[1] == node || v[2] == node;
}

// The neighbour of face across its side from vertex u to vertex v.
template <class T>
FreeMeshFace<T>* Across(const FreeMeshFace<T>& face, const Node<T>* u, const Node<T>* v) {
  for (FreeMeshFace<T>* neighbour : face.Neighbours)
    if (IsVertexOf(*neighbour, u) && IsVertexOf(*neighbour, v)) return neighbour;
  return nullptr;
}

// The first face of the list that holds p. A walk from the newest face towards p finds one face
// holding it; when p lies on a side or a corner several faces hold it, and the first of them in
// list order is taken, so the start face is the one a scan of the whole list would find.
template <class T>
FreeMeshFace<T>* LocateStartFace(const FreeMeshFaceList<T>& faces, const std::array<T, 2>& p, T extent) {
  if (faces.empty()) return nullptr;
  const T tolerance = SideTolerance(extent);
  FreeMeshFace<T>* current = faces.back().get();
  FreeMeshFace<T>* found = nullptr;
  // A walk may circle in a triangulation that is not Delaunay; turning the side it tries first
  // breaks such circles, and the step bound hands the rare leftover to the scan.
  for (std::size_t step = 0; step <= faces.size(); ++step) {
    FreeMeshFace<T>* next = nullptr;
    bool beyond = false;  // p lies outside the triangulation past a side of current
    const auto& v = current->Vertices;
    for (std::size_t k = 0; k < 3 && next == nullptr && !beyond; ++k) {
      const std::size_t i = (step + k) % 3;
      if (Side(p, v[i], v[(i + 1) % 3]) < tolerance) {
        next = Across(*current, v[i], v[(i + 1) % 3]);
        beyond = next == nullptr;
      }
    }
    if (beyond) break;
    if (next == nullptr) {
      found = current;
      break;
    }
    current = next;
  }
  if (found == nullptr) {
    for (const auto& face : faces)
      if (Holds(*face, p, tolerance)) return face.get();
    return nullptr;
  }
  std::vector<FreeMeshFace<T>*> holding{found};
  for (std::size_t i = 0; i < holding.size(); ++i)
    for (FreeMeshFace<T>* neighbour : holding[i]->Neighbours)
      if (!Contains(holding, neighbour) && Holds(*neighbour, p, tolerance)) holding.push_back(neighbour);
  if (holding.size() == 1) return found;
  for (const auto& face : faces)
    if (Contains(holding, face.get())) return face.get();
  return found;
}

// The newest edge of the list that ends at a node, the spokes just appended being the newest
// edges: among them by an index sorted by end node, then, as only a broken contour leaves the spoke
// undone, among the older edges by walking back through the list.
template <class T>
class NewestEdgeByEnd {
 public:
  NewestEdgeByEnd(const FreeMeshEdgeList<T>& edges, const std::vector<FreeMeshEdge<T>*>& spokes)
      : edges_(edges), spokes_(spokes) {
    ends_.reserve(spokes.size());
    for (std::size_t i = 0; i < spokes.size(); ++i) ends_.emplace_back(spokes[i]->Nodes[1], i);
    std::sort(ends_.begin(), ends_.end(), Before);
  }

  FreeMeshEdge<T>* Find(const Node<T>* end) const {
    // The last entry of the end's run is its newest spoke.
    const auto after = std::upper_bound(ends_.begin(), ends_.end(), std::pair{end, spokes_.size()}, Before);
    if (after != ends_.begin() && std::prev(after)->first == end) return spokes_[std::prev(after)->second];
    if (spokes_.empty()) return nullptr;
    for (auto at = std::make_reverse_iterator(spokes_.front()->Position); at != edges_.rend(); ++at)
      if ((*at)->Nodes[1] == end) return at->get();
    return nullptr;
  }

 private:
  using End = std::pair<const Node<T>*, std::size_t>;  // a spoke's end node and its place
  static bool Before(const End& a, const End& b) {
    if (a.first != b.first) return std::less<const Node<T>*>()(a.first, b.first);
    return a.second < b.second;
  }

  const FreeMeshEdgeList<T>& edges_;
  const std::vector<FreeMeshEdge<T>*>& spokes_;
  std::vector<End> ends_;
};

// Makes each face of the fan, in order, a neighbour of every face of outside and every earlier
// face of the fan that shares one of its edges, taken in that order: the lists a scan of outside
// then the fan would give. The faces are found through their edges, each edge listing the faces
// on it in that order.
template <class T>
void LinkFan(const std::vector<FreeMeshFace<T>*>& outside, const std::vector<FreeMeshFace<T>*>& fan) {
  struct Incidence {
    std::size_t Place;  // of the face in outside, then in the fan after it
    FreeMeshFace<T>* Face;
  };
  const std::size_t count = outside.size() + fan.size();
  auto face = [&](std::size_t place) { return place < outside.size() ? outside[place] : fan[place - outside.size()]; };
  // Counting sort by edge, each edge numbered by its Slot in the order first met.
  std::vector<FreeMeshEdge<T>*> edges;
  std::vector<std::size_t> starts{0};
  for (std::size_t place = 0; place < count; ++place)
    for (std::size_t k = 0; k < 3; ++k) {
      FreeMeshEdge<T>* edge = face(place)->Edges[k];
      if (edge->Slot == 0) {
        edges.push_back(edge);
        edge->Slot = edges.size();
        starts.push_back(0);
      }
      ++starts[edge->Slot];
    }
  for (std::size_t e = 1; e < starts.size(); ++e) starts[e] += starts[e - 1];
  std::vector<Incidence> incidences(starts.back());
  std::vector<std::size_t> filled(starts.begin(), starts.end() - 1);
  for (std::size_t place = 0; place < count; ++place)
    for (std::size_t k = 0; k < 3; ++k) incidences[filled[face(place)->Edges[k]->Slot - 1]++] = {place, face(place)};
  std::vector<Incidence> sharing;
  for (std::size_t i = 0; i < fan.size(); ++i) {
    const std::size_t place = outside.size() + i;
    sharing.clear();
    for (std::size_t k = 0; k < 3; ++k) {
      const std::size_t e = fan[i]->Edges[k]->Slot - 1;
      for (std::size_t at = starts[e]; at < starts[e + 1] && incidences[at].Place < place; ++at)
        sharing.push_back(incidences[at]);
    }
    // A face sharing two edges is linked once.
    std::sort(sharing.begin(), sharing.end(), [](const Incidence& a, const Incidence& b) { return a.Place < b.Place; });
    for (std::size_t s = 0; s < sharing.size(); ++s) {
      if (s > 0 && sharing[s].Place == sharing[s - 1].Place) continue;
      sharing[s].Face->Neighbours.push_back(fan[i]);
      fan[i]->Neighbours.push_back(sharing[s].Face);
    }
  }
  for (FreeMeshEdge<T>* edge : edges) edge->Slot = 0;
}

}  // namespace

template <class T>
FreeMeshEdge<T>* AreaFree<T>::TakeEdge(int order) {
  if (SpareEdges.empty()) {
    EdgeList.push_back(std::make_unique<FreeMeshEdge<T>>());
  } else {
    EdgeList.splice(EdgeList.end(), SpareEdges, std::prev(SpareEdges.end()));
  }
  FreeMeshEdge<T>* edge = EdgeList.back().get();
  edge->Position = std::prev(EdgeList.end());
  edge->Nodes.assign(static_cast<std::size_t>(order) + 1, nullptr);
  edge->Length = 0;
  edge->Forward = true;
  edge->OnContour = false;
  edge->InUse = true;
  edge->Slot = 0;
  return edge;
}

template <class T>
FreeMeshFace<T>* AreaFree<T>::TakeFace() {
  if (SpareFaces.empty()) {
    FaceList.push_back(std::make_unique<FreeMeshFace<T>>());
  } else {
    FaceList.splice(FaceList.end(), SpareFaces, std::prev(SpareFaces.end()));
    std::vector<FreeMeshFace<T>*> neighbours = std::move(FaceList.back()->Neighbours);
    neighbours.clear();
    *FaceList.back() = FreeMeshFace<T>{};
    FaceList.back()->Neighbours = std::move(neighbours);  // keeps its storage
  }
  FreeMeshFace<T>* face = FaceList.back().get();
  face->Position = std::prev(FaceList.end());
  return face;
}

template <class T>
void AreaFree<T>::SetFaceAside(FreeMeshFace<T>* face) {
  for (FreeMeshFace<T>* neighbour : face->Neighbours) Erase(neighbour->Neighbours, face);
  face->Neighbours.clear();
  if (Ranking.Holds(*face)) Ranking.Remove(face);
  SpareFaces.splice(SpareFaces.end(), FaceList, face->Position);
}

template <class T>
bool AreaFree<T>::FindCavity(const std::array<T, 2>& p, FreeMeshFace<T>* start, int minimum) {
  if (start == nullptr) start = LocateStartFace(FaceList, p, Extent);
  if (start == nullptr) return false;
  std::vector<FreeMeshFace<T>*> cavity{start};
  start->InCavity = true;
  for (std::size_t i = 0; i < cavity.size(); ++i)
    for (FreeMeshFace<T>* neighbour : cavity[i]->Neighbours)
      if (!neighbour->InCavity &&
          neighbour->Circumradius >
              std::hypot(p[0] - neighbour->Circumcentre[0], p[1] - neighbour->Circumcentre[1])) {
        neighbour->InCavity = true;
        cavity.push_back(neighbour);
      }
  for (FreeMeshFace<T>* face : cavity) face->InCavity = false;
  if (static_cast<int>(cavity.size()) < minimum) return false;
  Cavity = std::move(cavity);
  return true;
}

template <class T>
void AreaFree<T>::InsertNode(Node<T>* node, int order) {
  auto refuse = [&](const char* what) {
    throw Error<std::string>(ErrorCodeData, "Error en mallado: Área libre [", this->Number, what);
  };
  if (Cavity.empty()) refuse("] con algún punto con tamaño demasiado pequeño");
  const std::array<T, 2> p{node->Coordinates[0], node->Coordinates[1]};
  struct BoundaryEdge {
    FreeMeshEdge<T>* Edge;
    bool Forward;
    bool Kept;  // not met again from a second replaced face
  };
  // Membership in these lists is kept in marks on the records: nearly collinear contour nodes give
  // cavities of hundreds of faces, where searching the lists would make each insertion quadratic.
  std::vector<BoundaryEdge> boundary;
  std::vector<FreeMeshFace<T>*> outside;   // in the order the faces were first met
  std::vector<FreeMeshFace<T>*> replaced;
  std::vector<FreeMeshEdge<T>*> inside;  // edges between two replaced faces
  for (FreeMeshFace<T>* face : Cavity) {
    face->OrientEdges();
    bool hidden = false;
    for (int k = 0; k < 3 && !hidden; ++k) {
      const FreeMeshEdge<T>* edge = face->Edges[static_cast<std::size_t>(k)];
      if (!edge->OnContour) continue;
      const Node<T>* u = edge->Forward ? edge->Nodes[0] : edge->Nodes[1];
      const Node<T>* v = edge->Forward ? edge->Nodes[1] : edge->Nodes[0];
      hidden = Side(p, u, v) < 0;
    }
    if (hidden) continue;
    for (int k = 0; k < 3; ++k) {
      FreeMeshEdge<T>* edge = face->Edges[static_cast<std::size_t>(k)];
      if (edge->Slot != 0) {
        boundary[edge->Slot - 1].Kept = false;
        edge->Slot = 0;
        inside.push_back(edge);
      } else {
        boundary.push_back({edge, edge->Forward, true});
        edge->Slot = boundary.size();
      }
    }
    face->InCavity = true;
    replaced.push_back(face);
    for (FreeMeshFace<T>* neighbour : face->Neighbours)
      if (!neighbour->BesideCavity) {
        neighbour->BesideCavity = true;
        outside.push_back(neighbour);
      }
    SetFaceAside(face);
  }
  // A face met as a neighbour and replaced later leaves the outside list; the rest keep their order.
  for (FreeMeshFace<T>* face : outside) face->BesideCavity = false;
  std::erase_if(outside, [](const FreeMeshFace<T>* face) { return face->InCavity; });
  for (FreeMeshFace<T>* face : replaced) face->InCavity = false;
  std::erase_if(boundary, [](const BoundaryEdge& entry) { return !entry.Kept; });
  for (const BoundaryEdge& entry : boundary) entry.Edge->Slot = 0;
  if (boundary.empty()) refuse("] con algún punto con tamaño demasiado pequeño");
  // No face is left on an edge inside the cavity, and no later edge joins the same two nodes (every
  // new edge ends at the new node), so its record is free for the spokes.
  for (FreeMeshEdge<T>* edge : inside) SpareEdges.splice(SpareEdges.end(), EdgeList, edge->Position);
  NodeList.push_back(node);
  std::vector<FreeMeshEdge<T>*> spokes;
  spokes.reserve(boundary.size());
  for (const BoundaryEdge& entry : boundary) {
    FreeMeshEdge<T>* spoke = TakeEdge(order);
    spoke->Nodes[0] = node;
    spoke->Nodes[1] = entry.Forward ? entry.Edge->Nodes[0] : entry.Edge->Nodes[1];
    spoke->ComputeLength();
    spokes.push_back(spoke);
  }
  const NewestEdgeByEnd<T> newest(EdgeList, spokes);
  std::vector<FreeMeshFace<T>*> fan;
  fan.reserve(boundary.size());
  for (std::size_t i = 0; i < boundary.size(); ++i) {
    FreeMeshEdge<T>* edge = boundary[i].Edge;
    FreeMeshEdge<T>* spoke = spokes[i];
    // The spoke to the edge's other end: the newest edge that ends there.
    const Node<T>* far = edge->Nodes[0] == spoke->Nodes[1] ? edge->Nodes[1] : edge->Nodes[0];
    FreeMeshEdge<T>* closing = far != spoke->Nodes[1] ? newest.Find(far) : nullptr;
    if (closing == nullptr) refuse("] con contorno no válido");
    FreeMeshFace<T>* face = TakeFace();
    face->Edges = {spoke, edge, closing, nullptr};
    face->ComputeGeometry(Extent);
    fan.push_back(face);
  }
  LinkFan(outside, fan);
}

template FreeMeshEdge<double>* AreaFree<double>::TakeEdge(int);
template FreeMeshFace<double>* AreaFree<double>::TakeFace();
template void AreaFree<double>::SetFaceAside(FreeMeshFace<double>*);
template bool AreaFree<double>::FindCavity(const std::array<double, 2>&, FreeMeshFace<double>*, int);
template void AreaFree<double>::InsertNode(Node<double>*, int);

}  // namespace talu
