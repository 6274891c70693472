// The entities of a second reading found by where they stand: Gmsh numbers them itself, so a
// test that loads or holds one names it by its place.
#pragma once

#include <functional>
#include <vector>

#include "geometry/Area.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu::testing_support {

using Where = std::function<bool(const std::vector<double>&)>;

// By its ends: an arc's centre is one of its points, but off its place.
inline bool BothEndsOf(const Line<double>& line, const Where& where) {
  return where(line.Points.front()->Coordinates) && where(line.Points.back()->Coordinates);
}

// The number of the first line, area or point all of whose line ends (or itself) stand where
// asked; -1 when none.
inline int LineWhere(const Fem<double>& fem, const Where& where) {
  for (const auto& line : fem.Lines)
    if (BothEndsOf(*line, where)) return line->Number;
  return -1;
}
inline int AreaWhere(const Fem<double>& fem, const Where& where) {
  for (const auto& area : fem.Areas) {
    bool on = true;
    for (const auto* line : area->Lines) on = on && BothEndsOf(*line, where);
    if (on) return area->Number;
  }
  return -1;
}
inline int PointWhere(const Fem<double>& fem, const Where& where) {
  for (const auto& point : fem.Points)
    if (where(point->Coordinates)) return point->Number;
  return -1;
}

}  // namespace talu::testing_support
