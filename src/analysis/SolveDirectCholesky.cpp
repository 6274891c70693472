#include "analysis/SolveDirectCholesky.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <limits>
#include <stdexcept>
#include <thread>
#include <utility>

#include "analysis/FreeMode.h"
#include "analysis/VectorLanes.h"
#include "base/WorkerPool.h"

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
// Each thread of a factorisation gets at least this many multiplications of the blocks that hold
// most of its work: a narrow profile's blocks are small, and a thread more than they keep busy
// only adds its wake-ups and its waits, more so on a busy machine. Measured on plane frames: one
// of half bandwidth 170 gains on the ten threads this gives it, one of half bandwidth 92 loses on
// the seven that 2e4 would give.
constexpr double kProductsPerThread = 5e4;
constexpr std::size_t kRowsPerPiece = 512;
// The update of the next block's chunk by the block just factorised leads to the next block's
// factorisation, which every later step waits for: on several threads it is cut into this many
// parts by rows, which any thread may take between its own updates, so that the rows' products
// are formed side by side. A row's terms come out the same whoever forms them.
constexpr int kChainUpdateParts = 2;

// Chunks far behind that take their updates together on one thread, block after block: their rows
// stay in the caches while one panel after another serves them all. Measured on a solid of
// quadratic elements on one AVX2 core, where the panels a chunk takes fill more than the
// processor's last cache: two and three gain less, six and eight no more.
constexpr int kChunksTogether = 4;

// The block's pivots side by side, one column of the factor at a time: each lane is the sum of
// one (row, pivot) pair, added in column order, so that the lanes' width never changes the order
// of any sum. Rows whose sums are formed together share each value of the panel; at most this many.
constexpr int kMostRowsTogether = 8;

// A row's share of the panel sums: its terms from column Begin on, at Values. Left unset by
// default, as the factorisation keeps arrays of them for rows it may not have, and fills in
// place those it has.
struct PanelRow {
  const double* Values;
  int Begin;
  double Sums[kPivotBlock];
};

// The value x in every lane. GCC builds a 64-byte vector of one value lane by lane, so the kernels
// with fused multiply-adds broadcast it by the instruction (from memory: x is a reference), into
// a local copy as in MulAdd.
template <bool Fused, class Lanes>
[[gnu::always_inline]] inline void Splat(Lanes& lanes, const double& x) {
  Lanes value;
  if constexpr (!Fused)
    value = x - Lanes{};  // less zero changes no value, not even a zero's sign
  else if constexpr (sizeof(Lanes) == 64)
    asm("vbroadcastsd %1, %0" : "=v"(value) : "m"(x));
  else
    asm("vbroadcastsd %1, %0" : "=x"(value) : "m"(x));
  lanes = value;
}

// s += x y in every lane, the product fused into the sum or rounded first. The fused form is the
// instruction itself, as the compiler fuses only when it optimises and leaves the language's fma
// lane by lane: every build then gives the same bits. Both forms run only inside the kernels whose
// instruction sets have them, which give the operands their registers (xmm, ymm, or zmm with
// AVX-512). The sum goes through a local copy, which keeps the caller's sums in registers.
template <bool Fused, class Lanes>
[[gnu::always_inline]] inline void MulAdd(Lanes& s, const Lanes& x, const Lanes& y) {
  Lanes sum = s;
  if constexpr (!Fused)
    sum += x * y;
  else if constexpr (sizeof(Lanes) == 64)
    asm("vfmadd231pd %2, %1, %0" : "+v"(sum) : "v"(x), "vm"(y));
  else
    asm("vfmadd231pd %2, %1, %0" : "+x"(sum) : "x"(x), "xm"(y));
  s = sum;
}

// The lanes of a block's panel that carry terms: lanes [0, Long) before column Cut, lanes [0, All)
// from there on. The panel holds each block's pivots in the order of their first columns, so that
// before the first column of a pivot that starts late (a row of few terms) only the lanes of those
// that start early carry terms.
struct PanelLanes {
  int Cut = 0;
  int Long = kPivotBlock;
  int All = kPivotBlock;
};

// Takes lane Lane of `lanes` from `from`, by a blend of constant lanes.
template <int Lane, class Lanes>
[[gnu::always_inline]] inline void TakeLane(Lanes& lanes, const Lanes& from) {
  constexpr int kWidth = sizeof(Lanes) / sizeof(double);
  [&]<int... I>(std::integer_sequence<int, I...>) {
    lanes = __builtin_shufflevector(lanes, from, (I == Lane ? kWidth + I : I)...);
  }(std::make_integer_sequence<int, kWidth>());
}

// Adds to the sums of Rows rows their terms from column `from` up to column end times the panel's
// lanes [0, Count) (column c at panel + (c - panelStart) kPivotBlock), one column after another:
// whole vectors of Width lanes with the row's value in every lane, the lanes left over with one
// row in each lane, as a vector of a few pivots would carry lanes without terms. Values move in and
// out of lanes by copies, which assume no alignment.
template <int Width, int Rows, int Count, bool Fused>
[[gnu::always_inline]] inline void AddPanelColumns(PanelRow* rows, int from, int end, const double* panel,
                                                   int panelStart) {
  using Lanes = typename LanesOf<Width>::Type;
  static_assert(sizeof(Lanes) == Width * sizeof(double));
  constexpr int kVectors = Count / Width, kLeft = Count % Width;
  static_assert(kPivotBlock % Width == 0 && Rows <= kMostRowsTogether && (kLeft == 0 || Rows <= Width));
  Lanes sums[Rows][kVectors > 0 ? kVectors : 1];
  Lanes left[kLeft > 0 ? kLeft : 1];  // lane r: row r's sum
  const double* values[Rows];
#pragma GCC unroll 8
  for (int r = 0; r < Rows; ++r) {
#pragma GCC unroll 8
    for (int v = 0; v < kVectors; ++v) std::memcpy(&sums[r][v], rows[r].Sums + v * Width, sizeof(Lanes));
    values[r] = rows[r].Values + (from - rows[r].Begin);
  }
#pragma GCC unroll 8
  for (int t = 0; t < kLeft; ++t) {
    left[t] = Lanes{};
#pragma GCC unroll 8
    for (int r = 0; r < Rows; ++r) left[t][r] = rows[r].Sums[kVectors * Width + t];
  }
  const double* column = panel + static_cast<std::size_t>(from - panelStart) * kPivotBlock;
  for (int c = 0; c < end - from; ++c, column += kPivotBlock) {
    Lanes x[Rows];
#pragma GCC unroll 8
    for (int r = 0; r < Rows; ++r) Splat<Fused>(x[r], values[r][c]);
#pragma GCC unroll 8
    for (int v = 0; v < kVectors; ++v) {
      Lanes terms;
      std::memcpy(&terms, column + v * Width, sizeof(Lanes));
#pragma GCC unroll 8
      for (int r = 0; r < Rows; ++r) MulAdd<Fused>(sums[r][v], x[r], terms);
    }
    if constexpr (kLeft > 0) {
      Lanes each = x[0];  // lane r: row r's value
      [&]<int... R>(std::integer_sequence<int, R...>) {
        (TakeLane<R + 1>(each, x[R + 1]), ...);
      }(std::make_integer_sequence<int, Rows - 1>());
#pragma GCC unroll 8
      for (int t = 0; t < kLeft; ++t) {
        Lanes term;
        Splat<Fused>(term, column[kVectors * Width + t]);
        MulAdd<Fused>(left[t], each, term);
      }
    }
  }
#pragma GCC unroll 8
  for (int r = 0; r < Rows; ++r) {
#pragma GCC unroll 8
    for (int v = 0; v < kVectors; ++v) std::memcpy(rows[r].Sums + v * Width, &sums[r][v], sizeof(Lanes));
#pragma GCC unroll 8
    for (int t = 0; t < kLeft; ++t) rows[r].Sums[kVectors * Width + t] = left[t][r];
  }
}

