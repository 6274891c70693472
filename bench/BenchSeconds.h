// The wall-clock seconds of one run of a piece of work, as every benchmark times it.
#pragma once

#include <chrono>

namespace talu::bench {

template <class Work>
double Seconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace talu::bench
