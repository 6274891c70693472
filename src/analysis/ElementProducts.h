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
  // What the products read of one element: its matrix owner's nonzero terms row by row (the
  // exact zeros of the element matrices skipped once, when the views are made; a skipped 0 v
  // changes no finite sum) and the equation of each of its local DOFs.
  struct ElementView {
    const T* values = nullptr;                  // the nonzero terms, row after row
    const std::uint16_t* columns = nullptr;     // their local columns
    const std::uint32_t* rowStart = nullptr;    // N + 1 offsets of the rows into values and columns
    const std::uint32_t* equations = nullptr;   // N equations, kNoEquation where not free
    bool allFree = true;
    T factor = 1;
  };
  static constexpr std::uint32_t kNoEquation = 0xffffffffu;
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
    const std::uint32_t end = element.rowStart[entry.local + 1];
    T sum = 0;
    // Most elements have every DOF free: their terms are read straight through.
    if (element.allFree) {
      for (std::uint32_t p = element.rowStart[entry.local]; p < end; ++p)
        sum += element.values[p] * v[element.equations[element.columns[p]]];
    } else {
      for (std::uint32_t p = element.rowStart[entry.local]; p < end; ++p) {
        const std::uint32_t equation = element.equations[element.columns[p]];
        if (equation != kNoEquation) sum += element.values[p] * v[equation];
      }
    }
    return sum;
  }

  Fem<T>& model_;
  std::vector<T> factors_;  // density factor of every element
  std::vector<ElementView> views_;
  std::vector<T> nonzeroValues_;
  std::vector<std::uint16_t> nonzeroColumns_;
  std::vector<std::uint32_t> nonzeroRowStart_;
  std::vector<std::uint32_t> localEquations_;
  std::vector<std::size_t> equationStart_;  // DofCount + 1 offsets into equationElements_
  std::vector<EquationElement> equationElements_;
};

extern template class SolveIterativeConjugategradientElements<double>;

}  // namespace talu
