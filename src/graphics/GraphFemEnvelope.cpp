// Bar diagrams of a shown envelope: per bar line, the maximum and the minimum of each diagram over
// the envelope's member states, with the sign markers of every stretch where an envelope leaves or
// reaches zero, the two curves, and the value labels at the ends and at the interior extremes.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "elements/ElementKinds.h"
#include "elements/ElementMatrixBar.h"
#include "geometry/Line.h"
#include "geometry/Node.h"
#include "graphics/DiagramChains.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphFemDiagrams.h"
#include "graphics/GraphFemNumbering.h"
#include "model/Fem.h"
#include "results/EnvelopeForces.h"
#include "results/ResultScales.h"
#include "results/SectionStresses.h"

namespace talu {

namespace {

using namespace diagrams;

constexpr std::size_t TransitionSlots = 1000;
constexpr double MaximumLabelSteps = 100;


// The definition of the envelope shown, or null when the state shown is none the model defines.
template <class T>
const std::vector<int>* ShownEnvelope(const Fem<T>& fem) {
  const long position = static_cast<long>(fem.StateShown) - fem.LoadStateCount;
  if (fem.StateShown < 0 || position < 0 || position >= static_cast<long>(fem.EnvelopeStates.size())) return nullptr;
  return &fem.EnvelopeStates[static_cast<std::size_t>(position)];
}

// Whether every element of the line is a bar with end forces for every member state: a member
// without results draws nothing rather than reading past the results.
template <class T>
bool MembersHaveResults(const std::vector<int>& envelope, const Line<T>& line) {
  if (line.Elements.empty()) return false;
  for (const Element<T>* element : line.Elements) {
    if (dynamic_cast<const ElementMatrixBar<T>*>(element) == nullptr) return false;
    for (std::size_t m = 1; m < envelope.size(); ++m) {
      const int state = envelope[m];
      if (state < 0 || static_cast<std::size_t>(state) >= element->NodeStresses.size() ||
          element->NodeStresses[static_cast<std::size_t>(state)].size() < 2)
        return false;
    }
  }
  return true;
}

template <class T>
T BarLength(const Element<T>& element) {
  return dynamic_cast<const ElementMatrixBar<T>&>(element).Length;
}


// An outline's element ends at a joint of its own (rather than being continued by the next
// element) under a point load of state 0 or where a third bar meets: the states of an envelope
// are none of a combination's.
template <class T>
bool EndsAtJoint(const Line<T>& line, const Element<T>& element) {
  for (std::size_t k = 0; k < 2 && k < element.Nodes.size(); ++k)
    if (element.Nodes[k]->Elements.size() > 2) return true;
  const T total = line.ComputeLength(1.0);
  const Node<T>* end = element.Nodes.size() > 1 ? element.Nodes[1] : nullptr;
  if (!(total > 0) || end == nullptr) return false;
  for (const auto* loads : {&line.PointLoadsGlobal, &line.PointLoadsLocal}) {
    if (loads->empty()) continue;
    for (const std::vector<T>& slot : loads->front())
      if (!slot.empty() && line.FindNodeAt(2 * slot.back() / total - 1) == end) return true;
  }
  return false;
}

// The forces of the member state that gives the envelope's extreme of one component at a place,
// that state (0 when no member passes zero) and the place's arc length.
template <class T>
struct EnvelopeExtreme {
  int state = 0;
  T position = 0;
  std::vector<T> forces = std::vector<T>(3, T(0));
};

template <class T>
class LineEnvelope {
 public:
  LineEnvelope(const Fem<T>& fem, const Line<T>& line) : fem_(fem), line_(line) {}

  EnvelopeExtreme<T> At(int component, bool maximum, std::size_t element, T abscissa) const {
    EnvelopeExtreme<T> extreme;
    ComputeInternalForcesAlongLine(fem_, fem_.StateShown, component, line_, static_cast<int>(element), abscissa,
                                   maximum, extreme.state, extreme.position, extreme.forces);
    return extreme;
  }
  // Beyond the last element's end (a curved line's chords fall short of it) the end's forces.
  EnvelopeExtreme<T> AtArcLength(int component, bool maximum, T s) const {
    EnvelopeExtreme<T> extreme;
    extreme.position = s;
    ComputeInternalForcesAlongLine(fem_, fem_.StateShown, component, line_, -1, T(0), maximum, extreme.state,
                                   extreme.position, extreme.forces);
    return extreme;
  }
  EnvelopeExtreme<T> AtStart(int component, bool maximum) const { return At(component, maximum, 0, T(0)); }
  EnvelopeExtreme<T> AtEnd(int component, bool maximum) const {
    return At(component, maximum, line_.Elements.size() - 1, BarLength(*line_.Elements.back()));
  }

