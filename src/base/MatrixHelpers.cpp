/*
 * Implements products, congruence transformations, condensation of degrees of freedom, cross
 * products and a cubic solver on nested vectors. Symmetric matrices store only the lower triangle,
 * and the routines that need the upper half go through SymmetricAt, which swaps the indices.
 * Results are first resized, which keeps old values, so the routines that accumulate directly into
 * a result row clear it first. SolveCubic sorts out the degenerate polynomials before it divides
 * by the leading coefficient, and passes those of second degree to SolveQuadratic.
 */
#include "base/MatrixHelpers.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace talu {

namespace {

// A negative size or index turns into a huge one, which resize and checked access refuse with an
// exception.
std::size_t Index(int i) { return static_cast<std::size_t>(i); }

// (i, j) of a lower-triangle matrix, read from row max(i, j).
template <class T>
const T& SymmetricAt(const SymmetricMatrix<T>& matrix, std::size_t i, std::size_t j) {
  return i >= j ? matrix.at(i).at(j) : matrix.at(j).at(i);
}

// Writable form: assigning to (i, j) also changes (j, i), since both are the same stored value.
template <class T>
T& SymmetricAt(SymmetricMatrix<T>& matrix, std::size_t i, std::size_t j) {
  return i >= j ? matrix.at(i).at(j) : matrix.at(j).at(i);
}

// The tolerance is absolute, not relative to the other coefficients, so scaling an equation can
// change which branch solves it.
template <class T>
bool Vanishes(T value, T tolerance) {
  return std::abs(value) < tolerance;
}

// Roots of the quadratic a x^2 + b x + c (a not negligible) into roots[first] and roots[first + 1].
template <class T>
void SolveQuadratic(T a, T b, T c, T tolerance, std::array<T, 3>& roots, std::array<bool, 3>& found,
                    std::size_t first) {
  const T discriminant = b * b - 4 * a * c;
  // A double root is reported once: x^2 - 2x + 1 has discriminant 0 and sets only roots[first] =
  // 1. A clearly negative discriminant sets no flag.
  if (Vanishes(discriminant, tolerance)) {
    roots[first] = (-0.5 * b) / a;
    found[first] = true;
  } else if (b * b > 4 * a * c) {
    const T root = std::sqrt(discriminant);
    roots[first] = (root - b) * 0.5 / a;
    roots[first + 1] = (-b - root) * 0.5 / a;
    found[first] = found[first + 1] = true;
  }
}

}  // namespace

template <class T>
SymmetricMatrix<T> InitSymmetricMatrix(int order) {
  SymmetricMatrix<T> matrix;
  ResizeSymmetricMatrix(matrix, order);
  return matrix;
}

template <class T>
void ResizeSymmetricMatrix(SymmetricMatrix<T>& matrix, int order) {
  matrix.resize(Index(order));
  // Row i ends at the diagonal, so order 3 gives rows of 1, 2 and 3 values.
  for (std::size_t i = 0; i < matrix.size(); ++i) matrix[i].resize(i + 1);
}

template <class T>
void ResizeMatrix(DenseMatrix<T>& matrix, int rows, int columns) {
  matrix.resize(Index(rows));
  for (std::vector<T>& row : matrix) row.resize(Index(columns));
}

template <class T>
void SetScaledOuterProduct(SymmetricMatrix<T>& matrix, T factor, const std::vector<T>& v) {
  ResizeSymmetricMatrix(matrix, static_cast<int>(v.size()));
  // Factor 2 and v = (1, 3) give the rows (2) and (6, 18).
  for (std::size_t i = 0; i < v.size(); ++i)
    for (std::size_t j = 0; j <= i; ++j) matrix[i][j] = (factor * v[i]) * v[j];
}

template <class T>
void MultiplySymmetric(std::vector<T>& result, const SymmetricMatrix<T>& matrix, const std::vector<T>& x) {
  const std::size_t order = matrix.size();
  result.resize(order);
  for (std::size_t i = 0; i < order; ++i) {
    T sum = 0;
    // Entries of x beyond the order are ignored; a shorter x raises std::out_of_range.
    for (std::size_t j = 0; j < order; ++j) sum += SymmetricAt(matrix, i, j) * x.at(j);
    result[i] = sum;
  }
}

