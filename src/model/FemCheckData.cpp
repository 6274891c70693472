// The checks after reading: what the readers leave open is completed, and model combinations that
// the later phases cannot handle are refused with a data error.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/BoxGrid.h"
#include "base/Error.h"
#include "base/MatrixHelpers.h"
#include "elements/Element.h"
#include "geometry/Line.h"
#include "geometry/LineCoupling.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu {

namespace {

template <class T>
bool Coincide(const Point<T>& a, const Point<T>& b, T negligible) {
  return PointsCoincide(a.Coordinates, b.Coordinates, negligible);
}

template <class T>
bool AnyNonZeroState(const std::vector<std::vector<T>>& states) {
  return std::any_of(states.begin(), states.end(), [](const auto& row) { return AnyNonZero(row); });
}

// The positions in the model's list of the lines that hold each point anywhere (an arc's centre
// too), ascending: the checks of a point or a group ask these lines only, in the model's order.
template <class T, class Report>
std::unordered_map<const Point<T>*, std::vector<std::size_t>> LinesByPoint(
    const std::vector<std::unique_ptr<Line<T>>>& lines, const Report& report) {
  std::unordered_map<const Point<T>*, std::vector<std::size_t>> holders;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    report();
    for (const Point<T>* point : lines[k]->Points) {
      auto& positions = holders[point];
      if (positions.empty() || positions.back() != k) positions.push_back(k);
    }
  }
  return holders;
}

// Whether every frame bar among the lines that holds the point (an arc by its ends) is hinged
// there, and some bar does; the lines are asked in the model's order. Plane models only.
template <class T, class LineRange>
bool IsArticulatedAmong(const Point<T>& point, const LineRange& lines) {
  bool hinged = false;
  for (const auto& each : lines) {
    const Line<T>& line = *each;
    const auto& points = line.Points;
    const bool isFirst = !points.empty() && points.front() == &point;
    const bool isLast = !points.empty() && points.back() == &point;
    bool holds = false;
    for (std::size_t i = 0; i < points.size(); ++i)
      if (points[i] == &point && PointLineIndex<T>::OnCurve(line, i)) holds = true;
    if (!holds || !IsFrame(line.ElementKind)) continue;
    if (!JoinsAt(line.ElementKind, BarJoint::Hinged, isFirst, isLast)) return false;
    if ((line.Type == LineTypePolynomial || line.Type == LineTypeSpline) && !isFirst && !isLast) return false;
    hinged = true;
  }
  return hinged;
}

// Whether some point of the group lies at a rigid end of a frame bar among the lines, asked in the
// model's order. Plane models only.
template <class T, class LineRange>
bool IsRigidEndAmong(const LineCoupling<T>& group, const LineRange& lines) {
  for (const auto& each : lines) {
    const Line<T>& line = *each;
    if (!IsFrame(line.ElementKind)) continue;
    const auto& points = line.Points;
    const auto found = std::find_if(group.Points.begin(), group.Points.end(), [&](const Point<T>* p) {
      return std::find(points.begin(), points.end(), p) != points.end();
    });
    if (found == group.Points.end()) continue;
    const bool isFirst = points.front() == *found;
    const bool isLast = points.back() == *found;
    // A bar on an elastic medium holds no end that counts as rigid here.
    if (line.ElementKind != ElementKindRigidEnvironment && JoinsAt(line.ElementKind, BarJoint::Rigid, isFirst, isLast))
      return true;
  }
  return false;
}

