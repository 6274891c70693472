// The conjugate-gradient solver without an assembled matrix (storage kind 3): every product with
// the stiffness, the correction of the loads for prescribed values and the Jacobi diagonal are
// formed from the element matrices.
#pragma once

#include "analysis/SolveIterativeConjugategradient.h"
#include "model/Fem.h"

namespace talu {

template <class T>
class SolveIterativeConjugategradientElements : public SolveIterativeConjugategradientCpu<T> {
 public:
  SolveIterativeConjugategradientElements(const SolveContext<T>& context, Fem<T>& model)
      : SolveIterativeConjugategradientCpu<T>(context), model_(model) {}

  // The loads of the free equations lose the products with the prescribed values.
  void PrepareSystem() override;
  // Element equations, full element matrices, the elements of every equation, then x, r and the
  // inverse diagonal.
  void Setup(int state, ProgressCallback callback) override;
  void SubtractProduct() override;
  void MultiplyDirection() override;

 private:
  void BuildElementStructures();
  // The sum over the local DOFs of element e of F(local, k) v_g(k).
  T ElementRowProduct(std::size_t element, std::size_t local, const std::vector<T>& v) const;

  Fem<T>& model_;
  std::vector<T> factors_;  // density factor of every element
};

extern template class SolveIterativeConjugategradientElements<double>;

}  // namespace talu
