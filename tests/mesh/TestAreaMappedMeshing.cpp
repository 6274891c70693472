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

#include "../base/ProgressRecorder.h"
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

using talu::testing::ProgressRecord;
// This refers to the recorder's shared list, so records from an earlier mesh or test stay in it
// until Mesh clears it.
std::vector<ProgressRecord>& reports = talu::testing::RecordedProgress();
constexpr auto Record = &talu::testing::RecordProgress;

// Each helper builds on the one before it: Polygon makes points and sides, Area turns the sides
// into a prepared area, and Mesh runs the node stage on it. A test may call Polygon several times.
// That replaces area, while points, lines, nodes and sets keep growing, so line numbers go on from
// 5 after a first four-sided polygon.
class MappedMeshing : public ::testing::Test {
 protected:
  PointSet points;
  // The area and the tests hold plain pointers to these lines. Each line sits in its own
  // allocation, so growth of the vector does not move it, and members are destroyed in reverse
  // order, so the area goes before its lines.
  std::vector<std::unique_ptr<Line<double>>> lines;
  std::unique_ptr<AreaMapped<double>> area;
  NodeOwnerList<double> nodes;
  ElementOwnerList<double> elements;
  std::vector<std::unique_ptr<PropertySet<double>>> sets;

  Point<double>* P(Coordinates coordinates) { return points.Add(std::move(coordinates)); }
  Line<double>* Straight(std::vector<Point<double>*> through, int divisions) {
    lines.push_back(std::make_unique<LinePolynomial<double>>());
    Line<double>& line = *lines.back();
    // Numbered from 1 by place in the list; the error messages name lines by this number, not by
    // their side index in the area.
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
    // The flag can only be turned off here: a single line of another type clears it for the whole
    // area. It is settled before PrepareGeometry is called.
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
      // The modulo closes the contour: with four corners, side 3 runs from corner 3 back to corner
      // 0.
      std::vector<Point<double>*> through{made[k], made[(k + 1) % n]};
      // Only the stored direction of the line changes; it keeps its place k among the sides, so
      // the contour itself is the same.
      if (std::find(against.begin(), against.end(), k) != against.end()) std::reverse(through.begin(), through.end());
      sides.push_back(Straight(through, divisions[k] == 0 ? Line<double>::UnsetNumber : divisions[k]));
    }
    return Area(sides);
  }
  // Runs the node stage, which also fills ElementNodes, without creating elements. The last
  // argument, 4, is the id that the progress records carry back. The list is cleared first so that
  // a test sees the records of this call alone.
  void Mesh(int order, bool triangles, ProgressCallback callback = nullptr) {
    reports.clear();
    area->MeshNodes(nodes, 2, 3, 1, 1, order, triangles, callback, 4);
  }
  // Gives the text of the error raised while meshing, or "no error" when it runs through, so that
  // failures and successes can stand in the same table.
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
    // The checked at() turns an index beyond the node list into an exception, not a read out of
    // range. The tests compare the resulting pointers, so equality means the same node and not
    // merely the same position.
    NodeList out;
    for (int index : indices) out.push_back(area->Nodes.at(static_cast<std::size_t>(index)));
    return out;
  }
};

// The ASSERT lines leave only this helper, not the calling test. They keep the loop from reading
// through a null node or past the end of a shorter coordinate list.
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
// Here p is the element order, so i % p == 0 and j % p == 0 mark the cell edges. The order of the
// tests matters: the apex comes first, then the gaps of the collapsed triangles, then the general
// rule.
Carrying Carries(int i, int j, int p, bool triangles, bool threeLines) {
  // With three lines the whole first column collapses into one point. Row 0 is left out because
  // its first point is the apex itself and takes number 0 in the ordinary way.
  if (threeLines && i == 0 && j > 0) return {true, true};
  // In the first cell column a triangle mesh keeps one triangle per cell, so points on or above
  // the cell diagonal have no node. For p = 3, (1, 1), (1, 2) and (2, 2) drop out while (2, 1)
  // stays. Row 3 gives j % p = 0 and keeps all its points.
  if (threeLines && triangles && i > 0 && i < p && j % p >= i) return {false, false};
  // Triangles use the points inside a cell too; quadrilaterals use only those on cell edges. At
  // order 2 the point (1, 1) therefore carries a node for triangles and none for quadrilaterals.
  return {triangles || i % p == 0 || j % p == 0, false};
}

}  // namespace

