// The composition of the results listing, shared by the files of its table families.
#pragma once

#include <string>
#include <vector>

#include "base/ProgressPacer.h"
#include "elements/ElementKinds.h"
#include "model/Fem.h"
#include "results/IntermediatePoints.h"
#include "results/ResultQueries.h"

namespace talu {

template <class T>
class Point;
template <class T>
class Line;

template <class T>
class ListingWriter {
 public:
  static constexpr char Separator = '\xA0';
  static constexpr int ExtremeSlots = 200;

  // callback, when given, hears the rows reached (ReportListingProgress).
  ListingWriter(const Fem<T>& fem, std::string& text, ProgressCallback callback = nullptr);

  void StateHeader(int number);
  // The node table's three heading lines for the model's problem kind, or nothing.
  void WriteNodeHeading();
  void WriteState(int state);
  void WriteEnvelope(int position);

  // Cells.
  void Number(int n);
  void WideNumber(int n);
  void Value(T v, T threshold);
  void Blank();
  void Error(T v);
  void Dashes(int count);
  void EndLine() { text_ += "\r\n"; }
  // One heading line: the first text in a cell of firstWidth, then each (text, width).
  void Heading(const std::string& first, int firstWidth, const std::vector<std::pair<std::string, int>>& cells);

 private:
  const Fem<T>& fem_;
  std::string& text_;
  ProgressCallback callback_;
  ProgressPacer pacer_;
  int valueWidth_;
  // The numbered points and all lines, each ordered by number.
  std::vector<const Point<T>*> points_;
  std::vector<const Line<T>*> lines_;
  IntermediatePoints<T> inside_;
  AreaOrVolumePoints<T> regionPoints_;
  // Element kinds present in the mesh, by code.
  std::vector<bool> kinds_;
  int dimension_;
  // What the model holds, asked once: the tables ask it row by row.
  bool frameLine_, linkBars_, mechanical_;

  bool HasKind(int kind) const { return kinds_.at(static_cast<std::size_t>(kind)); }
  bool IsField() const { return HasKind(ElementKindField); }
  bool IsStructuralContinuum() const {
    for (int kind = 0; kind < ElementKindCount; ++kind)
      if (HasKind(kind) && IsSolidMechanics(kind)) return true;
    return false;
  }
  bool HasContinuum() const { return IsField() || IsStructuralContinuum(); }
  // Some line carries a frame bar kind.
  bool HasFrameLine() const { return frameLine_; }
  bool HasLinkBars() const { return linkBars_; }
  // Mechanical elements, continua included.
  bool HasMechanical() const { return mechanical_; }
  // Row `row` of `rows` of the state's table of `item`s is reached.
  void ReportRow(int state, const char* item, std::size_t row, std::size_t rows);
  T DisplacementZero() const;
  T StrainZero() const;
  T StressZero() const;
  T ForceZero() const;

  // Node table.
  void WriteNodeRows(int state);
  void WriteNodeRow(const Point<T>& point, int state);
  void WriteEvaluatedRow(const Point<T>& point, int state);
  void WriteFieldColumns(const std::vector<T>& strains, const std::vector<T>& stresses, T equivalent);
  void WriteStressColumns(const std::vector<T>& stresses, T equivalent, T error);
  void WritePointOnBarRows(const Point<T>& point, int state);
  void FramePad(std::size_t dofs);

  // Bar tables.
  void WriteBarTable(int state);
  void WriteLinkBarTable(int state);
  // What the survey of the frame-bar table finds on one frame line in one state, kept for the
  // line's rows: per end-force component the extremes and zeros along the line, and the
  // transverse deflection of a plane line.
  struct ComponentSurvey {
    int extremeCount = 0;  // extreme slots with an element
    bool interior = false;  // slot 1, the interior extreme of largest magnitude, holds one
    T extreme = 0, extremePosition = 0;
    int zeroCount = 0;  // zero slots with an element
    std::vector<T> zeroPositions;  // of the leading slots with an element
  };
  struct LineSurvey {
    std::vector<ComponentSurvey> components;
    T start = 0, end = 0, extreme = 0, extremePosition = -1;
  };
  LineSurvey SurveyFrameLine(const Line<T>& line, int state) const;
  void WriteFrameBarTable(int state);
  void WriteFrameLineRows(const Line<T>& line, const LineSurvey& survey, int state, int extremeCount, int zeroCount);
  // The empty line, start and end columns of a continuation row of a bar.
  void WriteBlankIdentity();

  // Summary lines.
  void WriteSummary(int state);

  // Envelopes.
  void WriteEnvelopeRows(const Line<T>& line, int envelopeState, bool frameTable);
};

}  // namespace talu
