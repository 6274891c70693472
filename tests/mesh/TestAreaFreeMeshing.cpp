// The free area mesher on whole areas: the mesh invariants on a table of shapes, the contour sizes,
// conformity across a shared line, the progress texts and the refusals of contours no
// triangulation can mesh.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "../geometry/ContourFixture.h"
#include "../base/ProgressRecorder.h"
#include "FreeMeshTestSupport.h"

using namespace talu;
using testing_support::Cross;
using testing_support::Contour;
using testing_support::MessageOf;
using testing_support::Pi;

namespace {

using NodeList = std::vector<Node<double>*>;

// Shoelace sum over the closed polygon: positive when it runs counter-clockwise, negative when
// clockwise, 0 when empty. The unit square from (0, 0) gives 0 + 1 + 1 + 0 = 2. The sign is what
// lets holes subtract themselves from the outer contour.
double TwiceArea(const NodeList& polygon) {
  double sum = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const auto& a = polygon[i]->Coordinates;
    const auto& b = polygon[(i + 1) % polygon.size()]->Coordinates;
    sum += a[0] * b[1] - a[1] * b[0];
  }
  return sum;
}

// Casts a ray from p towards growing x and flips the answer at each side it crosses, so an odd
// number of crossings means inside. In the square from (0, 0) to (2, 2), the point (1, 1) crosses
// the side x = 2 but not x = 0, one flip, inside. An empty polygon gives false, as the loop never
// runs.
bool StrictlyInside(const std::vector<double>& p, const NodeList& polygon) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const auto& a = polygon[i]->Coordinates;
    const auto& b = polygon[j]->Coordinates;
    // The first test passes when the ends lie on different sides of the height of p, so a
    // horizontal side is skipped and the division is never by zero. An end exactly at that height
    // counts as below, which keeps a ray through a corner from being counted twice by two sides
    // that pass on upwards.
    if ((a[1] > p[1]) != (b[1] > p[1]) && p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0])
      inside = !inside;
  }
  return inside;
}