template <class T>
void MultiplyMatrixVector(std::vector<T>& result, const DenseMatrix<T>& matrix, const std::vector<T>& x) {
  result.resize(matrix.size());
  for (std::size_t i = 0; i < matrix.size(); ++i) {
    T sum = 0;
    for (std::size_t j = 0; j < matrix[i].size(); ++j) sum += matrix[i][j] * x.at(j);
    result[i] = sum;
  }
}

template <class T>
void MultiplyTransposedMatrixVector(std::vector<T>& result, const DenseMatrix<T>& matrix, const std::vector<T>& x) {
  // The first row sets the number of results, so a matrix without rows raises std::out_of_range,
  // and so does a later row that is shorter.
  const std::size_t columns = matrix.at(0).size();
  result.resize(columns);
  for (std::size_t i = 0; i < columns; ++i) {
    T sum = 0;
    for (std::size_t j = 0; j < matrix.size(); ++j) sum += matrix[j].at(i) * x.at(j);
    result[i] = sum;
  }
}

// Row i of the result takes, for each k, the inner sum over l of T[l][i] K(k, l) times T[k][q];
// only the lower triangle q <= i is formed.
template <class T>
void TransformSymmetric(SymmetricMatrix<T>& result, const SymmetricMatrix<T>& matrix,
                        const DenseMatrix<T>& transformation) {
  const std::size_t n = transformation.at(0).size();
  const std::size_t m = transformation.size();
  ResizeSymmetricMatrix(result, static_cast<int>(n));
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<T>& row = result[i];
    // Resizing keeps the values of an earlier use, and the loop below adds to the row.
    std::fill(row.begin(), row.end(), T(0));
    for (std::size_t k = 0; k < m; ++k) {
      T sum = 0;
      // This is entry (k, i) of K T. Forming it once per k keeps the work per result row to m * m
      // plus m * (i + 1) products, instead of a double sum for each entry.
      for (std::size_t l = 0; l < m; ++l) sum += transformation[l].at(i) * SymmetricAt(matrix, k, l);
      const std::vector<T>& transformationRow = transformation[k];
      for (std::size_t q = 0; q <= i; ++q) row[q] = transformationRow.at(q) * sum + row[q];
    }
  }
}

// Same scheme as TransformSymmetric, but the matrix need not be symmetric, so whole rows are
// formed: the inner sum is entry (i, j) of T^T A, which is then multiplied by row j of T.
template <class T>
void TransformMatrix(DenseMatrix<T>& result, const DenseMatrix<T>& matrix, const DenseMatrix<T>& transformation) {
  const std::size_t n = transformation.at(0).size();
  const std::size_t m = transformation.size();
  ResizeMatrix(result, static_cast<int>(n), static_cast<int>(n));
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<T>& row = result[i];
    std::fill(row.begin(), row.end(), T(0));
    for (std::size_t j = 0; j < m; ++j) {
      T sum = 0;
      for (std::size_t k = 0; k < m; ++k) sum += transformation[k].at(i) * matrix.at(k).at(j);
      const std::vector<T>& transformationRow = transformation[j];
      for (std::size_t q = 0; q < n; ++q) row[q] = transformationRow.at(q) * sum + row[q];
    }
  }
}

