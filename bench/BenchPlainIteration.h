// A conjugate-gradient solver that also notes when its plain residual stop was met: the time the
// iteration would have taken had it stopped there unproved, beside the proved solution's.
#pragma once

#include <chrono>

#include "analysis/SolveIterativeConjugategradient.h"

namespace talu::bench {

template <class Solver = SolveIterativeConjugategradientCpu<double>>
class PlainTimed : public Solver {
 public:
  using Solver::Solver;
  // Seconds from `start` to the residual stop of the last state solved, 0 before one was met.
  double PlainSeconds(std::chrono::steady_clock::time_point start) const {
    return stop_ > start ? std::chrono::duration<double>(stop_ - start).count() : 0.0;
  }
  // Asked at the head of every iteration: the first time after the residual stop was met, one
  // iteration past it at most.
  double ResidualNorm() const override {
    if (this->Model.PlainIterations > 0 && !stopped_) {
      stop_ = std::chrono::steady_clock::now();
      stopped_ = true;
    }
    return Solver::ResidualNorm();
  }
  // The stop was met at the last iteration: the iteration ends here.
  void Finish() override {
    if (this->Model.PlainIterations > 0 && !stopped_) stop_ = std::chrono::steady_clock::now();
    stopped_ = this->Model.PlainIterations > 0;
    Solver::Finish();
  }
  bool SolveState(int state, ProgressCallback callback, double limit) override {
    stopped_ = false;
    return Solver::SolveState(state, callback, limit);
  }

 private:
  mutable std::chrono::steady_clock::time_point stop_{};
  mutable bool stopped_ = false;
};

}  // namespace talu::bench
