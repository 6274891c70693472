// A fresh model per case over the program's dictionaries, with points and lines made through the
// entity classes, and a table runner for the reader's messages.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../model/FemSectionsOnly.h"
#include "base/Error.h"
#include "geometry/LineArc.h"
#include "geometry/LinePolynomial.h"
#include "geometry/Point.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"

namespace talu::testing {

struct MessageCase {
  const char* text;
  const char* message;
};

class ReadElementsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2); }

  std::unique_ptr<Fem<double>> fem = std::make_unique<talu::FemSectionsOnly>(0);

  Point<double>* AddPoint(int number, std::vector<double> coordinates) {
    fem->Points.push_back(std::make_unique<Point<double>>());
    Point<double>* point = fem->Points.back().get();
    point->Number = number;
    point->Coordinates = std::move(coordinates);
    return point;
  }

  Point<double>* FindPoint(int number) const {
    for (const auto& point : fem->Points)
      if (point->Number == number) return point.get();
    ADD_FAILURE() << "no point " << number;
    return nullptr;
  }

  // A straight (two points) or quadratic (three points) line.
  Line<double>* AddLine(int number, const std::vector<int>& points) {
    fem->Lines.push_back(std::make_unique<LinePolynomial<double>>());
    Line<double>* line = fem->Lines.back().get();
    line->Number = number;
    for (const int p : points) line->Points.push_back(FindPoint(p));
    return line;
  }

  // Initial point, centre, final point.
  Line<double>* AddArc(int number, const std::vector<int>& points) {
    fem->Lines.push_back(std::make_unique<LineArc<double>>());
    Line<double>* line = fem->Lines.back().get();
    line->Number = number;
    for (const int p : points) line->Points.push_back(FindPoint(p));
    line->PrepareGeometry(fem->NegligibleLength());
    return line;
  }

  Line<double>* FindLine(int number) const {
    for (const auto& line : fem->Lines)
      if (line->Number == number) return line.get();
    ADD_FAILURE() << "no line " << number;
    return nullptr;
  }

  // The message of the Error that reading raises, or "" when the text is read.
  std::string ReadError(const std::string& text) {
    try {
      fem->ReadData(text);
    } catch (const Error<std::string>& error) {
      EXPECT_EQ(error.code, ErrorCodeData) << text;
      return error.message;
    }
    return "";
  }

  // Each case on a new model that build fills first: header, then the case's text.
  template <class Build>
  void ExpectMessages(const std::vector<MessageCase>& cases, const std::string& header, Build build) {
    for (const MessageCase& c : cases) {
      fem = std::make_unique<talu::FemSectionsOnly>(0);
      build();
      EXPECT_EQ(ReadError(header + c.text), c.message) << c.text;
    }
  }
};

}  // namespace talu::testing
