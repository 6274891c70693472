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
  // q = A d and r -= A x: the pass over the elements, then the one over the equations, where each
  // adds its elements' parts in order.
  void MultiplyDirection() override;
  void SubtractProduct() override;

 protected:
  void MultiplyRows(std::size_t first, std::size_t last, T& directionProduct) override;
  void SubtractRows(std::size_t first, std::size_t last) override;

 private:
  // What the products read of one element: the nonzero terms of its matrix row by row (the
  // exact zeros skipped once, when the views are made; a skipped 0 v changes no finite sum), the
  // equation of each of its local DOFs, and the rows it gives to equations with where each goes.
  // Elements with every DOF free share their owner's terms; the others keep a copy without the
  // columns of the DOFs that are not free.
  struct ElementView {
    const T* values = nullptr;                  // the nonzero terms, row after row
    const std::uint16_t* columns = nullptr;     // their local columns
    const std::uint32_t* rowStart = nullptr;    // N + 1 offsets of the rows into values and columns
    const std::uint32_t* equations = nullptr;   // N equations, kNoEquation where not free
    std::uint32_t size = 0;                     // N
    std::uint32_t firstPart = 0, endPart = 0;   // its rows in elementParts_
    T factor = 1;
  };
  static constexpr std::uint32_t kNoEquation = 0xffffffffu;
  // One element row that an equation adds: the local row and where its product goes in parts_,
  // which holds the parts of equation 0 first, each equation's in the order of its elements.
  struct ElementPart {
    std::uint32_t local;
    std::uint32_t slot;
  };

  void BuildElementStructures();
  // The flat copies of the lists that the products read, their equations checked once.
  void BuildProductViews();
  // parts_ from v: every element gathers v at its equations once, and each of its rows that an
  // equation adds leaves factor (row . v) in its slot, the row summed in local order.
  void FormElementParts(const std::vector<T>& v);

  Fem<T>& model_;
  std::vector<T> factors_;  // density factor of every element
  std::vector<ElementView> views_;
  std::vector<T> nonzeroValues_;
  std::vector<std::uint16_t> nonzeroColumns_;
  std::vector<std::uint32_t> nonzeroRowStart_;
  std::vector<std::uint32_t> localEquations_;
  std::vector<ElementPart> elementParts_;  // of every element, element after element
  std::vector<std::size_t> equationStart_;  // DofCount + 1 offsets into parts_
  std::vector<T> parts_;
  std::uint32_t largestElement_ = 0;  // DOFs of the largest element
};

extern template class SolveIterativeConjugategradientElements<double>;

}  // namespace talu
