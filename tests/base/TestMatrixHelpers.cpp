#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "base/MatrixHelpers.h"

using namespace talu;

namespace {

using List = std::vector<double>;
using Symmetric = SymmetricMatrix<double>;
using Dense = DenseMatrix<double>;

double At(const Symmetric& matrix, std::size_t i, std::size_t j) { return i >= j ? matrix[i][j] : matrix[j][i]; }

void ExpectNear(const Symmetric& actual, const Dense& expected, double tolerance) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    ASSERT_EQ(actual[i].size(), i + 1);
    for (std::size_t j = 0; j <= i; ++j) EXPECT_NEAR(actual[i][j], expected[i][j], tolerance) << i << "," << j;
  }
}

// Beam element in (v1, theta1, v2, theta2), factor EI / L^3 left out.
Symmetric BeamStiffness(double length) {
  const double l = length;
  return {{12}, {6 * l, 4 * l * l}, {-12, -6 * l, 12}, {6 * l, 2 * l * l, -6 * l, 4 * l * l}};
}

}  // namespace

TEST(MatrixHelpers, SymmetricAndDenseShapesKeepTheirValues) {
  EXPECT_TRUE(InitSymmetricMatrix<double>(0).empty());
  EXPECT_EQ(InitSymmetricMatrix<double>(3), (Symmetric{{0}, {0, 0}, {0, 0, 0}}));

  Symmetric k = {{1}, {2, 3}};
  ResizeSymmetricMatrix(k, 3);
  EXPECT_EQ(k, (Symmetric{{1}, {2, 3}, {0, 0, 0}}));
  ResizeSymmetricMatrix(k, 1);
  EXPECT_EQ(k, (Symmetric{{1}}));

  Dense a = {{1, 2, 3}, {4}};
  ResizeMatrix(a, 3, 2);
  EXPECT_EQ(a, (Dense{{1, 2}, {4, 0}, {0, 0}}));
}

TEST(MatrixHelpers, ScaledOuterProductOfASpringDirection) {
  Symmetric k = {{9, 9, 9, 9}};
  SetScaledOuterProduct(k, 200.0, List{0.6, 0.8});
  ExpectNear(k, {{72}, {96, 128}}, 1e-12);
  EXPECT_EQ(k[1][0], (200.0 * 0.8) * 0.6);
}

TEST(MatrixHelpers, ProductsWithVectors) {
  const Symmetric k = {{2}, {-1, 2}, {0, -1, 2}};
  List result = {7, 7, 7, 7, 7};
  MultiplySymmetric(result, k, {1, 2, 3});
  EXPECT_EQ(result, (List{0, 0, 4}));
  EXPECT_THROW(MultiplySymmetric(result, k, {1, 2}), std::out_of_range);

  const Dense a = {{1, 2, 3}, {4, 5, 6}};
  MultiplyMatrixVector(result, a, {1, 0, -1});
  EXPECT_EQ(result, (List{-2, -2}));
  MultiplyTransposedMatrixVector(result, a, {1, -1});
  EXPECT_EQ(result, (List{-3, -3, -3}));
  EXPECT_THROW(MultiplyTransposedMatrixVector(result, Dense{{1, 2}, {3}}, {1, 1}), std::out_of_range);
}

// A plane truss bar: the axial stiffness EA/L [1 -1; -1 1] taken to global axes by the rows
// (c, s, 0, 0) and (0, 0, c, s) gives EA/L [cc cs -cc -cs; ...].
TEST(MatrixHelpers, TransformSymmetricTakesATrussBarToGlobalAxes) {
  const double c = 0.6, s = 0.8;
  const Dense t = {{c, s, 0, 0}, {0, 0, c, s}};
  Symmetric global = {{5}};
  TransformSymmetric(global, Symmetric{{1}, {-1, 1}}, t);
  ExpectNear(global,
             {{c * c}, {c * s, s * s}, {-c * c, -c * s, c * c}, {-c * s, -s * s, c * s, s * s}}, 1e-15);

  Dense full;
  TransformMatrix(full, Dense{{1, -1}, {-1, 1}}, t);
  ASSERT_EQ(full.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    ASSERT_EQ(full[i].size(), 4u);
    for (std::size_t j = 0; j < 4; ++j) EXPECT_NEAR(full[i][j], At(global, i, j), 1e-15);
  }

  EXPECT_THROW(TransformSymmetric(global, Symmetric{{1}, {-1, 1}}, Dense{{c, s}, {0}}), std::out_of_range);
}

