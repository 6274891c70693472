// The area fillet of plane models built by the program: the newest area becomes a source area
// with some of its corners rounded by tangent arcs, and the source area goes.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Error.h"
#include "geometry/Area.h"
#include "geometry/FilletConstruction.h"
#include "geometry/Line.h"
#include "geometry/LineArc.h"
#include "geometry/LinePolynomial.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu {

namespace {

// A line of the source area that ends at the corner.
template <class T>
struct CornerLine {
  Line<T>* Edge;
  bool AtStart;  // the corner is its first point
};

// (t - first point) . (t - last point) of the line: negative strictly between its ends.
template <class T>
T EndsProduct(const std::vector<T>& t, const Line<T>& line) {
  const auto& first = line.Points.front()->Coordinates;
  const auto& last = line.Points.back()->Coordinates;
  T product = 0;
  for (std::size_t k = 0; k < t.size(); ++k) product += (t[k] - first.at(k)) * (t[k] - last.at(k));
  return product;
}

template <class T>
bool Holds(const std::vector<CornerLine<T>>& lines, const Line<T>* line) {
  return std::any_of(lines.begin(), lines.end(), [&](const CornerLine<T>& held) { return held.Edge == line; });
}

template <class T>
std::vector<T> Coordinates(const PlanePoint<T>& p) {
  return {p[0], p[1]};
}

}  // namespace

