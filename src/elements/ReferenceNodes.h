// Natural coordinates of the nodes of every reference element shape, in the node order that the
// shape functions, the meshers' element node lists and the drawing share: corners first
// (counter-clockwise; in hexahedra the face zeta = -1 before zeta = 1), then the edge nodes edge by
// edge (cubic shapes: the third points of every edge, then the two-thirds points), the cubic
// triangle's centroid last. Lines use [-1, 1], triangles and tetrahedra the unit simplex,
// quadrilaterals and hexahedra the square and cube [-1, 1].
#pragma once

#include "elements/Quadrature.h"

namespace talu {

// Entries: 0 to 2 lines of 2, 3, 4 nodes; 3 to 8 plane shapes of 3, 4, 6, 8, 10, 12 nodes; 9 to 12
// solids of 4, 8, 10, 20 nodes; 13 empty; 14 the 32-node hexahedron.
const QuadraturePointRows& ElementReferenceNodes();

}  // namespace talu
