#include "graphics/GraphFem.h"

#include "model/Fem.h"

namespace talu {

template <class T>
bool GraphFem<T>::ComputeExtents() {
  return Fem == nullptr;
}

template <class T>
void GraphFem<T>::ComputeDeformationScale() {}

template bool GraphFem<double>::ComputeExtents();
template void GraphFem<double>::ComputeDeformationScale();

}  // namespace talu
