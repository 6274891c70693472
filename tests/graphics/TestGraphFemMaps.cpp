// Map values, the palette and the element map drawing through the recording view: the value of
// every map code, the zero cut-offs, the colours of the range, the sampling and ear-cutting of map
// faces, the polygons of each element shape, volume faces and their normals, bar axes, the pick
// geometry of every element family, and closed-form maps of analysed plane problems.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../loads/PlainAreas.h"
#include "../model/DataTextRoad.h"
#include "RecordingGraph.h"
#include "ViewModels.h"
#include "elements/Element.h"
#include "elements/ElementFinite.h"
#include "elements/ElementFiniteElasticitySolid.h"
#include "elements/ElementKinds.h"
#include "geometry/Node.h"
#include "graphics/GraphFemMaps.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing_support::Analyse;
using talu::testing_support::ReadAndMesh;
using talu::testing_support::RecordedCall;
using talu::testing_support::LinearPotentialText;
using talu::testing_support::RecordingGraph;

namespace {

using Colour = std::array<double, 3>;
const Colour Blue{0, 0, 1}, Red{1, 0, 0}, Black{0, 0, 0};

// An element that only holds its per-state arrays.
class PlainElement : public Element<double> {
 public:
  PlainElement(int nodes, int dimension, int results, int states, int kind)
      : Element<double>(nodes, dimension, dimension, results, states, 0, nullptr) {
    // Kind is set after the base is built because the base constructor does not receive it. The
    // view chooses how to draw and read an element by this number, so one class can stand for
    // areas, solids, bars, springs and masses.
    Kind = kind;
  }
  void ComputeStiffness(int) override {}
  void ComputeLoads(int, bool) override {}
  void ComputeResults(int) override {}
  void ComputeVolumeMass() override {}
  double ComputeEquivalent(const std::vector<double>&) override { return 0; }
};

// Takes no index, unlike a meshed node: the tests here find nodes by position or place. The
// vectors of state 1 are filled by each test after the call, and the pointer stays valid while the
// model grows, since the model holds the node by unique_ptr.
Node<double>* AddNode(Fem<double>& fem, std::vector<double> coordinates, int states = 2) {
  const int dimension = static_cast<int>(coordinates.size());
  fem.Nodes.push_back(std::make_unique<Node<double>>(dimension, dimension, 0, states, 0));
  fem.Nodes.back()->Coordinates = std::move(coordinates);
  return fem.Nodes.back().get();
}

// An element of the model on the nodes given, with node vectors of two states.
Element<double>* AddElement(Fem<double>& fem, const std::vector<Node<double>*>& nodes, int results, int kind,
                            int dimension = 2) {
  // The element refers to the nodes without owning them, so they have to belong to the same model.
  // Local numbers follow the order of the list, which the polygon and face tests rely on.
  fem.Elements.push_back(std::make_unique<PlainElement>(static_cast<int>(nodes.size()), dimension, results, 2, kind));
  Element<double>* element = fem.Elements.back().get();
  for (std::size_t i = 0; i < nodes.size(); ++i) element->Nodes[i] = nodes[i];
  return element;
}

// Nodes that no element uses, so that the model is large enough for a coarser sampling.
void PadNodes(Fem<double>& fem, int total) {
  while (static_cast<int>(fem.Nodes.size()) < total) AddNode(fem, {-100, -100});
}

// The map's value at each local node, 0 beyond the list.
class ScriptedMapView : public RecordingGraph {
 public:
  using RecordingGraph::RecordingGraph;
  std::vector<double> Values;
  // Ignores the element and the state, so that the cutting of a polygon depends on the listed
  // values alone. With an empty list the value is 0 at each node and the constant-value cutting
  // order applies.
  double ComputeMapValue(int, int node, int) override {
    return node >= 0 && static_cast<std::size_t>(node) < Values.size() ? Values[static_cast<std::size_t>(node)] : 0;
  }
};

// The local node drawn at a vertex (undeformed), -1 when none.
int NodeAtVertex(const Element<double>& element, const RecordedCall& vertex) {
  // Compares as many coordinates as the node has, so a plane node matches a vertex drawn at z = 0.
  // The first match wins, hence the nodes of an element need distinct places. A sample inside an
  // edge gives -1.
  for (std::size_t i = 0; i < element.Nodes.size(); ++i) {
    const auto& c = element.Nodes[i]->Coordinates;
    bool same = true;
    for (std::size_t k = 0; k < c.size(); ++k) same = same && std::abs(vertex.Values.at(k) - c[k]) < 1e-6;
    if (same) return static_cast<int>(i);
  }
  return -1;
}

// The triangles drawn, as local node triples.
std::vector<std::array<int, 3>> TrianglesByNode(const RecordingGraph& view, const Element<double>& element) {
  // Each triangle is expected in a Begin and End of its own. A block of another size is reported
  // and passed over, because reading three vertices from it could go past its end.
  std::vector<std::array<int, 3>> triangles;
  for (const auto& block : view.BlocksOf(GL_TRIANGLES)) {
    EXPECT_EQ(block.size(), 3U);
    if (block.size() != 3) continue;
    triangles.push_back(
        {NodeAtVertex(element, *block[0]), NodeAtVertex(element, *block[1]), NodeAtVertex(element, *block[2])});
  }
  return triangles;
}

// The triangles of polygons of constant value sampled one point per edge: the first point is cut
// each time, (p0, p1, last), then (p1, p2, last), and so on.
std::vector<std::array<int, 3>> ConstantValueCuts(const std::vector<std::vector<int>>& polygons) {
  // The result is a fan around the last point. {0, 1, 2, 3} gives (0, 1, 3) and (1, 2, 3); a
  // polygon of k points gives k - 2 triangles, and the polygons follow one another in drawing
  // order.
  std::vector<std::array<int, 3>> triangles;
  for (const auto& polygon : polygons)
    for (std::size_t i = 0; i + 2 < polygon.size(); ++i)
      triangles.push_back({polygon[i], polygon[i + 1], polygon.back()});
  return triangles;
}

// The colour ramp written out independently: blue, cyan, green, yellow, red at quarters of v.
Colour Ramp(double v) {
  // One channel changes in each quarter: v = 0.125 gives (0, 0.5, 1), half way from blue to cyan,
  // and v = 0.875 gives (1, 0.5, 0). The branches agree at their limits.
  if (v < 0.25) return {0, 4 * v, 1};
  if (v < 0.5) return {0, 1, 2 - 4 * v};
  if (v < 0.75) return {4 * v - 2, 1, 0};
  return {1, 4 - 4 * v, 0};
}

void ExpectColourNear(const Colour& actual, const Colour& expected, double tolerance, const std::string& where) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << where << " channel " << i;
}

