#include "results/IntermediatePoints.h"

#include <algorithm>
#include <cmath>

#include "elements/ElementKinds.h"
#include "geometry/Line.h"
#include "results/ResultQueries.h"

namespace talu {

namespace {

// The candidate points as a two-dimensional tree, split at the median of x and of y in turn, that
// hands back the candidates within a box: each line then tests only the points near it.
template <class T>
class PointTree {
 public:
  struct Entry {
    T x, y;
    std::size_t index;
  };

  explicit PointTree(std::vector<Entry> entries) : entries_(std::move(entries)) { Split(0, entries_.size(), 0); }

  // The indices of the entries within the box, bounds included, in no particular order.
  void Collect(const PlaneBox<T>& box, std::vector<std::size_t>& found) const {
    Collect(box, 0, entries_.size(), 0, found);
  }

 private:
  static constexpr std::size_t LeafSize = 8;

  static T Coordinate(const Entry& entry, int axis) { return axis == 0 ? entry.x : entry.y; }
  static bool Within(const PlaneBox<T>& box, const Entry& entry) {
    return box[0] <= entry.x && entry.x <= box[2] && box[1] <= entry.y && entry.y <= box[3];
  }

  // After the split, the entries before the middle one lie at or below it on the axis, those
  // after it at or above.
  void Split(std::size_t begin, std::size_t end, int axis) {
    if (end - begin <= LeafSize) return;
    const std::size_t middle = begin + (end - begin) / 2;
    const auto at = [this](std::size_t i) { return entries_.begin() + static_cast<std::ptrdiff_t>(i); };
    std::nth_element(at(begin), at(middle), at(end), [axis](const Entry& a, const Entry& b) {
      return Coordinate(a, axis) < Coordinate(b, axis);
    });
    Split(begin, middle, 1 - axis);
    Split(middle + 1, end, 1 - axis);
  }

  void Collect(const PlaneBox<T>& box, std::size_t begin, std::size_t end, int axis,
               std::vector<std::size_t>& found) const {
    if (end - begin <= LeafSize) {
      for (std::size_t i = begin; i < end; ++i)
        if (Within(box, entries_[i])) found.push_back(entries_[i].index);
      return;
    }
    const std::size_t middle = begin + (end - begin) / 2;
    const Entry& split = entries_[middle];
    if (Within(box, split)) found.push_back(split.index);
    if (box[axis] <= Coordinate(split, axis)) Collect(box, begin, middle, 1 - axis, found);
    if (box[axis + 2] >= Coordinate(split, axis)) Collect(box, middle + 1, end, 1 - axis, found);
  }

  std::vector<Entry> entries_;
};

}  // namespace

template <class T>
IntermediatePoints<T>::IntermediatePoints(const Fem<T>& fem, const std::vector<const Point<T>*>& points,
                                          const std::vector<const Line<T>*>& lines) {
  for (const Line<T>* line : lines)
    for (const Point<T>* own : line->Points) linePoints_.insert(own);
  // A point with a coordinate that is not finite lies inside no line (every comparison of the
  // test fails for it), so the search leaves it out.
  std::vector<const Point<T>*> candidates;
  std::vector<typename PointTree<T>::Entry> entries;
  for (const Point<T>* point : points) {
    if (DefinesLine(*point)) continue;
    const T x = point->Coordinates.at(0), y = point->Coordinates.at(1);
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    entries.push_back({x, y, candidates.size()});
    candidates.push_back(point);
  }
  const PointTree<T> tree(std::move(entries));
  std::vector<std::size_t> found;
  for (const Line<T>* line : lines) {
    if (!IsFrame(line->ElementKind)) continue;
    found.clear();
    tree.Collect(LocateSearchBox(fem, *line), found);
    // Candidates are numbered in the order of the points.
    std::sort(found.begin(), found.end());
    for (std::size_t i : found) {
      T t;
      if (!LocatePointOnLine(fem, *candidates[i], *line, t)) continue;
      byLine_[line].emplace_back(candidates[i], t);
      byPoint_[candidates[i]].emplace_back(line, t);
    }
  }
}

template <class T>
const std::vector<typename IntermediatePoints<T>::PointAt>& IntermediatePoints<T>::Inside(const Line<T>& line) const {
  static const std::vector<PointAt> none;
  const auto found = byLine_.find(&line);
  return found == byLine_.end() ? none : found->second;
}

template <class T>
const std::vector<typename IntermediatePoints<T>::LineAt>& IntermediatePoints<T>::LinesThrough(
    const Point<T>& point) const {
  static const std::vector<LineAt> none;
  const auto found = byPoint_.find(&point);
  return found == byPoint_.end() ? none : found->second;
}

template class IntermediatePoints<double>;

}  // namespace talu
