// The Jacobian of the isoparametric map of a continuum element and the shape-function derivatives
// in global coordinates. Node coordinates are passed as one pointer per node to the node's
// coordinate list; a plane computation reads the first two values, a solid one the first three.
#pragma once

#include "base/MatrixHelpers.h"

namespace talu {

template <class T>
using NodeCoordinateList = std::vector<const std::vector<T>*>;

// J[i][j] = sum over nodes k of dN[i][k] times coordinate j of node k; J is sized by the caller.
template <class T>
void ComputeJacobianMatrix(DenseMatrix<T>& J, const DenseMatrix<T>& dN, const NodeCoordinateList<T>& x);

// The determinant of the 2 x 2 (areas) or 3 x 3 (volumes) Jacobian at the natural point, for as
// many nodes as x holds. A singular map counts as 0 (SmallSquare::IsSingular): a determinant
// below that bound is rounding, not size.
template <class T>
T ComputeJacobianDeterminantArea(T xi, T eta, const NodeCoordinateList<T>& x);
template <class T>
T ComputeJacobianDeterminantVolume(T xi, T eta, T zeta, const NodeCoordinateList<T>& x);

// G := dN/dx, dN/dy (and dN/dz) at the natural point, G sized by the caller to 2 (3) rows of the
// node count. Returns the Jacobian determinant there; at a singular map it returns 0 and G holds
// zeros.
template <class T>
T ComputeShapeDerivativesGlobalArea(T xi, T eta, const NodeCoordinateList<T>& x, DenseMatrix<T>& G);
template <class T>
T ComputeShapeDerivativesGlobalVolume(T xi, T eta, T zeta, const NodeCoordinateList<T>& x, DenseMatrix<T>& G);

}  // namespace talu
