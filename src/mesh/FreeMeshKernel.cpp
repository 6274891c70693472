// Bowyer-Watson insertion of one node into the free mesher's triangulation: the cavity of faces
// whose circumcircle holds the node, and the fan of new faces that replaces it.
#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/AreaFree.h"
#include "model/Error.h"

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

template <class T>
bool Holds(const FreeMeshFace<T>& face, const std::array<T, 2>& p) {
  const auto& v = face.Vertices;
  const T tolerance = T(-1e-12);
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

template <class T>
bool SharesEdge(const FreeMeshFace<T>& a, const FreeMeshFace<T>& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (a.Edges[i] == b.Edges[j]) return true;
  return false;
}

// The first face of the list that holds p. A walk from the newest face towards p finds one face
// holding it; when p lies on a side or a corner several faces hold it, and the first of them in
// list order is taken, so the start face is the one a scan of the whole list would find.
template <class T>
FreeMeshFace<T>* LocateStartFace(const FreeMeshFaceList<T>& faces, const std::array<T, 2>& p) {
  if (faces.empty()) return nullptr;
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
      if (Side(p, v[i], v[(i + 1) % 3]) < T(-1e-12)) {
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
      if (Holds(*face, p)) return face.get();
    return nullptr;
  }
  std::vector<FreeMeshFace<T>*> holding{found};
  for (std::size_t i = 0; i < holding.size(); ++i)
    for (FreeMeshFace<T>* neighbour : holding[i]->Neighbours)
      if (!Contains(holding, neighbour) && Holds(*neighbour, p)) holding.push_back(neighbour);
  if (holding.size() == 1) return found;
  for (const auto& face : faces)
    if (Contains(holding, face.get())) return face.get();
  return found;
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
  if (start == nullptr) start = LocateStartFace(FaceList, p);
  if (start == nullptr) return false;
  std::vector<FreeMeshFace<T>*> cavity{start};
  for (std::size_t i = 0; i < cavity.size(); ++i)
    for (FreeMeshFace<T>* neighbour : cavity[i]->Neighbours)
      if (!Contains(cavity, neighbour) &&
          neighbour->Circumradius >
              std::hypot(p[0] - neighbour->Circumcentre[0], p[1] - neighbour->Circumcentre[1]))
        cavity.push_back(neighbour);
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
  };
  std::vector<BoundaryEdge> boundary;
  std::vector<FreeMeshFace<T>*> outside;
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
      const auto at = std::find_if(boundary.begin(), boundary.end(),
                                   [edge](const BoundaryEdge& entry) { return entry.Edge == edge; });
      if (at != boundary.end()) {
        boundary.erase(at);
        inside.push_back(edge);
      } else {
        boundary.push_back({edge, edge->Forward});
      }
    }
    Erase(outside, face);
    for (FreeMeshFace<T>* neighbour : face->Neighbours)
      if (!Contains(outside, neighbour)) outside.push_back(neighbour);
    SetFaceAside(face);
  }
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
  for (std::size_t i = 0; i < boundary.size(); ++i) {
    FreeMeshEdge<T>* edge = boundary[i].Edge;
    FreeMeshEdge<T>* spoke = spokes[i];
    // The spoke to the edge's other end: the newest edge that ends there.
    FreeMeshEdge<T>* closing = nullptr;
    for (auto at = EdgeList.rbegin(); at != EdgeList.rend() && closing == nullptr; ++at) {
      Node<T>* end = (*at)->Nodes[1];
      if ((end == edge->Nodes[0] || end == edge->Nodes[1]) && end != spoke->Nodes[1]) closing = at->get();
    }
    if (closing == nullptr) refuse("] con contorno no válido");
    FreeMeshFace<T>* face = TakeFace();
    face->Edges = {spoke, edge, closing, nullptr};
    face->ComputeGeometry();
    for (FreeMeshFace<T>* other : outside)
      if (SharesEdge(*other, *face)) {
        other->Neighbours.push_back(face);
        face->Neighbours.push_back(other);
      }
    outside.push_back(face);
  }
}

template FreeMeshEdge<double>* AreaFree<double>::TakeEdge(int);
template FreeMeshFace<double>* AreaFree<double>::TakeFace();
template void AreaFree<double>::SetFaceAside(FreeMeshFace<double>*);
template bool AreaFree<double>::FindCavity(const std::array<double, 2>&, FreeMeshFace<double>*, int);
template void AreaFree<double>::InsertNode(Node<double>*, int);

}  // namespace talu
