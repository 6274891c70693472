// The arrow, moment-arc and value-label primitives and the scaled vector assignment, replayed
// through their matrix calls.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "RecordingGraph.h"
#include "SymbolTransforms.h"
#include "ViewModels.h"
#include "graphics/GraphFemSymbols.h"
#include "model/Fem.h"

namespace talu {
namespace {

using testing_support::AddPoint;
using testing_support::LineSegments;
using testing_support::MatrixReplay;
using testing_support::RecordingGraph;
using testing_support::Vector3;

constexpr double Pi = std::numbers::pi;

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], 1e-12) << what << " component " << k;
}

TEST(SymbolPrimitives, ArrowDirectionsAndHeads) {
  Fem<double> fem(0);
  RecordingGraph view(&fem);
  struct Case {
    double Length, A1, A2;
    Vector3 Tail, Tip;
  };
  // Anchor (1, 2, 3); the local x axis ends along (cos a1 cos a2, sin a2, -sin a1 cos a2).
  const std::vector<Case> cases{
      {2, 0, 0, {1, 2, 3}, {3, 2, 3}},
      {2, 0, Pi / 2, {1, 2, 3}, {1, 4, 3}},
      {2, 3 * Pi / 2, 0, {1, 2, 3}, {1, 2, 5}},
      {2, Pi, 0, {1, 2, 3}, {-1, 2, 3}},
      {2, Pi / 2, Pi / 4, {1, 2, 3}, {1, 2 + std::sqrt(2.0), 3 - std::sqrt(2.0)}},
      // A negative length: the shaft on the side of the angles, the tip on the anchor.
      {-2, 0, 0, {3, 2, 3}, {1, 2, 3}},
      {-2, 0, Pi / 2, {1, 4, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    view.Clear();
    view.DrawArrow(1, 2, 3, c.Length, c.A1, c.A2, 1);
    const MatrixReplay replay(view);
    EXPECT_EQ(replay.Unbalanced, 0);
    const auto segments = LineSegments(replay.Blocks);
    ASSERT_EQ(segments.size(), 3u);
    ExpectNear(segments[0][0], c.Tail, "tail");
    ExpectNear(segments[0][1], c.Tip, "tip");
    ExpectNear(segments[1][0], c.Tip, "head stroke");
    ExpectNear(segments[2][0], c.Tip, "head stroke");
    // Each stroke 0.25 |L| back along the shaft and 0.09 |L| across it.
    const double length = std::abs(c.Length);
    for (int s = 1; s <= 2; ++s) {
      Vector3 back{}, along{};
      for (int k = 0; k < 3; ++k) {
        back[k] = segments[s][1][k] - c.Tip[k];
        along[k] = (c.Tip[k] - c.Tail[k]) / length;
      }
      const double axial = back[0] * along[0] + back[1] * along[1] + back[2] * along[2];
      EXPECT_NEAR(axial, -0.25 * length, 1e-12);
      const double across = std::sqrt(back[0] * back[0] + back[1] * back[1] + back[2] * back[2] - axial * axial);
      EXPECT_NEAR(across, 0.09 * length, 1e-12);
    }
  }
  // The head factor scales the head alone; the arrows of many bars stay in one batch of the
  // driver, with no matrix change between them.
  view.Clear();
  view.DrawArrow(0, 0, 0, 1, 0, Pi / 2, 2);
  EXPECT_EQ(view.Count("Rotate") + view.Count("Translate") + view.Count("PushMatrix"), 0);
  const auto segments = LineSegments(MatrixReplay(view).Blocks);
  ExpectNear(segments.at(0)[1], {0, 1, 0}, "tip");
  // Turned about y, its strokes are lit as in the turned frame: the normal (0, 0, 1) turned with
  // them, given back after them.
  view.Clear();
  view.DrawArrow(0, 0, 0, 1, Pi / 2, 0, 1);
  const auto normals = view.Find("Normal");
  ASSERT_EQ(normals.size(), 2u);
  ExpectNear({normals[0]->Values.at(0), normals[0]->Values.at(1), normals[0]->Values.at(2)}, {1, 0, 0}, "normal");
  EXPECT_EQ(normals[1]->Values, (std::vector<double>{0, 0, 1}));
  EXPECT_NEAR(segments.at(1)[1][1], 1 - 0.5, 1e-12);
  EXPECT_NEAR(std::abs(segments.at(1)[1][0]), 0.18, 1e-12);
}

TEST(SymbolPrimitives, ArrowColourIsOptionalAndStays) {
  Fem<double> fem(0);
  RecordingGraph view(&fem);
  view.Color(0.2, 0.3, 0.4);
  view.DrawArrow(0, 0, 0, 0, 0, 0, 1);  // length 0: nothing visible, current colour kept
  for (const auto* vertex : view.Find("Vertex")) {
    EXPECT_EQ(vertex->Values, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(vertex->Colour, (std::array<double, 3>{0.2, 0.3, 0.4}));
  }
  const double red[3] = {1, 0, 0};
  view.DrawArrow(0, 0, 0, 1, 0, 0, 1, red);
  EXPECT_EQ(view.CurrentColour, (std::array<double, 3>{1, 0, 0}));
  EXPECT_EQ(view.Find("Vertex").back()->Colour, (std::array<double, 3>{1, 0, 0}));
}

TEST(SymbolPrimitives, ArcTurnsTowardsItsHead) {
  Fem<double> fem(0);
  RecordingGraph view(&fem);
  for (const double radius : {2.0, -2.0}) {
    view.Clear();
    view.DrawArrowArc(1, 1, 0, radius, 0, 0, Pi / 2, 1);
    const MatrixReplay replay(view);
    EXPECT_EQ(replay.Unbalanced, 0);
    ASSERT_EQ(replay.Blocks.size(), 2u);
    const auto& arc = replay.Blocks[0].Vertices;
    ASSERT_EQ(arc.size(), 26u);
    const bool positive = radius > 0;
    // From the tail angle to the head angle: 0 to pi/2 with a positive radius, pi/2 to 0 otherwise.
    const Vector3 start = positive ? Vector3{3, 1, 0} : Vector3{1, 3, 0};
    const Vector3 end = positive ? Vector3{1, 3, 0} : Vector3{3, 1, 0};
    ExpectNear(arc.front().At, start, "arc start");
    ExpectNear(arc.back().At, end, "arc end");
    for (const auto& v : arc) EXPECT_NEAR(std::hypot(v.At[0] - 1, v.At[1] - 1), 2, 1e-12);
    // The head on the arc's end, its strokes behind the sense of turning.
    const auto& head = replay.Blocks[1].Vertices;
    ASSERT_EQ(head.size(), 3u);
    ExpectNear(head[1].At, end, "head");
    if (positive) {
      // At (1, 3) turning counter-clockwise: strokes on +x (behind), inner 0.4 down and 0.4 in.
      ExpectNear(head[0].At, {1 + 0.4, 3 - 0.4, 0}, "inner stroke");
      ExpectNear(head[2].At, {1 + 0.6, 3 + 0.2, 0}, "outer stroke");
    } else {
      // At (3, 1) turning clockwise: strokes above, behind the turn.
      ExpectNear(head[0].At, {1 + 1.6, 1 + 0.4, 0}, "inner stroke");
      ExpectNear(head[2].At, {1 + 2.2, 1 + 0.6, 0}, "outer stroke");
    }
  }
  // Radius 0: only the degenerate head, at the centre.
  view.Clear();
  view.DrawArrowArc(1, 1, 0, 0, 0, 0, Pi, 1.8);
  const MatrixReplay replay(view);
  ASSERT_EQ(replay.Blocks.size(), 1u);
  for (const auto& v : replay.Blocks[0].Vertices) ExpectNear(v.At, {1, 1, 0}, "degenerate head");
}

TEST(SymbolPrimitives, VectorLineAngles) {
  Fem<double> fem(0);
  RecordingGraph view(&fem);
  struct Case {
    Vector3 D;
    double A1, A2;
  };
  const std::vector<Case> cases{
      {{0, 3, 0}, 0, 90},
      {{0, -3, 0}, 0, -90},
      {{0, 0, 2}, -90, 0},
      {{-1, 0, 0}, -180, 0},
      {{1, 1, 0}, 0, 45},
  };
  for (const Case& c : cases) {
    view.Clear();
    view.DrawVectorLine(1, 2, 3, c.D[0], c.D[1], c.D[2]);
    const DirectionTurns<double> turns = ComputeDirectionTurns(c.D[0], c.D[1], c.D[2]);
    EXPECT_NEAR(turns.A1 * 180 / Pi, c.A1, 1e-9);
    EXPECT_NEAR(turns.A2 * 180 / Pi, c.A2, 1e-9);
    const auto segments = LineSegments(MatrixReplay(view).Blocks);
    ASSERT_EQ(segments.size(), 3u);
    ExpectNear(segments[0][1], {1 + c.D[0], 2 + c.D[1], 3 + c.D[2]}, "vector tip");
  }
}

TEST(SymbolPrimitives, ValueLabelPlacedByCompactedLength) {
  Fem<double> plane(0);
  AddPoint(plane, {0, 0});
  RecordingGraph view(&plane);
  view.ViewWidth = 40;
  view.ViewHeight = 20;  // view size 30
  view.SymbolScale = 1.2;
  view.TextScale = 2;
  view.UseTextScale = false;
  const double unit = 0.01 * 30 * 1.2;
  const double high = 0.016 * 30 * 1.2;
  struct Case {
    std::string Text, Drawn;
    double Angle;
  };
  const std::vector<Case> cases{
      {"1.25e+03", "1.25e3", 0}, {"3e-07", "3e-7", Pi}, {"1e-007", "1e-7", Pi / 2}, {"25", "25", 3 * Pi / 2}};
  for (const Case& c : cases) {
    view.Clear();
    view.DrawValueLabel(c.Text, 1, 2, 0, c.Angle);
    const auto lists = view.Find("CallLists");
    ASSERT_EQ(lists.size(), 1u);
    const std::string drawn(lists[0]->Values.begin() + 2, lists[0]->Values.end());
    EXPECT_EQ(drawn, c.Drawn);
    const double n = static_cast<double>(c.Drawn.size());
    const auto raster = view.Find("RasterPos").at(0)->Values;
    EXPECT_NEAR(raster[0], 1 + (std::cos(c.Angle) * (0.5 * n + 0.8) - 0.5 * n) * unit, 1e-12) << c.Text;
    EXPECT_NEAR(raster[1], 2 + (std::sin(c.Angle) * 0.8 - 0.4) * high, 1e-12) << c.Text;
    EXPECT_NEAR(raster[2], 0.02 * 30, 1e-12);  // in front of a plane model
  }
  // The text scale counts while label scaling is on; a three-dimensional model keeps z.
  Fem<double> solid(0);
  AddPoint(solid, {0, 0, 0});
  RecordingGraph spatial(&solid);
  spatial.ViewWidth = 40;
  spatial.ViewHeight = 20;
  spatial.TextScale = 2;
  spatial.UseTextScale = true;
  spatial.DrawValueLabel("7", 0, 0, 5, 0);
  const auto raster = spatial.Find("RasterPos").at(0)->Values;
  EXPECT_NEAR(raster[0], 0.8 * 0.01 * 30 * 2, 1e-12);
  EXPECT_NEAR(raster[2], 5, 1e-12);
}

TEST(SymbolPrimitives, VectorAssignScaled) {
  std::vector<double> target{9, 9, 9, 9};
  const std::vector<double> operand{1, -2, 3};
  EXPECT_EQ(&VectorAssignScaled(target, MakeScaledOperand(operand, 2.0)), &target);
  EXPECT_EQ(target, (std::vector<double>{2, -4, 6}));
  VectorAssignScaled(target, MakeScaledOperand(std::vector<double>{}, 2.0));
  EXPECT_TRUE(target.empty());
  // A negative count or no data is an empty operand, never a read.
  target = {1};
  VectorAssignScaled(target, ScaledOperand<double>{-3, operand.data(), 1.0});
  EXPECT_TRUE(target.empty());
  VectorAssignScaled(target, ScaledOperand<double>{3, nullptr, 1.0});
  EXPECT_TRUE(target.empty());
}

}  // namespace
}  // namespace talu
