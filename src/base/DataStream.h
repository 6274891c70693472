// Character tests of the data text shared by the readers: within a row a blank is a space or a
// tab, and a row ends at the end of the text, a line feed, a carriage return, the end mark '#'
// or a comment ('$', '%').
#pragma once

#include <istream>
#include <string>

namespace talu {

inline bool IsRowEnd(int c) {
  return c == std::char_traits<char>::eof() || c == '\0' || c == '\n' || c == '\r' || c == '#' || c == '$' || c == '%';
}

// Skips blanks and tabs, never a line end.
inline void SkipSpaces(std::istream& stream) {
  while (stream.peek() == ' ' || stream.peek() == '\t') stream.get();
}

// Skips blanks and tabs; true when the row ends there.
inline bool AtRowEnd(std::istream& stream) {
  SkipSpaces(stream);
  return IsRowEnd(stream.peek());
}

// The reading position, also once a word or a look-ahead has reached the end of the text
// (which leaves the stream unable to tell it).
inline std::streampos ReadingPosition(std::istream& stream) {
  if (stream.eof()) stream.clear();
  return stream.tellg();
}

}  // namespace talu
