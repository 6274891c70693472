// Supports, imposed movements and loads of points, lines and areas carried onto their nodes and
// elements for one load state.
//
// Node fields: PrescribedValues and PrescribedFlags hold the imposed values and their flags,
// PrescribedLocal the local axes of an inclined support (one angle in the plane, the nine
// components of the three axes, row after row, in space).
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "analysis/FemNodalLoads.h"
#include "base/Error.h"
#include "base/MatrixHelpers.h"
#include "elements/Element.h"
#include "elements/ElementMatrixBar.h"
#include "elements/ElementMatrixMass.h"
#include "elements/Material.h"
#include "elements/Quadrature.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/LinePolynomial.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

// A state past the end of the list counts like an empty row, so rows[state] may be indexed once
// this has returned true.
template <class R>
bool HasRow(const std::vector<R>& rows, std::size_t state) {
  return state < rows.size() && !rows[state].empty();
}

// False for an empty list as well as for one of zeros; callers take that as a row that imposes
// nothing.
bool AnyFlag(const std::vector<char>& flags) {
  for (char f : flags)
    if (f != 0) return true;
  return false;
}

// The row's flagged values onto the node in state s; its other DOFs stay as they were.
template <class T>
void SetFlaggedValues(Node<T>& node, std::size_t s, const std::vector<char>& flags, const std::vector<T>& values) {
  // The loop follows the flags, so a row may carry further values behind them, such as the
  // distances of a partial load. Values are assigned and not added: of two rows that flag the same
  // DOF, the later one holds.
  for (std::size_t j = 0; j < flags.size(); ++j) {
    if (flags[j] == 0) continue;
    node.PrescribedValues.at(s).at(j) = values.at(j);
    node.PrescribedFlags.at(s).at(j) = 1;
  }
}

// The area's three axes at the node: first tangent, second tangent and normal.
template <class T>
DenseMatrix<T> AxesAtNode(const Area<T>& area, const Node<T>& node) {
  DenseMatrix<T> axes;
  area.ComputeAxes(0, 0, axes, node.Coordinates, true);
  return axes;
}

// Entry (r, c) lands at 3 r + c, the order in which PrescribedLocal keeps the three axes of a node
// in space.
template <class T>
std::vector<T> RowAfterRow(const DenseMatrix<T>& axes) {
  std::vector<T> flat;
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t c = 0; c < 3; ++c) flat.push_back(axes.at(r).at(c));
  return flat;
}

// The direction of the line's tangent at xi, towards increasing natural coordinate.
template <class T>
T TangentAngle(const Line<T>& line, T xi) {
  constexpr T quarter = std::numbers::pi_v<T> / 2;
  // The angle of the line is taken as a quarter turn away from its tangent, on the side NormalLeft
  // tells. An angle of pi/2 with NormalLeft set gives 0, a tangent along x.
  return line.ComputeTangentAngle(xi) + (line.NormalLeft ? -quarter : quarter);
}

}  // namespace

// One value gives a constant, two a straight line from start to end, three the parabola through
// start, middle and end.
template <class T>
T InterpolateLoadValue(const std::vector<T>& values, T xi) {
  // With one value all three stations are equal, and since the three polynomials below sum to 1
  // the result is that value at every xi. An empty list throws here.
  T start = values.at(0), end = start, middle = start;
  if (values.size() == 2) {
    end = values[1];
    // The mean as middle value cancels the quadratic term. Values 2 and 6 give 4 in the middle,
    // and at xi = 0.5 the sum is -0.25 + 2.25 + 3 = 5, the point on the straight line.
    middle = (start + end) / 2;
  } else if (values.size() >= 3) {
    middle = values[1];
    end = values[2];
  }
  // The quadratic Lagrange polynomials of the stations -1, +1 and 0: each is 1 at its own station
  // and 0 at the other two.
  return -xi * (1 - xi) / 2 * start + xi * (1 + xi) / 2 * end + (1 - xi * xi) * middle;
}

