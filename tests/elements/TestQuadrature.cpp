/*
 * Checks tabulated quadrature rules by integrating monomials whose exact value is known, and
 * checks the table of reference nodes. Gauss rules are compared with integrals over [-1, 1], and
 * triangle and tetrahedron rules with means over the unit simplex, so their weights add up to 1
 * and not to an area or volume. Each rule must be exact up to its stated degree and fail on the
 * next one, which catches both a damaged table and a wrongly stated degree. Sizes are asserted
 * before entries are indexed, since index k holds the rule of order k + 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "elements/Quadrature.h"
#include "elements/ReferenceNodes.h"

using namespace talu;

namespace {

// The largest argument here is 22, from the triangle rule of degree 19 tested at degree 20 plus
// dimension 2; a double still holds 22! exactly.
double Factorial(int n) { return n <= 1 ? 1.0 : n * Factorial(n - 1); }

// The mean of x^e0 y^e1 (z^e2) over the unit simplex: d! e0! e1! (e2!) / (d + sum e)!.
double SimplexMean(const std::vector<int>& exponents) {
  // The dimension is the tuple's length, so zero exponents must be present. The factor d! divides
  // out the simplex volume 1 / d!. For {1, 1} the mean is 2! * 1 * 1 / 4! = 1/12.
  const int d = static_cast<int>(exponents.size());
  double value = Factorial(d);
  int sum = 0;
  for (int e : exponents) {
    value *= Factorial(e);
    sum += e;
  }
  return value / Factorial(d + sum);
}

double Monomial(const std::vector<double>& point, const std::vector<int>& exponents) {
  double value = 1;
  // A zero exponent contributes 1 even at coordinate 0, since std::pow(0, 0) is 1. The checked
  // at() throws if a point has fewer coordinates than the tuple has exponents.
  for (std::size_t i = 0; i < exponents.size(); ++i) value *= std::pow(point.at(i), exponents[i]);
  return value;
}

// Every exponent tuple of the given length whose sum is the degree.
void Exponents(int length, int degree, std::vector<int>& prefix, std::vector<std::vector<int>>& out) {
  // The last place takes the whole remaining degree, so each finished tuple has the required sum
  // without a later filter.
  if (length == 1) {
    prefix.push_back(degree);
    out.push_back(prefix);
    prefix.pop_back();
    return;
  }
  // Each choice is popped again before the next, so prefix leaves as it came. Length 2 and degree
  // 2 give {0, 2}, {1, 1}, {2, 0}.
  for (int e = 0; e <= degree; ++e) {
    prefix.push_back(e);
    Exponents(length - 1, degree - e, prefix, out);
    prefix.pop_back();
  }
}

std::vector<std::vector<int>> Exponents(int length, int degree) {
  std::vector<std::vector<int>> out;
  std::vector<int> prefix;
  Exponents(length, degree, prefix, out);
  return out;
}

// Largest error of the rule over the monomials of one degree, as means over the simplex.
double SimplexError(const QuadratureRows& weights, const QuadraturePointRows& points, std::size_t rule, int dimension,
                    int degree) {
  double worst = 0;
  for (const auto& exponents : Exponents(dimension, degree)) {
    double sum = 0;
    for (std::size_t i = 0; i < weights.at(rule).size(); ++i)
      sum += weights[rule][i] * Monomial(points.at(rule).at(i), exponents);
    worst = std::max(worst, std::abs(sum - SimplexMean(exponents)));
  }
  return worst;
}

// The tables are held by reference and must outlive the struct. Entry k of pointCounts and of
// degrees describes the rule at index k of both tables.
struct SimplexFamily {
  const char* name;
  const QuadratureRows& weights;
  const QuadraturePointRows& points;
  int dimension;
  std::vector<std::size_t> pointCounts;
  std::vector<int> degrees;
};

// A higher order need not mean a higher degree: tetrahedron orders 3 and 4 both stop at degree 3,
// with 5 and 10 points.
std::vector<SimplexFamily> SimplexFamilies() {
  return {
      {"triangle",
       QuadratureTriangleWeights(),
       QuadratureTrianglePoints(),
       2,
       {1, 4, 7, 13, 19, 27, 37, 48, 61, 73},
       {1, 3, 5, 7, 9, 11, 13, 15, 17, 19}},
      {"tetrahedron",
       QuadratureTetrahedronWeights(),
       QuadratureTetrahedronPoints(),
       3,
       {1, 4, 5, 10, 11, 14, 15, 24, 31, 45},
       {1, 2, 3, 3, 4, 4, 5, 6, 7, 8}},
  };
}

}  // namespace

TEST(Quadrature, GaussRulesIntegrateEveryMonomialUpToDegreeTwoNMinusOne) {
  const auto& abscissae = QuadratureGaussAbscissae();
  const auto& weights = QuadratureGaussWeights();
  ASSERT_EQ(abscissae.size(), 10u);
  ASSERT_EQ(weights.size(), 10u);
  for (std::size_t k = 0; k < 10; ++k) {
    const std::size_t n = k + 1;
    ASSERT_EQ(abscissae[k].size(), n);
    ASSERT_EQ(weights[k].size(), n);
    double sum = 0;
    for (double w : weights[k]) sum += w;
    EXPECT_NEAR(sum, 2.0, 1e-14) << n << " points";
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0) {
        EXPECT_LT(abscissae[k][i - 1], abscissae[k][i]);
      }
      // Exact equality is meant: mirrored points must be the same number with the sign changed. In
      // a rule with an odd count this also forces the middle abscissa to be zero.
      EXPECT_EQ(abscissae[k][i], -abscissae[k][n - 1 - i]);
      EXPECT_EQ(weights[k][i], weights[k][n - 1 - i]);
    }
    // Runs one degree past the exact range, so the last pass takes the branch that demands an
    // error.
    for (int degree = 0; degree <= static_cast<int>(2 * n); ++degree) {
      double integral = 0;
      for (std::size_t i = 0; i < n; ++i) integral += weights[k][i] * std::pow(abscissae[k][i], degree);
      // Odd powers cancel over [-1, 1]; even ones integrate to 2 / (degree + 1).
      const double exact = degree % 2 == 0 ? 2.0 / (degree + 1) : 0.0;
      if (degree < static_cast<int>(2 * n)) {
        EXPECT_NEAR(integral, exact, 1e-14) << n << " points, degree " << degree;
      } else {
        // The error shrinks as n grows. One point gives 0 against 2/3 for degree 2, while ten
        // points miss degree 20 by about 2.9e-6, so the bound cannot be raised much.
        EXPECT_GT(std::abs(integral - exact), 1e-6) << n << " points must not be exact for degree 2n";
      }
    }
  }
}

TEST(Quadrature, GaussValuesOfTheRulesAtBothEnds) {
  EXPECT_EQ(QuadratureGaussAbscissae()[0], std::vector<double>{0.0});
  EXPECT_EQ(QuadratureGaussWeights()[0], std::vector<double>{2.0});
  EXPECT_EQ(QuadratureGaussAbscissae()[1], (std::vector<double>{-0.5773502691896257, 0.5773502691896257}));
  EXPECT_EQ(QuadratureGaussWeights()[1], (std::vector<double>{1.0, 1.0}));
  EXPECT_EQ(QuadratureGaussAbscissae()[9][0], -0.9739065285171717);
  EXPECT_EQ(QuadratureGaussWeights()[9][0], 0.06667134430868814);
}

TEST(Quadrature, SimplexRulesHaveTheirPointCountsWeightSumsAndDegrees) {
  for (const SimplexFamily& family : SimplexFamilies()) {
    ASSERT_EQ(family.weights.size(), 10u) << family.name;
    ASSERT_EQ(family.points.size(), 10u) << family.name;
    for (std::size_t k = 0; k < 10; ++k) {
      SCOPED_TRACE(::testing::Message() << family.name << " order " << k + 1);
      ASSERT_EQ(family.weights[k].size(), family.pointCounts[k]);
      ASSERT_EQ(family.points[k].size(), family.pointCounts[k]);
      double sum = 0;
      for (std::size_t i = 0; i < family.pointCounts[k]; ++i) {
        EXPECT_EQ(family.points[k][i].size(), static_cast<std::size_t>(family.dimension));
        sum += family.weights[k][i];
      }
      EXPECT_NEAR(sum, 1.0, 1e-14);
      // Starts at degree 1 because the weight sum above already covers the constant.
      for (int degree = 1; degree <= family.degrees[k]; ++degree)
        EXPECT_LT(SimplexError(family.weights, family.points, k, family.dimension, degree), 1e-14)
            << "degree " << degree;
      // Each rule is exact for no higher degree than it claims.
      EXPECT_GT(SimplexError(family.weights, family.points, k, family.dimension, family.degrees[k] + 1), 1e-14);
    }
  }
}

TEST(Quadrature, FirstRulesAreTheCentroidAndPublishedRulesKeepTheirNegativeWeights) {
  EXPECT_EQ(QuadratureTriangleWeights()[0], std::vector<double>{1.0});
  EXPECT_NEAR(QuadratureTrianglePoints()[0][0][0], 1.0 / 3, 1e-15);
  EXPECT_NEAR(QuadratureTrianglePoints()[0][0][1], 1.0 / 3, 1e-15);
  EXPECT_EQ(QuadratureTetrahedronWeights()[0], std::vector<double>{1.0});
  EXPECT_EQ(QuadratureTetrahedronPoints()[0][0], (std::vector<double>{0.25, 0.25, 0.25}));
  // A negative weight is legitimate as long as the sum stays 1: the other three weights of this
  // rule add up to 1.5625.
  EXPECT_EQ(QuadratureTriangleWeights()[1][0], -0.5625);
  EXPECT_EQ(QuadratureTetrahedronWeights()[2][0], -0.8);
}

TEST(Quadrature, OrdersOutsideOneToTenAreRefusedByTheCheckedRead) {
  // Order 0 becomes -1 and wraps to the largest std::size_t, while order 11 becomes index 10, one
  // past the end; at() throws for both.
  const auto order = [](int p) { return static_cast<std::size_t>(p - 1); };
  EXPECT_NO_THROW((void)QuadratureGaussAbscissae().at(order(10)));
  for (int p : {0, 11}) {
    EXPECT_THROW((void)QuadratureGaussAbscissae().at(order(p)), std::out_of_range);
    EXPECT_THROW((void)QuadratureGaussWeights().at(order(p)), std::out_of_range);
    EXPECT_THROW((void)QuadratureTriangleWeights().at(order(p)), std::out_of_range);
    EXPECT_THROW((void)QuadratureTrianglePoints().at(order(p)), std::out_of_range);
    EXPECT_THROW((void)QuadratureTetrahedronWeights().at(order(p)), std::out_of_range);
    EXPECT_THROW((void)QuadratureTetrahedronPoints().at(order(p)), std::out_of_range);
  }
}

TEST(ReferenceNodes, EntriesHoldTheirNodeCountsAndCoordinates) {
  struct Entry {
    std::size_t nodes, coordinates;
  };
  // The position in this list is the table index, so the order matters. Entry 13 holds no nodes,
  // and the coordinate loop below does not run for it.
  const std::vector<Entry> entries = {{2, 1},  {3, 1}, {4, 1}, {3, 2},  {4, 2},  {6, 2}, {8, 2}, {10, 2},
                                      {12, 2}, {4, 3}, {8, 3}, {10, 3}, {20, 3}, {0, 0}, {32, 3}};
  const auto& table = ElementReferenceNodes();
  ASSERT_EQ(table.size(), entries.size());
  for (std::size_t e = 0; e < entries.size(); ++e) {
    ASSERT_EQ(table[e].size(), entries[e].nodes) << "entry " << e;
    for (const auto& node : table[e]) EXPECT_EQ(node.size(), entries[e].coordinates) << "entry " << e;
  }
  // Compared without a tolerance, so the table must hold the same double as 1.0 / 3 and not a
  // shortened decimal.
  EXPECT_EQ(table[7][9], (std::vector<double>{1.0 / 3, 1.0 / 3}));
  EXPECT_EQ(table[8][4], (std::vector<double>{-1.0 / 3, -1}));
  EXPECT_EQ(table[14][20], (std::vector<double>{1.0 / 3, -1, -1}));
  EXPECT_THROW((void)table.at(15), std::out_of_range);
}
