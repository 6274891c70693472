// The solution diagnostic: the size of the problem, the storage and arithmetic its system needs
// and where the time of the last run went.
#pragma once

#include <string>
#include <vector>

namespace talu {

template <class T>
class Fem;
class PhaseTimer;
struct SolverCostEstimate;

// Seconds of each phase of the last run, from the laps of the model's timer (mesh, element
// matrices, two per solved load state, end of the solution, end of the stresses). A phase whose
// closing lap was never taken did not run and takes 0, so no phase exceeds the total.
struct PhaseTimes {
  double Meshing = 0;
  double ElementMatrices = 0;
  double System = 0;
  double Stresses = 0;
  double Total = 0;
};
PhaseTimes MeasurePhaseTimes(const PhaseTimer& timer, int primaryStates);

// The window's lines, translated, without line ends; cost is the model's estimate of now.
template <class T>
std::vector<std::string> WriteSolutionDiagnostic(const Fem<T>& fem, const SolverCostEstimate& cost);

}  // namespace talu