// AddPanelColumns over `count` lanes, Count at most: lanes past a multiple of Step up to it carry
// no terms.
template <int Width, int Rows, bool Fused, int Step, int Count = kPivotBlock>
[[gnu::always_inline]] inline void AddPanelLanes(int count, PanelRow* rows, int from, int end, const double* panel,
                                                 int panelStart) {
  if constexpr (Count > Step)
    if (count <= Count - Step)
      return AddPanelLanes<Width, Rows, Fused, Step, Count - Step>(count, rows, from, end, panel, panelStart);
  AddPanelColumns<Width, Rows, Count, Fused>(rows, from, end, panel, panelStart);
}

// AddPanelLanes for `size` rows together, Rows at most, from column `from` up to end: the lanes
// that carry terms before the panel's cut, then all of them.
template <int Width, int Rows, bool Fused, int Step>
[[gnu::always_inline]] inline void AddPanelRows(int size, PanelRow* rows, int from, int end, const double* panel,
                                                int panelStart, const PanelLanes& lanes) {
  if constexpr (Rows > 1)
    if (size < Rows) return AddPanelRows<Width, Rows - 1, Fused, Step>(size, rows, from, end, panel, panelStart, lanes);
  const int cut = std::clamp(lanes.Cut, from, end);
  if (from < cut) AddPanelLanes<Width, Rows, Fused, Step>(lanes.Long, rows, from, cut, panel, panelStart);
  if (cut < end) AddPanelLanes<Width, Rows, Fused, Step>(lanes.All, rows, cut, end, panel, panelStart);
}

// Adds to the sums of `count` rows their terms from Begin up to column end times the panel's
// columns, Rows rows at a time in their order: the group together over the columns they all store,
// each row alone over the others, so that a row's sums get the same terms in the same order however
// the rows are grouped. The lanes left over from whole vectors take one row each when RowLanes.
template <int Width, int Rows, bool Fused, bool RowLanes>
[[gnu::always_inline]] inline void AddPanelProductsIn(PanelRow* rows, int count, int end, const double* panel,
                                                      int panelStart, const PanelLanes& lanes) {
  constexpr int kStep = RowLanes ? 1 : Width;
  for (int g = 0; g < count; g += Rows) {
    PanelRow* group = rows + g;
    const int size = std::min(Rows, count - g);
    int common = group[0].Begin;
    for (int r = 0; r < size; ++r) common = std::max(common, group[r].Begin);
    common = std::min(common, end);
    for (int r = 0; r < size; ++r)
      AddPanelRows<Width, 1, Fused, kStep>(1, group + r, group[r].Begin, common, panel, panelStart, lanes);
    AddPanelRows<Width, Rows, Fused, kStep>(size, group, common, end, panel, panelStart, lanes);
  }
}

// The rows of one update, or the block's own pivots, inside the block's columns, one column of the
// block to a row of 16 lanes, each lane one row: lane r of Terms[j] is row r's term in pivot j's
// column, of Left[j] its sum over the columns left of the block. Lanes of no row hold zeros.
struct BlockColumns {
  alignas(64) double Terms[kPivotBlock][kPivotBlock];
  alignas(64) double Left[kPivotBlock][kPivotBlock];
};

// Column j's sums start from the rows' sums left of the block.
template <int Width>
[[gnu::always_inline]] inline void StartColumn(typename LanesOf<Width>::Type* sums, const BlockColumns& s, int j) {
#pragma GCC unroll 8
  for (int v = 0; v < kPivotBlock / Width; ++v) std::memcpy(&sums[v], s.Left[j] + v * Width, sizeof(sums[v]));
}

// sums += the rows' terms in column c times pivot j's term there, own[c kPivotBlock + j].
template <int Width, bool Fused>
[[gnu::always_inline]] inline void AddColumn(typename LanesOf<Width>::Type* sums, const BlockColumns& s,
                                             const double* own, int c, int j) {
  using Lanes = typename LanesOf<Width>::Type;
  Lanes x;
  Splat<Fused>(x, own[c * kPivotBlock + j]);
#pragma GCC unroll 8
  for (int v = 0; v < kPivotBlock / Width; ++v) {
    Lanes terms;
    std::memcpy(&terms, s.Terms[c] + v * Width, sizeof(Lanes));
    MulAdd<Fused>(sums[v], x, terms);
  }
}

// Column j's terms from its sums, divided by the pivot that `factor` holds or, without it, by the
// pivot of lane j formed here; false for a pivot that is not above its sum of squares.
template <int Width, bool Fused>
[[gnu::always_inline]] inline bool FinishColumn(const typename LanesOf<Width>::Type* sums, BlockColumns& s,
                                                const double* factor, int j) {
  using Lanes = typename LanesOf<Width>::Type;
  double pivot = 0;
  if (factor != nullptr) {
    pivot = factor[j * kPivotBlock + j];
  } else {
    double squares[kPivotBlock];
    std::memcpy(squares, sums, sizeof(squares));
    // Written so that a pivot that is not a number is singular too.
    if (!(s.Terms[j][j] > squares[j])) return false;
    pivot = std::sqrt(s.Terms[j][j] - squares[j]);
  }
  Lanes divisor;
  Splat<Fused>(divisor, pivot);
#pragma GCC unroll 8
  for (int v = 0; v < kPivotBlock / Width; ++v) {
    Lanes terms;
    std::memcpy(&terms, s.Terms[j] + v * Width, sizeof(Lanes));
    terms = (terms - sums[v]) / divisor;
    std::memcpy(s.Terms[j] + v * Width, &terms, sizeof(Lanes));
  }
  if (factor == nullptr) {  // the pivots before j store nothing in its column
    std::fill_n(s.Terms[j], j, 0.0);
    s.Terms[j][j] = pivot;
  }
  return true;
}

// Finishes the rows' terms in the block's first `pivots` columns one column after another: each
// lane's sum is its left sum plus its terms times the pivot's, column by column, the same chain in
// every lane whatever the lanes' width. `factor` holds the block's factorised pivots (lane j of
// column c: pivot j's term in pivot c's column, the pivot itself at lane j of column j). Without
// it the rows are the block's pivots themselves, factorised here, Terms[j][j] holding the diagonal;
// returns the first pivot that is not above its sum of squares, -1 when none. Together columns
// are summed side by side over the columns before them, so that their chains of additions
// overlap; each then adds the group's columns before it in order.
template <int Width, bool Fused, int Together>
[[gnu::always_inline]] inline int SolveBlockColumnsIn(BlockColumns& s, int pivots, const double* factor) {
  using Lanes = typename LanesOf<Width>::Type;
  constexpr int kVectors = kPivotBlock / Width;
  const double* own = factor != nullptr ? factor : &s.Terms[0][0];
  int first = 0;
  for (; first + Together <= pivots; first += Together) {
    Lanes sums[Together][kVectors];
#pragma GCC unroll 8
    for (int g = 0; g < Together; ++g) StartColumn<Width>(sums[g], s, first + g);
    for (int c = 0; c < first; ++c)
#pragma GCC unroll 8
      for (int g = 0; g < Together; ++g) AddColumn<Width, Fused>(sums[g], s, own, c, first + g);
#pragma GCC unroll 8
    for (int g = 0; g < Together; ++g) {
#pragma GCC unroll 8
      for (int c = 0; c < g; ++c) AddColumn<Width, Fused>(sums[g], s, own, first + c, first + g);
      if (!FinishColumn<Width, Fused>(sums[g], s, factor, first + g)) return first + g;
    }
  }
  for (int j = first; j < pivots; ++j) {
    Lanes sums[kVectors];
    StartColumn<Width>(sums, s, j);
    for (int c = 0; c < j; ++c) AddColumn<Width, Fused>(sums, s, own, c, j);
    if (!FinishColumn<Width, Fused>(sums, s, factor, j)) return j;
  }
  return -1;
}

