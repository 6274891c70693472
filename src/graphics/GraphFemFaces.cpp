// Shaded element faces: volume faces lit by their normals, area elements filled grey, bars and
// springs as lines, undeformed black and deformed dark red.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "elements/Element.h"
#include "elements/ElementFinite.h"
#include "elements/ElementKinds.h"
#include "geometry/Node.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphFemGeometry.h"
#include "graphics/GraphFemMaps.h"
#include "model/Fem.h"

namespace talu {

namespace {

using IndexList = std::vector<int>;

// One Begin ... End of a face or an area element: an EmitElementVertices call per list.
struct PrimitiveBlock {
  GLenum Mode;
  std::vector<IndexList> Lists;
};
using BlockList = std::vector<PrimitiveBlock>;

// Above these element counts the higher-order elements are drawn by their corners.
constexpr std::size_t CornerAreasAbove = 1000;
constexpr std::size_t CornerTetrahedraAbove = 5000;

constexpr std::array<double, 3> Grey{0.7, 0.7, 0.7};
constexpr std::array<double, 3> Black{0, 0, 0};
constexpr std::array<double, 3> DarkRed{0.5, 0, 0};

// Per face, its blocks in drawing order.
const std::vector<BlockList>& VolumeFaceTable(std::size_t nodeCount, bool cornersOnly) {
  static const std::vector<BlockList> none;
  static const std::vector<BlockList> tetrahedron4{
      {{GL_TRIANGLES, {{0, 2, 1}}}},
      {{GL_TRIANGLES, {{0, 1, 3}}}},
      {{GL_TRIANGLES, {{0, 3, 2}}}},
      {{GL_TRIANGLES, {{1, 2, 3}}}},
  };
  static const std::vector<BlockList> hexahedron8{
      {{GL_QUADS, {{0, 1, 2, 3}}}}, {{GL_QUADS, {{0, 4, 5, 1}}}}, {{GL_QUADS, {{0, 3, 7, 4}}}},
      {{GL_QUADS, {{3, 7, 6, 2}}}}, {{GL_QUADS, {{1, 2, 6, 5}}}}, {{GL_QUADS, {{4, 5, 6, 7}}}},
  };
  static const std::vector<BlockList> tetrahedron10{
      {{GL_TRIANGLES, {{0, 6, 4}, {2, 5, 6}, {1, 4, 5}, {6, 5, 4}}}},
      {{GL_TRIANGLES, {{0, 4, 7}, {1, 8, 4}, {3, 7, 8}, {4, 8, 7}}}},
      {{GL_TRIANGLES, {{0, 7, 6}, {3, 9, 7}, {2, 6, 9}, {7, 9, 6}}}},
      {{GL_TRIANGLES, {{1, 5, 8}, {2, 9, 5}, {3, 8, 9}, {5, 9, 8}}}},
  };
  // The corner triangles, then the centre quad or polygon under the same normal.
  static const std::vector<BlockList> hexahedron20{
      {{GL_TRIANGLES, {{0, 8, 11}, {1, 9, 8}, {2, 10, 9}, {3, 11, 10}}}, {GL_QUADS, {{8, 9, 10, 11}}}},
      {{GL_TRIANGLES, {{0, 16, 8}, {4, 12, 16}, {5, 17, 12}, {1, 8, 17}}}, {GL_QUADS, {{16, 12, 17, 8}}}},
      {{GL_TRIANGLES, {{0, 11, 16}, {3, 19, 11}, {7, 15, 19}, {4, 16, 15}}}, {GL_QUADS, {{11, 19, 15, 16}}}},
      {{GL_TRIANGLES, {{3, 19, 10}, {7, 14, 19}, {6, 18, 14}, {2, 10, 18}}}, {GL_QUADS, {{19, 14, 18, 10}}}},
      {{GL_TRIANGLES, {{1, 9, 17}, {2, 18, 9}, {6, 13, 18}, {5, 17, 13}}}, {GL_QUADS, {{9, 18, 13, 17}}}},
      {{GL_TRIANGLES, {{4, 12, 15}, {5, 13, 12}, {6, 14, 13}, {7, 15, 14}}}, {GL_QUADS, {{12, 13, 14, 15}}}},
  };
  static const std::vector<BlockList> hexahedron32{
      {{GL_TRIANGLES, {{0, 8, 23}, {1, 9, 20}, {2, 10, 21}, {3, 11, 22}}},
       {GL_POLYGON, {{8, 20, 9, 21, 10, 22, 11, 23}}}},
      {{GL_TRIANGLES, {{0, 16, 8}, {4, 12, 28}, {5, 29, 24}, {1, 20, 17}}},
       {GL_POLYGON, {{16, 28, 12, 24, 29, 17, 20, 8}}}},
      {{GL_TRIANGLES, {{0, 23, 16}, {3, 19, 11}, {7, 15, 31}, {4, 28, 27}}},
       {GL_POLYGON, {{23, 11, 19, 31, 15, 27, 28, 16}}}},
      {{GL_TRIANGLES, {{3, 19, 22}, {7, 26, 31}, {6, 30, 14}, {2, 10, 18}}},
       {GL_POLYGON, {{19, 31, 26, 14, 30, 18, 10, 22}}}},
      {{GL_TRIANGLES, {{1, 9, 17}, {2, 18, 21}, {6, 25, 30}, {5, 29, 13}}},
       {GL_POLYGON, {{9, 21, 18, 30, 25, 13, 29, 17}}}},
      {{GL_TRIANGLES, {{4, 12, 27}, {5, 13, 24}, {6, 14, 25}, {7, 15, 26}}},
       {GL_POLYGON, {{12, 24, 13, 25, 14, 26, 15, 27}}}},
  };
  switch (nodeCount) {
    case 4: return tetrahedron4;
    case 8: return hexahedron8;
    case 10: return cornersOnly ? tetrahedron4 : tetrahedron10;
    case 20: return hexahedron20;
    case 32: return hexahedron32;
    default: return none;
  }
}

// Where a node is drawn: displaced while the deformed shape is shown and the node has a
// displacement there (a field node carries a potential alone).
template <class T>
std::array<T, 3> DrawnPosition(const Fem<T>& fem, const Node<T>* node, bool deformed) {
  std::array<T, 3> p{0, 0, 0};
  if (node == nullptr) return p;
  const std::vector<T> place =
      deformed ? ComputeDeformedPosition(fem, *node, 3, ShownComponents::AllRequired) : node->Coordinates;
  std::copy_n(place.begin(), std::min<std::size_t>(place.size(), 3), p.begin());
  return p;
}

template <class T>
T NodeDistance(const Fem<T>& fem, const Element<T>& element, int a, int b, bool deformed) {
  const auto node = [&](int local) {
    return static_cast<std::size_t>(local) < element.Nodes.size() ? element.Nodes[static_cast<std::size_t>(local)]
                                                                   : nullptr;
  };
  const std::array<T, 3> pa = DrawnPosition(fem, node(a), deformed), pb = DrawnPosition(fem, node(b), deformed);
  return std::hypot(pa[0] - pb[0], pa[1] - pb[1], pa[2] - pb[2]);
}

// The centre quad of an 8-node quadrangle starts at an end of its shorter diagonal.
template <class T>
IndexList QuadrangleCentre8(const Fem<T>& fem, const Element<T>& element, bool deformed) {
  if (NodeDistance(fem, element, 5, 7, deformed) > NodeDistance(fem, element, 4, 6, deformed)) return {4, 5, 6, 7};
  return {5, 6, 7, 4};
}

// The centre ring of a 12-node quadrangle starts at the first node of its shortest pair; a later
// pair wins a tie.
template <class T>
IndexList QuadrangleCentre12(const Fem<T>& fem, const Element<T>& element, bool deformed) {
  static constexpr std::array<int, 8> ring{4, 8, 5, 9, 6, 10, 7, 11};
  static constexpr std::array<std::array<int, 2>, 4> pairs{{{4, 6}, {8, 10}, {5, 7}, {9, 11}}};
  std::size_t best = 0;
  T shortest = NodeDistance(fem, element, pairs[0][0], pairs[0][1], deformed);
  for (std::size_t p = 1; p < pairs.size(); ++p) {
    const T d = NodeDistance(fem, element, pairs[p][0], pairs[p][1], deformed);
    if (d <= shortest) {
      shortest = d;
      best = p;
    }
  }
  // Each pair's first node stands one step further round the ring.
  IndexList list(ring.size());
  for (std::size_t k = 0; k < ring.size(); ++k) list[k] = ring[(k + best) % ring.size()];
  return list;
}

template <class T>
BlockList AreaBlocks(const Fem<T>& fem, const Element<T>& element, bool deformed) {
  const std::size_t n = element.Nodes.size();
  if (n < 3) return {};
  if (n == 3) return {{GL_TRIANGLES, {{0, 1, 2}}}};
  if (n == 4) return {{GL_QUADS, {{0, 1, 2, 3}}}};
  if (fem.Elements.size() > CornerAreasAbove) {
    if (n == 6 || n == 10) return {{GL_TRIANGLES, {{0, 1, 2}}}};
    return {{GL_QUADS, {{0, 1, 2, 3}}}};
  }
  switch (n) {
    case 6: return {{GL_TRIANGLES, {{0, 3, 5}, {1, 4, 3}, {2, 5, 4}, {3, 4, 5}}}};
    case 8:
      return {{GL_TRIANGLES, {{0, 4, 7}, {1, 5, 4}, {2, 6, 5}, {3, 7, 6}}},
              {GL_QUADS, {QuadrangleCentre8(fem, element, deformed)}}};
    case 10:
      return {{GL_QUADS, {{0, 3, 9, 8}, {3, 6, 4, 9}, {8, 9, 7, 5}}}, {GL_TRIANGLES, {{6, 1, 4}, {9, 4, 7}, {5, 7, 2}}}};
    case 12:
      return {{GL_TRIANGLES, {{0, 4, 11}, {1, 5, 8}, {2, 6, 9}, {3, 7, 10}}},
              {GL_POLYGON, {QuadrangleCentre12(fem, element, deformed)}}};
    default: return {};
  }
}

template <class T>
void DrawBlocks(GraphFem<T>& view, int element, const BlockList& blocks) {
  for (const PrimitiveBlock& block : blocks) {
    view.Begin(block.Mode);
    for (const IndexList& list : block.Lists) view.EmitElementVertices(element, list);
    view.End();
  }
}

bool IsVolumeKind(int kind) {
  return IsField(kind) || FamilyOf(kind) == ElementFamily::Solid;
}

}  // namespace

template <class T>
void GraphFem<T>::DrawShadedFaces() {
  if (Fem == nullptr) return;
  const talu::Fem<T>& fem = *Fem;
  const bool frameBars = fem.HasFrameBars();
  // The wire model leaves only bars to draw here.
  if (fem.WireModel && !fem.HasLinkBars() && !frameBars) return;
  const bool continuum = fem.HasContinuumElements();
  // Continuum faces are a view of the mesh or the deformed shape, and a colour map replaces them.
  if (continuum && ((Flags & (GraphFlags::Fem | GraphFlags::Deform)) == 0 || Map != GraphMap::None)) return;
  const bool mesh = (Flags & GraphFlags::Fem) != 0;
  const bool deformed = (Flags & GraphFlags::Deform) != 0;
  DrawSections();
  this->PushView();
  // The bars and faces change with the model, the state and the selections, not with the view's
  // rotation or pan: kept as a list, a large mesh turns at the speed of its list.
  if (const PassList<T> list(*this, PassListSlot::Bars, ComputeMeshPassKey()); !list.Replayed())
    DrawElementFaces(mesh, continuum, deformed);
  if (deformed && frameBars) DrawDeformedBarMarkers();
  this->PopView();
}

template <class T>
void GraphFem<T>::DrawElementFaces(bool mesh, bool continuum, bool deformed) {
  const talu::Fem<T>& fem = *Fem;
  this->Color(Grey.data());
  const bool space = fem.GetDimension() == 3;
  const bool cornerTetrahedra = fem.Elements.size() > CornerTetrahedraAbove;
  for (std::size_t i = 0; i < fem.Elements.size(); ++i) {
    if (fem.Elements[i] == nullptr || !fem.Elements[i]->Active) continue;
    const Element<T>& element = *fem.Elements[i];
    const int index = static_cast<int>(i);
    const std::size_t n = element.Nodes.size();
    if (n == 2) {
      if (mesh || !continuum) {
        this->Color(Black.data());
        this->LineWidth(element.Kind == ElementKindRigidEnvironment ? 4 : 2);
        this->Begin(GL_LINE_STRIP);
        DrawMapLine(index, false, false);
        this->End();
        this->LineWidth(1);
      }
      if (deformed) {
        this->Color(DarkRed.data());
        this->Begin(GL_LINE_STRIP);
        DrawMapLine(index, false, true);
        this->End();
      }
      this->Color(Grey.data());
    } else if (space && IsVolumeKind(element.Kind)) {
      const std::vector<BlockList>& faces = VolumeFaceTable(n, cornerTetrahedra);
      if (faces.empty()) continue;
      const auto* finite = dynamic_cast<const ElementFinite<T>*>(&element);
      for (std::size_t f = 0; f < faces.size(); ++f) {
        if (finite == nullptr || f >= finite->FaceFlags.size() || finite->FaceFlags[f] == 0) continue;
        std::array<T, 3> normal;
        ComputeFaceNormal(element, static_cast<int>(f), normal);
        this->Normal(normal.data());
        DrawBlocks(*this, index, faces[f]);
      }
      this->Normal(0, 0, 1);
    } else {
      DrawBlocks(*this, index, AreaBlocks(fem, element, deformed));
    }
  }
}

template void GraphFem<double>::DrawShadedFaces();
template void GraphFem<double>::DrawElementFaces(bool, bool, bool);

}  // namespace talu
