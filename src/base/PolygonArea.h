// Areas of plane polygons, summed about a corner of the polygon rather than about the origin:
// products of coordinates far from the origin would cancel away an area that is small beside
// them, so a polygon is judged alike wherever it stands.
#pragma once

#include <cstddef>

namespace talu {

// Twice the signed area (positive counter-clockwise) of the polygon whose k-th corner is
// corner(k), any indexable position whose first two values are x and y; 0 for fewer than three
// corners.
template <class T, class Corner>
T TwiceSignedArea(std::size_t corners, Corner&& corner) {
  if (corners < 3) return 0;
  const auto& o = corner(std::size_t(0));
  T sum = 0;
  for (std::size_t k = 1; k + 1 < corners; ++k) {
    const auto& a = corner(k);
    const auto& b = corner(k + 1);
    sum += (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
  }
  return sum;
}

}  // namespace talu
