// The free mesher's triangulation kernel on hand-made triangulations: face geometry, the cavity of
// a node and the fan that replaces it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "geometry/AreaFree.h"
#include "base/Error.h"
#include "FreeMeshTestSupport.h"

namespace talu {
namespace {

using Face = FreeMeshFace<double>;
using Edge = FreeMeshEdge<double>;
using testing_support::Cross;

class FreeMeshKernel : public ::testing::Test {
 protected:
  AreaFree<double> area{true};
  std::vector<std::unique_ptr<Node<double>>> nodes;

  FreeMeshKernel() { area.Number = 12; }

  Node<double>* MakeNode(double x, double y) {
    nodes.push_back(std::make_unique<Node<double>>(2, 0, 0, 0, 0));
    nodes.back()->Coordinates = {x, y};
    return nodes.back().get();
  }

  Edge* FindEdge(const Node<double>* a, const Node<double>* b) const {
    for (auto& edge : area.EdgeList)
      if ((edge->Nodes[0] == a && edge->Nodes[1] == b) || (edge->Nodes[0] == b && edge->Nodes[1] == a))
        return edge.get();
    return nullptr;
  }

  Edge* FindOrMakeEdge(Node<double>* a, Node<double>* b) {
    if (Edge* edge = FindEdge(a, b)) return edge;
    Edge* edge = area.TakeEdge(1);
    edge->Nodes[0] = a;
    edge->Nodes[1] = b;
    edge->ComputeLength();
    return edge;
  }

  // A face on the counter-clockwise corners a, b, c, linked to the faces it shares a side with. Its
  // first edge runs from its first vertex to its second, as the fan of an insertion makes it.
  Face* MakeFace(Node<double>* a, Node<double>* b, Node<double>* c) {
    std::array<Node<double>*, 3> v{a, b, c};
    std::array<Edge*, 3> edges{};
    int first = -1;
    for (int k = 0; k < 3; ++k) {
      const bool fresh = FindEdge(v[k], v[(k + 1) % 3]) == nullptr;
      edges[k] = FindOrMakeEdge(v[k], v[(k + 1) % 3]);
      if (first < 0 && (fresh || edges[k]->Nodes[0] == v[k])) first = k;
    }
    EXPECT_GE(first, 0);
    Face* face = area.TakeFace();
    face->Edges = {edges[first], edges[(first + 1) % 3], edges[(first + 2) % 3], nullptr};
    face->ComputeGeometry(area.Extent);
    for (auto& other : area.FaceList) {
      if (other.get() == face) continue;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          if (other->Edges[i] == face->Edges[j]) {
            other->Neighbours.push_back(face);
            face->Neighbours.push_back(other.get());
          }
    }
    return face;
  }

  void Insert(double x, double y) {
    Node<double>* node = MakeNode(x, y);
    ASSERT_TRUE(area.FindCavity({x, y}, nullptr, 1));
    area.InsertNode(node, 1);
  }

  std::vector<Face*> Faces() const {
    std::vector<Face*> faces;
    for (const auto& face : area.FaceList) faces.push_back(face.get());
    return faces;
  }