// A box that holds every point the on-line tests can place on the line: within the negligible
// length across and beyond the ends, which the box's margin of twice that length holds. A line
// with a value that is not finite gets the whole plane. None for a line that no other line can
// overlap (neither straight nor a circular arc).
template <class T>
std::optional<Box2> OverlapBox(const Line<T>& line, double negligible) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  const Box2 plane{-infinity, infinity, -infinity, infinity};
  const double t = 2 * negligible;
  if (line.IsStraight(negligible)) {
    const auto& a = line.Points.front()->Coordinates;
    const auto& b = line.Points.back()->Coordinates;
    const double ax = a.at(0), ay = a.at(1), bx = b.at(0), by = b.at(1);
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return plane;
    return Box2{std::min(ax, bx) - t, std::max(ax, bx) + t, std::min(ay, by) - t, std::max(ay, by) + t};
  }
  if (!line.IsCircularArc()) return std::nullopt;
  const auto& s = line.Points[0]->Coordinates;
  const auto& c = line.Points[1]->Coordinates;
  const auto& e = line.Points[2]->Coordinates;
  const double cx = c.at(0), cy = c.at(1);
  const double dx1 = s.at(0) - cx, dy1 = s.at(1) - cy, dx2 = e.at(0) - cx, dy2 = e.at(1) - cy;
  // The test takes the circle through the start or the ellipse about the centre through both
  // ends, which depends on the point tested: the box holds both curves whole. An ellipse with a
  // squared axis not above zero holds no point.
  const double r = std::hypot(dx1, dy1);
  const double a2 = ((dx1 * dy2) * (dx1 * dy2) - (dy1 * dx2) * (dy1 * dx2)) / (dy2 * dy2 - dy1 * dy1);
  const double b2 = ((dy1 * dx2) * (dy1 * dx2) - (dx1 * dy2) * (dx1 * dy2)) / (dx2 * dx2 - dx1 * dx1);
  const bool ellipse = !(a2 <= 0 || b2 <= 0);
  const double a = ellipse ? std::sqrt(a2) : r;
  const double b = ellipse ? std::sqrt(b2) : r;
  if (!std::isfinite(cx + cy + r + a + b)) return plane;
  // A point is taken within the negligible length of an ordinate of the curve, where 1 - (u/a)^2
  // (u = x - cx) is above -(t/b)^2.
  const auto along = [t](double semiX, double semiY) { return semiX * std::sqrt(1 + (t / semiY) * (t / semiY)); };
  const double x = std::max(along(r, r), along(a, b));
  const double y = std::max(r, b) + t;
  return Box2{cx - x, cx + x, cy - y, cy + y};
}

}  // namespace

