// The scene dispatcher's passes and their order, the pick pass and the node pick.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "RecordingGraph.h"
#include "ViewModels.h"
#include "elements/Element.h"
#include "geometry/Node.h"
#include "geometry/Point.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing_support::RecordingGraph;

namespace {

// Records each pass as it runs, with the text scale in force for the label passes.
class PassRecorder : public RecordingGraph {
 public:
  using RecordingGraph::RecordingGraph;
  // Names of the passes in the order they ran. The tests compare the whole vector, so a pass that
  // is added, dropped or moved in the dispatcher shows up as a difference.
  std::vector<std::string> Passes;

  void Pass(const std::string& name) { Passes.push_back(name); }
  // The suffix holds the state of UseTextScale at the moment of the call: "Numbering+" ran with it
  // set, "Logo-" with it cleared. The flag changes during a frame, so reading it afterwards would
  // not tell.
  void PassScaled(const std::string& name) { Passes.push_back(name + (UseTextScale ? "+" : "-")); }

  // The overrides from here to DrawElement only record their name and draw nothing, so the tests
  // see the dispatcher's choices without needing a complete model.
  void DrawPickedElement() override { Pass("PickedElement"); }
  void DrawAxes() override { Pass("Axes"); }
  void DrawCouplings() override { Pass("Couplings"); }
  void DrawSupportsStates() override { Pass("SupportsStates"); }
  void DrawLoadsPointsStates() override { Pass("LoadsPointsStates"); }
  void DrawLoadsLinesStates() override { Pass("LoadsLinesStates"); }
  void DrawLoadsAreasStates() override { Pass("LoadsAreasStates"); }
  void DrawLoadsVolumesStates() override { Pass("LoadsVolumesStates"); }
  void DrawGravityStates() override { Pass("GravityStates"); }
  void DrawLoadsNodesStates() override { Pass("LoadsNodesStates"); }
  void DrawReactionsStates() override { Pass("ReactionsStates"); }
  void DrawPoints() override { Pass("Points"); }
  void DrawLines() override { Pass("Lines"); }
  void DrawAreas() override { Pass("Areas"); }
  void DrawDeformed() override { Pass("Deformed"); }
  void DrawOutlines() override { Pass("Outlines"); }
  void DrawShadedFaces() override { Pass("ShadedFaces"); }
  void DrawDiagrams() override { Pass("Diagrams"); }
  void DrawTitle(bool withState) override { PassScaled(withState ? "Title(true)" : "Title(false)"); }
  void DrawLogo() override { PassScaled("Logo"); }
  void DrawLegend() override { PassScaled("Legend"); }
  void DrawMap() override { PassScaled("Map"); }
  void DrawNumbering() override { PassScaled("Numbering"); }
  void DrawStiffnessMatrix() override { PassScaled("StiffnessMatrix"); }
  void DrawSectionStresses() override { PassScaled("SectionStresses"); }
  void DrawNode(int index) override { Pass("Node " + std::to_string(index)); }
  void DrawElement(int index) override { Pass("Element " + std::to_string(index)); }
  // Unlike the passes above, this one still runs the base computation and returns its result, so
  // the rest of the frame gets real extents.
  bool ComputeExtents() override {
    Pass("Extents");
    return RecordingGraph::ComputeExtents();
  }
};

// Each row sets the two view flags and expects one list of passes. The last row sets both flags
// and expects the matrix list: the assembly view goes before the section view.
TEST(GraphScene, PassesOfEachViewInTheirOrder) {
  const std::vector<std::string> model = {
      "Extents", "PickedElement", "Axes", "Couplings", "SupportsStates", "LoadsPointsStates", "LoadsLinesStates",
      "LoadsAreasStates", "LoadsVolumesStates", "GravityStates", "LoadsNodesStates", "ReactionsStates", "Points",
      "Lines", "Areas", "Deformed", "Outlines", "ShadedFaces", "Diagrams", "Title(true)-", "Logo-", "Legend-", "Map-",
      "Numbering+"};
  const std::vector<std::string> matrix = {"Extents", "StiffnessMatrix+", "Title(true)-", "Logo-"};
  const std::vector<std::string> section = {"Extents", "SectionStresses-", "Title(true)-", "Logo-"};
  const struct {
    char assembly, section;
    // A reference to one of the three vectors above, which must therefore outlive the table.
    const std::vector<std::string>& passes;
  } cases[] = {{0, 0, model}, {1, 0, matrix}, {0, 1, section}, {1, 1, matrix}};
  for (const auto& c : cases) {
    Fem<double> fem(0);
    fem.ShowAssembly = c.assembly;
    fem.ShowSection = c.section;
    PassRecorder view(&fem);
    view.Render(false, true);
    EXPECT_EQ(view.Passes, c.passes);
    // The title and the logo run with the text scale off in every row, so this checks that the
    // frame leaves it on again for whatever is drawn next.
    EXPECT_TRUE(view.UseTextScale);
    EXPECT_EQ(view.Count("PushMatrix"), view.Count("PopMatrix"));
  }
}

// Without a model the frame stops after the extents, yet it must still pop every matrix it pushed.
TEST(GraphScene, NoModelLeavesThePanelClear) {
  PassRecorder view(nullptr);
  view.Render(false, true);
  EXPECT_EQ(view.Passes, std::vector<std::string>{"Extents"});
  EXPECT_EQ(view.Count("PushMatrix"), view.Count("PopMatrix"));
}

TEST(GraphScene, EnvelopeShownClearsTheDeformedShape) {
  Fem<double> fem(0);
  fem.LoadStateCount = 3;
  fem.EnvelopeStates = {{3, 1, 2}};
  PassRecorder view(&fem);
  view.Flags = GraphFlags::Deform | GraphFlags::Supports;
  // State 2 is an ordinary state here and keeps the Deform flag; state 3, the first number of the
  // envelope entry, removes it. The three renders share one view and depend on their order,
  // because Render changes the view's own Flags.
  fem.StateShown = 2;
  view.Render(false, true);
  EXPECT_EQ(view.Flags, GraphFlags::Deform | GraphFlags::Supports);
  fem.StateShown = 3;
  view.Render(false, true);
  EXPECT_EQ(view.Flags, GraphFlags::Supports);
  fem.StateShown = 1;
  view.Render(false, true);
  EXPECT_EQ(view.Flags, GraphFlags::Supports);  // stays cleared
}

TEST(GraphScene, PickPassNamesActiveNodesThenActiveElementsFromTheLast) {
  Fem<double> fem(0);
  ASSERT_EQ(testing_support::ReadModel(fem, testing_support::CantileverText(3), true), "");
  ASSERT_EQ(fem.Nodes.size(), 4u);
  ASSERT_EQ(fem.Elements.size(), 3u);
  // One node and one element are switched off in the middle and at the start, so that a name
  // counted over active items only would differ from one taken from the index.
  fem.Nodes[1]->Active = false;
  fem.Elements[0]->Active = false;
  PassRecorder view(&fem);
  // With the first argument true, Render makes the pick pass: the recorded passes are single nodes
  // and elements, with no axes, title or other scene pass.
  view.Render(true, false);
  EXPECT_EQ(view.Passes, (std::vector<std::string>{"Node 3", "Node 2", "Node 0", "Element 2", "Element 1"}));
  std::vector<double> names;
  for (const auto* call : view.Find("LoadName")) names.push_back(call->Values.at(0));
  // Nodes are named by their index and elements by the node count plus theirs. The count is of all
  // 4 nodes, the inactive one included, so elements 2 and 1 load the names 6 and 5.
  EXPECT_EQ(names, (std::vector<double>{3, 2, 0, 4 + 2, 4 + 1}));
  const std::vector<std::string> calls = view.Names();
  const std::vector<std::string> frame = {"Render", "PushMatrix", "PushMatrix", "InitNames", "PushName", "PushView"};
  // Guards the reads below, which take the first six calls and the third from the end.
  ASSERT_GE(calls.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 6), frame);
  EXPECT_EQ(calls.at(calls.size() - 3), "PopView");
  EXPECT_EQ(view.Count("PushMatrix"), view.Count("PopMatrix"));
}

