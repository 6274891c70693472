// The view values a problem tab keeps while its view does not exist: the camera, the display
// selections and the model's deformation scale.
#pragma once

#include <array>

namespace talu {

template <class T>
class GraphFem;

struct GraphViewState {
  // PanX, PanY, RotationX, RotationY, Zoom, Flags, Map, NumberingSelector, TextScale,
  // SymbolFactor, DiagramFactor, Fem::DeformScale.
  static constexpr int ZoomIndex = 4;
  std::array<double, 12> Values{};  // zoom 0: never saved
};

template <class T>
void SaveViewState(const GraphFem<T>& view, GraphViewState& state);
// Only a state that was saved (zoom not 0) is restored; integers are truncated.
template <class T>
void RestoreViewState(GraphFem<T>& view, const GraphViewState& state);

}  // namespace talu
