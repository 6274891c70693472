#include <cmath>
#include <stdexcept>

#include "ConstructionModel.h"
#include "geometry/LineArc.h"

using namespace talu;
using talu::testing::ConstructionModel;

namespace {

using Coordinates = std::vector<double>;
using Numbers = std::vector<int>;

constexpr double Pi = 3.141592653589793;
const char* const kUnneeded = "Error en datos: Línea [9] con radio de acuerdo innecesario en punto [1]";
const char* const kTooLarge = "Error en datos: Línea [9] con radio demasiado grande en punto [1]";

void ExpectNear(const Coordinates& actual, const Coordinates& expected, double tolerance = 1e-12) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "entry " << i;
}

class LineFillet : public ConstructionModel {
 protected:
  // Point 1 is the corner; lines 1 and 2 run from it to the given far points (or from them to it),
  // and line 9 is the empty arc the fillet fills.
  Point<double>* corner = nullptr;

  void Corner(const Coordinates& at, const Coordinates& far1, const Coordinates& far2, bool firstEndsAtCorner = false,
              bool secondEndsAtCorner = false) {
    fem = std::make_unique<Fem<double>>(0);
    corner = AddPoint(1, at);
    Point<double>* a = AddPoint(2, far1);
    Point<double>* b = AddPoint(3, far2);
    AddLine(1, firstEndsAtCorner ? std::vector{a, corner} : std::vector{corner, a});
    AddLine(2, secondEndsAtCorner ? std::vector{b, corner} : std::vector{corner, b});
    AddArcToFill();
  }
  void AddArcToFill() {
    fem->Lines.push_back(std::make_unique<LineArc<double>>());
    fem->Lines.back()->Number = 9;
  }
  std::string Fillet(double radius) {
    return MessageOf([&] { fem->FilletLines({corner}, radius); });
  }
  const LineArc<double>& Arc() const { return dynamic_cast<const LineArc<double>&>(*LineNumbered(9)); }
  // The end of the line that is not one of the points given (2 and 3 are the far points).
  const Coordinates& TangentEnd(int line) const {
    const Line<double>& l = *LineNumbered(line);
    return (l.Points.front()->Number <= 3 ? l.Points.back() : l.Points.front())->Coordinates;
  }
};

}  // namespace

TEST_F(LineFillet, FortyFiveDegreeCornerMovesTheCornerOntoTheCentre) {
  Corner({0, 0}, {2, 0}, {2, 2});
  ASSERT_EQ(Fillet(0.5), "no error");
  // The tangent points were made in the order of the lines, after the three points given.
  ASSERT_EQ(fem->Points.size(), 5u);
  const Coordinates& t1 = PointNumbered(4)->Coordinates;
  const Coordinates& t2 = PointNumbered(5)->Coordinates;
  ASSERT_EQ(t1.size(), 2u);
  EXPECT_DOUBLE_EQ(t1[0], 1.2071067811865475);
  EXPECT_EQ(t1[1], 0);
  EXPECT_DOUBLE_EQ(t2[0], 0.8535533905932738);
  EXPECT_DOUBLE_EQ(t2[1], 0.8535533905932737);
  EXPECT_EQ(corner->Number, 1);
  EXPECT_DOUBLE_EQ(corner->Coordinates.at(0), 1.2071067811865475);
  EXPECT_DOUBLE_EQ(corner->Coordinates.at(1), 0.5);
  EXPECT_EQ(PointNumbersOf(*LineNumbered(1)), (Numbers{4, 2}));
  EXPECT_EQ(PointNumbersOf(*LineNumbered(2)), (Numbers{5, 3}));
  // c > 0: from the tangent point on the second line, counter-clockwise round the corner's side.
  EXPECT_EQ(PointNumbersOf(Arc()), (Numbers{5, 1, 4}));
  EXPECT_DOUBLE_EQ(Arc().SemiAxisX, 0.5);
  EXPECT_NEAR(Arc().ComputeLength(1), 0.5 * 3 * Pi / 4, 1e-12);
  // The arc's middle lies on the bisector, r / sin(pi/8) - r from where the corner stood.
  std::vector<double> middle(2);
  Arc().ComputePosition(0, middle);
  EXPECT_NEAR(Distance(middle, Coordinates{0, 0}), 0.5 / std::sin(Pi / 8) - 0.5, 1e-12);
}

