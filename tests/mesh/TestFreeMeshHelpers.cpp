// The free mesher's questions about its triangulation: the direction of a face's edges, whether a
// face lies outside the area, the order in which faces are refined, the neighbour a triangle merges
// with, and the release of every record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FreeMeshTestSupport.h"

using namespace talu;
using talu::testing_support::HandTriangulation;

namespace {

using NodeRef = Node<double>*;

TEST(FreeMeshHelpers, EdgesAreOrientedAlongTheFaceCycle) {
  // Edges given by their stored end nodes (indices into the corners a, b, c, d); the flags say
  // which of them run along the cycle a -> b -> c (-> d).
  struct Case {
    std::vector<std::pair<int, int>> edges;
    std::vector<bool> forward;
  };
  const Case cases[] = {
      {{{0, 1}, {1, 2}, {2, 0}}, {true, true, true}},
      {{{1, 0}, {1, 2}, {2, 0}}, {false, true, true}},
      {{{0, 1}, {2, 1}, {0, 2}}, {true, false, false}},
      {{{1, 0}, {2, 1}, {0, 2}}, {false, false, false}},
      {{{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {true, true, true, true}},
      {{{1, 0}, {1, 2}, {3, 2}, {3, 0}}, {false, true, false, true}},
  };
  for (const Case& c : cases) {
    HandTriangulation t;
    const NodeRef corners[] = {t.AddNode(0, 0), t.AddNode(1, 0), t.AddNode(1, 1), t.AddNode(0, 1)};
    FreeMeshFace<double> face;
    for (std::size_t k = 0; k < c.edges.size(); ++k)
      face.Edges[k] = t.Edge(corners[c.edges[k].first], corners[c.edges[k].second]);
    for (std::size_t k = 0; k < c.edges.size(); ++k) face.Edges[k]->Forward = !c.forward[k];
    face.OrientEdges();
    for (std::size_t k = 0; k < c.edges.size(); ++k) EXPECT_EQ(face.Edges[k]->Forward, c.forward[k]) << k;
  }
}

// An outer contour with a notch, counter-clockwise, and a square hole, clockwise, that starts at
// node 5: 0 (0, 0), 1 (6, 0), 2 (6, 6), 3 (3, 3), 4 (0, 6); 5 (1, 1), 6 (1, 2), 7 (2, 2), 8 (2, 1).
TEST(FreeMeshHelpers, FacesOutsideTheContourOrInsideAHoleAreFound) {
  HandTriangulation t;
  const double at[][2] = {{0, 0}, {6, 0}, {6, 6}, {3, 3}, {0, 6}, {1, 1}, {1, 2}, {2, 2}, {2, 1}};
  std::vector<NodeRef> n;
  for (const auto& p : at) n.push_back(t.AddNode(p[0], p[1], true));
  t.area.InnerContourStarts = {n[5]};
  struct Case {
    int a, b, c;
    bool outside;
    const char* what;
  };
  const Case cases[] = {
      {0, 1, 2, false, "outer nodes turning counter-clockwise in list order"},
      {2, 1, 0, false, "the same vertices named in another order"},
      {2, 3, 4, true, "the notch: outer nodes turning clockwise"},
      {4, 3, 2, true, "the notch named backwards"},
      {5, 6, 7, true, "inside the hole: hole nodes turning clockwise, the first the hole's start"},
      {6, 7, 8, true, "inside the hole, not touching its start"},
      // Vertices on two contours are kept whatever their turn (each of these turns clockwise).
      {1, 5, 6, false, "the second vertex is the hole's start"},
      {0, 6, 7, false, "the hole's start lies between the first two vertices"},
      {0, 4, 8, false, "the hole's start lies between the last two vertices"},
      {0, 3, 2, false, "collinear vertices"},
  };
  for (const Case& c : cases) {
    FreeMeshFace<double> face;
    face.Vertices = {n[static_cast<std::size_t>(c.a)], n[static_cast<std::size_t>(c.b)],
                     n[static_cast<std::size_t>(c.c)]};
    EXPECT_EQ(t.area.IsFaceOutside(face), c.outside) << c.what;
  }
}

// Isolated faces (no neighbours, so no cavity of three faces) whose only free edge is the long
// side of a right triangle with legs 1: the ratio is sqrt(2) over the vertices' common size.
class FaceRanking : public ::testing::Test {
 protected:
  HandTriangulation t;
  double x = 0;

  FreeMeshFace<double>* FaceOfRatio(double ratio) {
    const double size = std::sqrt(2.0) / ratio;
    NodeRef a = t.AddNode(x, 0, true, size), b = t.AddNode(x + 1, 0, true, size), c = t.AddNode(x, 1, true, size);
    x += 2;
    FreeMeshFace<double>* face = t.Face(a, b, c);
    face->Edges[0]->OnContour = face->Edges[2]->OnContour = true;
    return face;
  }
  std::vector<FreeMeshFace<double>*> Faces() const { return t.Faces(); }
};

TEST_F(FaceRanking, NewFacesAreRatedFromTheBackAndBroughtForward) {
  FreeMeshFace<double>* f[] = {FaceOfRatio(0.5), FaceOfRatio(3), FaceOfRatio(2), FaceOfRatio(1.2), FaceOfRatio(5)};
  FreeMeshFace<double>* selected = nullptr;
  EXPECT_FALSE(t.area.SelectFaceToRefine(selected));
  // 5 goes to the front; 1.2, below 1 + 0.2 (5 - 1), before the first face not larger (the
  // unrated one); 2 and 3 before the second.
  EXPECT_EQ(Faces(), (std::vector<FreeMeshFace<double>*>{f[4], f[1], f[2], f[3], f[0]}));
  const double ratios[] = {0.5, 3, 2, 1.2, 5};
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(f[k]->SizeRatio, ratios[k], 1e-12) << k;
  for (const auto& face : t.area.FaceList) EXPECT_EQ(*face->Position, face);

  // A later face of 1.9 goes before the second although the second is larger: the order is
  // kept only roughly. Rated faces are not rated again.
  f[1]->SizeRatio = 3.5;
  FreeMeshFace<double>* later = FaceOfRatio(1.9);
  EXPECT_FALSE(t.area.SelectFaceToRefine(selected));
  EXPECT_EQ(Faces(), (std::vector<FreeMeshFace<double>*>{f[4], later, f[1], f[2], f[3], f[0]}));
  EXPECT_EQ(f[1]->SizeRatio, 3.5);
}

// Three triangles fanned from one corner of a regular pentagon inscribed in the unit circle: each
// centroid lies inside every circle, so the cavity of each face holds all three. The pentagon's
// sides are contour edges; the two diagonals are the faces' only free edges.
class PentagonFan : public ::testing::Test {
 protected:
  HandTriangulation t;
  std::vector<NodeRef> corner;
  double diagonal = 0;  // the longer of the two, which mirror each other but for round-off

  void SetUp() override {
    for (int k = 0; k < 5; ++k) corner.push_back(t.AddNode(std::cos(0.4 * M_PI * k), std::sin(0.4 * M_PI * k), true));
    for (int k = 1; k <= 3; ++k) t.Face(corner[0], corner[k], corner[k + 1]);
    for (const auto& edge : t.area.EdgeList) {
      const bool isDiagonal = (edge->Nodes[0] == corner[0] || edge->Nodes[1] == corner[0]) &&
                              (edge->Nodes[0] == corner[2] || edge->Nodes[1] == corner[2] ||
                               edge->Nodes[0] == corner[3] || edge->Nodes[1] == corner[3]);
      edge->OnContour = !isDiagonal;
      if (isDiagonal) diagonal = std::max(diagonal, edge->Length);
    }
  }
};

TEST_F(PentagonFan, TheFirstFaceTooLargeWhoseCavityHoldsThreeFacesIsRefined) {
  // The area's size as a multiple of the longer diagonal, 0 when none is given.
  struct Case {
    double nodeSize, areaSize;
    bool refined;
    const char* what;
  };
  const Case cases[] = {
      {0.01, 0, true, "no area size: the nodes' sizes alone"},
      {2, 0, false, "nodes' sizes above the diagonals"},
      {2, 0.5, false, "an area size below the nodes' sizes has no effect"},
      {0.01, 1, false, "an area size equal to the longest free edge: ratio exactly 1"},
      {0.01, 0.999, true, "an area size just below it"},
      {0.01, 1.5, false, "an area size above the nodes' sizes wins"},
  };
  for (const Case& c : cases) {
    t.area.Size = c.areaSize == 0 ? Node<double>::UnsetSize : c.areaSize * diagonal;
    for (NodeRef node : corner) node->Size = c.nodeSize;
    for (const auto& face : t.area.FaceList) face->SizeRatio = 0;
    t.area.Cavity.clear();
    FreeMeshFace<double>* selected = nullptr;
    ASSERT_EQ(t.area.SelectFaceToRefine(selected), c.refined) << c.what;
    if (!c.refined) {
      EXPECT_TRUE(t.area.Cavity.empty()) << c.what;
      continue;
    }
    EXPECT_EQ(selected, t.area.FaceList.front().get()) << c.what;
    EXPECT_EQ(t.area.Cavity.size(), 3u) << c.what;
  }
}

TEST(FreeMeshHelpers, ATriangleMergesWithTheNeighbourGivingTheSquarestQuadrangle) {
  // The triangle (0, 0), (1, 0), (0, 1) and a neighbour across its long side with apex at; the
  // merge is taken when the larger angle sum at the shared side's ends is below 2.5 rad.
  struct Case {
    double apex[2];
    bool merged;
    const char* what;
  };
  const Case cases[] = {
      {{1, 1}, true, "the square: right angles at both ends"},
      {{2, 2}, true, "a kite: the angle sums stay below 2.5 rad"},
      {{2, 0.3}, false, "a sum between 2.5 rad and pi at one end"},
      {{2, 0}, false, "a flat corner: the sum is pi"},
      {{3, -0.5}, false, "a reflex corner"},
  };
  for (const Case& c : cases) {
    HandTriangulation t;
    NodeRef a = t.AddNode(0, 0), b = t.AddNode(1, 0), d = t.AddNode(0, 1), e = t.AddNode(c.apex[0], c.apex[1]);
    FreeMeshFace<double>* face = t.Face(a, b, d);
    FreeMeshFace<double>* other = t.Face(b, e, d);
    FreeMeshFace<double>* neighbour = nullptr;
    int faceEdge = -1, neighbourEdge = -1;
    EXPECT_EQ(t.area.FindQuadrangleMerge(*face, neighbour, faceEdge, neighbourEdge), c.merged) << c.what;
    // The best neighbour is named either way; the shared side is edge 1 of the face, 2 of the other.
    EXPECT_EQ(neighbour, other) << c.what;
    EXPECT_EQ(faceEdge, 1) << c.what;
    EXPECT_EQ(neighbourEdge, 2) << c.what;
  }
}

TEST(FreeMeshHelpers, AmongNeighboursTheSmallestAngleSumWinsAndQuadranglesAreSkipped) {
  // The triangle (0, 0), (2, 0), (1, 1) with neighbours right (apex (2, 2)), left (apex (0, 2))
  // and below (apex (1, -1)): the square below has right angles, the others a flat corner.
  HandTriangulation t;
  NodeRef a = t.AddNode(0, 0), b = t.AddNode(2, 0), c = t.AddNode(1, 1);
  NodeRef below = t.AddNode(1, -1), right = t.AddNode(2, 2), left = t.AddNode(0, 2);
  FreeMeshFace<double>* face = t.Face(a, b, c);
  FreeMeshFace<double>* rightFace = t.Face(b, right, c);
  t.Face(c, left, a);
  FreeMeshFace<double>* belowFace = t.Face(a, below, b);
  FreeMeshFace<double>* neighbour = nullptr;
  int e = -1, f = -1;
  ASSERT_TRUE(t.area.FindQuadrangleMerge(*face, neighbour, e, f));
  EXPECT_EQ(neighbour, belowFace);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(f, 2);

  // Once the square is a quadrangle, the first of the two equal neighbours is named, and refused.
  belowFace->Edges[3] = belowFace->Edges[0];
  EXPECT_FALSE(t.area.FindQuadrangleMerge(*face, neighbour, e, f));
  EXPECT_EQ(neighbour, rightFace);
  EXPECT_EQ(e, 1);
  EXPECT_EQ(f, 2);
  // A quadrangle, or a face without neighbours, merges no more.
  EXPECT_FALSE(t.area.FindQuadrangleMerge(*belowFace, neighbour, e, f));
  face->Neighbours.clear();
  EXPECT_FALSE(t.area.FindQuadrangleMerge(*face, neighbour, e, f));
}

TEST(FreeMeshHelpers, ReleasingTheTriangulationLeavesNoRecordAndKeepsTheNodes) {
  HandTriangulation t;
  NodeRef a = t.AddNode(0, 0), b = t.AddNode(1, 0), c = t.AddNode(0, 1), d = t.AddNode(1, 1);
  t.Face(a, b, c);
  t.Face(b, d, c);
  // Records set aside, as the removal of outside faces and the insertion leave them.
  t.area.SpareFaces.splice(t.area.SpareFaces.end(), t.area.FaceList, t.area.FaceList.begin());
  t.area.SpareEdges.splice(t.area.SpareEdges.end(), t.area.EdgeList, t.area.EdgeList.begin());
  t.area.InnerContourStarts = {c};
  t.area.Cavity = {t.area.FaceList.front().get()};
  t.area.ReleaseTriangulation();
  EXPECT_TRUE(t.area.NodeList.empty());
  EXPECT_TRUE(t.area.EdgeList.empty());
  EXPECT_TRUE(t.area.FaceList.empty());
  EXPECT_TRUE(t.area.SpareEdges.empty());
  EXPECT_TRUE(t.area.SpareFaces.empty());
  EXPECT_TRUE(t.area.InnerContourStarts.empty());
  EXPECT_TRUE(t.area.Cavity.empty());
  EXPECT_EQ(t.nodes.size(), 4u);
  EXPECT_EQ(d->Coordinates, (std::vector<double>{1, 1}));
}

}  // namespace