TEST(MapPalette, ColoursAtTheRangeEndsTheQuartersAndBeyond) {
  Fem<double> fem(0);
  fem.ResultMaxima = {1, 1, 1};
  RecordingGraph view(&fem);
  // The map code matters even though the values are passed in: it selects the tolerance that
  // decides when a range is negligible, here 1e-9 times the stress scale 1.
  view.Map = GraphMap::NormalStressX;
  const struct {
    double low, high, value;
    Colour colour;
  } cases[] = {
      {0, 10, 0, Blue},
      {0, 10, 2.5, {0, 1, 1}},
      {0, 10, 5, {0, 1, 0}},
      {0, 10, 7.5, {1, 1, 0}},
      {0, 10, 10, Red},
      {0, 10, 1.25, {0, 0.5, 1}},
      {0, 10, 8.75, {1, 0.5, 0}},
      {0, 10, -3, Blue},
      {0, 10, 12, Red},
      {-10, 10, 0, {0, 1, 0}},
      // A flat range is all red, a negligible one all blue.
      {5, 5.004, 5, Red},
      {5, 5.004, 0, Red},
      {0, 1e-10, 1e-10, Blue},
      {-1e-9, 0, 0, Blue},
  };
  // Values outside the range take the colour of the nearer end. For a flat or negligible range the
  // value no longer counts: 0 in the range 5 to 5.004 is red, and 1e-10 at the top of its own tiny
  // range is blue. The range from -1e-9 to 0 lies exactly at the tolerance and still counts as
  // negligible.
  for (const auto& c : cases) {
    view.MapMin = c.low;
    view.MapMax = c.high;
    EXPECT_EQ(view.ComputeMapColor(c.value), c.colour) << c.low << " " << c.high << " " << c.value;
  }
}

TEST(MapPalette, ToleranceOfEachMapFamily) {
  Fem<double> fem(0);
  // Three different scales, so that the tolerance tells which one a code uses: 2 for
  // displacements, 3 for gradients and 5 for stresses, each times 1e-9.
  fem.ResultMaxima = {2, 3, 5};
  RecordingGraph view(&fem);
  // Code 26, the error map, has the fixed tolerance 1e-15 and follows no scale. Codes 0 and 27,
  // which give no value, fall back on the stress scale.
  const std::map<int, double> tolerances{{0, 5e-9},  {1, 2e-9},  {2, 3e-9},  {5, 3e-9},   {6, 3e-9},
                                         {7, 5e-9},  {10, 5e-9}, {11, 5e-9}, {12, 2e-9},  {15, 2e-9},
                                         {16, 2e-9}, {17, 5e-9}, {25, 5e-9}, {26, 1e-15}, {27, 5e-9}};
  for (const auto& [code, tolerance] : tolerances) {
    view.Map = code;
    EXPECT_DOUBLE_EQ(view.ComputeMapTolerance(), tolerance) << code;
  }
}

// One plane-strain element of six nodes whose node 1 holds the results of state 1.
struct PlaneStrainNode {
  Fem<double> fem{0};
  RecordingGraph view{&fem};
  Node<double>* node = nullptr;
  // Local node 1 is also position 1 in the model, and the other nodes keep their zeros. The fourth
  // stress component is the shear of plane strain, since the third is the normal stress across the
  // plane.
  PlaneStrainNode() {
    fem.ResultMaxima = {1, 1, 1};
    std::vector<Node<double>*> nodes;
    for (int i = 0; i < 6; ++i) nodes.push_back(AddNode(fem, {double(i), 0}));
    AddElement(fem, nodes, 4, ElementKindPlaneStrain);
    node = nodes[1];
    node->Displacements[1] = {3e-3, -4e-3};
    node->Strains[1] = {2, -3};
    node->Stresses[1] = {1, 2, 7, 0.5};
    node->EquivalentStress[1] = 9;
    // Twice the error map's fixed cut-off of 1e-15, so the value is shown and not turned into 0.
    node->ErrorEstimate[1] = 2e-15;
  }
  // ComputeMapValue reads the code from the view, so it has to be set before the call. The element
  // is number 0, the only one in the model.
  double Value(int code, int state = 1, int local = 1) {
    view.Map = code;
    return view.ComputeMapValue(0, local, state);
  }
};

TEST(MapValues, EveryMapCodeOfAPlaneStrainNode) {
  PlaneStrainNode model;
  // The radius of Mohr's circle for the stresses 1 and 2 with the shear 0.5: the root of ((1 - 2)
  // / 2)^2 + 0.5^2. The principal stresses are the mean 1.5 plus and minus it.
  const double sqrt13 = std::sqrt(13.0), cut = std::sqrt(0.25 + 0.25);
  // A z gradient and the shears out of the plane are components the node does not have: 0.
  const std::map<int, double> expected{{0, 0},          {1, 3e-3},   {2, -2},     {3, 3},     {4, 0},  {5, sqrt13},
                                       {6, 0},          {7, 1},      {8, 2},      {9, 7},     {10, 9}, {11, 0},
                                       {12, 3e-3},      {13, -4e-3}, {14, 0},     {15, 5e-3}, {16, 0}, {17, 1},
                                       {18, 2},         {19, 7},     {20, 0.5},   {21, 0},    {22, 0}, {23, 1.5 + cut},
                                       {24, 1.5 - cut}, {25, 9},     {26, 2e-15}, {27, 0},    {-1, 0}, {1000, 0}};
  // Gradients are the stored strains with the sign changed, 2 to -2 and -3 to 3, while their
  // modulus, the root of 4 + 9, stays positive. The displacement modulus comes from 3, 4, 5. Codes
  // -1, 27 and 1000 lie outside the maps and give 0.
  for (const auto& [code, value] : expected) EXPECT_DOUBLE_EQ(model.Value(code), value) << code;
}

// The length of the stress vector decides where the shear is: third of three components, fourth of
// four or six. {3, 1, 0} has no shear, so its principal stresses are 3 and 1; {0, 0, 4} is pure
// shear and gives 4 and -4. For six components the plane formula is not applied and both are 0.
TEST(MapValues, PlaneStressShearAndThePrincipalStresses) {
  PlaneStrainNode model;
  const struct {
    std::vector<double> stress;
    double shear, first, second;
  } cases[] = {
      {{3, 1, 0}, 0, 3, 1},          {{0, 0, 4}, 4, 4, -4},
      {{1, 2, 7, 0}, 0, 2, 1},                           // the third normal stress plays no part
      {{1, 2, 3, 4, 5, 6}, 4, 0, 0}, {{1, 2}, 0, 0, 0},  // a field's flux: no shear component is read past it
  };
  for (const auto& c : cases) {
    model.node->Stresses[1] = c.stress;
    EXPECT_DOUBLE_EQ(model.Value(GraphMap::TangentialStressXY), c.shear) << c.stress.size();
    EXPECT_DOUBLE_EQ(model.Value(GraphMap::Principal1Stress), c.first) << c.stress.size();
    EXPECT_DOUBLE_EQ(model.Value(GraphMap::Principal2Stress), c.second) << c.stress.size();
    // The xz shear exists with six components alone, as the fifth one; shorter vectors give 0.
    EXPECT_DOUBLE_EQ(model.Value(GraphMap::TangentialStressXZ), c.stress.size() == 6 ? 5 : 0);
  }
}

