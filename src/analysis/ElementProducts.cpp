#include "analysis/ElementProducts.h"

#include <algorithm>
#include <stdexcept>

#include "elements/Element.h"

namespace talu {

template <class T>
void SolveIterativeConjugategradientElements<T>::BuildElementStructures() {
  auto& elements = model_.Elements;
  const std::size_t count = elements.size();
  for (std::size_t i = 0; i < count; ++i) elements[i]->SolverIndex = static_cast<int>(i);
  factors_.assign(count, 1);
  this->ElementDofs.assign(count, {});
  for (std::size_t i = 0; i < count; ++i) {
    Element<T>& element = *elements[i];
    factors_[i] = model_.DensityFactor(element);
    std::vector<int>& dofs = this->ElementDofs[i];
    for (const Node<T>* node : element.Nodes)
      for (int d = 0; d < element.DofsPerNode; ++d) {
        const int e = d < static_cast<int>(node->EquationsCoupled.size())
                          ? node->EquationsCoupled[static_cast<std::size_t>(d)]
                          : -1;
        dofs.push_back(e >= 0 && this->IsFree(e) ? e : -1);
      }
  }
  // One full matrix per matrix owner, at the owner's position when shared.
  this->ElementMatrices.resize(count);
  this->ElementMatrixOf.assign(count, nullptr);
  const auto expand = [](const SymmetricMatrix<T>& lower, std::vector<T>& full) {
    const std::size_t n = lower.size();
    full.assign(n * n, 0);
    for (std::size_t r = 0; r < n; ++r)
      for (std::size_t c = 0; c <= r; ++c) full[r * n + c] = full[c * n + r] = lower[r].at(c);
  };
  for (std::size_t i = 0; i < count; ++i) {
    Element<T>& element = *elements[i];
    if (element.SharedSource != nullptr) {
      const auto at = static_cast<std::size_t>(element.SharedSource->SolverIndex);
      if (this->ElementMatrices.at(at).empty()) expand(element.MatrixOwner()->Stiffness, this->ElementMatrices[at]);
      this->ElementMatrixOf[i] = &this->ElementMatrices[at];
    } else {
      expand(element.Stiffness, this->ElementMatrices[i]);
      this->ElementMatrixOf[i] = &this->ElementMatrices[i];
    }
  }
  const auto n = static_cast<std::size_t>(this->Model.DofCount);
  this->DofElements.assign(n, {});
  this->DofLocals.assign(n, {});
  for (const auto& node : model_.Nodes) {
    if (!node->Active) continue;
    for (int e : node->EquationsCoupled) {
      if (e < 0 || !this->IsFree(e)) continue;
      for (Element<T>* element : node->Elements) {
        if (!element->Active) continue;
        const auto index = static_cast<std::size_t>(element->SolverIndex);
        const std::vector<int>& dofs = this->ElementDofs[index];
        const auto found = std::find(dofs.begin(), dofs.end(), e);
        // An element that uses fewer DOFs of the node than it has (a spring on a frame node)
        // does not hold every equation of the node.
        if (found == dofs.end()) continue;
        this->DofElements[static_cast<std::size_t>(e)].push_back(static_cast<int>(index));
        this->DofLocals[static_cast<std::size_t>(e)].push_back(static_cast<unsigned char>(found - dofs.begin()));
      }
    }
  }
}

template <class T>
void SolveIterativeConjugategradientElements<T>::PrepareSystem() {
  if (!HasNonzeroValue(this->Unknowns)) return;
  for (const auto& pointer : model_.Elements) {
    Element<T>& element = *pointer;
    if (!element.Active) continue;
    const SymmetricMatrix<T>& k = element.MatrixOwner()->Stiffness;
    const T factor = model_.DensityFactor(element);
    std::vector<int> equations;
    for (const Node<T>* node : element.Nodes)
      for (int d = 0; d < element.DofsPerNode; ++d)
        equations.push_back(d < static_cast<int>(node->EquationsCoupled.size())
                                ? node->EquationsCoupled[static_cast<std::size_t>(d)]
                                : -1);
    for (std::size_t a = 0; a < equations.size(); ++a) {
      const int ga = equations[a];
      if (ga < 0 || !this->IsFree(ga)) continue;
      for (std::size_t b = 0; b < equations.size(); ++b) {
        const int gb = equations[b];
        // A DOF without an equation counts as prescribed with value 0.
        if (gb < 0 || this->IsFree(gb)) continue;
        this->Loads.at(static_cast<std::size_t>(ga)) -=
            factor * k.at(std::max(a, b)).at(std::min(a, b)) * this->Unknowns.at(static_cast<std::size_t>(gb));
      }
    }
  }
}

template <class T>
void SolveIterativeConjugategradientElements<T>::Setup(int, ProgressCallback) {
  BuildElementStructures();
  BuildProductViews();
  this->ForgetSums();
  const auto n = static_cast<std::size_t>(this->Model.DofCount);
  this->Solution.assign(n, 0);
  this->Residual.assign(n, 0);
  this->Direction.assign(n, 0);
  this->Product.assign(n, 0);
  for (std::size_t j = 0; j < n; ++j) {
    if (!this->IsFree(static_cast<int>(j))) continue;
    this->Solution[j] = this->Unknowns.at(j);
    this->Residual[j] = this->Loads.at(j);
  }
  std::vector<T> sums(n, 0);
  for (std::size_t i = 0; i < model_.Elements.size(); ++i) {
    if (!model_.Elements[i]->Active) continue;
    const std::vector<int>& dofs = this->ElementDofs[i];
    const std::vector<T>& full = *this->ElementMatrixOf[i];
    for (std::size_t j = 0; j < dofs.size(); ++j)
      if (dofs[j] >= 0) sums.at(static_cast<std::size_t>(dofs[j])) += factors_[i] * full.at(j * dofs.size() + j);
  }
  // An equation no element holds keeps 0: its value stays at its start.
  this->InverseDiagonal.assign(n, 0);
  for (std::size_t j = 0; j < n; ++j)
    if (this->IsFree(static_cast<int>(j)) && sums[j] != 0) this->InverseDiagonal[j] = 1 / sums[j];
}

template <class T>
void SolveIterativeConjugategradientElements<T>::BuildProductViews() {
  const std::size_t count = model_.Elements.size();
  const auto n = static_cast<std::size_t>(this->Model.DofCount);
  views_.assign(count, ElementView{});
  nonzeroValues_.clear();
  nonzeroColumns_.clear();
  nonzeroRowStart_.clear();
  localEquations_.clear();
  largestElement_ = 0;
  // Where each element's terms and equations begin; pointers only once the arrays stop growing.
  struct Offsets {
    std::size_t terms = 0, rows = 0, equations = 0;
  };
  std::vector<Offsets> offsets(count);
  // The element whose terms every free element of the same owner shares, by the owner's matrix.
  std::vector<std::size_t> sharedBy(count, count);
  for (std::size_t e = 0; e < count; ++e) {
    const std::vector<int>& dofs = this->ElementDofs[e];
    const std::vector<T>& full = *this->ElementMatrixOf[e];
    const std::size_t size = dofs.size();
    if (full.size() < size * size) throw std::out_of_range("element matrix smaller than its DOFs");
    if (size > 0xffff) throw std::out_of_range("element with more DOFs than a local column holds");
    largestElement_ = std::max(largestElement_, static_cast<std::uint32_t>(size));
    const bool allFree = std::all_of(dofs.begin(), dofs.end(), [](int dof) { return dof >= 0; });
    const auto owner = static_cast<std::size_t>(this->ElementMatrixOf[e] - this->ElementMatrices.data());
    if (allFree && sharedBy[owner] != count) {
      offsets[e].terms = offsets[sharedBy[owner]].terms;
      offsets[e].rows = offsets[sharedBy[owner]].rows;
    } else {
      if (allFree) sharedBy[owner] = e;
      offsets[e].terms = nonzeroValues_.size();
      offsets[e].rows = nonzeroRowStart_.size();
      for (std::size_t r = 0; r < size; ++r) {
        nonzeroRowStart_.push_back(static_cast<std::uint32_t>(nonzeroValues_.size() - offsets[e].terms));
        for (std::size_t c = 0; c < size; ++c) {
          if (full[r * size + c] == 0 || dofs[c] < 0) continue;
          nonzeroValues_.push_back(full[r * size + c]);
          nonzeroColumns_.push_back(static_cast<std::uint16_t>(c));
        }
      }
      nonzeroRowStart_.push_back(static_cast<std::uint32_t>(nonzeroValues_.size() - offsets[e].terms));
    }
    offsets[e].equations = localEquations_.size();
    views_[e].size = static_cast<std::uint32_t>(size);
    views_[e].factor = factors_[e];
    for (const int dof : dofs) {
      // The products read v at these equations without a bounds test.
      if (dof >= 0 && static_cast<std::size_t>(dof) >= n)
        throw std::out_of_range("element equation beyond the equation count");
      localEquations_.push_back(dof >= 0 ? static_cast<std::uint32_t>(dof) : kNoEquation);
    }
  }
  for (std::size_t e = 0; e < count; ++e) {
    views_[e].values = nonzeroValues_.data() + offsets[e].terms;
    views_[e].columns = nonzeroColumns_.data() + offsets[e].terms;
    views_[e].rowStart = nonzeroRowStart_.data() + offsets[e].rows;
    views_[e].equations = localEquations_.data() + offsets[e].equations;
  }
  // The slots of parts_ in equation order, then each element's rows with their slots.
  equationStart_.assign(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) equationStart_[i + 1] = equationStart_[i] + this->DofElements[i].size();
  if (equationStart_[n] >= kNoEquation) throw std::out_of_range("more element rows than a slot numbers");
  std::vector<std::uint32_t> fill(count + 1, 0);
  for (std::size_t i = 0; i < n; ++i)
    for (const int element : this->DofElements[i]) ++fill[static_cast<std::size_t>(element) + 1];
  for (std::size_t e = 0; e < count; ++e) {
    fill[e + 1] += fill[e];
    views_[e].firstPart = views_[e].endPart = fill[e];
  }
  elementParts_.assign(equationStart_[n], ElementPart{});
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t p = 0; p < this->DofElements[i].size(); ++p) {
      ElementView& view = views_[static_cast<std::size_t>(this->DofElements[i][p])];
      elementParts_[view.endPart++] = {this->DofLocals[i][p], static_cast<std::uint32_t>(equationStart_[i] + p)};
    }
  parts_.assign(equationStart_[n], 0);
}

