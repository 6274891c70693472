// The places on the panel taken by the labels of one frame: a label that would overlap or touch
// one drawn before it (come nearer than the gap), or lie off the panel, is left out. The boxes are kept in square cells about a label
// tall, so that a label is tested against the few boxes of the cells it covers, however many
// labels the frame asks for.
#pragma once

#include <vector>

namespace talu {

// A box in panel pixels, y upwards.
template <class T>
struct LabelBox {
  T Left = 0;
  T Bottom = 0;
  T Right = 0;
  T Top = 0;
};

template <class T>
class PlacedLabels {
 public:
  // Empties the places for a panel of width × height pixels in cells of the given side, labels to
  // keep the gap between them. Until the first start no place is kept and every label is free.
  void Start(T width, T height, T cell, T gap = 0);
  // Whether the box overlaps the panel and stands the gap clear of every box taken since the start.
  bool IsFree(const LabelBox<T>& box) const;
  // Keeps the part of the box on the panel.
  void Take(const LabelBox<T>& box);

 private:
  struct Span {
    int First = 0;
    int Last = -1;  // empty when before First
  };
  // The cells of [low, high] along an axis of the panel's extent in count cells; none when it
  // misses the panel.
  Span Cells(T low, T high, T extent, int count) const;

  T cell_ = 1;
  T gap_ = 0;
  T width_ = 0;
  T height_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  bool started_ = false;
  std::vector<std::vector<LabelBox<T>>> cells_;  // row by row
};

extern template class PlacedLabels<double>;

}  // namespace talu
