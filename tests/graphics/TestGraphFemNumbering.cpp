// The numbering labels: what each selector bit labels, the coupled-point labels, the placement of
// line and area numbers, the lift onto the slabs, the 3-D normal offsets and the node crosses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "../model/DataTextRoad.h"
#include "RecordingGraph.h"
#include "ViewModels.h"
#include "geometry/Area.h"
#include "geometry/LineCoupling.h"
#include "geometry/Node.h"
#include "geometry/Point.h"
#include "graphics/GraphFemNumbering.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing_support::AddLine;
using talu::testing_support::AddPoint;
using talu::testing_support::ReadAndMesh;
using talu::testing_support::RecordedCall;
using talu::testing_support::RecordingGraph;

namespace {

// A plane-stress plate 4 x 2 of thickness 0.1: points 1 to 4, lines 1 to 4, area 1.
const std::string PlateText =
    "ÁREAS\r\n"
    "  1   RECTÁNGULO  0 0 4 2\r\n"
    "MALLADO_LÍNEAS\r\n"
    "  1 4\r\n  2 2\r\n  3 4\r\n  4 2\r\n"
    "MATERIALES\r\n"
    "  1   YOUNG 2e8  POISSON 0.3\r\n"
    "PROPIEDADES\r\n"
    "  1   0.1\r\n"
    "ELEMENTOS_ÁREAS\r\n"
    "  1   TENSIÓN_PLANA  CUADRÁNGULO_LINEAL  1  1\r\n"
    "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
    "  1   1   0.0  0.0\r\n";

// A view of size S = 10 (model units) whose label unit is 1.
struct View : RecordingGraph {
  // The view size is the larger of the height and 0.75 times the width, max(10, 7.5) = 10, so
  // offsets given as a fraction of it are ten times that fraction in the tests below.
  explicit View(talu::Fem<double>* fem) : RecordingGraph(fem) {
    ViewWidth = 10;
    ViewHeight = 10;
  }
  // The texts drawn, each with the raster position before it.
  struct Label {
    std::string Text;
    std::vector<double> At;
    std::array<double, 3> Colour;
  };
  // Rebuilds the labels from the flat call record by pairing each CallLists with the latest
  // RasterPos. A position stays in force until the next one, so a label drawn without its own
  // would show up at the previous label's place, or with an empty position if it came first.
  std::vector<Label> Labels() const {
    std::vector<Label> labels;
    std::vector<double> at;
    for (const RecordedCall& call : Calls) {
      if (call.Name == "RasterPos") at = call.Values;
      if (call.Name != "CallLists") continue;
      std::string text;
      // The first two recorded values are not characters; the text starts at the third, one value
      // per character.
      for (std::size_t k = 2; k < call.Values.size(); ++k) text += static_cast<char>(call.Values[k]);
      labels.push_back({text, at, call.Colour});
    }
    return labels;
  }
};

// Where DrawLabel puts a label of n characters at (x, y) of a plane model in a view of S = 10.
std::vector<double> PlaneAt(double x, double y, int n, double kx, double ox, double oy) {
  return {x + (n * kx + ox) * 0.1, y + oy * 0.16, 0.2};
}

// The size is asserted first because the loop indexes three coordinates. A failed ASSERT leaves
// only this helper, so the calling test carries on with its next check.
void ExpectAt(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], 1e-12) << "coordinate " << k;
}

}  // namespace

// The height is 14 per unit, rounded: 0.75 gives 10.5 and so 11, while 0.0357 gives 0.4998 and so
// 0. Negative units and NaN end at 0, and huge or infinite ones at 10000, so the result always
// fits an int.
TEST(GraphNumbering, LabelFontHeightRoundsHalfAwayAndStaysInRange) {
  const struct {
    double unit;
    int height;
  } cases[] = {{1, 14},    {0.75, 11}, {2, 28}, {0.0357, 0}, {-1, 0}, {1e300, 10000},
               {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 10000}};
  for (const auto& c : cases) EXPECT_EQ(LabelFontHeight(c.unit), c.height) << c.unit;
}

