// Shaded element faces.
#include "graphics/GraphFem.h"

namespace talu {

// Will draw the shaded faces of the elements.
template <class T>
void GraphFem<T>::DrawShadedFaces() {}

template void GraphFem<double>::DrawShadedFaces();

}  // namespace talu
