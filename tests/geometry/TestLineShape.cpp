// Straightness and circularity of lines, the end points of straight lines given by coordinates,
// and the middle point a straight edge takes from the model.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "LineTestSupport.h"
#include "geometry/LineArc.h"
#include "geometry/LinePolynomial.h"
#include "geometry/LineSpline.h"
#include "model/Fem.h"

using namespace talu;
using testing_support::PointSet;

namespace {

// The type selects the class to build, and what labels the case in a failure.
struct ShapeCase {
  const char* what;
  int type;
  std::vector<std::vector<double>> points;
  bool straight;
};

// Returns the base class so that one loop can put the same question to the three kinds. A type
// that is neither polynomial nor spline becomes an arc.
std::unique_ptr<Line<double>> MakeLine(int type) {
  if (type == LineTypePolynomial) return std::make_unique<LinePolynomial<double>>();
  if (type == LineTypeSpline) return std::make_unique<LineSpline<double>>();
  return std::make_unique<LineArc<double>>();
}

// With a negligible length of 0.001, as a model some thousand units across has it; the model's own
// length is tested with the reader.
TEST(LineShape, StraightnessIsADistanceFromTheChordWithinTheNegligibleLength) {
  const std::vector<ShapeCase> cases{
      {"two-point spline", LineTypeSpline, {{0, 0}, {5, 3}}, true},
      {"spline 0.0005 off", LineTypeSpline, {{0, 0}, {1, 0.0005}, {2, -0.0005}, {3, 0}}, true},
      {"spline touching the bound", LineTypeSpline, {{0, 0}, {1, 0.001}, {2, 0}}, true},
      {"spline with one point 0.002 off", LineTypeSpline, {{0, 0}, {1, 0.0005}, {2, 0.002}, {3, 0}}, false},
      {"spline in space 0.002 off", LineTypeSpline, {{0, 0, 0}, {1, 0, 0.002}, {2, 0, 0}}, false},
      {"two-point line", LineTypePolynomial, {{0, 0}, {3, 4}}, true},
      {"middle point 0.0009 off", LineTypePolynomial, {{0, 0}, {1, 0.0009}, {2, 0}}, true},
      {"middle point 0.0011 off", LineTypePolynomial, {{0, 0}, {1, 0.0011}, {2, 0}}, false},
      {"0.0011 off a line 1000 long", LineTypePolynomial, {{0, 0}, {500, 0.0011}, {1000, 0}}, false},
      {"middle point on the chord of a slanted line", LineTypePolynomial, {{0, 0}, {1.2, 0.9}, {4, 3}}, true},
      {"in space 0.0011 off", LineTypePolynomial, {{0, 0, 0}, {0, 1, 0.0011}, {0, 2, 0}}, false},
      {"in space 0.0009 off", LineTypePolynomial, {{0, 0, 0}, {0.0009, 1, 0}, {0, 2, 0}}, true},
      {"four-point polynomial line", LineTypePolynomial, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false},
      {"arc", LineTypeArc, {{1, 0}, {0, 0}, {0, 1}}, false},
      // A closed line has no chord to be straight along, and NaN passes no bound.
      {"closed three-point line", LineTypePolynomial, {{0, 0}, {1, 0}, {0, 0}}, false},
      {"closed spline", LineTypeSpline, {{0, 0}, {1, 0.0001}, {2, 0}, {0, 0}}, false},
      {"middle point not a number", LineTypePolynomial, {{0, 0}, {1, std::nan("")}, {2, 0}}, false},
      {"spline point not a number", LineTypeSpline, {{0, 0}, {std::nan(""), 0}, {2, 0}}, false},
  };
  for (const ShapeCase& c : cases) {
    PointSet points;
    auto line = MakeLine(c.type);
    for (const auto& coordinates : c.points) line->Points.push_back(points.Add(coordinates));
    EXPECT_EQ(line->IsStraight(0.001), c.straight) << c.what;
  }
}

TEST(LineShape, AnArcIsCircularWhenItsRadiiAgreeWithinAThousandth) {
  struct Case {
    // C++ gives this word a special meaning only in certain positions, so it is a legal member
    // name.
    std::vector<double> final;
    bool circular;
  };
  // An end on the centre, or one not a number, makes no circle.
  for (const Case& c : std::vector<Case>{{{0, 10.009}, true},
                                         {{0, 9.991}, true},
                                         {{0, 10.02}, false},
                                         {{0, 10}, true},
                                         {{0, 0}, false},
                                         {{0, std::nan("")}, false}}) {
    PointSet points;
    LineArc<double> arc;
    // The points are start, centre and end. The start radius is 10, so a thousandth is 0.01: end
    // radii of 10.009 and 9.991 agree with it, and 10.02 does not.
    arc.Points = {points.Add({10, 0}), points.Add({0, 0}), points.Add(c.final)};
    EXPECT_EQ(arc.IsCircularArc(), c.circular) << c.final[1];
  }
  PointSet points;
  LinePolynomial<double> line;
  line.Points = {points.Add({10, 0}), points.Add({0, 0}), points.Add({0, 10})};
  // The same three points on a polynomial line are no circular arc: the kind of line counts, and
  // not the positions alone.
  EXPECT_FALSE(line.IsCircularArc());
}

class LineConstruction : public testing::Test {
 protected:
  Fem<double> fem{0};