// The circle falls into four quarters, right, above, left and below, each owning its starting
// angle: pi/4 is already above, a hair less is still right. Angles outside 0 to 2 pi wrap round,
// so -3 pi/4 counts as 5 pi/4, the start of the lower quarter.
TEST(GraphNumbering, PlacementTableByDirection) {
  constexpr double pi = std::numbers::pi;
  const struct {
    double theta, kx, ox, oy;
  } cases[] = {{0, 0, 0.6, -0.4},         {pi, -1, -0.4, -0.4},     {pi / 2, -0.5, 0, 0.6},
               {3 * pi / 2, -0.5, 0, -1.4}, {pi / 4, -0.5, 0, 0.6}, {pi / 4 - 1e-9, 0, 0.6, -0.4},
               {-3 * pi / 4, -0.5, 0, -1.4}, {2 * pi, 0, 0.6, -0.4}};
  for (const auto& c : cases) {
    const LabelShift<double> shift = PlaceLabelByAngle(c.theta);
    // Exact comparison is right here: the shifts are picked from fixed values and not computed
    // from the angle.
    EXPECT_EQ(shift.PerCharacter, c.kx) << c.theta;
    EXPECT_EQ(shift.Across, c.ox) << c.theta;
    EXPECT_EQ(shift.Up, c.oy) << c.theta;
  }
}

// Bit 0x2 selects points, 0x4 lines, 0x8 areas, and 0x40 all three in that order. The other
// selectors draw no text for this model, yet the font must be handled the same way.
TEST(GraphNumbering, SelectorBitsChooseWhatIsLabelledAndTheFontIsAlwaysReleased) {
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, PlateText, false), "");
  const struct {
    int selector;
    std::vector<std::string> texts;
  } cases[] = {{1, {}},
               {0x10, {}},
               {0x20, {}},
               {0x2, {"1", "2", "3", "4"}},
               {0x4, {"1", "2", "3", "4"}},
               {0x8, {"1"}},
               {0x40, {"1", "2", "3", "4", "1", "2", "3", "4", "1"}}};
  for (const auto& c : cases) {
    View view(&fem);
    view.NumberingSelector = c.selector;
    // A label unit of 2 asks for a font height of 2 x 14 = 28, which is checked below.
    view.TextScale = 2;
    view.DrawNumbering();
    std::vector<std::string> texts;
    for (const auto& label : view.Labels()) texts.push_back(label.Text);
    EXPECT_EQ(texts, c.texts) << c.selector;
    ASSERT_EQ(view.Count("SelectFont"), 1);
    EXPECT_EQ(view.Find("SelectFont")[0]->Values, (std::vector<double>{28, 400}));
    // The 256 display lists from 1000 on must go even when nothing was labelled; otherwise each
    // redraw would leave its font behind.
    ASSERT_EQ(view.Count("DeleteLists"), 1);
    EXPECT_EQ(view.Find("DeleteLists")[0]->Values, (std::vector<double>{1000, 256}));
    EXPECT_EQ(view.Count("PushView"), 1);
    EXPECT_EQ(view.Count("PopView"), 1);
    EXPECT_EQ(view.Names().back(), "PopView");
  }
}

TEST(GraphNumbering, ColoursOfPointsLinesAndAreasWithAndWithoutTheWireModel) {
  for (const char wire : {0, 1}) {
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, PlateText, false), "");
    fem.WireModel = wire;
    View view(&fem);
    view.NumberingSelector = 0x40;
    view.DrawNumbering();
    const auto labels = view.Labels();
    // The checks below index by drawing order: 0 to 3 are the points, 4 to 7 the lines, 8 the
    // area. Hence an ASSERT on the count.
    ASSERT_EQ(labels.size(), 9u);
    // Only the line numbers change their grey with the wire model; the point and area colours are
    // the same in both passes.
    const double line = wire ? 0.4 : 0.5;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(labels[k].Colour, (std::array<double, 3>{0, 0, 0}));
    for (int k = 4; k < 8; ++k) EXPECT_EQ(labels[k].Colour, (std::array<double, 3>{line, line, line}));
    // Dark blue stands out from the grey face beneath and from the other numbers.
    EXPECT_EQ(labels[8].Colour, AreaNumberColour);
  }
}