TEST(GraphScene, PickPassLeavesOutElementsTooThinToDraw) {
  Fem<double> fem(0);
  ASSERT_EQ(testing_support::ReadModel(fem, testing_support::CantileverText(2), true), "");
  // A density of 0.5 is enough to keep element 1 out of the pick pass though it is still active;
  // the nodes are all named as before.
  fem.Elements[1]->Density = 0.5;
  PassRecorder view(&fem);
  view.Render(true, false);
  EXPECT_EQ(view.Passes, (std::vector<std::string>{"Node 2", "Node 1", "Node 0", "Element 0"}));
}

// Three nodes at the points of a model, node 3 of none.
class NodePick : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int k = 0; k < 4; ++k) {
      fem.Nodes.push_back(std::make_unique<Node<double>>(2, 2, 0, 1, 0));
      fem.Nodes.back()->Index = k;
    }
    // Only node 1 belongs to a geometry point. The point holds a plain pointer, while the model's
    // Nodes keep the ownership.
    testing_support::AddPoint(fem, {0, 0})->Node = fem.Nodes[1].get();
  }
  // Declared before the view, which is built with its address and destroyed first.
  Fem<double> fem{0};
  RecordingGraph view{&fem};
};

// The scripts are nested as real picks are: a larger square hits all that a smaller one does.
TEST_F(NodePick, SmallestApertureThatHitsANodeDecides) {
  // The script maps an aperture to the names hit there, and an aperture without an entry hits
  // nothing. Here 1 misses, 16 hits, 2 misses and 3 gives node 2, so 5 is never tried.
  view.PickScript = {{3, {2}}, {5, {3, 2, 1}}, {16, {3, 2, 1}}};
  EXPECT_EQ(view.PickNode(10, 20), 2);
  // After a miss at 1 pixel the widest square shows that some node is near.
  EXPECT_EQ(view.PickApertures, (std::vector<int>{1, 16, 2, 3}));
  EXPECT_EQ(view.Find("Pick").front()->Values, (std::vector<double>{10, 20, 1}));
}

