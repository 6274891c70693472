#include "elements/ElementMatrixBarRigidEnvironment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "elements/Material.h"
#include "geometry/Node.h"

namespace talu {

namespace {

// The exact deflection of E I w'''' + k w = q1 + (q2 - q1) x / L between the four end values.
// Short bars (beta = L / l below 1, l = (4 E I / k)^(1/4)) use the power series in t = x / L, which
// converges after a few terms and becomes the plain beam's polynomial as k tends to 0; there the
// exponential form would lose its accuracy to the cancellation of q / k. Longer bars use
// w = e^-xi (C1 cos xi + C2 sin xi) + e^(xi - beta) (C3 cos xi + C4 sin xi) + q(x) / k, xi = x / l,
// with the growing exponentials taken relative to the far end so that no term leaves the double
// range whatever the relative length.
template <class T>
class WinklerBeam {
 public:
  WinklerBeam(T young, T length, T inertia, T foundation, T q1, T q2, T w1, T w2, T theta1, T theta2)
      : ei_(young * inertia), length_(length), k_(foundation), q1_(q1), q2_(q2) {
    const T kappa = k_ * length_ * length_ * length_ * length_ / ei_;  // 4 beta^4
    series_ = kappa < 4;
    if (series_)
      FitSeries(kappa, w1, w2, theta1, theta2);
    else
      FitExponentials(w1, w2, theta1, theta2);
  }

  // The order-th derivative in x of w, order 0 .. 3.
  T Derivative(T x, int order) const {
    if (series_) return SeriesDerivative(seriesCoefficients_, x / length_, order) / std::pow(length_, T(order));
    const T sum = Homogeneous(x, order);
    if (order == 0) return sum + (q1_ + (q2_ - q1_) * x / length_) / k_;
    if (order == 1) return sum + (q2_ - q1_) / (length_ * k_);
    return sum;
  }
  T Deflection(T x) const { return Derivative(x, 0); }
  T Rotation(T x) const { return Derivative(x, 1); }
  T Moment(T x) const { return ei_ * Derivative(x, 2); }
  T Shear(T x) const { return ei_ * Derivative(x, 3); }
  // dV/dx = E I w'''' = q - k w, that is -k times the homogeneous part of w.
  T ShearSlope(T x) const {
    if (series_) return q1_ + (q2_ - q1_) * x / length_ - k_ * Deflection(x);
    return -k_ * Homogeneous(x, 0);
  }

 private:
  static constexpr int SeriesTerms = 48;
  using Series = std::array<T, SeriesTerms>;

  // Coefficients b_n of w(t) = sum b_n t^n from the first four, the load being Q0 + Q1 t in units
  // of E I / L^4: b_(n+4) (n+1)(n+2)(n+3)(n+4) = Q_n - kappa b_n.
  static Series SeriesFrom(T b0, T b1, T b2, T b3, T kappa, T load0, T load1) {
    Series b{};
    b[0] = b0, b[1] = b1, b[2] = b2, b[3] = b3;
    for (int n = 0; n + 4 < SeriesTerms; ++n) {
      const T load = n == 0 ? load0 : (n == 1 ? load1 : T(0));
      b[n + 4] = (load - kappa * b[n]) / ((n + 1) * (n + 2) * (n + 3) * (n + 4));
    }
    return b;
  }

  // The order-th derivative in t of the series at t, by Horner's rule.
  static T SeriesDerivative(const Series& b, T t, int order) {
    T sum = 0;
    for (int n = SeriesTerms - 1; n >= order; --n) {
      T factor = 1;
      for (int m = 0; m < order; ++m) factor *= n - m;
      sum = sum * t + factor * b[n];
    }
    return sum;
  }

  void FitSeries(T kappa, T w1, T w2, T theta1, T theta2) {
    const T scale = length_ * length_ * length_ * length_ / ei_;
    const Series known = SeriesFrom(w1, theta1 * length_, 0, 0, kappa, q1_ * scale, (q2_ - q1_) * scale);
    const Series with2 = SeriesFrom(0, 0, 1, 0, kappa, 0, 0);
    const Series with3 = SeriesFrom(0, 0, 0, 1, kappa, 0, 0);
    // w(1) = w2 and w'(1) = theta2 L fix b2 and b3.
    const T a11 = SeriesDerivative(with2, 1, 0), a12 = SeriesDerivative(with3, 1, 0);
    const T a21 = SeriesDerivative(with2, 1, 1), a22 = SeriesDerivative(with3, 1, 1);
    const T r1 = w2 - SeriesDerivative(known, 1, 0), r2 = theta2 * length_ - SeriesDerivative(known, 1, 1);
    const T determinant = a11 * a22 - a12 * a21;
    const T b2 = (r1 * a22 - a12 * r2) / determinant, b3 = (a11 * r2 - a21 * r1) / determinant;
    for (int n = 0; n < SeriesTerms; ++n) seriesCoefficients_[n] = known[n] + b2 * with2[n] + b3 * with3[n];
  }

