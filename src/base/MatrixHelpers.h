// Small linear algebra on the program's own matrix layouts. Every routine resizes its result and
// then overwrites it; the result must be a different object from every input. All indexing is
// checked: an input shorter than a routine needs raises std::out_of_range, leaving the result
// partly written.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace talu {

// Full rows, each its own list; rows need not have equal lengths.
template <class T>
using DenseMatrix = std::vector<std::vector<T>>;

// Symmetric matrix of order n as its lower triangle: row i holds columns 0 .. i. The value at
// (i, j) with j > i is read from row j, column i.
template <class T>
using SymmetricMatrix = std::vector<std::vector<T>>;

template <class T>
SymmetricMatrix<T> InitSymmetricMatrix(int order);
// Values already present keep their places; new ones are 0.
template <class T>
void ResizeSymmetricMatrix(SymmetricMatrix<T>& matrix, int order);
template <class T>
void ResizeMatrix(DenseMatrix<T>& matrix, int rows, int columns);

// matrix = factor * v * v^T (a spring's k d d^T).
template <class T>
void SetScaledOuterProduct(SymmetricMatrix<T>& matrix, T factor, const std::vector<T>& v);

template <class T>
void MultiplySymmetric(std::vector<T>& result, const SymmetricMatrix<T>& matrix, const std::vector<T>& x);
// One value per row of the matrix, each summed over the length of its row.
template <class T>
void MultiplyMatrixVector(std::vector<T>& result, const DenseMatrix<T>& matrix, const std::vector<T>& x);
// As many values as the first row has columns, summed over the rows.
template <class T>
void MultiplyTransposedMatrixVector(std::vector<T>& result, const DenseMatrix<T>& matrix, const std::vector<T>& x);

// result = T^T K T, with K of order m and the transformation m x n (n from its first row).
template <class T>
void TransformSymmetric(SymmetricMatrix<T>& result, const SymmetricMatrix<T>& matrix,
                        const DenseMatrix<T>& transformation);
template <class T>
void TransformMatrix(DenseMatrix<T>& result, const DenseMatrix<T>& matrix, const DenseMatrix<T>& transformation);

// Static condensation of the degrees of freedom whose flag is non-zero (one flag per degree of
// freedom): each one is eliminated from the matrix and from every load row in increasing order and
// keeps a zero row, column and load. One whose diagonal is negligible is left untouched.
template <class T>
void CondenseReleasedDofs(SymmetricMatrix<T>& matrix, const std::vector<unsigned char>& released,
                          std::vector<std::vector<T>>& loadRows);

// a x b; a plane a (2 values) gives (0, 0, a0 b1 - a1 b0). The result has exactly 3 values.
template <class T>
void CrossProduct(std::vector<T>& result, const std::vector<T>& a, const std::vector<T>& b);
template <class T>
T CrossProductNorm(const std::vector<T>& a, const std::vector<T>& b);

// Euclidean length of a vector; DivideByNorm scales it to unit length and leaves a zero vector.
template <class T>
T Norm(const std::vector<T>& v) {
  T squares = 0;
  for (T value : v) squares += value * value;
  return std::sqrt(squares);
}

// The scalar product over the entries both vectors have.
template <class T>
T Dot(const std::vector<T>& a, const std::vector<T>& b) {
  T sum = 0;
  for (std::size_t k = 0; k < a.size() && k < b.size(); ++k) sum += a[k] * b[k];
  return sum;
}

template <class T>
void DivideByNorm(std::vector<T>& v) {
  const T length = Norm(v);
  if (length > 0)
    for (T& value : v) value /= length;
}

// Euclidean distance of two positions; b must have at least a's coordinates.
template <class T>
T Distance(const std::vector<T>& a, const std::vector<T>& b) {
  T squares = 0;
  for (std::size_t k = 0; k < a.size(); ++k) squares += (a[k] - b.at(k)) * (a[k] - b.at(k));
  return std::sqrt(squares);
}

// Real roots of a x^3 + b x^2 + c x + d = 0. A root whose flag is false carries no meaning; a
// triple root (a hydrostatic stress state) is found three times.
template <class T>
void SolveCubic(T a, T b, T c, T d, std::array<T, 3>& roots, std::array<bool, 3>& found);

// result = A x over the stored values of a compressed-rows matrix, in storage order. The matrix
// provides RowCount, RowStart (RowCount + 1 offsets into Values), Values and Columns, whose low
// 32 bits are a signed column index.
template <class Csr, class T>
void MultiplyCsrVector(std::vector<T>& result, const Csr& matrix, const std::vector<T>& x) {
  const auto rows = static_cast<std::size_t>(matrix.RowCount);
  result.resize(rows);
  for (std::size_t i = 0; i < rows; ++i) {
    const auto end = static_cast<std::size_t>(matrix.RowStart.at(i + 1));
    T sum = 0;
    for (auto k = static_cast<std::size_t>(matrix.RowStart.at(i)); k < end; ++k) {
      const auto column = static_cast<std::int32_t>(matrix.Columns.at(k));
      sum += matrix.Values.at(k) * x.at(static_cast<std::size_t>(column));
    }
    result[i] = sum;
  }
}

}  // namespace talu
