#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "analysis/LanczosEstimate.h"

namespace talu {
namespace {

// Conjugate gradients on the diagonal matrix diag(lambda) with unit loads, without a
// preconditioner, handing every step to the estimate and, after each, the true squared energy
// error sum lambda_i (x*_i - x_i)^2 to check(step, error^2).
template <class Check>
void Iterate(const std::vector<double>& lambda, int steps, LanczosEstimate<double>& estimate, Check check) {
  const std::size_t n = lambda.size();
  std::vector<double> x(n, 0), r(n, 1), d(n, 1);
  double rho = static_cast<double>(n);
  for (int k = 0; k < steps; ++k) {
    double curvature = 0;
    for (std::size_t i = 0; i < n; ++i) curvature += d[i] * lambda[i] * d[i];
    const double alpha = rho / curvature;
    double rhoNext = 0;
    for (std::size_t i = 0; i < n; ++i) {
      x[i] += alpha * d[i];
      r[i] -= alpha * lambda[i] * d[i];
      rhoNext += r[i] * r[i];
    }
    for (std::size_t i = 0; i < n; ++i) d[i] = r[i] + rhoNext / rho * d[i];
    estimate.Add(alpha, rho, rhoNext);
    rho = rhoNext;
    double error = 0;
    for (std::size_t i = 0; i < n; ++i) error += lambda[i] * std::pow(1 / lambda[i] - x[i], 2);
    check(k + 1, error);
  }
}

// Eigenvalues 0.01 to 10 on a geometric scale: a condition number of 1000.
std::vector<double> Spectrum(int n) {
  std::vector<double> lambda(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) lambda[static_cast<std::size_t>(i)] = 0.01 * std::pow(1000.0, i / (n - 1.0));
  return lambda;
}

// The Radau bound with a node below the least eigenvalue is never below the true energy error
// and closes on it, within a factor of 30 once the error has fallen a millionfold, while the error
// stands above round-off (past it the iteration's own scalars no longer see the error: that is the
// model residual's part). The energy of the iterate is that of the solution, sum 1 / lambda_i.
TEST(LanczosEstimate, TheRadauBoundHoldsTheTrueErrorFromAbove) {
  const std::vector<double> lambda = Spectrum(40);
  double exact = 0;
  for (double value : lambda) exact += 1 / value;
  for (double node : {0.005, 0.0099}) {
    LanczosEstimate<double> estimate;
    double first = 0;
    int checked = 0;
    Iterate(lambda, 120, estimate, [&](int step, double error) {
      const double bound = estimate.RadauBound(node);
      if (step == 1) first = error;
      if (std::isinf(bound) || error < 1e-20 * first) return;
      ++checked;
      EXPECT_GE(bound, std::sqrt(error) * (1 - 1e-9)) << "node " << node << " step " << step;
      if (error < 1e-12 * first) {
        EXPECT_LT(bound, 30 * std::sqrt(error)) << "node " << node << " step " << step;
      }
    });
    EXPECT_GT(checked, 40);
    EXPECT_NEAR(estimate.Energy(), exact, 1e-12 * exact);
  }
}

// Once the iteration has resolved every eigenvalue (twice as many steps as there are: rounding
// delays the least) the extreme Ritz values are the extreme eigenvalues, to the bisection's part in
// 1e6, and earlier ones lie inside them.
TEST(LanczosEstimate, TheExtremeRitzValuesCloseInFromInside) {
  const std::vector<double> lambda = Spectrum(12);
  LanczosEstimate<double> estimate;
  Iterate(lambda, 24, estimate, [&](int step, double) {
    const auto extremes = estimate.ExtremeValues();
    ASSERT_TRUE(extremes.positive);
    EXPECT_GE(extremes.least, 0.01 * (1 - 1e-6)) << step;
    EXPECT_LE(extremes.largest, 10 * (1 + 1e-6)) << step;
  });
  const auto extremes = estimate.ExtremeValues();
  EXPECT_NEAR(extremes.least, 0.01, 2e-6 * 0.01);
  EXPECT_NEAR(extremes.largest, 10, 2e-6 * 10);
}

// A step without positive length makes a matrix that is not positive definite; a node that is not
// positive gives no bound.
TEST(LanczosEstimate, AStepOfNegativeLengthIsNotPositiveDefinite) {
  LanczosEstimate<double> estimate;
  estimate.Add(1, 1, 0.5);
  estimate.Add(-2, 0.5, 0.1);
  EXPECT_FALSE(estimate.ExtremeValues().positive);
  EXPECT_TRUE(std::isinf(estimate.RadauBound(0)));
}

}  // namespace
}  // namespace talu
