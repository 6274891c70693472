#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ContourFixture.h"
#include "model/Fem.h"

using namespace talu;
using testing_support::Contour;
using testing_support::MessageOf;
using testing_support::Pi;

namespace {

class PointInArea : public testing_support::ContourFixture {
 protected:
  Fem<double> fem{0};

  // Inside with either answer for the boundary, or the boundary answer itself: "in", "out", "edge".
  std::string Where(std::vector<double> point) {
    const bool asTrue = fem.IsPointInArea(point, area, true);
    const bool asFalse = fem.IsPointInArea(point, area, false);
    if (asTrue && !asFalse) return "edge";
    if (asTrue != asFalse) return "inconsistent";
    return asTrue ? "in" : "out";
  }
};

}  // namespace

TEST_F(PointInArea, SquareWithAHole) {
  // Lines in no contour order, some drawn against the sense of their contour.
  const Contour outer = Square(0, 0, 4, true, true);
  const Contour hole = Square(1, 1, 1, false, true);
  Use({hole, {outer[2], outer[0], outer[3], outer[1]}});
  struct Case {
    std::vector<double> point;
    const char* where;
  };
  const std::vector<Case> cases{
      {{3, 3}, "in"},      {{0.5, 3.5}, "in"},    {{5, 2}, "out"},  {{-0.1, 2}, "out"}, {{4, 1.3}, "edge"},
      {{2.7, 0}, "edge"},  {{1.5, 1.5}, "out"},   {{1.5, 2}, "edge"}, {{0, 0}, "out"},  {{4, 4}, "out"},
      {{2, 2}, "out"},     {{1, 1.5}, "edge"},
  };
  for (const Case& c : cases) EXPECT_EQ(Where(c.point), c.where) << c.point[0] << ", " << c.point[1];
  // The test sorts a copy: the area keeps its order and its lines their flags.
  area.PrepareGeometry(0);
  const Contour order = area.Lines;
  std::vector<bool> flags;
  for (const Line<double>* line : order) flags.push_back(line->NormalLeft);
  fem.IsPointInArea({3, 3}, area, true);
  EXPECT_EQ(area.Lines, order);
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i]->NormalLeft, flags[i]) << i;
}

// A half disc: the diameter is straight, the arc is sampled by ten chords and has no boundary answer.
TEST_F(PointInArea, HalfDiscWithAnArcSide) {
  Point<double>* east = points.Add({1, 0});
  Point<double>* west = points.Add({-1, 0});
  Use({{Straight(east, west), Arc(east, {0, 0}, west)}});
  EXPECT_EQ(Where({0, 0.5}), "in");
  EXPECT_EQ(Where({0.9 * std::cos(0.3), 0.9 * std::sin(0.3)}), "in");
  EXPECT_EQ(Where({0, -0.5}), "out");
  EXPECT_EQ(Where({1.2, 0.5}), "out");
  EXPECT_EQ(Where({0.3, 0}), "edge");
  EXPECT_EQ(Where({std::cos(0.3), std::sin(0.3)}), "out");  // on the arc, outside its chords
  EXPECT_EQ(Where({0, 1}), "out");                          // on a chord end of the arc
}

TEST_F(PointInArea, InconsistentContoursQuoteTheModelsLastArea) {
  auto last = std::make_unique<AreaFree<double>>(true);
  last->Number = 9;
  fem.Areas.push_back(std::move(last));
  Use({Square(0, 0, 1), Square(5, 5, 1)});
  EXPECT_EQ(MessageOf([&] { fem.IsPointInArea({0.5, 0.5}, area, true); }),
            "Error en datos: Área libre [9] con algún punto de un contorno interior fuera del contorno exterior");
  const Contour open = Square(0, 0, 1);
  Use({{open[0], open[1], open[2]}});
  EXPECT_EQ(MessageOf([&] { fem.IsPointInArea({0.5, 0.5}, area, true); }),
            "Error en datos: Área libre [9] con contorno discontinuo");
}