template <class T>
void Fem<T>::CheckData() {
  if (LoadStateCount == 0) {
    const auto numberByPosition = [](auto& list) {
      for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->Number == UnsetInteger) list[i]->Number = static_cast<int>(i) + 1;
    };
    numberByPosition(Points);
    numberByPosition(Lines);
    int states = 0;
    const auto cover = [&states](const auto&... lists) {
      ((states = std::max(states, static_cast<int>(lists.size()))), ...);
    };
    for (const auto& point : Points)
      cover(point->PrescribedValues, point->PrescribedFlags, point->PrescribedLocal, point->Loads,
            point->Accelerations);
    for (const auto& line : Lines)
      cover(line->PrescribedValues, line->PrescribedFlags, line->PrescribedLocal, line->TemperatureIncrements,
            line->LacksOfFit, line->Accelerations, line->PointLoadsGlobal, line->PointLoadsLocal,
            line->DistributedLoadsGlobal, line->DistributedLoadsLocal);
    LoadStateCount = states;
    numberByPosition(Materials);
    numberByPosition(Properties);
    ResetEntityIndexes();
  }

  // Each point and coupling group is judged by the lines that hold it, each bar by the bars
  // whose boxes meet its own: the checks cost about as much as the model is large. Every entity
  // of every pass is a step of the progress.
  const std::size_t steps = 2 * Points.size() + 2 * CouplingPoints.size() + 4 * Lines.size();
  std::size_t step = 0;
  const auto reportStep = [&] { ReportCheckProgress(step++, steps); };
  const bool plane = GetDimension() != 3;
  const auto holders = LinesByPoint(Lines, reportStep);
  std::vector<const Line<T>*> near;
  const auto linesHolding = [&](const auto& points) -> const std::vector<const Line<T>*>& {
    std::vector<std::size_t> positions;
    for (const Point<T>* point : points)
      if (const auto found = holders.find(point); found != holders.end())
        positions.insert(positions.end(), found->second.begin(), found->second.end());
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    near.clear();
    for (std::size_t k : positions) near.push_back(Lines[k].get());
    return near;
  };

  for (const auto& point : Points) {
    reportStep();
    const std::vector<const Point<T>*> alone{point.get()};
    point->PinnedRotation = plane && IsArticulatedAmong(*point, linesHolding(alone));
  }

  // Two points at one place are joined by a spring or by no line at all.
  for (const auto& line : Lines) {
    reportStep();
    if (line->Points.size() == 2 && !IsSpring(line->ElementKind))
      line->RefuseCoincidentPoints(0, 1, NegligibleLength());
  }

  for (const auto& group : CouplingPoints) {
    reportStep();
    if (!plane || IsRigidEndAmong(*group, linesHolding(group->Points))) continue;
    const Point<T>& first = *group->Points.at(0);
    const auto& flags = first.PrescribedFlags;
    const bool rotationFree = flags.empty() || std::any_of(flags.begin(), flags.end(), [](const auto& state) {
                                return state.size() < 3 || state[2] != 0;
                              });
    if (!rotationFree)
      throw Error<std::string>(ErrorCodeData, "Error en datos: Nudo articulado [", first.Number,
                               "] no unido a ningún extremo de elemento rígido");
  }

  // Only bars whose boxes meet can overlap; the pairs are tried in the order of the model's list,
  // so that the first pair reported is the first overlapping pair of that order.
  std::vector<std::size_t> bars;
  std::vector<Box2> boxes;
  for (std::size_t k = 0; plane && k < Lines.size(); ++k) {
    ReportCheckProgress(step + k, steps);
    if (!IsBar(Lines[k]->ElementKind)) continue;
    if (const std::optional<Box2> box = OverlapBox(*Lines[k], NegligibleLength())) {
      bars.push_back(k);
      boxes.push_back(*box);
    }
  }
  step += Lines.size();
  BoxGrid grid(std::move(boxes));
  std::vector<std::size_t> meeting;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    ReportCheckProgress(step + bars[i], steps);
    grid.FindMeetingAfter(i, meeting);
    const Line<T>& a = *Lines[bars[i]];
    for (std::size_t j : meeting) {
      const Line<T>& b = *Lines[bars[j]];
      if (AreLinesOverlapping(a, b))
        throw Error<std::string>(ErrorCodeData, "Error en datos: Líneas superpuestas [", a.Number, " y ", b.Number,
                                 "]");
    }
  }

  step += Lines.size();
  std::unordered_set<const Point<T>*> coupled;
  for (const auto& group : CouplingPoints) {
    reportStep();
    coupled.insert(group->Points.begin(), group->Points.end());
  }
  for (const auto& point : Points) {
    reportStep();
    if (AnyNonZeroState(point->PrescribedLocal) && coupled.count(point.get()) != 0)
      throw Error<std::string>(ErrorCodeData, "Error en datos: Apoyo inclinado con acoplamiento (no implementado)");
  }

  const bool barProblem = HasLinkBars() || HasFrameBars();
  if (!barProblem && !EnvelopeStates.empty())
    throw Error<std::string>(ErrorCodeData, "Error en datos: Estado envolvente en un problema que no es de barras");

  // State 0 holds what every state shares; without a state of its own the model has no loads.
  if (LoadStateCount - static_cast<int>(CombinationStates.size()) == 1)
    throw Error<std::string>(ErrorCodeData,
                             "Error en datos: No hay ningún estado de cargas definido (sólo se ha definido el estado "
                             "de cargas 0: debe haber al menos un estado > 0)");

  if (StateDerived.size() >= 2 && StateDerived[0] == 0)
    for (std::size_t k = 1; k < StateDerived.size(); ++k)
      if (StateDerived[k] == 0)
        throw Error<std::string>(ErrorCodeData, "Error en datos: Estado de cargas no definido [", static_cast<int>(k),
                                 "]");

  // Stable and O(n log n): a node section of many thousand nodes is sorted at once.
  if (ElementModel && Points.size() >= 2) {
    std::stable_sort(Points.begin(), Points.end(), [](const auto& a, const auto& b) { return a->Number < b->Number; });
    ResetEntityIndexes();
  }
}