// One kernel per instruction set, with as many rows together as its vector registers hold. The
// two with fused multiply-adds give the same bits; the plain one rounds each product too. With
// AVX-512 a vector's lanes left over stay whole: eight rows would take seven blends per column.
[[gnu::target("avx512f,fma")]] void AddPanelProductsAvx512(PanelRow* rows, int count, int end, const double* panel,
                                                           int panelStart, const PanelLanes& lanes) {
  AddPanelProductsIn<8, 8, true, false>(rows, count, end, panel, panelStart, lanes);
}
[[gnu::target("avx2,fma")]] void AddPanelProductsAvx2(PanelRow* rows, int count, int end, const double* panel,
                                                      int panelStart, const PanelLanes& lanes) {
  AddPanelProductsIn<4, 3, true, true>(rows, count, end, panel, panelStart, lanes);
}
void AddPanelProductsBaseline(PanelRow* rows, int count, int end, const double* panel, int panelStart,
                              const PanelLanes& lanes) {
  AddPanelProductsIn<2, 2, false, true>(rows, count, end, panel, panelStart, lanes);
}
[[gnu::target("avx512f,fma")]] int SolveBlockColumnsAvx512(BlockColumns& s, int pivots, const double* factor) {
  return SolveBlockColumnsIn<8, true, 4>(s, pivots, factor);
}
[[gnu::target("avx2,fma")]] int SolveBlockColumnsAvx2(BlockColumns& s, int pivots, const double* factor) {
  return SolveBlockColumnsIn<4, true, 2>(s, pivots, factor);
}
int SolveBlockColumnsBaseline(BlockColumns& s, int pivots, const double* factor) {
  return SolveBlockColumnsIn<2, false, 1>(s, pivots, factor);
}

struct PanelKernel {
  void (*AddProducts)(PanelRow* rows, int count, int end, const double* panel, int panelStart, const PanelLanes& lanes);
  int Width;     // of a vector
  bool RowLanes;  // lanes left over from whole vectors take rows
  int (*SolveBlockColumns)(BlockColumns& s, int pivots, const double* factor);
};

PanelKernel KernelOf(CholeskyKernel kernel) {
  switch (kernel) {
    case CholeskyKernel::Avx512: return {AddPanelProductsAvx512, 8, false, SolveBlockColumnsAvx512};
    case CholeskyKernel::Avx2: return {AddPanelProductsAvx2, 4, true, SolveBlockColumnsAvx2};
    case CholeskyKernel::Baseline: break;
  }
  return {AddPanelProductsBaseline, 2, true, SolveBlockColumnsBaseline};
}

CholeskyKernel WidestKernel() {
  for (CholeskyKernel kernel : {CholeskyKernel::Avx512, CholeskyKernel::Avx2})
    if (CholeskyKernelRuns(kernel)) return kernel;
  return CholeskyKernel::Baseline;
}

// The kernel chosen by UseCholeskyKernel; -1 until one is.
std::atomic<int> chosenKernel{-1};

// Sums of a[c] b[c] in eight lanes, lane j taking the terms c = j modulo 8 of whole groups of
// eight in order, so that the additions overlap, and a sum formed in pieces of whole groups has
// the bits of one formed at once.
template <class T>
struct DotLanes {
  T Lane[8] = {};

  // Adds the terms of `groups` groups of eight.
  void Add(const T* a, const T* b, int groups) {
    T lane[8];
    std::copy_n(Lane, 8, lane);
    for (int g = 0; g < groups; ++g, a += 8, b += 8)
      for (int j = 0; j < 8; ++j) lane[j] += a[j] * b[j];
    std::copy_n(lane, 8, Lane);
  }
  // The sum, the last `count` terms (fewer than eight) added to the first lane.
  T Total(const T* a, const T* b, int count) const {
    T first = Lane[0];
    for (int c = 0; c < count; ++c) first += a[c] * b[c];
    return ((first + Lane[1]) + (Lane[2] + Lane[3])) + ((Lane[4] + Lane[5]) + (Lane[6] + Lane[7]));
  }
};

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

 private:
  T* values_;
  const std::uint64_t* start_;
  std::vector<int> first_;
};

// The substitutions take the equations in blocks of this many. Within a block they go equation
// by equation on the calling thread, which sends the texts; the block's products with the values
// finished before it, most of the work in a wide profile, are shared out beside.
constexpr int kSubstitutionBlock = 256;
// Multiply-adds that a thread more takes on in those products, at least: fewer do not pay for
// handing them over.
constexpr double kSubstitutionProductsPerThread = 5e4;
// Times a thread that finds no part open looks again before it sleeps until one opens: a few
// microseconds, as on a busy machine a thread that spins longer takes its processor from the
// calling thread, which every block waits for.
constexpr int kSubstitutionSpins = 200;

// The blocks of a substitution in turn, each as a step of the calling thread and a step shared
// out in parts: forward the shared step of a block comes first, back the calling thread's. The
// threads stay in one job of the pool from the first block to the last, so that a block waits
// only for the threads that took its parts, not for every thread to join and leave a job of its
// own.
class SubstitutionSteps {
 public:
  // products[b]: the multiply-adds of block b's shared step.
  explicit SubstitutionSteps(const std::vector<double>& products)
      : parts_(products.size()), taken_(products.size()), done_(products.size()) {
    for (std::size_t b = 0; b < products.size(); ++b) {
      parts_[b] = std::clamp(static_cast<int>(products[b] / kSubstitutionProductsPerThread), 1,
                             WorkerPool::Shared().Threads());
      threads_ = std::max(threads_, parts_[b]);
    }
  }

  void Run(bool sharedFirst, const std::function<void(int block)>& own,
           const std::function<void(int block, int part, int parts)>& shared) {
    const int blocks = static_cast<int>(parts_.size());
    const auto steps = [&](const std::function<void(int)>& share) {
      for (int b = 0; b < blocks; ++b) {
        if (!sharedFirst) own(b);
        share(b);
        if (sharedFirst) own(b);
      }
    };
    if (threads_ == 1) {
      steps([&](int b) { shared(b, 0, 1); });
      return;
    }
    // In a pool of as many threads as the blocks keep busy, every thread but the calling one stays
    // in its part to the end, so that the calling thread is sure to get one; it drives the steps
    // in the first it gets (all of them, when the job runs on it alone).
    std::unique_ptr<WorkerPool> ownPool;
    if (threads_ < WorkerPool::Shared().Threads()) ownPool = std::make_unique<WorkerPool>(threads_);
    WorkerPool& pool = ownPool ? *ownPool : WorkerPool::Shared();
    const std::thread::id caller = std::this_thread::get_id();
    bool driven = false;
    pool.Run(pool.Threads(), [&](int) {
      if (std::this_thread::get_id() != caller) return Help(shared);
      if (driven) return;
      driven = true;
      try {
        steps([&](int b) { Share(b, shared); });
      } catch (...) {
        Open(blocks);
        throw;
      }
      Open(blocks);
    });
  }

 private:
  void Open(int block) {
    open_.store(block, std::memory_order_release);
    open_.notify_all();
  }

  // Opens block b's shared step, takes its parts beside the other threads and returns once every
  // part is done.
  void Share(int b, const std::function<void(int, int, int)>& shared) {
    Open(b);
    TakeParts(b, shared);
    while (done_[b].load(std::memory_order_acquire) < parts_[b]) __builtin_ia32_pause();
  }

