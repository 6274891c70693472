// What preconditioned conjugate gradients know of their matrix and of their own error from their
// scalars alone, with no pass over a vector: each step j gives its length alpha_j and
// rho_j = r_j M r_j. In the variables the preconditioner scales (A^ = M^1/2 A M^1/2):
// - the energy of the move from the start, ||x_k - x_0||_A^2 = sum over j < k of alpha_j rho_j;
// - the Lanczos matrix T_k (diagonal 1/alpha_j + beta_j/alpha_(j-1), off-diagonal
//   sqrt(beta_(j+1))/alpha_j, beta_j = rho_j/rho_(j-1)), whose extreme eigenvalues (Ritz values)
//   close in on those of A^ from inside as k grows: their ratio estimates the condition number;
// - an upper bound of the squared energy error ||x* - x_k||_A^2 by Gauss-Radau quadrature with a
//   node 0 < mu <= lambda_min (Golub and Meurant): a~_0 = 1/mu,
//   a~_(j+1) = (a~_j - alpha_j) / (mu (a~_j - alpha_j) + beta_(j+1)), error^2 <= a~_k rho_k.
#pragma once

#include <vector>

namespace talu {

template <class T>
class LanczosEstimate {
 public:
  // Forgets every step: a new iteration from its start.
  void Clear();
  // Step j of the iteration: its length alpha_j, rho_j before it and rho_(j+1) after it.
  void Add(T alpha, T rho, T rhoNext);
  int Steps() const { return static_cast<int>(alphas_.size()); }
  // ||x_k - x_0||_A^2 after the steps so far.
  T Energy() const { return energy_; }

  struct Extremes {
    T least = 0, largest = 0;
    bool positive = true;  // false when T_k has an eigenvalue at or below zero
  };
  // The extreme eigenvalues of T_k, each to a part in 1e6, by bisection of Sturm counts: O(k)
  // per bisection step, so a caller asks on a geometric schedule, not at every step.
  Extremes ExtremeValues() const;
  // The Gauss-Radau bound of ||x* - x_k||_A (not squared) with node mu: infinite where the
  // recurrence breaks down (a~_j <= alpha_j: rounding has overtaken the quadrature) or mu is not
  // positive. With the same mu as the call before it continues from where that call stopped.
  T RadauBound(T mu);

 private:
  // Eigenvalues of T_k below x.
  int CountBelow(T x) const;

  std::vector<T> alphas_, rhos_;
  T lastRho_ = 0;  // rho_k after the last step
  T energy_ = 0;
  // The Radau recurrence carried to radauSteps_ steps with node radauMu_.
  T radauMu_ = 0, radauAlpha_ = 0;
  int radauSteps_ = 0;
  bool radauBroken_ = false;
};

extern template class LanczosEstimate<double>;

}  // namespace talu
