// The shaded faces through the recording view: the guards, the bars' colours and widths, the
// face tables of area and volume elements with their thresholds and centre choices, the face
// normals, and the deflected bar axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "RecordingGraph.h"
#include "ViewModels.h"
#include "elements/Element.h"
#include "elements/ElementFiniteElasticityPlanestress.h"
#include "elements/ElementFiniteElasticitySolid.h"
#include "elements/ElementFiniteField.h"
#include "geometry/AreaFree.h"
#include "geometry/Node.h"
#include "graphics/GraphFemMaps.h"
#include "graphics/GraphFlags.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing_support::AddPoint;
using talu::testing_support::CantileverText;
using talu::testing_support::PlateText;
using talu::testing_support::ReadModel;
using talu::testing_support::RecordedCall;
using talu::testing_support::RecordingGraph;

namespace {

using Colour = std::array<double, 3>;
constexpr Colour Grey{0.7, 0.7, 0.7}, Black{0, 0, 0}, DarkRed{0.5, 0, 0};
using Order = std::vector<std::vector<int>>;

// A model built by hand: one point fixes its dimension; node i stands at x = i, so that a vertex's
// x names the node; two load states, state 1 shown.
struct HandModel {
  Fem<double> fem{0};
  int dimension;

  explicit HandModel(int dim) : dimension(dim) {
    AddPoint(fem, std::vector<double>(static_cast<std::size_t>(dim), 0.0));
    fem.LoadStateCount = 2;
    fem.StateShown = 1;
  }
  Node<double>& AddNode(int dofs) {
    auto node = std::make_unique<Node<double>>(dimension, dofs, 0, 2, 0);
    node->Coordinates[0] = static_cast<double>(fem.Nodes.size());
    fem.Nodes.push_back(std::move(node));
    return *fem.Nodes.back();
  }
  // An element of `count` fresh nodes.
  ElementFinite<double>& AddElement(int count, int kind) {
    std::unique_ptr<ElementFinite<double>> e;
    if (kind == ElementKindField)
      e = std::make_unique<ElementFiniteField<double>>(count, 2, 1, dimension, 2, 0, nullptr);
    else if (kind == ElementKindSolid)
      e = std::make_unique<ElementFiniteElasticitySolid<double>>(count, 3, 3, 6, 2, 0, nullptr);
    else
      e = std::make_unique<ElementFiniteElasticityPlanestress<double>>(count, 2, 2, 3, 2, 1, nullptr);
    const int dofs = kind == ElementKindField ? 1 : dimension;
    for (int k = 0; k < count; ++k) e->Nodes[static_cast<std::size_t>(k)] = &AddNode(dofs);
    e->Kind = kind;
    auto& element = *e;
    fem.Elements.push_back(std::move(e));
    return element;
  }
  // Inactive elements up to `total`: they count for the thresholds only.
  void PadTo(std::size_t total) {
    while (fem.Elements.size() < total) {
      auto e = std::make_unique<ElementFiniteElasticityPlanestress<double>>(3, 2, 2, 3, 2, 1, nullptr);
      e->Active = false;
      fem.Elements.push_back(std::move(e));
    }
  }
  // The model gets a plane-stress area, so that it has continuum elements.
  void AddPlaneArea() {
    auto area = std::make_unique<AreaFree<double>>(false);
    area->ElementKind = ElementKindPlaneStress;
    fem.Areas.push_back(std::move(area));
  }
};

// Records the passes it runs around the faces.
struct View : RecordingGraph {
  explicit View(talu::Fem<double>* model) : RecordingGraph(model) {
    ViewWidth = 4;
    ViewHeight = 2;
  }
  void DrawSections() override { Record("DrawSections"); }
  void DrawDeformedBarMarkers() override { Record("DrawDeformedBarMarkers"); }

