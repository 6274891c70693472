#include "results/SolutionDiagnostic.h"

#include <algorithm>
#include <cmath>

#include "analysis/StorageEstimate.h"
#include "base/NumberFormat.h"
#include "base/PhaseTimer.h"
#include "language/Translate.h"
#include "model/Fem.h"

namespace talu {

PhaseTimes MeasurePhaseTimes(const PhaseTimer& timer, int primaryStates) {
  const std::vector<double>& laps = timer.Laps;
  const auto count = static_cast<int>(laps.size());
  // The interval from lap start to lap end, when the run reached lap end.
  const auto between = [&](int start, int end) {
    if (end >= count || end < 0) return 0.0;
    return laps[static_cast<std::size_t>(end)] - (start < 0 ? 0.0 : laps[static_cast<std::size_t>(start)]);
  };
  const int solutionEnd = 2 * std::max(primaryStates, 1);
  PhaseTimes times;
  times.Meshing = between(-1, 0);
  times.ElementMatrices = between(0, 1);
  times.System = between(1, solutionEnd);
  times.Stresses = between(solutionEnd, solutionEnd + 1);
  times.Total = count > 0 ? laps.back() : 0.0;
  return times;
}

template <class T>
std::vector<std::string> WriteSolutionDiagnostic(const Fem<T>& fem, const SolverCostEstimate& cost) {
  std::vector<std::string> lines;
  const auto line = [&lines](const char* label, const std::string& value) {
    lines.push_back(Translate(label + value, AlignmentLeft, 0));
  };
  const auto count = [](std::size_t n) { return FormatNumber(static_cast<std::uint64_t>(n)); };
  line(" N\xFAmero de nodos     = ", count(fem.Nodes.size()));
  line(" N\xFAmero de elementos = ", count(fem.Elements.size()));
  line(" N\xFAmero de gdl       = ", FormatNumber(fem.DofCount));

  if (fem.MatrixStorage != MatrixStorageUnassembled) {
    double bytes = cost.SparseBytes;
    double operations = cost.IterativeOperations;
    if (fem.MatrixStorage == MatrixStorageDense) {
      bytes = cost.DenseBytes;
      operations = cost.DenseOperations;
    } else if (fem.MatrixStorage == MatrixStorageProfile) {
      bytes = fem.Renumbering ? cost.RenumberedProfileBytes : cost.ProfileBytes;
      operations = fem.Renumbering ? cost.RenumberedProfileOperations : cost.ProfileOperations;
    }
    const int digits = fem.LongFormat ? 5 : 3;
    line(" Memoria             = ", FormatNumber(bytes, 0, digits, NotationGeneral, UnitBytes));
    line(" Operaciones         = ", FormatNumber(operations, 0, digits, NotationGeneral, UnitFlops));
  }

  const int primaryStates = fem.LoadStateCount - static_cast<int>(fem.CombinationStates.size());
  const PhaseTimes times = MeasurePhaseTimes(fem.Timer, primaryStates);
  const auto seconds = [](double value) { return FormatNumber(value, 0, 3, NotationGeneral, UnitSeconds); };
  const auto share = [&](double value) {
    const double percent = std::round(100.0 * value / std::max(times.Total, 1e-15));
    return seconds(value) + " (" + FormatNumber(static_cast<int>(percent)) + "%)";
  };
  line(" Tiempo de mallado   = ", share(times.Meshing));
  line(" Tiempo de elementos = ", share(times.ElementMatrices));
  line(" Tiempo de sistema   = ", share(times.System));
  line(" Tiempo de tensiones = ", share(times.Stresses));
  line(" Tiempo total        = ", seconds(times.Total) + " (100%)");
  if (fem.Iterative) {
    line(" Iteraciones         = ", FormatNumber(fem.IterationCount + 1));
    if (fem.ErrorBound > 0)
      line(" Cota del error      = ", FormatNumber(static_cast<double>(fem.ErrorBound), 6, 2, NotationScientific));
  }
  if (fem.ConditionNumber > 0)
    line(" N\xFAmero de condici\xF3n = ",
         FormatNumber(static_cast<double>(fem.ConditionNumber), 6, 4, NotationScientific));
  return lines;
}

template std::vector<std::string> WriteSolutionDiagnostic(const Fem<double>&, const SolverCostEstimate&);

}  // namespace talu
