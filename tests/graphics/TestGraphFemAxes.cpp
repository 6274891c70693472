// The axes: the global triad, its letters and rotation sense, and the local axes of lines and
// areas, replayed through the matrix calls of the recording view.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "RecordingGraph.h"
#include "SymbolTransforms.h"
#include "ViewModels.h"
#include "elements/ElementKinds.h"
#include "geometry/Area.h"
#include "model/Fem.h"

namespace talu {
namespace {

using testing_support::AddLine;
using testing_support::AddPoint;
using testing_support::Arcs;
using testing_support::Arrows;
using testing_support::MatrixReplay;
using testing_support::PlacedArrow;
using testing_support::RecordingGraph;
using testing_support::Vector3;

constexpr double Pi = std::numbers::pi;
// Mean of the two sides that SetUpView assigns, (40 + 20) / 2. The expected lengths below are
// fractions of it, so a change to those sides must change this number too.
constexpr double Size = 30;  // view 40 x 20
// 0.45 with this view: how far the triad's corner, or a bar's local axes, stand off from the point
// they belong to.
constexpr double Offset = 0.015 * Size;
constexpr double LetterGap = 0.026 * Size;
constexpr std::array<double, 3> Black{0, 0, 0};
constexpr std::array<double, 3> Grey{0.5, 0.5, 0.5};

// An area whose centre, axes and normal are given.
class GivenArea : public Area<double> {
 public:
  // The rows of axes are the local x, the local y and the normal, in that order. All three are
  // needed, since ComputeNormal hands out the third.
  GivenArea(std::vector<double> centre, DenseMatrix<double> axes, int kind)
      : Area<double>(AreaMeshGmsh), centre_(std::move(centre)), axes_(std::move(axes)) {
    ElementKind = kind;
  }
  // Left empty because the tests here draw the area without meshing it.
  void MeshNodes(NodeOwnerList<double>&, int, int, int, int, int, bool, ProgressCallback, int) override {}
  // Gives the same centre for whatever parameters are passed, so the expected anchor doesn't
  // depend on where the drawing pass evaluates the area.
  void ComputePosition(double, double, std::vector<double>& point) const override { point = centre_; }
  void ComputeAxes(double, double, DenseMatrix<double>& axes, const std::vector<double>&, bool) const override {
    axes = axes_;
  }
  void ComputeNormal(double, double, std::vector<double>& normal, const std::vector<double>&, bool,
                     int) const override {
    normal = axes_.at(2);
  }

 private:
  std::vector<double> centre_;
  DenseMatrix<double> axes_;
};

// Call this before changing a single setting, as the flag test does, because it overwrites Flags.
// The lengths the tests expect hold for a SymbolScale of 1.
void SetUpView(RecordingGraph& view) {
  view.Flags = GraphFlags::Axes;
  view.ViewWidth = 40;
  view.ViewHeight = 20;
  view.SymbolScale = 1;
}

// The checks don't abort the test, so one wrong point reports each of its differing components
// under the given name.
void ExpectAt(const Vector3& actual, const Vector3& expected, const std::string& what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], 1e-9) << what << " component " << k;
}

std::vector<PlacedArrow> ArrowsIn(const std::vector<PlacedArrow>& arrows, const std::array<double, 3>& colour) {
  std::vector<PlacedArrow> chosen;
  for (const PlacedArrow& arrow : arrows)
    if (arrow.Colour == colour) chosen.push_back(arrow);
  return chosen;
}

// The letters drawn, in order, with their raster positions.
std::vector<std::pair<std::string, std::vector<double>>> Letters(const RecordingGraph& view) {
  // The n-th raster position is paired with the n-th text call, so this holds only while each
  // letter sets its position exactly once. The first two values of a text call precede its
  // characters and are skipped.
  std::vector<std::pair<std::string, std::vector<double>>> letters;
  const auto rasters = view.Find("RasterPos");
  const auto lists = view.Find("CallLists");
  for (std::size_t i = 0; i < lists.size() && i < rasters.size(); ++i)
    letters.emplace_back(std::string(lists[i]->Values.begin() + 2, lists[i]->Values.end()), rasters[i]->Values);
  return letters;
}

TEST(Axes, NothingWithTheFlagClear) {
  Fem<double> fem(0);
  // The model holds a point, so an empty recording is due to the flag and not to an empty model.
  AddPoint(fem, {0, 0});
  RecordingGraph view(&fem);
  SetUpView(view);
  // Must follow SetUpView, which turns the axes on.
  view.Flags = GraphFlags::Supports;
  view.DrawAxes();
  EXPECT_TRUE(view.Calls.empty());
}

