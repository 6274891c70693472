// The mapped area: its contour check, its map in each of its forms, its surface class and
// coordinate plane, its distortion check, the model's look-up of areas by their lines, and the
// plane crossing of two segments that the map stands on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LineTestSupport.h"
#include "geometry/AreaFree.h"
#include "geometry/AreaMapped.h"
#include "geometry/LineArc.h"
#include "geometry/LinePolynomial.h"
#include "geometry/PlaneIntersections.h"
#include "model/Fem.h"

using namespace talu;
using testing_support::MessageOf;
using testing_support::PointSet;

namespace {

using Coordinates = std::vector<double>;

void ExpectNear(const Coordinates& actual, const Coordinates& expected, double tolerance, const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t k = 0; k < actual.size(); ++k) EXPECT_NEAR(actual[k], expected[k], tolerance) << what << ", entry " << k;
}

class Mapped : public testing::Test {
 protected:
  PointSet points;
  std::vector<std::unique_ptr<Line<double>>> lines;
  std::unique_ptr<AreaMapped<double>> area;

  Point<double>* P(Coordinates coordinates) { return points.Add(std::move(coordinates)); }
  Line<double>* Straight(std::vector<Point<double>*> through) {
    lines.push_back(std::make_unique<LinePolynomial<double>>());
    lines.back()->Number = static_cast<int>(lines.size());
    lines.back()->Points = std::move(through);
    return lines.back().get();
  }
  Line<double>* Arc(Point<double>* initial, Point<double>* centre, Point<double>* final) {
    lines.push_back(std::make_unique<LineArc<double>>());
    lines.back()->Number = static_cast<int>(lines.size());
    lines.back()->Points = {initial, centre, final};
    lines.back()->PrepareGeometry(points.Negligible());
    return lines.back().get();
  }
  // An unprepared area of these lines, numbered 7, polynomial as the readers would mark it.
  AreaMapped<double>& Area(std::vector<Line<double>*> sides) {
    area = std::make_unique<AreaMapped<double>>();
    area->Number = 7;
    area->Lines = std::move(sides);
    for (const Line<double>* line : area->Lines) area->PolynomialLines &= line->Type == LineTypePolynomial;
    return *area;
  }
  // Straight sides from each corner to the next; side k with a middle place is a three-point line
  // through it, and a side listed in against is stored from its end to its start.
  AreaMapped<double>& Polygon(const std::vector<Coordinates>& corners, const std::map<int, Coordinates>& middles = {},
                              const std::vector<int>& against = {}) {
    std::vector<Point<double>*> made;
    for (const auto& corner : corners) made.push_back(P(corner));
    std::vector<Line<double>*> sides;
    const int n = static_cast<int>(corners.size());
    for (int k = 0; k < n; ++k) {
      std::vector<Point<double>*> through{made[k]};
      if (middles.count(k)) through.push_back(P(middles.at(k)));
      through.push_back(made[(k + 1) % n]);
      if (std::find(against.begin(), against.end(), k) != against.end()) std::reverse(through.begin(), through.end());
      sides.push_back(Straight(through));
    }
    return Area(sides);
  }
  Coordinates At(double u, double v) const {
    Coordinates out(area->Lines[0]->Points[0]->Coordinates.size());
    area->ComputePosition(u, v, out);
    return out;
  }
};

const std::vector<double> Samples{-1, -0.6, -0.25, 0, 0.3, 0.8, 1};

// --- contour check ---

TEST_F(Mapped, TheContourCheckPutsTheLinesInContourOrder) {
  Point<double>* a = P({0, 0});
  Point<double>* b = P({2, 0});
  Point<double>* c = P({2, 2});
  Point<double>* d = P({0, 2});
  Line<double>* ab = Straight({a, b});
  Line<double>* bc = Straight({b, c});
  Line<double>* dc = Straight({d, c});
  Line<double>* ad = Straight({a, d});
  for (const auto& order : std::vector<std::vector<Line<double>*>>{
           {ab, bc, dc, ad}, {ab, dc, ad, bc}, {ab, ad, bc, dc}, {ab, dc, bc, ad}}) {
    Area(order).PrepareGeometry(0);
    EXPECT_EQ(area->Lines, (std::vector<Line<double>*>{ab, bc, dc, ad}));
    EXPECT_EQ(area->Corners, (std::array<Point<double>*, 4>{a, b, c, d}));
    // A line runs against the contour when its first point is not its corner.
    EXPECT_FALSE(ab->NormalLeft);
    EXPECT_FALSE(bc->NormalLeft);
    EXPECT_TRUE(dc->NormalLeft);
    EXPECT_TRUE(ad->NormalLeft);
  }
}

