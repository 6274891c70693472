// The map pass and the legend through the recording view: the picked node's line and its place,
// the node markers, the result profile between two picked nodes, the map over the drawable
// elements, the legend's colour bar, ticks and texts, the scale rulers and the view's title, and
// the map and legend of a linear potential.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../loads/PlainAreas.h"
#include "../model/DataTextRoad.h"
#include "RecordingGraph.h"
#include "ViewModels.h"
#include "elements/ElementKinds.h"
#include "geometry/Node.h"
#include "geometry/Point.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing_support::Analyse;
using talu::testing_support::ReadAndMesh;
using talu::testing_support::RecordedCall;
using talu::testing_support::LinearPotentialText;
using talu::testing_support::RecordingGraph;

namespace {

using Colour = std::array<double, 3>;
const Colour Blue{0, 0, 1}, Red{1, 0, 0}, Black{0, 0, 0}, DarkRed{0.5, 0, 0};

// A drawn text and the raster position it was drawn at.
struct DrawnLabel {
  std::string Text;
  std::array<double, 3> At;
  std::array<double, 3> Colour;
};

// Rebuilds the drawn texts from the recorded calls: a RasterPos sets the current place and the
// next CallLists becomes one label there, its characters being the values from index 2 on. The
// order of the calls matters, because a CallLists without a RasterPos of its own takes the place
// of the one before it, or the origin if there was none.
std::vector<DrawnLabel> Labels(const RecordingGraph& view) {
  std::vector<DrawnLabel> labels;
  std::array<double, 3> at{0, 0, 0};
  for (const RecordedCall& call : view.Calls) {
    if (call.Name == "RasterPos") at = {call.Values[0], call.Values[1], call.Values[2]};
    if (call.Name != "CallLists") continue;
    std::string text;
    for (std::size_t k = 2; k < call.Values.size(); ++k) text += static_cast<char>(call.Values[k]);
    // The colour is taken from the CallLists record, not from the RasterPos before it, so a colour
    // change between the two calls shows in the label.
    labels.push_back({text, at, call.Colour});
  }
  return labels;
}

std::vector<std::string> Texts(const RecordingGraph& view) {
  std::vector<std::string> texts;
  for (const DrawnLabel& label : Labels(view)) texts.push_back(label.Text);
  return texts;
}

// A view of 10 by 10 model units (R = 10) centred at (5, 5); the symbol scale 1.
void SetView(RecordingGraph& view, double width = 10, double height = 10) {
  view.ViewWidth = width;
  view.ViewHeight = height;
  // The centre stays at (5, 5) whatever size is passed: the default view spans 0 to 10 both ways,
  // while a height of 20 spans -5 to 15.
  view.ViewCentre = {5, 5, 0};
  view.SymbolScale = 1;
}

// The node's dimension is read from the coordinates before they are moved into it. The model owns
// the node through a unique_ptr, so the pointer returned stays valid while the vector grows. Index
// is independent of the position in Nodes: PickedNode and the profile ends count positions, while
// the drawn text shows Index + 1. With the default two states, 1 is the last valid state.
Node<double>* AddNode(Fem<double>& fem, std::vector<double> coordinates, int index, int states = 2) {
  fem.Nodes.push_back(std::make_unique<Node<double>>(static_cast<int>(coordinates.size()), 2, 3, states, 0));
  Node<double>* node = fem.Nodes.back().get();
  node->Coordinates = std::move(coordinates);
  node->Index = index;
  return node;
}

// Label positions of DrawLabel in a plane view of R = 10, symbol scale 1.
std::array<double, 3> LabelPlace(const std::string& text, double x, double y, double kx, double ox, double oy) {
  // kx multiplies the length of the text, so -0.5 centres it on x; ox and oy are shifts in
  // character units of 0.1 across and 0.16 up. For "0" at (3, 1.1) with kx -0.5 and oy 0.6 the
  // place is (2.95, 1.196, 0.2).
  return {x + (static_cast<double>(text.size()) * kx + ox) * 0.1, y + oy * 0.16, 0.2};
}

// Compares vertex lists in order, within 1e-9 a coordinate. The ASSERT lines leave this helper but
// not the test that called it, so a caller that indexes the vertices afterwards has to check the
// count itself.
void ExpectVertices(const std::vector<std::vector<double>>& vertices, const std::vector<std::vector<double>>& expected,
                    const std::string& what) {
  ASSERT_EQ(vertices.size(), expected.size()) << what;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // The number of values is part of the comparison: a vertex recorded with two coordinates does
    // not match an expected one with three, even if its z would be 0.
    ASSERT_EQ(vertices[i].size(), expected[i].size()) << what << " vertex " << i;
    for (std::size_t k = 0; k < vertices[i].size(); ++k)
      EXPECT_NEAR(vertices[i][k], expected[i][k], 1e-9) << what << " vertex " << i << " coordinate " << k;
  }
}

void ExpectPlace(const std::array<double, 3>& at, const std::array<double, 3>& expected, const std::string& what) {
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(at[i], expected[i], 1e-9) << what << " coordinate " << i;
}

// ---- The selection line ----

