// Finding points by place through the grid gives what the search of the whole list gives.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

#include "TestFemMeshModel.h"

using namespace talu;
using testing_support::ModelTest;

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The search of every point, in stored order: the nearest of the points whose every coordinate
// differs by less than the tolerance, the first of equally near ones.
const Point<double>* NearestBySearch(const Fem<double>& fem, const std::vector<double>& place, double tolerance) {
  const Point<double>* best = nullptr;
  double bestDistance = DBL_MAX / 2;
  for (const auto& point : fem.Points) {
    const auto& c = point->Coordinates;
    if (c.size() != place.size()) continue;
    bool candidate = true;
    double squares = 0;
    for (std::size_t i = 0; i < c.size() && candidate; ++i) {
      const double difference = c[i] - place[i];
      candidate = std::fabs(difference) < tolerance;
      squares += difference * difference;
    }
    if (candidate && std::sqrt(squares) < bestDistance) {
      bestDistance = std::sqrt(squares);
      best = point.get();
    }
  }
  return best;
}

class PointPlaces : public ModelTest {
 protected:
  // FindPoint without making, against the search; the number of the point found, 0 for none.
  int NumberFound(const std::vector<double>& place, double scale, double factor) {
    const Point<double>* found = fem->FindPoint(place, scale, factor, false);
    EXPECT_EQ(found, NearestBySearch(*fem, place, scale * factor))
        << "at " << place.at(0) << ", " << place.at(1) << " within " << scale * factor;
    return found == nullptr ? 0 : found->Number;
  }
};

struct PlaceCase {
  std::vector<double> place;
  double tolerance;
  int expected;  // the number found, 0 for none
};

}  // namespace

// A tolerance of 0.25 files the points in cells 2 wide: 2.0 and -2.0 lie on cell sides.
TEST_F(PointPlaces, EdgesOfTheToleranceAndOfTheCells) {
  AddPoint(1, {2.0, 0.0});
  AddPoint(2, {1.75, 0.0});
  AddPoint(3, {2.25, 0.0});
  AddPoint(4, {4, 4});
  AddPoint(5, {4, 4});
  AddPoint(6, {-2.0, -2.0});
  AddPoint(7, {6, 6.25});
  AddPoint(8, {8, std::nextafter(8.25, 8.0)});
  AddPoint(9, {1.9999999999, 1.9999999999});
  AddPoint(10, {2, 2, 0});
  AddPoint(11, {9.99995, 10});
  AddPoint(12, {14.00005, 14});
  const std::vector<PlaceCase> cases = {
      {{2.0, 0.0}, 0.25, 1},
      {{1.99, 0.0}, 0.25, 1},
      {{1.875, 0.0}, 0.25, 1},  // as near to 1.75 as to 2.0: the one stored first
      {{2.125, 0.0}, 0.25, 1},
      {{2.125, 0.0}, 0.125, 0},
      {{2.26, 0.1}, 0.25, 3},
      {{1.5, 0.0}, 0.25, 0},  // 0.25 from 1.75: a difference equal to the tolerance is too far
      {{std::nextafter(1.5, 2.0), 0.0}, 0.25, 2},
      {{4, 4.1}, 0.25, 4},
      {{-1.76, -2.24}, 0.25, 6},
      {{-2.25, -1.75}, 0.25, 0},
      {{6, 6}, 0.25, 0},
      {{8, 8}, 0.25, 8},
      {{2.0, 2.0}, 0.25, 9},
      {{10.2499, 10}, 0.25, 11},  // the only candidates across a cell side from the place
      {{13.7501, 14}, 0.25, 12},
      {{2.0, 2.0}, 1e-12, 0},
      {{2.0, 2.0}, 1e-9, 9},
      {{2.0, 0.5}, 0.5, 0},
      {{2.0, 0.5}, 0.75, 1},  // a wider tolerance than any before: the points are filed again
      {{1.9, 0.1}, 0.25, 1},
      {{2, 2}, 0, 0},
      {{2, 2}, -1, 0},
      {{2, 2}, std::nan(""), 0},
      {{2, 2}, kInfinity, 9},
      {{2, 2}, 1e-310, 0},
      {{1e300, 0}, 1e299, 0},
  };
  for (const PlaceCase& c : cases)
    EXPECT_EQ(NumberFound(c.place, 1.0, c.tolerance), c.expected) << c.place[0] << ", " << c.place[1];
  EXPECT_EQ(fem->FindPoint({2, 2, 1e-7}, 1.0, 1e-6, false)->Number, 10);
  EXPECT_EQ(fem->FindPoint({2, 2, 1e-7}, 4e-7, 0.25, false), nullptr);
  // The scale and the factor give the tolerance together.
  EXPECT_EQ(NumberFound({2.0, 0.5}, 3.0, 0.25), 1);
}

