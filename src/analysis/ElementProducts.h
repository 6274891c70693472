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
  // The bytes one product must move at least: the distinct element columns, the elements' views
  // and equations, every part written, then read with its place in its equation's list, the
  // equations' offsets, the vector read and the product written.
  std::uint64_t ProductBytes() const;
  // q = A d and r -= A x: the pass over the elements, then the one over the equations, where each
  // adds its elements' parts in order.
  void MultiplyDirection() override;
  void SubtractProduct() override;

 protected:
  void MultiplyRows(std::size_t first, std::size_t last, T& directionProduct) override;
  void SubtractRows(std::size_t first, std::size_t last) override;

 private:
  // What the products read of one element: its matrix column after column (the rows' terms of one
  // local column side by side, so that all rows take that column's term at once), the equation
  // of each of its local DOFs, and the rows it gives to equations with where each goes. Elements
  // with every DOF free read their owner's columns; the others a copy whose columns of the DOFs
  // that are not free are zeros, so that every row sums its free terms in local order (an exact
  // zero term changes no finite sum) and a non-finite term there reaches no product. Equal
  // columns are stored once.
  struct ElementView {
    const T* columns = nullptr;                 // N x N, column after column
    const std::uint32_t* equations = nullptr;   // N equations, kNoEquation where not free
    std::uint32_t size = 0;                     // N
    std::uint32_t firstPart = 0, endPart = 0;   // its parts in parts_ and partLocals_
    T factor = 1;
  };
  static constexpr std::uint32_t kNoEquation = 0xffffffffu;
  // Elements per job of the element pass: an element costs tens of equation entries.
  static constexpr std::size_t kElementGrain = 256;

  void BuildElementStructures();
  // The flat copies of the lists that the products read, their equations checked once.
  void BuildProductViews();
  // parts_ from v: every element gathers v at its equations once, and each of its rows that an
  // equation adds leaves factor (row . v) in its part, the row summed in local order.
  void FormElementParts(const std::vector<T>& v);
  // The parts of elements [first, last), all of Size DOFs (0: of any size, read from the view).
  template <std::uint32_t Size>
  void FormPartsOfElements(const T* v, std::size_t first, std::size_t last, T* gathered, T* sums);

  Fem<T>& model_;
  std::vector<T> factors_;  // density factor of every element
  std::vector<ElementView> views_;
  std::vector<T> columnValues_;  // the columns the views read, each distinct matrix once
  std::vector<std::uint32_t> localEquations_;
  // The rows that equations add, element after element, each element's in the order of their
  // equations: the local row of each, and its product, written by the element pass in turn.
  std::vector<unsigned char> partLocals_;
  std::vector<T> parts_;
  // Every equation's parts in the order of its elements, read by the equation pass.
  std::vector<std::size_t> equationStart_;  // DofCount + 1 offsets into equationParts_
  std::vector<std::uint32_t> equationParts_;
  std::uint32_t largestElement_ = 0;  // DOFs of the largest element
};

extern template class SolveIterativeConjugategradientElements<double>;

}  // namespace talu