// Four distances are read from position first on: from the start and from the end of the area's
// first line, then the same for its second. On a first line of length 10, distances 2 and 3 give u
// from 2 * 2 / 10 - 1 = -0.6 to 1 - 2 * 3 / 10 = 0.4. Fewer than two lines or four distances
// throw.
template <class T>
AreaWindow<T> PartialAreaWindow(const Area<T>& area, const std::vector<T>& values, std::size_t first) {
  const T length1 = area.Lines.at(0)->ComputeLength(1);
  const T length2 = area.Lines.at(1)->ComputeLength(1);
  return {2 * values.at(first) / length1 - 1, 1 - 2 * values.at(first + 1) / length1,
          2 * values.at(first + 2) / length2 - 1, 1 - 2 * values.at(first + 3) / length2};
}

// Places a point on a rectangle parallel to a coordinate plane: two coordinates in which the
// diagonal has an extent are chosen, and each is scaled so that the origin gives -1 and the far
// corner +1.
template <class T>
std::array<T, 2> RectangleNaturals(const std::vector<T>& origin, const std::vector<T>& diagonal,
                                   const std::vector<T>& point) {
  const T span = Norm(diagonal);
  const bool alongX = std::fabs(diagonal.at(0)) / span >= T(1e-6);
  const bool alongY = std::fabs(diagonal.at(1)) / span >= T(1e-6);
  // The pairs (u, v) are (x, y), (z, x) when the diagonal has no extent along y, and (y, z) when
  // it has none along x. This keeps the vanishing component out of the division below: a diagonal
  // (4, 0, 2) measures u along z and v along x.
  const std::size_t ku = alongX ? (alongY ? 0 : 2) : 1;
  const std::size_t kv = alongX ? (alongY ? 1 : 0) : 2;
  // The sign of the diagonal cancels, so a rectangle running towards negative coordinates works
  // alike. With the origin at zero and a diagonal (4, 2, 0), the point (3, 1, 0) gives u = 0.5 and
  // v = 0.
  const auto natural = [&](std::size_t k) { return 2 * (point.at(k) - origin.at(k)) / diagonal.at(k) - 1; };
  return {natural(ku), natural(kv)};
}

template <class T>
void Fem<T>::ImposePointDisplacements(Point<T>& point, int state) {
  const auto s = static_cast<std::size_t>(state);
  Node<T>* node = point.Node;
  if (HasRow(point.PrescribedValues, s)) {
    // The refusal comes before the flags are looked at, so a row without a single flag still needs
    // a meshed point.
    if (node == nullptr) throw Raise(ErrorCodeData, "Error en datos: Punto no mallado [", point.Number, "] con desplazamiento global");
    const std::vector<char>& flags = point.PrescribedFlags.at(s);
    if (AnyFlag(flags)) {
      SetFlaggedValues(*node, s, flags, point.PrescribedValues[s]);
      // The axes are replaced even when the point has none for this state: axes left on the node
      // by an earlier support would otherwise turn the values just set.
      node->PrescribedLocal.at(s) = s < point.PrescribedLocal.size() ? point.PrescribedLocal[s] : std::vector<T>{};
    }
  }
  // A joint where every bar is hinged has no rotational stiffness: its rotation is held.
  if (point.PinnedRotation && node != nullptr && point.Coordinates.size() == 2 && node->PrescribedValues.at(s).size() > 2) {
    // This comes after the point's own row, so a rotation given there is overwritten with zero.
    node->PrescribedValues[s][2] = 0;
    node->PrescribedFlags.at(s).at(2) = 1;
  }
}

