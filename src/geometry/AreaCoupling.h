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
  void MeshNodes(int dofs, int results, int states, int properties, int order, bool triangles,
                 ProgressCallback callback, int progressId) override;
  void ComputeNormal(T, T, std::vector<T>&, const std::vector<T>&, bool, int) const override {}  // a group has no normal
};

}  // namespace talu
