// A symmetric matrix stored by the rows of its lower triangle (a skyline): row i holds the
// columns from its first stored column to the diagonal, the diagonal last. An empty row stores
// nothing, not even its diagonal.
#pragma once

#include <vector>

#include "analysis/MatrixCsr.h"
#include "model/MatrixStorage.h"

namespace talu {

template <class T>
class MatrixProfile {
 public:
  std::vector<std::vector<T>> Rows;
  // Storage kind the profile is built for: dense fills every non-empty row from column 0 (a
  // dense lower triangle); any other kind starts each row at its first stored term.
  MatrixStorageKind Kind = MatrixStorageProfile;

  // Rows of the given lengths; the rows keep their storage, growing only when they must.
  void Resize(const std::vector<int>& lengths);
  // The lower triangle of the compressed rows; terms right of the diagonal are never read.
  void BuildFromCsr(const MatrixCsr<T>& matrix);

  int FirstColumn(int row) const { return row + 1 - static_cast<int>(Rows[row].size()); }
};

}  // namespace talu