TEST(AreaMappedGrid, IndicesOfTheStatedGrids) {
  struct Case {
    int sides, du, order;
    bool all;
    int column, row, index;
  };
  // The expected index is the count of carrying points before this one, row by row. In the first
  // group row 0 takes 0 to 4, row 1 takes 5, 6 and 7 at columns 0, 2 and 4, and row 2 starts at 8,
  // so (1, 2) is 9.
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
    // Null lines are enough here: the numbering needs how many lines there are and DivisionsU, not
    // their geometry.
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
          // The grid has order * du + 1 columns, and three rows of cells, so the pattern is
          // followed across more than one repeat in j.
          const int n = order * du, m = order * 3;
          int next = 0;
          for (int j = 0; j <= m; ++j)
            for (int i = 0; i <= n; ++i) {
              const Carrying carrying = Carries(i, j, order, triangles, sides == 3);
              // The counter moves only for an ordinary carrying point. An empty point expects -1
              // and a repeated apex expects 0, neither using up a number, so a gap or a double
              // count shows at the next ordinary point.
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
  // Cell corners go round the cell, not along the rows: 0, 1, then 4 and 3 from the row above.
  // Neighbouring cells share nodes 1 and 4.
  EXPECT_EQ(area->ElementNodes, (std::vector<NodeList>{At({0, 1, 4, 3}), At({1, 2, 5, 4})}));
  // The boundary nodes are the lines' own.
  EXPECT_EQ(area->Nodes[1], lines[0]->Nodes[1]);
  EXPECT_EQ(area->Nodes[4], lines[2]->Nodes[1]);
  EXPECT_EQ(nodes.size(), 6u);
}

TEST_F(MappedMeshing, SquareCellsTakeTheFirstDiagonal) {
  Polygon({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {2, 1, 2, 1});
  Mesh(1, true);
  // Both diagonals of a unit cell are equally long, so the tie goes to the one from the cell's
  // first corner: 0-4 in the first cell and 1-5 in the second.
  EXPECT_EQ(area->ElementNodes,
            (std::vector<NodeList>{At({0, 1, 4}), At({0, 4, 3}), At({1, 2, 5}), At({1, 5, 4})}));
}

TEST_F(MappedMeshing, ProgressAfterEveryInteriorGridPointThenTheNodeCount) {
  Polygon({{0, 0}, {3, 0}, {3, 2}, {0, 2}}, {3, 2, 3, 2});
  Mesh(1, false, Record);
  std::vector<std::string> texts;
  for (const ProgressRecord& report : reports) {
    EXPECT_EQ(report.id, 4);
    texts.push_back(report.text);
  }
  // A grid of 4 by 3 points has two interior ones, (1, 1) and (2, 1), hence two running texts.
  // Those count the interior nodes made so far, while the closing text gives all 12 nodes of the
  // area, boundary included.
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
  // The 3 by 3 grid has its centre as the sole interior point. Passing it still gives a report,
  // but with count 0, and the total is 8, the four corners and four midside nodes.
  Mesh(2, false, Record);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].text, "Mallando nodos área 7 (0)");
  EXPECT_EQ(reports[1].text, "Mallados nodos área 7 (8)");
}