// Node 5 (index 4) at point 2 of a plane geometry model, and a node at no point.
struct PickedModel {
  Fem<double> fem{0};
  Node<double>* atPoint = nullptr;
  Node<double>* free = nullptr;
  // Nodes[0] is the node at the point and Nodes[1] the free one, so a pick of 0 reads "nodo 5" and
  // a pick of 1 reads "nodo 3". ProfileEnd is left at its default, which gives a line of one node;
  // tests that need a second node set it.
  PickedModel() {
    testing_support::AddPoint(fem, {0, 0});
    Point<double>* second = testing_support::AddPoint(fem, {2, 1});
    atPoint = AddNode(fem, {2, 1}, 4);
    // This link is what turns the text into "(punto 2)": the free node has no point that refers to
    // it and shows its coordinates instead.
    second->Node = atPoint;
    free = AddNode(fem, {1.5, 2}, 2);
    // The largest results scale the cut-offs below which a value is shown as 0, so they need to be
    // set before a value is drawn.
    fem.ResultMaxima = {1, 1, 1};
    fem.StateShown = 1;
    fem.PickedNode = fem.ProfileStart = 0;
  }
};

// The line starts 0.485 of the view's width left of the centre, at x = 0.15, and k is its distance
// below the top edge as a part of the height: k = 0.04 gives y = 9.6 and 0.12 gives 8.8.
TEST(MapPassSelection, TheLineOfAPickedNodeAndItsPlaceBelowTheTitles) {
  struct Case {
    bool title;
    int map;
    int flags;
    double k;
  };
  // k grows by 0.04 for each title line above: one for the model's title and one for the legend's
  // title, which a map, the deformed shape or a diagram brings with it. The first case has neither
  // (0.04), the second has both (0.12), the others have one (0.08).
  const Case cases[] = {{false, 0, 0, 0.04},
                        {true, GraphMap::Potential, 0, 0.12},
                        {true, 0, 0, 0.08},
                        {false, GraphMap::Potential, 0, 0.08},
                        {false, 0, GraphFlags::Deform, 0.08},
                        {false, 0, GraphFlags::Bend, 0.08}};
  for (const Case& c : cases) {
    PickedModel model;
    model.fem.Title = c.title ? "Viga" : "";
    RecordingGraph view(&model.fem);
    SetView(view);
    view.Map = c.map;
    view.Flags = c.flags;
    view.DrawMap();
    const auto labels = Labels(view);
    ASSERT_FALSE(labels.empty());
    // The two spaces after the point are there with or without a value. Under the potential map
    // the value is a zero in the full format, since the node's displacements were left at their
    // initial zeros.
    EXPECT_EQ(labels[0].Text, std::string("nodo 5 (punto 2)  ") + (c.map == 0 ? "" : "0.00000000e0"));
    EXPECT_EQ(labels[0].Colour, Black);
    ExpectPlace(labels[0].At, {5 - 0.485 * 10, 5 + 5 - c.k * 10, 0.2}, "k " + std::to_string(c.k));
    EXPECT_EQ(view.Find("SelectFont").at(0)->Values, (std::vector<double>{14, 400}));
    EXPECT_EQ(view.Find("DeleteLists").at(0)->Values, (std::vector<double>{1000, 256}));
  }
}

TEST(MapPassSelection, NodesAtNoPointShowTheirCoordinatesAndAModelGivenAsNodesItsPointNumbers) {
  {
    // With both profile ends set the line names the start first and then the end, whatever their
    // order in Nodes: the start is position 1 here and the end position 0.
    PickedModel model;
    model.fem.PickedNode = model.fem.ProfileStart = 1;
    model.fem.ProfileEnd = 0;
    RecordingGraph view(&model.fem);
    SetView(view);
    view.DrawMap();
    EXPECT_EQ(Labels(view).at(0).Text, "nodo 3 (1.5, 2)    nodo 5 (punto 2)  ");
  }
  {
    // In a model given as nodes the node at the second point is called by that point's number,
    // "nodo 2", and not by its own number 5. The free node has no point and keeps its number and
    // coordinates.
    PickedModel model;
    model.fem.ElementModel = 1;
    model.fem.ProfileEnd = 1;
    RecordingGraph view(&model.fem);
    SetView(view);
    view.DrawMap();
    EXPECT_EQ(Labels(view).at(0).Text, "nodo 2     nodo 3 (1.5, 2)  ");
  }
  {
    // The long format writes nine decimals of 1/3, while the whole coordinate 2 stays without
    // decimals. PickedNode moves to the free node while ProfileStart stays at 0, so the text shows
    // that the single-node line follows PickedNode.
    PickedModel model;
    model.fem.LongFormat = 1;
    model.fem.PickedNode = 1;
    model.free->Coordinates = {1.0 / 3, 2};
    RecordingGraph view(&model.fem);
    SetView(view);
    view.DrawMap();
    EXPECT_EQ(Labels(view).at(0).Text, "nodo 3 (0.333333333, 2) ");
  }
}