 private:
  const Fem<T>& fem_;
  const Line<T>& line_;
};

// Arc lengths of the markers of an envelope whose zero transitions are z: in the middle of each
// inner stretch; in the end stretches a third of the way from the line's end where the envelope
// is not zero there, in their middle where it is.
template <class T>
std::vector<T> StretchMarkerPositions(const std::vector<T>& z, bool startNonZero, bool endNonZero, T length) {
  if (z.empty()) {
    if (startNonZero != endNonZero) return {startNonZero ? length / 3 : 2 * length / 3};
    return {length / 2};
  }
  std::vector<T> x{startNonZero ? z.front() / 3 : z.front() / 2};
  for (std::size_t j = 1; j < z.size(); ++j) x.push_back((z[j - 1] + z[j]) / 2);
  x.push_back(endNonZero ? (z.back() + 2 * length) / 3 : (z.back() + length) / 2);
  return x;
}

// The view's geometry of a place on the line: the point, and the normal's angle and direction.
template <class T>
struct LinePlace {
  std::vector<T> point;
  T angle, dx, dy;
  LinePlace(const Line<T>& line, int dimension, T t) : point(static_cast<std::size_t>(dimension), T(0)) {
    line.ComputePosition(t, point);
    angle = line.ComputeTangentAngle(t);
    dx = std::cos(angle);
    dy = std::sin(angle);
  }
};

template <class T>
void DrawEnvelopeMarkers(GraphFem<T>& view, const Line<T>& line) {
  const Fem<T>& fem = *view.Fem;
  const ZeroRules<T> zero(fem);
  const LineEnvelope<T> envelope(fem, line);
  const T length = line.ComputeLength(1.0);
  const T size = view.ViewSize();
  const int dimension = fem.GetDimension();
  const int components = std::clamp(line.Elements.front()->ResultCount, 0, 3);
  const std::size_t last = line.Elements.size() - 1;
  // Per component, the arc lengths where the maximum [0] and the minimum [1] envelope leave or
  // reach zero.
  std::vector<std::array<std::vector<T>, 2>> transitions(static_cast<std::size_t>(components));
  for (int k = 0; k < components; ++k) {
    auto& lists = transitions[static_cast<std::size_t>(k)];
    for (auto& list : lists) list.reserve(TransitionSlots);
    std::array<bool, 2> wasZero{false, false};
    for (std::size_t e = 0; e <= last; ++e) {
      const T barLength = BarLength(*line.Elements[e]);
      const int steps = SampleSteps(line, barLength, size, MaximumOutlineSteps, false);
      for (int i = 0; i <= steps; ++i) {
        const T u = i * barLength / steps;
        for (std::size_t side = 0; side < 2; ++side) {
          const EnvelopeExtreme<T> extreme = envelope.At(k, side == 0, e, u);
          const T x = extreme.position, fraction = x / length;
          const bool isZero = zero.Force(extreme.forces[static_cast<std::size_t>(k)]) == 0;
          std::vector<T>& list = lists[side];
          const bool lineEnd = (e == 0 && i == 0) || (e == last && i == steps);
          if (isZero != wasZero[side] && fraction > 0.01 && fraction < 0.99 && !lineEnd &&
              (list.empty() || x > list.back() + 0.05 * length) && list.size() < TransitionSlots)
            list.push_back(x);
          wasZero[side] = isZero;
        }
      }
    }
  }
  const T s = line.NormalLeft ? T(1) : T(-1);
  // The markers' arc lengths of one envelope of component c, with whether it is zero at the ends.
  const auto markerPositions = [&](int c, std::size_t side) {
    const bool maximum = side == 0;
    const std::size_t k = static_cast<std::size_t>(c);
    const bool start = zero.Force(envelope.AtStart(c, maximum).forces[k]) != 0;
    const bool end = zero.Force(envelope.AtEnd(c, maximum).forces[k]) != 0;
    return StretchMarkerPositions(transitions[k][side], start, end, length);
  };
  if ((view.Flags & ForceFlags) != 0)
    for (int k = 0; k < components; ++k) {
      if (!IsDrawnOn(k, line, view.Flags, view.DiagramScales)) continue;
      const std::size_t kk = static_cast<std::size_t>(k);
      view.Color(KindColours[k][0], KindColours[k][1], KindColours[k][2]);
      for (std::size_t side = 0; side < 2; ++side)
        for (T x : markerPositions(k, side)) {
          const T v = zero.Force(envelope.AtArcLength(k, side == 0, x).forces[kk]);
          if (v == 0) continue;
          const LinePlace<T> place(line, dimension, 2 * x / length - 1);
          const T reach = (k == 2 ? -0.5 : 0.5) * s * view.DiagramScales[kk] * v;
          view.DrawDiagramMarker(k, place.point[0] + reach * place.dx, place.point[1] + reach * place.dy, place.angle,
                                 k == 2 ? s * v : v);
        }
    }
  if (components > 0 && IsDrawnOn(3, line, view.Flags, view.DiagramScales)) {
    view.Color(KindColours[3][0], KindColours[3][1], KindColours[3][2]);
    const int reference = IsFrame(line.ElementKind) ? std::min(2, components - 1) : 0;
    for (std::size_t side = 0; side < 2; ++side)
      for (T x : markerPositions(reference, side)) {
        const std::vector<T> f = envelope.AtArcLength(reference, side == 0, x).forces;
        const T sigma = zero.Stress(ComputeSectionStressMaximum(fem, line, x, f[0], f[1], f[2]));
        if (sigma == 0) continue;
        const LinePlace<T> place(line, dimension, 2 * x / length - 1);
        // Both envelopes' stresses are positive: the minimum's markers go to the other side.
        const T reach = (side == 0 ? 0.5 : -0.5) * s * view.DiagramScales[3] * sigma;
        view.DrawDiagramMarker(line.NormalLeft ? 3 : -3, place.point[0] + reach * place.dx,
                               place.point[1] + reach * place.dy, place.angle, sigma);
      }
  }
}

template <class T>
void DrawEnvelopeOutlines(GraphFem<T>& view, std::size_t index) {
  const Line<T>& line = *view.Fem->Lines[index];
  const int lineIndex = static_cast<int>(index);
  const int elements = static_cast<int>(line.Elements.size());
  for (int k = 0; k < 4; ++k) {
    if (!IsDrawnOn(k, line, view.Flags, view.DiagramScales)) continue;
    view.Color(KindColours[k][0], KindColours[k][1], KindColours[k][2]);
    // The maximum curve from the minimum's start, and the minimum curve to the maximum's end:
    // the two envelopes joined at both ends of the line.
    view.Begin(GL_LINE_STRIP);
    view.SampleEnvelopeElement(lineIndex, 0, k, false, -1);
    for (int e = 0; e < elements; ++e) view.SampleEnvelopeElement(lineIndex, e, k, true, 0);
    view.End();
    view.Begin(GL_LINE_STRIP);
    for (int e = 0; e < elements; ++e) view.SampleEnvelopeElement(lineIndex, e, k, false, 0);
    view.SampleEnvelopeElement(lineIndex, elements - 1, k, true, 1);
    view.End();
  }
}

// The interior sample of one envelope whose score is the largest (or the smallest); a later
// sample within 0.01 of the best so far is taken only within 1 % of the line's end.
template <class T>
struct InteriorBest {
  T value;
  int state = -1;
  T at = 0;  // natural coordinate
  std::vector<T> forces = std::vector<T>(3, T(0));
};

template <class T, class Score>
InteriorBest<T> SearchInterior(const LineEnvelope<T>& envelope, const Line<T>& line, int component, bool maximum,
                               bool largest, T size, Score score) {
  const T half = std::numeric_limits<T>::max() / 2;
  InteriorBest<T> best{largest ? -half : half};
  const T length = line.ComputeLength(1.0);
  for (std::size_t e = 0; e < line.Elements.size(); ++e) {
    const T barLength = BarLength(*line.Elements[e]);
    const int steps = SampleSteps(line, barLength, size, MaximumLabelSteps, true);
    for (int i = 0; i <= steps; ++i) {
      const EnvelopeExtreme<T> extreme = envelope.At(component, maximum, e, i * barLength / steps);
      const T v = score(extreme), x = extreme.position;
      const bool better = largest ? v > best.value : v < best.value;
      if (better || (std::fabs(v - best.value) < 0.01 && std::fabs(x / length - 1) < 0.01))
        best = {v, extreme.state, 2 * x / length - 1, extreme.forces};
    }
  }
  return best;
}

template <class T>
void DrawEnvelopeLabels(GraphFem<T>& view, const Line<T>& line) {
  const Fem<T>& fem = *view.Fem;
  const ZeroRules<T> zero(fem);
  const LineEnvelope<T> envelope(fem, line);
  const T length = line.ComputeLength(1.0);
  const T size = view.ViewSize();
  const int dimension = fem.GetDimension();
  const bool rigid = IsFrame(line.ElementKind);
  const int components = std::clamp(line.Elements.front()->ResultCount, 0, 3);
  const T s = line.NormalLeft ? T(1) : T(-1);
  struct Places {
    std::vector<T> values, at;
    void Add(T value, T t) {
      values.push_back(value);
      at.push_back(t);
    }
  };
  const auto drawGroup = [&](int kind, const Places& places) {
    view.PushMatrix();
    SelectLabelFont(view);
    view.Color(KindColours[kind][0], KindColours[kind][1], KindColours[kind][2]);
    for (std::size_t i = 0; i < places.values.size(); ++i) {
      const T v = places.values[i];
      const LinePlace<T> place(line, dimension, places.at[i]);
      const T h = (kind == 2 ? -1 : 1) * s * view.DiagramScales[static_cast<std::size_t>(kind)] * v;
      const LabelShift<T> shift = PlaceLabelByAngle(h < 0 ? place.angle + std::numbers::pi_v<T> : place.angle);
      view.DrawLabel(DiagramValueText(static_cast<double>(v), fem.LongFormat), place.point[0] + h * place.dx,
                     place.point[1] + h * place.dy, 0, shift.PerCharacter, shift.Across, shift.Up,
                     LabelRoom::WhereFree);
    }
    view.Flush();
    ReleaseLabelFont(view);
    view.PopMatrix();
  };

  for (int k = 0; k < components; ++k) {
    const std::size_t kk = static_cast<std::size_t>(k);
    if ((view.Flags & KindFlags[k]) == 0 || !(view.DiagramScales[kk] > 0)) continue;
    Places places;
    const auto add = [&](int state, T value, T t) {
      if (state > 0 && zero.Force(value) != 0) places.Add(value, t);
    };
    if (!rigid) {
      for (bool maximum : {true, false}) {
        const EnvelopeExtreme<T> e = envelope.AtStart(0, maximum);
        add(e.state, e.forces[0], 0);
      }
    } else {
      for (bool atEnd : {false, true})
        for (bool maximum : {true, false}) {
          const EnvelopeExtreme<T> e = atEnd ? envelope.AtEnd(k, maximum) : envelope.AtStart(k, maximum);
          add(e.state, e.forces[kk], atEnd ? 1 : -1);
        }
      const auto force = [kk](const EnvelopeExtreme<T>& e) { return e.forces[kk]; };
      const InteriorBest<T> high = SearchInterior(envelope, line, k, true, true, size, force);
      const InteriorBest<T> low = SearchInterior(envelope, line, k, false, false, size, force);
      add(high.state, high.value, high.at);
      add(low.state, low.value, low.at);
    }
    drawGroup(k, places);
  }

  if ((view.Flags & GraphFlags::VonMises) == 0 || !(view.DiagramScales[3] > 0) || components == 0) return;
  const auto sigmaAt = [&](T x, const std::vector<T>& f) {
    return zero.Stress(ComputeSectionStressMaximum(fem, line, x, f[0], f[1], f[2]));
  };
  const auto sigma = [&](const EnvelopeExtreme<T>& e) { return sigmaAt(e.position, e.forces); };
  Places places;
  // A minimum's stress is entered negated, so that its label falls on the minimum's side.
  const auto add = [&](const EnvelopeExtreme<T>& e, bool maximum, T t) {
    const T value = sigma(e);
    if (e.state > 0 && value != 0) places.Add(maximum ? value : -value, t);
  };
  if (!rigid) {
    for (bool maximum : {true, false}) add(envelope.AtStart(0, maximum), maximum, 0);
  } else {
    for (bool atEnd : {false, true})
      for (bool maximum : {true, false})
        add(atEnd ? envelope.AtEnd(2, maximum) : envelope.AtStart(2, maximum), maximum, atEnd ? 1 : -1);
    const InteriorBest<T> high = SearchInterior(envelope, line, 2, true, true, size, sigma);
    const InteriorBest<T> low = SearchInterior(envelope, line, 2, false, true, size, sigma);
    for (const InteriorBest<T>* best : {&high, &low}) {
      if (best->state <= 0) continue;
      const T value = sigmaAt((best->at + 1) / 2 * length, best->forces);
      if (value != 0) places.Add(best == &high ? value : -value, best->at);
    }
  }
  drawGroup(3, places);
}

}  // namespace

template <class T>
void GraphFem<T>::SampleEnvelopeElement(int lineIndex, int elementIndex, int component, bool maximum, int range) {
  if (Fem == nullptr) return;
  const std::vector<int>* definition = ShownEnvelope(*Fem);
  const Line<T>& line = *Fem->Lines.at(static_cast<std::size_t>(lineIndex));
  const Element<T>* element = line.Elements.at(static_cast<std::size_t>(elementIndex));
  if (definition == nullptr || element->ResultCount == 0 || !MembersHaveResults(*definition, line)) return;
  const auto& bar = dynamic_cast<const ElementMatrixBar<T>&>(*element);
  const ZeroRules<T> zero(*Fem);
  const LineEnvelope<T> envelope(*Fem, line);
  const T length = bar.Length;
  const int steps = SampleSteps(line, length, this->ViewSize(), MaximumOutlineSteps, false);
  const bool last = static_cast<std::size_t>(elementIndex) + 1 == line.Elements.size();
  const bool endSample = last || EndsAtJoint(line, bar);
  const int first = range == 0 || range == -1 ? 0 : steps;
  const int final = range == -1 ? 0 : steps;
  // The von Mises stress follows the extreme of the moment (of the axial force on a pin-jointed line).
  const int searched = IsLinkBar(line.ElementKind) ? 0 : std::min(component, 2);
  const bool spatial = Fem->GetDimension() == 3;
  const std::vector<T>& a = bar.NodeAt(0).Coordinates;
  const std::vector<T>& b = bar.NodeAt(1).Coordinates;
  const T nx = -bar.Axes.at(0).at(1), ny = bar.Axes.at(0).at(0);
  for (int i = first; i <= final; ++i) {
    if (i == steps && !endSample) break;
    const T u = i * length / steps;
    const T r = length > 0 ? u / length : T(0);
    const T px = (1 - r) * a.at(0) + r * b.at(0), py = (1 - r) * a.at(1) + r * b.at(1);
    const T pz = spatial ? (1 - r) * a.at(2) + r * b.at(2) : T(0);
    const EnvelopeExtreme<T> extreme = envelope.At(searched, maximum, static_cast<std::size_t>(elementIndex), u);
    const std::vector<T>& f = extreme.forces;
    T offset;
    if (component == 3) {
      const T sigma = zero.Stress(ComputeSectionStressMaximum(*Fem, line, extreme.position, f[0], f[1], f[2]));
      offset = DiagramScales[3] * (maximum ? sigma : -sigma);
    } else if (component == 2) {
      offset = -DiagramScales[2] * f[2];
    } else {
      offset = DiagramScales[static_cast<std::size_t>(component)] * f[static_cast<std::size_t>(component)];
    }
    this->Vertex(px + offset * nx, py + offset * ny, pz);
  }
}

template <class T>
void GraphFem<T>::DrawEnvelopeDiagrams() {
  const std::vector<int>* definition = ShownEnvelope(*Fem);
  if (definition == nullptr) return;
  std::vector<std::size_t> drawn;
  for (std::size_t index = 0; index < Fem->Lines.size(); ++index) {
    const Line<T>& line = *Fem->Lines[index];
    if (IsBarLineInSelection(*Fem, line) && line.ComputeLength(1.0) > 0 && MembersHaveResults(*definition, line))
      drawn.push_back(index);
  }
  for (std::size_t index : drawn) DrawEnvelopeMarkers(*this, *Fem->Lines[index]);
  for (std::size_t index : drawn) DrawEnvelopeOutlines(*this, index);
  if ((NumberingSelector & DiagramLabelBits) != 0)
    for (std::size_t index : drawn) DrawEnvelopeLabels(*this, *Fem->Lines[index]);
}

template void GraphFem<double>::SampleEnvelopeElement(int, int, int, bool, int);
template void GraphFem<double>::DrawEnvelopeDiagrams();

}  // namespace talu