// The documented sums, in their documented order: inner sum over l first, then the outer one over k
// starting from zero.
TEST(MatrixHelpers, TransformsAccumulateInTheirStatedOrder) {
  const Symmetric k = {{4.1}, {0.3, 2.7}, {-1.9, 0.7, 3.3}};
  const Dense a = {{4.1, 0.3, -1.9}, {0.35, 2.7, 0.7}, {-1.7, 0.65, 3.3}};
  const Dense t = {{0.1, 1e8, 0.3}, {-0.7, 0.11, 1.3}, {1e-9, 0.29, -2.3}};
  Symmetric symmetric;
  Dense dense;
  TransformSymmetric(symmetric, k, t);
  TransformMatrix(dense, a, t);
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t q = 0; q < 3; ++q) {
      double expectedSymmetric = 0, expectedDense = 0;
      for (std::size_t outer = 0; outer < 3; ++outer) {
        double innerSymmetric = 0, innerDense = 0;
        for (std::size_t inner = 0; inner < 3; ++inner) {
          innerSymmetric += t[inner][i] * At(k, outer, inner);
          innerDense += t[inner][i] * a[inner][outer];
        }
        expectedSymmetric = t[outer][q] * innerSymmetric + expectedSymmetric;
        expectedDense = t[outer][q] * innerDense + expectedDense;
      }
      if (q <= i) {
        EXPECT_EQ(symmetric[i][q], expectedSymmetric) << i << "," << q;
      }
      EXPECT_EQ(dense[i][q], expectedDense) << i << "," << q;
    }
  }
}

// Releasing the far-end rotation of a beam leaves the propped-cantilever stiffness 3EI/L^3
// [1 L -1; L L^2 -L; -1 -L 1], and turns the fixed-end forces of a uniform load q into
// 5qL/8, qL^2/8 and 3qL/8.
TEST(MatrixHelpers, CondensingAReleasedEndRotationGivesTheProppedCantilever) {
  const double l = 2.5, q = 4.0;
  Symmetric k = BeamStiffness(l);
  std::vector<List> loads = {{q * l / 2, q * l * l / 12, q * l / 2, -q * l * l / 12}, {1.0, 2.0}};
  CondenseReleasedDofs(k, {0, 0, 0, 1}, loads);
  ExpectNear(k, {{3}, {3 * l, 3 * l * l}, {-3, -3 * l, 3}, {0, 0, 0, 0}}, 1e-12);
  EXPECT_NEAR(loads[0][0], 5 * q * l / 8, 1e-12);
  EXPECT_NEAR(loads[0][1], q * l * l / 8, 1e-12);
  EXPECT_NEAR(loads[0][2], 3 * q * l / 8, 1e-12);
  EXPECT_EQ(loads[0][3], 0.0);
  EXPECT_EQ(loads[1], (List{1.0, 2.0}));  // too short to hold the released value
}

// Both end rotations released: a simply supported span, without transverse stiffness, and the
// uniform load shared qL/2 to each end.
TEST(MatrixHelpers, CondensingBothEndRotationsLeavesTheSimpleSpan) {
  const double l = 3.0, q = 2.0;
  Symmetric k = BeamStiffness(l);
  std::vector<List> loads = {{q * l / 2, q * l * l / 12, q * l / 2, -q * l * l / 12}};
  CondenseReleasedDofs(k, {0, 1, 0, 1}, loads);
  ExpectNear(k, {{0}, {0, 0}, {0, 0, 0}, {0, 0, 0, 0}}, 1e-12);
  EXPECT_NEAR(loads[0][0], q * l / 2, 1e-12);
  EXPECT_NEAR(loads[0][2], q * l / 2, 1e-12);
  EXPECT_EQ(loads[0][1], 0.0);
  EXPECT_EQ(loads[0][3], 0.0);
}

TEST(MatrixHelpers, CondensingSkipsANegligiblePivotAndNeedsEveryFlag) {
  const Symmetric original = {{2}, {1, 1e-17}, {0.5, 0.25, 3}};
  Symmetric k = original;
  std::vector<List> loads = {{1, 2, 3}};
  CondenseReleasedDofs(k, {0, 1, 0}, loads);
  EXPECT_EQ(k, original);
  EXPECT_EQ(loads[0], (List{1, 2, 3}));

  EXPECT_THROW(CondenseReleasedDofs(k, {0, 0}, loads), std::out_of_range);
}

TEST(MatrixHelpers, CrossProductsInThePlaneAndInSpace) {
  List result = {9, 9, 9, 9, 9};
  CrossProduct(result, {1, 0}, {0, 1});
  EXPECT_EQ(result, (List{0, 0, 1}));
  CrossProduct(result, {1, 2, 3}, {4, 5, 6});
  EXPECT_EQ(result, (List{-3, 6, -3}));
  EXPECT_EQ(CrossProductNorm(List{1, 0}, List{0, 1}), 1.0);
  EXPECT_EQ(CrossProductNorm(List{0, 1}, List{1, 0}), 1.0);
  EXPECT_EQ(CrossProductNorm(List{1, 2, 3}, List{4, 5, 6}), std::sqrt(54.0));
  EXPECT_THROW(CrossProduct(result, {1, 2, 3}, {4, 5}), std::out_of_range);
}

