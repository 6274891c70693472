/*
 * Checks the text layer for numbers, from a single value to text ready for a spreadsheet.
 * FormatNumber turns a value into digits with an optional unit, FormatField and FormatLine pad
 * such pieces into columns, and NarrowText and NormalizeSpaces turn editor text into Windows-1252
 * bytes and then into tab-separated fields. Most number cases are table rows run through one
 * helper. Expected texts are compared byte for byte, so the encoding of the accented literals
 * matters. Only the locale test touches global state, and it puts it back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>

#include "base/NumberFormat.h"

using namespace talu;

namespace {

// One row of a table: the arguments of FormatNumber in their order, then the text expected. Value
// selects the overload under test.
template <typename Value>
struct NumberCase {
  Value value;
  // The least width of the number alone; a unit is appended after the padding and is not counted.
  int width;
  // Decimals in the scientific and fixed notations, significant digits in the general one, where
  // -1 gives the usual six.
  int precision;
  NumberNotation notation;
  UnitKind unit;
  bool shortUnits;
  std::string expected;
};

// Value must be named at the call, since it cannot be deduced from a braced list. A failed row
// does not stop the rows after it.
template <typename Value>
void ExpectAll(const std::vector<NumberCase<Value>>& cases) {
  for (const auto& c : cases) {
    // The trace tells apart rows that share a source line. std::to_string writes six decimals, so
    // a value such as 5e-8 shows as 0.000000 and is better recognised by its unit and precision.
    SCOPED_TRACE("value " + std::to_string(c.value) + " unit " + std::to_string(c.unit) + " precision " +
                 std::to_string(c.precision));
    EXPECT_EQ(FormatNumber(c.value, c.width, c.precision, c.notation, c.unit, c.shortUnits), c.expected);
  }
}

}  // namespace

// The scientific 1.5 with 4 decimals takes 10 characters, so width 11 adds one blank; with 2
// decimals the fixed form is 1.50. General notation with the default precision cuts 123456789 to
// six digits.
TEST(FormatNumber, DoublesInTheThreeNotations) {
  ExpectAll<double>({
      {1.5, 11, 4, NotationScientific, UnitNone, false, " 1.5000e+00"},
      {-12.5, 15, 8, NotationScientific, UnitNone, false, "-1.25000000e+01"},
      {1.5, 0, 2, NotationFixed, UnitNone, false, "1.50"},
      {1.5, 8, -1, NotationGeneral, UnitNone, false, "     1.5"},
      {123456789.0, 0, -1, NotationGeneral, UnitNone, false, "1.23457e+08"},
      {1e-5, 0, -1, NotationGeneral, UnitNone, false, "1e-05"},
      {0.0001, 0, -1, NotationGeneral, UnitNone, false, "0.0001"},
      {0.1234567890123456, 0, 16, NotationGeneral, UnitNone, false, "0.1234567890123456"},
      {2.0 / 3.0, 0, 4, 7, UnitNone, false, "0.6667"},  // unknown notation: general
  });
}

// Prefixes go in steps of 1000, not 1024: 1536 / 1000 gives 1.536. Below 1000 no prefix applies
// and the value is written as a whole number, which includes negative values of moderate size such
// as -5.7.
TEST(FormatNumber, DoubleBytesAndFlopsTakeTheLargestPrefixReached) {
  ExpectAll<double>({
      {1536, 0, 4, NotationGeneral, UnitBytes, false, "1.536 kbytes"},
      {1536, 0, 4, NotationGeneral, UnitBytes, true, "1.536kB"},
      {1536, 8, 4, NotationGeneral, UnitBytes, false, "   1.536 kbytes"},  // width pads the number only
      {999.9, 0, 4, NotationGeneral, UnitBytes, false, "999 bytes"},      // truncated, not rounded
      {999.9, 0, 4, NotationGeneral, UnitBytes, true, "999B"},
      {1000, 0, 4, NotationGeneral, UnitBytes, false, "1 kbytes"},
      {-5.7, 0, 4, NotationGeneral, UnitBytes, false, "-5 bytes"},
      {2.5e6, 0, 4, NotationGeneral, UnitBytes, true, "2.5MB"},
      {2.5e9, 0, 4, NotationGeneral, UnitBytes, false, "2.5 Gbytes"},
      {4e12, 0, 4, NotationGeneral, UnitBytes, true, "4TB"},
      {5e15, 0, 4, NotationGeneral, UnitBytes, false, "5 Pbytes"},
      {6e18, 0, 4, NotationGeneral, UnitBytes, true, "6EB"},
      {7e21, 0, 4, NotationGeneral, UnitBytes, false, "7 Zbytes"},
      {3e24, 0, 4, NotationGeneral, UnitBytes, false, "3 Ybytes"},
      {1.5e6, 0, 4, NotationGeneral, UnitFlops, true, "1.5 Mflops"},  // flops have no short form
      {12, 0, 4, NotationGeneral, UnitFlops, false, "12 flops"},
      {2.5e24, 0, 4, NotationGeneral, UnitFlops, false, "2.5 Yflops"},
  });
}

// There is no prefix above 1e24, so larger values keep it. 2e27 / 1e24 is 2000, which four digits
// would write in full; "2e+03" shows that the requested precision is replaced by one digit.
TEST(FormatNumber, DoubleQuantitiesFrom1e27KeepOneDigit) {
  ExpectAll<double>({
      {9.99e26, 0, 4, NotationGeneral, UnitBytes, false, "999 Ybytes"},
      {2e27, 0, 4, NotationGeneral, UnitBytes, false, "2e+03 Ybytes"},
      {2e27, 0, 4, NotationGeneral, UnitFlops, false, "2e+03 Yflops"},
  });
}

// A month is 30 days and a year 365, so 5184000 s is 2 months and 47304000 s is 1.5 years. Zero
// and negative values reach no unit and fall to nanoseconds. From 1000 millennia on, one digit is
// kept: 3.1536e13 s gives "1e+03 mil" although four digits were asked for.
TEST(FormatNumber, DoubleSecondsTakeTheLargestTimeUnitReached) {
  ExpectAll<double>({
      {90, 0, 3, NotationGeneral, UnitSeconds, false, "1.5 min"},
      {0.0025, 0, 3, NotationGeneral, UnitSeconds, false, "2.5 ms"},
      {0, 0, 3, NotationGeneral, UnitSeconds, false, "0 ns"},
      {2.5e-6, 0, 3, NotationGeneral, UnitSeconds, false, "2.5 µs"},
      {5e-8, 0, 3, NotationGeneral, UnitSeconds, false, "50 ns"},
      {-1, 0, 3, NotationGeneral, UnitSeconds, false, "-1e+09 ns"},
      {30, 0, 3, NotationGeneral, UnitSeconds, false, "30 s"},
      {1, 0, 3, NotationGeneral, UnitSeconds, false, "1 s"},
      {7200, 0, 3, NotationGeneral, UnitSeconds, false, "2 h"},
      {259200, 0, 3, NotationGeneral, UnitSeconds, false, "3 día"},
      {5184000, 0, 3, NotationGeneral, UnitSeconds, false, "2 mes"},
      {47304000, 0, 3, NotationGeneral, UnitSeconds, false, "1.5 año"},
      {6.3072e9, 0, 3, NotationGeneral, UnitSeconds, false, "2 sig"},
      {1.5768e11, 0, 3, NotationGeneral, UnitSeconds, false, "5 mil"},
      {3.15e13, 0, 4, NotationGeneral, UnitSeconds, false, "998.9 mil"},
      {3.1536e13, 0, 4, NotationGeneral, UnitSeconds, false, "1e+03 mil"},
  });
  // The accented units are one Windows-1252 byte each.
  EXPECT_EQ(FormatNumber(2.5e-6, 0, 3, NotationGeneral, UnitSeconds, false), "2.5 \xB5s");
  EXPECT_EQ(FormatNumber(47304000.0, 0, 3, NotationGeneral, UnitSeconds, false), "1.5 a\xF1o");
  // The literal is split because "a" is a hexadecimal digit and would otherwise be read as part of
  // the escape.
  EXPECT_EQ(FormatNumber(259200.0, 0, 3, NotationGeneral, UnitSeconds, false), "3 d\xED" "a");
}

TEST(FormatNumber, Integers) {
  ExpectAll<int>({
      {123456, 0, -1, NotationGeneral, UnitNone, false, "123456"},
      {-42, 5, -1, NotationGeneral, UnitNone, false, "  -42"},
      {7, 0, 4, NotationScientific, UnitNone, false, "7"},  // notation is for doubles only
      {0, 0, -1, NotationGeneral, UnitSeconds, false, "0 ns"},
      {59, 0, -1, NotationGeneral, UnitSeconds, false, "59 s"},
      {60, 0, -1, NotationGeneral, UnitSeconds, false, "1 min"},
      {90, 0, -1, NotationGeneral, UnitSeconds, false, "1.5 min"},
      {5400, 0, -1, NotationGeneral, UnitSeconds, false, "1.5 h"},
      {86400, 0, -1, NotationGeneral, UnitSeconds, false, "1 día"},
      {2592000, 0, -1, NotationGeneral, UnitSeconds, false, "1 mes"},
      {2000000000, 0, 4, NotationGeneral, UnitSeconds, false, "63.42 año"},  // no century for ints
      {-3, 0, -1, NotationGeneral, UnitSeconds, false, "-3e+09 ns"},
      {999, 0, 4, NotationGeneral, UnitBytes, false, "999 bytes"},
      {-7, 0, 4, NotationGeneral, UnitBytes, true, "-7B"},
      {1536, 0, 4, NotationGeneral, UnitBytes, false, "1.536 kbytes"},
      {1536, 0, 4, NotationGeneral, UnitBytes, true, "1.536kB"},
      {2000000, 0, 4, NotationGeneral, UnitBytes, false, "2 Mbytes"},
      {2147483647, 0, 4, NotationGeneral, UnitBytes, true, "2.147GB"},
      {1500, 0, 4, NotationGeneral, UnitFlops, true, "1.5 kflops"},
      {3000000, 0, 4, NotationGeneral, UnitFlops, false, "3 Mflops"},
      {12, 0, 4, NotationGeneral, UnitFlops, false, "12 flops"},
  });
}

// The largest value does not fit a signed 64-bit integer and must still be written digit by digit.
// With units, 31535999999999 s is just below 1000 millennia and rounds to "1000 mil" at four
// digits; one second more reaches the limit and gives "1e+03 mil".
TEST(FormatNumber, Unsigned64BitCounts) {
  const std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
  ExpectAll<std::uint64_t>({
      {5000000000000000000u, 0, -1, NotationGeneral, UnitNone, false, "5000000000000000000"},
      {largest, 0, -1, NotationGeneral, UnitNone, false, "18446744073709551615"},
      {5000000000000000000u, 0, 4, NotationGeneral, UnitBytes, false, "5 Ebytes"},
      {5000000000000000000u, 0, 4, NotationGeneral, UnitBytes, true, "5EB"},
      {5000000000000000000u, 0, 4, NotationGeneral, UnitFlops, false, "5 Eflops"},
      {largest, 0, 4, NotationGeneral, UnitBytes, false, "18.45 Ebytes"},
      {2000000000000000u, 0, 4, NotationGeneral, UnitBytes, false, "2 Pbytes"},
      {3000000000000u, 0, 4, NotationGeneral, UnitFlops, false, "3 Tflops"},
      {4000000000u, 0, 4, NotationGeneral, UnitBytes, true, "4GB"},
      {1000u, 0, 4, NotationGeneral, UnitBytes, false, "1 kbytes"},
      {999u, 0, 4, NotationGeneral, UnitBytes, false, "999 bytes"},
      {0u, 0, 4, NotationGeneral, UnitSeconds, false, "0 ns"},
      {59u, 0, 4, NotationGeneral, UnitSeconds, false, "59 s"},
      {3600u, 0, 4, NotationGeneral, UnitSeconds, false, "1 h"},
      {31536000u, 0, 4, NotationGeneral, UnitSeconds, false, "1 año"},
      {3153600000u, 0, 4, NotationGeneral, UnitSeconds, false, "1 sig"},
      {31536000000u, 0, 4, NotationGeneral, UnitSeconds, false, "1 mil"},
      {31535999999999u, 0, 4, NotationGeneral, UnitSeconds, false, "1000 mil"},
      {31536000000000u, 0, 4, NotationGeneral, UnitSeconds, false, "1e+03 mil"},
  });
}

// The result is wholly empty: the width of 10 adds no blanks either.
TEST(FormatNumber, UnitAboveSecondsGivesAnEmptyText) {
  EXPECT_EQ(FormatNumber(1536.0, 10, 4, NotationGeneral, 4, false), "");
  EXPECT_EQ(FormatNumber(12, 10, 4, NotationGeneral, 5, false), "");
  EXPECT_EQ(FormatNumber(std::uint64_t{12}, 10, 4, NotationGeneral, 100, true), "");
}

// -1e10 is beyond any int and gives the lowest one, while -2147483648.5 reaches it by plain
// truncation. NaN takes no prefix and ends at the same number.
TEST(FormatNumber, BytesBelow1000OutsideTheIntRangeTruncateToTheLowestInt) {
  EXPECT_EQ(FormatNumber(-1e10, 0, 4, NotationGeneral, UnitBytes, false), "-2147483648 bytes");
  EXPECT_EQ(FormatNumber(-2147483648.5, 0, 4, NotationGeneral, UnitBytes, false), "-2147483648 bytes");
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), 0, 4, NotationGeneral, UnitFlops, false),
            "-2147483648 flops");
}

TEST(FormatNumber, DefaultsWritePlainNumbers) {
  EXPECT_EQ(FormatNumber(42), "42");
  EXPECT_EQ(FormatNumber(0.1), "0.1");
  EXPECT_EQ(FormatNumber(std::uint64_t{7}), "7");
}

TEST(FormatNumber, IgnoresACommaDecimalGlobalLocale) {
  std::locale spanish;
  try {
    spanish = std::locale("es_ES.UTF-8");
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << "es_ES.UTF-8 locale not installed";
  }
  // The global locale is what new streams start with, so it is replaced only around the calls. It
  // is restored before the checks, which then run under the usual locale.
  const std::locale previous = std::locale::global(spanish);
  const std::string general = FormatNumber(1.5);
  const std::string scientific = FormatNumber(1.5, 11, 4, NotationScientific, UnitNone, false);
  const std::string bytes = FormatNumber(1536.0, 0, 4, NotationGeneral, UnitBytes, false);
  // A large integer would show any digit grouping taken from the locale.
  const std::string count = FormatNumber(1234567);
  std::locale::global(previous);
  EXPECT_EQ(general, "1.5");
  EXPECT_EQ(scientific, " 1.5000e+00");
  EXPECT_EQ(bytes, "1.536 kbytes");
  EXPECT_EQ(count, "1234567");
}

// The width is a minimum: a longer text is not cut, and a zero or negative width adds nothing.
TEST(FormatField, PadsOnTheLeftWithTheFillCharacter) {
  EXPECT_EQ(FormatField("abc", 6, '*'), "***abc");
  EXPECT_EQ(FormatField("abc", 6, ' '), "   abc");
  EXPECT_EQ(FormatField("abcdef", 3, '*'), "abcdef");
  EXPECT_EQ(FormatField("abc", 0, '*'), "abc");
  EXPECT_EQ(FormatField("abc", -4, '*'), "abc");
}

// The first column's 12 characters include the separator: 7 blanks, the separator and the 4
// letters of "Nodo". The width of 0 for later columns adds no padding, so the number brings its
// own.
TEST(FormatLine, SeparatorMarksEveryColumnAndFirstColumnIsPadded) {
  const std::string number = FormatNumber(-12.5, 12, 4, NotationScientific, UnitNone, false);
  ASSERT_EQ(number.size(), 12u);
  EXPECT_EQ(FormatLine('\xA0', true, 12, 0, {"Nodo", number}), "       \xA0Nodo\xA0" + number);
}

// The separator counts in each width here too: " bc " fills 4 columns, while " defgh" is longer
// and stays whole. When aligned to the right, the blanks come before the separator. No pieces give
// an empty line, even with a first width of 12.
TEST(FormatLine, LeftAlignedPiecesArePaddedOnTheRight) {
  EXPECT_EQ(FormatLine(' ', false, 6, 4, {"a", "bc", "defgh"}), std::string(" a    ") + " bc " + " defgh");
  EXPECT_EQ(FormatLine('|', true, 3, 4, {"a", "bc"}), std::string(" |a") + " |bc");
  EXPECT_EQ(FormatLine('|', true, 12, 0, {}), "");
}

// The closing NUL is part of the string's size, so the expected strings are built with an explicit
// length; a plain literal would end before it.
TEST(NarrowText, OneBytePerCharacterPlusTheNul) {
  EXPECT_EQ(NarrowText(u"ab"), std::string("ab\0", 3));
  EXPECT_EQ(NarrowText(u"año"), std::string("año\0", 4));
  EXPECT_EQ(NarrowText(u""), std::string(1, '\0'));
}

TEST(NarrowText, KeepsWindows1252CharactersOutsideLatin1) {
  // Cutting to the low byte would give 0xAC and 0x14; the code page gives the euro and the dash.
  EXPECT_EQ(NarrowText(u"5 \u20AC \u2014 \u201Cx\u201D"), std::string("5 \x80 \x97 \x93x\x94\0", 10));
  // The Greek letter has no place in the code page and becomes a question mark instead of being
  // dropped.
  EXPECT_EQ(NarrowText(u"a\u03B1b"), std::string("a?b\0", 4));
  EXPECT_EQ(NarrowText(u"x\U0001F600y"), std::string("x?y\0", 4));  // one '?' for a surrogate pair
}

// The decimal comma is asked for but has no effect without tabs, and repeated blanks stay.
TEST(NormalizeSpaces, PlainModeOnlyTurnsSeparatorsIntoBlanks) {
  std::string text = "a\xA0" "b  c.5";
  NormalizeSpaces(text, true, false);
  EXPECT_EQ(text, "a b  c.5");
}

// A separator becomes a tab and the blanks around it vanish, while other runs of blanks shrink to
// one. The last character, normally the NUL left by NarrowText, is replaced by a line feed; an
// empty text simply gains one.
TEST(NormalizeSpaces, TabsModeMakesSpreadsheetFields) {
  struct Case {
    std::string text;
    bool decimalComma;
    std::string expected;
  };
  const Case cases[] = {
      {std::string("1.5\xA0  2\0", 8), true, "1,5\t2\n"},
      {std::string("1.5\xA0  2\0", 8), false, "1.5\t2\n"},
      {std::string("x   y\0", 6), false, "x y\n"},
      {std::string("ab \xA0" "cd\0", 7), false, "ab\tcd\n"},
      {std::string("\xA0  1\xA0 2\r\n\xA0  3\0", 14), false, "\t1\t2\r\n\t3\n"},
      {std::string("a b", 3), false, "a \n"},  // the last character gives way to the line feed
      {std::string(1, '\0'), true, "\n"},
      {"", true, "\n"},
  };
  for (const Case& c : cases) {
    // NormalizeSpaces edits in place, so a copy keeps the original for the failure message.
    std::string text = c.text;
    NormalizeSpaces(text, c.decimalComma, true);
    EXPECT_EQ(text, c.expected) << "from \"" << c.text << "\"";
  }
}

// Two separators with only a blank between them give two tabs, which keeps the empty field and so
// the column positions. The NUL added by NarrowText is what the final line feed replaces, so the 7
// survives.
TEST(NormalizeSpaces, TabsModeAfterNarrowingEditorText) {
  std::string text = NarrowText(u"1.25\u00A0 \u00A0  -3.5\r\n\u00A0 7");
  NormalizeSpaces(text, true, true);
  EXPECT_EQ(text, "1,25\t\t-3,5\r\n\t7\n");
}
