// Models built entity by entity for the tests of the checks, the preparation and the mesh phases,
// and a recorder of the progress texts they send.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Error.h"
#include "elements/PropertySet.h"
#include "geometry/Line.h"
#include "geometry/LineArc.h"
#include "geometry/LineCoupling.h"
#include "geometry/LinePolynomial.h"
#include "geometry/LineSpline.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace talu::testing_support {

// One progress call as the phases make it.
struct ProgressText {
  std::string text;
  int busy;
  bool throttle;
  bool operator==(const ProgressText&) const = default;
};

inline std::vector<ProgressText>& RecordedProgress() {
  static std::vector<ProgressText> texts;
  return texts;
}

inline void RecordProgress(int, const std::string& text, int busy, bool throttle) {
  RecordedProgress().push_back({text, busy, throttle});
}

inline std::vector<std::string> RecordedTexts() {
  std::vector<std::string> texts;
  for (const auto& p : RecordedProgress()) texts.push_back(p.text);
  return texts;
}

class ModelTest : public testing::Test {
 protected:
  std::unique_ptr<Fem<double>> fem = std::make_unique<Fem<double>>(0);
  std::vector<std::unique_ptr<PropertySet<double>>> sets;

  void SetUp() override { RecordedProgress().clear(); }

  Point<double>* AddPoint(int number, std::vector<double> coordinates) {
    fem->Points.push_back(std::make_unique<Point<double>>());
    Point<double>* point = fem->Points.back().get();
    point->Number = number;
    point->Coordinates = std::move(coordinates);
    return point;
  }

  template <class L = LinePolynomial<double>>
  // prepare false leaves out the geometry checks, for springs between coincident points.
  Line<double>* AddLine(int number, int kind, std::vector<Point<double>*> points, int divisions = UnsetInteger,
                        bool prepare = true) {
    fem->Lines.push_back(std::make_unique<L>());
    Line<double>* line = fem->Lines.back().get();
    line->Number = number;
    line->ElementKind = kind;
    line->Divisions = divisions;
    line->Points = std::move(points);
    if (prepare) line->PrepareGeometry(fem->NegligibleLength());
    return line;
  }

  Line<double>* AddArc(int number, int kind, Point<double>* start, Point<double>* centre, Point<double>* end) {
    return AddLine<LineArc<double>>(number, kind, {start, centre, end});
  }

  LineCoupling<double>* AddCoupling(std::vector<Point<double>*> points) {
    fem->CouplingPoints.push_back(std::make_unique<LineCoupling<double>>());
    LineCoupling<double>* group = fem->CouplingPoints.back().get();
    group->Points = std::move(points);
    return group;
  }

  PropertySet<double>* AddSet(std::vector<double> values) {
    sets.push_back(std::make_unique<PropertySet<double>>());
    sets.back()->Values = std::move(values);
    return sets.back().get();
  }

  // The message of the Error the call raises, or "" when it raises none.
  template <class Call>
  static std::string ErrorOf(Call call) {
    try {
      call();
    } catch (const Error<std::string>& error) {
      return error.message;
    }
    return "";
  }

  std::vector<int> PointNumbers() const {
    std::vector<int> numbers;
    for (const auto& point : fem->Points) numbers.push_back(point->Number);
    return numbers;
  }
};

}  // namespace talu::testing_support
