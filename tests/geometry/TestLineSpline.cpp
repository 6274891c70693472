/*
 * Checks the spline through given points: the coefficients worked out by PrepareGeometry, the
 * positions, angle and length taken from them, and the inputs that are refused or skipped. The
 * fixture adds the points, prepares the geometry and then evaluates at natural coordinates, which
 * divide the curve by summed chord lengths and not by the number of points. Evaluation depends on
 * the prepared data, so the preparation has to come first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "LineTestSupport.h"
#include "geometry/LineSpline.h"
#include "base/Error.h"

using namespace talu;
using testing_support::PointSet;

namespace {

constexpr double Pi = 3.141592653589793;

class Spline : public testing::Test {
 protected:
  PointSet points;
  LineSpline<double> spline;

  // The points are appended, so this is meant to be called once per test. Preparation comes last
  // because it works on the complete list.
  void Make(const std::vector<std::vector<double>>& coordinates) {
    spline.Number = 6;
    for (const auto& c : coordinates) spline.Points.push_back(points.Add(c));
    spline.PrepareGeometry(points.Negligible());
  }
  std::vector<double> At(double x) const {
    // Starts out empty, so the spline itself has to size the result to two or three coordinates.
    std::vector<double> out;
    spline.ComputePosition(x, out);
    return out;
  }
};

}  // namespace

TEST_F(Spline, ThreePoints) {
  Make({{0, 0}, {1, 1}, {2, 0}});
  EXPECT_EQ(spline.QuadraticCoefficients[1], (std::vector<double>{0, -1.5}));
  EXPECT_EQ(spline.QuadraticCoefficients[0], (std::vector<double>{0, 0}));
  EXPECT_EQ(spline.QuadraticCoefficients[2], (std::vector<double>{0, 0}));
  EXPECT_NEAR(spline.ChordSums[2], 2 * std::sqrt(2.0), 1e-15);
  // Three points have just two chords, both √2 long. The entry for the last point has no chord
  // after it and holds 1.
  EXPECT_EQ(spline.ChordLengths[2], 1.0);
  // This is halfway along the first chord, whose own middle is (0.5, 0.5). The curve bulges 0.1875
  // above it, an eighth of the coefficient 1.5.
  const auto quarter = At(-0.5);
  EXPECT_NEAR(quarter[0], 0.5, 1e-15);
  EXPECT_NEAR(quarter[1], 0.6875, 1e-15);
  const auto middle = At(0);
  EXPECT_NEAR(middle[0], 1, 1e-15);
  EXPECT_NEAR(middle[1], 1, 1e-15);
}

TEST_F(Spline, FourPoints) {
  Make({{0, 0}, {1, 1}, {3, 0}, {4, 2}});
  EXPECT_NEAR(spline.QuadraticCoefficients[1][0], 0.6775674177, 1e-10);
  EXPECT_NEAR(spline.QuadraticCoefficients[1][1], -3.1350544886, 1e-10);
  EXPECT_NEAR(spline.QuadraticCoefficients[2][0], -0.9193918544, 1e-10);
  EXPECT_NEAR(spline.QuadraticCoefficients[2][1], 3.0337636222, 1e-10);
  // The chords add up to about 5.886, so 0 lies 2.943 along. That is about 1.529 into the second
  // chord, between the points (1, 1) and (3, 0).
  const auto middle = At(0);
  EXPECT_NEAR(middle[0], 2.4148416558, 1e-10);
  EXPECT_NEAR(middle[1], 0.2454693064, 1e-10);
  // Every point lies at x = 2 S_i / S_(n-1) - 1; the ends are exact copies.
  for (std::size_t i = 1; i < 3; ++i) {
    // For the first inner point this is 2 * 1.4142 / 5.8863 - 1, about -0.5195, and not the -1/3
    // that even spacing by number would give.
    const auto at = At(2 * spline.ChordSums[i] / spline.ChordSums[3] - 1);
    EXPECT_NEAR(at[0], spline.Points[i]->Coordinates[0], 1e-12);
    EXPECT_NEAR(at[1], spline.Points[i]->Coordinates[1], 1e-12);
  }
  EXPECT_EQ(At(-1), (std::vector<double>{0, 0}));
  EXPECT_EQ(At(1), (std::vector<double>{4, 2}));
}

TEST_F(Spline, EvenCollinearPointsGiveAStraightLine) {
  Make({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  for (const auto& row : spline.QuadraticCoefficients) EXPECT_EQ(row, (std::vector<double>{0, 0}));
  for (double x : {-0.9, -0.3, 0.2, 0.75}) {
    const auto at = At(x);
    // The line is 3 long and x covers 2, hence the factor 1.5.
    EXPECT_NEAR(at[0], 1.5 * (x + 1), 1e-15);
    EXPECT_EQ(at[1], 0.0);
  }
  EXPECT_NEAR(spline.ComputeTangentAngle(0.1), Pi / 2, 1e-15);
  EXPECT_NEAR(spline.ComputeLength(1), 3, 1e-14);
  // An angle asked for beyond the end is refused, not held at the value of the end.
  EXPECT_THROW(spline.ComputeTangentAngle(1.5), std::out_of_range);
}

TEST_F(Spline, InSpaceTheAngleIsZero) {
  Make({{0, 0, 0}, {1, 1, 1}, {2, 0, 3}});
  // One angle can't describe a direction in space, so 0 is returned whatever the curve does;
  // positions still work there.
  EXPECT_EQ(spline.ComputeTangentAngle(0.3), 0.0);
  const auto middle = At(0.2);
  EXPECT_EQ(middle.size(), 3u);
}

TEST_F(Spline, ConsecutivePointsAtOnePlaceAreRefused) {
  spline.Number = 6;
  // The second and third are separate points with equal coordinates, and the message names both by
  // number.
  PointSet::Through(spline, {points.Add({0, 0}), points.Add({1, 1}), points.Add({1, 1}), points.Add({2, 0})});
  try {
    spline.PrepareGeometry(points.Negligible());
    // Reached only when nothing was thrown, so a silent acceptance fails the test as well.
    FAIL() << "accepted";
  } catch (const Error<std::string>& error) {
    EXPECT_EQ(error.code, 3);
    EXPECT_EQ(error.message, "Error en datos: Línea [6] con puntos coincidentes [2 y 3]");
  }
}

TEST_F(Spline, ClosedSplineAndTheImportsDegenerateCurve) {
  Make({{0, 0}, {1, 1}, {2, 0}});
  LineSpline<double> closed;
  // The first and last point are the same, which is allowed because they are not consecutive.
  PointSet::Through(closed, {spline.Points[0], spline.Points[1], spline.Points[2], spline.Points[0]});
  closed.PrepareGeometry(points.Negligible());
  std::vector<double> out;
  closed.ComputePosition(1, out);
  EXPECT_EQ(out, (std::vector<double>{0, 0}));

  // The same point first and second: nothing built, nothing reported.
  LineSpline<double> degenerate;
  PointSet::Through(degenerate, {spline.Points[0], spline.Points[0], spline.Points[1]});
  degenerate.PrepareGeometry(points.Negligible());
  EXPECT_TRUE(degenerate.ChordSums.empty());
  // With no chord sums there is nothing to evaluate, and the call throws instead of returning a
  // made-up position.
  EXPECT_THROW(degenerate.ComputePosition(0, out), std::out_of_range);
}
