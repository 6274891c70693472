#include "analysis/MatrixProfile.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

#include "base/Error.h"
#include "base/WorkerPool.h"

namespace talu {

namespace {

constexpr std::size_t kRowsPerPiece = 512;

// The machine's memory in bytes, or the largest count when the system does not tell. A profile
// beyond it is refused before it is taken: the system would grant it and then thrash filling it.
std::uint64_t PhysicalMemoryBytes() {
  const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

}  // namespace

std::uint64_t ProfileValueCount(const std::vector<int>& lengths) {
  std::uint64_t values = 0;
  for (const int length : lengths) values += static_cast<std::uint64_t>(length);
  return values;
}

std::string ProfileTooLargeText(std::size_t rows, std::uint64_t values) {
  return Error<std::string>(ErrorCodeInternal, "Error en asignación de memoria: Matriz simétrica en perfil con ",
                            static_cast<std::uint64_t>(rows), " filas y ", values, " elementos (", 8 * values,
                            " bytes)")
      .message;
}

template <class T>
std::vector<std::uint64_t> MatrixProfile<T>::Layout(const std::vector<int>& lengths, ValueArray& grown) const {
  // The size asked for, which the refusal tells: the profile held meanwhile may be empty.
  const std::uint64_t values = ProfileValueCount(lengths);
  try {
    std::vector<std::uint64_t> starts(lengths.size() + 1);
    starts[0] = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) starts[i + 1] = starts[i] + static_cast<std::uint64_t>(lengths[i]);
    if (values > Values.capacity()) {
      if (values > PhysicalMemoryBytes() / sizeof(T)) throw std::bad_alloc();
      grown.values_.reset(new T[values]);
      grown.capacity_ = values;
    }
    return starts;
  } catch (const std::exception&) {  // std::bad_alloc or std::length_error
    throw Error<std::string>(ErrorCodeInternal, ProfileTooLargeText(lengths.size(), values));
  }
}

template <class T>
void MatrixProfile<T>::Take(std::vector<std::uint64_t>& starts, ValueArray& grown) {
  if (grown.data() != nullptr) Values = std::move(grown);
  Values.size_ = starts.back();
  RowStart.swap(starts);
}

template <class T>
void MatrixProfile<T>::Resize(const std::vector<int>& lengths) {
  ValueArray grown;
  std::vector<std::uint64_t> starts = Layout(lengths, grown);
  const int common = std::min(RowCount(), static_cast<int>(lengths.size()));
  const auto kept = [&](int i) { return std::min<std::uint64_t>(RowStart[i + 1] - RowStart[i], starts[i + 1] - starts[i]); };
  T* const values = Values.data();
  T* const target = grown.data() != nullptr ? grown.data() : values;
  if (target == values) {
    // Each row's kept leading values move to their new place within the one array. Rows that
    // move towards the front go first, in ascending order, then those that move back, in
    // descending order: neither ever lands on kept values not yet moved.
    for (int i = 0; i < common; ++i)
      if (starts[i] < RowStart[i]) std::copy(values + RowStart[i], values + RowStart[i] + kept(i), values + starts[i]);
    for (int i = common - 1; i >= 0; --i)
      if (starts[i] > RowStart[i])
        std::copy_backward(values + RowStart[i], values + RowStart[i] + kept(i), values + starts[i] + kept(i));
  }
  ParallelRanges(0, lengths.size(), kRowsPerPiece, [&](std::size_t begin, std::size_t end) {
    for (auto i = static_cast<int>(begin); i < static_cast<int>(end); ++i) {
      const std::uint64_t keep = i < common ? kept(i) : 0;
      if (target != values && keep > 0) std::copy_n(values + RowStart[i], keep, target + starts[i]);
      std::fill(target + starts[i] + keep, target + starts[i + 1], T(0));
    }
  });
  Take(starts, grown);
}

template <class T>
void MatrixProfile<T>::BuildFromCsr(const MatrixCsr<T>& matrix) {
  const int n = matrix.RowCount;
  std::vector<int> lengths(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    if (matrix.RowStart[i] == matrix.RowStart[i + 1]) continue;
    const auto firstColumn = static_cast<int>(matrix.Columns[matrix.RowStart[i]]);
    // A whole row stored with nothing left of its diagonal has an empty lower part.
    lengths[i] = Kind != MatrixStorageDense ? std::max(0, i + 1 - firstColumn) : i + 1;
  }
  // Nothing is kept, so the rows are filled where they now lie: every value once, the zeros
  // between the terms with them, by the thread that fills the row.
  ValueArray grown;
  std::vector<std::uint64_t> starts = Layout(lengths, grown);
  Take(starts, grown);
  ParallelRanges(0, static_cast<std::size_t>(n), kRowsPerPiece, [&](std::size_t begin, std::size_t end) {
    for (auto i = static_cast<int>(begin); i < static_cast<int>(end); ++i) {
      T* const row = Row(i).data();
      const int first = FirstColumn(i);
      int filled = first;  // the columns before it are written
      for (std::uint64_t k = matrix.RowStart[i]; k < matrix.RowStart[i + 1]; ++k) {
        const auto column = static_cast<int>(matrix.Columns[k]);
        if (column > i) break;
        std::fill(row + (filled - first), row + (column - first), T(0));
        row[column - first] = matrix.Values[k];
        filled = column + 1;
      }
      std::fill(row + (filled - first), row + (i + 1 - first), T(0));
    }
  });
}

template class MatrixProfile<double>;

}  // namespace talu