template <class T>
void Fem<T>::FilletArea(Area<T>& source, const std::vector<Point<T>*>& corners, T radius) {
  Area<T>& result = *Areas.back();
  const int number = result.Number;
  // The area that holds the contour still to round: the source, or the free area that takes its
  // place once a mapped source has more sides than four.
  Area<T>* rounded = &source;
  std::vector<Area<T>*> operands{rounded};
  const T tolerance = radius * 1e-6;
  const char* const head = "Error en datos: Área radio de acuerdo [";
  // An arc whose radius the model cannot tell from a point would have its centre and its ends at
  // one place: the fillet is named, not the lines it would make.
  if (radius < NegligibleLength())
    throw Error<std::string>(ErrorCodeData, head, number, "] con radio [", radius,
                             "] demasiado pequeño para la extensión del modelo [", Extent.Diagonal(), "]");

  // The model's line with these points, unless it is one of the lines the corner replaces: those
  // go at the end of the corner.
  auto findKept = [&](const std::vector<Point<T>*>& points, const std::vector<CornerLine<T>>& replaced) {
    Line<T>* found = FindLine(points, false);
    return found != nullptr && Holds(replaced, found) ? nullptr : found;
  };
  auto append = [&](std::unique_ptr<Line<T>> line, const std::vector<Point<T>*>& points) {
    const long long next = LineNumbers.NextNumber();
    if (next > INT_MAX) throw Error<std::string>(ErrorCodeData, "Error en datos: Línea no válida [", next, "]");
    line->Number = static_cast<int>(next);
    line->Points = points;
    Lines.push_back(std::move(line));
    return Lines.back().get();
  };
  auto heldOutside = [&](const Point<T>* point, const std::vector<CornerLine<T>>& replaced) {
    return std::any_of(Lines.begin(), Lines.end(), [&](const auto& line) {
      return !Holds(replaced, line.get()) &&
             std::find(line->Points.begin(), line->Points.end(), point) != line->Points.end();
    });
  };

  for (std::size_t index = 0; index < corners.size(); ++index) {
    Point<T>* corner = corners[index];
    const std::vector<T>& at = corner->Coordinates;
    if (at.size() != 2) throw std::invalid_argument("FilletArea: plane models only");

    std::vector<CornerLine<T>> k;
    int arcs = 0;
    for (Line<T>* line : rounded->Lines) {
      const bool atStart = line->Points.front() == corner;
      if (!atStart && line->Points.back() != corner) continue;
      if (!line->IsStraight(NegligibleLength())) {
        if (!line->IsCircularArc())
          throw Error<std::string>(ErrorCodeData, head, number, "] con línea que no es recta ni circunferencia [",
                                   line->Number, "] en punto [", corner->Number, "] (no implementado)");
        ++arcs;
      }
      k.push_back({line, atStart});
    }
    if (k.size() == 1 && arcs == 0)
      throw Error<std::string>(ErrorCodeData, head, number, "] en el punto intermedio [", corner->Number,
                               "] de la línea [", k[0].Edge->Number, "]");
    // More lines than two, or one closed arc alone, make no corner of two sides.
    if (k.size() != 2)
      throw Error<std::string>(ErrorCodeData, head, number, "] con punto [", corner->Number, "] sin dos líneas [",
                               k.size(), "]");
    if (arcs == 2)
      throw Error<std::string>(ErrorCodeData, head, number, "] en dos circunferencias [", k[0].Edge->Number, " y ",
                               k[1].Edge->Number, "] en punto [", corner->Number, "] (no implementado)");
    if (!k[0].Edge->IsStraight(NegligibleLength())) std::swap(k[0], k[1]);
    const bool lineArc = arcs == 1;

    FilletCorner<T> fc{{at[0], at[1]}, {}, {}, AwayAngle(*k[0].Edge, k[0].AtStart), AwayAngle(*k[1].Edge, k[1].AtStart)};
    WrapAwayAngles(fc.Angle0, fc.Angle1);
    fc.Away0 = {std::cos(fc.Angle0), std::sin(fc.Angle0)};
    fc.Away1 = {std::cos(fc.Angle1), std::sin(fc.Angle1)};
    const T turn = fc.Turn();
    auto refuseUnneeded = [&] {
      throw Error<std::string>(ErrorCodeData, "Error en datos: Área [", number,
                               "] con radio de acuerdo innecesario en punto [", corner->Number, "]");
    };
    auto refuseTooLarge = [&] {
      throw Error<std::string>(ErrorCodeData, head, number, "] con radio demasiado grande en punto [", corner->Number,
                               "]");
    };
    if (std::fabs(turn) < FilletParallelBound) refuseUnneeded();

    FilletArcPoints<T> arc;
    if (!lineArc) {
      arc = ConstructLineLineFillet(fc, radius);
    } else {
      const auto& circle = static_cast<const LineArc<T>&>(*k[1].Edge);
      const auto& centre = circle.Points.at(1)->Coordinates;
      // The construction touches the arc's circle from outside; where the straight side runs into
      // the circle the rounding would have to lie inside it, and is refused rather than misbuilt.
      const bool inside = fc.Away0[0] * (centre.at(0) - at[0]) + fc.Away0[1] * (centre.at(1) - at[1]) > 0;
      if (inside || !ConstructLineArcFillet(fc, {centre.at(0), centre.at(1)}, circle.SemiAxisX, radius, arc))
        refuseTooLarge();
    }
    const std::vector<T> centre = Coordinates(arc.Centre);
    const std::vector<T> tangent0 = Coordinates(arc.Tangent0);
    const std::vector<T> tangent1 = Coordinates(arc.Tangent1);

    // A tangent point beyond the straight side would turn it inside out; one beyond the arc may
    // lie on the arc that continues it round the same centre.
    if (!(EndsProduct(tangent0, *k[0].Edge) <= 1e-6)) refuseTooLarge();
    if (!(EndsProduct(tangent1, *k[1].Edge) <= 1e-6)) {
      const Line<T>& old = *k[1].Edge;
      Line<T>* continuing = nullptr;
      if (lineArc && EndsProduct(tangent1, old) > 0)
        for (Line<T>* line : rounded->Lines)
          if (line != &old && line->IsCircularArc() && line->Points.at(1) == old.Points.at(1) &&
              (k[1].AtStart ? line->Points.front() == old.Points.back() : line->Points.back() == old.Points.front()) &&
              EndsProduct(tangent1, *line) < 0) {
            continuing = line;
            break;
          }
      if (continuing == nullptr) refuseTooLarge();
      k.push_back({continuing, k[1].AtStart});
      std::swap(k[1], k[2]);
    }
    // A tangent point on the corner leaves nothing to round.
    if (WithinPointTolerance(tangent0, at, tolerance) || WithinPointTolerance(tangent1, at, tolerance))
      refuseUnneeded();

    const std::size_t pointsBefore = Points.size();
    Point<T>* centrePoint = FindPoint(centre, radius, 1e-6, true);
    Point<T>* touch0 = FindPoint(tangent0, radius, 1e-6, true);
    Point<T>* touch1 = FindPoint(tangent1, radius, 1e-6, true);
    if (touch0 == touch1) {
      // The arc would close into a whole circle; the points just made go again.
      Points.erase(Points.begin() + static_cast<std::ptrdiff_t>(pointsBefore), Points.end());
      ResetEntityIndexes();
      refuseUnneeded();
    }

    std::vector<Line<T>*> made;
    const Line<T>& first = *k[0].Edge;
    std::vector<Point<T>*> points = ShortenedPoints(first, k[0].AtStart, at, tangent0, touch0);
    if (points[0] != points[1]) {
      InsertExistingMidPoint(points);
      Line<T>* side = findKept(points, k);
      if (side == nullptr) {
        DropOffCentreMiddlePoint(points);
        side = append(std::make_unique<LinePolynomial<T>>(), points);
      }
      side->BoundaryMark = first.BoundaryMark;
      made.push_back(side);
    }

    const Line<T>& second = *k[1].Edge;
    if (!lineArc) points = ShortenedPoints(second, k[1].AtStart, at, tangent1, touch1);
    else if (k[1].AtStart) points = {touch1, second.Points.at(1), second.Points.at(2)};
    else points = {second.Points.at(0), second.Points.at(1), touch1};
    if (points.front() != points.back()) {
      Line<T>* side = findKept(points, k);
      if (side == nullptr) {
        // An arc's centre is no middle point of its chord to drop.
        if (lineArc) {
          side = append(std::make_unique<LineArc<T>>(), points);
        } else {
          DropOffCentreMiddlePoint(points);
          side = append(std::make_unique<LinePolynomial<T>>(), points);
        }
      }
      side->BoundaryMark = second.BoundaryMark;
      side->PrepareGeometry(NegligibleLength());
      made.push_back(side);
    }

    // Counter-clockwise from its initial point, the short way round the corner.
    points = turn < 0 ? std::vector<Point<T>*>{touch0, centrePoint, touch1}
                      : std::vector<Point<T>*>{touch1, centrePoint, touch0};
    Line<T>* rounding = findKept(points, k);
    if (rounding == nullptr) rounding = append(std::make_unique<LineArc<T>>(), points);
    rounding->BoundaryMark = first.BoundaryMark;
    rounding->PrepareGeometry(NegligibleLength());
    made.push_back(rounding);

    result.Lines = rounded->Lines;
    result.Lines.insert(result.Lines.end(), made.begin(), made.end());
    if (!heldOutside(corner, k)) DeleteUnusedPoint(corner, operands);
    if (k.size() == 3) {
      // Where the replaced arc met the one that continues it; a corner still to round stays.
      Point<T>* joint = k[1].AtStart ? k[1].Edge->Points.front() : k[1].Edge->Points.back();
      const bool pending = std::find(corners.begin() + static_cast<std::ptrdiff_t>(index) + 1, corners.end(), joint) !=
                           corners.end();
      if (!pending && !heldOutside(joint, k)) DeleteUnusedPoint(joint, operands);
    }
    for (const CornerLine<T>& line : k) RemoveLine(line.Edge, operands);
    if (index + 1 == corners.size()) {
      DeleteArea(rounded);
    } else {
      if (rounded->MeshKind == AreaMeshMapped) {
        rounded = &ReplaceByFreeArea(*rounded);
        operands = {rounded};
      }
      rounded->Lines = result.Lines;
      rounded->CheckFreeContours();
    }
  }
}

template void Fem<double>::FilletArea(Area<double>&, const std::vector<Point<double>*>&, double);

}  // namespace talu
