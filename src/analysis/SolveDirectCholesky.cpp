#include "analysis/SolveDirectCholesky.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "model/WorkerPool.h"

namespace talu {

namespace {

// Equation-by-equation texts of the four steps; a step that fails sends its text with the
// state alone.
class CholeskyProgress {
 public:
  CholeskyProgress(ProgressCallback callback, int progressId, int state)
      : callback_(callback), progressId_(progressId), state_(std::to_string(state)) {}

  void Equation(const char* step, int equation) const {
    if (callback_ != nullptr)
      callback_(progressId_, step + state_ + " (" + std::to_string(equation) + ")", 1, true);
  }
  // The texts of equations first + 1 to last, in order.
  void Equations(const char* step, int first, int last) const {
    for (int equation = first + 1; equation <= last; ++equation) Equation(step, equation);
  }
  void Failed() const {
    if (callback_ != nullptr) callback_(progressId_, "Factorizando sistema de ecuaciones " + state_, 0, false);
  }

 private:
  ProgressCallback callback_;
  int progressId_;
  std::string state_;
};

constexpr const char* kModifying = "Modificando sistema de ecuaciones ";
constexpr const char* kFactorizing = "Factorizando sistema de ecuaciones ";
constexpr const char* kForward = "Eliminando adelante sistema de ecuaciones ";
constexpr const char* kBackward = "Sustituyendo atrás sistema de ecuaciones ";

constexpr double kSmallestPivotStart = 8.988465674311579e307;  // half the largest double

// Pivots factorised together: the rows below them are read once for the whole block, while
// the block's own rows, packed column by column, stay in cache.
constexpr int kPivotBlock = 16;
// Each thread that shares the rows below a block gets at least this many multiplications of it:
// a narrow profile's blocks are small, and every thread that joins one adds its wake-up and its
// wait to the block's time, more so on a busy machine.
constexpr double kProductsPerThread = 2e5;
// Parts per thread of the rows below a block: the rows further down reach fewer of its pivots.
constexpr int kPartsPerThread = 2;
constexpr std::size_t kRowsPerPiece = 512;

// The block's pivots side by side, one column of the factor at a time: each lane is the sum of
// one (row, pivot) pair, so that the lanes' width never changes the order of any sum. Values
// move in and out of lanes by copies, which assume no alignment.
using Lanes = double __attribute__((vector_size(64)));
constexpr int kLanes = sizeof(Lanes) / sizeof(double);
constexpr int kLanesPerColumn = kPivotBlock / kLanes;
static_assert(kPivotBlock % kLanes == 0);
// Rows whose sums are formed together: each value of the panel then serves all of them.
constexpr int kRowsTogether = 4;

// A row's share of the panel sums: its terms from column Begin on, at Values.
struct PanelRow {
  const double* Values = nullptr;
  int Begin = 0;
  double Sums[kPivotBlock] = {};
};

// Adds to a row's sums its terms from column `from` up to column end times the panel's columns
// (column c at panel + (c - panelStart) kPivotBlock), one column after another. Each pass takes
// one row, or kRowsTogether rows over the columns they all store, so that a panel column read once
// serves all of them; either way a row's sums get the same terms in the same order.
template <int Rows>
[[gnu::always_inline]] inline void AddPanelColumns(PanelRow* rows, int from, int end, const double* panel,
                                                   int panelStart) {
  // Named halves rather than an array of lanes: GCC keeps these in registers.
  static_assert(kLanesPerColumn == 2);
  Lanes low[Rows], high[Rows];
  const double* values[Rows];
  for (int r = 0; r < Rows; ++r) {
    std::memcpy(&low[r], rows[r].Sums, sizeof(Lanes));
    std::memcpy(&high[r], rows[r].Sums + kLanes, sizeof(Lanes));
    values[r] = rows[r].Values + (from - rows[r].Begin);
  }
  const double* column = panel + static_cast<std::size_t>(from - panelStart) * kPivotBlock;
  for (int c = 0; c < end - from; ++c, column += kPivotBlock) {
    Lanes left, right;
    std::memcpy(&left, column, sizeof(Lanes));
    std::memcpy(&right, column + kLanes, sizeof(Lanes));
    for (int r = 0; r < Rows; ++r) {
      const double x = values[r][c];
      low[r] += x * left;
      high[r] += x * right;
    }
  }
  for (int r = 0; r < Rows; ++r) {
    std::memcpy(rows[r].Sums, &low[r], sizeof(Lanes));
    std::memcpy(rows[r].Sums + kLanes, &high[r], sizeof(Lanes));
  }
}

// Compiled for the wide vectors too, where the processor has them; the choice is made when the
// program is loaded, before ThreadSanitizer's runtime could follow it, so its builds keep one.
#if defined(__SANITIZE_THREAD__)
#define TALU_WIDE_VECTOR_CLONES
#else
#define TALU_WIDE_VECTOR_CLONES [[gnu::target_clones("avx512f", "avx2", "default")]]
#endif

// Adds to the sums of `count` rows (at most kRowsTogether) their terms from Begin up to column end
// times the panel's columns.
TALU_WIDE_VECTOR_CLONES void AddPanelProducts(PanelRow* rows, int count, int end,
                                                                          const double* panel, int panelStart) {
  int common = rows[0].Begin;
  for (int r = 0; r < count; ++r) common = std::max(common, rows[r].Begin);
  common = std::min(common, end);
  for (int r = 0; r < count; ++r)
    AddPanelColumns<1>(rows + r, rows[r].Begin, count == kRowsTogether ? common : end, panel, panelStart);
  if (count == kRowsTogether) AddPanelColumns<kRowsTogether>(rows, common, end, panel, panelStart);
}

// Sum of a[c] b[c] over count terms, in independent partial sums so that the additions overlap.
template <class T>
T Dot(const T* a, const T* b, int count) {
  T s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0, s7 = 0;
  int c = 0;
  for (; c + 8 <= count; c += 8) {
    s0 += a[c] * b[c];
    s1 += a[c + 1] * b[c + 1];
    s2 += a[c + 2] * b[c + 2];
    s3 += a[c + 3] * b[c + 3];
    s4 += a[c + 4] * b[c + 4];
    s5 += a[c + 5] * b[c + 5];
    s6 += a[c + 6] * b[c + 6];
    s7 += a[c + 7] * b[c + 7];
  }
  for (; c < count; ++c) s0 += a[c] * b[c];
  return ((s0 + s1) + (s2 + s3)) + ((s4 + s5) + (s6 + s7));
}

// The profile seen through first columns: term(i, j) for first(i) <= j <= i.
template <class T>
class ProfileView {
 public:
  explicit ProfileView(MatrixProfile<T>& profile)
      : values_(profile.Values.data()), start_(profile.RowStart.data()), first_(static_cast<std::size_t>(profile.RowCount())) {
    for (int i = 0; i < profile.RowCount(); ++i) first_[i] = profile.FirstColumn(i);
  }