TEST_F(Mapped, AClockwisePlaneContourIsTurnedCounterClockwise) {
  Point<double>* a = P({0, 0});
  Point<double>* b = P({2, 0});
  Point<double>* c = P({2, 2});
  Point<double>* d = P({0, 2});
  Point<double>* m = P({0, 1});
  Line<double>* ad = Straight({a, m, d});
  Line<double>* dc = Straight({d, c});
  Line<double>* cb = Straight({c, b});
  Line<double>* ba = Straight({b, a});
  Area({ad, dc, cb, ba}).PrepareGeometry(0);
  // c0 is the former c3; the former lines 0 and 2 and their side points changed places.
  EXPECT_EQ(area->Corners, (std::array<Point<double>*, 4>{b, c, d, a}));
  EXPECT_EQ(area->Lines, (std::vector<Line<double>*>{cb, dc, ad, ba}));
  EXPECT_EQ(area->SidePoints, (std::array<Point<double>*, 4>{nullptr, nullptr, m, nullptr}));
  ExpectNear(At(-1, -1), {2, 0}, 0, "c0");
  ExpectNear(At(1, 1), {0, 2}, 0, "c2");

  // In space there is no sense of turning: the same contour stays as given.
  Point<double>* a3 = P({0, 0, 0});
  Point<double>* b3 = P({2, 0, 0});
  Point<double>* c3 = P({2, 2, 0});
  Point<double>* d3 = P({0, 2, 0});
  Area({Straight({a3, d3}), Straight({d3, c3}), Straight({c3, b3}), Straight({b3, a3})}).PrepareGeometry(0);
  EXPECT_EQ(area->Corners, (std::array<Point<double>*, 4>{a3, d3, c3, b3}));
}

TEST_F(Mapped, ADiscontinuousContourIsRefused) {
  Point<double>* a = P({0, 0});
  Point<double>* b = P({2, 0});
  Point<double>* c = P({2, 2});
  Point<double>* d = P({0, 2});
  Point<double>* e = P({-1, 1});
  const std::string message = "Error en datos: Área mapeada [7] con contorno discontinuo";
  const std::vector<std::vector<Line<double>*>> contours{
      {Straight({a, b}), Straight({b, c}), Straight({c, d}), Straight({d, e})},  // the last line misses c0
      {Straight({a, b}), Straight({c, d}), Straight({d, e}), Straight({e, a})},  // nothing leaves c1
      {Straight({a, b}), Straight({b, c}), Straight({a, e})},                    // nothing leaves c2
      {Straight({a, b}), Straight({b, a})},                                      // two lines
  };
  for (const auto& contour : contours) EXPECT_EQ(MessageOf([&] { Area(contour).PrepareGeometry(0); }), message);
}

// --- map ---

TEST_F(Mapped, ASquareMapsToTheShiftedNaturalSquareInEveryForm) {
  struct Form {
    const char* name;
    std::vector<Coordinates> corners;
    bool polynomial;
    Coordinates (*expected)(double, double);
  };
  const std::vector<Form> forms{
      {"polynomial, plane", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true,
       [](double u, double v) { return Coordinates{u + 1, v + 1}; }},
      {"plane", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, false, [](double u, double v) { return Coordinates{u + 1, v + 1}; }},
      {"polynomial, space", {{0, 0, 3}, {2, 0, 3}, {2, 2, 3}, {0, 2, 3}}, true,
       [](double u, double v) { return Coordinates{u + 1, v + 1, 3}; }},
      {"coordinate plane", {{0, 0, 3}, {2, 0, 3}, {2, 2, 3}, {0, 2, 3}}, false,
       [](double u, double v) { return Coordinates{u + 1, v + 1, 3}; }},
      {"space", {{0, 0, 0}, {2, 0, 2}, {2, 2, 2}, {0, 2, 0}}, false,
       [](double u, double v) { return Coordinates{u + 1, v + 1, u + 1}; }},
  };
  for (const Form& form : forms) {
    Polygon(form.corners).PolynomialLines = form.polynomial;
    area->PrepareGeometry(0);
    for (double u : Samples)
      for (double v : Samples)
        ExpectNear(At(u, v), form.expected(u, v), 1e-15,
                   std::string(form.name) + " at " + std::to_string(u) + ", " + std::to_string(v));
  }
}