TEST(GraphNumbering, PlaneContinuumPlacesPointsRightAndAreasCentred) {
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, PlateText, false), "");
  View view(&fem);
  view.NumberingSelector = 0x40;
  view.Flags = GraphFlags::Fem;  // no lift
  view.DrawNumbering();
  const auto labels = view.Labels();
  ASSERT_EQ(labels.size(), 9u);
  const auto& p3 = fem.Points.at(2)->Coordinates;
  // The third label belongs to the point at index 2, as labels follow the model's order. It stands
  // 0.07 to the right and 0.056 up.
  ExpectAt(labels[2].At, PlaneAt(p3[0], p3[1], 1, 0, 0.7, 0.35));
  // The middle of the 4 x 2 rectangle is (2, 1); the text is centred across it and lowered by
  // 0.064.
  ExpectAt(labels[8].At, PlaneAt(2, 1, 1, -0.5, 0, -0.4));
}

// The lift is half the thickness, 0.1 / 2 = 0.05, which brings the numbers to the slab's upper
// face. A mesh, a deformed shape, a map or a data error each cancels it on its own.
TEST(GraphNumbering, LabelsAreLiftedOntoTheSlabsOnlyWithoutMeshDeformationOrMap) {
  const struct {
    int flags, map;
    char dataError;
    double lift;
  } cases[] = {{0, GraphMap::None, 0, 0.05},
               {GraphFlags::Fem, GraphMap::None, 0, 0},
               {GraphFlags::Deform, GraphMap::None, 0, 0},
               {0, GraphMap::DisplacementX, 0, 0},
               {0, GraphMap::None, 1, 0}};
  for (const auto& c : cases) {
    Fem<double> fem(0);
    ASSERT_EQ(ReadAndMesh(fem, PlateText, false), "");
    fem.DataError = c.dataError;
    View view(&fem);
    view.NumberingSelector = 0x8;
    view.Flags = c.flags;
    view.Map = c.map;
    view.DrawNumbering();
    const auto translations = view.Find("Translate");
    // The translation is issued once in every case, with zero when there is no lift, so the test
    // can read its value without a special case.
    ASSERT_EQ(translations.size(), 1u);
    EXPECT_EQ(translations[0]->Values, (std::vector<double>{0, 0, c.lift})) << c.flags << " " << c.map;
  }
  // A slab thicker than the view is not lifted.
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, PlateText, false), "");
  // The area's first property value is its thickness; 20 exceeds the view size of 10, so the half
  // of it, 10, must not be applied.
  fem.Properties.at(0)->Values.at(0) = 20;
  View view(&fem);
  view.DrawNumbering();
  EXPECT_EQ(view.Find("Translate").at(0)->Values, (std::vector<double>{0, 0, 0}));
}

// The number goes to the right-hand side of the line's direction. A line running along x has its
// normal pointing down, and one running up has it pointing along x, which select the lower and the
// right-hand placement of the table.
TEST(GraphNumbering, PlaneFrameLineNumbersBesideTheirMiddleByTheLinesNormal) {
  Fem<double> fem(0);
  Point<double>* a = AddPoint(fem, {0, 0});
  Point<double>* b = AddPoint(fem, {4, 0});
  Point<double>* c = AddPoint(fem, {4, 3});
  AddLine(fem, a, b);                                      // horizontal: number centred below
  AddLine(fem, b, c);                                      // upwards: number right of it
  AddLine(fem, c, a).Number = Line<double>::UnsetNumber;  // no number, no label
  for (const bool sections : {false, true}) {
    View view(&fem);
    view.NumberingSelector = 0x4;
    view.Flags = sections ? GraphFlags::Sections : 0;
    view.DrawNumbering();
    const auto labels = view.Labels();
    ASSERT_EQ(labels.size(), 2u);
    // Natural coordinate 0.1 is 55 % of the way along.
    const double along = sections ? 0.55 : 0.5;
    EXPECT_EQ(labels[0].Text, "1");
    // At the middle of the first line this gives (1.95, -0.224); with sections drawn the anchor
    // moves on to x = 2.2.
    ExpectAt(labels[0].At, PlaneAt(4 * along, 0, 1, -0.5, 0, -1.4));
    EXPECT_EQ(labels[1].Text, "2");
    // The second line's middle is (4, 1.5), so its number starts at (4.06, 1.436).
    ExpectAt(labels[1].At, PlaneAt(4, 3 * along, 1, 0, 0.6, -0.4));
  }
}

