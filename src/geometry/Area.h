// The abstract design area: a surface bounded by lines, with the element kind the data gives it and,
// once meshed, references to its nodes and the node lists of its mesh cells. The meshers of the
// concrete areas place the nodes; this base only holds what every area keeps.
#pragma once

#include <vector>

#include "geometry/Point.h"
#include "model/ProgressCallback.h"

namespace talu {

template <class T>
class Line;

enum AreaMeshKind : int {
  AreaMeshCoupling = 0,
  AreaMeshMapped = 1,
  AreaMeshFree = 2,
  AreaMeshGmsh = 3,
};

template <class T>
class Area {
 public:
  static constexpr int UnsetNumber = Point<T>::UnsetNumber;

  int Number = UnsetNumber;  // negative: the area's elements are not shown
  int MeshKind;
  int ElementKind = 0;  // 0 none, 14 field, 15 plane stress, 16 plane strain, 17 axisymmetric
  T MeshSize = Point<T>::UnsetSize;  // element size the data gives, or none
  bool OnContour = false;
  std::vector<Line<T>*> Lines;  // boundary lines; of a coupling group, the coupled lines
  std::vector<Node<T>*> Nodes;  // owned by the model's node list
  std::vector<std::vector<Node<T>*>> ElementNodes;  // per mesh cell, in the element's node order
  std::vector<std::vector<T>> Accelerations;         // per load state

  Area(const Area&) = delete;
  Area& operator=(const Area&) = delete;
  virtual ~Area() = default;

  // Creates or gathers the area's nodes into Nodes and ElementNodes.
  virtual void MeshNodes(int dofs, int results, int states, int properties, int order, bool triangles,
                         ProgressCallback callback, int progressId) = 0;
  // The unit normal at (u, v), or at point when one is given; lineIndex -1 names no contour line.
  virtual void ComputeNormal(T u, T v, std::vector<T>& normal, const std::vector<T>& point, bool flag,
                             int lineIndex) const = 0;

 protected:
  explicit Area(int meshKind) : MeshKind(meshKind) {}
};

}  // namespace talu