TEST_F(MappedMeshing, NoProgressInSpaceNorForAnAreaStandingForAnElement) {
  // Corners with three coordinates put the area in space. Meshing gives the same nine nodes as in
  // the plane, but the callback stays silent.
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

TEST_F(MappedMeshing, OppositeLinesShareTheirCountAndTheSpacingInSpace) {
  // Line 2 stored along the contour runs against line 0 in space: the ratio is inverted.
  struct Case {
    std::vector<int> against;
    double ratio2;
  };
  for (const Case& c : {Case{{}, 0.5}, Case{{2}, 2.0}}) {
    Polygon({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {4, 3, 0, 0}, c.against);
    // The last four entries are the sides of the polygon just made, since the lines of the earlier
    // case are still in the list.
    lines[lines.size() - 4]->SpacingRatio = 2;
    lines[lines.size() - 3]->SpacingRatio = 5;
    area->TransferDivisions(true);
    const Line<double>& line2 = *area->Lines[2];
    const Line<double>& line3 = *area->Lines[3];
    EXPECT_EQ(line2.Divisions, 4);
    EXPECT_DOUBLE_EQ(line2.SpacingRatio, c.ratio2);
    EXPECT_EQ(line3.Divisions, 3);
    EXPECT_DOUBLE_EQ(line3.SpacingRatio, 0.2);
    EXPECT_EQ(area->DivisionsU, 4);
    EXPECT_EQ(area->DivisionsV, 3);
  }
  // A line without a count takes the count of the opposite line when only that one has it.
  Polygon({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, {0, 3, 5, 3});
  area->Lines[2]->SpacingRatio = 4;
  area->TransferDivisions(true);
  EXPECT_EQ(area->Lines[0]->Divisions, 5);
  EXPECT_DOUBLE_EQ(area->Lines[0]->SpacingRatio, 0.25);
  EXPECT_EQ(area->DivisionsU, 5);
}

TEST_F(MappedMeshing, DivisionErrorsNameTheLinesInTheirOrder) {
  struct Case {
    std::vector<Coordinates> corners;
    std::vector<int> divisions;
    std::string message;
  };
  const std::vector<Coordinates> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::vector<Coordinates> triangle{{0, 0}, {1, 0}, {0, 1}};
  const Case cases[] = {
      {square, {0, 2, 0, 2}, "Error en mallado: Área mapeada [7] con línea [1] sin número de divisiones definido"},
      {square, {2, 0, 2, 0}, "Error en mallado: Área mapeada [7] con línea [2] sin número de divisiones definido"},
      {square, {4, 2, 5, 3}, "Error en mallado: Área mapeada [7] con líneas [1 y 3] con número de divisiones incompatible"},
      {square, {4, 2, 4, 3}, "Error en mallado: Área mapeada [7] con líneas [2 y 4] con número de divisiones incompatible"},
      {triangle, {3, 2, 4}, "Error en mallado: Área mapeada [7] con líneas [1 y 3] con número de divisiones incompatible"},
      // Line 1 of a three-line area may have fewer divisions, but not more: its rows read line 2.
      {triangle, {3, 4, 3}, "Error en mallado: Área mapeada [7] con líneas [2 y 3] con número de divisiones incompatible"},
      {triangle, {3, 2, 3}, "no error"},
      {triangle, {3, 3, 3}, "no error"},
  };
  for (const Case& c : cases) {
    // Restarts the line numbers at 1 for each case, because the expected messages contain them.
    lines.clear();
    Polygon(c.corners, c.divisions);
    EXPECT_EQ(MessageOf([&] { area->TransferDivisions(true); }), c.message) << c.message;
    // The same area passes without the check, so the flag alone decides whether a conflict is
    // raised. Meshing then reports the same text as the checked transfer.
    EXPECT_EQ(MessageOf([&] { area->TransferDivisions(false); }), "no error") << c.message;
    EXPECT_EQ(MeshMessage(1, false), c.message) << c.message;
  }
}

TEST_F(MappedMeshing, WithoutCheckKnownCountsAreLeftAlone) {
  Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {2, 3, 2, 3});
  // These counts disagree with the lines on purpose: 5 and 6 surviving shows that the lines were
  // not read, and 2 and 3 afterwards shows that the checked call takes them from the lines again.
  area->DivisionsU = 5;
  area->DivisionsV = 6;
  area->TransferDivisions(false);
  EXPECT_EQ(area->DivisionsU, 5);
  EXPECT_EQ(area->DivisionsV, 6);
  area->TransferDivisions(true);
  EXPECT_EQ(area->DivisionsU, 2);
  EXPECT_EQ(area->DivisionsV, 3);
}

TEST_F(MappedMeshing, NearlyEqualDiagonalsTakeTheFirstOne) {
  // A rhombus whose diagonal c0-c2 is ratio times c1-c3. One cell: nodes c0, c1, c3, c2 at order 1;
  // at order 2 the nine grid points row by row.
  struct Case {
    double ratio;
    int order;
    std::vector<std::vector<int>> lists;
  };
  // The diagonals measure 2 * ratio and 2. At 1.0005 the longer c0-c2 is still taken as equal and
  // wins as the first; at 1.002 the shorter c1-c3 is taken. The tolerance keeps rounding from
  // deciding the split of nearly square cells. At order 2 each list gives three corners and then
  // the midside nodes, the centre node 4 lying on the chosen diagonal.
  const Case cases[] = {
      {1.0005, 1, {{0, 1, 3}, {0, 3, 2}}},
      {1.002, 1, {{0, 1, 2}, {1, 3, 2}}},
      {1.0005, 2, {{0, 2, 8, 1, 5, 4}, {0, 8, 6, 4, 7, 3}}},
      {1.002, 2, {{0, 2, 6, 1, 4, 3}, {2, 8, 6, 5, 7, 4}}},
  };
  for (const Case& c : cases) {
    Polygon({{0, -c.ratio}, {1, 0}, {0, c.ratio}, {-1, 0}}, {1, 1, 1, 1});
    Mesh(c.order, true);
    std::vector<NodeList> expected;
    for (const auto& list : c.lists) expected.push_back(At(list));
    EXPECT_EQ(area->ElementNodes, expected) << c.ratio << ", order " << c.order;
  }
}

TEST_F(MappedMeshing, ThreeLineCubicTriangleListsItsGridPointsInReferenceOrder) {
  Polygon({{0, 0}, {3, 0}, {0, 3}}, {1, 1, 1});
  Mesh(3, true);
  ASSERT_EQ(area->Nodes.size(), 10u);
  ASSERT_EQ(area->ElementNodes.size(), 1u);
  // Grid points (0, 0), (3, 0), (3, 3), (1, 0), (3, 1), (2, 3), (2, 0), (3, 2), (1, 3), (2, 1).
  const NodeList& list = area->ElementNodes[0];
  // Corners come first, then the first third-point of each edge in turn, then the second ones,
  // then the interior node. The edge back to the apex is read from row 3, at (2, 3) and (1, 3),
  // because the points on the cell diagonal carry no node.
  EXPECT_EQ(list, At({0, 3, 9, 1, 5, 8, 2, 6, 7, 4}));
  const std::vector<Coordinates> boundary{{0, 0}, {3, 0}, {0, 3}, {1, 0}, {2, 1}, {0, 2}, {2, 0}, {1, 2}, {0, 1}};
  for (std::size_t k = 0; k < boundary.size(); ++k) ExpectAt(list[k], boundary[k], "place " + std::to_string(k));
}

TEST_F(MappedMeshing, ThreeLineCellsOfTheFirstColumnStartAtTheApex) {
  Polygon({{0, 0}, {2, 0}, {0, 2}}, {2, 2, 2});
  Mesh(1, true);
  ASSERT_EQ(area->Nodes.size(), 7u);
  ASSERT_EQ(area->ElementNodes.size(), 6u);
  // Each row of cells gives one triangle in the collapsed column and two in the next, three in
  // all, so the apex triangles are lists 0 and 3. The apex must appear once in them; a second time
  // would make the triangle flat.
  for (std::size_t k : {0u, 3u}) {
    EXPECT_EQ(area->ElementNodes[k][0], area->Nodes[0]) << k;
    EXPECT_NE(area->ElementNodes[k][1], area->Nodes[0]) << k;
    EXPECT_NE(area->ElementNodes[k][2], area->Nodes[0]) << k;
  }
  Polygon({{0, 0}, {2, 0}, {0, 2}}, {2, 2, 2});
  Mesh(1, false);
  ASSERT_EQ(area->ElementNodes.size(), 4u);
  // Quadrilaterals keep four places even in the collapsed column, so the apex fills both the first
  // and the last. With two cells per row these are lists 0 and 2.
  for (std::size_t k : {0u, 2u}) {
    const NodeList& cell = area->ElementNodes[k];
    EXPECT_EQ(cell[0], area->Nodes[0]) << k;
    EXPECT_EQ(cell[3], area->Nodes[0]) << k;
  }
}

TEST_F(MappedMeshing, AnElementTurningClockwiseIsRefused) {
  // A dart: the contour runs counter-clockwise but turns clockwise at c2.
  const std::vector<Coordinates> dart{{0, 0}, {2, 0}, {1, 0.3}, {1, 2}};
  Polygon(dart, {1, 1, 1, 1});
  EXPECT_EQ(MeshMessage(1, false), "Error en mallado: Área mapeada [7] con demasiada distorsión");
  // The cell's list is stored before its orientation is tested, so a caller that catches the error
  // finds the refused cell in ElementNodes.
  EXPECT_EQ(area->ElementNodes.size(), 1u);  // the lists made stay
  Polygon(dart, {1, 1, 1, 1});
  area->ElementByNodes = true;
  EXPECT_EQ(MeshMessage(1, false), "Error en mallado: Elemento [7] con demasiada distorsión");
  // The same dart in space is not checked.
  Polygon({{0, 0, 0}, {2, 0, 0}, {1, 0.3, 0}, {1, 2, 0}}, {1, 1, 1, 1});
  EXPECT_EQ(MeshMessage(1, false), "no error");
}

TEST_F(MappedMeshing, ASecondMeshingKeepsTheNodesAndAssignsThePropertiesAgain) {
  Polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {2, 2, 2, 2});
  area->ElementKind = ElementKindPlaneStress;
  PropertySet<double>* thickness = Set({0.25});
  area->PropertySets = {thickness};
  Mesh(2, false);
  const NodeList first = area->Nodes;
  const auto lists = area->ElementNodes;
  const std::size_t made = nodes.size();
  for (const Node<double>* node : area->Nodes) EXPECT_EQ(node->Properties, Coordinates{0.25});
  thickness->Values = {0.5};
  Mesh(2, false);
  // These vectors hold pointers, so equality shows that the nodes were reused, not rebuilt at the
  // same places. Only the property values are written again, from the set as it is now.
  EXPECT_EQ(area->Nodes, first);
  EXPECT_EQ(area->ElementNodes, lists);
  EXPECT_EQ(nodes.size(), made);
  for (const Node<double>* node : area->Nodes) EXPECT_EQ(node->Properties, Coordinates{0.5});
}

TEST_F(MappedMeshing, CornerSetsBlendOverTheUniformGrid) {
  // Graded sides: the nodes stand off the uniform grid, the values follow the grid.
  Polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {2, 2, 2, 2});
  area->Lines[0]->SpacingRatio = 3;
  area->Lines[1]->SpacingRatio = 3;
  area->ElementKind = ElementKindField;
  area->PropertySets = {Set({1, 10}), Set({2, 20}), Set({3, 30}), Set({4, 40})};
  Mesh(1, false);
  EXPECT_GT(std::fabs(area->Nodes[1]->Coordinates[0] - 1), 0.1);
  // Sets belong to the corners in contour order and are weighted by grid position. Node 1 is
  // halfway along side 0, giving (1 + 2) / 2 = 1.5 though its x is not 1; the centre, node 4,
  // averages all four to 2.5; node 5 lies between corners 1 and 2, also 2.5.
  const std::map<int, Coordinates> expected{{0, {1, 10}}, {1, {1.5, 15}}, {4, {2.5, 25}}, {5, {2.5, 25}}, {8, {3, 30}}};
  for (const auto& [index, values] : expected) {
    const auto& actual = area->Nodes[static_cast<std::size_t>(index)]->Properties;
    ASSERT_EQ(actual.size(), 2u) << index;
    for (std::size_t k = 0; k < 2; ++k) EXPECT_NEAR(actual[k], values[k], 1e-12) << index;
  }
  // Three lines: the collapsed corner c3 is c0, its weight goes to the first set.
  Polygon({{0, 0}, {2, 0}, {0, 2}}, {2, 2, 2});
  area->ElementKind = ElementKindPlaneStrain;
  area->PropertySets = {Set({1}), Set({2}), Set({3})};
  Mesh(1, false);
  EXPECT_NEAR(area->Nodes[0]->Properties.at(0), 1, 1e-12);
  // Node 3 is grid point (1, 1), where each of the four corners weighs 0.25. With the weight of c3
  // added to the first set the value is 0.5 * 1 + 0.25 * 2 + 0.25 * 3 = 1.75.
  EXPECT_NEAR(area->Nodes[3]->Properties.at(0), 1.75, 1e-12);
  EXPECT_NEAR(area->Nodes[6]->Properties.at(0), 3, 1e-12);
  // Kinds that are not continua take no values from the area.
  Polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {1, 1, 1, 1});
  area->PropertySets = {Set({9})};
  Mesh(1, false);
  for (const Node<double>* node : area->Nodes) EXPECT_NE(node->Properties, Coordinates{9});
}