// Along the axes the points are exact. The model order of the lines decides the sign of c (1 with
// the x line first, -1 with the y line first) and with it the arc's point order, never the arc.
TEST_F(LineFillet, AxisParallelCornersGiveOneArcWhateverTheOrderOfTheLines) {
  struct Case {
    bool xFirst, firstEndsAtCorner, secondEndsAtCorner;
    Numbers arcPoints;
  };
  for (const Case& c : {Case{true, false, false, {5, 1, 4}}, Case{false, false, false, {4, 1, 5}},
                        Case{true, true, false, {5, 1, 4}}, Case{false, true, true, {4, 1, 5}}}) {
    const Coordinates x{3, 0}, y{0, 3};
    Corner({0, 0}, c.xFirst ? x : y, c.xFirst ? y : x, c.firstEndsAtCorner, c.secondEndsAtCorner);
    ASSERT_EQ(Fillet(1), "no error");
    EXPECT_EQ(corner->Coordinates, (Coordinates{1, 1}));
    EXPECT_EQ(PointNumbersOf(Arc()), c.arcPoints);
    EXPECT_EQ(Arc().Points.front()->Coordinates, (Coordinates{0, 1}));
    EXPECT_EQ(Arc().Points.back()->Coordinates, (Coordinates{1, 0}));
    EXPECT_EQ(TangentEnd(c.xFirst ? 1 : 2), (Coordinates{1, 0}));
    EXPECT_EQ(TangentEnd(c.xFirst ? 2 : 1), (Coordinates{0, 1}));
    EXPECT_DOUBLE_EQ(Arc().StartAngle, Pi);
    EXPECT_DOUBLE_EQ(Arc().EndAngle, 1.5 * Pi);
  }
}

TEST_F(LineFillet, NormalLeftAndLineDirectionsLeaveTheArcAlone) {
  for (int variant = 0; variant < 16; ++variant) {
    Corner({0, 0}, {2, 0}, {2, 2}, variant & 4, variant & 8);
    fem->Lines[0]->NormalLeft = variant & 1;
    fem->Lines[1]->NormalLeft = variant & 2;
    ASSERT_EQ(Fillet(0.5), "no error") << variant;
    ExpectNear(corner->Coordinates, {1.2071067811865475, 0.5});
    ExpectNear(Arc().Points.front()->Coordinates, {0.8535533905932738, 0.8535533905932737});
    ExpectNear(Arc().Points.back()->Coordinates, {1.2071067811865475, 0});
  }
}

TEST_F(LineFillet, LinesInLineNeedNoFillet) {
  struct Case {
    Coordinates far1, far2;
  };
  for (const Case& c : {Case{{-1, 0}, {1, 0}}, Case{{1, 0}, {2, 0}}, Case{{-1, 0}, {1, 0.0000009}},
                        Case{{0, 2}, {0, 1}}}) {
    Corner({0, 0}, c.far1, c.far2);
    EXPECT_EQ(Fillet(1), kUnneeded);
    EXPECT_EQ(corner->Coordinates, (Coordinates{0, 0}));
    EXPECT_EQ(PointNumbersOf(*LineNumbered(1)), (Numbers{1, 2}));
    EXPECT_EQ(PointNumbersOf(*LineNumbered(2)), (Numbers{1, 3}));
    EXPECT_EQ(fem->Points.size(), 3u);
  }
  // Just beyond the bound the tangent points lie 1.5e-6 apart: a tiny arc, not a whole circle.
  Corner({0, 0}, {-1, 0}, {1, 0.0000015});
  ASSERT_EQ(Fillet(1), "no error");
  EXPECT_NE(Arc().Points.front(), Arc().Points.back());
  EXPECT_LT(Arc().ComputeLength(1), 1e-5);
}

TEST_F(LineFillet, TooLargeARadiusLeavesEverythingAsItWas) {
  struct Case {
    Coordinates far1, far2;
    double radius;
  };
  // The tangent distance is the radius at right angles and r / tan(pi/8) at 45 degrees.
  for (const Case& c : {Case{{2, 0}, {0, 2}, 2}, Case{{2, 0}, {0, 5}, 2.5}, Case{{2, 0}, {2, 2}, 0.83},
                        Case{{5, 5}, {5, 0}, 2.08}}) {
    Corner({0, 0}, c.far1, c.far2);
    EXPECT_EQ(Fillet(c.radius), kTooLarge) << c.radius;
    EXPECT_EQ(corner->Coordinates, (Coordinates{0, 0}));
    EXPECT_EQ(PointNumbersOf(*LineNumbered(1)), (Numbers{1, 2}));
    EXPECT_EQ(PointNumbersOf(*LineNumbered(2)), (Numbers{1, 3}));
    EXPECT_TRUE(LineNumbered(9)->Points.empty());
    EXPECT_EQ(fem->Points.size(), 3u);
  }
  // Just short of the far end the fillet is made.
  Corner({0, 0}, {2, 0}, {2, 2});
  EXPECT_EQ(Fillet(0.82), "no error");
}

