// Support and load symbols, reactions and the axes; the load-state passes that choose the states
// every symbol family shows, and the dispatch of the area and volume loads by kind.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "base/NumberFormat.h"
#include "elements/ElementKinds.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/LineCoupling.h"
#include "geometry/Node.h"
#include "geometry/Volume.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphFemNumbering.h"
#include "graphics/GraphFemSymbols.h"
#include "model/Fem.h"

namespace talu {

namespace {

// The symbols need the base state and at least one further state, and a primary or combination
// state shown.
template <class T>
bool HasStatesToDraw(const Fem<T>& fem) {
  const int simple = fem.LoadStateCount - static_cast<int>(fem.CombinationStates.size());
  return simple >= 2 && fem.StateShown >= 0 && fem.StateShown < fem.LoadStateCount;
}

// Visits the states a symbol family shows, each with its factor: the base state, then the simple
// state shown, or each member of the combination shown with its coefficient. With `expand` a
// member that is itself a combination gives its own members (one level), their coefficients times
// the member's. Combinations are the last states, in the order of their list; a member list longer
// than its coefficients stops at the last coefficient, and a member combination the model lacks is
// passed over, so no list is read past its end.
template <class T, class Visit>
void VisitStatesShown(const Fem<T>& fem, bool expand, Visit visit) {
  const std::size_t combinations = fem.CombinationStates.size();
  const int simple = fem.LoadStateCount - static_cast<int>(combinations);
  const int shown = fem.StateShown;
  visit(0, T(1));
  if (shown < simple) {
    visit(shown, T(1));
    return;
  }
  const auto members = [&](std::size_t c) {
    return std::min(fem.CombinationStates[c].size(), fem.CombinationCoefficients.size() > c
                                                          ? fem.CombinationCoefficients[c].size()
                                                          : std::size_t{0});
  };
  for (std::size_t c = 0; c < combinations; ++c) {
    const std::vector<int>& states = fem.CombinationStates[c];
    if (states.empty() || states[0] != shown) continue;
    for (std::size_t k = 1; k < members(c); ++k) {
      const int member = states[k];
      const T coefficient = fem.CombinationCoefficients[c][k];
      if (!expand || member < simple) {
        visit(member, coefficient);
        continue;
      }
      const auto inner = static_cast<std::size_t>(member - simple);
      if (inner >= combinations) continue;
      for (std::size_t l = 1; l < members(inner); ++l)
        visit(fem.CombinationStates[inner][l], fem.CombinationCoefficients[inner][l] * coefficient);
    }
    return;
  }
}

// Whether the colour is one of a map's, which run at full strength from blue through cyan, green
// and yellow to red.
template <class T>
bool IsMapColour(const T* rgb) {
  const T high = std::max({rgb[0], rgb[1], rgb[2]}), low = std::min({rgb[0], rgb[1], rgb[2]});
  return high == 1 && low == 0 && !(rgb[0] > 0 && rgb[2] > 0);
}

// One load-state pass: the view rotation, the colour when one is given, the drawer per state.
// Over a map a symbol of a map's colour, the loads' red, would be lost with its value labels where
// the map takes that colour: it is drawn in black, which no map colour is.
template <class T, class Draw>
void DrawStatesPass(GraphFem<T>& view, const T* colour, bool expand, Draw draw) {
  if (view.Fem == nullptr || !HasStatesToDraw(*view.Fem)) return;
  view.PushView();
  if (colour != nullptr) view.Color(view.Map != GraphMap::None && IsMapColour(colour) ? SymbolBlack.data() : colour);
  VisitStatesShown(*view.Fem, expand, draw);
  view.PopView();
}

constexpr double Pi = std::numbers::pi;
const double* const Red = SymbolLoadRed.data();

// The entry of the state is there and holds something; a list ending before it has none.
template <class Entry>
bool HasEntry(const std::vector<Entry>& perState, int state) {
  return state >= 0 && static_cast<std::size_t>(state) < perState.size() && !perState[static_cast<std::size_t>(state)].empty();
}
template <class T>
bool HasValue(const std::vector<T>& perState, int state) {
  return state >= 0 && static_cast<std::size_t>(state) < perState.size() && perState[static_cast<std::size_t>(state)] != 0;
}

// Value labels of symbols are asked for by these bits of the numbering selector.
constexpr int SymbolLabelBits = 0x10 | 0x40;

// The degree of freedom is prescribed in state 0 or in the state; a flag the node lacks is free.
template <class T>
bool IsDofRestrained(const Node<T>& node, int state, std::size_t dof) {
  const auto flag = [&](std::size_t s) {
    return s < node.PrescribedFlags.size() && dof < node.PrescribedFlags[s].size() && node.PrescribedFlags[s][dof] != 0;
  };
  return flag(0) || (state >= 0 && flag(static_cast<std::size_t>(state)));
}
template <class T>
bool IsNodeRestrained(const Node<T>& node, int state) {
  std::size_t dofs = 0;
  for (const auto& flags : node.PrescribedFlags) dofs = std::max(dofs, flags.size());
  for (std::size_t dof = 0; dof < dofs; ++dof)
    if (IsDofRestrained(node, state, dof)) return true;
  return false;
}

// The node's inclined-support axes: the entries of state 0 and of the state added value by value;
// empty when neither has one.
template <class T>
std::vector<T> SummedLocalSystem(const Node<T>& node, int state) {
  std::vector<T> sum;
  const auto add = [&](std::size_t s) {
    if (s >= node.PrescribedLocal.size()) return;
    const std::vector<T>& entry = node.PrescribedLocal[s];
    if (sum.size() < entry.size()) sum.resize(entry.size(), 0);
    for (std::size_t i = 0; i < entry.size(); ++i) sum[i] += entry[i];
  };
  add(0);
  if (state > 0) add(static_cast<std::size_t>(state));
  return sum;
}

// A length proportional to a magnitude over its scale; a scale of 0 (the states measured do not
// hold the symbol drawn) gives no length rather than a division by zero.
template <class T>
T ScaledLength(T unit, T magnitude, T scale) {
  return scale > 0 ? unit * magnitude / scale : T(0);
}

template <class T>
T BoundaryAngleAtNode(const Fem<T>& fem, const Node<T>& node, std::vector<const Node<T>*>& visited) {
  if (std::find(visited.begin(), visited.end(), &node) != visited.end()) return 0;
  visited.push_back(&node);
  int found = 0;
  T a1 = 0, a2 = 0;
  for (const auto& line : fem.Lines) {
    if (!line->BoundaryMark) continue;
    const auto& nodes = line->Nodes;
    const auto at = std::find(nodes.begin(), nodes.end(), &node);
    if (at == nodes.end()) continue;
    const T l = static_cast<T>(at - nodes.begin());
    const T x = nodes.size() > 1 ? 2 * l / static_cast<T>(nodes.size() - 1) - 1 : T(-1);
    (found == 0 ? a1 : a2) = line->ComputeTangentAngle(x);
    if (++found == 2) break;
  }
  if (found == 2) {
    if (a2 - a1 > Pi)
      a2 -= 2 * Pi;
    else if (a2 - a1 < -Pi)
      a1 -= 2 * Pi;
    return (a1 + a2) / 2;
  }
  if (found == 1) return a1;
  const auto nodeOf = [](const LineCoupling<T>& group, std::size_t k) -> const Node<T>* {
    return group.Points.size() > k && group.Points[k] != nullptr ? group.Points[k]->Node : nullptr;
  };
  for (const auto& group : fem.CouplingPoints) {
    const Node<T>* first = nodeOf(*group, 0);
    const Node<T>* second = nodeOf(*group, 1);
    if (first == &node && second != nullptr) return BoundaryAngleAtNode(fem, *second, visited);
    if (second == &node && first != nullptr) return BoundaryAngleAtNode(fem, *first, visited);
  }
  return 0;
}

// Into [-pi, pi] by whole turns.
template <class T>
T WrapAngle(T angle) {
  return std::remainder(angle, 2 * Pi);
}

}  // namespace

template <class T>
T ComputeBoundaryAngleAtNode(const talu::Fem<T>& fem, const Node<T>& node) {
  std::vector<const Node<T>*> visited;
  return BoundaryAngleAtNode(fem, node, visited);
}

// A member combination of the combination shown shows its own supports: supports carry no factor.
template <class T>
void GraphFem<T>::DrawSupportsStates() {
  DrawStatesPass(*this, static_cast<const T*>(nullptr), false, [this](int state, T) { DrawSupports(state); });
}

template <class T>
void GraphFem<T>::DrawLoadsPointsStates() {
  const LabelFontPass<T> labels(*this);
  DrawStatesPass(*this, Red, true, [this](int state, T factor) { DrawLoadsPoints(state, factor); });
}

template <class T>
void GraphFem<T>::DrawLoadsLinesStates() {
  const LabelFontPass<T> labels(*this);
  DrawStatesPass(*this, Red, true, [this](int state, T factor) { DrawLoadsLines(state, factor); });
}

template <class T>
void GraphFem<T>::DrawLoadsAreasStates() {
  const LabelFontPass<T> labels(*this);
  DrawStatesPass(*this, Red, true, [this](int state, T factor) { DrawLoadsAreas(state, factor); });
}

template <class T>
void GraphFem<T>::DrawLoadsVolumesStates() {
  const LabelFontPass<T> labels(*this);
  DrawStatesPass(*this, Red, true, [this](int state, T factor) { DrawLoadsVolumes(state, factor); });
}

template <class T>
void GraphFem<T>::DrawGravityStates() {
  DrawStatesPass(*this, Red, true, [this](int state, T factor) { DrawGravity(state, factor); });
}

// The loads reach the nodes through the points, lines, areas and volumes: nothing of its own.
template <class T>
void GraphFem<T>::DrawLoadsNodesStates() {}

// The reaction drawer sets its own colour and stipple.
template <class T>
void GraphFem<T>::DrawReactionsStates() {
  DrawStatesPass(*this, static_cast<const T*>(nullptr), true,
                 [this](int state, T factor) { DrawReactions(state, factor); });
}

template <class T>
void GraphFem<T>::DrawLoadsAreas(int state, T factor) {
  if ((Flags & GraphFlags::Loads) == 0 || Fem == nullptr) return;
  this->PushMatrix();
  for (const auto& owned : Fem->Areas) {
    Area<T>& area = *owned;
    if (HasEntry(area.GlobalLoads, state)) DrawLoadsAreaGlobal(area, state, factor);
    if (HasEntry(area.LocalLoads, state)) DrawLoadsAreaLocal(area, state, factor);
    if (HasValue(area.HydrostaticLoads, state)) DrawLoadsAreaHydrostatic(area, state, factor);
    if (HasEntry(area.CircumferentialLoads, state)) DrawLoadsAreaCircumferential(area, state, factor);
    if (HasEntry(area.VolumetricLoads, state)) DrawLoadsAreaVolumetric(area, state, factor);
    if (HasValue(area.TemperatureIncrements, state)) DrawLoadsAreaThermal(area, state, factor);
    if (HasValue(area.AngularVelocities, state)) DrawLoadsAreaCentrifugal(area, state, factor);
  }
  this->PopMatrix();
}

template <class T>
void GraphFem<T>::DrawLoadsVolumes(int state, T factor) {
  if ((Flags & GraphFlags::Loads) == 0 || Fem == nullptr) return;
  this->PushMatrix();
  for (const auto& owned : Fem->Volumes) {
    Volume<T>& volume = *owned;
    if (HasEntry(volume.VolumetricLoads, state)) DrawLoadsVolumeVolumetric(volume, state, factor);
    if (HasValue(volume.TemperatureIncrements, state)) DrawLoadsVolumeThermal(volume, state, factor);
  }
  this->PopMatrix();
}

template <class T>
void GraphFem<T>::DrawGravity(int state, T factor) {
  if ((Flags & GraphFlags::Loads) == 0 || Fem == nullptr) return;
  this->PushMatrix();
  if (HasEntry(Fem->GravityAccelerations, state)) {
    std::vector<T> scaled;
    VectorAssignScaled(scaled, MakeScaledOperand(Fem->GravityAccelerations[static_cast<std::size_t>(state)], factor));
    DrawAccelerationArrows(scaled);
  }
  this->PopMatrix();
}

template <class T>
void GraphFem<T>::DrawAccelerationArrows(const std::vector<T>& v) {
  T largest = 0;
  for (const T value : v) largest = std::max(largest, std::fabs(value));
  if (v.empty() || !(largest > 0) || Fem == nullptr) return;
  SelectLabelFont(*this);
  const T size = this->ViewSize();
  const bool space = Fem->GetDimension() == 3;
  // No component beyond the vector is read.
  const std::size_t axes = std::min<std::size_t>(v.size(), space ? 3 : 2);
  std::array<T, 3> w{0, 0, 0};
  T widest = 0;
  for (std::size_t k = 0; k < axes; ++k) {
    w[k] = v[k] * SymbolFactor / largest * 0.08 * size;
    widest = std::max(widest, std::fabs(w[k]));
  }
  const T half = 0.5 * widest, gap = 0.2 * widest;
  // Per axis the turns (a1, a2) towards plus and towards minus, and the label angles.
  static constexpr double Turns[3][2][2] = {
      {{0, 0}, {Pi, 0}}, {{0, Pi / 2}, {0, 3 * Pi / 2}}, {{3 * Pi / 2, 0}, {3 * Pi / 2, Pi}}};
  static constexpr double LabelAngles[3][2] = {{0, Pi}, {Pi / 2, 3 * Pi / 2}, {0, Pi}};
  std::array<T, 3> centre;
  for (std::size_t k = 0; k < 3; ++k) centre[k] = (this->BoxMin[k] + this->BoxMax[k]) / 2;
  std::array<T, 3> raised = centre;
  if (!space) raised[2] += 0.02 * size;
  this->Color(Red);
  for (std::size_t k = 0; k < axes; ++k) {
    if (w[k] == 0) continue;
    const int side = w[k] > 0 ? 0 : 1;
    std::array<T, 3> start = raised;
    start[k] += side == 0 ? -half : half;
    const T length = std::fabs(w[k]);
    DrawArrow(start[0], start[1], start[2], length, Turns[k][side][0], Turns[k][side][1], 1);
    DrawArrow(start[0], start[1], start[2], length - gap, Turns[k][side][0], Turns[k][side][1], 1);
  }
  if ((NumberingSelector & SymbolLabelBits) != 0) {
    this->Color(Red);
    for (std::size_t k = 0; k < axes; ++k) {
      if (v[k] == 0) continue;
      const int side = v[k] > 0 ? 0 : 1;
      std::array<T, 3> tip = centre;
      tip[k] += side == 0 ? w[k] - half : w[k] + half;
      DrawValueLabel(FormatNumber(std::fabs(v[k])), tip[0], tip[1], tip[2], LabelAngles[k][side]);
    }
  }
  this->Flush();
  ReleaseLabelFont(*this);
}

template <class T>
void GraphFem<T>::DrawReactions(int state, T factor) {
  if ((Flags & GraphFlags::Reactions) == 0 || Fem == nullptr) return;
  this->PushMatrix();
  this->Color(Red);
  this->Enable(GL_LINE_STIPPLE);
  this->LineStipple(ReactionStippleFactor, ReactionStipplePattern);
  for (const auto& node : Fem->Nodes)
    if (node->Active && HasEntry(node->Loads, state) && IsNodeRestrained(*node, state))
      DrawReactionsNode(*node, state, factor);
  this->Disable(GL_LINE_STIPPLE);
  this->PopMatrix();
}

template <class T>
void GraphFem<T>::DrawReactionsNode(const Node<T>& node, int state, T factor) {
  if (!HasEntry(node.Loads, state) || node.Coordinates.size() < 2) return;
  const std::vector<T>& reactions = node.Loads[static_cast<std::size_t>(state)];
  const T threshold = Fem->IsFieldProblem() ? 1e-12 : 1e-6;
  const bool space = Fem->GetDimension() == 3;
  const std::vector<T> local = SummedLocalSystem(node, state);
  const auto restrained = [&](std::size_t dof) { return IsDofRestrained(node, state, dof); };
  // The components drawn: a restrained local axis gives the global components it projects onto.
  std::array<bool, 3> taken{false, false, false};
  if (space) {
    for (std::size_t c = 0; c < 3; ++c) {
      const T u = local.size() > 6 + c ? local[6 + c] : T(0);
      taken[c] = restrained(c) || (!local.empty() && std::fabs(u) > 1e-6);
    }
  } else {
    const T theta = local.empty() ? T(0) : local[0];
    const bool cosine = std::fabs(std::cos(theta)) > 1e-6, sine = std::fabs(std::sin(theta)) > 1e-6;
    taken[0] = (restrained(0) && cosine) || (restrained(1) && sine);
    taken[1] = (restrained(0) && sine) || (restrained(1) && cosine);
    taken[2] = reactions.size() >= 3 && restrained(2);
  }
  std::array<T, 3> r{0, 0, 0};
  for (std::size_t c = 0; c < 3; ++c)
    if (taken[c] && c < reactions.size() && std::fabs(reactions[c]) > threshold) r[c] = reactions[c] * factor;
  const T size = this->ViewSize();
  const T forceUnit = 0.11 * SymbolFactor * size;
  const std::vector<T>& at = node.Coordinates;
  if (space) {
    const T k = ScaledLength(forceUnit, T(1), LoadMaxima[0]);
    if ((r[0] != 0 || r[1] != 0 || r[2] != 0) && k != 0 && at.size() >= 3)
      DrawVectorLine(at[0], at[1], at[2], r[0] * k, r[1] * k, r[2] * k);
    return;
  }
  if (r[0] != 0 || r[1] != 0) {
    const T length = ScaledLength(forceUnit, std::hypot(r[0], r[1]), LoadMaxima[0]);
    const T phi = std::atan2(r[1], r[0]);
    const bool leaving = Fem->Areas.empty() ? IsReactionArrowOutward(node, phi)
                                            : std::cos(ComputeBoundaryAngleAtNode(*Fem, node) - phi) > 0.001;
    if (length != 0) {
      if (leaving)
        DrawArrow(at[0], at[1], 0, length, 0, phi, 1);
      else
        DrawArrow(at[0], at[1], 0, -length, 0, phi + Pi, 1);
    }
  }
  if (r[2] != 0) {
    const T radius = 0.5 * ScaledLength(0.07 * SymbolFactor * size, std::fabs(r[2]), LoadMaxima[1]);
    if (radius == 0) return;
    if (r[2] > 0)
      DrawArrowArc(at[0], at[1], 0, radius, 0, -Pi / 2, Pi, 1.5);
    else
      DrawArrowArc(at[0], at[1], 0, -radius, 0, 0, 3 * Pi / 2, 1.5);
    TakeSymbolRoom(at[0], at[1], 0, radius);
  }
}

template <class T>
bool GraphFem<T>::IsReactionArrowOutward(const Node<T>& node, T phi) const {
  T front = 2 * Pi, back = 2 * Pi;
  for (const auto& line : Fem->Lines) {
    if (!IsLineKind(line->ElementKind) || line->Points.empty()) continue;
    T t;
    if (line->Points.front()->Node == &node)
      t = line->ComputeTangentAngle(-1);
    else if (line->Points.back()->Node == &node)
      t = line->ComputeTangentAngle(1) - Pi;
    else
      continue;
    // The tangent leaving the node, from the normal.
    t += line->NormalLeft ? -Pi / 2 : Pi / 2;
    const T v = WrapAngle(phi - t);
    const T w = WrapAngle(std::fabs(v) - Pi);
    front = std::min(front, std::fabs(v));
    back = std::min(back, std::fabs(w));
  }
  if (std::fabs(front - back) >= 0.001) return back < front;
  // No bar or a tie: away from the box centre along the dominant direction.
  const T width = this->BoxMax[0] - this->BoxMin[0], height = this->BoxMax[1] - this->BoxMin[1];
  const T g = width != 0 ? (node.Coordinates.at(0) - (this->BoxMin[0] + this->BoxMax[0]) / 2) / width : T(0.5);
  const T m = height != 0 ? (node.Coordinates.at(1) - (this->BoxMin[1] + this->BoxMax[1]) / 2) / height : T(-0.5);
  T a = std::cos(phi), b = std::sin(phi);
  if (std::fabs(a) <= 1e-6) a = 0;
  if (std::fabs(b) <= 1e-6) b = 0;
  const T x = g * a, y = m * b;
  if (x > 0 && std::fabs(x) > std::fabs(y)) return true;
  return std::fabs(y) >= std::fabs(x) && y > 0;
}

template void GraphFem<double>::DrawSupportsStates();
template void GraphFem<double>::DrawLoadsPointsStates();
template void GraphFem<double>::DrawLoadsLinesStates();
template void GraphFem<double>::DrawLoadsAreasStates();
template void GraphFem<double>::DrawLoadsVolumesStates();
template void GraphFem<double>::DrawGravityStates();
template void GraphFem<double>::DrawLoadsNodesStates();
template void GraphFem<double>::DrawReactionsStates();
template void GraphFem<double>::DrawLoadsAreas(int, double);
template void GraphFem<double>::DrawLoadsVolumes(int, double);
template double ComputeBoundaryAngleAtNode(const talu::Fem<double>&, const Node<double>&);
template void GraphFem<double>::DrawGravity(int, double);
template void GraphFem<double>::DrawAccelerationArrows(const std::vector<double>&);
template void GraphFem<double>::DrawReactions(int, double);
template void GraphFem<double>::DrawReactionsNode(const Node<double>&, int, double);
template bool GraphFem<double>::IsReactionArrowOutward(const Node<double>&, double) const;

}  // namespace talu