  int First(int i) const { return first_[i]; }
  T& Term(int i, int j) const { return values_[start_[i] + static_cast<std::uint64_t>(j - first_[i])]; }
  bool Empty(int i) const { return start_[i] == start_[i + 1]; }
  T Diagonal(int i) const { return Empty(i) ? T(0) : values_[start_[i + 1] - 1]; }
  T& Pivot(int i) const { return values_[start_[i + 1] - 1]; }
  // Sum of term(i, c) term(j, c) over the columns from `from` up to, not including, `to` that
  // both rows store.
  T RowProduct(int i, int j, int from, int to) const {
    from = std::max({from, first_[i], first_[j]});
    return from < to ? Dot(&Term(i, from), &Term(j, from), to - from) : T(0);
  }

 private:
  T* values_;
  const std::uint64_t* start_;
  std::vector<int> first_;
};

}  // namespace

template <class T>
bool FactorizeCholeskyProfile(int progressId, int state, MatrixProfile<T>& profile,
                              std::vector<T>& loads, std::vector<T>& unknowns,
                              const std::vector<char>& prescribed, T conditionLimit,
                              bool factorize, bool solve, T& conditionEstimate,
                              ProgressCallback callback) {
  const int n = profile.RowCount();
  const auto size = static_cast<std::size_t>(n);
  if (loads.size() < size || unknowns.size() < size || prescribed.size() < size)
    throw std::length_error("FactorizeCholeskyProfile: vectors shorter than the profile");
  const CholeskyProgress progress(callback, progressId, state);
  const ProfileView<T> p(profile);
  const auto isFree = [&](int i) { return prescribed[i] == 0; };
  bool anyFree = false;
  for (int i = 0; i < n; ++i) anyFree = anyFree || isFree(i);

  if (factorize) {
    // last[j]: the last row whose profile reaches column j (-1: none). The rows starting at or
    // before j are the candidates; the latest of them reaches j when it lies at or after j.
    std::vector<int> last(size, -1);
    for (int i = 0; i < n; ++i)
      if (!p.Empty(i)) last[p.First(i)] = std::max(last[p.First(i)], i);
    for (int j = 1; j < n; ++j) last[j] = std::max(last[j], last[j - 1]);
    for (int j = 0; j < n; ++j)
      if (last[j] < j) last[j] = -1;
    for (int j = 0; j < n; ++j) {
      if (isFree(j) && last[j] < 0) {
        conditionEstimate = 0;
        return true;
      }
    }

    // The prescribed values leave their coupling terms on the loads of the free equations: those
    // of a free row's own terms first, then those stored in the later prescribed rows, in row
    // order. The free rows' prescribed columns then become zeros, so that no sum below has to ask
    // which columns are free; the prescribed rows themselves are never read again.
    const bool moving = HasNonzeroValue(unknowns);
    ParallelRanges(0, size, kRowsPerPiece, [&](std::size_t begin, std::size_t end) {
      for (auto l = static_cast<int>(begin); l < static_cast<int>(end); ++l) {
        if (!isFree(l)) continue;
        for (int m = p.First(l); m < l; ++m) {
          if (isFree(m)) continue;
          if (moving) loads[l] -= p.Term(l, m) * unknowns[m];
          p.Term(l, m) = 0;
        }
      }
    });
    if (moving) {
      for (int m = 0; m < n; ++m) {
        if (isFree(m)) continue;
        for (int l = p.First(m); l < m; ++l)
          if (isFree(l)) loads[l] -= p.Term(m, l) * unknowns[m];
      }
      progress.Equations(kModifying, 0, n);
    }

    conditionEstimate = 0;
    const bool estimating = conditionLimit > 0 && anyFree;
    T trace = 0;
    if (estimating)
      for (int i = 0; i < n; ++i)
        if (isFree(i)) trace += p.Diagonal(i);

    // Each block's pivots, and their terms left of the block packed column by column: every row
    // that reaches the block first takes its sums over those columns against all the pivots at
    // once, then its terms within the block one after another.
    std::vector<int> pivots;
    pivots.reserve(kPivotBlock);
    // The block of pivots from l0: its free pivots, the last row that any of them reaches and the
    // first column that any of them stores; the multiplications of the rows below it, about.
    int reach = 0, from = 0;
    const auto takeBlock = [&](int l0, int l1) {
      reach = l1 - 1;
      from = l1;
      pivots.clear();
      for (int l = l0; l < l1; ++l) {
        if (!isFree(l)) continue;
        pivots.push_back(l);
        reach = std::max(reach, last[l]);
        from = std::min(from, p.First(l));
      }
      return static_cast<double>(pivots.size()) * static_cast<double>(l1 - from + 1) *
             static_cast<double>(reach - l1 + 1);
    };
    // As many threads as the blocks that hold most of the work keep busy (their mean weighted by
    // work), in a pool of that size, so that a narrow profile does not wait for threads it cannot use.
    double work = 0, squaredWork = 0;
    for (int l0 = 0; l0 < n; l0 += kPivotBlock) {
      const double block = takeBlock(l0, std::min(n, l0 + kPivotBlock));
      work += block;
      squaredWork += block * block;
    }
    const int threads = std::clamp(static_cast<int>(work > 0 ? squaredWork / work / kProductsPerThread : 1), 1,
                                   WorkerPool::Shared().Threads());
    std::unique_ptr<WorkerPool> ownPool;
    if (threads > 1 && threads < WorkerPool::Shared().Threads()) ownPool = std::make_unique<WorkerPool>(threads);
    WorkerPool& pool = ownPool ? *ownPool : WorkerPool::Shared();

    std::vector<double> panel;
    for (int l0 = 0; l0 < n; l0 += kPivotBlock) {
      const int l1 = std::min(n, l0 + kPivotBlock);
      const double blockWork = takeBlock(l0, l1);
      const int panelStart = std::min(from, l0);
      panel.assign(static_cast<std::size_t>(l0 - panelStart) * kPivotBlock, 0.0);
      for (std::size_t j = 0; j < pivots.size(); ++j)
        for (int c = std::max(p.First(pivots[j]), panelStart); c < l0; ++c)
          panel[static_cast<std::size_t>(c - panelStart) * kPivotBlock + j] = p.Term(pivots[j], c);

      // Row k's sums over the columns left of the block, for a row that stores some of them.
      const auto panelRow = [&](int k) {
        PanelRow row;
        row.Begin = std::max(p.First(k), panelStart);
        row.Values = &p.Term(k, row.Begin);
        return row;
      };
      // Row k's terms in the columns of the first `count` pivots, from its sums left of the block.
      const auto finish = [&](int k, const PanelRow& row, std::size_t count) {
        for (std::size_t j = 0; j < count; ++j) {
          const int l = pivots[j];
          if (p.First(k) > l) continue;
          const T left = row.Sums[j];
          p.Term(k, l) = (p.Term(k, l) - (left + p.RowProduct(k, l, l0, l))) / p.Pivot(l);
        }
      };
      // Rows sum against the panel in groups; the rows that start inside the block need no sums.
      const auto finishRows = [&](int begin, int end, std::size_t count) {
        PanelRow group[kRowsTogether];
        int rows[kRowsTogether];
        int grouped = 0;
        const auto flush = [&] {
          AddPanelProducts(group, grouped, l0, panel.data(), panelStart);
          for (int r = 0; r < grouped; ++r) finish(rows[r], group[r], count);
          grouped = 0;
        };
        for (int k = begin; k < end; ++k) {
          if (!isFree(k) || p.First(k) >= l1) continue;
          if (p.First(k) >= l0) {
            finish(k, PanelRow{}, count);
            continue;
          }
          group[grouped] = panelRow(k);
          rows[grouped++] = k;
          if (grouped == kRowsTogether) flush();
        }
        if (grouped > 0) flush();
      };

      // The block's own rows, pivot by pivot.
      for (std::size_t j = 0; j < pivots.size(); ++j) {
        const int l = pivots[j];
        PanelRow row;
        if (p.First(l) < l0) {
          row = panelRow(l);
          AddPanelProducts(&row, 1, l0, panel.data(), panelStart);
        }
        finish(l, row, j);
        const T squares = row.Sums[j] + p.RowProduct(l, l, l0, l);
        // Written so that a pivot that is not a number is singular too.
        if (!(p.Diagonal(l) > squares)) {
          conditionEstimate = 0;
          progress.Equations(kFactorizing, l0, l);
          progress.Failed();
          return true;
        }
        p.Pivot(l) = std::sqrt(p.Diagonal(l) - squares);
      }
      // The rows below the block, each on its own: every term it gets is written by one thread
      // in a fixed order, so the result does not depend on how the rows are shared out.
      const int below = reach - l1 + 1;
      const int sharing = std::min(threads, static_cast<int>(blockWork / kProductsPerThread));
      if (sharing <= 1 || below < 2) {
        finishRows(l1, reach + 1, pivots.size());
      } else {
        const int parts = std::min(below, sharing * kPartsPerThread);
        const int rows = (below + parts - 1) / parts;
        pool.Run((below + rows - 1) / rows, [&](int part) {
          const int begin = l1 + part * rows;
          finishRows(begin, std::min(reach + 1, begin + rows), pivots.size());
        });
      }
      progress.Equations(kFactorizing, l0, l1);
    }

    if (estimating) {
      T smallest = kSmallestPivotStart;
      for (int i = 0; i < n; ++i)
        if (isFree(i)) smallest = std::min(smallest, p.Diagonal(i));
      conditionEstimate = trace / (smallest * smallest);
      if (conditionEstimate > conditionLimit) {
        if (conditionEstimate > conditionLimit * 1e6) conditionEstimate = 0;
        progress.Failed();
        return true;
      }
    }
  }

  if (solve) {
    // The prescribed columns of the free rows hold zeros, so the sums run over whole rows.
    for (int k = 0; k < n; ++k) {
      if (isFree(k)) {
        const T sum = p.First(k) < k ? Dot(&p.Term(k, p.First(k)), &unknowns[p.First(k)], k - p.First(k)) : T(0);
        unknowns[k] = (loads[k] - sum) / p.Diagonal(k);
      }
      progress.Equation(kForward, k + 1);
    }
    // Row by row, each finished value is taken out of the equations its row reaches, so that the
    // factor is read along its stored rows; the prescribed values are put back afterwards, as a
    // zero term still turns an infinite value into one that is not a number.
    const std::vector<T> given(unknowns.begin(), unknowns.begin() + n);
    for (int r = n - 1; r >= 0; --r) {
      if (isFree(r)) {
        const T value = unknowns[r] / p.Diagonal(r);
        unknowns[r] = value;
        T* row = p.First(r) < r ? &p.Term(r, p.First(r)) : nullptr;
        T* target = unknowns.data() + p.First(r);
        for (int c = 0; c < r - p.First(r); ++c) target[c] -= row[c] * value;
      }
      progress.Equation(kBackward, r + 1);
    }
    for (int i = 0; i < n; ++i)
      if (!isFree(i)) unknowns[i] = given[i];
    for (int i = 0; i < n; ++i) {
      if (isFree(i) && !std::isfinite(unknowns[i])) {
        conditionEstimate = 0;
        return true;
      }
    }
  }
  return false;
}

template <class T>
bool SolveDirectCholesky<T>::SolveState(int state, ProgressCallback callback, T conditionLimit) {
  this->LapTimer();
  T estimate = 0;
  const bool failed = FactorizeCholeskyProfile(this->Model.ProgressId, state, this->Profile, this->Loads,
                                               this->Unknowns, this->Prescribed, conditionLimit, true,
                                               true, estimate, callback);
  this->LapTimer();
  this->Model.ConditionNumber = estimate;
  return failed;
}

template bool FactorizeCholeskyProfile(int, int, MatrixProfile<double>&, std::vector<double>&,
                                       std::vector<double>&, const std::vector<char>&, double, bool,
                                       bool, double&, ProgressCallback);
template class SolveDirectCholesky<double>;

}  // namespace talu
