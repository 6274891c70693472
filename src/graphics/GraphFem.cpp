#include "graphics/GraphFem.h"

#include "elements/Element.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu {

template <class T>
void GraphFem<T>::DrawScene(bool pick) {
  // An envelope has no deformed shape.
  if ((Flags & GraphFlags::Deform) != 0 && Fem != nullptr && Fem->StateShown >= Fem->LoadStateCount)
    Flags &= ~GraphFlags::Deform;
  this->PushMatrix();
  if (pick) {
    // Only the mesh is named, one name on the stack at a time: a hit record is (1, depths, name).
    this->InitNames();
    this->PushName(0);
    this->PushView();
    if (Fem != nullptr) {
      const int nodeCount = static_cast<int>(Fem->Nodes.size());
      for (int i = nodeCount - 1; i >= 0; --i) {
        if (!Fem->Nodes[static_cast<std::size_t>(i)]->Active) continue;
        this->LoadName(static_cast<GLuint>(i));
        DrawNode(i);
      }
      for (int i = static_cast<int>(Fem->Elements.size()) - 1; i >= 0; --i) {
        if (!IsElementShown(*Fem->Elements[static_cast<std::size_t>(i)])) continue;
        this->LoadName(static_cast<GLuint>(nodeCount + i));
        DrawElement(i);
      }
    }
    this->PopView();
    this->PopMatrix();
    return;
  }
  if (ComputeExtents()) {
    this->PopMatrix();
    return;
  }
  if (Fem->ShowAssembly) {
    DrawStiffnessMatrix();
    UseTextScale = false;
    DrawTitle(true);
    DrawLogo();
    UseTextScale = true;
  } else if (Fem->ShowSection) {
    UseTextScale = false;
    DrawSectionStresses();
    DrawTitle(true);
    DrawLogo();
    UseTextScale = true;
  } else {
    DrawPickedElement();
    DrawAxes();
    DrawCouplings();
    DrawSupportsStates();
    DrawLoadsPointsStates();
    DrawLoadsLinesStates();
    DrawLoadsAreasStates();
    DrawLoadsVolumesStates();
    DrawGravityStates();
    DrawLoadsNodesStates();
    DrawReactionsStates();
    DrawPoints();
    DrawLines();
    DrawAreas();
    DrawDeformed();
    DrawOutlines();
    DrawShadedFaces();
    DrawDiagrams();
    // Title, logo, legend and map keep their base font heights; the model's labels follow the
    // user's text scale.
    UseTextScale = false;
    DrawTitle(true);
    DrawLogo();
    DrawLegend();
    DrawMap();
    UseTextScale = true;
    DrawNumbering();
  }
  this->PopMatrix();
}

template <class T>
bool GraphFem<T>::IsElementShown(const Element<T>& element) const {
  // A density that is not a number fails both tests.
  return element.Active && element.Density >= Fem->DensityShowLow && element.Density >= Fem->DensityShowHigh;
}

template <class T>
int GraphFem<T>::PickNode(int x, int y) {
  if (Fem == nullptr) return -1;
  const int nodeCount = static_cast<int>(Fem->Nodes.size());
  std::vector<int> candidates;
  PickNames names;
  // The smallest aperture that hits a node decides.
  for (int aperture = 1; aperture <= 16 && candidates.empty(); ++aperture) {
    this->Pick(x, y, aperture, names);
    for (const int name : names) {
      if (name == -1) break;
      if (name < nodeCount) candidates.push_back(name);
    }
  }
  // Among them a node that carries a geometry point wins, else the one drawn first.
  for (const int node : candidates) {
    const Node<T>* pointer = Fem->Nodes[static_cast<std::size_t>(node)].get();
    for (const auto& point : Fem->Points)
      if (point->Node == pointer) return node;
  }
  return candidates.empty() ? -1 : candidates.front();
}

template class GraphFem<double>;

}  // namespace talu
