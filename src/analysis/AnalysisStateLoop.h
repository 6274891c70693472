// The solution of every primary load state with one solver, the reactions, the rotation of the
// equations of inclined supports into their local axes and back, and the combination states.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analysis/RowIncidence.h"
#include "analysis/Solve.h"
#include "base/MatrixHelpers.h"
#include "base/ProgressCallback.h"
#include "model/Fem.h"

namespace talu {

template <class T>
class AnalysisStateLoop {
 public:
  AnalysisStateLoop(Fem<T>& model, Solve<T>& solver) : model_(model), solver_(solver) {}
  // The solver's residual reads this loop: it goes with it.
  ~AnalysisStateLoop() { solver_.Model.Residual = nullptr; }
  AnalysisStateLoop(const AnalysisStateLoop&) = delete;
  AnalysisStateLoop& operator=(const AnalysisStateLoop&) = delete;

  // True when a state failed and reportErrors is false; a failure with reportErrors set is an
  // Error naming the state. The states after a failed one stay unsolved.
  bool SolveStates(ProgressCallback callback, bool reportErrors, T conditionLimit);
  bool SolveSystem(int state, ProgressCallback callback, bool reportErrors, T conditionLimit);

  // Inclined supports: the equations of every node with local axes in the state turned into them,
  // and the node's solution and reactions turned back to global axes.
  void PrerotateNodes(int state, ProgressCallback callback);
  void RecoverResults(int state);

  // The node's local axes in the state: its state-0 entries plus the state's own.
  static std::vector<T> StateAxes(const Node<T>& node, int state);
  // Rows are the local axes in global components (dimension x dimension).
  DenseMatrix<T> NodeRotation(const std::vector<T>& axes) const;
  // The first dimension entries of v become R^T v (to global) or R v (to local).
  void RotateTranslations(const DenseMatrix<T>& rotation, std::vector<T>& v) const;
  void RotateTranslationsToLocal(const DenseMatrix<T>& rotation, std::vector<T>& v) const;
  void RotateBlockRows(const DenseMatrix<T>& rotation, DenseMatrix<T>& block) const;
  void RotateBlockColumns(const DenseMatrix<T>& rotation, DenseMatrix<T>& block) const;
  // The element's stiffness block of its nodes g (rows) and h (columns), times its density factor.
  void ElementBlock(Element<T>& element, int g, int h, DenseMatrix<T>& block) const;
  // Copies the stored terms of the node pair out of (gather) or into the matrix; false when the
  // pair is not stored.
  bool TransferNodeBlock(const Node<T>& a, const Node<T>& b, DenseMatrix<T>& block, bool gather);

 private:
  void CopyModelSettings();
  bool HasZeroFreeDiagonal() const;
  void ComputeReactions(int state);
  // Adds (K x)_e to sums[e], K the element matrices times their density factors (turned into the
  // state's axes at the nodes that have them), with every product exact and each sum compensated
  // from sums[e] on, then rounded once. Every equation, or only those that take a reaction: the
  // prescribed ones and, at nodes with axes, every equation of a node prescribed in some DOF.
  // With magnitudes, adds (|K| |x|)_e to them as well. Rows apart on every thread where no node
  // has axes, each row's terms in element order: the same bits whatever the thread count.
  void AddElementProducts(int state, const std::vector<T>& x, std::vector<T>& sums, bool everyEquation,
                          std::vector<T>* magnitudes = nullptr) const;
  // The mode in global axes: the translations of every node with axes in the state turned back.
  std::vector<T> ModeInGlobalAxes(int state, const std::vector<T>& mode) const;
  // For a free mode (in the state's axes) that strains no element, a mechanism's, the node and the
  // direction that move most freely: "el nudo n se mueve libre en X", n the number the listing
  // shows (the point's), or for a node of no point its place among the nodes and its coordinates.
  // Empty when the mode strains some element.
  std::string MechanismWords(int state, const std::vector<T>& mode) const;
  // The translations of the whole model along the global axes that no prescribed equation of the
  // state holds, in the state's axes, for MechanismWords to judge: the mechanism of a model whose
  // loads do not move it, which no solver meets.
  std::vector<std::vector<T>> FreeTranslations(int state) const;
  void StoreResults(int state);
  // A displacement or reaction of the state beyond the range of numbers fails the state, as a
  // failed solution does: true without reportErrors, an Error naming the state with it.
  bool RefuseNonFiniteResults(int state, bool reportErrors);
  // A prescribed value so large that the force it puts on the loads, squared in the norms and
  // stresses, leaves the range of numbers fails its state naming the value, rather than as a
  // singular matrix or non-finite stresses: true without reportErrors, an Error with it.
  bool RefuseOverflowingPrescribed(int state, T stiffest, bool reportErrors);
  // Whether the assembled state has no load and no prescribed displacement other than zero: its
  // solution is all zeros, which the user is told of (a load on a projection of no area, say).
  bool AssembledStateIsUnloaded() const;
  // The largest diagonal term of the element stiffness matrices.
  T StiffestTerm() const;
  void FormCombinations();
  void ComputeDisplacementMax(int primaryStates);
  int Dimension() const;

  Fem<T>& model_;
  Solve<T>& solver_;
  // The element terms of every equation, gathered once for the states when no node has axes.
  std::unique_ptr<RowIncidence<T>> incidence_;
};

extern template class AnalysisStateLoop<double>;

}  // namespace talu
