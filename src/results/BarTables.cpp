// The bar table of a load state: the link-bar table of a truss or the frame-bar table.
#include <algorithm>
#include <cmath>

#include "elements/ElementMatrixBar.h"
#include "geometry/Line.h"
#include "results/ListingWriter.h"
#include "results/ResultScales.h"
#include "results/ResultsAlongBars.h"

namespace talu {

namespace {

template <class T>
T EndForce(const Line<T>& line, std::size_t element, int state, int end, int component) {
  return line.Elements.at(element)->NodeStresses.at(state).at(end).at(component);
}

template <class T>
int CountFilled(const std::vector<Element<T>*>& elements) {
  return static_cast<int>(std::count_if(elements.begin(), elements.end(), [](auto* e) { return e != nullptr; }));
}

constexpr const char* HeadingTexts[4][9] = {
    {"l\xEDn", "punIni", "punFin", "axiIni", "axiFin", "axiM\xE1x", "xAxiM\xE1x", "xAxiNul", "axiInt"},
    {"   ", "      ", "      ", "corIni", "corFin", "corM\xE1x", "xCorM\xE1x", "xCorNul", "corInt"},
    {"   ", "      ", "      ", "fleIni", "fleFin", "fleM\xE1x", "xFleM\xE1x", "xFleNul", "fleInt"},
    {"   ", "      ", "      ", "desIni", "desFin", "desM\xE1x", "xDesM\xE1x", "       ", "desInt"},
};

}  // namespace

template <class T>
void ListingWriter<T>::WriteBarTable(int state) {
  if (HasFrameLine())
    WriteFrameBarTable(state);
  else if (HasLinkBars())
    WriteLinkBarTable(state);
}

template <class T>
void ListingWriter<T>::WriteLinkBarTable(int state) {
  const int width = 4 + 7 + 7 + 2 * valueWidth_;
  Dashes(width);
  Heading("l\xEDn", 4, {{"punIni", 7}, {"punFin", 7}, {"   axi", valueWidth_}, {"   nor", valueWidth_}});
  Dashes(width);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    ReportRow(state, "l\xEDnea", i, lines_.size());
    const Line<T>* line = lines_[i];
    if (!IsLinkBar(line->ElementKind)) continue;
    Number(line->Number);
    WideNumber(line->Points.at(0)->Number);
    WideNumber(line->Points.at(line->Points.size() - 1)->Number);
    T axial = -EndForce(*line, 0, state, 0, 0);
    if (std::fabs(axial) <= ForceZero()) axial = 0;
    Value(axial, ForceZero());
    const T area = line->Elements.at(0)->Properties.at(0);
    Value(axial / std::max(area, T(1e-15)), T(-1));
    EndLine();
  }
}

template <class T>
typename ListingWriter<T>::LineSurvey ListingWriter<T>::SurveyFrameLine(const Line<T>& line, int state) const {
  LineSurvey survey;
  std::vector<T> values(ExtremeSlots), positions(ExtremeSlots);
  std::vector<Element<T>*> elements(ExtremeSlots);
  for (int c = 0; c < line.Elements.at(0)->ResultCount; ++c) {
    ComponentSurvey& component = survey.components.emplace_back();
    FindDiagramExtremes(line, state, c, values, positions, elements);
    component.extremeCount = CountFilled(elements);
    component.interior = elements.at(1) != nullptr;
    component.extreme = values[1];
    component.extremePosition = positions[1];
    FindDiagramZeros(line, state, c, values, positions, elements);
    component.zeroCount = CountFilled(elements);
    for (std::size_t z = 0; z < elements.size() && elements[z] != nullptr; ++z)
      component.zeroPositions.push_back(positions[z]);
  }
  if (dimension_ == 2)
    FindDeflectionExtreme(line, state, survey.start, survey.end, survey.extreme, survey.extremePosition);
  return survey;
}

