// Finding the first coupling group that holds a point gives what the search of every group gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "TestFemMeshModel.h"

using namespace talu;
using testing_support::ModelTest;

namespace {

std::size_t FirstGroupBySearch(const Fem<double>& fem, const Point<double>* point) {
  for (std::size_t k = 0; k < fem.CouplingPoints.size(); ++k) {
    const auto& points = fem.CouplingPoints[k]->Points;
    if (std::find(points.begin(), points.end(), point) != points.end()) return k;
  }
  return PointGroupIndex<double>::None;
}

class PointGroups : public ModelTest {
 protected:
  std::vector<Point<double>*> points;

  void SetUp() override {
    ModelTest::SetUp();
    for (int k = 1; k <= 12; ++k) points.push_back(AddPoint(k, {double(k), 0}));
  }

  void ExpectAsSearch(const std::string& when) {
    for (const Point<double>* point : points)
      EXPECT_EQ(fem->PointGroups.Find(point), FirstGroupBySearch(*fem, point)) << when << ", point " << point->Number;
  }
};

}  // namespace

TEST_F(PointGroups, FirstGroupHoldingAPointThroughWhatTheGroupsGoThrough) {
  Point<double>** p = points.data();
  AddCoupling({p[0], p[1]});
  AddCoupling({p[2], p[1], p[2]});
  EXPECT_EQ(fem->PointGroups.Find(p[1]), 0u);
  EXPECT_EQ(fem->PointGroups.Find(p[2]), 1u);
  EXPECT_EQ(fem->PointGroups.Find(p[3]), PointGroupIndex<double>::None);
  // The newest group grows as a coupling row is read, then a group comes after it.
  fem->CouplingPoints.back()->Points.push_back(p[3]);
  ExpectAsSearch("the newest group grown");
  fem->CouplingPoints.back()->Points.push_back(p[4]);
  AddCoupling({p[4], p[5]});
  ExpectAsSearch("the newest group grown before another came");
  // An older group takes a point that a later group holds already, and says so.
  fem->CouplingPoints[0]->Points.push_back(p[5]);
  fem->PointGroups.TakeAdded(0);
  EXPECT_EQ(fem->PointGroups.Find(p[5]), 0u);
  ExpectAsSearch("an older group grown");
  // Regrouped in place, then emptied and filled again.
  std::swap(fem->CouplingPoints[0], fem->CouplingPoints[2]);
  fem->ResetEntityIndexes();
  ExpectAsSearch("reordered");
  fem->CouplingPoints.clear();
  ExpectAsSearch("emptied");
  AddCoupling({p[6], p[7]});
  ExpectAsSearch("filled again");
}

// Groups of a few points, as joints and coupling rows make them, grown at random: the newest
// by itself, an older one saying so.
TEST_F(PointGroups, AnswersAsTheSearchForGroupsGrownAtRandom) {
  std::mt19937 random(16);
  for (int step = 0; step < 400; ++step) {
    Point<double>* point = points[random() % points.size()];
    const std::size_t choice = random() % 4;
    if (choice == 0 || fem->CouplingPoints.empty()) {
      AddCoupling({point});
    } else if (choice == 1) {
      fem->CouplingPoints.back()->Points.push_back(point);
    } else {
      const std::size_t group = random() % fem->CouplingPoints.size();
      fem->CouplingPoints[group]->Points.push_back(point);
      fem->PointGroups.TakeAdded(group);
    }
    if (step % 7 == 0) ExpectAsSearch("step " + std::to_string(step));
  }
}
