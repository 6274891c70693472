// A symmetric matrix stored by the rows of its lower triangle (a skyline): row i holds the
// columns from its first stored column to the diagonal, the diagonal last. An empty row stores
// nothing, not even its diagonal. The rows lie one after another in a single array, so that the
// factorisation streams through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "analysis/MatrixCsr.h"
#include "model/MatrixStorage.h"

namespace talu {

// The values that rows of these lengths hold, counted in 64 bits.
std::uint64_t ProfileValueCount(const std::vector<int>& lengths);
// The refusal of a profile of that many rows and values, which memory cannot hold.
std::string ProfileTooLargeText(std::size_t rows, std::uint64_t values);

template <class T>
class MatrixProfile {
 public:
  // The values of every row in turn. Storage is taken with its values unset, so that the threads
  // that fill the rows are the first to touch its pages, and none goes over it before them.
  class ValueArray {
   public:
    T* data() { return values_.get(); }
    const T* data() const { return values_.get(); }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    // A copy of the values, to keep or compare: never taken unasked, the array being the profile.
    std::vector<T> Copy() const { return {data(), data() + size_}; }

   private:
    friend class MatrixProfile;
    std::unique_ptr<T[]> values_;
    std::size_t size_ = 0, capacity_ = 0;
  };

  ValueArray Values;
  std::vector<std::uint64_t> RowStart;  // RowCount() + 1 offsets into Values (empty: no rows)
  // Storage kind the profile is built for: dense fills every non-empty row from column 0 (a
  // dense lower triangle); any other kind starts each row at its first stored term.
  MatrixStorageKind Kind = MatrixStorageProfile;

  // Rows of the given lengths. A row keeps its leading values and grows with zeros; rows past
  // the new count are dropped. The array is reallocated only when it must grow past its capacity.
  void Resize(const std::vector<int>& lengths);
  // The lower triangle of the compressed rows, every stored value written once, on every thread;
  // terms right of the diagonal are never read.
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

 private:
  // The row starts of rows of the given lengths, and in `grown`, when the array holds fewer values
  // than they need, storage for exactly as many (values unset). Nothing of the profile changes, so
  // that a failure leaves it as it was.
  std::vector<std::uint64_t> Layout(const std::vector<int>& lengths, ValueArray& grown) const;
  // Takes that layout: its row starts, and the grown storage when there is one.
  void Take(std::vector<std::uint64_t>& starts, ValueArray& grown);
};

}  // namespace talu
