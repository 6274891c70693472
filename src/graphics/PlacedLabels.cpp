#include "graphics/PlacedLabels.h"

#include <algorithm>
#include <cmath>

namespace talu {

namespace {

template <class T>
bool Overlap(const LabelBox<T>& a, const LabelBox<T>& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Bottom < b.Top && b.Bottom < a.Top;
}

}  // namespace

template <class T>
void PlacedLabels<T>::Start(T width, T height, T cell, T gap) {
  cell_ = cell > 0 ? cell : T(1);
  gap_ = gap > 0 ? gap : T(0);
  // A panel of no size, or absurd cells, still gives a grid of at least one cell and at most a
  // million.
  const auto count = [&](T extent) {
    const T cells = std::ceil(extent / cell_);
    return cells >= 1 ? static_cast<int>(std::min<T>(cells, 1000)) : 1;
  };
  columns_ = count(width);
  rows_ = count(height);
  width_ = width;
  height_ = height;
  cell_ = std::max(cell_, std::max(width / columns_, height / rows_));
  cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
  for (auto& boxes : cells_) boxes.clear();
  started_ = true;
}

template <class T>
typename PlacedLabels<T>::Span PlacedLabels<T>::Cells(T low, T high, T extent, int count) const {
  // A box of no number (NaN) fails both comparisons and covers no cell.
  if (!(high > 0) || !(low < extent)) return {};
  const int first = low <= 0 ? 0 : static_cast<int>(low / cell_);
  const int last = static_cast<int>(std::min<T>(high / cell_, T(count - 1)));
  return {std::min(first, count - 1), last};
}

template <class T>
bool PlacedLabels<T>::IsFree(const LabelBox<T>& box) const {
  if (!started_) return true;
  if (Cells(box.Left, box.Right, width_, columns_).Last < 0 || Cells(box.Bottom, box.Top, height_, rows_).Last < 0)
    return false;
  const LabelBox<T> clear{box.Left - gap_, box.Bottom - gap_, box.Right + gap_, box.Top + gap_};
  const Span columns = Cells(clear.Left, clear.Right, width_, columns_),
             rows = Cells(clear.Bottom, clear.Top, height_, rows_);
  for (int row = rows.First; row <= rows.Last; ++row)
    for (int column = columns.First; column <= columns.Last; ++column)
      for (const LabelBox<T>& taken : cells_[static_cast<std::size_t>(row * columns_ + column)])
        if (Overlap(clear, taken)) return false;
  return true;
}

template <class T>
void PlacedLabels<T>::Take(const LabelBox<T>& box) {
  if (!started_) return;
  const Span columns = Cells(box.Left, box.Right, width_, columns_),
             rows = Cells(box.Bottom, box.Top, height_, rows_);
  for (int row = rows.First; row <= rows.Last; ++row)
    for (int column = columns.First; column <= columns.Last; ++column)
      cells_[static_cast<std::size_t>(row * columns_ + column)].push_back(box);
}

template class PlacedLabels<double>;

}  // namespace talu
