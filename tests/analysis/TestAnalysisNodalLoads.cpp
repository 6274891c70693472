/*
 * Small hand-built models check how loads and displacements given on points and lines reach the
 * nodes and bars of a mesh. Two builders set up the line, points, nodes and segments that meshing
 * would otherwise provide: a straight run of frame bars and a single parabolic edge segment. A
 * test then puts records on the line or point, calls the Fem method that carries them over, and
 * reads the result from the nodes, the bars or the line itself. The outer index of these records
 * and results is the state, so a load for state 1 needs an entry for state 0 before it. One test
 * goes on to solve the system and compares its reactions with a closed form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "AnalysisModelFixture.h"
#include "analysis/AnalysisStaticLineal.h"
#include "analysis/FemNodalLoads.h"
#include "elements/ElementMatrixBar.h"
#include "geometry/LinePolynomial.h"
#include "geometry/Point.h"
#include "base/Error.h"

using namespace talu;
using talu::testing::BarModel;
using Raise = Error<std::string>;

namespace {

constexpr double E = 2e8, A = 0.01, I = 1e-4;

// The second argument is the natural coordinate, from -1 at the start to 1 at the end. One value
// is constant, two are the ends of a straight line and three are start, middle and end of a
// parabola. With {0, 10} at 0.5 the point lies 1.5 / 2 of the way along, which gives 7.5.
TEST(InterpolateLoadValue, ConstantLinearParabolic) {
  EXPECT_DOUBLE_EQ(InterpolateLoadValue<double>({5}, 0.3), 5);
  EXPECT_DOUBLE_EQ(InterpolateLoadValue<double>({0, 10}, 0), 5);
  EXPECT_DOUBLE_EQ(InterpolateLoadValue<double>({0, 10}, 0.5), 7.5);
  EXPECT_DOUBLE_EQ(InterpolateLoadValue<double>({0, 10, 0}, 0), 10);
  EXPECT_DOUBLE_EQ(InterpolateLoadValue<double>({0, 10, 0}, -1), 0);
  EXPECT_DOUBLE_EQ(InterpolateLoadValue<double>({0, 10, 0}, 1), 0);
}

// A straight frame line of length L in n equal bars, as the line mesher leaves it.
struct BarLine {
  // The model owns the points, the line and the nodes; the raw pointers below refer into it and
  // are valid only while it lives.
  BarModel model;
  Line<double>* line;
  std::vector<Node<double>*> nodes;
  BarLine(double length, int bars, bool leftToRight = true) : model(2, 2) {
    for (int k = 0; k < 2; ++k) {
      model.fem.Points.push_back(std::make_unique<Point<double>>());
      model.fem.Points.back()->Number = k + 1;
      // With leftToRight false the first point lies at x = length and the second at 0, so the line
      // runs backwards while its naturals still go from -1 to 1.
      model.fem.Points.back()->Coordinates = {(leftToRight ? k : 1 - k) * length, 0};
    }
    model.fem.Lines.push_back(std::make_unique<LinePolynomial<double>>());
    line = model.fem.Lines.back().get();
    line->Number = 1;
    line->ElementKind = ElementKindRigid;
    line->Points = {model.fem.Points[0].get(), model.fem.Points[1].get()};
    for (int i = 0; i <= bars; ++i) {
      const double x = length * i / bars;
      nodes.push_back(model.AddNode({leftToRight ? x : length - x, 0}));
      line->Naturals.push_back(2.0 * i / bars - 1);
      nodes.back()->Natural = line->Naturals.back();
    }
    line->Nodes = nodes;
    for (int i = 0; i < bars; ++i) {
      // Elements and ElementNodes run in parallel: entry i of both belongs to the bar between
      // nodes i and i + 1.
      line->Elements.push_back(model.AddFrame(nodes[i], nodes[i + 1], {A, I}));
      line->ElementNodes.push_back({nodes[i], nodes[i + 1]});
    }
    model.fem.Points[0]->Node = nodes.front();
    model.fem.Points[1]->Node = nodes.back();
  }
  std::vector<double> Intensities(int bar, int component) {
    // The cast to a reference throws std::bad_cast if the element is not a bar, so a wrong element
    // fails the test instead of being read through a null pointer.
    return dynamic_cast<ElementMatrixBar<double>&>(*line->Elements.at(bar)).GlobalLoadIntensities[1][component];
  }
  // One global distributed record in state 1: x list, y list, start and end distances.
  void AddGlobalRecord(std::vector<double> y, double start = 0, double end = 0) {
    line->DistributedLoadsGlobal.resize(2);
    line->DistributedLoadsGlobal[1].push_back({{0}, std::move(y), {start}, {end}});
  }
};

// The bars are 1 long and the load rises by 2.5 per unit of length, so bar 1, from x = 1 to 2,
// goes from 2.5 to 5.
TEST(DistributedLineLoads, TrapezoidOverTheWholeBarLine) {
  BarLine bars(4, 4);
  bars.AddGlobalRecord({0, 10});
  bars.model.fem.ApplyLineLoads(*bars.line, 1);
  EXPECT_EQ(bars.Intensities(1, 1), (std::vector<double>{2.5, 5}));
  EXPECT_EQ(bars.Intensities(3, 1), (std::vector<double>{7.5, 10}));
}

// The two distances are measured inwards from each end of the line: 1 and 1 on a length of 4 load
// x = 1 to 3, which is bars 1 and 2. The bars outside still hold a pair of intensities, both zero.
TEST(DistributedLineLoads, PartialRecordLoadsOnlyTheBarsUnderIt) {
  BarLine bars(4, 4);
  bars.AddGlobalRecord({6}, 1, 1);
  bars.model.fem.ApplyLineLoads(*bars.line, 1);
  EXPECT_EQ(bars.Intensities(0, 1), (std::vector<double>{0, 0}));
  EXPECT_EQ(bars.Intensities(1, 1), (std::vector<double>{6, 6}));
  EXPECT_EQ(bars.Intensities(2, 1), (std::vector<double>{6, 6}));
  EXPECT_EQ(bars.Intensities(3, 1), (std::vector<double>{0, 0}));
}

TEST(DistributedLineLoads, UnmeshedLineIsRefused) {
  BarLine bars(4, 4);
  bars.line->Nodes.clear();
  bars.line->ElementNodes.clear();
  // State 1 gets an empty list of records, and the line is refused all the same.
  bars.line->DistributedLoadsGlobal.resize(2);
  try {
    bars.model.fem.ApplyLineDistributedLoads(*bars.line, 1, false);
    FAIL();
  } catch (const Raise& error) {
    EXPECT_EQ(error.message, "Error en datos: Línea no mallada [1] con carga global distribuida");
  }
}

// A pin-jointed edge integrates its load into nodal forces per unit of projected length.
TEST(DistributedLineLoads, EdgeSegmentsIntegrateIntoNodes) {
  BarLine bars(2, 1);
  bars.line->ElementKind = ElementKindLink;
  bars.AddGlobalRecord({-10});
  bars.model.fem.ApplyLineLoads(*bars.line, 1);
  // The load of -10 over a length of 2 totals -20, half to each node.
  EXPECT_NEAR(bars.nodes[0]->Loads[1][1], -10, 1e-12);
  EXPECT_NEAR(bars.nodes[1]->Loads[1][1], -10, 1e-12);
  EXPECT_NEAR(bars.nodes[0]->Loads[1][0], 0, 1e-12);
  // The line also keeps the segment's nodal loads with the opposite sign, node after node: entry 1
  // is the y component of the first node.
  EXPECT_NEAR(bars.line->ElementLoadWork[1][0][1], 10, 1e-12);
}

// One quadratic segment of a continuum's edge from (1, 0) to (0, 1) with its side node on the unit
// circle at 45 degrees, in the plane or in space: x(xi) = (a xi - 1/2, a xi + 1/2) + (c, c),
// a = 1 - sqrt(2), c = 1/2. A global record is integrated along that parabola, not its chord.
struct CurvedSegment {
  BarModel model;
  Line<double>* line;
  std::vector<Node<double>*> nodes;
  explicit CurvedSegment(int dimension) : model(dimension, 2) {
    // This c is the coordinate of the side node, cos 45° = 0.7071, not the offset 1/2 of the
    // formula above.
    const double c = std::sqrt(0.5);
    const std::vector<std::vector<double>> places = {{1, 0}, {0, 1}, {c, c}};
    for (int k = 0; k < 2; ++k) {
      model.fem.Points.push_back(std::make_unique<Point<double>>());
      model.fem.Points.back()->Number = k + 1;
      model.fem.Points.back()->Coordinates = places[static_cast<std::size_t>(k)];
      model.fem.Points.back()->Coordinates.resize(static_cast<std::size_t>(dimension), 0);
    }
    model.fem.Lines.push_back(std::make_unique<LinePolynomial<double>>());
    line = model.fem.Lines.back().get();
    line->Number = 1;
    line->Points = {model.fem.Points[0].get(), model.fem.Points[1].get()};
    // Each place is copied, so padding it with a zero z leaves the list as it was. The nodes are
    // created as corner, corner, side.
    for (auto place : places) {
      place.resize(static_cast<std::size_t>(dimension), 0);
      nodes.push_back(model.AddNode(place, dimension));
    }
    // Nodes and Naturals follow the line, with the side node in the middle, whereas ElementNodes
    // lists the two corners first and the side node last.
    line->Nodes = {nodes[0], nodes[2], nodes[1]};
    line->Naturals = {-1, 0, 1};
    line->ElementNodes = {nodes};
    model.fem.Points[0]->Node = nodes[0];
    model.fem.Points[1]->Node = nodes[1];
  }
  // Each value becomes a one-entry list, a constant intensity along its axis. The two closing
  // zeros are the start and end distances, so a record has four lists in the plane and five in
  // space.
  void Load(std::vector<double> q) {
    std::vector<std::vector<double>> record;
    for (double value : q) record.push_back({value});
    record.push_back({0});
    record.push_back({0});
    line->DistributedLoadsGlobal.resize(2);
    line->DistributedLoadsGlobal[1].push_back(std::move(record));
    model.fem.ApplyLineLoads(*line, 1);
  }
};

// In the plane the x share follows |dy/dxi| = a xi + 1/2 and the y share |dx/dxi|: the first corner
// takes (1 - 2a)/6 of the projected load, the second (1 + 2a)/6 and the side node 2/3. In space the
// load runs along the parabola's length, which no rule of a few points integrates exactly.
TEST(DistributedLineLoads, ACurvedSegmentIsLoadedAlongItsOwnShape) {
  const double a = 1 - std::sqrt(2.0);
  CurvedSegment plane(2);
  plane.Load({6, -12});
  // |dx/dxi| = 1/2 - a xi mirrors |dy/dxi| between the corners.
  const double shares[] = {(1 - 2 * a) / 6, (1 + 2 * a) / 6, 2.0 / 3};
  // The y shares are the x shares with the two corners swapped; the side node keeps its own.
  const std::size_t mirror[] = {1, 0, 2};
  for (std::size_t j = 0; j < 3; ++j) {
    EXPECT_NEAR(plane.nodes[j]->Loads[1][0], 6 * shares[j], 1e-14) << j;
    EXPECT_NEAR(plane.nodes[mirror[j]]->Loads[1][1], -12 * shares[j], 1e-14) << j;
    EXPECT_NEAR(plane.line->ElementLoadWork[1][0][2 * j], -6 * shares[j], 1e-14) << j;
  }
  CurvedSegment space(3);
  space.Load({0, 0, -1});
  // |x'|^2 = k^2 xi^2 + m^2 with k^2 = 2 a^2, m^2 = 1/2.
  const double k = std::sqrt(2.0) * std::fabs(a), m = std::sqrt(0.5);
  // This is the integral of |x'| from -1 to 1, about 1.562. The chord measures 1.414 and the
  // quarter circle 1.571, so the tolerance of 1e-4 tells the parabola from both.
  const double length = std::sqrt(k * k + m * m) + m * m / k * std::asinh(k / m);
  double total = 0;
  for (const Node<double>* node : space.nodes) total += node->Loads[1][2];
  EXPECT_NEAR(total, -length, 1e-4 * length);
  EXPECT_NEAR(space.nodes[0]->Loads[1][2], space.nodes[1]->Loads[1][2], 1e-14);
}

TEST(LinePointLoads, LocalLoadFollowsTheLineDirection) {
  for (bool leftToRight : {true, false}) {
    BarLine bars(4, 4, leftToRight);
    // The last entry, 2, is the distance along the line. It is half the length, so the load falls
    // on nodes[2] whichever way the line runs.
    bars.line->PointLoadsLocal = {{}, {{0, -10, 0, 2}}};
    bars.model.fem.ApplyLineLoads(*bars.line, 1);
    EXPECT_NEAR(bars.nodes[2]->Loads[1][0], 0, 1e-12);
    // Reversing the line turns its local y axis downwards, so the same local -10 points up in
    // global axes.
    EXPECT_NEAR(bars.nodes[2]->Loads[1][1], leftToRight ? -10 : 10, 1e-12);
  }
}

TEST(LineLoads, LackOfFitSharedAmongTheBars) {
  BarLine bars(2, 4);
  bars.line->ElementKind = ElementKindLink;
  bars.line->LacksOfFit = {0, 0.01};
  bars.model.fem.ApplyLineLoads(*bars.line, 1);
  // The lack of fit of 0.01 is spread over the line's whole length of 2, a strain of 0.005 in each
  // bar. Each bar of 0.5 therefore takes up 0.0025, a quarter of the total.
  for (Element<double>* element : bars.line->Elements) EXPECT_DOUBLE_EQ(element->InitialStrains[1][0], 0.005);
}

TEST(PointLoads, UnmeshedPointIsRefused) {
  BarLine bars(2, 1);
  Point<double>& point = *bars.model.fem.Points[0];
  point.Node = nullptr;
  point.Loads = {{}, {1, 2, 3}};
  try {
    bars.model.fem.ApplyPointLoads(point, 1);
    FAIL();
  } catch (const Raise& error) {
    EXPECT_EQ(error.message, "Error en datos: Punto no mallado [1] con carga global");
  }
}

// The line's supports and its uniform load, carried onto the mesh, give the textbook answer.
TEST(LineLoadsEndToEnd, ProppedCantileverUnderUniformLineLoad) {
  const double length = 4, w = 5;
  BarLine bars(length, 4);
  Point<double>& fixed = *bars.model.fem.Points[0];
  Point<double>& roller = *bars.model.fem.Points[1];
  // The supports are given in state 0 and the load in state 1. The reactions checked in state 1
  // therefore depend on the supports of state 0 holding there too.
  fixed.PrescribedValues = {{0, 0, 0}};
  fixed.PrescribedFlags = {{1, 1, 1}};
  roller.PrescribedValues = {{0, 0, 0}};
  roller.PrescribedFlags = {{0, 1, 0}};
  bars.AddGlobalRecord({-w});
  Fem<double>& fem = bars.model.fem;
  fem.Iterative = 0;
  fem.MatrixStorage = MatrixStorageProfile;
  bars.model.Prepare();
  for (int s = 0; s < 2; ++s) {
    for (auto& point : fem.Points) fem.ImposePointDisplacements(*point, s);
    for (auto& line : fem.Lines) fem.ApplyLineLoads(*line, s);
  }
  bars.model.ComputeElementMatrices();
  AnalysisStaticLineal<double> analysis(&fem);
  // Only the solve phase is requested, because the element matrices have already been computed by
  // the call above.
  ASSERT_FALSE(analysis.Run(nullptr, PhaseSolve, true, 1e12));
  // With w = 5 and a length of 4 the roller takes 7.5 and the clamp a moment of 10. After the run
  // the nodes' Loads hold these reactions at the held components.
  EXPECT_NEAR(bars.nodes.back()->Loads[1][1], 3 * w * length / 8, 1e-9 * w * length);
  EXPECT_NEAR(bars.nodes.front()->Loads[1][2], w * length * length / 8, 1e-9 * w * length * length);
}

}  // namespace

namespace {

TEST(PointDisplacements, RowOfItsStateAndHingedRotationInEveryState) {
  BarLine bars(2, 1);
  Point<double>& point = *bars.model.fem.Points[0];
  // The hinge holds the third component, the rotation, although the point's own row leaves its
  // flag at 0.
  point.PinnedRotation = true;
  point.PrescribedValues = {{0.25, 0, 0}};
  point.PrescribedFlags = {{1, 0, 0}};
  Node<double>& node = *bars.nodes.front();
  for (int s = 0; s < 2; ++s) bars.model.fem.ImposePointDisplacements(point, s);
  EXPECT_EQ(node.PrescribedFlags[0], (std::vector<char>{1, 0, 1}));
  EXPECT_EQ(node.PrescribedValues[0][0], 0.25);
  // State 1 has no row: only the hinged rotation is held there.
  EXPECT_EQ(node.PrescribedFlags[1], (std::vector<char>{0, 0, 1}));
}

TEST(PointDisplacements, UnmeshedPointIsRefusedEvenWhenAllFree) {
  BarLine bars(2, 1);
  Point<double>& point = *bars.model.fem.Points[1];
  point.Node = nullptr;
  point.PrescribedValues = {{0, 0, 0}};
  // No component is held, yet the missing node is still an error: the check does not depend on the
  // flags.
  point.PrescribedFlags = {{0, 0, 0}};
  try {
    bars.model.fem.ImposePointDisplacements(point, 0);
    FAIL();
  } catch (const Raise& error) {
    EXPECT_EQ(error.message, "Error en datos: Punto no mallado [2] con desplazamiento global");
  }
}

}  // namespace

namespace {

// A point's earlier global displacement survives a local line row, turned into the line's axes.
TEST(LineDisplacements, LocalRowReexpressesAnEarlierValue) {
  BarModel model(2, 1);
  for (int k = 0; k < 2; ++k) {
    model.fem.Points.push_back(std::make_unique<Point<double>>());
    model.fem.Points.back()->Coordinates = {1.0 * k, 1.0 * k};
  }
  auto* a = model.AddNode({0, 0}, 2);
  auto* b = model.AddNode({1, 1}, 2);
  // The naturals are set by hand, on the nodes and on the line, because no mesher runs here.
  a->Natural = -1;
  b->Natural = 1;
  model.fem.Lines.push_back(std::make_unique<LinePolynomial<double>>());
  Line<double>& line = *model.fem.Lines.back();
  line.Points = {model.fem.Points[0].get(), model.fem.Points[1].get()};
  line.Nodes = {a, b};
  line.Naturals = {-1, 1};
  line.PrescribedValues = {{0, 0}};
  // The line holds only its local y, across its direction, and leaves local x free.
  line.PrescribedFlags = {{0, 1}};
  line.PrescribedLocal = {1};
  Point<double>& corner = *model.fem.Points[0];
  corner.Node = a;
  corner.PrescribedValues = {{0.01, 0}};
  corner.PrescribedFlags = {{1, 0}};
  model.Prepare();
  // The point must come before the line, since the test is about a value already on the node when
  // the local row arrives.
  model.fem.ImposePointDisplacements(corner, 0);
  model.fem.ImposeLineDisplacements(line, 0);
  ASSERT_EQ(a->PrescribedLocal[0].size(), 1u);
  EXPECT_NEAR(a->PrescribedLocal[0][0], std::numbers::pi / 4, 1e-12);
  EXPECT_EQ(a->PrescribedFlags[0], (std::vector<char>{1, 1}));
  // The global (0.01, 0) seen from axes turned by 45° is (0.00707, -0.00707). Local x keeps its
  // part and stays held although the line leaves it free; local y takes the line's own 0 instead
  // of -0.00707.
  EXPECT_NEAR(a->PrescribedValues[0][0], 0.01 * std::cos(std::numbers::pi / 4), 1e-12);
  EXPECT_EQ(a->PrescribedValues[0][1], 0);
  EXPECT_TRUE(model.fem.HasInclinedSupports());
}

}  // namespace
