// Geometry drawing through the recording view: circles and arcs, points, design lines and their
// segment counts, springs, node marks, area faces and slabs, the tessellator's refusal of a
// contour, and the shared helpers (sums, displaced positions, line angles).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../loads/PlainAreas.h"
#include "RecordingGraph.h"
#include "ViewModels.h"
#include "elements/ElementKinds.h"
#include "elements/PropertySet.h"
#include "geometry/AreaFree.h"
#include "geometry/Node.h"
#include "geometry/Point.h"
#include "graphics/GraphFemGeometry.h"
#include "base/Error.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing_support::RecordedCall;
using talu::testing_support::RecordingGraph;

namespace {

using testing_support::AddLine;
using testing_support::AddPoint;
using testing_support::ReadModel;

constexpr double Pi = std::numbers::pi;
using Colour = std::array<double, 3>;
// Recorded colours are compared with these by exact equality, which works as long as the
// components are handed on unchanged and not computed.
const Colour Black{0, 0, 0}, DarkRed{0.5, 0, 0}, Grey{0.7, 0.7, 0.7}, White{1, 1, 1};

// A view of size V = 10 (view box 10 x 10).
void SetViewSize(RecordingGraph& view, double size) {
  // Drawn sizes follow the view: in a view of 10 the tests below expect point discs of radius
  // 0.04, spirals built on 0.075 and teeth 0.15 high. Both sides are set alike, so it does not
  // matter which of them the drawing takes as its measure.
  view.ViewWidth = size;
  view.ViewHeight = size;
}

// Compares as many components as b has. A call that recorded fewer makes at() throw and fails the
// test, while further components of the call are ignored, so a size check has to stand apart where
// it matters.
double Distance(const RecordedCall& a, const std::vector<double>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < b.size(); ++i) sum += (a.Values.at(i) - b[i]) * (a.Values.at(i) - b[i]);
  return std::sqrt(sum);
}

// Compares totals and not order, and gives 0 as well when neither call was made. Tests that need
// the calls to have happened count them separately.
int Balance(const RecordingGraph& view, const std::string& push, const std::string& pop) {
  return view.Count(push) - view.Count(pop);
}

// The model owns the element through a unique_ptr, so the pointer returned stays good while the
// vector grows, for as long as the model lives.
Element<double>* AddElement(Fem<double>& fem) {
  fem.Elements.push_back(std::make_unique<talu::testing::PlainSolidElement>(1, nullptr));
  return fem.Elements.back().get();
}

// The number of coordinates gives the node its dimension. It is read for the constructor before
// the vector is moved into the node; the other way round the size could no longer be relied on.
Node<double>* AddNode(Fem<double>& fem, std::vector<double> coordinates, int dofs) {
  fem.Nodes.push_back(std::make_unique<Node<double>>(static_cast<int>(coordinates.size()), dofs, 0, 2, 0));
  fem.Nodes.back()->Coordinates = std::move(coordinates);
  return fem.Nodes.back().get();
}

// An open arc of n segments has n + 1 vertices and a filled one also its centre, so 25 segments
// give 26 or 27. A coloured, unfilled full turn gets a second, white fan inside the outline; a
// half turn or an arc without a colour does not. A count of 0 leaves one vertex, and -1 an empty
// strip.
TEST(GraphArc, VertexCountsAndTheWhiteDiscOfAColouredFullCircle) {
  const double red[3] = {1, 0, 0};
  const struct {
    double radius, from, to;
    bool filled;
    const double* colour;
    int segments;
    std::vector<std::pair<GLenum, int>> blocks;
    std::vector<Colour> colours;  // of the vertices, each change once
  } cases[] = {
      {0, 0, 2 * Pi, false, red, 25, {}, {}},
      {1, 0, 2 * Pi, false, nullptr, 25, {{GL_LINE_STRIP, 26}}, {White}},
      {1, 0, 2 * Pi, true, nullptr, 25, {{GL_TRIANGLE_FAN, 27}}, {White}},
      {1, 0, 2 * Pi, false, red, 25, {{GL_LINE_STRIP, 26}, {GL_TRIANGLE_FAN, 27}}, {{1, 0, 0}, White}},
      {1, 0, Pi, false, red, 25, {{GL_LINE_STRIP, 26}}, {{1, 0, 0}}},
      {1, 0, 2 * Pi, true, red, 10, {{GL_TRIANGLE_FAN, 12}}, {{1, 0, 0}}},
      {1, 0, 2 * Pi, false, nullptr, -1, {{GL_LINE_STRIP, 0}}, {}},
      {1, 0, 2 * Pi, false, nullptr, 0, {{GL_LINE_STRIP, 1}}, {White}},
  };
  for (const auto& c : cases) {
    // The arc is drawn from its arguments alone, so the view needs no model here.
    RecordingGraph view(nullptr);
    view.DrawArc(2, 3, 4, c.radius, 0, c.from, c.to, c.filled, c.colour, c.segments);
    EXPECT_EQ(view.Blocks(), c.blocks) << c.radius << " " << c.segments;
    EXPECT_EQ(view.VertexColours(), c.colours) << c.segments;
    EXPECT_EQ(Balance(view, "PushMatrix", "PopMatrix"), 0);
    // Radius 0 must return before the first call, the matrix calls included; a balance of 0 alone
    // would not show that.
    if (c.radius == 0) {
      EXPECT_TRUE(view.Calls.empty());
    }
    // The colour given is current again after the white disc.
    if (c.colour != nullptr && c.radius != 0) {
      EXPECT_EQ(view.CurrentColour, (Colour{1, 0, 0}));
    }
  }
}

// The half turn from -90 to 90 degrees in 4 segments goes in steps of 45. After the centre at
// index 0, index 1 is therefore the lowest point (2, 3 - 0.5), index 3 the rightmost (2 + 0.5, 3)
// and index 5 the highest (2, 3 + 0.5).
TEST(GraphArc, VerticesRunFromStartToEndAngleOnTheCircle) {
  RecordingGraph view(nullptr);
  view.DrawArc(2, 3, 4, 0.5, 0, -Pi / 2, Pi / 2, true, nullptr, 4);
  const auto fan = view.BlocksOf(GL_TRIANGLE_FAN).at(0);
  ASSERT_EQ(fan.size(), 6U);
  EXPECT_EQ(fan[0]->Values, (std::vector<double>{2, 3, 4}));
  EXPECT_NEAR(Distance(*fan[1], {2, 2.5, 4}), 0, 1e-12);
  EXPECT_NEAR(Distance(*fan[3], {2.5, 3, 4}), 0, 1e-12);
  EXPECT_NEAR(Distance(*fan[5], {2, 3.5, 4}), 0, 1e-12);
}

