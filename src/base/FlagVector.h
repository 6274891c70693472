// Helpers on flag vectors: one byte per switch, 0 = false, any other value = true.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

namespace talu {

using FlagVector = std::vector<unsigned char>;

// One byte per listed position: 1 where flags[position] is set, else 0.
FlagVector SelectFlags(const FlagVector& flags, const std::vector<std::uint64_t>& positions);
// ORs other into flags position by position; other must be at least as long. Returns flags.
FlagVector& OrFlags(FlagVector& flags, const FlagVector& other);

bool AllFlags(const FlagVector& flags);
bool AnyFlag(const FlagVector& flags);
bool AnyFlagInRows(const std::vector<FlagVector>& rows);
bool AllFlagsAtPosition(const std::vector<FlagVector>& rows, int position);
bool AnyFlagAtPosition(const std::vector<FlagVector>& rows, int position);

// "Vector (n)", a line end, then each flag as "true" or "false" right-aligned in 15 columns, and a
// line end.
std::ostream& WriteFlags(std::ostream& stream, const FlagVector& flags);

}  // namespace talu
