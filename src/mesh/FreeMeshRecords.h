// The records of the free mesher's triangulation: one per edge and one per face, owned by the
// area's working lists. A record keeps an iterator to its own entry, so it is unlinked, moved within
// its list or set aside for reuse (spliced into the spare list) in constant time.
#pragma once

#include <array>
#include <list>
#include <memory>
#include <vector>

#include "base/ProgressCallback.h"
#include "geometry/Node.h"

namespace talu {

template <class T>
struct FreeMeshEdge;
template <class T>
struct FreeMeshFace;

// Owning lists: a record lives in exactly one of EdgeList/SpareEdges (FaceList/SpareFaces); moving it
// between them is a splice, destroying it an erase.
template <class T>
using FreeMeshEdgeList = std::list<std::unique_ptr<FreeMeshEdge<T>>>;
template <class T>
using FreeMeshFaceList = std::list<std::unique_ptr<FreeMeshFace<T>>>;

template <class T>
struct FreeMeshEdge {
  // End nodes 0 and 1, then the interior nodes of quadratic and cubic meshes from 0 towards 1.
  std::vector<Node<T>*> Nodes;
  T Length = 0;         // in the x-y plane
  bool Forward = true;  // the face oriented last runs along it from Nodes[0] to Nodes[1]
  bool OnContour = false;  // an element of a contour line: never crossed, never split
  bool InUse = true;       // mark of the final sweep of edges left without a face
  // Scratch of a node insertion: 1 + the edge's place in one of its working lists; 0 otherwise.
  std::size_t Slot = 0;
  typename FreeMeshEdgeList<T>::iterator Position;

  void ComputeLength();
};

template <class T>
struct FreeMeshFace {
  std::array<FreeMeshEdge<T>*, 4> Edges{};  // cyclic order; the fourth only for a quadrangle
  Node<T>* CentreNode = nullptr;            // the interior node of a cubic triangle
  T Circumradius = 0;
  T SizeRatio = 0;  // 0 until evaluated
  std::array<Node<T>*, 3> Vertices{};  // A, B, C counter-clockwise
  std::array<T, 2> Centroid{};
  std::array<T, 2> Circumcentre{};
  std::vector<FreeMeshFace*> Neighbours;  // the faces sharing an edge with this one (symmetric)
  // Marks of one cavity search or insertion, clear between them: the face is in the cavity (being
  // replaced, during an insertion); it is listed among the faces next to the cavity.
  bool InCavity = false;
  bool BesideCavity = false;
  typename FreeMeshFaceList<T>::iterator Position;
  int RankEntry = -1;  // its entry in the area's ranking by SizeRatio, -1 while it has none

  // Vertices, centroid, circumcentre and circumradius from the edges' end nodes; sides shorter
  // than a small part of extent (the area's size) make a point.
  void ComputeGeometry(T extent);
  // Sets every edge's Forward so that the edges chain in cyclic order.
  void OrientEdges();
};

// The meshing arguments of a free area, as the area's MeshNodes received them.
struct FreeMeshArguments {
  int Dofs = 0;
  int Results = 0;
  int States = 0;
  int Properties = 0;
  int Order = 1;
  bool Triangles = false;
  ProgressCallback Callback = nullptr;
  int ProgressId = 0;
};

}  // namespace talu
