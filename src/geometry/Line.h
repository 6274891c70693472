// The abstract design line: a curve through ordered points, parametrised by the natural coordinate
// ξ from -1 at its first point to 1 at its last, with what the data assigns to it and, once meshed,
// references to its nodes and elements.
#pragma once

#include <memory>
#include <vector>

#include "geometry/Point.h"

namespace talu {

template <class T>
class Area;
template <class T>
class Element;

// The model's list that owns every element from the moment it is made.
template <class T>
using ElementOwnerList = std::vector<std::unique_ptr<Element<T>>>;

enum LineType : int {
  LineTypeCoupling = 0,
  LineTypePolynomial = 1,
  LineTypeArc = 2,
  LineTypeSpline = 3,
};

template <class T>
class Line {
 public:
  static constexpr int UnsetNumber = Point<T>::UnsetNumber;

  // Per load state, up to 50 slots; a point-load slot holds its components then its distance from
  // the start, a distributed-load slot its component lists then the start and end distances.
  using PointLoadList = std::vector<std::vector<std::vector<T>>>;
  using DistributedLoadList = std::vector<std::vector<std::vector<std::vector<T>>>>;

  int Number = UnsetNumber;
  int Type;
  ElementKindCode ElementKind;
  int ElementOrder = 1;  // 1, 2 or 3: 2, 3 or 4 nodes per element
  int Divisions = UnsetNumber;
  int GmshTag = 0;  // its own curve of the Gmsh model, for a line read back from it
  T SpacingRatio = 1;  // last element over first, in ξ
  bool NormalLeft;     // the normal lies to the left of the direction of travel
  bool LoopMark = false;
  bool BoundaryMark = false;
  bool Axisymmetric = false;
  char Selected = 0;  // one of the bar lines the user selected for the diagrams
  ::talu::Material<T>* Material = nullptr;
  std::vector<PropertySet<T>*> PropertySets;  // one constant set, or the values at the start and the end
  std::vector<Point<T>*> Points;
  std::vector<Area<T>*> Areas;  // whose contours hold the line, once per slot, from the model's preparation
  std::vector<T> RequiredPositions;  // ascending, -1 and 1 included when not empty
  std::vector<std::vector<T>> PrescribedValues;
  std::vector<std::vector<char>> PrescribedFlags;
  std::vector<char> PrescribedLocal;
  std::vector<T> TemperatureIncrements;
  std::vector<T> LacksOfFit;
  std::vector<std::vector<T>> Accelerations;
  PointLoadList PointLoadsGlobal;
  PointLoadList PointLoadsLocal;
  DistributedLoadList DistributedLoadsGlobal;
  DistributedLoadList DistributedLoadsLocal;
  std::vector<Node<T>*> Nodes;  // first point to last point
  std::vector<Element<T>*> Elements;
  std::vector<std::vector<Node<T>*>> ElementNodes;  // per element: start, end, interior nodes
  std::vector<std::vector<std::vector<T>>> ElementLoadWork;
  std::vector<T> Naturals;  // ξ of every node, parallel to Nodes
  std::vector<std::vector<T>> ElementLoadPoints;

  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;
  virtual ~Line() = default;

  // Has the line place its nodes with the layout its element kind needs and builds one element per
  // element node list; new nodes and elements go to the model's owner lists. Returns the count.
  virtual int MeshElements(NodeOwnerList<T>& nodes, ElementOwnerList<T>& elements, int states);
  // The end points' nodes are shared through Point::MeshNode; interior nodes are made on the first
  // call only, later calls redo the placement and the nodal property values.
  virtual void MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int order) = 0;
  virtual void ComputePosition(T xi, std::vector<T>& out) const = 0;
  // Length along the curve from ξ = -1 to xi.
  virtual T ComputeLength(T xi) const = 0;
  // Returns the angle of the line's normal (the tangent's angle turned towards NormalLeft's side),
  // not the tangent's.
  virtual T ComputeTangentAngle(T xi) const = 0;
  virtual void ComputeNormal(T xi, std::vector<T>& out) const = 0;
  // Derives what the line's shape needs from its points and refuses points at one place (closer
  // than negligible, the model's negligible length).
  virtual void PrepareGeometry(T /*negligible*/) {}

