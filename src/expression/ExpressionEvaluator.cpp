/*
 * Computes arithmetic expressions by recursive descent: sums call products, products call powers,
 * powers call primaries, and a parenthesis or call argument goes back to sums. Evaluate appends
 * the text to Texts; the parse levels share Current and Cursor and raise UsesName and
 * UsesVariable, from which the kind of the value follows. Outside trial mode, a text that depends
 * on a name stays in Texts, with its destination at the same index of Targets. ReevaluateAll runs
 * these texts again in the order they came, so a value has to be registered before the texts that
 * read it.
 */
#include "expression/ExpressionEvaluator.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include "base/Error.h"
#include "base/SpanishLetters.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

// The positions of BuiltinFunctions, whose names take the indices 1 to 18.
enum FunctionIndex {
  // ApplyFunction switches on the position found in BuiltinFunctions, so the order here must match
  // that table entry by entry. Name indices are one higher because x1 takes index 0: FunctionAbs
  // is 0 and "abs" is name 1.
  FunctionAbs,
  FunctionAcos,
  FunctionAlea,
  FunctionAsen,
  FunctionAtan,
  FunctionAtan2,
  FunctionCos,
  FunctionEnt,
  FunctionExp,
  FunctionLn,
  FunctionMax,
  FunctionMin,
  FunctionRaiz,
  FunctionRedon,
  FunctionResto,
  FunctionSen,
  FunctionSgn,
  FunctionTan,
};

// The results that take a point and a load state; each is followed in the name table by its
// "Máx" and "Mín" forms, which take a load state only.
constexpr std::array<const char*, 28> kBaseResultNames = {
    "defNorX", "defNorY", "defNorZ", "defTanXY", "defTanXZ", "defTanYZ", "desX",     "desY",    "desZ", "fluX",
    "fluY",    "fluZ",    "graX",    "graY",     "graZ",     "módDes",   "módFlu",   "módGra",  "pot",  "tenNorX",
    "tenNorY", "tenNorZ", "tenPri1", "tenPri2",  "tenTanXY", "tenTanXZ", "tenTanYZ", "tenVMis",
};

// The 87 result names in the order of their indices 19 to 105.
constexpr std::array<const char*, 87> kResultNames = {
    "defNorX",     "defNorXMáx",  "defNorXMín",  "defNorY",     "defNorYMáx",  "defNorYMín",  "defNorZ",
    "defNorZMáx",  "defNorZMín",  "defTanXY",    "defTanXYMáx", "defTanXYMín", "defTanXZ",    "defTanXZMáx",
    "defTanXZMín", "defTanYZ",    "defTanYZMáx", "defTanYZMín", "desX",        "desXMáx",     "desXMín",
    "desY",        "desYMáx",     "desYMín",     "desZ",        "desZMáx",     "desZMín",     "fluX",
    "fluXMáx",     "fluXMín",     "fluY",        "fluYMáx",     "fluYMín",     "fluZ",        "fluZMáx",
    "fluZMín",     "graX",        "graXMáx",     "graXMín",     "graY",        "graYMáx",     "graYMín",
    "graZ",        "graZMáx",     "graZMín",     "masa",        "módDes",      "módDesMáx",   "módDesMín",
    "módFlu",      "módFluMáx",   "módFluMín",   "módGra",      "módGraMáx",   "módGraMín",   "pot",
    "potMáx",      "potMed",      "potMín",      "tenNorX",     "tenNorXMáx",  "tenNorXMín",  "tenNorY",
    "tenNorYMáx",  "tenNorYMín",  "tenNorZ",     "tenNorZMáx",  "tenNorZMín",  "tenPri1",     "tenPri1Máx",
    "tenPri1Mín",  "tenPri2",     "tenPri2Máx",  "tenPri2Mín",  "tenTanXY",    "tenTanXYMáx", "tenTanXYMín",
    "tenTanXZ",    "tenTanXZMáx", "tenTanXZMín", "tenTanYZ",    "tenTanYZMáx", "tenTanYZMín", "tenVMis",
    "tenVMisMáx",  "tenVMisMín",  "volumen",
};

bool MatchesAny(const std::string& written, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (FindNameIndex(written, name)) return true;
  return false;
}

// Decides how many arguments ParseCall demands: "desX(3,1)" takes a point and a load state,
// "desXMáx(1)" a load state alone. A name found in neither table counts as taking one.
bool TakesTwoArguments(const std::string& written) {
  for (const BuiltinFunction& function : BuiltinFunctions)
    if (function.Arguments == 2 && FindNameIndex(written, function.Name)) return true;
  for (const char* base : kBaseResultNames)
    if (FindNameIndex(written, base)) return true;
  return false;
}

