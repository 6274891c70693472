/*
 * Answers where a design point lies on a line of a plane model and which points bound an
 * elasticity region. LocatePointOnLine sorts lines into straight ones and arcs and hands each to
 * its own test, while LocateSearchBox makes the same distinction to give a box for discarding
 * points cheaply beforehand. The two must change together, or the box could exclude a point that
 * the test accepts. AreaOrVolumePoints collects its points once, so that later questions are a
 * single set lookup.
 */
#include "results/ResultQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "elements/ElementKinds.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/PlaneIntersections.h"
#include "geometry/Volume.h"
#include "model/Fem.h"

namespace talu {

template <class T>
bool LocatePointOnSegment(const std::vector<T>& p, const std::vector<T>& a, const std::vector<T>& b, T negligible,
                          T& t, bool strict) {
  // The margin is compared with t, so it is a fraction of the segment. With a margin of 0.01, t =
  // 0.005 fails the strict test and t = 0.5 passes.
  T margin;
  if (!NearSegmentLine(p[0], p[1], a[0], a[1], b[0], b[1], negligible, t, margin)) return false;
  return !strict || (margin < t && t < 1 - margin);
}

template <class T>
bool LocatePointOnArc(const std::vector<T>& p, const std::vector<T>& s, const std::vector<T>& c,
                      const std::vector<T>& e, T negligible, T& t) {
  T margin;
  return NearArcCurve(p[0], p[1], s[0], s[1], c[0], c[1], e[0], e[1], negligible, t, margin) && margin < t &&
         t < 1 - margin;
}

template <class T>
bool LocatePointOnLine(const Fem<T>& fem, const Point<T>& point, const Line<T>& line, T& t) {
  if (fem.GetDimension() == 3) return false;
  // Compares addresses, not coordinates: the line's own points are ruled out before any geometry,
  // an arc's centre among them.
  if (std::find(line.Points.begin(), line.Points.end(), &point) != line.Points.end()) return false;
  const T negligible = fem.NegligibleLength();
  // Straightness is asked first, so a line that passes it is treated as a segment between its end
  // points even if it has points in between.
  if (line.IsStraight(negligible))
    return LocatePointOnSegment(point.Coordinates, line.Points.front()->Coordinates, line.Points.back()->Coordinates,
                                negligible, t, true);
  if (line.IsCircularArc())
    return LocatePointOnArc(point.Coordinates, line.Points[0]->Coordinates, line.Points[1]->Coordinates,
                            line.Points[2]->Coordinates, negligible, t);
  return false;
}

template <class T>
PlaneBox<T> LocateSearchBox(const Fem<T>& fem, const Line<T>& line) {
  constexpr T infinity = std::numeric_limits<T>::infinity();
  const PlaneBox<T> everywhere{-infinity, -infinity, infinity, infinity};
  // With the low bounds above the high ones no coordinate can satisfy both.
  const PlaneBox<T> nowhere{infinity, infinity, -infinity, -infinity};
  if (fem.GetDimension() == 3) return nowhere;
  const T negligible = fem.NegligibleLength();
  if (!line.IsStraight(negligible)) return line.IsCircularArc() ? everywhere : nowhere;
  const auto& a = line.Points.front()->Coordinates;
  const auto& b = line.Points.back()->Coordinates;
  // A NaN would make the result of min and max depend on the order of their arguments, so such
  // ends give up the box altogether.
  if (!std::isfinite(a.at(0)) || !std::isfinite(a.at(1)) || !std::isfinite(b.at(0)) || !std::isfinite(b.at(1)))
    return everywhere;
  // A point that passes lies within the negligible length of the segment.
  const T margin = 2 * negligible;
  // Ends (4, 1) and (0, 3) with a negligible length of 0.01 give {-0.02, 0.98, 4.02, 3.02}.
  return {std::min(a[0], b[0]) - margin, std::min(a[1], b[1]) - margin, std::max(a[0], b[0]) + margin,
          std::max(a[1], b[1]) + margin};
}

// Points shared by neighbouring lines or areas are stored once. The set holds addresses, so the
// model's points must outlive it.
template <class T>
AreaOrVolumePoints<T>::AreaOrVolumePoints(const Fem<T>& fem) {
  const auto addArea = [this](const Area<T>& area) {
    for (const Line<T>* line : area.Lines) points_.insert(line->Points.begin(), line->Points.end());
  };
  // An area carries at most the axisymmetric kind, a volume the field or the solid kind.
  for (const auto& area : fem.Areas)
    if (IsSolidMechanics(area->ElementKind)) addArea(*area);
  for (const auto& volume : fem.Volumes)
    if (IsSolidMechanics(volume->ElementKind))
      for (const Area<T>* area : volume->Areas) addArea(*area);
}

std::vector<char> CombineFlagsOr(const std::vector<char>& a, const std::vector<char>& b) {
  std::vector<char> result(a.size());
  // A b shorter than a throws through at(), while further entries of b are ignored.
  for (std::size_t i = 0; i < a.size(); ++i) result[i] = static_cast<char>(a[i] | b.at(i));
  return result;
}

template bool LocatePointOnSegment(const std::vector<double>&, const std::vector<double>&, const std::vector<double>&,
                                   double, double&, bool);
template bool LocatePointOnArc(const std::vector<double>&, const std::vector<double>&, const std::vector<double>&,
                               const std::vector<double>&, double, double&);
template bool LocatePointOnLine(const Fem<double>&, const Point<double>&, const Line<double>&, double&);
template PlaneBox<double> LocateSearchBox(const Fem<double>&, const Line<double>&);
template class AreaOrVolumePoints<double>;

}  // namespace talu