  void TakeParts(int b, const std::function<void(int, int, int)>& shared) {
    for (int part; (part = taken_[b].fetch_add(1, std::memory_order_acq_rel)) < parts_[b];) {
      shared(b, part, parts_[b]);
      done_[b].fetch_add(1, std::memory_order_release);
    }
  }

  // Takes parts of each shared step as it opens, until the steps end.
  void Help(const std::function<void(int, int, int)>& shared) {
    const int blocks = static_cast<int>(parts_.size());
    for (int seen = -1;;) {
      const int b = open_.load(std::memory_order_acquire);
      if (b == blocks) return;
      if (b != seen) {
        TakeParts(b, shared);
        seen = b;
        continue;
      }
      for (int spin = 0; spin < kSubstitutionSpins && open_.load(std::memory_order_relaxed) == b; ++spin)
        __builtin_ia32_pause();
      open_.wait(b, std::memory_order_acquire);
    }
  }

  std::vector<int> parts_;  // per block
  std::vector<std::atomic<int>> taken_, done_;  // per block: its parts taken and done
  int threads_ = 1;  // the most parts of any block
  alignas(64) std::atomic<int> open_{-1};  // the block whose shared step is open; the block count at the end
};

// u_k = (b_k - the sum of L(k, l) u_l over l < k) / L(k, k) for every free k in turn; each row's
// sum runs over its whole span (its prescribed columns hold zeros), in the lanes of DotLanes. The
// lanes' whole groups left of a block are formed for all its rows side by side first, so that a
// row's sum has the same bits whatever the thread count.
template <class T>
void ForwardEliminate(const ProfileView<T>& p, const std::vector<char>& prescribed, const std::vector<T>& loads,
                      std::vector<T>& unknowns, int n, const CholeskyProgress& progress) {
  const int blocks = (n + kSubstitutionBlock - 1) / kSubstitutionBlock;
  const auto rows = [&](int b) { return std::pair(b * kSubstitutionBlock, std::min(n, (b + 1) * kSubstitutionBlock)); };
  // Whole groups of row k left of block b.
  const auto groupsLeft = [&](int k, int b) { return std::max(0, rows(b).first - p.First(k)) / 8; };
  std::vector<double> products(static_cast<std::size_t>(blocks), 0.0);
  for (int b = 0; b < blocks; ++b)
    for (int k = rows(b).first; k < rows(b).second; ++k)
      if (prescribed[k] == 0) products[b] += 8.0 * groupsLeft(k, b);
  std::vector<DotLanes<T>> lanes(kSubstitutionBlock);
  SubstitutionSteps(products).Run(
      true,
      [&](int b) {
        const auto [begin, end] = rows(b);
        for (int k = begin; k < end; ++k) {
          if (prescribed[k] == 0) {
            const int from = p.First(k) + 8 * groupsLeft(k, b), count = std::max(0, k - from);
            const T* row = count > 0 ? &p.Term(k, from) : nullptr;
            const T* values = unknowns.data() + from;
            DotLanes<T>& sum = lanes[k - begin];
            sum.Add(row, values, count / 8);
            const int tail = count / 8 * 8;
            unknowns[k] = (loads[k] - sum.Total(row + tail, values + tail, count - tail)) / p.Diagonal(k);
          }
          progress.Equation(kForward, k + 1);
        }
      },
      [&](int b, int part, int parts) {
        const auto [begin, end] = rows(b);
        for (int k = begin + (end - begin) * part / parts; k < begin + (end - begin) * (part + 1) / parts; ++k) {
          lanes[k - begin] = {};
          if (prescribed[k] == 0 && groupsLeft(k, b) > 0)
            lanes[k - begin].Add(&p.Term(k, p.First(k)), &unknowns[p.First(k)], groupsLeft(k, b));
        }
      });
}

// u_r = (u_r - the sum of L(k, r) u_k over k > r) / L(r, r) for every free r from the last: each
// finished value is taken out of the equations its row reaches, so that the factor is read along
// its stored rows, and every value then takes its terms in descending row order. A block's
// values are finished one after another, and taken out of the equations before the block by
// columns shared out beside, which keeps that order whatever the thread count. The prescribed
// values are put back afterwards, as a zero term still turns an infinite value into one that is
// not a number.
template <class T>
void BackSubstitute(const ProfileView<T>& p, const std::vector<char>& prescribed, std::vector<T>& unknowns, int n,
                    const CholeskyProgress& progress) {
  const std::vector<T> given(unknowns.begin(), unknowns.begin() + n);
  const int blocks = (n + kSubstitutionBlock - 1) / kSubstitutionBlock;
  // Block b, from the last rows up.
  const auto rows = [&](int b) { return std::pair(std::max(0, n - (b + 1) * kSubstitutionBlock), n - b * kSubstitutionBlock); };
  std::vector<double> products(static_cast<std::size_t>(blocks), 0.0);
  std::vector<int> reach(static_cast<std::size_t>(blocks));  // the first column a block's free rows store
  for (int b = 0; b < blocks; ++b) {
    const auto [begin, end] = rows(b);
    reach[b] = begin;
    for (int r = begin; r < end; ++r)
      if (prescribed[r] == 0) {
        reach[b] = std::min(reach[b], p.First(r));
        products[b] += std::max(0, begin - p.First(r));
      }
  }
  // Takes row r's value out of the equations from..to - 1 it reaches.
  const auto takeOut = [&](int r, int from, int to) {
    const T value = unknowns[r];
    from = std::max(from, p.First(r));
    if (from >= to) return;
    const T* row = &p.Term(r, from);
    for (int c = from; c < to; ++c) unknowns[c] -= row[c - from] * value;
  };
  SubstitutionSteps(products).Run(
      false,
      [&](int b) {
        const auto [begin, end] = rows(b);
        for (int r = end - 1; r >= begin; --r) {
          if (prescribed[r] == 0) {
            unknowns[r] /= p.Diagonal(r);
            takeOut(r, begin, r);
          }
          progress.Equation(kBackward, r + 1);
        }
      },
      [&](int b, int part, int parts) {
        const auto [begin, end] = rows(b);
        const int from = reach[b] + (begin - reach[b]) * part / parts;
        const int to = reach[b] + (begin - reach[b]) * (part + 1) / parts;
        for (int r = end - 1; r >= begin; --r)
          if (prescribed[r] == 0) takeOut(r, from, to);
      });
  for (int i = 0; i < n; ++i)
    if (prescribed[i] != 0) unknowns[i] = given[i];
}

// The factorisation of the free part, one block of kPivotBlock pivots after another. Block b's
// pivots are the free ones among the rows of chunk b, rows b kPivotBlock up to (b + 1) kPivotBlock.
// Factorising block b packs its pivots' terms left of it into a panel, column by column, and
// finishes its own rows pivot by pivot; updating chunk c with block b gives the rows of c that b
// reaches their terms in b's columns. A chunk takes the updates in block order, and block b is
// factorised once chunk b has had all of them. Any thread takes any step whose turn has come, so
// that no thread waits for all the others between blocks, and still every term is computed once,
// by one thread, in the same order whatever the thread count.
template <class T>
class BlockedFactorisation {
 public:
  BlockedFactorisation(const ProfileView<T>& p, const std::vector<char>& prescribed, const std::vector<int>& last,
                       PanelKernel kernel)
      : p_(p), prescribed_(prescribed), kernel_(kernel) {
    const int n = static_cast<int>(last.size());
    blocks_.resize(static_cast<std::size_t>((n + kPivotBlock - 1) / kPivotBlock));
    for (int b = 0; b < BlockCount(); ++b) {
      Block& block = blocks_[b];
      block.Begin = b * kPivotBlock;
      block.End = std::min(n, block.Begin + kPivotBlock);
      block.Reach = block.End - 1;
      int from = block.End;
      for (int l = block.Begin; l < block.End; ++l) {
        if (prescribed[l] != 0) continue;
        block.Pivots[block.Count++] = l;
        block.Reach = std::max(block.Reach, last[l]);
        from = std::min(from, p.First(l));
      }
      block.PanelStart = std::min(from, block.Begin);
      ChooseLanes(block);
      block.Work = static_cast<double>(block.Count) * static_cast<double>(block.End - from + 1) *
                   static_cast<double>(block.Reach - block.End + 1);
      block.FarthestChunk = std::max(LastChunk(b), b > 0 ? blocks_[b - 1].FarthestChunk : 0);
      longestReach_ = std::max(longestReach_, LastChunk(b) - b);
    }
  }

