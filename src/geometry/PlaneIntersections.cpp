#include "geometry/PlaneIntersections.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace talu {

template <class T>
T PlaneTolerance(std::initializer_list<T> coordinates) {
  T size = 0, largest = 0;
  const T* values = coordinates.begin();
  for (std::size_t axis = 0; axis < 2; ++axis) {
    T low = values[axis], high = values[axis];
    for (std::size_t k = axis; k < coordinates.size(); k += 2) {
      low = std::min(low, values[k]);
      high = std::max(high, values[k]);
      largest = std::max(largest, std::fabs(values[k]));
    }
    size = std::max(size, high - low);
  }
  if (size < RootEpsilon<T>) return 1;
  return std::max(size * RootEpsilon<T>, T(0x1p10) * std::numeric_limits<T>::epsilon() * largest);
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
  if (std::fabs(f - g) >= RootEpsilon<T>) {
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
  if (!(std::fabs(f - (y3 - y1) / (x3 - x1)) < RootEpsilon<T>)) return false;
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

template <class T>
bool EllipseThroughEnds(T sx, T sy, T ex, T ey, T& a2, T& b2) {
  a2 = (sx * sx * ey * ey - sy * sy * ex * ex) / (ey * ey - sy * sy);
  b2 = (sy * sy * ex * ex - sx * sx * ey * ey) / (ex * ex - sx * sx);
  // Ends that fix no ellipse give a quotient that is negative, infinite or not a number.
  return a2 > 0 && b2 > 0 && std::isfinite(a2) && std::isfinite(b2);
}

namespace {


// The angular range of an arc about its centre, compared within the tolerance; angles below the
// start are taken one turn on.
template <class T>
class ArcRange {
 public:
  ArcRange(T sx, T sy, T cx, T cy, T ex, T ey, T t)
      : cx_(cx), cy_(cy), t_(t), start_(std::atan2(sy - cy, sx - cx)), end_(std::atan2(ey - cy, ex - cx)) {
    if (end_ < start_ - t_) end_ += 2 * std::numbers::pi;
  }

  T Start() const { return start_; }
  T End() const { return end_; }
  bool Holds(T x, T y) const {
    const T b = AngleOf(x, y);
    return b - start_ >= -t_ && end_ - b >= -t_;
  }
  bool HoldsAtEnd(T x, T y) const {
    const T b = AngleOf(x, y);
    return Holds(x, y) && (b - start_ < t_ || end_ - b < t_);
  }

 private:
  T AngleOf(T x, T y) const {
    const T b = std::atan2(y - cy_, x - cx_);
    return b < start_ - t_ ? b + (2 * std::numbers::pi) : b;
  }

  T cx_, cy_, t_, start_, end_;
};

template <class T>
bool SamePlace(T ax, T ay, T bx, T by) {
  return ax == bx && ay == by;
}

// The coordinate along an axis-parallel segment at its constant coordinate c, on the curve of
// semi-axes across (along c's axis) and along (along the result's axis) about the centre: centre
// + or - the root, the + root unless it lies off the segment's extent a1..a2 or off the arc.
// False, with 0, where the line misses the curve.
template <class T, class OnArc>
bool CrossAxisLine(T c, T centreAcross, T across, T centreAlong, T along, T a1, T a2, T t, OnArc onArc, T& out) {
  const T ratio = (c - centreAcross) / across;
  const T w = 1 - ratio * ratio;
  if (across * std::fabs(w) < 2 * t) {
    out = centreAlong;  // tangent: the line stands within the tolerance of the tangent
    return true;
  }
  if (w < 0) {
    out = 0;
    return false;
  }
  const T root = along * std::sqrt(w);
  out = centreAlong + root;
  if ((out - a2) * (out - a1) > t * t || !onArc(out)) out = centreAlong - root;
  return true;
}

}  // namespace

template <class T>
bool IntersectSegmentArc(T x1, T y1, T x2, T y2, T sx, T sy, T cx, T cy, T ex, T ey, T& x, T& y) {
  const T t = PlaneTolerance<T>({x1, y1, x2, y2, sx, sy, cx, cy, ex, ey});
  const ArcRange<T> arc(sx, sy, cx, cy, ex, ey, RootEpsilon<T>);
  x = 0, y = 0;
  const T r1 = std::hypot(sx - cx, sy - cy);
  const T r2 = std::hypot(ex - cx, ey - cy);
  T a2 = r1 * r1, b2 = a2;
  // A circle unless the radii differ; a degenerate arc (a radius 0) fixes no curve at all.
  if (!(RootEpsilon<T> > std::fabs(r2 / r1 - 1)) && !EllipseThroughEnds(sx - cx, sy - cy, ex - cx, ey - cy, a2, b2)) return false;
  const T a = std::sqrt(a2), b = std::sqrt(b2);
  if (std::fabs(x1 - x2) < t) {
    x = x1;
    if (!CrossAxisLine(x1, cx, a, cy, b, y1, y2, t, [&](T v) { return arc.Holds(x1, v); }, y)) return false;
  } else if (std::fabs(y1 - y2) < t) {
    y = y1;
    if (!CrossAxisLine(y1, cy, b, cx, a, x1, x2, t, [&](T u) { return arc.Holds(u, y1); }, x)) return false;
  } else {
    // Relative to the centre the line is v = m u + p, and the curve's equation in u becomes
    // s u^2 - 2 r u + k = 0 with the discriminant r^2 - s k = a^2 b^2 (s - p^2), free of the
    // cancellation that the absolute coordinates would bring.
    const T m = (y2 - y1) / (x2 - x1);
    const T p = (y1 - cy) - m * (x1 - cx);
    const T s = b2 + a2 * m * m;
    const T r = -a2 * m * p;
    const T d = a2 * b2 * (s - p * p);
    if (std::fabs(d) / (s * s) < 2 * std::max(a, b) * t) {
      x = cx + r / s;  // tangent: the line stands within the tolerance of the tangent
    } else if (d < 0) {
      return false;
    } else {
      const T root = std::sqrt(d);
      x = cx + (r + root) / s;
      y = cy + m * (x - cx) + p;
      const bool sharedEnd = SamePlace(x1, y1, sx, sy) || SamePlace(x1, y1, ex, ey) || SamePlace(x2, y2, sx, sy) ||
                             SamePlace(x2, y2, ex, ey);
      const bool first = (x - x2) * (x - x1) + (y - y2) * (y - y1) <= t * t && arc.Holds(x, y) &&
                         !(sharedEnd && arc.HoldsAtEnd(x, y));
      if (!first) x = cx + (r - root) / s;
    }
    y = cy + m * (x - cx) + p;
  }
  return (x - x1) * (x - x2) + (y - y1) * (y - y2) < t * t && arc.Holds(x, y);
}

template <class T>
bool IntersectArcs(T sx1, T sy1, T cx1, T cy1, T ex1, T ey1, T sx2, T sy2, T cx2, T cy2, T ex2, T ey2, T& x, T& y) {
  const T t = PlaneTolerance<T>({sx1, sy1, cx1, cy1, ex1, ey1, sx2, sy2, cx2, cy2, ex2, ey2});
  const ArcRange<T> arc1(sx1, sy1, cx1, cy1, ex1, ey1, RootEpsilon<T>);
  const ArcRange<T> arc2(sx2, sy2, cx2, cy2, ex2, ey2, RootEpsilon<T>);
  x = 0, y = 0;
  const T r1 = std::hypot(sx1 - cx1, sy1 - cy1);
  const T r2 = std::hypot(sx2 - cx2, sy2 - cy2);
  const T d = std::hypot(cx2 - cx1, cy2 - cy1);
  if (t > d) {
    if (!(t > std::fabs(r1 - r2))) return false;
    const T a1 = arc1.Start(), e1 = arc1.End(), a2 = arc2.Start(), e2 = arc2.End();
    if (a2 < a1 && a1 < e2) x = sx1, y = sy1;
    else if (a2 < e1 && e1 < e2) x = ex1, y = ey1;
    else if (a1 < a2 && a2 < e1) x = sx2, y = sy2;
    else if (a1 < e2 && e2 < e1) x = ex2, y = ey2;
    else return false;
    return true;
  }
  const T q = (d * d + r1 * r1 - r2 * r2) / (2 * d);  // from C1 to the common chord
  if (q * q > r1 * r1) return false;
  const T h = std::sqrt(std::max(T(0), r1 * r1 - q * q));
  const T phi = std::atan2(cy2 - cy1, cx2 - cx1);
  const T c = std::cos(phi), s = std::sin(phi);
  const T bx = cx1 + q * c, by = cy1 + q * s;
  const bool sharedEnd = SamePlace(sx1, sy1, sx2, sy2) || SamePlace(sx1, sy1, ex2, ey2) ||
                         SamePlace(ex1, ey1, sx2, sy2) || SamePlace(ex1, ey1, ex2, ey2);
  // First the crossing to the left of the way from C1 to C2.
  x = bx - h * s, y = by + h * c;
  if (arc1.Holds(x, y) && arc2.Holds(x, y) && !(sharedEnd && arc2.HoldsAtEnd(x, y))) return true;
  x = bx + h * s, y = by - h * c;
  return arc1.Holds(x, y) && arc2.Holds(x, y);
}

template <class T>
bool NearSegmentLine(T px, T py, T ax, T ay, T bx, T by, T negligible, T& s, T& margin) {
  const T dx = bx - ax, dy = by - ay;
  const T length = std::hypot(dx, dy);
  s = margin = 0;
  if (!(length >= negligible)) return false;
  // The distance from the line and the way along it, both about a.
  const T ux = px - ax, uy = py - ay;
  if (!(std::fabs(dx * uy - dy * ux) / length < negligible)) return false;
  s = (dx * ux + dy * uy) / (length * length);
  margin = negligible / length;
  return true;
}

template <class T>
bool NearArcCurve(T px, T py, T sx, T sy, T cx, T cy, T ex, T ey, T negligible, T& s, T& margin) {
  const T t = negligible;
  s = margin = 0;
  const T dx1 = sx - cx, dy1 = sy - cy, dx2 = ex - cx, dy2 = ey - cy;
  const T r1 = std::hypot(dx1, dy1), r2 = std::hypot(dx2, dy2);
  T a, b;
  if (std::fabs(r2 - r1) < t) {
    a = b = r1;
  } else {
    T a2, b2;
    if (!EllipseThroughEnds(dx1, dy1, dx2, dy2, a2, b2) || !(a2 >= t * t) || !(b2 >= t * t)) return false;
    a = std::sqrt(a2);
    b = std::sqrt(b2);
  }
  if (!(std::max(a, b) > 0)) return false;
  // The negligible length as an angle about the centre.
  const T angle = t / std::max(a, b);
  const T thetaS = std::atan2(dy1, dx1);
  const auto unwrap = [&](T theta) { return theta < thetaS - angle ? theta + 2 * std::numbers::pi_v<T> : theta; };
  const T thetaE = unwrap(std::atan2(dy2, dx2));
  const T u = px - cx;
  const T q = 1 - (u / a) * (u / a);
  T y;
  if (b * std::sqrt(std::fabs(q)) < t) {
    y = cy;
  } else {
    if (q < 0) return false;
    const T upper = cy + b * std::sqrt(q);
    const T theta = unwrap(std::atan2(upper - cy, u));
    y = (upper - py) * (upper - py) <= t * t && theta - thetaS >= -angle && thetaE - theta >= -angle
            ? upper
            : cy - b * std::sqrt(q);
  }
  if (!((y - py) * (y - py) < t * t)) return false;
  s = (unwrap(std::atan2(y - cy, u)) - thetaS) / (thetaE - thetaS);
  margin = angle / std::fabs(thetaE - thetaS);
  return true;
}

template double PlaneTolerance<double>(std::initializer_list<double>);
template bool NearArcCurve<double>(double, double, double, double, double, double, double, double, double, double&,
                                   double&);
template bool NearSegmentLine<double>(double, double, double, double, double, double, double, double&, double&);
template bool IntersectSegments<double>(double, double, double, double, double, double, double, double, double&,
                                        double&, bool);
template bool EllipseThroughEnds<double>(double, double, double, double, double&, double&);
template bool IntersectSegmentArc<double>(double, double, double, double, double, double, double, double, double,
                                          double, double&, double&);
template bool IntersectArcs<double>(double, double, double, double, double, double, double, double, double, double,
                                    double, double, double&, double&);

}  // namespace talu