TEST_F(NodePick, NodeOfAGeometryPointWinsAmongThoseHitTogether) {
  // Node 3 comes first among the hits, but node 1 has a geometry point and is chosen.
  view.PickScript = {{2, {3, 1, 0}}, {16, {3, 1, 0}}};
  EXPECT_EQ(view.PickNode(0, 0), 1);
  view.PickScript = {{2, {3, 0}}, {16, {3, 0}}};
  EXPECT_EQ(view.PickNode(0, 0), 3);  // the first drawn
}

TEST_F(NodePick, ElementsAloneGiveNoNode) {
  // Names from the node count up are elements.
  view.PickScript = {{1, {4, 5}}, {16, {6, 4, 5}}};
  // With four nodes, the names 4, 5 and 6 are elements 0, 1 and 2. The widest square holds no node
  // either, so the search ends after two picks.
  EXPECT_EQ(view.PickNode(0, 0), -1);
  EXPECT_EQ(view.PickApertures, (std::vector<int>{1, 16}));
  // Element names listed ahead of a node do not hide it: 5 is passed over and 2 is returned.
  view.PickScript = {{4, {5, 2, 4}}, {16, {5, 2, 4, 6}}};
  EXPECT_EQ(view.PickNode(0, 0), 2);
  view.PickScript.clear();
  RecordingGraph empty(nullptr);
  EXPECT_EQ(empty.PickNode(0, 0), -1);
}

