// The envelope blocks: per bar line the extremes of its forces over the envelope's member states.
#include <algorithm>
#include <cmath>

#include "elements/ElementMatrixBar.h"
#include "geometry/Line.h"
#include "results/EnvelopeForces.h"
#include "results/ListingWriter.h"

namespace talu {

namespace {

struct Extreme {
  int state = 0;
  std::vector<double> forces = std::vector<double>(3, 0.0);
};

const char* const Max = "M\xE1x";
const char* const Min = "M\xEDn";

// Texts of cells 5 to 7 (or 9 to 11) of frame heading line `row` for the maximum or minimum.
std::vector<std::string> ForceHeadings(int row, bool maximum) {
  static const char* names[] = {"axi", "cor", "fle"};
  static const char* places[] = {"Ini", "Fin", ""};
  std::vector<std::string> texts;
  const int quantity = row % 3, place = row / 3;
  for (int c = 0; c < 3; ++c) {
    if (c == quantity)
      texts.push_back((place == 2 ? std::string("   ") : std::string()) + names[c] + places[place] +
                      (maximum ? Max : Min));
    else
      texts.push_back(std::string("      ") + names[c]);
  }
  return texts;
}

}  // namespace

template <class T>
void ListingWriter<T>::WriteEnvelope(int position) {
  const int envelopeState = fem_.LoadStateCount + position;
  StateHeader(envelopeState);
  const int w = valueWidth_;
  if (HasFrameLine()) {
    const int width = 4 + 7 + 7 + 7 + 3 * w + 7 + 3 * w;
    Dashes(width);
    for (int row = 0; row < 9; ++row) {
      std::vector<std::pair<std::string, int>> cells;
      cells.emplace_back(row == 0 ? "punIni" : "      ", 7);
      cells.emplace_back(row == 0 ? "punFin" : "      ", 7);
      cells.emplace_back(row == 0 ? "est" + std::string(Max) : "      ", 7);
      for (const auto& text : ForceHeadings(row, true)) cells.emplace_back(text, w);
      cells.emplace_back(row == 0 ? "est" + std::string(Min) : "      ", 7);
      for (const auto& text : ForceHeadings(row, false)) cells.emplace_back(text, w);
      Heading(row == 0 ? "l\xEDn" : "   ", 4, cells);
    }
    Dashes(width);
  } else if (HasLinkBars()) {
    const int width = 4 + 7 + 7 + 7 + w + 7 + w;
    Dashes(width);
    Heading("l\xEDn", 4,
            {{"punIni", 7},
             {"punFin", 7},
             {"est" + std::string(Max), 7},
             {"axi" + std::string(Max), w},
             {"est" + std::string(Min), 7},
             {"axi" + std::string(Min), w}});
    Dashes(width);
  } else {
    return;
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    ReportRow(envelopeState, "l\xEDnea", i, lines_.size());
    if (IsBar(lines_[i]->ElementKind))
      WriteEnvelopeRows(*lines_[i], envelopeState, HasFrameLine());
  }
}

template <class T>
void ListingWriter<T>::WriteEnvelopeRows(const Line<T>& line, int envelopeState, bool frameTable) {
  const auto blankState = [this] {
    text_ += Separator;
    text_ += "      ";
  };
  const int firstMember = fem_.EnvelopeStates.at(envelopeState - fem_.LoadStateCount).at(1);
  const auto compute = [&](int component, int element, T abscissa, bool maximum) {
    Extreme extreme;
    T position = 0;
    ComputeInternalForcesAlongLine(fem_, envelopeState, component, line, element, abscissa, maximum, extreme.state,
                                   position, extreme.forces);
    return extreme;
  };
  const auto frameParts = [&](const Extreme& maximum, const Extreme& minimum) {
    if (maximum.state > 0) {
      WideNumber(maximum.state);
      for (T f : maximum.forces) Value(f, ForceZero());
    } else if (minimum.state == 0) {
      WideNumber(firstMember);
      for (int i = 0; i < 3; ++i) Value(0, ForceZero());
    } else {
      blankState();
      for (int i = 0; i < 3; ++i) Blank();
    }
    if (minimum.state > 0) {
      WideNumber(minimum.state);
      for (T f : minimum.forces) Value(f, ForceZero());
    }
    EndLine();
  };
  Number(line.Number);
  WideNumber(line.Points.at(0)->Number);
  WideNumber(line.Points.at(line.Points.size() - 1)->Number);
  if (IsLinkBar(line.ElementKind)) {
    const Extreme maximum = compute(0, 0, 0, true), minimum = compute(0, 0, 0, false);
    if (maximum.state > 0) {
      WideNumber(maximum.state);
      Value(maximum.forces[0], ForceZero());
    } else {
      blankState();
      Blank();
    }
    if (minimum.state > 0) {
      if (frameTable) {
        Blank();
        Blank();
      }
      WideNumber(minimum.state);
      Value(minimum.forces[0], ForceZero());
    }
    EndLine();
    return;
  }
  const int last = static_cast<int>(line.Elements.size()) - 1;
  const T lastLength = dynamic_cast<ElementMatrixBar<T>&>(*line.Elements.at(last)).Length;
  for (int row = 0; row < 6; ++row) {
    if (row > 0) WriteBlankIdentity();
    const int c = row % 3;
    const int element = row < 3 ? 0 : last;
    const T abscissa = row < 3 ? T(0) : lastLength;
    frameParts(compute(c, element, abscissa, true), compute(c, element, abscissa, false));
  }
  Extreme maximum, minimum;
  bool empty = true;
  const T lineLength = line.ComputeLength(1.0);
  for (int c = 0; c < 3; ++c) {
    WriteBlankIdentity();
    for (int e = 0; e <= last; ++e) {
      const T length = dynamic_cast<ElementMatrixBar<T>&>(*line.Elements[e]).Length;
      const int steps = std::clamp(static_cast<int>(std::round(length * 100 / lineLength)), 1, 100);
      for (int j = 0; j <= steps; ++j) {
        const T x = j * length / steps;
        const bool interior = j > 0 && j < steps;
        for (bool isMaximum : {true, false}) {
          Extreme candidate = compute(c, e, x, isMaximum);
          if (c == 2 && interior) candidate.forces[1] = 0;
          Extreme& record = isMaximum ? maximum : minimum;
          const bool better =
              isMaximum ? candidate.forces[c] > record.forces[c] : candidate.forces[c] < record.forces[c];
          if (empty || better) record = candidate;
        }
        empty = false;
      }
    }
    frameParts(maximum, minimum);
  }
}

template void ListingWriter<double>::WriteEnvelope(int);

}  // namespace talu
