// The node table of a load state: its heading by problem kind and one row per numbered point.
#include <cmath>

#include "base/NumberFormat.h"
#include "elements/ElementMatrixBar.h"
#include "geometry/Line.h"
#include "results/ListingWriter.h"
#include "results/ResultQueries.h"
#include "results/ResultScales.h"
#include "results/ResultsAlongBars.h"
#include "results/ResultsAtPoint.h"
#include "results/StressPrincipal.h"

namespace talu {

namespace {

using Texts = std::vector<std::string>;

// Each list starts with the displacements and goes on with the reactions in the same order of
// degrees of freedom. The row writers print their cells by position, without looking at these
// names, so a change of order here needs the same change there.
const Texts PlaneTranslation{"desX", "desY", "reaX", "reaY"};
const Texts SpatialTranslation{"desX", "desY", "desZ", "reaX", "reaY", "reaZ"};
const Texts Axisymmetric{"desR", "desZ", "reaR", "reaZ"};
const Texts PlaneFrame{"desX", "desY", "girZ", "reaX", "reaY", "momZ"};
const Texts SpatialFrame{"desX", "desY", "desZ", "girX", "girY", "girZ",
                         "reaX", "reaY", "reaZ", "momX", "momY", "momZ"};
// The byte F3 is the accented o of the single-byte text. The literal is split after it because a
// hexadecimal escape runs on as long as hexadecimal digits follow, and the d of the next part
// would be read as one.
const Texts PlaneField{"pot",
                       "graX",
                       "graY",
                       "m\xF3"
                       "dGra",
                       "fluX",
                       "fluY",
                       "m\xF3"
                       "dFlu"};
const Texts SpatialField{"pot",
                         "graX",
                         "graY",
                         "graZ",
                         "m\xF3"
                         "dGra",
                         "fluX",
                         "fluY",
                         "fluZ",
                         "m\xF3"
                         "dFlu"};
// The row writers print as many stress cells as the stress vector has entries, then two principal
// stresses in the plane, then the equivalent stress. These six names therefore fit a vector of
// three components, and the seven of plane strain one of four.
const Texts PlaneStressColumns{" tenNorX", " tenNorY", " tenTanXY", "   tenPri1", "   tenPri2", " tenVonMis"};
const Texts PlaneStrainColumns{" tenNorX",   " tenNorY",   " tenNorZ",  " tenTanXY",
                               "   tenPri1", "   tenPri2", " tenVonMis"};
const Texts AxisymmetricColumns{" tenNorR",   " tenNorZ",   " tenNorC",  " tenTanRZ",
                                "   tenPri1", "   tenPri2", " tenVonMis"};
// A solid has no principal stress columns, which matches the test for two dimensions in
// WriteStressColumns.
const Texts SolidColumns{" tenNorX", " tenNorY", " tenNorZ", " tenTanXY", " tenTanXZ", " tenTanYZ", " tenVonMis"};

Texts Join(const Texts& a, const Texts& b) {
  Texts joined = a;
  joined.insert(joined.end(), b.begin(), b.end());
  return joined;
}

}  // namespace

// Picks the columns by precedence: field, then structural continuum, then frame lines, then link
// bars or springs. A model with none of these gets no heading at all. The choice has to agree with
// the cells that WriteNodeRow and WriteEvaluatedRow print for the same model.
template <class T>
void ListingWriter<T>::WriteNodeHeading() {
  const bool spatial = dimension_ == 3;
  // A stress scale of zero drops the stress columns and the error column with them, and a field
  // then shows its potential alone.
  const bool stresses = StressScale(fem_) != 0.0;
  Texts columns;
  bool error = false;
  if (IsField()) {
    error = stresses;
    columns = !stresses ? Texts{"pot"} : (spatial ? SpatialField : PlaneField);
  } else if (IsStructuralContinuum()) {
    const bool frame = HasFrameLine();
    if (stresses) {
      error = true;
      if (frame)
        columns = Join(PlaneFrame, PlaneStressColumns);
      else if (HasKind(ElementKindPlaneStress))
        columns = Join(PlaneTranslation, PlaneStressColumns);
      else if (HasKind(ElementKindPlaneStrain))
        columns = Join(PlaneTranslation, PlaneStrainColumns);
      else if (HasKind(ElementKindAxisymmetric))
        columns = Join(Axisymmetric, AxisymmetricColumns);
      else
        columns = Join(SpatialTranslation, SolidColumns);
    } else if (frame) {
      columns = spatial ? SpatialFrame : PlaneFrame;
    } else if (HasKind(ElementKindPlaneStress) || HasKind(ElementKindPlaneStrain)) {
      columns = PlaneTranslation;
    } else if (HasKind(ElementKindAxisymmetric)) {
      columns = Axisymmetric;
    } else {
      columns = SpatialTranslation;
    }
  } else if (HasFrameLine()) {
    columns = spatial ? SpatialFrame : PlaneFrame;
  } else if (HasLinkBars() || fem_.HasSpringLines(false)) {
    columns = spatial ? SpatialTranslation : PlaneTranslation;
  } else {
    return;
  }
  std::vector<std::pair<std::string, int>> cells;
  for (const auto& column : columns) cells.emplace_back(column, valueWidth_);
  const int errorWidth = fem_.LongFormat ? 12 : 10;
  if (error) cells.emplace_back("errEst", errorWidth);
  // The rule spans the number cell of 4, the value cells and the error cell. Plane stress without
  // frame lines has 4 + 6 = 10 columns, so in the short format the rule is 4 + 10 * valueWidth_ +
  // 10 characters long.
  const int width = 4 + static_cast<int>(columns.size()) * valueWidth_ + (error ? errorWidth : 0);
  Dashes(width);
  Heading(fem_.ElementModel ? "nod" : "pun", 4, cells);
  Dashes(width);
}

// A point with a node prints the node's stored results. One without a node is evaluated inside the
// continuum or along the bars it lies on, and may end up with no row or with several.
template <class T>
void ListingWriter<T>::WriteNodeRows(int state) {
  for (std::size_t i = 0; i < points_.size(); ++i) {
    // Progress is reported before the point is sorted out, so points that print nothing still
    // count towards the total.
    ReportRow(state, "punto", i, points_.size());
    const Point<T>* point = points_[i];
    if (point->Node != nullptr) {
      WriteNodeRow(*point, state);
      continue;
    }
    if (inside_.DefinesLine(*point)) continue;
    if (HasContinuum())
      WriteEvaluatedRow(*point, state);
    else if (!fem_.Lines.empty())
      WritePointOnBarRows(*point, state);
  }
}

// Fills up to the 3 * dimension_ - 3 columns of a frame node, 3 in the plane and 6 in space. A
// plane node with 2 degrees of freedom gets one blank, one with 3 gets none.
template <class T>
void ListingWriter<T>::FramePad(std::size_t dofs) {
  for (int k = static_cast<int>(dofs); k < 3 * dimension_ - 3; ++k) Blank();
}

// Cells go out strictly from left to right, so whatever does not apply must be written as a blank
// wherever further cells follow, or those would slide under the wrong heading.
template <class T>
void ListingWriter<T>::WriteNodeRow(const Point<T>& point, int state) {
  const Node<T>& node = *point.Node;
  const std::size_t dofs = node.Equations.size();
  const std::size_t d = static_cast<std::size_t>(dimension_);
  // Degrees of freedom from index d on are rotations. At a pinned point they stay blank, both here
  // and among the reactions.
  const bool hinged = point.PinnedRotation;
  Number(point.Number);
  const auto& displacements = node.Displacements.at(state);
  for (std::size_t k = 0; k < dofs; ++k)
    if (hinged && k >= d)
      Blank();
    else
      Value(displacements.at(k), DisplacementZero());
  if (HasMechanical()) {
    const bool frame = HasFrameLine();
    if (frame) FramePad(dofs);
    // Row 0 of the prescribed flags applies along with the row of the state, so a degree of
    // freedom fixed in either one counts as fixed.
    const std::vector<char> flags = CombineFlagsOr(node.PrescribedFlags.at(0), node.PrescribedFlags.at(state));
    // A state may have no local row, or an empty one; both give null and add nothing to the
    // direction below.
    const auto rowOf = [&](int s) -> const std::vector<T>* {
      return s < static_cast<int>(node.PrescribedLocal.size()) && !node.PrescribedLocal[s].empty()
                 ? &node.PrescribedLocal[s]
                 : nullptr;
    };
    const std::vector<T>* axes0 = rowOf(0);
    const std::vector<T>* axesS = rowOf(state);
    T angle = 0;
    std::vector<T> axis;
    // In the plane the first entries add up to one angle. In space the nine entries are summed one
    // by one and the last three taken as the prescribed direction.
    if (d != 3) {
      if (axes0 != nullptr) angle += axes0->at(0);
      if (axesS != nullptr) angle += axesS->at(0);
    } else if (axes0 != nullptr || axesS != nullptr) {
      std::vector<T> sum(9, 0.0);
      for (const auto* row : {axes0, axesS})
        if (row != nullptr)
          for (std::size_t i = 0; i < 9 && i < row->size(); ++i) sum[i] += (*row)[i];
      axis = {sum[6], sum[7], sum[8]};
      // The squared length is taken before the loop overwrites the components, so all three are
      // divided by the same number: (0, 3, 4) becomes (0, 0.6, 0.8). A zero vector is left alone
      // and selects no reaction below.
      const T squared = axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2];
      if (squared > 0)
        for (T& a : axis) a /= std::sqrt(squared);
    }
    const T reactionZero = IsField() ? 1e-12 : 1e-6;
    const auto& reactions = node.Loads.at(state);
    const auto set = [&](std::size_t k) { return k < flags.size() && flags[k] != 0; };
    // Flags refer to the local axes but reactions are printed along the global ones, so a reaction
    // is shown when a fixed local direction has a part along its axis. With only flag 0 set and an
    // angle of 90 degrees, the cosine is about 6e-17 and X stays blank, while the sine is 1 and Y
    // is shown; at 30 degrees both are shown.
    for (std::size_t k = 0; k < dofs; ++k) {
      bool shown;
      if (hinged && k >= d)
        shown = false;
      else if (d == 3 && !axis.empty() && k < 3 && std::fabs(axis[k]) > 1e-6)
        shown = true;
      else if ((k == 2 || d == 3) && set(k))
        shown = true;
      else if (d == 2 && dofs >= 2 && k == 0)
        shown = (set(0) && std::fabs(std::cos(angle)) > 1e-6) || (set(1) && std::fabs(std::sin(angle)) > 1e-6);
      else if (d == 2 && dofs >= 2 && k == 1)
        shown = (set(0) && std::fabs(std::sin(angle)) > 1e-6) || (set(1) && std::fabs(std::cos(angle)) > 1e-6);
      else
        shown = false;
      if (shown)
        Value(reactions.at(k), reactionZero);
      else
        Blank();
    }
  }
  if (StressScale(fem_) > 0) {
    if (IsField()) {
      WriteFieldColumns(node.Strains.at(state), node.Stresses.at(state), node.EquivalentStress.at(state));
      Error(node.ErrorEstimate.at(state));
    } else if (regionPoints_.IsPointOfAreaOrVolume(point)) {
      if (HasFrameLine()) FramePad(dofs);
      WriteStressColumns(node.Stresses.at(state), node.EquivalentStress.at(state), node.ErrorEstimate.at(state));
    }
  }
  EndLine();
}