// A three-point line keeps its middle point only when the tangent point lies between the corner
// and the middle point, whichever end the corner is.
TEST_F(LineFillet, ThreePointLinesLoseOrKeepTheirMiddlePoint) {
  struct Case {
    double middleX;
    bool cornerFirst;
    Numbers points;  // of the shortened line; 5 is the tangent point
  };
  for (const Case& c : {Case{0.5, true, {5, 3}}, Case{2, true, {5, 2, 3}}, Case{0.5, false, {3, 5}},
                        Case{2, false, {3, 2, 5}}, Case{1.0000005, true, {2, 3}}}) {
    fem = std::make_unique<Fem<double>>(0);
    corner = AddPoint(1, {0, 0});
    Point<double>* middle = AddPoint(2, {c.middleX, 0});
    Point<double>* end = AddPoint(3, {4, 0});
    Point<double>* up = AddPoint(4, {0, 4});
    AddLine(1, c.cornerFirst ? std::vector{corner, middle, end} : std::vector{end, middle, corner});
    AddLine(2, {corner, up});
    AddArcToFill();
    ASSERT_EQ(Fillet(1), "no error");
    // A middle point within the tolerance beyond the tangent point is the tangent point, once.
    if (c.middleX < 1.1 && c.middleX > 0.9) {
      EXPECT_EQ(fem->Points.size(), 5u);
    }
    EXPECT_EQ(PointNumbersOf(*LineNumbered(1)), c.points) << c.middleX << " " << c.cornerFirst;
    EXPECT_EQ(TangentEnd(2), (Coordinates{0, 1}));
  }
}

TEST_F(LineFillet, PointsWithinTheRadiusToleranceAreReused) {
  Corner({0, 0}, {5, 0}, {0, 5});
  // The tolerance is 2e-6 with a radius of 2: 1.5e-6 off is the tangent point, 2.5e-6 off is not.
  AddPoint(7, {2.0000015, -0.000001});
  Point<double>* apart = AddPoint(8, {0.0000025, 2});
  ASSERT_EQ(Fillet(2), "no error");
  EXPECT_EQ(PointNumbersOf(*LineNumbered(1)), (Numbers{7, 2}));
  EXPECT_EQ(PointNumbersOf(*LineNumbered(2)), (Numbers{9, 3}));
  EXPECT_EQ(PointNumbered(9)->Coordinates, (Coordinates{0, 2}));
  EXPECT_EQ(apart->Coordinates, (Coordinates{0.0000025, 2}));
}

// Two lines in a tilted plane of a solid model: the tangent distances of the plane case, every
// point in model coordinates, whichever way the first line runs.
TEST_F(LineFillet, InclinedPlaneOfASolidModel) {
  const double h = 1 / std::sqrt(2.0);
  auto place = [&](double x, double y) {
    return Coordinates{1 + x * h - y / 2, 2 + x * h + y / 2, 3 + y * h};
  };
  for (bool firstEndsAtCorner : {false, true}) {
    Corner(place(0, 0), place(2, 0), place(2, 2), firstEndsAtCorner);
    ASSERT_EQ(Fillet(0.5), "no error");
    ExpectNear(corner->Coordinates, place(1.2071067811865475, 0.5));
    ExpectNear(TangentEnd(1), place(1.2071067811865475, 0));
    ExpectNear(TangentEnd(2), place(0.8535533905932738, 0.8535533905932737));
    EXPECT_NEAR(Distance(TangentEnd(1), place(0, 0)), 0.5 / std::tan(Pi / 8), 1e-12);
    EXPECT_NEAR(Distance(TangentEnd(2), place(0, 0)), 0.5 / std::tan(Pi / 8), 1e-12);
    EXPECT_NEAR(Arc().ComputeLength(1), 0.5 * 3 * Pi / 4, 1e-12);
    std::vector<double> middle(3);
    Arc().ComputePosition(0, middle);
    EXPECT_NEAR(Distance(middle, place(0, 0)), 0.5 / std::sin(Pi / 8) - 0.5, 1e-12);
    EXPECT_NEAR(Distance(middle, corner->Coordinates), 0.5, 1e-12);
  }
}

TEST_F(LineFillet, OneCornerPerArc) {
  Corner({0, 0}, {2, 0}, {0, 2});
  EXPECT_THROW(fem->FilletLines({corner, fem->Points[1].get()}, 0.5), std::invalid_argument);
}
