// A fresh model per test, over the dictionaries built from the program's own tables.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Error.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"

class FemTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    talu::BuildDictionariesFrom(talu::LanguageSpanish, talu::TableKeywords1, talu::TableKeywords2,
                                talu::TableFunctionNames, talu::TableResultNames, {}, {});
  }

  std::unique_ptr<talu::Fem<double>> fem = std::make_unique<talu::Fem<double>>(0);

  // The message of the Error that reading raises, or "" when the text is read.
  std::string ReadError(const std::string& text) {
    try {
      fem->ReadData(text);
    } catch (const talu::Error<std::string>& error) {
      return error.message;
    }
    return "";
  }

  // Reads text and returns the value of the named parameter.
  double Parameter(const std::string& name) const {
    const auto& e = fem->Evaluator;
    for (std::size_t i = 0; i < e.Names.size(); ++i)
      if (e.Names[i] == name) return e.Values[i];
    ADD_FAILURE() << "no parameter " << name;
    return 0;
  }
};