TEST(GraphArc, OnlyATurnOfTheArcChangesTheMatrix) {
  // Without a turn the arcs of many points stay in one batch of the driver.
  RecordingGraph still(nullptr);
  still.DrawArc(2, 3, 4, 0.5, 0, 0, 2 * Pi, true, nullptr, 4);
  EXPECT_TRUE(still.Find("Rotate").empty());
  EXPECT_TRUE(still.Find("PushMatrix").empty());
  RecordingGraph turned(nullptr);
  turned.DrawArc(2, 3, 4, 0.5, Pi / 2, 0, 2 * Pi, true, nullptr, 4);
  ASSERT_EQ(turned.Find("Rotate").size(), 1U);
  // The recorded values are the angle followed by the axis. DrawArc takes the turn in radians and
  // the matrix call wants degrees, so Pi / 2 arrives as 90, about the y axis.
  const std::vector<double> turn = turned.Find("Rotate")[0]->Values;
  EXPECT_NEAR(turn.at(0), 90, 1e-12);
  EXPECT_EQ(std::vector<double>(turn.begin() + 1, turn.end()), (std::vector<double>{0, 1, 0}));
  EXPECT_EQ(Balance(turned, "PushMatrix", "PopMatrix"), 0);
  // Both arcs hand over equal vertices, so the turn shows in the matrix calls alone.
  EXPECT_EQ(turned.VertexBlocksOf(GL_TRIANGLE_FAN), still.VertexBlocksOf(GL_TRIANGLE_FAN));
}

// With the line from a to b in the model only the mass is left, one disc in place of three. The
// mass disc is twice as large, 0.08 against 0.04 in a view of 10, and is told apart by its centre
// (2, 5, 0), a plane point getting z = 0.
TEST(GraphPoints, LoosePointsShowOnlyWithoutLinesAndPointMassesAlways) {
  for (const bool withLine : {false, true}) {
    Fem<double> fem(0);
    Point<double>* a = AddPoint(fem, {1, 1});
    Point<double>* b = AddPoint(fem, {4, 1});
    Point<double>* mass = AddPoint(fem, {2, 5});
    mass->ElementKind = ElementKindMass;
    if (withLine) AddLine(fem, a, b);
    RecordingGraph view(&fem);
    SetViewSize(view, 10);
    view.DrawPoints();
    const auto discs = view.BlocksOf(GL_TRIANGLE_FAN);
    ASSERT_EQ(discs.size(), withLine ? 1U : 3U);
    for (const auto& disc : discs) {
      // The default 25 segments: the centre and 26 vertices on the rim.
      EXPECT_EQ(disc.size(), 27U);
      const bool isMass = disc[0]->Values == std::vector<double>{2, 5, 0};
      EXPECT_NEAR(Distance(*disc[1], disc[0]->Values), isMass ? 0.08 : 0.04, 1e-12);
    }
    // A single entry means that the colour does not change from the first vertex to the last.
    EXPECT_EQ(view.VertexColours(), std::vector<Colour>{Black});
    EXPECT_EQ(view.Count("PushView"), 1);
    EXPECT_EQ(view.Count("PopView"), 1);
  }
}

// State 1 holds (0.1, -0.2, 0.3) and the scale is 10, so the copy stands at (2 + 1, 5 - 2, 1 + 3)
// = (3, 3, 4). The black disc at the undeformed place comes first.
TEST(GraphPoints, APointMassShownDeformedGetsADarkRedCopyAtItsDisplacedPlace) {
  Fem<double> fem(0);
  Point<double>* mass = AddPoint(fem, {2, 5, 1});
  mass->ElementKind = ElementKindMass;
  Node<double>* node = AddNode(fem, {2, 5, 1}, 3);
  node->Displacements = {{0, 0, 0}, {0.1, -0.2, 0.3}};
  mass->Node = node;
  fem.StateShown = 1;
  fem.DeformScale = 10;
  RecordingGraph view(&fem);
  SetViewSize(view, 10);
  view.Flags = GraphFlags::Deform;
  view.DrawPoints();
  const auto discs = view.BlocksOf(GL_TRIANGLE_FAN);
  ASSERT_EQ(discs.size(), 2U);
  EXPECT_EQ(discs[0][0]->Values, (std::vector<double>{2, 5, 1}));
  EXPECT_NEAR(Distance(*discs[1][0], {3, 3, 4}), 0, 1e-12);
  EXPECT_EQ(discs[1][0]->Colour, DarkRed);
  // Black has to be current again after the copy, or whatever is drawn next would come out dark
  // red.
  EXPECT_EQ(view.CurrentColour, Black);
}

// The expected counts fit 200 segments for a curve as long as the view, cut to a whole number and
// kept between 5 and 200. Radius 1 gives a length of 1.5708, so 200 * 0.15708 = 31.4 becomes 31
// segments and 32 vertices; the smallest arc would get 2 and is raised to 5.
TEST(GraphLines, SegmentCountsFollowTheCurvesShareOfTheView) {
  // Arcs of centre (0, 0) from (r, 0) to (0, r): length pi r / 2 in a view of size 10.
  const struct {
    double radius;
    int vertices;
  } cases[] = {{2 * 0.1 / Pi, 6}, {1, 32}, {20, 201}};  // 1 % of V, trunc(31.4), more than V
  for (const auto& c : cases) {
    Fem<double> fem(0);
    // to_string keeps six decimals, so 0.2 / Pi goes into the model text as 0.063662. Reading the
    // text back gives the radius the model really has; the unrounded one would miss the end points
    // by more than 1e-12.
    const std::string r = std::to_string(c.radius);
    const double radius = std::stod(r);  // as the text gives it
    // An empty answer means the text was read. The arc names its centre first, then its start and
    // its end, which is why the strip is expected to run from (r, 0) to (0, r).
    ASSERT_EQ(ReadModel(fem, "PUNTOS\r\n1 0 0\r\n2 " + r + " 0\r\n3 0 " + r +
                                 "\r\n4 5 5\r\n5 6 5\r\nLÍNEAS\r\n"
                                 "1 ARCO 1 2 3\r\n2 POLINOMIAL 4 5\r\n"),
              "");
    RecordingGraph view(&fem);
    SetViewSize(view, 10);
    view.DrawLines();
    const auto strips = view.BlocksOf(GL_LINE_STRIP);
    ASSERT_EQ(strips.size(), 2U);
    EXPECT_EQ(strips[0].size(), static_cast<std::size_t>(c.vertices)) << c.radius;
    EXPECT_EQ(strips[1].size(), 2U);  // a straight line is one segment
    EXPECT_NEAR(Distance(*strips[0].front(), {radius, 0}), 0, 1e-12);
    EXPECT_NEAR(Distance(*strips[0].back(), {0, radius}), 0, 1e-12);
    EXPECT_EQ(strips[0].front()->Values.size(), 2U);  // two components in a plane model
  }
  // Counts formed from a view of no size stay defined.
  EXPECT_EQ(CurveSegmentCount(1.0, 0.0), 200);
  EXPECT_EQ(CurveSegmentCount(0.0, 0.0), 5);
  EXPECT_EQ(CurveSegmentCount(1e300, 1e-300), 200);
}

