// Letter classes and upper-casing of the data language: the twelve Spanish letters
// (á é í ó ú ñ and their capitals) count as letters, no other accented letter does.
#pragma once

#include <string>
#include <string_view>

namespace talu {

bool IsIdentifierChar(char c);
bool IsDigit(char c);
std::string ToUpperSpanish(std::string_view text);

}  // namespace talu
