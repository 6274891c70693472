// A free area's triangulation built by hand: nodes owned by the test, edges and faces in the
// area's working lists with their geometry and neighbours, as the mesher would leave them; and the
// turn of three nodes that the tests check orientations by.
#pragma once

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "geometry/AreaFree.h"
#include "geometry/Node.h"

namespace talu::testing_support {

// Twice the signed area of the triangle o, a, b in the plane: positive when it turns counter-clockwise.
inline double Cross(const Node<double>* o, const Node<double>* a, const Node<double>* b) {
  const auto& p = o->Coordinates;
  const auto& u = a->Coordinates;
  const auto& v = b->Coordinates;
  return (u[0] - p[0]) * (v[1] - p[1]) - (u[1] - p[1]) * (v[0] - p[0]);
}

class HandTriangulation {
 public:
  AreaFree<double> area{true};
  std::vector<std::unique_ptr<Node<double>>> nodes;

  HandTriangulation() { area.Number = 7; }

  // A two-coordinate node appended to the node list.
  Node<double>* AddNode(double x, double y, bool onContour = false, double size = Node<double>::UnsetSize) {
    nodes.push_back(std::make_unique<Node<double>>(2, 2, 3, 1, 0));
    Node<double>* node = nodes.back().get();
    node->Coordinates = {x, y};
    node->OnContour = onContour;
    node->Size = size;
    area.NodeList.push_back(node);
    return node;
  }

  // The edge between the two nodes, made (stored from a to b, with room for order - 1 interior
  // nodes) when there is none yet.
  FreeMeshEdge<double>* Edge(Node<double>* a, Node<double>* b, int order = 1) {
    for (const auto& edge : area.EdgeList)
      if ((edge->Nodes[0] == a && edge->Nodes[1] == b) || (edge->Nodes[0] == b && edge->Nodes[1] == a))
        return edge.get();
    auto edge = std::make_unique<FreeMeshEdge<double>>();
    edge->Nodes.assign(static_cast<std::size_t>(order) + 1, nullptr);
    edge->Nodes[0] = a;
    edge->Nodes[1] = b;
    edge->Length = std::hypot(b->Coordinates[0] - a->Coordinates[0], b->Coordinates[1] - a->Coordinates[1]);
    area.EdgeList.push_back(std::move(edge));
    area.EdgeList.back()->Position = std::prev(area.EdgeList.end());
    return area.EdgeList.back().get();
  }

  // The counter-clockwise triangle a, b, c with edges (a, b), (b, c), (c, a), its centroid and
  // circle, and the faces that share an edge with it as neighbours.
  FreeMeshFace<double>* Face(Node<double>* a, Node<double>* b, Node<double>* c, int order = 1) {
    auto made = std::make_unique<FreeMeshFace<double>>();
    FreeMeshFace<double>& face = *made;
    face.Edges = {Edge(a, b, order), Edge(b, c, order), Edge(c, a, order), nullptr};
    face.Vertices = {a, b, c};
    const auto& p = a->Coordinates;
    const auto& q = b->Coordinates;
    const auto& r = c->Coordinates;
    face.Centroid = {(p[0] + q[0] + r[0]) / 3, (p[1] + q[1] + r[1]) / 3};
    const double d = 2 * (p[0] * (q[1] - r[1]) + q[0] * (r[1] - p[1]) + r[0] * (p[1] - q[1]));
    const double pp = p[0] * p[0] + p[1] * p[1], qq = q[0] * q[0] + q[1] * q[1], rr = r[0] * r[0] + r[1] * r[1];
    face.Circumcentre = {(pp * (q[1] - r[1]) + qq * (r[1] - p[1]) + rr * (p[1] - q[1])) / d,
                         (pp * (r[0] - q[0]) + qq * (p[0] - r[0]) + rr * (q[0] - p[0])) / d};
    face.Circumradius = std::hypot(p[0] - face.Circumcentre[0], p[1] - face.Circumcentre[1]);
    for (const auto& other : area.FaceList)
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          if (other->Edges[static_cast<std::size_t>(i)] == face.Edges[static_cast<std::size_t>(j)]) {
            other->Neighbours.push_back(&face);
            face.Neighbours.push_back(other.get());
          }
    area.FaceList.push_back(std::move(made));
    face.Position = std::prev(area.FaceList.end());
    return &face;
  }

  std::vector<FreeMeshFace<double>*> Faces() const {
    std::vector<FreeMeshFace<double>*> faces;
    for (const auto& face : area.FaceList) faces.push_back(face.get());
    return faces;
  }
};

}  // namespace talu::testing_support
