// Numbers as the texts shown to the user or written to files, the column layout of result
// lines, and the passage of editor text into model text. Every text is Windows-1252; the
// non-breaking space (0xA0) marks the start of each column of a result line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talu {

// Any value but the fixed and scientific ones gives the general form.
using NumberNotation = int;
constexpr NumberNotation NotationGeneral = 0;
constexpr NumberNotation NotationFixed = 1;
constexpr NumberNotation NotationScientific = 2;

// A unit above UnitSeconds formats nothing: the result is empty.
using UnitKind = unsigned int;
constexpr UnitKind UnitNone = 0;
constexpr UnitKind UnitBytes = 1;
constexpr UnitKind UnitFlops = 2;
constexpr UnitKind UnitSeconds = 3;

// The width pads the number alone (right-aligned, blanks); the unit follows unpadded. A
// negative precision keeps the default of 6. Byte and flop counts take a decimal prefix and
// seconds the largest time unit they reach; short units exist only for bytes ("kB").
std::string FormatNumber(double value, int width = 0, int precision = -1,
                         NumberNotation notation = NotationGeneral, UnitKind unit = UnitNone,
                         bool shortUnits = false);
std::string FormatNumber(int value, int width = 0, int precision = -1,
                         NumberNotation notation = NotationGeneral, UnitKind unit = UnitNone,
                         bool shortUnits = false);
std::string FormatNumber(std::uint64_t value, int width = 0, int precision = -1,
                         NumberNotation notation = NotationGeneral, UnitKind unit = UnitNone,
                         bool shortUnits = false);

// The text right-aligned in width, padded on the left with fill; a longer text is kept whole.
std::string FormatField(std::string_view text, int width, char fill);

// Each text preceded by the separator and padded with blanks to its width (firstWidth for the
// first text, otherWidth for the rest): on the left when rightAlign, on the right otherwise.
std::string FormatLine(char separator, bool rightAlign, int firstWidth, int otherWidth,
                       const std::vector<std::string>& texts);

// Editor text as model text with a NUL character appended: one byte per character plus the NUL.
// A character that Windows-1252 lacks becomes '?'.
std::string NarrowText(std::u16string_view wide);

// Without forTabs, every non-breaking space becomes a blank. With forTabs, the text (the output
// of NarrowText) becomes spreadsheet lines: blanks in runs or next to a column separator are
// dropped, the last character becomes a line feed, decimalComma turns points into commas and the
// separators become tabs.
void NormalizeSpaces(std::string& text, bool decimalComma, bool forTabs);

}  // namespace talu