template <class T>
std::uint64_t SolveIterativeConjugategradientElements<T>::MemoryBytes() const {
  return SolveIterativeConjugategradientCpu<T>::MemoryBytes() + factors_.capacity() * sizeof(T) +
         views_.capacity() * sizeof(ElementView) +
         nonzeroValues_.capacity() * sizeof(T) + nonzeroColumns_.capacity() * sizeof(std::uint16_t) +
         (nonzeroRowStart_.capacity() + localEquations_.capacity()) * sizeof(std::uint32_t) +
         elementParts_.capacity() * sizeof(ElementPart) + equationStart_.capacity() * sizeof(std::size_t) +
         parts_.capacity() * sizeof(T);
}

template <class T>
void SolveIterativeConjugategradientElements<T>::FormElementParts(const std::vector<T>& v) {
  if (v.size() + 1 != equationStart_.size()) throw std::length_error("element product of a vector of another length");
  ForPieces(views_.size(), [&](std::size_t first, std::size_t last) {
    std::vector<T> gathered(largestElement_);
    for (std::size_t e = first; e < last; ++e) {
      const ElementView& view = views_[e];
      if (view.firstPart == view.endPart) continue;
      for (std::uint32_t k = 0; k < view.size; ++k) {
        const std::uint32_t equation = view.equations[k];
        gathered[k] = equation != kNoEquation ? v[equation] : T(0);
      }
      for (std::uint32_t part = view.firstPart; part < view.endPart; ++part) {
        const ElementPart& row = elementParts_[part];
        T sum = 0;
        for (std::uint32_t p = view.rowStart[row.local], end = view.rowStart[row.local + 1]; p < end; ++p)
          sum += view.values[p] * gathered[view.columns[p]];
        parts_[row.slot] = view.factor * sum;
      }
    }
  });
}

