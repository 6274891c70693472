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
#include "graphics/ElementFaces.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphFemGeometry.h"
#include "graphics/GraphFemMaps.h"
#include "model/Fem.h"

namespace talu {

namespace {

constexpr std::array<double, 3> Grey{0.7, 0.7, 0.7};
constexpr std::array<double, 3> Black{0, 0, 0};
constexpr std::array<double, 3> DarkRed{0.5, 0, 0};

// Above this many elements each run of bars in a row draws all its undeformed axes, then all its
// deformed ones, instead of each deformed axis right after its own undeformed one: every width
// change between the two splits the driver's batch, and on a large frame those splits were four
// fifths of a turned frame's time. The run ends before the next other element, so faces keep
// their order with every bar. The one difference in the picture: where an undeformed and a
// deformed axis of one run meet at the same depth (a plane frame seen square on), the undeformed
// one shows, whichever element comes first.
constexpr std::size_t DeformedAxesAfterTheirRunAbove = 5000;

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

// The face of an area element; with many elements a shape without a table of its own shows its
// first four nodes.
template <class T>
const ElementFace* AreaFaceOf(const Fem<T>& fem, const Element<T>& element) {
  const std::size_t n = element.Nodes.size();
  const bool many = fem.Elements.size() > CornerAreasAbove;
  if (const ElementFace* face = AreaFace(n, many)) return face;
  return many && n >= 4 ? AreaFace(4, true) : nullptr;
}

// The polygons of a face, one primitive for each run of triangles or quadrilaterals and one for
// each larger polygon.
template <class T>
void DrawPolygons(GraphFem<T>& view, int element, const FacePolygons& polygons) {
  for (std::size_t p = 0; p < polygons.size();) {
    const std::size_t size = polygons[p].size();
    view.Begin(size == 3 ? GL_TRIANGLES : size == 4 ? GL_QUADS : GL_POLYGON);
    do view.EmitElementVertices(element, polygons[p++]);
    while (size <= 4 && p < polygons.size() && polygons[p].size() == size);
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
  // Each width change splits the driver's batch of lines: a run of bars of one width sets it once,
  // and every primitive is still drawn at the width it would have after the reset to 1.
  T width = 1;
  const auto setWidth = [&](T w) {
    if (w == width) return;
    this->LineWidth(w);
    width = w;
  };
  const auto drawDeformedAxis = [&](int index) {
    setWidth(1);
    this->Color(DarkRed.data());
    this->Begin(GL_LINE_STRIP);
    DrawMapLine(index, false, true);
    this->End();
  };
  const bool afterTheirRun = deformed && fem.Elements.size() > DeformedAxesAfterTheirRunAbove;
  std::vector<int> run;
  const auto endRun = [&] {
    if (run.empty()) return;
    for (const int bar : run) drawDeformedAxis(bar);
    this->Color(Grey.data());
    run.clear();
  };
  for (std::size_t i = 0; i < fem.Elements.size(); ++i) {
    if (fem.Elements[i] == nullptr || !fem.Elements[i]->Active) continue;
    const Element<T>& element = *fem.Elements[i];
    const int index = static_cast<int>(i);
    const std::size_t n = element.Nodes.size();
    if (n != 2) {
      endRun();
      setWidth(1);
    }
    if (n == 2) {
      if (mesh || !continuum) {
        this->Color(Black.data());
        setWidth(element.Kind == ElementKindRigidEnvironment ? 4 : 2);
        this->Begin(GL_LINE_STRIP);
        DrawMapLine(index, false, false);
        this->End();
      }
      if (afterTheirRun)
        run.push_back(index);
      else if (deformed)
        drawDeformedAxis(index);
      this->Color(Grey.data());
    } else if (space && IsVolumeKind(element.Kind)) {
      const std::span<const ElementFace> faces = VolumeFaces(n, cornerTetrahedra);
      if (faces.empty()) continue;
      const auto* finite = dynamic_cast<const ElementFinite<T>*>(&element);
      for (std::size_t f = 0; f < faces.size(); ++f) {
        if (finite == nullptr || f >= finite->FaceFlags.size() || finite->FaceFlags[f] == 0) continue;
        std::array<T, 3> normal;
        ComputeFaceNormal(element, static_cast<int>(f), normal);
        this->Normal(normal.data());
        DrawPolygons(*this, index, faces[f].Cuts.front());
      }
      this->Normal(0, 0, 1);
    } else if (const ElementFace* face = AreaFaceOf(fem, element)) {
      const auto distance = [&](int a, int b) { return NodeDistance(fem, element, a, b, deformed); };
      DrawPolygons(*this, index, ChooseCut(*face, distance));
    }
  }
  endRun();
  setWidth(1);
}

template void GraphFem<double>::DrawShadedFaces();
template void GraphFem<double>::DrawElementFaces(bool, bool, bool);

}  // namespace talu
