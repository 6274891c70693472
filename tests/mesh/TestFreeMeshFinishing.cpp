// The last steps of the free mesher on hand-built triangulations: smoothing, the merge into
// quadrangles, the element node lists of orders 1 to 3 in the reference node order, the nodes that
// contour lines lend, the release of the triangulation and the closing progress text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

#include "../geometry/LineTestSupport.h"
#include "../base/ProgressRecorder.h"
#include "FreeMeshTestSupport.h"
#include "elements/PropertySet.h"
#include "geometry/LinePolynomial.h"

using namespace talu;
using talu::testing_support::HandTriangulation;
using talu::testing_support::MessageOf;
using talu::testing_support::PointSet;

namespace {

using NodeRef = Node<double>*;
using NodeList = std::vector<Node<double>*>;
using talu::testing::ProgressRecord;

// A hand triangulation with one contour line, so that the area has a first point to ask its
// coordinate count of and a line to lend its element nodes.
class Finishing : public ::testing::Test {
 protected:
  std::unique_ptr<HandTriangulation> t;
  PointSet points;
  std::unique_ptr<LinePolynomial<double>> line = std::make_unique<LinePolynomial<double>>();

  void SetUp() override {
    line->Number = 1;
    line->Points = {points.Add({0, 0}), points.Add({1, 0})};
    Fresh();
    talu::testing::RecordedProgress().clear();
  }
  // An empty triangulation of an area bounded by the line.
  void Fresh() {
    t = std::make_unique<HandTriangulation>();
    t->area.Lines = {line.get()};
  }
  void Finish(int order, bool triangles, ProgressCallback callback = nullptr, int properties = 0) {
    FreeMeshArguments arguments;
    arguments.Dofs = 2;
    arguments.Results = 3;
    arguments.States = 1;
    arguments.Properties = properties;
    arguments.Order = order;
    arguments.Triangles = triangles;
    arguments.Callback = callback;
    arguments.ProgressId = 4;
    t->area.FinishFreeMesh(arguments);
  }
  static std::vector<double> At(const Node<double>* node) { return node->Coordinates; }
};

TEST_F(Finishing, InteriorNodesMoveToTheMeanOfTheirNeighboursTwice) {
  // A rectangle of four contour nodes with two interior nodes X and Y joined to each other and to
  // two contour nodes each; every mean of a pass is taken before any node moves.
  NodeRef q = t->AddNode(-2, -1, true), r = t->AddNode(2, -1, true), s = t->AddNode(2, 1, true),
          p = t->AddNode(-2, 1, true);
  NodeRef x = t->AddNode(-0.5, 0.3), y = t->AddNode(0.7, -0.2);
  for (auto [a, b, c] : {std::tuple{q, r, y}, {q, y, x}, {q, x, p}, {x, y, s}, {x, s, p}, {y, r, s}}) t->Face(a, b, c);
  Finish(1, true);
  // Pass 1: X = (Q + P + Y + S)/4 = (-0.325, 0.2), Y = (Q + R + S + X)/4 = (0.375, -0.175);
  // pass 2 with those.
  EXPECT_NEAR(x->Coordinates[0], -0.40625, 1e-15);
  EXPECT_NEAR(x->Coordinates[1], 0.20625, 1e-15);
  EXPECT_NEAR(y->Coordinates[0], 0.41875, 1e-15);
  EXPECT_NEAR(y->Coordinates[1], -0.2, 1e-15);
  EXPECT_EQ(At(q), (std::vector<double>{-2, -1}));
  EXPECT_EQ(At(s), (std::vector<double>{2, 1}));
  EXPECT_EQ(t->area.Nodes, (NodeList{q, r, s, p, x, y}));
  EXPECT_EQ(t->area.ElementNodes.size(), 6u);
}

TEST_F(Finishing, ANodeAmongFourNeighboursMovesToTheirCentre) {
  NodeRef a = t->AddNode(1, 0, true), b = t->AddNode(0, 1, true), c = t->AddNode(-1, 0, true),
          d = t->AddNode(0, -1, true);
  NodeRef x = t->AddNode(0.3, 0.2);
  t->Face(x, a, b);
  t->Face(x, b, c);
  t->Face(x, c, d);
  t->Face(x, d, a);
  Finish(1, false);
  EXPECT_EQ(At(x), (std::vector<double>{0, 0}));
  EXPECT_EQ(At(a), (std::vector<double>{1, 0}));
  // Quadrangles are asked for, but any pair would have a flat corner at the centre.
  ASSERT_EQ(t->area.ElementNodes.size(), 4u);
  for (const NodeList& element : t->area.ElementNodes) EXPECT_EQ(element.size(), 3u);
}

// The unit square c0 (0, 0), c1 (1, 0), c2 (1, 1), c3 (0, 1) cut along its diagonal into
// (c0, c1, c2) and (c0, c2, c3), its corners on the contour.
class SquareFinishing : public Finishing {
 protected:
  NodeRef c[4] = {};
  void MakeSquare(int order) {
    const double at[][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) c[k] = t->AddNode(at[k][0], at[k][1], true);
    t->Face(c[0], c[1], c[2], order);
    t->Face(c[0], c[2], c[3], order);
  }
};

TEST_F(SquareFinishing, ElementNodeListsOfEveryOrderFollowTheReferenceOrder) {
  struct Case {
    int order;
    bool triangles;
    std::vector<std::vector<int>> corners;  // per element, its corners as indices of c
    std::size_t entries, nodes;
  };
  const Case cases[] = {
      {1, true, {{0, 1, 2}, {0, 2, 3}}, 3, 4},  {2, true, {{0, 1, 2}, {0, 2, 3}}, 6, 9},
      {3, true, {{0, 1, 2}, {0, 2, 3}}, 10, 16}, {1, false, {{2, 3, 0, 1}}, 4, 4},
      {2, false, {{2, 3, 0, 1}}, 8, 8},         {3, false, {{2, 3, 0, 1}}, 12, 12},
  };
  for (const Case& k : cases) {
    const std::string where = "order " + std::to_string(k.order) + (k.triangles ? " triangles" : " quadrangles");
    Fresh();
    MakeSquare(k.order);
    Finish(k.order, k.triangles);
    ASSERT_EQ(t->area.ElementNodes.size(), k.corners.size()) << where;
    EXPECT_EQ(t->area.Nodes.size(), k.nodes) << where;
    for (std::size_t e = 0; e < k.corners.size(); ++e) {
      const NodeList& element = t->area.ElementNodes[e];
      ASSERT_EQ(element.size(), k.entries) << where;
      const std::size_t n = k.corners[e].size();
      for (std::size_t i = 0; i < n; ++i) EXPECT_EQ(element[i], c[k.corners[e][i]]) << where;
      // Then the i-th of the order - 1 nodes of every side, side j running from corner j to j + 1.
      for (int i = 1; i < k.order; ++i)
        for (std::size_t j = 0; j < n; ++j) {
          const auto& from = element[j]->Coordinates;
          const auto& to = element[(j + 1) % n]->Coordinates;
          const double s = static_cast<double>(i) / k.order;
          const Node<double>* side = element.at(n * static_cast<std::size_t>(i) + j);
          EXPECT_NEAR(side->Coordinates[0], from[0] + s * (to[0] - from[0]), 1e-15) << where << " side " << j;
          EXPECT_NEAR(side->Coordinates[1], from[1] + s * (to[1] - from[1]), 1e-15) << where << " side " << j;
        }
      if (k.order == 3 && k.triangles) {
        const Node<double>* centre = element.back();
        EXPECT_NEAR(centre->Coordinates[0], (element[0]->Coordinates[0] + element[1]->Coordinates[0] +
                                             element[2]->Coordinates[0]) / 3, 1e-15) << where;
        EXPECT_NEAR(centre->Coordinates[1], (element[0]->Coordinates[1] + element[1]->Coordinates[1] +
                                             element[2]->Coordinates[1]) / 3, 1e-15) << where;
      }
    }
    // The diagonal is side 2 of the first triangle (from c2) and side 0 of the second (from c0):
    // the node a third of the way from c2 is the first one's first and the second one's last.
    if (k.triangles && k.order > 1) {
      EXPECT_EQ(t->area.ElementNodes[0][3 + 2], t->area.ElementNodes[1][k.order == 2 ? 3 : 6]) << where;
    }
  }
}

TEST_F(SquareFinishing, ContourEdgesTakeTheirLineElementsNodes) {
  // The bottom side is the contour line's one element; its interior nodes stand off the chord so
  // that only a borrowed node can be there. The line runs from c1 to c0 in the cubic case: the
  // borrowed nodes are then taken in reverse.
  for (int order : {2, 3}) {
    Fresh();
    MakeSquare(order);
    t->Edge(c[0], c[1])->OnContour = true;
    std::vector<std::unique_ptr<Node<double>>> own;
    for (int k = 1; k < order; ++k) {
      own.push_back(std::make_unique<Node<double>>(2, 2, 3, 1, 0));
      own.back()->Coordinates = {order == 2 ? 0.5 : 1 - k / 3.0, -0.1};
    }
    line->ElementNodes = {order == 2 ? NodeList{c[0], c[1], own[0].get()}
                                     : NodeList{c[1], c[0], own[0].get(), own[1].get()}};
    Finish(order, true);
    const NodeList& first = t->area.ElementNodes.at(0);
    if (order == 2) {
      EXPECT_EQ(first.at(3), own[0].get());
    } else {
      EXPECT_EQ(first.at(3), own[1].get());  // a third of the way from c0
      EXPECT_EQ(first.at(6), own[0].get());
    }
    // The borrowed nodes are the area's too; the other sides got nodes on their chords.
    for (const auto& node : own) EXPECT_NE(std::find(t->area.Nodes.begin(), t->area.Nodes.end(), node.get()),
                                           t->area.Nodes.end());
    EXPECT_NEAR(first.at(4)->Coordinates[0], 1, 1e-15);
  }
  // A line meshed to another order cannot lend its nodes.
  Fresh();
  MakeSquare(2);
  t->Edge(c[0], c[1])->OnContour = true;
  line->ElementNodes = {NodeList{c[0], c[1]}};
  EXPECT_EQ(MessageOf([&] { Finish(2, true); }),
            "Error en mallado: Área libre [7] con línea [1] con número de nodos incompatible");
}

TEST_F(SquareFinishing, NewNodesTakeBlendedPropertiesUnlessOneSetRulesAll) {
  MakeSquare(3);
  for (int k = 0; k < 4; ++k) c[k]->Properties = {static_cast<double>(k)};
  Finish(3, true, nullptr, 1);
  // The bottom side from c0 (0) to c1 (1): its nodes at a third and two thirds carry those.
  const NodeList& first = t->area.ElementNodes.at(0);
  EXPECT_NEAR(first.at(3)->Properties.at(0), 1.0 / 3, 1e-15);
  EXPECT_NEAR(first.at(6)->Properties.at(0), 2.0 / 3, 1e-15);
  EXPECT_NEAR(first.at(9)->Properties.at(0), (0 + 1 + 2) / 3.0, 1e-15);

  PropertySet<double> set;
  set.Values = {0.25};
  Fresh();
  t->area.PropertySets = {&set};
  MakeSquare(2);
  for (NodeRef corner : c) corner->Properties = {1};
  Finish(2, true, nullptr, 1);
  for (const Node<double>* node : t->area.Nodes) EXPECT_EQ(node->Properties, (std::vector<double>{0.25}));
}

TEST_F(SquareFinishing, TheTriangulationIsReleasedAndTheEndReported) {
  MakeSquare(2);
  Finish(2, false, talu::testing::RecordProgress);
  EXPECT_TRUE(t->area.NodeList.empty());
  EXPECT_TRUE(t->area.EdgeList.empty());
  EXPECT_TRUE(t->area.FaceList.empty());
  EXPECT_TRUE(t->area.SpareEdges.empty());
  EXPECT_TRUE(t->area.SpareFaces.empty());
  EXPECT_TRUE(t->area.Cavity.empty());
  // One quadrangle with four new side nodes, each reported, then the closing text.
  const auto& reports = talu::testing::RecordedProgress();
  ASSERT_EQ(reports.size(), 5u);
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_EQ(reports[k], (ProgressRecord{4, "Mallando nodos área 7 (" + std::to_string(5 + k) + ")", 1, true}));
  EXPECT_EQ(reports.back(), (ProgressRecord{4, "Mallados nodos área 7 (8)", 0, false}));

  // Without a callback, or in space, nothing is told.
  for (bool inSpace : {false, true}) {
    talu::testing::RecordedProgress().clear();
    Fresh();
    PointSet spatial;
    LinePolynomial<double> spaceLine;
    spaceLine.Points = {spatial.Add({0, 0, 0}), spatial.Add({1, 0, 0})};
    t->area.Lines = {inSpace ? static_cast<Line<double>*>(&spaceLine) : line.get()};
    MakeSquare(2);
    Finish(2, true, inSpace ? talu::testing::RecordProgress : nullptr);
    EXPECT_EQ(t->area.ElementNodes.size(), 2u);
    EXPECT_TRUE(talu::testing::RecordedProgress().empty()) << inSpace;
  }
}

}  // namespace
