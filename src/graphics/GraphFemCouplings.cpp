// Couplings and bar sections.
#include "graphics/GraphFem.h"

namespace talu {

// Will draw the coupling groups and the bar cross-sections.
template <class T>
void GraphFem<T>::DrawCouplings() {}

template void GraphFem<double>::DrawCouplings();

}  // namespace talu