TEST_F(MappedMeshing, LinesMeshedAtAnotherOrderGiveTheirVertexNodesOrAreRefused) {
  // A line meshed first at order 2 by another user: the order-1 area takes every second node, a
  // line stored against the contour read from its end.
  Polygon({{0, 0}, {3, 0}, {3, 2}, {0, 2}}, {3, 2, 3, 2}, {2});
  // The lines must be meshed before the area: it takes over nodes that a line already has. Three
  // divisions at order 2 give 7 nodes where the order-1 area needs 4, so it steps by 2.
  for (int side : {0, 2}) area->Lines[side]->MeshNodes(nodes, 2, 3, 1, 1, 2);
  ASSERT_EQ(area->Lines[2]->Nodes.size(), 7u);
  Mesh(1, false);
  ASSERT_EQ(area->Nodes.size(), 12u);
  EXPECT_EQ(area->Nodes[1], area->Lines[0]->Nodes[2]);
  EXPECT_EQ(area->Nodes[9], area->Lines[2]->Nodes[2]);  // grid point (1, 2)
  ExpectAt(area->Nodes[1], {1, 0}, "bottom");
  ExpectAt(area->Nodes[9], {1, 2}, "top");
  ExpectAt(area->Nodes[5], {1, 1}, "interior");

  struct Case {
    int lineOrder, areaOrder;
  };
  // Fewer nodes than grid points, or nodes that do not fall on them.
  for (const Case& c : {Case{1, 2}, Case{2, 3}, Case{3, 2}, Case{1, 3}}) {
    Polygon({{0, 0}, {3, 0}, {3, 2}, {0, 2}}, {3, 2, 3, 2});
    area->Lines[1]->MeshNodes(nodes, 2, 3, 1, 1, c.lineOrder);
    EXPECT_EQ(MeshMessage(c.areaOrder, false),
              "Error en mallado: Área mapeada [7] con línea [" + std::to_string(area->Lines[1]->Number) +
                  "] con número de nodos incompatible")
        << c.lineOrder << " then " << c.areaOrder;
  }
}