TEST(Axes, PlaneTrussShowsLocalXOnlyAndNoRotationSense) {
  Fem<double> fem(0);
  Point<double>* a = AddPoint(fem, {0, 0});
  Point<double>* b = AddPoint(fem, {4, 0});
  Point<double>* c = AddPoint(fem, {1, 3});
  AddLine(fem, a, b).ElementKind = ElementKindLink;
  AddLine(fem, b, c).ElementKind = ElementKindLink;
  RecordingGraph view(&fem);
  SetUpView(view);
  view.DrawAxes();

  const MatrixReplay replay(view);
  // Each matrix push needs its pop, or whatever is drawn afterwards would inherit a leftover
  // transformation.
  EXPECT_EQ(replay.Unbalanced, 0);
  const auto arrows = Arrows(replay.Blocks);
  const auto global = ArrowsIn(arrows, Black);
  ASSERT_EQ(global.size(), 2u);
  // The corner lies at (-0.45, -0.45), clear of the model's origin. The X arrow is 2.4 long and so
  // ends at x = 1.95.
  ExpectAt(global[0].Tail, {-Offset, -Offset, 0}, "X tail");
  ExpectAt(global[0].Tip, {0.08 * Size - Offset, -Offset, 0}, "X tip");
  ExpectAt(global[1].Tip, {-Offset, 0.06 * Size - Offset, 0}, "Y tip");
  EXPECT_TRUE(Arcs(replay.Blocks).empty());

  // One grey local x arrow per bar, from its first point moved by the offset at 45 degrees to it.
  const auto local = ArrowsIn(arrows, Grey);
  ASSERT_EQ(local.size(), 2u);
  // Directions of the bars: the second runs from (4, 0) to (1, 3), hence 135 degrees. Adding 45
  // gives 180, which puts its anchor at (3.55, 0).
  const double t[2] = {0, std::atan2(3, -3)};
  const Vector3 first[2] = {{0, 0, 0}, {4, 0, 0}};
  for (int k = 0; k < 2; ++k) {
    const Vector3 anchor{first[k][0] + Offset * std::cos(t[k] + Pi / 4), first[k][1] + Offset * std::sin(t[k] + Pi / 4),
                         0};
    ExpectAt(local[k].Tail, anchor, "local x tail");
    ExpectAt(local[k].Tip, {anchor[0] + 0.05 * Size * std::cos(t[k]), anchor[1] + 0.05 * Size * std::sin(t[k]), 0},
             "local x tip");
    EXPECT_NEAR(local[k].HeadFactor, 1.2, 1e-9);
  }

  const auto letters = Letters(view);
  ASSERT_EQ(letters.size(), 2u);
  EXPECT_EQ(letters[0].first, "X");
  // Each letter sits at its arrow's tip, moved sideways by the gap: X goes down to y = -1.23 and Y
  // goes left to x = -1.23. Both are raised to z = 0.6.
  EXPECT_EQ(letters[0].second, (std::vector<double>{0.08 * Size - Offset, -Offset - LetterGap, 0.02 * Size}));
  EXPECT_EQ(letters[1].first, "Y");
  EXPECT_EQ(letters[1].second, (std::vector<double>{-Offset - LetterGap, 0.06 * Size - Offset, 0.02 * Size}));
  // The letter font is made and released by the pass, inside the view rotation.
  EXPECT_EQ(view.Find("SelectFont").at(0)->Values, (std::vector<double>{14, 400}));
  EXPECT_EQ(view.Find("DeleteLists").at(0)->Values, (std::vector<double>{1000, 256}));
  EXPECT_EQ(view.Names().front(), "PushView");
  EXPECT_EQ(view.Names().back(), "PopView");
  // The local axes come after the triad, so their grey is the last colour set.
  EXPECT_EQ(view.CurrentColour, Grey);
}

TEST(Axes, PlaneFrameShowsLocalYAndRotationArcs) {
  Fem<double> fem(0);
  Point<double>* a = AddPoint(fem, {0, 0});
  Point<double>* b = AddPoint(fem, {0, 5});
  AddLine(fem, a, b).ElementKind = ElementKindRigid;
  RecordingGraph view(&fem);
  SetUpView(view);
  view.DrawAxes();

  const MatrixReplay replay(view);
  const auto local = ArrowsIn(Arrows(replay.Blocks), Grey);
  // Local x comes first, then local y.
  ASSERT_EQ(local.size(), 2u);
  const double t = Pi / 2;  // up the column
  const Vector3 anchor{Offset * std::cos(t + Pi / 4), Offset * std::sin(t + Pi / 4), 0};
  ExpectAt(local[0].Tip, {anchor[0], anchor[1] + 0.05 * Size, 0}, "local x tip");
  ExpectAt(local[1].Tail, anchor, "local y tail");
  // Local y is local x turned 90 degrees counter-clockwise, so on a bar pointing up it points to
  // -x. It is half as long, 0.75 against 1.5.
  ExpectAt(local[1].Tip, {anchor[0] - 0.025 * Size, anchor[1], 0}, "local y tip");
  EXPECT_NEAR(local[1].HeadFactor, 1.5, 1e-9);

  const auto arcs = Arcs(replay.Blocks);
  ASSERT_EQ(arcs.size(), 2u);
  // The global sense: 270 degrees counter-clockwise about the origin, from -pi/2 to pi.
  EXPECT_EQ(arcs[0].Colour, Black);
  // The arc is centred on the origin itself, not on the shifted corner of the triad; its radius is
  // 0.75.
  ExpectAt(arcs[0].Start, {0, -0.025 * Size, 0}, "global arc start");
  ExpectAt(arcs[0].End, {-0.025 * Size, 0, 0}, "global arc end");
  // The bar's: about its anchor, from t - pi/2 to t + pi.
  EXPECT_EQ(arcs[1].Colour, Grey);
  // With t = pi/2 the arc runs from 0 to 3 pi/2, so it starts to the right of the anchor and ends
  // below it, at radius 0.6.
  ExpectAt(arcs[1].Start, {anchor[0] + 0.02 * Size, anchor[1], 0}, "local arc start");
  ExpectAt(arcs[1].End, {anchor[0], anchor[1] - 0.02 * Size, 0}, "local arc end");
}

