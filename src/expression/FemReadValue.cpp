#include <cmath>

#include "base/DataStream.h"
#include "base/Error.h"
#include "expression/ValueCountLimit.h"
#include "model/Fem.h"

namespace talu {

namespace {

constexpr double kZero = 2.220446049250313e-16;
constexpr double kListTolerance = 1e-12;

// Appends the values of one list item: start, end and step (as many as were given).
template <class T>
void ExpandItem(const T (&slots)[3], int count, bool lastItem, const std::string& stepText, std::vector<T>& values) {
  const T start = slots[0];
  // A lone value stands for itself, however large: no step has to move it.
  if (count == 1) {
    values.push_back(lastItem && std::fabs(start) <= kListTolerance ? T(0) : start);
    return;
  }
  const T end = slots[1];
  const T step = count == 3 ? slots[2] : T(1);
  if (std::fabs((end - start) / step) >= ValueCountLimit)
    RaiseTooManyValues("Vector", static_cast<double>(start), static_cast<double>(end));
  auto within = [&](T value) {
    if (!lastItem) return (value <= end && step > 0) || (value >= end && step < 0);
    const bool near = std::fabs(value - end) <= kListTolerance;
    return (step > 0 && (value < end || near)) || (step < 0 && (value > end || near));
  };
  for (T value = start; within(value); value += step) {
    values.push_back(lastItem && std::fabs(value) <= kListTolerance ? T(0) : value);
    // A step too small to move the running value would never reach the end.
    if (value + step == value)
      throw Error<std::string>(ErrorCodeData, "Error en datos: Vector (:", stepText.empty() ? std::string("1") : stepText,
                               "] con incremento nulo");
  }
}

}  // namespace

template <class T>
int Fem<T>::ReadValue(std::istream& stream, T* value, std::string& text, bool runStatements, bool expressionsAllowed,
                      bool commaEnds) {
  if (!expressionsAllowed) {
    stream >> *value;
    return ValueKindNumber;
  }
  if (!(PeekToken(stream, runStatements) & (TokenNumber | TokenExpression | TokenIdentifier))) {
    ReadWord(stream, text, false);
    return ValueKindInvalid;
  }
  ReadWord(stream, text, false);
  // What follows a range separator, an assignment, a comparison or a condition operator is
  // read next.
  const std::size_t cut = text.find_first_of(commaEnds ? "=:!<>|&," : "=:!<>|&");
  if (cut != std::string::npos) {
    stream.clear();
    stream.seekg(-static_cast<std::streamoff>(text.size() - cut), std::ios::cur);
    text.resize(cut);
  }
  std::int32_t kind = ValueKindInvalid;
  if (Evaluator.Evaluate(text, value, &kind, ResultVariableNone<T>, this)) return ValueKindInvalid;
  // Beyond the range of numbers a value is a typing slip, refused here where every value of the
  // text is read: nothing infinite or undefined reaches the model.
  if (!std::isfinite(*value)) {
    Evaluator.Unregister(value);
    return ValueKindInvalid;
  }
  return kind;
}

template <class T>
int Fem<T>::ReadValueOnce(std::istream& stream, T* value, std::string& text, bool runStatements, bool commaEnds) {
  typename ExpressionEvaluator<T>::TrialScope once(Evaluator);
  return ReadValue(stream, value, text, runStatements, true, commaEnds);
}

template <class T>
bool Fem<T>::ReadValueList(std::istream& stream, std::vector<T>& values, std::string& text) {
  T slots[3] = {0, 0, 0};
  std::string stepText;
  if (!(ReadValueOnce(stream, &slots[0], text, true, true) & (ValueKindNumber | ValueKindParametric))) return true;
  int count = 1;
  std::streampos after = ReadingPosition(stream);
  for (int next = PeekToken(stream, false); next & (TokenComma | TokenColon); next = PeekToken(stream, false)) {
    const char separator = static_cast<char>(stream.get());
    SkipSpaces(stream);
    if (IsRowEnd(stream.peek())) {
      text += separator;
      return true;
    }
    if (separator == ':' && count == 3) {
      text += ':';
      return true;
    }
    if (separator == ',') {
      ExpandItem(slots, count, false, stepText, values);
      count = 0;
    }
    const int slot = count;
    if (!(ReadValueOnce(stream, &slots[slot], text, true, true) & (ValueKindNumber | ValueKindParametric))) return true;
    count = slot + 1;
    if (slot == 2) {
      stepText = text;
      if (std::fabs(slots[2]) <= kZero)
        throw Error<std::string>(ErrorCodeData, "Error en datos: Vector (:", text, "] con incremento nulo");
    }
    after = ReadingPosition(stream);
  }
  // What the last look-ahead skipped (blanks, comments, line ends) is the caller's to read.
  stream.clear();
  stream.seekg(after);
  ExpandItem(slots, count, true, stepText, values);
  return false;
}

template int Fem<double>::ReadValue(std::istream&, double*, std::string&, bool, bool, bool);
template int Fem<double>::ReadValueOnce(std::istream&, double*, std::string&, bool, bool);
template bool Fem<double>::ReadValueList(std::istream&, std::vector<double>&, std::string&);

}  // namespace talu
