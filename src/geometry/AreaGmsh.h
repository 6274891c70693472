// An area whose surface belongs to the Gmsh model and whose mesh Gmsh makes: it places no nodes
// itself. It settles the travel of its boundary lines from their order, hands its one property
// set to the nodes Gmsh gave it, and answers its position, axes and normal through the surface
// queries of the model's Gmsh holder, with the orientation of the Gmsh surface.
#pragma once

#include "geometry/Area.h"
#include "geometry/GeometryGmsh.h"

namespace talu {

template <class T>
class AreaGmsh : public Area<T> {
 public:
  GeometryGmsh<T>* Gmsh;  // the model's holder; not owned

  explicit AreaGmsh(GeometryGmsh<T>* gmsh) : Area<T>(AreaMeshGmsh), Gmsh(gmsh) { this->NormalDirect = true; }

  // With exactly one property set, every node of every mesh cell takes its values.
  void MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int order,
                 bool triangles, ProgressCallback callback, int progressId) override;
  // NormalLeft and LoopMark of the lines from their order; in the plane a contour of two lines
  // takes its direction from their bulge (with check, also when one of them is straight), and
  // the holes run against the outer contour.
  void PrepareGeometry(int check) override;
  // The area answers its corner (-1, -1), the surface point at parameters (0, 0), and its centre,
  // the mean of its lines' middle points put onto the surface; elsewhere point is left as it was.
  void ComputePosition(T u, T v, std::vector<T>& point) const override;
  // Rows: the two surface derivatives, each of unit length, and their cross product, turned to
  // the side of the surface normal.
  void ComputeAxes(T u, T v, DenseMatrix<T>& axes, const std::vector<T>& point, bool onSurface) const override;
  // The surface normal; near the end of contour line lineIndex (u its natural coordinate) a
  // normal that turns sharply there is followed from the line's side.
  void ComputeNormal(T u, T v, std::vector<T>& normal, const std::vector<T>& point, bool onSurface,
                     int lineIndex) const override;

 private:
  // The surface normal at the point of line `line` at natural coordinate xi.
  std::vector<T> NormalOnLine(const Line<T>& line, T xi, bool onSurface) const;
  void SettleTwoLineContour(std::size_t first, bool check);
};

}  // namespace talu
