// Whether a plane point lies inside an area, by the angles under which its contour lines are seen
// from the point (the winding number), and whether it lies on a segment or an arc.
#include <cmath>
#include <vector>

#include "geometry/AreaFree.h"
#include "geometry/Line.h"
#include "geometry/PlaneIntersections.h"
#include "model/Fem.h"

namespace talu {

namespace {

// The fraction s of the way along a line lies on it: within margin beyond its ends when they are
// included, else at least margin inside them.
template <class T>
bool WithinEnds(T s, T margin, bool endsIncluded) {
  return endsIncluded ? -margin < s && s < 1 + margin : margin < s && s < 1 - margin;
}

// The contour flags of lines, put back when the test ends: the lines are shared with their areas,
// whose contour form a test of their own must not change.
template <class T>
class KeptContourFlags {
 public:
  explicit KeptContourFlags(const std::vector<Line<T>*>& lines) : lines_(lines) {
    for (const Line<T>* line : lines_) flags_.push_back({line->NormalLeft, line->LoopMark});
  }
  ~KeptContourFlags() {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      lines_[i]->NormalLeft = flags_[i].first;
      lines_[i]->LoopMark = flags_[i].second;
    }
  }
  KeptContourFlags(const KeptContourFlags&) = delete;
  KeptContourFlags& operator=(const KeptContourFlags&) = delete;

 private:
  std::vector<Line<T>*> lines_;
  std::vector<std::pair<bool, bool>> flags_;
};

}  // namespace

template <class T>
bool Fem<T>::IsPointInArea(const std::vector<T>& point, const Area<T>& area, bool onBoundary) {
  const KeptContourFlags<T> kept(area.Lines);
  // A free copy puts the lines, met in any order and direction, into contours of one sense each.
  AreaFree<T> copy(true);
  copy.Number = Areas.empty() ? area.Number : Areas.back()->Number;
  copy.Lines = area.Lines;
  copy.CheckFreeContours();

  constexpr T Pi = 3.141592653589793;
  constexpr T TwoPi = 6.283185307179586;
  T total = 0;
  std::vector<T> a, b;
  for (const Line<T>* line : copy.Lines) {
    const int chords = line->Points.size() == 2 ? 1 : 10;
    const bool straight = line->IsStraight(NegligibleLength());
    a.assign(line->Points.front()->Coordinates.size(), T(0));
    b.assign(a.size(), T(0));
    for (int j = 0; j < chords; ++j) {
      line->ComputePosition(T(2 * j) / chords - 1, a);
      line->ComputePosition(T(2 * (j + 1)) / chords - 1, b);
      T u[2] = {a.at(0) - point.at(0), a.at(1) - point.at(1)};
      T v[2] = {b.at(0) - point.at(0), b.at(1) - point.at(1)};
      const T lu = std::hypot(u[0], u[1]);
      const T lv = std::hypot(v[0], v[1]);
      if (lu < 1e-12 || lv < 1e-12) continue;  // the point is an end of this chord
      for (int c = 0; c < 2; ++c) {
        u[c] /= lu;
        v[c] /= lv;
      }
      const T angle = std::atan2(u[0] * v[1] - u[1] * v[0], u[0] * v[0] + u[1] * v[1]);
      if (straight && std::fabs(std::fabs(angle) - Pi) < 1e-6) return onBoundary;
      total += line->NormalLeft ? -angle : angle;
    }
  }
  return std::fabs(std::fabs(total) - TwoPi) < 1e-6;
}

template <class T>
bool Fem<T>::IsPointOnSegment(T px, T py, T ax, T ay, T bx, T by, bool endsIncluded, T negligible) {
  T s, margin;
  return NearSegmentLine(px, py, ax, ay, bx, by, negligible, s, margin) && WithinEnds(s, margin, endsIncluded);
}

template <class T>
bool Fem<T>::IsPointOnArc(T px, T py, T sx, T sy, T cx, T cy, T ex, T ey, bool endsIncluded, T negligible) {
  T s, margin;
  return NearArcCurve(px, py, sx, sy, cx, cy, ex, ey, negligible, s, margin) && WithinEnds(s, margin, endsIncluded);
}

template bool Fem<double>::IsPointInArea(const std::vector<double>&, const Area<double>&, bool);
template bool Fem<double>::IsPointOnSegment(double, double, double, double, double, double, bool, double);
template bool Fem<double>::IsPointOnArc(double, double, double, double, double, double, double, double, bool, double);

}  // namespace talu
