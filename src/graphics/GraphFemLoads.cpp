// The load symbols of points and lines for one load state and factor: forces as arrows, moments
// as arcs, distributed loads as bands with arrows, the marks of a temperature increment and of a
// lack of fit, each with its value labels.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/FemNodalLoads.h"
#include "base/NumberFormat.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphFemGeometry.h"
#include "graphics/GraphFemNumbering.h"
#include "graphics/GraphFemSymbols.h"
#include "model/Fem.h"

namespace talu {

namespace {

constexpr double Pi = std::numbers::pi;
// Slots tried per line and load kind. SlotEntry answers null past a list's end, so shorter lists
// need no check in the loop, and a slot of index 50 or more is not drawn.
constexpr int SlotCount = 50;
constexpr int StretchSamples = 200;  // intervals: 201 samples
// A stretch far longer than the view (a deep zoom) keeps a bounded arrow count.
constexpr double MaximumArrowIntervals = 1000;
constexpr double Epsilon = 2.220446049250313e-16;

// Slot j of the state's slots, or null when unused.
template <class Slot>
const Slot* SlotEntry(const std::vector<std::vector<Slot>>& perState, int state, int slot) {
  const std::vector<Slot>* slots = StateEntry(perState, state);
  if (slots == nullptr || static_cast<std::size_t>(slot) >= slots->size()) return nullptr;
  const Slot& entry = (*slots)[static_cast<std::size_t>(slot)];
  // An empty slot counts as unused, so a caller that gets a pointer can read at least one value.
  // Longer layouts are checked by each caller.
  return entry.empty() ? nullptr : &entry;
}

// unit * magnitude / scale; a scale of 0 while a value is drawn (the states measured do not hold
// it) would divide by zero: the callers skip such a symbol.
template <class T>
T Scaled(T unit, T magnitude, T scale) {
  return unit * magnitude / scale;
}

// The point of the line at x with the model's coordinate count (z 0 in a plane model).
template <class T>
std::array<T, 3> LinePosition(const Line<T>& line, int dimension, T x) {
  std::vector<T> at(static_cast<std::size_t>(dimension), T(0));
  line.ComputePosition(x, at);
  // The sizes are read after the call, so coordinates the vector does not hold come back as 0 and
  // callers can index all three.
  return {at.size() > 0 ? at[0] : T(0), at.size() > 1 ? at[1] : T(0), dimension == 3 && at.size() > 2 ? at[2] : T(0)};
}

template <class T>
T TangentAngle(const Line<T>& line, T x) {
  // The angle returned is that of the normal, so the tangent lies a quarter turn from it, to the
  // side NormalLeft decides. A normal at Pi/2 with NormalLeft gives 0, and so does a normal at
  // -Pi/2 without it.
  const T normal = line.ComputeTangentAngle(x);
  return line.NormalLeft ? normal - Pi / 2 : normal + Pi / 2;
}

// Natural coordinate of a distance along the line; a line without length stays at its start.
template <class T>
T NaturalAt(T distance, T length) {
  // For a length of 10, a distance of 0 gives -1, 2.5 gives -0.5 and 10 gives 1. The result is not
  // clamped: a distance beyond the length gives more than 1.
  return length > 0 ? 2 * distance / length - 1 : T(-1);
}

// Arrow intervals of a loaded stretch: round(25 extent / S), limited in floating point before the
// conversion; below 2, 2 for a parabolic load and 1 otherwise.
template <class T>
int ArrowIntervals(T extent, T viewSize, bool parabolic) {
  // An extent of 2 in a view of 10 gives 25 * 2 / 10 = 5 intervals, hence 6 arrows. The negated
  // test also turns a NaN (0 / 0 in a view of no size) into 0, and the minimum catches infinity.
  // Both must come before the cast, since converting such values to int is undefined. The result
  // is at least 1, so callers may divide by it.
  T n = std::round(25 * extent / viewSize);
  if (!(n >= 0)) n = 0;
  n = std::min<T>(n, MaximumArrowIntervals);
  const int count = static_cast<int>(n);
  return count >= 2 ? count : (parabolic ? 2 : 1);
}

// Label places along a stretch by the value count of its load: middle; ends; ends and middle.
inline std::vector<double> LabelPlaces(std::size_t values) {
  if (values >= 3) return {-1, 0, 1};
  if (values == 2) return {-1, 1};
  return {0};
}

// A distributed slot read into its stretch: the component values (times the factor), their count
// and the stretch's natural ends.
template <class T>
struct LoadedStretch {
  // Indexed by component, then by value. One to three values each, already multiplied by the load
  // factor, so later code must not apply it again.
  std::vector<std::vector<T>> Components;
  std::size_t ValueCount = 1;
  T Start = -1;  // xI
  T End = 1;     // xF
  T LineLength = 0;
  int Intervals = StretchSamples;  // of the outline, set by SetOutlineIntervals