  int BlockCount() const { return static_cast<int>(blocks_.size()); }
  // After Run: the sum of the free equations' diagonal terms in equation order, and their
  // smallest pivot, from values the factorisation keeps at hand (each block's factor holds its
  // pivots).
  double Trace() const {
    double trace = 0;
    for (int b = 0; b < BlockCount(); ++b)
      for (int j = 0; j < blocks_[b].Count; ++j) trace += diagonals_[static_cast<std::size_t>(b) * kPivotBlock + j];
    return trace;
  }
  double SmallestPivot() const {
    double smallest = kSmallestPivotStart;
    for (int b = 0; b < BlockCount(); ++b)
      for (int j = 0; j < blocks_[b].Count; ++j)
        smallest = std::min(smallest, diagonalSums_[(static_cast<std::size_t>(b) * kPivotBlock + j) * kPivotBlock + j]);
    return smallest;
  }
  // Multiplications that block b gives the rows below it, about.
  double BlockWork(int b) const { return blocks_[b].Work; }
  int BlockBegin(int b) const { return blocks_[b].Begin; }
  int BlockEnd(int b) const { return blocks_[b].End; }

  // Factorises every block on `threads` threads of the pool, the calling thread among them, and
  // calls factorised(b) on the calling thread for every block b in order once it is done (an
  // exception it throws stops the others and passes out). Returns the first pivot that is not
  // above its sum of squares, -1 when none.
  int Run(WorkerPool& pool, int threads, const std::function<void(int block)>& factorised) {
    // A block's panel is kept until every chunk it reaches has had its update, in one of a few
    // slots: the factorisation stays this many blocks ahead of the slowest update at most. With
    // fewer slots than the blocks a panel reaches, a block waits for updates of chunks past it,
    // which then take their updates piecemeal, ahead of their turn.
    panels_.resize(static_cast<std::size_t>(std::max(4 * threads, longestReach_ + 1 + threads)));
    chunks_ = std::vector<ChunkState>(blocks_.size());
    openChunk_.store(-1, std::memory_order_relaxed);
    for (int b = 0; b < BlockCount(); ++b) chunks_[b].PendingUpdates.store(LastChunk(b) - b);
    // A chunk's updates start at the first block that reaches it: the blocks before reach no row
    // of it, and passing each of them for every chunk would cost blocks squared.
    for (int c = 0, b = 0; c < BlockCount(); ++c) {
      while (b < c && blocks_[b].FarthestChunk < c) ++b;
      chunks_[c].Progress.store(b, std::memory_order_relaxed);
    }
    diagonalSums_.assign(blocks_.size() * kPivotBlock * kPivotBlock, 0.0);
    diagonals_.assign(blocks_.size() * kPivotBlock, 0.0);
    diagonalEnd_.resize(blocks_.size());
    packedEnd_.resize(blocks_.size());
    for (int b = 0; b < BlockCount(); ++b) diagonalEnd_[b] = packedEnd_[b] = blocks_[b].PanelStart;
    threads_ = threads;
    chainParts_ = threads > 1 ? kChainUpdateParts : 1;
    const std::thread::id caller = std::this_thread::get_id();
    int reported = 0;
    const auto report = [&] {
      for (const int done = factorised_.load(std::memory_order_acquire); reported < done; ++reported)
        factorised(reported);
    };
    pool.Run(threads, [&](int) {
      try {
        Work(std::this_thread::get_id() == caller ? report : std::function<void()>());
      } catch (...) {
        Halt();
        throw;
      }
    });
    // Only when the other threads held every part: the texts come after the blocks.
    report();
    return failedPivot_;
  }

 private:
  struct Block {
    int Begin = 0, End = 0;  // rows of the chunk
    int Pivots[kPivotBlock] = {};
    int Count = 0;
    int Reach = 0;       // the last row any pivot reaches
    int PanelStart = 0;  // the first column any pivot stores, at most Begin
    double Work = 0;
    int FarthestChunk = 0;  // the last chunk that this block or any before it updates
    int Lane[kPivotBlock] = {};  // per pivot: its lane in the panel and in the rows' sums
    PanelLanes Lanes;
  };

  // Lanes carried in vectors, as the kernel forms them.
  int LanesCarried(int pivots) const {
    return kernel_.RowLanes ? pivots : (pivots + kernel_.Width - 1) / kernel_.Width * kernel_.Width;
  }

  // Lays the block's pivots into lanes in the order of their first columns and cuts the panel
  // where the lanes before the cut save most.
  void ChooseLanes(Block& block) const {
    int order[kPivotBlock];
    for (int j = 0; j < block.Count; ++j) order[j] = j;
    const auto first = [&](int j) { return p_.First(block.Pivots[j]); };
    std::stable_sort(order, order + block.Count, [&](int a, int c) { return first(a) < first(c); });
    for (int lane = 0; lane < block.Count; ++lane) block.Lane[order[lane]] = lane;
    const int all = LanesCarried(block.Count);
    block.Lanes = {block.PanelStart, all, all};
    double least = static_cast<double>(block.Begin - block.PanelStart) * all;
    for (int m = 1; m < block.Count; ++m) {
      const int cut = first(order[m]), inside = std::min(cut, block.Begin);
      const double cost = static_cast<double>(inside - block.PanelStart) * LanesCarried(m) +
                          static_cast<double>(block.Begin - inside) * all;
      if (cost < least) {
        least = cost;
        block.Lanes = {cut, LanesCarried(m), all};
      }
    }
  }

  // The last chunk that block b gives an update to; b itself when none.
  int LastChunk(int b) const { return blocks_[b].Count == 0 ? b : blocks_[b].Reach / kPivotBlock; }

  void Halt() {
    stopping_.store(true);
    events_.fetch_add(1, std::memory_order_release);
    events_.notify_all();
  }

  // Takes steps until every block is factorised or the work stops; `report`, on the calling
  // thread, sends the texts of the blocks done.
  void Work(const std::function<void()>& report) {
    for (;;) {
      FormOpenParts();
      if (report) report();
      const unsigned long seen = events_.load(std::memory_order_acquire);
      const int done = factorised_.load(std::memory_order_acquire);
      if (stopping_.load() || done == BlockCount()) return;
      if (!TakeStep(done)) events_.wait(seen, std::memory_order_acquire);
    }
  }

