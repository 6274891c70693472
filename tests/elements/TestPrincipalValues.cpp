/*
 * Checks the principal values and determinants of symmetric tensors against hand-worked cases and
 * against a separate eigenvalue solver. Full 3x3 matrices come either from known eigenvalues
 * turned by three rotations or from random numbers; they are cut down to their lower triangle and
 * handed to ComputePrincipalValues. Expected values are in descending order, and the tolerance is
 * relative to the largest of them. The output is prefilled with -999, so a tensor of order below 3
 * also shows which entries stay unwritten.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "elements/PrincipalValues.h"

using namespace talu;

namespace {

using Matrix3 = std::array<std::array<double, 3>, 3>;

// Cyclic Jacobi rotations until the off-diagonal terms vanish: the reference eigenvalues.
std::array<double, 3> JacobiEigenvalues(Matrix3 a) {
  // The cap of 100 sweeps ends the loop even if rounding keeps the off-diagonal sum from reaching
  // exactly zero.
  for (int sweep = 0; sweep < 100; ++sweep) {
    const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
    if (off == 0) break;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) {
        // A zero term needs no rotation, and theta below would divide by it.
        if (a[p][q] == 0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        // The root of t^2 + 2 theta t - 1 = 0 with |t| <= 1, which gives the smaller turn. For
        // diagonal 3, -3 and off-diagonal 4, theta is -0.75 and t is -1 / (0.75 + 1.25) = -0.5,
        // which moves the diagonal to 5 and -5.
        const double t = (theta >= 0 ? 1 : -1) / (std::abs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < 3; ++k) {  // columns p, q
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        // Works on the columns already turned above; both passes together form J^T A J, which
        // keeps the symmetry and the eigenvalues.
        for (int k = 0; k < 3; ++k) {  // rows p, q
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
      }
  }
  std::array<double, 3> values = {a[0][0], a[1][1], a[2][2]};
  // Jacobi leaves the eigenvalues on the diagonal in no set order, so they are sorted to match the
  // descending order expected.
  std::sort(values.begin(), values.end(), std::greater<double>());
  return values;
}

// The upper triangle is dropped, so the matrix must be symmetric for the result to stand for it.
SymmetricMatrix<double> Lower(const Matrix3& a) { return {{a[0][0]}, {a[1][0], a[1][1]}, {a[2][0], a[2][1], a[2][2]}}; }

// Q diag(values) Q^T for a rotation Q built from three angles.
Matrix3 Rotated(const std::array<double, 3>& values, double a, double b, double c) {
  const Matrix3 x = {{{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}}};
  const Matrix3 y = {{{std::cos(b), 0, std::sin(b)}, {0, 1, 0}, {-std::sin(b), 0, std::cos(b)}}};
  const Matrix3 z = {{{std::cos(c), -std::sin(c), 0}, {std::sin(c), std::cos(c), 0}, {0, 0, 1}}};
  const auto times = [](const Matrix3& p, const Matrix3& q) {
    Matrix3 r{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) r[i][j] += p[i][k] * q[k][j];
    return r;
  };
  const Matrix3 q = times(times(x, y), z);
  Matrix3 m{};
  // The last factor is q[j][k], not q[k][j], which is the transpose; column k of Q is thus the
  // eigenvector of values[k].
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) m[i][j] += q[i][k] * values[static_cast<std::size_t>(k)] * q[j][k];
  return m;
}

std::vector<double> Principal(const SymmetricMatrix<double>& s) {
  std::vector<double> out(3, -999);
  ComputePrincipalValues(out, s);
  return out;
}

void ExpectPrincipal(const Matrix3& a, const std::array<double, 3>& expected, double relative) {
  const std::vector<double> values = Principal(Lower(a));
  const double scale = std::max({std::abs(expected[0]), std::abs(expected[1]), std::abs(expected[2])});
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(values[i], expected[i], relative * scale) << "value " << i;
}

}  // namespace

TEST(PrincipalValues, PlaneAndSingleOrders) {
  EXPECT_EQ(Principal({{2}, {0, 2}}), (std::vector<double>{2, 2, -999}));
  // Mean 0 and radius sqrt(3^2 + 4^2) = 5 give 5 and -5.
  EXPECT_EQ(Principal({{3}, {4, -3}}), (std::vector<double>{5, -5, -999}));
  EXPECT_EQ(Principal({{0}, {0, 0}}), (std::vector<double>{0, 0, -999}));
  EXPECT_EQ(Principal({{7}}), (std::vector<double>{7, -999, -999}));
  EXPECT_EQ(Principal({}), (std::vector<double>{-999, -999, -999}));
  const std::vector<double> big = Principal({{3e12}, {1e12, 3e12}});
  EXPECT_DOUBLE_EQ(big[0], 4e12);
  EXPECT_DOUBLE_EQ(big[1], 2e12);
}

TEST(PrincipalValues, RepeatedAndTripleValues) {
  // Hydrostatic states, in any scale.
  for (double p : {1.0, -3.5, 2.5e11, 1e-9})
    EXPECT_EQ(Principal({{p}, {0, p}, {0, 0, p}}), (std::vector<double>{p, p, p}));
  EXPECT_EQ(Principal({{3}, {1e-9, 2}, {0, 0, 1}})[2], 1);
  ExpectPrincipal(Matrix3{{{3, 1e-9, 0}, {1e-9, 2, 0}, {0, 0, 1}}}, {3, 2, 1}, 1e-15);
  EXPECT_EQ(Principal({{100}, {0, 0}, {0, 0, 0}}), (std::vector<double>{100, 0, 0}));
  // Repeated values of tensors turned out of their axes, down to a spread of 1 in 1e12.
  for (const std::array<double, 3>& values :
       std::vector<std::array<double, 3>>{{3, 3, 1}, {5, -2, -2}, {1e12, 1e12, -4e11}, {2e11 + 0.5, 2e11, 2e11}}) {
    SCOPED_TRACE(::testing::Message() << values[0] << " " << values[1] << " " << values[2]);
    // For 2e11 + 0.5 the tolerance is about 0.02, well below the spread of 0.5, so merging the
    // close values would fail.
    ExpectPrincipal(Rotated(values, 0.3, -1.1, 2.4), values, 1e-13);
  }
}

TEST(PrincipalValues, RandomTensorsAgreeWithJacobiAtEveryScale) {
  // The fixed seed repeats the same tensors on each run, so a failing trial number can be
  // reproduced.
  std::mt19937 random(42);
  std::uniform_real_distribution<double> value(-1, 1);
  for (double scale : {1.0, 2.1e8, 1e12, 3e-6}) {
    for (int trial = 0; trial < 400; ++trial) {
      Matrix3 a{};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j <= i; ++j) a[i][j] = a[j][i] = scale * value(random);
      // A share of them dominated by a hydrostatic part, as stresses deep in a solid are.
      if (trial % 4 == 0)
        for (int i = 0; i < 3; ++i) a[i][i] += 50 * scale;
      SCOPED_TRACE(::testing::Message() << "scale " << scale << ", trial " << trial);
      ExpectPrincipal(a, JacobiEigenvalues(a), 1e-10);
    }
  }
}

TEST(PrincipalValues, DeterminantOfSymmetricMatrices) {
  EXPECT_EQ(ComputeDeterminantSymmetric<double>({{4}}), 4);
  EXPECT_EQ(ComputeDeterminantSymmetric<double>({{4}, {1, 3}}), 11);
  // Expanding along the first row: 2 * (3 * 4 - 1) - 1 * (1 * 4 - 0) = 18.
  EXPECT_EQ(ComputeDeterminantSymmetric<double>({{2}, {1, 3}, {0, 1, 4}}), 18);
  EXPECT_EQ(ComputeDeterminantSymmetric<double>({}), 0);
}