// The strains hold the gradient with its sign reversed, so each is negated for printing, while the
// modulus does not depend on the sign: strains 3 and -4 print as -3, 4 and 5.
template <class T>
void ListingWriter<T>::WriteFieldColumns(const std::vector<T>& strains, const std::vector<T>& stresses, T equivalent) {
  T squares = 0;
  for (T g : strains) {
    Value(-g, StrainZero());
    squares += g * g;
  }
  Value(std::sqrt(squares), StrainZero());
  for (T q : stresses) Value(q, StressZero());
  Value(equivalent, StressZero());
}

template <class T>
void ListingWriter<T>::WriteStressColumns(const std::vector<T>& stresses, T equivalent, T error) {
  for (T q : stresses) Value(q, StressZero());
  if (dimension_ == 2) {
    Value(ComputeStressPrincipal(1, stresses), StressZero());
    Value(ComputeStressPrincipal(2, stresses), StressZero());
  }
  Value(equivalent, StressZero());
  Error(error);
}

// Prints nothing when the evaluation finds no result at the coordinates, so a point outside the
// mesh leaves no empty row.
template <class T>
void ListingWriter<T>::WriteEvaluatedRow(const Point<T>& point, int state) {
  PointResults<T> results;
  if (!EvaluateResultsAtPoint(fem_, point.Coordinates, state, results, T(1e-6))) return;
  if (results.Node != nullptr) {
    Number(point.Number);
  } else {
    // The letter, the separator and a number of two digits fill the same 4 characters as the
    // number cell of the heading.
    text_ += 'I';
    text_ += Separator;
    text_ += FormatNumber(point.Number, 2);
  }
  for (T v : results.Displacements) Value(v, DisplacementZero());
  if (HasMechanical()) {
    // With frame lines the heading has a rotation column, which a result of two displacements has
    // to skip; the moment column is skipped likewise before the stresses.
    if (HasFrameLine() && results.Displacements.size() == 2) Blank();
    const T reactionZero = IsField() ? 1e-12 : 1e-6;
    for (std::size_t k = 0; k < results.Displacements.size(); ++k) {
      const Node<T>* node = results.Node;
      // The null test must come first: without a node there are neither flags nor loads to read,
      // and the reactions are left blank.
      const bool prescribed =
          node != nullptr && (node->PrescribedFlags.at(0).at(k) || node->PrescribedFlags.at(state).at(k));
      if (prescribed)
        Value(node->Loads.at(state).at(k), reactionZero);
      else
        Blank();
    }
  }
  if (IsField()) {
    WriteFieldColumns(results.Strains, results.Stresses, results.Equivalent);
    Error(results.Error);
  } else if (IsStructuralContinuum()) {
    if (HasFrameLine() && results.Displacements.size() == 2) Blank();
    for (T q : results.Stresses) Value(q, StressZero());
    if (dimension_ == 2) {
      Value(ComputeStressPrincipal(1, results.Stresses), StressZero());
      Value(ComputeStressPrincipal(2, results.Stresses), StressZero());
    }
    Value(results.Equivalent, StressZero());
    Error(results.Error);
  }
  EndLine();
}

