// The assembled stiffness in compressed rows. Each row owns a reserved slot of positions in
// Values and Columns; its used terms come first, in ascending column order. Values and Columns
// hold one spare entry after the last term, the target of At for a term that is not stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace talu {

template <class T>
class MatrixCsr {
 public:
  // Column of a reserved slot not yet used: larger than any equation number.
  static constexpr std::uint64_t UnusedColumn = 1073741823;

  std::vector<T> Values;
  int RowCount = 0;
  std::uint64_t TermCount = 0;
  std::vector<std::uint64_t> RowStart;  // RowCount + 1 offsets into Values and Columns
  std::vector<std::uint64_t> Columns;
  std::vector<std::uint64_t> RowFill;  // used terms of each row's slot

  // One slot per row of the given capacity; values kept from an earlier use stay, since every
  // term is written before it is read.
  void Reserve(const std::vector<int>& capacities);
  // Adds to the term, inserting it in column order when the row does not hold it yet.
  void Add(std::int64_t row, std::int64_t column, T value);
  // Closes the unused reserved positions between rows.
  void Compact();
  // Removes the exact zeros and the off-diagonal terms smaller than tolerance times the geometric
  // mean of their row's and their column's diagonal terms, sqrt(K_ii K_jj): negligible against
  // those two equations alone, whatever the stiffness elsewhere in the matrix.
  void DropSmall(T tolerance);
  // The stored term, or the spare entry (0 after assembly) when the row does not hold it.
  T& At(std::int64_t row, std::int64_t column);
  T At(std::int64_t row, std::int64_t column) const;
  // Reserved bytes of the four arrays.
  std::uint64_t CapacityBytes() const;

 private:
  std::uint64_t Find(std::int64_t row, std::int64_t column) const;
  void SetSpare();
};

// The columns of the terms of rows [0, rows), narrowed to 32 bits once each has been checked to
// be below columns (std::out_of_range otherwise): products over them need no bounds test.
template <class T>
std::vector<std::uint32_t> CheckedColumns(const MatrixCsr<T>& matrix, std::size_t rows, std::size_t columns);

// Row i of the matrix times x, its terms added in storage order; columns from CheckedColumns
// against x's length.
template <class T>
inline T RowProduct(const MatrixCsr<T>& matrix, const std::uint32_t* columns, std::size_t i, const T* x) {
  const T* values = matrix.Values.data();
  T sum = 0;
  for (std::uint64_t k = matrix.RowStart[i], end = matrix.RowStart[i + 1]; k < end; ++k)
    sum += values[k] * x[columns[k]];
  return sum;
}

// r -= A x over the rows that both r and the matrix have, on every thread.
template <class T>
void SubtractCsrProduct(std::vector<T>& r, const MatrixCsr<T>& matrix, const std::vector<T>& x);

}  // namespace talu
