#include "analysis/Solve.h"

#include <algorithm>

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
bool HasNonzeroValue(const std::vector<T>& values) {
  return std::any_of(values.begin(), values.end(), [](T value) { return !(value == 0); });
}

template class Solve<double>;
template class SolveDirect<double>;
template class SolveIterative<double>;
template bool HasNonzeroValue(const std::vector<double>&);

}  // namespace talu