TEST(MatrixHelpers, SolveCubicFindsTheRealRoots) {
  struct Case {
    const char* polynomial;
    double a, b, c, d;
    std::array<bool, 3> found;
    std::array<double, 3> roots;
    double tolerance;
  };
  const Case cases[] = {
      {"(x-1)(x-2)(x-3)", 1, -6, 11, -6, {true, true, true}, {3, 1, 2}, 1e-12},
      {"(x-1)(x-2)", 0, 1, -3, 2, {true, true, false}, {2, 1, 0}, 0},
      {"2x - 4", 0, 0, 2, -4, {true, false, false}, {2, 0, 0}, 0},
      {"x^3", 1, 0, 0, 0, {true, true, true}, {0, 0, 0}, 0},
      {"0", 0, 0, 0, 0, {true, true, true}, {0, 0, 0}, 0},
      {"1", 0, 0, 0, 1, {false, false, false}, {}, 0},
      {"(x-1)^2", 0, 1, -2, 1, {true, false, false}, {1, 0, 0}, 0},
      {"(x+1)(x^2+1)", 1, 1, 1, 1, {true, false, false}, {-1, 0, 0}, 1e-12},
      {"x^3 - 1", 1, 0, 0, -1, {true, false, false}, {1, 0, 0}, 1e-12},
      {"x(x-1)(x-2)", 1, -3, 2, 0, {true, true, true}, {0, 2, 1}, 0},
      {"x^2(2x-3)", 2, -3, 0, 0, {true, true, true}, {0, 0, 1.5}, 0},
      {"2x^2", 0, 2, 0, 0, {true, true, false}, {0, 0, 0}, 0},
      // A triple root: the hydrostatic state of the principal stresses.
      {"(x-1)^3", 1, -3, 3, -1, {true, true, true}, {1, 1, 1}, 0},
      {"3(x-2)^3", 3, -18, 36, -24, {true, true, true}, {2, 2, 2}, 0},
      {"(x-1000)^3", 1, -3e3, 3e6, -1e9, {true, true, true}, {1000, 1000, 1000}, 0},
      // The first square root cancels the Cardano term; the other sign finds the real root.
      {"x^3 + 1", 1, 0, 0, 1, {false, false, true}, {0, 0, -1}, 1e-12},
      {"-2(x^3 + 8)", -2, 0, 0, -16, {false, false, true}, {0, 0, -2}, 1e-12},
      // Principal stresses of [[4 1 0] [1 4 0] [0 0 3]]: 5, 3, 3.
      {"(x-3)^2(x-5)", 1, -11, 39, -45, {true, true, true}, {5, 3, 3}, 1e-12},
      {"(x-0.3)^2(x-1.7)", 1, -2.3, 0.3 * 0.3 + 2 * 0.3 * 1.7, -0.3 * 0.3 * 1.7, {true, true, true},
       {1.7, 0.3, 0.3}, 1e-7},
  };
  for (const Case& c : cases) {
    std::array<double, 3> roots;
    std::array<bool, 3> found;
    SolveCubic(c.a, c.b, c.c, c.d, roots, found);
    EXPECT_EQ(found, c.found) << c.polynomial;
    for (std::size_t k = 0; k < 3; ++k)
      if (c.found[k] && found[k]) {
        EXPECT_NEAR(roots[k], c.roots[k], c.tolerance) << c.polynomial << " root " << k;
      }
  }
}

namespace {

// The members of the compressed-rows stiffness that the product reads.
struct SmallCsr {
  std::vector<double> Values;
  int RowCount = 0;
  std::vector<std::uint64_t> RowStart;
  std::vector<std::int64_t> Columns;
};

}  // namespace

TEST(MatrixHelpers, CsrProductOverTheStoredValues) {
  // [[2 0 1] [0 0 0] [1 0 3]] with an empty middle row; the column of the last value carries
  // bits above the 32 that are read.
  SmallCsr matrix{{2, 1, 1, 3, 99}, 3, {0, 2, 2, 4}, {0, 2, 0, 0x500000002, 0}};
  List result = {5};
  MultiplyCsrVector(result, matrix, List{1, 10, 100});
  EXPECT_EQ(result, (List{102, 0, 301}));

  matrix.Columns[1] = 0xFFFFFFFF;  // column -1
  EXPECT_THROW(MultiplyCsrVector(result, matrix, List{1, 10, 100}), std::out_of_range);
  matrix.Columns[1] = 2;
  matrix.RowStart[3] = 6;  // beyond the stored values
  EXPECT_THROW(MultiplyCsrVector(result, matrix, List{1, 10, 100}), std::out_of_range);
}