  // Takes a chunk whose turn has come, nearest the next block first, as that leads to every later
  // step: gives it the updates of the blocks factorised so far, then, when it is the next block's
  // chunk, factorises that block. A chunk far behind takes its updates together with the chunks
  // after it that are as far behind, block after block: each panel then serves them all while in
  // cache, as a wide profile's panels, taken chunk by chunk, came from memory for every chunk.
  // False when no chunk had a step to take.
  bool TakeStep(int done) {
    const int farthest = done > 0 ? blocks_[done - 1].FarthestChunk : 0;
    for (int c = done; c <= farthest || c == done; ++c) {
      ChunkState& chunk = chunks_[c];
      const bool updates = chunk.Progress.load(std::memory_order_relaxed) < std::min(c, done);
      if (!updates && !(c == done && Factorisable(c))) continue;
      if (!Claim(c)) continue;
      int held[kChunksTogether] = {c};
      int count = 1;
      // Blocks a chunk still has to take.
      const auto behind = [&](int k) { return std::min(k, done) - chunks_[k].Progress.load(std::memory_order_relaxed); };
      // On one thread: on several, the threads share the panels in the last cache as they take
      // chunks side by side, and a chunk held in a group would wait there for its factorisation.
      if (threads_ == 1 && behind(c) > kChunksTogether)
        for (int next = c + 1; next <= farthest && count < kChunksTogether; ++next)
          if (behind(next) > kChunksTogether && Claim(next)) held[count++] = next;
      TakeUpdates(held, count);
      for (int h = 0; h < count; ++h)
        AddDiagonalSums(held[h], std::min(held[h], chunks_[held[h]].Progress.load()) * kPivotBlock);
      if (c == factorised_.load(std::memory_order_acquire) && Factorisable(c)) {
        const int failed = Factorise(c);
        if (failed >= 0) {
          failedPivot_ = failed;
          Halt();
        } else {
          factorised_.store(c + 1, std::memory_order_release);
          events_.fetch_add(1, std::memory_order_release);
          events_.notify_all();
        }
      }
      for (int h = 0; h < count; ++h) chunks_[held[h]].Busy.store(false, std::memory_order_release);
      return true;
    }
    return false;
  }

  // Whether this thread now holds chunk c. Looked at before it is claimed, so that the threads
  // passing a held chunk only read its line.
  bool Claim(int c) {
    ChunkState& chunk = chunks_[c];
    return !chunk.Busy.load(std::memory_order_relaxed) && !chunk.Busy.exchange(true, std::memory_order_acquire);
  }

  // Gives the `count` chunks held, in ascending order, the updates of the blocks factorised so far
  // in block order, each block to every chunk that takes it before the next block.
  void TakeUpdates(const int* held, int count) {
    const auto pending = [&](int c) {
      return chunks_[c].Progress.load(std::memory_order_relaxed) < std::min(c, factorised_.load(std::memory_order_acquire));
    };
    int b = chunks_[held[0]].Progress.load();
    for (int h = 1; h < count; ++h) b = std::min(b, chunks_[held[h]].Progress.load());
    for (bool any = true; any; ++b) {
      any = false;
      for (int h = 0; h < count; ++h) {
        const int c = held[h];
        if (!pending(c)) continue;
        any = true;
        if (chunks_[c].Progress.load(std::memory_order_relaxed) != b) continue;
        if (c <= LastChunk(b)) {
          if (c == b + 1)
            UpdateInParts(c);
          else
            Update(b, c, 0, 1);
          chunks_[b].PendingUpdates.fetch_sub(1, std::memory_order_release);
          // The next block's chunk goes on to its factorisation first.
          if (c != factorised_.load(std::memory_order_relaxed)) FormOpenParts();
        }
        chunks_[c].Progress.store(b + 1, std::memory_order_release);
      }
    }
  }

  // Chunk b has had every update before it and block b's panel slot is free.
  bool Factorisable(int b) const { return chunks_[b].Progress.load(std::memory_order_acquire) == b && SlotFree(b); }

  // The block that shared block b's slot last is factorised and every chunk it reaches has had its
  // update, so that b's panel can be packed there.
  bool SlotFree(int b) const {
    const int before = b - static_cast<int>(panels_.size());
    return before < 0 || (factorised_.load(std::memory_order_acquire) > before &&
                          chunks_[before].PendingUpdates.load(std::memory_order_acquire) == 0);
  }

  // Block b's panel, in the slot it shares with every slots-th block: each column on a cache line
  // of its own, so that no vector of it straddles two.
  static constexpr std::size_t kLineDoubles = 64 / sizeof(double);
  // Left unset when made, as packing writes every term a panel has.
  struct PanelSlot {
    std::unique_ptr<double[]> Values;
    std::size_t Size = 0;
  };
  PanelSlot& SlotOf(int b) { return panels_[static_cast<std::size_t>(b) % panels_.size()]; }
  double* Panel(int b) {
    double* values = SlotOf(b).Values.get();
    const auto misalignment = reinterpret_cast<std::uintptr_t>(values) / sizeof(double) % kLineDoubles;
    return values + (kLineDoubles - misalignment) % kLineDoubles;
  }

  // The terms of rows k[0 .. rowCount) in block b's columns, from their sums left of the block.
  void Finish(const int* k, const PanelRow* rows, int rowCount, int b) {
    const Block& block = blocks_[b];
    BlockColumns s;
    for (int r = 0; r < kPivotBlock; ++r) {
      const int first = r < rowCount ? p_.First(k[r]) : block.End;
      const T* terms = first < block.End ? &p_.Term(k[r], first) : nullptr;
      for (int j = 0; j < kPivotBlock; ++j)
        s.Terms[j][r] = j < block.Count && block.Pivots[j] >= first ? terms[block.Pivots[j] - first] : 0.0;
      for (int j = 0; j < kPivotBlock; ++j) s.Left[j][r] = r < rowCount && j < block.Count ? rows[r].Sums[block.Lane[j]] : 0.0;
    }
    kernel_.SolveBlockColumns(s, block.Count, DiagonalSums(b, 0));
    for (int r = 0; r < rowCount; ++r) {
      const int first = p_.First(k[r]);
      T* terms = &p_.Term(k[r], first);
      for (int j = 0; j < block.Count; ++j)
        if (block.Pivots[j] >= first) terms[block.Pivots[j] - first] = s.Terms[j][r];
    }
  }

  // Packs block b's panel and factorises its pivots' rows inside the block; their terms there then
  // stand in place of the block's sums, as every update of the block reads them. Returns the first
  // pivot that is not above its sum of squares, -1 when none.
  int Factorise(int b) {
    const Block& block = blocks_[b];
    // The pivots' sums left of the block, with the last columns of the panel.
    AddDiagonalSums(b, block.Begin);
    PackPanel(b, block.Begin);
    BlockColumns s;
    for (int j = 0; j < kPivotBlock; ++j)
      for (int i = 0; i < kPivotBlock; ++i) {
        const bool stored = j < block.Count && i < block.Count && i >= j && p_.First(block.Pivots[i]) <= block.Pivots[j];
        s.Terms[j][i] = stored ? p_.Term(block.Pivots[i], block.Pivots[j]) : 0.0;
        s.Left[j][i] = j < block.Count && i < block.Count ? DiagonalSums(b, i)[block.Lane[j]] : 0.0;
      }
    for (int j = 0; j < block.Count; ++j) diagonals_[static_cast<std::size_t>(b) * kPivotBlock + j] = s.Terms[j][j];
    const int failed = kernel_.SolveBlockColumns(s, block.Count, nullptr);
    // The columns finished before a failed pivot go to the profile too: with them it holds the
    // factor up to that pivot's diagonal, from which its free mode is found.
    const int finished = failed >= 0 ? failed : block.Count;
    for (int j = 0; j < finished; ++j)
      for (int i = j; i < block.Count; ++i)
        if (p_.First(block.Pivots[i]) <= block.Pivots[j]) p_.Term(block.Pivots[i], block.Pivots[j]) = s.Terms[j][i];
    if (failed >= 0) return block.Pivots[failed];
    std::copy_n(&s.Terms[0][0], kPivotBlock * kPivotBlock, DiagonalSums(b, 0));
    return -1;
  }