TEST(GraphLines, SolidDashedOrHiddenByKindMeshFlagsAndModel) {
  // Hidden lines are left out before the view is even pushed. DashedHidden lines go through the
  // whole dashed set-up, stipple switched on and off again, yet hand over no strip; the counts of
  // Enable and PushView tell the two apart.
  enum Draw { Hidden, Plain, Wide2, Wide4, Dashed, DashedHidden };
  // Neighbouring rows mostly differ in one or two fields, which shows what decides. A meshed rigid
  // line without the mesh shown is left out in a plain frame, dashed when it is a boundary, and
  // solid at width 2 once the model has a continuum area.
  const struct {
    int kind;
    bool meshed, meshShown, continuum, boundary, elementModel, deform;
    int map;
    Draw draw;
  } cases[] = {
      {0, false, false, false, false, false, false, 0, Plain},
      {0, false, false, false, false, false, false, GraphMap::Potential, Hidden},
      {0, false, false, false, true, false, true, GraphMap::Potential, Dashed},
      {0, false, true, true, true, false, false, 0, Dashed},
      {0, false, true, true, false, false, false, 0, DashedHidden},  // shared by two areas
      {0, false, true, true, true, true, false, 0, DashedHidden},    // element model
      {0, false, true, true, true, true, true, 0, Dashed},
      {ElementKindRigid, false, false, false, false, false, false, 0, Wide2},
      {ElementKindRigidEnvironment, false, false, false, false, false, false, 0, Wide4},
      {ElementKindRigid, true, false, false, false, false, false, 0, DashedHidden},  // a plain frame
      {ElementKindRigid, true, false, false, true, false, false, 0, Dashed},
      {ElementKindRigid, true, false, true, false, false, false, 0, Wide2},
      {ElementKindRigid, true, true, true, true, false, false, 0, Dashed},
  };
  for (const auto& c : cases) {
    Fem<double> fem(0);
    Line<double>& line = AddLine(fem, AddPoint(fem, {0, 0}), AddPoint(fem, {1, 0}));
    line.ElementKind = c.kind;
    line.BoundaryMark = c.boundary;
    fem.ElementModel = c.elementModel;
    // A line counts as meshed as soon as it has an element; whether the mesh is shown is a
    // separate matter of the view's flags.
    if (c.meshed) line.Elements.push_back(AddElement(fem));
    // The area has no lines of its own. It is there only for its plane stress kind, which makes
    // the model a continuum.
    if (c.continuum) talu::testing::AddPlainArea(fem, {}, ElementKindPlaneStress);
    RecordingGraph view(&fem);
    SetViewSize(view, 10);
    view.Flags = (c.meshShown ? GraphFlags::Fem : 0) | (c.deform ? GraphFlags::Deform : 0);
    view.Map = c.map;
    view.DrawLines();
    const int strips = static_cast<int>(view.BlocksOf(GL_LINE_STRIP).size());
    const bool drawn = c.draw == Plain || c.draw == Wide2 || c.draw == Wide4 || c.draw == Dashed;
    EXPECT_EQ(strips, drawn ? 1 : 0) << c.kind << c.meshed << c.meshShown << c.continuum << c.boundary;
    const bool dashed = c.draw == Dashed || c.draw == DashedHidden;
    // The stipple is state of the drawing context, so one Enable needs its one Disable, or later
    // lines would be dashed too.
    EXPECT_EQ(view.Count("Enable"), dashed ? 1 : 0);
    EXPECT_EQ(view.Count("Disable"), dashed ? 1 : 0);
    if (dashed) {
      // The first value repeats each bit of the pattern, the second is the pattern, read from its
      // lowest bit. 0x7777 is three bits on and one off, so with a factor of 3 the dashes are 9
      // pixels long and the gaps 3.
      EXPECT_EQ(view.Find("LineStipple").at(0)->Values, (std::vector<double>{3, 0x7777}));
    }
    const auto widths = view.Find("LineWidth");
    if (c.draw == Wide2 || c.draw == Wide4) {
      // The first call widens the line and the second sets the width back to 1, for the same
      // reason as the stipple. Lines of normal width make no such call.
      ASSERT_EQ(widths.size(), 2U);
      EXPECT_EQ(widths[0]->Values.at(0), c.draw == Wide4 ? 4 : 2);
      EXPECT_EQ(widths[1]->Values.at(0), 1);
    } else {
      EXPECT_TRUE(widths.empty());
    }
    EXPECT_EQ(view.Count("PushView"), c.draw == Hidden ? 0 : 1);
    EXPECT_EQ(Balance(view, "PushView", "PopView"), 0);
  }
}

// A spring line of the model between two points.
Line<double>& AddSpring(Fem<double>& fem, std::vector<double> a, std::vector<double> b) {
  // C++ leaves open which of the two AddPoint calls runs first. The line still starts at a and
  // ends at b, but a test should not count on the order of the two points in the model.
  Line<double>& line = AddLine(fem, AddPoint(fem, std::move(a)), AddPoint(fem, std::move(b)));
  line.ElementKind = ElementKindSpring;
  return line;
}

// The twin is a second point at the same place as the bar's end, and the spring between them has
// no length, so it is drawn as a spiral. It is kept with the semirigid joint springs and not with
// the model's lines, and DrawLines has to draw both.
TEST(GraphSpring, CoincidentPointsGiveASpiralOfFiveHalfCirclesTurnedAwayFromTheBar) {
  Fem<double> fem(0);
  Point<double>* end = AddPoint(fem, {2, 1});
  Line<double>& bar = AddLine(fem, end, AddPoint(fem, {5, 1}));
  bar.ElementKind = ElementKindRigid;
  Point<double>* twin = AddPoint(fem, {2, 1});
  auto spring = std::make_unique<LinePolynomial<double>>();
  spring->ElementKind = ElementKindSpring;
  spring->Points = {end, twin};
  fem.SemirigidJointSprings.push_back(std::move(spring));
  RecordingGraph view(&fem);
  SetViewSize(view, 10);
  view.DrawLines();
  // The spiral's unit, 0.75 % of the view of 10. Radii and centres below are multiples of it.
  const double s = 0.075;
  const auto strips = view.BlocksOf(GL_LINE_STRIP);
  ASSERT_EQ(strips.size(), 7U);  // the bar, five half circles, the tail
  // Radii grow by half a unit while the centres alternate, so that the ends meet. In units of s
  // the half circles run from 1 to -1, -2 to 1, 2 to -2, -3 to 2 and 3 to -3: every end but the
  // inner -1 and the outer 3 is shared with a neighbour.
  const double radii[] = {1, 1.5, 2, 2.5, 3};
  const double centres[] = {0, -0.5, 0, -0.5, 0};
  for (int k = 0; k < 5; ++k) {
    const auto& arc = strips[static_cast<std::size_t>(k) + 1];
    ASSERT_EQ(arc.size(), 26U);
    const double sign = k % 2 == 0 ? 1 : -1;  // even from angle 0 to pi, odd from -pi to 0
    EXPECT_NEAR(Distance(*arc.front(), {centres[k] * s + sign * radii[k] * s, 0, 0}), 0, 1e-12) << k;
    EXPECT_NEAR(Distance(*arc.back(), {centres[k] * s - sign * radii[k] * s, 0, 0}), 0, 1e-12) << k;
  }
  // The tail joins the two ends left free, from -s to 3s. Its middle vertex is not checked.
  const auto& tail = strips[6];
  ASSERT_EQ(tail.size(), 3U);
  EXPECT_NEAR(Distance(*tail[0], {-s, 0, 0}), 0, 1e-12);
  EXPECT_NEAR(Distance(*tail[2], {3 * s, 0, 0}), 0, 1e-12);
  // Turned about Z to point away from the bar that leaves the point along +x.
  const auto rotations = view.Find("Rotate");
  // A rotation records its angle and then its axis, so Values[3] == 1 picks the one about z
  // whatever other turns were recorded.
  const auto turn =
      std::find_if(rotations.begin(), rotations.end(), [](const RecordedCall* r) { return r->Values[3] == 1; });
  // Without this stop a missing turn would have the next line read past the end of the list.
  ASSERT_NE(turn, rotations.end());
  // The cosine accepts 180 and -180 alike, which are the same direction.
  EXPECT_NEAR(std::cos((*turn)->Values[0] * Pi / 180), -1, 1e-12);
  EXPECT_EQ(view.Find("Translate").at(0)->Values, (std::vector<double>{2, 1, 0}));
}

