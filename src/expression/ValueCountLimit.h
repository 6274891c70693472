// The most values that a range of a value list gives and the most turns that a FOR loop makes. A
// data text holds at most 65536 characters: more is a typing mistake that would otherwise exhaust
// memory or time.
#pragma once

#include <string>

#include "base/Error.h"

namespace talu {

constexpr double ValueCountLimit = 10000000;

// The refusal of a range or a loop from start to end; subject names it ("Vector", "'FOR'").
[[noreturn]] inline void RaiseTooManyValues(const char* subject, double start, double end) {
  throw Error<std::string>(ErrorCodeData, "Error en datos: ", subject, " [", start, ":", end,
                           "] con demasiados valores (más de ", static_cast<int>(ValueCountLimit), ")");
}

}  // namespace talu
