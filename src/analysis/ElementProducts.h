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
  std::uint64_t MemoryBytes() const override;

 protected:
  void MultiplyRows(std::size_t first, std::size_t last, T& directionProduct) override;
  void SubtractRows(std::size_t first, std::size_t last) override;

 private:
  // What the products read of one element, flattened from the solver's lists.
  struct ElementView {
    const T* matrix = nullptr;  // full N x N, row after row
    std::size_t size = 0;       // N
    std::size_t freeBegin = 0, freeEnd = 0;  // its free DOFs in freeLocals_ and freeEquations_
    T factor = 1;
  };
  // One element of an equation: the element and the equation's local index in it.
  struct EquationElement {
    std::uint32_t element;
    std::uint32_t local;
  };

  void BuildElementStructures();
  // The flat copies of the lists that the products read, their equations checked once.
  void BuildProductViews();
  // The sum over the free local DOFs k of the element of F(local, k) v_g(k), in local order.
  T ElementRowProduct(const EquationElement& entry, const T* v) const {
    const ElementView& element = views_[entry.element];
    const T* row = element.matrix + entry.local * element.size;
    const std::uint32_t* equations = freeEquations_.data() + element.freeBegin;
    const std::size_t free = element.freeEnd - element.freeBegin;
    T sum = 0;
    // Most elements have every DOF free: their row is read straight through.
    if (free == element.size) {
      for (std::size_t k = 0; k < free; ++k) sum += row[k] * v[equations[k]];
    } else {
      const std::uint32_t* locals = freeLocals_.data() + element.freeBegin;
      for (std::size_t j = 0; j < free; ++j) sum += row[locals[j]] * v[equations[j]];
    }
    return sum;
  }

  Fem<T>& model_;
  std::vector<T> factors_;  // density factor of every element
  std::vector<ElementView> views_;
  std::vector<std::uint32_t> freeLocals_, freeEquations_;
  std::vector<std::size_t> equationStart_;  // DofCount + 1 offsets into equationElements_
  std::vector<EquationElement> equationElements_;
};

extern template class SolveIterativeConjugategradientElements<double>;

}  // namespace talu