// Each case draws the same node under another map and reads the number after the node's name. Most
// maps use 8 decimals and 16 in the long format; the error map uses 4 and 8, so 12.3456 is rounded
// to 1.2346e1 in the short one.
TEST(MapPassSelection, ValuesOfTheMapCodesTheirFormatsAndTheirZeroBounds) {
  struct Case {
    int map;
    bool longFormat;
    std::string expected;
  };
  const Case cases[] = {
      {GraphMap::Potential, false, "-6.25000000e-2"},
      {GraphMap::Potential, true, "-6.2500000000000000e-2"},
      {GraphMap::DisplacementY, false, "2.00000000e-10"},  // above 1e-9 of a displacement scale of 0.1
      {GraphMap::GradientY, false, "-3.00000000e0"},     // the stored gradient with its sign changed
      {GraphMap::Gradient, false, "5.00000000e0"},
      {GraphMap::TangentialStressXY, false, "7.00000000e0"},  // the third of a plane stress vector
      {GraphMap::TangentialStressXZ, false, "0.00000000e0"},       // a component the vector lacks
      {GraphMap::EquivalentStress, false, "0.00000000e0"},    // 5e-9 is within 1e-8 of the scale 0.5
      {GraphMap::StructuralError, false, "1.2346e1"},
      {GraphMap::StructuralError, true, "1.23456000e1"},
  };
  for (const Case& c : cases) {
    PickedModel model;
    // The three scales are those of the displacements, the gradients and the stresses. They put
    // the displacement cut-off at 1e-9 x 0.1 = 1e-10, which 2e-10 passes, and the stress cut-off
    // at 1e-8 x 0.5 = 5e-9, which the equivalent stress just meets and so becomes 0.
    model.fem.ResultMaxima = {0.1, 1, 0.5};
    model.fem.LongFormat = c.longFormat ? 1 : 0;
    // -0.0625 is -1/16, exact in binary, so its sixteen decimals show no round-off. The strains 4
    // and 3 give a gradient of modulus 5.
    model.atPoint->Displacements[1] = {-0.0625, 2e-10};
    model.atPoint->Strains[1] = {4, 3};
    model.atPoint->Stresses[1] = {1, 2, 7};
    model.atPoint->EquivalentStress[1] = 5e-9;
    model.atPoint->ErrorEstimate[1] = 12.3456;
    RecordingGraph view(&model.fem);
    SetView(view);
    view.Map = c.map;
    view.DrawMap();
    EXPECT_EQ(Labels(view).at(0).Text, "nodo 5 (punto 2)  " + c.expected) << c.map;
  }
}

TEST(MapPassSelection, AStateWithoutResultsOrAPickBeyondTheNodesReadsNothingPastItsVectors) {
  PickedModel model;
  // The nodes have two states, so state 7 lies past their vectors. The value is expected as 0, and
  // the Deform flag has no displacements to add.
  model.fem.StateShown = 7;
  RecordingGraph view(&model.fem);
  SetView(view);
  view.Map = GraphMap::NormalStressX;
  view.Flags = GraphFlags::Deform;
  view.DrawMap();
  EXPECT_EQ(Labels(view).at(0).Text, "nodo 5 (punto 2)  0.00000000e0");
  // Nodes holds two entries, so position 9 is no node. The pass is expected to leave before its
  // first call, not merely to skip the text.
  model.fem.PickedNode = 9;
  view.Map = GraphMap::None;
  // The calls of the first drawing would otherwise still be recorded and the list could not be
  // empty.
  view.Clear();
  view.DrawMap();
  EXPECT_TRUE(view.Calls.empty());
}

// ---- The node markers ----

TEST(MapPassMarkers, SquaresAroundThePickedNodesBlackOrDarkRedAtTheDisplacedPlaces) {
  PickedModel model;
  // A second profile end brings a second marker; with the start alone there would be one square.
  model.fem.ProfileEnd = 1;
  model.fem.DeformScale = 10;
  model.atPoint->Displacements[1] = {0.1, -0.2};
  RecordingGraph view(&model.fem);
  SetView(view);
  // The half side is 0.005 and the height above the plane 0.001 of the view's size of 10.
  const double d = 0.05, z = 0.01;
  view.DrawMap();
  auto loops = view.VertexBlocksOf(GL_LINE_LOOP);
  ASSERT_EQ(loops.size(), 2U);
  ExpectVertices(loops[0], {{2 - d, 1 - d, z}, {2 + d, 1 - d, z}, {2 + d, 1 + d, z}, {2 - d, 1 + d, z}}, "first");
  // One corner is enough for the second square, since the shape has been checked on the first.
  ExpectVertices({loops[1][0]}, {{1.5 - d, 2 - d, z}}, "second");
  EXPECT_EQ(view.Find("Vertex").front()->Colour, Black);

  view.Clear();
  view.Flags = GraphFlags::Deform;
  view.DrawMap();
  loops = view.VertexBlocksOf(GL_LINE_LOOP);
  ASSERT_EQ(loops.size(), 2U);
  // The displacement (0.1, -0.2) times the scale 10 moves the centre from (2, 1) to (3, -1). The
  // colour changes with it, from black to dark red.
  EXPECT_NEAR(loops[0][0][0], 3 - d, 1e-12);
  EXPECT_NEAR(loops[0][0][1], -1 - d, 1e-12);
  EXPECT_EQ(view.Find("Vertex").front()->Colour, DarkRed);
}

// In space one square could be seen edge-on, so the marker has one in each coordinate plane
// through the node. The third corner is the one with both offsets positive, which tells the three
// planes apart: the coordinate without an offset is z, then y, then x.
TEST(MapPassMarkers, ThreeSquaresInASolidModel) {
  Fem<double> fem(0);
  testing_support::AddPoint(fem, {0, 0, 0});
  AddNode(fem, {1, 2, 3}, 0);
  fem.PickedNode = fem.ProfileStart = 0;
  RecordingGraph view(&fem);
  SetView(view);
  view.DrawMap();
  const auto loops = view.VertexBlocksOf(GL_LINE_LOOP);
  ASSERT_EQ(loops.size(), 3U);
  const double d = 0.05;
  ExpectVertices({loops[0][2], loops[1][2], loops[2][2]}, {{1 + d, 2 + d, 3}, {1 + d, 2, 3 + d}, {1, 2 + d, 3 + d}},
                 "third corners");
}