TEST_F(MappedMeshing, GradedSidesCarryTheirSpacingIntoTheInterior) {
  // A rectangle graded along u on both long sides: each interior column stands where the sides'
  // nodes stand.
  Polygon({{0, 0}, {4, 0}, {4, 2}, {0, 2}}, {4, 2, 0, 2});
  area->Lines[0]->SpacingRatio = 3;
  Mesh(1, false);
  for (int i = 0; i <= 4; ++i) {
    const double x = area->Nodes.at(static_cast<std::size_t>(i))->Coordinates[0];
    for (int j = 1; j <= 2; ++j)
      EXPECT_NEAR(area->Nodes.at(static_cast<std::size_t>(5 * j + i))->Coordinates[0], x, 1e-12) << i << ", " << j;
  }
  const double first = area->Nodes[1]->Coordinates[0];
  const double last = 4 - area->Nodes[3]->Coordinates[0];
  // The ratio compares the last interval with the first, along the direction in which the line is
  // stored.
  EXPECT_NEAR(last / first, 3, 1e-9);
}

namespace {

// Sums the cross products of successive corners, the modulo joining the last to the first. The
// absolute value makes the result the same for both senses of the contour. For the corners (0, 0),
// (4, 0), (1, 3) the sum is 12 and the area 6.
double ShoelaceArea(const std::vector<Coordinates>& corners) {
  double sum = 0;
  for (std::size_t k = 0; k < corners.size(); ++k) {
    const auto& a = corners[k];
    const auto& b = corners[(k + 1) % corners.size()];
    sum += a[0] * b[1] - b[0] * a[1];
  }
  return std::fabs(sum) / 2;
}

}  // namespace