TEST_F(Mapped, ACurvedSideIsTheMapsBoundary) {
  // Side 0 is the arc from (0, 0) to (2, 0) about (1, 1), bulging below; the others are straight.
  Point<double>* a = P({0, 0});
  Point<double>* b = P({2, 0});
  Point<double>* c = P({2, 2});
  Point<double>* d = P({0, 2});
  Line<double>* arc = Arc(a, P({1, 1}), b);
  Area({arc, Straight({b, c}), Straight({c, d}), Straight({d, a})}).PrepareGeometry(0);
  ASSERT_FALSE(area->PolynomialLines);
  for (double u : Samples) {
    const std::string where = "u = " + std::to_string(u);
    Coordinates onArc(2);
    arc->ComputePosition(u, onArc);
    const Coordinates bottom = At(u, -1);
    ExpectNear(bottom, onArc, 1e-14, where);
    EXPECT_NEAR(std::hypot(bottom[0] - 1, bottom[1] - 1), std::sqrt(2.0), 1e-14) << where;
    ExpectNear(At(u, 1), {1 + u, 2}, 1e-14, where);
    ExpectNear(At(-1, u), {0, 1 + u}, 1e-14, where);
    ExpectNear(At(1, u), {2, 1 + u}, 1e-14, where);
  }
}

TEST_F(Mapped, TheNaturalCentreJoinsTheMiddlesOfOppositeSides) {
  struct Case {
    std::vector<Coordinates> corners;
    Coordinates centre;
  };
  const std::vector<Case> cases{
      {{{1, 1}, {5, 1}, {5, 3}, {1, 3}}, {3, 2}},
      // Side middles (2, 0), (3.5, 1), (1.5, 2), (0, 1): the joining lines meet at (1.75, 1).
      {{{0, 0}, {4, 0}, {3, 2}, {0, 2}}, {1.75, 1}},
  };
  for (const Case& c : cases)
    for (bool polynomial : {true, false}) {
      Polygon(c.corners).PolynomialLines = polynomial;
      area->PrepareGeometry(0);
      ExpectNear(At(0, 0), c.centre, 1e-15, polynomial ? "polynomial" : "plane");
    }
}

TEST_F(Mapped, AnAreaInTheCoordinatePlaneYKeepsItsYExactly) {
  Point<double>* a = P({0, 5, 0});
  Point<double>* b = P({2, 5, 0});
  Point<double>* c = P({2, 5, 2});
  Point<double>* d = P({0, 5, 2});
  Line<double>* arc = Arc(a, P({1, 5, 1}), b);
  // The same area given both ways round: the arc is side 0 (run from a to b) or side 3 (run from
  // b to a); on its side the map is the arc's own point.
  for (bool arcSideZero : {true, false}) {
    if (arcSideZero) Area({arc, Straight({b, c}), Straight({c, d}), Straight({d, a})}).PrepareGeometry(0);
    else Area({Straight({a, d}), Straight({d, c}), Straight({c, b}), arc}).PrepareGeometry(0);
    const std::string form = arcSideZero ? "arc on side 0" : "arc on side 3";
    EXPECT_EQ(area->Curvature, 0) << form;
    ASSERT_EQ(area->CoordinatePlane, 1) << form;
    for (double u : Samples) {
      for (double v : Samples) {
        const Coordinates point = At(u, v);
        ASSERT_EQ(point.size(), 3u);
        EXPECT_EQ(point[1], 5) << form << " at " << u << ", " << v;
        DenseMatrix<double> axes;
        area->ComputeAxes(u, v, axes, {}, false);
        EXPECT_EQ(axes[2], (Coordinates{0, 1, 0})) << form << " at " << u << ", " << v;
      }
      Coordinates onArc(3);
      arc->ComputePosition(u, onArc);
      ExpectNear(arcSideZero ? At(u, -1) : At(-1, u), onArc, 1e-14, form + " at " + std::to_string(u));
    }
  }
}

