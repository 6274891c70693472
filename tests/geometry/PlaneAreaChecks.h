// Checks that every result of the plane construction must pass: contours closed and in contour
// form (outer boundary counter-clockwise first, holes clockwise), the area enclosed, no two points
// at one place and no line of zero length.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/LineArc.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu::testing {

// The integral of (x dy - y dx) / 2 along the line in its direction of travel: exact for straight
// lines and circular arcs (chord plus circular segment), from 4096 chords otherwise (a line is
// taken for its chord only when its points lie on it exactly).
inline double TravelArea(const Line<double>& line) {
  const bool backwards = line.NormalLeft;
  auto chord = [](const std::vector<double>& a, const std::vector<double>& b) {
    return (a[0] * b[1] - b[0] * a[1]) / 2;
  };
  const auto& first = line.Points.front()->Coordinates;
  const auto& last = line.Points.back()->Coordinates;
  if (line.IsStraight(0)) return backwards ? chord(last, first) : chord(first, last);
  if (line.IsCircularArc()) {
    const auto& arc = static_cast<const LineArc<double>&>(line);
    const double r = std::hypot(first[0] - line.Points[1]->Coordinates[0], first[1] - line.Points[1]->Coordinates[1]);
    const double turn = arc.EndAngle - arc.StartAngle;
    const double segment = r * r / 2 * (turn - std::sin(turn));
    return backwards ? chord(last, first) - segment : chord(first, last) + segment;
  }
  const int n = 4096;
  double sum = 0;
  std::vector<double> a(first.size()), b(first.size());
  for (int k = 0; k < n; ++k) {
    line.ComputePosition(2.0 * k / n - 1, a);
    line.ComputePosition(2.0 * (k + 1) / n - 1, b);
    sum += chord(a, b);
  }
  return backwards ? -sum : sum;
}

// The contours of the area by their first positions in Lines (LoopMark starts a further one).
inline std::vector<std::size_t> ContourStarts(const Area<double>& area) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 1; i < area.Lines.size(); ++i)
    if (area.Lines[i]->LoopMark) starts.push_back(i);
  starts.push_back(area.Lines.size());
  return starts;
}

inline double ContourArea(const Area<double>& area, std::size_t begin, std::size_t end) {
  double sum = 0;
  for (std::size_t i = begin; i < end; ++i) sum += TravelArea(*area.Lines[i]);
  return sum;
}

// The signed area enclosed: the outer boundary's less the holes'.
inline double SignedArea(const Area<double>& area) { return ContourArea(area, 0, area.Lines.size()); }

// Each contour closes line after line in the directions of travel; the first runs counter-clockwise,
// every further one clockwise.
inline void ExpectContourForm(const Area<double>& area) {
  ASSERT_FALSE(area.Lines.empty()) << "area " << area.Number;
  const auto starts = ContourStarts(area);
  auto entry = [](const Line<double>* line) { return line->NormalLeft ? line->Points.back() : line->Points.front(); };
  auto exit = [](const Line<double>* line) { return line->NormalLeft ? line->Points.front() : line->Points.back(); };
  for (std::size_t c = 0; c + 1 < starts.size(); ++c) {
    for (std::size_t i = starts[c]; i < starts[c + 1]; ++i) {
      const Line<double>* next = area.Lines[i + 1 < starts[c + 1] ? i + 1 : starts[c]];
      EXPECT_EQ(exit(area.Lines[i]), entry(next)) << "area " << area.Number << ", line " << area.Lines[i]->Number;
    }
    const double enclosed = ContourArea(area, starts[c], starts[c + 1]);
    if (c == 0) EXPECT_GT(enclosed, 0) << "outer contour of area " << area.Number;
    else EXPECT_LT(enclosed, 0) << "hole " << c << " of area " << area.Number;
  }
}

// No two points of the model at one place, no line whose ends meet or whose length vanishes.
inline void ExpectCleanGeometry(const Fem<double>& fem) {
  for (std::size_t i = 0; i < fem.Points.size(); ++i)
    for (std::size_t j = i + 1; j < fem.Points.size(); ++j)
      EXPECT_FALSE(PointsCoincide(fem.Points[i]->Coordinates, fem.Points[j]->Coordinates, fem.NegligibleLength()))
          << "points " << fem.Points[i]->Number << " and " << fem.Points[j]->Number;
  for (const auto& line : fem.Lines) {
    EXPECT_NE(line->Points.front(), line->Points.back()) << "line " << line->Number;
    EXPECT_GT(line->ComputeLength(1), 1e-9) << "line " << line->Number;
  }
}

}  // namespace talu::testing
