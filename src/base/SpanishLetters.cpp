#include "base/SpanishLetters.h"

namespace talu {

namespace {

// Windows-1252 codes of the Spanish letters.
constexpr unsigned char kLowerAccented[] = {0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0xF1};  // á é í ó ú ñ
constexpr unsigned char kUpperAccented[] = {0xC1, 0xC9, 0xCD, 0xD3, 0xDA, 0xD1};  // Á É Í Ó Ú Ñ

bool IsSpanishAccented(unsigned char c) {
  for (unsigned char l : kLowerAccented)
    if (c == l) return true;
  for (unsigned char u : kUpperAccented)
    if (c == u) return true;
  return false;
}

}  // namespace

bool IsIdentifierChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || IsSpanishAccented(u);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string ToUpperSpanish(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') {
      c = static_cast<char>(u - 'a' + 'A');
      continue;
    }
    for (int i = 0; i < 6; ++i)
      if (u == kLowerAccented[i]) c = static_cast<char>(kUpperAccented[i]);
  }
  return upper;
}

}  // namespace talu
