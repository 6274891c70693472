// Gravity, reactions, point loads and line loads through the recording view: where each arrow's
// tail and head land, the sizes against the view, the value labels, and what is left undrawn.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "RecordingGraph.h"
#include "SymbolTransforms.h"
#include "ViewModels.h"
#include "geometry/Line.h"
#include "geometry/Node.h"

namespace talu {
namespace {

using testing_support::AddLine;
using testing_support::AddPoint;
using testing_support::MatrixReplay;
using testing_support::PlacedBlock;
using testing_support::RecordingGraph;
using testing_support::Vector3;

constexpr double Pi = std::numbers::pi;
constexpr double Size = 10;  // the view size S of these tests

struct Arrow {
  Vector3 Tail, Head;
  double Length() const { return std::hypot(Head[0] - Tail[0], Head[1] - Tail[1], Head[2] - Tail[2]); }
};

// Every straight arrow drawn: a GL_LINES block of the shaft and the two head strokes.
std::vector<Arrow> Arrows(const RecordingGraph& view) {
  std::vector<Arrow> arrows;
  for (const PlacedBlock& block : MatrixReplay(view).Blocks)
    if (block.Mode == GL_LINES && block.Vertices.size() == 6) arrows.push_back({block.Vertices[0].At, block.Vertices[1].At});
  return arrows;
}
// The moment arcs: line strips of 26 vertices; the last is the head's place.
std::vector<PlacedBlock> Arcs(const RecordingGraph& view) {
  std::vector<PlacedBlock> arcs;
  for (const PlacedBlock& block : MatrixReplay(view).Blocks)
    if (block.Mode == GL_LINE_STRIP && block.Vertices.size() == 26) arcs.push_back(block);
  return arcs;
}
// The texts written through the glyph lists.
std::vector<std::string> Labels(const RecordingGraph& view) {
  std::vector<std::string> texts;
  for (const auto* call : view.Find("CallLists")) {
    std::string text;
    for (std::size_t k = 2; k < call->Values.size(); ++k) text += static_cast<char>(call->Values[k]);
    texts.push_back(text);
  }
  return texts;
}

void ExpectNear(const Vector3& a, std::array<double, 3> b) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 1e-9) << "coordinate " << k;
}

class Symbols : public ::testing::Test {
 protected:
  Fem<double> fem{0};
  RecordingGraph view{&fem};

  void SetUp() override {
    view.ViewWidth = Size;
    view.ViewHeight = Size;
    view.Flags = GraphFlags::Loads | GraphFlags::Reactions;
    view.NumberingSelector = 0x10;
    view.BoxMin = {0, 0, 0};
    view.BoxMax = {4, 2, 0};
  }
};

TEST_F(Symbols, GravityDoubleHeadsAtTheBoxCentre) {
  AddPoint(fem, {0, 0});
  fem.GravityAccelerations = {{}, {0, -9.81}};
  view.DrawGravity(1, 1);
  std::vector<Arrow> arrows = Arrows(view);
  ASSERT_EQ(arrows.size(), 2u);
  // Both from half the width above the centre, raised in front of the plane, pointing down; the
  // second head 0.2 W behind the first.
  const double w = 0.08 * Size;
  ExpectNear(arrows[0].Tail, {2, 1 + w / 2, 0.2});
  ExpectNear(arrows[0].Head, {2, 1 - w / 2, 0.2});
  ExpectNear(arrows[1].Head, {2, 1 - w / 2 + 0.2 * w, 0.2});
  EXPECT_EQ(Labels(view), (std::vector<std::string>{"9.81"}));
  EXPECT_EQ(view.Count("SelectFont"), 1);
  EXPECT_EQ(view.Find("DeleteLists").at(0)->Values, (std::vector<double>{1000, 256}));

  view.Clear();
  fem.GravityAccelerations = {{}, {3, -4}};
  view.DrawGravity(1, 1);
  arrows = Arrows(view);
  ASSERT_EQ(arrows.size(), 4u);
  // x at 0.75 of the full y length, both starting half the widest length before the centre.
  ExpectNear(arrows[0].Tail, {2 - w / 2, 1, 0.2});
  EXPECT_NEAR(arrows[0].Length(), 0.75 * w, 1e-12);
  ExpectNear(arrows[2].Tail, {2, 1 + w / 2, 0.2});
  EXPECT_NEAR(arrows[2].Length(), w, 1e-12);
  EXPECT_EQ(Labels(view), (std::vector<std::string>{"3", "4"}));

  // No row for the state, or the Loads flag clear: nothing but the matrix.
  view.Clear();
  view.DrawGravity(2, 1);
  EXPECT_TRUE(Arrows(view).empty());
  view.Flags = 0;
  view.Clear();
  view.DrawGravity(1, 1);
  EXPECT_TRUE(view.Calls.empty());
}

