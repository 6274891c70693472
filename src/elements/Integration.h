// Numerical integration over the reference triangle, quadrilateral, tetrahedron and hexahedron
// with the rules of Quadrature.h (rule index = order - 1), summed in table order. With the simplex
// flag the triangle rule (weights times 0.5) or the tetrahedron rule (weights divided by 6) is
// used; otherwise the Gauss-Legendre product of `order` points per direction, the last natural
// coordinate varying slowest. A Gauss order of 0 or less adds nothing; any other order outside 1
// to 10 is an std::out_of_range of the table read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/MatrixHelpers.h"
#include "elements/Quadrature.h"

namespace talu {

// visit(xi, eta, weight) at every point of the rule.
template <class Visit>
void ForEachIntegrationPointArea(int order, bool simplex, Visit&& visit) {
  if (simplex) {
    const std::size_t rule = static_cast<std::size_t>(order - 1);
    const auto& weights = QuadratureTriangleWeights().at(rule);
    const auto& points = QuadratureTrianglePoints().at(rule);
    for (std::size_t i = 0; i < weights.size(); ++i) visit(points.at(i).at(0), points[i].at(1), weights[i] * 0.5);
    return;
  }
  if (order <= 0) return;
  const auto& a = QuadratureGaussAbscissae().at(static_cast<std::size_t>(order - 1));
  const auto& w = QuadratureGaussWeights().at(static_cast<std::size_t>(order - 1));
  for (std::size_t j = 0; j < a.size(); ++j)
    for (std::size_t i = 0; i < a.size(); ++i) visit(a[i], a[j], w.at(i) * w.at(j));
}

// visit(xi, eta, zeta, weight) at every point of the rule.
template <class Visit>
void ForEachIntegrationPointVolume(int order, bool simplex, Visit&& visit) {
  if (simplex) {
    const std::size_t rule = static_cast<std::size_t>(order - 1);
    const auto& weights = QuadratureTetrahedronWeights().at(rule);
    const auto& points = QuadratureTetrahedronPoints().at(rule);
    for (std::size_t i = 0; i < weights.size(); ++i) {
      const auto& p = points.at(i);
      visit(p.at(0), p.at(1), p.at(2), weights[i] / 6.0);
    }
    return;
  }
  if (order <= 0) return;
  const auto& a = QuadratureGaussAbscissae().at(static_cast<std::size_t>(order - 1));
  const auto& w = QuadratureGaussWeights().at(static_cast<std::size_t>(order - 1));
  for (std::size_t k = 0; k < a.size(); ++k)
    for (std::size_t j = 0; j < a.size(); ++j)
      for (std::size_t i = 0; i < a.size(); ++i) visit(a[i], a[j], a[k], w.at(i) * w.at(j) * w.at(k));
}

// The integral of integrand(xi, eta) (of integrand(xi, eta, zeta)).
template <class T, class Integrand>
T IntegrateScalarArea(Integrand&& integrand, int order, bool simplex) {
  T sum = 0;
  ForEachIntegrationPointArea(order, simplex, [&](T xi, T eta, T weight) { sum += integrand(xi, eta) * weight; });
  return sum;
}

template <class T, class Integrand>
T IntegrateScalarVolume(Integrand&& integrand, int order, bool simplex) {
  T sum = 0;
  ForEachIntegrationPointVolume(order, simplex,
                                [&](T xi, T eta, T zeta, T weight) { sum += integrand(xi, eta, zeta) * weight; });
  return sum;
}

// F := the integral: F is set to zeros (its length kept), then integrand(xi, eta, weight, F)
// (integrand(xi, eta, zeta, weight, F)) adds weight times its value at the point into F.
template <class T, class Integrand>
void IntegrateVectorArea(Integrand&& integrand, int order, std::vector<T>& F, bool simplex) {
  std::fill(F.begin(), F.end(), T(0));
  ForEachIntegrationPointArea(order, simplex, [&](T xi, T eta, T weight) { integrand(xi, eta, weight, F); });
}

template <class T, class Integrand>
void IntegrateVectorVolume(Integrand&& integrand, int order, std::vector<T>& F, bool simplex) {
  std::fill(F.begin(), F.end(), T(0));
  ForEachIntegrationPointVolume(order, simplex,
                                [&](T xi, T eta, T zeta, T weight) { integrand(xi, eta, zeta, weight, F); });
}

// K := the integral, K in lower-triangular rows set to zero first; the integrand adds as above.
template <class T, class Integrand>
void IntegrateMatrixArea(Integrand&& integrand, int order, SymmetricMatrix<T>& K, bool simplex) {
  for (auto& row : K) std::fill(row.begin(), row.end(), T(0));
  ForEachIntegrationPointArea(order, simplex, [&](T xi, T eta, T weight) { integrand(xi, eta, weight, K); });
}

template <class T, class Integrand>
void IntegrateMatrixVolume(Integrand&& integrand, int order, SymmetricMatrix<T>& K, bool simplex) {
  for (auto& row : K) std::fill(row.begin(), row.end(), T(0));
  ForEachIntegrationPointVolume(order, simplex,
                                [&](T xi, T eta, T zeta, T weight) { integrand(xi, eta, zeta, weight, K); });
}

}  // namespace talu
