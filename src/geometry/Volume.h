// The abstract design volume: a solid bounded by areas and parametrised by natural coordinates
// (u, v, w), with what the data gives it and, once meshed, references to its nodes and elements.
// The concrete volumes place the nodes; this base holds what every volume keeps and turns the mesh
// cells into three-dimensional continuum elements.
#pragma once

#include <memory>
#include <vector>

#include "base/ProgressCallback.h"
#include "geometry/Point.h"

namespace talu {

template <class T>
class Area;
template <class T>
class Element;

enum VolumeMeshKind : int {
  VolumeMeshCoupling = 0,
  VolumeMeshMapped = 1,
  VolumeMeshFree = 2,
  VolumeMeshGmsh = 3,
};

template <class T>
class Volume {
 public:
  static constexpr int UnsetNumber = Point<T>::UnsetNumber;

  int Number = UnsetNumber;  // negative: the volume's elements are not shown
  int MeshKind;
  ElementKindCode ElementKind;  // 0 none, 14 field, 18 solid
  int ElementOrder = 1;
  bool Tetrahedra = false;         // a mapped cell becomes five tetrahedra
  bool IdenticalElements = false;  // elements alike: their matrices are computed once and shared
  ::talu::Material<T>* Material = nullptr;
  std::vector<PropertySet<T>*> PropertySets;
  std::vector<Area<T>*> Areas;  // bounding areas; of a coupling group, the coupled areas
  // Per load state; a state beyond a list's end, or an empty row, carries no such load.
  std::vector<T> TemperatureIncrements;
  std::vector<std::vector<T>> Accelerations;
  std::vector<std::vector<T>> VolumetricLoads;  // force per unit volume, one component per coordinate
  std::vector<Node<T>*> Nodes;                  // owned by the model's node list
  std::vector<Element<T>*> Elements;            // in mesh-cell order, owned by the model's element list
  std::vector<std::vector<Node<T>*>> ElementNodes;  // per mesh cell, in the element's node order
  std::vector<std::vector<unsigned char>> ElementFaces;  // per mesh cell, 1 for a face that is drawn

  Volume(const Volume&) = delete;
  Volume& operator=(const Volume&) = delete;
  virtual ~Volume() = default;

  // Has the subclass place the nodes, then makes one solid or field element per mesh cell; new
  // nodes and elements go to the model's owner lists.
  void MeshElements(NodeOwnerList<T>& nodes, std::vector<std::unique_ptr<Element<T>>>& elements, int states,
                    ProgressCallback callback, int progressId);
  // Creates or gathers the volume's nodes into Nodes and ElementNodes.
  virtual void MeshNodes(NodeOwnerList<T>& nodes, int dofs, int results, int states, int properties, int order,
                         bool tetrahedra, ProgressCallback callback, int progressId) = 0;
  // The volume's check and preparation once its areas are set.
  virtual void PrepareGeometry(int /*flag*/) {}
  virtual void ComputePosition(T u, T v, T w, std::vector<T>& point) const = 0;

 protected:
  explicit Volume(int meshKind) : MeshKind(meshKind) {}
};

}  // namespace talu