TEST_F(Symbols, GravityOfACombinationMemberTakesItsCoefficient) {
  AddPoint(fem, {0, 0});
  fem.LoadStateCount = 4;
  fem.CombinationStates = {{3, 1, 2}};
  fem.CombinationCoefficients = {{0, 1.5, 2}};
  fem.GravityAccelerations = {{}, {0, -9.81}};
  fem.StateShown = 3;
  view.DrawGravityStates();
  EXPECT_EQ(Labels(view), (std::vector<std::string>{"14.715"}));
}

// The analysed cantilever: its fixed end's reactions balance the tip load, their arrow as long as
// the load's; the clamping moment is an arc of the size of the largest moment.
TEST_F(Symbols, ReactionsOfAnAnalysedCantileverBalanceTheLoad) {
  ASSERT_EQ(testing_support::ReadModel(fem, testing_support::CantileverText(4), true), "");
  fem.StateShown = 1;
  view.ComputeExtents();
  const double size = view.ViewSize();
  ASSERT_NEAR(view.LoadMaxima[0], 10, 1e-9);
  ASSERT_NEAR(view.LoadMaxima[1], 30, 1e-6);
  view.DrawLoadsPointsStates();
  const std::vector<Arrow> loads = Arrows(view);
  view.Clear();
  view.DrawReactionsStates();
  const std::vector<Arrow> reactions = Arrows(view);
  ASSERT_EQ(loads.size(), 1u);
  ASSERT_EQ(reactions.size(), 1u);
  const auto vector = [](const Arrow& a) { return std::array<double, 2>{a.Head[0] - a.Tail[0], a.Head[1] - a.Tail[1]}; };
  EXPECT_NEAR(vector(reactions[0])[0], 0, 1e-9);
  EXPECT_NEAR(vector(reactions[0])[1], 0.11 * size, 1e-6 * size);
  EXPECT_NEAR(vector(loads[0])[1] + vector(reactions[0])[1], 0, 1e-6 * size);
  // The reaction arrow touches the fixed node.
  EXPECT_TRUE(std::hypot(reactions[0].Head[0], reactions[0].Head[1]) < 1e-9 ||
              std::hypot(reactions[0].Tail[0], reactions[0].Tail[1]) < 1e-9);
  const std::vector<PlacedBlock> arcs = Arcs(view);
  ASSERT_EQ(arcs.size(), 1u);
  // +30 turns counter-clockwise with its head at the left of the node.
  ExpectNear(arcs[0].Vertices.back().At, {-0.035 * size, 0, 0});
  EXPECT_EQ(view.Find("LineStipple").at(0)->Values, (std::vector<double>{3, 0x7777}));
  EXPECT_EQ(view.Find("Color").at(0)->Values, (std::vector<double>{1, 0, 0}));
  EXPECT_TRUE(Labels(view).empty());
  // State 0 has no results: nothing of its own.
  view.Clear();
  view.DrawReactions(0, 1);
  EXPECT_TRUE(Arrows(view).empty());
}

