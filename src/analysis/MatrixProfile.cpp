#include "analysis/MatrixProfile.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

#include "base/Error.h"
#include "base/WorkerPool.h"

namespace talu {

namespace {

constexpr std::size_t kRowsPerPiece = 512;

}  // namespace

template <class T>
void MatrixProfile<T>::Resize(const std::vector<int>& lengths) {
  const int oldCount = RowCount();
  const int newCount = static_cast<int>(lengths.size());
  std::vector<std::uint64_t> starts;
  try {
    starts.resize(lengths.size() + 1);
    starts[0] = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) starts[i + 1] = starts[i] + static_cast<std::uint64_t>(lengths[i]);
    if (starts.back() > Values.size()) Values.resize(starts.back());
  } catch (const std::exception&) {  // std::bad_alloc or std::length_error
    // The message tells what is held now, not what was asked for.
    const std::uint64_t values = Values.size();
    throw Error<std::string>(ErrorCodeInternal,
                             "Error en asignación de memoria: Matriz simétrica en perfil con ", oldCount,
                             " filas y ", values, " elementos (", 8 * values, " bytes)");
  }

  // Each row's kept leading values move to their new place within the one array. Rows that move
  // towards the front go first, in ascending order, then those that move back, in descending
  // order: neither ever lands on kept values not yet moved.
  const int common = std::min(oldCount, newCount);
  const auto kept = [&](int i) { return std::min<std::uint64_t>(RowStart[i + 1] - RowStart[i], starts[i + 1] - starts[i]); };
  for (int i = 0; i < common; ++i)
    if (starts[i] < RowStart[i])
      std::copy(Values.begin() + RowStart[i], Values.begin() + RowStart[i] + kept(i), Values.begin() + starts[i]);
  for (int i = common - 1; i >= 0; --i)
    if (starts[i] > RowStart[i])
      std::copy_backward(Values.begin() + RowStart[i], Values.begin() + RowStart[i] + kept(i),
                         Values.begin() + starts[i] + kept(i));
  ParallelRanges(0, static_cast<std::size_t>(newCount), kRowsPerPiece, [&](std::size_t begin, std::size_t end) {
    for (auto i = static_cast<int>(begin); i < static_cast<int>(end); ++i) {
      const std::uint64_t from = starts[i] + (i < common ? kept(i) : 0);
      std::fill(Values.begin() + from, Values.begin() + starts[i + 1], T(0));
    }
  });
  Values.resize(starts.back());
  RowStart.swap(starts);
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
  Resize(lengths);
  ParallelRanges(0, static_cast<std::size_t>(n), kRowsPerPiece, [&](std::size_t begin, std::size_t end) {
    for (auto i = static_cast<int>(begin); i < static_cast<int>(end); ++i) {
      const std::span<T> row = Row(i);
      std::fill(row.begin(), row.end(), T(0));
      const int first = FirstColumn(i);
      for (std::uint64_t k = matrix.RowStart[i]; k < matrix.RowStart[i + 1]; ++k) {
        const auto column = static_cast<int>(matrix.Columns[k]);
        if (column > i) break;
        row[static_cast<std::size_t>(column - first)] = matrix.Values[k];
      }
    }
  });
}

template class MatrixProfile<double>;

}  // namespace talu
