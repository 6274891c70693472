// Geometry drawing: points, design lines, areas, the node marks the pick names, springs.
#include "graphics/GraphFem.h"

namespace talu {

// Will draw the design points.
template <class T>
void GraphFem<T>::DrawPoints() {}

// Will draw the design lines and, through DrawSpring, the spring lines.
template <class T>
void GraphFem<T>::DrawLines() {}

// Will fill the design areas through the tessellator.
template <class T>
void GraphFem<T>::DrawAreas() {}

// Will draw the mark of one node, as the pick pass names it.
template <class T>
void GraphFem<T>::DrawNode(int) {}

// Will draw the spring symbol of a spring line.
template <class T>
void GraphFem<T>::DrawSpring(Line<T>*) {}

template void GraphFem<double>::DrawPoints();
template void GraphFem<double>::DrawLines();
template void GraphFem<double>::DrawAreas();
template void GraphFem<double>::DrawNode(int);
template void GraphFem<double>::DrawSpring(Line<double>*);

}  // namespace talu
