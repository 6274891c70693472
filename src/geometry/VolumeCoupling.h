// One coupling group of areas kept as a volume without shape: its nodes are the distinct nodes of
// its areas, which share the listed degrees of freedom.
#pragma once

#include <vector>

#include "geometry/Volume.h"

namespace talu {

template <class T>
class VolumeCoupling : public Volume<T> {
 public:
  VolumeCoupling() : Volume<T>(VolumeMeshCoupling) {}

  std::vector<int> CoupledDofs;  // positions in each node's degrees of freedom, as the row named them

  // Gathers the areas' nodes once (arguments unused); makes no node.
  void MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int order,
                 bool tetrahedra, ProgressCallback callback, int progressId) override;
  void ComputePosition(T, T, T, std::vector<T>&) const override {}  // a group has no shape
};

}  // namespace talu