  // Stretch parameter s in [-1, 1] to the line's natural coordinate.
  T At(T s) const { return Start + (s + 1) * (End - Start) / 2; }
  T Value(std::size_t c, T s) const { return InterpolateLoadValue(Components[c], s); }
  // Takes the largest magnitude at 201 evenly spaced places, both ends and the middle included. A
  // parabola whose peak falls between two places is measured slightly low. The drawing methods
  // take a result of 0 as a component without load and skip it.
  T Largest(std::size_t c) const {
    T largest = 0;
    for (int i = 0; i <= StretchSamples; ++i) largest = std::max(largest, std::fabs(Value(c, Sample(i))));
    return largest;
  }
  static T Sample(int i) { return T(2) * i / StretchSamples - 1; }
  // About two outline intervals a pixel of the stretch (of a natural coordinate that need not
  // run evenly), at most StretchSamples: finer ones fall on the same pixels and cost the driver as
  // many vertices. A parabola keeps eight, which leave it within a tenth of a pixel of its curve
  // at any height a load symbol takes.
  void SetOutlineIntervals(T pixel) {
    // Since the natural coordinate spans 2, this product is twice the stretch's length, which
    // yields the two intervals a pixel. A whole line of length 2 with a pixel of 0.05 gives 2 * 2
    // / 0.05 = 80 intervals over 40 pixels; length 10 would give 400 and is held at 200.
    const T pixels = pixel > 0 ? LineLength * std::fabs(End - Start) / pixel : T(StretchSamples);
    const T floor = ValueCount >= 3 ? 8 : 1;
    // The comparison is made in floating point before the cast, so a huge count is never
    // converted. The lower bound keeps Intervals at 1 or more even for a stretch without extent,
    // and OutlineSample relies on that when it divides.
    Intervals = pixels < StretchSamples ? static_cast<int>(std::max(floor, std::ceil(pixels))) : StretchSamples;
  }
  T OutlineSample(int i) const { return T(2) * i / Intervals - 1; }
};

// False when the slot has not the layout of a distributed load (component lists, then the two
// distance lists) or the line has no length.
template <class T>
bool ReadStretch(const Line<T>& line, const std::vector<std::vector<T>>& slot, T factor, LoadedStretch<T>& out) {
  // The size is tested first because size() - 2 would wrap round for a shorter slot. Three lists
  // are the least: one component and the two distances.
  if (slot.size() < 3 || slot[slot.size() - 2].empty() || slot.back().empty()) return false;
  const T length = line.ComputeLength(1);
  if (!(length > 0)) return false;
  // The first distance runs from the line's start, the second back from its end. For a length of
  // 10 with distances 2 and 3, Start is 2 * 2 / 10 - 1 = -0.6 and End is 1 - 2 * 3 / 10 = 0.4; the
  // middle of the stretch, s = 0, then lies at -0.1.
  out.Start = NaturalAt(slot[slot.size() - 2][0], length);
  out.End = 1 - 2 * slot.back()[0] / length;
  out.LineLength = length;
  out.Components.clear();
  for (std::size_t c = 0; c + 2 < slot.size(); ++c) {
    // The output may be partly filled at this point, so it must not be used after a false return;
    // both callers leave at once.
    if (slot[c].empty()) return false;
    // Values past the third are dropped: one, two or three are kept, and three are drawn as a
    // parabola.
    std::vector<T> values(slot[c].begin(), slot[c].begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(3, slot[c].size())));
    for (T& value : values) value *= factor;
    out.Components.push_back(std::move(values));
  }
  // The first component's count stands for the whole stretch: it sets the label places, the fewest
  // arrows and the fewest outline intervals for the other components too.
  out.ValueCount = out.Components.front().size();
  return true;
}

// The sum of the normals at the centre of the areas whose contour holds the line; zero when none.
template <class T>
std::array<T, 3> SumAreaNormals(const Fem<T>& fem, const Line<T>& line) {
  // Areas are matched by the identity of the line object, not by its position. Normals of opposite
  // areas cancel, and the caller then draws no band along an axis where the sum is close to zero.
  std::array<T, 3> sum{0, 0, 0};
  std::vector<T> normal;
  const std::vector<T> atCentre;
  for (const auto& area : fem.Areas) {
    if (std::find(area->Lines.begin(), area->Lines.end(), &line) == area->Lines.end()) continue;
    normal.assign(3, 0);
    area->ComputeNormal(0, 0, normal, atCentre, true, -1);
    for (std::size_t k = 0; k < 3 && k < normal.size(); ++k) sum[k] += normal[k];
  }
  return sum;
}

}  // namespace