// Example: with rows (4) and (2, 3), loads (8, 5) and the first degree of freedom released, the
// factor is 2 / 4 = 0.5. The remaining diagonal becomes 3 - 2 * 0.5 = 2 and its load 5 - 0.5 * 8 =
// 1, while row, column and load 0 become zero.
template <class T>
void CondenseReleasedDofs(SymmetricMatrix<T>& matrix, const std::vector<unsigned char>& released,
                          std::vector<std::vector<T>>& loadRows) {
  const std::size_t n = matrix.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (released.at(i) == 0) continue;
    const T pivot = SymmetricAt(matrix, i, i);
    // Earlier eliminations can use up a pivot: with rows (1) and (-1, 1) and both released, the
    // first step leaves 1 - 1 = 0 on the second diagonal, and dividing by it would spread
    // infinities or NaN.
    if (std::abs(pivot) <= std::numeric_limits<T>::epsilon()) continue;
    // Schur complement: column i is not written until the end, so every factor reads it unchanged.
    for (std::size_t j = 0; j < n; ++j) {
      if (j == i) continue;
      const T factor = SymmetricAt(matrix, j, i) / pivot;
      // Starting at r = j stays in the stored triangle and updates each symmetric pair once.
      for (std::size_t r = j; r < n; ++r)
        if (r != i) matrix[r].at(j) = matrix[r].at(j) - SymmetricAt(matrix, r, i) * factor;
    }
    // The loads need column i and loads[i] as they were before elimination, so this runs before
    // both are cleared. A load row that ends before position i is skipped; one that reaches it
    // must cover all n positions.
    for (std::size_t l = 0; l < n; ++l) {
      if (l == i) continue;
      for (std::vector<T>& loads : loadRows)
        if (loads.size() > i) loads.at(l) = loads.at(l) - (SymmetricAt(matrix, l, i) / pivot) * loads[i];
    }
    // For r < i this clears row i, from r = i on column i, so one pass covers the whole stored
    // cross.
    for (std::size_t r = 0; r < n; ++r) SymmetricAt(matrix, r, i) = 0;
    for (std::vector<T>& loads : loadRows)
      if (loads.size() > i) loads[i] = 0;
  }
}

template <class T>
void CrossProduct(std::vector<T>& result, const std::vector<T>& a, const std::vector<T>& b) {
  result.resize(3);
  // Only the size of a selects the plane case; b then needs at least two values. In space, values
  // after the third are ignored.
  if (a.size() == 2) {
    result[0] = 0;
    result[1] = 0;
    result[2] = a[0] * b.at(1) - a[1] * b.at(0);
    return;
  }
  result[0] = a.at(1) * b.at(2) - a.at(2) * b.at(1);
  result[1] = a.at(2) * b.at(0) - a.at(0) * b.at(2);
  result[2] = a.at(0) * b.at(1) - a.at(1) * b.at(0);
}

// Gives the length without building the vector; in the plane the sign is dropped, so (3, 0) and
// (0, 2) give 6, as does the reversed order.
template <class T>
T CrossProductNorm(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() == 2) return std::abs(a[0] * b.at(1) - a[1] * b.at(0));
  const T x = a.at(1) * b.at(2) - a.at(2) * b.at(1);
  const T y = a.at(2) * b.at(0) - a.at(0) * b.at(2);
  const T z = a.at(0) * b.at(1) - a.at(1) * b.at(0);
  return std::sqrt(x * x + y * y + z * z);
}

