#include "results/ResultQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "elements/ElementKinds.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Volume.h"
#include "model/Fem.h"

namespace talu {

namespace {

constexpr double RootEpsilon = 1.4901161193847656e-8;

// Relative to the largest x or y magnitude of the points of the test.
template <class T>
T GeometricTolerance(std::initializer_list<const std::vector<T>*> points) {
  T largest = 0;
  for (const auto* p : points) largest = std::max({largest, std::fabs(p->at(0)), std::fabs(p->at(1))});
  return largest < RootEpsilon ? T(1) : largest * RootEpsilon;
}

}  // namespace

template <class T>
bool LocatePointOnSegment(const std::vector<T>& p, const std::vector<T>& a, const std::vector<T>& b, T& t,
                          bool strict) {
  const T tol = GeometricTolerance<T>({&p, &a, &b});
  bool on;
  T fraction;
  if (std::fabs(a[0] - b[0]) < tol) {
    on = std::fabs(a[0] - p[0]) < tol && std::fabs(b[1] - a[1]) >= tol;
    fraction = on ? (p[1] - a[1]) / (b[1] - a[1]) : T(0);
  } else if (std::fabs(a[1] - b[1]) < tol) {
    on = std::fabs(a[1] - p[1]) < tol;
    fraction = (p[0] - a[0]) / (b[0] - a[0]);
  } else {
    on = std::fabs((b[1] - a[1]) / (b[0] - a[0]) * (p[0] - a[0]) + a[1] - p[1]) < tol;
    fraction = (p[0] - a[0]) / (b[0] - a[0]);
  }
  if (!on) {
    t = 0;
    return false;
  }
  t = fraction;
  return !strict || (tol < t && t < 1 - tol);
}

template <class T>
bool LocatePointOnArc(const std::vector<T>& p, const std::vector<T>& s, const std::vector<T>& c,
                      const std::vector<T>& e, T& t) {
  const T tol = GeometricTolerance<T>({&p, &s, &c, &e});
  const T dsx = s[0] - c[0], dsy = s[1] - c[1], dex = e[0] - c[0], dey = e[1] - c[1];
  const T r1 = std::hypot(dsx, dsy), r2 = std::hypot(dex, dey);
  T a, b;
  if (std::fabs(r2 / r1 - 1) < tol) {
    a = b = r1;
  } else {
    const T a2 = (dsx * dsx * dey * dey - dex * dex * dsy * dsy) / (dey * dey - dsy * dsy);
    const T b2 = (dex * dex * dsy * dsy - dsx * dsx * dey * dey) / (dex * dex - dsx * dsx);
    if (!(a2 >= tol) || !(b2 >= tol)) {
      t = 0;
      return false;
    }
    a = std::sqrt(a2);
    b = std::sqrt(b2);
  }
  constexpr T twoPi = 2 * std::numbers::pi_v<T>;
  const T start = std::atan2(dsy, dsx);
  T finish = std::atan2(dey, dex);
  if (finish < start - tol) finish += twoPi;
  const T dx = p[0] - c[0];
  const T r = 1 - (dx / a) * (dx / a);
  const auto angleOf = [&](T y) {
    T phi = std::atan2(y - c[1], dx);
    if (phi < start - tol) phi += twoPi;
    return phi;
  };
  T y;
  if (b * std::sqrt(std::fabs(r)) < tol) {
    y = c[1];
  } else if (r < 0) {
    t = 0;
    return false;
  } else {
    y = c[1] + b * std::sqrt(r);
    const T phi = angleOf(y);
    if ((y - p[1]) * (y - p[1]) > tol * tol || phi - start < -tol || finish - phi < -tol) y = c[1] - b * std::sqrt(r);
  }
  t = (angleOf(y) - start) / (finish - start);
  return (y - p[1]) * (y - p[1]) < tol * tol && tol < t && t < 1 - tol;
}

template <class T>
bool LocatePointOnLine(const Fem<T>& fem, const Point<T>& point, const Line<T>& line, T& t) {
  if (fem.GetDimension() == 3) return false;
  if (std::find(line.Points.begin(), line.Points.end(), &point) != line.Points.end()) return false;
  if (line.IsStraight())
    return LocatePointOnSegment(point.Coordinates, line.Points.front()->Coordinates, line.Points.back()->Coordinates, t,
                                true);
  if (line.IsCircularArc())
    return LocatePointOnArc(point.Coordinates, line.Points[0]->Coordinates, line.Points[1]->Coordinates,
                            line.Points[2]->Coordinates, t);
  return false;
}

template <class T>
PlaneBox<T> LocateSearchBox(const Fem<T>& fem, const Line<T>& line) {
  constexpr T infinity = std::numeric_limits<T>::infinity();
  const PlaneBox<T> everywhere{-infinity, -infinity, infinity, infinity};
  const PlaneBox<T> nowhere{infinity, infinity, -infinity, -infinity};
  if (fem.GetDimension() == 3) return nowhere;
  if (!line.IsStraight()) return line.IsCircularArc() ? everywhere : nowhere;
  const auto& a = line.Points.front()->Coordinates;
  const auto& b = line.Points.back()->Coordinates;
  if (!std::isfinite(a.at(0)) || !std::isfinite(a.at(1)) || !std::isfinite(b.at(0)) || !std::isfinite(b.at(1)))
    return everywhere;
  // A point that passes lies within the tolerance of the ends' box, and the tolerance of such a
  // point stays below twice that of the ends alone (1 when they are all but zero).
  const T largest = std::max({std::fabs(a[0]), std::fabs(a[1]), std::fabs(b[0]), std::fabs(b[1])});
  const T margin = largest < RootEpsilon ? T(1) : 4 * largest * RootEpsilon;
  return {std::min(a[0], b[0]) - margin, std::min(a[1], b[1]) - margin, std::max(a[0], b[0]) + margin,
          std::max(a[1], b[1]) + margin};
}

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
  for (std::size_t i = 0; i < a.size(); ++i) result[i] = static_cast<char>(a[i] | b.at(i));
  return result;
}

template bool LocatePointOnSegment(const std::vector<double>&, const std::vector<double>&, const std::vector<double>&,
                                   double&, bool);
template bool LocatePointOnArc(const std::vector<double>&, const std::vector<double>&, const std::vector<double>&,
                               const std::vector<double>&, double&);
template bool LocatePointOnLine(const Fem<double>&, const Point<double>&, const Line<double>&, double&);
template PlaneBox<double> LocateSearchBox(const Fem<double>&, const Line<double>&);
template class AreaOrVolumePoints<double>;

}  // namespace talu