// The drawing methods here size each symbol by its value over an entry of LoadMaxima, which must
// be filled beforehand: 0 for forces, 1 for moments, 2 for global, normal and field distributed
// loads, 3 for tangential ones. A symbol whose entry is not above 0 is left out. The matrix pushed
// here must be popped on the way out, so any new early return belongs before the push.
template <class T>
void GraphFem<T>::DrawLoadsPoints(int state, T factor) {
  if ((Flags & GraphFlags::Loads) == 0 || Fem == nullptr) return;
  this->PushMatrix();
  for (const auto& point : Fem->Points)
    if (StateEntry(point->Loads, state) != nullptr) DrawLoadsPoint(*point, state, factor);
  this->PopMatrix();
}

template <class T>
void GraphFem<T>::DrawLoadsPoint(Point<T>& point, int state, T factor) {
  const std::vector<T>* row = StateEntry(point.Loads, state);
  const std::vector<T>& c = point.Coordinates;
  if (row == nullptr || c.size() < 2) return;
  LabelFontScope<T> font(*this);
  const T size = this->ViewSize();
  const T forceUnit = 0.11 * SymbolFactor * size;
  const bool labels = WantsLabels(*this);
  if (Fem->GetDimension() == 3) {
    if (c.size() < 3 || !(LoadMaxima[0] > 0)) return;
    std::vector<T> v;
    VectorAssignScaled(v, MakeScaledOperand(*row, factor));
    // Per axis the turns (a1, a2) on the plus and on the minus side, and the label angles.
    static constexpr double Turns[3][2][2] = {
        {{0, 0}, {Pi, 0}}, {{0, Pi / 2}, {0, 3 * Pi / 2}}, {{3 * Pi / 2, 0}, {3 * Pi / 2, Pi}}};
    static constexpr double LabelAngles[3][2] = {{0, Pi}, {Pi / 2, 3 * Pi / 2}, {0, Pi}};
    for (std::size_t k = 0; k < 3 && k < v.size(); ++k) {
      if (v[k] == 0) continue;
      const T length = Scaled(forceUnit, v[k], LoadMaxima[0]);
      const bool plus = c[k] >= (this->BoxMin[k] + this->BoxMax[k]) / 2;
      const int side = plus ? 0 : 1;
      DrawArrow(c[0], c[1], c[2], plus ? length : -length, Turns[k][side][0], Turns[k][side][1], 1);
      if (!labels) continue;
      std::array<T, 3> anchor{c[0], c[1], c[2]};
      anchor[k] += plus ? std::fabs(length) : -std::fabs(length);
      DrawValueLabel(FormatNumber(std::fabs(v[k])), anchor[0], anchor[1], anchor[2], LabelAngles[k][side]);
    }
    return;
  }
  const T fx = factor * (*row)[0];
  const T fy = row->size() > 1 ? factor * (*row)[1] : T(0);
  const T moment = row->size() > 2 ? factor * (*row)[2] : T(0);
  const T x = c[0], y = c[1];
  if ((fx != 0 || fy != 0) && LoadMaxima[0] > 0) {
    const T force = std::hypot(fx, fy);
    const T length = Scaled(forceUnit, force, LoadMaxima[0]);
    const T phi = std::atan2(fy, fx);
    bool leaving;
    if (!Fem->Areas.empty()) {
      leaving = std::cos(ComputeLineAnglesAtPoint(*Fem, point) - phi) > 0.001;
    } else {
      // A force pressing along a restrained direction ends on the point.
      const std::vector<char>* flags = StateEntry(point.PrescribedFlags, state);
      const T along = std::fabs(std::cos(phi)), across = std::fabs(std::sin(phi));
      const bool pressing = flags != nullptr && flags->size() >= 2 &&
                            ((along > across && (*flags)[0] != 0) || (across > along && (*flags)[1] != 0));
      leaving = !pressing && IsDirectionOutwardAtPoint(point, phi, false);
    }
    const T dx = length * std::cos(phi), dy = length * std::sin(phi);
    if (leaving)
      DrawArrow(x, y, 0, length, 0, phi, 1);
    else
      DrawArrow(x, y, 0, -length, 0, phi + Pi, 1);
    if (labels) {
      if (leaving)
        DrawValueLabel(FormatNumber(force), x + dx, y + dy, 0, phi);
      else
        DrawValueLabel(FormatNumber(force), x - dx, y - dy, 0, phi + Pi);
    }
  }
  if (moment != 0 && LoadMaxima[1] > 0) {
    const T radius = Scaled(0.07 * SymbolFactor * size, std::fabs(moment), LoadMaxima[1]);
    if (moment > 0)
      DrawArrowArc(x, y, 0, radius / 2, 0, -Pi / 2, Pi, 1.5);
    else
      DrawArrowArc(x, y, 0, -radius / 2, 0, 0, 3 * Pi / 2, 1.5);
    // Above the arc and its head, not within it, where it would read as a point's number.
    if (labels) DrawValueLabel(FormatNumber(std::fabs(moment)), x, y + 0.75 * radius, 0, Pi / 2);
    TakeSymbolRoom(x, y, 0, radius / 2);
  }
}

