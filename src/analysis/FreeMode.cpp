/*
 * Finds the displacement pattern that a stiffness resists least and measures how much it deforms
 * the elements. SearchFreeMode copies the compressed matrix into a profile, keeps its diagonal and
 * factorises the copy in place; a failed pivot, or else the one WeakestPivot picks, goes to
 * LeadingFreeMode. There one back substitution gives the mode, and a residual, if supplied,
 * refines it through the same factor. LargestElementStrain works apart from the factor, on the
 * element matrices, so a caller can tell a rigid motion from a slight bending.
 */
#include "analysis/FreeMode.h"

#include <algorithm>
#include <cmath>

#include "analysis/RowIncidence.h"
#include "analysis/SolveDirectCholesky.h"
#include "base/CompensatedSum.h"
#include "geometry/Node.h"

namespace talu {

// With K_jj = 4 and L_jj = 1 the share is 0.25. The search starts from 1 and compares strictly, so
// an equation that lost nothing to earlier ones is not reported, and of equal shares the first
// stays.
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

namespace {

// Solves L^T x = b at the free rows before `pivot` in place: x_r = (b_r - the sum of L(k, r) x_k
// over k > r) / L(r, r), each finished value taken out of the rows before it along the factor's
// stored rows.
template <class T>
void BackSubstituteLeading(const MatrixProfile<T>& factor, const std::vector<char>& prescribed, int pivot,
                           std::vector<T>& x) {
  // Rows run downwards because a stored row of L is a column of L^T: once x[r] is final, its row
  // holds just the factors needed to clear it from the earlier unknowns.
  for (int r = pivot - 1; r >= 0; --r) {
    // Empty rows have no diagonal for back() to read. Zeroing prescribed entries here and skipping
    // their columns below acts as if their rows and columns were struck out of the system.
    if (prescribed[r] != 0 || factor.Length(r) == 0) {
      x[r] = 0;
      continue;
    }
    x[r] /= factor.Row(r).back();
    const int first = factor.FirstColumn(r);
    const std::span<const T> terms = factor.Row(r);
    for (int c = first; c < r; ++c)
      if (prescribed[c] == 0) x[c] -= terms[c - first] * x[r];
  }
}

// Solves L y = b at the free rows before `pivot` in place.
template <class T>
void ForwardEliminateLeading(const MatrixProfile<T>& factor, const std::vector<char>& prescribed, int pivot,
                             std::vector<T>& y) {
  // Upwards here, since each row needs the finished y of the columns before it.
  for (int r = 0; r < pivot; ++r) {
    if (prescribed[r] != 0 || factor.Length(r) == 0) {
      y[r] = 0;
      continue;
    }
    const int first = factor.FirstColumn(r);
    const std::span<const T> terms = factor.Row(r);
    T sum = y[r];
    for (int c = first; c < r; ++c)
      if (prescribed[c] == 0) sum -= terms[c - first] * y[c];
    y[r] = sum / terms.back();
  }
}

}  // namespace

template <class T>
std::vector<T> LeadingFreeMode(const MatrixProfile<T>& factor, const std::vector<char>& prescribed, int pivot,
                               const ModeResidual<T>& residual) {
  const auto n = static_cast<std::size_t>(factor.RowCount());
  std::vector<T> v(n, T(0));
  const int first = factor.FirstColumn(pivot);
  const std::span<const T> row = factor.Row(pivot);
  // With v at the pivot fixed at 1, its row moves to the right-hand side. For K = [1 -1; -1 1] the
  // second pivot fails with row entry -1 before it, so v[0] = 1 and the mode is (1, 1), a pure
  // translation.
  for (int c = first; c < pivot; ++c)
    if (prescribed[c] == 0) v[c] = -row[c - first];
  BackSubstituteLeading(factor, prescribed, pivot, v);
  v[pivot] = 1;
  // The substitutions leave the mode the round-off of the leading block's condition; the model's
  // own forces on it, summed exactly, take that out as a correction takes it out of a solution.
  if (residual) {
    std::vector<T> r;
    residual(v, r);
    r.resize(n, T(0));
    // Forward then backward solves L L^T d = r on the leading block. Adding d only before the
    // pivot keeps v[pivot] at exactly 1.
    ForwardEliminateLeading(factor, prescribed, pivot, r);
    BackSubstituteLeading(factor, prescribed, pivot, r);
    for (int i = 0; i < pivot; ++i)
      if (prescribed[i] == 0) v[i] += r[i];
  }
  return v;
}

template <class T>
std::vector<T> SearchFreeMode(const MatrixCsr<T>& matrix, const std::vector<char>& prescribed,
                              const ModeResidual<T>& residual) {
  const int n = matrix.RowCount;
  double terms = 0;
  // Counts each row from its first stored column to the diagonal, as the profile would: row 5
  // starting at column 2 adds 4 terms. This relies on the first stored column being the row's
  // lowest, and comes before the profile is allocated.
  for (int i = 0; i < n; ++i)
    if (matrix.RowStart[i] != matrix.RowStart[i + 1])
      terms += std::max(0, i + 1 - static_cast<int>(matrix.Columns[matrix.RowStart[i]]));
  if (terms > kMostSearchTerms) return {};
  MatrixProfile<T> profile;
  profile.Kind = MatrixStorageProfile;
  profile.BuildFromCsr(matrix);
  std::vector<T> diagonal(static_cast<std::size_t>(n), T(0));
  // Must precede the factorisation, which overwrites these diagonals with those of L.
  for (int i = 0; i < n; ++i)
    if (profile.Length(i) > 0) diagonal[i] = profile.Row(i).back();
  std::vector<T> loads(static_cast<std::size_t>(n), T(0)), unknowns(static_cast<std::size_t>(n), T(0));
  T estimate = 0;
  int failed = -1;
  // A true result means the factorisation stopped; without an equation to blame there is no mode
  // to build.
  if (FactorizeCholeskyProfile(0, 0, profile, loads, unknowns, prescribed, T(0), true, false, estimate, nullptr, &failed))
    return failed >= 0 ? LeadingFreeMode(profile, prescribed, failed, residual) : std::vector<T>();
  const WeakPivot<T> weakest = WeakestPivot(profile, diagonal, prescribed);
  if (weakest.Equation < 0 || !(weakest.Share < static_cast<T>(kWeakPivotShare))) return {};
  return LeadingFreeMode(profile, prescribed, weakest.Equation, residual);
}

template <class T>
T LargestElementStrain(const std::vector<std::unique_ptr<Element<T>>>& elements,
                       const std::function<T(const Element<T>&)>& factor, const std::vector<T>& mode, T stop) {
  T largest = 0;
  for (const T value : mode) largest = std::max(largest, static_cast<T>(std::fabs(value)));
  // A zero or empty mode strains nothing, and would make the ratio below divide by zero.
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
        // Only the lower triangle is stored, hence the larger index first.
        const T term = f * k.at(std::max(i, c)).at(std::min(i, c));
        magnitude += std::fabs(term);
        // Negative equations carry no displacement, yet their terms still count in the magnitude.
        if (equations[c] >= 0) force.AddProduct(term, mode.at(static_cast<std::size_t>(equations[c])));
      }
      // For a bar with k = [1 -1; -1 1], the mode (1, 1) gives 0 / 2 = 0 and (0, 1) gives 1 / 2 =
      // 0.5.
      if (magnitude > 0) strain = std::max(strain, static_cast<T>(std::fabs(force.Value()) / (magnitude * largest)));
      if (!(strain <= stop)) return strain;
    }
  }
  return strain;
}

// The templates are defined in this source alone, so another number type needs its own
// instantiations here to link.
template WeakPivot<double> WeakestPivot(const MatrixProfile<double>&, const std::vector<double>&,
                                        const std::vector<char>&);
template std::vector<double> LeadingFreeMode(const MatrixProfile<double>&, const std::vector<char>&, int,
                                             const ModeResidual<double>&);
template std::vector<double> SearchFreeMode(const MatrixCsr<double>&, const std::vector<char>&,
                                            const ModeResidual<double>&);
template double LargestElementStrain(const std::vector<std::unique_ptr<Element<double>>>&,
                                     const std::function<double(const Element<double>&)>&, const std::vector<double>&,
                                     double);

}  // namespace talu
