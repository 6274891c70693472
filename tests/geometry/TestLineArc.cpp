#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "LineTestSupport.h"
#include "geometry/LineArc.h"
#include "base/Error.h"

using namespace talu;
using testing_support::MessageOf;
using testing_support::Pi;
using testing_support::PointSet;

namespace {


class Arc : public testing::Test {
 protected:
  PointSet points;
  LineArc<double> arc;

  void Make(std::vector<double> initial, std::vector<double> centre, std::vector<double> final) {
    arc.Number = 5;
    PointSet::Through(arc,
                      {points.Add(std::move(initial)), points.Add(std::move(centre)), points.Add(std::move(final))});
    arc.PrepareGeometry(points.Negligible());
  }
  std::vector<double> At(double x) const {
    std::vector<double> out(arc.Points[0]->Coordinates.size());
    arc.ComputePosition(x, out);
    return out;
  }
};

void ExpectPoint(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance = 1e-15) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "entry " << i;
}

}  // namespace

TEST_F(Arc, QuarterCircle) {
  Make({1, 0}, {0, 0}, {0, 1});
  EXPECT_EQ(arc.SemiAxisX, 1.0);
  EXPECT_EQ(arc.SemiAxisY, 1.0);
  EXPECT_EQ(arc.StartAngle, 0.0);
  EXPECT_EQ(arc.EndAngle, Pi / 2);
  ExpectPoint(At(0), {std::cos(Pi / 4), std::sin(Pi / 4)});
  EXPECT_EQ(At(-1), (std::vector<double>{1, 0}));
  EXPECT_EQ(At(1), (std::vector<double>{0, 1}));
  EXPECT_NEAR(arc.ComputeLength(1), Pi / 2, 1e-15);
  EXPECT_NEAR(arc.ComputeLength(0), Pi / 4, 1e-15);
  EXPECT_EQ(arc.ComputeLength(-1), 0.0);
  // The normal's angle points away from the centre.
  EXPECT_NEAR(arc.ComputeTangentAngle(-1), 0, 1e-15);
  EXPECT_NEAR(arc.ComputeTangentAngle(0), Pi / 4, 1e-15);
  std::vector<double> untouched{9, 9};
  arc.ComputeNormal(0, untouched);
  EXPECT_EQ(untouched, (std::vector<double>{9, 9}));
}

// A circle or an ellipse a millionth of a unit across, as a model drawn in a small unit has, keeps
// its shape: its middle lies on it and its length is its own.
TEST_F(Arc, ArcsOfAMillionthKeepTheirShape) {
  const double r = 0x1p-21;
  Make({r, 0}, {0, 0}, {0, r});
  ExpectPoint(At(0), {r * std::cos(Pi / 4), r * std::sin(Pi / 4)}, 1e-15 * r);
  EXPECT_NEAR(arc.ComputeLength(1), r * Pi / 2, 1e-15 * r);
  LineArc<double> ellipse;
  PointSet::Through(ellipse, {points.Add({2 * r, 0}), points.Add({0, 0}), points.Add({0, r})});
  ellipse.PrepareGeometry(points.Negligible());
  std::vector<double> middle(2);
  ellipse.ComputePosition(0, middle);
  EXPECT_NEAR(middle[0] * middle[0] / (4 * r * r) + middle[1] * middle[1] / (r * r), 1, 1e-12);
  // A quarter of the ellipse 2 by 1, scaled, as the sum of the chords the length is taken from.
  EXPECT_NEAR(ellipse.ComputeLength(1), 2.4221 * r, 2e-3 * r);
}

TEST_F(Arc, SwappedEndsRunTheLongWayCounterClockwise) {
  Make({0, 1}, {0, 0}, {1, 0});
  EXPECT_EQ(arc.StartAngle, Pi / 2);
  EXPECT_EQ(arc.EndAngle, 2 * Pi);
  ExpectPoint(At(-1.0 / 3), {-1, 0}, 1e-15);
  ExpectPoint(At(1.0 / 3), {0, -1}, 1e-15);
  EXPECT_NEAR(arc.ComputeLength(1), 3 * Pi / 2, 1e-14);
}

TEST_F(Arc, EndsAtOnePlaceMakeAFullCircle) {
  Make({2, 0}, {0, 0}, {2, 0});
  EXPECT_EQ(arc.EndAngle - arc.StartAngle, 2 * Pi);
  EXPECT_NEAR(arc.ComputeLength(1), 4 * Pi, 1e-14);
  ExpectPoint(At(0), {-2, 0}, 1e-15);
}