// States 0 and 1 and local nodes 0 to 5 exist. The limits are tried just outside, -1, 2 and 6, and
// far outside, 50.
TEST(MapValues, AStateOrANodeBeyondTheModelGivesZero) {
  PlaneStrainNode model;
  for (int code = 0; code <= 26; ++code) {
    for (int state : {-1, 2, 50}) EXPECT_EQ(model.Value(code, state), 0) << code << " state " << state;
    EXPECT_EQ(model.Value(code, 1, 6), 0) << code;
    EXPECT_EQ(model.Value(code, 1, -1), 0) << code;
  }
  // With this flag stresses come from the element's own arrays and not from the nodes', so the
  // state has to be checked against those as well.
  model.view.Flags = GraphFlags::ElementsSolution;
  for (int code = 0; code <= 26; ++code) EXPECT_EQ(model.Value(code, 7), 0) << code;
}

TEST(MapValues, ValuesAtMostTheirFamilysCutOffAreZero) {
  PlaneStrainNode model;
  // A stress scale of 100 puts the stress cut-off at 1e-8 x 100 = 1e-6, well apart from the 1e-9
  // of displacements and gradients. A value equal to the cut-off becomes 0, twice the cut-off is
  // kept.
  model.fem.ResultMaxima = {1, 1, 100};
  const struct {
    int code;
    double stored, shown;
  } cases[] = {
      {GraphMap::DisplacementX, 1e-9, 0},
      {GraphMap::DisplacementX, 2e-9, 2e-9},
      {GraphMap::Potential, 1e-9, 0},
      {GraphMap::NormalStressX, 1e-6, 0},
      {GraphMap::NormalStressX, 2e-6, 2e-6},
      {GraphMap::GradientX, 1e-9, 0},
      {GraphMap::GradientX, 2e-9, -2e-9},
      {GraphMap::StructuralError, 1e-15, 0},
      {GraphMap::StructuralError, 2e-15, 2e-15},
  };
  // The stored number goes into all the result vectors, so the code alone decides which cut-off
  // applies. The kept gradient comes back negative because the map shows the opposite of the
  // stored strain.
  for (const auto& c : cases) {
    model.node->Displacements[1] = {c.stored, 0};
    model.node->Stresses[1] = {c.stored, 0, 0, 0};
    model.node->Strains[1] = {c.stored, 0};
    model.node->ErrorEstimate[1] = c.stored;
    EXPECT_EQ(model.Value(c.code), c.shown) << c.code << " " << c.stored;
  }
}

TEST(MapValues, ElementValuesOfTwoElementsThatShareANode) {
  Fem<double> fem(0);
  fem.ResultMaxima = {1, 1, 1};
  std::vector<Node<double>*> nodes;
  for (int i = 0; i < 4; ++i) nodes.push_back(AddNode(fem, {double(i), double(i % 2)}));
  // Both elements have nodes[1] as their local node 1, so one pair of calls reads the same node
  // through two elements.
  Element<double>* first = AddElement(fem, {nodes[0], nodes[1], nodes[2]}, 3, ElementKindPlaneStress);
  Element<double>* second = AddElement(fem, {nodes[2], nodes[1], nodes[3]}, 3, ElementKindPlaneStress);
  // The node holds one value and each element another: 5 against 4 and 7 for the stress, 6 against
  // 8 and 9 for the equivalent one. The numbers differ so that the result names its source.
  nodes[1]->Stresses[1] = {5, 0, 0};
  nodes[1]->Displacements[1] = {0.25, 0};
  nodes[1]->EquivalentStress[1] = 6;
  first->NodeStresses[1][1] = {4, 0, 0};
  second->NodeStresses[1][1] = {7, 0, 0};
  first->NodeEquivalents[1][1] = 8;
  second->NodeEquivalents[1][1] = 9;
  RecordingGraph view(&fem);
  const auto values = [&](int code) {
    view.Map = code;
    return std::array<double, 2>{view.ComputeMapValue(0, 1, 1), view.ComputeMapValue(1, 1, 1)};
  };
  EXPECT_EQ(values(GraphMap::NormalStressX), (std::array<double, 2>{5, 5}));
  EXPECT_EQ(values(GraphMap::EquivalentStress), (std::array<double, 2>{6, 6}));
  view.Flags = GraphFlags::ElementsSolution;
  EXPECT_EQ(values(GraphMap::NormalStressX), (std::array<double, 2>{4, 7}));
  EXPECT_EQ(values(GraphMap::EquivalentStress), (std::array<double, 2>{8, 9}));
  // The displacement has no version per element: it is the node's with or without the flag.
  EXPECT_EQ(values(GraphMap::DisplacementX), (std::array<double, 2>{0.25, 0.25}));
}

// The shared node carries displacements and stresses for state 1, so a 0 here comes from the kind
// of the element and not from missing results.
TEST(MapValues, BarsSpringsAndMassesCarryNoMapValue) {
  Fem<double> fem(0);
  fem.ResultMaxima = {1, 1, 1};
  Node<double>* a = AddNode(fem, {0, 0});
  Node<double>* b = AddNode(fem, {1, 0});
  a->Displacements[1] = {1, 1};
  a->Stresses[1] = {1, 1, 1};
  AddElement(fem, {a, b}, 3, ElementKindRigid);
  AddElement(fem, {a, b}, 0, ElementKindSpring);
  AddElement(fem, {a}, 0, ElementKindMass);
  RecordingGraph view(&fem);
  for (int code : {GraphMap::DisplacementX, GraphMap::NormalStressX, GraphMap::Potential})
    for (int e = 0; e < 3; ++e) {
      view.Map = code;
      EXPECT_EQ(view.ComputeMapValue(e, 0, 1), 0) << code << " " << e;
    }
}

TEST(MapPolygon, ALinearQuadrilateralIsCutAtItsExtremesFirst) {
  Fem<double> fem(0);
  std::vector<Node<double>*> nodes{AddNode(fem, {0, 0}), AddNode(fem, {1, 0}), AddNode(fem, {1, 1}),
                                   AddNode(fem, {0, 1})};
  const Element<double>* element = AddElement(fem, nodes, 3, ElementKindPlaneStress);
  // Above 500 nodes an edge is sampled by its first corner alone, so the drawn triangles can be
  // named by local nodes.
  PadNodes(fem, 501);  // one point per edge
  ScriptedMapView view(&fem);
  view.Values = {0, 1, 2, 1};
  view.MapMin = 0;
  view.MapMax = 2;
  view.DrawMapPolygon(0, {0, 1, 2, 3});
  // The lowest corner, 0, is cut off first and the highest, 2, remains in the other triangle, so
  // the shared edge joins the two corners of value 1. With constant values the second triangle
  // would be (1, 2, 3).
  EXPECT_EQ(TrianglesByNode(view, *element), (std::vector<std::array<int, 3>>{{0, 1, 3}, {2, 3, 1}}));
  // Each vertex carries its value's colour: 0 blue, 1 green, 2 red.
  const auto triangles = view.BlocksOf(GL_TRIANGLES);
  EXPECT_EQ(triangles[0][0]->Colour, Blue);
  EXPECT_EQ(triangles[0][1]->Colour, (Colour{0, 1, 0}));
  EXPECT_EQ(triangles[1][0]->Colour, Red);
}

