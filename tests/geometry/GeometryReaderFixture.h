// A fresh model per data text, over the dictionaries built from the program's own tables, and
// views of the entities the geometry reader made.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../model/FemSectionsOnly.h"
#include "base/Error.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"

struct MessageCase {
  const char* text;
  const char* message;
};

class GeometryReader : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    talu::BuildDictionaries(talu::LanguageSpanish, talu::TableKeywords2, talu::TableResultNames, talu::TableMessages2);
  }

  std::unique_ptr<talu::Fem<double>> fem = std::make_unique<talu::FemSectionsOnly>(0);

  // Reads text into a new model (in the second pass when asked); the message of the Error raised,
  // or "" when the text is read.
  std::string ReadError(const std::string& text, bool secondPass = false) {
    fem = std::make_unique<talu::FemSectionsOnly>(0);
    fem->SecondPass = secondPass ? 1 : 0;
    try {
      fem->ReadData(text);
    } catch (const talu::Error<std::string>& error) {
      EXPECT_EQ(error.code, talu::ErrorCodeData) << text;
      return error.message;
    }
    return "";
  }

  void ExpectMessages(const std::vector<MessageCase>& cases, bool secondPass = false) {
    for (const MessageCase& c : cases) EXPECT_EQ(ReadError(c.text, secondPass), c.message) << c.text;
  }

  const talu::Point<double>& PointNumbered(int number) const {
    for (const auto& point : fem->Points)
      if (point->Number == number) return *point;
    throw std::out_of_range("no point " + std::to_string(number));
  }

  const talu::Line<double>& LineNumbered(int number) const {
    for (const auto& line : fem->Lines)
      if (line->Number == number) return *line;
    throw std::out_of_range("no line " + std::to_string(number));
  }

  std::vector<int> PointNumbers() const {
    std::vector<int> numbers;
    for (const auto& point : fem->Points) numbers.push_back(point->Number);
    return numbers;
  }

  std::vector<int> LinePointNumbers(int line) const {
    std::vector<int> numbers;
    for (const auto* point : LineNumbered(line).Points) numbers.push_back(point->Number);
    return numbers;
  }
};
