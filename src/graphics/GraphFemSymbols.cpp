// Support and load symbols, reactions and the axes.
#include "graphics/GraphFem.h"

namespace talu {

// Will draw the supports of state 0 and of the state shown.
template <class T>
void GraphFem<T>::DrawSupportsStates() {}

// Will draw the point loads of the states shown.
template <class T>
void GraphFem<T>::DrawLoadsPointsStates() {}

// Will draw the line loads of the states shown.
template <class T>
void GraphFem<T>::DrawLoadsLinesStates() {}

// Will draw the area loads of the states shown.
template <class T>
void GraphFem<T>::DrawLoadsAreasStates() {}

// Will draw the volume loads of the states shown.
template <class T>
void GraphFem<T>::DrawLoadsVolumesStates() {}

// Will draw the gravity loads of the states shown.
template <class T>
void GraphFem<T>::DrawGravityStates() {}

// Will draw the load arrows at nodes.
template <class T>
void GraphFem<T>::DrawLoadsNodesStates() {}

// Will draw the reactions of the states shown.
template <class T>
void GraphFem<T>::DrawReactionsStates() {}

// Will draw the point loads of one state.
template <class T>
void GraphFem<T>::DrawLoadsPoints(int, T) {}

// Will draw the line loads of one state.
template <class T>
void GraphFem<T>::DrawLoadsLines(int, T) {}

// Will draw the area loads of one state.
template <class T>
void GraphFem<T>::DrawLoadsAreas(int, T) {}

// Will draw the volume loads of one state.
template <class T>
void GraphFem<T>::DrawLoadsVolumes(int, T) {}

// Will draw the loads of one point.
template <class T>
void GraphFem<T>::DrawLoadsPoint(Point<T>&, int, T) {}

template void GraphFem<double>::DrawSupportsStates();
template void GraphFem<double>::DrawLoadsPointsStates();
template void GraphFem<double>::DrawLoadsLinesStates();
template void GraphFem<double>::DrawLoadsAreasStates();
template void GraphFem<double>::DrawLoadsVolumesStates();
template void GraphFem<double>::DrawGravityStates();
template void GraphFem<double>::DrawLoadsNodesStates();
template void GraphFem<double>::DrawReactionsStates();
template void GraphFem<double>::DrawLoadsPoints(int, double);
template void GraphFem<double>::DrawLoadsLines(int, double);
template void GraphFem<double>::DrawLoadsAreas(int, double);
template void GraphFem<double>::DrawLoadsVolumes(int, double);
template void GraphFem<double>::DrawLoadsPoint(Point<double>&, int, double);

}  // namespace talu
