// The faces of every element shape as the drawing walks them, in local node indices: the outline
// loop of each face and the polygons it is cut into. Outlines, shaded faces and colour maps all
// read them here, so that they draw one and the same mesh.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace talu {

// Above these element counts, quadratic and cubic area elements are drawn by their corners, and
// 10-node tetrahedra by the faces of the 4-node one.
constexpr std::size_t CornerAreasAbove = 1000;
constexpr std::size_t CornerTetrahedraAbove = 5000;

using FacePolygons = std::vector<std::vector<int>>;

// One face: a face without edge nodes is its corner polygon; one with edge nodes is cut into the
// triangle at each corner, then the inner polygon of the edge nodes (the 10-node triangle into
// quadrilaterals and triangles about its interior node).
struct ElementFace {
  // The closed boundary: the corners with each edge's nodes between them.
  std::vector<int> Loop;
  // The polygons in drawing order, once for every start of the inner polygon that the drawing
  // may choose (several only for the 8- and 12-node quadrilaterals).
  std::vector<FacePolygons> Cuts;
};

// The face of an area element of `nodeCount` nodes, or with `cornersOnly` that of its corners;
// null for a count that no shape has.
const ElementFace* AreaFace(std::size_t nodeCount, bool cornersOnly);

// The faces of a volume element of `nodeCount` nodes in face order, the order of its face flags
// and of ComputeFaceNormal: tetrahedra (0, 2, 1), (0, 1, 3), (0, 3, 2), (1, 2, 3); hexahedra
// (0, 1, 2, 3), (0, 4, 5, 1), (0, 3, 7, 4), (3, 7, 6, 2), (1, 2, 6, 5), (4, 5, 6, 7), each with
// its edge nodes. With `cornerTetrahedra` a 10-node tetrahedron takes the 4-node faces. Empty
// for a count that no shape has.
std::span<const ElementFace> VolumeFaces(std::size_t nodeCount, bool cornerTetrahedra);

// The cut to draw: the inner polygon of a quadrilateral starts across its shortest span between
// opposite edge nodes, so that the cut follows the drawn shape; `distance`(a, b) is the drawn
// distance of two local nodes, and a later span wins a tie. Other faces have one cut.
template <class Distance>
const FacePolygons& ChooseCut(const ElementFace& face, Distance distance) {
  std::size_t best = 0;
  if (face.Cuts.size() > 1) {
    // Cut k's inner polygon starts at the first node of span k, its opposite node half way round.
    const auto span = [&](std::size_t k) {
      const std::vector<int>& inner = face.Cuts[k].back();
      return distance(inner.front(), inner[inner.size() / 2]);
    };
    auto shortest = span(0);
    for (std::size_t k = 1; k < face.Cuts.size(); ++k)
      if (const auto d = span(k); d <= shortest) {
        shortest = d;
        best = k;
      }
  }
  return face.Cuts[best];
}

}  // namespace talu
