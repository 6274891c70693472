#include "geometry/PlaneIntersections.h"

#include <algorithm>
#include <cmath>

namespace talu {

template <class T>
T PlaneTolerance(std::initializer_list<T> coordinates) {
  constexpr T root = 1.4901161193847656e-8;
  T largest = 0;
  for (T value : coordinates) largest = std::max(largest, std::fabs(value));
  return largest < root ? T(1) : largest * root;
}

namespace {

// Of collinear segments along one axis (the values a1, a2 and a3, a4 on it), the first end that
// lies strictly inside the other segment.
template <class T>
bool FirstInsideOnAxis(T a1, T a2, T a3, T a4, T& out) {
  if ((a1 - a4) * (a1 - a3) < 0) out = a1;
  else if ((a2 - a4) * (a2 - a3) < 0) out = a2;
  else if ((a3 - a2) * (a3 - a1) < 0) out = a3;
  else if ((a4 - a2) * (a4 - a1) < 0) out = a4;
  else return false;
  return true;
}

template <class T>
bool Inside(T px, T py, T ax, T ay, T bx, T by) {
  return (px - ax) * (px - bx) + (py - ay) * (py - by) < 0;
}

// The crossing of the two lines, or of collinear ones an end point inside the other segment.
template <class T>
bool CrossLines(T x1, T y1, T x2, T y2, T x3, T y3, T x4, T y4, T t, T& x, T& y) {
  if (std::fabs(x1 - x2) < t) {
    x = x1;
    if (std::fabs(x3 - x4) < t) return std::fabs(x1 - x3) < t && FirstInsideOnAxis(y1, y2, y3, y4, y);
    y = (x1 - x3) * (y4 - y3) / (x4 - x3) + y3;
    return true;
  }
  if (std::fabs(y1 - y2) < t) {
    y = y1;
    if (std::fabs(y3 - y4) < t) return std::fabs(y1 - y3) < t && FirstInsideOnAxis(x1, x2, x3, x4, x);
    x = (y1 - y3) * (x4 - x3) / (y4 - y3) + x3;
    return true;
  }
  if (std::fabs(x3 - x4) < t) {
    x = x3;
    y = (x3 - x1) * (y2 - y1) / (x2 - x1) + y1;
    return true;
  }
  if (std::fabs(y3 - y4) < t) {
    y = y3;
    x = (y3 - y1) * (x2 - x1) / (y2 - y1) + x1;
    return true;
  }
  const T f = (y2 - y1) / (x2 - x1);
  const T g = (y4 - y3) / (x4 - x3);
  if (std::fabs(f - g) >= t) {
    x = (g * x3 + (y1 - y3) - f * x1) / (g - f);
    y = (x - x1) * f + y1;
    return true;
  }
  // Parallel: only lines that are one have a common point.
  if (std::fabs(x1 - x3) < t) {
    if (!(std::fabs(y1 - y3) < t)) return false;
    if (Inside(x2, y2, x1, y1, x4, y4)) {
      x = x2, y = y2;
    } else if (Inside(x4, y4, x2, y2, x1, y1)) {
      x = x4, y = y4;
    } else {
      return false;
    }
    return true;
  }
  if (!(std::fabs(f - (y3 - y1) / (x3 - x1)) < t)) return false;
  if (Inside(x1, y1, x3, y3, x4, y4)) x = x1, y = y1;
  else if (Inside(x2, y2, x3, y3, x4, y4)) x = x2, y = y2;
  else if (Inside(x3, y3, x1, y1, x2, y2)) x = x3, y = y3;
  else if (Inside(x4, y4, x1, y1, x2, y2)) x = x4, y = y4;
  else return false;
  return true;
}

}  // namespace

template <class T>
bool IntersectSegments(T x1, T y1, T x2, T y2, T x3, T y3, T x4, T y4, T& x, T& y, bool within) {
  const T t = PlaneTolerance<T>({x1, y1, x2, y2, x3, y3, x4, y4});
  x = 0, y = 0;
  if (!CrossLines(x1, y1, x2, y2, x3, y3, x4, y4, t, x, y)) {
    x = 0, y = 0;
    return false;
  }
  if (!within) return true;
  return t * t > (y - y2) * (y - y1) + (x - x2) * (x - x1) && t * t > (y - y4) * (y - y3) + (x - x4) * (x - x3);
}

template double PlaneTolerance<double>(std::initializer_list<double>);
template bool IntersectSegments<double>(double, double, double, double, double, double, double, double, double&,
                                        double&, bool);

}  // namespace talu
