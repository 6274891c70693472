#include "analysis/LanczosEstimate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace talu {

template <class T>
void LanczosEstimate<T>::Clear() {
  alphas_.clear();
  rhos_.clear();
  lastRho_ = 0;
  energy_ = 0;
  radauMu_ = 0;
  radauAlpha_ = 0;
  radauSteps_ = 0;
  radauBroken_ = false;
}

template <class T>
void LanczosEstimate<T>::Add(T alpha, T rho, T rhoNext) {
  alphas_.push_back(alpha);
  rhos_.push_back(rho);
  lastRho_ = rhoNext;
  energy_ += alpha * rho;
}

template <class T>
int LanczosEstimate<T>::CountBelow(T x) const {
  int below = 0;
  T pivot = 1;
  for (std::size_t j = 0; j < alphas_.size(); ++j) {
    T diagonal = 1 / alphas_[j];
    if (j == 0) {
      pivot = diagonal - x;
    } else {
      const T beta = rhos_[j] / rhos_[j - 1];
      diagonal += beta / alphas_[j - 1];
      const T coupling = beta / (alphas_[j - 1] * alphas_[j - 1]);  // the off-diagonal squared
      pivot = diagonal - x - coupling / pivot;
    }
    // A zero pivot is taken as the least positive number: its neighbour counts the eigenvalue.
    if (pivot == 0) pivot = std::numeric_limits<T>::min();
    if (pivot < 0) ++below;
  }
  return below;
}

template <class T>
typename LanczosEstimate<T>::Extremes LanczosEstimate<T>::ExtremeValues() const {
  Extremes extremes;
  const auto k = static_cast<int>(alphas_.size());
  if (k == 0) return extremes;
  // Gershgorin's bound from above.
  T upper = 0;
  for (std::size_t j = 0; j < alphas_.size(); ++j) {
    T diagonal = 1 / alphas_[j], radius = 0;
    if (j > 0) {
      const T beta = rhos_[j] / rhos_[j - 1];
      diagonal += beta / alphas_[j - 1];
      radius += std::sqrt(beta) / alphas_[j - 1];
    }
    if (j + 1 < alphas_.size()) radius += std::sqrt(rhos_[j + 1] / rhos_[j]) / alphas_[j];
    upper = std::max(upper, diagonal + radius);
  }
  if (!(upper > 0) || !std::isfinite(upper) || CountBelow(0) > 0) {
    extremes.positive = false;
    return extremes;
  }
  // The least x, on a logarithmic scale, with at least `count` eigenvalues below it.
  const auto edge = [&](T low, T high, int count) {
    while (high > low * (1 + 1e-6)) {
      const T middle = std::sqrt(low * high);
      if (CountBelow(middle) >= count)
        high = middle;
      else
        low = middle;
    }
    return high;
  };
  const T floor = upper * static_cast<T>(1e-40);
  extremes.least = CountBelow(floor) >= 1 ? floor : edge(floor, upper, 1);
  extremes.largest = edge(extremes.least, upper * (1 + static_cast<T>(1e-6)), k);
  return extremes;
}

template <class T>
T LanczosEstimate<T>::RadauBound(T mu) {
  const T none = std::numeric_limits<T>::infinity();
  if (!(mu > 0) || alphas_.empty()) return none;
  if (mu != radauMu_ || radauSteps_ > Steps()) {
    radauMu_ = mu;
    radauAlpha_ = 1 / mu;
    radauSteps_ = 0;
    radauBroken_ = false;
  }
  for (; radauSteps_ < Steps() && !radauBroken_; ++radauSteps_) {
    const auto j = static_cast<std::size_t>(radauSteps_);
    const T gap = radauAlpha_ - alphas_[j];
    const T beta = (j + 1 < rhos_.size() ? rhos_[j + 1] : lastRho_) / rhos_[j];
    if (!(gap > 0)) {
      radauBroken_ = true;
      break;
    }
    radauAlpha_ = gap / (mu * gap + beta);
  }
  if (radauBroken_) return none;
  return std::sqrt(radauAlpha_ * lastRho_);
}

template class LanczosEstimate<double>;

}  // namespace talu
