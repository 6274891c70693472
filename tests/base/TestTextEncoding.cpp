#include <gtest/gtest.h>

#include "base/TextEncoding.h"

using namespace talu;

TEST(TextEncoding, Cp1252HighRangeMapsToItsUnicodeCharacters) {
  EXPECT_EQ(Cp1252ToUtf16("\x80\x93\x94\x91\x92"), u"\u20AC\u201C\u201D\u2018\u2019");
  EXPECT_EQ(Cp1252ToUtf16("\x96\x97\x9F"), u"\u2013\u2014\u0178");
  EXPECT_EQ(Cp1252ToUtf16("título"), u"título");
  EXPECT_EQ(Cp1252ToUtf16(std::string_view("\xA0", 1)), u"\u00A0");
}

TEST(TextEncoding, RoundTripOfEveryByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(Utf16ToCp1252(Cp1252ToUtf16(all)), all);
}

TEST(TextEncoding, CharactersWithoutCp1252CodeBecomeQuestionMarks) {
  EXPECT_EQ(Utf16ToCp1252(u"a\u03B1b"), "a?b");          // Greek alpha
  EXPECT_EQ(Utf16ToCp1252(u"x\U0001F600y"), "x?y");      // one '?' for a surrogate pair
  EXPECT_EQ(Utf16ToCp1252(u"\u20AC \u2014"), "\x80 \x97");
}

TEST(TextEncoding, DataFilesInUtf8AreConvertedAndOthersKept) {
  // Sources are UTF-8 but literals are cp1252, so UTF-8 bytes are spelled out.
  const std::string utf8Title = "T\xC3\x8DTULO \xE2\x82\xAC";  // TÍTULO €
  EXPECT_TRUE(IsUtf8WithNonAscii(utf8Title));
  EXPECT_EQ(DataFileBytesToCp1252(utf8Title), "TÍTULO \x80");
  EXPECT_EQ(DataFileBytesToCp1252("\xEF\xBB\xBFPUNTOS \xC3\xB1"), "PUNTOS ñ");

  const std::string cp1252Title = "TÍTULO";
  EXPECT_FALSE(IsUtf8WithNonAscii(cp1252Title));
  EXPECT_EQ(DataFileBytesToCp1252(cp1252Title), cp1252Title);
  EXPECT_FALSE(IsUtf8WithNonAscii("PUNTOS 1 0 0"));
  EXPECT_FALSE(IsUtf8WithNonAscii("\xC3"));  // cut sequence
  EXPECT_FALSE(IsUtf8WithNonAscii("\xC0\xAF"));  // overlong form
}

TEST(TextEncoding, TheFirstCharacterThatCp1252LacksIsFoundWhereItsBytesStart) {
  // UTF-8 bytes spelled out: "\xE2\x81\xB4" is the superscript four, "\xE2\x89\x88" almost equal.
  const struct {
    const char* bytes;
    std::size_t position;  // npos: none
    char32_t codePoint;
  } cases[] = {
      {"L = 2\r\nI = L\xE2\x81\xB4 \xE2\x89\x88 1\r\n", 12, 0x2074},  // the first of two
      {"\xE2\x89\x88", 0, 0x2248},
      {"\xEF\xBB\xBFx \xCE\xB1", 5, 0x03B1},                   // after a byte-order mark
      {"x \xF0\x9F\x98\x80", 2, 0x1F600},                      // outside the basic plane
      {"T\xC3\x8DTULO \xE2\x82\xAC ?", std::string::npos, 0},  // every one has a code, '?' included
      {"\xEF\xBB\xBFPUNTOS", std::string::npos, 0},            // the mark is not a character of the text
      {"PUNTOS 1 0 0", std::string::npos, 0},
      {"T\xCDTULO \xB2", std::string::npos, 0},  // cp1252, not UTF-8: nothing is lost
  };
  for (const auto& each : cases) {
    const auto found = FindCharacterWithoutCp1252(each.bytes);
    if (each.position == std::string::npos) {
      EXPECT_FALSE(found.has_value()) << each.bytes;
      continue;
    }
    ASSERT_TRUE(found.has_value()) << each.bytes;
    EXPECT_EQ(found->Position, each.position) << each.bytes;
    EXPECT_EQ(found->CodePoint, each.codePoint) << each.bytes;
  }
}
