#include "analysis/FreeMode.h"

#include <algorithm>
#include <cmath>

#include "analysis/RowIncidence.h"
#include "analysis/SolveDirectCholesky.h"
#include "base/CompensatedSum.h"
#include "geometry/Node.h"

namespace talu {

template <class T>
WeakPivot<T> WeakestPivot(const MatrixProfile<T>& factor, const std::vector<T>& diagonal,
                          const std::vector<char>& prescribed) {
  WeakPivot<T> weakest;
  for (int j = 0; j < factor.RowCount(); ++j) {
    if (prescribed[j] != 0 || factor.Length(j) == 0 || !(diagonal[j] > 0)) continue;
    const T pivot = factor.Row(j).back();
    const T share = pivot * pivot / diagonal[j];
    if (share < weakest.Share) weakest = {j, share};
  }
  return weakest;
}

template <class T>
std::vector<T> LeadingFreeMode(const MatrixProfile<T>& factor, const std::vector<char>& prescribed, int pivot) {
  std::vector<T> v(static_cast<std::size_t>(factor.RowCount()), T(0));
  v[pivot] = 1;
  const auto isFree = [&](int i) { return prescribed[i] == 0; };
  // v_r = -(L(pivot, r) + the sum of L(k, r) v_k over pivot > k > r) / L(r, r), each finished
  // value taken out of the rows before it along the factor's stored rows.
  const auto takeOut = [&](int row, T value) {
    const int first = factor.FirstColumn(row);
    const std::span<const T> terms = factor.Row(row);
    for (int c = first; c < row; ++c)
      if (isFree(c)) v[c] -= terms[c - first] * value;
  };
  takeOut(pivot, T(1));
  for (int r = pivot - 1; r >= 0; --r) {
    if (!isFree(r) || factor.Length(r) == 0) {
      v[r] = 0;
      continue;
    }
    v[r] /= factor.Row(r).back();
    takeOut(r, v[r]);
  }
  return v;
}

template <class T>
std::vector<T> SearchFreeMode(const MatrixCsr<T>& matrix, const std::vector<char>& prescribed) {
  const int n = matrix.RowCount;
  double terms = 0;
  for (int i = 0; i < n; ++i)
    if (matrix.RowStart[i] != matrix.RowStart[i + 1])
      terms += std::max(0, i + 1 - static_cast<int>(matrix.Columns[matrix.RowStart[i]]));
  if (terms > kMostSearchTerms) return {};
  MatrixProfile<T> profile;
  profile.Kind = MatrixStorageProfile;
  profile.BuildFromCsr(matrix);
  std::vector<T> diagonal(static_cast<std::size_t>(n), T(0));
  for (int i = 0; i < n; ++i)
    if (profile.Length(i) > 0) diagonal[i] = profile.Row(i).back();
  std::vector<T> loads(static_cast<std::size_t>(n), T(0)), unknowns(static_cast<std::size_t>(n), T(0));
  T estimate = 0;
  int failed = -1;
  if (FactorizeCholeskyProfile(0, 0, profile, loads, unknowns, prescribed, T(0), true, false, estimate, nullptr, &failed))
    return failed >= 0 ? LeadingFreeMode(profile, prescribed, failed) : std::vector<T>();
  const WeakPivot<T> weakest = WeakestPivot(profile, diagonal, prescribed);
  if (weakest.Equation < 0 || !(weakest.Share < static_cast<T>(kWeakPivotShare))) return {};
  return LeadingFreeMode(profile, prescribed, weakest.Equation);
}

template <class T>
T LargestElementStrain(const std::vector<std::unique_ptr<Element<T>>>& elements,
                       const std::function<T(const Element<T>&)>& factor, const std::vector<T>& mode, T stop) {
  T largest = 0;
  for (const T value : mode) largest = std::max(largest, static_cast<T>(std::fabs(value)));
  if (!(largest > 0)) return 0;
  T strain = 0;
  std::vector<int> equations;
  for (const auto& pointer : elements) {
    Element<T>& element = *pointer;
    if (!element.Active) continue;
    ElementEquations(element, false, equations);
    const SymmetricMatrix<T>& k = element.MatrixOwner()->Stiffness;
    const T f = factor(element);
    for (std::size_t i = 0; i < equations.size(); ++i) {
      CompensatedSum<T> force;
      T magnitude = 0;
      for (std::size_t c = 0; c < equations.size(); ++c) {
        const T term = f * k.at(std::max(i, c)).at(std::min(i, c));
        magnitude += std::fabs(term);
        if (equations[c] >= 0) force.AddProduct(term, mode.at(static_cast<std::size_t>(equations[c])));
      }
      if (magnitude > 0) strain = std::max(strain, static_cast<T>(std::fabs(force.Value()) / (magnitude * largest)));
      if (!(strain <= stop)) return strain;
    }
  }
  return strain;
}

template WeakPivot<double> WeakestPivot(const MatrixProfile<double>&, const std::vector<double>&,
                                        const std::vector<char>&);
template std::vector<double> LeadingFreeMode(const MatrixProfile<double>&, const std::vector<char>&, int);
template std::vector<double> SearchFreeMode(const MatrixCsr<double>&, const std::vector<char>&);
template double LargestElementStrain(const std::vector<std::unique_ptr<Element<double>>>&,
                                     const std::function<double(const Element<double>&)>&, const std::vector<double>&,
                                     double);

}  // namespace talu
