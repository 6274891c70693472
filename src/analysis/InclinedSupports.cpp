// Inclined supports: the equations of a node with local axes are turned into those axes before
// the solution, so that its local supports become ordinary prescribed equations, and its
// solution and reactions are turned back afterwards. Only the translations turn.
#include <cmath>
#include <string>

#include "analysis/AnalysisStateLoop.h"
#include "elements/Element.h"

namespace talu {

namespace {

// Turns the solver's matrix and loads into the local axes of inclined nodes, and the results back.
// Before the solution, PrerotateNodes gathers the blocks of such a node with TransferNodeBlock,
// multiplies them by its rotation, writes them back and turns its loads. RecoverResults follows
// the solution and needs the same state, since both rebuild the rotation from StateAxes. Both work
// in place on solver_, so a repeated run would turn the values again. IsStored tells a matrix term
// from the slot at TermCount by address, so it needs the reference from At, not a copy.
template <class T>
bool IsStored(const MatrixCsr<T>& matrix, const T& term) {
  return &term != &matrix.Values.at(matrix.TermCount);
}

}  // namespace

// Adds the values of state 0 and of the given state entry by entry: 0.2 in state 0 and 0.1 in
// state 2 give 0.3 for state 2. An empty result marks a node without local axes, which the callers
// skip.
template <class T>
std::vector<T> AnalysisStateLoop<T>::StateAxes(const Node<T>& node, int state) {
  std::vector<T> axes;
  const auto add = [&](std::size_t s) {
    if (s >= node.PrescribedLocal.size()) return;
    const auto& more = node.PrescribedLocal[s];
    if (axes.size() < more.size()) axes.resize(more.size(), 0);
    for (std::size_t i = 0; i < more.size(); ++i) axes[i] += more[i];
  };
  add(0);
  if (state != 0) add(static_cast<std::size_t>(state));
  return axes;
}

// Row r holds local axis r in global components, so the matrix takes global to local and, for
// orthonormal axes, its transpose goes back. In 3D nine values are read row by row; otherwise one
// angle in radians, where 30 degrees gives the rows (0.866, 0.5) and (-0.5, 0.866).
template <class T>
DenseMatrix<T> AnalysisStateLoop<T>::NodeRotation(const std::vector<T>& axes) const {
  if (Dimension() == 3) {
    DenseMatrix<T> rotation(3, std::vector<T>(3));
    for (std::size_t r = 0; r < 3; ++r)
      for (std::size_t c = 0; c < 3; ++c) rotation[r][c] = axes.at(3 * r + c);
    return rotation;
  }
  const T c = std::cos(axes.at(0));
  const T s = std::sin(axes.at(0));
  return {{c, s}, {-s, c}};
}

// Local to global: multiplies by the transpose, hence the index order [k][i]. Entries of v past
// the size of the rotation stay as they are.
template <class T>
void AnalysisStateLoop<T>::RotateTranslations(const DenseMatrix<T>& rotation, std::vector<T>& v) const {
  const std::size_t d = rotation.size();
  std::vector<T> turned(d, 0);
  for (std::size_t i = 0; i < d; ++i)
    for (std::size_t k = 0; k < d; ++k) turned[i] += rotation[k][i] * v.at(k);
  for (std::size_t i = 0; i < d; ++i) v[i] = turned[i];
}

template <class T>
void AnalysisStateLoop<T>::RotateTranslationsToLocal(const DenseMatrix<T>& rotation, std::vector<T>& v) const {
  const std::size_t d = rotation.size();
  std::vector<T> turned(d, 0);
  for (std::size_t i = 0; i < d; ++i)
    for (std::size_t k = 0; k < d; ++k) turned[i] += rotation[i][k] * v.at(k);
  for (std::size_t i = 0; i < d; ++i) v[i] = turned[i];
}

// Left product with the rotation, one column at a time; rows past the first d keep their values,
// and a block with fewer than d rows is left untouched.
template <class T>
void AnalysisStateLoop<T>::RotateBlockRows(const DenseMatrix<T>& rotation, DenseMatrix<T>& block) const {
  const std::size_t d = rotation.size();
  if (block.size() < d) return;
  const std::size_t columns = block.front().size();
  for (std::size_t q = 0; q < columns; ++q) {
    std::vector<T> column(d);
    for (std::size_t k = 0; k < d; ++k) column[k] = block[k].at(q);
    RotateTranslationsToLocal(rotation, column);
    for (std::size_t k = 0; k < d; ++k) block[k][q] = column[k];
  }
}

// Right product with the transposed rotation: turning each row as a vector gives just that,
// because entry i becomes the sum of row[k] times rotation[i][k].
template <class T>
void AnalysisStateLoop<T>::RotateBlockColumns(const DenseMatrix<T>& rotation, DenseMatrix<T>& block) const {
  const std::size_t d = rotation.size();
  for (auto& row : block)
    if (row.size() >= d) RotateTranslationsToLocal(rotation, row);
}

template <class T>
void AnalysisStateLoop<T>::ElementBlock(Element<T>& element, int g, int h, DenseMatrix<T>& block) const {
  const int n = element.DofsPerNode;
  const SymmetricMatrix<T>& k = element.MatrixOwner()->Stiffness;
  const T factor = model_.DensityFactor(element);
  ResizeMatrix(block, n, n);
  for (int p = 0; p < n; ++p)
    for (int q = 0; q < n; ++q) {
      const int r = g * n + p;
      const int c = h * n + q;
      // Only the lower triangle is read: with n = 3, g = 0, h = 1, p = 2 and q = 0, r is 2 and c
      // is 3, so the term comes from row 3, column 2.
      block[p][q] = factor * k.at(std::max(r, c)).at(std::min(r, c));
    }
}

// Copies the matrix terms in the rows of a and the columns of b into block, or back when gather is
// false; block must then still have the size that gathering gave it. False means that nothing was
// copied and the caller has nothing to turn.
template <class T>
bool AnalysisStateLoop<T>::TransferNodeBlock(const Node<T>& a, const Node<T>& b, DenseMatrix<T>& block,
                                             bool gather) {
  MatrixCsr<T>& matrix = solver_.Matrix;
  const bool lower = model_.MatrixStorage != MatrixStorageSparse;
  const std::vector<int>& rows = a.EquationsCoupled;
  const std::vector<int>& columns = b.EquationsCoupled;
  if (rows.empty() || columns.empty() || rows[0] < 0 || columns[0] < 0) return false;
  // With lower storage this block is reached by the call with a and b exchanged.
  if (lower && rows[0] < columns[0]) return false;
  if (!IsStored(matrix, matrix.At(rows[0], columns[0]))) return false;
  if (gather) ResizeMatrix(block, static_cast<int>(rows.size()), static_cast<int>(columns.size()));
  const bool same = &a == &b;
  for (std::size_t p = 0; p < rows.size(); ++p) {
    const int r = rows[p];
    if (r < 0) continue;
    for (std::size_t q = 0; q < columns.size(); ++q) {
      const int c = columns[q];
      if (c < 0 || (lower && same && c > r)) continue;
      T& term = lower ? matrix.At(std::max(r, c), std::min(r, c)) : matrix.At(r, c);
      // A term that is not stored reads as zero, and its turned value is dropped on the way back.
      if (gather)
        block[p][q] = IsStored(matrix, term) ? term : T(0);
      else if (IsStored(matrix, term))
        term = block.at(p).at(q);
    }
  }
  return true;
}

template <class T>
void AnalysisStateLoop<T>::PrerotateNodes(int state, ProgressCallback callback) {
  if (model_.HasFieldElements() || !model_.HasInclinedSupports()) return;
  const bool lower = model_.MatrixStorage != MatrixStorageSparse;
  DenseMatrix<T> block;
  for (std::size_t i = 0; i < model_.Nodes.size(); ++i) {
    Node<T>& node = *model_.Nodes[i];
    if (!node.Active) continue;
    const std::vector<T> axes = StateAxes(node, state);
    if (axes.empty()) continue;
    const DenseMatrix<T> rotation = NodeRotation(axes);
    if (TransferNodeBlock(node, node, block, true)) {
      // T C T^T from the symmetric C of the lower part.
      const std::size_t n = block.size();
      // Gathering from lower storage skips the upper half, but the two products need the full
      // block.
      for (std::size_t p = 0; p < n; ++p)
        for (std::size_t q = p + 1; q < n; ++q) block[p][q] = block[q][p];
      RotateBlockRows(rotation, block);
      RotateBlockColumns(rotation, block);
      if (lower)
        for (std::size_t p = 0; p < n; ++p)
          for (std::size_t q = p + 1; q < n; ++q) block[p][q] = 0;
      TransferNodeBlock(node, node, block, false);
    }
    // A block between two nodes takes one factor from this node: on its rows here, on its columns
    // in the next loop. With lower storage the first equations choose the loop: for a node
    // starting at 6, one starting at 0 is handled here and one starting at 12 in the next. If the
    // other node is inclined too, its own factor follows or precedes in its own turn.
    for (const auto& other : model_.Nodes) {
      if (other.get() == &node || !other->Active) continue;
      if (TransferNodeBlock(node, *other, block, true)) {
        RotateBlockRows(rotation, block);
        TransferNodeBlock(node, *other, block, false);
      }
    }
    for (const auto& other : model_.Nodes) {
      if (other.get() == &node || !other->Active) continue;
      if (TransferNodeBlock(*other, node, block, true)) {
        RotateBlockColumns(rotation, block);
        TransferNodeBlock(*other, node, block, false);
      }
    }
    // The loads must turn with the matrix rows to keep the system consistent. A direction without
    // an equation counts as zero load and is not written.
    const std::size_t d = rotation.size();
    std::vector<T> loads(d, 0);
    for (std::size_t k = 0; k < d && k < node.EquationsCoupled.size(); ++k)
      if (node.EquationsCoupled[k] >= 0) loads[k] = solver_.Loads.at(static_cast<std::size_t>(node.EquationsCoupled[k]));
    RotateTranslationsToLocal(rotation, loads);
    for (std::size_t k = 0; k < d && k < node.EquationsCoupled.size(); ++k)
      if (node.EquationsCoupled[k] >= 0) solver_.Loads[static_cast<std::size_t>(node.EquationsCoupled[k])] = loads[k];
    if (callback != nullptr)
      callback(model_.ProgressId,
               "Prerrotando nodos " + std::to_string(state) + " (" + std::to_string(i + 1) + ")", 1, true);
  }
}

template <class T>
void AnalysisStateLoop<T>::RecoverResults(int state) {
  if (model_.HasFieldElements() || !model_.HasInclinedSupports()) return;
  const auto s = static_cast<std::size_t>(state);
  for (const auto& pointer : model_.Nodes) {
    Node<T>& node = *pointer;
    if (!node.Active) continue;
    const std::vector<T> axes = StateAxes(node, state);
    if (axes.empty()) continue;
    const DenseMatrix<T> rotation = NodeRotation(axes);
    const std::size_t d = std::min(rotation.size(), node.EquationsCoupled.size());
    const auto transfer = [&](std::vector<T>& array, std::vector<T>& v, bool gather) {
      for (std::size_t k = 0; k < d; ++k) {
        const int e = node.EquationsCoupled[k];
        if (e < 0) continue;
        if (gather)
          v[k] = array.at(static_cast<std::size_t>(e));
        else
          array.at(static_cast<std::size_t>(e)) = v[k];
      }
    };
    // Keeps the full size of the rotation even if the node has fewer equations, because
    // RotateTranslations reads that many entries.
    std::vector<T> v(rotation.size(), 0);
    transfer(solver_.Unknowns, v, true);
    RotateTranslations(rotation, v);
    transfer(solver_.Unknowns, v, false);
    // Without this, a direction that has no equation would carry its displacement into the loads.
    std::fill(v.begin(), v.end(), T(0));
    transfer(solver_.Loads, v, true);
    // The flags refer to local directions, so free components are cleared before turning back. In
    // 2D at 30 degrees, with only the second axis held and 10 on it, v = (0, 10) becomes (-5,
    // 8.66) in global axes.
    for (std::size_t k = 0; k < d; ++k) {
      const auto& flags = node.PrescribedFlags;
      const bool held = (flags.at(0).at(k) != 0) || (s < flags.size() && flags[s].at(k) != 0);
      if (!held) v[k] = 0;
    }
    RotateTranslations(rotation, v);
    transfer(solver_.Loads, v, false);
  }
}

template std::vector<double> AnalysisStateLoop<double>::StateAxes(const Node<double>&, int);
template DenseMatrix<double> AnalysisStateLoop<double>::NodeRotation(const std::vector<double>&) const;
template void AnalysisStateLoop<double>::RotateTranslations(const DenseMatrix<double>&, std::vector<double>&) const;
template void AnalysisStateLoop<double>::RotateTranslationsToLocal(const DenseMatrix<double>&,
                                                                   std::vector<double>&) const;
template void AnalysisStateLoop<double>::RotateBlockRows(const DenseMatrix<double>&, DenseMatrix<double>&) const;
template void AnalysisStateLoop<double>::RotateBlockColumns(const DenseMatrix<double>&, DenseMatrix<double>&) const;
template void AnalysisStateLoop<double>::ElementBlock(Element<double>&, int, int, DenseMatrix<double>&) const;
template bool AnalysisStateLoop<double>::TransferNodeBlock(const Node<double>&, const Node<double>&,
                                                           DenseMatrix<double>&, bool);
template void AnalysisStateLoop<double>::PrerotateNodes(int, ProgressCallback);
template void AnalysisStateLoop<double>::RecoverResults(int);

}  // namespace talu
