/*
 * Checks the shape functions of lines with two to four nodes and then the geometry built on them:
 * position, length, tangent angle, normal and the refusal of coincident points. The size of the
 * vector passed in selects the number of nodes, and natural coordinates run from -1 at the first
 * point to 1 at the last. Expected values come from simple curves, such as a 3-4-5 line and the
 * parabola y = 1 - x², so they can be checked by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "LineTestSupport.h"
#include "geometry/LinePolynomial.h"
#include "base/Error.h"

using namespace talu;
using testing_support::MessageOf;
using testing_support::Pi;
using testing_support::PointSet;

TEST(ShapeFunctionsLine, PartitionOfUnityAndNodalValues) {
  // One row per node count, in the order of the functions: both ends first, then the inner nodes.
  // The short rows are filled up with zeros, which the loop below never reads because it stops at
  // count.
  const double nodes[3][4] = {{-1, 1}, {-1, 1, 0}, {-1, 1, -1.0 / 3, 1.0 / 3}};
  for (std::size_t count = 2; count <= 4; ++count) {
    std::vector<double> N(count);
    for (double x : {-1.0, -0.7, -0.2, 0.0, 0.45, 1.0}) {
      ComputeShapeFunctionsLine(x, N);
      double sum = 0;
      for (double value : N) sum += value;
      EXPECT_NEAR(sum, 1, 1e-15) << count << " nodes at " << x;
    }
    // At its own node a function is 1 and at the others 0, which is what makes an interpolated
    // line pass through its points.
    for (std::size_t node = 0; node < count; ++node) {
      ComputeShapeFunctionsLine(nodes[count - 2][node], N);
      for (std::size_t k = 0; k < count; ++k) EXPECT_NEAR(N[k], k == node ? 1 : 0, 1e-15);
    }
  }
}

TEST(ShapeFunctionsLine, DerivativesMatchTheFunctions) {
  for (std::size_t count = 2; count <= 4; ++count) {
    std::vector<double> low(count), high(count);
    // The first row's length picks the node count, as the vector does for the functions. The
    // second row is a marker that shows whether anything is written beyond the first.
    std::vector<std::vector<double>> dN{std::vector<double>(count), {42}};
    for (double x : {-0.8, -0.1, 0.3, 0.9}) {
      // A central difference with this step is off by roughly h² = 1e-12 from truncation and 1e-10
      // from rounding, well inside the 1e-8 allowed.
      const double h = 1e-6;
      ComputeShapeFunctionsLine(x - h, low);
      ComputeShapeFunctionsLine(x + h, high);
      ComputeShapeDerivativesLine(x, dN);
      for (std::size_t k = 0; k < count; ++k) EXPECT_NEAR(dN[0][k], (high[k] - low[k]) / (2 * h), 1e-8);
    }
    EXPECT_EQ(dN[1], std::vector<double>{42});  // only the first row is written
  }
}

TEST(ShapeFunctionsLine, UnknownNodeCountIsRefused) {
  // Five functions here and one derivative below lie just outside the supported range of 2 to 4 on
  // either side.
  std::vector<double> N(5);
  std::vector<std::vector<double>> dN{std::vector<double>(1)};
  const char* message = "Error en datos: Función de forma con número de nodos desconocido";
  EXPECT_EQ(MessageOf([&] { ComputeShapeFunctionsLine(0.0, N); }), message);
  EXPECT_EQ(MessageOf([&] { ComputeShapeDerivativesLine(0.0, dN); }), message);
}

TEST(LinePolynomial, PositionAndLengthOfAStraightLine) {
  PointSet points;
  LinePolynomial<double> line;
  PointSet::Through(line, {points.Add({1, 2}), points.Add({4, 6})});
  std::vector<double> out;
  line.ComputePosition(-1, out);  // ends are copies, also into an empty vector
  EXPECT_EQ(out, (std::vector<double>{1, 2}));
  // A coordinate beyond the end is held at the end point and not extrapolated.
  line.ComputePosition(1.5, out);
  EXPECT_EQ(out, (std::vector<double>{4, 6}));
  line.ComputePosition(0, out);
  EXPECT_EQ(out, (std::vector<double>{2.5, 4}));
  // One place can't hold two coordinates, and the call throws instead of writing past the end.
  std::vector<double> tooShort(1);
  EXPECT_THROW(line.ComputePosition(0, tooShort), std::out_of_range);

  // The length is measured from the start up to x: sqrt(3² + 4²) = 5 for the whole line and half
  // of it at 0. Beyond 1 it stays at 5, and at or before -1 it is 0.
  EXPECT_NEAR(line.ComputeLength(1), 5, 1e-12);
  EXPECT_NEAR(line.ComputeLength(0), 2.5, 1e-12);
  EXPECT_NEAR(line.ComputeLength(3), 5, 1e-12);
  EXPECT_EQ(line.ComputeLength(-1), 0.0);
  EXPECT_EQ(line.ComputeLength(-2), 0.0);
}

TEST(LinePolynomial, QuadraticPositionPassesThroughTheMiddlePoint) {
  PointSet points;
  LinePolynomial<double> line;
  PointSet::Through(line, {points.Add({-1, 0}), points.Add({0, 1}), points.Add({1, 0})});
  std::vector<double> out(2);
  line.ComputePosition(0, out);
  EXPECT_EQ(out, (std::vector<double>{0, 1}));
  // The three points lie on y = 1 - x² with x equal to the natural coordinate, so 0.5 gives 1 -
  // 0.25 = 0.75.
  line.ComputePosition(0.5, out);
  EXPECT_NEAR(out[0], 0.5, 1e-15);
  EXPECT_NEAR(out[1], 0.75, 1e-15);
}

TEST(LinePolynomial, TangentAngleIsTheAngleOfTheNormal) {
  struct Case {
    std::vector<std::vector<double>> points;
    bool normalLeft;
    double x;
    double angle;
    std::vector<double> normal;
  };
  // The angle is the tangent's plus π/2 for a left normal or minus π/2 for a right one, and it is
  // not wrapped: a line running left gives π + π/2 = 4.712. Vertical lines are the exception,
  // giving just 0 or π, so the downward line with a right normal has π and not -π. The last case
  // is the parabola's start, with tangent (1, 2) and normal (-2, 1) / √5.
  const Case cases[] = {
      {{{0, 0}, {1, 0}}, true, 0.3, Pi / 2, {0, 1}},
      {{{1, 0}, {0, 0}}, true, 0.0, 4.71238898038469, {0, -1}},  // t = (-0.5, +0)
      {{{0, 0}, {1, 0}}, false, 0.3, -Pi / 2, {0, -1}},
      {{{0, 0}, {0, 1}}, true, -0.6, Pi, {-1, 0}},
      {{{0, 0}, {0, 1}}, true, 0.8, Pi, {-1, 0}},
      {{{0, 1}, {0, 0}}, true, 0.2, 0, {1, 0}},
      {{{0, 0}, {0, 1}}, false, 0.2, 0, {1, 0}},
      {{{0, 1}, {0, 0}}, false, 0.2, Pi, {-1, 0}},
      {{{2, 2}, {2, 2}}, true, 0.5, 0, {0, 0}},  // coincident points: vertical rule, zero normal
      {{{-1, 0}, {0, 1}, {1, 0}}, true, 0, Pi / 2, {0, 1}},
      {{{-1, 0}, {0, 1}, {1, 0}}, true, -1, std::atan2(2, 1) + Pi / 2, {-2 / std::sqrt(5), 1 / std::sqrt(5)}},
  };
  for (const auto& c : cases) {
    PointSet points;
    LinePolynomial<double> line;
    for (const auto& coordinates : c.points) line.Points.push_back(points.Add(coordinates));
    line.NormalLeft = c.normalLeft;
    EXPECT_NEAR(line.ComputeTangentAngle(c.x), c.angle, 1e-14) << c.points[0][0] << c.points[0][1] << " x " << c.x;
    // Passed in empty, so the call has to size it to the two coordinates of the points.
    std::vector<double> normal;
    line.ComputeNormal(c.x, normal);
    ASSERT_EQ(normal.size(), 2u);
    EXPECT_NEAR(normal[0], c.normal[0], 1e-15);
    EXPECT_NEAR(normal[1], c.normal[1], 1e-15);
  }
}

TEST(LinePolynomial, NormalInSpaceLiesInThePlaneOfThePoints) {
  PointSet points;
  LinePolynomial<double> bent;
  PointSet::Through(bent, {points.Add({0, 0, 0}), points.Add({1, 1, 0}), points.Add({2, 0, 0})});
  std::vector<double> normal;
  // The tangent at the middle is along x and the points lie in z = 0, so the normal is along y. By
  // default it points to the side where the middle point bulges, and clearing NormalLeft turns it
  // round.
  bent.ComputeNormal(0, normal);
  EXPECT_NEAR(normal[0], 0, 1e-15);
  EXPECT_NEAR(normal[1], 1, 1e-15);
  EXPECT_NEAR(normal[2], 0, 1e-15);
  bent.NormalLeft = false;
  bent.ComputeNormal(0, normal);
  EXPECT_NEAR(normal[1], -1, 1e-15);

  // A straight line: some unit vector perpendicular to it.
  LinePolynomial<double> straight;
  PointSet::Through(straight, {points.Add({0, 0, 0}), points.Add({0, 1, 0})});
  straight.ComputeNormal(0.4, normal);
  ASSERT_EQ(normal.size(), 3u);
  EXPECT_NEAR(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2], 1, 1e-15);
  // A straight line has no plane of its own, so only unit length and a right angle to the y axis
  // can be required; the direction in the xz plane is left open.
  EXPECT_NEAR(normal[1], 0, 1e-15);
}

TEST(LinePolynomial, PrepareGeometryRefusesCoincidentPoints) {
  PointSet points;
  // The messages below name points by number, so the order of these four calls matters: a to d
  // become 1 to 4.
  Point<double>* a = points.Add({0, 0});
  // Within the negligible length of a model 1 across (9.5e-7 of the sum of the differences).
  Point<double>* b = points.Add({0.0000004, -0.0000004});
  Point<double>* c = points.Add({1, 0});
  Point<double>* d = points.Add({1, 0.0000001});
  struct Case {
    std::vector<Point<double>*> points;
    std::string message;
  };
  // The first case shows that not just neighbours are compared: a and b are the two ends with c
  // between them. The second has the middle and the last point together.
  const Case cases[] = {
      {{a, c, b}, "Error en datos: Línea [7] con puntos coincidentes [1 y 2]"},
      {{a, c, d}, "Error en datos: Línea [7] con puntos coincidentes [3 y 4]"},
      {{a, c}, "no error"},
      {{a, a}, "no error"},  // the same point twice: a degenerate curve that the import removes
      {{a, b}, "no error"},  // a spring may join two points at one place: the checks after reading judge
  };
  for (const auto& item : cases) {
    LinePolynomial<double> line;
    line.Number = 7;
    line.Points = item.points;
    EXPECT_EQ(MessageOf([&] { line.PrepareGeometry(points.Negligible()); }), item.message);
  }
}
