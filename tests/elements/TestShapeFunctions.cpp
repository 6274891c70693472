#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

#include "ContinuumTestSupport.h"
#include "elements/Integration.h"
#include "elements/Jacobian.h"
#include "elements/ShapeFunctions.h"
#include "elements/SmallMatrices.h"

using namespace talu;
using talu::testing::AllShapes;
using talu::testing::DataErrorOf;
using talu::testing::Evaluate;
using talu::testing::RandomInside;
using talu::testing::ReferenceNode;
using talu::testing::Shape;

namespace {

// Every monomial of total degree at most p in d variables, as exponent lists.
std::vector<std::vector<int>> CompleteMonomials(int d, int p) {
  std::vector<std::vector<int>> out;
  for (int a = 0; a <= p; ++a)
    for (int b = 0; a + b <= p; ++b) {
      if (d == 2) {
        out.push_back({a, b});
        continue;
      }
      for (int c = 0; a + b + c <= p; ++c) out.push_back({a, b, c});
    }
  return out;
}

double Power(const std::vector<double>& x, const std::vector<int>& e) {
  double v = 1;
  for (std::size_t i = 0; i < e.size(); ++i) v *= std::pow(x[i], e[i]);
  return v;
}

}  // namespace

TEST(ShapeFunctions, EveryShapeInterpolatesItsNodesAndReproducesCompletePolynomialsOfItsDegree) {
  std::mt19937 random(17);
  std::vector<double> N, Nplus, Nminus;
  DenseMatrix<double> dN, scratch;
  for (const Shape& shape : AllShapes()) {
    SCOPED_TRACE(shape.name);
    const auto n = static_cast<std::size_t>(shape.nodes);
    // N_k is 1 at its own node and 0 at every other.
    for (int j = 0; j < shape.nodes; ++j) {
      Evaluate(shape, ReferenceNode(shape, j), N, dN);
      for (std::size_t k = 0; k < n; ++k) EXPECT_NEAR(N[k], k == static_cast<std::size_t>(j) ? 1 : 0, 1e-14);
    }
    for (int trial = 0; trial < 20; ++trial) {
      const std::vector<double> x = RandomInside(shape, random);
      Evaluate(shape, x, N, dN);
      double sum = 0;
      for (double v : N) sum += v;
      EXPECT_NEAR(sum, 1, 1e-14);
      for (int a = 0; a < shape.dimension; ++a) {
        double slope = 0;
        for (double v : dN[static_cast<std::size_t>(a)]) slope += v;
        EXPECT_NEAR(slope, 0, 1e-13);
        // Each derivative is that of the functions themselves.
        const double h = 1e-6;
        std::vector<double> up = x, down = x;
        up[static_cast<std::size_t>(a)] += h;
        down[static_cast<std::size_t>(a)] -= h;
        Evaluate(shape, up, Nplus, scratch);
        Evaluate(shape, down, Nminus, scratch);
        for (std::size_t k = 0; k < n; ++k)
          EXPECT_NEAR(dN[static_cast<std::size_t>(a)][k], (Nplus[k] - Nminus[k]) / (2 * h), 1e-7) << "node " << k;
      }
      // The shape's space holds every polynomial of total degree up to its own, exactly.
      for (const auto& e : CompleteMonomials(shape.dimension, shape.degree)) {
        double interpolated = 0;
        for (int k = 0; k < shape.nodes; ++k)
          interpolated += N[static_cast<std::size_t>(k)] * Power(ReferenceNode(shape, k), e);
        EXPECT_NEAR(interpolated, Power(x, e), 1e-13);
      }
    }
  }
}

TEST(ShapeFunctions, UnknownNodeCountsAreRefusedWithTheirMessages) {
  const std::string unknown = "Error en datos: Función de forma con número de nodos desconocido";
  const std::string cubic = "Error en datos: Elemento tetraédrico cúbico (no implementado)";
  for (std::size_t n : {5, 7, 9, 11, 2, 13}) {
    std::vector<double> N(n);
    DenseMatrix<double> dN(2, std::vector<double>(n));
    EXPECT_EQ(DataErrorOf([&] { ComputeShapeFunctionsArea(0.1, 0.1, N); }), unknown) << n;
    EXPECT_EQ(DataErrorOf([&] { ComputeShapeDerivativesArea(0.1, 0.1, dN); }), unknown) << n;
  }
  for (std::size_t n : {6, 3, 12, 33}) {
    std::vector<double> N(n);
    EXPECT_EQ(DataErrorOf([&] { ComputeShapeFunctionsVolume(0.1, 0.1, 0.1, N); }), unknown) << n;
  }
  std::vector<double> N(17);
  DenseMatrix<double> dN(3, std::vector<double>(17));
  EXPECT_EQ(DataErrorOf([&] { ComputeShapeFunctionsVolume(0.1, 0.1, 0.1, N); }), cubic);
  EXPECT_EQ(DataErrorOf([&] { ComputeShapeDerivativesVolume(0.1, 0.1, 0.1, dN); }), cubic);
  EXPECT_EQ(DataErrorOf([&] { GetReferenceNodeCoordinate(3, 17, 0, 0); }), cubic);
  EXPECT_THROW(GetReferenceNodeCoordinate(2, 4, 4, 0), std::out_of_range);
  EXPECT_THROW(GetReferenceNodeCoordinate(2, 4, 0, 2), std::out_of_range);
  EXPECT_EQ(GetReferenceNodeCoordinate(1, 4, 2, 0), -1.0 / 3);
}

