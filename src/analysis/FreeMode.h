// The free modes of a stiffness: displacements of the free equations that take next to no force.
// A mechanism's mode strains no element, its elements moving as rigid bodies; the mode of a model
// divided too finely for the precision of the numbers, a smooth bending, strains every element a
// little. The modes come from the Cholesky factor: where a pivot fails, or keeps next to nothing
// of its diagonal, the leading block up to it has a free mode, which one substitution gives.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "analysis/MatrixCsr.h"
#include "analysis/MatrixProfile.h"
#include "elements/Element.h"

namespace talu {

// A pivot that keeps less than this share of its diagonal, L_jj^2 / K_jj, is where a free mode
// is looked for: beyond the share that sound models of many elements keep, and far above the
// round-off to which a mechanism's pivot falls.
inline constexpr double kWeakPivotShare = 1e-9;

// The free equation whose pivot keeps the least share of its diagonal (diagonal: K_jj before
// the factorisation, factor: L after it), and that share; -1 and 1 when there is none.
template <class T>
struct WeakPivot {
  int Equation = -1;
  T Share = 1;
};
template <class T>
WeakPivot<T> WeakestPivot(const MatrixProfile<T>& factor, const std::vector<T>& diagonal,
                          const std::vector<char>& prescribed);

// The free mode of the leading block up to the free equation `pivot`: v with v_pivot = 1, zero
// after it and at the prescribed equations, and L^T v zero at the free rows before it, from the
// factor's rows before the pivot and the pivot's own row before its diagonal (what a
// factorisation that failed there has finished). For a positive semi-definite matrix whose
// leading block is singular, it is a null vector of the whole.
template <class T>
std::vector<T> LeadingFreeMode(const MatrixProfile<T>& factor, const std::vector<char>& prescribed, int pivot);

// The free mode of the free equations of the compressed rows, by the profile factorisation of a
// copy: at the pivot that fails, or at the weakest when it keeps less than kWeakPivotShare. Empty
// when there is none, or when the profile would hold more than kMostSearchTerms terms.
inline constexpr double kMostSearchTerms = 6e7;
template <class T>
std::vector<T> SearchFreeMode(const MatrixCsr<T>& matrix, const std::vector<char>& prescribed);

// The largest strain the mode gives any element, or the first found above `stop`: over the
// elements and their equations, the force |K_e v_e|_i against the force the element's terms would
// give the mode's largest magnitude, (|K_e| 1)_i max |v|; products exact and sums compensated.
// The element matrices are in global axes, and so must the mode be; factor(e) is the element's
// stiffness factor.
template <class T>
T LargestElementStrain(const std::vector<std::unique_ptr<Element<T>>>& elements,
                       const std::function<T(const Element<T>&)>& factor, const std::vector<T>& mode, T stop);

// A mode straining no element beyond this share is a mechanism's: a thousand times the round-off
// its computed null vector carries, and far below the strain of the bending of the finest beam
// within the precision of the numbers, (h / L)^2.
inline constexpr double kMechanismStrain = 1e-12;

}  // namespace talu
