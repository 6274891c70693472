#include "analysis/MatrixProfile.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

#include "model/Error.h"

namespace talu {

template <class T>
void MatrixProfile<T>::Resize(const std::vector<int>& lengths) {
  try {
    Rows.resize(lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i) Rows[i].resize(static_cast<std::size_t>(lengths[i]));
  } catch (const std::exception&) {  // std::bad_alloc or std::length_error
    // The message tells what is held now, not what was asked for.
    std::uint64_t values = 0;
    for (const auto& row : Rows) values += row.size();
    throw Error<std::string>(ErrorCodeInternal,
                             "Error en asignación de memoria: Matriz simétrica en perfil con ",
                             Rows.size(), " filas y ", values, " elementos (", 8 * values, " bytes)");
  }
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
  for (int i = 0; i < n; ++i) {
    std::vector<T>& row = Rows[i];
    std::fill(row.begin(), row.end(), T(0));
    const int first = FirstColumn(i);
    for (std::uint64_t k = matrix.RowStart[i]; k < matrix.RowStart[i + 1]; ++k) {
      const auto column = static_cast<int>(matrix.Columns[k]);
      if (column > i) break;
      row[static_cast<std::size_t>(column - first)] = matrix.Values[k];
    }
  }
}

template class MatrixProfile<double>;

}  // namespace talu
