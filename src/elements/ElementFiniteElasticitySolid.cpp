/*
 * Builds the six-row strain matrix from the three global derivatives, and reduces a stress row to
 * one value through its principal stresses. The order xx, yy, zz, xy, xz, yz must agree between
 * both.
 */
#include "elements/ElementFiniteElasticitySolid.h"

#include <algorithm>
#include <cmath>

#include "elements/Material.h"
#include "elements/PrincipalValues.h"

namespace talu {

template <class T>
void ElementFiniteElasticitySolid<T>::FillStrainMatrix(T xi, T eta, T zeta) {
  this->EvaluateGlobalDerivatives(xi, eta, zeta);
  const auto& gx = this->GlobalDerivatives.at(0);
  const auto& gy = this->GlobalDerivatives.at(1);
  const auto& gz = this->GlobalDerivatives.at(2);
  auto& b = this->StrainMatrix;
  // The loop below writes nine of each node's eighteen entries, so the rest must be cleared here.
  for (auto& row : b) std::fill(row.begin(), row.end(), T(0));
  for (std::size_t i = 0; i < gx.size(); ++i) {
    const std::size_t u = 3 * i, v = u + 1, w = u + 2;
    b.at(0).at(u) = gx[i];
    b.at(1).at(v) = gy[i];
    b.at(2).at(w) = gz[i];
    b.at(3).at(u) = gy[i];
    b[3].at(v) = gx[i];
    b.at(4).at(u) = gz[i];
    b[4].at(w) = gx[i];
    b.at(5).at(v) = gz[i];
    b[5].at(w) = gy[i];
  }
}

template <class T>
void ElementFiniteElasticitySolid<T>::FillConstitutive() {
  const auto& material = this->MaterialOf();
  this->FillIsotropic(this->ConstitutiveMatrix, material.Young, material.Poisson, 3);
}

template <class T>
T ElementFiniteElasticitySolid<T>::ComputeEquivalent(const std::vector<T>& s) {
  // Lower-triangular rows: the shears sit at 3, 4 and 5 in the stress row but off the diagonal
  // here.
  const SymmetricMatrix<T> tensor = {{s.at(0)}, {s.at(3), s.at(1)}, {s.at(4), s.at(5), s.at(2)}};
  std::vector<T> p(3);
  ComputePrincipalValues(p, tensor);
  // The differences are squared, so the order of the principal values does not matter; 100, 0, 0
  // gives 100.
  return std::sqrt(0.5 *
                   ((p[0] - p[1]) * (p[0] - p[1]) + (p[0] - p[2]) * (p[0] - p[2]) + (p[1] - p[2]) * (p[1] - p[2])));
}

template class ElementFiniteElasticitySolid<double>;

}  // namespace talu