// Orders the two nodes by address, so a side gets the same key whichever way it is travelled. The
// order has no other meaning and can change between runs, so use it for lookups and not for
// results.
std::pair<const Node<double>*, const Node<double>*> Ends(const Node<double>* a, const Node<double>* b) {
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

class FreeMeshing : public testing_support::ContourFixture {
 protected:
  // The same list goes to each Mesh call of a test, also when two areas are meshed.
  NodeOwnerList<double> nodes;

  // The recorder outlives a single test, so reports left by an earlier one would spoil the counts.
  void SetUp() override { talu::testing::RecordedProgress().clear(); }

  // Overwrites what the lines had, so for a line in two contours the last call wins.
  static void Divide(const Contour& contour, int divisions) {
    for (Line<double>* line : contour) line->Divisions = divisions;
  }

  // The circle about (x, y) as two half arcs of the given divisions each.
  Contour Circle(double x, double y, double r, int divisions) {
    // Both arcs use the same two point objects, which closes the contour. The full circle has
    // twice the given divisions: 12 gives 24 segments.
    Point<double>* east = points.Add({x + r, y});
    Point<double>* west = points.Add({x - r, y});
    Contour contour{Arc(east, {x, y}, west), Arc(west, {x, y}, east)};
    Divide(contour, divisions);
    return contour;
  }

  // Both directions start at (x, y). The clockwise form is the one the tests use for square holes.
  Contour Box(double x, double y, double w, double h, int divisionsW, int divisionsH, bool clockwise = false) {
    std::vector<std::vector<double>> corners{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    if (clockwise) corners = {corners[0], corners[3], corners[2], corners[1]};
    Contour contour = Polygon(corners);
    // Counter-clockwise the even sides are the horizontal ones; clockwise the first side goes up,
    // so the even sides are vertical. Comparing with !clockwise swaps the two counts, and
    // divisionsW stays on the horizontal sides either way.
    for (std::size_t i = 0; i < 4; ++i) contour[i]->Divisions = (i % 2 == 0) == !clockwise ? divisionsW : divisionsH;
    return contour;
  }

  // The lines of the target must be set first. The closing 5 comes back as the first field of the
  // progress records, so the expected records change with it.
  void Mesh(AreaFree<double>& target, int order = 1, bool triangles = true, ProgressCallback callback = nullptr) {
    target.MeshNodes(nodes, 2, 3, 1, 0, order, triangles, callback, 5);
  }

  // The contours of the area in the mesher's order.
  static std::vector<NodeList> Contours(const AreaFree<double>& target) {
    // Reads the direction marks that meshing leaves on the lines, so call it after Mesh and before
    // another area sharing a line is meshed.
    std::vector<NodeList> contours;
    for (const Line<double>* line : target.Lines) {
      // A marked line opens a new contour; the test for empty opens the first one whether or not
      // its line is marked.
      if (contours.empty() || line->LoopMark) contours.emplace_back();
      const auto& elements = line->ElementNodes;
      // Here the line is travelled against its stored direction, so its elements are taken from
      // the last and give their end node. For elements (a, m), (m, b) that yields b, m, and
      // forwards it yields a, m. Either way the last node of the travel is left out, because the
      // next line begins with it and would repeat it.
      if (line->NormalLeft)
        for (auto e = elements.rbegin(); e != elements.rend(); ++e) contours.back().push_back((*e)[1]);
      else
        for (const auto& e : elements) contours.back().push_back(e[0]);
    }
    return contours;
  }

  // Faces counter-clockwise, tiling the region exactly, the contour segments among their sides
  // and no node outside the region.
  static void ExpectValidMesh(const AreaFree<double>& target) {
    // A failed ASSERT leaves this helper but not the test that called it, which goes on.
    ASSERT_FALSE(target.ElementNodes.empty());
    const std::vector<NodeList> contours = Contours(target);
    double region = 0;
    // Holes run opposite to the outer contour and add a negative area: a 4 x 4 square with a unit
    // hole gives 16 - 1 = 15.
    for (const NodeList& contour : contours) region += TwiceArea(contour) / 2;
    double sum = 0;
    std::set<std::pair<const Node<double>*, const Node<double>*>> sides;
    for (const NodeList& face : target.ElementNodes) {
      ASSERT_EQ(face.size(), 3u);
      const double twice = Cross(face[0], face[1], face[2]);
      // Strictly greater, so a face collapsed to a line fails as well as one that turns clockwise.
      EXPECT_GT(twice, 0);
      sum += twice / 2;
      for (int k = 0; k < 3; ++k) sides.insert(Ends(face[k], face[(k + 1) % 3]));
    }
    // With no negative face to hide behind, an overlap raises the sum and a gap lowers it. The
    // tolerance is relative to the region, which must be positive.
    EXPECT_NEAR(sum, region, 1e-12 * region);
    // A contour element that is not a side of some face would mean that the mesh cut across the
    // line, and a neighbouring area would not fit to it.
    for (const Line<double>* line : target.Lines)
      for (const auto& element : line->ElementNodes)
        EXPECT_TRUE(sides.count(Ends(element[0], element[1]))) << "line " << line->Number;
    // Nodes on the contours are left out of the check below, since the crossing test has no
    // dependable answer for a point on a side.
    std::set<const Node<double>*> onContour;
    for (const NodeList& contour : contours) onContour.insert(contour.begin(), contour.end());
    for (const Node<double>* node : target.Nodes) {
      if (onContour.count(node)) continue;
      // The first contour is taken as the outer one and the rest as holes.
      EXPECT_TRUE(StrictlyInside(node->Coordinates, contours[0]));
      for (std::size_t c = 1; c < contours.size(); ++c) EXPECT_FALSE(StrictlyInside(node->Coordinates, contours[c]));
    }
  }
};

TEST_F(FreeMeshing, MeshesEveryShapeOfTheTable) {
  struct Case {
    const char* name;
    std::function<std::vector<Contour>()> contours;
    // A function, so that the points and lines are made when the case runs and not while the table
    // is built.
    double area;       // of the exact region
    double tolerance;  // the chord error of curved sides
  };
  const double disc = Pi;
  // Area lost when a circle of radius r becomes a polygon of n equal chords: the disc less n
  // triangles of r * r * sin(2 Pi / n) / 2. For r = 1 and n = 24 the polygon has 3.1058, a loss of
  // 0.0358. Here n counts the whole circle, twice the divisions passed to Circle.
  const auto chordLoss = [](double r, int n) { return r * r * (Pi - n / 2.0 * std::sin(2 * Pi / n)); };
  const Case cases[] = {
      {"square", [&] { return std::vector<Contour>{Box(0, 0, 2, 2, 4, 4)}; }, 4, 0},
      {"square with a square hole",
       [&] { return std::vector<Contour>{Box(0, 0, 4, 4, 8, 8), Box(1.5, 1.5, 1, 1, 3, 3, true)}; }, 15, 0},
      {"disc", [&] { return std::vector<Contour>{Circle(0, 0, 1, 12)}; }, disc, chordLoss(1, 24)},
      {"L-shape",
       [&] {
         Contour l = Polygon({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
         Divide(l, 3);
         return std::vector<Contour>{l};
       },
       5, 0},
      {"plate with three circular holes",
       [&] {
         return std::vector<Contour>{Box(0, 0, 10, 4, 20, 8), Circle(2, 2, 0.5, 8), Circle(5, 2, 0.5, 8),
                                     Circle(8, 2, 0.5, 8)};
       },
       40 - 3 * 0.25 * Pi, 3 * chordLoss(0.5, 16)},
      {"thin rectangle", [&] { return std::vector<Contour>{Box(0, 0, 100, 0.1, 400, 1)}; }, 10, 0},
      {"reflex corner near a hole",
       [&] {
         // The hole comes within about 0.2 of the reflex corner (1, 1): its centre is 0.354 away
         // and its radius is 0.15.
         Contour l = Polygon({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
         Divide(l, 6);
         return std::vector<Contour>{l, Circle(0.75, 0.75, 0.15, 6)};
       },
       5 - 0.0225 * Pi, chordLoss(0.15, 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The area is reused, and one that is already meshed is not meshed again, so the last result
    // has to be cleared first.
    area.ElementNodes.clear();
    area.Nodes.clear();
    Use(c.contours());
    Mesh(area);
    ExpectValidMesh(area);
    double sum = 0;
    for (const NodeList& face : area.ElementNodes) sum += Cross(face[0], face[1], face[2]) / 2;
    // ExpectValidMesh compares with the polygon through the contour nodes; this compares with the
    // exact shape. The chord loss is the very difference expected, hence the small margin on it,
    // and straight shapes are left with the relative 1e-12 alone.
    EXPECT_NEAR(sum, c.area, c.tolerance * 1.0001 + 1e-12 * c.area);
    // The working lists must be empty again, or the next shape would start with leftovers.
    EXPECT_TRUE(area.NodeList.empty() && area.FaceList.empty() && area.EdgeList.empty());
  }
}

// A square of side 2 whose sides are cut in two: every contour node takes size 1, and refinement
// leaves no side that is not on the contour longer than the target of its face.
TEST_F(FreeMeshing, ContourNodesTakeTheirLongestContourEdge) {
  // Two divisions on a side of 2 make contour edges of 2 / 2 = 1, which is the size expected at
  // the nodes below.
  Use({Box(0, 0, 2, 2, 2, 2)});
  Mesh(area);
  ExpectValidMesh(area);
  for (const NodeList& contour : Contours(area))
    for (const Node<double>* node : contour) EXPECT_DOUBLE_EQ(node->Size, 1);
}

TEST_F(FreeMeshing, AreasSharingALineShareItsNodes) {
  Point<double>* a = points.Add({0, 0});
  Point<double>* b = points.Add({1, 0});
  Point<double>* c = points.Add({2, 0});
  Point<double>* d = points.Add({2, 1});
  Point<double>* e = points.Add({1, 1});
  Point<double>* f = points.Add({0, 1});
  Line<double>* shared = Straight(b, e);
  Contour left{Straight(a, b), shared, Straight(e, f), Straight(f, a)};
  // Counter-clockwise this contour travels the shared line from e to b, against the way it is
  // stored, while the left one follows it.
  Contour right{Straight(b, c), Straight(c, d), Straight(d, e), shared};
  Divide(left, 3);
  Divide(right, 5);
  // Has to follow both Divide calls, which set 3 and then 5 on this line. The 7 differs from both,
  // so the two areas have to follow the count of the line itself.
  shared->Divisions = 7;
  AreaFree<double> other(true);
  other.Number = 8;
  Use({left});
  other.Lines = right;
  // The shared line's direction of travel is the last meshed area's; each mesh is checked first.
  Mesh(area);
  ExpectValidMesh(area);
  Mesh(other);
  ExpectValidMesh(other);
  // A node of the line missing from either mesh would leave the two areas unconnected there.
  for (const AreaFree<double>* target : {&area, &other}) {
    std::set<const Node<double>*> used;
    for (const NodeList& face : target->ElementNodes) used.insert(face.begin(), face.end());
    for (const Node<double>* node : shared->Nodes) EXPECT_TRUE(used.count(node));
  }
}

TEST_F(FreeMeshing, ReportsEveryNodeAndTheEnd) {
  Use({Box(0, 0, 1, 1, 1, 1)});
  Mesh(area, 1, true, talu::testing::RecordProgress);
  const auto& reports = talu::testing::RecordedProgress();
  // Guards the indexing below: four corner reports and the closing one are the least there can be.
  ASSERT_GE(reports.size(), 5u);
  // The four corners join the three enclosing nodes one by one.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(reports[static_cast<std::size_t>(k)],
              (talu::testing::ProgressRecord{5, "Mallando nodos área 7 (" + std::to_string(4 + k) + ")", 1, true}));
  EXPECT_EQ(reports.back(), (talu::testing::ProgressRecord{
                                5, "Mallados nodos área 7 (" + std::to_string(area.Nodes.size()) + ")", 0, false}));
  // Meshed again, the area only reports its end.
  talu::testing::RecordedProgress().clear();
  // A copy, because the list itself is what the second call might change. Equal afterwards means
  // the same node objects in the same order.
  const NodeList before = area.Nodes;
  Mesh(area, 1, true, talu::testing::RecordProgress);
  EXPECT_EQ(area.Nodes, before);
  // The reference still names the recorder's list, which was emptied above, so it now holds just
  // the closing report.
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(FreeMeshing, RefusesContoursNoTriangulationCanMesh) {
  struct Case {
    const char* name;
    std::function<void()> build;
    std::string message;
  };
  const std::string invalid = "Error en mallado: Área libre [7] con contorno no válido";
  const Case cases[] = {
      {"a contour that crosses itself",
       [&] {
         // The first and third sides cross at (1, 1), the middle of both, where two divisions also
         // place a node of each.
         Contour bow = Polygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
         Divide(bow, 2);
         Use({bow});
       },
       invalid},
      {"a hole touching the outer contour",
       [&] { Use({Box(0, 0, 4, 4, 4, 4), Box(1, 0, 1, 1, 1, 1, true)}); }, invalid},
      {"a hole outside the outer contour",
       [&] { Use({Box(0, 0, 4, 4, 4, 4), Box(5, 1, 1, 1, 1, 1, true)}); }, invalid},
      {"a contour of two coincident lines",
       [&] {
         // Both arcs run from east to west along the same half circle, so the contour encloses
         // nothing.
         Point<double>* east = points.Add({1, 0});
         Point<double>* west = points.Add({-1, 0});
         Contour twice{Arc(east, {0, 0}, west), Arc(east, {0, 0}, west)};
         Divide(twice, 4);
         Use({twice});
       },
       invalid},
      {"a size of zero",
       [&] {
         // The contour is a valid one in both size cases, which leaves the size as the single
         // cause of refusal.
         Use({Box(0, 0, 1, 1, 2, 2)});
         area.Size = 0;
       },
       "Error en datos: Mallado en área [7] con tamaño no positivo [0]"},
      {"a size that is not a number",
       [&] {
         Use({Box(0, 0, 1, 1, 2, 2)});
         // Every ordered comparison with NaN is false, so a check written as size <= 0 would let
         // it through; this case keeps that from happening.
         area.Size = std::numeric_limits<double>::quiet_NaN();
       },
       "Error en datos: Mallado en área [7] con tamaño no positivo [nan]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to come before build, which may set its own size: the zero of one case would otherwise
    // still be there in the next.
    area.Size = Node<double>::UnsetSize;
    c.build();
    EXPECT_EQ(MessageOf([&] { Mesh(area); }), c.message);
    // A refusal must leave no partial result. The loop also depends on this, as it does not clear
    // the area between cases.
    EXPECT_TRUE(area.Nodes.empty() && area.ElementNodes.empty() && area.MadeNodes.empty());
  }
}

// The refinement order decides every node the mesher adds, so a change in how faces are ranked
// shows as a different mesh. Each case's fingerprint covers every node's coordinates bit for bit
// in mesh order and every element's node numbers; the values were recorded from the mesher whose
// ranking walked the face list, and an equal fingerprint means the same mesh node by node.
TEST_F(FreeMeshing, RefinementMakesTheRecordedMeshes) {
  struct Case {
    const char* name;
    std::function<std::vector<Contour>()> contours;
    double size;  // of the area, 0 when not given
    std::size_t nodeCount, elementCount;
    std::uint64_t fingerprint;
  };
  const Case cases[] = {
      {"square of fine sides", [&] { return std::vector<Contour>{Box(0, 0, 1, 1, 40, 40)}; }, 0, 4668, 9174,
       0x23d8f81e33173e23u},
      {"plate graded towards three holes",
       [&] {
         return std::vector<Contour>{Box(0, 0, 10, 4, 10, 4), Circle(2, 2, 0.5, 24), Circle(5, 2, 0.8, 32),
                                     Circle(8, 2, 0.3, 16)};
       },
       0, 4211, 8254, 0x154fbbe3755866dbu},
      {"L-shape under an area size", [&] {
         Contour l = Polygon({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
         Divide(l, 30);
         return std::vector<Contour>{l};
       },
       0.06, 2592, 5002, 0x44b174bd62db373cu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    area.ElementNodes.clear();
    area.Nodes.clear();
    // The table writes 0 for no size, but the mesher refuses a real 0, so it is turned into the
    // unset value.
    area.Size = c.size == 0 ? Node<double>::UnsetSize : c.size;
    Use(c.contours());
    Mesh(area);
    ExpectValidMesh(area);
    std::uint64_t hash = 1469598103934665603u;
    auto mix = [&](std::uint64_t word) {
      // Takes the bytes from the lowest up by shifting, so the result does not depend on the byte
      // order of the machine. Each step multiplies after the exclusive or, which makes the order
      // of the words count too.
      for (int k = 0; k < 8; ++k) hash = (hash ^ ((word >> (8 * k)) & 0xFF)) * 1099511628211u;
    };
    std::unordered_map<const Node<double>*, std::uint64_t> number;
    for (const Node<double>* node : area.Nodes) {
      // The size is read before the insertion, so the nodes are numbered 0, 1, 2 in mesh order.
      // Numbers are hashed instead of addresses, which differ from run to run.
      number.emplace(node, number.size());
      for (std::size_t k = 0; k < 2; ++k) {
        std::uint64_t bits;
        // Copies the exact bits, so a difference in the last digit of a coordinate already changes
        // the fingerprint. Reordering a sum in the mesher can be enough to do that.
        std::memcpy(&bits, &node->Coordinates[k], sizeof bits);
        mix(bits);
      }
    }
    // A node that is missing from area.Nodes makes at() throw here.
    for (const NodeList& element : area.ElementNodes)
      for (const Node<double>* node : element) mix(number.at(node));
    // The counts are checked apart from the fingerprint to show whether a change added or removed
    // nodes or merely moved them.
    EXPECT_EQ(area.Nodes.size(), c.nodeCount);
    EXPECT_EQ(area.ElementNodes.size(), c.elementCount);
    EXPECT_EQ(hash, c.fingerprint);
  }
}

// An element of one line with a node of another line close to its middle cannot be a side of the
// triangulation.
TEST_F(FreeMeshing, ContourTooCoarseForItsNeighbourIsNamed) {
  Point<double>* a = points.Add({0, 0});
  Point<double>* b = points.Add({10, 0});
  Point<double>* c = points.Add({5, 0.2});
  Contour sliver{Straight(a, b), Straight(b, c), Straight(c, a)};
  // The long side stays one element of length 10, and c stands 0.2 above its middle. The other
  // sides get elements of about 5.004 / 4 = 1.25, so the message has to name this line and not
  // those.
  sliver[0]->Divisions = 1;
  sliver[1]->Divisions = 4;
  sliver[2]->Divisions = 4;
  Use({sliver});
  EXPECT_EQ(MessageOf([&] { Mesh(area); }), "Error en datos: Línea [" + std::to_string(sliver[0]->Number) +
                                                 "] con mallado poco denso");
  EXPECT_TRUE(area.Nodes.empty() && area.MadeNodes.empty());
}

// A rectangle 1 x 0.1 with elements of 0.05: its long sides of nearly collinear nodes give the contour
// insertions cavities of many faces, and refinement follows. The triangles, in the order the mesher
// lists them, as corner indices into Nodes: the triangulation the mesher has always made of it.
TEST_F(FreeMeshing, ThinRectangleKeepsItsTriangulationFaceByFace) {
  // Both the order of the faces and the corner each one starts from count: {5, 6, 44} would not
  // match {44, 5, 6}.
  const std::vector<std::array<int, 3>> expected{
      {44, 5, 6}, {45, 5, 44}, {51, 41, 42}, {51, 42, 43}, {52, 41, 51}, {52, 51, 50}, {52, 50, 49}, {53, 52, 49},
      {53, 40, 41}, {53, 41, 52}, {54, 40, 53}, {54, 53, 49}, {55, 54, 48}, {55, 39, 40}, {55, 40, 54},
      {56, 39, 55}, {56, 55, 48}, {57, 56, 47}, {57, 38, 39}, {57, 39, 56}, {58, 57, 47}, {59, 58, 47},
      {60, 59, 47}, {60, 3, 4}, {60, 4, 59}, {61, 3, 60}, {61, 60, 47}, {61, 56, 48}, {61, 47, 56}, {62, 61, 48},
      {62, 2, 3}, {62, 3, 61}, {63, 2, 62}, {63, 62, 48}, {63, 54, 49}, {63, 48, 54}, {64, 50, 1}, {64, 49, 50},
      {65, 64, 1}, {65, 1, 2}, {65, 2, 63}, {65, 63, 49}, {65, 49, 64}, {66, 59, 4}, {66, 46, 58}, {66, 58, 59},
      {67, 46, 66}, {67, 5, 45}, {67, 45, 46}, {67, 66, 4}, {67, 4, 5}, {68, 58, 46}, {68, 38, 57}, {68, 57, 58},
      {69, 45, 44}, {84, 21, 22}, {84, 22, 23}, {85, 84, 23}, {85, 82, 83}, {85, 83, 84}, {86, 82, 85},
      {86, 85, 23}, {86, 23, 24}, {87, 86, 24}, {87, 82, 86}, {88, 81, 87}, {88, 87, 24}, {88, 24, 25},
      {89, 88, 25}, {89, 81, 88}, {90, 80, 89}, {90, 89, 25}, {90, 25, 26}, {91, 90, 26}, {91, 80, 90},
      {92, 79, 91}, {92, 91, 26}, {92, 26, 27}, {93, 92, 27}, {93, 79, 92}, {94, 78, 93}, {94, 93, 27},
      {94, 27, 28}, {95, 94, 28}, {95, 77, 78}, {95, 78, 94}, {96, 77, 95}, {96, 95, 28}, {96, 28, 29},
      {97, 96, 29}, {97, 76, 77}, {97, 77, 96}, {98, 76, 97}, {98, 97, 29}, {98, 29, 30}, {99, 98, 30},
      {99, 75, 76}, {99, 76, 98}, {100, 75, 99}, {100, 99, 30}, {100, 30, 31}, {101, 100, 31}, {101, 74, 75},
      {101, 75, 100}, {102, 74, 101}, {102, 101, 31}, {102, 31, 32}, {103, 102, 32}, {103, 73, 74}, {103, 74, 102},
      {104, 73, 103}, {104, 103, 32}, {104, 32, 33}, {105, 104, 33}, {105, 72, 73}, {105, 73, 104}, {106, 72, 105},
      {106, 105, 33}, {106, 33, 34}, {107, 106, 34}, {107, 71, 72}, {107, 72, 106}, {108, 71, 107}, {108, 107, 34},
      {108, 34, 35}, {109, 108, 35}, {109, 70, 71}, {109, 71, 108}, {110, 70, 109}, {110, 36, 69}, {110, 69, 70},
      {110, 109, 35}, {110, 35, 36}, {111, 68, 46}, {111, 37, 38}, {111, 38, 68}, {112, 37, 111}, {112, 111, 46},
      {112, 46, 45}, {113, 37, 112}, {113, 69, 36}, {113, 36, 37}, {113, 112, 45}, {113, 45, 69}, {114, 87, 81},
      {114, 82, 87}, {115, 114, 81}, {115, 17, 18}, {115, 18, 114}, {116, 114, 18}, {116, 18, 19}, {116, 82, 114},
      {116, 83, 82}, {116, 19, 83}, {117, 115, 81}, {117, 89, 80}, {117, 81, 89}, {117, 17, 115}, {118, 44, 6},
      {118, 70, 69}, {118, 69, 44}, {119, 70, 118}, {119, 118, 6}, {119, 6, 7}, {120, 119, 7}, {120, 71, 70},
      {120, 70, 119}, {121, 71, 120}, {121, 120, 7}, {121, 7, 8}, {122, 121, 8}, {122, 72, 71}, {122, 71, 121},
      {123, 72, 122}, {123, 122, 8}, {123, 8, 9}, {124, 123, 9}, {124, 73, 72}, {124, 72, 123}, {125, 73, 124},
      {125, 124, 9}, {125, 9, 10}, {126, 125, 10}, {126, 74, 73}, {126, 73, 125}, {127, 74, 126}, {127, 126, 10},
      {127, 10, 11}, {128, 127, 11}, {128, 75, 74}, {128, 74, 127}, {129, 75, 128}, {129, 128, 11}, {129, 11, 12},
      {130, 129, 12}, {130, 76, 75}, {130, 75, 129}, {131, 76, 130}, {131, 130, 12}, {131, 12, 13}, {132, 131, 13},
      {132, 77, 76}, {132, 76, 131}, {133, 77, 132}, {133, 132, 13}, {133, 13, 14}, {134, 133, 14}, {134, 78, 77},
      {134, 77, 133}, {135, 78, 134}, {135, 134, 14}, {135, 14, 15}, {136, 135, 15}, {136, 78, 135}, {136, 93, 78},
      {136, 79, 93}, {137, 79, 136}, {137, 136, 15}, {137, 15, 16}, {138, 137, 16}, {138, 79, 137}, {138, 91, 79},
      {138, 80, 91}, {139, 80, 138}, {139, 117, 80}, {139, 17, 117}, {139, 138, 16}, {139, 16, 17}, {140, 20, 21},
      {140, 83, 19}, {140, 19, 20}, {140, 84, 83}, {140, 21, 84}, {141, 43, 0}, {141, 0, 1}, {141, 1, 50},
      {141, 51, 43}, {141, 50, 51},
  };
  Use({Box(0, 0, 1, 0.1, 20, 2)});
  Mesh(area);
  // The contour gives 2 * (20 + 2) = 44 of these nodes, and the other 98 were added inside.
  ASSERT_EQ(area.Nodes.size(), 142u);
  std::map<const Node<double>*, int> index;
  for (std::size_t i = 0; i < area.Nodes.size(); ++i) index[area.Nodes[i]] = static_cast<int>(i);
  ASSERT_EQ(area.ElementNodes.size(), expected.size());
  for (std::size_t f = 0; f < expected.size(); ++f) {
    const auto& element = area.ElementNodes[f];
    ASSERT_EQ(element.size(), 3u);
    const std::array<int, 3> corners{index.at(element[0]), index.at(element[1]), index.at(element[2])};
    // Stops at the first difference, since one changed face usually shifts many of those after it.
    ASSERT_EQ(corners, expected[f]) << "face " << f;
  }
}

}  // namespace