// The sampling gets coarser with more corners and with more nodes in the model. The quadrilateral
// of the small model has 4 x 20 = 80 boundary points and so 78 triangles; the triangle with one
// sample per edge is a single one.
TEST(MapPolygon, EdgeSamplesFollowTheModelsNodeCountAndTheFacesCorners) {
  const struct {
    int corners, modelNodes, perEdge;
  } cases[] = {{4, 10, 20}, {8, 10, 12}, {3, 600, 1}, {3, 100, 10}, {3, 5000, 1}};
  for (const auto& c : cases) {
    Fem<double> fem(0);
    std::vector<Node<double>*> nodes;
    for (int i = 0; i < c.corners; ++i) {
      // Corners on the unit circle keep the polygon convex and put corner 0 at (1, 0), which is
      // the 1 in the expected x of the first sample.
      const double angle = 2 * 3.141592653589793 * i / c.corners;
      nodes.push_back(AddNode(fem, {std::cos(angle), std::sin(angle)}));
    }
    AddElement(fem, nodes, 3, ElementKindPlaneStress);
    PadNodes(fem, c.modelNodes);
    ScriptedMapView view(&fem);
    std::vector<int> polygon;
    for (int i = 0; i < c.corners; ++i) polygon.push_back(i);
    view.DrawMapPolygon(0, polygon);
    const auto triangles = view.BlocksOf(GL_TRIANGLES);
    // A polygon of P boundary points is cut into P - 2 triangles.
    EXPECT_EQ(static_cast<int>(triangles.size()), c.corners * c.perEdge - 2) << c.corners << " " << c.modelNodes;
    // Constant values: point 0 is cut first, as (p0, p1, last); the sample after corner 0 lies
    // 1 / perEdge along the first edge.
    ASSERT_FALSE(triangles.empty());
    EXPECT_EQ(NodeAtVertex(*fem.Elements[0], *triangles[0][0]), 0);
    // With one sample per edge t is 1 and the point after corner 0 is corner 1 itself; with 20
    // samples it lies 0.05 of the way along the edge.
    const double t = 1.0 / c.perEdge;
    EXPECT_NEAR(triangles[0][1]->Values[0], (1 - t) * 1 + t * nodes[1]->Coordinates[0], 1e-6);
    EXPECT_NEAR(triangles[0][1]->Values[1], t * nodes[1]->Coordinates[1], 1e-6);
    EXPECT_EQ(view.Count("Begin"), view.Count("End"));
  }
}

// An area element of the shape, its nodes at the places given, in a model of more than 500 nodes
// and of `elements` elements; the triangles of its map as local nodes.
std::vector<std::array<int, 3>> AreaMapTriangles(const std::vector<std::vector<double>>& places, int elements) {
  // The first element is the one drawn. The others repeat its first three nodes and serve to raise
  // the element count, past which a shape is drawn by its corners. No values are listed, so the
  // map is constant and the triangles follow the order of ConstantValueCuts.
  Fem<double> fem(0);
  std::vector<Node<double>*> nodes;
  for (const auto& place : places) nodes.push_back(AddNode(fem, place));
  AddElement(fem, nodes, 3, ElementKindPlaneStress);
  for (int i = 1; i < elements; ++i) AddElement(fem, {nodes[0], nodes[1], nodes[2]}, 3, ElementKindPlaneStress);
  PadNodes(fem, 501);
  ScriptedMapView view(&fem);
  view.Map = GraphMap::NormalStressX;
  view.DrawElement(0);
  return TrianglesByNode(view, *fem.Elements[0]);
}

