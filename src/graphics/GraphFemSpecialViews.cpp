// The views drawn instead of the model and the overlays over every view.
#include "graphics/GraphFem.h"

namespace talu {

// Will draw the model's title and the label of the state shown.
template <class T>
void GraphFem<T>::DrawTitle(bool) {}

// Will draw the logo overlay.
template <class T>
void GraphFem<T>::DrawLogo() {}

// Will draw the pattern of the stiffness matrix.
template <class T>
void GraphFem<T>::DrawStiffnessMatrix() {}

// Will draw the stresses of the most stressed section.
template <class T>
void GraphFem<T>::DrawSectionStresses() {}

template void GraphFem<double>::DrawTitle(bool);
template void GraphFem<double>::DrawLogo();
template void GraphFem<double>::DrawStiffnessMatrix();
template void GraphFem<double>::DrawSectionStresses();

}  // namespace talu