// The program's one pseudo-random sequence: a 32-bit linear congruential generator that yields
// bits 16 to 30 of each new state. It is never reset, so unseeded draws go on between readings.
std::uint32_t randomState = 1;

std::uint32_t AdvanceRandom() {
  randomState = randomState * 22695477u + 1u;
  return randomState;
}

// The state is advanced once after the seed is stored, so the first number drawn comes from the
// second state after the seed. Equal seeds give equal sequences.
void SeedRandom(std::uint32_t seed) {
  randomState = seed;
  AdvanceRandom();
}

int DrawRandom() { return static_cast<int>((AdvanceRandom() >> 16) & 0x7FFFu); }

// Truncation toward zero that stays defined for values outside the 32-bit range and for NaN.
template <class T>
std::int32_t TruncateToInt32(T value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it. Values
  // beyond the range are clamped: 3e9 gives 2147483647, while -1.9 gives -1.
  if (std::isnan(value)) return 0;
  if (value >= T(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  if (value <= T(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// The C library's conversion with '.' as the decimal point whatever the process locale is.
bool ConvertNumber(const std::string& digits, double* value) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  char* end = nullptr;
  *value = strtod_l(digits.c_str(), &end, cLocale);
  return end == digits.c_str() + digits.size();
}

}  // namespace

// Returning false makes ParseCall fail, so a result name in the data text is treated as not
// fitting the grammar. With a null callback the call would be accepted.
template <class T>
bool ResultVariableNone(const std::string&, std::int32_t, std::int32_t, void*, T*) {
  return false;
}

template <class T>
ExpressionEvaluator<T>::ExpressionEvaluator() {
  // The order of these appends fixes the indices: x1 is 0, the functions are 1 to 18, the results
  // 19 to 105 and pi 106. IsCallable, ParseName and ResetParameters depend on it.
  AppendName("x1", T(0), ValueKindNumber);
  FirstCallable = static_cast<std::int32_t>(Names.size());
  for (const BuiltinFunction& function : BuiltinFunctions) AppendName(function.Name, T(0), ValueKindNumber);
  for (const char* result : kResultNames) AppendName(result, T(0), ValueKindNumber);
  FirstConstant = static_cast<std::int32_t>(Names.size());
  AppendName("pi", T(3.141592653589793), ValueKindNumber);
  Current = 0;
  Cursor = 0;
}

template <class T>
void ExpressionEvaluator<T>::ResetParameters() {
  Current = 0;
  Cursor = 0;
  // Keeps everything up to and including pi. Texts and Targets are emptied together because they
  // are parallel and a target may lie in a value slot dropped here.
  const std::size_t builtIn = static_cast<std::size_t>(FirstConstant) + 1;
  Names.resize(builtIn);
  Values.resize(builtIn);
  Kinds.resize(builtIn);
  Texts.clear();
  Targets.clear();
}

template <class T>
std::int32_t ExpressionEvaluator<T>::AppendName(const std::string& name, T value, std::int32_t kind) {
  Names.push_back(name);
  Values.push_back(value);
  Kinds.push_back(kind);
  return static_cast<std::int32_t>(Names.size()) - 1;
}

template <class T>
void ExpressionEvaluator<T>::RemoveLastName() {
  // Must come before the pops: it needs the slot's address, and a registration left behind would
  // let ReevaluateAll write into a destroyed element. The tables must not be empty.
  Unregister(&Values.back());
  Names.pop_back();
  Values.pop_back();
  Kinds.pop_back();
}

template <class T>
void ExpressionEvaluator<T>::Unregister(const T* target) {
  RemoveRetainedIf(target, target + 1);
}

template <class T>
void ExpressionEvaluator<T>::UnregisterRange(const void* begin, const void* end) {
  RemoveRetainedIf(begin, end);
}

template <class T>
void ExpressionEvaluator<T>::RemoveRetainedIf(const void* begin, const void* end) {
  // std::less orders pointers into unrelated objects consistently, which the plain operator does
  // not guarantee.
  const std::less<const void*> before;
  // Compacts both vectors in place and keeps the order of the survivors, on which ReevaluateAll
  // relies. With targets A, B, C and B in the range, C moves from index 2 to 1.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < Targets.size(); ++i) {
    const void* target = Targets[i];
    if (!before(target, begin) && before(target, end)) continue;
    if (kept != i) {
      Targets[kept] = Targets[i];
      Texts[kept] = std::move(Texts[i]);
    }
    ++kept;
  }
  Targets.resize(kept);
  Texts.resize(kept);
}

template <class T>
std::int32_t ExpressionEvaluator<T>::FindName(const std::string& written, bool withCallables, std::size_t end) const {
  end = std::min(end, Names.size());
  for (std::size_t i = 0; i < end; ++i) {
    const auto index = static_cast<std::int32_t>(i);
    // A callable name is passed over when the text has no '(' after it, so "sen" alone is not
    // taken for the function. Parameters match with or without a parenthesis.
    if (IsCallable(index)) {
      if (withCallables && FindNameIndex(written, Names[i])) return index;
    } else if (written == Names[i]) {
      return index;
    }
  }
  return -1;
}

template <class T>
bool ExpressionEvaluator<T>::Evaluate(const std::string& text, T* out, std::int32_t* kind, Callback callback,
                                      void* data) {
  // The index the text gets from the push_back below. During parsing Texts is one entry longer
  // than Targets; the exits restore the balance by dropping the text or adding its target.
  Current = static_cast<std::int32_t>(Texts.size());
  Cursor = 0;
  UsesName = false;
  UsesVariable = false;
  Texts.push_back(text);
  bool failed;
  try {
    // Texts.back(), not text: the caller's text may itself live in Texts, which has just grown.
    failed = ParseSum(out, callback, data) || Cursor < static_cast<std::int32_t>(Texts.back().size());
  } catch (...) {
    Texts.pop_back();
    throw;
  }
  if (failed) {
    Texts.pop_back();
    return true;
  }
  // Dependence on x1 outranks the use of other names: "2*3" is ValueKindNumber, "2*pi" is
  // ValueKindParametric and "pi*x1" is ValueKindVariable.
  const std::int32_t found = UsesVariable ? ValueKindVariable : UsesName ? ValueKindParametric : ValueKindNumber;
  *kind = found;
  if (found == ValueKindNumber || TrialMode)
    Texts.pop_back();
  else
    Targets.push_back(out);
  return false;
}

template <class T>
void ExpressionEvaluator<T>::ReevaluateAll(Callback callback, void* data) {
  const auto count = static_cast<std::int32_t>(Texts.size());
  if (count == 0) {
    Current = 0;
    return;
  }
  // Zeroed beforehand so that a text reading a destination not yet computed in this pass finds 0
  // rather than the value for the previous x1.
  for (T* target : Targets) *target = T(0);
  // With a = 2*x1 registered before b = a+1, x1 = 3 gives a = 6 and then b = 7. An Error raised by
  // the arithmetic leaves the loop, and destinations not yet reached stay at 0.
  for (Current = 0; Current < count; ++Current) {
    Cursor = 0;
    ParseSum(Targets[Current], callback, data);
  }
}

template <class T>
char ExpressionEvaluator<T>::CharAt(std::int32_t position) const {
  const std::string& text = Texts.at(Current);
  // The end of the text reads as a null character, which matches no operator or bracket, so the
  // parse levels need no length checks.
  if (position < 0 || static_cast<std::size_t>(position) >= text.size()) return '\0';
  return text[position];
}

template <class T>
bool ExpressionEvaluator<T>::ParseSum(T* out, Callback callback, void* data) {
  // *out is the running total, so operators of equal rank group from the left: "10-4-3" goes 10,
  // 6, 3. It is written during parsing, even when the parse fails later.
  if (ParseProduct(out, callback, data)) return true;
  for (;;) {
    const char op = CharAt(Cursor);
    if (op != '+' && op != '-') return false;
    ++Cursor;
    T term = T(0);
    if (ParseProduct(&term, callback, data)) return true;
    *out = op == '+' ? *out + term : *out - term;
  }
}

template <class T>
bool ExpressionEvaluator<T>::ParseProduct(T* out, Callback callback, void* data) {
  if (ParsePower(out, callback, data)) return true;
  for (;;) {
    const char op = CharAt(Cursor);
    if (op != '*' && op != '/') return false;
    ++Cursor;
    T factor = T(0);
    if (ParsePower(&factor, callback, data)) {
      *out = T(0);
      return true;
    }
    if (op == '*') {
      *out = factor * *out;
    } else {
      // Divisors within ZeroTolerance of zero are refused, not just exact zeros.
      if (std::fabs(factor) <= ZeroTolerance)
        throw Error<std::string>(ErrorCodeData, "Error en datos: Expresión con denominador nulo [", Texts.at(Current),
                                 "]");
      *out = *out / factor;
    }
  }
}

template <class T>
bool ExpressionEvaluator<T>::ParsePower(T* out, Callback callback, void* data) {
  if (ParsePrimary(out, callback, data)) return true;
  for (;;) {
    // Powers group from the left as well: "2^3^2" is 8^2 = 64.
    if (CharAt(Cursor) != '^') return false;
    ++Cursor;
    T exponent = T(0);
    if (ParsePrimary(&exponent, callback, data)) {
      *out = T(0);
      return true;
    }
    // A base within the tolerance is sorted out before std::pow: 0^0 is refused as indeterminate,
    // 0^-1 as infinite, and 0^2 passes.
    if (std::fabs(*out) <= ZeroTolerance) {
      if (std::fabs(exponent) <= ZeroTolerance)
        throw Error<std::string>(ErrorCodeData, "Error en datos: Expresión indeterminada [", Texts.at(Current), "]");
      if (exponent < T(0))
        throw Error<std::string>(ErrorCodeData, "Error en datos: Expresión infinita [", Texts.at(Current), "]");
    }
    *out = std::pow(*out, exponent);
  }
}

template <class T>
bool ExpressionEvaluator<T>::ParsePrimary(T* out, Callback callback, void* data) {
  const char c = CharAt(Cursor);
  if (c == '(') {
    ++Cursor;
    if (ParseSum(out, callback, data)) return true;
    return CharAt(Cursor++) != ')';
  }
  if (IsDigit(c) || c == '.' || c == '+' || c == '-') return ParseNumber(out);
  if (IsIdentifierChar(c)) return ParseName(out, callback, data);
  return true;
}

template <class T>
bool ExpressionEvaluator<T>::ParseNumber(T* out) {
  std::string digits;
  for (;;) {
    const char c = CharAt(Cursor);
    bool take = IsDigit(c) || c == '.' || c == 'e' || c == 'E';
    // A sign belongs to the number only right after an operator or an exponent mark: "3*-2" reads
    // -2 and "1e-5" stays whole, while in "3-2" the first number ends before the sign.
    if ((c == '+' || c == '-') && Cursor > 0) {
      const char before = CharAt(Cursor - 1);
      take = before == '+' || before == '-' || before == '*' || before == '/' || before == '^' || before == 'e' ||
             before == 'E';
    }
    if (!take) break;
    digits += c;
    ++Cursor;
  }
  // Reached by a sign that is not part of a number, at the start or after '('. It reads as 0 and
  // the sign is left to ParseSum, so "-2^2" becomes 0 - 4 = -4.
  if (digits.empty()) {
    *out = T(0);
    return false;
  }
  if (digits.back() == 'e' || digits.back() == 'E') return true;
  double value = 0;
  const bool whole = ConvertNumber(digits, &value);
  *out = T(value);
  return !whole;
}

template <class T>
bool ExpressionEvaluator<T>::ParseName(T* out, Callback callback, void* data) {
  // Set before the lookup, so functions count too: "raíz(4)" is ValueKindParametric and is
  // retained outside trial mode.
  UsesName = true;
  std::string written;
  for (char c = CharAt(Cursor); IsIdentifierChar(c) || IsDigit(c); c = CharAt(Cursor)) {
    written += c;
    ++Cursor;
  }
  const std::int32_t index = FindName(written, CharAt(Cursor) == '(');
  // A name being defined may be in Names before its value and kind are appended (a FOR index
  // whose start value uses the index itself): it reads as 0 and as not varying.
  const auto size = static_cast<std::size_t>(index);
  const T value = index >= 0 && size < Values.size() ? Values[size] : T(0);
  if (index >= 0 && !IsCallable(index)) {
    *out = value;
    // A parameter defined from x1 carries the dependence in its kind, so a text that uses just
    // that parameter is variable too. x1 itself is recognised by its index, as its own kind is
    // ValueKindNumber.
    if (index < FirstCallable || (size < Kinds.size() && Kinds[size] == ValueKindVariable)) UsesVariable = true;
    return false;
  }
  // Gives the call a value in case no callback is passed. An unknown name, index -1, goes on as
  // well, since the callback gets the name as written and decides.
  if (index >= 0) *out = value;
  return ParseCall(written, out, callback, data);
}

template <class T>
bool ExpressionEvaluator<T>::ParseCall(const std::string& written, T* out, Callback callback, void* data) {
  if (CharAt(Cursor++) != '(') return true;
  const bool takesNone = MatchesAny(written, {"masa", "volumen"});
  T a = T(0);
  T b = T(0);
  if (CharAt(Cursor) == ')') {
    if (!takesNone) return true;
    a = T(-1);
  } else {
    if (takesNone) return true;
    if (ParseSum(&a, callback, data)) return true;
  }
  if (TakesTwoArguments(written)) {
    if (CharAt(Cursor++) != ',') return true;
    if (ParseSum(&b, callback, data)) return true;
  }
  if (CharAt(Cursor++) != ')') return true;
  if (ApplyFunction(written, a, b, out)) return false;
  if (callback == nullptr) return false;
  return !callback(written, TruncateToInt32(a), TruncateToInt32(b), data, out);
}

// True when the written name is one of the functions; *out then holds its value.
template <class T>
bool ExpressionEvaluator<T>::ApplyFunction(const std::string& written, T a, T b, T* out) const {
  std::size_t function = 0;
  while (function < BuiltinFunctions.size() && !FindNameIndex(written, BuiltinFunctions[function].Name)) ++function;
  if (function == BuiltinFunctions.size()) return false;
  const std::string& text = Texts.at(Current);
  const auto refuseArgument = [&]() {
    return Error<std::string>(ErrorCodeData, "Error en datos: Expresión [", text, "] con función [", written,
                              "] con argumento no válido");
  };
  const auto refuseArguments = [&]() {
    return Error<std::string>(ErrorCodeData, "Error en datos: Expresión [", text, "] con función [", written,
                              "] con argumentos no válidos");
  };
  switch (function) {
    case FunctionAbs:
      *out = std::fabs(a);
      break;
    case FunctionAcos:
      if (std::fabs(a) > T(1)) throw refuseArgument();
      *out = std::acos(a);
      break;
    case FunctionAlea: {
      if (a <= T(0) || b < T(0)) throw refuseArguments();
      // The second argument reseeds when its whole part is from 1 to 2147483647; 0 or 0.7
      // continues the running sequence. When ReevaluateAll computes the text again, alea(1,7)
      // therefore repeats its number and alea(1,0) makes a new draw.
      const T seed = std::trunc(b);
      if (seed >= T(1) && seed <= T(2147483647)) SeedRandom(static_cast<std::uint32_t>(seed));
      *out = a * T(DrawRandom()) / T(32767);
      break;
    }
    case FunctionAsen:
      if (std::fabs(a) > T(1)) throw refuseArgument();
      *out = std::asin(a);
      break;
    case FunctionAtan:
      *out = std::atan(a);
      break;
    case FunctionAtan2:
      if (std::fabs(a) <= ZeroTolerance && std::fabs(b) <= ZeroTolerance) throw refuseArguments();
      *out = std::atan2(a, b);
      break;
    case FunctionCos:
      *out = std::cos(a);
      break;
    case FunctionEnt:
      *out = std::trunc(a);
      break;
    case FunctionExp:
      *out = std::exp(a);
      break;
    case FunctionLn:
      if (a <= T(0)) throw refuseArgument();
      *out = std::log(a);
      break;
    case FunctionMax:
      *out = b > a ? b : a;
      break;
    case FunctionMin:
      *out = a > b ? b : a;
      break;
    case FunctionRaiz:
      if (a < T(0)) throw refuseArgument();
      *out = std::sqrt(a);
      break;
    case FunctionRedon:
      *out = std::trunc(a + T(0.5));
      break;
    case FunctionResto:
      // A divisor such as 0.5 passes the tolerance but truncates to 0, hence the second test.
      // resto(7.9,3.2) is fmod(7,3) = 1, and the sign follows the first argument: resto(-7,3) is
      // -1.
      if (std::fabs(b) <= ZeroTolerance || std::trunc(b) == T(0)) throw refuseArguments();
      *out = std::fmod(std::trunc(a), std::trunc(b));
      break;
    case FunctionSen:
      *out = std::sin(a);
      break;
    case FunctionSgn:
      *out = a > ZeroTolerance ? T(1) : a < -ZeroTolerance ? T(-1) : T(0);
      break;
    case FunctionTan:
      *out = std::tan(a);
      break;
  }
  return true;
}

// The template bodies are in this .cpp, so the double versions have to be instantiated here for
// other sources to link.
template bool ResultVariableNone<double>(const std::string&, std::int32_t, std::int32_t, void*, double*);
template class ExpressionEvaluator<double>;

}  // namespace talu