  // The model owns the point, and the pointer returned stays valid while the list grows, until the
  // point is erased or the list is cleared.
  Point<double>* AddPoint(std::vector<double> coordinates, int number) {
    fem.Points.push_back(std::make_unique<Point<double>>());
    fem.Points.back()->Number = number;
    fem.Points.back()->Coordinates = std::move(coordinates);
    return fem.Points.back().get();
  }
};

TEST_F(LineConstruction, StraightLineEndsReuseAPointWithinAMillionthOfTheLength) {
  struct Case {
    double offset;  // of the existing point from the second end, in y
    bool reused;
  };
  // The line is 1000 long, so a millionth of it is 0.001. The offsets 0.0005 and -0.00099 are
  // inside that on either side, and 0.002 is outside.
  for (const Case& c : std::vector<Case>{{0.0005, true}, {-0.00099, true}, {0.002, false}}) {
    // Each case starts with empty lists. This destroys the last case's points and lines, so the
    // indexes are reset along with them before anything is looked up again.
    fem.Points.clear();
    fem.Lines.clear();
    fem.ResetEntityIndexes();
    Point<double>* existing = AddPoint({1000, c.offset}, 4);
    // The new ends go to the last line of the model, so the line has to be in the list before the
    // call.
    fem.Lines.push_back(std::make_unique<LinePolynomial<double>>());
    fem.Lines.back()->Number = 1;
    fem.CreateStraightLineEnds(0, 0, 1000, 0);
    const auto& ends = fem.Lines.back()->Points;
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0]->Coordinates, (std::vector<double>{0, 0}));
    EXPECT_EQ(ends[0]->Number, 5) << "the next free number";
    if (c.reused) {
      EXPECT_EQ(ends[1], existing) << c.offset;
      // Only the start was created; the second end is the existing point, so no duplicate is left
      // beside it.
      EXPECT_EQ(fem.Points.size(), 2u);
    } else {
      EXPECT_NE(ends[1], existing) << c.offset;
      EXPECT_EQ(ends[1]->Coordinates, (std::vector<double>{1000, 0}));
      EXPECT_EQ(ends[1]->Number, 6);
      EXPECT_EQ(fem.Points.size(), 3u);
    }
  }
}