// Points share a label only if they belong to the same group and stand at the same place. A point
// listed twice appears once in the text, and a member standing alone, such as 5, keeps its
// ordinary label.
TEST(GraphNumbering, CoincidentCoupledPointsShareOneLabel) {
  // Points 3 and 7 stand at one place, 5 elsewhere; the group lists 3 twice.
  const struct {
    bool supported;
    std::vector<int> group;
    std::vector<std::string> texts;  // coupled labels first, then the single points
  } cases[] = {
      {false, {3, 5, 7, 3}, {"3,7", "1", "2", "4", "5", "6"}},
      {true, {3, 5, 7, 3}, {"3,7", "1", "2", "4", "5", "6"}},
      {false, {5, 3}, {"1", "2", "3", "4", "5", "6", "7"}},  // only its first point at its place
  };
  for (const auto& c : cases) {
    Fem<double> fem(0);
    // Points 1 to 6 are first laid along the x axis and 7 is put at (3, 3); point 3 is then moved
    // onto it, so exactly one pair coincides.
    for (int k = 1; k <= 7; ++k) AddPoint(fem, {k == 7 ? 3.0 : double(k), k == 7 ? 3.0 : 0.0});
    fem.Points.at(2)->Coordinates = {3, 3};
    if (c.supported) fem.Points.at(2)->PrescribedFlags = {{1, 1, 0}};
    auto group = std::make_unique<LineCoupling<double>>();
    // The group lists point numbers, which start at 1, while the vector starts at 0.
    for (const int number : c.group) group->Points.push_back(fem.Points.at(number - 1).get());
    fem.CouplingPoints.push_back(std::move(group));
    View view(&fem);
    view.NumberingSelector = 0x2;
    view.DrawNumbering();
    std::vector<std::string> texts;
    for (const auto& label : view.Labels()) texts.push_back(label.Text);
    EXPECT_EQ(texts, c.texts);
    // A support on either the shared place pushes the label from x = 3.15 to 3.35; y is 2.68 both
    // times. The text's three characters do not matter, as the factor per character is 0.
    if (c.texts.front() == "3,7") ExpectAt(view.Labels()[0].At, PlaneAt(3, 3, 3, 0, c.supported ? 3.5 : 1.5, -2));
  }
}

TEST(GraphNumbering, UnnumberedAndConstructionPointsAreNotLabelled) {
  Fem<double> fem(0);
  AddPoint(fem, {0, 0});
  // The two points left out fail for different reasons, one for having no number, the other for
  // being a construction point although it has one.
  AddPoint(fem, {1, 0})->Number = Point<double>::UnsetNumber;
  AddPoint(fem, {2, 0})->Construction = true;
  View view(&fem);
  view.NumberingSelector = 0x2;
  view.DrawNumbering();
  ASSERT_EQ(view.Labels().size(), 1u);
  EXPECT_EQ(view.Labels()[0].Text, "1");
  // Without lines: right of and above the point.
  ExpectAt(view.Labels()[0].At, PlaneAt(0, 0, 1, 0, 0.7, 0.35));
}

// One line and no area make this a bar model, whose point numbers go below right instead of above
// right. The support at the first point widens the gap from 0.1 to 0.25.
TEST(GraphNumbering, BarModelPointsMoveFurtherRightWhenTheyCarrySupports) {
  Fem<double> fem(0);
  Point<double>* a = AddPoint(fem, {0, 0});
  Point<double>* b = AddPoint(fem, {4, 0});
  AddLine(fem, a, b);
  a->PrescribedFlags = {{1, 1, 1}};
  View view(&fem);
  view.NumberingSelector = 0x2;
  view.DrawNumbering();
  const auto labels = view.Labels();
  ASSERT_EQ(labels.size(), 2u);
  ExpectAt(labels[0].At, PlaneAt(0, 0, 1, 0, 2.5, -1.5));
  ExpectAt(labels[1].At, PlaneAt(4, 0, 1, 0, 1.0, -1.5));
}

