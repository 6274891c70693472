/*
 * Fills an area's node list once with its lines' distinct nodes; a list that already holds nodes
 * stays untouched.
 */
#include "geometry/AreaCoupling.h"

#include "geometry/CouplingNodes.h"
#include "geometry/Line.h"

namespace talu {

template <class T>
void AreaCoupling<T>::MeshNodes(NodeOwnerList<T>&, int, int, int, int, int, bool, ProgressCallback, int) {
  if (!this->Nodes.empty()) return;
  GatherDistinctNodes(this->Lines, this->Nodes);
}

template class AreaCoupling<double>;

}  // namespace talu