  // The block's pivots' terms in the columns from `from` up to `to`, column by column, zeros where
  // a pivot stores none.
  void Pack(const Block& block, int from, int to, double* panel) const {
    std::fill_n(panel, static_cast<std::size_t>(to - from) * kPivotBlock, 0.0);
    for (int j = 0; j < block.Count; ++j)
      for (int c = std::max(p_.First(block.Pivots[j]), from); c < to; ++c)
        panel[static_cast<std::size_t>(c - from) * kPivotBlock + block.Lane[j]] = p_.Term(block.Pivots[j], c);
  }

  // Packs block b's panel up to column `to` once its slot is free; returns whether the slot holds
  // it. The slot is made to hold the whole panel before any of it is packed, as it then holds
  // nothing of the block yet.
  bool PackPanel(int b, int to) {
    if (!SlotFree(b)) return false;
    const Block& block = blocks_[b];
    const std::size_t size = static_cast<std::size_t>(block.Begin - block.PanelStart) * kPivotBlock;
    PanelSlot& slot = SlotOf(b);
    if (slot.Size < size + kLineDoubles) {
      slot.Size = size + kLineDoubles;
      slot.Values.reset(new double[slot.Size]);
    }
    if (packedEnd_[b] < to) {
      Pack(block, packedEnd_[b], to, Panel(b) + static_cast<std::size_t>(packedEnd_[b] - block.PanelStart) * kPivotBlock);
      packedEnd_[b] = to;
    }
    return true;
  }

  // Block b's pivot j's sums against the block's pivots, in the panel's lanes.
  double* DiagonalSums(int b, int j) {
    return diagonalSums_.data() + (static_cast<std::size_t>(b) * kPivotBlock + j) * kPivotBlock;
  }

  // Adds to the sums of block b's pivots against each other their terms in the columns from those
  // already summed up to `to`, and packs those columns into the block's panel once its slot is
  // free. Taken as the updates finish the columns, they leave the block's factorisation, which
  // every later step waits for, only the last columns; the sums get the same terms in the same
  // order.
  void AddDiagonalSums(int b, int to) {
    const Block& block = blocks_[b];
    const int from = diagonalEnd_[b];
    if (to <= from) return;
    std::vector<double> own;
    const double* panel = nullptr;
    if (PackPanel(b, to)) {
      panel = Panel(b) + static_cast<std::size_t>(from - block.PanelStart) * kPivotBlock;
    } else {
      own.resize(static_cast<std::size_t>(to - from) * kPivotBlock);
      Pack(block, from, to, own.data());
      panel = own.data();
    }
    PanelRow rows[kPivotBlock];
    int pivots[kPivotBlock];
    int count = 0;
    for (int j = 0; j < block.Count; ++j) {
      const int l = block.Pivots[j];
      if (p_.First(l) >= to) continue;
      PanelRow& row = rows[count];
      row.Begin = std::max(p_.First(l), from);
      row.Values = &p_.Term(l, row.Begin);
      std::copy_n(DiagonalSums(b, j), kPivotBlock, row.Sums);
      pivots[count++] = j;
    }
    kernel_.AddProducts(rows, count, to, panel, from, block.Lanes);
    for (int r = 0; r < count; ++r) std::copy_n(rows[r].Sums, kPivotBlock, DiagonalSums(b, pivots[r]));
    diagonalEnd_[b] = to;
  }

  // Gives the rows of chunk c that block b reaches, in part `part` of `parts` of them, their terms
  // in b's columns: the sums left of the block for those that store columns there, then all of
  // them pivot after pivot.
  void Update(int b, int c, int part, int parts) {
    const Block& block = blocks_[b];
    PanelRow rows[kPivotBlock];
    int indices[kPivotBlock];
    int summed = 0, count = 0;
    const int first = std::max(block.End, blocks_[c].Begin), reached = std::min(block.Reach + 1, blocks_[c].End) - first;
    const int begin = first + reached * part / parts, end = first + reached * (part + 1) / parts;
    for (int left : {1, 0})
      for (int k = begin; k < end; ++k) {
        if (prescribed_[k] != 0 || p_.First(k) >= block.End || (p_.First(k) < block.Begin) != (left == 1)) continue;
        indices[count] = k;
        PanelRow& row = rows[count++];
        std::fill_n(row.Sums, kPivotBlock, 0.0);
        if (left == 1) {  // its sums over the columns left of the block
          row.Begin = std::max(p_.First(k), block.PanelStart);
          row.Values = &p_.Term(k, row.Begin);
          summed = count;
        }
        // The rows' terms in the block's columns are read first here: asked for now, they come
        // while the sums are formed.
        const T* inside = &p_.Term(k, std::max(p_.First(k), block.Begin));
        for (int line = 0; line <= kPivotBlock; line += 8) __builtin_prefetch(inside + line, 1);
      }
    kernel_.AddProducts(rows, summed, block.Begin, Panel(b), block.PanelStart, block.Lanes);
    Finish(indices, rows, count, b);
  }

  // Chunk c's update by the block before it, in chainParts_ parts (one on one thread): as many
  // formed here as no other thread took first. Returns once every part is done.
  void UpdateInParts(int c) {
    openChunk_.store(c, std::memory_order_release);
    FormParts(c);
    while (chunks_[c].PartsDone.load(std::memory_order_acquire) < chainParts_) __builtin_ia32_pause();
  }

  // Forms the parts still open of the update of the chunk opened last. Each chunk's update is
  // cut once, so a thread coming after its parts are taken finds none left.
  void FormOpenParts() {
    const int c = openChunk_.load(std::memory_order_acquire);
    if (c >= 0 && chunks_[c].PartsTaken.load(std::memory_order_relaxed) < chainParts_) FormParts(c);
  }

  // Forms the parts of chunk c's update by the block before it that no thread has taken yet.
  void FormParts(int c) {
    ChunkState& chunk = chunks_[c];
    for (int part; (part = chunk.PartsTaken.fetch_add(1, std::memory_order_acq_rel)) < chainParts_;) {
      Update(c - 1, c, part, chainParts_);
      chunk.PartsDone.fetch_add(1, std::memory_order_release);
    }
  }

  const ProfileView<T>& p_;
  const std::vector<char>& prescribed_;
  PanelKernel kernel_;
  std::vector<Block> blocks_;
  std::vector<PanelSlot> panels_;
  int longestReach_ = 0;  // the most chunks past its own that a block updates
  // Per chunk, on a cache line of its own, as every thread looking for a step reads them all.
  struct alignas(64) ChunkState {
    std::atomic<int> Progress{0};        // the blocks whose updates the chunk has had
    std::atomic<bool> Busy{false};       // a thread is taking a step on the chunk
    std::atomic<int> PendingUpdates{0};  // chunks still to update with the block of this index
    // Of its update by the block before it, when cut in parts: those taken and those done.
    std::atomic<int> PartsTaken{0};
    std::atomic<int> PartsDone{0};
  };
  std::vector<ChunkState> chunks_;
  int threads_ = 1;     // of the factorisation
  int chainParts_ = 1;  // the parts of a chunk's update by the block before it
  // The chunk whose update by the block before it was opened in parts last (-1: none yet); read
  // by every thread between its updates.
  alignas(64) std::atomic<int> openChunk_{-1};
  // Per block, changed by the thread that holds its chunk: its pivots' sums against each other
  // (kPivotBlock by kPivotBlock, each pivot's in the panel's lanes) and the column up to which they
  // are taken; once the block is factorised, its pivots' terms in its own columns, as BlockColumns
  // lays them out.
  std::vector<double> diagonalSums_;
  std::vector<int> diagonalEnd_;
  std::vector<int> packedEnd_;  // per block: the column up to which its slot holds its panel
  std::vector<double> diagonals_;  // per pivot: its diagonal term before the factorisation
  std::atomic<int> factorised_{0};               // blocks factorised, in order
  std::atomic<unsigned long> events_{0};         // counts factorisations and stops, to wake on
  std::atomic<bool> stopping_{false};
  int failedPivot_ = -1;
};

}  // namespace