template <class T>
void SolveIterativeConjugategradientElements<T>::MultiplyDirection() {
  FormElementParts(this->Direction);
  SolveIterativeConjugategradientCpu<T>::MultiplyDirection();
}

template <class T>
void SolveIterativeConjugategradientElements<T>::SubtractProduct() {
  FormElementParts(this->Solution);
  SolveIterativeConjugategradientCpu<T>::SubtractProduct();
}

template <class T>
void SolveIterativeConjugategradientElements<T>::SubtractRows(std::size_t first, std::size_t last) {
  T* r = this->Residual.data();
  const T* parts = parts_.data();
  for (std::size_t i = first; i < last; ++i) {
    T residual = r[i];
    for (std::size_t p = equationStart_[i]; p < equationStart_[i + 1]; ++p) residual -= parts[p];
    r[i] = residual;
  }
}

template <class T>
void SolveIterativeConjugategradientElements<T>::MultiplyRows(std::size_t first, std::size_t last,
                                                              T& directionProduct) {
  const T* d = this->Direction.data();
  T* q = this->Product.data();
  const T* parts = parts_.data();
  for (std::size_t i = first; i < last; ++i) {
    T product = 0;
    for (std::size_t p = equationStart_[i]; p < equationStart_[i + 1]; ++p) product += parts[p];
    q[i] = product;
    directionProduct += product * d[i];
  }
}

template class SolveIterativeConjugategradientElements<double>;

}  // namespace talu
