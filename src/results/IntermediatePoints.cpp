#include "results/IntermediatePoints.h"

#include <algorithm>
#include <cmath>

#include "elements/ElementKinds.h"
#include "geometry/Line.h"
#include "results/ResultQueries.h"

namespace talu {

namespace {

// The candidate points as a two-dimensional tree, each range split at the median of the wider of
// its x and y spreads, that hands back the candidates within a box: each line then tests only the
// points near it.
template <class T>
class PointTree {
 public:
  struct Entry {
    T x, y;
    std::size_t index;
  };

  explicit PointTree(std::vector<Entry> entries) : entries_(std::move(entries)), axes_(entries_.size(), 0) {
    Split(0, entries_.size());
  }

  // The indices of the entries within the box, bounds included, in no particular order.
  void Collect(const PlaneBox<T>& box, std::vector<std::size_t>& found) const {
    Collect(box, 0, entries_.size(), found);
  }

 private:
  static constexpr std::size_t LeafSize = 8;

  static T Coordinate(const Entry& entry, int axis) { return axis == 0 ? entry.x : entry.y; }
  static bool Within(const PlaneBox<T>& box, const Entry& entry) {
    return box[0] <= entry.x && entry.x <= box[2] && box[1] <= entry.y && entry.y <= box[3];
  }

  // After the split, the entries before the middle one lie at or below it on the axis of the
  // range's wider spread, those after it at or above. Splitting by turns instead, the points of
  // a straight beam, all at one ordinate, would send every search down both sides of each split
  // on that ordinate: about the square root of the point count visited per line.
  void Split(std::size_t begin, std::size_t end) {
    if (end - begin <= LeafSize) return;
    const auto at = [this](std::size_t i) { return entries_.begin() + static_cast<std::ptrdiff_t>(i); };
    const auto [left, right] =
        std::minmax_element(at(begin), at(end), [](const Entry& a, const Entry& b) { return a.x < b.x; });
    const auto [low, high] =
        std::minmax_element(at(begin), at(end), [](const Entry& a, const Entry& b) { return a.y < b.y; });
    const int axis = right->x - left->x >= high->y - low->y ? 0 : 1;
    const std::size_t middle = begin + (end - begin) / 2;
    axes_[middle] = static_cast<unsigned char>(axis);
    std::nth_element(at(begin), at(middle), at(end), [axis](const Entry& a, const Entry& b) {
      return Coordinate(a, axis) < Coordinate(b, axis);
    });
    Split(begin, middle);
    Split(middle + 1, end);
  }

  void Collect(const PlaneBox<T>& box, std::size_t begin, std::size_t end, std::vector<std::size_t>& found) const {
    if (end - begin <= LeafSize) {
      for (std::size_t i = begin; i < end; ++i)
        if (Within(box, entries_[i])) found.push_back(entries_[i].index);
      return;
    }
    const std::size_t middle = begin + (end - begin) / 2;
    const Entry& split = entries_[middle];
    const int axis = axes_[middle];
    if (Within(box, split)) found.push_back(split.index);
    if (box[axis] <= Coordinate(split, axis)) Collect(box, begin, middle, found);
    if (box[axis + 2] >= Coordinate(split, axis)) Collect(box, middle + 1, end, found);
  }

  std::vector<Entry> entries_;
  std::vector<unsigned char> axes_;  // the split axis of the range whose middle entry it is
};

}  // namespace

template <class T>
std::vector<std::vector<std::pair<const Point<T>*, T>>> FindPointsInsideLines(const Fem<T>& fem,
                                                                             const std::vector<const Point<T>*>& points,
                                                                             const std::vector<const Line<T>*>& lines) {
  // A point with a coordinate that is not finite lies inside no line (every comparison of the
  // test fails for it), so the search leaves it out.
  std::vector<typename PointTree<T>::Entry> entries;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const T x = points[i]->Coordinates.at(0), y = points[i]->Coordinates.at(1);
    if (std::isfinite(x) && std::isfinite(y)) entries.push_back({x, y, i});
  }
  const PointTree<T> tree(std::move(entries));
  std::vector<std::vector<std::pair<const Point<T>*, T>>> inside(lines.size());
  std::vector<std::size_t> found;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    found.clear();
    tree.Collect(LocateSearchBox(fem, *lines[k]), found);
    std::sort(found.begin(), found.end());
    for (std::size_t i : found) {
      T t;
      if (LocatePointOnLine(fem, *points[i], *lines[k], t)) inside[k].emplace_back(points[i], t);
    }
  }
  return inside;
}

template <class T>
IntermediatePoints<T>::IntermediatePoints(const Fem<T>& fem, const std::vector<const Point<T>*>& points,
                                          const std::vector<const Line<T>*>& lines) {
  for (const Line<T>* line : lines)
    for (const Point<T>* own : line->Points) linePoints_.insert(own);
  std::vector<const Point<T>*> candidates;
  for (const Point<T>* point : points)
    if (!DefinesLine(*point)) candidates.push_back(point);
  std::vector<const Line<T>*> frames;
  for (const Line<T>* line : lines)
    if (IsFrame(line->ElementKind)) frames.push_back(line);
  const auto inside = FindPointsInsideLines(fem, candidates, frames);
  for (std::size_t k = 0; k < frames.size(); ++k)
    for (const auto& [point, t] : inside[k]) {
      byLine_[frames[k]].emplace_back(point, t);
      byPoint_[point].emplace_back(frames[k], t);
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

template std::vector<std::vector<std::pair<const Point<double>*, double>>> FindPointsInsideLines(
    const Fem<double>&, const std::vector<const Point<double>*>&, const std::vector<const Line<double>*>&);
template class IntermediatePoints<double>;

}  // namespace talu