TEST_F(Mapped, ConnectingLinesThatDoNotMeetAreDistortion) {
  // At the centre the line from side 3 to side 1 runs along x = 0 and the one from side 0 to
  // side 2 along x = 1.
  for (bool element : {false, true}) {
    Polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{0, {1, 0}}, {1, {0, 1.5}}, {2, {1, 2}}, {3, {0, 1}}});
    area->PolynomialLines = false;
    area->ElementByNodes = element;
    area->PrepareGeometry(0);
    EXPECT_EQ(MessageOf([&] { At(0, 0); }), element ? "Error en mallado: Elemento [7] con demasiada distorsión"
                                                      : "Error en mallado: Área mapeada [7] con demasiada distorsión");
  }
}

TEST_F(Mapped, TheNormalFollowsTheAreasOrientation) {
  Polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}).PrepareGeometry(0);
  Coordinates normal;
  area->ComputeNormal(0.2, -0.4, normal, {}, false, -1);
  ExpectNear(normal, {0, 0, 1}, 1e-15, "direct");
  area->NormalDirect = false;
  area->ComputeNormal(0.2, -0.4, normal, {}, false, -1);
  ExpectNear(normal, {0, 0, -1}, 1e-15, "reversed");
}

// --- surface class and coordinate plane ---

TEST_F(Mapped, SurfaceClassAndCoordinatePlane) {
  struct Case {
    const char* what;
    std::vector<Coordinates> corners;
    int curvature;
    int plane;
  };
  const std::vector<Case> cases{
      {"plane problem", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0, -1},
      {"flat in z = 0", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0, 2},
      {"flat in y = 4", {{0, 4, 0}, {0, 4, 1}, {1, 4, 1}, {1, 4, 0}}, 0, 1},
      {"flat in x + y = 1", {{1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 0, 1}}, 0, -1},
      {"x = 2 within 1e-7", {{2, 0, 0}, {2 + 5e-8, 1, 0}, {2 - 5e-8, 1, 1}, {2, 0, 1}}, 0, 0},
      {"x = 2 within 2e-6", {{2, 0, 0}, {2 + 2e-6, 1, 0}, {2, 1, 1}, {2, 0, 1}}, 0, -1},
  };
  for (const Case& c : cases) {
    Polygon(c.corners).PrepareGeometry(0);
    EXPECT_EQ(area->Curvature, c.curvature) << c.what;
    EXPECT_EQ(area->CoordinatePlane, c.plane) << c.what;
  }
}

TEST_F(Mapped, AQuadrantOfACylinderIsSinglyCurvedWhenLineZeroIsAnArc) {
  Point<double>* e0 = P({1, 0, 0});
  Point<double>* n0 = P({0, 1, 0});
  Point<double>* e2 = P({1, 0, 2});
  Point<double>* n2 = P({0, 1, 2});
  Line<double>* bottom = Arc(e0, P({0, 0, 0}), n0);
  Line<double>* top = Arc(e2, P({0, 0, 2}), n2);
  Line<double>* west = Straight({n0, n2});
  Line<double>* east = Straight({e2, e0});
  Area({bottom, west, top, east}).PrepareGeometry(0);
  EXPECT_EQ(area->Curvature, 1);
  EXPECT_EQ(area->CoordinatePlane, -1);
  // Along a generator both samples see one normal.
  Area({east, top, west, bottom}).PrepareGeometry(0);
  EXPECT_EQ(area->Curvature, 0);
  EXPECT_EQ(area->CoordinatePlane, -1);
}

// A quarter of the ring between the ellipses x²/4 + y² = 1 and (x/3.25)² + (y/2.75)² = 1: its
// tangents meet at other angles at the two samples of the surface class, so the unscaled normals
// differ in length though they point alike. Flat at z = 0.6 it is mapped as the same area of a
// plane model.
TEST_F(Mapped, AFlatAreaBoundedByEllipticArcsMapsAsInThePlane) {
  auto ring = [&](std::vector<double> lift) {
    auto at = [&](double x, double y) {
      Coordinates c{x, y};
      c.insert(c.end(), lift.begin(), lift.end());
      return P(c);
    };
    Point<double>* inner = at(2, 0);
    Point<double>* outer = at(3.25, 0);
    Point<double>* top = at(0, 2.75);
    Point<double>* hole = at(0, 1);
    Point<double>* centre = at(0, 0);
    return std::vector<Line<double>*>{Straight({inner, outer}), Arc(outer, centre, top), Straight({top, hole}),
                                      Arc(inner, centre, hole)};
  };
  Area(ring({})).PrepareGeometry(0);
  std::vector<Coordinates> plane;
  for (double u : Samples)
    for (double v : Samples) plane.push_back(At(u, v));
  Area(ring({0.6})).PrepareGeometry(0);
  EXPECT_EQ(area->Curvature, 0);
  ASSERT_EQ(area->CoordinatePlane, 2);
  std::size_t k = 0;
  for (double u : Samples)
    for (double v : Samples) {
      const Coordinates& flat = plane[k++];
      ExpectNear(At(u, v), {flat[0], flat[1], 0.6}, 1e-14, "at " + std::to_string(u) + ", " + std::to_string(v));
    }
}

