// Mesh drawing: the picked element, the deformed shape and the element outlines.
#include "graphics/GraphFem.h"

namespace talu {

// Will mark the picked element (or every element when -2).
template <class T>
void GraphFem<T>::DrawPickedElement() {}

// Will draw the deformed shape of the state shown.
template <class T>
void GraphFem<T>::DrawDeformed() {}

// Will draw the outlines of the mesh elements.
template <class T>
void GraphFem<T>::DrawOutlines() {}

template void GraphFem<double>::DrawPickedElement();
template void GraphFem<double>::DrawDeformed();
template void GraphFem<double>::DrawOutlines();

}  // namespace talu
