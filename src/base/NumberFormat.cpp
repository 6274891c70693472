#include "base/NumberFormat.h"

#include <array>
#include <limits>
#include <locale>
#include <sstream>

#include "base/TextEncoding.h"

namespace talu {

namespace {

constexpr char kNonBreakingSpace = '\xA0';

// Decimal prefixes of byte and flop counts, largest first. Each integer overload starts at the
// largest prefix its type can reach.
struct QuantityScale {
  double threshold;
  double factor;
  char prefix;
};
constexpr std::array<QuantityScale, 8> kQuantityScales = {{{1e24, 1e-24, 'Y'},
                                                           {1e21, 1e-21, 'Z'},
                                                           {1e18, 1e-18, 'E'},
                                                           {1e15, 1e-15, 'P'},
                                                           {1e12, 1e-12, 'T'},
                                                           {1e9, 1e-9, 'G'},
                                                           {1e6, 1e-6, 'M'},
                                                           {1000, 0.001, 'k'}}};
constexpr std::size_t kFromExa = 2;
constexpr std::size_t kFromGiga = 5;

// Time units of a minute and more, largest first: a year is 365 days, a month 30.
struct TimeScale {
  double divisor;
  const char* unit;
};
constexpr std::array<TimeScale, 7> kTimeScales = {{{3.1536e10, " mil"},
                                                   {3.1536e9, " sig"},
                                                   {31536000, " año"},
                                                   {2592000, " mes"},
                                                   {86400, " día"},
                                                   {3600, " h"},
                                                   {60, " min"}}};
constexpr std::size_t kFromYear = 2;

// From a thousand of the largest unit up, one significant digit is shown.
constexpr double kQuantityOneDigit = 1e27;
constexpr double kTimeOneDigit = 3.1536e13;

// The number formats independently of the process locale (Qt sets it from the environment).
std::ostringstream NumberStream(int width, int precision, NumberNotation notation) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.width(width);
  if (precision >= 0) out.precision(precision);
  if (notation == NotationFixed) out << std::fixed;
  if (notation == NotationScientific) out << std::scientific;
  return out;
}

// prefix 0 is the bare unit; flops have no short form.
std::string QuantityUnit(UnitKind unit, char prefix, bool shortUnits) {
  std::string text;
  if (unit == UnitBytes && shortUnits) {
    if (prefix != 0) text += prefix;
    return text + "B";
  }
  text = " ";
  if (prefix != 0) text += prefix;
  return text + (unit == UnitBytes ? "bytes" : "flops");
}

// Writes value scaled by the first prefix it reaches from kQuantityScales[first]; false when
// the value lies below 1000 and nothing was written.
bool WriteScaledQuantity(std::ostream& out, double value, UnitKind unit, bool shortUnits,
                         std::size_t first) {
  for (std::size_t i = first; i < kQuantityScales.size(); ++i) {
    if (value >= kQuantityScales[i].threshold) {
      out << value * kQuantityScales[i].factor << QuantityUnit(unit, kQuantityScales[i].prefix, shortUnits);
      return true;
    }
  }
  return false;
}

// Writes value in the first time unit it reaches from kTimeScales[first]; false when it lies
// below a minute and nothing was written.
bool WriteScaledTime(std::ostream& out, double value, std::size_t first) {
  for (std::size_t i = first; i < kTimeScales.size(); ++i) {
    if (value >= kTimeScales[i].divisor) {
      out << value / kTimeScales[i].divisor << kTimeScales[i].unit;
      return true;
    }
  }
  return false;
}

// Zero, negative values and NaN fall through to nanoseconds.
void WriteTimeBelowMinute(std::ostream& out, double value) {
  if (value >= 1)
    out << value << " s";
  else if (value >= 0.001)
    out << value * 1000 << " ms";
  else if (value >= 1e-6)
    out << value * 1e6 << " µs";
  else
    out << value * 1e9 << " ns";
}

// Truncation toward zero as the x86 conversion does it: a value outside the int range, or NaN,
// gives the lowest int instead of undefined behaviour.
int TruncateToInt(double value) {
  if (value > -2147483649.0 && value < 2147483648.0) return static_cast<int>(value);
  return std::numeric_limits<int>::min();
}

}  // namespace

