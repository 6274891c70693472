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
#include "analysis/Solve.h"
#include "elements/Element.h"

namespace talu {

// A pivot that keeps less than this share of its diagonal, L_jj^2 / K_jj, is where a free mode
// is looked for and judged: a mechanism's pivot keeps the round-off (2e-16 to 8e-16 measured),
// most sound models far more, and the few that keep less (a portal with a bar of 1 cm: 1.4e-11)
// have a mode that strains their elements.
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

// r = -K v at every equation, K the model's own (its element matrices, products exact and sums
// compensated): the forces that hold the mode v, with which its round-off is taken out.
template <class T>
using ModeResidual = std::function<void(const std::vector<T>& v, std::vector<T>& r)>;

// The context's model residual for the modes of a state; none without it. It reads the context.
template <class T>
ModeResidual<T> ModeResidualOf(const SolveContext<T>& model, int state) {
  if (!model.Residual) return nullptr;
  return [&model, state](const std::vector<T>& v, std::vector<T>& r) {
    std::vector<T> scale;
    model.Residual(state, v, std::vector<T>(v.size(), T(0)), r, scale);
  };
}

// The free mode of the leading block up to the free equation `pivot`: v with v_pivot = 1, zero
// after it and at the prescribed equations, and L^T v zero at the free rows before it, from the
// factor's rows before the pivot and the pivot's own row before its diagonal (what a
// factorisation that failed there has finished). For a positive semi-definite matrix whose
// leading block is singular, it is a null vector of the whole. With a residual, the free rows
// before the pivot then take the leading block's solution of its residual there, once.
template <class T>
std::vector<T> LeadingFreeMode(const MatrixProfile<T>& factor, const std::vector<char>& prescribed, int pivot,
                               const ModeResidual<T>& residual);

// The free mode of the free equations of the compressed rows, by the profile factorisation of a
// copy: at the pivot that fails, or at the weakest when it keeps less than kWeakPivotShare. Empty
// when there is none, or when the profile would hold more than kMostSearchTerms terms.
inline constexpr double kMostSearchTerms = 6e7;
template <class T>
std::vector<T> SearchFreeMode(const MatrixCsr<T>& matrix, const std::vector<char>& prescribed,
                              const ModeResidual<T>& residual);

// The largest strain the mode gives any element, or the first found above `stop`: over the
// elements and their equations, the force |K_e v_e|_i against the force the element's terms would
// give the mode's largest magnitude, (|K_e| 1)_i max |v|; products exact and sums compensated.
// The element matrices are in global axes, and so must the mode be; factor(e) is the element's
// stiffness factor.
template <class T>
T LargestElementStrain(const std::vector<std::unique_ptr<Element<T>>>& elements,
                       const std::function<T(const Element<T>&)>& factor, const std::vector<T>& mode, T stop);

// A mode straining no element beyond this share is a mechanism's. The stored element matrices hold
// a rigid motion still only to their round-off, so a mechanism's mode strains its elements by the
// round-off times a growth with the mesh: 2e-15 on a plate of 160 quadratic quadrilaterals turning
// about its one pin, 1.4e-14 on one of 16,000. The bending of a beam too fine for the precision
// strains them by about (h / L)^2: 2.8e-9 on 50,000 bars of 0.01 m.
inline constexpr double kMechanismStrain = 1e-11;

}  // namespace talu
