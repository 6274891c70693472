#include "analysis/ElementProducts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "analysis/VectorLanes.h"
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
  this->KeepGivenLoads();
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
  if (!this->Correcting) {
    BuildElementStructures();
    BuildProductViews();
  }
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
  if (this->Correcting) return;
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
  columnValues_.clear();
  localEquations_.clear();
  largestElement_ = 0;
  // Where each element's columns and equations begin; pointers only once the arrays stop growing.
  struct Offsets {
    std::size_t columns = 0, equations = 0;
  };
  std::vector<Offsets> offsets(count);
  // The element whose columns every free element of the same owner shares, by the owner's matrix.
  std::vector<std::size_t> sharedBy(count, count);
  // Equal columns are kept once whoever owns them (the bars of one section, length and direction
  // in a frame): the products then read them from cache. Found by the hash of their bytes.
  std::unordered_multimap<std::size_t, std::size_t> stored;
  std::vector<T> block;
  const auto bytesOf = [](const T* values, std::size_t count) {
    return std::string_view(reinterpret_cast<const char*>(values), count * sizeof(T));
  };
  // The element pass takes the elements in the order of their first equation, so that it reads
  // v nearly in order and leaves the parts of neighbouring equations close together: the
  // numbering keeps neighbours close, the order of the elements' list need not.
  std::vector<std::uint32_t> order(count), positionOf(count);
  std::vector<int> firstEquation(count, std::numeric_limits<int>::max());
  for (std::size_t e = 0; e < count; ++e) {
    order[e] = static_cast<std::uint32_t>(e);
    for (const int dof : this->ElementDofs[e])
      if (dof >= 0) firstEquation[e] = std::min(firstEquation[e], dof);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return firstEquation[a] < firstEquation[b]; });
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t e = order[k];
    positionOf[e] = static_cast<std::uint32_t>(k);
    const std::vector<int>& dofs = this->ElementDofs[e];
    const std::vector<T>& full = *this->ElementMatrixOf[e];
    const std::size_t size = dofs.size();
    if (full.size() < size * size) throw std::out_of_range("element matrix smaller than its DOFs");
    largestElement_ = std::max(largestElement_, static_cast<std::uint32_t>(size));
    const bool allFree = std::all_of(dofs.begin(), dofs.end(), [](int dof) { return dof >= 0; });
    const auto owner = static_cast<std::size_t>(this->ElementMatrixOf[e] - this->ElementMatrices.data());
    if (allFree && sharedBy[owner] != count) {
      offsets[e].columns = offsets[sharedBy[owner]].columns;
    } else {
      if (allFree) sharedBy[owner] = e;
      block.clear();
      for (std::size_t c = 0; c < size; ++c)
        for (std::size_t r = 0; r < size; ++r) block.push_back(dofs[c] >= 0 ? full[r * size + c] : T(0));
      const std::size_t hash = std::hash<std::string_view>{}(bytesOf(block.data(), block.size()));
      const auto [first, last] = stored.equal_range(hash);
      const auto same = std::find_if(first, last, [&](const auto& entry) {
        return entry.second + block.size() <= columnValues_.size() &&
               bytesOf(columnValues_.data() + entry.second, block.size()) == bytesOf(block.data(), block.size());
      });
      if (same != last) {
        offsets[e].columns = same->second;
      } else {
        offsets[e].columns = columnValues_.size();
        stored.emplace(hash, columnValues_.size());
        columnValues_.insert(columnValues_.end(), block.begin(), block.end());
      }
    }
    offsets[e].equations = localEquations_.size();
    views_[k].size = static_cast<std::uint32_t>(size);
    views_[k].factor = factors_[e];
    for (const int dof : dofs) {
      // The products read v at these equations without a bounds test.
      if (dof >= 0 && static_cast<std::size_t>(dof) >= n)
        throw std::out_of_range("element equation beyond the equation count");
      localEquations_.push_back(dof >= 0 ? static_cast<std::uint32_t>(dof) : kNoEquation);
    }
  }
  for (std::size_t e = 0; e < count; ++e) {
    views_[positionOf[e]].columns = columnValues_.data() + offsets[e].columns;
    views_[positionOf[e]].equations = localEquations_.data() + offsets[e].equations;
  }
  // Each element's parts together, in equation order; each equation's list of them in its
  // elements' order.
  equationStart_.assign(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) equationStart_[i + 1] = equationStart_[i] + this->DofElements[i].size();
  if (equationStart_[n] >= kNoEquation) throw std::out_of_range("more element rows than a part numbers");
  std::vector<std::uint32_t> fill(count + 1, 0);
  for (std::size_t i = 0; i < n; ++i)
    for (const int element : this->DofElements[i]) ++fill[positionOf[static_cast<std::size_t>(element)] + 1];
  for (std::size_t k = 0; k < count; ++k) {
    fill[k + 1] += fill[k];
    views_[k].firstPart = views_[k].endPart = fill[k];
  }
  partLocals_.assign(equationStart_[n], 0);
  equationParts_.assign(equationStart_[n], 0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t p = 0; p < this->DofElements[i].size(); ++p) {
      ElementView& view = views_[positionOf[static_cast<std::size_t>(this->DofElements[i][p])]];
      partLocals_[view.endPart] = this->DofLocals[i][p];
      equationParts_[equationStart_[i] + p] = view.endPart++;
    }
  parts_.assign(equationStart_[n], 0);
}