// ---- The result profile ----

// A plane field model whose nodes lie on the x axis from 0 to 1 at the given places (a potential
// equal to 1 + x), padded by far nodes to the node count; the profile runs from the first to the
// second node.
struct ProfileModel {
  Fem<double> fem{0};
  // The first two places are the ends of the profile, so further nodes must come after them in the
  // list. The area of field elements makes it a field model, and the padding nodes stand at (-50,
  // -50), where no sample of the line meets them.
  explicit ProfileModel(const std::vector<double>& places, int nodeCount = 0) {
    testing_support::AddPoint(fem, {0, 0});
    talu::testing::AddPlainArea(fem, {}, ElementKindField);
    // One component per node, the potential: 1 at x = 0 and 2 at x = 1.
    for (const double x : places) AddNode(fem, {x, 0}, static_cast<int>(fem.Nodes.size()))->Displacements[1] = {1 + x};
    while (static_cast<int>(fem.Nodes.size()) < nodeCount) AddNode(fem, {-50, -50}, static_cast<int>(fem.Nodes.size()));
    fem.ResultMaxima = {1, 1, 1};
    fem.StateShown = 1;
    fem.PickedNode = fem.ProfileStart = 0;
    fem.ProfileEnd = 1;
  }
};

// The offset is the value over the largest one times 0.6: the first node has 1 / 2 x 0.6 = 0.3 and
// the last 2 / 2 x 0.6 = 0.6. The profile runs along +x, so its left is +y.
TEST(MapPassProfile, TheStippledLineTheConnectorsAndTheCurveOffsetByTheScaledValue) {
  ProfileModel model({0, 1});
  RecordingGraph view(&model.fem);
  SetView(view);
  view.Map = GraphMap::Potential;
  view.MapMin = 1;
  view.MapMax = 2;
  view.DiagramFactor = 0.5;
  view.DrawMap();
  // The largest value stands 0.12 R x the diagram factor = 0.6 to the left of the direction.
  const auto lines = view.VertexBlocksOf(GL_LINES);
  // The blocks come in drawing order: the profile line, the connector at the first node and, after
  // the curve, the connector at the last node. The first connector runs from the line to the curve
  // and the last one back.
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[0], (std::vector<std::vector<double>>{{0, 0}, {1, 0}}));
  ASSERT_EQ(lines[1].size(), 2U);
  EXPECT_EQ(lines[1][0], (std::vector<double>{0, 0}));
  EXPECT_NEAR(lines[1][1][1], 0.3, 1e-12);
  const auto strips = view.VertexBlocksOf(GL_LINE_STRIP);
  ASSERT_EQ(strips.size(), 1U);
  // Samples between the nodes are not found: the curve drops to the line after the first one and
  // rises again at the last.
  ASSERT_EQ(strips[0].size(), 4U);
  EXPECT_NEAR(strips[0][0][0], 0, 1e-12);
  EXPECT_NEAR(strips[0][0][1], 0.3, 1e-12);
  EXPECT_EQ(strips[0][1], (std::vector<double>{0, 0}));
  EXPECT_EQ(strips[0][2], (std::vector<double>{1, 0}));
  EXPECT_NEAR(strips[0][3][0], 1, 1e-12);
  EXPECT_NEAR(strips[0][3][1], 0.6, 1e-12);
  ASSERT_EQ(lines[2].size(), 2U);
  EXPECT_NEAR(lines[2][0][1], 0.6, 1e-12);
  EXPECT_EQ(lines[2][1], (std::vector<double>{1, 0}));
  // Stippled, factor 3 and pattern 0x5555, but for the curve: two pixels wide and solid.
  const auto stipples = view.Find("LineStipple");
  // Stippling is set twice because the solid curve interrupts it: once for the line and the first
  // connector, and again for the last connector.
  ASSERT_EQ(stipples.size(), 2U);
  EXPECT_EQ(stipples[0]->Values, (std::vector<double>{3, 0x5555}));
  const auto widths = view.Find("LineWidth");
  ASSERT_EQ(widths.size(), 2U);
  EXPECT_EQ(widths[0]->Values[0], 2);
  EXPECT_EQ(widths[1]->Values[0], 1);
  // The last Disable leaves the stippling off, so what is drawn after the pass has solid lines.
  EXPECT_EQ(view.Find("Disable").back()->Values[0], GL_LINE_STIPPLE);
}