TEST(GraphNumbering, SpaceLabelsStandAtTheirPointOrPushedAlongTheAreaNormal) {
  {
    Fem<double> fem(0);
    AddPoint(fem, {1, 2, 3});
    View view(&fem);
    view.NumberingSelector = 0x2;
    view.TextScale = 2;
    view.DrawNumbering();
    ASSERT_EQ(view.Labels().size(), 1u);
    ExpectAt(view.Labels()[0].At, {1, 2, 3});
    std::vector<double> normal;
    // With no area at the point the sum falls back to the z direction, so the caller gets a usable
    // direction and not a zero vector.
    SumAreaNormalsAtPoint(fem, *fem.Points[0], normal);
    EXPECT_EQ(normal, (std::vector<double>{0, 0, 1}));
  }
  // A block's corner: the mean of its three faces' normals, at 0.013 S w from the corner.
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem,
                        "VOLÚMENES\r\n"
                        "  1   BLOQUE  0 0 0 2 1 1\r\n",
                        false),
            "");
  ASSERT_FALSE(fem.Areas.empty());
  View view(&fem);
  view.NumberingSelector = 0x2;
  view.TextScale = 2;
  view.DrawNumbering();
  const auto labels = view.Labels();
  ASSERT_EQ(labels.size(), fem.Points.size());
  for (std::size_t k = 0; k < labels.size(); ++k) {
    const auto& p = fem.Points[k]->Coordinates;
    const double offset = 0.013 * 10 * 2;
    // Three perpendicular unit normals average to a direction with equal components, so the push
    // of 0.26 splits into 0.26 / sqrt(3), about 0.150, per axis. The sign depends on the corner,
    // hence the absolute value.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(std::fabs(labels[k].At[c] - p[c]), offset / std::sqrt(3.0), 1e-9) << k;
  }
}

TEST(GraphNumbering, LoosePointInsideAPlateGetsACrossOnItsNode) {
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, PlateText + "PUNTOS\r\n  9   2.0  1.0\r\n"), "");
  ASSERT_NE(fem.StateShown, -1);
  // Without the link from point to node, the cross can only be placed by finding the node that
  // stands at the point.
  fem.Points.back()->Node = nullptr;
  View view(&fem);
  view.NumberingSelector = 0x2;
  view.DrawNumbering();
  const auto blocks = view.Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0], (std::pair<GLenum, int>{GL_LINES, 4}));
  const auto vertices = view.Find("Vertex");
  // The four vertices form two segments: the first is the left end of the horizontal arm, the last
  // the top end of the vertical one.
  EXPECT_EQ(vertices[0]->Values, (std::vector<double>{2 - 0.06, 1, 0}));
  EXPECT_EQ(vertices[3]->Values, (std::vector<double>{2, 1 + 0.06, 0}));
  EXPECT_EQ(vertices[0]->Colour, (std::array<double, 3>{0, 0, 0}));
  // No cross without a state shown.
  fem.StateShown = -1;
  View none(&fem);
  none.NumberingSelector = 0x2;
  none.DrawNumbering();
  EXPECT_EQ(none.Count("Vertex"), 0);
}

