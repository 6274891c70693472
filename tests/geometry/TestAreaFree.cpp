/*
 * Checks how a free area's preparation orients and validates its contours. Each test builds lines
 * from shared points, loads them with Use, runs PrepareGeometry with checking on or off, then
 * reads the marks left on the lines or the error text. Use must come before Prepare, which works
 * on whatever contours the area then holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContourFixture.h"

using namespace talu;
using testing_support::Contour;
using testing_support::MessageOf;

namespace {

class FreeContours : public testing_support::ContourFixture {
 protected:
  std::string Prepare(int check) {
    return MessageOf([&] { area.PrepareGeometry(check); });
  }
};

}  // namespace

TEST_F(FreeContours, HalfDiscTakesItsSenseFromTheArc) {
  Point<double>* east = points.Add({1, 0});
  Point<double>* west = points.Add({-1, 0});
  Line<double>* arc = Arc(east, {0, 0}, west);
  // Both chords join the same two points but are stored in opposite directions. The arc and this
  // one both leave east, so one of them must run against the contour; back starts where the arc
  // ends and follows it round.
  Line<double>* along = Straight(east, west);
  Line<double>* back = Straight(west, east);
  // The senses have to come out the same with the contour check off.
  for (const int check : {1, 0}) {
    Use({{arc, along}});
    ASSERT_EQ(Prepare(check), "no error");
    EXPECT_FALSE(arc->NormalLeft);
    EXPECT_TRUE(along->NormalLeft);
    Use({{arc, back}});
    ASSERT_EQ(Prepare(check), "no error");
    EXPECT_FALSE(arc->NormalLeft);
    EXPECT_FALSE(back->NormalLeft);
  }
  Use({{arc, along}});
  area.PrepareGeometry(1);
  talu::testing::ExpectContourForm(area);
}

TEST_F(FreeContours, HoleStartsAreMarkedAndTheLinesFollowTheirContours) {
  const Contour outer = Square(0, 0, 4, false, true);
  const Contour hole = Square(1, 1, 1, true);
  Use({outer, hole});
  ASSERT_EQ(Prepare(1), "no error");
  // The outer square fills indices 0 to 3, so index 4 is the hole's first line; the outer
  // contour's own start stays unmarked.
  for (std::size_t i = 0; i < area.Lines.size(); ++i) EXPECT_EQ(area.Lines[i]->LoopMark, i == 4) << i;
  for (const Line<double>* line : outer) EXPECT_TRUE(line->NormalLeft);
  for (const Line<double>* line : hole) EXPECT_FALSE(line->NormalLeft);
  talu::testing::ExpectContourForm(area);
}

TEST_F(FreeContours, ContourErrorsOnlyWhenChecking) {
  Point<double>* a = points.Add({0, 0});
  Point<double>* b = points.Add({1, 0});
  Point<double>* c = points.Add({2, 1});
  const Contour pair{Straight(a, b), Straight(b, a)};
  const Contour outer = Square(-5, -5, 10);
  Point<double>* d = points.Add({0, 2});
  Point<double>* e = points.Add({1, 2});
  const Contour innerPair{Straight(d, e), Straight(e, d)};
  Point<double>* ring = points.Add({3, 3});
  // Both ends are one point, yet a contour of this line alone counts as discontinuous.
  Line<double>* loop = Straight(ring, ring);
  struct Case {
    const char* what;
    std::vector<Contour> contours;
    const char* closing;
  };
  const std::vector<Case> cases{
      {"two straight lines", {pair}, "] con contorno exterior no válido"},
      {"a hole of two straight lines", {outer, innerPair}, "] con contorno interior no válido"},
      {"two lines that do not close", {{Straight(a, b), Straight(b, c)}}, "] con contorno discontinuo"},
      {"a hole of a single line", {outer, {loop}}, "] con contorno discontinuo"},
      {"a single line", {{loop}}, "] con contorno discontinuo"},
  };
  for (const Case& k : cases) {
    Use(k.contours);
    EXPECT_EQ(Prepare(1), std::string("Error en datos: Área libre [7") + k.closing) << k.what;
    // The contours just refused pass once checking is off, without being loaded again.
    EXPECT_EQ(Prepare(0), "no error") << k.what;
  }
}