TEST(MapPassProfile, StepsFollowTheNodeCount) {
  // Nodes at 0.001, 0.005 and 0.02 are sampled by 1000, 200 and 50 steps, by 1000 and 200, and
  // by all three.
  struct Case {
    int nodes;
    std::size_t found;
  };
  // The two ends are found at any step count. In a model of 100 nodes the three inner ones are met
  // too, 5 in all; with 1000 nodes the one at 0.001 falls between steps of 0.005, leaving 4; with
  // 10000 nodes the steps are 0.02 and 3 remain.
  for (const Case c : {Case{100, 5}, Case{1000, 4}, Case{10000, 3}}) {
    ProfileModel model({0, 1, 0.001, 0.005, 0.02}, c.nodes);
    RecordingGraph view(&model.fem);
    SetView(view);
    view.Map = GraphMap::Potential;
    view.MapMin = 1;
    view.MapMax = 2;
    view.DrawMap();
    // A sample that meets no node is drawn on the line at y = 0, and the potential is positive at
    // the five placed nodes, so points above the line count the nodes found.
    std::size_t offset = 0;
    const auto strips = view.VertexBlocksOf(GL_LINE_STRIP);
    ASSERT_EQ(strips.size(), 1U);
    for (const auto& vertex : strips[0])
      if (vertex[1] > 0) ++offset;
    EXPECT_EQ(offset, c.found) << c.nodes;
  }
}

TEST(MapPassProfile, NoMapOrAZeroRangeLaysTheCurveOnTheLineAndTheErrorMapDrawsNone) {
  for (const int map : {int(GraphMap::None), int(GraphMap::Potential)}) {
    ProfileModel model({0, 1});
    RecordingGraph view(&model.fem);
    SetView(view);
    view.Map = map;
    // The potentials are 1 and 2, yet a range of zero has no largest value to divide by: the
    // offset is expected to be exactly 0 and not infinite or undefined.
    view.MapMin = view.MapMax = 0;
    view.DrawMap();
    const auto strips = view.VertexBlocksOf(GL_LINE_STRIP);
    ASSERT_EQ(strips.size(), 1U);
    for (const auto& vertex : strips[0]) EXPECT_EQ(vertex[1], 0) << map;
  }
  ProfileModel model({0, 1});
  RecordingGraph view(&model.fem);
  SetView(view);
  view.Map = GraphMap::StructuralError;
  view.DrawMap();
  EXPECT_TRUE(view.VertexBlocksOf(GL_LINE_STRIP).empty());
  // The error map drops the curve alone: the markers of both nodes and the selection line stay.
  EXPECT_EQ(view.VertexBlocksOf(GL_LINE_LOOP).size(), 2U);
  EXPECT_EQ(Texts(view).size(), 1U);
}

TEST(MapPassProfile, TheDeformedShapeMovesTheLineAndTheCurve) {
  ProfileModel model({0, 1});
  model.fem.DeformScale = 2;
  // Both nodes move by the scale 2 times (0.5, 0.25), that is (1, 0.5), so the line runs from (1,
  // 0.5) to (2, 0.5).
  for (const auto& node : model.fem.Nodes) node->Displacements[1] = {0.5, 0.25};
  RecordingGraph view(&model.fem);
  SetView(view);
  view.Flags = GraphFlags::Deform;
  view.Map = GraphMap::DisplacementY;
  // The range is flat but not zero, so the value 0.25 over the largest one, 0.25, gives the full
  // offset of 0.12 x 10 = 1.2 above the displaced line.
  view.MapMin = view.MapMax = 0.25;
  view.DrawMap();
  const auto lines = view.VertexBlocksOf(GL_LINES);
  EXPECT_EQ(lines.at(0), (std::vector<std::vector<double>>{{1, 0.5}, {2, 0.5}}));
  const auto strip = view.VertexBlocksOf(GL_LINE_STRIP).at(0);
  EXPECT_NEAR(strip.front()[0], 1, 1e-12);
  EXPECT_NEAR(strip.front()[1], 0.5 + 1.2, 1e-12);
}

// ---- The map over the elements ----

class ElementListView : public RecordingGraph {
 public:
  using RecordingGraph::RecordingGraph;
  std::vector<int> Drawn;
  // Stores the index and draws nothing, so the recorded calls are those of the pass itself and the
  // order of the elements can be read from Drawn.
  void DrawElement(int index) override { Drawn.push_back(index); }
};

// The 4 by 2 rectangle with two divisions along and one across gives two elements. Without a map
// the pass makes no call, not even the view's push and pop.
TEST(MapPassElements, EveryDrawableElementFromTheLastToTheFirstAndNothingWithoutAMap) {
  const std::string text =
      "ÁREAS\r\n  1   RECTÁNGULO  0 0 4 2\r\n"
      "MALLADO_LÍNEAS\r\n  1 2\r\n  2 1\r\n  3 2\r\n  4 1\r\n"
      "MATERIALES\r\n  1   CONDUCTIVIDAD 50\r\n"
      "ELEMENTOS_ÁREAS\r\n  1   CAMPO  CUADRÁNGULO_LINEAL  1\r\n";
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, text), "");
  ASSERT_EQ(fem.Elements.size(), 2U);
  ElementListView view(&fem);
  SetView(view);
  view.DrawMap();
  EXPECT_TRUE(view.Calls.empty());
  EXPECT_TRUE(view.Drawn.empty());
  view.Map = GraphMap::Potential;
  view.DrawMap();
  EXPECT_EQ(view.Drawn, (std::vector<int>{1, 0}));
  EXPECT_EQ(view.Names(), (std::vector<std::string>{"PushView", "PopView"}));
  // The two elements are left out for different reasons, one for a density of 0.8 and the other
  // for being inactive, so an empty list shows that both conditions hold.
  fem.Elements[1]->Density = 0.8;
  fem.Elements[0]->Active = false;
  view.Drawn.clear();
  view.DrawMap();
  EXPECT_TRUE(view.Drawn.empty());
}