// The face round an elliptic hole, between two elliptic arcs 0.6 apart and two straight risers:
// inside as on its sides, the map stands on the elliptic cylinder, at the bottom arc's point
// raised by the riser's share of the height.
TEST_F(Mapped, ACurvedFaceKeepsItsInnerPointsOnItsSurface) {
  Point<double>* e0 = P({2, 0, 0});
  Point<double>* n0 = P({0, 1, 0});
  Point<double>* e1 = P({2, 0, 0.6});
  Point<double>* n1 = P({0, 1, 0.6});
  Line<double>* bottom = Arc(e0, P({0, 0, 0}), n0);
  Area({bottom, Straight({n0, n1}), Arc(e1, P({0, 0, 0.6}), n1), Straight({e0, e1})}).PrepareGeometry(0);
  ASSERT_EQ(area->Curvature, 1);
  for (double u : Samples)
    for (double v : Samples) {
      Coordinates expected(3);
      bottom->ComputePosition(u, expected);
      expected[2] = 0.3 * (v + 1);
      ExpectNear(At(u, v), expected, 1e-14, "at " + std::to_string(u) + ", " + std::to_string(v));
    }
}

// --- distortion ---

struct DistortionCase {
  const char* what;
  std::vector<Coordinates> corners;
  std::map<int, Coordinates> middles;
  std::vector<int> against;
  const char* message;
};

const char* const Angular = "Error en datos: Área mapeada [7] con demasiada distorsión angular";
const char* const Lateral = "Error en datos: Área mapeada [7] con demasiada distorsión por la posición de los puntos laterales";

TEST_F(Mapped, DistortionOfStraightSidedAreas) {
  const std::vector<Coordinates> arrowhead{{0, 0}, {4, 0}, {4, 4}, {2, 1}};  // reflex at c3
  const std::vector<Coordinates> turnedArrowhead{{2, 1}, {0, 0}, {4, 0}, {4, 4}};  // reflex at c0
  const std::vector<DistortionCase> cases{
      {"convex", {{0, 0}, {3, 0}, {4, 2}, {-1, 3}}, {}, {}, "no error"},
      {"convex, every line stored against the contour", {{0, 0}, {3, 0}, {4, 2}, {-1, 3}}, {}, {0, 1, 2, 3},
       "no error"},
      {"reflex corner", arrowhead, {}, {}, Angular},
      {"reflex corner, lines stored against the contour", arrowhead, {}, {1, 3}, Angular},
      {"straight on at c3", {{0, 0}, {2, 0}, {2, 2}, {1, 1}}, {}, {2}, "no error"},
      {"triangle", {{0, 0}, {2, 0}, {1, 3}}, {}, {}, "no error"},
      {"triangle, side point off the middle of side 2", {{0, 0}, {2, 0}, {1, 3}}, {{2, {0.3, 0.9}}}, {}, Lateral},
      // A middle point within a quarter of an end turns the line back there: corner 0 sees it first.
      {"triangle, side point near c0 on side 2", {{0, 0}, {2, 0}, {1, 3}}, {{2, {0.1, 0.3}}}, {}, Angular},
      {"exact middle", {{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{0, {1.5, 0}}}, {}, "no error"},
      {"bad side point before a reflex c3", arrowhead, {{0, {1.2, 0}}}, {}, Lateral},
      {"reflex c0 before a bad side point", turnedArrowhead, {{0, {1.4, 0.7}}}, {}, Angular},
      {"solid model", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 1, 0}}, {{0, {0.1, 0, 0}}}, {}, "no error"},
  };
  for (const DistortionCase& c : cases) {
    Polygon(c.corners, c.middles, c.against).PrepareGeometry(0);
    EXPECT_EQ(MessageOf([&] { area->CheckDistortion(); }), c.message) << c.what;
  }
}