// Writes one row for each line through the point, so a crossing of two lines gives two rows with
// the same number.
template <class T>
void ListingWriter<T>::WritePointOnBarRows(const Point<T>& point, int state) {
  for (const auto& [line, t] : inside_.LinesThrough(point)) {
    text_ += 'I';
    text_ += Separator;
    text_ += FormatNumber(point.Number, 2);
    const T a = t * line->ComputeLength(1.0);
    T c = 0;
    std::size_t e = 0;
    const auto& bars = line->Elements;
    // Walks to the bar that holds the distance a, with c the length already passed. For three bars
    // of length 2 and a = 5 it stops at the third with c = 4, and the displacement is taken 1
    // along it. The last bar is never left, so a distance that rounding puts just past the end
    // still has a bar.
    while (e + 1 < bars.size() && c + dynamic_cast<ElementMatrixBar<T>&>(*bars.at(e)).Length < a) {
      c += dynamic_cast<ElementMatrixBar<T>&>(*bars[e]).Length;
      ++e;
    }
    auto& bar = dynamic_cast<ElementMatrixBar<T>&>(*bars.at(e));
    std::vector<T> displacements(bar.DofsPerNode, 0.0);
    bar.ComputeDisplacementAt(state, a - c, displacements, false);
    for (T v : displacements) Value(v, DisplacementZero());
    EndLine();
  }
}

// The bodies are in a source file, so other files can link only to what is instantiated here; the
// private row writers come along through WriteNodeRows.
template void ListingWriter<double>::WriteNodeHeading();
template void ListingWriter<double>::WriteNodeRows(int);

}  // namespace talu
