#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PlaneModelSupport.h"
#include "geometry/PlaneIntersections.h"

namespace {

using talu::Line;
using talu::testing::PlaneModel;

constexpr double Pi = PlaneModel::Pi;
const double Root2 = std::sqrt(2.0);
const double Root3 = std::sqrt(3.0);

struct CrossingCase {
  const char* name;
  std::function<Line<double>*(PlaneModel&)> a;
  std::function<Line<double>*(PlaneModel&)> b;
  bool crosses;
  double x, y;
};

std::function<Line<double>*(PlaneModel&)> Segment(double x1, double y1, double x2, double y2) {
  return [=](PlaneModel& m) { return m.Segment(x1, y1, x2, y2); };
}
std::function<Line<double>*(PlaneModel&)> Arc(double cx, double cy, double r, double a, double b) {
  return [=](PlaneModel& m) { return m.Arc(cx, cy, r, a, b); };
}
std::function<Line<double>*(PlaneModel&)> ArcThrough(double sx, double sy, double cx, double cy, double ex, double ey) {
  return [=](PlaneModel& m) { return m.Arc(m.P(sx, sy), m.P(cx, cy), m.P(ex, ey)); };
}
std::function<Line<double>*(PlaneModel&)> Polyline(std::vector<std::vector<double>> places) {
  return [=](PlaneModel& m) {
    std::vector<talu::Point<double>*> points;
    for (const auto& p : places) points.push_back(m.P(p[0], p[1]));
    return m.Polyline(points);
  };
}

const std::vector<CrossingCase>& CrossingCases() {
  static const std::vector<CrossingCase> cases = {
      // Straight and straight.
      {"crossing diagonals", Segment(0, 0, 2, 2), Segment(0, 2, 2, 0), true, 1, 1},
      {"T-junction", Segment(0, 0, 2, 0), Segment(1, 0, 1, 1), true, 1, 0},
      {"common end", Segment(0, 0, 1, 0), Segment(1, 0, 1, 1), true, 1, 0},
      {"apart", Segment(0, 0, 1, 0), Segment(2, 1, 3, 5), false, 0, 0},
      {"lines crossing beyond the segments", Segment(0, 0, 1, 1), Segment(3, 0, 2, 1), false, 0, 0},
      {"overlapping collinear horizontal", Segment(0, 0, 2, 0), Segment(1, 0, 3, 0), true, 2, 0},
      {"overlapping collinear slanted", Segment(0, 0, 2, 2), Segment(1, 1, 3, 3), true, 2, 2},
      {"parallel apart", Segment(0, 0, 2, 1), Segment(0, 1, 2, 2), false, 0, 0},
      {"straight three-point line by its ends", Polyline({{0, 0}, {1, 1e-6}, {2, 0}}), Segment(1.5, -1, 1.5, 1),
       true, 1.5, 0},
      // Straight and arc: the quarter of the unit circle from (1, 0) to (0, 1), in both orders.
      {"vertical segment", Segment(0.6, 0, 0.6, 2), Arc(0, 0, 1, 0, Pi / 2), true, 0.6, 0.8},
      {"horizontal segment", Segment(0, 0.6, 2, 0.6), Arc(0, 0, 1, 0, Pi / 2), true, 0.8, 0.6},
      {"slanted segment", Segment(0, 0, 2, 2), Arc(0, 0, 1, 0, Pi / 2), true, Root2 / 2, Root2 / 2},
      {"arc first", Arc(0, 0, 1, 0, Pi / 2), Segment(0, 0, 2, 2), true, Root2 / 2, Root2 / 2},
      {"slanted tangent", Segment(0, Root2, Root2, 0), Arc(0, 0, 1, 0, Pi / 2), true, Root2 / 2, Root2 / 2},
      {"vertical tangent", Segment(1, -1, 1, 1), Arc(0, 0, 1, -Pi / 2, Pi / 2), true, 1, 0},
      {"horizontal tangent", Segment(-1, 1, 1, 1), Arc(0, 0, 1, 0, Pi), true, 0, 1},
      {"crossing of the circle off the arc", Segment(-2, -0.5, 0, -0.5), Arc(0, 0, 1, 0, Pi / 2), false, 0, 0},
      {"segment short of the circle", Segment(2, 2, 3, 3), Arc(0, 0, 1, 0, Pi / 2), false, 0, 0},
      // The chord x + y = 1 meets the quarter at both its ends: a segment starting at the arc's
      // start gives the other end, one that only passes through gives the first root.
      {"shared end gives the other crossing", Segment(1, 0, -0.2, 1.2), Arc(0, 0, 1, 0, Pi / 2), true, 0, 1},
      {"passing chord gives the first root", Segment(1.1, -0.1, -0.2, 1.2), Arc(0, 0, 1, 0, Pi / 2), true, 1, 0},
      {"shared end and the other crossing off the arc", Segment(1, 0, -0.5, 1), Arc(0, 0, 1, 0, Pi / 2), false, 0, 0},
      // Arc and arc.
      {"two half circles", Arc(0, 0, 1, 0, Pi), Arc(1, 0, 1, 0, Pi), true, 0.5, Root3 / 2},
      {"half circles below", Arc(0, 0, 1, Pi, 2 * Pi), Arc(1, 0, 1, Pi, 2 * Pi), true, 0.5, -Root3 / 2},
      {"shared ends give the second crossing", ArcThrough(1, 0, 0, 0, 0, 1), ArcThrough(1, 0, 1, 1, 0, 1), true, 1,
       0},
      {"circles apart", Arc(0, 0, 1, 0, Pi), Arc(3, 0, 1, 0, Pi), false, 0, 0},
      {"concentric overlap: end of arc 1", Arc(0, 0, 1, 0, Pi / 2), Arc(0, 0, 1, Pi / 4, 3 * Pi / 4), true, 0, 1},
      {"concentric overlap: start of arc 1", Arc(0, 0, 1, Pi / 4, 3 * Pi / 4), Arc(0, 0, 1, 0, Pi / 2), true,
       Root2 / 2, Root2 / 2},
      {"concentric arc inside the other: its start", Arc(0, 0, 1, 0, Pi), Arc(0, 0, 1, Pi / 4, Pi / 2), true,
       Root2 / 2, Root2 / 2},
      {"concentric of other radius", Arc(0, 0, 1, 0, Pi / 2), Arc(0, 0, 2, 0, Pi / 2), false, 0, 0},
      {"identical arcs", Arc(0, 0, 1, 0, Pi / 2), Arc(0, 0, 1, 0, Pi / 2), false, 0, 0},
      // Curved lines never take part.
      {"curved polynomial line", Polyline({{0, 0}, {1, 0.5}, {2, 0}}), Segment(1, -1, 1, 1), false, 0, 0},
      {"curved polynomial line and arc", Arc(1, 0, 1, 0, Pi), Polyline({{0, 0}, {1, 0.5}, {2, 0}}), false, 0, 0},
      {"elliptic arc", ArcThrough(2, 0, 0, 0, 0, 1), Segment(1, -2, 1, 2), false, 0, 0},
  };
  return cases;
}

TEST(LineIntersection, CrossingPointsOfStraightLinesAndCircularArcs) {
  for (const CrossingCase& c : CrossingCases()) {
    PlaneModel model;
    Line<double>* a = c.a(model);
    Line<double>* b = c.b(model);
    std::vector<double> point{7, 7, 7};
    EXPECT_EQ(model.fem.IntersectLines(*a, *b, point), c.crosses) << c.name;
    if (!c.crosses) continue;
    EXPECT_NEAR(point[0], c.x, 1e-12) << c.name;
    EXPECT_NEAR(point[1], c.y, 1e-12) << c.name;
    EXPECT_EQ(point[2], 7) << c.name << ": entries beyond x and y are left alone";
  }
}

// The same figures a hundredth of their size at site coordinates and at the origin: the same crossings, found within what the round-off of the coordinates leaves
// of a tangent's touching point.
TEST(LineIntersection, CrossingsAreAlikeWhereverTheFigureStandsAndWhateverItsUnit) {
  struct Placement {
    double scale, x, y, tolerance;
  };
  for (const Placement& at : {Placement{0x1p-7, 1e6, 1e6, 3e-2}, Placement{0x1p-7, 5e5, 4.6e6, 3e-2},
                              Placement{0x1p-7, 0, 0, 1e-12}}) {
    for (const CrossingCase& c : CrossingCases()) {
      SCOPED_TRACE(c.name);
      PlaneModel model;
      model.Scale = at.scale, model.MoveX = at.x, model.MoveY = at.y;
      Line<double>* a = c.a(model);
      Line<double>* b = c.b(model);
      std::vector<double> point{0, 0};
      ASSERT_EQ(model.fem.IntersectLines(*a, *b, point), c.crosses) << at.x << " " << at.scale;
      if (!c.crosses) continue;
      EXPECT_NEAR((point[0] - at.x) / at.scale, c.x, at.tolerance);
      EXPECT_NEAR((point[1] - at.y) / at.scale, c.y, at.tolerance);
    }
  }
}

TEST(LineIntersection, SplineGivesNoCrossing) {
  PlaneModel model;
  Line<double>* spline = model.Spline({model.P(0, 0), model.P(1, 1), model.P(2, 0), model.P(3, 1)});
  Line<double>* segment = model.Segment(1.5, -1, 1.5, 2);
  std::vector<double> point(2);
  EXPECT_FALSE(model.fem.IntersectLines(*spline, *segment, point));
  EXPECT_FALSE(model.fem.IntersectLines(*segment, *spline, point));
}

// The routine itself follows an arc whose radii differ along the ellipse through its ends.
TEST(LineIntersection, SegmentMeetsTheEllipseThroughTheEndsOfAnArc) {
  struct Case {
    double x1, y1, x2, y2;
    bool crosses;
    double x, y;
  };
  // Semi-axes 2 along x and 1 along y, the quarter from (2, 0) to (0, 1).
  const std::vector<Case> cases = {
      {1, -2, 1, 2, true, 1, Root3 / 2},
      {-2, 0.5, 2, 0.5, true, Root3, 0.5},
      {0, 0, 2, 1, true, Root2, Root2 / 2},
      {3, -1, 3, 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    double x = 7, y = 7;
    EXPECT_EQ(talu::IntersectSegmentArc(c.x1, c.y1, c.x2, c.y2, 2.0, 0.0, 0.0, 0.0, 0.0, 1.0, x, y), c.crosses)
        << c.x1 << " " << c.y1;
    if (!c.crosses) continue;
    EXPECT_NEAR(x, c.x, 1e-12);
    EXPECT_NEAR(y, c.y, 1e-12);
  }
}

// Degenerate and rounding-prone input stays finite: no square root of a negative residue, no
// division by a zero radius.
TEST(LineIntersection, DegenerateArcsAndGrazingSegmentsGiveFiniteAnswers) {
  double x = 7, y = 7;
  EXPECT_FALSE(talu::IntersectSegmentArc(-1.0, 0.0, 1.0, 0.5, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, x, y));
  EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
  // Ends that fix no ellipse: radii 1 and 2 on a common horizontal line through the centre.
  EXPECT_FALSE(talu::IntersectSegmentArc(-3.0, 0.5, 3.0, 0.7, 1.0, 0.0, 0.0, 0.0, -2.0, 0.0, x, y));
  EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
  // Tangent at 45 degrees to a circle of radius 1e6 far from the origin, shifted by rounding-level
  // amounts either way: the touching point, never a root of a negative residue.
  const double r = 1e6, cx = 5e6, cy = 3e6;
  const double tx = cx + r * Root2 / 2, ty = cy + r * Root2 / 2;
  for (double offset : {-2e-9, 0.0, 2e-9}) {
    EXPECT_TRUE(talu::IntersectSegmentArc(tx + r + offset, ty - r + offset, tx - r + offset, ty + r + offset, cx + r, cy,
                                          cx, cy, cx - r, cy, x, y))
        << offset;
    EXPECT_NEAR(x, tx, 1e-3);
    EXPECT_NEAR(y, ty, 1e-3);
    // Circles that touch at (1, 0), or nearly.
    talu::IntersectArcs(1.0, 0.0, 0.0, 0.0, -1.0, 0.0, 3.0, 0.0, 2.0 + offset, 0.0, 1.0 + offset, 0.0, x, y);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << offset;
  }
}

}  // namespace
