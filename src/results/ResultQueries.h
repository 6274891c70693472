// Small queries on the design geometry that the results listing and the drawings share.
#pragma once

#include <array>
#include <unordered_set>
#include <vector>

namespace talu {

template <class T>
class Fem;
template <class T>
class Point;
template <class T>
class Line;

// Whether P (x, y) lies on the segment AB within the model's negligible length, t its fraction from
// A; strict asks for it inside.
template <class T>
bool LocatePointOnSegment(const std::vector<T>& p, const std::vector<T>& a, const std::vector<T>& b, T negligible,
                          T& t, bool strict);
// Whether P lies strictly inside the counter-clockwise arc from S about C to E within the model's
// negligible length, t the fraction of its angle; an arc whose radii differ is taken as the
// axis-aligned ellipse through both ends.
template <class T>
bool LocatePointOnArc(const std::vector<T>& p, const std::vector<T>& s, const std::vector<T>& c,
                      const std::vector<T>& e, T negligible, T& t);
// Whether a design point lies strictly inside a straight line or circular arc of a plane model
// (never at one of the line's own points), t its fraction of the line.
template <class T>
bool LocatePointOnLine(const Fem<T>& fem, const Point<T>& point, const Line<T>& line, T& t);

// A box of the plane, {x low, y low, x high, y high}; bounds may be infinite.
template <class T>
using PlaneBox = std::array<T, 4>;

// A box outside which LocatePointOnLine is false for every point: a straight line's end-to-end
// box widened by twice the negligible length; the whole plane for an arc (its test
// takes the arc as an ellipse of radii that the tolerance itself chooses) or for ends that are
// not finite; an empty box (low above high) where the test is false throughout.
template <class T>
PlaneBox<T> LocateSearchBox(const Fem<T>& fem, const Line<T>& line);

// The design points that bound an elasticity region, gathered once for a whole listing: the
// points of every line (arc centres included) of a plane stress, plane strain or axisymmetric
// area, and of every line of an area of a solid volume. Field regions never count; a point is
// asked about by itself, not by the elements its node belongs to.
template <class T>
class AreaOrVolumePoints {
 public:
  explicit AreaOrVolumePoints(const Fem<T>& fem);
  bool IsPointOfAreaOrVolume(const Point<T>& point) const { return points_.count(&point) != 0; }

 private:
  std::unordered_set<const Point<T>*> points_;
};

extern template class AreaOrVolumePoints<double>;

// Entry i is a[i] | b[i], over a's length.
std::vector<char> CombineFlagsOr(const std::vector<char>& a, const std::vector<char>& b);

}  // namespace talu
