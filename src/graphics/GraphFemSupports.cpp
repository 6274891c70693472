// Support symbols: supports and prescribed displacements of one load state at points, along lines
// and over areas, the plane and spatial restraint shapes, and the equals sign of a prescribed
// potential.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/MatrixHelpers.h"
#include "base/NumberFormat.h"
#include "elements/ElementKinds.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Node.h"
#include "geometry/Point.h"
#include "geometry/Volume.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphFemGeometry.h"
#include "graphics/GraphFemNumbering.h"
#include "graphics/GraphFemSymbols.h"
#include "model/Fem.h"
#include "results/ResultsAtPoint.h"

namespace talu {

namespace {

// Draws the restraints of one load state. DrawSupports passes points, lines and areas that have
// flags in that state to a method of their own, which picks positions and a direction. From there
// a field problem goes to DrawFieldSupport, an unmapped area with local axes to
// DrawSupportsLocalAxes, and the rest to DrawSupportSymbol; the last two share DrawSupportCone for
// spatial shapes. Symbol sizes are fractions of ViewSize, so they follow the zoom, and matrix
// pushes are paired with pops so that a symbol leaves no transform behind for the next.
constexpr double Pi = std::numbers::pi;
constexpr double DegreesPerRadian = 180 / Pi;
// Segments of a roller circle. The loop runs to i = 25 inclusive, so the last vertex falls on the
// first and closes the strip.
constexpr int RollerSteps = 25;
// About eight symbols per view size along a line or an area side; a deep zoom stays bounded.
constexpr double SymbolsPerViewSize = 8;
constexpr double MaximumSymbolsPerSide = 1000;

// A missing component reads as zero, so plane coordinates can be passed where a z is asked for.
template <class T>
T Component(const std::vector<T>& v, std::size_t k) {
  return k < v.size() ? v[k] : T(0);
}

// A flag past the end of the row counts as not restrained, so callers may ask for a component that
// the row lacks.
bool IsSet(const std::vector<char>& flags, std::size_t k) { return k < flags.size() && flags[k] != 0; }

// The row of a per-state list, or an empty one for a state it does not reach.
template <class R>
const R& RowOf(const std::vector<R>& rows, int state) {
  // Static because the result is a reference that must outlive the call. For a scalar row type the
  // empty value is zero, which the line and area callers read as "not local".
  static const R none{};
  return state >= 0 && static_cast<std::size_t>(state) < rows.size() ? rows[static_cast<std::size_t>(state)] : none;
}

// A range test: it relies on the rigid kinds being numbered without a foreign kind between the two
// ends.
bool IsRigidBar(int kind) { return kind >= ElementKindRigid && kind <= ElementKindRigidEnvironment; }

// One area or volume of the field kind is enough to switch the whole model to the potential
// symbol.
template <class T>
bool IsFieldProblem(const Fem<T>& fem) {
  return std::any_of(fem.Areas.begin(), fem.Areas.end(),
                     [](const auto& a) { return a->ElementKind == ElementKindField; }) ||
         std::any_of(fem.Volumes.begin(), fem.Volumes.end(),
                     [](const auto& v) { return v->ElementKind == ElementKindField; });
}

// One hit in these tests makes the whole model a bar model, and DrawSupportsPoint then orients its
// symbols by the box centre and the bars instead of by the contour angle alone.
template <class T>
bool IsBarModel(const Fem<T>& fem) {
  return fem.HasLinkBars() ||
         std::any_of(fem.Lines.begin(), fem.Lines.end(), [](const auto& l) { return IsRigidBar(l->ElementKind); }) ||
         fem.HasSpringLines(true);
}

// round(8 length / view size) symbols, counted in floating point so that a view of no size or a
// length that is not a number gives a defined count.
template <class T>
int RoundedSymbolCount(T length, T viewSize) {
  // For example, length 3 in a view of size 10 gives round(2.4) = 2.
  const T count = std::round(SymbolsPerViewSize * length / viewSize);
  // Written as a negation so that a NaN, from 0 / 0 for instance, also ends here; count <= 0 would
  // let it through to the conversion.
  if (!(count > 0)) return 0;
  // The cap comes before the conversion to int, so an infinite count from a view of size zero
  // becomes 1000.
  return static_cast<int>(std::min<T>(count, MaximumSymbolsPerSide));
}

// A partial row's distance from one end as a natural coordinate; the whole line when it has no
// length.
template <class T>
T NaturalFromStart(T distance, T length) {
  // Distance 2 on a line of length 8 gives 2 * 2 / 8 - 1 = -0.5; NaturalFromEnd gives 0.5 for the
  // same distance, its mirror image.
  return length > 0 ? 2 * distance / length - 1 : T(-1);
}
template <class T>
T NaturalFromEnd(T distance, T length) {
  return length > 0 ? 1 - 2 * distance / length : T(1);
}

}  // namespace

template <class T>
void GraphFem<T>::DrawSupports(int state) {
  // Fem is tested here once; the methods called below dereference it without a test of their own.
  if ((Flags & GraphFlags::Supports) == 0 || Fem == nullptr) return;
  this->PushMatrix();
  for (const auto& point : Fem->Points)
    if (!RowOf(point->PrescribedFlags, state).empty()) DrawSupportsPoint(*point, state);
  for (const auto& line : Fem->Lines)
    if (!RowOf(line->PrescribedFlags, state).empty()) DrawSupportsLine(*line, state);
  for (const auto& area : Fem->Areas)
    if (!RowOf(area->PrescribedFlags, state).empty()) DrawSupportsArea(*area, state);
  this->PopMatrix();
}

// Tells whether the angle points away from the bars that meet at the point. m1 is the smallest
// deviation of the angle from a direction into a bar, m2 that of the opposite direction; the angle
// is outward when its opposite lies closer to a bar. With one bar running towards 0 and an angle
// of pi, m1 = pi and m2 = 0, so the answer is true.
template <class T>
bool GraphFem<T>::IsDirectionOutwardAtPoint(const Point<T>& point, T angle, bool tieByCosine) const {
  // Equal start values make a point without bars a tie, which the rules after the loop settle.
  T m1 = 2 * Pi, m2 = 2 * Pi;
  for (const auto& line : Fem->Lines) {
    // The test for an empty point list must come before front() and back() are used.
    if (line->ElementKind < ElementKindLink || line->ElementKind > ElementKindSpring || line->Points.empty()) continue;
    T t = 0;
    if (line->Points.front() == &point)
      t = line->ComputeTangentAngle(-1);
    else if (line->Points.back() == &point)
      t = line->ComputeTangentAngle(1) - Pi;
    else
      continue;
    // From the normal to the direction into the line.
    t += line->NormalLeft ? -Pi / 2 : Pi / 2;
    // The remainder folds the difference into [-pi, pi], so d1 lies in [0, pi] and Pi - d1 is the
    // deviation of the opposite direction, never negative.
    const T d1 = std::abs(std::remainder(angle - t, 2 * Pi));
    m1 = std::min(m1, d1);
    m2 = std::min(m2, Pi - d1);
  }
  // Within 0.001 rad it is a tie, as when the only bar stands at right angles to the angle asked
  // for.
  if (std::abs(m1 - m2) >= 0.001) return m1 > m2;
  // DrawSupportsPoint asks with pi / 2, whose cosine is practically zero, so a tie answers false
  // there and the symbol turns to 3 pi / 2.
  if (tieByCosine) return std::cos(angle) > 0.001;
  const auto& c = point.Coordinates;
  const T wx = this->BoxMax[0] - this->BoxMin[0];
  const T wy = this->BoxMax[1] - this->BoxMin[1];
  // The point's place relative to the box centre, as a fraction of the box size, about -0.5 to
  // 0.5. A box without width or height gets a fixed side, which also avoids a division by zero.
  const T u = wx == 0 ? T(-0.5) : (Component(c, 0) - (this->BoxMin[0] + this->BoxMax[0]) / 2) / wx;
  const T v = wy == 0 ? T(0.5) : (Component(c, 1) - (this->BoxMin[1] + this->BoxMax[1]) / 2) / wy;
  // cos(pi / 2) is about 6e-17 in floating point; without zeroing it, rounding noise could pick
  // the side.
  const auto settle = [](T value) { return std::abs(value) <= 1e-6 ? T(0) : value; };
  const T p = u * settle(std::cos(angle));
  const T q = v * settle(std::sin(angle));
  // The axis with the larger share decides. At the upper right corner u = v = 0.5, so pi / 2 gives
  // p = 0 and q = 0.5: outward. When both are zero the answer is false.
  return std::abs(p) > std::abs(q) ? p > 0 : q > 0;
}

// Reduces the restraints of a point to one angle for the plane symbol, whose tip stands on the
// point and whose body extends along that angle. A spatial model takes the same path, but
// DrawSupportSymbol ignores the angle there.
template <class T>
void GraphFem<T>::DrawSupportsPoint(Point<T>& point, int state) {
  const talu::Fem<T>& model = *Fem;
  const T lines = ComputeLineAnglesAtPoint(model, point);
  const std::vector<char> flags = RowOf(point.PrescribedFlags, state);
  const std::vector<T>& values = RowOf(point.PrescribedValues, state);
  if (IsFieldProblem(model)) {
    // An absent value is passed as the unset mark, so the symbol appears without a label.
    DrawFieldSupport(point.Coordinates, lines, flags.empty() ? char(0) : flags[0],
                     values.empty() ? Point<T>::UnsetSize : values[0]);
    return;
  }
  const std::vector<T>& local = RowOf(point.PrescribedLocal, state);
  const bool hasLocal = !local.empty();
  const T a0 = hasLocal ? local[0] : T(0);
  const T x = Component(point.Coordinates, 0);
  const T y = Component(point.Coordinates, 1);
  const T cx = (this->BoxMin[0] + this->BoxMax[0]) / 2;
  const T cy = (this->BoxMin[1] + this->BoxMax[1]) / 2;
  const std::size_t n = flags.size();
  const bool f0 = IsSet(flags, 0), f1 = IsSet(flags, 1), f2 = n >= 3 && IsSet(flags, 2);
  // This is true for an empty row too, which is why the branches using it also test n.
  const bool all = std::all_of(flags.begin(), flags.end(), [](char f) { return f != 0; });
  const bool plane = model.GetDimension() == 2;
  T theta = 0;
  if (IsBarModel(model)) {
    // x and y symbols point away from the box centre along the restrained axis.
    if (plane && n >= 3 && all)
      theta = lines;
    else if (plane && n >= 3 && !f0 && !f1 && f2)
      theta = lines + Pi / 2;
    else if (f0 && f1 && model.Areas.empty())
      theta = IsDirectionOutwardAtPoint(point, Pi / 2, true) ? Pi / 2 : 3 * Pi / 2;
    else if (f0 && f1)
      theta = std::abs(std::cos(lines)) > std::abs(std::sin(lines)) ? (cy >= y ? 3 * Pi / 2 : Pi / 2)
                                                                    : (cx >= x ? Pi : T(0));
    else if (f0 && hasLocal)
      theta = (cx >= x) == (std::cos(a0) < 0) ? a0 : a0 + Pi;
    else if (f0)
      theta = cx >= x ? Pi : T(0);
    else if (hasLocal)
      theta = (cy >= y) == (std::cos(a0) < 0) ? a0 + Pi / 2 : a0 + 3 * Pi / 2;
    else
      theta = cy >= y ? 3 * Pi / 2 : Pi / 2;
  } else {
    // The thresholds settle right angles despite rounding: a line angle of pi / 2 still gives 0
    // for an x restraint, and a line angle of 0 gives 3 pi / 2 for a y restraint. The order
    // matters, since a point restrained in x and y but not in a third component ends in the x
    // branches.
    if (n >= 2 && all)
      theta = lines;
    else if (f0 && hasLocal)
      theta = std::cos(lines + a0) > -0.001 ? a0 : a0 + Pi;
    else if (f0)
      theta = std::cos(lines) > -0.001 ? T(0) : Pi;
    else if (hasLocal)
      theta = std::sin(lines + a0) > 0.001 ? a0 + Pi / 2 : a0 + 3 * Pi / 2;
    else
      theta = std::sin(lines) > 0.001 ? Pi / 2 : 3 * Pi / 2;
  }
  // The displaced copy follows the state shown, also while a member of a combination is drawn.
  const std::vector<T>& displacements =
      point.Node != nullptr ? RowOf(point.Node->Displacements, model.StateShown) : values;
  // A point without a node hands over its prescribed values as displacements; if the list is
  // empty, DrawSupportSymbol searches for a node at the coordinates.
  DrawSupportSymbol(point.Coordinates, displacements, theta, flags);
}

// Spreads symbols evenly over the supported stretch of the line and turns each by the normal found
// at its place.
template <class T>
void GraphFem<T>::DrawSupportsLine(Line<T>& line, int state) {
  const talu::Fem<T>& model = *Fem;
  const std::vector<char> flags = RowOf(line.PrescribedFlags, state);
  const std::vector<T>& values = RowOf(line.PrescribedValues, state);
  const std::size_t n = flags.size();
  const T size = this->ViewSize();
  T xs = -1, xe = 1;
  // Two entries beyond the n prescribed values are the distances of the supported stretch from the
  // start and the end. With n = 3 a partial row therefore has 5 entries; another size means the
  // whole line.
  if (values.size() == n + 2) {
    const T length = line.ComputeLength(1);
    xs = NaturalFromStart(values[n], length);
    xe = NaturalFromEnd(values[n + 1], length);
  }
  // The length is taken between the natural coordinates of the stretch, so a short partial support
  // gets fewer symbols, but at least two.
  const int count = std::max(2, RoundedSymbolCount(line.ComputeLength(xe) - line.ComputeLength(xs), size));
  const bool field = IsFieldProblem(model);
  const bool local = RowOf(line.PrescribedLocal, state) != 0;
  const bool f0 = IsSet(flags, 0);
  const bool all = n >= 2 && std::all_of(flags.begin(), flags.end(), [](char f) { return f != 0; });
  std::vector<T> position(static_cast<std::size_t>(std::max(model.GetDimension(), 2)), T(0));
  for (int i = 0; i < count; ++i) {
    // Centres of equal pieces of [-1, 1]: a count of 4 gives -0.75, -0.25, 0.25 and 0.75, so no
    // symbol sits on an end shared with the next line.
    const T xi = T(2 * i + 1) / count - 1;
    // Maps the piece centre onto the stretch: with xs = 0 and xe = 1, -0.75 becomes 0.125.
    const T x = (xi + 1) * (xe - xs) / 2 + xs;
    line.ComputePosition(x, position);
    // The normal at the symbol's own position.
    const T normal = line.ComputeTangentAngle(x);
    if (field) {
      DrawFieldSupport(position, normal, f0 ? char(1) : char(0), values.empty() ? Point<T>::UnsetSize : values[0]);
      continue;
    }
    T theta = 0;
    if (all)
      theta = normal;
    else if (f0 && local)
      // Along the line, the way whose y component is not positive.
      theta = std::sin(normal + Pi / 2) > 0 ? normal - Pi / 2 : normal + Pi / 2;
    else if (f0)
      theta = std::cos(normal) > 0 ? T(0) : Pi;
    else if (local)
      theta = normal;
    else
      theta = std::sin(normal) > 0 ? Pi / 2 : 3 * Pi / 2;
    // No displacements are known between nodes here; the empty list makes DrawSupportSymbol look
    // for a node when the deformed shape is on.
    DrawSupportSymbol(position, {}, theta, flags);
  }
}

// A mapped area gets a grid of symbols over its inside; another area has them along its contour
// lines.
template <class T>
void GraphFem<T>::DrawSupportsArea(Area<T>& area, int state) {
  const talu::Fem<T>& model = *Fem;
  const std::vector<char> flags = RowOf(area.PrescribedFlags, state);
  const std::vector<T>& values = RowOf(area.PrescribedValues, state);
  const std::size_t n = flags.size();
  const T size = this->ViewSize();
  const bool field = IsFieldProblem(model);
  const bool local = RowOf(area.PrescribedLocal, state) != 0;
  const bool mapped = area.MeshKind == AreaMeshMapped;
  const bool f0 = IsSet(flags, 0), f1 = IsSet(flags, 1), f2 = n >= 3 && IsSet(flags, 2);
  const std::size_t dimension = static_cast<std::size_t>(std::max(model.GetDimension(), 2));

  // lineIndex and u: the contour line and its natural coordinate of a position on a contour.
  const auto drawAt = [&](const std::vector<T>& p, int lineIndex, T u) {
    if (field) {
      DrawFieldSupport(p, Pi / 2, f0 ? char(1) : char(0), values.empty() ? Point<T>::UnsetSize : values[0]);
    } else if (!mapped && local) {
      // Rows 0 and 1 take the in-plane axes and row 2 the normal. They are computed just for the
      // restrained components, and the others stay zero because DrawSupportsLocalAxes skips them
      // by flag.
      std::vector<std::vector<T>> axes(3, std::vector<T>(3, T(0)));
      if (f0 || f1) area.ComputeAxes(u, 0, axes, p, true);
      // Ensures that axes[2] exists before it is passed on, whatever size the call above left.
      axes.resize(3, std::vector<T>(3, T(0)));
      if (f2) area.ComputeNormal(u, 0, axes[2], p, true, lineIndex);
      DrawSupportsLocalAxes(p, {}, axes, flags);
    } else {
      DrawSupportSymbol(p, {}, f1 ? 3 * Pi / 2 : T(0), flags);
    }
  };

  std::vector<T> position(dimension, T(0));
  if (mapped) {
    T us = -1, ue = 1, vs = -1, ve = 1;
    // Here four extra entries mark a partial row: distances from both ends along the first contour
    // line, then along the second, so two lines must exist.
    if (values.size() == n + 4 && area.Lines.size() >= 2) {
      const T l1 = area.Lines[0]->ComputeLength(1);
      const T l2 = area.Lines[1]->ComputeLength(1);
      us = NaturalFromStart(values[n], l1);
      ue = NaturalFromEnd(values[n + 1], l1);
      vs = NaturalFromStart(values[n + 2], l2);
      ve = NaturalFromEnd(values[n + 3], l2);
    }
    const auto at = [&](T u, T v) {
      std::vector<T> p(dimension, T(0));
      area.ComputePosition(u, v, p);
      return p;
    };
    const std::vector<T> a = at(us, vs), b = at(ue, vs), c = at(ue, ve), d = at(us, ve);
    // The shorter of two opposite sides sets the count, so that symbols do not crowd at the narrow
    // end of a tapered area. Distances are straight between corners, even if a side is curved.
    const int nu = std::max(2, RoundedSymbolCount(std::min(Distance(a, b), Distance(d, c)), size));
    const int nv = std::max(2, RoundedSymbolCount(std::min(Distance(b, c), Distance(a, d)), size));
    for (int j = 0; j < nv; ++j)
      for (int i = 0; i < nu; ++i) {
        // Cell centres again: over the full range with nu = 2, u is -0.5 and 0.5.
        area.ComputePosition(us + (2 * i + 1) * (ue - us) / (2 * nu), vs + (2 * j + 1) * (ve - vs) / (2 * nv),
                             position);
        // The index and coordinate are placeholders; the branch of drawAt that reads them excludes
        // mapped areas.
        drawAt(position, -1, 0);
      }
    return;
  }
  for (std::size_t m = 0; m < area.Lines.size(); ++m) {
    const Line<T>& line = *area.Lines[m];
    const int q = RoundedSymbolCount(line.ComputeLength(1), size);
    // A short line of a longer contour still gets one symbol, while a contour made of a single
    // line gets at least two.
    const int count = q >= 2 ? q : area.Lines.size() == 1 ? 2 : std::max(q, 1);
    for (int i = 0; i < count; ++i) {
      const T x = T(2 * i + 1) / count - 1;
      line.ComputePosition(x, position);
      drawAt(position, static_cast<int>(m), x);
    }
  }
}

template <class T>
void GraphFem<T>::DrawSupportSymbol(const std::vector<T>& position, const std::vector<T>& displacements, T angle,
                                    const std::vector<char>& flags) {
  // An empty row returns here as well, since none_of holds for it.
  if (std::none_of(flags.begin(), flags.end(), [](char f) { return f != 0; })) return;
  const talu::Fem<T>& model = *Fem;
  const T s = 0.05 * this->ViewSize();
  const std::size_t n = flags.size();
  const bool f0 = IsSet(flags, 0), f1 = IsSet(flags, 1), f2 = n >= 3 && IsSet(flags, 2);
  const T x = Component(position, 0), y = Component(position, 1);

  if (model.GetDimension() == 3) {
    const T z = Component(position, 2);
    const T centre[3] = {(this->BoxMin[0] + this->BoxMax[0]) / 2, (this->BoxMin[1] + this->BoxMax[1]) / 2,
                         (this->BoxMin[2] + this->BoxMax[2]) / 2};
    const T at[3] = {x, y, z};
    this->PushMatrix();
    this->Translate(x, y, z);
    this->Color(SymbolBlack.data());
    // Each translation cone on the side of the point away from the box centre along its axis.
    for (std::size_t k = 0; k < 3; ++k) {
      if (!IsSet(flags, k)) continue;
      // The cone's tip is at the origin and its body on the negative axis. Beyond the box centre
      // it is turned over so that the body stays outside the model; a point exactly at the centre
      // keeps the negative side.
      const bool positive = at[k] > centre[k];
      this->PushMatrix();
      // The rotation called last acts first on the vertices: the cone is laid along its axis, then
      // the half turn flips it. That is why y and z share a half turn about x, while x needs one
      // about z.
      if (k == 0 && positive) this->Rotate(180, 0, 0, 1);
      if (k > 0 && positive) this->Rotate(180, 1, 0, 0);
      if (k == 1) this->Rotate(90, 0, 0, 1);
      if (k == 2) this->Rotate(-90, 0, 1, 0);
      DrawSupportCone(true);
      this->PopMatrix();
    }
    this->Color(SymbolLightGrey.data());
    // Flags 3 to 5 use the longer, slimmer cone, which reaches past a translation cone on the same
    // axis. These are not flipped by the box centre.
    for (std::size_t k = 3; k < 6; ++k) {
      if (!IsSet(flags, k)) continue;
      this->PushMatrix();
      if (k == 4) this->Rotate(90, 0, 0, 1);
      if (k == 5) this->Rotate(-90, 0, 1, 0);
      DrawSupportCone(false);
      this->PopMatrix();
    }
    this->PopMatrix();
    return;
  }

  // The lengths below form the plane symbols from one drawing: a is the distance from tip to
  // triangle base, o the gap to the ground line, h the depth of the hatching. A clamped point has
  // a = o = 0, leaving a hatched wall; a pinned one has a triangle directly on hatched ground; a
  // single translation adds the roller gap.
  const bool rotationOnly = !f0 && !f1 && f2;
  const T a = f2 ? T(0) : 0.6 * s;
  const T o = f0 && f1 ? T(0) : 0.2 * s;
  const T h = f0 || f1 ? 0.2 * s : T(0);
  const T ground = 0.35 * s;
  const auto drawShape = [&](T px, T py) {
    this->PushMatrix();
    this->Translate(px, py, 0);
    // Shifted before the rotation, thus along y. At an angle of pi / 2 the two parallel lines, at
    // 0 and 0.2 s, end up at -0.1 s and 0.1 s, centred on the point.
    if (rotationOnly) this->Translate(0, -0.1 * s, 0);
    this->Rotate(angle * DegreesPerRadian, 0, 0, 1);
    this->Begin(GL_LINES);
    this->Vertex(0, 0, 0), this->Vertex(a, 0.3 * s, 0);
    this->Vertex(0, 0, 0), this->Vertex(a, -0.3 * s, 0);
    this->Vertex(a, 0.3 * s, 0), this->Vertex(a, -0.3 * s, 0);
    this->Vertex(a + o, ground, 0), this->Vertex(a + o, -ground, 0);
    // Three slanted strokes divide the ground line into equal thirds. With h = 0 they fall onto
    // the line and add nothing visible.
    this->Vertex(a + o, ground, 0), this->Vertex(a + o + h, ground / 3, 0);
    this->Vertex(a + o, ground / 3, 0), this->Vertex(a + o + h, -ground / 3, 0);
    this->Vertex(a + o, -ground / 3, 0), this->Vertex(a + o + h, -ground, 0);
    this->End();
    // Circles of radius 0.1 s exactly fill the gap of 0.2 s. A pure rotation restraint has the gap
    // but no rollers.
    if (o != 0 && !rotationOnly)
      for (const T side : {T(0.15), T(-0.15)}) {
        this->Begin(GL_LINE_STRIP);
        for (int i = 0; i <= RollerSteps; ++i) {
          const T t = 2 * Pi * i / RollerSteps;
          this->Vertex(a + 0.1 * s + 0.1 * s * std::cos(t), side * s + 0.1 * s * std::sin(t), 0);
        }
        this->End();
      }
    this->PopMatrix();
  };
  this->Color(SymbolBlack.data());
  drawShape(x, y);

  if ((Flags & GraphFlags::Deform) == 0) return;
  std::vector<T> moved = displacements;
  // A negative StateShown means there is no state to read a displacement from.
  if (moved.empty() && model.StateShown >= 0) {
    const Node<T>* node = nullptr;
    try {
      // The tight tolerance comes first so that a node exactly at the position wins over a
      // neighbour; the wide one serves symbols placed between nodes.
      if (!FindNodeAtCoordinates(model, position, model.StateShown, node, moved, T(1e-6)))
        FindNodeAtCoordinates(model, position, model.StateShown, node, moved, T(1));
    } catch (const std::out_of_range&) {
      // A node without results of the state shown has no displaced copy.
    }
  }
  // Covers a failed search and results with fewer than the two components used below.
  if (moved.size() < 2) return;
  this->Color(SymbolDarkRed.data());
  // The copy is moved but keeps its angle: with a scale of 100, a displacement of 0.002 shifts it
  // by 0.2.
  drawShape(x + model.DeformScale * moved[0], y + model.DeformScale * moved[1]);
}

// Outlines a cone by two triangles at right angles, with the tip at the origin and the body along
// negative x. Callers set the colour, move the origin and turn the axis beforehand.
template <class T>
void GraphFem<T>::DrawSupportCone(bool translation) {
  const T s = 0.05 * this->ViewSize();
  const T l = translation ? 0.5 * s : 0.8 * s;
  const T w = translation ? 0.5 * s : 0.3 * s;
  const auto loop = [&] {
    this->Begin(GL_LINE_LOOP);
    this->Vertex(0, 0, 0);
    this->Vertex(-l, -w / 2, 0);
    this->Vertex(-l, w / 2, 0);
    this->End();
  };
  loop();
  this->PushMatrix();
  this->Rotate(90, 1, 0, 0);
  loop();
  this->PopMatrix();
}

// The symbol itself stays upright; the angle just decides on which side the value label stands.
template <class T>
void GraphFem<T>::DrawFieldSupport(const std::vector<T>& position, T angle, char restrained, T value) {
  if (restrained == 0) return;
  const T size = 0.015 * this->ViewSize();
  const T x = Component(position, 0), y = Component(position, 1);
  const T z = Fem->GetDimension() == 3 ? Component(position, 2) : T(0);
  // Must be matched by ReleaseLabelFont at the end; an early return added in between would leave
  // the glyph lists allocated.
  SelectLabelFont(*this);
  this->Color(SymbolDarkRed.data());
  const T half = size / 2;
  this->Begin(GL_LINES);
  for (const T dy : {-0.56 * size / 6, 0.56 * size / 6}) {
    this->Vertex(x - half, y + dy, z);
    this->Vertex(x + half, y + dy, z);
  }
  this->End();
  for (const T sign : {T(-1), T(1)}) {
    this->Begin(GL_LINE_STRIP);
    this->Vertex(x - half, y + sign * 0.4 * size, z);
    this->Vertex(x - 0.2 * size, y + sign * 0.28 * size, z);
    this->Vertex(x + 0.2 * size, y + sign * 0.28 * size, z);
    this->Vertex(x + half, y + sign * 0.4 * size, z);
    this->End();
  }
  // The label needs one of the two selector bits and a set value. It starts half a symbol from the
  // centre, so an angle of 0 puts it at the right edge.
  if ((NumberingSelector & (0x10 | 0x40)) != 0 && !Point<T>::IsUnsetSize(value))
    DrawValueLabel(FormatNumber(static_cast<double>(value)), x + half * std::cos(angle), y + half * std::sin(angle), z,
                   angle);
  // Sends the pending drawing on before the glyph lists it uses are deleted.
  this->Flush();
  ReleaseLabelFont(*this);
}

// Draws a cone for each of the first three restrained components along its own axis, with the tip
// on the point and the body on the positive side of the axis.
template <class T>
void GraphFem<T>::DrawSupportsLocalAxes(const std::vector<T>& position, const std::vector<T>&,
                                        const std::vector<std::vector<T>>& axes, const std::vector<char>& flags) {
  this->Color(SymbolBlack.data());
  this->PushMatrix();
  this->Translate(Component(position, 0), Component(position, 1), Component(position, 2));
  for (std::size_t k = 0; k < 3 && k < axes.size(); ++k) {
    if (!IsSet(flags, k)) continue;
    const T ax = Component(axes[k], 0), ay = Component(axes[k], 1), az = Component(axes[k], 2);
    // The angle between z and the axis, 0 to 180 degrees. Using atan2 makes the axis length
    // irrelevant and gives 0 for a zero vector instead of dividing by it.
    const T polar = std::atan2(std::sqrt(ax * ax + ay * ay), az) * DegreesPerRadian;
    this->PushMatrix();
    // An axis along z has no horizontal part to turn about: any horizontal axis serves.
    if (ax != 0 || ay != 0)
      this->Rotate(polar, -ay, ax, 0);
    else if (polar != 0)
      this->Rotate(polar, 1, 0, 0);
    // Acts on the vertices first: it turns the body from negative x to positive z, and the tilt
    // called above then carries z onto the axis, about the horizontal direction perpendicular to
    // both.
    this->Rotate(90, 0, 1, 0);
    DrawSupportCone(true);
    this->PopMatrix();
  }
  this->PopMatrix();
}

// The template bodies are in this source file, so other sources can link just to what is
// instantiated here. A new member or another number type needs its own line.
template void GraphFem<double>::DrawSupports(int);
template bool GraphFem<double>::IsDirectionOutwardAtPoint(const Point<double>&, double, bool) const;
template void GraphFem<double>::DrawSupportsPoint(Point<double>&, int);
template void GraphFem<double>::DrawSupportsLine(Line<double>&, int);
template void GraphFem<double>::DrawSupportsArea(Area<double>&, int);
template void GraphFem<double>::DrawSupportSymbol(const std::vector<double>&, const std::vector<double>&, double,
                                                  const std::vector<char>&);
template void GraphFem<double>::DrawSupportCone(bool);
template void GraphFem<double>::DrawFieldSupport(const std::vector<double>&, double, char, double);
template void GraphFem<double>::DrawSupportsLocalAxes(const std::vector<double>&, const std::vector<double>&,
                                                      const std::vector<std::vector<double>>&,
                                                      const std::vector<char>&);

}  // namespace talu
