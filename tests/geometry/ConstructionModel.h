// A model built entity by entity for the tests of the plane and solid construction: points, lines
// and free areas numbered as given, owned by the model from the start.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Error.h"
#include "geometry/AreaFree.h"
#include "geometry/Line.h"
#include "geometry/LineArc.h"
#include "geometry/LinePolynomial.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu::testing {

class ConstructionModel : public ::testing::Test {
 protected:
  std::unique_ptr<Fem<double>> fem = std::make_unique<Fem<double>>(0);

  Point<double>* AddPoint(int number, std::vector<double> coordinates) {
    auto point = std::make_unique<Point<double>>();
    point->Number = number;
    point->Coordinates = std::move(coordinates);
    fem->Points.push_back(std::move(point));
    return fem->Points.back().get();
  }

  // A polynomial line (two or three points) or an arc (initial, centre, final), prepared.
  template <class L = LinePolynomial<double>>
  Line<double>* AddLine(int number, std::vector<Point<double>*> points) {
    auto line = std::make_unique<L>();
    line->Number = number;
    line->Points = std::move(points);
    line->PrepareGeometry(fem->NegligibleLength());
    fem->Lines.push_back(std::move(line));
    return fem->Lines.back().get();
  }
  Line<double>* AddArc(int number, std::vector<Point<double>*> points) {
    return AddLine<LineArc<double>>(number, std::move(points));
  }

  // A free area of these lines, in the order given and prepared without checks.
  Area<double>* AddFreeArea(int number, std::vector<Line<double>*> lines) {
    auto area = std::make_unique<AreaFree<double>>(false);
    area->Number = number;
    area->Lines = std::move(lines);
    for (Line<double>* line : area->Lines) line->BoundaryMark = !line->BoundaryMark;
    area->PrepareGeometry(0);
    fem->Areas.push_back(std::move(area));
    return fem->Areas.back().get();
  }

  const Point<double>* PointNumbered(int number) const {
    for (const auto& point : fem->Points)
      if (point->Number == number) return point.get();
    return nullptr;
  }
  const Line<double>* LineNumbered(int number) const {
    for (const auto& line : fem->Lines)
      if (line->Number == number) return line.get();
    return nullptr;
  }
  std::vector<int> LineNumbers(const std::vector<Line<double>*>& lines) const {
    std::vector<int> numbers;
    for (const Line<double>* line : lines) numbers.push_back(line->Number);
    return numbers;
  }
  std::vector<int> PointNumbersOf(const Line<double>& line) const {
    std::vector<int> numbers;
    for (const Point<double>* point : line.Points) numbers.push_back(point->Number);
    return numbers;
  }

  // The message of the data error the action raises, or "no error".
  template <class Action>
  static std::string MessageOf(Action action) {
    try {
      action();
    } catch (const Error<std::string>& error) {
      EXPECT_EQ(error.code, ErrorCodeData);
      return error.message;
    }
    return "no error";
  }
};

}  // namespace talu::testing
