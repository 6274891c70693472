#include <gtest/gtest.h>

#include <cmath>

#include "BarModel.h"
#include "elements/ElementFactory.h"
#include "elements/ElementKinds.h"
#include "geometry/AreaCoupling.h"
#include "geometry/LineArc.h"
#include "geometry/Node.h"
#include "geometry/VolumeCoupling.h"
#include "results/ResultQueries.h"
#include "results/StressPrincipal.h"

using namespace talu;

TEST(StressPrincipal, InPlanePrincipalStressesIgnoreTheThirdNormalStress) {
  struct Case {
    std::vector<double> stress;
    int kind;
    double expected;
  };
  const Case cases[] = {
      {{30, -10, 15}, 1, 35},
      {{30, -10, 15}, 2, -15},
      {{30, -10, 7, 15}, 1, 35},
      {{30, -10, 7, 15}, 2, -15},
      {{30, -10, 7, 15}, 3, 7},
      {{30, -10, 15}, 3, 0},
      {{1, 2}, 1, 0},
      {{1, 2, 3, 4, 5, 6}, 1, 0},
      {{30, -10, 15}, 4, 0},
      {{5, 5, 0}, 1, 5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ComputeStressPrincipal(c.kind, c.stress), c.expected) << c.kind;
}

TEST(ResultQueries, PointOnSegment) {
  struct Case {
    std::vector<double> p, a, b;
    bool strict, on;
    double t;
  };
  const Case cases[] = {
      {{2, 0}, {0, 0}, {4, 0}, true, true, 0.5},     // horizontal: only the y distance is tested
      {{0, 3}, {0, 0}, {0, 4}, true, true, 0.75},    // vertical: t measured along y
      {{1, 1}, {0, 0}, {2, 2}, true, true, 0.5},     // oblique
      {{1, 1.1}, {0, 0}, {2, 2}, true, false, 0},    // off the line: t = 0
      {{4, 0}, {0, 0}, {4, 0}, true, false, 1},      // at an end: t kept, strict refuses
      {{4, 0}, {0, 0}, {4, 0}, false, true, 1},      //   and accepts without strict
      {{6, 0}, {0, 0}, {4, 0}, true, false, 1.5},    // beyond the end
      {{0, 0}, {0, 0}, {0, 1e-12}, true, false, 0},  // degenerate vertical segment
  };
  const double negligible = ModelExtent<double>::NegligibleAt(4, 4);  // of a model a few units across
  for (const auto& c : cases) {
    double t = -7;
    EXPECT_EQ(LocatePointOnSegment(c.p, c.a, c.b, negligible, t, c.strict), c.on) << c.p[0] << "," << c.p[1];
    EXPECT_NEAR(t, c.t, 1e-12);
  }
}

TEST(ResultQueries, PointOnArc) {
  const std::vector<double> s{1, 0}, c{0, 0}, e{0, 1};
  double t;
  const double r = std::sqrt(0.5);
  const double n = ModelExtent<double>::NegligibleAt(2, 2);  // of a model a few units across
  EXPECT_TRUE(LocatePointOnArc({r, r}, s, c, e, n, t));
  EXPECT_NEAR(t, 0.5, 1e-12);
  EXPECT_FALSE(LocatePointOnArc({-r, -r}, s, c, e, n, t));  // on the circle, outside the arc
  EXPECT_FALSE(LocatePointOnArc({0.5, 0.5}, s, c, e, n, t));
  EXPECT_FALSE(LocatePointOnArc({1, 0}, s, c, e, n, t));  // an end
  // Radii 2 and 1: the axis-aligned ellipse x^2/4 + y^2 = 1 through both ends.
  EXPECT_TRUE(LocatePointOnArc({std::sqrt(2.0), r}, {2, 0}, c, e, n, t));
  EXPECT_GT(t, 0);
  EXPECT_LT(t, 1);
}

TEST(ResultQueries, PointOnLineRefusesTheLinesOwnPointsAndSpatialModels) {
  talu::testing::BarModel model{1, {1, 1}};
  auto* a = model.AddPoint(1, {0, 0});
  auto* b = model.AddPoint(2, {4, 0});
  auto* middle = model.AddPoint(3, {1, 0});
  auto* twin = model.AddPoint(4, {4, 0});
  Line<double>* line = model.AddLine(1, 3, 1, a, b);
  double t = -1;
  EXPECT_TRUE(LocatePointOnLine(model.fem, *middle, *line, t));
  EXPECT_NEAR(t, 0.25, 1e-12);
  t = -1;
  EXPECT_FALSE(LocatePointOnLine(model.fem, *b, *line, t));
  EXPECT_EQ(t, -1);
  EXPECT_FALSE(LocatePointOnLine(model.fem, *twin, *line, t));
  EXPECT_EQ(t, 1);

  LineArc<double> arc;
  arc.Points = {b, a, model.AddPoint(6, {0, 4})};
  auto* onArc = model.AddPoint(7, {4 * std::sqrt(0.5), 4 * std::sqrt(0.5)});
  auto* below = model.AddPoint(8, {4 * std::sqrt(0.5), -4 * std::sqrt(0.5)});
  EXPECT_TRUE(arc.IsCircularArc());
  EXPECT_FALSE(arc.IsStraight(model.fem.NegligibleLength()));
  EXPECT_TRUE(LocatePointOnLine(model.fem, *onArc, arc, t));
  EXPECT_NEAR(t, 0.5, 1e-12);
  // On the circle but clockwise from the start: outside the counter-clockwise arc.
  EXPECT_FALSE(LocatePointOnLine(model.fem, *below, arc, t));

  for (auto& point : model.fem.Points) point->Coordinates.push_back(0);
  EXPECT_FALSE(LocatePointOnLine(model.fem, *middle, *line, t));
}

// A point belongs to an elasticity region by the lines that bound it, not by the elements its
// node is in: an arc's centre counts, a mesh point inside the area does not, and field regions
// never count.
TEST(ResultQueries, PointsOfAreasOrVolumesAreTheirLinesPoints) {
  struct Case {
    int kind;
    bool volume, bounds;
  };
  const Case cases[] = {
      {ElementKindPlaneStress, false, true}, {ElementKindPlaneStrain, false, true},
      {ElementKindAxisymmetric, false, true}, {ElementKindField, false, false},
      {ElementKindNone, false, false},        {ElementKindSolid, true, true},
      {ElementKindField, true, false},        {ElementKindNone, true, false},
  };
  for (const Case& c : cases) {
    talu::testing::BarModel model{1, {1, 1}};
    auto* start = model.AddPoint(1, {2, 0});
    auto* centre = model.AddPoint(2, {0, 0});
    auto* end = model.AddPoint(3, {0, 2});
    auto* inside = model.AddPoint(4, {1, 1});
    Line<double>* chord = model.AddLine(1, 0, 1, end, start);
    model.fem.Lines.push_back(std::make_unique<LineArc<double>>());
    Line<double>* arc = model.fem.Lines.back().get();
    arc->Points = {start, centre, end};
    model.fem.Areas.push_back(std::make_unique<AreaCoupling<double>>());
    Area<double>& area = *model.fem.Areas.back();
    area.Lines = {arc, chord};
    if (c.volume) {
      model.fem.Volumes.push_back(std::make_unique<VolumeCoupling<double>>());
      model.fem.Volumes.back()->Areas = {&area};
      model.fem.Volumes.back()->ElementKind = c.kind;
    } else {
      area.ElementKind = c.kind;
    }
    // The nodes say otherwise: the centre's is in no element, the inside point's in a plane one.
    Node<double> centreNode(2, 2, 3, 2, 0), insideNode(2, 2, 3, 2, 0);
    const auto element = MakeAreaElement<double>(ElementKindPlaneStress, 3, 2, nullptr);
    element->Kind = ElementKindPlaneStress;
    insideNode.Elements = {element.get()};
    centre->Node = &centreNode;
    inside->Node = &insideNode;
    const AreaOrVolumePoints<double> points(model.fem);
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << (c.volume ? " of a volume" : " of an area"));
    for (const Point<double>* point : {start, centre, end}) EXPECT_EQ(points.IsPointOfAreaOrVolume(*point), c.bounds);
    EXPECT_FALSE(points.IsPointOfAreaOrVolume(*inside));
  }
}

TEST(ResultQueries, CombineFlagsOr) {
  EXPECT_EQ(CombineFlagsOr({1, 0, 0}, {0, 0, 1}), (std::vector<char>{1, 0, 1}));
  EXPECT_THROW(CombineFlagsOr({1, 0, 0}, {0}), std::out_of_range);
}