TEST_F(Symbols, ReactionSideOnABeamWithoutHeight) {
  ASSERT_EQ(testing_support::ReadModel(fem, testing_support::CantileverText(1), true), "");
  view.BoxMin = {0, 0, 0};
  view.BoxMax = {3, 0, 0};
  const Node<double>& left = *fem.Points.at(0)->Node;
  EXPECT_FALSE(view.IsReactionArrowOutward(left, Pi / 2));   // up: arrives from below
  EXPECT_TRUE(view.IsReactionArrowOutward(left, -Pi / 2));   // down: leaves downwards
  EXPECT_FALSE(view.IsReactionArrowOutward(left, 0));        // right: sits left, arrives
  EXPECT_TRUE(view.IsReactionArrowOutward(left, Pi));        // left: leaves to the left
}

TEST_F(Symbols, ReactionsOfAnInclinedSupportAndBelowTheThreshold) {
  AddPoint(fem, {0, 0});
  fem.Nodes.push_back(std::make_unique<Node<double>>(2, 2, 0, 2, 0));
  Node<double>& node = *fem.Nodes.back();
  node.Coordinates = {1, 1};
  node.PrescribedFlags = {{0, 0}, {1, 0}};
  node.PrescribedLocal = {{}, {Pi / 6}};
  node.Loads = {{}, {8 * std::cos(Pi / 6), 8 * std::sin(Pi / 6)}};
  view.LoadMaxima = {8, 0, 0, 0};
  view.DrawReactions(1, 1);
  std::vector<Arrow> arrows = Arrows(view);
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_NEAR(arrows[0].Length(), 0.11 * Size, 1e-9);
  EXPECT_NEAR(std::atan2(arrows[0].Head[1] - arrows[0].Tail[1], arrows[0].Head[0] - arrows[0].Tail[0]), Pi / 6, 1e-9);

  view.Clear();
  node.Loads[1] = {1e-6, -1e-6};
  view.DrawReactions(1, 1);
  EXPECT_TRUE(Arrows(view).empty());
  // A scale of 0 while a reaction is drawn: no arrow rather than a division by zero.
  view.Clear();
  node.Loads[1] = {5, 0};
  view.LoadMaxima = {0, 0, 0, 0};
  view.DrawReactions(1, 1);
  EXPECT_TRUE(Arrows(view).empty());
}

TEST_F(Symbols, PlanePointForcesAndMoments) {
  Point<double>* restrained = AddPoint(fem, {1, 1});
  restrained->Loads = {{}, {0, -10}};
  restrained->PrescribedFlags = {{}, {0, 1}};
  view.LoadMaxima = {10, 5, 0, 0};
  view.DrawLoadsPoints(1, 1);
  std::vector<Arrow> arrows = Arrows(view);
  ASSERT_EQ(arrows.size(), 1u);
  // Pressing along its restrained y: ends on the point, the shaft above it.
  ExpectNear(arrows[0].Head, {1, 1, 0});
  ExpectNear(arrows[0].Tail, {1, 1 + 0.11 * Size, 0});
  EXPECT_EQ(Labels(view), (std::vector<std::string>{"10"}));

  // A combination member's coefficient lengthens the arrow and its label.
  view.Clear();
  view.DrawLoadsPoints(1, 1.5);
  EXPECT_NEAR(Arrows(view).at(0).Length(), 1.5 * 0.11 * Size, 1e-9);
  EXPECT_EQ(Labels(view), (std::vector<std::string>{"15"}));

  struct MomentCase {
    double Moment;
    double HeadX;
  };
  for (const MomentCase& c : {MomentCase{5, 1 - 0.035 * Size}, MomentCase{-5, 1 + 0.035 * Size}}) {
    view.Clear();
    restrained->Loads = {{}, {0, 0, c.Moment}};
    view.DrawLoadsPoints(1, 1);
    const std::vector<PlacedBlock> arcs = Arcs(view);
    ASSERT_EQ(arcs.size(), 1u);
    // Radius half of 0.07 S: head at the left for +5, at the right for -5.
    ExpectNear(arcs[0].Vertices.back().At, {c.HeadX, 1, 0});
    EXPECT_EQ(Labels(view), (std::vector<std::string>{"5"}));
    EXPECT_TRUE(Arrows(view).empty());
  }

  // A frame row of two components draws no moment; the Loads flag clear draws nothing.
  view.Clear();
  restrained->Loads = {{}, {4, 0}};
  restrained->PrescribedFlags = {{}, {0, 1}};
  view.DrawLoadsPoints(1, 1);
  EXPECT_TRUE(Arcs(view).empty());
  view.Flags = 0;
  view.Clear();
  view.DrawLoadsPoints(1, 1);
  EXPECT_TRUE(view.Calls.empty());
}