TEST(GraphNumbering, DeformedCrossReadsOnlyTheDisplacementsTheNodeHas) {
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, PlateText + "PUNTOS\r\n  9   2.0  1.0\r\n"), "");
  fem.Points.back()->Node = nullptr;
  fem.DeformScale = 10;
  Node<double>* node = nullptr;
  // The coordinates are compared exactly, which relies on the mesher putting a node precisely at
  // the point (2, 1); the assertion below catches a mesh where it does not.
  for (const auto& candidate : fem.Nodes)
    if (candidate->Coordinates.at(0) == 2 && candidate->Coordinates.at(1) == 1) node = candidate.get();
  ASSERT_NE(node, nullptr);
  // Two translations move the cross; a node of one value (a potential) moves it along x only.
  const struct {
    std::vector<double> values;
    double x, y;
  } cases[] = {{{0.01, -0.02}, 2.1, 0.8}, {{0.01}, 2.1, 1}, {{}, 2, 1}};
  for (const auto& c : cases) {
    // With a scale of 10 the values 0.01 and -0.02 move the centre from (2, 1) to (2.1, 0.8). A
    // shorter list leaves the remaining coordinates where they were, and an empty one moves
    // nothing.
    node->Displacements.at(fem.StateShown) = c.values;
    View view(&fem);
    view.NumberingSelector = 0x2;
    view.Flags = GraphFlags::Deform;
    view.DrawNumbering();
    const auto vertices = view.Find("Vertex");
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_NEAR(vertices[0]->Values[0], c.x - 0.06, 1e-12);
    EXPECT_NEAR(vertices[0]->Values[1], c.y, 1e-12);
  }
}

