// From a free area's refined triangulation to its mesh: the interior nodes smoothed, triangles
// paired into quadrangles when those are asked for, the edge and centre nodes of quadratic and
// cubic elements, the area's node list and one node list per element, then the records released.
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/NumberFormat.h"
#include "elements/PropertySet.h"
#include "elements/ShapeFunctions.h"
#include "geometry/AreaFree.h"
#include "geometry/Line.h"
#include "geometry/Node.h"

namespace talu {

namespace {

// Each free node moves to the mean of its edge neighbours, all means taken before any node moves.
template <class T>
void SmoothOnce(const std::vector<Node<T>*>& nodes, const FreeMeshEdgeList<T>& edges) {
  for (Node<T>* node : nodes)
    if (!node->OnContour) {
      node->SmoothCount = 0;
      node->SmoothSum.assign(2, T(0));
    }
  for (const auto& edge : edges)
    for (int end = 0; end < 2; ++end) {
      Node<T>* node = edge->Nodes[static_cast<std::size_t>(end)];
      const Node<T>* other = edge->Nodes[static_cast<std::size_t>(1 - end)];
      if (node->OnContour) continue;
      ++node->SmoothCount;
      node->SmoothSum[0] += other->Coordinates[0];
      node->SmoothSum[1] += other->Coordinates[1];
    }
  for (Node<T>* node : nodes)
    if (!node->OnContour && node->SmoothCount > 0)
      for (std::size_t i = 0; i < 2; ++i) node->Coordinates[i] = node->SmoothSum[i] / node->SmoothCount;
}

// The place at t along the straight side from a to b.
template <class T>
std::array<T, 2> StraightSidePlace(const Node<T>& a, const Node<T>& b, T t) {
  const auto& from = a.Coordinates;
  const auto& to = b.Coordinates;
  return {(1 - t) * from[0] + t * to[0], (1 - t) * from[1] + t * to[1]};
}

// The node's property values blended from the given nodes' with the given weights.
template <class T>
void BlendProperties(Node<T>& node, const std::vector<const Node<T>*>& from, const std::vector<T>& weights) {
  for (std::size_t k = 0; k < node.Properties.size(); ++k) {
    T value = 0;
    for (std::size_t i = 0; i < from.size(); ++i) value += weights[i] * from[i]->Properties.at(k);
    node.Properties[k] = value;
  }
}

// The steps of the finishing on one area, in the order they run.
template <class T>
class Finishing {
 public:
  Finishing(AreaFree<T>& area, const FreeMeshArguments& arguments)
      : area(area), arguments(arguments), order(static_cast<std::size_t>(arguments.Order)) {}

  void Smooth() const {
    for (int pass = 0; pass < 2; ++pass) SmoothOnce(area.NodeList, area.EdgeList);
  }

  // Each triangle, in face-list order, merges with the neighbour that gives the squarest
  // quadrangle when that one is acceptable; quadrangles are never merged again.
  void MergeQuadrangles() const {
    auto& faces = area.FaceList;
    for (auto it = faces.begin(); it != faces.end();) {
      FreeMeshFace<T>& face = **it;
      FreeMeshFace<T>* other = nullptr;
      int a = 0, b = 0;
      if (!area.FindQuadrangleMerge(face, other, a, b)) {
        ++it;
        continue;
      }
      // The neighbour keeps its two other edges and takes the face's two, all in cyclic order.
      auto& e = face.Edges;
      auto& n = other->Edges;
      FreeMeshEdge<T>* shared = e[Slot(a)];
      n = {n[Slot((b + 1) % 3)], n[Slot((b + 2) % 3)], e[Slot((a + 1) % 3)], e[Slot((a + 2) % 3)]};
      area.EdgeList.erase(shared->Position);
      for (FreeMeshFace<T>* neighbour : face.Neighbours) std::erase(neighbour->Neighbours, &face);
      it = faces.erase(it);
    }
  }

  // The interior nodes of every edge: a contour edge takes its line element's, any other edge
  // gets new ones evenly along it.
  void MakeEdgeNodes() const {
    for (const auto& edge : area.EdgeList) {
      auto& nodes = edge->Nodes;
      const std::vector<Node<T>*>* element = edge->OnContour ? FindLineElement(*edge) : nullptr;
      for (std::size_t k = 2; k <= order; ++k) {
        if (element != nullptr) {
          nodes.at(k) = element->at(element->front() == nodes[0] ? k : order + 2 - k);
          area.NodeList.push_back(nodes[k]);
          continue;
        }
        const T t = static_cast<T>(k - 1) / static_cast<T>(order);
        const std::array<T, 2> place = StraightSidePlace(*nodes[0], *nodes[1], t);
        Node<T>* node = area.MakeNode(arguments, place[0], place[1]);
        BlendProperties<T>(*node, {nodes[0], nodes[1]}, {1 - t, t});
        nodes.at(k) = node;
        area.NodeList.push_back(node);
        area.ReportMeshingProgress(arguments);
      }
    }
  }