TEST_F(Symbols, FreePointForceLeavesAwayFromTheCentre) {
  Point<double>* free = AddPoint(fem, {3.5, 1});
  free->Loads = {{}, {10, 0}};
  view.LoadMaxima = {10, 0, 0, 0};
  view.DrawLoadsPoints(1, 1);
  const std::vector<Arrow> arrows = Arrows(view);
  ASSERT_EQ(arrows.size(), 1u);
  ExpectNear(arrows[0].Tail, {3.5, 1, 0});
  ExpectNear(arrows[0].Head, {3.5 + 0.11 * Size, 1, 0});
}

TEST_F(Symbols, SpacePointForceOnTheOuterSide) {
  Point<double>* low = AddPoint(fem, {1, 1, -1});
  low->Loads = {{}, {0, 0, -3}};
  view.BoxMin = {0, 0, -1};
  view.BoxMax = {2, 2, 1};
  view.LoadMaxima = {3, 0, 0, 0};
  view.DrawLoadsPoints(1, 1);
  const std::vector<Arrow> arrows = Arrows(view);
  ASSERT_EQ(arrows.size(), 1u);
  ExpectNear(arrows[0].Tail, {1, 1, -1});
  ExpectNear(arrows[0].Head, {1, 1, -1 - 0.11 * Size});
  EXPECT_EQ(Labels(view), (std::vector<std::string>{"3"}));
}

// A horizontal line from (0, 0) to (4, 0) carrying distributed slots in state 1.
class LineLoads : public Symbols {
 protected:
  Line<double>* line = nullptr;
  void SetUp() override {
    Symbols::SetUp();
    view.BoxMax = {4, 0, 0};
    Point<double>* start = AddPoint(fem, {0, 0});
    line = &AddLine(fem, start, AddPoint(fem, {4, 0}));
    line->ElementKind = 3;
  }
  void Distributed(std::vector<std::vector<double>> slot) { line->DistributedLoadsGlobal = {{}, {std::move(slot)}}; }
  // The outline's vertices.
  std::vector<Vector3> Outline() const {
    for (const PlacedBlock& block : MatrixReplay(view).Blocks)
      if (block.Mode == GL_LINE_LOOP) {
        std::vector<Vector3> at;
        for (const auto& v : block.Vertices) at.push_back(v.At);
        return at;
      }
    return {};
  }
};

