// What the diagrams of a load state and those of an envelope share: the kinds' bits and colours,
// the zero rules and the sampling of an element.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "elements/ElementKinds.h"
#include "geometry/Line.h"
#include "graphics/GraphFlags.h"
#include "model/Fem.h"
#include "results/ResultScales.h"
#include "results/ResultsAlongBars.h"

namespace talu::diagrams {

// Kinds in drawing order: axial force, shear, bending moment, von Mises stress.
constexpr int ForceFlags = GraphFlags::Axil | GraphFlags::Shear | GraphFlags::Torsor | GraphFlags::Bend;
constexpr int KindFlags[4] = {GraphFlags::Axil, GraphFlags::Shear, GraphFlags::Bend, GraphFlags::VonMises};
constexpr double KindColours[4][3] = {{1, 0, 1}, {0, 0.5, 0}, {0, 0, 1}, {1, 0.5, 0}};
// Diagram labels are asked by either of these numbering bits.
constexpr int DiagramLabelBits = 0x60;
constexpr double MaximumOutlineSteps = 200;

template <class T>
struct ZeroRules {
  T force;   // forces and scale maxima
  T stress;  // section stresses
  explicit ZeroRules(const Fem<T>& fem) : force(1e-5 * StressScale(fem)), stress(1e-3 * StressScale(fem)) {}
  T Force(T v) const { return std::fabs(v) > force ? v : T(0); }
  T Stress(T v) const { return std::fabs(v) > stress ? v : T(0); }
};

// Whether the kind is drawn on the line: its button is down, its scale is set, and shear and
// moments belong to rigid bars.
template <class T>
bool IsDrawnOn(int kind, const Line<T>& line, int flags, const std::array<T, 4>& scales) {
  if ((flags & KindFlags[kind]) == 0 || !(scales[static_cast<std::size_t>(kind)] > 0)) return false;
  return kind == 0 || kind == 3 || IsFrame(line.ElementKind);
}

// The slots of a search along a bar line (FindDiagramExtremes, FindDiagramZeros), kept for a whole
// pass and sized to each line: a search empties every slot it is given, and a line of few bars
// fills few, so a pass over many short lines neither allocates nor clears a thousand slots a line.
template <class T>
struct LineSearchSlots {
  std::vector<T> Values, Positions;
  std::vector<Element<T>*> Elements;
  // The caller's count of slots, or fewer where the line cannot fill them.
  void Fit(const Line<T>& line, std::size_t count) {
    const std::size_t n = std::min(count, DiagramSearchSlots(line));
    Values.resize(n);
    Positions.resize(n);
    Elements.resize(n);
  }
};

// Steps of an element: one on a pin-jointed line, else `per` steps for an element as long as the
// view size, limited to 1..per in floating point so that a view of no size gives a count.
template <class T>
int SampleSteps(const Line<T>& line, T length, T viewSize, double per = MaximumOutlineSteps, bool rounded = false) {
  if (IsLinkBar(line.ElementKind)) return 1;
  const T exact = per * length / viewSize;
  const T steps = rounded ? std::round(exact) : std::trunc(exact);
  if (!(steps >= 1)) return 1;
  return static_cast<int>(std::min<T>(steps, per));
}

}  // namespace talu::diagrams
