// The element face tables, made once from each shape's corners and edge nodes.
#include "graphics/ElementFaces.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace talu {

namespace {

// The edges of a shape: corners a and b, the edge node next to a and the one next to b (the same
// node when the edge has one).
struct ShapeEdges {
  // Nodes on each edge: 0 makes MakeFace keep the corners only, 1 means the last two entries of a
  // row repeat one node, 2 means they differ.
  int PerEdge;
  std::vector<std::array<int, 4>> Rows;
};

const ShapeEdges NoEdges{0, {}};
const ShapeEdges Triangle6Edges{1, {{0, 1, 3, 3}, {1, 2, 4, 4}, {2, 0, 5, 5}}};
// Edge 0-1 holds node 3 next to corner 0 and node 6 next to corner 1; node 9 is in no row, as it
// lies on no edge.
const ShapeEdges Triangle10Edges{2, {{0, 1, 3, 6}, {1, 2, 4, 7}, {2, 0, 5, 8}}};
const ShapeEdges Quadrilateral8Edges{1, {{0, 1, 4, 4}, {1, 2, 5, 5}, {2, 3, 6, 6}, {3, 0, 7, 7}}};
const ShapeEdges Quadrilateral12Edges{2, {{0, 1, 4, 8}, {1, 2, 5, 9}, {2, 3, 6, 10}, {3, 0, 7, 11}}};
// Row r holds node 4 + r: edge 0-3 is row 3 and has node 7.
const ShapeEdges Tetrahedron10Edges{
    1, {{0, 1, 4, 4}, {1, 2, 5, 5}, {2, 0, 6, 6}, {0, 3, 7, 7}, {1, 3, 8, 8}, {2, 3, 9, 9}}};
const ShapeEdges Hexahedron20Edges{1,
                                   {{0, 1, 8, 8},
                                    {1, 2, 9, 9},
                                    {2, 3, 10, 10},
                                    {3, 0, 11, 11},
                                    {4, 5, 12, 12},
                                    {5, 6, 13, 13},
                                    {6, 7, 14, 14},
                                    {7, 4, 15, 15},
                                    {0, 4, 16, 16},
                                    {1, 5, 17, 17},
                                    {2, 6, 18, 18},
                                    {3, 7, 19, 19}}};
// Row r holds nodes 8 + r and 20 + r, the first one nearer the row's first corner: edge 4-5 is row
// 4, with 12 by corner 4 and 24 by corner 5.
const ShapeEdges Hexahedron32Edges{2,
                                   {{0, 1, 8, 20},
                                    {1, 2, 9, 21},
                                    {2, 3, 10, 22},
                                    {3, 0, 11, 23},
                                    {4, 5, 12, 24},
                                    {5, 6, 13, 25},
                                    {6, 7, 14, 26},
                                    {7, 4, 15, 27},
                                    {0, 4, 16, 28},
                                    {1, 5, 17, 29},
                                    {2, 6, 18, 30},
                                    {3, 7, 19, 31}}};

const std::vector<int> TriangleCorners{0, 1, 2};
const std::vector<int> QuadrilateralCorners{0, 1, 2, 3};
// Face flags go by position, so the order of the faces must not change. Each pair of successive
// corners, the last and first included, must be a row of the shape's edge table.
const std::vector<std::vector<int>> TetrahedronCorners{{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
const std::vector<std::vector<int>> HexahedronCorners{{0, 1, 2, 3}, {0, 4, 5, 1}, {0, 3, 7, 4},
                                                      {3, 7, 6, 2}, {1, 2, 6, 5}, {4, 5, 6, 7}};

// The edge nodes from corner a to corner b.
std::vector<int> EdgeNodes(const ShapeEdges& edges, int a, int b) {
  for (const auto& row : edges.Rows) {
    if (row[0] == a && row[1] == b)
      return edges.PerEdge == 1 ? std::vector<int>{row[2]} : std::vector<int>{row[2], row[3]};
    // The face walks this edge against its row, so two edge nodes come back in reverse: in the
    // 32-node hexahedron, corner 5 to corner 1 gives 29, 17.
    if (row[0] == b && row[1] == a)
      return edges.PerEdge == 1 ? std::vector<int>{row[2]} : std::vector<int>{row[3], row[2]};
  }
  // Reached only if a corner table names a pair that the edge table lacks, which is a mistake in
  // the tables and not in the model.
  throw std::logic_error("face edge missing from the element's edges");
}

// The face of these corners: the corner polygon alone without edge nodes, else the corner
// triangles and the inner polygon of the edge nodes in boundary order.
ElementFace MakeFace(const std::vector<int>& corners, const ShapeEdges& edges) {
  if (edges.PerEdge == 0) return {corners, {{corners}}};
  const std::size_t k = corners.size();
  std::vector<std::vector<int>> along(k);
  for (std::size_t i = 0; i < k; ++i) along[i] = EdgeNodes(edges, corners[i], corners[(i + 1) % k]);
  ElementFace face;
  FacePolygons polygons;
  std::vector<int> inner;
  for (std::size_t i = 0; i < k; ++i) {
    face.Loop.push_back(corners[i]);
    face.Loop.insert(face.Loop.end(), along[i].begin(), along[i].end());
    // The corner, the first node after it and the last node before it: corner 0 of the 12-node
    // quadrilateral gives {0, 4, 11}, and the inner polygon becomes {4, 8, 5, 9, 6, 10, 7, 11}.
    polygons.push_back({corners[i], along[i].front(), along[(i + k - 1) % k].back()});
    inner.insert(inner.end(), along[i].begin(), along[i].end());
  }
  // The inner polygon must come last: WithInnerStarts and ChooseCut take it with back().
  polygons.push_back(std::move(inner));
  face.Cuts.push_back(std::move(polygons));
  return face;
}

// A quadrilateral's face with its inner polygon started at each of the first half of its nodes,
// one cut for each span between opposite edge nodes.
ElementFace WithInnerStarts(ElementFace face) {
  // A copy, since push_back on Cuts may move the element that a reference would name.
  const FacePolygons first = face.Cuts.front();
  // Eight inner nodes give 4 spans and so 4 cuts; the 8-node shape has 4 inner nodes and 2 cuts,
  // starting with {4, 5, 6, 7} and {5, 6, 7, 4}.
  const std::size_t spans = first.back().size() / 2;
  for (std::size_t k = 1; k < spans; ++k) {
    FacePolygons cut = first;
    std::rotate(cut.back().begin(), cut.back().begin() + static_cast<std::ptrdiff_t>(k), cut.back().end());
    face.Cuts.push_back(std::move(cut));
  }
  return face;
}

std::vector<ElementFace> MakeFaces(const std::vector<std::vector<int>>& corners, const ShapeEdges& edges) {
  std::vector<ElementFace> faces;
  for (const auto& face : corners) faces.push_back(MakeFace(face, edges));
  return faces;
}

}  // namespace

// The faces are built on the first call and live to the end of the program, so the returned
// pointer stays valid and must not be freed.
const ElementFace* AreaFace(std::size_t nodeCount, bool cornersOnly) {
  static const ElementFace triangle3 = MakeFace(TriangleCorners, NoEdges);
  static const ElementFace quadrilateral4 = MakeFace(QuadrilateralCorners, NoEdges);
  static const ElementFace triangle6 = MakeFace(TriangleCorners, Triangle6Edges);
  static const ElementFace quadrilateral8 = WithInnerStarts(MakeFace(QuadrilateralCorners, Quadrilateral8Edges));
  static const ElementFace quadrilateral12 = WithInnerStarts(MakeFace(QuadrilateralCorners, Quadrilateral12Edges));
  // The cubic triangle about its interior node 9: three quadrilaterals, then three triangles.
  static const ElementFace triangle10{MakeFace(TriangleCorners, Triangle10Edges).Loop,
                                      {{{0, 3, 9, 8}, {3, 6, 4, 9}, {8, 9, 7, 5}, {6, 1, 4}, {9, 4, 7}, {5, 7, 2}}}};
  switch (nodeCount) {
    case 3: return &triangle3;
    case 4: return &quadrilateral4;
    // The 3-node face can stand in here because the corners are numbered before the edge nodes.
    case 6: return cornersOnly ? &triangle3 : &triangle6;
    case 8: return cornersOnly ? &quadrilateral4 : &quadrilateral8;
    case 10: return cornersOnly ? &triangle3 : &triangle10;
    case 12: return cornersOnly ? &quadrilateral4 : &quadrilateral12;
    default: return nullptr;
  }
}

// The span views static tables and owns nothing. A node count can mean another shape than in
// AreaFace: 8 is a hexahedron here and a quadrilateral there.
std::span<const ElementFace> VolumeFaces(std::size_t nodeCount, bool cornerTetrahedra) {
  static const std::vector<ElementFace> tetrahedron4 = MakeFaces(TetrahedronCorners, NoEdges);
  static const std::vector<ElementFace> tetrahedron10 = MakeFaces(TetrahedronCorners, Tetrahedron10Edges);
  static const std::vector<ElementFace> hexahedron8 = MakeFaces(HexahedronCorners, NoEdges);
  static const std::vector<ElementFace> hexahedron20 = MakeFaces(HexahedronCorners, Hexahedron20Edges);
  static const std::vector<ElementFace> hexahedron32 = MakeFaces(HexahedronCorners, Hexahedron32Edges);
  switch (nodeCount) {
    case 4: return tetrahedron4;
    case 8: return hexahedron8;
    case 10: return cornerTetrahedra ? tetrahedron4 : tetrahedron10;
    case 20: return hexahedron20;
    case 32: return hexahedron32;
    default: return {};
  }
}

}  // namespace talu
