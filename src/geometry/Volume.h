// The abstract design volume: a solid bounded by areas, with the element kind the data gives it and,
// once meshed, references to its nodes. The meshers of the concrete volumes place the nodes; this
// base only holds what every volume keeps.
#pragma once

#include <vector>

#include "geometry/Point.h"
#include "model/ProgressCallback.h"

namespace talu {

template <class T>
class Area;
template <class T>
class Element;

enum VolumeMeshKind : int {
  VolumeMeshCoupling = 0,
  VolumeMeshMapped = 1,
  VolumeMeshGmsh = 3,
};

template <class T>
class Volume {
 public:
  static constexpr int UnsetNumber = Point<T>::UnsetNumber;

  int Number = UnsetNumber;  // negative: the volume's elements are not shown
  int MeshKind;
  int ElementKind = 0;          // 0 none, 14 field, 18 solid
  std::vector<Area<T>*> Areas;  // bounding areas; of a coupling group, the coupled areas
  ::talu::Material<T>* Material = nullptr;
  std::vector<Node<T>*> Nodes;        // owned by the model's node list
  std::vector<Element<T>*> Elements;  // owned by the model's element list
  // Per load state; a state beyond a list's end, or an empty row, carries no such load.
  std::vector<T> TemperatureIncrements;
  std::vector<std::vector<T>> Accelerations;
  std::vector<std::vector<T>> VolumetricLoads;  // force per unit volume, one component per coordinate

  Volume(const Volume&) = delete;
  Volume& operator=(const Volume&) = delete;
  virtual ~Volume() = default;

  // Creates or gathers the volume's nodes into Nodes.
  virtual void MeshNodes(int dofs, int results, int states, int properties, int order, bool tetrahedra,
                         ProgressCallback callback, int progressId) = 0;

 protected:
  explicit Volume(int meshKind) : MeshKind(meshKind) {}
};

}  // namespace talu
