// Geometry drawing: points, design lines and springs, the area faces and slabs, the node marks the
// pick names, circles and arcs.
#include "graphics/GraphFemGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "base/Error.h"
#include "elements/Element.h"
#include "elements/ElementKinds.h"
#include "elements/PropertySet.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/LineCoupling.h"
#include "geometry/Node.h"
#include "geometry/Point.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphScopes.h"
#include "graphics/GraphTessellation.h"
#include "model/Fem.h"

namespace talu {

namespace {

constexpr double Pi = std::numbers::pi;
// The angles here are in radians, while Rotate is given degrees, so every angle passed to it is
// multiplied by this first.
constexpr double DegreesPerRadian = 180 / Pi;
constexpr std::array<double, 3> Black{0, 0, 0};
constexpr std::array<double, 3> DeformedRed{0.5, 0, 0};
constexpr double FaceGrey = 0.7;
// Under OpenGL's stipple rule the factor stretches each bit of the pattern to 3 pixels. Each group
// of four bits in 0x7777 has three set, so a dash covers 9 pixels and a gap 3.
constexpr int DashFactor = 3;
constexpr unsigned short DashPattern = 0x7777;
constexpr int ArcSegments = 25;
// Serves twice in CurveSegmentCount: as the segments given to a curve as long as the view, and as
// the upper limit for longer ones. DrawAreaFaces also sizes its vertex reserve from it.
constexpr int MaximumCurveSegments = 200;
// A spring far longer than the view (a deep zoom) keeps a bounded tooth count.
constexpr double MaximumSpringTeeth = 10000;

// A null set or one without values counts as thickness 0, so such an area is drawn flat instead of
// failing.
template <class T>
T FirstValue(const PropertySet<T>* set) {
  return set == nullptr || set->Values.empty() ? T(0) : set->Values.front();
}

// Line j of the area begins a contour: the first line, or one the preparation marked.
template <class T>
bool StartsContour(const Area<T>& area, std::size_t j) {
  return j == 0 || area.Lines.at(j)->LoopMark;
}

// The line whose first contour point follows line j: the next one in its contour, or its
// contour's first line.
template <class T>
std::size_t NextContourLine(const Area<T>& area, std::size_t j) {
  if (j + 1 < area.Lines.size() && !StartsContour(area, j + 1)) return j + 1;
  while (!StartsContour(area, j)) --j;
  return j;
}

// Thickness at natural coordinate x of line j: one set for the whole area, or one set per line
// giving it at the line's first contour point, linear along the line.
template <class T>
T AreaThickness(const Area<T>& area, std::size_t j, T x) {
  const auto& sets = area.PropertySets;
  if (sets.empty()) return 0;
  if (sets.size() == 1) return FirstValue(sets.front());
  // From two sets on, the sets are indexed by line, so there must be one for each line; at()
  // throws where one is missing.
  const T here = FirstValue(sets.at(j));
  const T next = FirstValue(sets.at(NextContourLine(area, j)));
  // A line with NormalLeft is walked backwards by its contour, so its first contour point is at x
  // = 1 and the two ends swap. With 0.2 here and 0.4 at the next line, x = -0.5 gives w = 0.25 and
  // a thickness of 0.25, or 0.35 when reversed.
  const bool reversed = area.Lines.at(j)->NormalLeft;
  const T start = reversed ? next : here;
  const T end = reversed ? here : next;
  const T w = (x + 1) / 2;
  return start + (end - start) * w;
}

// A straight side of an area of varying thickness is sampled too.
template <class T>
int AreaSegmentCount(const Area<T>& area, const Line<T>& line, T viewSize) {
  // DrawAreas and DrawAreaFaces both take their count from here with the same view size, so the
  // side strips of a slab break at the same points as the edges of its faces.
  if (line.Points.size() == 2 && area.PropertySets.size() < 2) return 1;
  return CurveSegmentCount(line.ComputeLength(1), viewSize);
}

// The text is taken from a temporary Error, and DrawAreaFaces puts it into the one it throws. In
// an element model the number is reported as that of an element, not of an area.
template <class T>
std::string ContourRefusedMessage(const Fem<T>& fem, const Area<T>& area) {
  return Error<std::string>(ErrorCodeData, fem.ElementModel ? "Error en datos: Elemento [" : "Error en datos: Área [",
                            area.Number, "] con contorno no válido")
      .message;
}

}  // namespace

// The count follows the length on screen: a curve of length 30 in a view of size 100 gets 30 * 200
// / 100 = 60 segments. Anything shorter than a fortieth of the view gets 5, anything as long as
// the view or longer 200.
template <class T>
int CurveSegmentCount(T length, T viewSize) {
  const T count = std::trunc(length * MaximumCurveSegments / viewSize);
  // A length and a view size both 0 divide to NaN. Clamping would pass it on unchanged, and
  // converting it to int is undefined, so it is caught first.
  if (std::isnan(count)) return 5;
  return static_cast<int>(std::clamp<T>(count, 5, MaximumCurveSegments));
}

template <class T>
int LineSegmentCount(const Line<T>& line, T viewSize) {
  if (line.Points.size() == 2) return 1;
  return CurveSegmentCount(line.ComputeLength(1), viewSize);
}

// Gives the displacement in the shown state, unscaled, and an empty optional when the node has
// none for that state. Callers must tell this from a displacement of zero only if they care;
// ComputeDeformedPosition then leaves the node in place.
template <class T>
std::optional<std::array<T, 3>> ComputeShownDisplacement(const Fem<T>& fem, const Node<T>& node, std::size_t count,
                                                         ShownComponents rule) {
  const int state = fem.StateShown;
  if (state < 0 || static_cast<std::size_t>(state) >= node.Displacements.size()) return std::nullopt;
  const std::vector<T>& values = node.Displacements[static_cast<std::size_t>(state)];
  count = std::min<std::size_t>(count, 3);
  // A node with a single value asked for three components is refused under AllRequired. Under the
  // other rule the value it has is used and the missing components stay 0.
  if (rule == ShownComponents::AllRequired && values.size() < count) return std::nullopt;
  std::array<T, 3> u{0, 0, 0};
  std::copy_n(values.begin(), std::min(count, values.size()), u.begin());
  return u;
}

// The result has as many entries as the smaller of the dimension and the node's coordinate count,
// so a caller asking for 3 may get 2 and must check before reading z. With x = 2, a displacement
// of 0.01 and a scale of 50, the drawn x is 2.5.
template <class T>
std::vector<T> ComputeDeformedPosition(const Fem<T>& fem, const Node<T>& node, int dimension, ShownComponents rule) {
  std::vector<T> position(node.Coordinates.begin(),
                          node.Coordinates.begin() + std::clamp<std::ptrdiff_t>(dimension, 0, node.Coordinates.size()));
  const auto u = ComputeShownDisplacement(fem, node, position.size(), rule);
  if (!u) return position;
  for (std::size_t i = 0; i < position.size() && i < 3; ++i) position[i] += fem.DeformScale * (*u)[i];
  return position;
}

namespace {

// The angle search, ending at a point it has already visited through coupling groups.
template <class T>
T LineAnglesAtPoint(const Fem<T>& fem, const Point<T>& point, std::vector<const Point<T>*>& visited) {
  // Two coupled points without a line of their own would otherwise send the search back and forth
  // without end. Coming back to a visited point gives the angle 0.
  if (std::find(visited.begin(), visited.end(), &point) != visited.end()) return 0;
  visited.push_back(&point);
  int found = 0;
  T a1 = 0, a2 = 0;
  for (const auto& line : fem.Lines) {
    if (!line->BoundaryMark && !IsBar(line->ElementKind)) continue;
    const auto& points = line->Points;
    if (points.empty()) continue;
    T angle = 0, companion = 0;
    if (points.front() == &point) {
      angle = line->ComputeTangentAngle(-1);
      // The companion is half a turn from the line's angle, on the side NormalLeft selects. If no
      // second line meets the point, the mean of the two stands a quarter turn from the line: an
      // angle of 0 gives -90 degrees, or +90 with NormalLeft set.
      companion = line->NormalLeft ? angle + Pi : angle - Pi;
    } else if (points.back() == &point) {
      angle = line->ComputeTangentAngle(1);
      companion = line->NormalLeft ? angle - Pi : angle + Pi;
    } else if (line->Type != LineTypeArc && std::find(points.begin(), points.end(), &point) != points.end()) {
      // Inside a line both values are equal, so with no second line the mean is the line's own
      // angle, without the quarter turn used at its ends.
      angle = companion = line->ComputeTangentAngle(0);
    } else {
      continue;
    }
    // The first line found fills both angles; a second replaces the companion, so the mean is then
    // taken between two lines. Lines after the second are not looked at, which makes the result
    // depend on the order of Fem.Lines when more meet here.
    if (found == 0) {
      a1 = angle;
      a2 = companion;
    } else {
      a2 = angle;
    }
    if (++found == 2) break;
  }
  if (found == 2) {
    // Brings the two angles within half a turn of each other, so that their mean lies between
    // them. For 170 and -170 degrees the difference is -340, the first becomes -190 and the mean
    // is -180; without this step it would be 0, the opposite direction.
    const T d = a2 - a1;
    if (d > Pi)
      a2 -= 2 * Pi;
    else if (d < -Pi)
      a1 -= 2 * Pi;
  }
  if (found > 0) return (a1 + a2) / 2;
  // Reached only when no line gave an angle: the point borrows the angle of its partner in the
  // first coupling group that has it as one of its first two points.
  for (const auto& group : fem.CouplingPoints) {
    const auto& points = group->Points;
    if (points.size() < 2) continue;
    if (points[0] == &point) return LineAnglesAtPoint(fem, *points[1], visited);
    if (points[1] == &point) return LineAnglesAtPoint(fem, *points[0], visited);
  }
  return 0;
}

}  // namespace

template <class T>
T ComputeLineAnglesAtPoint(const Fem<T>& fem, const Point<T>& point) {
  std::vector<const Point<T>*> visited;
  return LineAnglesAtPoint(fem, point, visited);
}

// The turn is about the Y axis of the current frame, not about an axis through the centre, so a
// nonzero angle also moves a centre that lies off that axis. With a null colour the current colour
// is used and kept.
template <class T>
void GraphFem<T>::DrawArc(T x, T y, T z, T radius, T angle, T from, T to, bool filled, const T* colour,
                          int segments) {
  if (radius == 0) return;
  // A turn of 0 is the identity: left out, the discs of many points share one batch of the
  // driver instead of one matrix change each.
  std::optional<MatrixScope<T>> matrix;
  if (angle != 0) {
    matrix.emplace(*this);
    this->Rotate(angle * DegreesPerRadian, 0, 1, 0);
  }
  if (colour != nullptr) this->Color(colour);
  this->Begin(filled ? GL_TRIANGLE_FAN : GL_LINE_STRIP);
  if (filled) this->Vertex(x, y, z);
  for (int k = 0; k <= segments; ++k) {
    // With 0 segments the loop still runs once, and this choice avoids dividing 0 by 0.
    const T t = segments == 0 ? from : from + (to - from) * k / segments;
    this->Vertex(x + radius * std::cos(t), y + radius * std::sin(t), z);
  }
  this->End();
  // A full circle drawn as a coloured outline also gets a white disc inside it, after which the
  // colour is set again. The comparison is exact: the range must be given as 0 to 2 * Pi, and a
  // full turn starting elsewhere stays an open outline.
  if (colour != nullptr && !filled && to == 2 * Pi && from == 0) {
    this->Color(1, 1, 1);
    {
      MatrixScope<T> disc(*this);
      this->Begin(GL_TRIANGLE_FAN);
      this->Vertex(x, y, z);
      for (int k = 0; k <= ArcSegments; ++k) {
        const T t = 2 * Pi * k / ArcSegments;
        this->Vertex(x + radius * std::cos(t), y + radius * std::sin(t), z);
      }
      this->End();
    }
    this->Color(colour);
  }
}

template <class T>
void GraphFem<T>::DrawPoints() {
  if (Fem == nullptr) return;
  const int dimension = Fem->GetDimension();
  const bool deform = (Flags & GraphFlags::Deform) != 0;
  const T size = this->ViewSize();
  ViewScope<T> view(*this);
  this->Color(Black.data());
  for (const auto& point : Fem->Points) {
    const auto& c = point->Coordinates;
    if (c.size() < 2) continue;
    const T z = dimension == 3 && c.size() > 2 ? c[2] : 0;
    // Mass points are drawn in every model; other points appear only while the model has no lines
    // yet. The radii are fractions of the view size, so the discs keep their size on screen when
    // zooming.
    if (IsMass(point->ElementKind)) {
      DrawArc(c[0], c[1], z, 0.008 * size, 0, 0, 2 * Pi, true, nullptr, ArcSegments);
      if (deform && point->Node != nullptr) {
        const std::vector<T> p = ComputeDeformedPosition(*Fem, *point->Node, dimension);
        this->Color(DeformedRed.data());
        if (p.size() >= 2)
          DrawArc(p[0], p[1], p.size() > 2 ? p[2] : 0, 0.008 * size, 0, 0, 2 * Pi, true, nullptr, ArcSegments);
        // The discs are drawn with a null colour and take the current one, so black must be
        // restored before the next point.
        this->Color(Black.data());
      }
    } else if (Fem->Lines.empty()) {
      DrawArc(c[0], c[1], z, 0.004 * size, 0, 0, 2 * Pi, true, nullptr, ArcSegments);
    }
  }
}

namespace {

// The curve as a line strip through its segment count's positions.
template <class T>
void DrawCurve(Graph<T>& view, const Line<T>& line, int dimension) {
  const int count = LineSegmentCount(line, view.ViewSize());
  std::vector<T> position;
  view.Begin(GL_LINE_STRIP);
  for (int k = 0; k <= count; ++k) {
    // The natural coordinate runs from -1 to 1 in count steps, giving count + 1 positions; a
    // two-point line is drawn from x = -1 to x = 1 alone. The resize then drops z in a plane
    // model.
    line.ComputePosition(T(2) * k / count - 1, position);
    position.resize(static_cast<std::size_t>(dimension));
    view.Vertex(position);
  }
  view.End();
}

}  // namespace

template <class T>
void GraphFem<T>::DrawLines() {
  if (Fem == nullptr) return;
  const bool mesh = (Flags & GraphFlags::Fem) != 0;
  const bool deform = (Flags & GraphFlags::Deform) != 0;
  // Under a colour map the lines show only with the deformed shape.
  if (!deform && Map != GraphMap::None) return;
  const int dimension = Fem->GetDimension();
  const bool continuum = Fem->HasContinuumElements();
  ViewScope<T> view(*this);
  this->Color(Black.data());
  for (const auto& line : Fem->Lines) {
    const int kind = line->ElementKind;
    const bool meshed = !line->Elements.empty();
    // The order of the cases matters. Springs get their own symbol, lines with an element kind are
    // solid while no elements stand in for them, and lines shown through their mesh are at most
    // dashed. What reaches the last case is a line without a kind while neither mesh nor deformed
    // shape is shown.
    if (IsSpring(kind)) {
      DrawSpring(line.get());
    } else if (kind != ElementKindNone && (!meshed || (!mesh && continuum))) {
      this->LineWidth(kind == ElementKindRigidEnvironment ? 4 : 2);
      DrawCurve<T>(*this, *line, dimension);
      this->LineWidth(1);
    } else if ((kind == ElementKindNone && (mesh || deform)) ||
               (kind != ElementKindNone && meshed && (mesh || !continuum))) {
      this->Enable(GL_LINE_STIPPLE);
      this->LineStipple(DashFactor, DashPattern);
      // Only boundary lines are dashed, and in an element model only together with the deformed
      // shape.
      if (line->BoundaryMark && (!Fem->ElementModel || deform)) DrawCurve<T>(*this, *line, dimension);
      this->Disable(GL_LINE_STIPPLE);
    } else {
      DrawCurve<T>(*this, *line, dimension);
    }
  }
  for (const auto& spring : Fem->SemirigidJointSprings) DrawSpring(spring.get());
}

namespace {

// Five half circles joined into a spiral from (-s, 0) out to (3s, 0), with a tail through the
// centre, at (x, y, z) turned by the angle in degrees about Z.
template <class T>
void DrawRotationalSpring(GraphFem<T>& view, T x, T y, T z, T degrees, T s) {
  view.PushMatrix();
  view.Translate(x, y, z);
  view.Rotate(degrees, 0, 0, 1);
  // The radii grow from s to 3s in steps of s / 2. Even arcs are upper halves about the origin,
  // odd ones lower halves about (-s/2, 0), and that shift makes the ends meet: the second arc runs
  // from (-2s, 0) to (s, 0), where the first begins.
  for (int k = 0; k <= 4; ++k) {
    const T r = s * (1 + 0.5 * k);
    if (k % 2 == 0)
      view.DrawArc(0, 0, 0, r, 0, 0, Pi, false, nullptr, ArcSegments);
    else
      view.DrawArc(-s / 2, 0, 0, r, 0, -Pi, 0, false, nullptr, ArcSegments);
  }
  view.Begin(GL_LINE_STRIP);
  view.Vertex(-s, 0, 0);
  view.Vertex(0, 0, 0);
  view.Vertex(3 * s, 0, 0);
  view.End();
  view.PopMatrix();
}

// m teeth of amplitude a along the x axis from 0 to length.
template <class T>
void DrawZigzag(Graph<T>& view, T length, int teeth, T amplitude) {
  // There must be at least one tooth. For length 4 and two teeth the pitch is 2, with peaks at 0.5
  // and 2.5, troughs at 1.5 and 3.5, and the end exactly at 4.
  const T pitch = length / teeth;
  view.Begin(GL_LINE_STRIP);
  view.Vertex(0, 0, 0);
  for (int i = 0; i < teeth; ++i) {
    view.Vertex((i + 0.25) * pitch, amplitude, 0);
    view.Vertex((i + 0.75) * pitch, -amplitude, 0);
  }
  view.Vertex(length, 0, 0);
  view.End();
}

// A missing z reads as 0, but fewer than two coordinates make at() throw.
template <class T>
std::array<T, 3> PointXyz(const std::vector<T>& c) {
  return {c.at(0), c.at(1), c.size() > 2 ? c[2] : T(0)};
}

}  // namespace

template <class T>
void GraphFem<T>::DrawSpring(Line<T>* line) {
  if (Fem == nullptr || line == nullptr || line->Points.size() < 2) return;
  const int dimension = Fem->GetDimension();
  const bool deform = (Flags & GraphFlags::Deform) != 0;
  const T size = this->ViewSize();
  const Point<T>& first = *line->Points[0];
  const Point<T>& second = *line->Points[1];
  this->Color(Black.data());
  const std::array<T, 3> p0 = PointXyz(first.Coordinates);
  // Coinciding ends leave no direction to draw along, so the spring becomes a spiral, turned by
  // the lines that meet at its point.
  if (line->FirstTwoPointsEqual()) {
    const T degrees = ComputeLineAnglesAtPoint(*Fem, first) * DegreesPerRadian;
    const T s = 0.0075 * size;
    DrawRotationalSpring(*this, p0[0], p0[1], dimension == 3 ? p0[2] : T(0), degrees, s);
    if (deform && first.Node != nullptr) {
      const std::vector<T> moved = ComputeDeformedPosition(*Fem, *first.Node, dimension);
      this->Color(DeformedRed.data());
      // Only x and y move the symbol: it keeps its point's own z.
      DrawRotationalSpring(*this, moved.at(0), moved.at(1), dimension == 3 ? p0[2] : T(0), degrees, s);
      this->Color(Black.data());
    }
    return;
  }
  const std::array<T, 3> p1 = PointXyz(second.Coordinates);
  const T dx = p1[0] - p0[0], dy = p1[1] - p0[1], dz = dimension == 3 ? p1[2] - p0[2] : T(0);
  const T length = std::sqrt(dx * dx + dy * dy + dz * dz);
  // A spring as long as the view gets 25 teeth, one a fifth as long gets 5, and a very short one
  // still gets 1, which keeps the pitch in DrawZigzag finite.
  const T toothCount = std::round(25 * length / size);
  const int teeth = std::isnan(toothCount) ? 1 : static_cast<int>(std::clamp<T>(toothCount, 1, MaximumSpringTeeth));
  MatrixScope<T> matrix(*this);
  // In space the spring is a dashed straight line, without teeth and without a deformed copy.
  if (dimension == 3) {
    this->Enable(GL_LINE_STIPPLE);
    this->LineStipple(DashFactor, DashPattern);
    this->LineWidth(2);
    this->Translate(p0[0], p0[1], p0[2]);
    // Along Z turned onto the spring; straight along the z axis there is no turning axis, and the
    // half turn about x points it down.
    const T planar = std::sqrt(dx * dx + dy * dy);
    if (planar > 0)
      this->Rotate(std::atan2(planar, dz) * DegreesPerRadian, -dy, dx, 0);
    else
      this->Rotate(std::atan2(planar, dz) * DegreesPerRadian, 1, 0, 0);
    // OpenGL applies the last turn given first, so this one acts before the turn above: it lays
    // the x axis, along which the strip is drawn, onto z, and the turn above carries z onto the
    // spring.
    this->Rotate(-90, 0, 1, 0);
    this->Rotate(90, 1, 0, 0);
    this->Begin(GL_LINE_STRIP);
    this->Vertex(0, 0, 0);
    this->Vertex(length, 0, 0);
    this->End();
    this->Disable(GL_LINE_STIPPLE);
    this->LineWidth(1);
    return;
  }
  const T amplitude = 0.015 * size;
  this->Translate(p0[0], p0[1], 0);
  this->Rotate(std::atan2(dy, dx) * DegreesPerRadian, 0, 0, 1);
  DrawZigzag<T>(*this, length, teeth, amplitude);
  if (deform && first.Node != nullptr && second.Node != nullptr) {
    const std::vector<T> q0 = ComputeDeformedPosition(*Fem, *first.Node, dimension);
    const std::vector<T> q1 = ComputeDeformedPosition(*Fem, *second.Node, dimension);
    const T ex = q1.at(0) - q0.at(0), ey = q1.at(1) - q0.at(1);
    // The deformed spring has its own origin and direction, so the first placement is dropped and
    // a fresh level pushed. The pair must stay balanced, because the MatrixScope still ends its
    // own level on leaving.
    this->PopMatrix();
    this->PushMatrix();
    this->Translate(q0[0], q0[1], 0);
    this->Rotate(std::atan2(ey, ex) * DegreesPerRadian, 0, 0, 1);
    this->Color(DeformedRed.data());
    // The tooth count is that of the undeformed spring, so a stretched spring shows wider teeth,
    // not more of them.
    DrawZigzag<T>(*this, std::sqrt(ex * ex + ey * ey), teeth, amplitude);
    this->Color(Black.data());
  }
}

template <class T>
void GraphFem<T>::DrawNode(int index) {
  if (Fem == nullptr) return;
  const Node<T>& node = *Fem->Nodes.at(static_cast<std::size_t>(index));
  if (node.Equations.empty() || node.Elements.empty()) return;
  // Under a map only nodes of evaluated elements can be picked.
  if (Map != GraphMap::None &&
      std::none_of(node.Elements.begin(), node.Elements.end(),
                   [](const Element<T>* element) { return element != nullptr && element->ResultsEnabled; }))
    return;
  // A model without design points takes its nodes' own coordinate count.
  const int dimension = Fem->GetDimension() != 0 ? Fem->GetDimension() : static_cast<int>(node.Coordinates.size());
  std::vector<T> position;
  if ((Flags & GraphFlags::Deform) != 0) {
    position = ComputeDeformedPosition(*Fem, node, dimension);
  } else {
    position = node.Coordinates;
    position.resize(static_cast<std::size_t>(dimension));
  }
  MatrixScope<T> matrix(*this);
  this->Color(Black.data());
  this->Begin(GL_POINTS);
  this->Vertex(position);
  this->End();
}

template <class T>
void GraphFem<T>::DrawAreas() {
  if (Fem == nullptr) return;
  if ((Flags & (GraphFlags::Fem | GraphFlags::Deform)) != 0 || Map != GraphMap::None || Fem->WireModel) return;
  ViewScope<T> view(*this);
  this->Color(Black.data());
  if ((this->RotationX == 0 && this->RotationY == 0) || Fem->GetDimension() == 3) {
    DrawAreaFaces(0);
    return;
  }
  // A plane model seen turned shows its areas as slabs of their thickness.
  this->Enable(GL_CULL_FACE);
  // DrawAreaFaces throws on a contour it cannot fill, and culling left on would hide faces in
  // whatever is drawn next. Hence the switch-off on both ways out.
  try {
    this->Normal(0, 0, 1);
    DrawAreaFaces(1);
    this->Normal(0, 0, -1);
    DrawAreaFaces(-1);
    this->Normal(0, 0, 1);
    MatrixScope<T> matrix(*this);
    this->Color(FaceGrey, FaceGrey, FaceGrey);
    const T size = this->ViewSize();
    std::vector<T> p;
    for (const auto& area : Fem->Areas) {
      // The contour marks that AreaThickness reads through NextContourLine are set by this
      // preparation, so it comes before the lines are walked.
      area->PrepareGeometry(!Fem->DataError);
      for (std::size_t j = 0; j < area->Lines.size(); ++j) {
        const Line<T>& line = *area->Lines[j];
        const int count = AreaSegmentCount(*area, line, size);
        this->Begin(GL_QUAD_STRIP);
        for (int k = 0; k <= count; ++k) {
          const T x = T(2) * k / count - 1;
          line.ComputePosition(x, p);
          const T h = AreaThickness(*area, j, x) / 2;
          const T angle = line.ComputeTangentAngle(x);
          this->Normal(std::cos(angle), std::sin(angle), 0);
          // Swapping the two ends for a NormalLeft line makes up for its points running against
          // the contour. Otherwise its strip would wind the other way and be culled.
          const T first = line.NormalLeft ? -h : h;
          this->Vertex(p.at(0), p.at(1), first);
          this->Vertex(p.at(0), p.at(1), -first);
        }
        this->End();
        this->Normal(0, 0, 1);
      }
    }
  } catch (...) {
    this->Disable(GL_CULL_FACE);
    throw;
  }
  this->Disable(GL_CULL_FACE);
}

// Side 0 draws the faces flat in a plane model, 1 and -1 draw the upper and lower face of a slab;
// in space the points keep their own z. Once a fill has failed, AreaFillFailed makes later calls
// return at once, so the error is not raised on each redraw.
template <class T>
void GraphFem<T>::DrawAreaFaces(int side) {
  if (Fem == nullptr || AreaFillFailed) return;
  if ((Flags & (GraphFlags::Fem | GraphFlags::Deform)) != 0 || Map != GraphMap::None) return;
  const int dimension = Fem->GetDimension();
  const T size = this->ViewSize();
  const auto& surfaces = Fem->SurfaceTriangulation;
  MatrixScope<T> matrix(*this);
  this->Color(FaceGrey, FaceGrey, FaceGrey);
  // Both slab faces use the same vertex order, which appears clockwise from below. Declaring
  // clockwise as front keeps culling from removing the lower face.
  if (side == -1) this->FrontFace(GL_CW);
  // Counter-clockwise faces are front faces again however the pass ends.
  struct FrontFaceScope {
    Graph<T>& view;
    bool turned;
    ~FrontFaceScope() {
      if (turned) view.FrontFace(GL_CCW);
    }
  } frontFace{*this, side == -1};
  std::vector<T> p;
  std::vector<T> normal;
  const std::vector<T> noPoint;
  for (std::size_t a = 0; a < Fem->Areas.size(); ++a) {
    Area<T>& area = *Fem->Areas[a];
    if (!surfaces.TrianglePoints.empty()) {
      // Gmsh's display triangles, each corner with its own normal; no thickness applies.
      const auto& triangles = surfaces.TrianglePoints.at(a);
      const auto& normals = surfaces.TriangleNormals.at(a);
      this->Begin(GL_TRIANGLES);
      for (std::size_t t = 0; t < triangles.size(); ++t)
        for (std::size_t c = 0; c < 3; ++c) {
          this->Normal(normals.at(t).at(c).data());
          this->Vertex(triangles[t].at(c));
        }
      this->End();
      continue;
    }
    area.PrepareGeometry(!Fem->DataError);
    if (dimension == 3 && area.MeshKind == AreaMeshMapped) {
      // A side that does not exist, as in an area of three lines, counts as straight. One curved
      // side of a pair is enough to divide that direction into 20.
      const auto straight = [&](std::size_t j) { return j >= area.Lines.size() || area.Lines[j]->Points.size() == 2; };
      const int nu = straight(0) && straight(2) ? 1 : 20;
      const int nv = straight(1) && straight(3) ? 1 : 20;
      const T du = T(2) / nu, dv = T(2) / nv;
      this->Begin(GL_QUADS);
      for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
          const T u = -1 + i * du, v = -1 + j * dv;
          const std::array<std::array<T, 2>, 4> corners{{{u, v}, {u + du, v}, {u + du, v + dv}, {u, v + dv}}};
          for (const auto& [cu, cv] : corners) {
            area.ComputeNormal(cu, cv, normal, noPoint, false, -1);
            this->Normal(normal.at(0), normal.at(1), normal.at(2));
            area.ComputePosition(cu, cv, p);
            this->Vertex(p);
          }
        }
      this->End();
      this->Normal(0, 0, 1);
      continue;
    }
    // One polygon per area: its outer contour and its holes are contours of it.
    std::vector<std::array<T, 3>> vertices;
    std::vector<std::size_t> contourStarts;
    vertices.reserve(area.Lines.size() * (MaximumCurveSegments + 1));
    for (std::size_t j = 0; j < area.Lines.size(); ++j) {
      const Line<T>& line = *area.Lines[j];
      const int count = AreaSegmentCount(area, line, size);
      // Only the later contours are recorded; the first implicitly starts at vertex 0.
      if (j > 0 && StartsContour(area, j)) contourStarts.push_back(vertices.size());
      for (int k = 0; k < count; ++k) {
        // Each line leaves out its last contour point, which the next line supplies as its first,
        // so no vertex is doubled. With 4 segments a NormalLeft line takes steps 4, 3, 2, 1, that
        // is x = 1, 0.5, 0, -0.5.
        const int step = line.NormalLeft ? count - k : k;
        const T x = T(2) * step / count - 1;
        line.ComputePosition(x, p);
        const T z = dimension == 3 ? p.at(2) : (side == 0 ? T(0) : side * AreaThickness(area, j, x) / 2);
        vertices.push_back({p.at(0), p.at(1), z});
      }
    }
    bool filled = false;
    {
      ViewTessellation<T> tessellation(*this);
      filled = tessellation.Fill(vertices, contourStarts);
    }
    if (!filled) {
      // The faces of this view are not drawn again; a model already in error stops quietly.
      AreaFillFailed = true;
      // This leaves the whole pass, so the areas after the refused one are not drawn either.
      if (Fem->DataError) return;
      throw Error<std::string>(ErrorCodeData, ContourRefusedMessage(*Fem, area));
    }
  }
}

// The template bodies are in this source file, so other sources can link only against the
// instantiations listed here. A new member or function used elsewhere needs its own line.
template void GraphFem<double>::DrawArc(double, double, double, double, double, double, double, bool, const double*,
                                        int);
template void GraphFem<double>::DrawPoints();
template void GraphFem<double>::DrawLines();
template void GraphFem<double>::DrawAreas();
template void GraphFem<double>::DrawAreaFaces(int);
template void GraphFem<double>::DrawNode(int);
template void GraphFem<double>::DrawSpring(Line<double>*);
template int CurveSegmentCount(double, double);
template int LineSegmentCount(const Line<double>&, double);
template std::optional<std::array<double, 3>> ComputeShownDisplacement(const Fem<double>&, const Node<double>&,
                                                                         std::size_t, ShownComponents);
template std::vector<double> ComputeDeformedPosition(const Fem<double>&, const Node<double>&, int, ShownComponents);
template double ComputeLineAnglesAtPoint(const Fem<double>&, const Point<double>&);

}  // namespace talu
