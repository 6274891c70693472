#include "graphics/GraphViewState.h"

#include "graphics/GraphFem.h"
#include "model/Fem.h"

namespace talu {

template <class T>
void SaveViewState(const GraphFem<T>& view, GraphViewState& state) {
  state.Values = {view.PanX,
                  view.PanY,
                  view.RotationX,
                  view.RotationY,
                  view.Zoom,
                  static_cast<double>(view.Flags),
                  static_cast<double>(view.Map),
                  static_cast<double>(view.NumberingSelector),
                  view.TextScale,
                  view.SymbolFactor,
                  view.DiagramFactor,
                  view.Fem != nullptr ? view.Fem->DeformScale : 0.0};
}

template <class T>
void RestoreViewState(GraphFem<T>& view, const GraphViewState& state) {
  const auto& v = state.Values;
  if (v[GraphViewState::ZoomIndex] == 0) return;
  view.PanX = v[0];
  view.PanY = v[1];
  view.RotationX = v[2];
  view.RotationY = v[3];
  view.Zoom = v[4];
  view.Flags = static_cast<int>(v[5]);
  view.Map = static_cast<int>(v[6]);
  view.NumberingSelector = static_cast<int>(v[7]);
  view.TextScale = v[8];
  view.SymbolFactor = v[9];
  view.DiagramFactor = v[10];
  if (view.Fem != nullptr) view.Fem->DeformScale = v[11];
}

template void SaveViewState(const GraphFem<double>&, GraphViewState&);
template void RestoreViewState(GraphFem<double>&, const GraphViewState&);

}  // namespace talu
