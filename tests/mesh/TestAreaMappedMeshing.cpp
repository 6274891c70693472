// The structured mesher of mapped areas: the grid and its node numbering, the division transfer,
// the boundary and interior nodes, the element node lists with their diagonal choice and
// orientation check, the nodes' property values, the progress texts, and whole meshes whose
// elements tile the area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../geometry/LineTestSupport.h"
#include "elements/Element.h"
#include "elements/ElementKinds.h"
#include "elements/PropertySet.h"
#include "geometry/AreaMapped.h"
#include "geometry/LineArc.h"
#include "geometry/LinePolynomial.h"
#include "geometry/Node.h"

using namespace talu;
using testing_support::MessageOf;
using testing_support::PointSet;

namespace {

using Coordinates = std::vector<double>;
using NodeList = std::vector<Node<double>*>;

struct Report {
  std::string text;
  int busy;
  bool throttle;
};
std::vector<Report> reports;
void Record(int progressId, const std::string& text, int busy, bool throttle) {
  EXPECT_EQ(progressId, 4);
  reports.push_back({text, busy, throttle});
}

class MappedMeshing : public testing::Test {
 protected:
  PointSet points;
  std::vector<std::unique_ptr<Line<double>>> lines;
  std::unique_ptr<AreaMapped<double>> area;
  NodeOwnerList<double> nodes;
  ElementOwnerList<double> elements;
  std::vector<std::unique_ptr<PropertySet<double>>> sets;

  Point<double>* P(Coordinates coordinates) { return points.Add(std::move(coordinates)); }
  Line<double>* Straight(std::vector<Point<double>*> through, int divisions) {
    lines.push_back(std::make_unique<LinePolynomial<double>>());
    Line<double>& line = *lines.back();
    line.Number = static_cast<int>(lines.size());
    line.Points = std::move(through);
    line.Divisions = divisions;
    return &line;
  }
  // An area numbered 7 of these lines, prepared as the readers prepare it.
  AreaMapped<double>& Area(std::vector<Line<double>*> sides) {
    area = std::make_unique<AreaMapped<double>>();
    area->Number = 7;
    area->Lines = std::move(sides);
    for (const Line<double>* line : area->Lines) area->PolynomialLines &= line->Type == LineTypePolynomial;
    area->PrepareGeometry(0);
    return *area;
  }
  // Straight sides from each corner to the next with the given division counts (0: none given);
  // a side listed in against is stored from its end to its start.
  AreaMapped<double>& Polygon(const std::vector<Coordinates>& corners, const std::vector<int>& divisions,
                              const std::vector<int>& against = {}) {
    std::vector<Point<double>*> made;
    for (const auto& corner : corners) made.push_back(P(corner));
    std::vector<Line<double>*> sides;
    const int n = static_cast<int>(corners.size());
    for (int k = 0; k < n; ++k) {
      std::vector<Point<double>*> through{made[k], made[(k + 1) % n]};
      if (std::find(against.begin(), against.end(), k) != against.end()) std::reverse(through.begin(), through.end());
      sides.push_back(Straight(through, divisions[k] == 0 ? Line<double>::UnsetNumber : divisions[k]));
    }
    return Area(sides);
  }
  void Mesh(int order, bool triangles, ProgressCallback callback = nullptr) {
    reports.clear();
    area->MeshNodes(nodes, 2, 3, 1, 1, order, triangles, callback, 4);
  }
  std::string MeshMessage(int order, bool triangles) {
    return MessageOf([&] { Mesh(order, triangles); });
  }
  PropertySet<double>* Set(std::vector<double> values) {
    sets.push_back(std::make_unique<PropertySet<double>>());
    sets.back()->Values = std::move(values);
    return sets.back().get();
  }
  // The area's nodes at these indices.
  NodeList At(const std::vector<int>& indices) const {
    NodeList out;
    for (int index : indices) out.push_back(area->Nodes.at(static_cast<std::size_t>(index)));
    return out;
  }
};

void ExpectAt(const Node<double>* node, const Coordinates& expected, const std::string& what) {
  ASSERT_NE(node, nullptr) << what;
  ASSERT_EQ(node->Coordinates.size(), expected.size()) << what;
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(node->Coordinates[k], expected[k], 1e-12) << what;
}

// Whether the grid point carries a node, and whether it is the apex, by the rule stated for the
// grid (independent of the numbering arithmetic).
struct Carrying {
  bool node, apex;
};
Carrying Carries(int i, int j, int p, bool triangles, bool threeLines) {
  if (threeLines && i == 0 && j > 0) return {true, true};
  if (threeLines && triangles && i > 0 && i < p && j % p >= i) return {false, false};
  return {triangles || i % p == 0 || j % p == 0, false};
}

}  // namespace

