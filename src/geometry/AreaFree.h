// A plane area of one outer contour and any number of holes, meshed without a structured grid.
// Its preparation derives the contour form from the order of its lines: each line that does not
// join the one before starts a further contour (LoopMark), and each line's NormalLeft says it is
// travelled from its last point to its first.
#pragma once

#include "geometry/Area.h"

namespace talu {

template <class T>
class AreaFree : public Area<T> {
 public:
  bool Refine;  // interior nodes are inserted by the sizes

  explicit AreaFree(bool refine) : Area<T>(AreaMeshFree), Refine(refine) { this->NormalDirect = true; }

  // Free areas are not meshed yet: meshing one is refused with a message.
  void MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int order,
                 bool triangles, ProgressCallback callback, int progressId) override;
  // Sets the lines' contour flags from their order; with check non-zero raises the contour errors.
  void PrepareGeometry(int check) override;
  // The mean of the lines' middle points, x and y only, whatever (u, v).
  void ComputePosition(T u, T v, std::vector<T>& point) const override;
  void ComputeAxes(T, T, DenseMatrix<T>&, const std::vector<T>&, bool) const override {}
  void ComputeNormal(T, T, std::vector<T>&, const std::vector<T>&, bool, int) const override {}
};

}  // namespace talu