TEST_F(MappedMeshing, ElementsTileTheAreaInEveryGridForm) {
  struct Case {
    std::vector<Coordinates> corners;
    int order;
    bool triangles;
    std::size_t elements;
  };
  const std::vector<Coordinates> quadrilateral{{0, 0}, {4, 0}, {5, 3}, {1, 2.5}};
  // The same quadrilateral listed the other way round: its elements must still come out with
  // positive volume.
  const std::vector<Coordinates> clockwise{{1, 2.5}, {5, 3}, {4, 0}, {0, 0}};
  const std::vector<Coordinates> triangle{{0, 0}, {4, 0}, {1, 3}};
  std::vector<Case> cases;
  for (int order = 1; order <= 3; ++order)
    for (bool triangles : {false, true}) {
      cases.push_back({quadrilateral, order, triangles, triangles ? 12u : 6u});
      cases.push_back({clockwise, order, triangles, triangles ? 12u : 6u});
      // Three columns and two rows of cells give 6 quadrilaterals. As triangles, each row has one
      // in the collapsed column and two in each of the other two, so 5 per row and 10 in all.
      cases.push_back({triangle, order, triangles, triangles ? 10u : 6u});
    }
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.corners.size()) + " corners, order " + std::to_string(c.order) +
                             (c.triangles ? " triangles" : "");
    Polygon(c.corners, c.corners.size() == 4 ? std::vector<int>{3, 2, 3, 2} : std::vector<int>{3, 2, 3});
    // Uneven spacing makes the cells differ in size and shape, but with straight sides the sum of
    // their areas must stay the same.
    area->Lines[0]->SpacingRatio = 2;
    area->Lines[1]->SpacingRatio = 0.5;
    area->ElementKind = ElementKindField;
    // MeshElements takes no order or triangle argument, unlike MeshNodes, so both are set on the
    // area beforehand.
    area->ElementOrder = c.order;
    area->Triangles = c.triangles;
    elements.clear();
    ASSERT_EQ(MessageOf([&] { area->MeshElements(nodes, elements, 1, nullptr, 0); }), "no error") << what;
    ASSERT_EQ(area->Elements.size(), c.elements) << what;
    double sum = 0;
    for (Element<double>* element : area->Elements) {
      element->ComputeVolumeMass();
      // A positive volume is asked of each element separately, since an inverted one could
      // otherwise be hidden in the sum by an overlap elsewhere.
      EXPECT_GT(element->Volume, 0) << what;
      sum += element->Volume;
    }
    EXPECT_NEAR(sum, ShoelaceArea(c.corners), 1e-10) << what;
  }
}

