// One coupling group of lines kept as an area without shape: its nodes are the distinct nodes of
// its lines, which share the listed degrees of freedom.
#pragma once

#include <vector>

#include "geometry/Area.h"

namespace talu {

template <class T>
class AreaCoupling : public Area<T> {
 public:
  AreaCoupling() : Area<T>(AreaMeshCoupling) {}

  std::vector<int> CoupledDofs;  // positions in each node's degrees of freedom, as the row named them

  // Gathers the lines' nodes once (arguments unused); makes no node.
  void MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int order,
                 bool triangles, ProgressCallback callback, int progressId) override;
  // A group has no shape.
  void ComputePosition(T, T, std::vector<T>&) const override {}
  void ComputeAxes(T, T, DenseMatrix<T>&, const std::vector<T>&, bool) const override {}
  void ComputeNormal(T, T, std::vector<T>&, const std::vector<T>&, bool, int) const override {}
};

}  // namespace talu
