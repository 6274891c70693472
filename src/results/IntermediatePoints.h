// The intermediate points of a model's frame lines, found once for a whole listing: the points
// that are none of any line's own points and lie strictly inside a frame line
// (LocatePointOnLine), by line and, the other way round, the lines inside which each such point
// lies.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace talu {

template <class T>
class Fem;
template <class T>
class Point;
template <class T>
class Line;

// For each line of the list, the points of the list that lie strictly inside it
// (LocatePointOnLine), in the order of the points, each with the fraction t of the line: the
// points are searched through a tree of their places, so each line tests only those near it.
template <class T>
std::vector<std::vector<std::pair<const Point<T>*, T>>> FindPointsInsideLines(const Fem<T>& fem,
                                                                             const std::vector<const Point<T>*>& points,
                                                                             const std::vector<const Line<T>*>& lines);

template <class T>
class IntermediatePoints {
 public:
  // A point or a line with the fraction t of the line at which the point lies.
  using PointAt = std::pair<const Point<T>*, T>;
  using LineAt = std::pair<const Line<T>*, T>;

  // points and lines in the order the listing walks them; only lines of the frame bar kinds (3
  // to 12) are searched.
  IntermediatePoints(const Fem<T>& fem, const std::vector<const Point<T>*>& points,
                     const std::vector<const Line<T>*>& lines);

  // Whether the point is one of the Line::Points of some line of the list.
  bool DefinesLine(const Point<T>& point) const { return linePoints_.count(&point) != 0; }
  // The intermediate points of the line, in the order of the points.
  const std::vector<PointAt>& Inside(const Line<T>& line) const;
  // The frame lines the point lies inside, in the order of the lines.
  const std::vector<LineAt>& LinesThrough(const Point<T>& point) const;

 private:
  std::unordered_set<const Point<T>*> linePoints_;
  std::unordered_map<const Line<T>*, std::vector<PointAt>> byLine_;
  std::unordered_map<const Point<T>*, std::vector<LineAt>> byPoint_;
};

extern template class IntermediatePoints<double>;

}  // namespace talu
