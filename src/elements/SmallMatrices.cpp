#include "elements/SmallMatrices.h"

#include <algorithm>
#include <stdexcept>

namespace talu {

namespace {

constexpr double SingularRatio = 1e-12;

template <class T>
T SymmetricValue(const SymmetricMatrix<T>& d, std::size_t i, std::size_t j) {
  return i >= j ? d.at(i).at(j) : d.at(j).at(i);
}

}  // namespace

template <class T>
T SmallSquare<T>::Determinant() const {
  switch (Order) {
    case 1:
      return A[0][0];
    case 2:
      return A[0][0] * A[1][1] - A[0][1] * A[1][0];
    case 3:
      return A[0][0] * A[1][1] * A[2][2] + A[0][1] * A[1][2] * A[2][0] + A[0][2] * A[1][0] * A[2][1] -
             A[1][1] * A[0][2] * A[2][0] - A[0][0] * A[1][2] * A[2][1] - A[0][1] * A[1][0] * A[2][2];
    default:
      return 0;
  }
}

template <class T>
bool SmallSquare<T>::IsSingular() const {
  if (Order < 1 || Order > 3) return true;
  T bound = 1;
  for (int i = 0; i < Order; ++i) {
    T squares = 0;
    for (int j = 0; j < Order; ++j) squares += A[i][j] * A[i][j];
    bound *= std::sqrt(squares);
  }
  const T det = Determinant();
  // Also catches a row of zeros and values that are not numbers.
  return !(std::abs(det) > SingularRatio * bound);
}

template <class T>
bool SmallSquare<T>::Invert(SmallSquare& inverse) const {
  inverse.Order = Order;
  inverse.A = {};
  if (IsSingular()) return false;
  const T d = Determinant();
  const auto& a = A;
  auto& r = inverse.A;
  if (Order == 1) {
    r[0][0] = 1 / d;
  } else if (Order == 2) {
    r[0][0] = a[1][1] / d;
    r[0][1] = -a[0][1] / d;
    r[1][0] = -a[1][0] / d;
    r[1][1] = a[0][0] / d;
  } else {
    r[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / d;
    r[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / d;
    r[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / d;
    r[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) / d;
    r[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / d;
    r[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / d;
    r[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / d;
    r[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / d;
    r[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / d;
  }
  return true;
}

namespace {

// The square matrix a of order 1 to 3 in fixed storage; any other shape has order 0.
template <class T>
SmallSquare<T> ToSmall(const DenseMatrix<T>& a) {
  SmallSquare<T> s;
  const int n = static_cast<int>(a.size());
  if (n < 1 || n > 3) return s;
  s.Order = n;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < a.size(); ++j) s.A[i][j] = a[i].at(j);
  return s;
}

}  // namespace

template <class T>
T ComputeDeterminant(const DenseMatrix<T>& a) {
  return ToSmall(a).Determinant();
}

template <class T>
bool InvertMatrix(DenseMatrix<T>& out, const DenseMatrix<T>& a) {
  const int n = static_cast<int>(a.size());
  SmallSquare<T> inverse;
  const bool regular = ToSmall(a).Invert(inverse);
  ResizeMatrix(out, n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      out[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = regular ? inverse.A[i][j] : T(0);
  return regular;
}

template <class T>
void MultiplyMatrices(DenseMatrix<T>& c, const DenseMatrix<T>& a, const DenseMatrix<T>& b) {
  const std::size_t inner = b.size();
  const std::size_t columns = inner == 0 ? 0 : b[0].size();
  ResizeMatrix(c, static_cast<int>(a.size()), static_cast<int>(columns));
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::fill(c[i].begin(), c[i].end(), T(0));
    for (std::size_t k = 0; k < inner; ++k) {
      const T aik = a[i].at(k);
      const auto& row = b[k];
      if (row.size() < columns) throw std::out_of_range("matrix row too short");
      for (std::size_t j = 0; j < columns; ++j) c[i][j] += aik * row[j];
    }
  }
}

template <class T>
void AddScaledTransformSymmetric(SymmetricMatrix<T>& k, const SymmetricMatrix<T>& d, const DenseMatrix<T>& b, T factor,
                                 DenseMatrix<T>& work) {
  const std::size_t m = b.size();
  const std::size_t n = m == 0 ? 0 : b[0].size();
  if (d.size() != m || k.size() != n) throw std::out_of_range("matrix orders differ");
  for (std::size_t r = 0; r < m; ++r)
    if (b[r].size() != n || d[r].size() != r + 1) throw std::out_of_range("matrix row of the wrong length");
  if (work.size() != m || (m > 0 && work[0].size() != n)) ResizeMatrix(work, static_cast<int>(m), static_cast<int>(n));
  // work = factor D B, then k(i, j) += sum over r of B(r, i) work(r, j) for j <= i; a zero of B
  // (half of every column of an elasticity B) costs nothing.
  for (std::size_t r = 0; r < m; ++r) {
    T* row = work[r].data();
    std::fill(row, row + n, T(0));
    for (std::size_t s = 0; s < m; ++s) {
      const T drs = factor * SymmetricValue(d, r, s);
      if (drs == 0) continue;
      const T* bs = b[s].data();
      for (std::size_t j = 0; j < n; ++j) row[j] += drs * bs[j];
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    T* ki = k[i].data();
    for (std::size_t r = 0; r < m; ++r) {
      const T bri = b[r][i];
      if (bri == 0) continue;
      const T* wr = work[r].data();
      for (std::size_t j = 0; j <= i; ++j) ki[j] += bri * wr[j];
    }
  }
}

template <class T>
void ComputeInitialStrainForces(std::vector<T>& out, const std::vector<T>& e0, const SymmetricMatrix<T>& d,
                                const DenseMatrix<T>& b) {
  const std::size_t m = b.size();
  out.assign(m == 0 ? out.size() : b[0].size(), T(0));
  if (m == 0) return;
  // s = D e0, then out = B^T s.
  std::array<T, 6> s{};
  if (m > s.size()) throw std::out_of_range("more than six strain components");
  for (std::size_t j = 0; j < m; ++j)
    for (std::size_t k = 0; k < m; ++k) s[j] += SymmetricValue(d, j, k) * e0.at(k);
  for (std::size_t j = 0; j < m; ++j)
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += b[j].at(i) * s[j];
}

template struct SmallSquare<double>;
template double ComputeDeterminant(const DenseMatrix<double>&);
template bool InvertMatrix(DenseMatrix<double>&, const DenseMatrix<double>&);
template void MultiplyMatrices(DenseMatrix<double>&, const DenseMatrix<double>&, const DenseMatrix<double>&);
template void AddScaledTransformSymmetric(SymmetricMatrix<double>&, const SymmetricMatrix<double>&,
                                          const DenseMatrix<double>&, double, DenseMatrix<double>&);
template void ComputeInitialStrainForces(std::vector<double>&, const std::vector<double>&,
                                         const SymmetricMatrix<double>&, const DenseMatrix<double>&);

}  // namespace talu
