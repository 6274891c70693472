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
bool Solve<T>::CheckSolution(int state, const std::vector<T>& f, ProgressCallback callback) {
  if (!Model.Residual) return false;
  std::vector<T>& x = Unknowns;
  // The largest magnitude at the free equations, infinite when one is not a number.
  const auto largestFree = [&](const std::vector<T>& v) {
    T largest = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (Prescribed[i] != 0) continue;
      if (std::isnan(v[i])) return std::numeric_limits<T>::infinity();
      largest = std::max(largest, static_cast<T>(std::fabs(v[i])));
    }
    return largest;
  };
  const T precision = std::numeric_limits<T>::epsilon();
  const auto refuse = [&] {
    Model.Unrefinable = true;
    return true;
  };
  std::vector<T> residual, scale, correction;
  Model.Corrections = 0;
  for (T previous = std::numeric_limits<T>::infinity();;) {
    Model.Residual(state, x, f, residual, scale);
    T backward = 0;  // infinite when a residual is not a number or has nothing to stand against
    for (std::size_t i = 0; i < residual.size(); ++i) {
      if (Prescribed[i] != 0 || residual[i] == 0) continue;
      const T share = std::fabs(residual[i]) / scale[i];
      backward = std::isnan(share) ? std::numeric_limits<T>::infinity() : std::max(backward, share);
    }
    // A residual beyond the range of numbers leaves the solution as it stands, for the checks of
    // the results to judge.
    if (!std::isfinite(largestFree(residual))) return false;
    const bool first = std::isinf(previous);
    const bool stable = backward <= kBackwardUnits * precision;
    const auto small = [&](T size) { return size <= static_cast<T>(kForwardShare); };
    // Corrected by a small correction into a backward-stable solution: no further one is needed.
    if (stable && !first && small(previous)) return false;
    correction.assign(x.size(), T(0));
    if (Correct(state, residual, correction, callback)) return Model.NotConverging || refuse();
    // Relative to the solution; none where there is nothing to correct, also for a zero solution.
    const T change = largestFree(correction);
    const T size = change == 0 ? T(0) : change / largestFree(x);
    if (size <= kRoundoffUnits * precision) return false;
    // A backward-stable first solution with a small correction keeps its bits.
    if (first && stable && small(size)) return false;
    if (size > previous / 2) {
      if (stable && small(size)) return false;
      Model.ConditionNumber = std::max(Model.ConditionNumber, size / previous / precision);
      return refuse();
    }
    for (std::size_t i = 0; i < x.size(); ++i)
      if (Prescribed[i] == 0) x[i] += correction[i];
    ++Model.Corrections;
    if (stable && small(size)) return false;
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
