#include "analysis/MatrixCsr.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>

#include "analysis/PieceSums.h"
#include "base/Error.h"

namespace talu {

template <class T>
void MatrixCsr<T>::Reserve(const std::vector<int>& capacities) {
  RowCount = static_cast<int>(capacities.size());
  TermCount = 0;
  for (int capacity : capacities) TermCount += static_cast<std::uint64_t>(capacity);
  // A size beyond what the arrays can hold is refused before anything is allocated.
  try {
    if (TermCount >= Values.max_size() || TermCount >= Columns.max_size()) throw std::bad_alloc();
    Values.resize(TermCount + 1);
  } catch (const std::exception&) {  // std::bad_alloc or std::length_error
    throw Error<std::string>(ErrorCodeInternal, "Error en asignación de memoria: Matriz CSR con ",
                             RowCount, " filas y ", TermCount, " elementos (", 8 * TermCount,
                             " bytes)");
  }
  RowStart.resize(static_cast<std::size_t>(RowCount) + 1);
  RowStart[0] = 0;
  for (int i = 0; i < RowCount; ++i) RowStart[i + 1] = RowStart[i] + static_cast<std::uint64_t>(capacities[i]);
  Columns.assign(TermCount + 1, UnusedColumn);
  RowFill.assign(static_cast<std::size_t>(RowCount), 0);
}

template <class T>
void MatrixCsr<T>::Add(std::int64_t row, std::int64_t column, T value) {
  const auto r = static_cast<std::size_t>(row);
  const std::uint64_t start = RowStart.at(r);
  const std::uint64_t fill = RowFill.at(r);
  const auto first = Columns.begin() + static_cast<std::ptrdiff_t>(start);
  const auto last = first + static_cast<std::ptrdiff_t>(fill);
  const auto sought = static_cast<std::uint64_t>(column);
  const auto found = std::lower_bound(first, last, sought);
  const auto position = static_cast<std::uint64_t>(found - Columns.begin());
  if (found != last && *found == sought) {
    Values[position] += value;
    return;
  }
  // Writing past the slot would silently corrupt the next row.
  if (start + fill >= RowStart.at(r + 1)) throw std::length_error("MatrixCsr row capacity exceeded");
  for (std::uint64_t k = start + fill; k > position; --k) {
    Columns[k] = Columns[k - 1];
    Values[k] = Values[k - 1];
  }
  Columns[position] = sought;
  Values[position] = value;
  RowFill[r] = fill + 1;
}

template <class T>
void MatrixCsr<T>::Compact() {
  std::uint64_t gap = 0;
  for (int i = 0; i < RowCount; ++i) {
    const std::uint64_t oldStart = RowStart[i];
    const std::uint64_t newStart = oldStart - gap;
    if (gap > 0) {
      for (std::uint64_t k = 0; k < RowFill[i]; ++k) {
        Columns[newStart + k] = Columns[oldStart + k];
        Values[newStart + k] = Values[oldStart + k];
      }
    }
    RowStart[i] = newStart;
    gap += RowStart[i + 1] - (oldStart + RowFill[i]);
  }
  TermCount -= gap;
  RowStart[RowCount] = TermCount;
  SetSpare();
}

template <class T>
void MatrixCsr<T>::DropSmall(T tolerance) {
  std::vector<T> diagonal(static_cast<std::size_t>(RowCount), 0);
  bool anyTerm = false;
  for (int i = 0; i < RowCount; ++i)
    for (std::uint64_t k = RowStart[i]; k < RowStart[i] + RowFill[i]; ++k) {
      anyTerm = anyTerm || Values[k] != 0;
      if (Columns[k] == static_cast<std::uint64_t>(i)) diagonal[static_cast<std::size_t>(i)] = Values[k];
    }
  // A matrix of zeros keeps them, for the checks of its equations to find.
  if (!anyTerm) return;
  // An exact zero goes; written so that another term beside a diagonal that is missing, negative
  // or not a number stays, and so does every other diagonal term.
  const auto negligible = [&](int i, std::uint64_t k) {
    const std::uint64_t j = Columns[k];
    if (Values[k] == 0) return true;
    if (j == static_cast<std::uint64_t>(i) || j >= diagonal.size()) return false;
    return std::abs(Values[k]) < tolerance * std::sqrt(diagonal[static_cast<std::size_t>(i)] * diagonal[j]);
  };
  std::uint64_t kept = 0;
  for (int i = 0; i < RowCount; ++i) {
    const std::uint64_t begin = RowStart[i];
    const std::uint64_t end = begin + RowFill[i];
    RowStart[i] = kept;
    for (std::uint64_t k = begin; k < end; ++k) {
      if (negligible(i, k)) continue;
      Columns[kept] = Columns[k];
      Values[kept] = Values[k];
      ++kept;
    }
    RowFill[i] = kept - RowStart[i];
  }
  TermCount = kept;
  RowStart[RowCount] = TermCount;
  SetSpare();
}

template <class T>
std::uint64_t MatrixCsr<T>::Find(std::int64_t row, std::int64_t column) const {
  const auto r = static_cast<std::size_t>(row);
  const auto first = Columns.begin() + static_cast<std::ptrdiff_t>(RowStart.at(r));
  const auto last = Columns.begin() + static_cast<std::ptrdiff_t>(RowStart.at(r + 1));
  const auto sought = static_cast<std::uint64_t>(column);
  // Unused slots hold UnusedColumn, so the whole slot stays sorted.
  const auto found = std::lower_bound(first, last, sought);
  if (found != last && *found == sought) return static_cast<std::uint64_t>(found - Columns.begin());
  return TermCount;
}

template <class T>
T& MatrixCsr<T>::At(std::int64_t row, std::int64_t column) {
  return Values.at(Find(row, column));
}

template <class T>
T MatrixCsr<T>::At(std::int64_t row, std::int64_t column) const {
  return Values.at(Find(row, column));
}

template <class T>
std::uint64_t MatrixCsr<T>::CapacityBytes() const {
  return Values.capacity() * sizeof(T) + RowStart.capacity() * sizeof(std::uint64_t) +
         Columns.capacity() * sizeof(std::uint64_t) + RowFill.capacity() * sizeof(std::uint64_t);
}

template <class T>
void MatrixCsr<T>::SetSpare() {
  Columns.at(TermCount) = 0;
  Values.at(TermCount) = 0;
}

template <class T>
std::vector<std::uint32_t> CheckedColumns(const MatrixCsr<T>& matrix, std::size_t rows, std::size_t columns) {
  if (rows == 0) return {};
  std::vector<std::uint32_t> narrow(matrix.RowStart.at(rows));
  ForPieces(rows, [&](std::size_t first, std::size_t last) {
    for (std::uint64_t k = matrix.RowStart[first]; k < matrix.RowStart[last]; ++k) {
      const std::uint64_t column = matrix.Columns.at(k);
      if (column >= columns) throw std::out_of_range("MatrixCsr column beyond the vector");
      narrow[k] = static_cast<std::uint32_t>(column);
    }
  });
  return narrow;
}

template <class T>
void SubtractCsrProduct(std::vector<T>& r, const MatrixCsr<T>& matrix, const std::vector<T>& x) {
  const std::size_t rows = std::min(static_cast<std::size_t>(std::max(matrix.RowCount, 0)), r.size());
  const std::vector<std::uint32_t> columns = CheckedColumns(matrix, rows, x.size());
  ForPieces(rows, [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) r[i] -= RowProduct(matrix, columns.data(), i, x.data());
  });
}

template class MatrixCsr<double>;
template std::vector<std::uint32_t> CheckedColumns(const MatrixCsr<double>&, std::size_t, std::size_t);
template void SubtractCsrProduct(std::vector<double>&, const MatrixCsr<double>&, const std::vector<double>&);

}  // namespace talu
