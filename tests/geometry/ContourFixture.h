// Contours of straight lines and arcs owned by a test, listed into a free area in any order and
// direction, and views of the contour form that the contour steps leave.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "LineTestSupport.h"
#include "geometry/AreaFree.h"
#include "geometry/Line.h"
#include "geometry/LineArc.h"
#include "geometry/LinePolynomial.h"
#include "PlaneAreaChecks.h"

namespace talu::testing_support {

using Contour = std::vector<Line<double>*>;

class ContourFixture : public ::testing::Test {
 protected:
  PointSet points;
  std::vector<std::unique_ptr<Line<double>>> lines;
  AreaFree<double> area{true};

  ContourFixture() { area.Number = 7; }

  Line<double>* Straight(Point<double>* a, Point<double>* b) {
    auto line = std::make_unique<LinePolynomial<double>>();
    line->Number = static_cast<int>(lines.size()) + 1;
    line->Points = {a, b};
    lines.push_back(std::move(line));
    return lines.back().get();
  }

  // The arc about centre from a counter-clockwise to b.
  Line<double>* Arc(Point<double>* a, std::vector<double> centre, Point<double>* b) {
    auto line = std::make_unique<LineArc<double>>();
    line->Number = static_cast<int>(lines.size()) + 1;
    line->Points = {a, points.Add(std::move(centre)), b};
    line->PrepareGeometry(points.Negligible());
    lines.push_back(std::move(line));
    return lines.back().get();
  }

  // The closed polygon through the corners in their order; with flip every line is drawn against
  // that order.
  Contour Polygon(const std::vector<std::vector<double>>& corners, bool flip = false) {
    std::vector<Point<double>*> made;
    for (const auto& corner : corners) made.push_back(points.Add(corner));
    Contour contour;
    for (std::size_t i = 0; i < made.size(); ++i) {
      Point<double>* a = made[i];
      Point<double>* b = made[(i + 1) % made.size()];
      contour.push_back(flip ? Straight(b, a) : Straight(a, b));
    }
    return contour;
  }

  // The square [x, x + side] x [y, y + side], counter-clockwise unless clockwise is set.
  Contour Square(double x, double y, double side, bool clockwise = false, bool flip = false) {
    std::vector<std::vector<double>> corners{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    if (clockwise) corners = {corners[0], corners[3], corners[2], corners[1]};
    return Polygon(corners, flip);
  }

  void Use(const std::vector<Contour>& contours) {
    area.Lines.clear();
    for (const Contour& contour : contours) area.Lines.insert(area.Lines.end(), contour.begin(), contour.end());
  }

  // The contours of the area as sets of lines, in their order.
  std::vector<std::set<Line<double>*>> ContourSets() const {
    const auto starts = talu::testing::ContourStarts(area);
    std::vector<std::set<Line<double>*>> sets;
    for (std::size_t c = 0; c + 1 < starts.size(); ++c)
      sets.emplace_back(area.Lines.begin() + static_cast<long>(starts[c]),
                        area.Lines.begin() + static_cast<long>(starts[c + 1]));
    return sets;
  }

  static std::set<Line<double>*> SetOf(const Contour& contour) { return {contour.begin(), contour.end()}; }

  double ContourEnclosed(std::size_t c) const {
    const auto starts = talu::testing::ContourStarts(area);
    return talu::testing::ContourArea(area, starts.at(c), starts.at(c + 1));
  }
};

}  // namespace talu::testing_support
