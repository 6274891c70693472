// A plane area of one outer contour and any number of holes, meshed without a structured grid.
// Its preparation derives the contour form from the order of its lines: each line that does not
// join the one before starts a further contour (LoopMark), and each line's NormalLeft says it is
// travelled from its last point to its first.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "geometry/Area.h"
#include "mesh/FreeMeshFaceRanking.h"
#include "mesh/FreeMeshRecords.h"

namespace talu {

template <class T>
class AreaFree : public Area<T> {
 public:
  bool Refine;  // interior nodes are inserted by the sizes

  explicit AreaFree(bool refine) : Area<T>(AreaMeshFree), Refine(refine) { this->NormalDirect = true; }

  // Triangulates the contour nodes, refines to the sizes and finishes the mesh (Nodes, ElementNodes).
  void MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int order,
                 bool triangles, ProgressCallback callback, int progressId) override;
  // Sets the lines' contour flags from their order; with check non-zero raises the contour errors.
  void PrepareGeometry(int check) override;
  // The mean of the lines' middle points, x and y only, whatever (u, v).
  void ComputePosition(T u, T v, std::vector<T>& point) const override;
  void ComputeAxes(T, T, DenseMatrix<T>&, const std::vector<T>&, bool) const override {}
  void ComputeNormal(T, T, std::vector<T>&, const std::vector<T>&, bool, int) const override {}

  // The triangulation while the area is meshed; empty between meshings.
  std::vector<Node<T>*> NodeList;  // insertion order: contour nodes in contour order, then the rest
  FreeMeshEdgeList<T> EdgeList;
  FreeMeshFaceList<T> FaceList;
  std::vector<Node<T>*> InnerContourStarts;  // the first node of every hole in contour order
  std::vector<FreeMeshFace<T>*> Cavity;      // the faces the node being inserted replaces
  FreeMeshEdgeList<T> SpareEdges;            // records out of the triangulation, reused first
  FreeMeshFaceList<T> SpareFaces;
  // The faces of FaceList in its order, but for those added since the last choice of a face to
  // refine, which stand at its back; it lasts while refinement goes on.
  FreeMeshFaceRanking<T> Ranking;
  NodeOwnerList<T> MadeNodes;  // the nodes the mesher made, until the mesh hands them to the model
  // The power of two at or below the larger side of the contour's bounding box, set as the
  // triangulation starts: the mesher's tolerances are relative to it, and lengths are measured in it
  // where a function's rounding is not exact under scaling, so that an area meshes alike at every
  // scale.
  T Extent = 1;

  // The faces whose circumcircle strictly holds p, grown from start (or from the face holding p
  // when start is null) without crossing to faces p cannot see; false, leaving Cavity as it was, when
  // no face holds p or fewer than minimum faces join.
  bool FindCavity(const std::array<T, 2>& p, FreeMeshFace<T>* start, int minimum);
  // Replaces the faces of Cavity that node sees by a fan round it and appends it to NodeList.
  void InsertNode(Node<T>* node, int order);
  // A new edge or face record, reused from the spares first, appended to its list.
  FreeMeshEdge<T>* TakeEdge(int order);
  FreeMeshFace<T>* TakeFace();
  // Takes the face out of its neighbours' lists and sets it aside for reuse.
  void SetFaceAside(FreeMeshFace<T>* face);
  // A two-coordinate node at (x, y), owned by MadeNodes.
  Node<T>* MakeNode(const FreeMeshArguments& arguments, T x, T y);
  // "Mallando nodos área n (count)" after a node joins NodeList.
  void ReportMeshingProgress(const FreeMeshArguments& arguments) const;
  // The triangulation helpers: the outside test of a face whose vertices are all in NodeList; the
  // next face to refine, its cavity left in Cavity; the release of the records and working lists.
  bool IsFaceOutside(const FreeMeshFace<T>& face) const;
  // The places of the nodes in NodeList and of the inner contours' starts among them, asked once
  // for the outside test of every face.
  struct NodeRanks {
    std::unordered_map<const Node<T>*, std::size_t> Rank;
    std::vector<std::size_t> HoleStarts;  // ascending
  };
  NodeRanks RankNodes() const;
  bool IsFaceOutside(const FreeMeshFace<T>& face, const NodeRanks& ranks) const;
  bool SelectFaceToRefine(FreeMeshFace<T>*& face);
  // The size the face's corners ask for: the geometric mean of their sizes.
  T CornerSize(const FreeMeshFace<T>& face) const;
  // The neighbouring triangle that the triangle face merges with into the squarest quadrangle, with
  // the shared edge's slot in each; true when the larger angle at the shared edge's ends is acceptable.
  bool FindQuadrangleMerge(const FreeMeshFace<T>& face, FreeMeshFace<T>*& neighbour, int& faceEdge,
                           int& neighbourEdge) const;
  void ReleaseTriangulation();
  // The end of a meshing, also of one that finds the mesh made: one property set's values on every
  // node of Nodes, and the closing progress text "Mallados nodos área n (count)".
  void CloseMeshing(const FreeMeshArguments& arguments);
  // From the refined triangulation to Nodes and ElementNodes: smoothing, quadrangles, higher-order
  // nodes, node lists, release of the triangulation and the closing progress text.
  void FinishFreeMesh(const FreeMeshArguments& arguments);
};

}  // namespace talu
