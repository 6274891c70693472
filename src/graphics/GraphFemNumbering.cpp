// Numbering labels.
#include "graphics/GraphFem.h"

namespace talu {

// Will draw the numbers of the entities the numbering selector picks.
template <class T>
void GraphFem<T>::DrawNumbering() {}

template void GraphFem<double>::DrawNumbering();

}  // namespace talu
