// Deformed bar markers.
#include "graphics/GraphFem.h"

namespace talu {

// Will mark the zero-moment points and the largest deflection of the deformed frame bars.
template <class T>
void GraphFem<T>::DrawDeformedBarMarkers() {}

template void GraphFem<double>::DrawDeformedBarMarkers();

}  // namespace talu