  void FitExponentials(T w1, T w2, T theta1, T theta2) {
    l_ = std::pow(4 * ei_ / k_, T(0.25));
    beta_ = length_ / l_;
    const T slope = (q2_ - q1_) / (length_ * k_);
    std::array<std::array<T, 5>, 4> system{};
    const auto row = [&](int r, T x, int order, T value) {
      const auto basis = Basis(x, order);
      for (int j = 0; j < 4; ++j) system[r][j] = basis[j] / (order == 0 ? 1 : l_);
      system[r][4] = value;
    };
    row(0, 0, 0, w1 - q1_ / k_);
    row(1, 0, 1, theta1 - slope);
    row(2, length_, 0, w2 - q2_ / k_);
    row(3, length_, 1, theta2 - slope);
    Solve(system);
  }

  T Homogeneous(T x, int order) const {
    const auto basis = Basis(x, order);
    T sum = 0;
    for (int j = 0; j < 4; ++j) sum += c_[j] * basis[j];
    return sum / std::pow(l_, T(order));
  }

  // The order-th derivative in xi of the four exponential basis functions at x.
  std::array<T, 4> Basis(T x, int order) const {
    const T xi = x / l_, cosine = std::cos(xi), sine = std::sin(xi);
    const T decay = std::exp(-xi), growth = std::exp(xi - beta_);
    std::array<T, 4> values{};
    for (int j = 0; j < 4; ++j) {
      // e^(-+xi) (a cos + b sin), differentiated order times.
      T a = j % 2 == 0 ? 1 : 0, b = j % 2 == 0 ? 0 : 1;
      const bool decaying = j < 2;
      for (int n = 0; n < order; ++n) {
        const T na = decaying ? b - a : a + b, nb = decaying ? -a - b : b - a;
        a = na, b = nb;
      }
      values[j] = (decaying ? decay : growth) * (a * cosine + b * sine);
    }
    return values;
  }

  // Gaussian elimination with partial pivoting of the 4 x 4 end conditions.
  void Solve(std::array<std::array<T, 5>, 4>& m) {
    for (int col = 0; col < 4; ++col) {
      int pivot = col;
      for (int r = col + 1; r < 4; ++r)
        if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
      std::swap(m[col], m[pivot]);
      for (int r = col + 1; r < 4; ++r) {
        const T f = m[r][col] / m[col][col];
        for (int c = col; c < 5; ++c) m[r][c] -= f * m[col][c];
      }
    }
    for (int r = 3; r >= 0; --r) {
      T sum = m[r][4];
      for (int c = r + 1; c < 4; ++c) sum -= m[r][c] * c_[c];
      c_[r] = sum / m[r][r];
    }
  }

