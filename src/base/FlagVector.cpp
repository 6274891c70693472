/*
 * Reduces, combines and prints switches stored one byte each; tests go through IsSet, so a value
 * such as 2 counts as true. The row functions repeat such a test over several vectors, either on
 * whole rows or on one position in each. Positions are checked, so one past the end raises
 * std::out_of_range.
 */
#include "base/FlagVector.h"

#include <algorithm>
#include <cstddef>
#include <iomanip>
#include <string>

namespace talu {

namespace {

bool IsSet(unsigned char flag) { return flag != 0; }

// A negative position becomes a huge index, so that checked access refuses it too.
bool IsSetAt(const FlagVector& row, int position) { return IsSet(row.at(static_cast<std::size_t>(position))); }

}  // namespace

FlagVector SelectFlags(const FlagVector& flags, const std::vector<std::uint64_t>& positions) {
  FlagVector selected;
  selected.reserve(positions.size());
  for (std::uint64_t position : positions)
    selected.push_back(IsSet(flags.at(static_cast<std::size_t>(position))) ? 1 : 0);
  return selected;
}

// Bits are ORed, not truth values: 2 and 1 leave 3. A shorter other raises std::out_of_range after
// its own positions have been merged.
FlagVector& OrFlags(FlagVector& flags, const FlagVector& other) {
  for (std::size_t i = 0; i < flags.size(); ++i)
    flags[i] = static_cast<unsigned char>(flags[i] | other.at(i));
  return flags;
}

// An empty vector gives true here and false in AnyFlag.
bool AllFlags(const FlagVector& flags) { return std::all_of(flags.begin(), flags.end(), IsSet); }

bool AnyFlag(const FlagVector& flags) { return std::any_of(flags.begin(), flags.end(), IsSet); }

bool AnyFlagInRows(const std::vector<FlagVector>& rows) { return std::any_of(rows.begin(), rows.end(), AnyFlag); }

// With no rows the answer is true. Rows after the first clear flag need not be looked at, so a
// short one there may go unnoticed.
bool AllFlagsAtPosition(const std::vector<FlagVector>& rows, int position) {
  return std::all_of(rows.begin(), rows.end(), [position](const FlagVector& row) { return IsSetAt(row, position); });
}

bool AnyFlagAtPosition(const std::vector<FlagVector>& rows, int position) {
  return std::any_of(rows.begin(), rows.end(), [position](const FlagVector& row) { return IsSetAt(row, position); });
}

std::ostream& WriteFlags(std::ostream& stream, const FlagVector& flags) {
  const std::ios_base::fmtflags oldFlags = stream.flags();
  const char oldFill = stream.fill(' ');
  stream << "Vector (" << std::to_string(flags.size()) << ")" << std::endl;
  stream << std::right;
  // A width holds for one output only, so it is set again for each flag.
  for (unsigned char flag : flags) stream << std::setw(15) << (IsSet(flag) ? "true" : "false");
  stream << std::endl;
  stream.fill(oldFill);
  stream.flags(oldFlags);
  return stream;
}

}  // namespace talu