  // The x of each vertex of each block of the mode: the node numbers of the hand models.
  Order NodeOrder(GLenum mode) const {
    Order order;
    for (const auto& block : BlocksOf(mode)) {
      order.emplace_back();
      for (const RecordedCall* call : block) order.back().push_back(static_cast<int>(std::lround(call->Values.at(0))));
    }
    return order;
  }
  // Per line strip, the colour of its vertices and their count.
  std::vector<std::pair<Colour, int>> Strips() const {
    std::vector<std::pair<Colour, int>> strips;
    bool inside = false;
    for (const RecordedCall& call : Calls) {
      if (call.Name == "Begin") {
        inside = static_cast<GLenum>(call.Values.at(0)) == GL_LINE_STRIP;
        if (inside) strips.emplace_back(call.Colour, 0);
      } else if (call.Name == "End") {
        inside = false;
      } else if (call.Name == "Vertex" && inside) {
        ++strips.back().second;
      }
    }
    return strips;
  }
  std::vector<double> Widths() const {
    std::vector<double> widths;
    for (const RecordedCall* call : Find("LineWidth")) widths.push_back(call->Values.at(0));
    return widths;
  }
  std::vector<std::string> Passes() const {
    std::vector<std::string> passes;
    for (const RecordedCall& call : Calls)
      if (call.Name == "DrawSections" || call.Name == "DrawDeformedBarMarkers" || call.Name == "PushView" ||
          call.Name == "PopView" || call.Name == "Begin")
        if (passes.empty() || passes.back() != call.Name) passes.push_back(call.Name);
    return passes;
  }
};

// The plane cantilever of ViewModels in `divisions` frame bars, analysed.
struct Cantilever {
  Fem<double> fem{0};
  explicit Cantilever(int divisions) { EXPECT_EQ(ReadModel(fem, CantileverText(divisions), true), ""); }
};

TEST(GraphFaces, GuardsDrawNothingForContinuaWithoutMeshOrDeformedShapeAndForWireAreas) {
  struct Case {
    const char* name;
    bool wire;
    int flags;
    int map;
  };
  const Case cases[] = {
      {"flags off", false, 0, GraphMap::None},
      {"supports only", false, GraphFlags::Supports | GraphFlags::Sections, GraphMap::None},
      {"mesh under a map", false, GraphFlags::Fem, GraphMap::DisplacementX},
      {"deformed under a map", false, GraphFlags::Deform, GraphMap::DisplacementX},
      {"wire model, no bars", true, GraphFlags::Fem, GraphMap::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandModel model(2);
    model.AddPlaneArea();
    model.AddElement(3, ElementKindPlaneStress);
    model.fem.WireModel = c.wire;
    View view(&model.fem);
    view.Flags = c.flags;
    view.Map = c.map;
    view.DrawShadedFaces();
    // Not even the sections pass runs.
    EXPECT_TRUE(view.Calls.empty());
  }
  // Either the mesh or the deformed shape lets the triangle through.
  for (const int flags : {int(GraphFlags::Fem), int(GraphFlags::Deform)}) {
    HandModel model(2);
    model.AddPlaneArea();
    model.AddElement(3, ElementKindPlaneStress);
    View view(&model.fem);
    view.Flags = flags;
    view.DrawShadedFaces();
    EXPECT_EQ(view.NodeOrder(GL_TRIANGLES), (Order{{0, 1, 2}}));
    EXPECT_EQ(view.VertexColours(), (std::vector<Colour>{Grey}));
  }
}

TEST(GraphFaces, BarsAreBlackUndeformedAndDarkRedDeformedByTheFlagsAndTheContinua) {
  struct Case {
    const char* name;
    bool continuum;
    int flags;
    std::vector<Colour> strips;  // per bar
  };
  const std::vector<Case> cases{
      {"frame, flags off", false, 0, {Black}},
      {"frame, deformed", false, GraphFlags::Deform, {Black, DarkRed}},
      {"mixed, mesh", true, GraphFlags::Fem, {Black}},
      {"mixed, deformed", true, GraphFlags::Deform, {DarkRed}},
      {"mixed, mesh and deformed", true, GraphFlags::Fem | GraphFlags::Deform, {Black, DarkRed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cantilever model(2);
    if (c.continuum) {
      auto area = std::make_unique<AreaFree<double>>(false);
      area->ElementKind = ElementKindPlaneStress;
      model.fem.Areas.push_back(std::move(area));
    }
    View view(&model.fem);
    view.Flags = c.flags;
    view.DrawShadedFaces();
    const auto strips = view.Strips();
    ASSERT_EQ(strips.size(), 2 * c.strips.size());
    for (std::size_t s = 0; s < strips.size(); ++s) EXPECT_EQ(strips[s].first, c.strips[s % c.strips.size()]);
    // The colour goes back to grey after each bar.
    EXPECT_EQ(view.CurrentColour, Grey);
  }
}

TEST(GraphFaces, BarWidthIsFourOnAnElasticMediumTwoOtherwiseAndOneAfterEachBlackBar) {
  Cantilever model(2);
  model.fem.Elements[1]->Kind = ElementKindRigidEnvironment;
  View view(&model.fem);
  view.Flags = GraphFlags::Deform;
  view.DrawShadedFaces();
  EXPECT_EQ(view.Widths(), (std::vector<double>{2, 1, 4, 1}));
  // The deformed strip is drawn at the width then current: after the reset.
  std::vector<double> widthAtStrip;
  double width = -1;
  for (const RecordedCall& call : view.Calls) {
    if (call.Name == "LineWidth") width = call.Values[0];
    if (call.Name == "Begin") widthAtStrip.push_back(width);
  }
  EXPECT_EQ(widthAtStrip, (std::vector<double>{2, 1, 4, 1}));
}

TEST(GraphFaces, BarsOfOneWidthInARowSetItOnceAndEachStripKeepsItsWidth) {
  Cantilever model(3);
  model.fem.Elements[2]->Kind = ElementKindRigidEnvironment;
  struct Case {
    int flags;
    std::vector<double> widths, widthAtStrip;
  };
  const Case cases[] = {{0, {2, 4, 1}, {2, 2, 4}}, {GraphFlags::Deform, {2, 1, 2, 1, 4, 1}, {2, 1, 2, 1, 4, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    View view(&model.fem);
    view.Flags = c.flags;
    view.DrawShadedFaces();
    EXPECT_EQ(view.Widths(), c.widths);
    std::vector<double> widthAtStrip;
    double width = 1;
    for (const RecordedCall& call : view.Calls) {
      if (call.Name == "LineWidth") width = call.Values[0];
      if (call.Name == "Begin") widthAtStrip.push_back(width);
    }
    EXPECT_EQ(widthAtStrip, c.widthAtStrip);
  }
}

TEST(GraphFaces, AboveFiveThousandElementsEachRunOfBarsDrawsItsDeformedAxesAfterItsUndeformedOnes) {
  // Each width change splits the driver's batch: a run of bars changes it twice. A face ends the
  // run, and keeps its place among the bars. The count is of every entry, as the other thresholds
  // count.
  constexpr std::size_t bars = 4;
  const struct {
    std::size_t entries;
    std::string order;  // B undeformed axis, R deformed axis, F face
    std::vector<double> widths;
  } cases[] = {{5000, "BRBRFBRBR", {2, 1, 2, 1, 2, 1, 2, 1}}, {5001, "BBRRFBBRR", {2, 1, 2, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entries);
    Cantilever model(static_cast<int>(bars));
    model.fem.DeformScale = 100;
    // A triangle on the first three nodes, between the second and the third bar.
    auto triangle = std::make_unique<ElementFiniteElasticityPlanestress<double>>(3, 2, 2, 3, 2, 1, nullptr);
    for (std::size_t k = 0; k < 3; ++k) triangle->Nodes[k] = model.fem.Nodes[k].get();
    model.fem.Elements.insert(model.fem.Elements.begin() + 2, std::move(triangle));
    while (model.fem.Elements.size() < c.entries) {
      model.fem.Elements.push_back(std::make_unique<ElementFiniteElasticityPlanestress<double>>(3, 2, 2, 3, 2, 1, nullptr));
      model.fem.Elements.back()->Active = false;
    }
    View view(&model.fem);
    view.Flags = GraphFlags::Fem | GraphFlags::Deform;
    view.DrawShadedFaces();
    std::string order;
    for (const RecordedCall& call : view.Calls)
      if (call.Name == "Begin")
        order += static_cast<GLenum>(call.Values.at(0)) != GL_LINE_STRIP ? 'F' : call.Colour == DarkRed ? 'R' : 'B';
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(view.Widths(), c.widths);
    EXPECT_EQ(view.CurrentColour, Grey);
    // The deformed axes, in the bars' order (elements 0, 1, 3 and 4 around the triangle), are the
    // ones each bar draws on its own, deflected.
    std::string strips = order;
    std::erase(strips, 'F');
    const auto drawn = view.VertexBlocksOf(GL_LINE_STRIP);
    ASSERT_EQ(drawn.size(), strips.size());
    const int elements[] = {0, 1, 3, 4};
    std::size_t bar = 0;
    for (std::size_t strip = 0; strip < strips.size(); ++strip) {
      if (strips[strip] != 'R') continue;
      View alone(&model.fem);
      alone.Flags = GraphFlags::Deform;
      alone.Begin(GL_LINE_STRIP);
      alone.DrawMapLine(elements[bar], false, true);
      alone.End();
      const auto axis = alone.VertexBlocksOf(GL_LINE_STRIP).at(0);
      EXPECT_LT(axis.back().at(1), 0);
      EXPECT_EQ(drawn[strip], axis) << elements[bar];
      ++bar;
    }
    EXPECT_EQ(bar, bars);
  }
}

TEST(GraphFaces, SectionsComeFirstAndTheBarMarkersLastInsideTheViewRotation) {
  Cantilever frame(1);
  View view(&frame.fem);
  view.Flags = GraphFlags::Deform;
  view.DrawShadedFaces();
  EXPECT_EQ(view.Passes(),
            (std::vector<std::string>{"DrawSections", "PushView", "Begin", "DrawDeformedBarMarkers", "PopView"}));
  // Without the deformed shape, or in a truss of link bars, no markers.
  view.Clear();
  view.Flags = 0;
  view.DrawShadedFaces();
  EXPECT_EQ(view.Count("DrawDeformedBarMarkers"), 0);
  for (auto& line : frame.fem.Lines) line->ElementKind = ElementKindLink;
  view.Clear();
  view.Flags = GraphFlags::Deform;
  view.DrawShadedFaces();
  EXPECT_EQ(view.Count("DrawDeformedBarMarkers"), 0);
  EXPECT_EQ(view.Count("PushView"), view.Count("PopView"));
}

TEST(GraphFaces, DeformedBarFollowsTheCantileverDeflection) {
  // Tip load P = 10 on L = 3 with EI = 2e4: v(x) = P x^2 (3L - x) / 6EI.
  Cantilever model(1);
  model.fem.DeformScale = 100;
  View view(&model.fem);
  view.Flags = GraphFlags::Deform;
  // S = 60: 200 x 3 / 60 = 10 steps.
  view.ViewWidth = 80;
  view.ViewHeight = 60;
  view.Begin(GL_LINE_STRIP);
  view.DrawMapLine(0, false, true);
  view.End();
  const auto vertices = view.Find("Vertex");
  ASSERT_EQ(vertices.size(), 11u);
  const auto deflection = [](double x) { return 10 * x * x * (9 - x) / (6 * 2e4); };
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const double x = 0.3 * static_cast<double>(i);
    ASSERT_EQ(vertices[i]->Values.size(), 2u);  // a plane model
    EXPECT_NEAR(vertices[i]->Values[0], x, 1e-9);
    EXPECT_NEAR(vertices[i]->Values[1], -100 * deflection(x), 1e-9);
  }
  // Without the flag, or undeformed, the two ends.
  view.Clear();
  view.DrawMapLine(0, false, false);
  EXPECT_EQ(view.Count("Vertex"), 2);
  view.Clear();
  view.Flags = 0;
  view.DrawMapLine(0, false, true);
  EXPECT_EQ(view.Count("Vertex"), 2);
}

TEST(GraphFaces, DeformedBarStepsAreClampedForAnyViewSize) {
  Cantilever model(1);
  model.fem.DeformScale = 1;
  struct Case {
    double width, height;
    int vertices;
  };
  // L = 3; S = max(H, 0.75 W); n = clamp(200 L / S, 1, 200), so a view of no size takes the most
  // steps and a size that is not a number or negative the fewest.
  const Case cases[] = {{0, 0, 201}, {4, 2, 201}, {80, 60, 11}, {1e9, 1e9, 2}, {NAN, NAN, 2}, {-4, -2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    View view(&model.fem);
    view.Flags = GraphFlags::Deform;
    view.ViewWidth = c.width;
    view.ViewHeight = c.height;
    view.DrawMapLine(0, false, true);
    EXPECT_EQ(view.Count("Vertex"), c.vertices);
  }
}

TEST(GraphFaces, ColouredBarTakesTheLowerEndOfTheMapScale) {
  Cantilever model(1);
  View view(&model.fem);
  view.MapMin = 5;
  view.MapMax = 5;
  view.DrawMapLine(0, true, false);
  EXPECT_EQ(view.VertexColours(), (std::vector<Colour>{{1, 0, 0}}));
  view.Clear();
  view.MapMin = -1;
  view.DrawMapLine(0, true, false);
  EXPECT_EQ(view.VertexColours(), (std::vector<Colour>{{0, 0, 1}}));
}

TEST(GraphFaces, AreaElementsByTheirTablesUpToAThousandElementsAndByTheirCornersAbove) {
  struct Case {
    int nodes;
    std::size_t total;
    GLenum mode;
    Order order;
  };
  const std::vector<Case> cases{
      {3, 1, GL_TRIANGLES, {{0, 1, 2}}},
      {3, 1001, GL_TRIANGLES, {{0, 1, 2}}},
      {4, 1001, GL_QUADS, {{0, 1, 2, 3}}},
      {6, 1000, GL_TRIANGLES, {{0, 3, 5, 1, 4, 3, 2, 5, 4, 3, 4, 5}}},
      {6, 1001, GL_TRIANGLES, {{0, 1, 2}}},
      {8, 1000, GL_TRIANGLES, {{0, 4, 7, 1, 5, 4, 2, 6, 5, 3, 7, 6}}},
      {8, 1001, GL_QUADS, {{0, 1, 2, 3}}},
      {10, 1000, GL_QUADS, {{0, 3, 9, 8, 3, 6, 4, 9, 8, 9, 7, 5}}},
      {10, 1000, GL_TRIANGLES, {{6, 1, 4, 9, 4, 7, 5, 7, 2}}},
      {10, 1001, GL_TRIANGLES, {{0, 1, 2}}},
      {12, 1000, GL_TRIANGLES, {{0, 4, 11, 1, 5, 8, 2, 6, 9, 3, 7, 10}}},
      {12, 1001, GL_QUADS, {{0, 1, 2, 3}}},
      {5, 1000, GL_QUADS, {}},
      {5, 1001, GL_QUADS, {{0, 1, 2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nodes) + " nodes, " + std::to_string(c.total) + " elements");
    HandModel model(2);
    model.AddElement(c.nodes, ElementKindPlaneStress);
    model.PadTo(c.total);
    View view(&model.fem);
    view.Flags = GraphFlags::Fem;
    view.DrawShadedFaces();
    EXPECT_EQ(view.NodeOrder(c.mode), c.order);
    // No normal of their own.
    EXPECT_EQ(view.Count("Normal"), 0);
  }
  // Nothing for a point mass's single node.
  HandModel mass(2);
  mass.AddElement(1, ElementKindPlaneStress);
  View view(&mass.fem);
  view.Flags = GraphFlags::Fem;
  view.DrawShadedFaces();
  EXPECT_EQ(view.Count("Begin"), 0);
}

TEST(GraphFaces, CentreQuadStartsAtAnEndOfTheShorterDiagonalAtTheDrawnPositions) {
  // Node y offsets make the diagonals 4-6 and 5-7 of chosen lengths; x still names the node.
  struct Case {
    const char* name;
    double y5, y7;
    bool deformed;
    std::vector<int> quad;
  };
  const Case cases[] = {
      {"equal diagonals", 0, 0, false, {5, 6, 7, 4}},
      {"5-7 longer", 10, -10, false, {4, 5, 6, 7}},
      {"equal until displaced", 0, 0, true, {4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandModel model(2);
    Element<double>& e = model.AddElement(8, ElementKindPlaneStress);
    e.Nodes[5]->Coordinates[1] = c.y5;
    e.Nodes[7]->Coordinates[1] = c.y7;
    model.fem.DeformScale = 2;
    e.Nodes[5]->Displacements[1] = {0, 10};
    View view(&model.fem);
    view.Flags = c.deformed ? GraphFlags::Deform : GraphFlags::Fem;
    view.DrawShadedFaces();
    EXPECT_EQ(view.NodeOrder(GL_QUADS), (Order{c.quad}));
  }
}

TEST(GraphFaces, CentreRingStartsAtTheShortestPairAndTheLaterPairOnATie) {
  struct Case {
    const char* name;
    std::array<double, 12> y;
    std::vector<int> ring;
  };
  const Case cases[] = {
      {"all equal", {}, {9, 6, 10, 7, 11, 4, 8, 5}},
      {"4-6 shortest", {0, 0, 0, 0, 0, 50, 0, -50, 30, 70, -30, -70}, {4, 8, 5, 9, 6, 10, 7, 11}},
      {"8-10 shortest", {0, 0, 0, 0, 30, 50, -30, -50, 0, 70, 0, -70}, {8, 5, 9, 6, 10, 7, 11, 4}},
      {"5-7 shortest", {0, 0, 0, 0, 30, 0, -30, 0, 50, 70, -50, -70}, {5, 9, 6, 10, 7, 11, 4, 8}},
      {"4-6 and 5-7 tied", {0, 0, 0, 0, 0, 0, 0, 0, 50, 70, -50, -70}, {5, 9, 6, 10, 7, 11, 4, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandModel model(2);
    Element<double>& e = model.AddElement(12, ElementKindPlaneStress);
    for (std::size_t k = 0; k < 12; ++k) e.Nodes[k]->Coordinates[1] = c.y[k];
    // The pairs 4-6, 8-10, 5-7 and 9-11 are two apart in x: only y tells them apart.
    View view(&model.fem);
    view.Flags = GraphFlags::Fem;
    view.DrawShadedFaces();
    EXPECT_EQ(view.NodeOrder(GL_POLYGON), (Order{c.ring}));
  }
}

TEST(GraphFaces, DeformedCentreChoiceReadsNoTranslationANodeLacks) {
  // Node 5 holds a single value for the state (a potential in a field or mixed model): it does not
  // move, so the diagonals stay equal. Read as a translation, 1000 would make 5-7 the longer one.
  for (const int kind : {int(ElementKindField), int(ElementKindPlaneStress)}) {
    SCOPED_TRACE(kind);
    HandModel model(2);
    Element<double>& e = model.AddElement(8, kind);
    e.Nodes[5]->Displacements[1] = {1000};
    model.fem.DeformScale = 1;
    View view(&model.fem);
    view.Flags = GraphFlags::Deform | GraphFlags::Fem;
    view.DrawShadedFaces();
    // The vertices may stop at the first node without a translation: what is emitted begins the
    // quad 5, 6, 7, 4.
    const Order quads = view.NodeOrder(GL_QUADS);
    ASSERT_EQ(quads.size(), 1u);
    const std::vector<int> expected{5, 6, 7, 4};
    ASSERT_LE(quads[0].size(), expected.size());
    EXPECT_TRUE(std::equal(quads[0].begin(), quads[0].end(), expected.begin()));
  }
}

TEST(GraphFaces, VolumeFacesByTheirFlagsTablesAndThresholds) {
  struct Case {
    const char* name;
    int nodes;
    std::size_t total;
    std::vector<unsigned char> flags;
    std::vector<std::pair<GLenum, int>> blocks;  // mode and vertex count
    int normals;
  };
  const std::vector<Case> cases{
      {"hexahedron, face 0", 8, 1, {1, 0, 0, 0, 0, 0}, {{GL_QUADS, 4}}, 1},
      {"hexahedron, no face", 8, 1, {0, 0, 0, 0, 0, 0}, {}, 0},
      {"hexahedron, flags cut short", 8, 1, {1, 1}, {{GL_QUADS, 4}, {GL_QUADS, 4}}, 2},
      {"tetrahedron", 4, 1, {1, 1, 1, 1, 0, 0}, {{GL_TRIANGLES, 3}, {GL_TRIANGLES, 3}, {GL_TRIANGLES, 3}, {GL_TRIANGLES, 3}}, 4},
      {"10-node tetrahedron at 5000", 10, 5000, {0, 0, 0, 1, 0, 0}, {{GL_TRIANGLES, 12}}, 1},
      {"10-node tetrahedron at 5001", 10, 5001, {0, 0, 0, 1, 0, 0}, {{GL_TRIANGLES, 3}}, 1},
      {"20-node hexahedron", 20, 5001, {0, 1, 0, 0, 0, 0}, {{GL_TRIANGLES, 12}, {GL_QUADS, 4}}, 1},
      {"32-node hexahedron", 32, 5001, {0, 0, 0, 0, 0, 1}, {{GL_TRIANGLES, 12}, {GL_POLYGON, 8}}, 1},
      {"6 nodes", 6, 1, {1, 1, 1, 1, 1, 1}, {}, 0},
      {"27 nodes", 27, 1, {1, 1, 1, 1, 1, 1}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandModel model(3);
    model.AddElement(c.nodes, ElementKindSolid).FaceFlags = c.flags;
    model.PadTo(c.total);
    View view(&model.fem);
    view.Flags = GraphFlags::Fem;
    view.DrawShadedFaces();
    EXPECT_EQ(view.Blocks(), c.blocks);
    // Each face under its normal, the normal back to (0, 0, 1) after a drawn element.
    const auto normals = view.Find("Normal");
    if (c.blocks.empty() && c.normals == 0) {
      EXPECT_LE(normals.size(), 1u);
    } else {
      ASSERT_EQ(normals.size(), static_cast<std::size_t>(c.normals) + 1);
      EXPECT_EQ(normals.back()->Values, (std::vector<double>{0, 0, 1}));
    }
    EXPECT_EQ(view.VertexColours(), c.blocks.empty() ? std::vector<Colour>{} : std::vector<Colour>{Grey});
  }
}

TEST(GraphFaces, VolumeFaceNodeOrders) {
  struct Case {
    int nodes;
    int face;
    Order order;
  };
  const std::vector<Case> cases{
      {4, 0, {{0, 2, 1}}},
      {8, 3, {{3, 7, 6, 2}}},
      {10, 2, {{0, 7, 6, 3, 9, 7, 2, 6, 9, 7, 9, 6}}},
      {20, 3, {{3, 19, 10, 7, 14, 19, 6, 18, 14, 2, 10, 18}, {19, 14, 18, 10}}},
      {32, 1, {{0, 16, 8, 4, 12, 28, 5, 29, 24, 1, 20, 17}, {16, 28, 12, 24, 29, 17, 20, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nodes) + " nodes, face " + std::to_string(c.face));
    HandModel model(3);
    auto& e = model.AddElement(c.nodes, ElementKindSolid);
    e.FaceFlags.assign(6, 0);
    e.FaceFlags[static_cast<std::size_t>(c.face)] = 1;
    View view(&model.fem);
    view.Flags = GraphFlags::Fem;
    view.DrawShadedFaces();
    Order order;
    for (const GLenum mode : {GLenum(GL_TRIANGLES), GLenum(GL_QUADS), GLenum(GL_POLYGON)})
      for (const auto& block : view.NodeOrder(mode)) order.push_back(block);
    EXPECT_EQ(order, c.order);
  }
  // A plane element in a space model is drawn by the area table, without a normal.
  HandModel model(3);
  model.AddElement(4, ElementKindPlaneStress);
  View view(&model.fem);
  view.Flags = GraphFlags::Fem;
  view.DrawShadedFaces();
  EXPECT_EQ(view.NodeOrder(GL_QUADS), (Order{{0, 1, 2, 3}}));
  EXPECT_EQ(view.Count("Normal"), 0);
}

TEST(GraphFaces, FaceNormalsPointOutOfTheElement) {
  const auto element = [](std::vector<std::array<double, 3>> corners, int dimension) {
    auto e = std::make_unique<ElementFiniteElasticitySolid<double>>(static_cast<int>(corners.size()), dimension, 3, 6, 1,
                                                                   0, nullptr);
    return std::make_pair(std::move(e), std::move(corners));
  };
  struct Case {
    const char* name;
    std::vector<std::array<double, 3>> corners;
    std::vector<std::array<double, 3>> normals;  // per face
  };
  const std::vector<Case> cases{
      {"tetrahedron",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
       {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}, {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)}}},
      {"cube",
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
       {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [e, corners] = element(c.corners, 3);
    std::vector<std::unique_ptr<Node<double>>> nodes;
    for (std::size_t k = 0; k < corners.size(); ++k) {
      nodes.push_back(std::make_unique<Node<double>>(3, 3, 0, 1, 0));
      nodes.back()->Coordinates = {corners[k][0], corners[k][1], corners[k][2]};
      e->Nodes[k] = nodes.back().get();
    }
    for (std::size_t f = 0; f < c.normals.size(); ++f) {
      std::array<double, 3> normal;
      ComputeFaceNormal<double>(*e, static_cast<int>(f), normal);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(normal[k], c.normals[f][k], 1e-12) << "face " << f;
    }
  }
  // A face collapsed to a point has no direction.
  auto [e, corners] = element({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 3);
  Node<double> origin(3, 3, 0, 1, 0);
  for (auto& node : e->Nodes) node = &origin;
  std::array<double, 3> normal{1, 1, 1};
  ComputeFaceNormal<double>(*e, 0, normal);
  EXPECT_EQ(normal, (std::array<double, 3>{0, 0, 0}));
}

TEST(GraphFaces, AnalysedPlateDrawsItsDisplacedFaces) {
  // A plane-stress cantilever 4 x 1 in two 8-node quadrangles, loaded at its free end.
  Fem<double> fem(0);
  ASSERT_EQ(ReadModel(fem, PlateText, true), "");
  ASSERT_EQ(fem.Elements.size(), 2u);
  View view(&fem);
  view.Flags = GraphFlags::Fem | GraphFlags::Deform;
  view.SetProjection(800, 600);
  ASSERT_FALSE(view.ComputeExtents());
  view.ComputeDeformationScale();
  ASSERT_GT(fem.DeformScale, 0);
  view.Clear();
  view.DrawShadedFaces();
  // Per element four corner triangles and one centre quad, grey; the matrices balanced.
  int triangles = 0, quads = 0;
  for (const auto& [mode, count] : view.Blocks()) {
    if (mode == GL_TRIANGLES && count == 12) ++triangles;
    if (mode == GL_QUADS && count == 4) ++quads;
  }
  EXPECT_EQ(triangles, 2);
  EXPECT_EQ(quads, 2);
  EXPECT_EQ(view.VertexColours(), (std::vector<Colour>{Grey}));
  EXPECT_EQ(view.Count("PushView"), 1);
  EXPECT_EQ(view.Count("PopView"), 1);
}

}  // namespace
