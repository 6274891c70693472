#include "analysis/AnalysisStaticLineal.h"

#include <new>
#include <string>

#include "analysis/AnalysisStateLoop.h"
#include "analysis/ElementProducts.h"
#include "analysis/SolveDirectCholesky.h"
#include "analysis/Stresses.h"
#include "base/Error.h"
#include "base/NumberFormat.h"

namespace talu {

namespace {

// Why the options give no solver, naming the option to change.
template <class T>
std::string SolverNotOffered(const Fem<T>& model) {
  if (model.Iterative != 0 && model.MatrixStorage == MatrixStorageDense)
    return "Error en análisis: Método iterativo no implementado con matriz simétrica densa (elegir matriz simétrica "
           "dispersa o desmarcar método iterativo)";
  if (model.Iterative != 0 && model.MatrixStorage == MatrixStorageProfile)
    return "Error en análisis: Método iterativo no implementado con matriz simétrica en perfil (elegir matriz "
           "simétrica dispersa o desmarcar método iterativo)";
  if (model.Iterative == 0 && model.MatrixStorage == MatrixStorageSparse)
    return "Error en análisis: Solver directo no implementado con matriz simétrica dispersa (elegir matriz simétrica "
           "en perfil o método iterativo)";
  if (model.Iterative == 0 && model.MatrixStorage == MatrixStorageUnassembled)
    return "Error en análisis: Solver directo no implementado sin ensamblar la matriz (elegir matriz simétrica en "
           "perfil o método iterativo)";
  return "Error en análisis: Solver no implementado";
}

}  // namespace

template <class T>
void AnalysisStaticLineal<T>::CreateSolver() {
  Fem<T>& model = *this->Model;
  SolveContext<T> context;
  context.DofCount = model.DofCount;
  context.MatrixStorage = model.MatrixStorage;
  context.ProgressId = model.ProgressId;
  context.Timer = &model.Timer;
  const MatrixStorageKind storage = model.MatrixStorage;
  const bool rows = storage == MatrixStorageDense || storage == MatrixStorageProfile;
  if (model.Iterative != 0) {
    if (!rows && model.DeviceIndex < 0) {
      if (storage == MatrixStorageUnassembled)
        this->Solver = std::make_unique<SolveIterativeConjugategradientElements<T>>(context, model);
      else
        this->Solver = std::make_unique<SolveIterativeConjugategradientCpu<T>>(context);
    }
  } else if (rows) {
    this->Solver = std::make_unique<SolveDirectCholesky<T>>(context);
  }
}

template <class T>
bool AnalysisStaticLineal<T>::Run(ProgressCallback callback, int phases, bool reportErrors, T conditionLimit) {
  try {
    return RunPhases(callback, phases, reportErrors, conditionLimit);
  } catch (const Error<std::string>& error) {
    this->Solver.reset();
    throw Error<std::string>(error);
  } catch (const std::bad_alloc&) {
    this->Solver.reset();
    throw Error<std::string>(ErrorCodeData, "Error en asignación de memoria: Análisis");
  } catch (...) {
    this->Solver.reset();
    throw Error<std::string>(ErrorCodeData, "Error indeterminado en análisis");
  }
}

template <class T>
bool AnalysisStaticLineal<T>::RunPhases(ProgressCallback callback, int phases, bool reportErrors,
                                        T conditionLimit) {
  Fem<T>& model = *this->Model;
  PhaseTimer& timer = model.Timer;
  const bool solveAlone = phases == PhaseSolve;
  if (this->Solver == nullptr) CreateSolver();
  const bool restarted = (phases & PhaseMesh) != 0 || solveAlone;
  if (restarted) timer.Restart();
  if ((phases & PhaseMesh) != 0) model.Mesh(callback);
  if (restarted) timer.Lap();
  if ((phases & PhaseElementMatrices) != 0) {
    model.ComputeElementMatrices(callback);
    timer.Lap();
  } else if (solveAlone) {
    timer.Lap();
  }
  if ((phases & PhaseSolve) != 0) {
    const bool failed = SolveStates(callback, reportErrors, conditionLimit);
    timer.Lap();
    if (failed) return true;
  }
  if ((phases & PhaseStresses) != 0) {
    ComputeStresses(model, callback);
    timer.Lap();
  } else if (solveAlone) {
    timer.Lap();
  }
  if (callback == nullptr || (phases & PhaseSolve) == 0) return false;
  const double last = timer.Laps.empty() ? 0.0 : timer.Laps.back();
  callback(model.ProgressId,
           "Finalizado análisis (gdl = " + FormatNumber(model.DofCount) +
               ", tie = " + FormatNumber(last, 5, 3, NotationFixed) + ")",
           0, false);
  return false;
}

template <class T>
bool AnalysisStaticLineal<T>::SolveStates(ProgressCallback callback, bool reportErrors, T conditionLimit) {
  Fem<T>& model = *this->Model;
  const int primaryStates = model.LoadStateCount - static_cast<int>(model.CombinationStates.size());
  if (primaryStates <= 1) {
    if (!reportErrors) return true;
    throw Error<std::string>(ErrorCodeData, "Error en análisis: No hay ningún estado de cargas definido");
  }
  if (this->Solver == nullptr) throw Error<std::string>(ErrorCodeInternal, SolverNotOffered(model));
  if (model.MatrixStorage == MatrixStorageUnassembled && model.HasInclinedSupports())
    throw Error<std::string>(ErrorCodeInternal, "Error en análisis: Solver no implementado (con apoyos inclinados)");
  AnalysisStateLoop<T> loop(model, *this->Solver);
  try {
    return loop.SolveStates(callback, reportErrors, conditionLimit);
  } catch (const Error<std::string>& error) {
    if (!reportErrors) return true;
    // The profile of the natural order may be far wider than the renumbered one.
    if (model.MatrixStorage == MatrixStorageProfile && model.Renumbering == 0 &&
        error.message.starts_with("Error en asignación de memoria"))
      throw Error<std::string>(error.code, error.message, " (marcar renumeración de nodos)");
    throw;
  } catch (...) {
    if (!reportErrors) return true;
    throw Error<std::string>(ErrorCodeData, "Error en análisis: Resolución del sistema de ecuaciones");
  }
}

template class AnalysisStaticLineal<double>;

}  // namespace talu