TEST_F(LineLoads, UniformLoadBandOnTheNormalSide) {
  view.LoadMaxima = {0, 0, 2, 0};
  const double unit = 0.04 * Size, gap = 0.15 * unit;
  for (const bool left : {true, false}) {
    SCOPED_TRACE(left ? "normal to the left" : "normal to the right");
    line->NormalLeft = left;
    Distributed({{0}, {-2}, {0}, {0}});
    view.Clear();
    view.DrawLoadsLines(1, 1);
    const std::vector<Vector3> outline = Outline();
    ASSERT_EQ(outline.size(), 402u);
    const double sigma = left ? 1 : -1;
    ExpectNear(outline.front(), {0, sigma * (gap + unit), 0});
    ExpectNear(outline.back(), {0, sigma * gap, 0});
    const std::vector<Arrow> arrows = Arrows(view);
    // 25 x 4 / 10 intervals.
    ASSERT_EQ(arrows.size(), 11u);
    for (std::size_t j = 0; j < arrows.size(); ++j) {
      // Pointing down: from the band's top to its base above the line, from the base downwards below it.
      EXPECT_NEAR(arrows[j].Head[1] - arrows[j].Tail[1], -unit, 1e-9);
      EXPECT_NEAR(left ? arrows[j].Head[1] : arrows[j].Tail[1], sigma * gap, 1e-9);
      EXPECT_NEAR(arrows[j].Head[0], 0.4 * static_cast<double>(j), 1e-9);
    }
    EXPECT_EQ(Labels(view), (std::vector<std::string>{"2"}));
  }
  // Along X only: the normal has no X component, nothing is drawn.
  view.Clear();
  Distributed({{3}, {0}, {0}, {0}});
  view.DrawLoadsLines(1, 1);
  EXPECT_TRUE(Outline().empty());
  EXPECT_TRUE(Arrows(view).empty());
}

// One "TODAS" row loads every bar of a long beam: the line-load pass labels every bar through
// one font, made once (each font is some milliseconds of glyphs), and drawn alone a bar makes its own.
TEST_F(LineLoads, TheLabelsOfALoadPassShareOneFont) {
  view.LoadMaxima = {0, 0, 2, 0};
  view.BoxMax = {80, 0, 0};
  Point<double>* end = line->Points.back();
  for (int k = 1; k < 20; ++k) {
    Point<double>* next = AddPoint(fem, {4.0 * (k + 1), 0});
    AddLine(fem, end, next).ElementKind = 3;
    end = next;
  }
  for (const auto& bar : fem.Lines) bar->DistributedLoadsGlobal = {{}, {{{0}, {-2}, {0}, {0}}}};
  fem.LoadStateCount = 2;
  fem.StateShown = 1;
  view.DrawLoadsLinesStates();
  EXPECT_EQ(view.Count("SelectFont"), 1);
  EXPECT_EQ(view.Count("DeleteLists"), 1);
  EXPECT_EQ(Labels(view), std::vector<std::string>(20, "2"));
  EXPECT_FALSE(view.LabelFontShared);
  view.Clear();
  view.DrawLoadsLines(1, 1);
  EXPECT_EQ(view.Count("SelectFont"), 20);
  EXPECT_EQ(view.Count("DeleteLists"), 20);
}

TEST_F(LineLoads, TrapezoidalParabolicAndPartialLoads) {
  view.LoadMaxima = {0, 0, 4, 0};
  const double unit = 0.04 * Size, gap = 0.15 * unit;
  line->NormalLeft = true;
  // Trapezoidal 0 to -4: the label of the start, whose band has no height, is left out.
  Distributed({{0, 0}, {0, -4}, {0}, {0}});
  view.DrawLoadsLines(1, 1);
  EXPECT_EQ(Labels(view), (std::vector<std::string>{"4"}));
  EXPECT_NEAR(Outline().at(200)[1], gap + unit, 1e-9);
  // Parabolic: three labels.
  view.Clear();
  Distributed({{0, 0, 0}, {-1, -4, -2}, {0}, {0}});
  view.DrawLoadsLines(1, 1);
  EXPECT_EQ(Labels(view), (std::vector<std::string>{"1", "4", "2"}));
  EXPECT_NEAR(Outline().at(100)[1], gap + unit, 1e-9);
  // Partial: from 1 after the start to 1 before the end, the outline spans x 1 to 3.
  view.Clear();
  Distributed({{0}, {-4}, {1}, {1}});
  view.DrawLoadsLines(1, 1);
  EXPECT_NEAR(Outline().front()[0], 1, 1e-9);
  EXPECT_NEAR(Outline().at(200)[0], 3, 1e-9);
  EXPECT_EQ(Arrows(view).size(), 6u);  // round(25 x 2 / 10) = 5 intervals
}