std::string FormatNumber(double value, int width, int precision, NumberNotation notation, UnitKind unit,
                         bool shortUnits) {
  if (unit > UnitSeconds) return {};
  std::ostringstream out = NumberStream(width, precision, notation);
  if (unit == UnitNone) {
    out << value;
  } else if (unit == UnitBytes || unit == UnitFlops) {
    if (value >= kQuantityOneDigit) out.precision(1);
    if (!WriteScaledQuantity(out, value, unit, shortUnits, 0))
      out << TruncateToInt(value) << QuantityUnit(unit, 0, shortUnits);
  } else {
    if (value >= kTimeOneDigit) out.precision(1);
    if (!WriteScaledTime(out, value, 0)) WriteTimeBelowMinute(out, value);
  }
  return out.str();
}

std::string FormatNumber(int value, int width, int precision, NumberNotation notation, UnitKind unit,
                         bool shortUnits) {
  if (unit > UnitSeconds) return {};
  std::ostringstream out = NumberStream(width, precision, notation);
  if (unit == UnitNone) {
    out << value;
  } else if (unit == UnitBytes || unit == UnitFlops) {
    if (!WriteScaledQuantity(out, value, unit, shortUnits, kFromGiga))
      out << value << QuantityUnit(unit, 0, shortUnits);
  } else if (!WriteScaledTime(out, value, kFromYear)) {
    if (value > 0)
      out << value << " s";
    else
      out << value * 1e9 << " ns";
  }
  return out.str();
}

std::string FormatNumber(std::uint64_t value, int width, int precision, NumberNotation notation, UnitKind unit,
                         bool shortUnits) {
  if (unit > UnitSeconds) return {};
  std::ostringstream out = NumberStream(width, precision, notation);
  // Every threshold below 2^53 is exact as a double, so comparing as doubles loses nothing.
  const auto asDouble = static_cast<double>(value);
  if (unit == UnitNone) {
    out << value;
  } else if (unit == UnitBytes || unit == UnitFlops) {
    if (!WriteScaledQuantity(out, asDouble, unit, shortUnits, kFromExa))
      out << value << QuantityUnit(unit, 0, shortUnits);
  } else {
    if (asDouble >= kTimeOneDigit) out.precision(1);
    if (!WriteScaledTime(out, asDouble, 0)) {
      if (value > 0)
        out << value << " s";
      else
        out << 0.0 << " ns";
    }
  }
  return out.str();
}

std::string FormatField(std::string_view text, int width, char fill) {
  std::string field;
  if (width > 0 && text.size() < static_cast<std::size_t>(width))
    field.assign(static_cast<std::size_t>(width) - text.size(), fill);
  field += text;
  return field;
}

std::string FormatLine(char separator, bool rightAlign, int firstWidth, int otherWidth,
                       const std::vector<std::string>& texts) {
  std::string line;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string piece = separator + texts[i];
    const int width = i == 0 ? firstWidth : otherWidth;
    const std::size_t padding =
        width > 0 && piece.size() < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - piece.size() : 0;
    if (rightAlign) line.append(padding, ' ');
    line += piece;
    if (!rightAlign) line.append(padding, ' ');
  }
  return line;
}

std::string NarrowText(std::u16string_view wide) {
  std::string narrow = Utf16ToCp1252(wide);
  narrow.push_back('\0');
  return narrow;
}

void NormalizeSpaces(std::string& text, bool decimalComma, bool forTabs) {
  if (forTabs) {
    // The last character (the NUL of NarrowText) is not copied: the line feed takes its place.
    std::size_t kept = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      const char c = text[i];
      const bool redundantBlank = c == ' ' && (text[i + 1] == ' ' || text[i + 1] == kNonBreakingSpace ||
                                               (kept > 0 && text[kept - 1] == kNonBreakingSpace));
      if (!redundantBlank) text[kept++] = c;
    }
    text.resize(kept);
    text += '\n';
    if (decimalComma) {
      for (char& c : text)
        if (c == '.') c = ',';
    }
  }
  for (char& c : text)
    if (c == kNonBreakingSpace) c = forTabs ? '\t' : ' ';
}

}  // namespace talu