// ---- The legend ----

// A plane model with a point and the map range given.
struct LegendModel {
  Fem<double> fem{0};
  // Members are built in the order declared, so the model exists before the view receives its
  // address. The view refers to this very object: keep the two together.
  RecordingGraph view{&fem};
  LegendModel(int map, double low, double high, int flags = GraphFlags::Scale) {
    testing_support::AddPoint(fem, {0, 0});
    fem.ResultMaxima = {1, 1, 1};
    SetView(view);
    view.Map = map;
    view.Flags = flags;
    view.MapMin = low;
    view.MapMax = high;
  }
};

// The range is 8 wide and 0 lies 2 above its low end, a quarter of the way: x = 1 + 0.25 x 8 = 3.
// The bar stands 0.08 of the view's size above the bottom edge and is 0.03 of it high.
TEST(Legend, TheColourBarItsZeroLineAndItsNineLabels) {
  LegendModel model(GraphMap::NormalStressX, -2, 6);
  RecordingGraph& view = model.view;
  view.DrawLegend();
  const double y0 = 5 - 5 + 0.8, top = y0 + 0.3;
  // The zero line a quarter of the way along the bar of 8 units from x = 1.
  const auto lines = view.VertexBlocksOf(GL_LINES);
  ASSERT_EQ(lines.size(), 1U);
  ExpectVertices(lines[0], {{3, top, 0}, {3, y0, 0}}, "zero line");
  const auto strip = view.VertexBlocksOf(GL_QUAD_STRIP);
  ASSERT_EQ(strip.size(), 1U);
  // Two vertices, top and bottom, at each of 201 places: 200 steps along the bar. Vertex 200
  // therefore belongs to place 100, the middle.
  ASSERT_EQ(strip[0].size(), 402U);
  ExpectVertices({strip[0][0], strip[0][1]}, {{1, top, 0}, {1, y0, 0}}, "bar start");
  EXPECT_NEAR(strip[0][401][0], 9, 1e-12);
  // The zero line is made of vertices too, so the colours are gathered only between the Begin of
  // the quad strip and its End.
  const auto quadColours = [&] {
    std::vector<Colour> colours;
    bool open = false;
    for (const RecordedCall& call : view.Calls) {
      if (call.Name == "Begin") open = call.Values[0] == GL_QUAD_STRIP;
      if (call.Name == "End") open = false;
      if (open && call.Name == "Vertex") colours.push_back(call.Colour);
    }
    return colours;
  }();
  EXPECT_EQ(quadColours.front(), Blue);
  EXPECT_EQ(quadColours.back(), Red);
  EXPECT_EQ(quadColours[200], (Colour{0, 1, 0}));  // the middle of the range
  const auto labels = Labels(view);
  ASSERT_EQ(labels.size(), 11U);  // the zero, the nine values and the title
  EXPECT_EQ(labels[0].Text, "0");
  ExpectPlace(labels[0].At, LabelPlace("0", 3, top, -0.5, 0, 0.6), "zero label");
  const std::vector<std::string> values{"-2.0000e0", "-1.0000e0", "0.0000e0", "1.0000e0", "2.0000e0",
                                        "3.0000e0",  "4.0000e0",  "5.0000e0", "6.0000e0"};
  for (std::size_t j = 0; j < 9; ++j) {
    EXPECT_EQ(labels[1 + j].Text, values[j]);
    EXPECT_EQ(labels[1 + j].Colour, Black);
    // Even labels hang 1.4 character heights below the bar and odd ones 2.9, at y = 0.576 and
    // 0.336, so that neighbours one unit apart do not share a row. A nine-character text is 0.9
    // wide.
    ExpectPlace(labels[1 + j].At, LabelPlace(values[j], 1 + j, y0, -0.5, 0, j % 2 == 0 ? -1.4 : -2.9),
                "label " + std::to_string(j));
  }
  EXPECT_EQ(labels[10].Text, "Tensión normal X");
  ExpectPlace(labels[10].At, {5 - 4.85, 10 - 0.4, 0.2}, "title");
  EXPECT_EQ(view.Find("DeleteLists").at(0)->Values, (std::vector<double>{1000, 256}));
}

// With a stress scale of 1 the tolerance is 1e-9. A range whose ends are both within it has no
// zero line or zero label, which leaves the nine values and the title.
TEST(Legend, ANegligibleMapIsAllBlueWithZerosAndAFlatOneAllRed) {
  {
    LegendModel model(GraphMap::NormalStressX, -1e-10, 2e-10);
    model.view.DrawLegend();
    EXPECT_TRUE(model.view.VertexBlocksOf(GL_LINES).empty());
    const auto texts = Texts(model.view);
    ASSERT_EQ(texts.size(), 10U);
    for (std::size_t j = 0; j < 9; ++j) EXPECT_EQ(texts[j], "0.0000e0") << j;
    for (const RecordedCall* vertex : model.view.Find("Vertex")) EXPECT_EQ(vertex->Colour, Blue);
  }
  {
    LegendModel model(GraphMap::NormalStressX, 5, 5.004);
    model.view.DrawLegend();
    for (const RecordedCall* vertex : model.view.Find("Vertex")) EXPECT_EQ(vertex->Colour, Red);
  }
  {
    // The ends and the middle within the tolerance are written as 0.
    LegendModel model(GraphMap::NormalStressX, -4, 4 + 1e-12);
    model.view.DrawLegend();
    // The range contains 0, so text 0 is the zero label and the middle value is text 1 + 4. That
    // value is 5e-13, which without the tolerance would be written as 5.0000e-13.
    EXPECT_EQ(Texts(model.view).at(1 + 4), "0.0000e0");
  }
}