TEST(MapElement, PolygonsOfEachAreaShapeAndTheirCornersInALargeModel) {
  // Places that tell the nodes apart; the 8- and 12-node quadrilaterals are real shapes, since
  // their inner polygon starts across the shorter diagonal.
  const auto spread = [](int count) {
    // The points (i, i^2 + 1) lie on a parabola: no two coincide and no three are on a line, so
    // each drawn vertex names one node.
    std::vector<std::vector<double>> places;
    for (int i = 0; i < count; ++i) places.push_back({double(i), double(i * i + 1)});
    return places;
  };
  // The midside nodes 4 to 7 form the inner polygon. In the wide shape nodes 4 and 6 are 2 apart
  // and 5 and 7 are 4 apart, so it starts at 4; in the tall shape it is the other way round and it
  // starts at 5.
  const std::vector<std::vector<double>> wide8{{0, 0}, {4, 0}, {4, 2}, {0, 2}, {2, 0}, {4, 1}, {2, 2}, {0, 1}};
  const std::vector<std::vector<double>> tall8{{0, 0}, {2, 0}, {2, 4}, {0, 4}, {1, 0}, {2, 2}, {1, 4}, {0, 2}};
  const std::vector<std::vector<double>> square12{{0, 0}, {3, 0}, {3, 3}, {0, 3}, {1, 0}, {3, 1},
                                                  {2, 3}, {0, 2}, {2, 0}, {3, 2}, {1, 3}, {0, 1}};
  const std::vector<std::vector<double>> wide12{{0, 0}, {6, 0}, {6, 3}, {0, 3}, {2, 0}, {6, 1},
                                                {4, 3}, {0, 2}, {4, 0}, {6, 2}, {2, 3}, {0, 1}};
  // The limit is 1000 elements: at 1000 the six-node triangle is still split into four, at 1001 it
  // is drawn by its three corners. In the twelve-node shape the inner polygon has eight points,
  // two on each edge. Five nodes match no area shape, so nothing is drawn.
  const struct {
    std::vector<std::vector<double>> places;
    int elements;
    std::vector<std::vector<int>> polygons;
  } cases[] = {
      {spread(3), 1, {{0, 1, 2}}},
      {spread(4), 1, {{0, 1, 2, 3}}},
      {spread(6), 1000, {{0, 3, 5}, {1, 4, 3}, {2, 5, 4}, {3, 4, 5}}},
      {spread(6), 1001, {{0, 1, 2}}},
      {spread(10), 1, {{0, 3, 9, 8}, {3, 6, 4, 9}, {8, 9, 7, 5}, {6, 1, 4}, {9, 4, 7}, {5, 7, 2}}},
      {spread(10), 1001, {{0, 1, 2}}},
      {wide8, 1, {{0, 4, 7}, {1, 5, 4}, {2, 6, 5}, {3, 7, 6}, {4, 5, 6, 7}}},
      {tall8, 1, {{0, 4, 7}, {1, 5, 4}, {2, 6, 5}, {3, 7, 6}, {5, 6, 7, 4}}},
      {tall8, 1001, {{0, 1, 2, 3}}},
      {square12, 1, {{0, 4, 11}, {1, 5, 8}, {2, 6, 9}, {3, 7, 10}, {9, 6, 10, 7, 11, 4, 8, 5}}},
      {wide12, 1, {{0, 4, 11}, {1, 5, 8}, {2, 6, 9}, {3, 7, 10}, {8, 5, 9, 6, 10, 7, 11, 4}}},
      {wide12, 1001, {{0, 1, 2, 3}}},
      {spread(5), 1, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AreaMapTriangles(c.places, c.elements), ConstantValueCuts(c.polygons))
        << c.places.size() << " nodes, " << c.elements << " elements";
}

TEST(MapElement, FaceNormalsOfTheUnitCubeAndOfATetrahedronPointOut) {
  Fem<double> fem(0);
  std::vector<Node<double>*> cube;
  for (const auto& c : std::vector<std::vector<double>>{
           {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}})
    cube.push_back(AddNode(fem, c));
  const Element<double>* hexahedron = AddElement(fem, cube, 6, ElementKindSolid, 3);
  // The order of the faces is z = 0, y = 0, x = 0, y = 1, x = 1, z = 1. The components are
  // compared exactly, which the axis-parallel unit edges allow.
  const std::array<std::array<double, 3>, 6> outward{
      {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}}};
  for (int f = 0; f < 6; ++f) {
    std::array<double, 3> normal{};
    ComputeFaceNormal(*hexahedron, f, normal);
    EXPECT_EQ(normal, outward[static_cast<std::size_t>(f)]) << "face " << f;
  }
  const Element<double>* tetrahedron = AddElement(fem, {cube[0], cube[1], cube[3], cube[4]}, 6, ElementKindSolid, 3);
  // The fourth face of the tetrahedron lies in the plane x + y + z = 1, so its outward normal has
  // three equal components of length 1 in all.
  const double s = 1 / std::sqrt(3.0);
  const std::array<std::array<double, 3>, 4> tetrahedronOutward{{{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}, {s, s, s}}};
  for (int f = 0; f < 4; ++f) {
    std::array<double, 3> normal{};
    ComputeFaceNormal(*tetrahedron, f, normal);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(normal[i], tetrahedronOutward[f][i], 1e-15) << "face " << f;
  }
  // A degenerate face stays the zero vector; a plane triangle has only a z component.
  const Element<double>* flat = AddElement(fem, {cube[0], cube[1], cube[2], cube[0]}, 6, ElementKindSolid, 3);
  // Starts from ones so that the zeros must have been written by the call. The element repeats
  // node 0, which leaves face 1 without area; dividing by its zero length would give values that
  // are not numbers.
  std::array<double, 3> normal{1, 1, 1};
  ComputeFaceNormal(*flat, 1, normal);
  EXPECT_EQ(normal, (std::array<double, 3>{0, 0, 0}));
  Node<double>* p = AddNode(fem, {0, 0});
  Node<double>* q = AddNode(fem, {2, 0});
  Node<double>* r = AddNode(fem, {0, 2});
  ComputeFaceNormal(*AddElement(fem, {p, q, r}, 3, ElementKindPlaneStress), 0, normal);
  // The triangle runs anticlockwise in the plane, yet its normal is -z: the order agrees with face
  // 0 of the solids, which points down.
  EXPECT_EQ(normal, (std::array<double, 3>{0, 0, -1}));
}

// A block [0, 2]^3 of 2 x 2 x 2 solid elements of the shape, meshed, in a model padded to more
// than 500 nodes so that each face polygon of k nodes is k - 2 triangles.
struct SolidBlock {
  Fem<double> fem{0};
  // The twelve edges of the block get two divisions each, which makes the 2 x 2 x 2 elements. The
  // shape's name is put into the model's text, so one fixture serves both hexahedra.
  explicit SolidBlock(const char* shape) {
    std::string text = "VOLÚMENES\r\n  1   BLOQUE  0 0 0 2 2 2\r\nMALLADO_LÍNEAS\r\n";
    for (int line = 1; line <= 12; ++line) text += "  " + std::to_string(line) + " 2\r\n";
    text += std::string("MATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\nELEMENTOS_VOLÚMENES\r\n  1   SÓLIDO  ") + shape +
            "  1\r\n";
    // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor. A text that fails to read is reported but the fixture goes on.
    EXPECT_EQ(ReadAndMesh(fem, text), "");
    PadNodes(fem, 501);
  }
  // An element with a corner at the origin.
  int CornerElement() const {
    // The comparison is exact, with three coordinates, so the plane padding nodes could not match.
    // In this block the origin belongs to one element, hence the first one found is the corner
    // element.
    for (std::size_t e = 0; e < fem.Elements.size(); ++e)
      for (const Node<double>* node : fem.Elements[e]->Nodes)
        if (node->Coordinates == std::vector<double>{0, 0, 0}) return static_cast<int>(e);
    return -1;
  }
};

