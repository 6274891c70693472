// Principal values of a symmetric tensor of order 1 to 3 (stresses, strains), exact for repeated
// values and independent of the tensor's scale: a hydrostatic state gives three equal values and
// stresses in pascals lose nothing to invariants of 1e36.
#pragma once

#include "base/MatrixHelpers.h"

namespace talu {

// The eigenvalues of s (lower-triangular rows), largest first, into the first `order` entries of
// out. Order 3 takes the arc cosine of the deviator's normalised determinant, clamped to [-1, 1],
// for the value that stands apart from the other two, and the other two from the tensor reduced to
// the plane normal to its direction; order 2 is centre plus and minus radius. Other orders write
// nothing.
template <class T>
void ComputePrincipalValues(std::vector<T>& out, const SymmetricMatrix<T>& s);

// The determinant of s of order 1 to 3; 0 for any other order.
template <class T>
T ComputeDeterminantSymmetric(const SymmetricMatrix<T>& s);

}  // namespace talu
