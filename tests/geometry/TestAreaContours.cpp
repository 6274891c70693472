/*
 * Lists the contours of an area in many orders and directions and checks how OrientContours and
 * CheckFreeContours rearrange them. The settled form is the outer contour first and
 * counter-clockwise, then the holes clockwise, so the signed area is the outer's less the holes'.
 * A test hands its contours to Use, runs an operation and reads the result from area.Lines and the
 * lines' NormalLeft flags, which the operations change in place. Where the nesting can be settled
 * both operations are expected to agree; where it cannot, the check reports an error and the
 * orientation stays silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContourFixture.h"

using namespace talu;
using talu::testing::ExpectContourForm;
using talu::testing::SignedArea;
using testing_support::Contour;
using testing_support::MessageOf;
using testing_support::Pi;

namespace {

using Operation = void (Area<double>::*)();
// Holds a pointer to member, so one test body can run either operation on the fixture's area; the
// name tells in a failure which one it was.
struct NamedOperation {
  const char* name;
  Operation run;
};
const NamedOperation Both[] = {{"orient", &Area<double>::OrientContours}, {"check", &Area<double>::CheckFreeContours}};

const std::string HoleInHole = "Error en datos: Área libre [7] con contorno interior dentro de otro contorno interior";
const std::string HoleOutside =
    "Error en datos: Área libre [7] con algún punto de un contorno interior fuera del contorno exterior";

class Contours : public testing_support::ContourFixture {
 protected:
  // Returns the error text, or "no error" when the check passes, so refusals and acceptances can
  // share one table of expected strings.
  std::string Check() {
    return MessageOf([&] { area.CheckFreeContours(); });
  }
};

}  // namespace

TEST_F(Contours, ClockwiseContourIsReversedAndItsLinesTurnRound) {
  for (const NamedOperation& op : Both) {
    // Built anew for each operation, because the previous one has already turned the lines round;
    // the assertion on NormalLeft below makes sure there is something left to turn.
    const Contour square = Square(0, 0, 2, true);
    Use({square});
    area.PrepareGeometry(1);
    for (const Line<double>* line : square) ASSERT_FALSE(line->NormalLeft);
    (area.*op.run)();
    EXPECT_EQ(area.Lines, (Contour{square[3], square[2], square[1], square[0]})) << op.name;
    for (const Line<double>* line : square) EXPECT_TRUE(line->NormalLeft) << op.name;
    ExpectContourForm(area);
    EXPECT_DOUBLE_EQ(SignedArea(area), 4) << op.name;
  }
}

// The outer contour is already right and must keep its line order; only the hole's four lines come
// out reversed. The signed area is 16 - 1 = 15.
TEST_F(Contours, HoleListedCounterClockwiseAfterTheOuterIsReversedAlone) {
  for (const NamedOperation& op : Both) {
    const Contour outer = Square(0, 0, 4);
    const Contour hole = Square(1, 1, 1);
    Use({outer, hole});
    (area.*op.run)();
    EXPECT_EQ(area.Lines, (Contour{outer[0], outer[1], outer[2], outer[3], hole[3], hole[2], hole[1], hole[0]}))
        << op.name;
    ExpectContourForm(area);
    EXPECT_DOUBLE_EQ(SignedArea(area), 15) << op.name;
  }
}

TEST_F(Contours, HoleListedFirstInAnyDirectionEndsAfterTheOuter) {
  for (const NamedOperation& op : Both)
    for (int directions = 0; directions < 16; ++directions) {
      // The bits of the counter switch the four direction arguments independently, so all 16
      // combinations run. The line order inside a contour may differ between them, which is why
      // contours are compared as sets and the chaining is left to ExpectContourForm.
      const Contour hole = Square(1, 1, 1, directions & 1, directions & 2);
      const Contour outer = Square(0, 0, 4, directions & 4, directions & 8);
      Use({hole, outer});
      (area.*op.run)();
      SCOPED_TRACE(std::string(op.name) + " directions " + std::to_string(directions));
      ASSERT_EQ(ContourSets(), (std::vector{SetOf(outer), SetOf(hole)}));
      ExpectContourForm(area);
      EXPECT_DOUBLE_EQ(SignedArea(area), 15);
    }
}

// Holes A, outer, B: the enclosing contour comes to the front and B, turned round with it, is
// brought back to clockwise like every hole.
TEST_F(Contours, OuterBetweenTwoHolesComesFirstWithBothHolesClockwise) {
  for (const NamedOperation& op : Both)
    for (int directions = 0; directions < 8; ++directions) {
      const Contour a = Square(1, 1, 1, directions & 1);
      const Contour outer = Square(0, 0, 6, directions & 2, true);
      const Contour b = Square(3, 3, 2, directions & 4);
      Use({a, outer, b});
      (area.*op.run)();
      SCOPED_TRACE(std::string(op.name) + " directions " + std::to_string(directions));
      // The outer contour and what follows it move ahead of the first hole, so the holes end as b,
      // then a, and not in their listed order.
      ASSERT_EQ(ContourSets(), (std::vector{SetOf(outer), SetOf(b), SetOf(a)}));
      ExpectContourForm(area);
      EXPECT_DOUBLE_EQ(SignedArea(area), 36 - 1 - 4);
    }
}

TEST_F(Contours, ChainRepairBringsTheJoiningSideForward) {
  for (const NamedOperation& op : Both) {
    const Contour s = Square(0, 0, 1);
    // After s[0] the chain needs s[1], but s[2] is listed next. Bringing s[1] forward restores the
    // square's own order without turning any side.
    Use({{s[0], s[2], s[1], s[3]}});
    (area.*op.run)();
    EXPECT_EQ(area.Lines, s) << op.name;
    ExpectContourForm(area);
  }
}

TEST_F(Contours, ContourFormIsLeftAsItIs) {
  const Contour hole = Square(1, 1, 1, false, true);
  const Contour outer = Square(0, 0, 4, true);
  Use({hole, outer});
  // The first check settles a hole listed before a clockwise outer. Running either operation on
  // that result must change neither the order nor a flag, so both can be repeated at will.
  area.CheckFreeContours();
  const Contour settled = area.Lines;
  std::vector<bool> flags;
  for (const Line<double>* line : settled) flags.push_back(line->NormalLeft);
  for (const NamedOperation& op : Both) {
    (area.*op.run)();
    EXPECT_EQ(area.Lines, settled) << op.name;
    for (std::size_t i = 0; i < settled.size(); ++i) EXPECT_EQ(settled[i]->NormalLeft, flags[i]) << op.name;
  }
}

// A stadium listed clockwise, the caps being arcs whose points run counter-clockwise about their
// centres; and a circular hole of two arcs listed before a clockwise square.
TEST_F(Contours, ArcsTakePartInTheTurningAndTheWinding) {
  Point<double>* a = points.Add({0, 0});
  Point<double>* b = points.Add({2, 0});
  Point<double>* c = points.Add({2, 2});
  Point<double>* d = points.Add({0, 2});
  // The chain goes (0,0), (0,2), (2,2), (2,0), with both arcs passed from their end to their
  // start. The area is the 2 by 2 square plus two half discs of radius 1, hence 4 + Pi.
  Use({{Arc(d, {0, 1}, a), Straight(d, c), Arc(b, {2, 1}, c), Straight(b, a)}});
  area.CheckFreeContours();
  ExpectContourForm(area);
  EXPECT_NEAR(SignedArea(area), 4 + Pi, 1e-12);

  Point<double>* east = points.Add({3, 2});
  Point<double>* west = points.Add({1, 2});
  // The circle has just two vertices, and the straight lines between them enclose nothing; its
  // direction can only come from the curvature of the arcs.
  const Contour circle{Arc(east, {2, 2}, west), Arc(west, {2, 2}, east)};
  const Contour square = Square(0, 0, 4, true);
  Use({circle, square});
  area.CheckFreeContours();
  ASSERT_EQ(ContourSets(), (std::vector{SetOf(square), SetOf(circle)}));
  ExpectContourForm(area);
  EXPECT_NEAR(SignedArea(area), 16 - Pi, 1e-12);
}

TEST_F(Contours, NestingsThatCannotBeSettled) {
  struct Case {
    const char* what;
    std::vector<Contour> contours;
    std::string message;
  };
  const Contour outer = Square(0, 0, 10);
  const Contour wide = Square(1, 1, 4);
  const Contour within = Square(2, 2, 1);
  const Contour far = Square(20, 20, 1);
  // The vertex (0, 5) lies on the outer's left side, and a vertex on the side counts as outside.
  const Contour touching = Polygon({{0, 5}, {1, 4}, {2, 5}, {1, 6}});
  const Contour first = Square(6, 6, 2);
  const Contour overlapping = Square(7, 5, 2);  // starts inside first
  // Its vertices (6.5, 6.5) and (7.5, 7.5) lie inside first, yet no error is expected: for
  // overlapping holes the outcome depends on where the later one starts, not on all its vertices.
  const Contour offside = Polygon({{5.5, 7.5}, {6.5, 6.5}, {7.5, 7.5}, {6.5, 8.5}});  // starts outside first
  const std::vector<Case> cases{
      {"hole inside the hole before it", {outer, wide, within}, HoleInHole},
      {"hole inside the hole after it", {outer, within, wide}, HoleInHole},
      {"hole outside the outer", {outer, far}, HoleOutside},
      {"hole touching the outer at a vertex", {outer, touching}, HoleOutside},
      {"a contour outside and a hole after it", {outer, far, wide}, HoleOutside},
      {"a hole, then one outside", {outer, wide, far}, HoleOutside},
      {"overlapping holes, the later starting inside", {outer, first, overlapping}, HoleInHole},
      {"overlapping holes, the later starting outside", {outer, first, offside}, "no error"},
      {"two holes apart", {outer, wide, first}, "no error"},
  };
  for (const Case& c : cases) {
    // The same lines serve several cases, so the message must not depend on the flags an earlier
    // check left on them.
    Use(c.contours);
    EXPECT_EQ(Check(), c.message) << c.what;
  }
}

// What the orientation leaves where the check refuses: no error, and the nesting as it stands.
TEST_F(Contours, OrientationLeavesUnsettledNestings) {
  const Contour outer = Square(0, 0, 10);
  const Contour within = Square(2, 2, 1);
  const Contour wide = Square(1, 1, 4);
  Use({outer, within, wide});
  EXPECT_EQ(MessageOf([&] { area.OrientContours(); }), "no error");
  EXPECT_EQ(ContourSets(), (std::vector{SetOf(outer), SetOf(within), SetOf(wide)}));

  const Contour far = Square(20, 20, 1);
  const Contour hole = Square(4, 4, 1);
  Use({outer, far, hole});
  EXPECT_EQ(MessageOf([&] { area.OrientContours(); }), "no error");
  EXPECT_EQ(ContourSets(), (std::vector{SetOf(outer), SetOf(hole), SetOf(far)}));
  // The signs are the reverse of the settled form: the outer comes out negative and the other two
  // positive. Code that needs the outer counter-clockwise cannot count on it after OrientContours
  // alone.
  EXPECT_LT(ContourEnclosed(0), 0);
  EXPECT_GT(ContourEnclosed(1), 0);
  EXPECT_GT(ContourEnclosed(2), 0);
}

TEST_F(Contours, InSpaceOnlyTheHoleInHoleIsRefused) {
  // Neighbouring lines share their end points, so the size test keeps a point from getting a third
  // coordinate twice.
  auto lift = [](const Contour& contour) {
    for (Line<double>* line : contour)
      for (Point<double>* point : line->Points)
        if (point->Coordinates.size() == 2) point->Coordinates.push_back(3);
  };
  const Contour outer = Square(0, 0, 10);
  const Contour far = Square(20, 20, 1);
  const Contour wide = Square(1, 1, 4);
  const Contour within = Square(2, 2, 1);
  for (const Contour* contour : {&outer, &far, &wide, &within}) lift(*contour);
  // In the plane this pair is refused with HoleOutside; with three coordinates it passes.
  Use({outer, far});
  EXPECT_EQ(Check(), "no error");
  Use({outer, wide, within});
  EXPECT_EQ(Check(), HoleInHole);
}

TEST_F(Contours, EnclosedVerticesWhateverTheChainsDirection) {
  const Contour outer = Square(0, 0, 4);
  const Contour hole = Square(1, 1, 1);
  Use({outer, hole});
  area.PrepareGeometry(1);
  // The arguments are two half-open ranges of line indices, first the enclosing contour, then the
  // lines whose vertices are tested: 0 to 4 is the outer, 4 to 8 the hole. An empty second range
  // counts as enclosed, while an empty first range encloses nothing.
  EXPECT_TRUE(area.ContourEnclosesVertices(0, 4, 4, 8));
  EXPECT_FALSE(area.ContourEnclosesVertices(4, 8, 0, 4));
  EXPECT_TRUE(area.ContourEnclosesVertices(4, 8, 3, 3));
  EXPECT_FALSE(area.ContourEnclosesVertices(0, 0, 4, 8));
  const Contour clockwise = Square(0, 0, 4, true);
  Use({clockwise, hole});
  area.PrepareGeometry(1);
  EXPECT_TRUE(area.ContourEnclosesVertices(0, 4, 4, 8));
}