TEST(MapElement, VolumeElementsDrawTheirBoundaryFacesWithOutwardNormals) {
  const struct {
    const char* shape;
    int trianglesPerFace;
  } cases[] = {{"HEXAEDRO_LINEAL", 2}, {"HEXAEDRO_CUADRÁTICO", 4 + 2}};
  for (const auto& c : cases) {
    SolidBlock block(c.shape);
    const int corner = block.CornerElement();
    ASSERT_GE(corner, 0) << c.shape;
    RecordingGraph view(&block.fem);
    view.Map = GraphMap::NormalStressX;
    view.DrawElement(corner);
    // The corner element of the block shows its three outer faces, at x = 0, y = 0 and z = 0.
    const auto normals = view.Find("Normal");
    // Three normals of faces and a fourth that puts back (0, 0, 1) when the element is done, so
    // that what is drawn next does not inherit the last face's normal.
    ASSERT_EQ(normals.size(), 4U) << c.shape;
    std::vector<std::vector<double>> faces;
    for (std::size_t i = 0; i < 3; ++i) faces.push_back(normals[i]->Values);
    // Sorted so that the test does not depend on the order in which the faces are drawn.
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(faces, (std::vector<std::vector<double>>{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}})) << c.shape;
    EXPECT_EQ(normals[3]->Values, (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(static_cast<int>(view.BlocksOf(GL_TRIANGLES).size()), 3 * c.trianglesPerFace) << c.shape;
    // Every vertex lies on one of those faces.
    for (const RecordedCall* vertex : view.Find("Vertex"))
      EXPECT_TRUE(vertex->Values[0] == 0 || vertex->Values[1] == 0 || vertex->Values[2] == 0) << c.shape;
    // Without boundary faces nothing is drawn.
    auto* finite = dynamic_cast<ElementFinite<double>*>(block.fem.Elements[static_cast<std::size_t>(corner)].get());
    ASSERT_NE(finite, nullptr);
    // The flags mark the faces on the boundary. With none set, as for an element inside the block,
    // nothing may be drawn, not even an empty block.
    std::fill(finite->FaceFlags.begin(), finite->FaceFlags.end(), 0);
    view.Clear();
    view.DrawElement(corner);
    EXPECT_EQ(view.Count("Begin"), 0) << c.shape;
  }
}

TEST(MapElement, SplitFacesOfQuadraticAndCubicHexahedraAndQuadraticTetrahedra) {
  // Face 0 (0, 1, 2, 3) alone: its corner triangles, then the inner polygon of its edge nodes.
  const struct {
    int nodes;
    std::vector<int> corners;
    std::vector<std::vector<int>> polygons;
  } cases[] = {
      {20, {0, 1, 2, 3}, {{0, 8, 11}, {1, 9, 8}, {2, 10, 9}, {3, 11, 10}, {8, 9, 10, 11}}},
      {32, {0, 1, 2, 3}, {{0, 8, 23}, {1, 9, 20}, {2, 10, 21}, {3, 11, 22}, {8, 20, 9, 21, 10, 22, 11, 23}}},
      {10, {0, 2, 1}, {{0, 6, 4}, {2, 5, 6}, {1, 4, 5}, {6, 5, 4}}},
  };
  for (const auto& c : cases) {
    Fem<double> fem(0);
    testing_support::AddPoint(fem, {0, 0, 0});  // the model's dimension comes from its points
    std::vector<Node<double>*> nodes;
    for (int i = 0; i < c.nodes; ++i) nodes.push_back(AddNode(fem, {double(i), double(i * i), double(i % 3)}));
    // A real solid element is needed here because the face flags belong to ElementFinite, which
    // PlainElement does not derive from. It is not analysed: its nodes have no results, so the map
    // is constant and the cuts follow the fixed order.
    fem.Elements.push_back(std::make_unique<ElementFiniteElasticitySolid<double>>(c.nodes, 3, 3, 6, 2, 0, nullptr));
    Element<double>* element = fem.Elements.back().get();
    element->Kind = ElementKindSolid;
    for (int i = 0; i < c.nodes; ++i) element->Nodes[static_cast<std::size_t>(i)] = nodes[static_cast<std::size_t>(i)];
    auto& flags = static_cast<ElementFinite<double>*>(element)->FaceFlags;
    std::fill(flags.begin(), flags.end(), 0);
    // One face alone keeps the list of triangles short and free of the other faces. The first edge
    // nodes of a cubic face are 8 to 11 and the second ones 20 to 23, which is why the inner
    // polygon alternates between them.
    flags[0] = 1;
    PadNodes(fem, 501);
    RecordingGraph view(&fem);
    view.DrawElement(0);
    EXPECT_EQ(TrianglesByNode(view, *element), ConstantValueCuts(c.polygons)) << c.nodes;
  }
}

// The plane cantilever of one frame bar, analysed: EI = 2e4, L = 3, tip load 10 down.
struct Cantilever {
  Fem<double> fem{0};
  RecordingGraph view{&fem};
  // Reads and analyses the model, then shows its only loaded state. The range 0 to 10 makes the
  // lowest colour blue; a test that needs another range sets it afterwards.
  Cantilever() {
    EXPECT_EQ(testing_support::ReadModel(fem, testing_support::CantileverText(1), true), "");
    fem.StateShown = 1;
    view.MapMin = 0;
    view.MapMax = 10;
  }
};

// The axis is drawn twice: first wide and black, then one pixel wide in colour, so the order of
// the strips matters, as the second lies over the first. A bar has no map value, so it takes the
// colour of the low end: blue for a proper range, red for a flat one and blue for a zero one.
TEST(MapElement, ABarIsAWideBlackAxisUnderAThinLineInTheMapsLowestColour) {
  const struct {
    int kind;
    bool continua, mesh;
    double low, high;
    std::vector<double> widths;
    Colour thin;
  } cases[] = {
      {ElementKindRigid, false, false, 0, 10, {2, 1}, Blue},
      {ElementKindRigidEnvironment, false, false, 0, 10, {4, 1}, Blue},
      {ElementKindRigid, false, false, 5, 5.001, {2, 1}, Red},  // a flat range
      {ElementKindRigid, false, false, 0, 0, {2, 1}, Blue},
      {ElementKindRigid, true, false, 0, 10, {1}, Blue},  // among continua with the mesh hidden
      {ElementKindRigid, true, true, 0, 10, {2, 1}, Blue},
  };
  for (const auto& c : cases) {
    Cantilever model;
    // A plane-stress area makes the model a mixed one, in which the black axis belongs to the mesh
    // and is left out when the Fem flag is off.
    if (c.continua) talu::testing::AddPlainArea(model.fem, {}, ElementKindPlaneStress);
    model.fem.Elements[0]->Kind = c.kind;
    model.view.Flags = c.mesh ? GraphFlags::Fem : 0;
    model.view.MapMin = c.low;
    model.view.MapMax = c.high;
    model.view.DrawElement(0);
    std::vector<double> widths;
    for (const RecordedCall* call : model.view.Find("LineWidth")) widths.push_back(call->Values.at(0));
    EXPECT_EQ(widths, c.widths) << c.kind;
    const auto strips = model.view.BlocksOf(GL_LINE_STRIP);
    ASSERT_EQ(strips.size(), c.widths.size());
    if (strips.size() == 2) {
      EXPECT_EQ(strips[0][0]->Colour, Black);
    }
    for (const auto* vertex : strips.back()) EXPECT_EQ(vertex->Colour, c.thin) << c.kind;
    for (const auto& strip : strips) {
      ASSERT_EQ(strip.size(), 2U);
      EXPECT_EQ(strip[0]->Values, (std::vector<double>{0, 0}));
      EXPECT_EQ(strip[1]->Values, (std::vector<double>{3, 0}));
    }
  }
}

// The steps are 200 times the bar's length over the view's size: 3 / 6 gives 100 steps and 101
// points. The undeformed axis needs its two ends alone.
TEST(MapElement, ADeformedBarFollowsItsExactDeflectionInStepsOfItsShareOfTheView) {
  Cantilever model;
  model.view.Flags = GraphFlags::Deform | GraphFlags::Fem;
  model.fem.DeformScale = 1;
  model.view.ViewWidth = 6;  // view size 6: a bar of half of it has 100 steps
  model.view.ViewHeight = 6;
  model.view.DrawElement(0);
  const auto strips = model.view.BlocksOf(GL_LINE_STRIP);
  ASSERT_EQ(strips.size(), 2U);
  EXPECT_EQ(strips[0].size(), 2U);  // the undeformed axis
  ASSERT_EQ(strips[1].size(), 101U);
  // v(x) = P x^2 (3L - x) / 6EI: 1.40625e-3 at mid-span, PL^3 / 3EI = 4.5e-3 at the tip.
  EXPECT_NEAR(strips[1][50]->Values.at(0), 1.5, 1e-9);
  // Half-way the beam formula gives 10 x 1.5^2 x 7.5 / (6 x 2e4) = 1.40625e-3, whereas a straight
  // line between the displaced ends would pass at 2.25e-3. The point therefore shows that the
  // curve uses the rotations too.
  EXPECT_NEAR(strips[1][50]->Values.at(1), -1.40625e-3, 1e-9);
  EXPECT_NEAR(strips[1][100]->Values.at(1), -4.5e-3, 1e-9);
  // A view of no size gives the most steps, never an undefined count.
  for (const double size : {0.0, 1e-300}) {
    model.view.Clear();
    model.view.ViewWidth = size;
    model.view.ViewHeight = size;
    model.view.DrawElement(0);
    // The step count is held at 200. Dividing by 0 gives infinity, and by 1e-300 a number far
    // beyond an int, so the limit has to be applied before the conversion.
    EXPECT_EQ(model.view.BlocksOf(GL_LINE_STRIP).at(1).size(), 201U) << size;
  }
  // A state without results draws the axis where its nodes are.
  model.view.Clear();
  model.view.ViewWidth = model.view.ViewHeight = 6;
  model.fem.StateShown = 9;
  model.view.DrawElement(0);
  const auto unloaded = model.view.BlocksOf(GL_LINE_STRIP).at(1);
  ASSERT_EQ(unloaded.size(), 101U);
  // Exactly the node's place: with no displacements for state 9 nothing is added, but the number
  // of steps is the same.
  EXPECT_EQ(unloaded[100]->Values, (std::vector<double>{3, 0}));
}

TEST(MapElement, AnElementWithoutResultsIsSkippedUnderAMapAndDrawnForThePickWithout) {
  Cantilever model;
  model.fem.Elements[0]->ResultsEnabled = false;
  model.view.Map = GraphMap::DisplacementY;
  model.view.DrawElement(0);
  EXPECT_EQ(model.view.Count("Vertex"), 0);
  model.view.Map = GraphMap::None;
  model.view.DrawElement(0);
  // Two vertices for the wide axis and two for the thin line. Without a map the element has to be
  // drawn although it has no results, or it could not be picked.
  EXPECT_EQ(model.view.Count("Vertex"), 4);
}

TEST(MapElement, ASpringLineOfOneElementDrawsItsSymbolAndNoAxis) {
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem,
                        "PUNTOS\r\n1 0 0\r\n2 2 1\r\n"
                        "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n"
                        "PROPIEDADES\r\n6 1e6\r\n"
                        "ELEMENTOS_LÍNEAS\r\n1 MUELLE NO 6\r\n"),
            "");
  ASSERT_EQ(fem.Elements.size(), 1U);
  RecordingGraph view(&fem);
  view.DrawSpring(fem.Lines[0].get());
  // A copy, since Clear empties the recorded calls before the element is drawn. The element must
  // repeat the symbol call by call, and the equal count rules out an axis added to it.
  const std::vector<RecordedCall> symbol = view.Calls;
  ASSERT_FALSE(symbol.empty());
  view.Clear();
  view.DrawElement(0);
  ASSERT_EQ(view.Calls.size(), symbol.size());
  for (std::size_t i = 0; i < symbol.size(); ++i) {
    EXPECT_EQ(view.Calls[i].Name, symbol[i].Name) << i;
    EXPECT_EQ(view.Calls[i].Values, symbol[i].Values) << i;
  }
}