TEST_F(NodePick, AWidestPickThatOverflowsProvesNothingAndEveryApertureIsTried) {
  // Names as the linear search from 1 to 16 pixels finds them, each aperture once.
  const struct {
    std::map<int, std::vector<int>> script;
    // Apertures whose pick reports an overflow. In the first case 16 overflows, so the search goes
    // on from 2 and finds node 2 at 7; in the second nothing hits up to 15 and the answer is -1.
    std::set<int> overflows;
    int node;
    // In the third case only 16 hits: 2 to 15 all miss, and the answer comes from the pick already
    // made at 16, which is not repeated. In the last, the hit at 1 pixel ends the search before
    // the widest square is tried.
    std::vector<int> apertures;
  } cases[] = {
      {{{7, {2}}}, {16}, 2, {1, 16, 2, 3, 4, 5, 6, 7}},
      {{}, {16}, -1, {1, 16, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {{{16, {3}}}, {}, 3, {1, 16, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {{{1, {0}}}, {16}, 0, {1}},
  };
  for (const auto& c : cases) {
    // A new view for each case, so that PickApertures starts empty.
    RecordingGraph picked(&fem);
    picked.PickScript = c.script;
    picked.PickOverflows = c.overflows;
    EXPECT_EQ(picked.PickNode(0, 0), c.node);
    EXPECT_EQ(picked.PickApertures, c.apertures) << c.node;
  }
}

TEST(GraphPrimitives, RecordingViewDrawsAsTheRealOne) {
  RecordingGraph view(nullptr);
  view.Color(0.5, 0, 0);
  view.Begin(GL_LINES);
  view.Vertex(std::vector<double>{1, 2});
  view.Vertex(std::vector<double>{1, 2, 3, 4});
  view.End();
  const auto vertices = view.Find("Vertex");
  ASSERT_EQ(vertices.size(), 2u);
  EXPECT_EQ(vertices[0]->Values, (std::vector<double>{1, 2}));
  // Of four components only the first three reach the record; a single component throws, as
  // checked at the end.
  EXPECT_EQ(vertices[1]->Values, (std::vector<double>{1, 2, 3}));
  // Two vertices of one colour give one entry here, while Blocks pairs the mode with the number of
  // vertices.
  EXPECT_EQ(view.VertexColours(), (std::vector<std::array<double, 3>>{{0.5, 0, 0}}));
  EXPECT_EQ(view.Blocks(), (std::vector<std::pair<GLenum, int>>{{GL_LINES, 2}}));
  EXPECT_THROW(view.Vertex(std::vector<double>{1}), std::out_of_range);
}

TEST(GraphPrimitives, TessellatedSquareArrivesAsTrianglesOfTheVertexData) {
  RecordingGraph view(nullptr);
  GLUtesselator* tess = view.NewTess();
  view.TessCallback(tess, nullptr);
  // The locations are the square's corners; the data the vertices drawn (here the same, doubled).
  double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  double drawn[4][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  view.TessBeginPolygon(tess, nullptr);
  view.TessBeginContour(tess);
  // The last argument is what the tessellator hands back for the vertex. GLU receives pointers, so
  // both arrays must stay alive and unchanged until the polygon has ended.
  for (int k = 0; k < 4; ++k) view.TessVertex(tess, corners[k], drawn[k]);
  view.TessEndContour(tess);
  view.TessEndPolygon(tess);
  view.DeleteTess(tess);
  int triangles = 0;
  // The tessellator may choose separate triangles or a fan or strip: six vertices of GL_TRIANGLES
  // make 6 / 3 = 2, a fan of four makes 4 - 2 = 2.
  for (const auto& [mode, count] : view.Blocks()) triangles += mode == GL_TRIANGLES ? count / 3 : count - 2;
  EXPECT_EQ(triangles, 2);
  // A coordinate of 1 would mean that the corner's location had been drawn in place of its vertex
  // data.
  for (const auto* vertex : view.Find("Vertex"))
    for (const double value : vertex->Values) EXPECT_TRUE(value == 0 || value == 2);
}

}  // namespace
