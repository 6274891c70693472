#include "graphics/GraphFem.h"

#include <bit>
#include <cstdint>
#include <type_traits>

#include "elements/Element.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu {

namespace {

// FNV-1a with a whole 64-bit word a step: each step is a bijection of the sum, so any one changed
// word changes it, at an eighth of the bytewise cost on a large model's every frame.
class Checksum {
 public:
  void Add(std::uint64_t word) {
    value_ ^= word;
    value_ *= 0x100000001B3ULL;
  }
  void Add(double value) { Add(std::bit_cast<std::uint64_t>(value)); }
  void Add(const std::vector<double>& values) {
    Add(static_cast<std::uint64_t>(values.size()));
    for (const double v : values) Add(v);
  }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 0xCBF29CE484222325ULL;
};

template <class T>
std::uint64_t Word(T value) {
  if constexpr (std::is_floating_point_v<T>)
    return std::bit_cast<std::uint64_t>(static_cast<double>(value));
  else
    return static_cast<std::uint64_t>(value);
}

}  // namespace

template <class T>
PassKey GraphFem<T>::ComputeMeshPassKey() const {
  PassKey key{reinterpret_cast<std::uintptr_t>(Fem), Word(Flags), Word(Map)};
  if (Fem == nullptr) return key;
  const talu::Fem<T>& fem = *Fem;
  const int state = fem.StateShown;
  for (const std::uint64_t word :
       {Word(state), Word(fem.DeformScale), Word(this->ViewSize()), Word(SymbolFactor), Word(this->MapMin),
        Word(this->MapMax), Word(fem.WireModel), Word(fem.DensityShowLow), Word(fem.DensityShowHigh),
        Word(fem.Nodes.size()), Word(fem.Elements.size()), Word(fem.Lines.size())})
    key.push_back(word);
  const auto shown = state >= 0 ? static_cast<std::size_t>(state) : SIZE_MAX;
  Checksum sum;
  // A map also reads the state's other results, and cuts small values off by the result scales.
  const bool map = Map != GraphMap::None;
  const auto addShown = [&](const auto& perState) {
    if (shown < perState.size()) sum.Add(perState[shown]);
  };
  if (map)
    for (const T scale : fem.ResultMaxima) sum.Add(scale);
  for (const auto& node : fem.Nodes) {
    sum.Add(Word(node->Active));
    sum.Add(node->Coordinates);
    addShown(node->Displacements);
    if (map) {
      addShown(node->Strains);
      addShown(node->Stresses);
      addShown(node->EquivalentStress);
      addShown(node->ErrorEstimate);
    }
  }
  for (const auto& element : fem.Elements) {
    if (element == nullptr) {
      sum.Add(Word(0));
      continue;
    }
    const Element<T>& e = *element;
    for (const std::uint64_t word : {Word(e.Active), Word(e.ResultsEnabled), Word(e.ResultCount), Word(e.StateCount),
                                     Word(e.Density), Word(e.Nodes.size())})
      sum.Add(word);
    if (shown < e.NodeStresses.size())
      for (const auto& row : e.NodeStresses[shown]) sum.Add(row);
    if (map) {
      if (shown < e.NodeStrains.size())
        for (const auto& row : e.NodeStrains[shown]) sum.Add(row);
      addShown(e.NodeEquivalents);
    }
  }
  key.push_back(sum.Value());
  return key;
}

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
    if (const PassList<T> list(*this, PassListSlot::PickMesh, ComputeMeshPassKey()); !list.Replayed() && Fem != nullptr) {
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
  StartLabelPlaces();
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
    PlanDiagramLabels();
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
  // A plan serves one frame.
  DiagramLabels = {};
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
  // The smallest aperture that hits a node decides.
  const std::vector<int> candidates = this->PickSmallestAperture(x, y, [&](int name) { return name < nodeCount; });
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