TEST(MapPolygon, TheDeformedShapeMovesTheSampledBoundaryByTheScaledDisplacements) {
  for (const int dimension : {2, 3}) {
    Fem<double> fem(0);
    testing_support::AddPoint(fem, std::vector<double>(static_cast<std::size_t>(dimension), 0.0));
    std::vector<Node<double>*> nodes;
    for (const auto& place : std::vector<std::vector<double>>{{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}) {
      // A plane model keeps the first two coordinates of the place, so the 5 is dropped. The
      // displacement keeps three components in both cases, and its third one must have no effect
      // in the plane.
      nodes.push_back(AddNode(fem, std::vector<double>(place.begin(), place.begin() + dimension)));
      nodes.back()->Displacements[1] = {0.5, 0.25, 0.125};
    }
    AddElement(fem, nodes, 3, ElementKindPlaneStress);
    PadNodes(fem, 501);
    fem.StateShown = 1;
    fem.DeformScale = 2;
    RecordingGraph view(&fem);
    view.Flags = GraphFlags::Deform;
    view.DrawElement(0);
    const auto triangles = view.BlocksOf(GL_TRIANGLES);
    ASSERT_EQ(triangles.size(), 1U);
    const double z = dimension == 3 ? 5 + 0.25 : 0;  // a plane model is drawn at z = 0
    // Each vertex moves by 2 x (0.5, 0.25), that is (1, 0.5), and in space by 2 x 0.125 = 0.25 in
    // z. The values are exact in binary, so no tolerance is needed.
    EXPECT_EQ(triangles[0][0]->Values, (std::vector<double>{1, 0.5, z})) << dimension;
    EXPECT_EQ(triangles[0][1]->Values, (std::vector<double>{2, 0.5, z})) << dimension;
    EXPECT_EQ(triangles[0][2]->Values, (std::vector<double>{1, 1.5, z})) << dimension;
  }
}

// Under every element's pick name something is drawn: the pick of the window finds bars,
// springs, point masses and continuum elements by their geometry.
void ExpectEveryElementDrawnUnderItsName(Fem<double>& fem, const std::string& where) {
  // Follows the names through the pick pass: nodes are named by position and elements by position
  // plus the number of nodes. A vertex counts for the last name loaded, so an element is found
  // when at least one vertex comes after its name.
  RecordingGraph view(&fem);
  view.Render(true, false);
  const int nodeCount = static_cast<int>(fem.Nodes.size());
  std::map<int, int> vertices;
  // No name is loaded yet; -1 lies below the element names, so vertices drawn before the first
  // LoadName are not counted.
  int name = -1;
  for (const RecordedCall& call : view.Calls) {
    if (call.Name == "LoadName") name = static_cast<int>(call.Values.at(0));
    if (call.Name == "Vertex" && name >= nodeCount) ++vertices[name - nodeCount];
  }
  for (int e = 0; e < static_cast<int>(fem.Elements.size()); ++e)
    EXPECT_GT(vertices[e], 0) << where << ": element " << e << " of kind " << fem.Elements[e]->Kind;
  EXPECT_EQ(view.Count("Begin"), view.Count("End")) << where;
}

TEST(MapElement, ThePickPassDrawsEveryElementFamily) {
  Fem<double> portal(0);
  ASSERT_EQ(ReadAndMesh(portal,
                        "PUNTOS\r\n1 0 0\r\n2 0 3\r\n3 4 3\r\n4 4 0\r\n"
                        "LÍNEAS\r\n1 POLINOMIAL 1 2\r\n2 POLINOMIAL 2 3\r\n3 POLINOMIAL 3 4\r\n"
                        "MATERIALES\r\n1 YOUNG 2e11 POISSON 0.3\r\n"
                        "PROPIEDADES\r\n4 5\r\n5 0.01 8e-5\r\n6 1e6\r\n"
                        "ELEMENTOS_LÍNEAS\r\n1:2 RÍGIDO 1 5\r\n3 MUELLE NO 6\r\n"
                        "ELEMENTOS_PUNTOS\r\n2 MASA NO 4\r\n"
                        "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 1 0 0 0\r\n4 1 0 0\r\n"),
            "");
  // Confirms that the text gave one element per line and the mass at the point, so that the check
  // below really covers frames, a spring and a mass.
  std::map<ElementFamily, int> families;
  for (const auto& element : portal.Elements) ++families[FamilyOf(element->Kind)];
  EXPECT_EQ(families, (std::map<ElementFamily, int>{
                          {ElementFamily::Mass, 1}, {ElementFamily::Frame, 2}, {ElementFamily::Spring, 1}}));
  ExpectEveryElementDrawnUnderItsName(portal, "portal");
  // A spring whose line has no length shows no zigzag: it is picked at its nodes.
  portal.Lines[2]->Points[1]->Coordinates = portal.Lines[2]->Points[0]->Coordinates;
  // The two points of the third line now coincide, but its element keeps its own nodes at their
  // former places, and those are what the pick has to find.
  ExpectEveryElementDrawnUnderItsName(portal, "spring without length");
  Fem<double> plate(0);
  ASSERT_EQ(ReadAndMesh(plate,
                        "ÁREAS\r\n  1   RECTÁNGULO  0 0 2 1\r\n"
                        "MALLADO_LÍNEAS\r\n  1 2\r\n  2 1\r\n  3 2\r\n  4 1\r\n"
                        "MATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\n"
                        "PROPIEDADES\r\n  1   0.1\r\n"
                        "ELEMENTOS_ÁREAS\r\n  1   TENSIÓN_PLANA  TRIÁNGULO_CUADRÁTICO  1  1\r\n"),
            "");
  ExpectEveryElementDrawnUnderItsName(plate, "plate");
}

// Every element drawn with the map of the code, for the state shown, after the view has found
// the map's range.
void DrawMapOfEveryElement(RecordingGraph& view, int code) {
  // The map has to be set before ComputeExtents, which finds MapMin and MapMax for it, and the
  // calls recorded until then are cleared so that the colours are those of the elements. A failed
  // ASSERT leaves this helper alone; the calling test goes on.
  view.Map = code;
  ASSERT_FALSE(view.ComputeExtents());
  view.Clear();
  for (int e = 0; e < static_cast<int>(view.Fem->Elements.size()); ++e) view.DrawElement(e);
}

// The stress is 10 / (1 x 0.1) = 100. The left side is held along the bar but free across it, and
// one point is fixed both ways, so the bar can contract sideways and the other stresses vanish.
// For one normal stress the von Mises and first principal values equal it.
TEST(MapClosedForm, TheVonMisesMapOfABarInUniformTensionIsOneColourEqualToTheStress) {
  // A plane-stress bar 2 long, 1 high and 0.1 thick pulled by 10 over its end: sigma = 100.
  const std::string text =
      "ÁREAS\r\n  1   RECTÁNGULO  0 0 2 1\r\n"
      "MALLADO_LÍNEAS\r\n  1 4\r\n  2 2\r\n  3 4\r\n  4 2\r\n"
      "MATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\n"
      "PROPIEDADES\r\n  1   0.1\r\n"
      "ELEMENTOS_ÁREAS\r\n  1   TENSIÓN_PLANA  CUADRÁNGULO_CUADRÁTICO  1  1\r\n"
      "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n  4   0   0.0  LIBRE\r\n"
      "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n  1   0   0.0  0.0\r\n"
      "CARGAS_LOCALES_LÍNEAS\r\n  2   1   UNIFORME  0.0  -10.0\r\n";
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, text), "");
  ASSERT_FALSE(Analyse(fem, false));
  fem.StateShown = 1;
  RecordingGraph view(&fem);
  for (const int code : {GraphMap::EquivalentStress, GraphMap::NormalStressX, GraphMap::Principal1Stress}) {
    DrawMapOfEveryElement(view, code);
    EXPECT_NEAR(view.MapMin, 100, 1e-8) << code;
    EXPECT_NEAR(view.MapMax, 100, 1e-8) << code;
    ASSERT_GT(view.Count("Vertex"), 0);
    // The range is flat apart from round-off but not near zero, so the palette gives red
    // throughout.
    EXPECT_EQ(view.VertexColours(), (std::vector<Colour>{Red})) << code;
  }
  // The stresses across the bar are round-off: exactly 0 on the map, drawn all blue.
  for (const int code : {GraphMap::NormalStressY, GraphMap::TangentialStressXY}) {
    DrawMapOfEveryElement(view, code);
    // An exact comparison: the cut-off turns the round-off into 0 before the range is taken.
    // Otherwise a tiny range would be spread over the whole palette.
    EXPECT_EQ(view.MapMin, 0) << code;
    EXPECT_EQ(view.MapMax, 0) << code;
    EXPECT_EQ(view.VertexColours(), (std::vector<Colour>{Blue})) << code;
  }
}

