// A volume of the Gmsh model, bounded by the Gmsh areas of its surfaces; Gmsh makes its mesh, so
// it places no nodes itself.
#pragma once

#include "geometry/GeometryGmsh.h"
#include "geometry/Volume.h"

namespace talu {

template <class T>
class VolumeGmsh : public Volume<T> {
 public:
  GeometryGmsh<T>* Gmsh;  // the model's holder; not owned

  explicit VolumeGmsh(GeometryGmsh<T>* gmsh) : Volume<T>(VolumeMeshGmsh), Gmsh(gmsh) {}

  // The mesh import of Gmsh gives the volume its nodes and cells.
  void MeshNodes(NodeOwnerList<T>&, int, int, int, int, int, bool, ProgressCallback, int) override {}
  // Each area's NormalDirect: its normal at its centre agrees with its axes there.
  void PrepareGeometry(int flag) override;
  // The mean of the areas' centres, whatever (u, v, w); the origin for a volume without areas.
  void ComputePosition(T u, T v, T w, std::vector<T>& point) const override;
};

}  // namespace talu