// Lattice points, many at one place and many a little off, asked about from places and with
// tolerances of every kind, while points are appended, taken away, replaced and sorted.
TEST_F(PointPlaces, AnswersAsTheSearchWhateverTheListWentThrough) {
  std::mt19937 random(16);
  std::uniform_int_distribution<int> lattice(-12, 12);
  std::uniform_real_distribution<double> jitter(-1e-6, 1e-6);
  const double steps[] = {0.5, 0.5, 0.5, 1e-7, 3e-7, 1.0};
  auto place = [&] {
    std::vector<double> at{0.5 * lattice(random), 0.5 * lattice(random)};
    if (random() % 3 == 0) at[random() % 2] += jitter(random);
    return at;
  };
  const double tolerances[] = {1e-6, 2e-7, 1e-3, 0.25, 0.3, 1e-6};
  int number = 1;
  for (int round = 0; round < 6; ++round) {
    for (int k = 0; k < 300; ++k) AddPoint(number++, place());
    for (int k = 0; k < 300; ++k) {
      std::vector<double> at = place();
      at[0] += steps[random() % 6] * (random() % 2 == 0 ? 1 : -1);
      NumberFound(at, 1.0, tolerances[round]);
      NumberFound(at, 10.0, 1e-6);
    }
    // Points made by the look-up themselves, then a refused one taken away and another put in its place.
    for (int k = 0; k < 50; ++k) fem->FindPoint(place(), 1.0, 1e-6, true);
    fem->Points.pop_back();
    AddPoint(number++, place());
  }
  // Sorted in place, as the preparation sorts by number, so that every position changes.
  std::stable_sort(fem->Points.begin(), fem->Points.end(),
                   [](const auto& a, const auto& b) { return a->Coordinates[0] < b->Coordinates[0]; });
  fem->ResetEntityIndexes();
  for (int k = 0; k < 300; ++k) NumberFound(place(), 1.0, 1e-6);
  fem->Clear();
  EXPECT_EQ(fem->FindPoint({0, 0}, 1.0, 1e-6, false), nullptr);
  AddPoint(3, {0, 0});
  EXPECT_EQ(NumberFound({0, 0}, 1.0, 1e-6), 3);
}

TEST_F(PointPlaces, MadePointsAreNumberedAboveTheHighestWhateverTheListWentThrough) {
  AddPoint(4, {0, 0});
  EXPECT_EQ(fem->FindPoint({1, 0}, 1.0, 1e-6, true)->Number, 5);
  AddPoint(UnsetInteger, {2, 0});
  AddPoint(9, {3, 0});
  EXPECT_EQ(fem->FindPoint({4, 0}, 1.0, 1e-6, true)->Number, 10);
  // The highest taken away again: its number is free once more.
  fem->Points.pop_back();
  fem->Points.pop_back();
  EXPECT_EQ(fem->FindPoint({5, 0}, 1.0, 1e-6, true)->Number, 6);
  fem->Points.front()->Number = 20;
  fem->ResetEntityIndexes();
  EXPECT_EQ(fem->FindPoint({6, 0}, 1.0, 1e-6, true)->Number, 21);
  fem->Clear();
  EXPECT_EQ(fem->FindPoint({0, 0}, 1.0, 1e-6, true)->Number, 1);
}