  T ei_, length_, k_, q1_, q2_, l_ = 0, beta_ = 0;
  bool series_ = false;
  Series seriesCoefficients_{};
  std::array<T, 4> c_{};
};

// Zeros or extremes of the shear or the moment, by sampling from 1 % to 99 % of the length and
// bisecting every change of sign.
template <class T>
void SearchAlongBar(const WinklerBeam<T>& beam, T length, int component, bool zeros, std::vector<T>& values,
                    std::vector<T>& positions) {
  std::function<T(T)> searched;
  if ((component == 1 && zeros) || (component == 2 && !zeros))
    searched = [&beam](T x) { return beam.Shear(x); };
  else if (component == 2 && zeros)
    searched = [&beam](T x) { return beam.Moment(x); };
  else if (component == 1 && !zeros)
    searched = [&beam](T x) { return beam.ShearSlope(x); };
  else
    return;
  std::array<T, 10> x{}, f{};
  for (int i = 0; i < 10; ++i) {
    x[i] = length * (0.01 + 0.98 * i / 9);
    f[i] = searched(x[i]);
  }
  std::size_t n = 1;
  for (int i = 0; i < 9 && n < positions.size(); ++i) {
    T root;
    if (std::fabs(f[i]) < 1e-6 && std::fabs(f[i + 1]) > 1e-6) {
      root = x[i];
    } else if (std::fabs(f[i]) >= 1e-6 && f[i] * f[i + 1] < -1e-6) {
      T left = x[i], right = x[i + 1], fLeft = f[i], middle = left;
      while (right - left > length * 1e-9) {
        middle = (left + right) / 2;
        const T fMiddle = searched(middle);
        // An exact zero is the root; moving the left end onto it would lose every later sign change.
        if (fMiddle == 0) break;
        if (fLeft * fMiddle >= 0)
          left = middle, fLeft = fMiddle;
        else
          right = middle;
      }
      root = middle;
    } else {
      continue;
    }
    positions[n] = root;
    if (!zeros) values.at(n) = component == 1 ? beam.Shear(root) : beam.Moment(root);
    ++n;
  }
}

}  // namespace

template <class T>
void ElementMatrixBarRigidEnvironment<T>::EvaluateClosedForm(T young, T length, T inertia, T foundation, T q1, T q2,
                                                             T w1, T w2, T theta1, T theta2, T x, T& w, T& theta,
                                                             T& moment, T& shear, int component, bool zeros,
                                                             std::vector<T>& values, std::vector<T>& positions) {
  const WinklerBeam<T> beam(young, length, inertia, foundation, q1, q2, w1, w2, theta1, theta2);
  if (x < 0) {
    SearchAlongBar(beam, length, component, zeros, values, positions);
    return;
  }
  w = beam.Deflection(x);
  theta = beam.Rotation(x);
  moment = beam.Moment(x);
  shear = beam.Shear(x);
}

template <class T>
void ElementMatrixBarRigidEnvironment<T>::ComputeStiffness(int) {
  if (this->Dimension == 3) return;
  const T e = this->Young(), area = this->Properties.at(0), inertia = this->Properties.at(1),
          k = this->Properties.at(2), l = this->Length;
  const T a = e * area / l;
  // End forces of the unloaded bar for one unit end value (w1, theta1, w2, theta2).
  struct EndForces {
    T v0, m0, vl, ml;
  };
  const auto unit = [&](int which) {
    T values[4] = {0, 0, 0, 0};
    values[which] = 1;
    const WinklerBeam<T> beam(e, l, inertia, k, 0, 0, values[0], values[2], values[1], values[3]);
    return EndForces{beam.Shear(0), beam.Moment(0), beam.Shear(l), beam.Moment(l)};
  };
  const EndForces w1 = unit(0), t1 = unit(1), w2 = unit(2), t2 = unit(3);
  this->SetStiffnessFromLocalBlocks({{a}, {0, w1.v0}, {0, t1.v0, -t1.m0}},
                                    {{-a, 0, 0}, {0, w2.v0, -w2.m0}, {0, t2.v0, -t2.m0}},
                                    {{a}, {0, -w2.vl}, {0, -t2.vl, t2.ml}});
}

template <class T>
void ElementMatrixBarRigidEnvironment<T>::AddBendingLoad(int state, T axial0, T axial1, T q0, T q1) {
  const T l = this->Length;
  const WinklerBeam<T> beam(this->Young(), l, this->Properties.at(1), this->Properties.at(2), q0, q1, 0, 0, 0, 0);
  this->AddLocalEndForces(state, {axial0, beam.Shear(0), -beam.Moment(0)}, {axial1, -beam.Shear(l), beam.Moment(l)});
}

template <class T>
void ElementMatrixBarRigidEnvironment<T>::ComputeLoads(int state, bool) {
  this->ForgetAlongBar();
  if (this->Dimension == 3) return;
  this->AddInitialStrainForces(state);
  std::vector<T> end0(2, 0), end1(2, 0);
  this->AddStateIntensities(state, end0, end1);
  if (!AnyNonZero(end0) && !AnyNonZero(end1)) return;
  const T l = this->Length, p0 = end0[0], p1 = end1[0];
  AddBendingLoad(state, -(7 * p0 + 3 * p1) * l / 20, -(3 * p0 + 7 * p1) * l / 20, end0[1], end1[1]);
}

template <class T>
void ElementMatrixBarRigidEnvironment<T>::ComputeDisplacementAt(int state, T x, std::vector<T>& out, bool local) {
  if (this->Dimension == 3) return;
  const auto& along = this->AlongBar(state);
  const std::vector<T>&u0 = along.U0, &u1 = along.U1;
  const T l = this->Length;
  if (x <= 0) {
    this->WriteDisplacement(u0.at(0), u0.at(1), u0.at(2), out, local);
    return;
  }
  if (x >= l) {
    this->WriteDisplacement(u1.at(0), u1.at(1), u1.at(2), out, local);
    return;
  }
  const std::vector<T>& w = along.Intensities;
  const WinklerBeam<T> beam(this->Young(), l, this->Properties.at(1), this->Properties.at(2), w[1], w[4], u0.at(1),
                            u1.at(1), u0.at(2), u1.at(2));
  const T n0 = this->NodeStresses.at(state).at(0).at(0);
  this->WriteDisplacement(this->AxialDisplacementAt(x, u0[0], along.InitialStrain, n0, w[0], w[3]), beam.Deflection(x),
                          beam.Rotation(x), out, local);
}

template <class T>
void ElementMatrixBarRigidEnvironment<T>::ComputeForcesAt(int state, T x, std::vector<T>& out) {
  if (this->Dimension == 3) return;
  const T l = this->Length;
  if (x <= 0 || x >= l) {
    ElementMatrixBarRigid<T>::ComputeForcesAt(state, x, out);
    return;
  }
  out.resize(3);
  const auto& along = this->AlongBar(state);
  const std::vector<T>&u0 = along.U0, &u1 = along.U1, &w = along.Intensities;
  const T p0 = w[0], p1 = w[3];
  const WinklerBeam<T> beam(this->Young(), l, this->Properties.at(1), this->Properties.at(2), w[1], w[4], u0.at(1),
                            u1.at(1), u0.at(2), u1.at(2));
  out[0] = -this->NodeStresses.at(state).at(0).at(0) - (p0 + (p1 - p0) * x / (2 * l)) * x;
  out[1] = beam.Shear(x);
  out[2] = beam.Moment(x);
}

template <class T>
void ElementMatrixBarRigidEnvironment<T>::FindForceZeros(int state, int component, std::vector<T>& positions) {
  std::fill(positions.begin(), positions.end(), T(-1));
  if (this->Dimension == 3) return;
  const T l = this->Length;
  const auto& along = this->AlongBar(state);
  const std::vector<T>&u0 = along.U0, &u1 = along.U1, &w = along.Intensities;
  if (component == 1 || component == 2) {
    std::vector<T> unused;
    T w0, t0, m0, v0;
    EvaluateClosedForm(this->Young(), l, this->Properties.at(1), this->Properties.at(2), w[1], w[4], u0.at(1), u1.at(1),
                       u0.at(2), u1.at(2), T(-1), w0, t0, m0, v0, component, true, unused, positions);
    return;
  }
  if (component != 0) return;
  const auto& strains = this->InitialStrains.at(state);
  const T strain = strains.empty() ? T(0) : strains[0];
  const T p0 = w[0], p1 = w[3];
  std::array<T, 2> roots{};
  const int count =
      this->QuadraticRoots(this->Young() * this->Properties.at(0) * strain - this->NodeStresses.at(state).at(0).at(0),
                           -p0, -(p1 - p0) / (2 * l), roots, true);
  std::size_t next = 0;
  for (int r = 0; r < count; ++r) {
    T root = roots[r];
    if (std::fabs(root) < 1e-6 * l) root = 0;
    if (std::fabs(root - l) < 1e-6 * l) root = l;
    if (root >= 0 && root <= l && next < positions.size()) positions[next++] = root;
  }
}

template <class T>
void ElementMatrixBarRigidEnvironment<T>::FindForceExtremes(int state, int component, std::vector<T>& values,
                                                            std::vector<T>& positions) {
  std::fill(positions.begin(), positions.end(), T(-1));
  std::fill(values.begin(), values.end(), T(0));
  if (this->Dimension == 3) return;
  const T l = this->Length;
  const auto& along = this->AlongBar(state);
  const std::vector<T>&u0 = along.U0, &u1 = along.U1, &w = along.Intensities;
  std::vector<T> forces;
  const auto componentAt = [&](T x) {
    ComputeForcesAt(state, x, forces);
    return forces.at(component);
  };
  if (component == 1 || component == 2) {
    T w0, t0, m0, v0;
    EvaluateClosedForm(this->Young(), l, this->Properties.at(1), this->Properties.at(2), w[1], w[4], u0.at(1), u1.at(1),
                       u0.at(2), u1.at(2), T(-1), w0, t0, m0, v0, component, false, values, positions);
  } else if (component == 0) {
    const T p0 = w[0], p1 = w[3];
    if (p0 * p1 < 0) {
      positions.at(1) = l / (1 - p1 / p0);
      values.at(1) = componentAt(positions[1]);
    }
  }
  this->PickLargestMagnitude(componentAt, values, positions);
}

template class ElementMatrixBarRigidEnvironment<double>;

}  // namespace talu
