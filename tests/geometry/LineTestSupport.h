// Points owned by a test, numbered from 1 in order of making, and lines through them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/MatrixHelpers.h"
#include "geometry/Line.h"
#include "model/ModelExtent.h"

namespace talu::testing_support {

class PointSet {
 public:
  Point<double>* Add(std::vector<double> coordinates, double size = Point<double>::UnsetSize) {
    auto point = std::make_unique<Point<double>>();
    point->Number = static_cast<int>(points_.size()) + 1;
    point->Coordinates = std::move(coordinates);
    point->Size = size;
    points_.push_back(std::move(point));
    return points_.back().get();
  }

  template <class L>
  static void Through(L& line, std::vector<Point<double>*> points) {
    line.Points = std::move(points);
  }

  // The negligible length of a model made of these points, as the model's own extent gives it.
  double Negligible() { return extent_.Negligible(); }

 private:
  std::vector<std::unique_ptr<Point<double>>> points_;
  ModelExtent<double> extent_{points_};
};

constexpr double Pi = 3.141592653589793;

// The message of the data error that action raises, or "no error".
inline std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error<std::string>& error) {
    EXPECT_EQ(error.code, 3);
    return error.message;
  }
  return "no error";
}

using talu::Distance;

}  // namespace talu::testing_support
