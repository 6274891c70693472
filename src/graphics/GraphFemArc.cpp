// Circles and arcs of the x-y plane, the symbol primitive of the geometry, coupling, section and
// marker passes.
#include <cmath>
#include <numbers>

#include "graphics/GraphFem.h"

namespace talu {

template <class T>
void GraphFem<T>::DrawArc(T x, T y, T z, T radius, T angle, T from, T to, bool filled, const T* colour,
                          int segments) {
  if (radius == 0) return;
  constexpr T pi = std::numbers::pi_v<T>;
  this->PushMatrix();
  this->Rotate(angle * 180 / pi, 0, 1, 0);
  if (colour != nullptr) this->Color(colour);
  this->Begin(filled ? GL_TRIANGLE_FAN : GL_LINE_STRIP);
  if (filled) this->Vertex(x, y, z);
  for (int k = 0; k <= segments; ++k) {
    const T t = segments > 0 ? from + (to - from) * k / segments : from;
    this->Vertex(x + radius * std::cos(t), y + radius * std::sin(t), z);
  }
  this->End();
  // A coloured full circle hides what lies behind its inside.
  if (colour != nullptr && !filled && to == 2 * pi && from == 0) {
    this->Color(1, 1, 1);
    this->PushMatrix();
    this->Begin(GL_TRIANGLE_FAN);
    this->Vertex(x, y, z);
    for (int k = 0; k <= 25; ++k) {
      const T t = 2 * pi * k / 25;
      this->Vertex(x + radius * std::cos(t), y + radius * std::sin(t), z);
    }
    this->End();
    this->PopMatrix();
    this->Color(colour);
  }
  this->PopMatrix();
}

template void GraphFem<double>::DrawArc(double, double, double, double, double, double, double, bool,
                                        const double*, int);

}  // namespace talu