template <class T>
void Fem<T>::ImposeLineDisplacements(Line<T>& line, int state) {
  const auto s = static_cast<std::size_t>(state);
  if (!HasRow(line.PrescribedValues, s)) return;
  const std::vector<T>& values = line.PrescribedValues[s];
  const std::vector<char>& flags = line.PrescribedFlags.at(s);
  if (line.Nodes.empty()) {
    if (line.ElementNodes.empty())
      throw Raise(ErrorCodeData, "Error en datos: Línea no mallada [", line.Number, "] con desplazamiento global");
    if (!AnyFlag(flags)) return;
    // Nodes shared by neighbouring segments are visited more than once, which changes nothing
    // because the values are assigned.
    for (const auto& segment : line.ElementNodes)
      for (Node<T>* node : segment)
        if (node != nullptr) SetFlaggedValues(*node, s, flags, values);
    return;
  }
  if (!AnyFlag(flags)) return;
  std::size_t first = 0, last = line.Nodes.size() - 1;
  // Two values behind the flagged ones are the distances left free at the start and at the end of
  // the line. With length 10 and distances 1 and 2, the range runs from the node at xi = -0.8 to
  // the one at xi = 0.6.
  if (values.size() == flags.size() + 2) {
    const T length = line.ComputeLength(1);
    const Node<T>* start = line.FindNodeAt(2 * values[flags.size()] / length - 1);
    const Node<T>* end = line.FindNodeAt(1 - 2 * values[flags.size() + 1] / length);
    bool startFound = false, endFound = false;
    for (std::size_t k = 0; k < line.Nodes.size(); ++k) {
      if (!startFound && line.Nodes[k] == start) {
        first = k;
        startFound = true;
      }
      // The start is tested before the end within one step, so both may be the same node and the
      // range then holds that node alone. An end met before the start stops the search, and the
      // line imposes nothing.
      if (line.Nodes[k] == end) {
        last = k;
        endFound = true;
        break;
      }
    }
    if (!startFound || !endFound) return;
  }
  const bool local = s < line.PrescribedLocal.size() && line.PrescribedLocal[s] != 0;
  for (std::size_t k = first; k <= last; ++k) {
    Node<T>* node = line.Nodes[k];
    if (node == nullptr) continue;
    const bool planar = node->EquationsCoupled.size() >= 2;
    T beta = 0;
    if (planar) {
      auto& axes = node->PrescribedLocal.at(s);
      // The turn from the node's present axes to the line's: the old angle, or zero for a node
      // without axes, less the new one. A node without axes on a line at 90 degrees has omega =
      // -90 degrees; an old (v0, v1) then reads (v1, -v0).
      T omega = 0;
      if (local) {
        beta = TangentAngle(line, line.Naturals.at(k));
        omega = axes.empty() ? -beta : axes[0] - beta;
      }
      // An earlier prescribed translation survives, turned into the new axes, in the direction
      // the new row leaves free.
      const T c = std::cos(omega), sn = std::sin(omega);
      auto& v = node->PrescribedValues.at(s);
      auto& f = node->PrescribedFlags.at(s);
      // The earlier values and flags are read before this line's row is written over them.
      const T v0 = v.at(0), v1 = v.at(1);
      const bool held0 = f.at(0) != 0, held1 = f.at(1) != 0;
      // The row gives only the first new direction. The second takes over what was held before,
      // provided an old held direction has a share in it: sn for the old first, c for the old
      // second. At most one of this case and the next applies.
      if (flags.at(0) != 0 && flags.at(1) == 0 && ((std::fabs(sn) > 1e-6 && held0) || (std::fabs(c) > 1e-6 && held1))) {
        // A held v0 = 0.5 with v1 = 0, turned to axes at 30 degrees, has sn = -0.5 and leaves
        // -0.25 in the second direction.
        v[1] = sn * v0 + c * v1;
        f[1] = 1;
      }
      if (flags.at(1) != 0 && flags.at(0) == 0 && ((std::fabs(c) > 1e-6 && held0) || (std::fabs(sn) > 1e-6 && held1))) {
        v[0] = c * v0 - sn * v1;
        f[0] = 1;
      }
    }
    // Only now may the row be written, as the turning above reads the values it replaces. The new
    // angle follows last for the same reason: omega is formed from the old one.
    SetFlaggedValues(*node, s, flags, values);
    if (planar && local) node->PrescribedLocal.at(s) = {beta};
  }
}

