// A plane model built entity by entity, as the program's own construction builds it: points found
// or made at their coordinates, lines through them, mapped and free areas of those lines.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/Area.h"
#include "geometry/AreaFree.h"
#include "geometry/AreaMapped.h"
#include "geometry/Line.h"
#include "geometry/LineArc.h"
#include "geometry/LineSpline.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu::testing {

// Model: Fem<double> or a model that answers some of its virtual questions its own way.
template <class Model = Fem<double>>
class PlaneModelOf {
 public:
  Model fem{0};
  // Every point given is scaled about the origin, then moved: the same figure elsewhere and in
  // another unit.
  double Scale = 1, MoveX = 0, MoveY = 0;

  Point<double>* P(double x, double y) {
    return fem.FindPoint({MoveX + Scale * x, MoveY + Scale * y}, Scale, 1e-9, true);
  }
  // A straight (or three-point polynomial) line through the points.
  Line<double>* Polyline(const std::vector<Point<double>*>& points) { return fem.FindLine(points, true); }
  Line<double>* Segment(double x1, double y1, double x2, double y2) { return Polyline({P(x1, y1), P(x2, y2)}); }
  Line<double>* Arc(Point<double>* start, Point<double>* centre, Point<double>* end) {
    return Add(std::make_unique<LineArc<double>>(), {start, centre, end});
  }
  // The arc of the circle about (cx, cy) from the angle a to the angle b (radians, counter-clockwise).
  Line<double>* Arc(double cx, double cy, double r, double a, double b) {
    return Arc(P(cx + r * std::cos(a), cy + r * std::sin(a)), P(cx, cy), P(cx + r * std::cos(b), cy + r * std::sin(b)));
  }
  Line<double>* Spline(const std::vector<Point<double>*>& points) {
    return Add(std::make_unique<LineSpline<double>>(), points);
  }

  Area<double>* Mapped(const std::vector<Line<double>*>& lines) {
    return AddArea(std::make_unique<AreaMapped<double>>(), lines, 0);
  }
  Area<double>* Free(const std::vector<Line<double>*>& lines) {
    return AddArea(std::make_unique<AreaFree<double>>(true), lines, 1);
  }
  // The mapped rectangle of four two-point sides, counter-clockwise from (x0, y0).
  Area<double>* Rectangle(double x0, double y0, double x1, double y1) {
    return Mapped({Segment(x0, y0, x1, y0), Segment(x1, y0, x1, y1), Segment(x1, y1, x0, y1), Segment(x0, y1, x0, y0)});
  }
  // The free regular polygon of n sides inscribed in the circle about (cx, cy), a corner at angle a.
  Area<double>* Polygon(double cx, double cy, double r, int n, double a = 0) {
    std::vector<Point<double>*> corners;
    for (int i = 0; i < n; ++i)
      corners.push_back(P(cx + r * std::cos(a + 2 * Pi * i / n), cy + r * std::sin(a + 2 * Pi * i / n)));
    std::vector<Line<double>*> lines;
    for (int i = 0; i < n; ++i) lines.push_back(Polyline({corners[i], corners[(i + 1) % n]}));
    return Free(lines);
  }

  std::vector<Area<double>*> AllAreas() const {
    std::vector<Area<double>*> areas;
    for (const auto& area : fem.Areas) areas.push_back(area.get());
    return areas;
  }
  bool HoldsLine(const Line<double>* line) const {
    for (const auto& owned : fem.Lines)
      if (owned.get() == line) return true;
    return false;
  }
  // The line of the model between the two places (either order), or null.
  Line<double>* LineBetween(double x1, double y1, double x2, double y2) {
    Point<double>* a = fem.FindPoint({x1, y1}, 1, 1e-9, false);
    Point<double>* b = fem.FindPoint({x2, y2}, 1, 1e-9, false);
    for (const auto& line : fem.Lines)
      if (line->Points.size() >= 2 && ((line->Points.front() == a && line->Points.back() == b) ||
                                       (line->Points.front() == b && line->Points.back() == a)))
        return line.get();
    return nullptr;
  }

  static constexpr double Pi = 3.141592653589793;

 private:
  Line<double>* Add(std::unique_ptr<Line<double>> line, const std::vector<Point<double>*>& points) {
    line->Number = static_cast<int>(fem.LineNumbers.NextNumber());
    line->Points = points;
    line->PrepareGeometry(fem.NegligibleLength());
    fem.Lines.push_back(std::move(line));
    return fem.Lines.back().get();
  }
  Area<double>* AddArea(std::unique_ptr<Area<double>> area, const std::vector<Line<double>*>& lines, int check) {
    area->Number = static_cast<int>(fem.Areas.size()) + 1;
    area->Lines = lines;
    for (Line<double>* line : lines) {
      line->BoundaryMark = !line->BoundaryMark;
      if (line->Type != LineTypePolynomial) area->PolynomialLines = false;
    }
    fem.Areas.push_back(std::move(area));
    fem.Areas.back()->PrepareGeometry(check);
    return fem.Areas.back().get();
  }
};

using PlaneModel = PlaneModelOf<>;

}  // namespace talu::testing
