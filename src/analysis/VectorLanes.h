// Vectors of doubles for the solvers' kernels, one lane a sum of its own.
#pragma once

namespace talu {

// Vectors of Width doubles, spelt out as GCC drops a vector size that depends on a template.
template <int Width>
struct LanesOf;
template <>
struct LanesOf<2> {
  using Type = double __attribute__((vector_size(16)));
};
template <>
struct LanesOf<4> {
  using Type = double __attribute__((vector_size(32)));
};
template <>
struct LanesOf<8> {
  using Type = double __attribute__((vector_size(64)));
};

}  // namespace talu
