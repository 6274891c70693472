#include "elements/PrincipalValues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace talu {

namespace {

template <class T>
using Vector3 = std::array<T, 3>;
template <class T>
using Matrix3 = std::array<Vector3<T>, 3>;

template <class T>
Vector3<T> Cross(const Vector3<T>& a, const Vector3<T>& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

template <class T>
T Dot(const Vector3<T>& a, const Vector3<T>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

template <class T>
Vector3<T> Times(const Matrix3<T>& m, const Vector3<T>& v) {
  return {Dot(m[0], v), Dot(m[1], v), Dot(m[2], v)};
}

template <class T>
T Determinant(const Matrix3<T>& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The two eigenvalues of [[a, b], [b, c]], larger first.
template <class T>
std::array<T, 2> Principal2(T a, T b, T c) {
  const T centre = (a + c) / 2;
  const T radius = std::hypot((a - c) / 2, b);
  return {centre + radius, centre - radius};
}

// Eigenvalues of a symmetric deviator-like matrix m of entries of order 1 whose spread p is not 0.
template <class T>
Vector3<T> PrincipalOfScaled(const Matrix3<T>& m) {
  T squares = 0;
  for (const auto& row : m)
    for (T v : row) squares += v * v;
  const T p = std::sqrt(squares / 6);
  Matrix3<T> c = m;
  for (auto& row : c)
    for (T& v : row) v /= p;
  const T r = std::clamp(Determinant(c) / 2, T(-1), T(1));
  const T phi = std::acos(r) / 3;
  constexpr T third = 2 * std::numbers::pi_v<T> / 3;
  // Near r = 1 the largest value stands apart, near r = -1 the smallest; both are accurate there
  // while the two close ones are not, so those come from the reduced 2 x 2 tensor.
  const T apart = r >= 0 ? 2 * p * std::cos(phi) : 2 * p * std::cos(phi + third);
  Matrix3<T> shifted = m;
  for (int i = 0; i < 3; ++i) shifted[i][i] -= apart;
  const std::array<Vector3<T>, 3> candidates = {Cross(shifted[0], shifted[1]), Cross(shifted[0], shifted[2]),
                                                Cross(shifted[1], shifted[2])};
  Vector3<T> direction = candidates[0];
  for (const auto& candidate : candidates)
    if (Dot(candidate, candidate) > Dot(direction, direction)) direction = candidate;
  const T length = std::sqrt(Dot(direction, direction));
  if (!(length > 0)) {
    // Only a tensor without spread has no direction here; keep the arc-cosine values.
    Vector3<T> values = {2 * p * std::cos(phi), 2 * p * std::cos(phi - third), 2 * p * std::cos(phi + third)};
    std::sort(values.begin(), values.end(), std::greater<T>());
    return values;
  }
  for (T& v : direction) v /= length;
  // An orthonormal pair normal to the direction, from the axis least aligned with it.
  std::size_t axis = 0;
  for (std::size_t k = 1; k < 3; ++k)
    if (std::abs(direction[k]) < std::abs(direction[axis])) axis = k;
  Vector3<T> unit{};
  unit[axis] = 1;
  Vector3<T> u = Cross(direction, unit);
  const T uLength = std::sqrt(Dot(u, u));
  for (T& v : u) v /= uLength;
  const Vector3<T> w = Cross(direction, u);
  const Vector3<T> mu = Times(m, u), mw = Times(m, w);
  const auto pair = Principal2(Dot(u, mu), Dot(u, mw), Dot(w, mw));
  Vector3<T> values = {apart, pair[0], pair[1]};
  std::sort(values.begin(), values.end(), std::greater<T>());
  return values;
}

template <class T>
Vector3<T> Principal3(const SymmetricMatrix<T>& s) {
  Matrix3<T> a;
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) a[i][j] = i >= j ? s.at(i).at(j) : s.at(j).at(i);
  if (a[1][0] == 0 && a[2][0] == 0 && a[2][1] == 0) {
    Vector3<T> values = {a[0][0], a[1][1], a[2][2]};
    std::sort(values.begin(), values.end(), std::greater<T>());
    return values;
  }
  // The deviator, scaled to entries of order 1 so that nothing overflows or underflows.
  const T mean = (a[0][0] + a[1][1] + a[2][2]) / 3;
  for (int i = 0; i < 3; ++i) a[i][i] -= mean;
  T scale = 0;
  for (const auto& row : a)
    for (T v : row) scale = std::max(scale, std::abs(v));
  for (auto& row : a)
    for (T& v : row) v /= scale;
  Vector3<T> values = PrincipalOfScaled(a);
  for (T& v : values) v = mean + v * scale;
  return values;
}

}  // namespace

template <class T>
void ComputePrincipalValues(std::vector<T>& out, const SymmetricMatrix<T>& s) {
  switch (s.size()) {
    case 1:
      out.at(0) = s[0].at(0);
      return;
    case 2: {
      const auto values = Principal2(s[0].at(0), s[1].at(0), s[1].at(1));
      out.at(0) = values[0];
      out.at(1) = values[1];
      return;
    }
    case 3: {
      const auto values = Principal3(s);
      for (std::size_t i = 0; i < 3; ++i) out.at(i) = values[i];
      return;
    }
    default:
      return;
  }
}

template <class T>
T ComputeDeterminantSymmetric(const SymmetricMatrix<T>& s) {
  switch (s.size()) {
    case 1:
      return s[0].at(0);
    case 2:
      return s[0].at(0) * s[1].at(1) - s[1].at(0) * s[1].at(0);
    case 3: {
      const T s00 = s[0].at(0), s10 = s[1].at(0), s11 = s[1].at(1);
      const T s20 = s[2].at(0), s21 = s[2].at(1), s22 = s[2].at(2);
      return s00 * s11 * s22 + 2 * s10 * s20 * s21 - s11 * s20 * s20 - s00 * s21 * s21 - s22 * s10 * s10;
    }
    default:
      return 0;
  }
}

template void ComputePrincipalValues(std::vector<double>&, const SymmetricMatrix<double>&);
template double ComputeDeterminantSymmetric(const SymmetricMatrix<double>&);

}  // namespace talu