// A zigzag of n teeth has 2n + 2 vertices, and the counts fit n = round(25 * length / view size).
// Length 5 in a view of 10 gives 12.5, so 13 teeth and 28 vertices; length 0.1 gives 0.25 and is
// raised to one tooth; a view of size 0 is held at 10000 teeth, or 20002 vertices.
TEST(GraphSpring, ZigzagTeethFollowTheSpringsShareOfTheView) {
  const struct {
    double length, size;
    int vertices;
  } cases[] = {{0.1, 10, 4}, {5, 10, 28}, {1, 10, 8}, {1, 0, 20002}};  // 1 tooth; round(12.5) = 13; no view
  for (const auto& c : cases) {
    Fem<double> fem(0);
    // (0.6, 0.8) has length 1, so the spring is c.length long and its direction is the same in all
    // the cases.
    AddSpring(fem, {1, 1}, {1 + c.length * 0.6, 1 + c.length * 0.8});
    RecordingGraph view(&fem);
    SetViewSize(view, c.size);
    view.DrawLines();
    const auto strips = view.BlocksOf(GL_LINE_STRIP);
    ASSERT_EQ(strips.size(), 1U);
    ASSERT_EQ(strips[0].size(), static_cast<std::size_t>(c.vertices)) << c.length;
    // The vertices are in the spring's own axes, with x along it: the last one is (length, 0, 0).
    // Translation and rotation put it in place in the model.
    EXPECT_NEAR(Distance(*strips[0].back(), {c.length, 0, 0}), 0, 1e-12);
    // The height of a tooth is 1.5 % of the view, so 0.15 is expected only where the view has its
    // size of 10.
    if (c.size > 0) {
      EXPECT_NEAR(strips[0][1]->Values[1], 0.15, 1e-12);
    }
    EXPECT_EQ(view.Find("Translate").at(0)->Values, (std::vector<double>{1, 1, 0}));
    EXPECT_NEAR(view.Find("Rotate").at(0)->Values[0], std::atan2(0.8, 0.6) * 180 / Pi, 1e-9);
    EXPECT_EQ(Balance(view, "PushMatrix", "PopMatrix"), 0);
  }
}

// The ends move to (0 + 10 * 0.1, 0) = (1, 0) and (1, 0 + 10 * 0.1) = (1, 1). The copy therefore
// starts at (1, 0) and is turned by 90 degrees; its length is still 1, hence the same last vertex
// and number of teeth.
TEST(GraphSpring, APlaneSpringShownDeformedHasADarkRedCopyBetweenTheMovedEnds) {
  Fem<double> fem(0);
  Line<double>& spring = AddSpring(fem, {0, 0}, {1, 0});
  spring.Points[0]->Node = AddNode(fem, {0, 0}, 2);
  spring.Points[1]->Node = AddNode(fem, {1, 0}, 2);
  spring.Points[0]->Node->Displacements = {{0, 0}, {0.1, 0}};
  spring.Points[1]->Node->Displacements = {{0, 0}, {0, 0.1}};
  fem.StateShown = 1;
  fem.DeformScale = 10;
  RecordingGraph view(&fem);
  SetViewSize(view, 10);
  view.Flags = GraphFlags::Deform;
  view.DrawLines();
  const auto strips = view.BlocksOf(GL_LINE_STRIP);
  ASSERT_EQ(strips.size(), 2U);
  EXPECT_EQ(strips[0].size(), strips[1].size());  // the same teeth
  EXPECT_EQ(strips[1][0]->Colour, DarkRed);
  EXPECT_NEAR(Distance(*strips[1].back(), {1, 0, 0}), 0, 1e-12);
  EXPECT_EQ(view.Find("Translate").at(1)->Values, (std::vector<double>{1, 0, 0}));
  EXPECT_NEAR(view.Find("Rotate").at(1)->Values[0], 90, 1e-9);
  EXPECT_EQ(view.CurrentColour, Black);
  EXPECT_EQ(Balance(view, "PushMatrix", "PopMatrix"), 0);
}

// The dashed line is drawn in its own axes, from the origin to (length, 0, 0). The nodes, the
// state and the flag that give a plane spring its dark red copy are set here too, and still only
// one strip may come out.
TEST(GraphSpring, ASpringInSpaceIsAWideDashedLineWithoutADeformedCopy) {
  const std::vector<double> ends[] = {{1, 2, 3}, {1, 1, 3}, {1, 1, -1}};  // slanted, and along +z and -z
  for (const auto& b : ends) {
    Fem<double> fem(0);
    Line<double>& spring = AddSpring(fem, {1, 1, 1}, b);
    spring.Points[0]->Node = AddNode(fem, {1, 1, 1}, 3);
    spring.Points[1]->Node = AddNode(fem, b, 3);
    fem.StateShown = 1;
    RecordingGraph view(&fem);
    SetViewSize(view, 10);
    view.Flags = GraphFlags::Deform;
    view.DrawLines();
    const auto strips = view.BlocksOf(GL_LINE_STRIP);
    ASSERT_EQ(strips.size(), 1U);
    ASSERT_EQ(strips[0].size(), 2U);
    const double length = std::hypot(b[0] - 1, b[1] - 1, b[2] - 1);
    EXPECT_NEAR(strips[0][1]->Values[0], length, 1e-12);
    EXPECT_EQ(view.Find("LineWidth").at(0)->Values.at(0), 2);
    EXPECT_EQ(view.Find("LineStipple").at(0)->Values, (std::vector<double>{3, 0x7777}));
    // The first turn carries the local z axis onto the spring: never about a zero axis.
    const auto turn = view.Find("Rotate").at(0)->Values;
    // For a spring along z the cross product of the z axis and the spring vanishes, and a rotation
    // about a zero axis is not defined. Another axis has to stand in, needed above all for the end
    // at -z, where the angle is 180; the end at +z gives 0 and the slanted one atan2(1, 2), about
    // 26.6 degrees.
    EXPECT_GT(std::hypot(turn[1], turn[2], turn[3]), 0);
    EXPECT_NEAR(turn[0], std::atan2(std::hypot(b[0] - 1, b[1] - 1), b[2] - 1) * 180 / Pi, 1e-9);
  }
}

