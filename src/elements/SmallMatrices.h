// Dense helpers of the continuum elements: determinants and inverses of orders 1 to 3, products,
// and the two element kernels K += f B^T D B and B^T (D e0).
#pragma once

#include <array>
#include <cmath>

#include "base/MatrixHelpers.h"

namespace talu {

// A square matrix of order 1 to 3 held in fixed storage, for the Jacobians of the integration
// loops.
template <class T>
struct SmallSquare {
  int Order = 0;
  std::array<std::array<T, 3>, 3> A{};

  T Determinant() const;
  // False when the matrix is singular: its determinant is no more than 1e-12 times the product of
  // the lengths of its rows (the bound it reaches for orthogonal rows). The inverse is then zero.
  bool Invert(SmallSquare& inverse) const;
  bool IsSingular() const;
};

// The determinant of a full matrix of order 1, 2 or 3; 0 for any other order.
template <class T>
T ComputeDeterminant(const DenseMatrix<T>& a);
// out := the inverse of a (order 1 to 3), resized to n x n. Returns false, with out all zero, when
// a is singular in the sense of SmallSquare::Invert or of another order.
template <class T>
bool InvertMatrix(DenseMatrix<T>& out, const DenseMatrix<T>& a);
// c := a b, resized to the rows of a by the columns of b (the length of b's first row).
template <class T>
void MultiplyMatrices(DenseMatrix<T>& c, const DenseMatrix<T>& a, const DenseMatrix<T>& b);

// k += factor B^T D B over the lower triangle of k (of order the columns of B), D symmetric in
// lower-triangular rows of order the rows of B; work receives D B and is resized only when its
// shape differs, so a caller that keeps it allocates nothing per point.
template <class T>
void AddScaledTransformSymmetric(SymmetricMatrix<T>& k, const SymmetricMatrix<T>& d, const DenseMatrix<T>& b, T factor,
                                 DenseMatrix<T>& work);
// out := B^T (D e0), resized to the columns of B (all zero when B has no rows).
template <class T>
void ComputeInitialStrainForces(std::vector<T>& out, const std::vector<T>& e0, const SymmetricMatrix<T>& d,
                                const DenseMatrix<T>& b);

}  // namespace talu
