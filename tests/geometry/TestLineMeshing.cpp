/*
 * Exercises node placement on straight, quadratic, spline and arc lines, from the natural
 * positions in [-1, 1] through to coordinates, element lists, property values and refusals. The
 * tests build a line through points, set either its divisions or the sizes at its points, mesh it
 * through the fixture, and compare its natural positions and nodes with values worked out by hand.
 * Splines and arcs go through PrepareGeometry before they are meshed. Nodes are shared state: a
 * point keeps its node between lines, and the fixture's list gathers the nodes of the lines meshed
 * in one test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "LineTestSupport.h"
#include "elements/PropertySet.h"
#include "expression/ExpressionEvaluator.h"
#include "geometry/AreaFree.h"
#include "geometry/LineArc.h"
#include "geometry/LinePolynomial.h"
#include "geometry/LineSpline.h"
#include "base/Error.h"

using namespace talu;
using testing_support::Distance;
using testing_support::MessageOf;
using testing_support::Pi;
using testing_support::PointSet;

namespace {


// The sizes are compared first with a fatal check, so the loop can't index past the shorter
// vector. A fatal failure returns from this helper only, and the calling test goes on.
void ExpectNaturals(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance = 1e-12) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "node " << i;
}

class Meshing : public testing::Test {
 protected:
  PointSet points;
  NodeOwnerList<double> nodes;

  // Held by pointer, so the references that Straight hands out stay valid when a later call makes
  // this vector grow.
  std::vector<std::unique_ptr<Line<double>>> lines;

  // A straight line from (0, 0) to (length, 0), numbered 4.
  LinePolynomial<double>& Straight(double length, double startSize = Point<double>::UnsetSize,
                                   double endSize = Point<double>::UnsetSize) {
    auto line = std::make_unique<LinePolynomial<double>>();
    line->Number = 4;
    // A braced list is evaluated from left to right, so the start point is added before the end
    // point. The test for a missing size relies on this when it expects the end to be Punto [2].
    PointSet::Through(*line, {points.Add({0, 0}, startSize), points.Add({length, 0}, endSize)});
    lines.push_back(std::move(line));
    // The local pointer is empty after the move, so the reference has to come from the stored one.
    // The cast is sound because the element was created as a LinePolynomial just above.
    return static_cast<LinePolynomial<double>&>(*lines.back());
  }
  // The order is the number of node intervals in one element, so a line usually ends with
  // divisions * order + 1 nodes: 4 divisions at order 2 give 9. Nodes dropped for lying on each
  // other make it fewer.
  void Mesh(Line<double>& line, int order = 1) { line.MeshNodes(nodes, 2, 2, 1, 1, order); }
};

}  // namespace

TEST_F(Meshing, EvenDivisionsAndElementLists) {
  auto& line = Straight(8);
  line.Divisions = 4;
  Mesh(line);
  ExpectNaturals(line.Naturals, {-1, -0.5, 0, 0.5, 1});
  ASSERT_EQ(line.Nodes.size(), 5u);
  // The end nodes are the points' own nodes, by pointer and not just by position, which is what
  // joins neighbouring lines that share a point.
  EXPECT_EQ(line.Nodes[0], line.Points[0]->Node);
  EXPECT_EQ(line.Nodes[4], line.Points[1]->Node);
  // Natural position -0.5 is a quarter of the way along, and a quarter of 8 is 2.
  EXPECT_EQ(line.Nodes[1]->Coordinates, (std::vector<double>{2, 0}));
  EXPECT_EQ(line.Nodes[3]->Natural, 0.5);
  EXPECT_EQ(nodes.size(), 5u);

  auto& quadratic = Straight(8);
  quadratic.Divisions = 4;
  Mesh(quadratic, 2);
  ExpectNaturals(quadratic.Naturals, {-1, -0.75, -0.5, -0.25, 0, 0.25, 0.5, 0.75, 1});
  ASSERT_EQ(quadratic.ElementNodes.size(), 4u);
  const auto& n = quadratic.Nodes;
  // An element lists its two ends first and its middle node last, so the nodes 0, 1, 2 along the
  // line appear as 0, 2, 1. The next element starts at node 2, the end of this one.
  EXPECT_EQ(quadratic.ElementNodes[0], (std::vector<Node<double>*>{n[0], n[2], n[1]}));
  EXPECT_EQ(quadratic.ElementNodes[1], (std::vector<Node<double>*>{n[2], n[4], n[3]}));
  EXPECT_EQ(quadratic.ElementNodes[3], (std::vector<Node<double>*>{n[6], n[8], n[7]}));
}

TEST_F(Meshing, GradedSpacingMakesTheLastElementRhoTimesTheFirst) {
  auto& line = Straight(1);
  line.Divisions = 3;
  line.SpacingRatio = 2;
  Mesh(line);
  // Three elements have two steps between them, so each is 2^(1/2) times the one before. The
  // widths first * (1 + g + g²) must fill the natural length 2, which gives first = 0.45308 and
  // puts the second node at -0.54692.
  const double g = std::sqrt(2.0);
  const double first = 2 * (1 - g) / (1 - g * g * g);
  ExpectNaturals(line.Naturals, {-1, first - 1, first - 1 + g * first, 1});
  ExpectNaturals(line.Naturals, {-1, -0.54692, 0.09384, 1}, 1e-5);
  const auto& xi = line.Naturals;
  EXPECT_NEAR((xi[3] - xi[2]) / (xi[1] - xi[0]), 2, 1e-12);
  EXPECT_NEAR((xi[2] - xi[1]) / (xi[1] - xi[0]), g, 1e-12);

  auto& shrinking = Straight(1);
  shrinking.Divisions = 4;
  shrinking.SpacingRatio = 0.5;
  Mesh(shrinking, 3);
  const auto& s = shrinking.Naturals;
  // Four cubic elements need 4 * 3 + 1 nodes and have their ends at indexes 0, 3, 6, 9 and 12. The
  // ratio applies to whole elements, while the nodes inside an element are evenly spaced.
  ASSERT_EQ(s.size(), 13u);
  EXPECT_NEAR((s[12] - s[9]) / (s[3] - s[0]), 0.5, 1e-12);
  EXPECT_NEAR(s[1], s[0] + (s[3] - s[0]) / 3, 1e-15);  // interior nodes at the thirds
  EXPECT_NEAR(s[8], s[6] + 2 * (s[9] - s[6]) / 3, 1e-15);
}

TEST_F(Meshing, RequiredPositionsRaiseTheDivisionsOfFrameLines) {
  auto& frame = Straight(1);
  frame.ElementKind = 3;
  frame.Divisions = 2;
  // Four required positions bound three intervals, one more than the two divisions asked for. With
  // kind 3 the count is raised and written back to the line; with kind 2, below, the same input is
  // refused.
  frame.RequiredPositions = {-1, -0.2, 0.6, 1};
  Mesh(frame);
  EXPECT_EQ(frame.Divisions, 3);
  ExpectNaturals(frame.Naturals, {-1, -0.2, 0.6, 1});

  auto& bar = Straight(1);
  bar.ElementKind = 2;
  bar.Divisions = 2;
  bar.RequiredPositions = {-1, -0.2, 0.6, 1};
  EXPECT_EQ(MessageOf([&] { Mesh(bar); }), "Error en mallado: Línea [4] con número de divisiones insuficiente");
}

TEST_F(Meshing, RequiredPositionsShareTheDivisionsByLengthPerElement) {
  auto& line = Straight(1);
  line.Divisions = 5;
  // Both intervals get one element, and the three left over go where the length per element is
  // greatest: 1.5 and then 0.75 beat 0.5. The first interval ends with four elements of 0.375 and
  // the second with one of 0.5.
  line.RequiredPositions = {-1, 0.5, 1};
  Mesh(line);  // the third extra element goes to the first interval on the tie 1.5/3 = 0.5/1
  ExpectNaturals(line.Naturals, {-1, -0.625, -0.25, 0.125, 0.5, 1});

  auto& quadratic = Straight(1);
  // Both intervals have length 1, so the one spare element is a tie and goes to the first, which
  // is split at -0.5. The second stays whole, with its middle node at 0.5.
  quadratic.Divisions = 3;
  quadratic.RequiredPositions = {-1, 0, 1};
  Mesh(quadratic, 2);
  ExpectNaturals(quadratic.Naturals, {-1, -0.75, -0.5, -0.25, 0, 0.5, 1});
}

TEST_F(Meshing, NodesOnTopOfEachOtherAreDropped) {
  auto& line = Straight(1);
  line.ElementKind = 3;
  line.Divisions = 3;
  // The last two inner positions are distinct numbers but practically one place. The earlier one
  // survives: a node left at 1e-10 would miss the expected 0 by more than the 1e-12 tolerance.
  // Three divisions thus end as two elements.
  line.RequiredPositions = {-1, 0, 1e-10, 1};
  Mesh(line);
  ExpectNaturals(line.Naturals, {-1, 0, 1});
}

TEST_F(Meshing, SizesPlaceTheNodesWhenDivisionsAreUnset) {
  auto& large = Straight(2, 3, 2);  // both sizes at least the line's length: one element
  Mesh(large, 2);
  ExpectNaturals(large.Naturals, {-1, 0, 1});

  auto& even = Straight(4, 1, 1);  // natural size 0.5: fronts alternate and meet in the middle
  Mesh(even);
  ExpectNaturals(even.Naturals, {-1, -0.5, 0, 0.5, 1});

  // Sizes 0.5 and 1 in ξ: start, end, start again, then both fronts are scaled to meet.
  auto& growing = Straight(4, 1, 2);
  Mesh(growing);
  // The start front advances 0.5, the end front 1, and the start front again by 0.625, the size a
  // quarter of the way from 0.5 to 1. Together they cover 1.125 + 1 = 2.125 where only 2 is
  // available, so both are shrunk by this factor.
  const double t = 2 / 2.125;
  ExpectNaturals(growing.Naturals, {-1, -1 + 0.5 * t, -1 + 1.125 * t, 1});
  EXPECT_NEAR(-1 + 1.125 * t, 1 - t, 1e-15);
}

TEST_F(Meshing, ThreeKeyPositionsWithLargeSizesGiveTwoElementsUnlessQuadratic) {
  LinePolynomial<double> line;
  std::vector<double> out;
  // The line has no points here, as the placement works from the positions and sizes passed in.
  // The same output vector serves all three calls, so each must replace what the last one left.
  line.PlaceNodesBySizes({-1, 0.2, 1}, {2, 5, 9}, 1, out);
  ExpectNaturals(out, {-1, 0.2, 1});
  // Both elements are cut in thirds: steps of 1.2 / 3 = 0.4 up to the key position, then 0.8 / 3
  // after it.
  line.PlaceNodesBySizes({-1, 0.2, 1}, {2, 5, 9}, 3, out);
  ExpectNaturals(out, {-1, -0.6, -0.2, 0.2, 0.4666666666666667, 0.7333333333333334, 1});
  // At order 2 the three positions give a single element. Its middle node goes to 0, halfway
  // between the ends, and not to the key position 0.2.
  line.PlaceNodesBySizes({-1, 0.2, 1}, {2, 5, 9}, 2, out);
  ExpectNaturals(out, {-1, 0, 1});
}

TEST_F(Meshing, AMissingSizeIsReportedWithTheFirstPointWithout) {
  auto& line = Straight(4, 1);
  EXPECT_EQ(MessageOf([&] { Mesh(line); }),
            "Error en mallado: Línea [4] sin número de divisiones definido o Punto [2] sin tamaño definido");
  EXPECT_NE(line.Points[0]->Node, nullptr);  // the ends keep their nodes, nothing else is made
  EXPECT_NE(line.Points[1]->Node, nullptr);
  EXPECT_EQ(nodes.size(), 2u);
  EXPECT_TRUE(line.Nodes.empty());
}

TEST_F(Meshing, QuadraticLineSharesItsMiddlePointsNode) {
  LinePolynomial<double> odd;
  Point<double>* middle = points.Add({1, 1});
  PointSet::Through(odd, {points.Add({0, 0}), middle, points.Add({2, 0})});
  odd.Divisions = 3;
  // Three even divisions put nodes at -1/3 and 1/3 and none at 0, so the middle point is left
  // without a node.
  Mesh(odd);
  ExpectNaturals(odd.Naturals, {-1, -1.0 / 3, 1.0 / 3, 1});
  EXPECT_EQ(middle->Node, nullptr);

  LinePolynomial<double> even;
  // The same points are used again, so the ends already hold nodes from the first line. Only the
  // middle point is still without one.
  PointSet::Through(even, {odd.Points[0], middle, odd.Points[2]});
  even.Divisions = 2;
  Mesh(even);
  ASSERT_NE(middle->Node, nullptr);
  EXPECT_EQ(even.Nodes[1], middle->Node);
}

TEST_F(Meshing, QuadraticLineGivesItsMiddlePointANodeWhereOneLands) {
  LinePolynomial<double> line;
  Point<double>* middle = points.Add({1, 1});
  PointSet::Through(line, {points.Add({0, 0}), middle, points.Add({2, 0})});
  line.ElementKind = 3;
  line.Divisions = 3;  // odd: the middle point is not meshed first
  line.RequiredPositions = {-1, 0, 1};
  // The tie between the two equal intervals gives the first one two elements, so the third node
  // falls exactly on 0, where the middle point lies. That node must be handed to the point too, or
  // another line meeting there would not be joined.
  Mesh(line);
  ExpectNaturals(line.Naturals, {-1, -0.5, 0, 1});
  ASSERT_NE(middle->Node, nullptr);
  EXPECT_EQ(line.Nodes[2], middle->Node);
  for (const Node<double>* node : line.Nodes) EXPECT_NE(node, nullptr);
}

TEST_F(Meshing, QuadraticLineSizesNeedARequiredPositionAtTheMiddle) {
  LinePolynomial<double> line;
  PointSet::Through(line, {points.Add({0, 0}, 0.5), points.Add({1, 0}, 0.5), points.Add({2, 0}, 0.5)});
  // With no divisions set the sizes decide, and the middle point's size belongs to position 0. The
  // list has 0.5 instead, and the mismatch surfaces as std::out_of_range.
  line.RequiredPositions = {-1, 0.5, 1};
  EXPECT_THROW(Mesh(line), std::out_of_range);
}

TEST_F(Meshing, SplineNodesLieOnItsInnerPoints) {
  LineSpline<double> spline;
  PointSet::Through(spline, {points.Add({0, 0}), points.Add({1, 1}), points.Add({3, 0}), points.Add({4, 2})});
  spline.PrepareGeometry(points.Negligible());
  // The chords are about 1.41, 2.24 and 2.24. After one element each, the three spare ones go to
  // the two long chords (2.24 against 1.41) and then to the first (1.41 against 1.12). Each has
  // two, and the inner points fall on nodes 2 and 4.
  spline.Divisions = 6;
  Mesh(spline);
  ASSERT_EQ(spline.Nodes.size(), 7u);
  EXPECT_EQ(spline.Points[1]->Node, spline.Nodes[2]);
  EXPECT_EQ(spline.Points[2]->Node, spline.Nodes[4]);
  const double length = spline.ComputeLength(1);
  // The distance is divided by the curve's length so that the bound is relative to the size of the
  // spline.
  EXPECT_LT(Distance(spline.Nodes[2]->Coordinates, {1, 1}) / length, 1e-6);
  EXPECT_LT(Distance(spline.Nodes[4]->Coordinates, {3, 0}) / length, 1e-6);
  const auto& xi = spline.Naturals;
  EXPECT_NEAR(xi[1], (xi[0] + xi[2]) / 2, 1e-15);
  EXPECT_NEAR(xi[5], (xi[4] + xi[6]) / 2, 1e-15);
}

// A bar arc's nodes next to its ends move onto the end tangents; an arc that bounds an area keeps
// every node on itself, however finely divided, as the area's boundary is taken from them.
TEST_F(Meshing, LongCircularBarArcsPushTheNodesNextToTheEndsOntoTheTangents) {
  AreaFree<double> area(false);
  struct Case {
    int divisions;
    bool bounds;
  };
  // The cases sit on both sides of the threshold: 24 divisions are too few for the push, 25 are
  // just enough, and bounding an area switches it off at 25 as well as at 64.
  for (const Case& c : {Case{24, false}, Case{25, false}, Case{25, true}, Case{64, true}}) {
    const int divisions = c.divisions;
    const bool pushed = divisions >= 25 && !c.bounds;
    LineArc<double> arc;
    PointSet::Through(arc, {points.Add({3, 0}), points.Add({0, 0}), points.Add({0, 3})});
    arc.PrepareGeometry(points.Negligible());
    arc.Divisions = divisions;
    if (c.bounds) arc.Areas = {&area};
    Mesh(arc);
    const auto& n = arc.Nodes;
    ASSERT_EQ(n.size(), static_cast<std::size_t>(divisions + 1));
    const double step = Pi / 2 / divisions;
    for (std::size_t j = 0; j < n.size(); ++j) {
      // With 26 nodes the push fades from the end tangent (f = 1) to nothing over 11 nodes.
      const double position = static_cast<double>(j);
      // Node 1 gives 11/11 = 1, node 11 gives 1/11, nodes 12 and 13 give 0, and node 24 is back at
      // 1. The ends would come out at 12/11, so the radius below sets them apart and keeps them at
      // 3.
      const double f = !pushed ? 0 : j < 12 ? (12 - position) / 11 : j >= 14 ? (position - 13) / 11 : 0;
      // A ray at angle step meets the tangent x = 3 at radius 3 / cos(step), which is the value
      // for f = 1. For 25 divisions step is 3.6 degrees and the radius about 3.0059.
      const double radius = j == 0 || j == n.size() - 1 ? 3 : 3 * (1 + f * (1 / std::cos(step) - 1));
      EXPECT_NEAR(Distance(n[j]->Coordinates, {0, 0}), radius, 1e-12) << divisions << " " << c.bounds << " " << j;
      // The push is purely radial: pushed or not, the nodes keep their evenly spaced angles.
      EXPECT_NEAR(std::atan2(n[j]->Coordinates[1], n[j]->Coordinates[0]), j * step, 1e-12);
    }
    if (pushed) {
      EXPECT_NEAR(n[1]->Coordinates[0], 3, 1e-12);  // on the tangent at (3, 0)
      EXPECT_NEAR(n[n.size() - 2]->Coordinates[1], 3, 1e-12);
    }
  }
}

TEST_F(Meshing, ArcNodesFromSizesFollowTheAngle) {
  LineArc<double> arc;
  // The arc is π long, so a size of π/4 is 2 * (π/4) / π = 0.5 in natural terms.
  PointSet::Through(arc, {points.Add({2, 0}, Pi / 4), points.Add({0, 0}), points.Add({0, 2}, Pi / 4)});
  arc.PrepareGeometry(points.Negligible());
  Mesh(arc);  // size π/4 on radius 2: π/8 of angle per element, four elements
  ExpectNaturals(arc.Naturals, {-1, -0.5, 0, 0.5, 1});
  EXPECT_NEAR(arc.Nodes[1]->Coordinates[0], 2 * std::cos(Pi / 8), 1e-12);
  EXPECT_NEAR(arc.Nodes[1]->Coordinates[1], 2 * std::sin(Pi / 8), 1e-12);
}

TEST_F(Meshing, RemeshingKeepsTheNodesAndRedoesThePlacement) {
  auto& line = Straight(4);
  line.Divisions = 2;
  Mesh(line);
  const auto first = line.Nodes;
  line.Divisions = 4;
  Mesh(line);
  // A line that already has nodes keeps them, while the positions are worked out again. Nodes and
  // Naturals therefore differ in length afterwards, 3 against 5, and can't be indexed together.
  EXPECT_EQ(line.Nodes, first);
  EXPECT_EQ(line.Naturals.size(), 5u);
  EXPECT_EQ(nodes.size(), 3u);
}

TEST_F(Meshing, PropertyValuesFromOneOrTwoSets) {
  PropertySet<double> a, b, c;
  a.Values = {1, 10};
  b.Values = {3, 30};
  c.Values = {5};
  auto& line = Straight(4);
  line.Divisions = 2;
  line.PropertySets = {&a, &b};
  Mesh(line, 2);
  EXPECT_EQ(line.Nodes[0]->Properties, (std::vector<double>{1, 10}));
  // Halfway between the sets, the node shared by the two elements takes the means (1 + 3) / 2 and
  // (10 + 30) / 2.
  EXPECT_EQ(line.Nodes[2]->Properties, (std::vector<double>{2, 20}));
  EXPECT_EQ(line.Nodes[4]->Properties, (std::vector<double>{3, 30}));
  EXPECT_EQ(line.Nodes[1]->Properties, std::vector<double>{0});  // interior nodes keep theirs
  line.PropertySets.push_back(&c);
  EXPECT_THROW(Mesh(line, 2), std::out_of_range);

  // A point shared by two lines keeps the values of the line meshed last.
  auto& other = Straight(4);
  PointSet::Through(other, {line.Points[1], points.Add({8, 0})});
  other.Divisions = 1;
  other.PropertySets = {&c};
  Mesh(other);
  // The shared node held the two values 3 and 30. They are replaced as a whole and not merged, so
  // just the one value of the last set remains.
  EXPECT_EQ(line.Points[1]->Node->Properties, std::vector<double>{5});
}

TEST_F(Meshing, ArcPropertiesAreInterpolatedAtEveryNodeByAngle) {
  PropertySet<double> a, b;
  a.Values = {0};
  b.Values = {8};
  LineArc<double> arc;
  PointSet::Through(arc, {points.Add({1, 0}), points.Add({0, 0}), points.Add({-1, 0})});
  arc.PrepareGeometry(points.Negligible());
  arc.Divisions = 2;
  arc.PropertySets = {&a, &b};
  Mesh(arc, 2);
  // Two quadratic elements have five nodes at equal angles, so 0 to 8 rises by 2 per node. Unlike
  // on the straight line above, the nodes inside an element get a value as well.
  for (std::size_t j = 0; j < arc.Nodes.size(); ++j) EXPECT_NEAR(arc.Nodes[j]->Properties[0], 2.0 * j, 1e-12);
}

TEST_F(Meshing, PropertiesThatFollowX1AreEvaluatedAtEveryNode) {
  ExpressionEvaluator<double> evaluator;
  PropertySet<double> set;
  // The value must exist before its address is passed to the evaluator, and the vector must not
  // grow after that, or the address would no longer be valid.
  set.Values.push_back(0);
  set.DependsOnX1 = true;
  set.Evaluator = &evaluator;
  std::int32_t kind = 0;
  ASSERT_FALSE(evaluator.Evaluate("2*x1", &set.Values[0], &kind, nullptr, nullptr));
  auto& line = Straight(4);
  line.Divisions = 4;
  line.PropertySets = {&set};
  Mesh(line);
  for (std::size_t j = 0; j < line.Nodes.size(); ++j)
    EXPECT_NEAR(line.Nodes[j]->Properties.at(0), line.Naturals[j] + 1, 1e-15) << j;
}

TEST_F(Meshing, EachLineKindNeedsSizesAtItsOwnPoints) {
  const double unset = Point<double>::UnsetSize;
  LinePolynomial<double> quadratic;
  quadratic.Number = 1;
  PointSet::Through(quadratic, {points.Add({0, 0}, 1), points.Add({1, 1}, unset), points.Add({2, 0}, 1)});
  EXPECT_EQ(MessageOf([&] { Mesh(quadratic); }),
            "Error en mallado: Línea [1] sin número de divisiones definido o Punto [2] sin tamaño definido");

  LineArc<double> arc;  // the centre needs no size
  arc.Number = 2;
  PointSet::Through(arc, {points.Add({1, 0}, 0.5), points.Add({0, 0}, unset), points.Add({0, 1}, 0.5)});
  arc.PrepareGeometry(points.Negligible());
  EXPECT_EQ(MessageOf([&] { Mesh(arc); }), "no error");

  LineSpline<double> spline;  // nor does an inner construction point
  spline.Number = 3;
  Point<double>* inner = points.Add({1, 1}, unset);
  PointSet::Through(spline, {points.Add({0, 0}, 0.5), inner, points.Add({2, 0}, 0.5)});
  spline.PrepareGeometry(points.Negligible());
  // Set after the geometry is prepared, so it is the meshing that reads the flag.
  inner->Construction = true;
  EXPECT_EQ(MessageOf([&] { Mesh(spline); }), "no error");
  EXPECT_GT(spline.Nodes.size(), 3u);
  inner->Construction = false;
  // A second line through the very same points. Only the flag has changed, so the size missing at
  // the inner point now counts.
  LineSpline<double> needy;
  needy.Number = 9;
  PointSet::Through(needy, spline.Points);
  needy.PrepareGeometry(points.Negligible());
  EXPECT_EQ(MessageOf([&] { Mesh(needy); }),
            "Error en mallado: Línea [9] sin número de divisiones definido o Punto [" + std::to_string(inner->Number) +
                "] sin tamaño definido");
}

TEST_F(Meshing, AFrontThatCannotAdvanceIsRefusedInsteadOfLoopingForever) {
  // Zero and negative numbers count as sizes that are set, so the message differs from the one for
  // a missing size. A step of 0 would leave the front at -1, and a negative one would move it away
  // from the other front.
  auto& zero = Straight(4, 0, 0);
  EXPECT_EQ(MessageOf([&] { Mesh(zero); }), "Error en mallado: Línea [4] con tamaño de elemento no positivo");
  auto& negative = Straight(4, -1, 1);
  EXPECT_EQ(MessageOf([&] { Mesh(negative); }), "Error en mallado: Línea [4] con tamaño de elemento no positivo");
}