TEST_F(Arc, EllipseWithAxisParallelSemiAxes) {
  Make({2, 0}, {0, 0}, {0, 1});
  EXPECT_EQ(arc.SemiAxisX, 2.0);
  EXPECT_EQ(arc.SemiAxisY, 1.0);
  const auto middle = At(0);
  EXPECT_NEAR(middle[0], 0.894427190999916, 1e-15);
  EXPECT_NEAR(middle[1], 0.8944271909999159, 1e-15);
  EXPECT_NEAR(middle[0] * middle[0] / 4 + middle[1] * middle[1], 1, 1e-15);
  const auto third = At(1.0 / 3);  // seen from the centre under the polar angle π/3
  EXPECT_NEAR(std::atan2(third[1], third[0]), Pi / 3, 1e-15);
  EXPECT_NEAR(third[0] * third[0] / 4 + third[1] * third[1], 1, 1e-15);
  EXPECT_NEAR(arc.ComputeLength(1), 2.4203735659, 1e-10);
  EXPECT_NEAR(arc.ComputeLength(0), 1.5188311827, 1e-10);
}

TEST_F(Arc, BadEndsAreRefused) {
  struct Case {
    std::vector<double> initial, centre, final;
    std::string message;
  };
  const Case cases[] = {
      {{2, 0},
       {0, 0},
       {-1, 0},
       "Error en datos: Arco [5] con puntos inicial y final con la misma ordenada y diferente radio"},
      {{0, 2},
       {0, 0},
       {0, -1},
       "Error en datos: Arco [5] con puntos inicial y final con la misma abscisa y diferente radio"},
      {{1, 1}, {0, 0}, {2, -3}, "Error en datos: Arco [5] con puntos con coordenadas no válidas"},
      {{0, 0}, {0, 0}, {1, 1}, "Error en datos: Línea [5] con puntos coincidentes [1 y 2]"},
      {{1, 0}, {0, 0}, {0, 0.0000001}, "Error en datos: Línea [5] con puntos coincidentes [2 y 3]"},
      {{1, 0, 0}, {0, 0, 0}, {-1, 0, 0}, "Error en datos: Arco [5] con puntos con coordenadas no válidas"},
  };
  for (const auto& c : cases) {
    PointSet owned;
    LineArc<double> bad;
    bad.Number = 5;
    PointSet::Through(bad, {owned.Add(c.initial), owned.Add(c.centre), owned.Add(c.final)});
    EXPECT_EQ(MessageOf([&] { bad.PrepareGeometry(owned.Negligible()); }), c.message);
  }
}

TEST_F(Arc, InSpaceTheArcLiesInThePlaneOfItsPoints) {
  Make({1, 0, 5}, {0, 0, 5}, {0, 1, 5});
  EXPECT_EQ(arc.PlaneOffset, 5.0);
  EXPECT_NEAR(arc.EndAngle - arc.StartAngle, Pi / 2, 1e-15);
  ExpectPoint(At(0), {std::cos(Pi / 4), std::sin(Pi / 4), 5});
  EXPECT_NEAR(arc.ComputeTangentAngle(0), Pi / 4, 1e-15);
  EXPECT_EQ(arc.Points[0]->Coordinates, (std::vector<double>{1, 0, 5}));  // points are left as they were
  EXPECT_EQ(arc.Points[1]->Coordinates, (std::vector<double>{0, 0, 5}));

  // The same arc to (0, -1, 5) is again a quarter: its local system turns over.
  LineArc<double> turned;
  PointSet::Through(turned, {arc.Points[0], arc.Points[1], points.Add({0, -1, 5})});
  turned.PrepareGeometry(points.Negligible());
  EXPECT_EQ(turned.PlaneOffset, -5.0);
  EXPECT_NEAR(turned.EndAngle - turned.StartAngle, Pi / 2, 1e-15);
  std::vector<double> middle(3);
  turned.ComputePosition(0, middle);
  ExpectPoint(middle, {std::cos(Pi / 4), -std::sin(Pi / 4), 5});
  EXPECT_NEAR(turned.ComputeLength(1), Pi / 2, 1e-15);
}

TEST(TransformLocal, RoundTripWithOrthonormalAxes) {
  const double c = std::cos(0.3), s = std::sin(0.3);
  const std::vector<std::vector<double>> axes{{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
  std::vector<double> v{1.5, -2, 3};
  TransformGlobalToLocal(axes, v);
  EXPECT_NEAR(v[0], 1.5 * c - 2 * s, 1e-15);
  TransformLocalToGlobal(axes, v);
  ExpectPoint(v, {1.5, -2, 3}, 1e-15);
  std::vector<double> plane{1, 2};
  EXPECT_THROW(TransformGlobalToLocal(axes, plane), std::out_of_range);
  EXPECT_THROW(TransformLocalToGlobal(axes, plane), std::out_of_range);
}