template <class T>
void Fem<T>::ImposeAreaDisplacements(Area<T>& area, int state) {
  const auto s = static_cast<std::size_t>(state);
  if (!HasRow(area.PrescribedValues, s)) return;
  if (area.ElementNodes.empty())
    throw Raise(ErrorCodeData, "Error en datos: Área no mallada [", area.Number, "] con desplazamiento global");
  const std::vector<T>& values = area.PrescribedValues[s];
  const std::vector<char>& flags = area.PrescribedFlags.at(s);
  if (!AnyFlag(flags)) return;
  const bool local = s < area.PrescribedLocal.size() && area.PrescribedLocal[s] != 0;
  // Sets the flagged values and, for a local row, the axes of the area at this very node, so that
  // the nodes of a curved area can each have their own. Nodes with fewer than two entries in
  // EquationsCoupled get no axes.
  const auto impose = [&](Node<T>& node) {
    SetFlaggedValues(node, s, flags, values);
    if (local && node.EquationsCoupled.size() >= 2) node.PrescribedLocal.at(s) = RowAfterRow(AxesAtNode(area, node));
  };

  if (area.MeshKind == AreaMeshGmsh) {
    // Only the normal given: where the normal runs along a model axis the node needs no inclined
    // support, the value going to that axis.
    const bool normalOnly = local && flags == std::vector<char>{0, 0, 1};
    for (const auto& face : area.ElementNodes)
      for (Node<T>* node : face) {
        if (node == nullptr) continue;
        if (normalOnly && node->EquationsCoupled.size() >= 2) {
          const std::vector<T> normal = AxesAtNode(area, *node).at(2);
          // Ends as the first model axis that the normal follows in either sense, or as 3 when it
          // is inclined to all of them.
          std::size_t k = 0;
          while (k < 3 && !(std::fabs(normal.at(k)) > T(0.999999))) ++k;
          if (k < 3) {
            // The value counts along the normal, so it changes sign where the normal runs against
            // the axis: a normal (0, -1, 0) with the value 0.02 prescribes -0.02 in the second
            // DOF.
            node->PrescribedValues.at(s).at(k) = normal[k] < 0 ? -values.at(2) : values.at(2);
            node->PrescribedFlags.at(s).at(k) = 1;
            // The value now belongs to a model axis, so axes left from before must go. Skipping
            // impose keeps the third DOF from being flagged in its place.
            node->PrescribedLocal.at(s).clear();
            continue;
          }
        }
        impose(*node);
      }
    return;
  }

  // The window in the natural coordinates of the first two lines, a little wider than the
  // distances give, so that faces placed on its edges are kept.
  const bool partial = values.size() >= 5;
  AreaWindow<T> window;
  // The four distances stand directly behind the flagged values, hence the count of flags as the
  // first position.
  if (partial) window = PartialAreaWindow(area, values, flags.size());
  constexpr T widening = T(0.001);
  // The bounds are read only for a partial row. Bounds of -0.6 and 0.4 become -0.601 and 0.401,
  // which on a line of length 10 is 0.005 at either end.
  window.UMin -= widening;
  window.UMax += widening;
  window.VMin -= widening;
  window.VMax += widening;

  // Faces are placed by their first node on the rectangle from the first face's first node to the
  // last face's last node, which is taken parallel to the coordinate planes.
  const auto position = [](const Node<T>& node) {
    // Nodes in the plane have two coordinates; the third stays zero so that RectangleNaturals can
    // read all three.
    std::vector<T> at(3, 0);
    for (std::size_t k = 0; k < 3 && k < node.Coordinates.size(); ++k) at[k] = node.Coordinates[k];
    return at;
  };
  const Node<T>* origin = area.ElementNodes.front().at(0);
  const auto& lastFace = area.ElementNodes.back();
  const Node<T>* far = lastFace.empty() ? nullptr : lastFace.back();
  std::vector<T> p0(3, 0), e(3, 0);
  if (origin != nullptr) p0 = position(*origin);
  if (far != nullptr) {
    e = position(*far);
    for (std::size_t k = 0; k < 3; ++k) e[k] -= p0[k];
  }

  for (std::size_t f = 0; f < area.ElementNodes.size(); ++f) {
    const auto& face = area.ElementNodes[f];
    const Node<T>* first = face.at(0);
    if (first == nullptr) continue;
    if (partial) {
      // The first node of the first face is the origin itself, which lies at (-1, -1) without any
      // calculation.
      std::array<T, 2> uv{-1, -1};
      if (f != 0) uv = RectangleNaturals(p0, e, position(*first));
      // A face is kept or dropped by its first node alone; when kept, all of its nodes take the
      // values.
      if (uv[1] > window.VMax || uv[0] < window.UMin || uv[0] > window.UMax || uv[1] < window.VMin) continue;
    }
    for (Node<T>* node : face)
      if (node != nullptr) impose(*node);
  }
}