  // The point is the line's first or last point.
  bool EndsAt(const Point<T>* point) const {
    return !Points.empty() && (Points.front() == point || Points.back() == point);
  }
  // Geometrically straight: two polynomial points; a third, or a spline's inner points, within the
  // model's negligible length of the chord, so that the chord stands for the line in every check of
  // places. Arcs and closed lines (no chord) never are.
  bool IsStraight(T negligible) const;
  // An arc whose start and end radii agree within 0.001 relative.
  bool IsCircularArc() const;

  // The node at xi of a meshed line (the closest interior one), or null.
  ::talu::Node<T>* FindNodeAt(T xi) const;
  // The unit normal at xi: from the normal's angle in the plane, from the contour areas in space.
  void ComputeDirection(T xi, std::vector<T>& out) const;
  // Index in Nodes of local node k (0 start, 1 end, 2 and 3 interior) of element e.
  int GetElementNodeIndex(int element, int local) const;

  // Raises the coincident-points error when points first and second are distinct objects that
  // coincide (PointsCoincide) at the model's negligible length. The same object twice is left
  // alone: the Gmsh import makes such degenerate lines and removes them itself.
  void RefuseCoincidentPoints(std::size_t first, std::size_t second, T negligible) const;
  // Whether the first two points stand exactly at one place: a spring between them joins
  // rotations too.
  bool FirstTwoPointsEqual() const;

  // Natural coordinates of the nodes from Divisions, SpacingRatio and RequiredPositions.
  void PlaceNodesByDivisions(int order, std::vector<T>& out);
  // The element size that Divisions and SpacingRatio give at the finer end (set Divisions only).
  T SizeFromDivisions() const;
  // Node positions from the element sizes wanted at ascending key positions (same unit).
  void PlaceNodesBySizes(const std::vector<T>& positions, const std::vector<T>& sizes, int order,
                         std::vector<T>& out) const;

 protected:
  Line(int type, bool normalLeft) : Type(type), NormalLeft(normalLeft) {}

  int Dimension() const { return Points.empty() ? 0 : static_cast<int>(Points.front()->Coordinates.size()); }
  // At or beyond an end the position is that end point itself, exactly (no curve round-off).
  bool TakeEndPoint(T xi, std::vector<T>& out) const {
    if (xi <= -1) out = Points.at(0)->Coordinates;
    else if (xi >= 1) out = Points.at(Points.size() - 1)->Coordinates;
    else return false;
    return true;
  }
  // Sum of 20 chords over the line's own positions from ξ = -1 to xi.
  T ComputeChordSumLength(T xi) const;
  // Straight distance between two coordinate vectors, over the entries of a.
  static T StraightDistance(const std::vector<T>& a, const std::vector<T>& b);

  [[noreturn]] void ThrowCoincidentPoints(std::size_t first, std::size_t second) const;

  // Steps shared by the node placement of the shaped lines.
  void CheckSizes(const std::vector<Point<T>*>& needed) const;
  ::talu::Node<T>* MakeNode(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, T xi,
                            const std::vector<T>& coordinates);
  // Nodes sized to Naturals with the end points' nodes at both ends (last: the given point).
  void StartNodeList(const Point<T>& last);
  void BuildElementNodes(int order);
  // No set: nothing; one set: its values on every node (re-evaluated at x1 = (ξ + 1)/2 when they
  // follow x1). Returns false when two or more sets are left to the line kind's interpolation.
  bool WriteSingleSetProperties();
  // Two sets: at the vertex nodes, the two-node shape functions of ξ.
  void InterpolateVertexProperties(int order);
};

}  // namespace talu
