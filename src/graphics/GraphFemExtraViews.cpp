// The views drawn instead of the model (the stiffness pattern, the most stressed section) and the
// overlays over every view (title, logo).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/MatrixCsr.h"
#include "base/NumberFormat.h"
#include "elements/ElementKinds.h"
#include "elements/ElementMatrixBar.h"
#include "elements/PropertySet.h"
#include "elements/SectionDrawing.h"
#include "geometry/Line.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphFemNumbering.h"
#include "language/Translate.h"
#include "model/Fem.h"
#include "results/ResultsAlongBars.h"
#include "results/SectionStresses.h"

namespace talu {

namespace {

// Above this many equations the pattern is not assembled on a redraw: its marks would be finer
// than the pixels and the assembly too slow for an interactive view.
constexpr int LargestPatternEquations = 10000;
// Terms this small against the largest are drawn as zeros (a bar's stiffness across its axis).
constexpr double PatternZeroFraction = 1e-12;
// The width of a glyph of the label font, of its height.
constexpr double LogoGlyphWidth = 0.7;

}  // namespace

template <class T>
void GraphFem<T>::DrawTitle(bool withState) {
  if (Fem == nullptr || Fem->Title.empty()) return;
  std::string text = Fem->Title;
  const int state = Fem->StateShown;
  if (withState && Fem->LoadStateCount >= 2 && state >= 0) {
    // The state as the results listing and the state selector number it.
    const bool envelope = state >= Fem->LoadStateCount;
    text += " (" + Translate(envelope ? "estado envolvente" : "estado") + " " + FormatNumber(state) + ")";
  }
  const T size = this->ViewSize();
  SelectLabelFont(*this);
  this->Color(0, 0, 0);
  DrawLabel(text, this->ViewCentre[0] - 0.485 * this->ViewWidth,
            this->ViewCentre[1] + 0.5 * this->ViewHeight - 0.04 * size, this->ViewCentre[2], 0, 0, 0, LabelRoom::Fixed);
  this->Flush();
  ReleaseLabelFont(*this);
}

// Its end a font height in from the panel's edge: the glyphs are measured in pixels, about 0.7 of
// the font's height wide, whatever the panel's shape.
template <class T>
T GraphFem<T>::LogoIndent() const {
  return (4 * LogoGlyphWidth + 1) * static_cast<T>(LabelFontHeight(LabelUnit(*this)));
}

template <class T>
void GraphFem<T>::DrawLogo() {
  const T size = this->ViewSize();
  SelectLabelFont(*this);
  this->Color(0.6, 0.6, 0.6);
  // In the lower right corner.
  const T pixel = this->ViewWidth / this->PanelWidth;
  DrawLabel("TALU", this->ViewCentre[0] + 0.5 * this->ViewWidth - LogoIndent() * pixel,
            this->ViewCentre[1] - 0.5 * this->ViewHeight + 0.02 * size, this->ViewCentre[2], 0, 0, 0, LabelRoom::Fixed);
  this->Flush();
  ReleaseLabelFont(*this);
}

template <class T>
void GraphFem<T>::DrawStiffnessMatrix() {
  if (Fem == nullptr || Fem->DofCount <= 0) return;
  const int n = Fem->DofCount;
  // The matrix as a square of side a, equation 0 in the upper left corner, one cell per term.
  const T a = 0.8 * std::min(this->ViewWidth, this->ViewHeight);
  const T x0 = this->ViewCentre[0] - 0.5 * a;
  const T y0 = this->ViewCentre[1] + 0.5 * a;
  const T z = this->ViewCentre[2];
  const T cell = a / n;
  this->Color(0, 0, 0);
  this->Begin(GL_LINE_LOOP);
  this->Vertex(x0, y0, z);
  this->Vertex(x0 + a, y0, z);
  this->Vertex(x0 + a, y0 - a, z);
  this->Vertex(x0, y0 - a, z);
  this->End();
  // Only an analysed model holds the element matrices that the assembly adds up; a running
  // process (StopFlag clear) may be writing them.
  if (!Fem->Analysed || !Fem->StopFlag || n > LargestPatternEquations) return;
  MatrixCsr<T> matrix;
  Fem->AssembleStiffness(matrix, true, nullptr);
  const std::size_t rows = std::min({static_cast<std::size_t>(n), static_cast<std::size_t>(std::max(matrix.RowCount, 0)),
                                     matrix.RowStart.empty() ? std::size_t{0} : matrix.RowStart.size() - 1});
  const std::uint64_t stored = std::min<std::uint64_t>(matrix.Values.size(), matrix.Columns.size());
  const auto terms = [&](std::size_t r) {
    return std::pair{std::min(matrix.RowStart[r], stored), std::min(matrix.RowStart[r + 1], stored)};
  };
  T largest = 0;
  for (std::size_t r = 0; r < rows; ++r)
    for (auto [k, end] = terms(r); k < end; ++k) largest = std::max(largest, std::fabs(matrix.Values[k]));
  const T zero = PatternZeroFraction * largest;
  const auto mark = [&](std::size_t row, std::size_t column) {
    const T x = x0 + static_cast<T>(column) * cell;
    const T y = y0 - static_cast<T>(row) * cell;
    this->Vertex(x, y, z);
    this->Vertex(x + cell, y, z);
    this->Vertex(x + cell, y - cell, z);
    this->Vertex(x, y - cell, z);
  };
  this->Color(0, 0, 1);
  this->Begin(GL_QUADS);
  for (std::size_t r = 0; r < rows; ++r)
    for (auto [k, end] = terms(r); k < end; ++k) {
      const std::uint64_t c = matrix.Columns[k];
      // The lower half with its mirror: a storage of whole rows holds the upper terms itself.
      if (c > r || std::fabs(matrix.Values[k]) <= zero) continue;
      mark(r, static_cast<std::size_t>(c));
      if (c < r) mark(static_cast<std::size_t>(c), r);
    }
  this->End();
}

template <class T>
void GraphFem<T>::DrawSectionStresses() {
  // A running process (StopFlag clear) may be writing the forces searched.
  if (Fem == nullptr || !Fem->Analysed || !Fem->StopFlag || Fem->DataError) return;
  const int state = Fem->StateShown;
  // An envelope has no forces of its own.
  if (state < 0 || state >= Fem->LoadStateCount) return;
  int line = Fem->SectionLine;
  if (line < -1 || line >= static_cast<int>(Fem->Lines.size())) return;
  const SectionSearch found = FindSectionMostStressed(*Fem, state, line);
  if (line < 0 || found.Stress < 0) return;
  const Line<T>& bar = *Fem->Lines[static_cast<std::size_t>(line)];
  const auto normalAt = [&](T relativeHeight) {
    return ComputeSectionStresses(bar, T(found.Position), T(found.Axial), T(found.Shear), T(found.Bending),
                                  relativeHeight, T(0.5))
        .Normal;
  };
  const T top = normalAt(0);
  const T bottom = normalAt(1);

  // The section fills half the view's height on the left; its stresses stand on the right.
  const T W = this->ViewWidth, H = this->ViewHeight;
  const T cx = this->ViewCentre[0], cy = this->ViewCentre[1], z = this->ViewCentre[2];
  const T half = 0.25 * H;
  if (!bar.PropertySets.empty() && bar.PropertySets.front() != nullptr) {
    T abscissa = 0;
    PropertySet<T>& set = *bar.PropertySets.front();
    ComputeSectionDimensions(set, LocateBarAtArcLength(bar, T(found.Position), abscissa).Properties);
    T low = 0, high = 0;
    for (const auto& p : set.SectionDrawing)
      if (p.size() >= 2) {
        low = std::min(low, p[1]);
        high = std::max(high, p[1]);
      }
    if (high - low > 0 && set.SectionDrawing.size() >= 3)
      DrawSectionShape(line, T(found.Position), -0.25 * W, 0, 0, (high - low) / (2 * half));
  }

  const T axis = cx + 0.15 * W;
  const T largest = std::max(std::fabs(top), std::fabs(bottom));
  const T scale = largest > 0 ? 0.2 * W / largest : T(0);
  const T yTop = cy + half, yBottom = cy - half;
  this->Color(0, 0, 1);
  this->Begin(GL_LINE_LOOP);
  this->Vertex(axis, yTop, z);
  this->Vertex(axis + scale * top, yTop, z);
  this->Vertex(axis + scale * bottom, yBottom, z);
  this->Vertex(axis, yBottom, z);
  this->End();
  this->Color(0, 0, 0);
  this->Begin(GL_LINES);
  this->Vertex(axis, yTop + 0.05 * H, z);
  this->Vertex(axis, yBottom - 0.05 * H, z);
  this->End();

  SelectLabelFont(*this);
  const auto label = [&](T value, T y) {
    const bool right = value >= 0;
    DrawLabel(FormatNumber(static_cast<double>(value), 0, Fem->LongFormat ? 8 : 4), axis + scale * value, y, z,
              right ? 0 : -1, right ? 0.6 : -0.6, -0.4);
  };
  label(top, yTop);
  label(bottom, yBottom);
  this->Flush();
  ReleaseLabelFont(*this);
}

template void GraphFem<double>::DrawTitle(bool);
template double GraphFem<double>::LogoIndent() const;
template void GraphFem<double>::DrawLogo();
template void GraphFem<double>::DrawStiffnessMatrix();
template void GraphFem<double>::DrawSectionStresses();

}  // namespace talu