template <class T>
void Fem<T>::ApplyPointLoads(Point<T>& point, int state) {
  const auto s = static_cast<std::size_t>(state);
  if (HasRow(point.Loads, s)) {
    if (point.Node == nullptr) throw Raise(ErrorCodeData, "Error en datos: Punto no mallado [", point.Number, "] con carga global");
    const std::vector<T>& loads = point.Loads[s];
    // Loads add up at a node, so points, lines and areas that share it all contribute. Nothing
    // here clears them: applying the same state twice would double them.
    for (std::size_t i = 0; i < loads.size(); ++i) point.Node->Loads.at(s).at(i) += loads[i];
  }
  if (HasRow(point.Accelerations, s)) {
    if (point.Element == nullptr) throw Raise(ErrorCodeData, "Error en datos: Punto no mallado [", point.Number, "] con aceleración");
    // The body load goes to the element that owns the matrices. A point's acceleration is added as
    // it stands, whereas a line's is first multiplied by the density.
    auto& body = point.Element->MatrixOwner()->BodyLoads.at(s);
    for (std::size_t k = 0; k < body.size(); ++k) body[k] += point.Accelerations[s].at(k);
  }
}

template <class T>
void Fem<T>::ApplyLineLoads(Line<T>& line, int state) {
  const auto s = static_cast<std::size_t>(state);
  const int number = line.Number;
  const T increment = s < line.TemperatureIncrements.size() ? line.TemperatureIncrements[s] : T(0);
  // Written as the negation of an equality, so that a NaN counts as a load and is not passed over.
  // A zero asks nothing of the mesh.
  if (!(increment == 0)) {
    if (line.Elements.empty()) throw Raise(ErrorCodeData, "Error en datos: Línea no mallada [", number, "] con incremento de temperatura");
    for (Element<T>* element : line.Elements)
      element->MatrixOwner()->InitialStrains.at(s).at(0) += line.Material->Expansion * increment;
  }
  const T lack = s < line.LacksOfFit.size() ? line.LacksOfFit[s] : T(0);
  if (!(lack == 0)) {
    if (line.Elements.empty()) throw Raise(ErrorCodeData, "Error en datos: Línea no mallada [", number, "] con falta de ajuste");
    // Shared equally among the elements as axial initial strains; a spring ignores it.
    if (!IsSpring(line.ElementKind)) {
      // A lack of 0.003 over three elements gives each 0.001; a bar of length 2 then gets a strain
      // of 0.0005. It adds to the thermal strain set above.
      const T share = lack / static_cast<T>(line.Elements.size());
      for (Element<T>* element : line.Elements) {
        const auto* bar = dynamic_cast<const ElementMatrixBar<T>*>(element);
        if (bar != nullptr) element->MatrixOwner()->InitialStrains.at(s).at(0) += share / bar->Length;
      }
    }
  }
  if (HasRow(line.Accelerations, s)) {
    if (line.Elements.empty()) throw Raise(ErrorCodeData, "Error en datos: Línea no mallada [", number, "] con aceleración");
    // A line without a material has no weight, but its elements must still exist.
    const T density = line.Material != nullptr ? line.Material->Density : T(0);
    for (Element<T>* element : line.Elements) {
      auto& body = element->MatrixOwner()->BodyLoads.at(s);
      for (std::size_t k = 0; k < body.size(); ++k) body[k] += line.Accelerations[s].at(k) * density;
    }
  }
  const bool meshed = !line.Nodes.empty() || !line.ElementNodes.empty();
  const T length = line.ComputeLength(1);
  if (s < line.PointLoadsGlobal.size()) {
    if (!meshed) throw Raise(ErrorCodeData, "Error en datos: Línea no mallada [", number, "] con carga global puntual");
    for (const auto& slot : line.PointLoadsGlobal[s]) {
      if (slot.empty()) continue;
      // The last entry of a slot is the distance from the line's start, the ones before it are the
      // components by DOF. On a length of 10, a slot {100, 0, 2.5} puts 100 and 0 on the node at
      // xi = -0.5. A load that finds no node is passed over.
      Node<T>* node = line.FindNodeAt(2 * slot.back() / length - 1);
      if (node == nullptr) continue;
      for (std::size_t i = 0; i + 1 < slot.size(); ++i) node->Loads.at(s).at(i) += slot[i];
    }
  }
  if (s < line.PointLoadsLocal.size()) {
    if (!meshed) throw Raise(ErrorCodeData, "Error en datos: Línea no mallada [", number, "] con carga local puntual");
    for (const auto& slot : line.PointLoadsLocal[s]) {
      if (slot.empty()) continue;
      const T xi = 2 * slot.back() / length - 1;
      const T theta = TangentAngle(line, xi);
      const T c = std::cos(theta), sn = std::sin(theta);
      Node<T>* node = line.FindNodeAt(xi);
      if (node == nullptr) continue;
      auto& loads = node->Loads.at(s);
      // The first component acts along the tangent, the second along the tangent turned a quarter
      // to the left. At theta = 90 degrees a slot with 5 and 0 loads the node with 0 and 5.
      loads.at(0) += slot.at(0) * c - slot.at(1) * sn;
      loads.at(1) += slot.at(0) * sn + slot.at(1) * c;
      // A moment about the normal of the plane is the same in both sets of axes and needs no
      // turning.
      if (IsFrame(line.ElementKind)) loads.at(2) += slot.at(2);
    }
  }
  // The global pass must come first: it clears the segment-equivalent loads of the state, to which
  // the local pass then adds. The other order would erase the local share.
  ApplyLineDistributedLoads(line, state, false);
  ApplyLineDistributedLoads(line, state, true);
}