// The flag governs the bar, its labels and the rulers; the title is drawn without it, between one
// push and pop of the matrix.
TEST(Legend, WithoutTheScaleFlagOnlyTheTitle) {
  LegendModel model(GraphMap::Potential, 0, 1, 0);
  model.view.DrawLegend();
  EXPECT_EQ(Texts(model.view), (std::vector<std::string>{"Potencial"}));
  EXPECT_EQ(model.view.Count("Vertex"), 0);
  EXPECT_EQ(model.view.Names().front(), "PushMatrix");
  EXPECT_EQ(model.view.Names().back(), "PopMatrix");
}

TEST(Legend, RulersOfLengthsTheDeformedShapeAndTheDiagramsSideBySide) {
  struct Case {
    double height;
    int flags;
    bool points;
    std::vector<std::string> texts;   // the two labels of each ruler, then the title
    std::vector<double> starts;       // x of each ruler's first tick
    std::vector<double> lengths;      // each ruler's drawn length
    std::vector<Colour> colours;
  };
  const Colour magenta{1, 0, 1}, orange{1, 0.5, 0};
  const int scale = GraphFlags::Scale;
  // A ruler is a tenth of the view's size long and labelled with the quantity that length stands
  // for. In a view of size 10 it is 1 unit: 1 / 100 = 0.01 for the displacements, 1 / 2 = 0.5 for
  // axial forces, 1 / 0.01 = 100 for moments. A ruler that is not drawn leaves no gap: the next
  // one takes its place, 1.5 further on.
  const std::vector<Case> cases{
      {10, scale, true, {"0", "1"}, {0.6}, {1}, {Black}},
      {20, scale, true, {"0", "2"}, {0.6}, {2}, {Black}},
      {10, scale | GraphFlags::Deform, true, {"0", "1", "0", "0.01", "Deformada x 100"}, {0.6, 2.1}, {1, 1},
       {Black, DarkRed}},
      // No design points: the first ruler drawn starts at the left.
      {10, scale | GraphFlags::Deform, false, {"0", "0.01", "Deformada x 100"}, {0.6}, {1}, {DarkRed}},
      // Axial forces at 2 units a unit, no shear scale, moments at 0.01, von Mises at 1e-4.
      {10,
       scale | GraphFlags::Axil | GraphFlags::Shear | GraphFlags::Bend | GraphFlags::VonMises,
       true,
       {"0", "1", "0", "0.5", "0", "100", "0", "10000",
        "Esfuerzos axiales y cortantes, momentos flectores y tensiones equivalentes von Mises máximas"},
       {0.6, 2.1, 3.6, 5.1},
       {1, 1, 1, 1},
       {Black, magenta, Colour{0, 0, 1}, orange}},
  };
  for (const Case& c : cases) {
    LegendModel model(GraphMap::None, 0, 0, c.flags);
    if (!c.points) model.fem.Points.clear();
    SetView(model.view, 10, c.height);
    model.fem.DeformScale = 100;
    // The scales are those of the axial, shear, moment and von Mises diagrams. The zero for the
    // shear drops its ruler, but the title still names the shear forces, as it follows the flags.
    model.view.DiagramScales = {2, 0, 0.01, 1e-4};
    model.view.DrawLegend();
    const std::string what = "height " + std::to_string(c.height) + " flags " + std::to_string(c.flags);
    EXPECT_EQ(Texts(model.view), c.texts) << what;
    const auto rulers = model.view.VertexBlocksOf(GL_LINES);
    ASSERT_EQ(rulers.size(), c.starts.size()) << what;
    // The size is the height or three quarters of the width, whichever is larger, here at least
    // 7.5. Heights and tick lengths follow it, while the starts follow the width and stay at 0.6.
    const double size = std::max(c.height, 7.5), bottom = 5 - 0.5 * c.height;
    for (std::size_t r = 0; r < rulers.size(); ++r) {
      ASSERT_EQ(rulers[r].size(), 22U) << what;
      for (int j = 0; j <= 10; ++j) {
        const double x = c.starts[r] + j * c.lengths[r] / 10;
        // Ticks hang from 0.08 of the size: the end ticks reach down to 0.05, the middle one to
        // 0.06 and the others to 0.07, so the ends are the longest.
        const double reach = j == 0 || j == 10 ? 0.05 : j == 5 ? 0.06 : 0.07;
        ExpectVertices({rulers[r][2 * j], rulers[r][2 * j + 1]},
                       {{x, bottom + 0.08 * size, 0.001 * size}, {x, bottom + reach * size, 0.001 * size}},
                       what + " tick " + std::to_string(j));
      }
    }
    // Runs of one colour are reduced to one entry, which gives one per ruler because neighbouring
    // rulers differ in colour.
    std::vector<Colour> colours;
    for (const RecordedCall* tick : model.view.Find("Vertex"))
      if (colours.empty() || colours.back() != tick->Colour) colours.push_back(tick->Colour);
    EXPECT_EQ(colours, c.colours) << what;
  }
}

