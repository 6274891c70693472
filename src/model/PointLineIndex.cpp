#include "model/PointLineIndex.h"

#include "geometry/Line.h"

namespace talu {

template <class T>
bool PointLineIndex<T>::OnCurve(const Line<T>& line, std::size_t index) {
  return !(line.Type == LineTypeArc && index == 1);
}

template <class T>
const std::vector<std::size_t>& PointLineIndex<T>::LinesHolding(const Point<T>* point) {
  static const std::vector<std::size_t> none;
  this->Follow();
  const auto found = holders_.find(point);
  return found == holders_.end() ? none : found->second;
}

template <class T>
void PointLineIndex<T>::Take(std::size_t position) {
  const Line<T>& line = *this->list_[position];
  for (std::size_t i = 0; i < line.Points.size(); ++i) {
    if (!OnCurve(line, i)) continue;
    std::vector<std::size_t>& lines = holders_[line.Points[i]];
    // A closed spline names its first point twice.
    if (lines.empty() || lines.back() != position) lines.push_back(position);
  }
}

template class PointLineIndex<double>;

}  // namespace talu