TEST(AreaMappedGrid, IndicesOfTheStatedGrids) {
  struct Case {
    int sides, du, order;
    bool all;
    int column, row, index;
  };
  const Case cases[] = {
      // Order-2 quadrilaterals of two divisions: row 1 only on the cell edges.
      {4, 2, 2, false, 0, 1, 5}, {4, 2, 2, false, 1, 1, -1}, {4, 2, 2, false, 2, 1, 6},
      {4, 2, 2, false, 3, 1, -1}, {4, 2, 2, false, 4, 1, 7}, {4, 2, 2, false, 1, 2, 9},
      // Triangles put a node on every point.
      {4, 2, 2, true, 0, 1, 5}, {4, 2, 2, true, 1, 1, 6}, {4, 2, 2, true, 4, 1, 9}, {4, 2, 2, true, 3, 4, 23},
      // Three lines, two divisions, order 1: rows (0, 1, 2), (0, 3, 4), (0, 5, 6).
      {3, 2, 1, false, 0, 1, 0}, {3, 2, 1, false, 1, 1, 3}, {3, 2, 1, false, 2, 1, 4},
      {3, 2, 1, false, 0, 2, 0}, {3, 2, 1, false, 2, 2, 6}, {3, 2, 1, true, 2, 2, 6},
      // The three-line cubic triangle: no node at (1, 1), (1, 2), (2, 2).
      {3, 1, 3, true, 1, 1, -1}, {3, 1, 3, true, 1, 2, -1}, {3, 1, 3, true, 2, 2, -1},
      {3, 1, 3, true, 2, 1, 4}, {3, 1, 3, true, 3, 2, 6}, {3, 1, 3, true, 3, 3, 9},
      // Three-line order-3 quadrilaterals of two divisions: rows of 7, then 2, 2, 6, ...
      {3, 2, 3, false, 3, 1, 7}, {3, 2, 3, false, 6, 2, 10}, {3, 2, 3, false, 1, 3, 11}, {3, 2, 3, false, 4, 4, -1},
  };
  for (const Case& c : cases) {
    AreaMapped<double> area;
    area.Lines.assign(static_cast<std::size_t>(c.sides), nullptr);
    area.DivisionsU = c.du;
    EXPECT_EQ(area.GridNodeIndex(c.column, c.row, c.order, c.all), c.index)
        << c.sides << " lines, " << c.du << " divisions, order " << c.order << (c.all ? " all" : "") << " at ("
        << c.column << ", " << c.row << ")";
  }
}

TEST(AreaMappedGrid, NumbersTheCarryingPointsRowByRowWithoutGaps) {
  for (int sides : {3, 4})
    for (int order = 1; order <= 3; ++order)
      for (bool triangles : {false, true})
        for (int du : {1, 2, 3}) {
          AreaMapped<double> area;
          area.Lines.assign(static_cast<std::size_t>(sides), nullptr);
          area.DivisionsU = du;
          const int n = order * du, m = order * 3;
          int next = 0;
          for (int j = 0; j <= m; ++j)
            for (int i = 0; i <= n; ++i) {
              const Carrying carrying = Carries(i, j, order, triangles, sides == 3);
              const int expected = !carrying.node ? -1 : carrying.apex ? 0 : next++;
              ASSERT_EQ(area.GridNodeIndex(i, j, order, triangles), expected)
                  << sides << " lines, order " << order << (triangles ? " triangles" : "") << ", " << du
                  << " divisions, at (" << i << ", " << j << ")";
            }
        }
}

TEST_F(MappedMeshing, NumbersTheNodesAlongSideZeroThenFromTheSideOfCornerThree) {
  Polygon({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {2, 1, 2, 1});
  Mesh(1, false);
  ASSERT_EQ(area->Nodes.size(), 6u);
  const std::vector<Coordinates> expected{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
  for (std::size_t k = 0; k < expected.size(); ++k) ExpectAt(area->Nodes[k], expected[k], "node " + std::to_string(k));
  EXPECT_EQ(area->ElementNodes, (std::vector<NodeList>{At({0, 1, 4, 3}), At({1, 2, 5, 4})}));
  // The boundary nodes are the lines' own.
  EXPECT_EQ(area->Nodes[1], lines[0]->Nodes[1]);
  EXPECT_EQ(area->Nodes[4], lines[2]->Nodes[1]);
  EXPECT_EQ(nodes.size(), 6u);
}

TEST_F(MappedMeshing, SquareCellsTakeTheFirstDiagonal) {
  Polygon({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {2, 1, 2, 1});
  Mesh(1, true);
  EXPECT_EQ(area->ElementNodes,
            (std::vector<NodeList>{At({0, 1, 4}), At({0, 4, 3}), At({1, 2, 5}), At({1, 5, 4})}));
}

TEST_F(MappedMeshing, ProgressAfterEveryInteriorGridPointThenTheNodeCount) {
  Polygon({{0, 0}, {3, 0}, {3, 2}, {0, 2}}, {3, 2, 3, 2});
  Mesh(1, false, Record);
  std::vector<std::string> texts;
  for (const Report& report : reports) texts.push_back(report.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Mallando nodos área 7 (1)", "Mallando nodos área 7 (2)",
                                             "Mallados nodos área 7 (12)"}));
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].busy, 1);
  EXPECT_TRUE(reports[0].throttle);
  EXPECT_EQ(reports[2].busy, 0);
  EXPECT_FALSE(reports[2].throttle);
  // Meshed again: no new node, only the closing text.
  Mesh(1, false, Record);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text, "Mallados nodos área 7 (12)");
  EXPECT_EQ(nodes.size(), 12u);
}

TEST_F(MappedMeshing, ProgressCountsGridPointsWithoutNodeButOnlyTheNodesMade) {
  // Order-2 quadrilaterals of one cell: the one interior grid point carries no node.
  Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 1, 1, 1});
  Mesh(2, false, Record);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].text, "Mallando nodos área 7 (0)");
  EXPECT_EQ(reports[1].text, "Mallados nodos área 7 (8)");
}

TEST_F(MappedMeshing, NoProgressInSpaceNorForAnAreaStandingForAnElement) {
  Polygon({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {2, 2, 2, 2});
  Mesh(1, false, Record);
  EXPECT_EQ(area->Nodes.size(), 9u);
  ExpectAt(area->Nodes[4], {1, 1, 0}, "centre");
  EXPECT_TRUE(reports.empty());

  Polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {2, 2, 2, 2});
  area->ElementByNodes = true;
  Mesh(1, false, Record);
  EXPECT_EQ(area->Nodes.size(), 9u);
  EXPECT_TRUE(reports.empty());
}
