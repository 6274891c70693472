// Result maps, legend and bar diagrams.
#include "graphics/GraphFem.h"

namespace talu {

// Will give the current map's value at one node of an element; 0 while no map is drawn.
template <class T>
T GraphFem<T>::ComputeMapValue(int, int, int) {
  return 0;
}

// Will draw one element, plain or with the current map.
template <class T>
void GraphFem<T>::DrawElement(int) {}

// Will draw the colour bar, the diagram titles and the scale rulers.
template <class T>
void GraphFem<T>::DrawLegend() {}

// Will label the picked node and draw the result profile.
template <class T>
void GraphFem<T>::DrawMap() {}

template double GraphFem<double>::ComputeMapValue(int, int, int);
template void GraphFem<double>::DrawElement(int);
template void GraphFem<double>::DrawLegend();
template void GraphFem<double>::DrawMap();

}  // namespace talu