template <class T>
void ListingWriter<T>::WriteFrameBarTable(int state) {
  int extremeCount = 0, zeroCount = 0, pointCount = 0;
  // Parallel to the ordered lines; only frame lines are surveyed.
  std::vector<LineSurvey> surveys(lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    ReportRow(state, "l\xEDnea", i, lines_.size());
    const Line<T>& line = *lines_[i];
    if (!IsFrame(line.ElementKind)) continue;
    surveys[i] = SurveyFrameLine(line, state);
    for (const ComponentSurvey& component : surveys[i].components) {
      extremeCount = std::max(extremeCount, component.extremeCount - 1);
      zeroCount = std::max(zeroCount, component.zeroCount);
    }
    if (dimension_ == 2 && surveys[i].extremePosition >= 0 && extremeCount == 0) extremeCount = 1;
    pointCount = std::max(pointCount, static_cast<int>(inside_.Inside(line).size()));
  }
  const int w = valueWidth_;
  const int width = (fem_.LongFormat ? 50 : 42) + (extremeCount > 0 ? (fem_.LongFormat ? 32 : 24) : 0) + w * zeroCount +
                    w * pointCount;
  Dashes(width);
  for (const auto& texts : HeadingTexts) {
    std::vector<std::pair<std::string, int>> cells{{texts[1], 7}, {texts[2], 7}, {texts[3], w}, {texts[4], w}};
    if (extremeCount > 0) {
      cells.emplace_back(texts[5], w);
      cells.emplace_back(texts[6], w);
    }
    for (int z = 0; z < zeroCount; ++z) cells.emplace_back(z == 0 ? texts[7] : "       ", w);
    if (pointCount > 0) cells.emplace_back(texts[8], w);
    Heading(texts[0], 4, cells);
  }
  Dashes(width);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    ReportRow(state, "l\xEDnea", i, lines_.size());
    const Line<T>& line = *lines_[i];
    if (!IsBar(line.ElementKind)) continue;
    Number(line.Number);
    WideNumber(line.Points.at(0)->Number);
    WideNumber(line.Points.at(line.Points.size() - 1)->Number);
    if (IsLinkBar(line.ElementKind)) {
      Value(-EndForce(line, 0, state, 0, 0), ForceZero());
      Value(EndForce(line, 0, state, 1, 0), ForceZero());
      EndLine();
      continue;
    }
    WriteFrameLineRows(line, surveys[i], state, extremeCount, zeroCount);
  }
}

template <class T>
void ListingWriter<T>::WriteBlankIdentity() {
  text_ += Separator;
  text_ += "   ";
  for (int i = 0; i < 2; ++i) {
    text_ += Separator;
    text_ += "      ";
  }
}

template <class T>
void ListingWriter<T>::WriteFrameLineRows(const Line<T>& line, const LineSurvey& survey, int state, int extremeCount,
                                          int zeroCount) {
  // Values within the rule print as +0, never as a negative zero.
  const auto force = [this](T v) { Value(std::fabs(v) <= ForceZero() ? T(0) : v, ForceZero()); };
  const auto abscissa = [this](T v) { Value(std::fabs(v) <= 1e-6 ? T(0) : v, T(1e-6)); };
  const auto deflection = [this](T v) { Value(std::fabs(v) <= DisplacementZero() ? T(0) : v, DisplacementZero()); };
  const auto& inside = inside_.Inside(line);
  const T lineLength = line.ComputeLength(1.0);
  // The bar holding each intermediate point and the point's abscissa within it.
  std::vector<std::pair<ElementMatrixBar<T>*, T>> sections;
  for (const auto& [point, t] : inside) {
    T x;
    sections.emplace_back(&LocateBarAtArcLength(line, t * lineLength, x), x);
  }
  const std::size_t last = line.Elements.size() - 1;
  const int components = line.Elements.at(0)->ResultCount;
  for (int c = 0; c < components; ++c) {
    const ComponentSurvey& component = survey.components.at(static_cast<std::size_t>(c));
    if (c > 0) WriteBlankIdentity();
    const T first = EndForce(line, 0, state, 0, c), final = EndForce(line, last, state, 1, c);
    if (c == 1 || (c == 2 && dimension_ == 3)) {
      force(first);
      force(-final);
    } else {
      force(-first);
      force(final);
    }
    if (extremeCount > 0) {
      if (component.interior) {
        force(component.extreme);
        abscissa(component.extremePosition);
      } else {
        Blank();
        Blank();
      }
    }
    if (zeroCount > 0) {
      int written = 0;
      for (; written < zeroCount && written < static_cast<int>(component.zeroPositions.size()); ++written)
        abscissa(component.zeroPositions[static_cast<std::size_t>(written)]);
      for (; written < zeroCount; ++written) Blank();
    }
    for (const auto& [bar, x] : sections) {
      std::vector<T> forces(std::max(3, bar->ResultCount), 0.0);
      bar->ComputeForcesAt(state, x, forces);
      force(forces.at(c));
    }
    EndLine();
  }
  if (dimension_ != 2) return;
  WriteBlankIdentity();
  deflection(survey.start);
  deflection(survey.end);
  if (extremeCount > 0) {
    if (survey.extremePosition >= 0) {
      deflection(survey.extreme);
      abscissa(survey.extremePosition);
    } else {
      Blank();
      Blank();
    }
  }
  for (int z = 0; z < zeroCount; ++z) Blank();
  for (const auto& [bar, x] : sections) {
    std::vector<T> displacement(std::max(2, bar->DofsPerNode), 0.0);
    bar->ComputeDisplacementAt(state, x, displacement, true);
    deflection(displacement.at(1));
  }
  EndLine();
}

template void ListingWriter<double>::WriteBarTable(int);

}  // namespace talu
