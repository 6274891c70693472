// What the map drawing shares with the other face drawings: the outward normal of a face.
#pragma once

#include <array>

namespace talu {

template <class T>
class Element;

// Faces of volume elements in this order: tetrahedra (0, 2, 1), (0, 1, 3), (0, 3, 2), (1, 2, 3);
// hexahedra (0, 1, 2, 3), (0, 4, 5, 1), (0, 3, 7, 4), (3, 7, 6, 2), (1, 2, 6, 5), (4, 5, 6, 7).
// The unit normal of face `face` from the undeformed corners, pointing out of an element whose
// corners turn counterclockwise seen from the opposite side; a degenerate face gives the zero
// vector, a plane element only a z component. A hexahedron whose nodes 2 and 3 coincide is taken
// as the tetrahedron with apex 4.
template <class T>
void ComputeFaceNormal(const Element<T>& element, int face, std::array<T, 3>& normal);

}  // namespace talu
