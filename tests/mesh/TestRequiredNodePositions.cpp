#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../model/TestFemMeshModel.h"
#include "geometry/AreaMapped.h"
#include "mesh/MeshSteps.h"

using namespace talu;
using testing_support::ModelTest;

namespace {

class RequiredPositions : public ModelTest {
 protected:
  Line<double>* Straight(int points = 2, int divisions = UnsetInteger) {
    std::vector<Point<double>*> list{AddPoint(1, {0, 0})};
    if (points == 3) list.push_back(AddPoint(2, {5, 0}));
    list.push_back(AddPoint(3, {10, 0}));
    return AddLine(1, 3, list, divisions);
  }
  static std::vector<double> Collect(Line<double>& line) {
    CollectRequiredNodePositions(line);
    return line.RequiredPositions;
  }
};

// Natural coordinates come from lengths: equal up to rounding.
testing::Matcher<std::vector<double>> Positions(std::vector<double> expected) {
  std::vector<testing::Matcher<double>> entries;
  for (double v : expected) entries.push_back(testing::DoubleNear(v, 1e-12));
  return testing::ElementsAreArray(entries);
}

TEST_F(RequiredPositions, PointLoadsAndPartialLoadsForceNodes) {
  Line<double>* line = Straight();
  line->RequiredPositions = {-1, 0.3, 1};
  EXPECT_TRUE(Collect(*line).empty());  // what an earlier mesh left goes

  line->PointLoadsGlobal = {{}, {{0, -1, 0, 2.5}}};
  EXPECT_THAT(Collect(*line), Positions({-1, -0.5, 1}));

  line->PointLoadsGlobal = {{{0, -1, 0, 0}}};  // at the start: nothing of its own
  EXPECT_TRUE(Collect(*line).empty());

  line->PointLoadsGlobal.clear();
  line->DistributedLoadsLocal = {{{{1}, {2}, {2}, {3}}}};
  EXPECT_THAT(Collect(*line), Positions({-1, -0.6, 0.4, 1}));

  // The same place twice is listed once; an empty (merged) slot forces nothing.
  line->PointLoadsLocal = {{{}, {1, 0, 0, 2}}};
  EXPECT_THAT(Collect(*line), Positions({-1, -0.6, 0.4, 1}));
  line->PointLoadsLocal = {{{1, 0, 0, 0.5}}};
  EXPECT_THAT(Collect(*line), Positions({-1, -0.9, -0.6, 0.4, 1}));
}

TEST_F(RequiredPositions, PartialPrescribedDisplacementsForceNodes) {
  Line<double>* line = Straight();
  line->PrescribedFlags = {{1, 1, 0}, {1, 0}};
  line->PrescribedValues = {{0, 0, 0}, {0, 0, 1, 4}};  // state 0 whole, state 1 from 1 to 6
  EXPECT_THAT(Collect(*line), Positions({-1, -0.8, 0.2, 1}));
}

TEST_F(RequiredPositions, AThreePointLineKeepsItsMiddleWhenItsDivisionsAreEvenOrUnset) {
  for (int divisions : {4, UnsetInteger, 3}) {
    fem = std::make_unique<Fem<double>>(0);
    Line<double>* line = Straight(3, divisions);
    EXPECT_TRUE(Collect(*line).empty());
    line->PointLoadsGlobal = {{{0, -1, 0, 2.5}}};
    EXPECT_THAT(Collect(*line), divisions == 3 ? Positions({-1, -0.5, 1}) : Positions({-1, -0.5, 0, 1}))
        << divisions;
  }
}

TEST_F(RequiredPositions, LoadedInnerPointsOfASplineForceNodesAtTheirStraightDistance) {
  Point<double>* a = AddPoint(1, {0, 0});
  Point<double>* b = AddPoint(2, {3, 4});
  Point<double>* c = AddPoint(3, {6, 0});
  Line<double>* spline = AddLine<LineSpline<double>>(1, 3, {a, b, c});
  EXPECT_TRUE(Collect(*spline).empty());
  b->Loads = {{}, {0, -1}};
  const double length = spline->ComputeLength(1);
  const std::vector<double> positions = Collect(*spline);
  ASSERT_EQ(positions.size(), 3u);
  EXPECT_DOUBLE_EQ(positions[1], 2 * 5 / length - 1);
}

}  // namespace

// A quadrangle's stretch along its first side goes to that side and the opposite one, its stretch
// along the second side to the other two, in place of what the sides' own rows gave.
TEST_F(RequiredPositions, PartialSupportsOfAQuadrangleForceNodesOnOppositeSides) {
  Point<double>* a = AddPoint(1, {0, 0});
  Point<double>* b = AddPoint(2, {10, 0});
  Point<double>* c = AddPoint(3, {10, 4});
  Point<double>* d = AddPoint(4, {0, 4});
  std::vector<Line<double>*> sides{AddLine(1, 0, {a, b}), AddLine(2, 0, {b, c}), AddLine(3, 0, {d, c}),
                                   AddLine(4, 0, {a, d})};
  AreaMapped<double> area;
  area.Lines = sides;
  area.PrescribedFlags = {{}, {0, 1}};
  area.PrescribedValues = {{}, {0, 0, 1, 2, 0.5, 1}};
  sides[2]->RequiredPositions = {-1, 0.3, 1};

  CollectRequiredNodePositions(area);  // not a quadrangle: nothing changes
  EXPECT_THAT(sides[2]->RequiredPositions, Positions({-1, 0.3, 1}));

  area.CollectEdgePositions = true;
  CollectRequiredNodePositions(area);
  for (int k : {0, 2}) EXPECT_THAT(sides[k]->RequiredPositions, Positions({-1, -0.8, 0.6, 1})) << k;
  for (int k : {1, 3}) EXPECT_THAT(sides[k]->RequiredPositions, Positions({-1, -0.75, 0.5, 1})) << k;
}
