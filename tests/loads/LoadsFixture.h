// A fresh model per test over the program's own dictionaries, with points and lines made through
// the entity classes, and the message that reading a data text raises.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../model/FemSectionsOnly.h"
#include "base/Error.h"
#include "elements/Material.h"
#include "geometry/Line.h"
#include "geometry/LinePolynomial.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"

struct MessageCase {
  const char* text;
  const char* message;
};

class LoadsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    talu::BuildDictionaries(talu::LanguageSpanish, talu::TableKeywords2, talu::TableResultNames,
                            talu::TableMessages2);
  }

  std::unique_ptr<talu::Fem<double>> fem = std::make_unique<talu::FemSectionsOnly>(0);

  talu::Point<double>* AddPoint(std::vector<double> coordinates) {
    fem->Points.push_back(std::make_unique<talu::Point<double>>());
    talu::Point<double>* point = fem->Points.back().get();
    point->Number = static_cast<int>(fem->Points.size());
    point->Coordinates = std::move(coordinates);
    return point;
  }

  // A line through the points of the given numbers, numbered in order of making.
  talu::Line<double>* AddLine(std::vector<int> points, int kind) {
    fem->Lines.push_back(std::make_unique<talu::LinePolynomial<double>>());
    talu::Line<double>* line = fem->Lines.back().get();
    line->Number = static_cast<int>(fem->Lines.size());
    line->ElementKind = kind;
    for (const int number : points) line->Points.push_back(fem->Points.at(number - 1).get());
    return line;
  }

  talu::Material<double>* AddMaterial(int number) {
    fem->Materials.push_back(std::make_unique<talu::Material<double>>());
    fem->Materials.back()->Number = number;
    return fem->Materials.back().get();
  }

  // Points 1 (0, 0), 2 (4, 0), 3 (4, 3) joined by bars of the kind (2 truss, 3 frame), and
  // point 4 (9, 9) that no bar uses.
  void MakePlaneBars(int kind) {
    AddPoint({0, 0});
    AddPoint({4, 0});
    AddPoint({4, 3});
    AddPoint({9, 9});
    AddLine({1, 2}, kind);
    AddLine({2, 3}, kind);
  }

  // The message that reading the text stopped with (every refusal of a section is a data error),
  // or "" when none.
  std::string Read(const std::string& text) {
    try {
      fem->ReadData(text);
    } catch (const talu::Error<std::string>& error) {
      EXPECT_EQ(error.code, talu::ErrorCodeData) << error.message;
      return error.message;
    }
    return "";
  }

  // Each case read after the model text on a fresh model of the whole program, its checks after
  // reading included.
  void ExpectMessagesAfter(const std::string& model, const std::vector<std::pair<std::string, std::string>>& cases) {
    for (const auto& [rows, message] : cases) {
      fem = std::make_unique<talu::Fem<double>>(0);
      EXPECT_EQ(Read(model + rows), message) << rows;
    }
  }

  // Each case on a fresh model made by make.
  template <class Make>
  void ExpectMessages(const std::vector<MessageCase>& cases, Make make) {
    for (const MessageCase& c : cases) {
      fem = std::make_unique<talu::FemSectionsOnly>(0);
      make();
      EXPECT_EQ(Read(c.text), c.message) << c.text;
    }
  }
};
