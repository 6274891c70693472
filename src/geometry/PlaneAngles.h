// Angles in the plane of the geometry kernel.
#pragma once

#include <numbers>

namespace talu {

// The angle moved by at most one whole turn towards [-bound, bound]: below -bound it gains a turn,
// above bound it loses one. Differences of two angles in (-pi, pi] come out in range.
template <class T>
T WrapOnce(T angle, T bound = std::numbers::pi_v<T>) {
  if (angle < -bound) return angle + 2 * std::numbers::pi_v<T>;
  if (angle > bound) return angle - 2 * std::numbers::pi_v<T>;
  return angle;
}

}  // namespace talu