template <class T>
std::uint64_t SolveIterativeConjugategradientElements<T>::MemoryBytes() const {
  return SolveIterativeConjugategradientCpu<T>::MemoryBytes() + factors_.capacity() * sizeof(T) +
         views_.capacity() * sizeof(ElementView) + columnValues_.capacity() * sizeof(T) +
         localEquations_.capacity() * sizeof(std::uint32_t) +
         partLocals_.capacity() + parts_.capacity() * sizeof(T) +
         equationStart_.capacity() * sizeof(std::size_t) + equationParts_.capacity() * sizeof(std::uint32_t);
}

template <class T>
std::uint64_t SolveIterativeConjugategradientElements<T>::ProductBytes() const {
  const std::uint64_t parts = parts_.size(), equations = equationStart_.size();
  return columnValues_.size() * sizeof(T) + views_.size() * sizeof(ElementView) +
         localEquations_.size() * sizeof(std::uint32_t) + parts * (1 + 2 * sizeof(T) + sizeof(std::uint32_t)) +
         equations * (sizeof(std::size_t) + 2 * sizeof(T));
}

// Compiled for AVX2 too, where the processor has it, chosen when the program is loaded (one
// version in ThreadSanitizer builds, whose runtime could not follow the choice). Not for
// AVX-512, which brings fused multiply-adds: the rows would lose their bits.
#if defined(__SANITIZE_THREAD__)
#define TALU_ELEMENT_KERNEL_CLONES
#else
#define TALU_ELEMENT_KERNEL_CLONES [[gnu::target_clones("avx2", "default")]]
#endif

namespace {

// Rows of an element's matrix side by side, four where they divide its size evenly, else two.
template <std::uint32_t Size>
struct ElementLanes {
  static constexpr std::uint32_t Width = Size % 4 == 0 ? 4 : 2;
  using Type = typename LanesOf<Width>::Type;
};

}  // namespace

