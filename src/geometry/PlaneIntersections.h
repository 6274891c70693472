// Crossings in the x-y plane, the lowest layer of the plane geometry kernel. Each routine takes its
// tolerance from the data it is given, so that the figure is judged alike wherever it stands and
// whatever its unit: lengths within the larger side of the box of its points times 2^-26 (the
// square root of the double epsilon), or 1 when that side is smaller still, and never within less
// than the round-off its coordinates carry (2^-42 of the largest); slopes, ratios and angles within
// 2^-26 itself. A line is tangent to a curve when it stands within the length tolerance of the tangent.
#pragma once

#include <initializer_list>

namespace talu {

template <class T>
inline constexpr T RootEpsilon = T(1.4901161193847656e-8);

// The length tolerance of the plane points given as x, y pairs (at least one pair).
template <class T>
T PlaneTolerance(std::initializer_list<T> coordinates);

// The crossing of the straight line through (x1, y1) and (x2, y2) with the one through (x3, y3)
// and (x4, y4); collinear lines give an end point that lies strictly inside the other segment.
// With within, true only when the point lies on both segments (their ends included, within the
// tolerance). On false x and y are 0 when the lines do not meet, else the crossing that lies off
// a segment.
template <class T>
bool IntersectSegments(T x1, T y1, T x2, T y2, T x3, T y3, T x4, T y4, T& x, T& y, bool within);

// The squared semi-axes of the ellipse with axes along x and y through the arc ends s and e, both
// given relative to the centre; false when no such ellipse exists.
template <class T>
bool EllipseThroughEnds(T sx, T sy, T ex, T ey, T& a2, T& b2);

// Arcs run counter-clockwise from their first point (sx, sy) about the centre (cx, cy) to their
// last point (ex, ey). A crossing must lie on the arc's angular range, its ends included within
// the tolerance.

// The crossing of the segment (x1, y1)-(x2, y2) with the arc, taken as the circle of its first
// radius or, when its radii differ, as the ellipse through its ends. A tangent segment gives its
// touching point. Where an end of the segment is an end of the arc, the other crossing is
// preferred to that shared end. On false the outputs are 0 when the curves do not meet, else the
// crossing that was rejected.
template <class T>
bool IntersectSegmentArc(T x1, T y1, T x2, T y2, T sx, T sy, T cx, T cy, T ex, T ey, T& x, T& y);

// The crossing of two arcs, each taken as the circle of its first radius. Concentric arcs of one
// radius that overlap give an end of the overlap, arc 1's start first. Where the arcs share an end,
// the other crossing is preferred to it.
template <class T>
bool IntersectArcs(T sx1, T sy1, T cx1, T cy1, T ex1, T ey1, T sx2, T sy2, T cx2, T cy2, T ex2, T ey2, T& x, T& y);

// Whether (px, py) lies within the model's negligible length of the straight line through a and b,
// and where along it: the fraction s of the way from a, and the negligible length as such a
// fraction (margin), for the caller's test of the ends. A segment shorter than the negligible
// length holds no point.
template <class T>
bool NearSegmentLine(T px, T py, T ax, T ay, T bx, T by, T negligible, T& s, T& margin);

// The same for the arc from s about c to e, taken as the circle through its ends when their radii
// agree within the negligible length, else as the axis-aligned ellipse about c through both: s is
// the fraction of the arc's angle from its start, margin the negligible length as such a fraction.
template <class T>
bool NearArcCurve(T px, T py, T sx, T sy, T cx, T cy, T ex, T ey, T negligible, T& s, T& margin);

}  // namespace talu
