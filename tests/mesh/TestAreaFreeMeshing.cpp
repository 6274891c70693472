// The free area mesher on whole areas: the mesh invariants on a table of shapes, the contour sizes,
// conformity across a shared line, the progress texts and the refusals of contours no
// triangulation can mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "../geometry/ContourFixture.h"
#include "../model/ProgressRecorder.h"

using namespace talu;
using testing_support::Contour;
using testing_support::MessageOf;
using testing_support::Pi;

namespace {

using NodeList = std::vector<Node<double>*>;

double Cross(const Node<double>* o, const Node<double>* a, const Node<double>* b) {
  const auto& p = o->Coordinates;
  const auto& u = a->Coordinates;
  const auto& v = b->Coordinates;
  return (u[0] - p[0]) * (v[1] - p[1]) - (u[1] - p[1]) * (v[0] - p[0]);
}

double TwiceArea(const NodeList& polygon) {
  double sum = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const auto& a = polygon[i]->Coordinates;
    const auto& b = polygon[(i + 1) % polygon.size()]->Coordinates;
    sum += a[0] * b[1] - a[1] * b[0];
  }
  return sum;
}

bool StrictlyInside(const std::vector<double>& p, const NodeList& polygon) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const auto& a = polygon[i]->Coordinates;
    const auto& b = polygon[j]->Coordinates;
    if ((a[1] > p[1]) != (b[1] > p[1]) && p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0])
      inside = !inside;
  }
  return inside;
}