// The plus sign goes only together with a leading zero of the exponent: "e+03" becomes "e3" but
// "e+12" stays. A negative exponent keeps its sign and loses its zeros.
TEST(GraphNumbering, DrawLabelShortensExponentsAndStandsPlaneLabelsInFront) {
  const struct {
    std::string text, drawn;
  } texts[] = {{"1.5e+03", "1.5e3"}, {"2e-05", "2e-5"}, {"1e-007", "1e-7"}, {"3e+12", "3e+12"}, {"7", "7"}};
  for (const int dimension : {2, 3}) {
    Fem<double> fem(0);
    // A single point at the origin is enough to fix the model's dimension.
    AddPoint(fem, std::vector<double>(static_cast<std::size_t>(dimension), 0.0));
    for (const auto& t : texts) {
      View view(&fem);
      view.SymbolScale = 0.5;
      view.TextScale = 3;  // label unit 1.5
      view.DrawLabel(t.text, 1, 2, 3, -0.5, 0.6, -1.4);
      const auto labels = view.Labels();
      ASSERT_EQ(labels.size(), 1u);
      EXPECT_EQ(labels[0].Text, t.drawn);
      // The shift must use the shortened text. "1.5e+03" is drawn with 5 characters, so x = 1 +
      // (-2.5 + 0.6) x 0.15 = 0.715; counting the original 7 would put it off centre.
      const double n = static_cast<double>(t.drawn.size());
      ExpectAt(labels[0].At, {1 + (n * -0.5 + 0.6) * 0.1 * 1.5, 2 - 1.4 * 0.16 * 1.5, dimension == 2 ? 3.2 : 3.0});
      view.Clear();
      // The unit is the symbol scale times the text scale, 0.5 x 3 = 1.5; with the text scale off
      // only 0.5 remains, and y rises from 1.664 to 1.888.
      view.UseTextScale = false;  // label unit 0.5
      view.DrawLabel(t.text, 1, 2, 3, -0.5, 0.6, -1.4);
      EXPECT_NEAR(view.Labels().at(0).At[1], 2 - 1.4 * 0.16 * 0.5, 1e-12);
    }
  }
}
// A block 4 x 4 x 1 with a hole of radius 1 through it, seen as the window first shows a solid:
// every face's number once, in front of its face, also where the face lies behind others.
TEST(GraphNumbering, EveryFaceOfABoxWithAHoleIsNamedOnItsFace) {
  Fem<double> fem(0);
  // The cylinder runs from z = -1 to 2, past both faces of the block at 0 and 1, so the
  // subtraction leaves an open hole.
  ASSERT_EQ(ReadAndMesh(fem,
                        "VOLÚMENES\r\n"
                        "  1   BLOQUE    0 0 0   4 4 1\r\n"
                        "  2   CILINDRO  2 2 -1  0 0 3  1\r\n"
                        "  3   RESTA     1 2\r\n",
                        false),
            "");
  // Six faces of the block and the wall of the hole.
  ASSERT_EQ(fem.Areas.size(), 7u);
  View view(&fem);
  view.NumberingSelector = 0x8;
  view.RotationX = 20;
  view.RotationY = -40;
  view.DrawNumbering();
  const auto labels = view.Labels();
  ASSERT_EQ(labels.size(), fem.Areas.size());
  const double offset = 0.013 * 10;
  // The x and y parts of the direction towards the viewer after both rotations, about 0.604 and
  // 0.342. The z part is not needed, since the hole's wall has no normal along z.
  const double toViewerX = -std::sin(-40 * std::numbers::pi / 180) * std::cos(20 * std::numbers::pi / 180);
  const double toViewerY = std::sin(20 * std::numbers::pi / 180);
  for (std::size_t k = 0; k < labels.size(); ++k) {
    const int number = fem.Areas[k]->Number;
    EXPECT_EQ(labels[k].Text, std::to_string(number));
    EXPECT_EQ(labels[k].Colour, AreaNumberColour) << number;
    const double x = labels[k].At[0], y = labels[k].At[1], z = labels[k].At[2];
    const double fromAxis = std::hypot(x - 2, y - 2);
    // Its face, told by the anchor's place: a side at its middle, the top or the bottom on the
    // ring of material round the hole, the hole's wall where it turns towards the viewer.
    std::vector<double> side;
    // A label off a side face has x at -0.13 or 4.13. Its own x is copied into the expected place,
    // so the comparison tests the other two coordinates.
    if (std::fabs(x + offset) < 1e-9 || std::fabs(x - 4 - offset) < 1e-9) side = {x, 2, 0.5};
    if (std::fabs(y + offset) < 1e-9 || std::fabs(y - 4 - offset) < 1e-9) side = {2, y, 0.5};
    if (!side.empty()) {
      ExpectAt(labels[k].At, side);
    } else if (std::fabs(z - 1 - offset) < 1e-9 || std::fabs(z + offset) < 1e-9) {
      // The middle of the top and bottom faces lies in the hole, where a number would belong to no
      // visible material; it must stand more than the radius from the axis.
      EXPECT_GT(fromAxis, 1) << number;
      EXPECT_TRUE(x > 0 && x < 4 && y > 0 && y < 4) << number;
    } else {
      // The wall's normal points out of the material, towards the axis, so the offset shortens the
      // radius from 1 to 0.87.
      EXPECT_NEAR(fromAxis, 1 - offset, 0.05) << number;  // the display triangles cut the circle short
      EXPECT_TRUE(z > 0 && z < 1) << number;
      // The negated vector from the axis is the wall's normal; a positive product with the
      // viewer's direction means that part of the wall faces the viewer.
      EXPECT_GT(-((x - 2) * toViewerX + (y - 2) * toViewerY), 0) << number;
    }
  }
  // One label per face: no two stand at one place.
  for (std::size_t a = 0; a < labels.size(); ++a)
    for (std::size_t b = a + 1; b < labels.size(); ++b) {
      const auto& p = labels[a].At;
      const auto& q = labels[b].At;
      EXPECT_GT(std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]), 0.5) << labels[a].Text << " " << labels[b].Text;
    }
  // Drawn over whatever lies in front and unshaded, the depth test and the light back for the
  // next frame.
  const auto names = view.Names();
  const auto first = std::find(names.begin(), names.end(), "CallLists");
  // The base of the reverse iterator is one past the last label, so an Enable at or after it comes
  // after every label.
  const auto last = std::find(names.rbegin(), names.rend(), "CallLists").base();
  std::vector<double> disabled, enabled;
  for (const RecordedCall* call : view.Find("Disable")) disabled.push_back(call->Values.at(0));
  for (const RecordedCall* call : view.Find("Enable")) enabled.push_back(call->Values.at(0));
  EXPECT_EQ(disabled, (std::vector<double>{GL_DEPTH_TEST, GL_LIGHTING}));
  // Restored in reverse order, once each. A depth test left off would let the next frame's faces
  // cover each other by drawing order.
  EXPECT_EQ(enabled, (std::vector<double>{GL_LIGHTING, GL_DEPTH_TEST}));
  EXPECT_LT(std::find(names.begin(), names.end(), "Disable"), first);
  EXPECT_GE(std::find(names.begin(), names.end(), "Enable"), last);
}