template <class T>
bool FactorizeCholeskyProfile(int progressId, int state, MatrixProfile<T>& profile,
                              std::vector<T>& loads, std::vector<T>& unknowns,
                              const std::vector<char>& prescribed, T conditionLimit,
                              bool factorize, bool solve, T& conditionEstimate,
                              ProgressCallback callback, int* failedPivot) {
  if (failedPivot != nullptr) *failedPivot = -1;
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
        if (failedPivot != nullptr) *failedPivot = j;
        return true;
      }
    }

    // The prescribed values leave their coupling terms on the loads of the free equations: those
    // of a free row's own terms first, then those stored in the later prescribed rows, in row
    // order. The free rows' prescribed columns then become zeros, so that no sum below has to ask
    // which columns are free; the prescribed rows themselves are never read again.
    const bool moving = HasNonzeroValue(unknowns);
    std::vector<int> fixed;  // found by search in each row, as they are few
    for (int m = 0; m < n; ++m)
      if (!isFree(m)) fixed.push_back(m);
    ParallelRanges(0, size, kRowsPerPiece, [&](std::size_t begin, std::size_t end) {
      for (auto l = static_cast<int>(begin); l < static_cast<int>(end); ++l) {
        if (!isFree(l)) continue;
        for (auto m = std::lower_bound(fixed.begin(), fixed.end(), p.First(l)); m != fixed.end() && *m < l; ++m) {
          if (moving) loads[l] -= p.Term(l, *m) * unknowns[*m];
          p.Term(l, *m) = 0;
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

    BlockedFactorisation<T> blocks(p, prescribed, last, KernelOf(CholeskyKernelInUse()));
    // As many threads as the blocks that hold most of the work keep busy (their mean weighted by
    // work), in a pool of that size, so that a narrow profile does not wait for threads it cannot use.
    double work = 0, squaredWork = 0;
    for (int b = 0; b < blocks.BlockCount(); ++b) {
      work += blocks.BlockWork(b);
      squaredWork += blocks.BlockWork(b) * blocks.BlockWork(b);
    }
    const int threads = std::clamp(static_cast<int>(work > 0 ? squaredWork / work / kProductsPerThread : 1), 1,
                                   WorkerPool::Shared().Threads());
    std::unique_ptr<WorkerPool> ownPool;
    if (threads > 1 && threads < WorkerPool::Shared().Threads()) ownPool = std::make_unique<WorkerPool>(threads);
    const int failed = blocks.Run(ownPool ? *ownPool : WorkerPool::Shared(), threads, [&](int b) {
      progress.Equations(kFactorizing, blocks.BlockBegin(b), blocks.BlockEnd(b));
    });
    if (failed >= 0) {
      conditionEstimate = 0;
      if (failedPivot != nullptr) *failedPivot = failed;
      progress.Equations(kFactorizing, failed / kPivotBlock * kPivotBlock, failed);
      progress.Failed();
      return true;
    }

    if (estimating) {
      const T smallest = blocks.SmallestPivot();
      conditionEstimate = blocks.Trace() / (smallest * smallest);
      if (conditionEstimate > conditionLimit) {
        if (conditionEstimate > conditionLimit * 1e6) conditionEstimate = 0;
        progress.Failed();
        return true;
      }
    }
  }

  if (solve) {
    ForwardEliminate(p, prescribed, loads, unknowns, n, progress);
    BackSubstitute(p, prescribed, unknowns, n, progress);
    for (int i = 0; i < n; ++i) {
      if (isFree(i) && !std::isfinite(unknowns[i])) {
        conditionEstimate = 0;
        return true;
      }
    }
  }
  return false;
}

const char* CholeskyKernelName(CholeskyKernel kernel) {
  switch (kernel) {
    case CholeskyKernel::Avx512: return "avx512";
    case CholeskyKernel::Avx2: return "avx2";
    case CholeskyKernel::Baseline: break;
  }
  return "baseline";
}

bool CholeskyKernelRuns(CholeskyKernel kernel) {
  __builtin_cpu_init();
  switch (kernel) {
    case CholeskyKernel::Avx512: return __builtin_cpu_supports("avx512f");
    case CholeskyKernel::Avx2: return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case CholeskyKernel::Baseline: break;
  }
  return true;
}

CholeskyKernel CholeskyKernelInUse() {
  const int chosen = chosenKernel.load();
  return chosen < 0 ? WidestKernel() : static_cast<CholeskyKernel>(chosen);
}

void UseCholeskyKernel(CholeskyKernel kernel) {
  if (!CholeskyKernelRuns(kernel))
    throw std::invalid_argument(std::string("UseCholeskyKernel: the processor cannot run ") + CholeskyKernelName(kernel));
  chosenKernel.store(static_cast<int>(kernel));
}

template <class T>
bool SolveDirectCholesky<T>::SolveState(int state, ProgressCallback callback, T conditionLimit) {
  this->LapTimer();
  T estimate = 0;
  const bool checked = static_cast<bool>(this->Model.Residual);
  // The loads as given, before the prescribed values' terms leave them.
  const std::vector<T> loads = checked ? this->Loads : std::vector<T>();
  // A solution checked against the model is judged by that check: its estimate is only shown.
  const T limit = checked && conditionLimit > 0 ? std::numeric_limits<T>::infinity() : conditionLimit;
  std::vector<T> diagonal(static_cast<std::size_t>(this->Profile.RowCount()), T(0));
  for (int i = 0; i < this->Profile.RowCount(); ++i)
    if (this->Profile.Length(i) > 0) diagonal[i] = this->Profile.Row(i).back();
  int failedPivot = -1;
  bool failed = FactorizeCholeskyProfile(this->Model.ProgressId, state, this->Profile, this->Loads, this->Unknowns,
                                         this->Prescribed, limit, true, true, estimate, callback, &failedPivot);
  this->Model.ConditionNumber = estimate;
  // The free mode where a pivot failed or kept next to nothing of its diagonal, and at the
  // weakest pivot of a solution the check cannot refine: the caller judges what it is.
  this->Model.FreeMode.clear();
  const ModeResidual<T> residual = ModeResidualOf(this->Model, state);
  if (failedPivot >= 0) {
    this->Model.FreeMode = LeadingFreeMode(this->Profile, this->Prescribed, failedPivot, residual);
  } else if (!failed) {
    const WeakPivot<T> weakest = WeakestPivot(this->Profile, diagonal, this->Prescribed);
    failed = this->CheckSolution(state, loads, callback);
    const bool unrefinable = failed && this->Model.Unrefinable;
    // A pivot that keeps more than the weak share is no mechanism's: its mode, which strains the
    // elements by far more than any round-off, needs no refinement.
    const bool weak = weakest.Share < static_cast<T>(kWeakPivotShare);
    if (weakest.Equation >= 0 && (unrefinable || weak))
      this->Model.FreeMode = LeadingFreeMode(this->Profile, this->Prescribed, weakest.Equation,
                                             weak ? residual : ModeResidual<T>());
  }
  this->LapTimer();
  return failed;
}

template <class T>
bool SolveDirectCholesky<T>::Correct(int state, std::vector<T>& r, std::vector<T>& d, ProgressCallback callback) {
  T noEstimate = 0;
  return FactorizeCholeskyProfile(this->Model.ProgressId, state, this->Profile, r, d, this->Prescribed, T(0), false,
                                  true, noEstimate, callback);
}

template bool FactorizeCholeskyProfile(int, int, MatrixProfile<double>&, std::vector<double>&,
                                       std::vector<double>&, const std::vector<char>&, double, bool,
                                       bool, double&, ProgressCallback, int*);
template class SolveDirectCholesky<double>;

}  // namespace talu
