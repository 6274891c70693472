// The load symbols of areas and volumes for one load state and factor: surface loads as arrows
// over the loaded surface, body forces as arrows at the cells, the thermal mark at the centre and
// the spin of a ring as an arc about its axis, each with its value label.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "analysis/FemNodalLoads.h"
#include "base/MatrixHelpers.h"
#include "base/NumberFormat.h"
#include "geometry/Area.h"
#include "geometry/Node.h"
#include "geometry/Volume.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphFemSymbols.h"
#include "model/Fem.h"

namespace talu {

namespace {

constexpr double Pi = std::numbers::pi;
// The arrow of the largest load of its kind, as a share of the view size: the band height of a
// distributed line load.
constexpr double DistributedUnitShare = 0.04;
// A fine mesh is sampled at every k-th face or cell, so that about this many carry a symbol.
constexpr std::size_t SampleLimit = 49;
// Cell centres along each side of the grid over an unmeshed mapped area.
constexpr int GridCells = 4;
// The spin arc lies in a plane turned this far about x from the view plane, so that its circle
// about the vertical axis shows as a flat ellipse; its radius is that of the largest moment arc.
constexpr double SpinTiltDegrees = -75;
constexpr double SpinRadiusShare = 0.035;

template <class T>
using Vec3 = std::array<T, 3>;

template <class T>
Vec3<T> Space(const std::vector<T>& c) {
  return {c.size() > 0 ? c[0] : T(0), c.size() > 1 ? c[1] : T(0), c.size() > 2 ? c[2] : T(0)};
}
template <class T>
Vec3<T> Plus(const Vec3<T>& a, const Vec3<T>& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
template <class T>
Vec3<T> Minus(const Vec3<T>& a, const Vec3<T>& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
template <class T>
Vec3<T> Times(const Vec3<T>& a, T s) {
  return {a[0] * s, a[1] * s, a[2] * s};
}
template <class T>
T DotOf(const Vec3<T>& a, const Vec3<T>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
template <class T>
Vec3<T> CrossOf(const Vec3<T>& a, const Vec3<T>& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The unit vector, or zero for a vector without length.
template <class T>
Vec3<T> UnitOf(const Vec3<T>& a) {
  const T length = std::sqrt(DotOf(a, a));
  return length > 0 ? Times(a, T(1) / length) : Vec3<T>{0, 0, 0};
}

template <class T>
T StateValue(const std::vector<T>& perState, int state) {
  const auto s = static_cast<std::size_t>(state);
  return state >= 0 && s < perState.size() ? perState[s] : T(0);
}

inline std::size_t SampleStride(std::size_t count) {
  return count > SampleLimit ? (count + SampleLimit - 1) / SampleLimit : 1;
}

template <class T>
Vec3<T> CentreOf(const std::vector<Node<T>*>& nodes) {
  Vec3<T> centre{0, 0, 0};
  for (const Node<T>* node : nodes) centre = Plus(centre, Space(node->Coordinates));
  return Times(centre, T(1) / static_cast<T>(nodes.size()));
}

// Every k-th cell of a mesh whose nodes are all there: the centres of a body force's arrows.
template <class T>
std::vector<Vec3<T>> CellCentres(const std::vector<std::vector<Node<T>*>>& cells) {
  std::vector<Vec3<T>> centres;
  for (std::size_t c = 0; c < cells.size(); c += SampleStride(cells.size())) {
    const auto& cell = cells[c];
    if (cell.empty() || std::find(cell.begin(), cell.end(), nullptr) != cell.end()) continue;
    centres.push_back(CentreOf(cell));
  }
  return centres;
}

// A place of an area's surface and the unit normal there by the turn of the parametrisation (of
// a mesh face's first three nodes).
template <class T>
struct SurfacePlace {
  Vec3<T> At;
  Vec3<T> Turn;
};

// Where an area's surface load is drawn: the centres of its mesh faces, else of its display
// triangles, else of a grid over a mapped area's parametrisation; none for an area that offers
// none of these. A partial row (four distances after `components` values) keeps the places inside
// its window on the rectangle of the area's first and last corners, as the load is applied.
template <class T>
std::vector<SurfacePlace<T>> SampleSurface(const Fem<T>& fem, const Area<T>& area, const std::vector<T>& row,
                                           std::size_t components) {
  std::vector<SurfacePlace<T>> places;
  std::vector<T> origin, diagonal;
  const auto& faces = area.ElementNodes;
  const auto found = std::find_if(fem.Areas.begin(), fem.Areas.end(), [&](const auto& a) { return a.get() == &area; });
  const auto index = static_cast<std::size_t>(found - fem.Areas.begin());
  const auto& triangles = fem.SurfaceTriangulation.TrianglePoints;
  const auto add = [&](const Vec3<T>& at, const Vec3<T>& normal) {
    const Vec3<T> unit = UnitOf(normal);
    if (DotOf(unit, unit) > 0) places.push_back({at, unit});
  };
  const auto complete = [](const std::vector<Node<T>*>& face) {
    return face.size() >= 3 && std::find(face.begin(), face.end(), nullptr) == face.end();
  };
  if (!faces.empty()) {
    for (const auto& face : faces) {
      if (!complete(face)) continue;
      const Vec3<T> x0 = Space(face[0]->Coordinates), x1 = Space(face[1]->Coordinates);
      const Vec3<T> x2 = Space(face[2]->Coordinates);
      add(CentreOf(face), CrossOf(Minus(x1, x0), Minus(x2, x1)));
    }
    if (complete(faces.front()) && complete(faces.back())) {
      origin = faces.front()[0]->Coordinates;
      const Vec3<T> o = Space(origin);
      const Vec3<T> a = Minus(Space(faces.back()[1]->Coordinates), o);
      const Vec3<T> b = Minus(Space(faces.back()[2]->Coordinates), o);
      const Vec3<T>& d = DotOf(a, a) <= DotOf(b, b) ? b : a;
      diagonal = {d[0], d[1], d[2]};
    }
  } else if (index < triangles.size() && !triangles[index].empty()) {
    for (const auto& corners : triangles[index]) {
      if (corners.size() < 3) continue;
      const Vec3<T> x0 = Space(corners[0]), x1 = Space(corners[1]), x2 = Space(corners[2]);
      add(Times(Plus(Plus(x0, x1), x2), T(1) / 3), CrossOf(Minus(x1, x0), Minus(x2, x1)));
    }
  } else if (area.MeshKind == AreaMeshMapped) {
    std::vector<T> p;
    DenseMatrix<T> axes;
    for (int j = 0; j < GridCells; ++j)
      for (int i = 0; i < GridCells; ++i) {
        const T u = -1 + T(2 * i + 1) / GridCells, v = -1 + T(2 * j + 1) / GridCells;
        area.ComputePosition(u, v, p);
        area.ComputeAxes(u, v, axes, {}, false);
        if (axes.size() >= 3) add(Space(p), Space(axes[2]));
      }
    std::vector<T> last;
    area.ComputePosition(-1, -1, origin);
    area.ComputePosition(1, 1, last);
    const Vec3<T> d = Minus(Space(last), Space(origin));
    origin.resize(3, T(0));
    diagonal = {d[0], d[1], d[2]};
  }
  if (row.size() >= components + 4 && !origin.empty()) {
    const AreaWindow<T> window = PartialAreaWindow(area, row, components);
    std::erase_if(places, [&](const SurfacePlace<T>& place) {
      const auto [u, v] = RectangleNaturals(origin, diagonal, std::vector<T>{place.At[0], place.At[1], place.At[2]});
      return !(window.UMin <= u && u <= window.UMax && window.VMin <= v && v <= window.VMax);
    });
  }
  std::vector<SurfacePlace<T>> kept;
  for (std::size_t k = 0; k < places.size(); k += SampleStride(places.size())) kept.push_back(places[k]);
  return kept;
}

// One arrow of a surface or body load: its place, the unit direction of a positive value, the
// value times the factor, the largest value of its kind over the measured states, and the kind,
// whose label is drawn once, at its largest value.
template <class T>
struct LoadArrow {
  Vec3<T> At;
  Vec3<T> Direction;
  T Value;
  T Scale;
  std::size_t Kind;
};

// The arrows, each |value| / scale of the distributed unit long; a scale of 0 (the measured states
// do not hold the load) draws none. On the outer side an arrow pointing away from the model box's
// centre leaves its place and one pointing towards it ends there with its shaft outside; else
// every arrow leaves its place.
template <class T>
void DrawLoadArrows(GraphFem<T>& view, const std::vector<LoadArrow<T>>& arrows, bool outerSide) {
  const T unit = DistributedUnitShare * view.SymbolFactor * view.ViewSize();
  const Vec3<T> centre = Times(Plus(view.BoxMin, view.BoxMax), T(0.5));
  struct Label {
    T Magnitude = -1;
    Vec3<T> At{0, 0, 0};
  };
  std::vector<Label> labels;
  for (const LoadArrow<T>& arrow : arrows) {
    if (!(arrow.Scale > 0) || arrow.Value == 0) continue;
    const T magnitude = std::fabs(arrow.Value);
    const Vec3<T> acting = Times(arrow.Direction, arrow.Value / arrow.Scale * unit);
    if (DotOf(acting, acting) == 0) continue;
    const bool leaving = !outerSide || DotOf(acting, Minus(arrow.At, centre)) >= 0;
    const Vec3<T> tail = leaving ? arrow.At : Minus(arrow.At, acting);
    view.DrawVectorLine(tail[0], tail[1], tail[2], acting[0], acting[1], acting[2]);
    if (labels.size() <= arrow.Kind) labels.resize(arrow.Kind + 1);
    if (magnitude > labels[arrow.Kind].Magnitude) labels[arrow.Kind] = {magnitude, leaving ? Plus(tail, acting) : tail};
  }
  if (!WantsLabels(view) || labels.empty()) return;
  LabelFontScope<T> font(view);
  for (const Label& label : labels)
    if (label.Magnitude >= 0)
      view.DrawValueLabel(FormatNumber(label.Magnitude), label.At[0], label.At[1], label.At[2], 0);
}

template <class T>
Vec3<T> Axis(std::size_t k) {
  Vec3<T> axis{0, 0, 0};
  axis[k] = 1;
  return axis;
}

// A body force (one component per coordinate) as one arrow per cell centre, leaving it; a field's
// single value, a source, as a ring at each centre with its value.
template <class T>
void DrawBodyForce(GraphFem<T>& view, const std::vector<Vec3<T>>& centres, const std::vector<T>& row, T factor) {
  if (row.size() == 1) {
    const T s = 0.025 * view.SymbolFactor * view.ViewSize();
    for (const Vec3<T>& at : centres) view.DrawArc(at[0], at[1], at[2], 0.25 * s, 0, 0, 2 * Pi, false, nullptr, 25);
    if (centres.empty() || !WantsLabels(view)) return;
    LabelFontScope<T> font(view);
    view.DrawValueLabel(FormatNumber(row[0] * factor), centres[0][0], centres[0][1] + 0.25 * s, centres[0][2], Pi / 2);
    return;
  }
  const std::size_t count = std::min<std::size_t>(3, row.size());
  Vec3<T> force{0, 0, 0};
  for (std::size_t k = 0; k < count; ++k) force[k] = row[k] * factor;
  const T magnitude = std::sqrt(DotOf(force, force));
  if (magnitude == 0) return;
  std::vector<LoadArrow<T>> arrows;
  for (const Vec3<T>& at : centres) arrows.push_back({at, UnitOf(force), magnitude, view.BodyForceMaximum, 0});
  DrawLoadArrows(view, arrows, false);
}

}  // namespace

template <class T>
void GraphFem<T>::DrawLoadsAreaGlobal(Area<T>& area, int state, T factor) {
  const std::vector<T>* row = StateEntry(area.GlobalLoads, state);
  if (row == nullptr || Fem == nullptr) return;
  // Each component acts along its global axis per unit of the surface's projection across it:
  // on a unit of the surface itself, the component times the normal's share of that axis.
  const std::size_t components = std::min<std::size_t>(3, row->size());
  std::vector<LoadArrow<T>> arrows;
  for (const SurfacePlace<T>& place : SampleSurface(*Fem, area, *row, 3))
    for (std::size_t k = 0; k < components; ++k)
      arrows.push_back({place.At, Axis<T>(k), (*row)[k] * std::fabs(place.Turn[k]) * factor, LoadMaxima[2], k});
  DrawLoadArrows(*this, arrows, true);
}

template <class T>
void GraphFem<T>::DrawLoadsAreaLocal(Area<T>& area, int state, T factor) {
  const std::vector<T>* row = StateEntry(area.LocalLoads, state);
  if (row == nullptr || Fem == nullptr) return;
  // A field's single value is a flux along the normal; else px and py lie in the face's plane, x
  // across the area's second axis, and pz along the face's normal, a Gmsh face turned to agree
  // with the area's own normal.
  const bool flux = row->size() == 1 || row->size() == 5;
  const std::size_t components = flux ? 1 : std::min<std::size_t>(3, row->size());
  DenseMatrix<T> axes, own;
  if (!flux) area.ComputeAxes(0, 0, axes, {}, false);
  const Vec3<T> second = axes.size() >= 2 ? Space(axes[1]) : Vec3<T>{0, 0, 0};
  std::vector<LoadArrow<T>> arrows;
  for (const SurfacePlace<T>& place : SampleSurface(*Fem, area, *row, components)) {
    Vec3<T> z = place.Turn;
    if (flux) {
      arrows.push_back({place.At, z, (*row)[0] * factor, LoadMaxima[2], 0});
      continue;
    }
    if (area.MeshKind == AreaMeshGmsh) {
      area.ComputeAxes(0, 0, own, {place.At[0], place.At[1], place.At[2]}, true);
      if (own.size() >= 3 && DotOf(z, Space(own[2])) < 0) z = Times(z, T(-1));
    }
    const Vec3<T> x = UnitOf(CrossOf(second, z));
    const Vec3<T> y = UnitOf(CrossOf(z, x));
    const std::array<Vec3<T>, 3> directions{x, y, z};
    for (std::size_t k = 0; k < components; ++k)
      arrows.push_back({place.At, directions[k], (*row)[k] * factor, k < 2 ? LoadMaxima[3] : LoadMaxima[2], k});
  }
  DrawLoadArrows(*this, arrows, true);
}

// A pressure of the gradient times the global y, acting along the area's own normal.
template <class T>
void GraphFem<T>::DrawLoadsAreaHydrostatic(Area<T>& area, int state, T factor) {
  const T gradient = StateValue(area.HydrostaticLoads, state) * factor;
  if (gradient == 0 || Fem == nullptr) return;
  const T side = area.NormalDirect ? T(1) : T(-1);
  std::vector<LoadArrow<T>> arrows;
  for (const SurfacePlace<T>& place : SampleSurface(*Fem, area, {}, 0))
    arrows.push_back({place.At, Times(place.Turn, side), gradient * place.At[1], LoadMaxima[2], 0});
  DrawLoadArrows(*this, arrows, true);
}

// pc times the distance from the axis through the origin, along the turn about it.
template <class T>
void GraphFem<T>::DrawLoadsAreaCircumferential(Area<T>& area, int state, T factor) {
  const std::vector<T>* row = StateEntry(area.CircumferentialLoads, state);
  if (row == nullptr || row->size() < 4 || Fem == nullptr) return;
  const Vec3<T> axis = UnitOf(Vec3<T>{(*row)[1], (*row)[2], (*row)[3]});
  std::vector<LoadArrow<T>> arrows;
  for (const SurfacePlace<T>& place : SampleSurface(*Fem, area, {}, 0)) {
    const Vec3<T> turn = CrossOf(axis, place.At);
    const T radius = std::sqrt(DotOf(turn, turn));
    if (radius < T(1e-6)) continue;
    arrows.push_back({place.At, Times(turn, T(1) / radius), (*row)[0] * factor * radius, LoadMaxima[3], 0});
  }
  DrawLoadArrows(*this, arrows, true);
}

template <class T>
void GraphFem<T>::DrawLoadsAreaVolumetric(Area<T>& area, int state, T factor) {
  const std::vector<T>* row = StateEntry(area.VolumetricLoads, state);
  if (row == nullptr) return;
  std::vector<Vec3<T>> centres = CellCentres(area.ElementNodes);
  if (centres.empty()) {
    std::vector<T> p;
    area.ComputePosition(0, 0, p);
    centres.push_back(Space(p));
  }
  DrawBodyForce(*this, centres, *row, factor);
}

template <class T>
void GraphFem<T>::DrawLoadsVolumeVolumetric(Volume<T>& volume, int state, T factor) {
  const std::vector<T>* row = StateEntry(volume.VolumetricLoads, state);
  if (row == nullptr) return;
  std::vector<Vec3<T>> centres = CellCentres(volume.ElementNodes);
  if (centres.empty()) {
    std::vector<T> p;
    volume.ComputePosition(0, 0, 0, p);
    centres.push_back(Space(p));
  }
  DrawBodyForce(*this, centres, *row, factor);
}

template <class T>
void GraphFem<T>::DrawLoadsAreaThermal(Area<T>& area, int state, T factor) {
  if (state < 0 || static_cast<std::size_t>(state) >= area.TemperatureIncrements.size()) return;
  std::vector<T> p;
  area.ComputePosition(0, 0, p);
  const Vec3<T> at = Space(p);
  DrawThermalMark(StateValue(area.TemperatureIncrements, state) * factor, at[0], at[1], at[2], Pi / 2);
}

template <class T>
void GraphFem<T>::DrawLoadsVolumeThermal(Volume<T>& volume, int state, T factor) {
  if (state < 0 || static_cast<std::size_t>(state) >= volume.TemperatureIncrements.size()) return;
  std::vector<T> p;
  volume.ComputePosition(0, 0, 0, p);
  const Vec3<T> at = Space(p);
  DrawThermalMark(StateValue(volume.TemperatureIncrements, state) * factor, at[0], at[1], at[2], Pi / 2);
}

// A ring spins about the global y axis: an arc about the vertical through the area's centre,
// counter-clockwise seen from above (the front half moving to +x) for a positive velocity.
template <class T>
void GraphFem<T>::DrawLoadsAreaCentrifugal(Area<T>& area, int state, T factor) {
  const T spin = StateValue(area.AngularVelocities, state) * factor;
  if (spin == 0) return;
  std::vector<T> p;
  area.ComputePosition(0, 0, p);
  const Vec3<T> at = Space(p);
  const T radius = SpinRadiusShare * SymbolFactor * this->ViewSize();
  this->PushMatrix();
  this->Translate(at[0], at[1], at[2]);
  this->Rotate(SpinTiltDegrees, 1, 0, 0);
  if (spin > 0)
    DrawArrowArc(0, 0, 0, radius, 0, -Pi / 2, Pi, 1.5);
  else
    DrawArrowArc(0, 0, 0, -radius, 0, 0, 3 * Pi / 2, 1.5);
  this->PopMatrix();
  if (!WantsLabels(*this)) return;
  LabelFontScope<T> font(*this);
  DrawValueLabel(FormatNumber(std::fabs(spin)), at[0], at[1] + radius, at[2], Pi / 2);
}

template void GraphFem<double>::DrawLoadsAreaGlobal(Area<double>&, int, double);
template void GraphFem<double>::DrawLoadsAreaLocal(Area<double>&, int, double);
template void GraphFem<double>::DrawLoadsAreaHydrostatic(Area<double>&, int, double);
template void GraphFem<double>::DrawLoadsAreaCircumferential(Area<double>&, int, double);
template void GraphFem<double>::DrawLoadsAreaVolumetric(Area<double>&, int, double);
template void GraphFem<double>::DrawLoadsAreaThermal(Area<double>&, int, double);
template void GraphFem<double>::DrawLoadsAreaCentrifugal(Area<double>&, int, double);
template void GraphFem<double>::DrawLoadsVolumeVolumetric(Volume<double>&, int, double);
template void GraphFem<double>::DrawLoadsVolumeThermal(Volume<double>&, int, double);

}  // namespace talu
