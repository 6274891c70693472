// A symmetric matrix stored by the rows of its lower triangle (a skyline): row i holds the
// columns from its first stored column to the diagonal, the diagonal last. An empty row stores
// nothing, not even its diagonal. The rows lie one after another in a single array, so that the
// factorisation streams through them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "analysis/MatrixCsr.h"
#include "model/MatrixStorage.h"

namespace talu {

template <class T>
class MatrixProfile {
 public:
  std::vector<T> Values;                // every row in turn
  std::vector<std::uint64_t> RowStart;  // RowCount() + 1 offsets into Values (empty: no rows)
  // Storage kind the profile is built for: dense fills every non-empty row from column 0 (a
  // dense lower triangle); any other kind starts each row at its first stored term.
  MatrixStorageKind Kind = MatrixStorageProfile;

  // Rows of the given lengths. A row keeps its leading values and grows with zeros; rows past
  // the new count are dropped. The array is reallocated only when it must grow past its capacity.
  void Resize(const std::vector<int>& lengths);
  // The lower triangle of the compressed rows; terms right of the diagonal are never read.
  void BuildFromCsr(const MatrixCsr<T>& matrix);

  int RowCount() const { return RowStart.empty() ? 0 : static_cast<int>(RowStart.size()) - 1; }
  int Length(int row) const { return static_cast<int>(RowStart[row + 1] - RowStart[row]); }
  int FirstColumn(int row) const { return row + 1 - Length(row); }
  std::span<T> Row(int row) { return {Values.data() + RowStart[row], static_cast<std::size_t>(Length(row))}; }
  std::span<const T> Row(int row) const {
    return {Values.data() + RowStart[row], static_cast<std::size_t>(Length(row))};
  }
  // Reserved bytes of the two arrays.
  std::uint64_t CapacityBytes() const {
    return Values.capacity() * sizeof(T) + RowStart.capacity() * sizeof(std::uint64_t);
  }
};

}  // namespace talu
