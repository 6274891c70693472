#include "results/AssembledSystem.h"

#include <algorithm>
#include <cmath>

#include "analysis/MatrixCsr.h"
#include "base/NumberFormat.h"
#include "language/Translate.h"
#include "model/Fem.h"

namespace talu {

namespace {

constexpr char kSeparator = '\xA0';

template <class T>
int PrimaryStateCount(const Fem<T>& fem) {
  return fem.LoadStateCount - static_cast<int>(fem.CombinationStates.size());
}

}  // namespace

template <class T>
DenseSystem<T> AssembleDenseSystem(Fem<T>& fem) {
  const auto n = static_cast<std::size_t>(std::max(fem.DofCount, 0));
  DenseSystem<T> system;
  system.Stiffness.resize(n);
  system.Stored.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    system.Stiffness[i].assign(i + 1, T(0));
    system.Stored[i].assign(i + 1, 0);
  }
  MatrixCsr<T> matrix;
  fem.AssembleStiffness(matrix, true, nullptr);
  // Without assembly the matrix has no rows at all; a row count is never trusted past its offsets.
  const std::size_t rows = std::min({n, static_cast<std::size_t>(std::max(matrix.RowCount, 0)),
                                     matrix.RowStart.empty() ? std::size_t{0} : matrix.RowStart.size() - 1});
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::uint64_t k = matrix.RowStart[r]; k < matrix.RowStart[r + 1]; ++k) {
      const std::uint64_t c = matrix.Columns.at(k);
      if (c >= n) continue;
      // Assigned, not added: a matrix of both halves puts each term twice on the same place.
      const std::size_t row = std::max<std::size_t>(r, c);
      const std::size_t column = std::min<std::size_t>(r, c);
      system.Stiffness[row][column] = matrix.Values.at(k);
      system.Stored[row][column] = 1;
    }
  }
  const int states = PrimaryStateCount(fem);
  if (states >= 2) {
    system.Loads.resize(static_cast<std::size_t>(states));
    std::vector<T> unknowns;
    std::vector<char> prescribed;
    for (int s = 1; s < states; ++s) fem.AssembleLoads(s, system.Loads[s], unknowns, prescribed, true);
  }
  return system;
}

template <class T>
void WriteAssemblyTable(const Fem<T>& fem, std::string& text, const DenseSystem<T>& system) {
  const int width = fem.LongFormat ? 16 : 12;
  const int n = static_cast<int>(system.Stiffness.size());
  const int states = std::max(PrimaryStateCount(fem), 1);
  // Field problems carry much smaller coefficients than structural ones.
  const T tolerance = fem.IsFieldProblem() ? T(1e-12) : T(1e-6);
  const auto cell = [&](T value) {
    text += kSeparator;
    text += FormatNumber(static_cast<double>(std::fabs(value) <= tolerance ? T(0) : value), width - 1,
                         fem.LongFormat ? 8 : 4, NotationScientific);
  };
  const auto blank = [&] {
    text += kSeparator;
    text.append(static_cast<std::size_t>(width - 1), ' ');
  };
  const std::string hyphens(static_cast<std::size_t>(width) * static_cast<std::size_t>(n + states - 1), '-');

  text += hyphens + "\r\n";
  text += Translate(FormatLine(kSeparator, false, width, width, {"ensamblaje"}), AlignmentLeft, 0);
  if (n >= 2) {
    text.append(static_cast<std::size_t>((width - 1) * (n - 2)), ' ');
    text.append(static_cast<std::size_t>(n - 2), kSeparator);
  }
  std::vector<std::string> labels{"K"};
  for (int s = 1; s < states; ++s) labels.push_back("r" + std::to_string(s) + "-f" + std::to_string(s));
  text += FormatLine(kSeparator, true, width, width, labels) + "\r\n";
  text += hyphens + "\r\n";

  for (int i = 0; i < n; ++i) {
    for (int j = 0; j <= i; ++j) {
      if (system.Stored[i][j] != 0)
        cell(system.Stiffness[i][j]);
      else
        blank();
    }
    for (int j = i + 1; j < n; ++j) blank();
    for (int s = 1; s < states; ++s) cell(system.Loads.at(s).at(i));
    text += "\r\n";
  }
}

template DenseSystem<double> AssembleDenseSystem(Fem<double>&);
template void WriteAssemblyTable(const Fem<double>&, std::string&, const DenseSystem<double>&);

}  // namespace talu
