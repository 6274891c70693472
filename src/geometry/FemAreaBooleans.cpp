// Union, difference and intersection of plane areas built by the program: the operands' contours
// are cut at their crossings, the new area takes every piece, and the pieces that do not bound
// the result go, decided by where a point of each lies with respect to the other operands.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/Error.h"
#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu {

namespace {

// Which operands a selection pass takes: all, the first alone, or all but the first.
enum class Span { All, First, Others };

struct SelectionPass {
  Span lines;    // the operands whose lines are tested
  Span against;  // the operands they are tested against
  int mode;      // > 0: inside or on it, not on the outer boundary; 0: strictly inside, or on it on
                 // the outer boundary; < 0: outside and not on it
};

struct BooleanOperation {
  const char* message;  // the opening of its messages
  std::vector<SelectionPass> passes;
  bool refuseEmpty;
};

const BooleanOperation Union{"Error en datos: Área suma [", {{Span::All, Span::All, 1}}, false};
const BooleanOperation Difference{
    "Error en datos: Área resta [",
    {{Span::Others, Span::Others, 1}, {Span::First, Span::Others, 0}, {Span::Others, Span::First, -1}},
    true};
const BooleanOperation Intersection{"Error en datos: Área intersección [", {{Span::All, Span::All, -1}}, true};

std::pair<std::size_t, std::size_t> Bounds(Span span, std::size_t n) {
  switch (span) {
    case Span::First: return {0, 1};
    case Span::Others: return {1, n};
    default: return {0, n};
  }
}

template <class Item>
void AppendOnce(std::vector<Item*>& list, Item* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class Item>
bool Holds(const std::vector<Item*>& list, const Item* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The point a little past the middle of the line's range that stands for the whole line.
template <class T>
std::vector<T> TestPoint(const Fem<T>& fem, const Line<T>& line) {
  std::vector<T> point(static_cast<std::size_t>(fem.GetDimension()), T(0));
  line.ComputePosition(T(0.1), point);
  return point;
}

// False when the operands together lie on both sides of the line.
template <class T>
bool IsLineOnOuterBoundary(Fem<T>& fem, const Line<T>& line, const std::vector<Area<T>*>& areas) {
  const std::vector<T> p = TestPoint(fem, line);
  const T step = T(0.001) * line.ComputeLength(1);
  const T phi = line.ComputeTangentAngle(0);
  const std::vector<T> plus{p.at(0) + step * std::cos(phi), p.at(1) + step * std::sin(phi)};
  const std::vector<T> minus{p[0] - step * std::cos(phi), p[1] - step * std::sin(phi)};
  bool inPlus = false, inMinus = false;
  for (const Area<T>* area : areas) {
    inPlus = fem.IsPointInArea(plus, *area, true) || inPlus;
    inMinus = fem.IsPointInArea(minus, *area, true) || inMinus;
  }
  return !(inPlus && inMinus);
}

template <class T>
void CollectLinesToRemove(Fem<T>& fem, const std::vector<Area<T>*>& operands, const SelectionPass& pass,
                          std::vector<Line<T>*>& removal) {
  const auto [from, to] = Bounds(pass.lines, operands.size());
  const auto [kFrom, kTo] = Bounds(pass.against, operands.size());
  for (std::size_t j = from; j < to && kFrom < kTo; ++j)
    for (Line<T>* line : operands[j]->Lines) {
      const std::vector<T> p = TestPoint(fem, *line);
      for (std::size_t k = kFrom; k < kTo; ++k) {
        if (k == j) continue;
        const Area<T>& other = *operands[k];
        bool selected;
        if (pass.mode > 0)
          selected = fem.IsPointInArea(p, other, true) && !IsLineOnOuterBoundary(fem, *line, operands);
        else if (pass.mode == 0)
          selected = fem.IsPointInArea(p, other, false) ||
                     (fem.IsPointInArea(p, other, true) && IsLineOnOuterBoundary(fem, *line, operands));
        else
          selected = !fem.IsPointInArea(p, other, true);
        if (selected) {
          AppendOnce(removal, line);
          break;
        }
      }
    }
  // A single line left is no area: all of them go.
  const auto& result = fem.Areas.back()->Lines;
  if (result.size() == removal.size() + 1) removal = result;
}

// The points of the list that no line outside the removal holds, each once.
template <class T>
void CollectUnusedPoints(const Fem<T>& fem, const std::vector<Point<T>*>& points, const std::vector<Line<T>*>& removal,
                         std::vector<Point<T>*>& doomed) {
  for (Point<T>* point : points) {
    if (Holds(doomed, point)) continue;
    const bool used = std::any_of(fem.Lines.begin(), fem.Lines.end(), [&](const auto& line) {
      return !Holds(removal, static_cast<const Line<T>*>(line.get())) && Holds(line->Points, point);
    });
    if (!used) doomed.push_back(point);
  }
}

template <class T>
void CombineAreas(Fem<T>& fem, const std::vector<Area<T>*>& operands, const BooleanOperation& operation) {
  Area<T>& result = *fem.Areas.back();
  std::vector<Point<T>*> originalPoints;
  for (const Area<T>* operand : operands)
    for (const Line<T>* line : operand->Lines)
      originalPoints.insert(originalPoints.end(), line->Points.begin(), line->Points.end());

  const std::size_t pointsBefore = fem.Points.size();
  if (fem.SplitIntersectingLines(operands))
    throw Error<std::string>(ErrorCodeData, operation.message, result.Number,
                             "] con áreas con intersección de líneas de tipo no válido (no implementado)");
  std::vector<Point<T>*> crossings;
  for (std::size_t i = pointsBefore; i < fem.Points.size(); ++i) crossings.push_back(fem.Points[i].get());

  for (const Area<T>* operand : operands)
    for (Line<T>* line : operand->Lines) AppendOnce(result.Lines, line);

  std::vector<Line<T>*> removal;
  for (const SelectionPass& pass : operation.passes) CollectLinesToRemove(fem, operands, pass, removal);
  std::vector<Point<T>*> doomed;
  CollectUnusedPoints(fem, originalPoints, removal, doomed);
  for (Point<T>* point : doomed) fem.DeleteUnusedPoint(point, operands);
  for (Line<T>* line : removal) fem.RemoveLine(line, operands);
  // A crossing on lines that all went is no point of the model any more.
  for (Point<T>* point : crossings) {
    const bool used = std::any_of(fem.Lines.begin(), fem.Lines.end(),
                                  [&](const auto& line) { return Holds(line->Points, point); });
    if (!used) fem.DeleteUnusedPoint(point, operands);
  }
  for (Area<T>* operand : operands) fem.DeleteArea(operand);

  if (operation.refuseEmpty && result.Lines.empty())
    throw Error<std::string>(ErrorCodeData, operation.message, result.Number, "] sin área resultante");
}

}  // namespace

template <class T>
void Fem<T>::CreateAreaUnion(const std::vector<Area<T>*>& operands) {
  CombineAreas(*this, operands, Union);
}

template <class T>
void Fem<T>::CreateAreaDifference(const std::vector<Area<T>*>& operands) {
  CombineAreas(*this, operands, Difference);
}

template <class T>
void Fem<T>::CreateAreaIntersection(const std::vector<Area<T>*>& operands) {
  CombineAreas(*this, operands, Intersection);
}

template void Fem<double>::CreateAreaUnion(const std::vector<Area<double>*>&);
template void Fem<double>::CreateAreaDifference(const std::vector<Area<double>*>&);
template void Fem<double>::CreateAreaIntersection(const std::vector<Area<double>*>&);

}  // namespace talu
