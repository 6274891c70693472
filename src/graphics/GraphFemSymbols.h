// What the symbol passes share: their colours and line pattern, a state's entry of a per-state
// list, whether and in which font they label their values, and the scaling of a vector of doubles
// by a factor. The arrow, moment-arc and value-label primitives are members of GraphFem.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/GraphFem.h"
#include "graphics/GraphFemNumbering.h"

namespace talu {

// Loads and gravity; reactions in the same red, dashed.
inline constexpr std::array<double, 3> SymbolLoadRed{1, 0, 0};
inline constexpr int ReactionStippleFactor = 3;
inline constexpr unsigned short ReactionStipplePattern = 0x7777;
// Supports; their displaced copies; rotation restraints in three dimensions.
inline constexpr std::array<double, 3> SymbolBlack{0, 0, 0};
inline constexpr std::array<double, 3> SymbolDarkRed{0.5, 0, 0};
inline constexpr std::array<double, 3> SymbolLightGrey{0.7, 0.7, 0.7};
// Local axes.
inline constexpr std::array<double, 3> SymbolGrey{0.5, 0.5, 0.5};

// The entry of the state in a per-state list, or null when the state is beyond the list or its
// entry is empty.
template <class Entry>
const Entry* StateEntry(const std::vector<Entry>& perState, int state) {
  if (state < 0 || static_cast<std::size_t>(state) >= perState.size()) return nullptr;
  const Entry& entry = perState[static_cast<std::size_t>(state)];
  return entry.empty() ? nullptr : &entry;
}

// Whether the numbering selector asks for the symbols' value labels.
template <class T>
bool WantsLabels(const GraphFem<T>& view) {
  return (view.NumberingSelector & (0x10 | 0x40)) != 0;
}

// The label font for the scope of one symbol drawer, flushed and deleted however it ends; inside
// a LabelFontPass the pass's font, made at the first scope and kept to the pass's end.
template <class T>
class LabelFontScope {
 public:
  explicit LabelFontScope(GraphFem<T>& view) : view_(view), own_(!view.LabelFontShared) {
    if (own_ || !view_.LabelFontMade) SelectLabelFont(view_);
    if (!own_) view_.LabelFontMade = true;
  }
  ~LabelFontScope() {
    if (own_) Release(view_);
  }
  LabelFontScope(const LabelFontScope&) = delete;
  LabelFontScope& operator=(const LabelFontScope&) = delete;

  static void Release(GraphFem<T>& view) {
    view.Flush();
    ReleaseLabelFont(view);
  }

 private:
  GraphFem<T>& view_;
  bool own_;
};

// A pass over many symbols whose label scopes share one font: the glyphs are made once a pass, not
// once a symbol (some milliseconds each).
template <class T>
class LabelFontPass {
 public:
  explicit LabelFontPass(GraphFem<T>& view) : view_(view), outer_(!view.LabelFontShared) {
    view_.LabelFontShared = true;
  }
  ~LabelFontPass() {
    if (!outer_) return;
    if (view_.LabelFontMade) LabelFontScope<T>::Release(view_);
    view_.LabelFontShared = false;
    view_.LabelFontMade = false;
  }
  LabelFontPass(const LabelFontPass&) = delete;
  LabelFontPass& operator=(const LabelFontPass&) = delete;

 private:
  GraphFem<T>& view_;
  bool outer_;
};

// The turns (a1 about Y, then a2 about Z, radians) that lay a symbol's local x axis along the
// direction (dx, dy, dz); a1 is 0 for a direction along Y.
template <class T>
struct DirectionTurns {
  T A1 = 0;
  T A2 = 0;
};
template <class T>
DirectionTurns<T> ComputeDirectionTurns(T dx, T dy, T dz);

// count doubles from data, each to be multiplied by scale.
template <class T>
struct ScaledOperand {
  std::int32_t Count = 0;
  const T* Data = nullptr;
  T Scale = 1;
};

// The operand of a whole vector; a vector too long for the count is taken to its first 2^31 - 1.
template <class T>
ScaledOperand<T> MakeScaledOperand(const std::vector<T>& values, T scale);

// target = scale * operand, element by element, sized to the operand's count (none when the count
// is not positive or there are no data); returns the target.
template <class T>
std::vector<T>& VectorAssignScaled(std::vector<T>& target, const ScaledOperand<T>& operand);

}  // namespace talu
