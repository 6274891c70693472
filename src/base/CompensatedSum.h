// A sum carried in two numbers, the rounded sum and the rounding errors that its additions and
// products left: terms that nearly cancel then leave the digits of their difference, as if the
// sum had been taken in twice the precision and rounded once at the end.
#pragma once

#include <cmath>

namespace talu {

template <class T>
struct CompensatedSum {
  T High = 0;
  T Low = 0;

  void Add(T value) {
    // The exact error of the addition, whichever of the two is larger.
    const T sum = High + value;
    const T part = sum - High;
    Low += (High - (sum - part)) + (value - part);
    High = sum;
  }
  // a b enters exactly: its rounding error comes from a fused multiply-add.
  void AddProduct(T a, T b) {
    const T product = a * b;
    Low += std::fma(a, b, -product);
    Add(product);
  }
  T Value() const { return High + Low; }
};

}  // namespace talu
