#include "analysis/Solve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace talu {

template <class T>
std::uint64_t Solve<T>::MemoryBytes() const {
  return sizeof(Solve<T>) + Matrix.CapacityBytes() + Loads.capacity() * sizeof(T) +
         Unknowns.capacity() * sizeof(T) + Prescribed.capacity() * sizeof(char);
}

template <class T>
void Solve<T>::LapTimer() {
  if (Model.Timer != nullptr) Model.Timer->Lap();
}

template <class T>
std::uint64_t SolveDirect<T>::MemoryBytes() const {
  return Solve<T>::MemoryBytes() + sizeof(MatrixProfile<T>) + Profile.CapacityBytes();
}

template <class T>
void SolveDirect<T>::PrepareSystem() {
  Profile.Kind = this->Model.MatrixStorage;
  Profile.BuildFromCsr(this->Matrix);
}

template <class T>
bool SolveDirect<T>::RefineSolution(int state, const std::vector<T>& f, ProgressCallback callback) {
  if (!this->Model.Residual) return false;
  std::vector<T>& x = this->Unknowns;
  const std::vector<char>& prescribed = this->Prescribed;
  // The largest magnitude at the free equations, infinite when one is not a number.
  const auto largestFree = [&](const std::vector<T>& v) {
    T largest = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (prescribed[i] != 0) continue;
      if (std::isnan(v[i])) return std::numeric_limits<T>::infinity();
      largest = std::max(largest, static_cast<T>(std::fabs(v[i])));
    }
    return largest;
  };
  const T precision = std::numeric_limits<T>::epsilon();
  std::vector<T> residual, correction;
  for (T previous = 0;;) {
    this->Model.Residual(state, x, f, residual);
    // A residual or a correction beyond the range of numbers leaves the solution as it stands,
    // for the checks of the results to judge.
    if (!std::isfinite(largestFree(residual))) return false;
    correction.assign(x.size(), T(0));
    if (Substitute(state, residual, correction, callback)) return false;
    const T size = largestFree(correction);
    if (size <= kRoundoffUnits * precision * largestFree(x)) return false;
    if (previous > 0 && size > previous / 2) {
      this->Model.ConditionNumber = std::max(this->Model.ConditionNumber, size / previous / precision);
      return true;
    }
    for (std::size_t i = 0; i < x.size(); ++i)
      if (prescribed[i] == 0) x[i] += correction[i];
    previous = size;
  }
}

template <class T>
bool HasNonzeroValue(const std::vector<T>& values) {
  return std::any_of(values.begin(), values.end(), [](T value) { return !(value == 0); });
}

template class Solve<double>;
template class SolveDirect<double>;
template class SolveIterative<double>;
template bool HasNonzeroValue(const std::vector<double>&);

}  // namespace talu
