// Mesh drawing: the picked element, the deformed contour and the element outlines, with the
// vertex emission they share with the shaded faces.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "elements/ElementFinite.h"
#include "elements/Integration.h"
#include "elements/ShapeFunctions.h"
#include "geometry/Line.h"
#include "geometry/Node.h"
#include "graphics/ElementFaces.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphFemGeometry.h"
#include "graphics/GraphScopes.h"
#include "model/Fem.h"

namespace talu {

namespace {

// Beyond this node count the node crosses are left out.
constexpr std::size_t NodeCrossesUpTo = 256;

// Mark sizes as fractions of the view size.
constexpr double NodeCrossHalf = 0.003;
constexpr double PickMarkHalf = 0.005;

// The corner count of an element that has nodes beyond its corners; 0 for a linear element or a
// count that no shape has.
std::size_t HigherOrderCorners(std::size_t count, int dimension) {
  switch (count) {
    case 6: return 3;
    case 10: return dimension == 3 ? 4 : 3;
    case 8: return dimension == 3 ? 0 : 4;
    case 12: return 4;
    case 20:
    case 32: return 8;
    default: return 0;
  }
}

// Where a node is drawn: its coordinates (z 0 in a plane), moved while `deformed` by its shown
// displacement. False, and not moved, when it must move and has no such displacement (the single
// potential of a field node, a state without values), or when it has no position.
template <class T>
bool PlaceNode(const Fem<T>& fem, bool deformed, const Node<T>& node, std::array<T, 3>& out) {
  out = {0, 0, 0};
  const std::size_t count = std::min<std::size_t>(node.Coordinates.size(), 3);
  std::copy_n(node.Coordinates.begin(), count, out.begin());
  if (count < 2) return false;
  if (!deformed) return true;
  constexpr ShownComponents rule = ShownComponents::AllRequired;
  if (!ComputeShownDisplacement(fem, node, count, rule)) return false;
  const std::vector<T> moved = ComputeDeformedPosition(fem, node, static_cast<int>(count), rule);
  std::copy(moved.begin(), moved.end(), out.begin());
  return true;
}

template <class T>
bool IsDeformed(const GraphFem<T>& view) {
  return (view.Flags & GraphFlags::Deform) != 0;
}

template <class T>
void SetMeshColour(GraphFem<T>& view) {
  if (IsDeformed(view))
    view.Color(0.5, 0, 0);
  else
    view.Color(0, 0, 0);
}

// Small crosses on the nodes beyond the corners, which show where a higher-order element's side
// and interior nodes lie.
template <class T>
void DrawNodeCrosses(GraphFem<T>& view, const Element<T>& element) {
  const std::size_t count = element.Nodes.size();
  const std::size_t corners = HigherOrderCorners(count, element.Dimension);
  if (corners == 0) return;
  const bool space = view.Fem->GetDimension() == 3;
  const T d = NodeCrossHalf * view.ViewSize();
  view.Begin(GL_LINES);
  for (std::size_t k = corners; k < count; ++k) {
    if (element.Nodes[k] == nullptr) continue;
    std::array<T, 3> p;
    PlaceNode(*view.Fem, IsDeformed(view), *element.Nodes[k], p);
    const T z = space ? p[2] : 0;
    view.Vertex(p[0] - d, p[1], z);
    view.Vertex(p[0] + d, p[1], z);
    view.Vertex(p[0], p[1] - d, z);
    view.Vertex(p[0], p[1] + d, z);
    if (space) {
      view.Vertex(p[0], p[1], z - d);
      view.Vertex(p[0], p[1], z + d);
    }
  }
  view.End();
}

// Squares of half-size h about p, one block of `mode` each: in the x-y plane, and in space also
// in the x-z and y-z planes.
template <class T>
void DrawNodeSquares(GraphFem<T>& view, const std::array<T, 3>& p, T h, bool space, GLenum mode) {
  static constexpr int corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  static constexpr int planes[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  const int planeCount = space ? 3 : 1;
  for (int plane = 0; plane < planeCount; ++plane) {
    view.Begin(mode);
    for (const auto& corner : corners) {
      std::array<T, 3> q = p;
      if (!space) q[2] = 0;
      q[static_cast<std::size_t>(planes[plane][0])] += corner[0] * h;
      q[static_cast<std::size_t>(planes[plane][1])] += corner[1] * h;
      view.Vertex(q[0], q[1], q[2]);
    }
    view.End();
  }
}

// An X of half-size h at every integration point of a plane element, for the integration order
// that the options chose; a field element's points stay where they are under the deformed shape.
template <class T>
void DrawIntegrationPoints(GraphFem<T>& view, const Element<T>& element, T h) {
  const auto* finite = dynamic_cast<const ElementFinite<T>*>(&element);
  const std::size_t count = element.Nodes.size();
  if (finite == nullptr || AreaFace(count, false) == nullptr) return;
  const Fem<T>& fem = *view.Fem;
  const int order = finite->ChooseIntegrationOrder(fem.IntegrationOrder);
  const std::size_t rules = finite->IsSimplex() ? QuadratureTrianglePoints().size() : QuadratureGaussAbscissae().size();
  if (order < 1 || static_cast<std::size_t>(order) > rules) return;
  const bool moved = IsDeformed(view) && element.Kind != ElementKindField;
  std::vector<T> N(count);
  view.Begin(GL_LINES);
  ForEachIntegrationPointArea(order, finite->IsSimplex(), [&](T xi, T eta, T) {
    ComputeShapeFunctionsArea(xi, eta, N);
    T x = 0, y = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const Node<T>* node = element.Nodes[k];
      if (node == nullptr || node->Coordinates.size() < 2) continue;
      x += N[k] * node->Coordinates[0];
      y += N[k] * node->Coordinates[1];
      const auto u = moved ? ComputeShownDisplacement(fem, *node, 2, ShownComponents::AllRequired) : std::nullopt;
      if (!u) continue;
      x += fem.DeformScale * N[k] * (*u)[0];
      y += fem.DeformScale * N[k] * (*u)[1];
    }
    view.Vertex(x - h, y + h, 0);
    view.Vertex(x + h, y - h, 0);
    view.Vertex(x - h, y - h, 0);
    view.Vertex(x + h, y + h, 0);
  });
  view.End();
}

template <class T>
const Element<T>* ElementAt(const Fem<T>& fem, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= fem.Elements.size()) return nullptr;
  return fem.Elements[static_cast<std::size_t>(index)].get();
}

}  // namespace