TEST(Jacobian, GlobalDerivativesOfCurvedElementsRecoverTheCoordinates) {
  // Every node moved off its reference place, so that quadratic and cubic sides are curved:
  // sum over k of dN_k/dx_i times x_k[j] must still be the identity.
  std::mt19937 random(5);
  std::uniform_real_distribution<double> wobble(-0.06, 0.06);
  for (const Shape& shape : AllShapes()) {
    SCOPED_TRACE(shape.name);
    std::vector<std::vector<double>> coordinates;
    NodeCoordinateList<double> x;
    for (int k = 0; k < shape.nodes; ++k) {
      std::vector<double> c = ReferenceNode(shape, k);
      for (double& v : c) v = 1.5 * v + wobble(random);
      coordinates.push_back(c);
    }
    for (const auto& c : coordinates) x.push_back(&c);
    DenseMatrix<double> G;
    std::vector<double> N;
    for (int trial = 0; trial < 5; ++trial) {
      const std::vector<double> p = RandomInside(shape, random);
      ResizeMatrix(G, shape.dimension, shape.nodes);
      double det;
      if (shape.dimension == 2) {
        det = ComputeShapeDerivativesGlobalArea(p[0], p[1], x, G);
        EXPECT_DOUBLE_EQ(det, ComputeJacobianDeterminantArea(p[0], p[1], x));
      } else {
        det = ComputeShapeDerivativesGlobalVolume(p[0], p[1], p[2], x, G);
        EXPECT_DOUBLE_EQ(det, ComputeJacobianDeterminantVolume(p[0], p[1], p[2], x));
      }
      EXPECT_GT(det, 0);
      for (int i = 0; i < shape.dimension; ++i)
        for (int j = 0; j < shape.dimension; ++j) {
          double sum = 0;
          for (int k = 0; k < shape.nodes; ++k)
            sum += G[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] *
                   coordinates[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)];
          EXPECT_NEAR(sum, i == j ? 1 : 0, 1e-12);
        }
    }
  }
}

TEST(Jacobian, ScaledTriangleAndCollapsedQuadrilateral) {
  const std::vector<std::vector<double>> triangle = {{0, 0}, {2, 0}, {0, 1}};
  NodeCoordinateList<double> x = {&triangle[0], &triangle[1], &triangle[2]};
  EXPECT_DOUBLE_EQ(ComputeJacobianDeterminantArea(0.2, 0.7, x), 2);
  DenseMatrix<double> dN(2, std::vector<double>(3)), J(2, std::vector<double>(2));
  ComputeShapeDerivativesArea(0.2, 0.7, dN);
  ComputeJacobianMatrix(J, dN, x);
  EXPECT_EQ(J, (DenseMatrix<double>{{2, 0}, {0, 1}}));
  int calls = 0;
  const double area = IntegrateScalarArea<double>(
      [&](double xi, double eta) {
        ++calls;
        EXPECT_NEAR(xi, 1.0 / 3, 1e-15);
        EXPECT_NEAR(eta, 1.0 / 3, 1e-15);
        return ComputeJacobianDeterminantArea(xi, eta, x);
      },
      1, true);
  EXPECT_DOUBLE_EQ(area, 1);
  EXPECT_EQ(calls, 1);

  // A quadrilateral whose corners 2 and 3 coincide: singular there, regular at the Gauss points.
  const std::vector<std::vector<double>> quad = {{0, 0}, {1, 0}, {0.5, 1}, {0.5, 1}};
  NodeCoordinateList<double> q = {&quad[0], &quad[1], &quad[2], &quad[3]};
  DenseMatrix<double> G(2, std::vector<double>(4, 7.0));
  EXPECT_EQ(ComputeShapeDerivativesGlobalArea(1.0, 1.0, q, G), 0);
  EXPECT_EQ(G, DenseMatrix<double>(2, std::vector<double>(4, 0.0)));
  EXPECT_EQ(ComputeJacobianDeterminantArea(-1.0, 1.0, q), 0);
  ForEachIntegrationPointArea(
      2, false, [&](double xi, double eta, double) { EXPECT_GT(ComputeJacobianDeterminantArea(xi, eta, q), 0.01); });
  EXPECT_NEAR(IntegrateScalarArea<double>(
                  [&](double xi, double eta) { return ComputeJacobianDeterminantArea(xi, eta, q); }, 2, false),
              0.5, 1e-15);
}

