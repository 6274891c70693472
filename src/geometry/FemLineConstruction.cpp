#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "geometry/Line.h"
#include "geometry/Point.h"
#include "model/Error.h"
#include "model/Fem.h"
#include "model/MatrixHelpers.h"

namespace talu {

namespace {

// base + factor · direction.
template <class T>
std::vector<T> Offset(const std::vector<T>& base, T factor, const std::vector<T>& direction) {
  std::vector<T> out(base);
  for (std::size_t k = 0; k < out.size(); ++k) out[k] += factor * direction.at(k);
  return out;
}

// One straight line that ends at the corner of a fillet.
template <class T>
struct FilletSide {
  Line<T>* Edge;
  bool AtStart;              // the corner is the line's first point
  std::vector<T> Direction;  // unit, from the corner along the line
  T Free;                    // length from the corner to the line's next point
  Point<T>* Tangent = nullptr;
};

template <class T>
FilletSide<T> MakeFilletSide(Line<T>& line, const Point<T>& corner) {
  auto& points = line.Points;
  const bool atStart = points.front() == &corner;
  const Point<T>& next = *points.at(atStart ? 1 : points.size() - 2);
  FilletSide<T> side{&line, atStart, Offset(next.Coordinates, T(-1), corner.Coordinates), 0};
  side.Free = Distance(next.Coordinates, corner.Coordinates);
  for (T& value : side.Direction) value /= side.Free;
  return side;
}

}  // namespace

template <class T>
void Fem<T>::CreateStraightLineEnds(T x1, T y1, T x2, T y2) {
  const std::vector<T> first{x1, y1}, last{x2, y2};
  const T length = Distance(first, last);
  Point<T>* start = FindPoint(first, length, 1e-6, true);
  Point<T>* end = FindPoint(last, length, 1e-6, true);
  Lines.back()->Points = {start, end};
}

template <class T>
void Fem<T>::FilletLines(const std::vector<Point<T>*>& points, T radius) {
  Line<T>& arc = *Lines.back();
  for (Point<T>* corner : points) {
    std::vector<FilletSide<T>> sides;
    for (std::size_t i = 0; i + 1 < Lines.size(); ++i) {
      Line<T>& line = *Lines[i];
      if (!line.Points.empty() && (line.Points.front() == corner || line.Points.back() == corner))
        sides.push_back(MakeFilletSide(line, *corner));
    }
    FilletSide<T>& a = sides.at(0);
    FilletSide<T>& b = sides.at(1);
    std::vector<T> normal;
    CrossProduct(normal, a.Direction, b.Direction);
    const T sine = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    auto refuseUnneeded = [&] {
      throw Error<std::string>(ErrorCodeData, "Error en datos: Línea [", arc.Number,
                               "] con radio de acuerdo innecesario en punto [", corner->Number, "]");
    };
    if (sine < 1e-6) refuseUnneeded();
    // The arc touches both lines at the same distance from the corner; its centre lies on the
    // bisector of the corner's angle.
    T cosine = 0;
    for (std::size_t k = 0; k < a.Direction.size(); ++k) cosine += a.Direction[k] * b.Direction[k];
    const T half = std::acos(std::max(T(-1), std::min(T(1), cosine))) / 2;
    const T tangentDistance = radius / std::tan(half);
    // Cutting a line back past its next point would turn it inside out.
    for (const FilletSide<T>* side : {&a, &b})
      if (!(tangentDistance + 1e-6 * radius < side->Free))
        throw Error<std::string>(ErrorCodeData, "Error en datos: Línea [", arc.Number,
                                 "] con radio demasiado grande en punto [", corner->Number, "]");
    std::vector<T> bisector = Offset(a.Direction, T(1), b.Direction);
    const T bisectorLength = Distance(bisector, std::vector<T>(bisector.size(), 0));
    const std::vector<T> centre = Offset(corner->Coordinates, radius / std::sin(half) / bisectorLength, bisector);
    a.Tangent = FindPoint(Offset(corner->Coordinates, tangentDistance, a.Direction), radius, 1e-6, true);
    b.Tangent = FindPoint(Offset(corner->Coordinates, tangentDistance, b.Direction), radius, 1e-6, true);
    // Lines so nearly in line touch the arc at the corner itself: there is nothing to round.
    if (a.Tangent == corner || b.Tangent == corner) refuseUnneeded();
    Point<T>* centrePoint = FindPoint(centre, radius, 1e-6, true);
    // A plane arc turns counter-clockwise from its initial point; one in space turns the short way.
    const bool fromA = corner->Coordinates.size() != 2 || normal[2] < 0;
    arc.Points = {fromA ? a.Tangent : b.Tangent, centrePoint, fromA ? b.Tangent : a.Tangent};
    // The arc is checked before the lines change, so that a refused fillet leaves them whole.
    arc.PrepareGeometry();
    auto moveEnds = [&](bool toTangents) {
      for (FilletSide<T>* side : {&a, &b}) {
        auto& linePoints = side->Edge->Points;
        (side->AtStart ? linePoints.front() : linePoints.back()) = toTangents ? side->Tangent : corner;
        side->Edge->PrepareGeometry();
      }
      PointLines.Reset();
    };
    try {
      moveEnds(true);
    } catch (...) {
      // Both lines were whole with their ends at the corner.
      moveEnds(false);
      throw;
    }
  }
}

template void Fem<double>::CreateStraightLineEnds(double, double, double, double);
template void Fem<double>::FilletLines(const std::vector<Point<double>*>&, double);

}  // namespace talu