template <class T>
void GraphFem<T>::EmitElementVertices(int element, std::span<const int> localNodes) {
  const Element<T>* e = Fem == nullptr ? nullptr : ElementAt(*Fem, element);
  if (e == nullptr) return;
  const bool deformed = IsDeformed(*this);
  const bool plane = Fem->GetDimension() != 3;
  for (const int local : localNodes) {
    if (local < 0 || static_cast<std::size_t>(local) >= e->Nodes.size()) return;
    const Node<T>* node = e->Nodes[static_cast<std::size_t>(local)];
    if (node == nullptr) return;
    if (deformed) {
      std::array<T, 3> p;
      if (!PlaceNode(*Fem, true, *node, p)) return;
      this->Vertex(p[0], p[1], plane ? 0 : p[2]);
    } else {
      if (node->Coordinates.size() < 2) return;
      this->Vertex(node->Coordinates);
    }
  }
}

template <class T>
void GraphFem<T>::DrawElementOutline(int element, bool highlight) {
  const Element<T>* e = Fem == nullptr ? nullptr : ElementAt(*Fem, element);
  if (e == nullptr || e->Nodes.size() < 3) return;
  if (highlight) {
    this->Color(1, 0, 0);
    this->LineWidth(3);
  } else {
    SetMeshColour(*this);
  }
  const std::size_t count = e->Nodes.size();
  const bool volume = Fem->GetDimension() == 3 && e->Dimension == 3 &&
                      (e->Kind == ElementKindField || e->Kind == ElementKindSolid);
  if (volume) {
    // The wire model without a map shows every edge thin; otherwise the visible faces stand out.
    const bool thin = Fem->WireModel && Map == GraphMap::None;
    if (!thin) this->LineWidth(2);
    const auto* finite = dynamic_cast<const ElementFinite<T>*>(e);
    const std::span<const ElementFace> faces = VolumeFaces(count, Fem->Elements.size() > CornerTetrahedraAbove);
    for (std::size_t f = 0; f < faces.size(); ++f) {
      const bool flagged = finite != nullptr && f < finite->FaceFlags.size() && finite->FaceFlags[f] != 0;
      if (!flagged && !Fem->WireModel) continue;
      this->Begin(GL_LINE_LOOP);
      EmitElementVertices(element, faces[f].Loop);
      this->End();
    }
    if (!thin) this->LineWidth(1);
  } else {
    if (const ElementFace* face = AreaFace(count, Fem->Elements.size() > CornerAreasAbove)) {
      this->Begin(GL_LINE_LOOP);
      EmitElementVertices(element, face->Loop);
      this->End();
    }
  }
  if (Fem->Nodes.size() <= NodeCrossesUpTo) DrawNodeCrosses(*this, *e);
  if (highlight) this->LineWidth(1);
}

