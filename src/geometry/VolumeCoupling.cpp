/*
 * Takes a coupling group's nodes from its areas; once the list holds any, further meshing calls
 * leave it unchanged.
 */
#include "geometry/VolumeCoupling.h"

#include "geometry/Area.h"
#include "geometry/CouplingNodes.h"

namespace talu {

template <class T>
void VolumeCoupling<T>::MeshNodes(NodeOwnerList<T>&, int, int, int, int, int, bool, ProgressCallback, int) {
  if (!this->Nodes.empty()) return;
  GatherDistinctNodes(this->Areas, this->Nodes);
}

template class VolumeCoupling<double>;

}  // namespace talu