template <class T>
void GraphFem<T>::DrawLoadsLines(int state, T factor) {
  if ((Flags & GraphFlags::Loads) == 0 || Fem == nullptr) return;
  this->PushMatrix();
  SpreadValuesShown.clear();
  for (const auto& owned : Fem->Lines) {
    Line<T>& line = *owned;
    for (int j = 0; j < SlotCount; ++j) {
      if (SlotEntry(line.PointLoadsGlobal, state, j) != nullptr) DrawLoadsLineGlobalPoint(line, state, j, factor);
      if (SlotEntry(line.PointLoadsLocal, state, j) != nullptr) DrawLoadsLineLocalPoint(line, state, j, factor);
      if (SlotEntry(line.DistributedLoadsGlobal, state, j) != nullptr)
        DrawLoadsLineGlobalDistributed(line, state, j, factor);
      if (SlotEntry(line.DistributedLoadsLocal, state, j) != nullptr)
        DrawLoadsLineLocalDistributed(line, state, j, factor);
    }
    const auto has = [state](const std::vector<T>& values) {
      return state >= 0 && static_cast<std::size_t>(state) < values.size() && values[static_cast<std::size_t>(state)] != 0;
    };
    if (has(line.TemperatureIncrements)) DrawLoadsLineThermal(line, state, factor);
    if (has(line.LacksOfFit)) DrawLoadsLineFit(line, state, factor);
  }
  this->PopMatrix();
}

// A plane concentrated force of direction phi and a moment at P of a line whose normal angle there
// is theta: the arrow on the normal's side, pointing along the force.
template <class T>
void GraphFem<T>::DrawLineConcentrated(const std::array<T, 3>& p, T theta, T force, T phi, T moment) {
  const T size = this->ViewSize();
  const bool labels = WantsLabels(*this);
  if (force != 0 && LoadMaxima[0] > 0) {
    const T length = Scaled(0.11 * SymbolFactor * size, force, LoadMaxima[0]);
    const T dx = length * std::cos(phi), dy = length * std::sin(phi);
    if (std::cos(theta - phi) <= 0) {
      DrawArrow(p[0], p[1], 0, -length, 0, phi + Pi, 1);
      if (labels) DrawValueLabel(FormatNumber(force), p[0] - dx, p[1] - dy, 0, phi + Pi);
    } else {
      DrawArrow(p[0], p[1], 0, length, 0, phi, 1);
      if (labels) DrawValueLabel(FormatNumber(force), p[0] + dx, p[1] + dy, 0, phi);
    }
  }
  if (moment != 0 && LoadMaxima[1] > 0) {
    const T r = Scaled(0.07 * SymbolFactor * size, std::fabs(moment), LoadMaxima[1]);
    if (moment > 0)
      DrawArrowArc(p[0], p[1], 0, 0.5 * r, 0, -Pi / 2, Pi, 1.5);
    else
      DrawArrowArc(p[0], p[1], 0, -0.5 * r, 0, 0, 3 * Pi / 2, 1.5);
    if (labels) DrawValueLabel(FormatNumber(std::fabs(moment)), p[0], p[1] + 0.75 * r, 0, Pi / 2);
    TakeSymbolRoom(p[0], p[1], 0, 0.5 * r);
  }
}