template <class T>
bool Fem<T>::IsArticulatedPoint(const Point<T>& point) const {
  if (GetDimension() == 3) return false;
  std::vector<const Line<T>*> holding;
  for (const std::size_t position : PointLines.LinesHolding(&point)) holding.push_back(Lines[position].get());
  return IsArticulatedAmong(point, holding);
}

template <class T>
bool Fem<T>::IsCouplingAtRigidEnd(const LineCoupling<T>& group) const {
  return GetDimension() == 3 || IsRigidEndAmong(group, Lines);
}

template <class T>
bool Fem<T>::AreLinesOverlapping(const Line<T>& a, const Line<T>& b) const {
  const T negligible = NegligibleLength();
  const bool straight = a.IsStraight(negligible) && b.IsStraight(negligible);
  if (!straight && !(a.IsCircularArc() && b.IsCircularArc())) return false;
  const Point<T>& a0 = *a.Points.front();
  const Point<T>& a1 = *a.Points.back();
  const Point<T>& b0 = *b.Points.front();
  const Point<T>& b1 = *b.Points.back();
  std::vector<const Point<T>*> candidates{&a0, &a1};
  if (!Coincide(b0, a0, negligible) && !Coincide(b0, a1, negligible)) candidates.push_back(&b0);
  if (!Coincide(b1, a0, negligible) && !Coincide(b1, a1, negligible)) candidates.push_back(&b1);
  int count = 0;
  for (const Point<T>* candidate : candidates)
    if (IsPointOnLine(*candidate, a, true) && IsPointOnLine(*candidate, b, true)) ++count;
  if (count >= 3) return true;
  if (count < 2) return false;
  if (candidates.size() == 2 && !a.IsStraight(negligible)) return Coincide(a0, b0, negligible);
  return true;
}

template <class T>
bool Fem<T>::IsPointOnLine(const Point<T>& point, const Line<T>& line, bool endsIncluded) const {
  if (GetDimension() == 3) return false;
  const auto& p = point.Coordinates;
  const T negligible = NegligibleLength();
  if (line.IsStraight(negligible)) {
    const auto& a = line.Points.front()->Coordinates;
    const auto& b = line.Points.back()->Coordinates;
    return IsPointOnSegment(p.at(0), p.at(1), a.at(0), a.at(1), b.at(0), b.at(1), endsIncluded, negligible);
  }
  if (line.IsCircularArc()) {
    const auto& s = line.Points.at(0)->Coordinates;
    const auto& c = line.Points.at(1)->Coordinates;
    const auto& e = line.Points.at(2)->Coordinates;
    return IsPointOnArc(p.at(0), p.at(1), s.at(0), s.at(1), c.at(0), c.at(1), e.at(0), e.at(1), endsIncluded,
                        negligible);
  }
  return false;
}

template void Fem<double>::CheckData();
template bool Fem<double>::IsArticulatedPoint(const Point<double>&) const;
template bool Fem<double>::IsCouplingAtRigidEnd(const LineCoupling<double>&) const;
template bool Fem<double>::AreLinesOverlapping(const Line<double>&, const Line<double>&) const;
template bool Fem<double>::IsPointOnLine(const Point<double>&, const Line<double>&, bool) const;

}  // namespace talu