TEST_F(MappedMeshing, QuadraticElementsOfAQuarterAnnulusFollowItsArcs) {
  Point<double>* centre = P({0, 0});
  Point<double>* a = P({1, 0});
  Point<double>* b = P({2, 0});
  Point<double>* c = P({0, 2});
  Point<double>* d = P({0, 1});
  auto arc = [&](Point<double>* from, Point<double>* to) {
    lines.push_back(std::make_unique<LineArc<double>>());
    Line<double>& line = *lines.back();
    line.Number = static_cast<int>(lines.size());
    // The centre stands between the two ends in the point list. The arc is prepared here, before
    // the area that uses it is built.
    line.Points = {from, centre, to};
    line.Divisions = 4;
    line.PrepareGeometry(points.Negligible());
    return &line;
  };
  // The inner arc runs counter-clockwise, against the contour.
  Area({Straight({a, b}, 4), arc(b, c), Straight({c, d}, 4), arc(a, d)});
  area->ElementKind = ElementKindField;
  area->ElementOrder = 2;
  ASSERT_EQ(MessageOf([&] { area->MeshElements(nodes, elements, 1, nullptr, 0); }), "no error");
  ASSERT_EQ(area->Elements.size(), 16u);
  double sum = 0;
  for (Element<double>* element : area->Elements) {
    element->ComputeVolumeMass();
    sum += element->Volume;
  }
  // The exact area is a quarter of pi * (2 * 2 - 1 * 1), or 0.75 * pi. Quadratic edges follow a
  // circle only approximately, so the comparison is relative and much looser than for straight
  // sides.
  EXPECT_NEAR(sum / (0.75 * testing_support::Pi), 1, 1e-4);
  // Every node lies in the ring.
  for (const Node<double>* node : area->Nodes) {
    const double r = std::hypot(node->Coordinates[0], node->Coordinates[1]);
    EXPECT_GE(r, 1 - 1e-12);
    EXPECT_LE(r, 2 + 1e-12);
  }
}