template <class T>
void GraphFem<T>::DrawLoadsLineGlobalPoint(Line<T>& line, int state, int slot, T factor) {
  const std::vector<T>* values = SlotEntry(line.PointLoadsGlobal, state, slot);
  if (values == nullptr || values->size() < 3) return;
  LabelFontScope<T> font(*this);
  const std::vector<T>& v = *values;
  // The distance from the line's start is the last entry, whatever the count. Three entries are
  // two force components and the distance; a fourth puts a third component before it, which is the
  // moment in a plane model and the z force in space.
  const T a = v[0] * factor, b = v[1] * factor, c = v.size() > 3 ? v[2] * factor : T(0);
  const T x = NaturalAt(v.back(), line.ComputeLength(1));
  const int dimension = Fem->GetDimension();
  const std::array<T, 3> p = LinePosition(line, dimension, x);
  if (dimension != 3) {
    DrawLineConcentrated(p, line.ComputeTangentAngle(x), std::hypot(a, b), std::atan2(b, a), c);
    return;
  }
  if (!(LoadMaxima[0] > 0)) return;
  static constexpr double Turns[3][2] = {{0, 0}, {0, Pi / 2}, {-Pi / 2, 0}};
  const std::array<T, 3> components{a, b, c};
  for (std::size_t k = 0; k < 3; ++k) {
    if (components[k] == 0) continue;
    const T length = Scaled(0.11 * SymbolFactor * this->ViewSize(), components[k], LoadMaxima[0]);
    DrawArrow(p[0], p[1], p[2], length, Turns[k][0], Turns[k][1], 1);
    if (!WantsLabels(*this)) continue;
    std::array<T, 3> anchor = p;
    // The signed length places the label on the side the component points to. The text keeps the
    // sign as well, whereas the plane drawing labels the magnitude.
    anchor[k] += length;
    DrawValueLabel(FormatNumber(components[k]), anchor[0], anchor[1], anchor[2], 0);
  }
}

template <class T>
void GraphFem<T>::DrawLoadsLineLocalPoint(Line<T>& line, int state, int slot, T factor) {
  const std::vector<T>* values = SlotEntry(line.PointLoadsLocal, state, slot);
  if (values == nullptr || values->size() < 3 || Fem->GetDimension() == 3) return;
  LabelFontScope<T> font(*this);
  const std::vector<T>& v = *values;
  const T a = v[0] * factor, b = v[1] * factor, c = v.size() > 3 ? v[2] * factor : T(0);
  const T x = NaturalAt(v.back(), line.ComputeLength(1));
  // The components are along the tangent and a quarter turn counterclockwise from it, so their own
  // angle is added to the tangent's. With a tangent at 0, components (0, 1) give phi = Pi/2. The
  // normal's angle is still passed unchanged, as it decides the arrow's side.
  DrawLineConcentrated(LinePosition(line, 2, x), line.ComputeTangentAngle(x), std::hypot(a, b),
                       TangentAngle(line, x) + std::atan2(b, a), c);
}

