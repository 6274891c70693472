// The abstract design area: a surface bounded by lines and parametrised by natural coordinates
// (u, v) in [-1, 1]^2, with what the data gives it and, once meshed, references to its nodes and
// elements. The concrete areas place the nodes and answer the geometric questions; this base holds
// what every area keeps and turns the mesh cells into continuum elements.
//
// Contour form: Lines holds every contour, contour after contour, the outer boundary first. After
// the area's preparation each line's NormalLeft says it is travelled from its last point to its
// first, and LoopMark marks the first line of every further contour (a hole).
#pragma once

#include <memory>
#include <vector>

#include "base/MatrixHelpers.h"
#include "base/ProgressCallback.h"
#include "geometry/Point.h"

namespace talu {

template <class T>
class Line;
template <class T>
class Element;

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
  int GmshTag = UnsetNumber;
  int MeshKind;
  ElementKindCode ElementKind;  // 0 none, 14 field, 15 plane stress, 16 plane strain, 17 axisymmetric
  int ElementOrder = 1;
  int Curvature = 0;         // 0 plane, 1 single, 2 double curvature
  int CoordinatePlane = -1;  // the coordinate (0 x, 1 y, 2 z) constant over a plane area in space
  bool Triangles = false;
  bool NormalDirect = false;  // the parametrisation's normal is the area's own (else reversed)
  bool OnContour = false;     // toggled by every volume the area bounds
  bool IdenticalElements = false;  // elements alike: their matrices are computed once and shared
  bool PolynomialLines = true;     // every line is polynomial
  bool ElementByNodes = false;     // the area stands for one finite element given by its nodes
  T Size = Point<T>::UnsetSize;    // mesh size, or none
  bool CollectEdgePositions = false;  // loads may give distances along its sides
  ::talu::Material<T>* Material = nullptr;
  std::vector<PropertySet<T>*> PropertySets;
  std::vector<Line<T>*> Lines;  // the contours; of a coupling group, the coupled lines
  std::vector<std::vector<T>> PrescribedValues;  // per load state
  std::vector<std::vector<char>> PrescribedFlags;
  std::vector<char> PrescribedLocal;
  // Per load state; a state beyond a list's end, an empty row or a 0 carries no such load.
  std::vector<std::vector<T>> Accelerations;
  std::vector<T> TemperatureIncrements;
  std::vector<T> AngularVelocities;
  std::vector<std::vector<T>> VolumetricLoads;  // force per unit volume, one component per coordinate
  std::vector<T> HydrostaticLoads;              // pressure per unit of the global y
  // Surface loads: the components, then, of a partial load, the distances d1 d2 along line 0 (from
  // its start, from its end) and d3 d4 along line 1.
  std::vector<std::vector<T>> GlobalLoads;
  std::vector<std::vector<T>> LocalLoads;
  std::vector<std::vector<T>> CircumferentialLoads;  // pc, then the axis direction
  std::vector<Node<T>*> Nodes;                // owned by the model's node list
  std::vector<Element<T>*> Elements;          // in mesh-cell order, owned by the model's element list
  std::vector<std::vector<Node<T>*>> ElementNodes;  // per mesh cell, in the element's node order
  // Per load state and mesh cell, node after node: minus the nodal forces of the cell's share of
  // the state's global or local surface load; empty for a cell the load does not reach.
  std::vector<std::vector<std::vector<T>>> ElementLoadWork;

  Area(const Area&) = delete;
  Area& operator=(const Area&) = delete;
  virtual ~Area() = default;

  // Has the subclass place the nodes, then makes one continuum element of the area's kind per mesh
  // cell; new nodes and elements go to the model's owner lists. Progress is told in plane models.
  void MeshElements(NodeOwnerList<T>& nodes, std::vector<std::unique_ptr<Element<T>>>& elements, int states,
                    ProgressCallback callback, int progressId);
  // Creates or gathers the area's nodes into Nodes and ElementNodes, with their property values.
  virtual void MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int order,
                         bool triangles, ProgressCallback callback, int progressId) = 0;
  // Settles the contour form of the lines once they are given; check asks for the contour errors.
  virtual void PrepareGeometry(int /*check*/) {}
  virtual void ComputePosition(T u, T v, std::vector<T>& point) const = 0;
  // Rows: the two tangent directions and the normal direction at (u, v), or at point when given.
  virtual void ComputeAxes(T u, T v, DenseMatrix<T>& axes, const std::vector<T>& point, bool flag) const = 0;
  // The unit normal at (u, v), or at point when one is given; lineIndex names the contour line the
  // point lies on (-1 none).
  virtual void ComputeNormal(T u, T v, std::vector<T>& normal, const std::vector<T>& point, bool flag,
                             int lineIndex) const = 0;

  // Contour form for the plane: lines put into contour order, the outer boundary counter-clockwise
  // first and the holes clockwise after it. OrientContours leaves what it cannot put right;
  // CheckFreeContours refuses a hole inside a hole or a contour outside the outer boundary.
  void OrientContours();
  void CheckFreeContours();
  // Every vertex of the lines [vertexFirst, vertexEnd) lies inside the closed chain [chainFirst,
  // chainEnd) of Lines.
  bool ContourEnclosesVertices(int chainFirst, int chainEnd, int vertexFirst, int vertexEnd) const;
  // Refuses the first element whose map folds or turns inside out (ElementFinite::Folds): "Error
  // en datos: Elemento con demasiada distorsión en área [n]", carrying the element. A side node
  // pushed near a corner folds the element there while the Jacobian can stay positive at every
  // point where the stiffness is integrated. Areas in space, of shared matrices or without
  // continuum elements pass.
  void CheckElementDistortion() const;

 protected:
  explicit Area(int meshKind) : MeshKind(meshKind) {}

  // Coordinates of the model: those of the first point of the first line (0 without one).
  int Dimension() const;
};

}  // namespace talu
