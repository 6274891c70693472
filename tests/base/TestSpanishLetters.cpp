#include <gtest/gtest.h>

#include "base/SpanishLetters.h"

using namespace talu;

TEST(SpanishLetters, UpperCaseTurnsSpanishLettersAndLeavesTheRest) {
  EXPECT_EQ(ToUpperSpanish("título"), "TÍTULO");
  EXPECT_EQ(ToUpperSpanish("año ñ"), "AÑO Ñ");
  EXPECT_EQ(ToUpperSpanish("áéíóú"), "ÁÉÍÓÚ");
  EXPECT_EQ(ToUpperSpanish("pingüino 12.5-x"), "PINGüINO 12.5-X");
  EXPECT_EQ(ToUpperSpanish(""), "");
}

TEST(SpanishLetters, IdentifierCharacters) {
  for (char c : std::string("ñÁ_aZé")) EXPECT_TRUE(IsIdentifierChar(c)) << c;
  for (char c : std::string("ü-&09 .à")) EXPECT_FALSE(IsIdentifierChar(c)) << c;
}

TEST(SpanishLetters, DigitsAreOnlyZeroToNine) {
  EXPECT_TRUE(IsDigit('0'));
  EXPECT_TRUE(IsDigit('9'));
  EXPECT_FALSE(IsDigit('.'));
  EXPECT_FALSE(IsDigit('²'));  // superscript two
  EXPECT_FALSE(IsDigit('¹'));
}
