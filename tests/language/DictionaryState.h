// Saves the process-wide dictionaries and interface language, empties the dictionaries for a test
// that builds its own, and puts everything back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "language/Dictionaries.h"

namespace talu::testing_support {

class DictionaryState : public ::testing::Test {
 protected:
  void SetUp() override {
    savedKeywords_ = DictionaryKeywords;
    savedNames_ = DictionaryNames;
    savedMessages_ = DictionaryMessages;
    savedLanguage_ = LanguageCurrent;
    DictionaryKeywords.clear();
    DictionaryNames.clear();
    DictionaryMessages.clear();
  }
  void TearDown() override {
    DictionaryKeywords = savedKeywords_;
    DictionaryNames = savedNames_;
    DictionaryMessages = savedMessages_;
    LanguageCurrent = savedLanguage_;
  }

 private:
  Table savedKeywords_, savedNames_, savedMessages_;
  int savedLanguage_ = 0;
};

}  // namespace talu::testing_support