// Both ends coincide, so this is the spiral again, and the node of the first point is enough to
// place its copy. At scale 1 the copy moves to (1 + 0.1, 2 + 0.2) and stays at z = 3, although the
// state also holds 0.3 for z.
TEST(GraphSpring, InSpaceTheDeformedRotationalSpringKeepsItsPointsHeight) {
  Fem<double> fem(0);
  Line<double>& spring = AddSpring(fem, {1, 2, 3}, {1, 2, 3});
  spring.Points[0]->Node = AddNode(fem, {1, 2, 3}, 6);
  spring.Points[0]->Node->Displacements = {{}, {0.1, 0.2, 0.3, 0, 0, 0}};
  fem.StateShown = 1;
  fem.DeformScale = 1;
  RecordingGraph view(&fem);
  SetViewSize(view, 10);
  view.Flags = GraphFlags::Deform;
  view.DrawLines();
  const auto translations = view.Find("Translate");
  ASSERT_EQ(translations.size(), 2U);
  EXPECT_EQ(translations[0]->Values, (std::vector<double>{1, 2, 3}));
  EXPECT_NEAR(Distance(*translations[1], {1.1, 2.2, 3}), 0, 1e-12);
  // Two spirals of five half circles and a tail each; there is no bar in this model.
  EXPECT_EQ(view.BlocksOf(GL_LINE_STRIP).size(), 12U);
}

// The second node has no elements and the third no degrees of freedom; either is enough to leave a
// node unmarked. Under a displacement map a node also needs an element whose results are enabled,
// while without a map that makes no difference.
TEST(GraphNode, OnlyNodesWithDegreesOfFreedomAndElementsAreMarked) {
  Fem<double> fem(0);
  AddPoint(fem, {0, 0});
  Element<double>* element = AddElement(fem);
  Node<double>* plain = AddNode(fem, {1, 2}, 2);
  plain->Elements = {element};
  Node<double>* lonely = AddNode(fem, {3, 4}, 2);
  Node<double>* noDofs = AddNode(fem, {5, 6}, 0);
  noDofs->Elements = {element};
  (void)lonely;
  RecordingGraph view(&fem);
  const struct {
    int node, map;
    bool evaluated;
    int points;
  } cases[] = {{0, 0, true, 1},
               {1, 0, true, 0},
               {2, 0, true, 0},
               {0, GraphMap::Displacement, true, 1},
               {0, GraphMap::Displacement, false, 0},
               {0, 0, false, 1}};
  for (const auto& c : cases) {
    // The view is used for all the cases, so the calls of the one before must go, or its point
    // would be counted again.
    view.Clear();
    view.Map = c.map;
    element->ResultsEnabled = c.evaluated;
    view.DrawNode(c.node);
    const auto points = view.BlocksOf(GL_POINTS);
    EXPECT_EQ(points.size(), static_cast<std::size_t>(c.points)) << c.node << " " << c.map;
    if (c.points == 1) {
      EXPECT_EQ(points[0].at(0)->Values, (std::vector<double>{1, 2}));
      EXPECT_EQ(points[0][0]->Colour, Black);
    }
    EXPECT_EQ(Balance(view, "PushMatrix", "PopMatrix"), 0);
  }
}

// The node lies in the plane but holds one value per state. In state 1 only x moves, 1 + 2 * 0.5 =
// 2, and y stays at 2. States 5 and -1 lie outside the list of two, and the node is drawn where it
// is instead of failing.
TEST(GraphNode, DeformedPlacesNeverReadAComponentThatDoesNotExist) {
  Fem<double> fem(0);
  AddPoint(fem, {0, 0});
  Element<double>* element = AddElement(fem);
  Node<double>* potential = AddNode(fem, {1, 2}, 1);  // a field node: one value per state
  potential->Elements = {element};
  potential->Displacements = {{0}, {0.5}};
  fem.DeformScale = 2;
  RecordingGraph view(&fem);
  view.Flags = GraphFlags::Deform;
  for (const auto& [state, expected] :
       std::vector<std::pair<int, std::vector<double>>>{{1, {2, 2}}, {5, {1, 2}}, {-1, {1, 2}}}) {
    fem.StateShown = state;
    view.Clear();
    view.DrawNode(0);
    EXPECT_EQ(view.BlocksOf(GL_POINTS).at(0).at(0)->Values, expected) << state;
  }
}

// The one reading of a node's shown displacement: never past the state list or the state's
// values; a state holding fewer values than asked moves by those it has, or, where every
// translation is required, not at all.
TEST(GraphNode, TheShownDisplacementReadsOnlyWhatTheStateHolds) {
  Fem<double> fem(0);
  Node<double>* node = AddNode(fem, {1, 2, 3}, 3);
  // State 0 holds no values, state 1 fewer than the two asked for, and state 2 more than three.
  // The 9 must not turn up in a result.
  node->Displacements = {{}, {0.5}, {0.1, 0.2, 0.3, 9}};
  using Expected = std::optional<std::array<double, 3>>;
  struct Case {
    int state;
    std::size_t count;
    ShownComponents rule;
    Expected expected;
  };
  // An empty state is not a missing one: with AnyPresent state 0 gives zeros, while states 3 and
  // -1, outside the list, give no value. AllRequired refuses a state as soon as one of the
  // components asked for is absent, as in state 1, which has one of two.
  const Case cases[] = {
      {2, 2, ShownComponents::AnyPresent, Expected{{0.1, 0.2, 0}}},
      {2, 7, ShownComponents::AllRequired, Expected{{0.1, 0.2, 0.3}}},  // never more than three
      {1, 2, ShownComponents::AnyPresent, Expected{{0.5, 0, 0}}},
      {1, 2, ShownComponents::AllRequired, std::nullopt},
      {0, 2, ShownComponents::AnyPresent, Expected{{0, 0, 0}}},
      {0, 1, ShownComponents::AllRequired, std::nullopt},
      {3, 2, ShownComponents::AnyPresent, std::nullopt},
      {-1, 2, ShownComponents::AnyPresent, std::nullopt},
  };
  // The displacement comes back unscaled; the scale enters with the position. State 2 thus returns
  // 0.1 for x, and the place is 1 + 10 * 0.1 = 2.
  fem.DeformScale = 10;
  for (const Case& c : cases) {
    fem.StateShown = c.state;
    EXPECT_EQ(ComputeShownDisplacement(fem, *node, c.count, c.rule), c.expected) << c.state << " " << c.count;
    // The displaced place moves by the same values, or stays where it is.
    const std::array<double, 3> u = c.expected.value_or(std::array<double, 3>{0, 0, 0});
    const std::vector<double> place = ComputeDeformedPosition(fem, *node, 2, c.rule);
    ASSERT_EQ(place.size(), 2u);
    // The place is asked for with two components. A case that asks for one displacement component
    // says nothing about y, so its place is not compared.
    if (c.count >= 2) {
      EXPECT_DOUBLE_EQ(place[0], 1 + 10 * u[0]) << c.state;
      EXPECT_DOUBLE_EQ(place[1], 2 + 10 * u[1]) << c.state;
    }
  }
  // A negative number of components gives an empty place and must not be taken as a size, where it
  // would become a huge unsigned number.
  EXPECT_TRUE(ComputeDeformedPosition(fem, *node, -1).empty());
}