template <class T>
void SolveCubic(T a, T b, T c, T d, std::array<T, 3>& roots, std::array<bool, 3>& found) {
  // The square root of the double epsilon.
  const T tolerance = static_cast<T>(1.4901161193847656e-8);
  roots = {0, 0, 0};
  found = {false, false, false};

  // Only the constant d is left: if it is negligible too, every x solves the equation and all
  // three flags are set with roots 0; otherwise none is.
  if (Vanishes(a, tolerance) && Vanishes(b, tolerance) && Vanishes(c, tolerance)) {
    const bool identity = std::abs(d) <= tolerance;
    found = {identity, identity, identity};
    return;
  }

  if (!Vanishes(d, tolerance) && Vanishes(a, tolerance)) {  // b x^2 + c x + d, b or c not negligible
    if (Vanishes(b, tolerance)) {
      roots[0] = -d / c;
      found[0] = true;
    } else {
      SolveQuadratic(b, c, d, tolerance, roots, found, 0);
    }
    return;
  }

  if (Vanishes(d, tolerance)) {  // x = 0 is a root; the rest solve a x^2 + b x + c
    found[0] = true;
    // What remains is c x = 0, with c not negligible because of the first test, so 0 is the only
    // root.
    if (Vanishes(a, tolerance) && Vanishes(b, tolerance)) return;
    if (!Vanishes(c, tolerance)) {
      if (Vanishes(a, tolerance)) {
        roots[1] = -c / b;
        found[1] = true;
      } else {
        // Position 0 already holds the root 0, so the quadratic fills positions 1 and 2.
        SolveQuadratic(a, b, c, tolerance, roots, found, 1);
      }
      return;
    }
    found[1] = true;  // x^2 divides the polynomial
    if (!Vanishes(a, tolerance)) {
      roots[2] = -b / a;
      found[2] = true;
    }
    return;
  }

  using Complex = std::complex<T>;
  // From here on neither a nor d is negligible, so the division is allowed and the cubic becomes
  // x^3 + B x^2 + C x + E.
  const T B = b / a;
  const T C = c / a;
  const T E = d / a;
  const T p = 12 * B * B * B * E + 81 * E * E - 54 * B * C * E - 3 * B * B * C * C + 12 * C * C * C;
  // A negative p belongs to three distinct real roots, whose formula passes through complex
  // numbers; a real square root would give NaN.
  const Complex s = std::sqrt(Complex(p, 0));
  const T cardanoBase = -8 * B * B * B + 36 * C * B - 108 * E;
  Complex u = cardanoBase + T(12) * s;
  if (std::abs(u) < tolerance) {
    // The chosen square root cancelled the base. Either the other sign gives a usable cube (as for
    // x^3 + 1), or both vanish and the root is triple (a hydrostatic state).
    u = cardanoBase - T(12) * s;
    // A vanishing u would also make q zero, by which r is divided below. Example: x^3 - 3x^2 + 3x
    // - 1 has base 0 and p = 0, giving 1 three times.
    if (std::abs(u) < tolerance) {
      const T triple = -B / 3;
      roots = {triple, triple, triple};
      found = {true, true, true};
      return;
    }
  }
  const Complex q = std::pow(u, static_cast<T>(0.3333333333333333));
  const Complex r = (C - B * B / 3) / q;
  const T halfSqrt3 = static_cast<T>(0.8660254037844386);
  const Complex rotated = Complex(0, halfSqrt3) * (q / T(6) + T(2) * r);
  const Complex centre = r - q / T(12) - B / 3;
  // The roots come in no sorted order: x^3 - 6x^2 + 11x - 6 gives 3, 1, 2.
  const std::array<Complex, 3> candidates = {q / T(6) - T(2) * r - B / 3, centre + rotated, centre - rotated};
  for (std::size_t k = 0; k < 3; ++k) {
    // Rounding leaves small imaginary parts on real roots, so they are judged relative to the
    // root's size; the added 1 avoids division by zero near 0. A root keeps its candidate's
    // position: x^3 + 1 sets only roots[1] = -1.
    if (std::abs(candidates[k].imag()) / (std::abs(candidates[k].real()) + 1) < tolerance) {
      roots[k] = candidates[k].real();
      found[k] = true;
    }
  }
}

// The template bodies are visible only in this source file, so use elsewhere with another number
// type needs its own instantiation here.
template SymmetricMatrix<double> InitSymmetricMatrix<double>(int);
template void ResizeSymmetricMatrix<double>(SymmetricMatrix<double>&, int);
template void ResizeMatrix<double>(DenseMatrix<double>&, int, int);
template void SetScaledOuterProduct<double>(SymmetricMatrix<double>&, double, const std::vector<double>&);
template void MultiplySymmetric<double>(std::vector<double>&, const SymmetricMatrix<double>&,
                                        const std::vector<double>&);
template void MultiplyMatrixVector<double>(std::vector<double>&, const DenseMatrix<double>&,
                                           const std::vector<double>&);
template void MultiplyTransposedMatrixVector<double>(std::vector<double>&, const DenseMatrix<double>&,
                                                     const std::vector<double>&);
template void TransformSymmetric<double>(SymmetricMatrix<double>&, const SymmetricMatrix<double>&,
                                         const DenseMatrix<double>&);
template void TransformMatrix<double>(DenseMatrix<double>&, const DenseMatrix<double>&, const DenseMatrix<double>&);
template void CondenseReleasedDofs<double>(SymmetricMatrix<double>&, const std::vector<unsigned char>&,
                                           std::vector<std::vector<double>>&);
template void CrossProduct<double>(std::vector<double>&, const std::vector<double>&, const std::vector<double>&);
template double CrossProductNorm<double>(const std::vector<double>&, const std::vector<double>&);
template void SolveCubic<double>(double, double, double, double, std::array<double, 3>&, std::array<bool, 3>&);

}  // namespace talu
