// The one place where model text (Windows-1252 bytes) meets wide or UTF-8 text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace talu {

std::u16string Cp1252ToUtf16(std::string_view text);

// A character that Windows-1252 lacks becomes '?'.
std::string Utf16ToCp1252(std::u16string_view text);

// True when the bytes are valid UTF-8 and hold at least one non-ASCII character: such a file
// was written by a UTF-8 editor, since cp1252 text with accents is never valid UTF-8.
bool IsUtf8WithNonAscii(std::string_view bytes);

// Bytes of a data file as model text: UTF-8 files are converted, anything else is cp1252.
std::string DataFileBytesToCp1252(std::string_view bytes);

// A character of a data file that DataFileBytesToCp1252 turns into '?': where its bytes start and
// its code point.
struct CharacterWithoutCp1252 {
  std::size_t Position;
  char32_t CodePoint;
};

// The first such character of a UTF-8 data file; none when every character has a cp1252 code, and
// for bytes that are not UTF-8, which are cp1252 already.
std::optional<CharacterWithoutCp1252> FindCharacterWithoutCp1252(std::string_view bytes);

}  // namespace talu
