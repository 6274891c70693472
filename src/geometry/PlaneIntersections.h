// Crossings in the x-y plane, the lowest layer of the plane geometry kernel. Each routine takes its
// tolerance from the data it is given: the largest absolute coordinate times 2^-26 (the square
// root of the double epsilon), or 1 when every coordinate is smaller than that.
#pragma once

#include <initializer_list>

namespace talu {

template <class T>
T PlaneTolerance(std::initializer_list<T> coordinates);

// The crossing of the straight line through (x1, y1) and (x2, y2) with the one through (x3, y3)
// and (x4, y4); collinear lines give an end point that lies strictly inside the other segment.
// With within, true only when the point lies on both segments (their ends included, within the
// tolerance). On false, x and y are 0.
template <class T>
bool IntersectSegments(T x1, T y1, T x2, T y2, T x3, T y3, T x4, T y4, T& x, T& y, bool within);

}  // namespace talu
