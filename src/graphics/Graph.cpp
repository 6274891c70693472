/*
 * Fits the model box into the panel and searches for what lies under a click. FitView turns panel
 * size, reserves, zoom and pan into the view's size, depth and centre, from which GetViewBox reads
 * off the limits, so a fit has to come first. The pick search draws through the virtual Pick and
 * filters the names it returns.
 */
#include "graphics/Graph.h"

#include <algorithm>
#include <cmath>

namespace talu {

template <class T>
T Graph<T>::ViewSize() const {
  return std::max(ViewHeight, 0.75 * ViewWidth);
}

template <class T>
void Graph<T>::FitView(T width, T height) {
  if (width > 0) {
    PanelWidth = width;
    PanelFitted = true;
    // The scale is 1 at 600 pixels and stops changing below 294 and above 1176.
    SymbolScale = std::clamp<T>(std::sqrt(width / 600), 0.7, 1.4);
  }
  if (height > 0) PanelHeight = height;
  const T w = PanelWidth;
  const T h = PanelHeight;
  const T dx = BoxMax[0] - BoxMin[0];
  const T dy = BoxMax[1] - BoxMin[1];
  const T dz = BoxMax[2] - BoxMin[2];
  const T flat = 1e-6;
  // A box with depth is enlarged a little, by how far its projected sides differ from the panel's
  // shape, so that it stays inside the panel when turned.
  T enlargement = 1;
  if (dz > flat) {
    T a = dx;
    T b = dy;
    if (dy < flat) b = dz;
    if (dx < flat) {
      a = dy < flat ? dz : dy;
      b = dz;
    }
    enlargement = std::pow((a / (1 - ReserveX)) / ((w / h) * b / (1 - ReserveY)), 0.2);
  }
  if (dx < flat && dy < flat) {
    ViewWidth = enlargement * dz / (1 - ReserveX) / Zoom;
    ViewHeight = h / w * ViewWidth;
  } else if (dx / (1 - ReserveX) > (w / h) * dy / (1 - ReserveY)) {
    // Width governs: a 10 by 2 flat box in an 800 by 400 panel without reserves compares 10 with
    // 4, giving a view 10 wide and 5 high at zoom 1.
    ViewWidth = enlargement * dx / (1 - ReserveX) / Zoom;
    ViewHeight = h / w * ViewWidth;
  } else {
    ViewHeight = enlargement * dy / (1 - ReserveY) / Zoom;
    ViewWidth = w / h * ViewHeight;
  }
  ViewDepth = 100 * ViewSize();
  // Pan is in pixels, so ViewWidth / w converts it to model units; moving the centre left shifts
  // the model right.
  ViewCentre = {(BoxMin[0] + BoxMax[0]) / 2 - ViewWidth * PanX / w, (BoxMin[1] + BoxMax[1]) / 2 - ViewHeight * PanY / h,
                (BoxMin[2] + BoxMax[2]) / 2};
}

template <class T>
ViewBox<T> Graph<T>::GetViewBox() const {
  return {ViewCentre[0] - ViewWidth / 2, ViewCentre[0] + ViewWidth / 2, ViewCentre[1] - ViewHeight / 2,
          ViewCentre[1] + ViewHeight / 2, ViewCentre[2] - ViewDepth / 2, ViewCentre[2] + ViewDepth / 2};
}

template <class T>
std::vector<int> Graph<T>::PickSmallestAperture(int x, int y, const std::function<bool(int)>& wanted) {
  PickNames names;
  std::vector<int> kept;
  // False when the pick overflowed: it then names nothing, which proves nothing of a smaller one.
  const auto pick = [&](int aperture) {
    const bool complete = Pick(x, y, aperture, names) >= 0;
    kept.clear();
    for (const int name : names) {
      if (name < 0) break;
      if (wanted(name)) kept.push_back(name);
    }
    return complete;
  };
  if (pick(1); !kept.empty()) return kept;
  if (pick(LargestPickAperture) && kept.empty()) return kept;
  // Copied because each further pick overwrites kept.
  const std::vector<int> largest = kept;
  for (int aperture = 2; aperture < LargestPickAperture; ++aperture)
    if (pick(aperture); !kept.empty()) return kept;
  return largest;
}

template class Graph<double>;

}  // namespace talu