TEST_F(LineConstruction, StraightLineEndsTakeTheNearestOfSeveralCandidates) {
  // For a length of 10 the bound is 1e-5, so both points near the end qualify, at distances of
  // 4e-6 and about 2.2e-6. The nearer one comes later in the list, so taking the first match would
  // fail here.
  AddPoint({10.000004, 0}, 1);
  Point<double>* nearer = AddPoint({9.999998, 0.000001}, 2);
  Point<double>* start = AddPoint({0, 0}, 3);
  fem.Lines.push_back(std::make_unique<LinePolynomial<double>>());
  fem.CreateStraightLineEnds(0, 0, 10, 0);
  EXPECT_EQ(fem.Lines.back()->Points, (std::vector<Point<double>*>{start, nearer}));
  // The start was found as well, so the call adds no point at all.
  EXPECT_EQ(fem.Points.size(), 3u);
}

TEST_F(LineConstruction, TheFirstPointAtTheMiddleBecomesTheMiddlePoint) {
  Point<double>* a = AddPoint({0, 0}, 1);
  Point<double>* b = AddPoint({2, 0}, 2);
  // The edge is 2 long, which makes the bound 2e-6, and this point is 5e-7 from the middle. Here
  // the first point within the bound wins, unlike the search for line ends, which takes the
  // nearest.
  Point<double>* first = AddPoint({1, 0.0000005}, 3);
  AddPoint({1, 0}, 4);  // nearer, but later in the list
  std::vector<Point<double>*> list{a, b};
  fem.InsertExistingMidPoint(list);
  EXPECT_EQ(list, (std::vector<Point<double>*>{a, first, b}));

  // The bound is 1e-6 of the edge's length: a point 3e-6 from the middle of an edge 2 long is not taken.
  fem.Points.erase(fem.Points.begin() + 2, fem.Points.end());
  AddPoint({1, 0.000003}, 3);
  list = {a, b};
  fem.InsertExistingMidPoint(list);
  EXPECT_EQ(list, (std::vector<Point<double>*>{a, b}));
}

TEST_F(LineConstruction, NoMiddlePointForCoincidentEndsOrListsOfOtherSizes) {
  Point<double>* a = AddPoint({1, 1}, 1);
  Point<double>* twin = AddPoint({1, 1}, 2);
  Point<double>* b = AddPoint({3, 1}, 3);
  AddPoint({2, 1}, 4);
  std::vector<Point<double>*> coincident{a, twin};
  // The ends themselves lie exactly at the middle (1, 1), at distance zero, and still neither is
  // inserted between them.
  fem.InsertExistingMidPoint(coincident);
  EXPECT_EQ(coincident, (std::vector<Point<double>*>{a, twin})) << "the tolerance is zero";
  std::vector<Point<double>*> three{a, twin, b};
  // Point 4 lies halfway between the first and the last point, but a list that already has three
  // points is left as it is.
  fem.InsertExistingMidPoint(three);
  EXPECT_EQ(three.size(), 3u);
  std::vector<Point<double>*> one{a};
  fem.InsertExistingMidPoint(one);
  EXPECT_EQ(one.size(), 1u);
}

TEST_F(LineConstruction, AStraightEdgeThroughAnExistingMiddlePointIsFoundOnlyInThatOrder) {
  Point<double>* a = AddPoint({0, 0}, 1);
  Point<double>* b = AddPoint({2, 0}, 2);
  Point<double>* m = AddPoint({1, 0}, 3);
  std::vector<Point<double>*> list{a, b};
  fem.InsertExistingMidPoint(list);
  // With true the line is made when none is found, and its points follow the list in order, middle
  // point included. With false, below, the call only searches and gives null when nothing matches.
  Line<double>* made = fem.FindLine(list, true);
  EXPECT_EQ(made->Points, (std::vector<Point<double>*>{a, m, b}));
  EXPECT_EQ(fem.FindLine({a, m, b}, false), made);
  // The same edge run backwards does not match, so a caller that accepts both directions has to
  // ask twice.
  EXPECT_EQ(fem.FindLine({b, m, a}, false), nullptr);
}

}  // namespace