TEST(Axes, OnePointStartsAtTheOriginAndAxisymmetryNamesRZ) {
  Fem<double> fem(0);
  // The point is away from the origin, which shows that a lone point doesn't pull the triad to
  // itself.
  AddPoint(fem, {2, 2});
  fem.Areas.push_back(std::make_unique<GivenArea>(
      std::vector<double>{0, 0}, DenseMatrix<double>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, ElementKindAxisymmetric));
  RecordingGraph view(&fem);
  SetUpView(view);
  view.DrawAxes();
  const auto global = Arrows(MatrixReplay(view).Blocks);
  // Arrows of every colour are counted here, so a local axis drawn for the area would make the
  // test fail.
  ASSERT_EQ(global.size(), 2u);  // plane: no local axes of areas
  for (const PlacedArrow& arrow : global) ExpectAt(arrow.Tail, {0, 0, 0}, "triad tail");
  const auto letters = Letters(view);
  ASSERT_EQ(letters.size(), 2u);
  EXPECT_EQ(letters[0].first, "R");
  EXPECT_EQ(letters[1].first, "Z");
}

TEST(Axes, SpatialTriadAndLocalAxesOfAreas) {
  Fem<double> fem(0);
  Point<double>* a = AddPoint(fem, {0, 0, 0});
  Point<double>* b = AddPoint(fem, {4, 0, 0});
  AddLine(fem, a, b).ElementKind = ElementKindRigid;
  // The axes are the global ones in cyclic order, x along Y, y along Z and the normal along X, so
  // a pass that drew global directions instead would miss the expected tips.
  fem.Areas.push_back(std::make_unique<GivenArea>(std::vector<double>{1, 2, 3},
                                                  DenseMatrix<double>{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, 0));
  RecordingGraph view(&fem);
  SetUpView(view);
  view.DrawAxes();

  const MatrixReplay replay(view);
  const auto arrows = Arrows(replay.Blocks);
  const auto global = ArrowsIn(arrows, Black);
  ASSERT_EQ(global.size(), 3u);
  const Vector3 corner{-Offset, -Offset, -Offset};
  const Vector3 tips[3] = {{0.08 * Size - Offset, -Offset, -Offset},
                           {-Offset, 0.06 * Size - Offset, -Offset},
                           {-Offset, -Offset, 0.04 * Size - Offset}};
  for (int k = 0; k < 3; ++k) {
    ExpectAt(global[k].Tail, corner, "triad tail");
    ExpectAt(global[k].Tip, tips[k], "triad tip");
  }
  // Lengths 8 : 6 : 4.
  EXPECT_NEAR(global[0].Length / global[2].Length, 2, 1e-12);
  EXPECT_NEAR(global[1].Length / global[2].Length, 1.5, 1e-12);

  // The area's axes from its centre moved by 0.01 S along x, y and the normal; lines get none.
  const auto local = ArrowsIn(arrows, Grey);
  // Both arrows belong to the area: its normal shifts the anchor but gets no arrow.
  ASSERT_EQ(local.size(), 2u);
  // Each local axis lies along a different global one, so the three shifts of 0.3 add up to (1.3,
  // 2.3, 3.3).
  const Vector3 anchor{1 + 0.01 * Size, 2 + 0.01 * Size, 3 + 0.01 * Size};
  ExpectAt(local[0].Tail, anchor, "area x tail");
  ExpectAt(local[0].Tip, {anchor[0], anchor[1] + 0.05 * Size, anchor[2]}, "area x tip");
  ExpectAt(local[1].Tip, {anchor[0], anchor[1], anchor[2] + 0.025 * Size}, "area y tip");
  EXPECT_NEAR(local[0].HeadFactor, 1, 1e-9);
  // A frame model keeps its rotation sense at the origin.
  EXPECT_EQ(Arcs(replay.Blocks).size(), 1u);

  const auto letters = Letters(view);
  ASSERT_EQ(letters.size(), 3u);
  EXPECT_EQ(letters[2].first, "Z");
  // Z is moved to the left like Y, but it keeps the height of its arrow's tip, 0.75.
  EXPECT_EQ(letters[2].second, (std::vector<double>{-Offset - LetterGap, -Offset, 0.04 * Size - Offset}));
}

}  // namespace
}  // namespace talu
