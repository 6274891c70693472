// The symbols of one pass by the pixel they stand on: a symbol drawn again where the same symbol
// already stands (its kind, sign and turn alike, within a pixel) adds nothing to the picture, so a
// pass over many bars shorter than a pixel gives the driver about one symbol a pixel.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace talu {

template <class T>
class PanelMarks {
 public:
  void Clear() { marks_.clear(); }
  // True the first time a symbol of the kind (any int of -127..127) stands at panel pixel (x, y)
  // turned by the angle in degrees, each rounded to a whole; false after.
  bool Fresh(int kind, T x, T y, T degrees) {
    const auto whole = [](T v, std::int64_t bits) {
      const T limit = static_cast<T>(std::int64_t{1} << (bits - 1));
      // A value that is not a number shares the lowest slot.
      const T rounded = std::round(v);
      const T clamped = std::clamp(rounded == rounded ? rounded : -limit, -limit, limit - 1);
      return static_cast<std::uint64_t>(static_cast<std::int64_t>(clamped) + static_cast<std::int64_t>(limit));
    };
    const T turn = std::fmod(std::fmod(std::round(degrees), T(360)) + 360, T(360));
    const std::uint64_t key = whole(static_cast<T>(kind), 8) << 56 | whole(x, 23) << 33 | whole(y, 23) << 10 |
                              static_cast<std::uint64_t>(turn);
    return marks_.insert(key).second;
  }

 private:
  std::unordered_set<std::uint64_t> marks_;
};

}  // namespace talu