  // The centre node of every cubic triangle where the map of its nine side nodes puts the centroid,
  // so that a side on a curved line bends the cell's map smoothly.
  void MakeCentreNodes() const {
    for (const auto& face : area.FaceList) {
      if (face->Edges[3] != nullptr) continue;
      std::vector<const Node<T>*> ends;
      T x = 0, y = 0, bendX = 0, bendY = 0;
      for (std::size_t k = 0; k < 3; ++k) {
        const auto& nodes = face->Edges[k]->Nodes;
        for (std::size_t end = 0; end < 2; ++end) {
          ends.push_back(nodes[end]);
          x += nodes[end]->Coordinates[0];
          y += nodes[end]->Coordinates[1];
        }
        for (std::size_t i = 2; i <= 3; ++i) {
          const std::array<T, 2> straight = StraightSidePlace(*nodes[0], *nodes[1], static_cast<T>(i - 1) / 3);
          bendX += nodes[i]->Coordinates[0] - straight[0];
          bendY += nodes[i]->Coordinates[1] - straight[1];
        }
      }
      Node<T>* centre =
          area.MakeNode(arguments, CubicTriangleCentre(x / 6, bendX), CubicTriangleCentre(y / 6, bendY));
      BlendProperties(*centre, ends, std::vector<T>(6, T(1) / 6));
      face->CentreNode = centre;
      area.NodeList.push_back(centre);
      area.ReportMeshingProgress(arguments);
    }
  }

  // One list per face in the reference node order: corners from edge k's start in the face's
  // direction, then the i-th interior node of every edge for i = 1 .. order - 1, a cubic
  // triangle's centre last.
  void MakeElementNodeLists() const {
    auto& lists = area.ElementNodes;
    lists.clear();
    lists.reserve(area.FaceList.size());
    for (const auto& face : area.FaceList) {
      face->OrientEdges();
      std::vector<Node<T>*> entries(4 * order, nullptr);
      for (std::size_t k = 0; k < 4; ++k) {
        const FreeMeshEdge<T>* edge = face->Edges[k];
        if (edge == nullptr) continue;
        const auto& nodes = edge->Nodes;
        entries[k] = nodes[edge->Forward ? 0 : 1];
        for (std::size_t i = 1; i < order; ++i) entries[4 * i + k] = nodes.at(edge->Forward ? i + 1 : order + 1 - i);
      }
      if (face->Edges[3] == nullptr) {
        // A triangle drops the slots of the fourth edge.
        std::vector<Node<T>*> triangle;
        for (std::size_t i = 0; i < order; ++i)
          for (std::size_t k = 0; k < 3; ++k) triangle.push_back(entries[4 * i + k]);
        if (order == 3) triangle.push_back(face->CentreNode);
        entries = std::move(triangle);
      }
      lists.push_back(std::move(entries));
    }
  }

 private:
  AreaFree<T>& area;
  const FreeMeshArguments& arguments;
  const std::size_t order;

  static std::size_t Slot(int k) { return static_cast<std::size_t>(k); }

  // The first line element, lines and elements in order, whose end nodes are the edge's.
  const std::vector<Node<T>*>* FindLineElement(const FreeMeshEdge<T>& edge) const {
    const Node<T>* p = edge.Nodes[0];
    const Node<T>* q = edge.Nodes[1];
    for (const Line<T>* line : area.Lines)
      for (const auto& element : line->ElementNodes) {
        if (element.size() < 2 || !((element[0] == p && element[1] == q) || (element[0] == q && element[1] == p)))
          continue;
        // A line meshed to another order than the area's cannot lend its nodes.
        if (element.size() != order + 1)
          throw Error<std::string>(ErrorCodeData, "Error en mallado: Área libre [", area.Number, "] con línea [",
                                   line->Number, "] con número de nodos incompatible");
        return &element;
      }
    return nullptr;
  }
};

}  // namespace

template <class T>
void AreaFree<T>::FinishFreeMesh(const FreeMeshArguments& arguments) {
  const Finishing<T> finishing(*this, arguments);
  finishing.Smooth();
  if (!arguments.Triangles) finishing.MergeQuadrangles();
  if (arguments.Order > 1) finishing.MakeEdgeNodes();
  if (arguments.Order == 3) finishing.MakeCentreNodes();
  this->Nodes = NodeList;
  finishing.MakeElementNodeLists();
  ReleaseTriangulation();
  CloseMeshing(arguments);
}

template <class T>
void AreaFree<T>::CloseMeshing(const FreeMeshArguments& arguments) {
  if (this->PropertySets.size() == 1)
    for (Node<T>* node : this->Nodes) node->Properties = this->PropertySets[0]->Values;
  if (arguments.Callback != nullptr && this->Dimension() == 2)
    arguments.Callback(arguments.ProgressId,
                       "Mallados nodos área " + FormatNumber(this->Number) + " (" +
                           FormatNumber(static_cast<int>(this->Nodes.size())) + ")",
                       0, false);
}

template void AreaFree<double>::FinishFreeMesh(const FreeMeshArguments&);
template void AreaFree<double>::CloseMeshing(const FreeMeshArguments&);

}  // namespace talu