template <class T>
template <std::uint32_t Size>
TALU_ELEMENT_KERNEL_CLONES void SolveIterativeConjugategradientElements<T>::FormPartsOfElements(const T* v, std::size_t first, std::size_t last,
                                                                     T* gathered, T* sums) {
  // A known size keeps the row sums in vector registers, each lane one row, and unrolls the rows;
  // any other gathers the element's vector first.
  std::array<T, Size != 0 ? Size : 1> fixedSums;
  if constexpr (Size != 0) sums = fixedSums.data();
  for (std::size_t e = first; e < last; ++e) {
    const ElementView& view = views_[e];
    if (view.firstPart == view.endPart) continue;
    const std::uint32_t size = Size != 0 ? Size : view.size;
    // Column after column, every row adding its term: each row's sum in local order.
    if constexpr (Size != 0 && std::is_same_v<T, double>) {
      using Lanes = typename ElementLanes<Size>::Type;
      constexpr std::uint32_t kWidth = ElementLanes<Size>::Width, kVectors = Size / kWidth;
      Lanes lanes[kVectors] = {};
      for (std::uint32_t c = 0; c < Size; ++c) {
        // v read as the columns go, so that its reads overlap the sums; less zero changes no
        // value, not even a zero's sign.
        const std::uint32_t equation = view.equations[c];
        const Lanes value = (equation != kNoEquation ? v[equation] : T(0)) - Lanes{};
        const T* column = view.columns + std::size_t{c} * Size;
#pragma GCC unroll 16
        for (std::uint32_t r = 0; r < kVectors; ++r) {
          Lanes terms;
          std::memcpy(&terms, column + r * kWidth, sizeof(Lanes));
          lanes[r] += terms * value;
        }
      }
      std::memcpy(sums, lanes, sizeof(lanes));
    } else {
      for (std::uint32_t k = 0; k < size; ++k) {
        const std::uint32_t equation = view.equations[k];
        gathered[k] = equation != kNoEquation ? v[equation] : T(0);
      }
      for (std::uint32_t r = 0; r < size; ++r) sums[r] = 0;
      for (std::uint32_t c = 0; c < size; ++c) {
        const T value = gathered[c];
        const T* column = view.columns + std::size_t{c} * size;
        for (std::uint32_t r = 0; r < size; ++r) sums[r] += column[r] * value;
      }
    }
    for (std::uint32_t part = view.firstPart; part < view.endPart; ++part)
      parts_[part] = view.factor * sums[partLocals_[part]];
  }
}

template <class T>
void SolveIterativeConjugategradientElements<T>::FormElementParts(const std::vector<T>& v) {
  if (v.size() + 1 != equationStart_.size()) throw std::length_error("element product of a vector of another length");
  ParallelRanges(0, views_.size(), kElementGrain, [&](std::size_t first, std::size_t last) {
    std::vector<T> gathered(largestElement_), sums(largestElement_);
    // Runs of elements of one size, each through the kernel of that size where there is one.
    for (std::size_t e = first; e < last;) {
      const std::uint32_t size = views_[e].size;
      std::size_t end = e + 1;
      while (end < last && views_[end].size == size) ++end;
      switch (size) {
        case 6: FormPartsOfElements<6>(v.data(), e, end, nullptr, nullptr); break;
        case 12: FormPartsOfElements<12>(v.data(), e, end, nullptr, nullptr); break;
        case 24: FormPartsOfElements<24>(v.data(), e, end, nullptr, nullptr); break;
        case 30: FormPartsOfElements<30>(v.data(), e, end, nullptr, nullptr); break;
        case 60: FormPartsOfElements<60>(v.data(), e, end, nullptr, nullptr); break;
        default: FormPartsOfElements<0>(v.data(), e, end, gathered.data(), sums.data());
      }
      e = end;
    }
  }, WorkerPool::Sharing::SameShares);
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
    for (std::size_t p = equationStart_[i]; p < equationStart_[i + 1]; ++p) residual -= parts[equationParts_[p]];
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
    for (std::size_t p = equationStart_[i]; p < equationStart_[i + 1]; ++p) product += parts[equationParts_[p]];
    q[i] = product;
    directionProduct += product * d[i];
  }
}

template class SolveIterativeConjugategradientElements<double>;

}  // namespace talu