// Spreads each load record over the segments between its start and end nodes. Frame lines with
// elements only store intensities at the ends of their bars; otherwise the load is integrated by
// Gauss points onto the segment nodes and, negated, kept in ElementLoadWork.
template <class T>
void Fem<T>::ApplyLineDistributedLoads(Line<T>& line, int state, bool local) {
  const auto s = static_cast<std::size_t>(state);
  // Segment-equivalent loads: per state, per segment, node-major n x D values.
  if (!local && s < line.ElementLoadWork.size())
    for (auto& segment : line.ElementLoadWork[s]) segment.clear();
  const auto& records = local ? line.DistributedLoadsLocal : line.DistributedLoadsGlobal;
  // This stands after the clearing, so a state without records also loses its old equivalents.
  if (s >= records.size()) return;
  if (line.Nodes.empty() && line.ElementNodes.empty())
    throw Raise(ErrorCodeData, "Error en datos: Línea no mallada [", line.Number,
                local ? "] con carga local distribuida" : "] con carga global distribuida");
  const std::size_t dimension = line.Points.empty() ? 0 : line.Points.front()->Coordinates.size();
  const bool bars = IsFrame(line.ElementKind) && !line.Elements.empty();
  const auto intensities = [&](Element<T>* element) -> std::vector<std::vector<T>>* {
    auto* bar = dynamic_cast<ElementMatrixBar<T>*>(element);
    if (bar == nullptr) return nullptr;
    return &(local ? bar->LocalLoadIntensities : bar->GlobalLoadIntensities).at(s);
  };
  // The intensities of this kind, global or local, start from zero in each call and the records
  // then add up, so a repeated call gives the same result.
  if (bars)
    for (Element<T>* element : line.Elements)
      if (auto* matrix = intensities(element))
        for (auto& row : *matrix) std::fill(row.begin(), row.end(), T(0));

  // Scratch storage of the line: for each component the load at the start, middle and end of the
  // segment in hand, overwritten by every call of segmentValues.
  auto& work = line.ElementLoadPoints;
  const T length = line.ComputeLength(1);
  for (const auto& record : records[s]) {
    const std::size_t k = record.size();
    // A record holds its component rows, then one row with the distance from the line's start and
    // one with that from its end. Fewer than three rows leave no component.
    if (k < 3) continue;
    const T di = record[k - 2].at(0), df = record[k - 1].at(0);
    const Node<T>* start = line.FindNodeAt(2 * di / length - 1);
    const Node<T>* end = line.FindNodeAt(1 - 2 * df / length);
    const std::size_t components = local ? k - 2 : dimension;
    work.assign(components, std::vector<T>(3, 0));
    // The load runs from -1 at its start node to +1 at its end node along straight distances.
    const auto segmentValues = [&](const Node<T>& a, const Node<T>& b) {
      // With u = 2, h = 2 and w = 4 the load is e = 8 long and the segment lies between -0.5 and 0
      // on it, its middle at -0.25. A load {0, 8} then gives 2, 3 and 4.
      const T u = Distance(a.Coordinates, start->Coordinates);
      const T w = Distance(b.Coordinates, end->Coordinates);
      const T h = Distance(b.Coordinates, a.Coordinates);
      const T e = u + h + w;
      for (std::size_t q = 0; q < components; ++q) {
        const auto& values = record.at(q);
        work[q][0] = InterpolateLoadValue(values, 2 * u / e - 1);
        work[q][1] = InterpolateLoadValue(values, (2 * u + h) / e - 1);
        work[q][2] = InterpolateLoadValue(values, (2 * u + 2 * h) / e - 1);
      }
    };
    // The first and the last segment under the load, in order; none when not found in order.
    const auto findRange = [&](std::size_t count, auto firstNode, auto secondNode, std::size_t& i0, std::size_t& i1) {
      bool found0 = false;
      for (std::size_t i = 0; i < count; ++i) {
        if (!found0 && firstNode(i) == start) {
          i0 = i;
          found0 = true;
        }
        // Tested in the same step as the start, so a load on a single segment gives i0 == i1. An
        // end met before any start ends the search without a range.
        if (secondNode(i) == end) {
          i1 = i;
          return found0;
        }
      }
      return false;
    };
    // segmentValues dereferences both nodes, so this must stand before its first call.
    if (start == nullptr || end == nullptr) continue;
    std::size_t i0 = 0, i1 = 0;
    if (bars) {
      const auto& elements = line.Elements;
      if (!findRange(
              elements.size(), [&](std::size_t i) { return elements[i]->Nodes.at(0); },
              [&](std::size_t i) { return elements[i]->Nodes.at(1); }, i0, i1))
        continue;
      for (std::size_t i = i0; i <= i1; ++i) {
        segmentValues(*elements[i]->Nodes.at(0), *elements[i]->Nodes.at(1));
        auto* matrix = intensities(elements[i]);
        if (matrix == nullptr) continue;
        // Only the two end values go to the bar; within each bar a parabolic load is thus carried
        // as a straight line. The middle value serves the integration below.
        for (std::size_t c = 0; c < components && c < matrix->size(); ++c) {
          (*matrix)[c].at(0) += work[c][0];
          (*matrix)[c].at(1) += work[c][2];
        }
      }
      continue;
    }
    const auto& segments = line.ElementNodes;
    if (!findRange(
            segments.size(), [&](std::size_t i) { return segments[i].at(0); },
            [&](std::size_t i) { return segments[i].at(1); }, i0, i1))
      continue;
    if (line.ElementLoadWork.size() < s + 1) line.ElementLoadWork.resize(s + 1);
    line.ElementLoadWork[s].resize(segments.size());
    std::vector<T> shape, forces, tangent(dimension);
    std::vector<std::vector<T>> derivatives(1);
    for (std::size_t i = i0; i <= i1; ++i) {
      const auto& nodes = segments[i];
      const std::size_t n = nodes.size();
      // The first two nodes of a segment are its ends; further ones lie between them.
      segmentValues(*nodes[0], *nodes[1]);
      // The radius of a ring raises the degree of the integrand, hence more points for longer node
      // lists: with 2, 3 and 4 nodes 3, 4 and 5 points, on a ring 3, 5 and 6. The tables are
      // indexed by the number of points less one.
      const int points = line.Axisymmetric ? static_cast<int>(std::ceil(1.5 * n)) : static_cast<int>(n) + 1;
      const auto rule = static_cast<std::size_t>(points - 1);
      const std::vector<double>& abscissae = QuadratureGaussAbscissae().at(rule);
      const std::vector<double>& weights = QuadratureGaussWeights().at(rule);
      forces.assign(n * components, 0);
      shape.resize(n);
      derivatives[0].resize(n);
      for (int g = 0; g < points; ++g) {
        const T xi = abscissae[static_cast<std::size_t>(g)];
        ComputeShapeFunctionsLine(xi, shape);
        ComputeShapeDerivativesLine(xi, derivatives);
        const auto& dN = derivatives[0];
        std::vector<T> q(components);
        for (std::size_t c = 0; c < components; ++c) q[c] = InterpolateLoadValue(work[c], xi);
        T factor = weights[static_cast<std::size_t>(g)];
        if (line.Axisymmetric) {
          T radius = 0;
          for (std::size_t j = 0; j < n; ++j) radius += shape[j] * nodes[j]->Coordinates.at(0);
          // The load is that of the full ring, so each point is weighted with its circumference.
          factor *= 2 * std::numbers::pi_v<T> * radius;
        }
        // The side's own shape, curved or straight.
        for (std::size_t d = 0; d < dimension; ++d) {
          tangent[d] = 0;
          for (std::size_t j = 0; j < n; ++j) tangent[d] += dN[j] * nodes[j]->Coordinates.at(d);
        }
        // The norm of the tangent is the length per unit of xi: 2 on a straight side of length 4,
        // which with weights summing to 2 gives back 4.
        T norm = 0;
        for (T t : tangent) norm += t * t;
        norm = std::sqrt(norm);
        if (!local) {
          // Per unit of length in space; in the plane per unit of projected length: the x component
          // over the side's extent along y, the y component over its extent along x.
          for (std::size_t j = 0; j < n; ++j)
            for (std::size_t c = 0; c < components; ++c) {
              // A side that extends 3 along x and 4 along y under q = (10, 10) takes 10 * 4 = 40
              // in x and 10 * 3 = 30 in y.
              const T measure = dimension == 2 ? std::fabs(tangent.at(1 - c)) : norm;
              forces[j * components + c] += factor * measure * shape[j] * q[c];
            }
          continue;
        }
        for (std::size_t j = 0; j < n; ++j) {
          const T weight = factor * shape[j] * norm;
          if (components == 1) {
            // A single component is a flux across the side, entering the nodes with a negative
            // sign as on an area's faces.
            forces[j] += -weight * q[0];
          } else if (components == 2) {
            const T ax = tangent.at(0) / norm, ay = tangent.at(1) / norm;
            // The components along the unit tangent (ax, ay) and along its left normal (-ay, ax),
            // so the sense of the second follows the order of the segment's nodes.
            forces[2 * j] += weight * (q[0] * ax - q[1] * ay);
            forces[2 * j + 1] += weight * (q[0] * ay + q[1] * ax);
          } else {
            // In space the axes are the tangent at the Gauss point, the line's direction at node j
            // as third, and their cross product as second.
            std::vector<T> row0(3, 0), row1, row2;
            for (std::size_t d = 0; d < 3 && d < dimension; ++d) row0[d] = tangent[d] / norm;
            line.ComputeDirection(line.Naturals.at(static_cast<std::size_t>(line.GetElementNodeIndex(static_cast<int>(i), static_cast<int>(j)))), row2);
            row2.resize(3, 0);
            CrossProduct(row1, row2, row0);
            for (std::size_t m = 0; m < 3; ++m)
              forces[3 * j + m] += weight * (q[0] * row0[m] + q[1] * row1[m] + q[2] * row2[m]);
          }
        }
      }
      auto& equivalent = line.ElementLoadWork[s][i];
      // The resize fills only a cleared or new record with zeros; what earlier records or the
      // global pass left there stays and is added to.
      equivalent.resize(n * dimension, 0);
      for (std::size_t j = 0; j < n; ++j) {
        auto& loads = nodes[j]->Loads.at(s);
        for (std::size_t c = 0; c < components; ++c) {
          loads.at(c) += forces[j * components + c];
          // The record has dimension entries per node, so a component beyond them reaches the
          // node's loads but not the record.
          if (c < dimension) equivalent[j * dimension + c] -= forces[j * components + c];
        }
      }
    }
  }
}

// The templates are defined in this source file, so a scalar type other than double needs its own
// instantiations here to link.
template double InterpolateLoadValue(const std::vector<double>&, double);
template AreaWindow<double> PartialAreaWindow(const Area<double>&, const std::vector<double>&, std::size_t);
template std::array<double, 2> RectangleNaturals(const std::vector<double>&, const std::vector<double>&,
                                                 const std::vector<double>&);
template void Fem<double>::ImposePointDisplacements(Point<double>&, int);
template void Fem<double>::ImposeLineDisplacements(Line<double>&, int);
template void Fem<double>::ImposeAreaDisplacements(Area<double>&, int);
template void Fem<double>::ApplyPointLoads(Point<double>&, int);
template void Fem<double>::ApplyLineLoads(Line<double>&, int);
template void Fem<double>::ApplyLineDistributedLoads(Line<double>&, int, bool);

}  // namespace talu