template <class T>
void GraphFem<T>::DrawLoadsLineGlobalDistributed(Line<T>& line, int state, int slot, T factor) {
  const auto* entry = SlotEntry(line.DistributedLoadsGlobal, state, slot);
  LoadedStretch<T> stretch;
  if (entry == nullptr || !ReadStretch(line, *entry, factor, stretch)) return;
  LabelFontScope<T> font(*this);
  const int dimension = Fem->GetDimension() == 3 ? 3 : 2;
  const auto n = static_cast<std::size_t>(dimension);
  const T size = this->ViewSize();
  const T unit = 0.04 * SymbolFactor * size, gap = 0.15 * unit;
  const T scale = LoadMaxima[2];
  stretch.SetOutlineIntervals(this->PixelSize());
  std::vector<std::array<T, 3>> samples;
  std::array<T, 3> highest = this->BoxMin, lowest = this->BoxMax;
  for (int i = 0; i <= stretch.Intervals; ++i) {
    samples.push_back(LinePosition(line, dimension, stretch.At(stretch.OutlineSample(i))));
    for (std::size_t k = 0; k < n; ++k) {
      highest[k] = std::max(highest[k], samples.back()[k]);
      lowest[k] = std::min(lowest[k], samples.back()[k]);
    }
  }
  const std::array<T, 3> first = LinePosition(line, dimension, stretch.Start);
  const std::array<T, 3> last = LinePosition(line, dimension, stretch.End);
  std::array<T, 3> reference{0, 0, 0};
  if (dimension == 3) {
    reference = SumAreaNormals(*Fem, line);
  } else {
    std::vector<T> normal(2, T(0));
    line.ComputeDirection((stretch.Start + stretch.End) / 2, normal);
    reference = {normal.at(0), normal.at(1), 0};
  }
  const T threshold = Fem->IsFieldProblem() ? 1e-12 : 1e-6;
  // Per axis the turns (a1, a2) towards plus and towards minus, and the label angles.
  static constexpr double Turns[3][2][2] = {
      {{0, 0}, {0, Pi}}, {{0, Pi / 2}, {0, 3 * Pi / 2}}, {{3 * Pi / 2, 0}, {Pi / 2, 0}}};
  static constexpr double LabelAngles[3][2] = {{0, Pi}, {Pi / 2, 3 * Pi / 2}, {0, Pi}};
  // The arrow anchor of a stretch place: the line's point in space, the chord's in the plane.
  const auto anchorAt = [&](T s) {
    if (dimension == 3) return LinePosition(line, dimension, stretch.At(s));
    std::array<T, 3> a;
    for (std::size_t k = 0; k < 3; ++k) a[k] = first[k] + (s + 1) / 2 * (last[k] - first[k]);
    return a;
  };
  for (std::size_t axis = 0; axis < n && axis < stretch.Components.size(); ++axis) {
    if (stretch.Largest(axis) == 0 || !(std::fabs(reference[axis]) > threshold) || !(scale > 0)) continue;
    const int side = reference[axis] >= 0 ? 0 : 1;
    const T sigma = side == 0 ? 1 : -1;
    const T base = side == 0 ? highest[axis] + gap : lowest[axis] - gap;
    const auto height = [&](T s) { return Scaled(unit, std::fabs(stretch.Value(axis, s)), scale); };
    this->Begin(GL_LINE_LOOP);
    for (int i = 0; i <= stretch.Intervals; ++i) {
      std::array<T, 3> q = samples[static_cast<std::size_t>(i)];
      q[axis] = base + sigma * height(stretch.OutlineSample(i));
      this->Vertex(q[0], q[1], q[2]);
    }
    for (int i = stretch.Intervals; i >= 0; --i) {
      std::array<T, 3> q = samples[static_cast<std::size_t>(i)];
      q[axis] = base;
      this->Vertex(q[0], q[1], q[2]);
    }
    this->End();
    T extent = 0;
    for (std::size_t k = 0; k < n; ++k)
      if (k != axis) extent += (last[k] - first[k]) * (last[k] - first[k]);
    const int intervals = ArrowIntervals(std::sqrt(extent), size, stretch.ValueCount >= 3);
    for (int j = 0; j <= intervals; ++j) {
      const T s = T(2) * j / intervals - 1;
      std::array<T, 3> anchor = anchorAt(s);
      anchor[axis] = base;
      const T length = Scaled(unit, stretch.Value(axis, s), scale);
      DrawArrow(anchor[0], anchor[1], anchor[2], sigma * length, Turns[axis][side][0], Turns[axis][side][1], 1);
    }
    if (!WantsLabels(*this)) continue;
    for (const double s : LabelPlaces(stretch.ValueCount)) {
      const T h = height(s);
      if (!(h > 1e-6)) continue;
      std::array<T, 3> anchor = anchorAt(s);
      anchor[axis] = base + sigma * h;
      DrawSpreadValueLabel(FormatNumber(std::fabs(stretch.Value(axis, s))), anchor[0], anchor[1], anchor[2],
                     LabelAngles[axis][side]);
    }
  }
}