TEST(MapClosedForm, TheMapOfALinearPotentialIsALinearRampOverTheRange) {
  Fem<double> fem(0);
  ASSERT_EQ(ReadAndMesh(fem, LinearPotentialText), "");
  ASSERT_FALSE(Analyse(fem, false));
  fem.StateShown = 1;
  RecordingGraph view(&fem);
  DrawMapOfEveryElement(view, GraphMap::Potential);
  EXPECT_NEAR(view.MapMin, 20, 1e-9);
  EXPECT_NEAR(view.MapMax, 100, 1e-9);
  const auto vertices = view.Find("Vertex");
  // Twelve quadrilaterals, each with 80 boundary points and so 78 triangles of 3 vertices, 2808 in
  // all.
  ASSERT_EQ(vertices.size(), 12U * (4 * 20 - 2) * 3);  // 20 samples per edge in a model of 20 nodes
  for (const RecordedCall* vertex : vertices) {
    const double x = vertex->Values.at(0);
    // The potential rises from 20 at x = 0 to 100 at x = 4, so x / 4 is the place in the range: x
    // = 1 is cyan, x = 2 green and x = 3 yellow. Ramp is independent of the view's own palette, so
    // both the interpolated value and its colour are checked.
    ExpectColourNear(vertex->Colour, Ramp(x / 4), 1e-5, "x = " + std::to_string(x));
  }
}

}  // namespace