std::pair<const Node<double>*, const Node<double>*> Ends(const Node<double>* a, const Node<double>* b) {
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

class FreeMeshing : public testing_support::ContourFixture {
 protected:
  NodeOwnerList<double> nodes;

  void SetUp() override { talu::testing::RecordedProgress().clear(); }

  static void Divide(const Contour& contour, int divisions) {
    for (Line<double>* line : contour) line->Divisions = divisions;
  }

  // The circle about (x, y) as two half arcs of the given divisions each.
  Contour Circle(double x, double y, double r, int divisions) {
    Point<double>* east = points.Add({x + r, y});
    Point<double>* west = points.Add({x - r, y});
    Contour contour{Arc(east, {x, y}, west), Arc(west, {x, y}, east)};
    Divide(contour, divisions);
    return contour;
  }

  Contour Box(double x, double y, double w, double h, int divisionsW, int divisionsH, bool clockwise = false) {
    std::vector<std::vector<double>> corners{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    if (clockwise) corners = {corners[0], corners[3], corners[2], corners[1]};
    Contour contour = Polygon(corners);
    for (std::size_t i = 0; i < 4; ++i) contour[i]->Divisions = (i % 2 == 0) == !clockwise ? divisionsW : divisionsH;
    return contour;
  }

  void Mesh(AreaFree<double>& target, int order = 1, bool triangles = true, ProgressCallback callback = nullptr) {
    target.MeshNodes(nodes, 2, 3, 1, 0, order, triangles, callback, 5);
  }

  // The contours of the area in the mesher's order.
  static std::vector<NodeList> Contours(const AreaFree<double>& target) {
    std::vector<NodeList> contours;
    for (const Line<double>* line : target.Lines) {
      if (contours.empty() || line->LoopMark) contours.emplace_back();
      const auto& elements = line->ElementNodes;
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
    ASSERT_FALSE(target.ElementNodes.empty());
    const std::vector<NodeList> contours = Contours(target);
    double region = 0;
    for (const NodeList& contour : contours) region += TwiceArea(contour) / 2;
    double sum = 0;
    std::set<std::pair<const Node<double>*, const Node<double>*>> sides;
    for (const NodeList& face : target.ElementNodes) {
      ASSERT_EQ(face.size(), 3u);
      const double twice = Cross(face[0], face[1], face[2]);
      EXPECT_GT(twice, 0);
      sum += twice / 2;
      for (int k = 0; k < 3; ++k) sides.insert(Ends(face[k], face[(k + 1) % 3]));
    }
    EXPECT_NEAR(sum, region, 1e-12 * region);
    for (const Line<double>* line : target.Lines)
      for (const auto& element : line->ElementNodes)
        EXPECT_TRUE(sides.count(Ends(element[0], element[1]))) << "line " << line->Number;
    std::set<const Node<double>*> onContour;
    for (const NodeList& contour : contours) onContour.insert(contour.begin(), contour.end());
    for (const Node<double>* node : target.Nodes) {
      if (onContour.count(node)) continue;
      EXPECT_TRUE(StrictlyInside(node->Coordinates, contours[0]));
      for (std::size_t c = 1; c < contours.size(); ++c) EXPECT_FALSE(StrictlyInside(node->Coordinates, contours[c]));
    }
  }
};

TEST_F(FreeMeshing, MeshesEveryShapeOfTheTable) {
  struct Case {
    const char* name;
    std::function<std::vector<Contour>()> contours;
    double area;       // of the exact region
    double tolerance;  // the chord error of curved sides
  };
  const double disc = Pi;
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
         Contour l = Polygon({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
         Divide(l, 6);
         return std::vector<Contour>{l, Circle(0.75, 0.75, 0.15, 6)};
       },
       5 - 0.0225 * Pi, chordLoss(0.15, 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    area.ElementNodes.clear();
    area.Nodes.clear();
    Use(c.contours());
    Mesh(area);
    ExpectValidMesh(area);
    double sum = 0;
    for (const NodeList& face : area.ElementNodes) sum += Cross(face[0], face[1], face[2]) / 2;
    EXPECT_NEAR(sum, c.area, c.tolerance * 1.0001 + 1e-12 * c.area);
    EXPECT_TRUE(area.NodeList.empty() && area.FaceList.empty() && area.EdgeList.empty());
  }
}

// A square of side 2 whose sides are cut in two: every contour node takes size 1, and refinement
// leaves no side that is not on the contour longer than the target of its face.
TEST_F(FreeMeshing, ContourNodesTakeTheirLongestContourEdge) {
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
  Contour right{Straight(b, c), Straight(c, d), Straight(d, e), shared};
  Divide(left, 3);
  Divide(right, 5);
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
  ASSERT_GE(reports.size(), 5u);
  // The four corners join the three enclosing nodes one by one.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(reports[static_cast<std::size_t>(k)],
              (talu::testing::ProgressRecord{5, "Mallando nodos área 7 (" + std::to_string(4 + k) + ")", 1, true}));
  EXPECT_EQ(reports.back(), (talu::testing::ProgressRecord{
                                5, "Mallados nodos área 7 (" + std::to_string(area.Nodes.size()) + ")", 0, false}));
  // Meshed again, the area only reports its end.
  talu::testing::RecordedProgress().clear();
  const NodeList before = area.Nodes;
  Mesh(area, 1, true, talu::testing::RecordProgress);
  EXPECT_EQ(area.Nodes, before);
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
         Point<double>* east = points.Add({1, 0});
         Point<double>* west = points.Add({-1, 0});
         Contour twice{Arc(east, {0, 0}, west), Arc(east, {0, 0}, west)};
         Divide(twice, 4);
         Use({twice});
       },
       invalid},
      {"a size of zero",
       [&] {
         Use({Box(0, 0, 1, 1, 2, 2)});
         area.Size = 0;
       },
       "Error en datos: Mallado en área [7] con tamaño no positivo [0]"},
      {"a size that is not a number",
       [&] {
         Use({Box(0, 0, 1, 1, 2, 2)});
         area.Size = std::numeric_limits<double>::quiet_NaN();
       },
       "Error en datos: Mallado en área [7] con tamaño no positivo [nan]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    area.Size = Node<double>::UnsetSize;
    c.build();
    EXPECT_EQ(MessageOf([&] { Mesh(area); }), c.message);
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
    area.Size = c.size == 0 ? Node<double>::UnsetSize : c.size;
    Use(c.contours());
    Mesh(area);
    ExpectValidMesh(area);
    std::uint64_t hash = 1469598103934665603u;
    auto mix = [&](std::uint64_t word) {
      for (int k = 0; k < 8; ++k) hash = (hash ^ ((word >> (8 * k)) & 0xFF)) * 1099511628211u;
    };
    std::unordered_map<const Node<double>*, std::uint64_t> number;
    for (const Node<double>* node : area.Nodes) {
      number.emplace(node, number.size());
      for (std::size_t k = 0; k < 2; ++k) {
        std::uint64_t bits;
        std::memcpy(&bits, &node->Coordinates[k], sizeof bits);
        mix(bits);
      }
    }
    for (const NodeList& element : area.ElementNodes)
      for (const Node<double>* node : element) mix(number.at(node));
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
  sliver[0]->Divisions = 1;
  sliver[1]->Divisions = 4;
  sliver[2]->Divisions = 4;
  Use({sliver});
  EXPECT_EQ(MessageOf([&] { Mesh(area); }), "Error en datos: Línea [" + std::to_string(sliver[0]->Number) +
                                                 "] con mallado poco denso");
  EXPECT_TRUE(area.Nodes.empty() && area.MadeNodes.empty());
}

}  // namespace