template <class T>
void GraphFem<T>::DrawLoadsLineLocalDistributed(Line<T>& line, int state, int slot, T factor) {
  const auto* entry = SlotEntry(line.DistributedLoadsLocal, state, slot);
  LoadedStretch<T> stretch;
  if (entry == nullptr || Fem->GetDimension() == 3 || !ReadStretch(line, *entry, factor, stretch)) return;
  LabelFontScope<T> font(*this);
  stretch.SetOutlineIntervals(this->PixelSize());
  const T size = this->ViewSize();
  const T unit = 0.04 * SymbolFactor * size, gap = 0.15 * unit;
  const int intervals = ArrowIntervals(line.ComputeLength(stretch.End) - line.ComputeLength(stretch.Start), size,
                                       stretch.ValueCount >= 3);
  // The normal and its angle at a stretch place; with `joined`, a closed line of a second reading
  // takes the mean of both ends at its joint.
  struct Direction {
    std::array<T, 2> Normal;
    T Angle;
  };
  const bool closed = line.Points.size() >= 2 && line.Points.front() == line.Points.back();
  const auto directionAt = [&](T s, bool joined) {
    const auto at = [&](T x) {
      std::vector<T> normal(2, T(0));
      line.ComputeDirection(x, normal);
      return Direction{{normal.at(0), normal.at(1)}, line.ComputeTangentAngle(x)};
    };
    if (joined && Fem->SecondPass && closed && (s < -0.999999 || s > 0.999999)) {
      const Direction a = at(-1), b = at(1);
      return Direction{{(a.Normal[0] + b.Normal[0]) / 2, (a.Normal[1] + b.Normal[1]) / 2}, (a.Angle + b.Angle) / 2};
    }
    return at(stretch.At(s));
  };
  const auto offset = [&](T s, const Direction& d, T distance) {
    const std::array<T, 3> p = LinePosition(line, 2, stretch.At(s));
    return std::array<T, 3>{p[0] + d.Normal[0] * distance, p[1] + d.Normal[1] * distance, 0};
  };
  const bool labels = WantsLabels(*this);
  const auto drawLabels = [&](std::size_t c, T scale) {
    if (!labels) return;
    for (const double s : LabelPlaces(stretch.ValueCount)) {
      const T value = std::fabs(stretch.Value(c, s));
      const T h = Scaled(unit, value, scale);
      if (!(h > 1e-6)) continue;
      const Direction d = directionAt(s, false);
      const std::array<T, 3> anchor = offset(s, d, gap + h);
      DrawSpreadValueLabel(FormatNumber(value), anchor[0], anchor[1], 0, d.Angle);
    }
  };
  if (!Fem->HasMechanicalElements()) {
    const T scale = LoadMaxima[2];
    if (stretch.Largest(0) == 0 || !(scale > 0)) return;
    for (int j = 0; j <= intervals; ++j) {
      const T s = T(2) * j / intervals - 1;
      const Direction d = directionAt(s, true);
      const std::array<T, 3> anchor = offset(s, d, gap);
      DrawArrow(anchor[0], anchor[1], 0, Scaled(unit, stretch.Value(0, s), scale), 0, d.Angle, 1);
    }
    drawLabels(0, scale);
    return;
  }
  const std::array<T, 2> scales{LoadMaxima[3], LoadMaxima[2]};  // tangential, normal
  for (std::size_t c = 0; c < 2 && c < stretch.Components.size(); ++c) {
    const T largest = stretch.Largest(c);
    const T scale = scales[c];
    if (largest == 0 || !(scale > 0)) continue;
    this->Begin(GL_LINE_LOOP);
    for (int i = 0; i <= stretch.Intervals; ++i) {
      const T s = stretch.OutlineSample(i);
      const std::array<T, 3> q = offset(s, directionAt(s, true), gap + Scaled(unit, std::fabs(stretch.Value(c, s)), scale));
      this->Vertex(std::vector<T>{q[0], q[1]});
    }
    for (int i = stretch.Intervals; i >= 0; --i) {
      const T s = stretch.OutlineSample(i);
      const std::array<T, 3> q = offset(s, directionAt(s, true), gap);
      this->Vertex(std::vector<T>{q[0], q[1]});
    }
    this->End();
    for (int j = 0; j <= intervals; ++j) {
      const T s = T(2) * j / intervals - 1;
      const Direction d = directionAt(s, true);
      if (c == 0) {
        // Centred on their places, a quarter of the largest band height above the band's base.
        const T alpha = line.NormalLeft ? d.Angle - Pi / 2 : d.Angle + Pi / 2;
        const T length = 0.8 * Scaled(unit, stretch.Value(0, s), scale);
        const T half = std::fabs(length) <= Epsilon ? T(0) : std::fabs(length) / 2;
        std::array<T, 3> anchor = offset(s, d, gap + 0.25 * Scaled(unit, largest, scale));
        anchor[0] -= half * std::cos(alpha);
        anchor[1] -= half * std::sin(alpha);
        DrawArrow(anchor[0], anchor[1], 0, length, 0, alpha, 1);
      } else {
        const std::array<T, 3> anchor = offset(s, d, gap);
        const T length = Scaled(unit, stretch.Value(1, s), scale);
        DrawArrow(anchor[0], anchor[1], 0, line.NormalLeft ? length : -length, 0, d.Angle, 1);
      }
    }
    drawLabels(c, scale);
  }
}

template <class T>
void GraphFem<T>::DrawLoadsLineThermal(Line<T>& line, int state, T factor) {
  if (state < 0 || static_cast<std::size_t>(state) >= line.TemperatureIncrements.size()) return;
  // The temperature mark stands just before the line's middle and the lack of fit just after it,
  // at 0.05, so the two do not share a place when a line has both.
  const std::array<T, 3> p = LinePosition(line, Fem->GetDimension(), T(-0.05));
  DrawThermalMark(line.TemperatureIncrements[static_cast<std::size_t>(state)] * factor, p[0], p[1], p[2],
                  UpperLabelAngle(line));
}

template <class T>
void GraphFem<T>::DrawLoadsLineFit(Line<T>& line, int state, T factor) {
  if (state < 0 || static_cast<std::size_t>(state) >= line.LacksOfFit.size()) return;
  const std::array<T, 3> p = LinePosition(line, Fem->GetDimension(), T(0.05));
  DrawFitMark(line.LacksOfFit[static_cast<std::size_t>(state)] * factor, p[0], p[1], p[2], UpperLabelAngle(line));
}