TEST(Legend, TitlesOfTheMapsTheDiagramsAndTheDeformedShape) {
  struct Case {
    int map;
    int flags;
    bool axisymmetric;
    std::string title;
  };
  // An axisymmetric model writes R for X and RZ for XY but keeps Z. The deformed shape is put in
  // brackets after the diagrams and is a title of its own without them. Code 16 adds no map title,
  // so the diagrams name it, and torsion beside axial forces gives no title at all.
  const Case cases[] = {
      {GraphMap::NormalStressX, 0, true, "Tensión normal R"},
      {GraphMap::TangentialStressXY, 0, true, "Tensión tangencial RZ"},
      {GraphMap::DisplacementZ, 0, true, "Desplazamiento Z"},
      {GraphMap::Gradient, 0, false, "Módulo gradiente potencial"},
      {GraphMap::StructuralError, 0, false, "Error estructural (%)"},
      {GraphMap::None, GraphFlags::Axil | GraphFlags::Bend | GraphFlags::Deform, false,
       "Esfuerzos axiales y momentos flectores  (deformada x 25)"},
      {GraphMap::None, GraphFlags::Deform, false, "Deformada x 25"},
      {GraphMap::None, GraphFlags::Shear | GraphFlags::VonMises, false,
       "Esfuerzos cortantes y tensiones equivalentes von Mises máximas"},
      {16, GraphFlags::Axil | GraphFlags::Shear | GraphFlags::Bend, false,
       "Esfuerzos axiales y cortantes, y momentos flectores"},
      {GraphMap::None, GraphFlags::Torsor | GraphFlags::Axil, false, ""},
      {GraphMap::None, 0, false, ""},
  };
  for (const Case& c : cases) {
    LegendModel model(c.map, 0, 1, c.flags);
    model.fem.DeformScale = 25;
    if (c.axisymmetric) talu::testing::AddPlainArea(model.fem, {}, ElementKindAxisymmetric);
    model.view.DrawLegend();
    const auto labels = Labels(model.view);
    if (c.title.empty()) {
      EXPECT_TRUE(labels.empty()) << c.map << " " << c.flags;
      continue;
    }
    ASSERT_EQ(labels.size(), 1U);
    EXPECT_EQ(labels[0].Text, c.title);
    EXPECT_EQ(labels[0].Colour, Black);
    ExpectPlace(labels[0].At, {0.15, 9.6, 0.2}, c.title);
  }
  LegendModel titled(GraphMap::Potential, 0, 1, 0);
  titled.fem.Title = "Placa";
  titled.view.DrawLegend();
  // The model's own title takes the first line at 9.6, which pushes the legend's down by 0.04 x
  // 10.
  ExpectPlace(Labels(titled.view).at(0).At, {0.15, 9.2, 0.2}, "below the model's title");
}

// Checks the legend against the map it belongs to: both are drawn from the same range, found by
// the view itself, and a vertex of the map must have the colour the bar shows at the same value.
TEST(Legend, TheMapOfALinearPotentialIsALinearRampOverTheLegend) {
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, LinearPotentialText), "");
  ASSERT_FALSE(Analyse(fem, false));
  fem.StateShown = 1;
  RecordingGraph view(&fem);
  view.Map = GraphMap::Potential;
  view.Flags = GraphFlags::Scale;
  view.SetProjection(800, 600);
  ASSERT_FALSE(view.ComputeExtents());
  view.Clear();
  view.DrawLegend();
  // The labels step by a tenth of the range, the bar's colour by its place along the legend.
  const auto texts = Texts(view);
  // Nine values and the title: the range from 20 to 100 does not contain 0, so there is no zero
  // label to skip. The eight steps between the labels are 10 each.
  ASSERT_EQ(texts.size(), 10U);
  for (int j = 0; j <= 8; ++j) {
    const double value = 20 + 10 * j;
    EXPECT_NEAR(std::stod(texts[static_cast<std::size_t>(j)]), value, 1e-9 * value) << j;
  }
  std::vector<Colour> bar;
  std::vector<double> along;
  bool open = false;
  for (const RecordedCall& call : view.Calls) {
    if (call.Name == "Begin") open = call.Values[0] == GL_QUAD_STRIP;
    if (call.Name == "End") open = false;
    if (open && call.Name == "Vertex") {
      bar.push_back(call.Colour);
      along.push_back(call.Values[0]);
    }
  }
  ASSERT_EQ(bar.size(), 402U);
  // The potential at the place x of the model is 20 + 20 x: its colour on the map is the bar's
  // colour where the legend reads that value.
  const double left = along.front(), right = along.back();
  view.Clear();
  view.DrawMap();
  for (const RecordedCall* vertex : view.Find("Vertex")) {
    const double x = vertex->Values.at(0);
    const double place = left + (right - left) * ((20 + 20 * x) - 20) / 80;
    const std::size_t i = static_cast<std::size_t>(std::lround((place - left) / (right - left) * 200));
    // The bar's colours are known at its 201 places, so map vertices that fall between two of them
    // are passed over. At x = 1 the value is 40, a quarter of the range, which is place 50 and
    // entry 100 of the bar.
    if (std::abs((place - left) / (right - left) * 200 - static_cast<double>(i)) > 1e-6) continue;
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(vertex->Colour[k], bar[2 * i][k], 1e-6) << "x = " << x;
  }
}

}  // namespace
