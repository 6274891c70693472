// The mesh passes through the recording view: the picked element's marks, the deformed contour and
// the element outlines, with their tables, thresholds, colours and line widths.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "RecordingGraph.h"
#include "ViewModels.h"
#include "elements/Element.h"
#include "elements/ElementFiniteElasticityPlanestress.h"
#include "elements/ElementFiniteField.h"
#include "elements/ElementMatrixSpring.h"
#include "geometry/Line.h"
#include "geometry/Node.h"
#include "geometry/Point.h"
#include "graphics/GraphFlags.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing_support::AddLine;
using talu::testing_support::AddPoint;
using talu::testing_support::PlateText;
using talu::testing_support::ReadModel;
using talu::testing_support::RecordedCall;
using talu::testing_support::RecordingGraph;

namespace {

using Colour = std::array<double, 3>;
constexpr Colour Black{0, 0, 0}, DarkRed{0.5, 0, 0}, Red{1, 0, 0};

// A model built by hand: one point fixes its dimension; nodes at (i, 2i[, 3i]) so that a vertex's x
// names the node; two load states, state 1 shown.
struct HandModel {
  Fem<double> fem{0};
  int dimension;

  explicit HandModel(int dim) : dimension(dim) {
    AddPoint(fem, std::vector<double>(static_cast<std::size_t>(dim), 0.0));
    fem.LoadStateCount = 2;
    fem.StateShown = 1;
  }
  Node<double>* AddNode(int dofs) {
    const double i = static_cast<double>(fem.Nodes.size());
    auto node = std::make_unique<Node<double>>(dimension, dofs, 0, 2, 0);
    for (int k = 0; k < dimension; ++k) node->Coordinates[static_cast<std::size_t>(k)] = (k + 1) * i;
    fem.Nodes.push_back(std::move(node));
    return fem.Nodes.back().get();
  }
  // An element over nodes first, first + 1, ... (made as needed).
  Element<double>& AddElement(int count, int elementDimension, int kind, int first = 0) {
    std::unique_ptr<Element<double>> e;
    if (count == 2)
      e = std::make_unique<ElementMatrixSpring<double>>(2, dimension, dimension, 0, 2, 1, nullptr);
    else if (kind == ElementKindField)
      e = std::make_unique<ElementFiniteField<double>>(count, elementDimension, 1, dimension, 2, 0, nullptr);
    else
      e = std::make_unique<ElementFiniteElasticityPlanestress<double>>(count, elementDimension, dimension, 3, 2, 0,
                                                                       nullptr);
    const int dofs = kind == ElementKindField ? 1 : dimension;
    while (static_cast<int>(fem.Nodes.size()) < first + count) AddNode(dofs);
    for (int k = 0; k < count; ++k) e->Nodes[static_cast<std::size_t>(k)] = fem.Nodes[static_cast<std::size_t>(first + k)].get();
    e->Kind = kind;
    fem.Elements.push_back(std::move(e));
    return *fem.Elements.back();
  }
  // Inactive elements up to `total`, and unused nodes up to `nodes`: they change the thresholds only.
  void PadTo(std::size_t total, std::size_t nodes) {
    while (fem.Elements.size() < total) AddElement(3, 2, ElementKindPlaneStress).Active = false;
    while (fem.Nodes.size() < nodes) AddNode(dimension);
  }
};

// A view of size S = max(2, 0.75 x 4) = 3.
struct View : RecordingGraph {
  explicit View(talu::Fem<double>* model) : RecordingGraph(model) {
    ViewWidth = 4;
    ViewHeight = 2;
  }
  // The vertices of the blocks of the mode, block by block.
  std::vector<std::vector<std::vector<double>>> Vertices(GLenum mode) const {
    std::vector<std::vector<std::vector<double>>> blocks;
    bool inside = false;
    for (const RecordedCall& call : Calls) {
      if (call.Name == "Begin") {
        inside = static_cast<GLenum>(call.Values.at(0)) == mode;
        if (inside) blocks.emplace_back();
      } else if (call.Name == "End") {
        inside = false;
      } else if (call.Name == "Vertex" && inside) {
        blocks.back().push_back(call.Values);
      }
    }
    return blocks;
  }
  // The x of each vertex of the blocks of the mode: the local node numbers of the hand models.
  std::vector<std::vector<int>> NodeOrder(GLenum mode) const {
    std::vector<std::vector<int>> order;
    for (const auto& block : Vertices(mode)) {
      order.emplace_back();
      for (const auto& v : block) order.back().push_back(static_cast<int>(std::lround(v.at(0))));
    }
    return order;
  }
  std::vector<double> Widths() const {
    std::vector<double> widths;
    for (const RecordedCall* call : Find("LineWidth")) widths.push_back(call->Values.at(0));
    return widths;
  }
};

std::vector<int> Range(int from, int to) {
  std::vector<int> r;
  for (int i = from; i <= to; ++i) r.push_back(i);
  return r;
}

TEST(GraphMesh, NothingWithoutMeshDeformOrPick) {
  HandModel model(2);
  model.AddElement(4, 2, ElementKindPlaneStress);
  View view(&model.fem);
  view.DrawPickedElement();
  view.DrawDeformed();
  view.DrawOutlines();
  EXPECT_TRUE(view.Calls.empty());
  // No model at all: nothing either.
  View empty(nullptr);
  empty.Flags = GraphFlags::Fem | GraphFlags::Deform;
  empty.DrawPickedElement();
  empty.DrawDeformed();
  empty.DrawOutlines();
  EXPECT_TRUE(empty.Calls.empty());
}

TEST(GraphMesh, AreaOutlinesByNodeCountAndElementCount) {
  const struct {
    int nodes;
    std::size_t elements;
    std::vector<int> loop;  // empty: no loop drawn
  } cases[] = {
      {3, 1, {0, 1, 2}},
      {4, 1001, {0, 1, 2, 3}},
      {6, 1000, {0, 3, 1, 4, 2, 5}},
      {6, 1001, {0, 1, 2}},
      {8, 1000, {0, 4, 1, 5, 2, 6, 3, 7}},
      {8, 1001, {0, 1, 2, 3}},
      {10, 1, {0, 3, 6, 1, 4, 7, 2, 5, 8}},
      {10, 1001, {0, 1, 2}},
      {12, 1, {0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11}},
      {12, 1001, {0, 1, 2, 3}},
      {5, 1, {}},
  };
  for (const auto& c : cases) {
    HandModel model(2);
    model.AddElement(c.nodes, 2, ElementKindPlaneStress);
    model.PadTo(c.elements, 300);  // no crosses
    View view(&model.fem);
    view.Flags = GraphFlags::Fem;
    view.DrawOutlines();
    const auto loops = view.NodeOrder(GL_LINE_LOOP);
    if (c.loop.empty()) {
      EXPECT_TRUE(loops.empty()) << c.nodes;
    } else {
      ASSERT_EQ(loops.size(), 1u) << c.nodes << " " << c.elements;
      EXPECT_EQ(loops[0], c.loop) << c.nodes << " " << c.elements;
    }
    EXPECT_EQ(view.Count("Begin"), static_cast<int>(loops.size()));  // no crosses above 256 nodes
    EXPECT_EQ(view.Names().front(), "PushView");
    EXPECT_EQ(view.Names().back(), "PopView");
    // Black, and two-component vertices for plane nodes.
    for (const auto& colour : view.VertexColours()) EXPECT_EQ(colour, Black);
    for (const auto& block : view.Vertices(GL_LINE_LOOP))
      for (const auto& v : block) EXPECT_EQ(v.size(), 2u);
  }
}

TEST(GraphMesh, CrossesOnNonCornerNodesInSmallModels) {
  const struct {
    int dimension, nodes, elementDimension, kind;
    std::size_t modelNodes;
    std::vector<int> crossed;
  } cases[] = {
      {2, 6, 2, ElementKindPlaneStress, 256, {3, 4, 5}},
      {2, 6, 2, ElementKindPlaneStress, 257, {}},
      {2, 10, 2, ElementKindPlaneStress, 10, Range(3, 9)},
      {2, 8, 2, ElementKindPlaneStress, 8, Range(4, 7)},
      {2, 12, 2, ElementKindPlaneStress, 12, Range(4, 11)},
      {2, 4, 2, ElementKindPlaneStress, 4, {}},
      {3, 10, 3, ElementKindSolid, 10, Range(4, 9)},
      {3, 20, 3, ElementKindSolid, 256, Range(8, 19)},
      {3, 32, 3, ElementKindSolid, 32, Range(8, 31)},
      {3, 8, 3, ElementKindSolid, 8, {}},
  };
  for (const auto& c : cases) {
    HandModel model(c.dimension);
    model.AddElement(c.nodes, c.elementDimension, c.kind);
    model.PadTo(1, c.modelNodes);
    View view(&model.fem);
    view.Flags = GraphFlags::Fem;
    view.DrawOutlines();
    const auto segments = view.Vertices(GL_LINES);
    if (c.crossed.empty()) {
      EXPECT_TRUE(segments.empty()) << c.nodes << " " << c.modelNodes;
      continue;
    }
    ASSERT_EQ(segments.size(), 1u) << c.nodes;
    const std::size_t perCross = c.dimension == 3 ? 6 : 4;
    ASSERT_EQ(segments[0].size(), perCross * c.crossed.size()) << c.nodes;
    const double d = 0.003 * 3;
    for (std::size_t k = 0; k < c.crossed.size(); ++k) {
      const double i = c.crossed[k];
      const double z = c.dimension == 3 ? 3 * i : 0;
      const std::vector<std::vector<double>> expected = {{i - d, 2 * i, z}, {i + d, 2 * i, z},
                                                         {i, 2 * i - d, z}, {i, 2 * i + d, z},
                                                         {i, 2 * i, z - d}, {i, 2 * i, z + d}};
      for (std::size_t v = 0; v < perCross; ++v) {
        const auto& got = segments[0][perCross * k + v];
        ASSERT_EQ(got.size(), 3u);
        for (std::size_t a = 0; a < 3; ++a) EXPECT_NEAR(got[a], expected[v][a], 1e-12) << c.nodes << " node " << i;
      }
    }
  }
}

TEST(GraphMesh, VolumeFacesByFlagsWireModelAndSize) {
  // Hexahedron of 8: flagged faces only at width 2, or every face at width 1 in the wire model
  // without a map; with a map the wire model keeps width 2.
  const struct {
    char wire;
    int map;
    std::vector<std::vector<int>> faces;
    std::vector<double> widths;
  } cases[] = {
      {0, GraphMap::None, {{0, 1, 2, 3}, {3, 7, 6, 2}}, {2, 1}},
      {1, GraphMap::None,
       {{0, 1, 2, 3}, {0, 4, 5, 1}, {0, 3, 7, 4}, {3, 7, 6, 2}, {1, 2, 6, 5}, {4, 5, 6, 7}},
       {}},
      {1, GraphMap::EquivalentStress,
       {{0, 1, 2, 3}, {0, 4, 5, 1}, {0, 3, 7, 4}, {3, 7, 6, 2}, {1, 2, 6, 5}, {4, 5, 6, 7}},
       {2, 1}},
  };
  for (const auto& c : cases) {
    HandModel model(3);
    auto& e = dynamic_cast<ElementFinite<double>&>(model.AddElement(8, 3, ElementKindSolid));
    e.FaceFlags = {1, 0, 0, 1, 0, 0};
    model.fem.WireModel = c.wire;
    View view(&model.fem);
    view.Flags = GraphFlags::Fem;
    view.Map = c.map;
    view.DrawOutlines();
    EXPECT_EQ(view.NodeOrder(GL_LINE_LOOP), c.faces) << int(c.wire) << " " << c.map;
    EXPECT_EQ(view.Widths(), c.widths);
    for (const auto& block : view.Vertices(GL_LINE_LOOP))
      for (const auto& v : block) EXPECT_EQ(v.size(), 3u);
  }

  // Face flags shorter than the faces: only the faces that have a flag.
  {
    HandModel model(3);
    auto& e = dynamic_cast<ElementFinite<double>&>(model.AddElement(20, 3, ElementKindSolid));
    e.FaceFlags = {0, 1};
    model.PadTo(1, 300);
    View view(&model.fem);
    view.Flags = GraphFlags::Fem;
    view.DrawOutlines();
    EXPECT_EQ(view.NodeOrder(GL_LINE_LOOP), (std::vector<std::vector<int>>{{0, 16, 4, 12, 5, 17, 1, 8}}));
  }

  // Ten-node tetrahedra: every node up to 5000 elements, their corners above.
  for (const std::size_t total : {std::size_t{5000}, std::size_t{5001}}) {
    HandModel model(3);
    auto& e = dynamic_cast<ElementFinite<double>&>(model.AddElement(10, 3, ElementKindField));
    e.FaceFlags = {0, 0, 0, 1, 0, 0};
    model.PadTo(total, 300);
    View view(&model.fem);
    view.Flags = GraphFlags::Fem;
    view.DrawOutlines();
    const std::vector<std::vector<int>> expected =
        total > 5000 ? std::vector<std::vector<int>>{{1, 2, 3}} : std::vector<std::vector<int>>{{1, 5, 2, 9, 3, 8}};
    EXPECT_EQ(view.NodeOrder(GL_LINE_LOOP), expected) << total;
  }

  // A 32-node hexahedron in the wire model: its six twelve-node faces in the table's order.
  {
    HandModel model(3);
    model.AddElement(32, 3, ElementKindSolid);
    model.fem.WireModel = 1;
    View view(&model.fem);
    view.Flags = GraphFlags::Fem;
    view.DrawOutlines();
    const auto faces = view.NodeOrder(GL_LINE_LOOP);
    ASSERT_EQ(faces.size(), 6u);
    EXPECT_EQ(faces[1], (std::vector<int>{0, 16, 28, 4, 12, 24, 5, 29, 17, 1, 20, 8}));
    EXPECT_EQ(faces[3], (std::vector<int>{3, 19, 31, 7, 26, 14, 6, 30, 18, 2, 10, 22}));
  }
}

TEST(GraphMesh, ErrorElementDrawnAgainInRed) {
  // Plane: red at width 3 over the black outline. Volume: width 2 inside the red drawing.
  const struct {
    int dimension, nodes, kind;
    std::vector<double> widths;
  } cases[] = {
      {2, 4, ElementKindPlaneStress, {3, 1}},
      {3, 8, ElementKindSolid, {2, 1, 2, 1, 3, 2, 1, 1}},
  };
  for (const auto& c : cases) {
    HandModel model(c.dimension);
    model.AddElement(c.nodes, c.dimension, c.kind);
    Element<double>& bad = model.AddElement(c.nodes, c.dimension, c.kind, 0);
    if (c.dimension == 3) {
      for (const auto& e : model.fem.Elements) dynamic_cast<ElementFinite<double>&>(*e).FaceFlags = {1, 0, 0, 0, 0, 0};
    }
    model.fem.ErrorElement = &bad;
    View view(&model.fem);
    view.Flags = GraphFlags::Fem;
    view.DrawOutlines();
    EXPECT_EQ(view.Count("Begin"), 3) << c.dimension;
    EXPECT_EQ(view.VertexColours(), (std::vector<Colour>{Black, Red})) << c.dimension;
    EXPECT_EQ(view.Widths(), c.widths) << c.dimension;
  }
}

TEST(GraphMesh, DeformedOutlinesFollowTheDisplacedNodes) {
  HandModel model(2);
  model.AddElement(6, 2, ElementKindPlaneStress);
  for (const auto& node : model.fem.Nodes) node->Displacements[1] = {0.1, -0.2};
  model.fem.DeformScale = 10;
  View view(&model.fem);
  view.Flags = GraphFlags::Fem | GraphFlags::Deform;
  view.DrawOutlines();
  const auto loops = view.Vertices(GL_LINE_LOOP);
  ASSERT_EQ(loops.size(), 1u);
  const int order[] = {0, 3, 1, 4, 2, 5};
  for (std::size_t k = 0; k < 6; ++k)
    EXPECT_EQ(loops[0][k], (std::vector<double>{order[k] + 1.0, 2.0 * order[k] - 2.0, 0})) << k;
  // The crosses stand on the displaced side nodes too.
  const auto crosses = view.Vertices(GL_LINES);
  ASSERT_EQ(crosses.size(), 1u);
  EXPECT_NEAR(crosses[0][0][0], 3 + 1 - 0.009, 1e-12);
  EXPECT_NEAR(crosses[0][0][1], 6 - 2, 1e-12);
  for (const auto& colour : view.VertexColours()) EXPECT_EQ(colour, DarkRed);
}

TEST(GraphMesh, DeformedFieldOrMixedModelReadsNoMissingDisplacement) {
  // A field node holds a single potential: no displaced vertex is made up for it, and a state
  // without values moves nothing.
  HandModel model(2);
  model.AddElement(4, 2, ElementKindField);
  model.AddElement(3, 2, ElementKindPlaneStress, 4);
  for (int i = 0; i < 4; ++i) model.fem.Nodes[static_cast<std::size_t>(i)]->Displacements[1] = {7};
  for (int i = 4; i < 7; ++i) model.fem.Nodes[static_cast<std::size_t>(i)]->Displacements[1] = {1, 1};
  model.fem.DeformScale = 1;
  View view(&model.fem);
  view.Flags = GraphFlags::Fem | GraphFlags::Deform;
  view.DrawOutlines();
  EXPECT_EQ(view.Blocks(), (std::vector<std::pair<GLenum, int>>{{GL_LINE_LOOP, 0}, {GL_LINE_LOOP, 3}}));

  model.fem.StateShown = 5;  // beyond every node's list
  view.Clear();
  view.DrawOutlines();
  EXPECT_EQ(view.Blocks(), (std::vector<std::pair<GLenum, int>>{{GL_LINE_LOOP, 0}, {GL_LINE_LOOP, 0}}));

  // The picked field element: squares and integration points where the nodes stand.
  model.fem.StateShown = 1;
  model.fem.PickedElement = 0;
  view.Clear();
  view.Flags = GraphFlags::Deform;
  view.DrawPickedElement();
  const auto squares = view.Vertices(GL_LINE_LOOP);
  ASSERT_GE(squares.size(), 1u);
  EXPECT_NEAR(squares[0][0][0], 0 - 0.015, 1e-12);
  EXPECT_NEAR(squares[0][0][1], 0 - 0.015, 1e-12);
}

TEST(GraphMesh, PickedTwoNodeElements) {
  const struct {
    int kind;
    double width;
  } cases[] = {{ElementKindRigidEnvironment, 6}, {ElementKindSpring, 4}, {ElementKindRigid, 4}};
  for (const auto& c : cases) {
    HandModel model(2);
    model.AddElement(2, 1, c.kind);
    for (const auto& node : model.fem.Nodes) node->Displacements[1] = {1, 1};
    model.fem.DeformScale = 100;
    model.fem.PickedElement = 0;
    View view(&model.fem);
    view.Flags = GraphFlags::Deform;
    view.DrawPickedElement();
    // Undisplaced, black, at the kind's width, and back to 1.
    EXPECT_EQ(view.Vertices(GL_LINES), (std::vector<std::vector<std::vector<double>>>{{{0, 0}, {1, 2}}}));
    EXPECT_EQ(view.VertexColours(), (std::vector<Colour>{Black}));
    EXPECT_EQ(view.Widths(), (std::vector<double>{c.width, 1}));
    EXPECT_EQ(view.Count("Begin"), 1);
  }
  // A point mass, or an index outside the mesh: nothing.
  HandModel model(2);
  auto mass = std::make_unique<ElementMatrixSpring<double>>(1, 2, 2, 0, 2, 1, nullptr);
  mass->Nodes[0] = model.AddNode(2);
  mass->Kind = ElementKindMass;
  model.fem.Elements.push_back(std::move(mass));
  for (const int picked : {0, 1, -3}) {
    model.fem.PickedElement = picked;
    View view(&model.fem);
    view.DrawPickedElement();
    EXPECT_EQ(view.Count("Vertex"), 0) << picked;
  }
}

TEST(GraphMesh, PickedElementNodesOutlineAndIntegrationPoints) {
  // A unit-free square of 4 nodes at (0,0) (2,0) (2,2) (0,2) and a triangle: order 0 gives the
  // quadrangle 2 x 2 Gauss points and the triangle the one-point rule.
  HandModel model(2);
  Element<double>& quad = model.AddElement(4, 2, ElementKindPlaneStress);
  const double square[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  for (int k = 0; k < 4; ++k) quad.Nodes[static_cast<std::size_t>(k)]->Coordinates = {square[k][0], square[k][1]};
  Element<double>& triangle = model.AddElement(3, 2, ElementKindPlaneStress, 4);
  const double corners[3][2] = {{3, 0}, {6, 0}, {3, 3}};
  for (int k = 0; k < 3; ++k) triangle.Nodes[static_cast<std::size_t>(k)]->Coordinates = {corners[k][0], corners[k][1]};
  model.AddElement(2, 1, ElementKindRigid);  // not marked by -2
  const double h = 0.005 * 3;

  // Every element: an outlined square per node, the outline (mesh off), the crosses; nothing filled.
  model.fem.PickedElement = -2;
  View view(&model.fem);
  view.DrawPickedElement();
  EXPECT_EQ(view.Count("Begin") - static_cast<int>(view.Vertices(GL_QUADS).size()), 7 + 2 + 2);
  EXPECT_TRUE(view.Vertices(GL_QUADS).empty());
  const auto loops = view.Vertices(GL_LINE_LOOP);
  ASSERT_EQ(loops.size(), 9u);  // 4 squares, the quadrangle, 3 squares, the triangle
  EXPECT_EQ(loops[0], (std::vector<std::vector<double>>{{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}}));
  EXPECT_EQ(loops[4].size(), 4u);
  const auto crosses = view.Vertices(GL_LINES);
  ASSERT_EQ(crosses.size(), 2u);
  ASSERT_EQ(crosses[0].size(), 16u);
  ASSERT_EQ(crosses[1].size(), 4u);
  // Each X: (x - h, y + h) to (x + h, y - h), then (x - h, y - h) to (x + h, y + h).
  const double g = 1 / std::sqrt(3.0);
  std::vector<std::array<double, 2>> centres;
  for (std::size_t k = 0; k < 16; k += 4) {
    const auto& v = crosses[0];
    EXPECT_NEAR(v[k][0] + h, v[k + 1][0] - h, 1e-12);
    EXPECT_NEAR(v[k][1] - h, v[k + 1][1] + h, 1e-12);
    EXPECT_NEAR(v[k + 2][1] + h, v[k + 3][1] - h, 1e-12);
    EXPECT_EQ(v[k][2], 0);
    centres.push_back({v[k][0] + h, v[k][1] - h});
  }
  for (const auto& centre : centres) {
    EXPECT_NEAR(std::abs(centre[0] - 1), g, 1e-12);
    EXPECT_NEAR(std::abs(centre[1] - 1), g, 1e-12);
  }
  EXPECT_NEAR(crosses[1][0][0] + h, 4, 1e-12);  // the centroid (4, 1)
  EXPECT_NEAR(crosses[1][0][1] - h, 1, 1e-12);
  EXPECT_EQ(view.Widths(), (std::vector<double>{}));

  // The quadrangle alone: its first node filled; with the mesh on no outline of its own.
  model.fem.PickedElement = 0;
  view.Clear();
  view.Flags = GraphFlags::Fem;
  view.DrawPickedElement();
  EXPECT_EQ(view.Vertices(GL_QUADS), (std::vector<std::vector<std::vector<double>>>{
                                         {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}}}));
  EXPECT_EQ(view.Vertices(GL_LINE_LOOP).size(), 4u);
  // The order chosen by the options: 3 x 3.
  model.fem.IntegrationOrder = 3;
  view.Clear();
  view.DrawPickedElement();
  ASSERT_EQ(view.Vertices(GL_LINES).size(), 1u);
  EXPECT_EQ(view.Vertices(GL_LINES)[0].size(), 36u);
}

TEST(GraphMesh, PickedElementInSpaceAndDeformed) {
  // Three squares per node, one per coordinate plane; no integration points in space.
  HandModel model(3);
  model.AddElement(4, 3, ElementKindSolid);
  for (const auto& node : model.fem.Nodes) node->Displacements[1] = {1, 0, -1};
  model.fem.DeformScale = 0.5;
  model.fem.PickedElement = 0;
  View view(&model.fem);
  view.Flags = GraphFlags::Deform | GraphFlags::Fem;
  view.DrawPickedElement();
  const double h = 0.005 * 3;
  const auto loops = view.Vertices(GL_LINE_LOOP);
  ASSERT_EQ(loops.size(), 12u);
  EXPECT_EQ(loops[0], (std::vector<std::vector<double>>{
                          {0.5 - h, -h, -0.5}, {0.5 + h, -h, -0.5}, {0.5 + h, h, -0.5}, {0.5 - h, h, -0.5}}));
  EXPECT_EQ(loops[1], (std::vector<std::vector<double>>{
                          {0.5 - h, 0, -0.5 - h}, {0.5 + h, 0, -0.5 - h}, {0.5 + h, 0, -0.5 + h}, {0.5 - h, 0, -0.5 + h}}));
  EXPECT_EQ(loops[2], (std::vector<std::vector<double>>{
                          {0.5, -h, -0.5 - h}, {0.5, h, -0.5 - h}, {0.5, h, -0.5 + h}, {0.5, -h, -0.5 + h}}));
  EXPECT_EQ(view.Vertices(GL_QUADS).size(), 3u);
  EXPECT_TRUE(view.Vertices(GL_LINES).empty());
  for (const auto& colour : view.VertexColours()) EXPECT_EQ(colour, DarkRed);
}

TEST(GraphMesh, DeformedIntegrationPointsMoveExceptForFieldElements) {
  for (const int kind : {ElementKindPlaneStress, ElementKindField}) {
    HandModel model(2);
    model.AddElement(3, 2, kind);
    for (const auto& node : model.fem.Nodes) node->Displacements[1].assign(node->Displacements[1].size(), 0.25);
    model.fem.DeformScale = 4;
    model.fem.PickedElement = 0;
    View view(&model.fem);
    view.Flags = GraphFlags::Deform | GraphFlags::Fem;
    view.DrawPickedElement();
    const auto crosses = view.Vertices(GL_LINES);
    ASSERT_EQ(crosses.size(), 1u);
    // Nodes (0,0) (1,2) (2,4): centroid (1, 2), moved by (1, 1) unless a field element.
    const double shift = kind == ElementKindField ? 0 : 1;
    EXPECT_NEAR(crosses[0][0][0] + 0.015, 1 + shift, 1e-12) << kind;
    EXPECT_NEAR(crosses[0][0][1] - 0.015, 2 + shift, 1e-12) << kind;
  }
}

TEST(GraphMesh, DeformedContourOfBoundaryLines) {
  HandModel model(2);
  Point<double>* a = model.fem.Points.front().get();
  Point<double>* b = AddPoint(model.fem, {4, 0});
  Line<double>& contour = AddLine(model.fem, a, b);
  contour.BoundaryMark = true;
  Line<double>& bar = AddLine(model.fem, a, b);
  bar.BoundaryMark = true;
  bar.ElementKind = ElementKindRigid;
  AddLine(model.fem, a, b);  // inside the areas
  Line<double>& unmeshed = AddLine(model.fem, a, b);
  unmeshed.BoundaryMark = true;
  for (int i = 0; i < 3; ++i) contour.Nodes.push_back(model.AddNode(2));
  bar.Nodes = contour.Nodes;
  for (Node<double>* node : contour.Nodes) node->Displacements[1] = {0.5, 0.25};
  model.fem.DeformScale = 2;

  const struct {
    int flags, map;
    bool drawn;
  } cases[] = {
      {GraphFlags::Deform, GraphMap::None, true},
      {GraphFlags::Deform | GraphFlags::Fem, GraphMap::None, false},
      {0, GraphMap::None, false},
      {GraphFlags::Deform, GraphMap::EquivalentStress, false},
  };
  for (const auto& c : cases) {
    View view(&model.fem);
    view.Flags = c.flags;
    view.Map = c.map;
    view.DrawDeformed();
    if (!c.drawn) {
      EXPECT_TRUE(view.Calls.empty()) << c.flags << " " << c.map;
      continue;
    }
    EXPECT_EQ(view.Vertices(GL_LINE_STRIP), (std::vector<std::vector<std::vector<double>>>{
                                                {{1, 0.5}, {2, 2.5}, {3, 4.5}}, {}}));
    EXPECT_EQ(view.VertexColours(), (std::vector<Colour>{DarkRed}));
    EXPECT_EQ(view.Names().front(), "PushView");
    EXPECT_EQ(view.Names().back(), "PopView");
  }
}

TEST(GraphMesh, DeformedContourInSpaceWithAMap) {
  HandModel model(3);
  Point<double>* a = model.fem.Points.front().get();
  Line<double>& contour = AddLine(model.fem, a, AddPoint(model.fem, {1, 1, 1}));
  contour.BoundaryMark = true;
  for (int i = 0; i < 2; ++i) contour.Nodes.push_back(model.AddNode(1));  // a field: one value
  model.fem.DeformScale = 2;
  View view(&model.fem);
  view.Flags = GraphFlags::Deform;
  view.Map = GraphMap::Potential;
  view.DrawDeformed();
  // Drawn with the map in space; the single potential moves nothing.
  EXPECT_EQ(view.Vertices(GL_LINE_STRIP), (std::vector<std::vector<std::vector<double>>>{{{0, 0, 0}, {1, 2, 3}}}));
}

TEST(GraphMesh, AnalysedPlateDrawsItsDisplacedMeshAndContour) {
  Fem<double> fem(0);
  ASSERT_EQ(ReadModel(fem, PlateText, true), "");
  ASSERT_EQ(fem.Elements.size(), 2u);
  ASSERT_EQ(fem.StateShown, 1);
  RecordingGraph view(&fem);
  view.Flags = GraphFlags::Fem | GraphFlags::Deform;
  view.SetProjection(800, 600);
  ASSERT_FALSE(view.ComputeExtents());
  view.ComputeDeformationScale();
  ASSERT_GT(fem.DeformScale, 0);

  // The mesh: one eight-node loop per element through the displaced nodes, the side nodes crossed.
  view.Clear();
  view.DrawOutlines();
  const auto blocks = view.Blocks();
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0], std::make_pair(GLenum(GL_LINE_LOOP), 8));
  EXPECT_EQ(blocks[1], std::make_pair(GLenum(GL_LINES), 16));
  const Node<double>& corner = *fem.Elements[0]->Nodes[0];
  const auto first = view.Find("Vertex").front()->Values;
  ASSERT_EQ(first.size(), 3u);
  EXPECT_DOUBLE_EQ(first[0], corner.Coordinates[0] + fem.DeformScale * corner.Displacements[1][0]);
  EXPECT_DOUBLE_EQ(first[1], corner.Coordinates[1] + fem.DeformScale * corner.Displacements[1][1]);

  // The mesh off: the four boundary lines displaced instead, the loaded tip going down.
  view.Flags = GraphFlags::Deform;
  view.Clear();
  view.DrawDeformed();
  const auto strips = view.Blocks();
  ASSERT_EQ(strips.size(), 4u);
  int vertices = 0;
  for (const auto& strip : strips) {
    EXPECT_EQ(strip.first, GLenum(GL_LINE_STRIP));
    vertices += strip.second;
  }
  EXPECT_EQ(vertices, 5 + 3 + 5 + 3);
  double lowest = 0;
  for (const RecordedCall* v : view.Find("Vertex")) lowest = std::min(lowest, v->Values.at(1));
  EXPECT_LT(lowest, 0);

  // The whole scene balances its view rotations and leaves the line width at 1, a refused element
  // drawn wide included.
  view.Flags = GraphFlags::Fem | GraphFlags::Deform;
  fem.PickedElement = -2;
  fem.ErrorElement = fem.Elements[1].get();
  view.Clear();
  view.Render(false, false);
  EXPECT_EQ(view.Count("PushView"), view.Count("PopView"));
  const auto widths = view.Find("LineWidth");
  ASSERT_FALSE(widths.empty());
  EXPECT_EQ(widths.back()->Values.at(0), 1);
}

}  // namespace