TEST_F(LineLoads, OutlineSamplesFollowThePanelsPixels) {
  view.LoadMaxima = {0, 0, 4, 0};
  const double unit = 0.04 * Size, gap = 0.15 * unit;
  line->NormalLeft = true;
  struct Case {
    double PanelWidth;  // pixels of the view's width of 10; 0 for no panel fitted
    std::vector<double> Values;
    std::size_t TopVertices;
  };
  // The line of 4 spans 0.4 of the panel: about two intervals a pixel of it, at most 200, a
  // parabola at least eight.
  const Case cases[] = {
      {0, {-4}, 201}, {1000, {-4}, 201}, {100, {-4}, 81}, {1, {-4}, 2}, {1, {-1, -4, -2}, 9}, {100, {-1, -4, -2}, 81},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.PanelWidth << " pixels, " << c.Values.size() << " values");
    view.PanelFitted = c.PanelWidth > 0;
    view.PanelWidth = c.PanelWidth > 0 ? c.PanelWidth : 1;
    Distributed({std::vector<double>(c.Values.size(), 0), c.Values, {0}, {0}});
    view.Clear();
    view.DrawLoadsLines(1, 1);
    const std::vector<Vector3> outline = Outline();
    ASSERT_EQ(outline.size(), 2 * c.TopVertices);
    // The band's top on the load's curve, its ends on the line's ends, its base straight.
    for (std::size_t i = 0; i < c.TopVertices; ++i) {
      const double s = outline[i][0] / 2 - 1;
      const double value = c.Values.size() == 1 ? c.Values[0]
                                                : c.Values[0] * s * (s - 1) / 2 + c.Values[1] * (1 - s * s) +
                                                      c.Values[2] * s * (s + 1) / 2;
      EXPECT_NEAR(outline[i][1], gap + unit * std::fabs(value) / 4, 1e-9);
      EXPECT_NEAR(outline[2 * c.TopVertices - 1 - i][1], gap, 1e-9);
    }
    EXPECT_NEAR(outline.front()[0], 0, 1e-9);
    EXPECT_NEAR(outline[c.TopVertices - 1][0], 4, 1e-9);
  }
}

