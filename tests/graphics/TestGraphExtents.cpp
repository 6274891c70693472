// The fit of the model into the panel, the model box, the side reserves, the load maxima and the
// automatic deformation scale, measured through the recording view.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "RecordingGraph.h"
#include "ViewModels.h"
#include "elements/Element.h"
#include "geometry/LinePolynomial.h"
#include "geometry/Node.h"
#include "geometry/Point.h"
#include "graphics/GraphViewState.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing_support::RecordingGraph;

namespace {

using testing_support::AddLine;
using testing_support::AddPoint;
using testing_support::ReadModel;

// The scale is the square root of the width over 600, held between 0.7 and 1.4: 960 gives
// sqrt(1.6), while 2400 would give 2 and 150 would give 0.5, so both stop at a limit.
TEST(GraphProjection, SymbolScaleFollowsThePanelWidthWithinItsLimits) {
  RecordingGraph view(nullptr);
  const struct {
    double width, scale;
  } cases[] = {{600, 1.0}, {2400, 1.4}, {150, 0.7}, {960, std::sqrt(1.6)}};
  for (const auto& c : cases) {
    view.SetProjection(c.width, 400);
    EXPECT_DOUBLE_EQ(view.SymbolScale, c.scale) << c.width;
    EXPECT_DOUBLE_EQ(view.PanelWidth, c.width);
  }
}

TEST(GraphProjection, ZeroSizeKeepsThePanelAndRefitsTheBox) {
  RecordingGraph view(nullptr);
  view.SetProjection(2400, 300);
  // The box changes after the panel size is set, so the view can take it in only through the refit
  // that the zero-size call makes. The panel's aspect, 2400 / 300 = 8, still applies.
  view.BoxMax = {4, 1, 0};
  view.SetProjection(0, 0);
  EXPECT_EQ(view.PanelWidth, 2400);
  EXPECT_EQ(view.PanelHeight, 300);
  EXPECT_DOUBLE_EQ(view.SymbolScale, 1.4);
  // The height limits (4 < 8 x 1): the box fills the panel's height.
  EXPECT_DOUBLE_EQ(view.ViewHeight, 1);
  EXPECT_DOUBLE_EQ(view.ViewWidth, 8);
  EXPECT_DOUBLE_EQ(view.ViewDepth, 600);
}

// The centre is already (0.5, 0.5, 0) before a panel size is given, and fitting the box to a wide
// panel widens the view around that centre without moving it.
TEST(GraphProjection, NewViewShowsTheUnitBoxAroundItsCentre) {
  RecordingGraph view(nullptr);
  EXPECT_EQ(view.ViewCentre, (std::array<double, 3>{0.5, 0.5, 0}));
  view.SetProjection(200, 100);
  // Width 1 against height 1 x 2: the height limits.
  EXPECT_DOUBLE_EQ(view.ViewHeight, 1);
  EXPECT_DOUBLE_EQ(view.ViewWidth, 2);
  EXPECT_EQ(view.ViewCentre, (std::array<double, 3>{0.5, 0.5, 0}));
}

// A reserve is the fraction of the view kept free, so an extent is divided by 1 minus it. A pan is
// in panel units and shifts the centre against its sign: 40 of 400 across a view 10 wide moves it
// from 5 to 4, and -20 of 200 over a height of 5 raises it from 0.5 to 1. The reserves themselves
// leave the centre alone.
TEST(GraphProjection, ZoomReservesAndPanMoveTheBox) {
  RecordingGraph view(nullptr);
  view.BoxMin = {0, 0, 0};
  view.BoxMax = {10, 1, 0};
  view.ReserveX = 0.5;
  view.ReserveY = 0.5;
  view.Zoom = 2;
  view.PanX = 40;
  view.PanY = -20;
  view.SetProjection(400, 200);
  // 10 / 0.5 > 2 x 1 / 0.5: the width limits, 20 / zoom.
  EXPECT_DOUBLE_EQ(view.ViewWidth, 10);
  EXPECT_DOUBLE_EQ(view.ViewHeight, 5);
  EXPECT_DOUBLE_EQ(view.ViewCentre[0], 5 - 10 * 40 / 400.0);
  EXPECT_DOUBLE_EQ(view.ViewCentre[1], 0.5 + 5 * 20 / 200.0);
}

TEST(GraphProjection, DeepBoxIsEnlargedByTheFifthRootOfItsShapeRatio) {
  RecordingGraph view(nullptr);
  view.BoxMin = {0, 0, 0};
  view.BoxMax = {4, 1, 2};
  view.SetProjection(100, 100);
  // The factor is about 1.32, so the width of 4 becomes about 5.28. It comes in because the box
  // has depth; the flat boxes above are fitted without it.
  const double f = std::pow(4.0 / 1.0, 0.2);
  EXPECT_DOUBLE_EQ(view.ViewWidth, f * 4);
  // Flat in x and y: the depth is fitted to the width.
  view.BoxMax = {0, 0, 3};
  view.SetProjection(200, 100);
  // Here the ratio is 3 / (2 x 3) = 0.5, with 2 the panel's aspect, so the factor is about 0.87
  // and the width comes out below the depth, near 2.61.
  EXPECT_DOUBLE_EQ(view.ViewWidth, std::pow(3.0 / (2 * 3.0), 0.2) * 3);
  EXPECT_DOUBLE_EQ(view.ViewHeight, view.ViewWidth / 2);
}

TEST(GraphExtents, NoModelHasNothingToDraw) {
  RecordingGraph view(nullptr);
  // True means there is nothing to draw; a view with a model gets false, even when that model is
  // empty, as the tests below show.
  EXPECT_TRUE(view.ComputeExtents());
  EXPECT_EQ(view.BoxMax, (std::array<double, 3>{1, 1, 0}));
}

TEST(GraphExtents, OnePointIsWidenedToTenUnitsAndFittedByTheWidth) {
  Fem<double> fem(0);
  AddPoint(fem, {2, 3});
  RecordingGraph view(&fem);
  view.SetProjection(800, 600);
  // ComputeExtents also refits the view, so the width checked below needs no further
  // SetProjection. The box grows by 5 to either side of x = 2 and keeps zero height at y = 3,
  // which leaves the width as the limit.
  EXPECT_FALSE(view.ComputeExtents());
  EXPECT_EQ(view.BoxMin, (std::array<double, 3>{-3, 3, 0}));
  EXPECT_EQ(view.BoxMax, (std::array<double, 3>{7, 3, 0}));
  EXPECT_DOUBLE_EQ(view.ViewWidth, 10 / (1 - view.ReserveX));
}

// Unlike a view with no model, an empty model returns false and gets a box from -1 to 1 on the x
// axis, so the fit has a width to work with.
TEST(GraphExtents, ModelWithoutPointsDrawsTheUnitSegment) {
  Fem<double> fem(0);
  RecordingGraph view(&fem);
  EXPECT_FALSE(view.ComputeExtents());
  EXPECT_EQ(view.BoxMin, (std::array<double, 3>{-1, 0, 0}));
  EXPECT_EQ(view.BoxMax, (std::array<double, 3>{1, 0, 0}));
}

// Against the inclined line, a vertical one raises the x reserve from 0.29 to 0.37 and a
// horizontal one raises the y reserve from 0.47 to about 0.55. The comparison is exact, so the
// expected value must be the very double the computation yields, not the literal 0.55.
TEST(GraphExtents, PlaneReservesByTheSidesTheLinesLieOn) {
  const struct {
    std::array<double, 2> a, b;
    double reserveX, reserveY;
  } cases[] = {
      {{0, 0}, {3, 4}, 0.29, 0.47},                // inclined
      {{1, 0}, {1, 4}, 0.37, 0.47},                // vertical
      {{0, 2}, {5, 2}, 0.29, 0.5499999999999999},  // horizontal, no bars
  };
  for (const auto& c : cases) {
    Fem<double> fem(0);
    AddLine(fem, AddPoint(fem, {c.a[0], c.a[1]}), AddPoint(fem, {c.b[0], c.b[1]}));
    RecordingGraph view(&fem);
    ASSERT_FALSE(view.ComputeExtents());
    EXPECT_EQ(view.ReserveX, c.reserveX);
    EXPECT_EQ(view.ReserveY, c.reserveY);
  }
}

// The first case is the reference. The second adds an upright line of the same kind and the third
// changes the kind alone; either change brings the y reserve down from about 0.55 to 0.51.
TEST(GraphExtents, HorizontalBarsKeepRoomForTheirDiagrams) {
  const struct {
    int kind;
    double height;
    double reserveY;
  } cases[] = {{3, 0, 0.5499999999999999}, {3, 5, 0.51}, {2, 0, 0.51}};
  for (const auto& c : cases) {
    Fem<double> fem(0);
    Point<double>* a = AddPoint(fem, {0, 0});
    Point<double>* b = AddPoint(fem, {4, 0});
    AddLine(fem, a, b).ElementKind = c.kind;
    if (c.height > 0) AddLine(fem, b, AddPoint(fem, {4, c.height})).ElementKind = c.kind;
    RecordingGraph view(&fem);
    ASSERT_FALSE(view.ComputeExtents());
    EXPECT_EQ(view.ReserveY, c.reserveY) << c.kind << " " << c.height;
  }
}

TEST(GraphExtents, SpaceReservesFromTheDefaultViewAngles) {
  Fem<double> fem(0);
  AddPoint(fem, {0, 0, 0});
  AddPoint(fem, {2, 1, 3});
  RecordingGraph view(&fem);
  view.SetProjection(600, 600);
  ASSERT_FALSE(view.ComputeExtents());
  // The two angles are 20 and 40 degrees in radians.
  const double s20 = std::sin(0.3490658503988659), c20 = std::cos(0.3490658503988659);
  const double s40 = std::sin(0.6981317007977318);
  // The extents are 2, 1 and 3 along x, y and z. This gives about 1.75, above the floor of 1, so
  // the x reserve is about 0.54.
  const double a = std::max(c20 * 3 / 2 + s20, 1.0);
  // The sum is about 3.31, so the cap of 2 decides and the y reserve is 1 - 0.7 / 2 = 0.65.
  const double b = std::min((s40 * 2 + s20 * 3) / 1 + 1, 2.0);
  EXPECT_DOUBLE_EQ(view.ReserveX, 1 - 0.8 / a);
  EXPECT_DOUBLE_EQ(view.ReserveY, 1 - 0.7 / b);
  EXPECT_EQ(view.BoxMax, (std::array<double, 3>{2, 1, 3}));
}

TEST(GraphExtents, CurvedLineIsSampledAlongItsLength) {
  Fem<double> fem(0);
  const std::string text =
      "PUNTOS\r\n"
      "  1    1.0  0.0\r\n"
      "  2    0.0  0.0\r\n"
      "  3   -0.6  0.8\r\n"
      "LÍNEAS\r\n"
      "  1   ARCO  2 1 3\r\n";  // centre first
  // The arc's ends reach no higher than y = 0.8, so a box taken from the points alone would miss
  // its top at y = 1. The tolerance on that top allows for samples that fall beside it.
  ASSERT_EQ(ReadModel(fem, text), "");
  RecordingGraph view(&fem);
  ASSERT_FALSE(view.ComputeExtents());
  // The arc of radius 1 from (1, 0) round (0, 0) to (-0.6, 0.8) passes the top of its circle.
  EXPECT_NEAR(view.BoxMax[1], 1, 1e-3);
  EXPECT_DOUBLE_EQ(view.BoxMin[0], -0.6);
  EXPECT_DOUBLE_EQ(view.BoxMax[0], 1);
  EXPECT_DOUBLE_EQ(view.BoxMin[1], 0);
}

TEST(GraphExtents, MapRangeOverTheActiveElementsOfTheStateShown) {
  class MapView : public RecordingGraph {
   public:
    using RecordingGraph::RecordingGraph;
    // The value encodes its own arguments, so the range tells which calls were made: 111 can come
    // only from state 1, element 1, node 1, with elements and nodes counted from 0.
    double ComputeMapValue(int element, int node, int state) override { return 100 * state + 10 * element + node; }
  };
  Fem<double> fem(0);
  ASSERT_EQ(ReadModel(fem, testing_support::CantileverText(2), true), "");
  ASSERT_EQ(fem.Elements.size(), 2u);
  MapView view(&fem);
  fem.StateShown = 1;
  ASSERT_FALSE(view.ComputeExtents());
  EXPECT_EQ(view.MapMin, 100);
  EXPECT_EQ(view.MapMax, 111);
  // With the second element inactive its values 110 and 111 drop out, and the maximum falls to
  // 101, the second node of the first element.
  fem.Elements[1]->Active = false;
  ASSERT_FALSE(view.ComputeExtents());
  EXPECT_EQ(view.MapMax, 101);
}

TEST(GraphExtents, LoadMaximaOfTheStateShownAndNoneForAnEnvelope) {
  Fem<double> fem(0);
  ASSERT_EQ(ReadModel(fem, testing_support::CantileverText(1), true), "");
  RecordingGraph view(&fem);
  fem.StateShown = 1;
  // The flag brings the support reactions into the maxima. The moment of 30 is the tip load 10
  // times the 3 m bar; with the flag cleared below, the moment maximum is 0 again.
  view.Flags = GraphFlags::Reactions;
  ASSERT_FALSE(view.ComputeExtents());
  // The tip load -10 and its zero moment; the support reacts with 10 and the moment 30.
  EXPECT_NEAR(view.LoadMaxima[0], 10, 1e-9);
  EXPECT_NEAR(view.LoadMaxima[1], 30, 1e-9);
  EXPECT_EQ(view.LoadMaxima[2], 0);
  view.Flags = 0;
  ASSERT_FALSE(view.ComputeExtents());
  EXPECT_EQ(view.LoadMaxima[1], 0);
  // Load states are counted from 0, so an index equal to their count lies just past the last one.
  fem.StateShown = fem.LoadStateCount;  // an envelope
  ASSERT_FALSE(view.ComputeExtents());
  EXPECT_EQ(view.LoadMaxima, (std::array<double, 4>{0, 0, 0, 0}));
}

TEST(GraphExtents, CombinationScalesItsMembersLoads) {
  Fem<double> fem(0);
  const std::string text = testing_support::CantileverText(1) +
                           "CARGAS_GLOBALES_LÍNEAS\r\n"
                           "  1   2   UNIFORME  0.0  -4.0\r\n"
                           "COMBINACIONES_ESTADOS_CARGAS\r\n"
                           "  3   1  1.5   2  -2.0\r\n";
  ASSERT_EQ(ReadModel(fem, text, false), "");
  ASSERT_EQ(fem.CombinationStates.size(), 1u);
  RecordingGraph view(&fem);
  // The combination is the last load state. Its maxima are magnitudes, so the factor -2 on the
  // line load -4 counts as 8.
  fem.StateShown = fem.LoadStateCount - 1;
  ASSERT_FALSE(view.ComputeExtents());
  EXPECT_DOUBLE_EQ(view.LoadMaxima[0], 15);  // 1.5 x 10
  EXPECT_DOUBLE_EQ(view.LoadMaxima[2], 8);   // 2 x 4 on the line
  // Both primary states at once.
  view.ScaleKind = 2;
  ASSERT_FALSE(view.ComputeExtents());
  EXPECT_DOUBLE_EQ(view.LoadMaxima[0], 15);
  // Shown by itself, state 2 has its line load unscaled, 4, and nothing of the tip load that
  // belongs to state 1.
  fem.StateShown = 2;
  view.ScaleKind = 1;
  ASSERT_FALSE(view.ComputeExtents());
  EXPECT_DOUBLE_EQ(view.LoadMaxima[0], 0);
  EXPECT_DOUBLE_EQ(view.LoadMaxima[2], 4);
}

// Scale of the deformed shape: 7 % of the view size over the largest displacement.
double ExpectedDeformScale(const RecordingGraph& view, double largest) {
  // Call this after ComputeDeformationScale, which fits the box itself and so settles the view
  // size used here. The scale is a whole number and at least 1.
  return std::max(1.0, std::round(0.07 * view.ViewSize() / largest));
}

TEST(GraphDeformationScale, CantileverTipDeflection) {
  Fem<double> fem(0);
  ASSERT_EQ(ReadModel(fem, testing_support::CantileverText(1), true), "");
  RecordingGraph view(&fem);
  view.SetProjection(800, 600);
  view.ComputeDeformationScale();
  // PL^3 / 3EI of the 3 m bar: 10 x 27 / (3 x 2e4).
  const double tip = 10.0 * 27 / (3 * 2e8 * 1e-4);
  // The box (0, 0)-(3, 0), reserve 0.29: the width limits, view size 0.75 x 3 / 0.71.
  EXPECT_DOUBLE_EQ(view.ViewSize(), 0.75 * 3 / 0.71);
  EXPECT_EQ(fem.DeformScale, ExpectedDeformScale(view, tip));
  // The tip moves 0.0045 and the view size is about 3.17, so 0.07 x 3.17 / 0.0045 is about 49.3
  // and rounds to 49. The literal checks the result apart from the helper's formula.
  EXPECT_EQ(fem.DeformScale, 49);
}

TEST(GraphDeformationScale, BarsAreSampledBetweenTheirNodes) {
  // A simply supported beam under a uniform load: the nodes do not move, its middle sags by
  // 5 w L^4 / 384 EI.
  Fem<double> fem(0);
  const std::string text =
      "PUNTOS\r\n"
      "  1   0.0  0.0\r\n"
      "  2   5.0  0.0\r\n"
      "LÍNEAS\r\n"
      "  1   POLINOMIAL  1 2\r\n"
      "MATERIALES\r\n"
      "  1   YOUNG 2e8\r\n"
      "PROPIEDADES\r\n"
      "  1   0.01  1e-4\r\n"
      "ELEMENTOS_LÍNEAS\r\n"
      "  1   RÍGIDO  1   1\r\n"
      "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
      "  1   0   0.0    0.0  LIBRE\r\n"
      "  2   0   LIBRE  0.0  LIBRE\r\n"
      "CARGAS_GLOBALES_LÍNEAS\r\n"
      "  1   1   UNIFORME  0.0  -3.0\r\n";
  ASSERT_EQ(ReadModel(fem, text, true), "");
  ASSERT_EQ(fem.Elements.size(), 1u);
  RecordingGraph view(&fem);
  view.SetProjection(800, 600);
  view.ComputeDeformationScale();
  // The sag is about 0.00122. Measuring the nodes' translations alone would find no movement, so
  // the scale can match only if points inside the bar are measured.
  const double middle = 5 * 3.0 * 625 / (384 * 2e4);
  EXPECT_EQ(fem.DeformScale, ExpectedDeformScale(view, middle));
}

TEST(GraphDeformationScale, TinyHugeAndSmallRatios) {
  // A point mass on its node: no bars to sample, the node's displacement alone.
  Fem<double> fem(0);
  AddPoint(fem, {0, 0})->ElementKind = 1;
  AddPoint(fem, {4, 3});
  fem.Nodes.push_back(std::make_unique<Node<double>>(2, 2, 0, 2, 0));
  // Two load states, 0 and 1, with state 1 shown; the loop therefore writes the displacement into
  // entry 1.
  fem.LoadStateCount = 2;
  fem.StateShown = 1;
  RecordingGraph view(&fem);
  view.SetProjection(800, 600);
  ASSERT_FALSE(view.ComputeExtents());
  const double size = view.ViewSize();
  const struct {
    double displacement, scale;
  } cases[] = {{0.5e-12, 1}, {1e-12, 2147483647}, {0.07 * size / 0.4, 1}, {0.07 * size / 2.5, 3}, {-0.07 * size / 2.5, 3}};
  // A displacement of 0.5e-12 counts as no movement and gives 1, while 1e-12 is measured and its
  // huge ratio stops at the largest 32-bit integer. A ratio of 0.4 would round to 0 and is raised
  // to 1; 2.5 rounds to 3, and the sign of the displacement does not matter.
  for (const auto& c : cases) {
    fem.Nodes[0]->Displacements[1] = {0, c.displacement};
    fem.DeformScale = 0;
    view.ComputeDeformationScale();
    EXPECT_EQ(fem.DeformScale, c.scale) << c.displacement;
  }
  // An inactive node is not measured; nor is a state not shown.
  fem.Nodes[0]->Displacements[0] = {5, 5};
  // The last case left state 1 with a displacement that gives 3, so a result of 1 shows that the
  // node was skipped and that the scale was still written.
  fem.Nodes[0]->Active = false;
  view.ComputeDeformationScale();
  EXPECT_EQ(fem.DeformScale, 1);
}

// Here the scale is left as it was, at 7, rather than reset to 1. The view without a model has
// nothing to compare: its call has only to return.
TEST(GraphDeformationScale, NothingWithoutMechanicalElementsOrNodes) {
  Fem<double> fem(0);
  AddPoint(fem, {0, 0});
  RecordingGraph view(&fem);
  fem.DeformScale = 7;
  view.ComputeDeformationScale();
  EXPECT_EQ(fem.DeformScale, 7);
  RecordingGraph none(nullptr);
  none.ComputeDeformationScale();
}

TEST(GraphViewState, SavedValuesComeBackAndAnUnsavedStateKeepsTheDefaults) {
  Fem<double> fem(0);
  RecordingGraph view(&fem);
  GraphViewState state;
  // A zoom of 0 marks a state that was never saved, so restoring from it must leave the view's own
  // defaults in place.
  RestoreViewState(view, state);  // never saved: zoom 0
  EXPECT_EQ(view.Zoom, 1);
  EXPECT_EQ(view.NumberingSelector, 1);
  view.PanX = 3;
  view.RotationY = -40;
  view.Zoom = 2.5;
  view.Flags = 0x11B;
  view.Map = GraphMap::EquivalentStress;
  view.NumberingSelector = 4;
  view.TextScale = 1.2;
  view.SymbolFactor = 0.5;
  view.DiagramFactor = 3;
  view.ScaleKind = 2;
  // The deformation scale belongs to the model, not the view, yet it is saved with the view's
  // values in the last slot.
  fem.DeformScale = 250;
  SaveViewState(view, state);
  // The order of the slots is fixed, since restoring reads them by position. The flags and the map
  // selector are stored as doubles too: 0x11B is 283.
  EXPECT_EQ(state.Values, (std::array<double, 12>{3, 0, 0, -40, 2.5, 0x11B, 25, 4, 1.2, 0.5, 3, 250}));
  RecordingGraph again(&fem);
  // Cleared so that the 250 expected below can come only from the saved state.
  fem.DeformScale = 0;
  state.Values[5] = 27.9;  // integers are truncated
  RestoreViewState(again, state);
  EXPECT_EQ(again.PanX, 3);
  EXPECT_EQ(again.RotationY, -40);
  EXPECT_EQ(again.Zoom, 2.5);
  EXPECT_EQ(again.Flags, 27);
  EXPECT_EQ(again.Map, 25);
  EXPECT_EQ(again.NumberingSelector, 4);
  EXPECT_EQ(again.TextScale, 1.2);
  EXPECT_EQ(again.SymbolFactor, 0.5);
  EXPECT_EQ(again.DiagramFactor, 3);
  EXPECT_EQ(again.ScaleKind, 1);  // not kept
  EXPECT_EQ(fem.DeformScale, 250);
}

}  // namespace