TEST_F(Mapped, ASidePointMustNotLieNearerAnEndThanAThirdOfTheSide) {
  // The square of side 3: at 1 from the side's first corner the ratio is exactly one half.
  const std::vector<Coordinates> corners{{0, 0}, {3, 0}, {3, 3}, {0, 3}};
  struct Offset {
    double along;
    bool passes;
  };
  for (int side = 0; side < 4; ++side)
    for (const Offset& offset : std::vector<Offset>{{1, true}, {0.9, false}, {1.5, true}, {2, true}, {2.1, false}}) {
      const Coordinates& from = corners[side];
      const Coordinates& to = corners[(side + 1) % 4];
      const Coordinates middle{from[0] + offset.along * (to[0] - from[0]) / 3,
                               from[1] + offset.along * (to[1] - from[1]) / 3};
      Polygon(corners, {{side, middle}}, {side == 2 ? 2 : -1}).PrepareGeometry(0);
      ASSERT_NE(area->SidePoints[side], nullptr);
      EXPECT_EQ(MessageOf([&] { area->CheckDistortion(); }), offset.passes ? "no error" : Lateral)
          << "side " << side << " at " << offset.along;
    }
}

TEST_F(Mapped, AContourThatTurnsBackIsAngularDistortion) {
  // Corner c0 turns exactly back (-π): the arc leaves it against the direction of the line that
  // arrives there. The other corners turn left or go straight on.
  Point<double>* a = P({0, 0});
  Point<double>* b = P({-2, 0});
  Point<double>* c = P({-3, 1});
  Point<double>* d = P({-3, -1});
  Area({Arc(b, P({-2, 1}), c), Straight({c, d}), Straight({d, a}), Straight({a, b})}).PrepareGeometry(0);
  ASSERT_EQ(area->Corners[0], b);
  EXPECT_EQ(MessageOf([&] { area->CheckDistortion(); }), Angular);
}

TEST_F(Mapped, ASideWithoutASidePointIsNotTested) {
  // The arc on side 2 makes the contour not polynomial: the off-centre middle of side 0 is no side point.
  Point<double>* a = P({0, 0});
  Point<double>* b = P({3, 0});
  Point<double>* c = P({3, 3});
  Point<double>* d = P({0, 3});
  Area({Straight({a, P({0.9, 0}), b}), Straight({b, c}), Arc(c, P({1.5, 1.5}), d), Straight({d, a})})
      .PrepareGeometry(0);
  EXPECT_EQ(area->SidePoints[0], nullptr);
  EXPECT_EQ(MessageOf([&] { area->CheckDistortion(); }), "no error");
}

TEST_F(Mapped, AnElementGivenByNodesIsNamedAsAnElement) {
  struct Case {
    std::vector<Coordinates> corners;
    std::map<int, Coordinates> middles;
    const char* message;
  };
  const std::vector<Case> cases{
      {{{0, 0}, {4, 0}, {4, 4}, {2, 1}}, {}, "Error en datos: Elemento [7] con demasiada distorsión angular"},
      {{{0, 0}, {3, 0}, {3, 3}, {0, 3}},
       {{1, {3, 2.2}}},
       "Error en datos: Elemento [7] con demasiada distorsión por la posición de los nodos laterales"},
  };
  for (const Case& c : cases) {
    Polygon(c.corners, c.middles).ElementByNodes = true;
    area->PrepareGeometry(0);
    EXPECT_EQ(MessageOf([&] { area->CheckDistortion(); }), c.message);
  }
}

// --- the model's look-up of areas ---

class FindArea : public testing::Test {
 protected:
  Fem<double> fem{0};

  Point<double>* AddPoint(Coordinates coordinates) {
    return fem.FindPoint(coordinates, 1, 1e-6, true);
  }
};