// A free area of the model bounded by the lines given.
Area<double>& AddFreeArea(Fem<double>& fem, std::vector<Line<double>*> lines) {
  // The model owns the area, so the reference returned outlasts later additions to the list. The
  // number is taken after the push and therefore starts at 1; the refusal message names the area
  // by it.
  fem.Areas.push_back(std::make_unique<AreaFree<double>>(false));
  Area<double>& area = *fem.Areas.back();
  area.Number = static_cast<int>(fem.Areas.size());
  area.Lines = std::move(lines);
  return area;
}

// A closed chain of straight lines through the points given.
std::vector<Line<double>*> AddPolygon(Fem<double>& fem, const std::vector<std::vector<double>>& corners) {
  // The modulo makes the last line end at the first point, which closes the contour. The areas
  // keep the addresses of these lines, so the lines must stay where they are while more are added.
  std::vector<Point<double>*> points;
  for (const auto& corner : corners) points.push_back(AddPoint(fem, corner));
  std::vector<Line<double>*> lines;
  for (std::size_t i = 0; i < points.size(); ++i)
    lines.push_back(&AddLine(fem, points[i], points[(i + 1) % points.size()]));
  return lines;
}

// The area the tessellator's triangles cover in the x-y plane, whatever primitives it chose.
double TriangleArea(const RecordingGraph& view) {
  // Half the cross product of two sides, without its sign, since neighbouring triangles of a strip
  // run in opposite directions and would cancel. Triangles that overlap count twice, so a wrong
  // tessellation shows up as a wrong sum.
  const auto area = [](const RecordedCall* a, const RecordedCall* b, const RecordedCall* c) {
    const auto& p = a->Values;
    const auto& q = b->Values;
    const auto& r = c->Values;
    return std::fabs((q[0] - p[0]) * (r[1] - p[1]) - (r[0] - p[0]) * (q[1] - p[1])) / 2;
  };
  double sum = 0;
  // GLU chooses among separate triangles, fans and strips, and the sum must not depend on that
  // choice. The bounds add to i and do not subtract from the size, which is unsigned and would
  // wrap for an empty block.
  for (const auto& block : view.BlocksOf(GL_TRIANGLES))
    for (std::size_t i = 0; i + 2 < block.size(); i += 3) sum += area(block[i], block[i + 1], block[i + 2]);
  for (const auto& block : view.BlocksOf(GL_TRIANGLE_FAN))
    for (std::size_t i = 1; i + 1 < block.size(); ++i) sum += area(block[0], block[i], block[i + 1]);
  for (const auto& block : view.BlocksOf(GL_TRIANGLE_STRIP))
    for (std::size_t i = 0; i + 2 < block.size(); ++i) sum += area(block[i], block[i + 1], block[i + 2]);
  return sum;
}

TEST(GraphAreas, AFlatAreaWithAHoleIsOneTessellatedPolygonOfTwoContours) {
  Fem<double> fem(0);
  auto lines = AddPolygon(fem, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  // The hole runs clockwise and the outline anticlockwise. Both go into one list of lines, and the
  // drawing has to find out by itself that this list holds two closed chains.
  const auto hole = AddPolygon(fem, {{1, 1}, {1, 3}, {3, 3}, {3, 1}});
  lines.insert(lines.end(), hole.begin(), hole.end());
  AddFreeArea(fem, lines);
  RecordingGraph view(&fem);
  SetViewSize(view, 10);
  view.DrawAreas();
  EXPECT_EQ(view.Count("TessBeginPolygon"), 1);
  EXPECT_EQ(view.Count("TessBeginContour"), 2);
  // A straight side gives one vertex, so the two contours have 4 + 4.
  EXPECT_EQ(view.Count("TessVertex"), 8);
  EXPECT_EQ(view.Count("NewTess"), view.Count("DeleteTess"));
  // The ring between the two squares, the hole left open.
  EXPECT_NEAR(TriangleArea(view), 16 - 4, 1e-12);
  EXPECT_EQ(view.VertexColours(), std::vector<Colour>{Grey});
  for (const RecordedCall* vertex : view.Find("TessVertex")) EXPECT_EQ(vertex->Values[2], 0);
  EXPECT_EQ(Balance(view, "PushMatrix", "PopMatrix"), 0);
  EXPECT_EQ(Balance(view, "PushView", "PopView"), 0);
  EXPECT_FALSE(view.AreaFillFailed);
}

// Each case has a single reason to hide the faces, so any one of them must be enough. Nothing at
// all may be recorded, not even the push of the view.
TEST(GraphAreas, HiddenWithTheMeshTheDeformedShapeAMapOrAWireModel) {
  const struct {
    int flags, map;
    char wire;
  } cases[] = {{GraphFlags::Fem, 0, 0}, {GraphFlags::Deform, 0, 0}, {0, GraphMap::Potential, 0}, {0, 0, 1}};
  for (const auto& c : cases) {
    Fem<double> fem(0);
    AddFreeArea(fem, AddPolygon(fem, {{0, 0}, {4, 0}, {4, 4}}));
    fem.WireModel = c.wire;
    RecordingGraph view(&fem);
    view.Flags = c.flags;
    view.Map = c.map;
    view.DrawAreas();
    EXPECT_TRUE(view.Calls.empty()) << c.flags;
  }
}

// One thickness holds for the whole area, three go one to each side. A thickness of 0.2 puts the
// faces at z = 0.1 and -0.1, and each of the three sides gets a wall between them.
TEST(GraphAreas, APlaneModelSeenTurnedShowsSlabsOfTheThicknessAtEachSide) {
  for (const bool perLine : {false, true}) {
    Fem<double> fem(0);
    Area<double>& area = AddFreeArea(fem, AddPolygon(fem, {{0, 0}, {4, 0}, {4, 4}}));
    // The area holds plain pointers, so this list is what keeps the property sets alive while the
    // area is drawn.
    std::vector<std::unique_ptr<PropertySet<double>>> sets;
    for (const double t : perLine ? std::vector<double>{0.2, 0.4, 0.6} : std::vector<double>{0.2}) {
      sets.push_back(std::make_unique<PropertySet<double>>());
      sets.back()->Values = {t};
      area.PropertySets.push_back(sets.back().get());
    }
    RecordingGraph view(&fem);
    // The longest side is about 5.7, under 1 % of the view, so the curve count falls to its
    // minimum.
    SetViewSize(view, 1000);  // the curve count of a side: 5
    view.RotationY = 30;
    view.DrawAreas();
    EXPECT_EQ(view.Count("TessBeginPolygon"), 2);
    // The bottom face uses the same contour as the top but is seen from the other side, so its
    // winding counts as reversed. The second call puts the usual order back for what is drawn
    // later.
    EXPECT_EQ(view.Find("FrontFace").size(), 2U);  // clockwise for the bottom face, then back
    EXPECT_EQ(view.Find("FrontFace").at(0)->Values.at(0), GL_CW);
    EXPECT_EQ(view.Find("FrontFace").at(1)->Values.at(0), GL_CCW);
    const auto tess = view.Find("TessVertex");
    const auto walls = view.BlocksOf(GL_QUAD_STRIP);
    ASSERT_EQ(walls.size(), 3U);
    if (!perLine) {
      // The top face is handed over first and the bottom face second, so the vertices change sign
      // halfway. A wall of constant thickness needs only the top and bottom points of its two
      // ends.
      for (std::size_t i = 0; i < tess.size(); ++i) EXPECT_EQ(tess[i]->Values[2], i < tess.size() / 2 ? 0.1 : -0.1);
      for (const auto& wall : walls) EXPECT_EQ(wall.size(), 4U);
    } else {
      // Sampled along each side, the half thickness going from one corner's value to the next.
      ASSERT_EQ(walls[0].size(), 2U * (5 + 1));
      // The size alone is compared, since either the upper or the lower point may come first in a
      // pair. The halves of 0.2 and 0.4 must be found at the two ends in whichever order, hence
      // the test of their sum and of their difference.
      const double first = std::fabs(walls[0].front()->Values[2]);
      const double last = std::fabs(walls[0].back()->Values[2]);
      EXPECT_NEAR(first + last, 0.1 + 0.2, 1e-12);
      EXPECT_NE(first, last);
      for (const auto& wall : walls)
        for (std::size_t k = 0; k < wall.size(); k += 2) EXPECT_EQ(wall[k]->Values[2], -wall[k + 1]->Values[2]);
    }
    EXPECT_EQ(view.Count("Enable"), 1);
    EXPECT_EQ(view.Count("Disable"), 1);
    EXPECT_EQ(Balance(view, "PushMatrix", "PopMatrix"), 0);
  }
}

// The outline of the second area crosses itself at (5.5, 5.5), where there is no corner to hand
// over. The fair area before it shows that the failure belongs to one area and that the
// tessellator of each is deleted.
TEST(GraphAreas, AContourTheTessellatorRefusesIsReportedOnceAndLeavesNothingOpen) {
  for (const bool element : {false, true}) {
    Fem<double> fem(0);
    AddFreeArea(fem, AddPolygon(fem, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}));  // a fair area first
    AddFreeArea(fem, AddPolygon(fem, {{5, 5}, {6, 6}, {6, 5}, {5, 6}}));  // crossing itself
    // A number different from its place in the list shows that the message takes the area's number
    // and not its index.
    fem.Areas[1]->Number = 7;
    fem.ElementModel = element;
    RecordingGraph view(&fem);
    SetViewSize(view, 10);
    // If nothing is thrown the message stays empty, and the comparison below fails the test.
    std::string message;
    try {
      view.DrawAreas();
    } catch (const Error<std::string>& error) {
      message = error.message;
      EXPECT_EQ(error.code, ErrorCodeData);
    }
    EXPECT_EQ(message, element ? "Error en datos: Elemento [7] con contorno no válido"
                               : "Error en datos: Área [7] con contorno no válido");
    EXPECT_TRUE(view.AreaFillFailed);
    EXPECT_EQ(view.Count("NewTess"), 2);
    EXPECT_EQ(view.Count("DeleteTess"), 2);
    // The polygon is ended for the refused contour too; the error is raised only after the
    // tessellator has been closed and freed.
    EXPECT_EQ(view.Count("TessEndPolygon"), 2);
    EXPECT_EQ(Balance(view, "PushMatrix", "PopMatrix"), 0);
    EXPECT_EQ(Balance(view, "PushView", "PopView"), 0);
    // Later draws of this view draw no faces and report nothing.
    view.Clear();
    EXPECT_NO_THROW(view.DrawAreas());
    EXPECT_EQ(view.Count("NewTess"), 0);
  }
}