TEST_F(LineLoads, ArrowCountsFollowTheView) {
  view.LoadMaxima = {0, 0, 1, 0};
  line->NormalLeft = true;
  struct Case {
    const char* Name;
    double ViewSize;
    std::vector<std::vector<double>> Slot;
    std::size_t Arrows;
  };
  const std::vector<Case> cases = {
      {"length 4 in a view of 8", 8, {{0}, {-1}, {0}, {0}}, 14},  // round(12.5) = 13 intervals
      {"short against the view", 1000, {{0}, {-1}, {0}, {0}}, 2},
      {"short parabolic", 1000, {{0, 0, 0}, {-1, -1, -1}, {0}, {0}}, 3},
      {"a view of no size", 0, {{0}, {-1}, {0}, {0}}, 1001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    view.ViewWidth = c.ViewSize;
    view.ViewHeight = c.ViewSize;
    Distributed(c.Slot);
    view.Clear();
    view.DrawLoadsLines(1, 1);
    EXPECT_EQ(Arrows(view).size(), c.Arrows);
  }
}

TEST_F(LineLoads, ConcentratedLoadsOnALine) {
  line->NormalLeft = true;
  view.LoadMaxima = {5, 6, 0, 0};
  // A force pointing away from the normal's side: its tail on that side, its head on the point.
  line->PointLoadsGlobal = {{}, {{0, -5, 0, 2}}};
  view.DrawLoadsLines(1, 1);
  std::vector<Arrow> arrows = Arrows(view);
  ASSERT_EQ(arrows.size(), 1u);
  ExpectNear(arrows[0].Head, {2, 0, 0});
  ExpectNear(arrows[0].Tail, {2, 0.11 * Size, 0});
  EXPECT_EQ(Labels(view), (std::vector<std::string>{"5"}));
  // A moment of +6 at 1: counter-clockwise, its head at 180 degrees, radius half of 0.07 S.
  view.Clear();
  line->PointLoadsGlobal = {{}, {{0, 0, 6, 1}}};
  view.DrawLoadsLines(1, 1);
  const std::vector<PlacedBlock> arcs = Arcs(view);
  ASSERT_EQ(arcs.size(), 1u);
  ExpectNear(arcs[0].Vertices.back().At, {1 - 0.035 * Size, 0, 0});
  // A local force along the local y of a line running down: the tangent is -Y, local y is +X.
  view.Clear();
  line->PointLoadsGlobal.clear();
  Line<double>& down = AddLine(fem, line->Points.back(), AddPoint(fem, {4, -4}));
  down.NormalLeft = true;
  down.PointLoadsLocal = {{}, {{0, 5, 2}}};
  view.DrawLoadsLines(1, 1);
  arrows = Arrows(view);
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_NEAR(arrows[0].Head[0] - arrows[0].Tail[0], 0.11 * Size, 1e-9);
  EXPECT_NEAR(arrows[0].Head[1] - arrows[0].Tail[1], 0, 1e-9);
}

TEST_F(LineLoads, FactorZeroLeavesOnlyTheMarks) {
  view.LoadMaxima = {5, 6, 2, 1};
  line->NormalLeft = true;
  line->PointLoadsGlobal = {{}, {{0, -5, 0, 2}}};
  Distributed({{0}, {-2}, {0}, {0}});
  line->TemperatureIncrements = {0, 20};
  view.DrawLoadsLines(1, 0);
  EXPECT_TRUE(Arrows(view).empty());
  EXPECT_EQ(Labels(view), (std::vector<std::string>{"0"}));
  // The thermometer in red.
  EXPECT_EQ(view.VertexColours(), (std::vector<std::array<double, 3>>{{1, 0, 0}}));
  view.Clear();
  view.DrawLoadsLines(1, 1);
  EXPECT_EQ(Labels(view), (std::vector<std::string>{"5", "2", "20"}));
  // Without the Loads flag nothing at all.
  view.Flags = 0;
  view.Clear();
  view.DrawLoadsLines(1, 1);
  EXPECT_TRUE(view.Calls.empty());
}

TEST_F(LineLoads, LocalNormalLoadPointsAlongTheLocalY) {
  view.LoadMaxima = {0, 0, 2, 1};
  const double unit = 0.04 * Size, gap = 0.15 * unit;
  for (const bool left : {true, false}) {
    SCOPED_TRACE(left ? "normal to the left" : "normal to the right");
    line->NormalLeft = left;
    line->DistributedLoadsLocal = {{}, {{{0}, {2}, {0}, {0}}}};
    view.Clear();
    view.DrawLoadsLines(1, 1);
    const std::vector<Arrow> arrows = Arrows(view);
    ASSERT_EQ(arrows.size(), 11u);
    // A positive normal value points along local y (+Y) whichever side the band lies on.
    for (const Arrow& a : arrows) EXPECT_NEAR(a.Head[1] - a.Tail[1], unit, 1e-9);
    const double sigma = left ? 1 : -1;
    EXPECT_NEAR(Outline().front()[1], sigma * (gap + unit), 1e-9);
  }
}

TEST_F(LineLoads, ScalesOfZeroDrawNothing) {
  line->NormalLeft = true;
  line->PointLoadsGlobal = {{}, {{0, -5, 3, 2}}};
  Distributed({{0}, {-2}, {0}, {0}});
  line->DistributedLoadsLocal = {{}, {{{1}, {2}, {0}, {0}}}};
  view.LoadMaxima = {0, 0, 0, 0};
  view.DrawLoadsLines(1, 1);
  EXPECT_TRUE(Arrows(view).empty());
  EXPECT_TRUE(Arcs(view).empty());
  EXPECT_TRUE(Outline().empty());
  for (const auto* call : view.Find("Vertex"))
    for (const double v : call->Values) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
}  // namespace talu
