// An area of three or four sides meshed on a structured grid. After its contour check line i is
// side i and the corners c0..c3 stand in contour order: side 0 runs along v = -1 from c0 to c1,
// side 1 along u = 1 from c1 to c2, side 2 along v = 1 from c2 to c3, side 3 along u = -1 from c3
// back to c0. A three-line area has its u = -1 side collapsed into the apex c0 (c3 = c0). A line's
// NormalLeft is set exactly when it runs against the contour (its first point is not its corner).
#pragma once

#include <array>

#include "geometry/Area.h"

namespace talu {

template <class T>
class AreaMapped : public Area<T> {
 public:
  int DivisionsU = Area<T>::UnsetNumber;  // along sides 0 and 2
  int DivisionsV = Area<T>::UnsetNumber;  // along sides 1 and 3
  std::array<Point<T>*, 4> Corners{};     // null until the contour check, then fixed
  // Side i's middle point: that of a three-point line when every line is polynomial.
  std::array<Point<T>*, 4> SidePoints{};
  // How the cells are cut into triangles: -1 along their shorter diagonals; 0 or 1 along the
  // diagonal joining the two corners whose column + row, counted in cells, has that parity. A
  // tetrahedral mapped volume sets it on its faces so that they are cut as its tetrahedra are.
  int DiagonalParity = -1;

  AreaMapped() : Area<T>(AreaMeshMapped) { this->NormalDirect = true; }

  // The structured mesher: divisions, the lines' nodes, then (on the first call only) the grid's
  // nodes and the element node lists; every call assigns the nodes' property values again.
  void MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int order,
                 bool triangles, ProgressCallback callback, int progressId) override;
  // Contour check, line directions, surface class and coordinate plane (the argument is unused).
  void PrepareGeometry(int check) override;
  void ComputePosition(T u, T v, std::vector<T>& point) const override;
  void ComputeAxes(T u, T v, DenseMatrix<T>& axes, const std::vector<T>& point, bool flag) const override;
  // Row 2 of the axes, reversed when the area's own normal is not the parametrisation's.
  void ComputeNormal(T u, T v, std::vector<T>& normal, const std::vector<T>& point, bool flag,
                     int lineIndex) const override;

  // Orders the lines into sides and records the corners and side points, once; in a plane model a
  // clockwise contour is turned counter-clockwise. Raises the discontinuous-contour error.
  void CheckContour();
  void ClassifyCurvature();
  // Runs ClassifyCurvature, then sets CoordinatePlane.
  void FindCoordinatePlane();
  // Refuses a plane area with a corner turning the wrong way or a side point far from its side's
  // middle (element wording for an area standing for an element).
  void CheckDistortion() const;

  // Opposite lines without a count take their partner's count and spacing; DivisionsU and
  // DivisionsV come from lines 0 and 1. check raises the division errors; without it an area whose
  // counts are both known is left alone.
  void TransferDivisions(bool check);
  // Index in Nodes of the node at grid point (column, row) of that order: -1 where no node stands,
  // 0 at the apex of a three-line area. allPoints (triangles) puts a node on every grid point,
  // otherwise a cell's inner points carry none. Reads only the side count and DivisionsU.
  int GridNodeIndex(int column, int row, int order, bool allPoints) const;
  // The lines' own nodes at the grid points of their sides; Nodes must have its final size.
  void TakeBoundaryNodes(int order, bool triangles);
  // One node list per quadrilateral, or per triangle of a cell cut as DiagonalParity says, cells
  // row by row from the bottom. In a plane model an element turning clockwise is refused.
  void MakeElementNodeLists(int order, bool triangles);

 private:
  int SideCount() const { return static_cast<int>(this->Lines.size()); }
  // Sets each line's direction against its corner (the lines may be shared with other areas).
  void OrientLinesToCorners() const;
  // Point of side i at the natural coordinate s along the contour direction of the area.
  void SidePosition(int side, T s, std::vector<T>& out) const;
  // The eight nodes of the quadratic map: corners, then the side middles.
  std::array<std::vector<T>, 8> EightNodes(bool spatial) const;
  void PlanePosition(T u, T v, int first, int second, std::vector<T>& out, bool refuseDistortion) const;
  // The transfinite blend of the four sides less the bilinear one of the corners: it lies on every
  // side, and on a surface that a straight line sweeps along two opposite sides (a cylinder's face).
  void SpatialPosition(T u, T v, std::vector<T>& point) const;
  [[noreturn]] void ThrowDistortion() const;
  [[noreturn]] void ThrowIncompatibleNodes(const Line<T>& line) const;
  // Natural coordinate along the grid of node k of a side line of intervals grid intervals;
  // increasing when the side runs towards growing u or v (sides 0 and 1).
  static T GridCoordinate(const Line<T>& line, bool increasing, int k, int intervals);
  // Natural coordinates of an interior grid point: the crossing of its column and row lines.
  void InteriorNaturals(int column, int row, int order, T& u, T& v) const;
  void AssignPropertyValues(int order, bool triangles);
};

}  // namespace talu