TEST_F(FindArea, FindsAnAreaByItsLinesInAnyOrderAndMakesAPreparedMappedOneOtherwise) {
  Point<double>* a = AddPoint({0, 0});
  Point<double>* b = AddPoint({2, 0});
  Point<double>* c = AddPoint({2, 1});
  Point<double>* d = AddPoint({0, 1});
  Line<double>* ab = fem.FindLine({a, b}, true);
  Line<double>* bc = fem.FindLine({b, c}, true);
  Line<double>* cd = fem.FindLine({c, d}, true);
  Line<double>* da = fem.FindLine({d, a}, true);
  fem.Areas.push_back(std::make_unique<AreaFree<double>>(true));
  fem.Areas.back()->Number = 4;
  fem.Areas.back()->Lines = {ab, bc, cd, da};
  fem.Areas.push_back(std::make_unique<AreaFree<double>>(true));  // unnumbered: not counted
  Area<double>* existing = fem.Areas[0].get();
  EXPECT_EQ(fem.FindArea({cd, ab, da, bc}, false), existing);
  EXPECT_EQ(fem.FindArea({cd, ab, da, bc}, true), existing);
  EXPECT_EQ(fem.FindArea({ab, bc, cd}, false), nullptr) << "a part of the lines is another area";
  EXPECT_EQ(fem.Areas.size(), 2u);

  Point<double>* e = AddPoint({1, 2});
  Line<double>* ce = fem.FindLine({c, e}, true);
  Line<double>* ed = fem.FindLine({e, d}, true);
  Area<double>* made = fem.FindArea({ce, cd, ed}, true);
  ASSERT_EQ(fem.Areas.size(), 3u);
  EXPECT_EQ(made, fem.Areas.back().get());
  EXPECT_EQ(made->Number, 5);
  EXPECT_EQ(made->MeshKind, AreaMeshMapped);
  EXPECT_TRUE(made->PolynomialLines);
  // Prepared: its contour is ordered and counter-clockwise from its first line.
  const auto& mapped = static_cast<const AreaMapped<double>&>(*made);
  EXPECT_EQ(mapped.Corners, (std::array<Point<double>*, 4>{c, e, d, c}));
  EXPECT_EQ(made->Lines, (std::vector<Line<double>*>{ce, ed, cd}));
}

TEST_F(FindArea, ANewAreaWithAnArcIsNotPolynomial) {
  Point<double>* centre = AddPoint({0, 0});
  Point<double>* east = AddPoint({1, 0});
  Point<double>* north = AddPoint({0, 1});
  fem.Lines.push_back(std::make_unique<LineArc<double>>());
  fem.Lines.back()->Number = 1;
  fem.Lines.back()->Points = {east, centre, north};
  fem.Lines.back()->PrepareGeometry(fem.NegligibleLength());
  Line<double>* arc = fem.Lines.back().get();
  Area<double>* made =
      fem.FindArea({fem.FindLine({centre, east}, true), arc, fem.FindLine({north, centre}, true)}, true);
  EXPECT_EQ(made->Number, 1);
  EXPECT_FALSE(made->PolynomialLines);
  EXPECT_EQ(static_cast<const AreaMapped<double>&>(*made).SidePoints[1], nullptr) << "an arc has no side point";
}

// --- crossing of two segments ---

TEST(IntersectSegments, CrossingParallelAndCollinearSegments) {
  struct Case {
    const char* what;
    std::array<double, 8> ends;
    bool within;
    bool found;
    double x, y;
  };
  const std::vector<Case> cases{
      {"diagonals", {0, 0, 2, 2, 0, 2, 2, 0}, true, true, 1, 1},
      {"parallel and apart", {0, 0, 1, 0, 2, 1, 3, 1}, false, false, 0, 0},
      {"collinear, overlapping", {0, 0, 2, 0, 1, 0, 3, 0}, false, true, 2, 0},
      {"collinear, overlapping, within", {0, 0, 2, 0, 1, 0, 3, 0}, true, true, 2, 0},
      {"collinear and vertical", {0, 0, 0, 2, 0, 1, 0, 3}, true, true, 0, 2},
      {"collinear and slanted", {0, 0, 2, 2, 1, 1, 3, 3}, true, true, 2, 2},
      {"lines cross beyond the segments", {0, 0, 1, 1, 3, 0, 2, 1}, false, true, 1.5, 1.5},
      {"segments do not reach the crossing", {0, 0, 1, 1, 3, 0, 2, 1}, true, false, 0, 0},
      {"touching at an end point", {0, 0, 2, 0, 2, 0, 3, 5}, true, true, 2, 0},
  };
  for (const Case& c : cases) {
    double x = -7, y = -7;
    const auto& e = c.ends;
    EXPECT_EQ(IntersectSegments(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], x, y, c.within), c.found) << c.what;
    if (c.found || !c.within) {
      EXPECT_NEAR(x, c.x, 1e-15) << c.what;
      EXPECT_NEAR(y, c.y, 1e-15) << c.what;
    }
  }
}

}  // namespace
