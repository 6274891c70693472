// Helpers of carrying loads and supports onto the nodes: the intensity of a distributed line load
// along its stretch, and the window of a partial row of a quadrangle area.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace talu {

template <class T>
class Area;

template <class T>
T InterpolateLoadValue(const std::vector<T>& values, T xi);

// Natural-coordinate bounds of the part of an area that a row covers.
template <class T>
struct AreaWindow {
  T UMin = -1, UMax = 1, VMin = -1, VMax = 1;
};

// The window of a partial row whose four distances stand from index first on: d1 from the start
// and d2 from the end of line 0 bound u, d3 and d4 along line 1 bound v.
template <class T>
AreaWindow<T> PartialAreaWindow(const Area<T>& area, const std::vector<T>& values, std::size_t first);

// Natural coordinates (u, v) of a point of the rectangle spanned from origin by diagonal (three
// coordinates each), the rectangle taken parallel to the coordinate planes: u and v along x and y
// when it spans both, else along z and x, else along y and z.
template <class T>
std::array<T, 2> RectangleNaturals(const std::vector<T>& origin, const std::vector<T>& diagonal,
                                   const std::vector<T>& point);

}  // namespace talu