template <class T>
void GraphFem<T>::DrawPickedElement() {
  if (Fem == nullptr) return;
  const int picked = Fem->PickedElement;
  const bool every = picked == -2;
  const Element<T>* single = ElementAt(*Fem, picked);
  if (!every && single == nullptr) return;
  ViewScope<T> rotation(*this);
  // A bar, spring or other two-node element: a thick segment where it stands undeformed.
  if (single != nullptr && single->Nodes.size() == 2 && single->Nodes[0] != nullptr && single->Nodes[1] != nullptr &&
      single->Nodes[0]->Coordinates.size() >= 2 && single->Nodes[1]->Coordinates.size() >= 2) {
    this->Color(0, 0, 0);
    this->LineWidth(single->Kind == ElementKindRigidEnvironment ? 6 : 4);
    this->Begin(GL_LINES);
    this->Vertex(single->Nodes[0]->Coordinates);
    this->Vertex(single->Nodes[1]->Coordinates);
    this->End();
    this->LineWidth(1);
  }
  SetMeshColour(*this);
  const bool space = Fem->GetDimension() == 3;
  const T h = PickMarkHalf * this->ViewSize();
  const int first = every ? 0 : picked;
  const int last = every ? static_cast<int>(Fem->Elements.size()) - 1 : picked;
  for (int i = first; i <= last; ++i) {
    const Element<T>& e = *Fem->Elements[static_cast<std::size_t>(i)];
    if (!IsElementShown(e) || e.Nodes.size() < 3) continue;
    for (std::size_t j = 0; j < e.Nodes.size(); ++j) {
      if (e.Nodes[j] == nullptr) continue;
      std::array<T, 3> p;
      PlaceNode(*Fem, IsDeformed(*this), *e.Nodes[j], p);
      DrawNodeSquares(*this, p, h, space, GL_LINE_LOOP);
      // The first local node, filled, tells the element's node order.
      if (j == 0 && !every) DrawNodeSquares(*this, p, h, space, GL_QUADS);
    }
    if ((Flags & GraphFlags::Fem) == 0) DrawElementOutline(i, false);
    if (!space) DrawIntegrationPoints(*this, e, h);
  }
}

template <class T>
void GraphFem<T>::DrawDeformed() {
  if (Fem == nullptr || (Flags & GraphFlags::Deform) == 0 || (Flags & GraphFlags::Fem) != 0) return;
  // In a plane the colour map is itself drawn on the deformed mesh.
  if (Map != GraphMap::None && Fem->GetDimension() != 3) return;
  ViewScope<T> rotation(*this);
  this->Color(0.5, 0, 0);
  for (const auto& line : Fem->Lines) {
    if (line->ElementKind != ElementKindNone || !line->BoundaryMark) continue;
    this->Begin(GL_LINE_STRIP);
    for (const Node<T>* node : line->Nodes) {
      if (node == nullptr) continue;
      std::array<T, 3> p;
      PlaceNode(*Fem, true, *node, p);
      if (node->Coordinates.size() == 2)
        this->Vertex(std::vector<T>{p[0], p[1]});
      else
        this->Vertex(p[0], p[1], p[2]);
    }
    this->End();
  }
}

template <class T>
void GraphFem<T>::DrawOutlines() {
  if (Fem == nullptr || (Flags & GraphFlags::Fem) == 0) return;
  ViewScope<T> rotation(*this);
  for (std::size_t i = 0; i < Fem->Elements.size(); ++i) {
    const Element<T>& e = *Fem->Elements[i];
    if (!IsElementShown(e)) continue;
    DrawElementOutline(static_cast<int>(i), false);
    // The element that the mesh check refused, red over the mesh.
    if (&e == Fem->ErrorElement) DrawElementOutline(static_cast<int>(i), true);
  }
}

template void GraphFem<double>::EmitElementVertices(int, std::span<const int>);
template void GraphFem<double>::DrawElementOutline(int, bool);
template void GraphFem<double>::DrawPickedElement();
template void GraphFem<double>::DrawDeformed();
template void GraphFem<double>::DrawOutlines();

}  // namespace talu
