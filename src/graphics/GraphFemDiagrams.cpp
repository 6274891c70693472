// Bar diagrams of axial force, shear force, bending moment and von Mises stress along the bar
// lines: their scales, the sign marker of every stretch, the outlines and the value labels.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/NumberFormat.h"
#include "elements/ElementKinds.h"
#include "elements/ElementMatrixBar.h"
#include "elements/MaterialCatalogue.h"
#include "elements/PropertySet.h"
#include "geometry/Line.h"
#include "geometry/Node.h"
#include "geometry/Point.h"
#include "graphics/DiagramChains.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphFemDiagrams.h"
#include "graphics/GraphFemNumbering.h"
#include "graphics/GraphFemSymbols.h"
#include "model/Fem.h"
#include "results/IntermediatePoints.h"
#include "results/ResultQueries.h"
#include "results/ResultScales.h"
#include "results/ResultsAlongBars.h"
#include "results/SectionStresses.h"

namespace talu {

namespace {

using namespace diagrams;

// Slots of the sign-change and extreme searches that the markers and the scales ask for.
constexpr std::size_t SearchSlots = 1000;
// Candidates of one bar's own extreme search.
constexpr std::size_t BarPeakSlots = 10;
// A diagram pass runs when one or more of these bits is set; DrawsDiagrams tests the whole mask at
// once, so a diagram kind whose flag is not in it would not start the pass by itself.
constexpr int DiagramFlags = GraphFlags::Axil | GraphFlags::Shear | GraphFlags::Torsor | GraphFlags::Bend |
                             GraphFlags::VonMises;

// The forces at arc length s of the line in the state: three slots, a pin-jointed bar fills the
// first only.
template <class T>
std::vector<T> ForcesAt(const BarChain<T>& chain, int state, T s) {
  // Locate turns the arc length along the line into a bar and the distance within that bar, and
  // the forces are read at this local distance. The second resize restores three entries whatever
  // size the call leaves, so callers can index 0 to 2 without a check.
  T abscissa;
  ElementMatrixBar<T>& bar = chain.Locate(s, abscissa);
  std::vector<T> forces(3, 0);
  bar.ComputeForcesAt(state, abscissa, forces);
  forces.resize(3, 0);
  return forces;
}

// The value is returned with the sign it is stored with at the element's end (0 first, 1 second),
// not as a section force: PlanDiagramLabels turns the signs itself. A state, end or component that
// is not stored throws std::out_of_range.
template <class T>
T EndForce(const Element<T>& element, int state, int end, int component) {
  return element.NodeStresses.at(static_cast<std::size_t>(state)).at(static_cast<std::size_t>(end))
      .at(static_cast<std::size_t>(component));
}

// Arc lengths of the component's sign changes, in order, up to the first empty slot, into changes.
template <class T>
void SignChanges(const Line<T>& line, int state, int component, LineSearchSlots<T>& slots, std::vector<T>& changes) {
  // A null element marks the end of what the search found, so positions behind it are not read.
  // The result vector is cleared first because DrawDiagramMarkers passes the same vectors again
  // for the next line.
  slots.Fit(line, SearchSlots);
  FindDiagramZeros(line, state, component, slots.Values, slots.Positions, slots.Elements);
  changes.clear();
  for (std::size_t i = 0; i < slots.Elements.size() && slots.Elements[i] != nullptr; ++i)
    changes.push_back(slots.Positions[i]);
}

// The marker's arc length in stretch j of the sign changes z: in the middle of a stretch that
// bulges, a third of the way from the non-zero end of one that runs down to zero at one end.
template <class T>
T StretchMarkerPosition(const BarChain<T>& chain, const Line<T>& line, int state, int c, const std::vector<T>& z,
                        std::size_t j, T length, const ZeroRules<T>& zero) {
  const auto value = [&](T s) { return ForcesAt(chain, state, s)[static_cast<std::size_t>(c)]; };
  // Magnitudes are compared with the zero tolerance, so a value below the end's by mere rounding
  // does not count as smaller. A constant diagram therefore passes as bulging and gets its marker
  // in the middle.
  const auto smaller = [&](T inner, T end) { return zero.Force(std::fabs(inner) - std::fabs(end)) < 0; };
  const std::size_t m = z.size();
  if (m == 0) {
    // Without a sign change the whole line is one stretch, and its end values come from the stored
    // end forces. If the values at 0.4 and 0.6 of the length are no smaller than both ends, the
    // middle is taken.
    const T e0 = std::fabs(EndForce(*line.Elements.front(), state, 0, c));
    const T e1 = std::fabs(EndForce(*line.Elements.back(), state, 1, c));
    const T i4 = value(0.4 * length), i6 = value(0.6 * length);
    if (!smaller(i4, e0) && !smaller(i4, e1) && !smaller(i6, e0) && !smaller(i6, e1)) return 0.5 * length;
    // With one end above the tolerance the sum e0 + e1 below is positive, so this return also
    // keeps the division from meeting zero.
    if (zero.Force(e0) == 0 && zero.Force(e1) == 0) return 0.5 * length;
    // This is the centroid of a trapezoid with the end ordinates e0 and e1. For e0 = 0 and e1 = 30
    // it gives 60 / 90, two thirds of the length; for 10 and 20 it gives 50 / 90, a little past
    // the middle.
    return length * (2 * e1 + e0) / (3 * (e0 + e1));
  }
  // With m sign changes there are m + 1 stretches: the first begins at the line's start, the last
  // ends at its end, and the others lie between two neighbouring changes.
  const T a = j == 0 ? T(0) : z[j - 1];
  const T b = j == m ? length : z[j];
  const bool inner = j > 0 && j < m;
  T b0, b1;
  if (inner) {
    // The ends are read just inside the stretch, because a sign change may be a jump as well as a
    // crossing. Next to a jump the value stays clearly non-zero, next to a crossing it counts as
    // zero, and the choice of the marker's place below depends on that difference.
    b0 = value(1.000000000001 * a);
    b1 = value(0.999999999999 * b);
  } else {
    // The first stretch starts at 0, where multiplying by a factor near 1 would not move the place
    // at all, so the small step is added as a share of a length instead.
    b0 = value(j == 0 ? 1e-12 * b : a + 1e-12 * length);
    b1 = value(0.999999999999 * b);
    const T i4 = value(a + 0.4 * (b - a)), i6 = value(a + 0.6 * (b - a));
    if (!smaller(i4, b0) && !smaller(i4, b1) && !smaller(i6, b0) && !smaller(i6, b1)) return (a + b) / 2;
  }
  const bool zero0 = zero.Force(b0) == 0, zero1 = zero.Force(b1) == 0;
  // For a stretch from 3 to 9 that is zero at 3 only, the marker goes to (3 + 18) / 3 = 7, two
  // units from the non-zero end. When both ends count as zero, or neither does, the middle is
  // used.
  if (zero0 && !zero1) return (a + 2 * b) / 3;
  if (zero1 && !zero0) return (2 * a + b) / 3;
  return (a + b) / 2;
}


// Whether a point load of state 0 or of the state shown (the members of a shown combination)
// acts at the element's end node.
template <class T>
bool HasPointLoadAtElementEnd(const Fem<T>& fem, const Line<T>& line, const Element<T>& element, int shown) {
  // State 0 is looked at whatever state is shown. If the shown number is that of a combination but
  // no entry carries it, state 0 remains the only one searched.
  std::vector<int> states{0};
  // The combinations are numbered after the single load states: with a count of 6 and two
  // combinations, states 0 to 3 are single ones. A combination's first entry is its own number and
  // the rest are its members, hence the copy from the second entry on.
  const int primaries = fem.LoadStateCount - static_cast<int>(fem.CombinationStates.size());
  if (shown < primaries) {
    states.push_back(shown);
  } else {
    for (const std::vector<int>& combination : fem.CombinationStates)
      if (!combination.empty() && combination.front() == shown) {
        states.insert(states.end(), combination.begin() + 1, combination.end());
        break;
      }
  }
  const T total = line.ComputeLength(1.0);
  const Node<T>* end = element.Nodes.size() > 1 ? element.Nodes[1] : nullptr;
  for (int state : states) {
    if (state < 0) continue;
    for (const auto* loads : {&line.PointLoadsGlobal, &line.PointLoadsLocal}) {
      if (static_cast<std::size_t>(state) >= loads->size()) continue;
      // The last entry of a load slot is its distance along the line, converted to the natural
      // coordinate from -1 to 1: a load at 1.5 on a line of length 6 is looked up at -0.5. Empty
      // slots hold no load and are passed over.
      for (const std::vector<T>& slot : (*loads)[static_cast<std::size_t>(state)])
        if (!slot.empty() && line.FindNodeAt(2 * slot.back() / total - 1) == end) return true;
    }
  }
  return false;
}

// Two elements meet at an ordinary node within a line, so a third means that another member joins
// there and the forces may jump. Either end node of the element is enough for a yes.
template <class T>
bool IsElementAtBranchNode(const Element<T>& element) {
  for (std::size_t k = 0; k < 2 && k < element.Nodes.size(); ++k)
    if (element.Nodes[k]->Elements.size() > 2) return true;
  return false;
}

// The signed value that the diagram of component (0 axial, 1 shear, 2 moment, 3 stress) sets off
// from a bar at the section arcLength along the line, of the forces there: the moment with its
// sign turned, as its diagram is drawn.
template <class T>
T DiagramValue(const Fem<T>& fem, const Line<T>& line, const ZeroRules<T>& zero, int component, T arcLength,
               const std::vector<T>& forces) {
  // The stress needs all three forces and the place along the line, while the other components are
  // picked from the forces directly. The vector must have three entries even for a pin-jointed
  // bar, which is why the callers resize it.
  if (component == 3)
    return zero.Stress(ComputeSectionStressMaximum(fem, line, arcLength, forces[0], forces[1], forces[2]));
  if (component == 2) return -forces[2];
  return forces[static_cast<std::size_t>(component)];
}

}  // namespace

// The stress is evaluated at one width fraction of the section and at two heights. The fraction
// stays 0.5 for names that begin with R or C, for an unnamed section and for a name that the
// catalogue does not hold.
template <class T>
T ComputeSectionStressMaximum(const talu::Fem<T>&, const Line<T>& line, T arcLength, T axial, T shear, T bending) {
  T width = 0.5;
  const std::string name =
      line.PropertySets.empty() || line.PropertySets.front() == nullptr ? "" : line.PropertySets.front()->Name;
  if (!name.empty() && name[0] != 'R' && name[0] != 'C') {
    const auto& names = CatalogSectionNames();
    const auto row = std::find(names.begin(), names.end(), name);
    if (row != names.end()) {
      const auto& d = CatalogSectionDimensions().at(static_cast<std::size_t>(row - names.begin()));
      // The small addition puts the place just past the computed fraction rather than on it. With
      // d[1] = 100 and d[2] = 6, a U section gives 0.060001 and the other catalogue shapes give
      // 0.03 + 0.5 + 0.000001 = 0.530001.
      width = name[0] == 'U' ? d.at(2) / d.at(1) + 1e-6 : 0.5 * d.at(2) / d.at(1) + 0.5 + 1e-6;
    }
  }
  T stress = 0;
  // Heights 0 and 1 are the only ones evaluated, so the result is the larger equivalent stress of
  // these two places, and it is never below zero because the search starts there.
  for (T height : {T(0), T(1)})
    stress = std::max(stress, ComputeSectionStresses(line, arcLength, axial, shear, bending, height, width).Equivalent);
  return stress;
}

// The scales turn a force, moment or stress into a length on the drawing, from the largest values
// over the shown states and all bar lines, selected or not. They depend on the current view size,
// so they must be computed again after the view changes. A model without bars leaves the earlier
// scales in place.
template <class T>
void GraphFem<T>::ComputeDiagramScales() {
  if (Fem == nullptr || Fem->Nodes.empty()) return;
  const bool bars = Fem->HasLinkBars() || std::any_of(Fem->Lines.begin(), Fem->Lines.end(), [](const auto& line) {
                      return IsFrame(line->ElementKind);
                    });
  if (!bars) return;
  const ZeroRules<T> zero(*Fem);
  std::array<T, 4> m{0, 0, 0, 0};
  LineSearchSlots<T> slots;
  for (int state : ShownStates()) {
    for (const auto& owned : Fem->Lines) {
      const Line<T>& line = *owned;
      if (!IsBar(line.ElementKind) || line.Elements.empty()) continue;
      // Components beyond the moment (three-dimensional bars) have no diagram.
      const int components = std::min(line.Elements.front()->ResultCount, 3);
      slots.Fit(line, SearchSlots);
      for (int j = 0; j < components; ++j) {
        FindDiagramExtremes(line, state, j, slots.Values, slots.Positions, slots.Elements);
        // The comparison is by magnitude but the signed value is stored, so the sign has to be
        // dropped again before a scale is formed from it.
        if (std::fabs(slots.Values[0]) > std::fabs(m[static_cast<std::size_t>(j)]))
          m[static_cast<std::size_t>(j)] = slots.Values[0];
      }
      if (components < 1) continue;
      const BarChain<T> chain(line);
      // After the loop the slots still hold the search of the last component: the moment for a
      // frame bar, the axial force for a pin-jointed one. The stress is taken at the place in the
      // first slot of that search, so the order of the components matters here.
      const T p = slots.Positions[0];
      const std::vector<T> f = ForcesAt(chain, state, p);
      const T sigma = zero.Stress(components == 1 ? ComputeSectionStressMaximum(*Fem, line, p, f[0], T(0), T(0))
                                                  : ComputeSectionStressMaximum(*Fem, line, p, f[0], f[1], f[2]));
      m[3] = std::max(m[3], sigma);
    }
  }
  for (T& value : m) value = zero.Force(value);
  const T r = this->ViewSize();
  const T f = DiagramFactor;
  // Axial and shear force share one scale, so their ordinates can be compared by eye. With a view
  // size of 10, a factor of 1 and a largest force of 50 the scale is 0.13 * 10 / 50 = 0.026, and
  // that force is drawn 1.3 long.
  const T force = std::max(std::fabs(m[0]), std::fabs(m[1]));
  // A maximum that counts as zero gives the scale 0 (the kind is not drawn), never a division.
  DiagramScales[0] = DiagramScales[1] = force > 0 ? f * 0.13 * r / force : T(0);
  DiagramScales[2] = m[2] != 0 ? f * 0.15 * r / std::fabs(m[2]) : T(0);
  DiagramScales[3] = m[3] > 0 ? f * 0.17 * r / m[3] : T(0);
}

// Draws a small box at the given place with arrows or arcs around it that tell the sign of the
// value. A value that counts as zero draws nothing. The caller sets the colour and supplies the
// angle of the normal, which becomes the x direction of the marker's own frame.
template <class T>
void GraphFem<T>::DrawDiagramMarker(int kind, T x, T y, T angle, T value) {
  if (Fem == nullptr || ZeroRules<T>(*Fem).Force(value) == 0) return;
  const std::size_t lines = Fem->Lines.size();
  const T k = lines <= 4 ? 0.025 : lines <= 9 ? 0.024 : lines <= 14 ? 0.023 : lines <= 19 ? 0.022 : lines <= 24 ? 0.021 : 0.02;
  const T s = k * this->ViewSize();
  const T h = (kind == 3 ? 0.8 : 0.6) * s;
  constexpr T epsilon = 2.220446049250313e-16;
  const T g = value > epsilon ? T(1) : value < -epsilon ? T(-1) : T(0);
  // A marker wholly off the panel, or where the same marker already stands, adds nothing to the
  // picture: the markers of bars shorter than a pixel would each cost the driver the same strokes.
  if (const T pixel = this->PixelSize(); pixel > 0) {
    const std::array<T, 2> at = PanelPoint(x, y, 0);
    // The margin is three marker sizes in pixels, so that a marker whose centre lies off the panel
    // is still drawn while its strokes may reach into it.
    const T reach = 3 * s / pixel;
    if (at[0] < -reach || at[0] > this->PanelWidth + reach || at[1] < -reach || at[1] > this->PanelHeight + reach)
      return;
    // Kind and sign are packed into one key: kind 0 uses -1 to 1, kind 1 uses 2 to 4, and kind -3
    // uses -10 to -8. Markers of different kind or sign at the same place thus stay apart and are
    // both drawn.
    if (!DiagramMarks.Fresh(3 * kind + static_cast<int>(g), at[0], at[1], angle * 180 / std::numbers::pi)) return;
  }
  // Arrows and moment arcs with a head twice the standard size, in the marker's frame.
  constexpr T head = 2;
  const auto arrow = [this](T ax, T ay, T length, T direction) { this->DrawArrow(ax, ay, 0, length, 0, direction, head); };
  const auto arc = [this](T radius, T from, T to) { this->DrawArrowArc(0, 0, 0, radius, 0, from, to, head); };
  const T up = std::numbers::pi / 2;
  const auto axialPair = [&] {
    arrow(0, s / 2, g * s, up);
    arrow(0, -1.5 * s, -g * s, up);
  };
  // The early returns above all come before this push, so the matrix stack stays balanced. From
  // here on the strokes are given around the origin and the translation and rotation put them in
  // place.
  this->PushMatrix();
  this->Translate(x, y, 0);
  this->Rotate(angle * 180 / std::numbers::pi, 0, 0, 1);
  this->Begin(GL_LINE_LOOP);
  this->Vertex(-s / 2, -h / 2, 0);
  this->Vertex(s / 2, -h / 2, 0);
  this->Vertex(s / 2, h / 2, 0);
  this->Vertex(-s / 2, h / 2, 0);
  this->End();
  if (kind == 0) {
    axialPair();
  } else if (kind == 1) {
    // The two arrows lie on opposite sides of the box with opposite signed lengths, and the sign g
    // reverses them both.
    arrow(-s / 2, 0.8 * s, g * s, 0);
    arrow(-s / 2, -0.8 * s, -g * s, 0);
  } else if (kind == 3 || kind == -3) {
    // The glyph of the von Mises marker, upright or turned with the line's normal.
    const T w = kind == 3 ? T(1) : T(-1);
    this->Begin(GL_LINE_STRIP);
    this->Vertex(-s / 4, -w * h / 4, 0);
    this->Vertex(-s / 4, w * h / 4, 0);
    this->Vertex(s / 4, w * h / 4, 0);
    this->Vertex(s / 4, -w * h / 4, 0);
    this->End();
    this->Begin(GL_LINES);
    this->Vertex(0, w * h / 4, 0);
    this->Vertex(0, -w * h / 8, 0);
    this->End();
    axialPair();
  } else {
    const T pi = std::numbers::pi;
    // The two arcs span a quarter turn each, above and below the box, and carry opposite signs; a
    // change of the moment's sign exchanges them.
    arc(-g * 0.8 * s, pi / 4, 3 * pi / 4);
    arc(g * 0.8 * s, 5 * pi / 4, 7 * pi / 4);
  }
  this->PopMatrix();
}

// Emits the outline vertices of one element and nothing else, so it must be called between Begin
// and End, as DrawDiagramOutlines does, with the elements in order so that the strip joins them.
template <class T>
void GraphFem<T>::SampleDiagramElement(int lineIndex, int elementIndex, int component) {
  if (Fem == nullptr) return;
  const Line<T>& line = *Fem->Lines.at(static_cast<std::size_t>(lineIndex));
  Element<T>* element = line.Elements.at(static_cast<std::size_t>(elementIndex));
  // An element without results is left out before the cast, which would throw std::bad_cast for an
  // element that is not a bar.
  if (element->ResultCount == 0) return;
  auto& bar = dynamic_cast<ElementMatrixBar<T>&>(*element);
  const int state = Fem->StateShown;
  const ZeroRules<T> zero(*Fem);
  const T length = bar.Length;
  const int steps = SampleSteps(line, length, this->ViewSize());
  const bool last = static_cast<std::size_t>(elementIndex) + 1 == line.Elements.size();
  // Normally the next element's first sample stands at the same node, so the end sample would be a
  // double. It is needed at the end of the line, and where a load or another member can make the
  // value jump: both ordinates are then drawn and the step shows.
  const bool endSample = last || HasPointLoadAtElementEnd(*Fem, line, bar, state) || IsElementAtBranchNode(bar);
  const bool spatial = Fem->GetDimension() == 3;
  T before = 0;
  // The stress is asked for by arc length along the line, so the lengths of the elements before
  // this one are added up first.
  for (int e = 0; e < elementIndex; ++e) before += dynamic_cast<ElementMatrixBar<T>&>(*line.Elements[e]).Length;
  const std::vector<T>& a = bar.NodeAt(0).Coordinates;
  const std::vector<T>& b = bar.NodeAt(1).Coordinates;
  // The bar's first axis turned a quarter turn to the left: an axis (1, 0) gives the normal (0,
  // 1). Positive offsets therefore lie to the left of the bar's direction, whatever NormalLeft
  // says.
  const T nx = -bar.Axes.at(0).at(1), ny = bar.Axes.at(0).at(0);
  std::vector<T> forces(3, 0);
  for (int i = 0; i <= steps; ++i) {
    if (i == steps && !endSample) break;
    const T u = i * length / steps;
    // A bar of zero length keeps the ratio at 0, so its samples stay at the first node and no
    // division by zero takes place.
    const T r = length > 0 ? u / length : T(0);
    const T px = (1 - r) * a.at(0) + r * b.at(0), py = (1 - r) * a.at(1) + r * b.at(1);
    const T pz = spatial ? (1 - r) * a.at(2) + r * b.at(2) : T(0);
    bar.ComputeForcesAt(state, u, forces);
    forces.resize(3, 0);
    const T offset =
        DiagramScales[static_cast<std::size_t>(component)] * DiagramValue(*Fem, line, zero, component, before + u, forces);
    this->Vertex(px + offset * nx, py + offset * ny, pz);
  }
}

template <class T>
bool GraphFem<T>::DrawsDiagrams() const {
  // The null test comes before the dimension is read, and callers use Fem without a test of their
  // own once this has returned true. A spatial model made of bars alone draws no diagrams.
  return (Flags & DiagramFlags) != 0 && Fem != nullptr && !(Fem->GetDimension() == 3 && !Fem->HasContinuumElements());
}

// Widens the view of a plane model until the diagram tips and their labels fit into it. Because
// ordinates grow with the view size, the fit is found in rounds. The scales computed here belong
// to the view before the fit, so DrawDiagrams and PlanDiagramLabels compute them anew.
template <class T>
void GraphFem<T>::FitDiagrams() {
  if (!DrawsDiagrams() || Fem->GetDimension() != 2) return;
  const int state = Fem->StateShown;
  if (state < 0 || state >= Fem->LoadStateCount) return;
  ComputeDiagramScales();
  const T size = this->ViewSize();
  if (!(size > 0)) return;
  // Every ordinate is a share of the view size: a tip stands at P + R (ax, ay) for any R.
  struct Reach {
    // The point on the bar and the offset as a share of the view size. An ordinate 1.3 long in a
    // view of size 10 is stored as 0.13 and reaches 1.56 when the view has grown to 12, so the
    // forces need not be evaluated again in each round.
    T x, y, ax, ay;
  };
  std::vector<Reach> reaches;
  const ZeroRules<T> zero(*Fem);
  constexpr int Samples = 4;  // steps of an element
  std::vector<T> forces(3, 0);
  for (const auto& owned : Fem->Lines) {
    const Line<T>& line = *owned;
    if (!IsBarLineInSelection(*Fem, line)) continue;
    T before = 0;
    for (Element<T>* element : line.Elements) {
      auto& bar = dynamic_cast<ElementMatrixBar<T>&>(*element);
      const std::vector<T>& a = bar.NodeAt(0).Coordinates;
      const std::vector<T>& b = bar.NodeAt(1).Coordinates;
      const T nx = -bar.Axes.at(0).at(1), ny = bar.Axes.at(0).at(0);
      for (int i = 0; i <= Samples; ++i) {
        const T r = T(i) / Samples;
        // Cleared for every section, so that a pin-jointed bar, which fills the first slot only,
        // does not inherit shear and moment from the section before.
        forces.assign(3, 0);
        bar.ComputeForcesAt(state, r * bar.Length, forces);
        forces.resize(3, 0);
        for (int k = 0; k < 4; ++k) {
          if (!IsDrawnOn(k, line, Flags, DiagramScales)) continue;
          const T offset = DiagramScales[static_cast<std::size_t>(k)] / size *
                           DiagramValue(*Fem, line, zero, k, before + r * bar.Length, forces);
          reaches.push_back({(1 - r) * a.at(0) + r * b.at(0), (1 - r) * a.at(1) + r * b.at(1), offset * nx, offset * ny});
        }
      }
      before += bar.Length;
    }
  }
  if (reaches.empty()) return;
  const int titles = TitleLineCount();
  const T unit = LabelUnit(*this);
  const std::array<T, 2> boxMin{this->BoxMin[0], this->BoxMin[1]}, boxMax{this->BoxMax[0], this->BoxMax[1]};
  // Each widening moves the model away from the side it serves by part of the overflow: a few
  // rounds leave a small part of a pixel.
  for (int round = 0; round < 8; ++round) {
    // Read again in each round, since the previous widening changed it, and with it the tips, the
    // label sizes and the reserved margins.
    const T r = this->ViewSize();
    // A label beside a tip: a few characters across, its height and shift up or down.
    const T across = 6 * LabelWidth * r * unit, up = 2.5 * LabelHeight * r * unit;
    T left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    for (const Reach& reach : reaches) {
      const T x = reach.x + r * reach.ax, y = reach.y + r * reach.ay;
      left = std::min(left, x - across);
      right = std::max(right, x + across);
      bottom = std::min(bottom, y - up);
      top = std::max(top, y + up);
    }
    const ViewBox<T> view = this->GetViewBox();
    // The overflow on the left, right, bottom and top, positive where something sticks out. The
    // lower edge keeps 0.11 of the view size for the scale when that is shown, the upper one 0.04
    // per title line: two titles in a view of size 10 reserve 0.8.
    const T over[4] = {view.Left - left, right - view.Right,
                       ((Flags & GraphFlags::Scale) != 0 ? view.Bottom + 0.11 * r : view.Bottom) - bottom,
                       top - (view.Top - 0.04 * titles * r)};
    // An overflow up to a thousandth of the view size is accepted. The negated comparison is also
    // true for a value that is not a number, so such a value cannot keep the rounds going.
    if (std::all_of(std::begin(over), std::end(over), [&](T o) { return !(o > 1e-3 * r); })) break;
    // Only positive overflows count, so a side with room to spare is not pulled in.
    this->BoxMin[0] -= std::max<T>(over[0], 0);
    this->BoxMax[0] += std::max<T>(over[1], 0);
    this->BoxMin[1] -= std::max<T>(over[2], 0);
    this->BoxMax[1] += std::max<T>(over[3], 0);
    // The projection must follow the widened box before the next round measures against it. It is
    // not set again after the box is restored below, so the fitted view remains in force while the
    // box returns to the model's extent.
    this->SetProjection(0, 0);
  }
  // The model box stays the model's.
  this->BoxMin[0] = boxMin[0];
  this->BoxMin[1] = boxMin[1];
  this->BoxMax[0] = boxMax[0];
  this->BoxMax[1] = boxMax[1];
}

template <class T>
void GraphFem<T>::DrawDiagrams() {
  if (!DrawsDiagrams()) return;
  ComputeDiagramScales();
  // DrawDiagramMarker skips a marker equal to one already drawn. Without this reset the marks of
  // the previous pass would suppress those of the new one.
  DiagramMarks.Clear();
  const int state = Fem->StateShown;
  this->PushMatrix();
  // The last call acts on the model first: it is moved so that the view centre lies at the origin,
  // turned about y, then about x, and moved back. The rotation thus keeps the view centre where it
  // is.
  this->Translate(this->ViewCentre[0], this->ViewCentre[1], this->ViewCentre[2]);
  this->Rotate(this->RotationX, 1, 0, 0);
  this->Rotate(this->RotationY, 0, 1, 0);
  this->Translate(-this->ViewCentre[0], -this->ViewCentre[1], -this->ViewCentre[2]);
  // A state from the load-state count on is an envelope; a state of no results draws nothing.
  if (state >= 0 && state < Fem->LoadStateCount) {
    DrawDiagramMarkers();
    DrawDiagramOutlines();
    DrawDiagramLabels();
  } else if (state >= 0) {
    DrawEnvelopeDiagrams();
  }
  this->PopMatrix();
}

template <class T>
void GraphFem<T>::DrawDiagramMarkers() {
  const int state = Fem->StateShown;
  const ZeroRules<T> zero(*Fem);
  const int dimension = Fem->GetDimension();
  LineSearchSlots<T> slots;
  std::vector<std::vector<T>> changes(3);
  std::vector<T> position(static_cast<std::size_t>(dimension), 0);
  for (const auto& owned : Fem->Lines) {
    const Line<T>& line = *owned;
    if (!IsBarLineInSelection(*Fem, line)) continue;
    const T length = line.ComputeLength(1.0);
    const BarChain<T> chain(line);
    // The line's angle is that of its normal, to the left or the right of the bar according to
    // NormalLeft. This factor brings both cases to the left side, the one on which
    // SampleDiagramElement draws positive offsets.
    const T side = line.NormalLeft ? T(1) : T(-1);
    const int components = std::min(line.Elements.front()->ResultCount, 3);
    // Components the line does not have keep the sign changes of an earlier line. They are not
    // read, because the loops below stay under the component count.
    for (int c = 0; c < components; ++c) SignChanges(line, state, c, slots, changes[static_cast<std::size_t>(c)]);
    // Every stretch of the component's sign changes: its marker's arc length, place and normal.
    const auto stretches = [&](int c, auto&& draw) {
      const std::vector<T>& z = changes.at(static_cast<std::size_t>(c));
      // The callback finds the place of its stretch in the shared position vector, which is filled
      // just before each call; it must not be kept for later use.
      for (std::size_t j = 0; j <= z.size(); ++j) {
        const T x = StretchMarkerPosition(chain, line, state, c, z, j, length, zero);
        const T t = 2 * x / length - 1;
        line.ComputePosition(t, position);
        const T a = line.ComputeTangentAngle(t);
        draw(x, a);
      }
    };
    if ((Flags & ForceFlags) != 0)
      for (int k = 0; k < 3 && k < components; ++k) {
        if (!IsDrawnOn(k, line, Flags, DiagramScales)) continue;
        this->Color(KindColours[k][0], KindColours[k][1], KindColours[k][2]);
        stretches(k, [&](T x, T a) {
          const T v = ForcesAt(chain, state, x)[static_cast<std::size_t>(k)];
          // Half the ordinate puts the marker midway between the bar and the outline. The moment's
          // sign is turned here just as DiagramValue turns it, or the marker would stand on the
          // opposite side of the bar.
          const T reach = (k == 2 ? -0.5 : 0.5) * side * DiagramScales[static_cast<std::size_t>(k)] * v;
          // With the normal to the right the marker's frame is half a turn round, which would
          // exchange the two moment arcs. The moment is passed with its sign turned to make up for
          // that.
          DrawDiagramMarker(k, position[0] + reach * std::cos(a), position[1] + reach * std::sin(a), a,
                            k == 2 ? side * v : v);
        });
      }
    if (IsDrawnOn(3, line, Flags, DiagramScales) && components > 0) {
      this->Color(KindColours[3][0], KindColours[3][1], KindColours[3][2]);
      // The stress is not negative and has no sign changes of its own, so its markers use the
      // stretches of the moment for frame bars and of the axial force for others. The lower limit
      // keeps the index within the components present.
      const int reference = IsFrame(line.ElementKind) ? std::min(2, components - 1) : 0;
      stretches(reference, [&](T x, T a) {
        const std::vector<T> f = ForcesAt(chain, state, x);
        const T sigma = zero.Stress(ComputeSectionStressMaximum(*Fem, line, x, f[0], f[1], f[2]));
        if (sigma == 0) return;
        const T reach = 0.5 * side * DiagramScales[3] * sigma;
        DrawDiagramMarker(line.NormalLeft ? 3 : -3, position[0] + reach * std::cos(a),
                          position[1] + reach * std::sin(a), a, sigma);
      });
    }
  }
}

template <class T>
void GraphFem<T>::DrawDiagramOutlines() {
  for (std::size_t index = 0; index < Fem->Lines.size(); ++index) {
    const Line<T>& line = *Fem->Lines[index];
    if (!IsBarLineInSelection(*Fem, line)) continue;
    for (int k = 0; k < 4; ++k) {
      if (!IsDrawnOn(k, line, Flags, DiagramScales)) continue;
      this->Color(KindColours[k][0], KindColours[k][1], KindColours[k][2]);
      this->Begin(GL_LINE_STRIP);
      // The strip starts on the bar at the first node and ends on it at the last, so the end
      // ordinates are drawn as lines and the outline closes against the bar. One strip covers all
      // elements of the line for one kind.
      this->Vertex(line.Nodes.front()->Coordinates);
      for (std::size_t e = 0; e < line.Elements.size(); ++e)
        SampleDiagramElement(static_cast<int>(index), static_cast<int>(e), k);
      this->Vertex(line.Nodes.back()->Coordinates);
      this->End();
    }
  }
}

template <class T>
void GraphFem<T>::PlanDiagramLabels() {
  DiagramLabelPlan<T>& plan = DiagramLabels;
  plan = {};
  plan.Made = true;
  if ((NumberingSelector & DiagramLabelBits) == 0 || !DrawsDiagrams() || Fem->Lines.empty()) return;
  const int state = Fem->StateShown;
  // An envelope labels its diagrams itself.
  if (state < 0 || state >= Fem->LoadStateCount) return;
  ComputeDiagramScales();
  const ZeroRules<T> zero(*Fem);
  std::vector<std::size_t> indices;
  std::vector<const Line<T>*> lines;
  for (std::size_t index = 0; index < Fem->Lines.size(); ++index)
    if (IsBarLineInSelection(*Fem, *Fem->Lines[index])) {
      indices.push_back(index);
      lines.push_back(Fem->Lines[index].get());
    }
  // A point inside a line, where another line may start, ends the chains there.
  std::vector<const Point<T>*> points, stops;
  for (const auto& point : Fem->Points) points.push_back(point.get());
  for (const auto& found : FindPointsInsideLines(*Fem, points, lines))
    for (const auto& [point, fraction] : found) stops.push_back(point);
  // A sample of a diagram along its chain: the section of a bar of a line, and the sign that turns
  // the bar's ordinate into the chain's (a line walked backwards has its normal turned).
  struct Sample {
    ElementMatrixBar<T>* Bar;
    const Line<T>* Owner;
    T Abscissa, LineArc, Sign;
  };
  struct Diagram {
    int Kind = 0;
    std::vector<Sample> Samples;
    std::vector<T> Arcs, Values;
  };
  const auto ordinate = [&](const Sample& place, int kind) {
    std::vector<T> forces(3, 0);
    place.Bar->ComputeForcesAt(state, place.Abscissa, forces);
    forces.resize(3, 0);
    return place.Sign * DiagramValue(*Fem, *place.Owner, zero, kind, place.LineArc, forces);
  };
  std::vector<Diagram> diagrams;
  std::array<T, 4> largest{0, 0, 0, 0};
  std::vector<T> peakValues(BarPeakSlots), peakPositions(BarPeakSlots), offsets, at;
  for (const std::vector<ChainLink>& chain : FindBarChains(lines, stops)) {
    const Line<T>& head = *lines[chain.front().Line];
    const int components = std::min(head.Elements.front()->ResultCount, 3);
    for (int kind = 0; kind < 4; ++kind) {
      if (!IsDrawnOn(kind, head, Flags, DiagramScales) || components <= (kind < 3 ? kind : 0)) continue;
      Diagram& diagram = diagrams.emplace_back();
      diagram.Kind = kind;
      // The stress peaks where the moment does, on a pin-jointed bar where the axial force does.
      const int peaks = kind < 3 ? kind : IsFrame(head.ElementKind) ? std::min(2, components - 1) : 0;
      T arc = 0;
      for (const ChainLink& link : chain) {
        const Line<T>& line = *lines[link.Line];
        const std::size_t count = line.Elements.size();
        offsets.assign(1, 0);
        for (const Element<T>* element : line.Elements)
          offsets.push_back(offsets.back() + dynamic_cast<const ElementMatrixBar<T>&>(*element).Length);
        // A section that varies along the line peaks where the line's most stressed section lies.
        T most = -1;
        const bool varies = !line.PropertySets.empty() &&
                            (line.PropertySets.size() >= 2 ||
                             (line.PropertySets.front() != nullptr && line.PropertySets.front()->DependsOnX1));
        if (kind == 3 && varies) {
          int index = static_cast<int>(indices[link.Line]);
          most = static_cast<T>(FindSectionMostStressed(*Fem, state, index).Position);
        }
        for (std::size_t n = 0; n < count; ++n) {
          const std::size_t e = link.Reversed ? count - 1 - n : n;
          auto& bar = dynamic_cast<ElementMatrixBar<T>&>(*line.Elements[e]);
          const T length = bar.Length;
          bar.FindForceExtremes(state, peaks, peakValues, peakPositions);
          at.assign(1, 0);
          for (const T u : peakPositions)
            if (u > 0 && u < length) at.push_back(u);
          if (most > offsets[e] && most < offsets[e + 1]) at.push_back(most - offsets[e]);
          at.push_back(length);
          std::sort(at.begin(), at.end());
          at.erase(std::unique(at.begin(), at.end()), at.end());
          if (link.Reversed) std::reverse(at.begin(), at.end());
          for (const T u : at) {
            const Sample sample{&bar, &line, u, offsets[e] + u, link.Reversed ? T(-1) : T(1)};
            const T value = ordinate(sample, kind);
            diagram.Samples.push_back(sample);
            diagram.Arcs.push_back(arc + (link.Reversed ? length - u : u));
            diagram.Values.push_back(value);
            largest[static_cast<std::size_t>(kind)] = std::max(largest[static_cast<std::size_t>(kind)], std::fabs(value));
          }
          arc += length;
        }
      }
    }
  }
  // Each diagram's extremes, compared within its kind's share of the largest value shown.
  for (const Diagram& diagram : diagrams) {
    const int kind = diagram.Kind;
    const std::size_t group = plan.GroupKinds.size();
    plan.GroupKinds.push_back(kind);
    const T tolerance = static_cast<T>(DiagramRelativeTolerance) * largest[static_cast<std::size_t>(kind)];
    for (const DiagramExtreme& extreme : FindChainExtremes(diagram.Arcs, diagram.Values, tolerance)) {
      Sample place = diagram.Samples[extreme.Peak];
      T value = diagram.Values[extreme.Peak];
      if (extreme.Middle) {
        // The section at the stretch's middle, between the two samples about it.
        const T middle = (diagram.Arcs[extreme.First] + diagram.Arcs[extreme.Last]) / 2;
        std::size_t j = extreme.First;
        while (j + 1 < extreme.Last && diagram.Arcs[j + 1] < middle) ++j;
        place = diagram.Samples[j];
        const Sample& next = diagram.Samples[j + 1];
        const T span = diagram.Arcs[j + 1] - diagram.Arcs[j];
        if (next.Bar == place.Bar && span > 0) {
          const T w = (middle - diagram.Arcs[j]) / span;
          place.Abscissa += w * (next.Abscissa - place.Abscissa);
          place.LineArc += w * (next.LineArc - place.LineArc);
        }
        value = ordinate(place, kind);
      }
      // The tip of the outline there: the bar's ordinate along its left normal.
      const ElementMatrixBar<T>& bar = *place.Bar;
      const std::vector<T>& a = bar.NodeAt(0).Coordinates;
      const std::vector<T>& b = bar.NodeAt(1).Coordinates;
      const T r = bar.Length > 0 ? place.Abscissa / bar.Length : T(0);
      const T nx = -bar.Axes.at(0).at(1), ny = bar.Axes.at(0).at(0);
      const T h = DiagramScales[static_cast<std::size_t>(kind)] * place.Sign * value;
      const T normal = std::atan2(ny, nx);
      const LabelShift<T> shift = PlaceLabelByAngle<T>(h < 0 ? normal + std::numbers::pi_v<T> : normal);
      DiagramLabel<T> label{DiagramValueText(static_cast<double>(value), Fem->LongFormat),
                            (1 - r) * a.at(0) + r * b.at(0) + h * nx,
                            (1 - r) * a.at(1) + r * b.at(1) + h * ny,
                            shift.PerCharacter,
                            shift.Across,
                            shift.Up,
                            {},
                            group,
                            std::fabs(h),
                            false};
      label.Box = LabelBoxOf(label.Text, label.X, label.Y, 0, label.PerCharacter, label.Across, label.Up);
      plan.Labels.push_back(std::move(label));
    }
  }
  // The claims to room, before the other labels of the frame: the larger ordinate first, then the
  // order of drawing.
  plan.Order.resize(plan.Labels.size());
  for (std::size_t i = 0; i < plan.Order.size(); ++i) plan.Order[i] = i;
  std::stable_sort(plan.Order.begin(), plan.Order.end(), [&](std::size_t a, std::size_t b) {
    return plan.Labels[a].Ordinate > plan.Labels[b].Ordinate;
  });
  for (std::size_t i : plan.Order) ClaimDiagramLabel(plan.Labels[i]);
}

template <class T>
void GraphFem<T>::ClaimDiagramLabel(DiagramLabel<T>& label) {
  // A label whose box meets room already taken is not moved but left out: Kept stays false and
  // DrawDiagramLabels passes it over. The order of the calls therefore decides which labels
  // survive.
  if (!LabelsTaken.IsFree(label.Box)) return;
  LabelsTaken.Take(label.Box);
  label.Kept = true;
}

template <class T>
void GraphFem<T>::DrawDiagramLabels() {
  // The diagram pass drawn on its own plans its labels now.
  if (!DiagramLabels.Made) PlanDiagramLabels();
  DiagramLabelPlan<T>& plan = DiagramLabels;
  plan.Made = false;
  if (plan.GroupKinds.empty()) return;
  // Every group of every line draws in the one font of the pass.
  const LabelFontPass<T> font(*this);
  std::size_t next = 0;
  for (std::size_t group = 0; group < plan.GroupKinds.size(); ++group) {
    const int kind = plan.GroupKinds[group];
    this->PushMatrix();
    const LabelFontScope<T> scope(*this);
    this->Color(KindColours[kind][0], KindColours[kind][1], KindColours[kind][2]);
    // Their room is taken already.
    for (; next < plan.Labels.size() && plan.Labels[next].Group == group; ++next)
      if (const DiagramLabel<T>& label = plan.Labels[next]; label.Kept)
        DrawLabel(label.Text, label.X, label.Y, 0, label.PerCharacter, label.Across, label.Up, LabelRoom::Fixed);
    this->PopMatrix();
  }
}

// The template bodies stand in this source file, so other sources can link only against the
// instances named here. A new member defined here and called from elsewhere needs its own line.
template double ComputeSectionStressMaximum(const talu::Fem<double>&, const Line<double>&, double, double, double,
                                            double);
template void GraphFem<double>::ComputeDiagramScales();
template void GraphFem<double>::DrawDiagramMarker(int, double, double, double, double);
template void GraphFem<double>::SampleDiagramElement(int, int, int);
template void GraphFem<double>::DrawDiagrams();
template void GraphFem<double>::DrawDiagramMarkers();
template void GraphFem<double>::DrawDiagramOutlines();
template void GraphFem<double>::DrawDiagramLabels();
template void GraphFem<double>::PlanDiagramLabels();
template bool GraphFem<double>::DrawsDiagrams() const;
template void GraphFem<double>::FitDiagrams();
template void GraphFem<double>::ClaimDiagramLabel(DiagramLabel<double>&);

}  // namespace talu