// A tessellator GLU cannot make is a want of memory, never reported as a refused contour.
TEST(GraphAreas, ATessellatorThatCannotBeMadeIsAWantOfMemory) {
  struct NoTessellator : RecordingGraph {
    using RecordingGraph::RecordingGraph;
    // gluNewTess answers null when there is not enough memory. The override gives that answer
    // without the memory having to run out.
    GLUtesselator* NewTess() override { return nullptr; }
  };
  Fem<double> fem(0);
  AddFreeArea(fem, AddPolygon(fem, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
  NoTessellator view(&fem);
  SetViewSize(view, 10);
  EXPECT_THROW(view.DrawAreas(), std::bad_alloc);
  // The flag would keep later draws of this view from drawing faces. It marks a refused contour
  // and stays down for a lack of memory.
  EXPECT_FALSE(view.AreaFillFailed);
  EXPECT_EQ(view.Count("TessBeginPolygon"), 0);
  // There is no tessellator to free, so the clean-up must not pass the null pointer on.
  EXPECT_EQ(view.Count("DeleteTess"), 0);
  EXPECT_EQ(Balance(view, "PushMatrix", "PopMatrix"), 0);
  EXPECT_EQ(Balance(view, "PushView", "PopView"), 0);
}

// With an error already in the data no second one is thrown, but the flag is still set and the
// drawing ends at the first area. The turn about x would otherwise ask for slabs, with culling and
// bottom faces.
TEST(GraphAreas, AModelAlreadyInErrorStopsQuietlyAtTheRefusedArea) {
  Fem<double> fem(0);
  AddFreeArea(fem, AddPolygon(fem, {{5, 5}, {6, 6}, {6, 5}, {5, 6}}));
  AddFreeArea(fem, AddPolygon(fem, {{0, 0}, {1, 0}, {1, 1}}));
  fem.DataError = 1;
  RecordingGraph view(&fem);
  SetViewSize(view, 10);
  view.RotationX = 20;
  EXPECT_NO_THROW(view.DrawAreas());
  EXPECT_TRUE(view.AreaFillFailed);
  EXPECT_EQ(view.Count("NewTess"), 1);  // neither the second area nor the bottom faces
  EXPECT_EQ(view.Count("Enable"), view.Count("Disable"));
  EXPECT_EQ(Balance(view, "PushMatrix", "PopMatrix"), 0);
}

TEST(GraphAreas, TheGmshDisplayTriangulationIsDrawnAsItsTrianglesWithCornerNormals) {
  Fem<double> fem(0);
  AddFreeArea(fem, AddPolygon(fem, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  // The levels are area, triangle, corner and coordinates: one area of two triangles, the second
  // one unit above the first, so six vertices. The area's own outline is then not tessellated.
  fem.SurfaceTriangulation.TrianglePoints = {{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}}};
  fem.SurfaceTriangulation.TriangleNormals = {
      {{{0, 0, 1}, {0, 0.6, 0.8}, {0, 0, 1}}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}}};
  RecordingGraph view(&fem);
  view.DrawAreas();
  EXPECT_EQ(view.Blocks(), (std::vector<std::pair<GLenum, int>>{{GL_TRIANGLES, 6}}));
  EXPECT_EQ(view.Count("NewTess"), 0);
  // The second normal differs from its neighbours in the same triangle, which shows that normals
  // go by corner and not by triangle.
  EXPECT_EQ(view.Find("Normal").at(1)->Values, (std::vector<double>{0, 0.6, 0.8}));
}

TEST(GraphVectorSums, SizedByTheFirstOperandAndRefusingAShorterOne) {
  const std::vector<double> a{1, 2, 3}, b{10, 20};
  std::vector<double> target{7, 7, 7, 7};
  EXPECT_EQ(&VectorAssignScaledSum(target, b, 2.0, a), &target);
  EXPECT_EQ(target, (std::vector<double>{12, 24}));
  EXPECT_EQ(VectorConstructDividedSum(b, a, 2.0), (std::vector<double>{5.5, 11}));
  EXPECT_THROW(VectorAssignScaledSum(target, a, 2.0, b), std::out_of_range);
  EXPECT_THROW(VectorConstructDividedSum(a, b, 2.0), std::out_of_range);
}

// With one bar the angle points away from it: pi at its left end and 0 at its right. A second bar
// at right angles makes the corner's angle a mean lying on a diagonal, where the cosine is the
// root of 0.5 in size; its sign is left open. A point without lines gives 0.
TEST(GraphLineAngles, MeanOfTheLinesThroughThePointOrTheDirectionAwayFromOne) {
  Fem<double> fem(0);
  Point<double>* corner = AddPoint(fem, {0, 0});
  Point<double>* right = AddPoint(fem, {1, 0});
  Point<double>* up = AddPoint(fem, {0, 1});
  Point<double>* loose = AddPoint(fem, {5, 5});
  AddLine(fem, corner, right).ElementKind = ElementKindRigid;
  EXPECT_NEAR(std::cos(ComputeLineAnglesAtPoint(fem, *corner)), -1, 1e-12);  // away from the bar
  EXPECT_NEAR(std::cos(ComputeLineAnglesAtPoint(fem, *right)), 1, 1e-12);
  AddLine(fem, up, corner).ElementKind = ElementKindRigid;
  const double both = ComputeLineAnglesAtPoint(fem, *corner);
  EXPECT_NEAR(std::fabs(std::cos(both)), std::sqrt(0.5), 1e-12);
  EXPECT_EQ(ComputeLineAnglesAtPoint(fem, *loose), 0);
}

}  // namespace

namespace {

// A mapped area is not tessellated but laid out as quadrilaterals between its four sides. With
// straight sides one is exact; the curved first side needs 20 to follow the arc.
TEST(GraphAreas, AMappedAreaInSpaceIsAGridOfQuadrilateralsInItsNaturalCoordinates) {
  // Line 1 straight or a quarter circle about (1, 1, 0); the other sides straight.
  const struct {
    const char* first;
    int quads;
  } cases[] = {{"1 POLINOMIAL 1 2\r\n", 1}, {"1 ARCO 5 1 2\r\n", 20}};
  for (const auto& c : cases) {
    Fem<double> fem(0);
    ASSERT_EQ(
        ReadModel(fem, std::string("PUNTOS\r\n1 0 0 0\r\n2 2 0 0\r\n3 2 2 0\r\n4 0 2 0\r\n5 1 1 0\r\nLÍNEAS\r\n") +
                           c.first +
                           "2 POLINOMIAL 2 3\r\n3 POLINOMIAL 3 4\r\n4 POLINOMIAL 4 1\r\n"
                           "ÁREAS\r\n1 MAPEADA 1 2 3 4\r\n"),
        "");
    RecordingGraph view(&fem);
    SetViewSize(view, 10);
    view.DrawAreas();
    const auto quads = view.BlocksOf(GL_QUADS);
    ASSERT_EQ(quads.size(), 1U);
    ASSERT_EQ(quads[0].size(), static_cast<std::size_t>(4 * c.quads)) << c.first;
    EXPECT_EQ(view.Count("NewTess"), 0);
    // Each corner its normal, then its place; the normal is put back to +z after the area.
    EXPECT_EQ(view.Count("Normal"), 4 * c.quads + 1);
    EXPECT_EQ(view.Find("Normal").back()->Values, (std::vector<double>{0, 0, 1}));
    // Only the size of z is compared, because the normal of a flat area may point to either side.
    for (const RecordedCall* normal : view.Find("Normal"))
      EXPECT_NEAR(std::fabs(normal->Values[2]), 1, 1e-12);  // the area lies in z = 0
    for (const RecordedCall* vertex : quads[0]) EXPECT_NEAR(vertex->Values[2], 0, 1e-12);
    EXPECT_EQ(quads[0][0]->Colour, Grey);
  }
}

TEST(GraphAreas, AFreeAreaInSpaceIsTessellatedAtItsOwnHeight) {
  Fem<double> fem(0);
  AddFreeArea(fem, AddPolygon(fem, {{0, 0, 3}, {2, 0, 3}, {2, 2, 3}, {0, 2, 3}}));
  RecordingGraph view(&fem);
  SetViewSize(view, 10);
  view.RotationX = 30;  // a model in space is never drawn as slabs
  view.DrawAreas();
  EXPECT_EQ(view.Count("TessBeginPolygon"), 1);
  for (const RecordedCall* vertex : view.Find("TessVertex")) EXPECT_EQ(vertex->Values[2], 3);
  // The sum is taken in the x-y plane, which for a level area is its true size of 2 * 2.
  EXPECT_NEAR(TriangleArea(view), 4, 1e-12);
  EXPECT_EQ(view.Count("Enable"), 0);
}

}  // namespace

namespace {

// A view whose vertex hand-over to the tessellator fails part way, as an allocation might.
class FailingTessVertex : public RecordingGraph {
 public:
  using RecordingGraph::RecordingGraph;
  void TessVertex(GLUtesselator* tess, const double* location, void* data) override {
    // The count is read before the call is recorded, so two vertices pass and the third throws, in
    // the middle of an open contour.
    if (Count("TessVertex") == 2) throw std::runtime_error("vertex refused");
    RecordingGraph::TessVertex(tess, location, data);
  }
};

// The turn about y asks for slabs, so culling is on and the matrices are pushed when the exception
// comes. It must reach the caller unchanged, with all of that undone on the way.
TEST(GraphAreas, AFailureInsideAPolygonStillFreesTheTessellatorAndPopsEveryMatrix) {
  Fem<double> fem(0);
  AddFreeArea(fem, AddPolygon(fem, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
  FailingTessVertex view(&fem);
  SetViewSize(view, 10);
  view.RotationY = 10;
  EXPECT_THROW(view.DrawAreas(), std::runtime_error);
  EXPECT_EQ(view.Count("NewTess"), 1);
  EXPECT_EQ(view.Count("DeleteTess"), 1);
  EXPECT_EQ(Balance(view, "PushMatrix", "PopMatrix"), 0);
  EXPECT_EQ(Balance(view, "PushView", "PopView"), 0);
  EXPECT_EQ(view.Count("Enable"), view.Count("Disable"));  // face culling off again
  EXPECT_EQ(view.Find("FrontFace").size(), 0U);            // the top face failed first
  EXPECT_FALSE(view.AreaFillFailed);                       // not a refused contour
}

}  // namespace