// The line's normal at its middle, turned into the upper half plane.
template <class T>
T GraphFem<T>::UpperLabelAngle(const Line<T>& line) const {
  const T beta = line.ComputeTangentAngle(0);
  // An angle of 3 Pi/2 becomes Pi/2. The marks are built upwards from the line with the label at
  // their top, so a label turned downwards would run back over the mark.
  return std::sin(beta) < 0 ? beta - Pi : beta;
}

template <class T>
void GraphFem<T>::DrawThermalMark(T value, T x, T y, T z, T angle) {
  // All parts scale with the view: at a view size of 100 and a SymbolFactor of 1 the mark is 2.5
  // high, its stem 0.6 wide and its circle 0.625 in radius. The size does not depend on the value,
  // which only the label shows.
  const T s = 0.025 * SymbolFactor * this->ViewSize();
  const T w = 0.12 * s;
  this->Color(SymbolLoadRed.data());
  DrawArc(x, y, z, 0.25 * s, 0, 0, 2 * Pi, true, nullptr, 25);
  DrawArc(x, y, z, 0.25 * s, 0, 0, 2 * Pi, false, nullptr, 25);
  // The quad fills the stem to half its height, and the outline drawn next runs to the full
  // height.
  this->Begin(GL_QUADS);
  this->Vertex(x - w, y, z);
  this->Vertex(x + w, y, z);
  this->Vertex(x + w, y + 0.5 * s, z);
  this->Vertex(x - w, y + 0.5 * s, z);
  this->End();
  DrawMarkOutline(x - w, x + w, y, y + s, z);
  DrawMarkLabel(value, x, y + s, z, angle);
}

template <class T>
void GraphFem<T>::DrawFitMark(T value, T x, T y, T z, T angle) {
  const T s = 0.025 * SymbolFactor * this->ViewSize();
  const T w = 0.12 * s;
  this->Color(SymbolLoadRed.data());
  DrawArc(x, y, z, 0.25 * s, 0, 0, 2 * Pi, false, nullptr, 25);
  // The frame starts at 0.4 s while the circle ends at 0.25 s, which leaves the two parts of the
  // mark apart, unlike the joined stem of the temperature mark.
  DrawMarkOutline(x - w, x + w, y + 0.4 * s, y + s, z);
  DrawMarkLabel(value, x, y + s, z, angle);
}

template <class T>
void GraphFem<T>::DrawMarkOutline(T left, T right, T bottom, T top, T z) {
  this->Begin(GL_LINE_LOOP);
  this->Vertex(left, bottom, z);
  this->Vertex(right, bottom, z);
  this->Vertex(right, top, z);
  this->Vertex(left, top, z);
  this->End();
}

template <class T>
void GraphFem<T>::DrawMarkLabel(T value, T x, T y, T z, T angle) {
  if (!WantsLabels(*this)) return;
  LabelFontScope<T> font(*this);
  // The value keeps its sign here, so a drop in temperature can be told from a rise: the mark
  // itself looks the same for both.
  DrawValueLabel(FormatNumber(value), x, y, z, angle);
}

// The member bodies are in this source file, so other files can link only to the instantiations
// listed here. A member added above and called from elsewhere needs its own line, and so does each
// further number type.
template void GraphFem<double>::DrawLoadsPoints(int, double);
template void GraphFem<double>::DrawLoadsPoint(Point<double>&, int, double);
template void GraphFem<double>::DrawLoadsLines(int, double);
template void GraphFem<double>::DrawLineConcentrated(const std::array<double, 3>&, double, double, double, double);
template void GraphFem<double>::DrawLoadsLineGlobalPoint(Line<double>&, int, int, double);
template void GraphFem<double>::DrawLoadsLineLocalPoint(Line<double>&, int, int, double);
template void GraphFem<double>::DrawLoadsLineGlobalDistributed(Line<double>&, int, int, double);
template void GraphFem<double>::DrawLoadsLineLocalDistributed(Line<double>&, int, int, double);
template void GraphFem<double>::DrawLoadsLineThermal(Line<double>&, int, double);
template void GraphFem<double>::DrawLoadsLineFit(Line<double>&, int, double);
template double GraphFem<double>::UpperLabelAngle(const Line<double>&) const;
template void GraphFem<double>::DrawThermalMark(double, double, double, double, double);
template void GraphFem<double>::DrawFitMark(double, double, double, double, double);
template void GraphFem<double>::DrawMarkOutline(double, double, double, double, double);
template void GraphFem<double>::DrawMarkLabel(double, double, double, double, double);

}  // namespace talu
