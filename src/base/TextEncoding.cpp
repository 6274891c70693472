#include "base/TextEncoding.h"

#include <array>
#include <cstdint>

namespace talu {

namespace {

// Unicode code points of cp1252 0x80–0x9F; 0 marks the five codes cp1252 leaves undefined,
// which map to the C1 control with the same number, as Windows does.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t ByteToUnit(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F && kHighTable[b - 0x80] != 0) return kHighTable[b - 0x80];
  return b;
}

char UnitToByte(char32_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
  for (std::size_t i = 0; i < kHighTable.size(); ++i) {
    const char16_t mapped = kHighTable[i] != 0 ? kHighTable[i] : static_cast<char16_t>(0x80 + i);
    if (u == mapped) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 when it is not valid UTF-8.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  std::size_t len;
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > text.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Calls visit(position, code point) for each character of valid UTF-8 bytes but a byte-order mark
// at the start (which some editors write), until visit returns false.
template <class Visit>
void VisitUtf8Characters(std::string_view bytes, Visit visit) {
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t cp = 0;
    const std::size_t start = i;
    i += DecodeUtf8(bytes, i, cp);
    if (start == 0 && cp == 0xFEFF) continue;
    if (!visit(start, cp)) return;
  }
}

}  // namespace

std::u16string Cp1252ToUtf16(std::string_view text) {
  std::u16string wide(text.size(), u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) wide[i] = ByteToUnit(static_cast<unsigned char>(text[i]));
  return wide;
}

std::string Utf16ToCp1252(std::u16string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    // A surrogate pair is one character outside cp1252: one '?'.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
    narrow.push_back(UnitToByte(u));
  }
  return narrow;
}

bool IsUtf8WithNonAscii(std::string_view bytes) {
  bool nonAscii = false;
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(bytes, i, cp);
    if (len == 0) return false;
    nonAscii = nonAscii || len > 1;
    i += len;
  }
  return nonAscii;
}

std::string DataFileBytesToCp1252(std::string_view bytes) {
  if (!IsUtf8WithNonAscii(bytes)) return std::string(bytes);
  std::string narrow;
  narrow.reserve(bytes.size());
  VisitUtf8Characters(bytes, [&narrow](std::size_t, char32_t cp) {
    narrow.push_back(UnitToByte(cp));
    return true;
  });
  return narrow;
}

std::optional<CharacterWithoutCp1252> FindCharacterWithoutCp1252(std::string_view bytes) {
  if (!IsUtf8WithNonAscii(bytes)) return std::nullopt;
  std::optional<CharacterWithoutCp1252> found;
  VisitUtf8Characters(bytes, [&found](std::size_t position, char32_t cp) {
    if (cp != U'?' && UnitToByte(cp) == '?') found = CharacterWithoutCp1252{position, cp};
    return !found;
  });
  return found;
}

}  // namespace talu
