// The assembled linear system of a small model written out number by number: the lower triangle
// of the global stiffness with the places that the compressed matrix holds, and the right-hand
// side of every solved load state.
#pragma once

#include <string>
#include <vector>

namespace talu {

template <class T>
class Fem;

template <class T>
struct DenseSystem {
  std::vector<std::vector<T>> Stiffness;  // row i holds columns 0 to i
  std::vector<std::vector<char>> Stored;  // the compressed matrix holds the term
  std::vector<std::vector<T>> Loads;      // per load state; state 0 stays empty
};

// The stiffness and the loads of the states 1 to m - 1 (m: the primary states) in the natural
// numbering of fem.DofCount equations. Only the rows and columns that the assembly produced are
// marked stored: a model stored without assembly has none. Errors of the assembly pass through.
template <class T>
DenseSystem<T> AssembleDenseSystem(Fem<T>& fem);

// Appends the table: hyphen lines framing the heading, then one row per equation with the
// stiffness cells (blank where nothing is stored, and always above the diagonal) and one load
// cell per solved state.
template <class T>
void WriteAssemblyTable(const Fem<T>& fem, std::string& text, const DenseSystem<T>& system);

}  // namespace talu
