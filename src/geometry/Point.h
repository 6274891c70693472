// A design point: where lines meet, what the data gives it, and the one mesh node it owns a
// reference to once meshed.
#pragma once

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/Node.h"
#include "model/ElementKindCode.h"

namespace talu {

template <class T>
class Material;
template <class T>
class PropertySet;
template <class T>
class ElementMatrixMass;

// The model's list that owns every node from the moment it is made; entities keep plain pointers.
template <class T>
using NodeOwnerList = std::vector<std::unique_ptr<Node<T>>>;

template <class T>
class Point {
 public:
  static constexpr int UnsetNumber = 0x3fffffff;  // an integer the data did not give
  static constexpr T UnsetSize = DBL_MAX / 2;     // a size the data did not give

  static bool IsUnsetSize(T size) { return std::fabs(size - UnsetSize) <= 2.220446049250313e-16; }

  int Number = UnsetNumber;
  ElementKindCode ElementKind;  // 0 none, 1 point mass
  T Size = UnsetSize;
  bool Construction = false;    // inner point of a Gmsh spline: no vertex, needs no mesh size
  bool PinnedRotation = false;  // reached by pinned bar ends only
  bool IsArcCentre = false;     // only the centre of a circle curve of the imported Gmsh model
  ::talu::Material<T>* Material = nullptr;
  ::talu::PropertySet<T>* PropertySet = nullptr;
  std::vector<T> Coordinates;
  // Per load state.
  std::vector<std::vector<T>> PrescribedValues;
  std::vector<std::vector<char>> PrescribedFlags;
  std::vector<std::vector<T>> PrescribedLocal;
  std::vector<std::vector<T>> Loads;
  std::vector<std::vector<T>> Accelerations;
  ::talu::Node<T>* Node = nullptr;          // owned by the model's node list
  ElementMatrixMass<T>* Element = nullptr;  // owned by the model's element list

  virtual ~Point() = default;

  // Makes the point's node on the first call (appending it to nodes) and refreshes its property
  // values from the point's property set on every call.
  virtual void MeshNode(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties);
};

// True when a and b denote the same place: the sum of the absolute coordinate differences is below
// the model's negligible length (Fem::NegligibleLength). The entry count of a decides between two
// and three coordinates.
template <class T>
bool PointsCoincide(const std::vector<T>& a, const std::vector<T>& b, T negligible);

}  // namespace talu