  // Every face counter-clockwise, its vertices chained by its edges, its neighbours exactly the
  // faces sharing one of its edges.
  void ExpectConsistent() const {
    for (const auto& face : area.FaceList) {
      const auto& v = face->Vertices;
      EXPECT_GT(Cross(v[0], v[1], v[2]), 0);
      for (int k = 0; k < 3; ++k) {
        const Edge* edge = face->Edges[k];
        const std::set<const Node<double>*> ends{edge->Nodes[0], edge->Nodes[1]};
        EXPECT_EQ(ends, (std::set<const Node<double>*>{v[k], v[(k + 1) % 3]}));
      }
      std::set<const Face*> sharing;
      for (const auto& other : area.FaceList)
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j)
            if (other != face && other->Edges[i] == face->Edges[j]) sharing.insert(other.get());
      EXPECT_EQ(std::set<const Face*>(face->Neighbours.begin(), face->Neighbours.end()), sharing);
    }
  }
};

// Circumcentres, with the cases where a side's bisector has no slope or the points are degenerate.
TEST_F(FreeMeshKernel, FaceGeometry) {
  struct Case {
    const char* name;
    std::vector<double> a, b, c;
    double x, y;
  };
  const Case cases[] = {
      {"right angle at the first vertex", {0, 0}, {2, 0}, {0, 2}, 1, 1},
      {"general", {0, 1}, {3, 0}, {4, 3}, 2, 2},
      {"second side level", {1, 1}, {0, 4}, {4, 4}, 2, 3},
      {"same y: the centroid", {0, 5}, {1, 5}, {5, 5}, 2, 5},
      {"closer than 1e-12: the first vertex", {3, 4}, {3 + 1e-13, 4}, {3, 4 + 5e-13}, 3, 4},
      {"collinear slanted: the middle of the first side", {0, 0}, {1, 1}, {3, 3}, 0.5, 0.5},
      // A side is level by its own slope, not by its rise against the longer side.
      {"short slanted first side beside a long one", {0, 0}, {1e-7, 1e-7}, {0, 1}, 1e-7 - 0.5, 0.5},
      {"short slanted second side beside a long one", {0, 1}, {0, 0}, {1e-7, 1e-7}, 1e-7 - 0.5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Face* face = MakeFace(MakeNode(c.a[0], c.a[1]), MakeNode(c.b[0], c.b[1]), MakeNode(c.c[0], c.c[1]));
    EXPECT_NEAR(face->Circumcentre[0], c.x, 1e-12);
    EXPECT_NEAR(face->Circumcentre[1], c.y, 1e-12);
    EXPECT_NEAR(face->Circumradius, std::hypot(c.a[0] - c.x, c.a[1] - c.y), 1e-12);
    EXPECT_NEAR(face->Centroid[0], (c.a[0] + c.b[0] + c.c[0]) / 3, 1e-12);
    EXPECT_NEAR(face->Centroid[1], (c.a[1] + c.b[1] + c.c[1]) / 3, 1e-12);
    area.SetFaceAside(face);
  }
}

TEST_F(FreeMeshKernel, EdgesChainInCyclicOrder) {
  Node<double>* a = MakeNode(0, 0);
  Node<double>* b = MakeNode(1, 0);
  Node<double>* c = MakeNode(0, 1);
  Face* face = MakeFace(a, b, c);
  // Store the first and third edges against the face's direction.
  std::swap(face->Edges[0]->Nodes[0], face->Edges[0]->Nodes[1]);
  std::swap(face->Edges[2]->Nodes[0], face->Edges[2]->Nodes[1]);
  face->OrientEdges();
  EXPECT_FALSE(face->Edges[0]->Forward);
  EXPECT_TRUE(face->Edges[1]->Forward);
  EXPECT_FALSE(face->Edges[2]->Forward);
}

TEST_F(FreeMeshKernel, PointInsideOneFaceSplitsIt) {
  Node<double>* a = MakeNode(0, 0);
  Node<double>* b = MakeNode(4, 0);
  Node<double>* c = MakeNode(0, 4);
  Face* only = MakeFace(a, b, c);
  Node<double>* p = MakeNode(1, 1);
  ASSERT_TRUE(area.FindCavity({1, 1}, nullptr, 1));
  EXPECT_EQ(area.Cavity, std::vector<Face*>{only});
  area.InsertNode(p, 1);
  ASSERT_EQ(area.FaceList.size(), 3u);
  // One face per side of the old face, in its edge order, each with the new node first.
  const std::vector<std::vector<Node<double>*>> expected{{p, a, b}, {p, b, c}, {p, c, a}};
  std::vector<std::vector<Node<double>*>> got;
  for (Face* face : Faces()) got.push_back({face->Vertices.begin(), face->Vertices.end()});
  EXPECT_EQ(got, expected);
  EXPECT_EQ(area.NodeList, std::vector<Node<double>*>{p});
  ExpectConsistent();
}

TEST_F(FreeMeshKernel, PointOnASharedSideReplacesBothFaces) {
  Node<double>* a = MakeNode(0, 0);
  Node<double>* b = MakeNode(2, 0);
  Node<double>* c = MakeNode(2, 2);
  Node<double>* d = MakeNode(0, 2);
  Face* first = MakeFace(a, b, c);
  Face* second = MakeFace(a, c, d);
  ASSERT_TRUE(area.FindCavity({1, 1}, nullptr, 1));
  EXPECT_EQ(area.Cavity, (std::vector<Face*>{first, second}));
  area.InsertNode(MakeNode(1, 1), 1);
  EXPECT_EQ(area.FaceList.size(), 4u);
  ExpectConsistent();
  // The diagonal left the triangulation for reuse.
  for (const auto& edge : area.EdgeList)
    EXPECT_FALSE((edge->Nodes[0] == a && edge->Nodes[1] == c) || (edge->Nodes[0] == c && edge->Nodes[1] == a));
}

// A face whose contour edge has the node strictly beyond it stays; a node on the edge does not
// hide it.
TEST_F(FreeMeshKernel, ContourEdgeHidesTheFaceBeyondIt) {
  struct Case {
    const char* name;
    double x, y;
    bool upperStays;
  };
  const Case cases[] = {
      {"beyond the contour edge", 1, -0.2, true},
      {"on the contour edge", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AreaFree<double> fresh(true);
    std::swap(area.FaceList, fresh.FaceList);
    std::swap(area.EdgeList, fresh.EdgeList);
    // Above the contour edge (0,0)-(2,0) lies the face upper, below it the face lower.
    Node<double>* a = MakeNode(0, 0);
    Node<double>* b = MakeNode(2, 0);
    Face* upper = MakeFace(a, b, MakeNode(1, 2));
    const auto upperVertices = upper->Vertices;  // the record may be reused
    Face* lower = MakeFace(b, a, MakeNode(1, -2));
    upper->Edges[0]->OnContour = true;
    area.Cavity = {lower, upper};
    area.InsertNode(MakeNode(c.x, c.y), 1);
    EXPECT_EQ(area.FaceList.size(), 4u);
    bool upperStays = false;
    for (const auto& face : area.FaceList) upperStays |= face->Vertices == upperVertices;
    EXPECT_EQ(upperStays, c.upperStays);
    ExpectConsistent();
  }
}

TEST_F(FreeMeshKernel, CavityBelowTheMinimumLeavesThePreviousOne) {
  Node<double>* a = MakeNode(0, 0);
  Node<double>* b = MakeNode(2, 0);
  Node<double>* c = MakeNode(2, 2);
  Node<double>* d = MakeNode(0, 2);
  Face* first = MakeFace(a, b, c);
  Face* second = MakeFace(a, c, d);
  area.Cavity = {second};
  EXPECT_FALSE(area.FindCavity({1.5, 0.5}, first, 3));
  EXPECT_EQ(area.Cavity, std::vector<Face*>{second});
  EXPECT_FALSE(area.FindCavity({5, 5}, nullptr, 1));  // no face holds it
  EXPECT_EQ(area.Cavity, std::vector<Face*>{second});
  EXPECT_TRUE(area.FindCavity({1.5, 0.5}, first, 2));
  EXPECT_EQ(area.Cavity, (std::vector<Face*>{first, second}));
}

TEST_F(FreeMeshKernel, InsertionFailuresNameTheArea) {
  MakeFace(MakeNode(0, 0), MakeNode(1, 0), MakeNode(0, 1));
  area.Cavity.clear();
  try {
    area.InsertNode(MakeNode(0.2, 0.2), 1);
    FAIL() << "no error";
  } catch (const Error<std::string>& error) {
    EXPECT_EQ(error.code, ErrorCodeData);
    EXPECT_EQ(error.message, "Error en mallado: Área libre [12] con algún punto con tamaño demasiado pequeño");
  }
}

// Unconstrained insertion of scattered and of grid points (many on sides of earlier faces): the
// start face is always the first face of the list that holds the point, every face is
// counter-clockwise and no node lies strictly inside a face's circumcircle.
TEST_F(FreeMeshKernel, UnconstrainedTriangulationIsDelaunay) {
  struct Case {
    const char* name;
    bool grid;
  };
  for (const Case& c : {Case{"scattered", false}, Case{"grid", true}}) {
    SCOPED_TRACE(c.name);
    AreaFree<double> fresh(true);
    std::swap(area.FaceList, fresh.FaceList);
    std::swap(area.EdgeList, fresh.EdgeList);
    area.NodeList.clear();
    const double r = 50;
    std::vector<Node<double>*> corners;
    for (int k = 0; k < 3; ++k)
      corners.push_back(MakeNode(r * std::cos(2.0943951023931953 * k), r * std::sin(2.0943951023931953 * k)));
    MakeFace(corners[0], corners[1], corners[2]);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-5, 5);
    std::vector<std::array<double, 2>> points;
    for (int i = 0; i < 15; ++i)
      for (int j = 0; j < 15; ++j)
        points.push_back(c.grid ? std::array<double, 2>{i - 7.0, j - 7.0}
                                : std::array<double, 2>{coordinate(random), coordinate(random)});
    if (c.grid) std::shuffle(points.begin(), points.end(), random);
    for (const auto& p : points) {
      Face* first = nullptr;
      for (const auto& face : area.FaceList) {
        const auto& v = face->Vertices;
        auto side = [&](int i, int j) {
          const auto& a = v[i]->Coordinates;
          const auto& b = v[j]->Coordinates;
          return (a[0] - p[0]) * (b[1] - p[1]) - (a[1] - p[1]) * (b[0] - p[0]);
        };
        if (side(0, 1) >= -1e-12 && side(1, 2) >= -1e-12 && side(2, 0) >= -1e-12) {
          first = face.get();
          break;
        }
      }
      ASSERT_TRUE(area.FindCavity(p, nullptr, 1));
      ASSERT_EQ(area.Cavity.front(), first);
      area.InsertNode(MakeNode(p[0], p[1]), 1);
    }
    ExpectConsistent();
    for (const auto& face : area.FaceList)
      for (const Node<double>* node : area.NodeList) {
        const double d = std::hypot(node->Coordinates[0] - face->Circumcentre[0],
                                    node->Coordinates[1] - face->Circumcentre[1]);
        EXPECT_GE(d, face->Circumradius * (1 - 1e-9));
      }
  }
}

}  // namespace
}  // namespace talu
