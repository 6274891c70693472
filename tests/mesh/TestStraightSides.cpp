// Curved cells that fold take straight sides: their nodes past the corners go where the corners'
// own map puts them, the cells around a moved node are judged again, and a cell that folds even
// with straight sides is given back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "elements/ElementFactory.h"
#include "elements/ElementKinds.h"
#include "elements/ShapeFunctions.h"
#include "geometry/Node.h"
#include "mesh/StraightSides.h"

namespace {

using talu::Element;
using talu::ElementFinite;
using talu::Node;

// The cells of a test and their nodes.
struct Cells {
  std::vector<std::unique_ptr<Node<double>>> nodes;
  std::vector<std::unique_ptr<ElementFinite<double>>> owned;
  std::vector<Element<double>*> elements;

  // A cell of that dimension and node count whose node k stands at place(reference of node k); a
  // node given for a position is taken instead of a new one.
  template <class Place>
  ElementFinite<double>* Add(int dimension, int count, Place place, std::vector<Node<double>*> given = {}) {
    auto cell = dimension == 3 ? talu::MakeVolumeElement<double>(talu::ElementKindSolid, count, 1, nullptr)
                               : talu::MakeAreaElement<double>(talu::ElementKindPlaneStress, count, 1, nullptr);
    for (int k = 0; k < count; ++k) {
      if (static_cast<std::size_t>(k) < given.size() && given[static_cast<std::size_t>(k)] != nullptr) {
        cell->Nodes[static_cast<std::size_t>(k)] = given[static_cast<std::size_t>(k)];
        continue;
      }
      std::array<double, 3> reference{};
      for (int c = 0; c < dimension; ++c)
        reference[static_cast<std::size_t>(c)] = talu::GetReferenceNodeCoordinate(dimension, count, k, c);
      nodes.push_back(std::make_unique<Node<double>>(dimension, dimension, 1, 1, 0));
      const std::array<double, 3> at = place(reference);
      for (int c = 0; c < dimension; ++c) nodes.back()->Coordinates[static_cast<std::size_t>(c)] = at[static_cast<std::size_t>(c)];
      cell->Nodes[static_cast<std::size_t>(k)] = nodes.back().get();
    }
    cell->UpdateFromNodes(false);
    owned.push_back(std::move(cell));
    elements.push_back(owned.back().get());
    return owned.back().get();
  }
};

// A map that is no similarity, far from the origin: the straight cell of the linear mesh.
std::array<double, 3> Affine(const std::array<double, 3>& r) {
  return {1e3 + 2 * r[0] + 0.5 * r[1] + 0.1 * r[2], -7e2 + 0.3 * r[0] + 1.5 * r[1] - 0.2 * r[2],
          5e2 + 0.1 * r[0] + 0.4 * r[1] + 1.2 * r[2]};
}

double Gap(const Node<double>& node, const std::array<double, 3>& at) {
  double gap = 0;
  for (std::size_t c = 0; c < node.Coordinates.size(); ++c) gap = std::max(gap, std::abs(node.Coordinates[c] - at[c]));
  return gap;
}

struct Shape {
  const char* name;
  int dimension;
  int nodes;
  int corners;
};
constexpr Shape CurvedShapes[] = {{"triangle 6", 2, 6, 3},         {"quadrilateral 8", 2, 8, 4},
                                  {"triangle 10", 2, 10, 3},       {"quadrilateral 12", 2, 12, 4},
                                  {"tetrahedron 10", 3, 10, 4},    {"hexahedron 20", 3, 20, 8}};

// The first node past the corners lies on the side from corner 0 to corner 1 (of every shape);
// pushed near corner 1 it folds the cell there.
std::array<double, 3> PushedTowardsCorner1(const Shape& shape) {
  std::array<double, 3> first{}, second{};
  for (int c = 0; c < shape.dimension; ++c) {
    first[static_cast<std::size_t>(c)] = talu::GetReferenceNodeCoordinate(shape.dimension, shape.nodes, 0, c);
    second[static_cast<std::size_t>(c)] = talu::GetReferenceNodeCoordinate(shape.dimension, shape.nodes, 1, c);
  }
  std::array<double, 3> near{};
  for (std::size_t c = 0; c < 3; ++c) near[c] = first[c] + 0.95 * (second[c] - first[c]);
  return Affine(near);
}

TEST(StraightSides, AFoldedCurvedCellOfEveryShapeTakesTheStraightSidesOfItsCorners) {
  for (const Shape& shape : CurvedShapes) {
    SCOPED_TRACE(shape.name);
    Cells cells;
    ElementFinite<double>* cell = cells.Add(shape.dimension, shape.nodes, Affine);
    std::vector<std::array<double, 3>> straight;
    for (const Node<double>* node : cell->Nodes) {
      std::array<double, 3> at{};
      for (std::size_t c = 0; c < node->Coordinates.size(); ++c) at[c] = node->Coordinates[c];
      straight.push_back(at);
    }
    const std::array<double, 3> pushed = PushedTowardsCorner1(shape);
    for (int c = 0; c < shape.dimension; ++c)
      cell->Nodes[static_cast<std::size_t>(shape.corners)]->Coordinates[static_cast<std::size_t>(c)] = pushed[static_cast<std::size_t>(c)];
    ASSERT_TRUE(cell->Folds());
    EXPECT_EQ(talu::StraightenFoldedElements(cells.elements), nullptr);
    EXPECT_FALSE(cell->Folds());
    for (std::size_t k = 0; k < straight.size(); ++k) EXPECT_LT(Gap(*cell->Nodes[k], straight[k]), 1e-12) << k;
  }
}

// Two quadratic tetrahedra share the side whose node is pushed: both fold, and both are made
// straight; a curved cell that holds none of their nodes keeps its curve, and one of the linear
// mesh turned inside out, which no straight side can mend, is given back.
TEST(StraightSides, OnlyTheFoldedCellsAndThoseTheirMovedNodesFoldAreStraightened) {
  Cells cells;
  const auto unit = [](const std::array<double, 3>& r) { return r; };
  ElementFinite<double>* first = cells.Add(3, 10, unit);
  // Corners (0,0,0), (1,0,0), (0,0,1), (0,-1,0): the side from the first corner to the second
  // is the first cell's, node for node.
  const auto below = [](const std::array<double, 3>& r) { return std::array<double, 3>{r[0], -r[2], r[1]}; };
  std::vector<Node<double>*> shared(10, nullptr);
  shared[0] = first->Nodes[0];
  shared[1] = first->Nodes[1];
  shared[4] = first->Nodes[4];
  ElementFinite<double>* second = cells.Add(3, 10, below, shared);
  const auto apart = [](const std::array<double, 3>& r) { return std::array<double, 3>{r[0] + 5, r[1], r[2]}; };
  ElementFinite<double>* curved = cells.Add(3, 10, apart);
  curved->Nodes[4]->Coordinates[1] = -0.05;  // its first side bulges a little: sound
  ASSERT_FALSE(curved->Folds());
  first->Nodes[4]->Coordinates = {0.95, 0, 0};
  ASSERT_TRUE(first->Folds());
  ASSERT_TRUE(second->Folds());
  EXPECT_EQ(talu::StraightenFoldedElements(cells.elements), nullptr);
  EXPECT_FALSE(first->Folds());
  EXPECT_FALSE(second->Folds());
  EXPECT_EQ(first->Nodes[4]->Coordinates, (std::vector<double>{0.5, 0, 0}));
  EXPECT_EQ(curved->Nodes[4]->Coordinates, (std::vector<double>{5.5, -0.05, 0}));

  const auto mirrored = [](const std::array<double, 3>& r) { return std::array<double, 3>{r[0] + 9, r[1], -r[2]}; };
  ElementFinite<double>* inverted = cells.Add(3, 10, mirrored);
  EXPECT_EQ(talu::StraightenFoldedElements(cells.elements), inverted);
}

}  // namespace
