#include <gtest/gtest.h>

#include <stdexcept>

#include "elements/PropertySet.h"
#include "geometry/Point.h"

using namespace talu;

TEST(PointsCoincide, SumOfAbsoluteDifferencesBelowTheNegligibleLength) {
  struct Case {
    std::vector<double> a, b;
    bool coincide;
  };
  const Case cases[] = {
      {{0, 0}, {0.00005, 0.00004}, true}, {{0, 0}, {0.00007, 0.00007}, false},  // distance below 1e-4, sum above
      {{0, 0}, {0.0001, 0}, false},                                             // exactly the length is not below it
      {{0, 0, 0}, {0, 0, 0.00009}, true}, {{0, 0, 0}, {0.00004, 0.00004, 0.00004}, false},
      {{0, 0}, {0, 0, 5}, true},  // a decides the count: b's third entry is ignored
      {{3, 4, 5}, {3, 4, 5}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(PointsCoincide(c.a, c.b, 1e-4), c.coincide) << c.b[0] << " " << c.b[1];
}

TEST(PointsCoincide, TooFewEntriesAreAnIndexFailure) {
  EXPECT_THROW(PointsCoincide<double>({0}, {0, 0}, 1e-4), std::out_of_range);
  EXPECT_THROW(PointsCoincide<double>({0, 0, 0}, {0, 0}, 1e-4), std::out_of_range);
}

TEST(Point, DefaultsMarkWhatTheDataDidNotGive) {
  const Point<double> point;
  EXPECT_EQ(point.Number, 1073741823);
  EXPECT_EQ(point.ElementKind, 0);
  EXPECT_EQ(point.Size, 8.988465674311579e307);
  EXPECT_TRUE(Point<double>::IsUnsetSize(point.Size));
  EXPECT_FALSE(Point<double>::IsUnsetSize(1.0));
  EXPECT_FALSE(point.Construction);
  EXPECT_FALSE(point.PinnedRotation);
  EXPECT_EQ(point.Material, nullptr);
  EXPECT_EQ(point.PropertySet, nullptr);
  EXPECT_EQ(point.Node, nullptr);
  EXPECT_EQ(point.Element, nullptr);
  EXPECT_TRUE(point.Coordinates.empty());
}

TEST(Point, MeshNodeMakesOneNodeAndRefreshesOnlyItsProperties) {
  NodeOwnerList<double> nodes;
  Point<double> point;
  point.Coordinates = {1, 2};
  point.MeshNode(nodes, 3, 3, 2, 3);
  ASSERT_EQ(nodes.size(), 1u);
  Node<double>* node = point.Node;
  ASSERT_EQ(node, nodes[0].get());
  EXPECT_EQ(node->Coordinates, (std::vector<double>{1, 2}));
  EXPECT_EQ(node->Properties, std::vector<double>(3, 0.0));  // no set: the node keeps its zeros
  EXPECT_EQ(node->Loads.size(), 2u);
  EXPECT_EQ(node->Equations.size(), 3u);

  PropertySet<double> set;
  set.Values = {7, 8};
  point.PropertySet = &set;
  point.Coordinates = {5, 6};
  point.MeshNode(nodes, 3, 3, 2, 3);
  EXPECT_EQ(nodes.size(), 1u);
  EXPECT_EQ(point.Node, node);
  EXPECT_EQ(node->Properties, (std::vector<double>{7, 8}));
  EXPECT_EQ(node->Coordinates, (std::vector<double>{1, 2}));  // an existing node is not moved
}

TEST(Point, FailedNodeLeavesNoNodeBehind) {
  NodeOwnerList<double> nodes;
  Point<double> point;
  point.Coordinates = {0, 0};
  EXPECT_THROW(point.MeshNode(nodes, -1, 0, 1, 0), std::length_error);
  EXPECT_EQ(point.Node, nullptr);
  EXPECT_TRUE(nodes.empty());
}
