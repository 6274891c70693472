#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

#include "base/Error.h"
#include "base/MatrixHelpers.h"
#include "geometry/FilletConstruction.h"
#include "geometry/Line.h"
#include "geometry/LineArc.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu {

namespace {

// One straight line that ends at the corner of a fillet.
template <class T>
struct FilletSide {
  Line<T>* Edge;
  bool AtStart;                      // the corner is the line's first point
  const Point<T>* Far;               // its other end
  std::vector<Point<T>*> OldPoints;  // to put back when the fillet fails
};

// The unit direction from a towards b, in the plane of its first two coordinates.
template <class T>
PlanePoint<T> PlaneDirection(const std::vector<T>& a, const std::vector<T>& b) {
  std::vector<T> d(a.size());
  for (std::size_t k = 0; k < a.size(); ++k) d[k] = b.at(k) - a[k];
  DivideByNorm(d);
  return {d.at(0), d.at(1)};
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
  // Every corner would fill the one newest line.
  if (points.size() > 1) throw std::invalid_argument("FilletLines: one corner per arc");
  Line<T>& arc = *Lines.back();
  for (Point<T>* corner : points) {
    std::vector<FilletSide<T>> sides;
    for (std::size_t i = 0; i + 1 < Lines.size(); ++i) {
      Line<T>& line = *Lines[i];
      if (line.Points.empty()) continue;
      const bool atStart = line.Points.front() == corner;
      if (atStart || line.Points.back() == corner)
        sides.push_back({&line, atStart, atStart ? line.Points.back() : line.Points.front(), line.Points});
    }
    FilletSide<T>& a = sides.at(0);
    FilletSide<T>& b = sides.at(1);
    const std::vector<T> cornerAt = corner->Coordinates;
    const bool solid = GetDimension() == 3;

    // In space the construction works in the plane of the two lines, on copies of their ends.
    std::vector<T> localCorner = cornerAt, farA = a.Far->Coordinates, farB = b.Far->Coordinates;
    DenseMatrix<T> axes;
    if (solid) {
      auto chord = [](const Line<T>& line) {
        std::vector<T> d(3);
        for (std::size_t k = 0; k < 3; ++k)
          d[k] = line.Points.back()->Coordinates.at(k) - line.Points.front()->Coordinates.at(k);
        return d;
      };
      std::vector<T> e1 = chord(*a.Edge), e2, e3;
      DivideByNorm(e1);
      CrossProduct(e3, e1, chord(*b.Edge));
      CrossProduct(e2, e3, e1);
      DivideByNorm(e2);
      CrossProduct(e3, e1, e2);
      axes = {e1, e2, e3};
      for (std::vector<T>* v : {&localCorner, &farA, &farB}) TransformGlobalToLocal(axes, *v);
    }
    FilletCorner<T> k{{localCorner[0], localCorner[1]}, PlaneDirection(localCorner, farA),
                      PlaneDirection(localCorner, farB), 0, 0};
    if (solid) {
      // A straight line's direction is its chord's: the angle of its normal is a plane notion.
      k.Angle0 = std::atan2(k.Away0[1], k.Away0[0]);
      k.Angle1 = std::atan2(k.Away1[1], k.Away1[0]);
    } else {
      k.Angle0 = AwayAngle(*a.Edge, a.AtStart);
      k.Angle1 = AwayAngle(*b.Edge, b.AtStart);
    }
    WrapAwayAngles(k.Angle0, k.Angle1);
    auto refuseUnneeded = [&] {
      throw Error<std::string>(ErrorCodeData, "Error en datos: Línea [", arc.Number,
                               "] con radio de acuerdo innecesario en punto [", corner->Number, "]");
    };
    const T turn = k.Turn();
    if (std::fabs(turn) < FilletParallelBound) refuseUnneeded();

    const FilletArcPoints<T> arcPoints = ConstructLineLineFillet(k, radius);
    auto toModel = [&](const PlanePoint<T>& p) {
      std::vector<T> v{p[0], p[1]};
      if (solid) {
        v.push_back(localCorner[2]);
        TransformLocalToGlobal(axes, v);
      }
      return v;
    };
    const std::vector<T> centre = toModel(arcPoints.Centre);
    const std::vector<T> tangentA = toModel(arcPoints.Tangent0);
    const std::vector<T> tangentB = toModel(arcPoints.Tangent1);
    // Cutting a line back to or past its far end would turn it inside out; the margin keeps the
    // tangent point from being taken for the far end itself.
    for (const auto& [side, tangent] : {std::pair{&a, &tangentA}, std::pair{&b, &tangentB}})
      if (!(Distance(*tangent, cornerAt) + 2e-6 * radius < Distance(side->Far->Coordinates, cornerAt)))
        throw Error<std::string>(ErrorCodeData, "Error en datos: Línea [", arc.Number,
                                 "] con radio demasiado grande en punto [", corner->Number, "]");

    // The corner becomes the arc's centre, keeping its number and whatever refers to it.
    corner->Coordinates = centre;
    ResetEntityIndexes();
    Point<T>* touchA = FindPoint(tangentA, radius, 1e-6, true);
    Point<T>* touchB = FindPoint(tangentB, radius, 1e-6, true);
    try {
      // Lines so nearly in line touch the arc at one point: it would close into a whole circle.
      if (touchA == touchB) refuseUnneeded();
      a.Edge->Points = ShortenedPoints(*a.Edge, a.AtStart, cornerAt, tangentA, touchA);
      b.Edge->Points = ShortenedPoints(*b.Edge, b.AtStart, cornerAt, tangentB, touchB);
      ResetEntityIndexes();
      a.Edge->PrepareGeometry(NegligibleLength());
      b.Edge->PrepareGeometry(NegligibleLength());
      // Counter-clockwise from the initial point, the short way round the corner.
      arc.Points = turn < 0 ? std::vector<Point<T>*>{touchA, corner, touchB}
                            : std::vector<Point<T>*>{touchB, corner, touchA};
      arc.PrepareGeometry(NegligibleLength());
    } catch (...) {
      // A refused arc leaves the corner and both lines as they were; the tangent points stay.
      corner->Coordinates = cornerAt;
      arc.Points.clear();
      for (FilletSide<T>* side : {&a, &b}) {
        side->Edge->Points = side->OldPoints;
        side->Edge->PrepareGeometry(NegligibleLength());
      }
      ResetEntityIndexes();
      throw;
    }
  }
}

template void Fem<double>::CreateStraightLineEnds(double, double, double, double);
template void Fem<double>::FilletLines(const std::vector<Point<double>*>&, double);

}  // namespace talu