TEST(SmallMatrices, DeterminantInverseAndProducts) {
  EXPECT_EQ(ComputeDeterminant(DenseMatrix<double>(4, std::vector<double>(4, 1.0))), 0);
  EXPECT_EQ(ComputeDeterminant(DenseMatrix<double>{{3}}), 3);
  const DenseMatrix<double> a = {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}};
  EXPECT_DOUBLE_EQ(ComputeDeterminant(a), 18);
  DenseMatrix<double> inverse, product;
  ASSERT_TRUE(InvertMatrix(inverse, a));
  MultiplyMatrices(product, a, inverse);
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(product[i][j], i == j ? 1 : 0, 1e-15);
  // A singular matrix has no inverse, whatever its size: it is reported, not divided by a tiny
  // number.
  EXPECT_FALSE(InvertMatrix(inverse, DenseMatrix<double>{{1, 2}, {2, 4}}));
  EXPECT_EQ(inverse, (DenseMatrix<double>{{0, 0}, {0, 0}}));
  EXPECT_FALSE(InvertMatrix(inverse, DenseMatrix<double>{{1, 2}, {1, 2 + 1e-13}}));
  ASSERT_TRUE(InvertMatrix(inverse, DenseMatrix<double>{{1e-20, 0}, {0, 1e-20}}));
  EXPECT_DOUBLE_EQ(inverse[0][0], 1e20);
  EXPECT_FALSE(InvertMatrix(inverse, DenseMatrix<double>(4, std::vector<double>(4, 1.0))));

  // B^T D B and B^T D e0 against the plain sums.
  const SymmetricMatrix<double> d = {{2}, {0.5, 3}, {0.1, -0.2, 1}};
  const DenseMatrix<double> b = {{1, 0, 2, 0}, {0, -1, 0, 3}, {0.5, 1, -1, 2}};
  SymmetricMatrix<double> k = InitSymmetricMatrix<double>(4);
  k[2][1] = 10;
  DenseMatrix<double> work;
  AddScaledTransformSymmetric(k, d, b, 2.0, work);
  const auto dAt = [&](std::size_t i, std::size_t j) { return i >= j ? d[i][j] : d[j][i]; };
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = 0; j <= i; ++j) {
      double expected = (i == 2 && j == 1) ? 10 : 0;
      for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t s = 0; s < 3; ++s) expected += 2 * b[r][i] * dAt(r, s) * b[s][j];
      EXPECT_NEAR(k[i][j], expected, 1e-13) << i << "," << j;
    }
  std::vector<double> forces;
  ComputeInitialStrainForces(forces, {1, 2, 3}, d, b);
  ASSERT_EQ(forces.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    double expected = 0;
    for (std::size_t r = 0; r < 3; ++r)
      for (std::size_t s = 0; s < 3; ++s) expected += b[r][i] * dAt(r, s) * (s + 1.0);
    EXPECT_NEAR(forces[i], expected, 1e-13);
  }
}

TEST(Integration, OrdersOfTheLoopsAndTheirRefusals) {
  const auto one = [](double, double) { return 1.0; };
  const auto oneVolume = [](double, double, double) { return 1.0; };
  EXPECT_EQ(IntegrateScalarArea<double>(one, 0, false), 0);
  EXPECT_EQ(IntegrateScalarVolume<double>(oneVolume, -1, false), 0);
  EXPECT_NEAR(IntegrateScalarArea<double>(one, 10, false), 4, 1e-13);
  EXPECT_NEAR(IntegrateScalarVolume<double>(oneVolume, 10, false), 8, 1e-13);
  EXPECT_NEAR(IntegrateScalarArea<double>(one, 10, true), 0.5, 1e-14);
  EXPECT_NEAR(IntegrateScalarVolume<double>(oneVolume, 10, true), 1.0 / 6, 1e-14);
  for (bool simplex : {false, true}) {
    EXPECT_THROW(IntegrateScalarArea<double>(one, 11, simplex), std::out_of_range);
    EXPECT_THROW(IntegrateScalarVolume<double>(oneVolume, 11, simplex), std::out_of_range);
  }
  EXPECT_THROW(IntegrateScalarArea<double>(one, 0, true), std::out_of_range);
  EXPECT_THROW(IntegrateScalarVolume<double>(oneVolume, 0, true), std::out_of_range);
  // The tetrahedron's fourth rule, the volume point order: the last coordinate varies slowest.
  std::vector<double> zetas;
  ForEachIntegrationPointVolume(2, false, [&](double, double, double zeta, double) { zetas.push_back(zeta); });
  EXPECT_EQ(zetas.size(), 8u);
  EXPECT_TRUE(std::is_sorted(zetas.begin(), zetas.end()));
  // x^2 y^2 over the square is exact from 2 x 2 points on: 4/9.
  EXPECT_NEAR(IntegrateScalarArea<double>([](double x, double y) { return x * x * y * y; }, 2, false), 4.0 / 9, 1e-15);
}
