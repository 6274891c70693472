/*
 * Reads the section of numbered property rows into Properties, one set per row, each holding a
 * list of positive values. ReadProperties takes the row number and creates the set, then
 * ReadPropertyValues fills it up to the row's end. The evaluator may hold pointers to the stored
 * values, so the code keeps those pointers in step when a list grows and removes them when a row
 * fails.
 */
#include "base/DataStream.h"
#include "base/Error.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

// Appends a value place. When the list has to grow, the values it holds move: the evaluator's
// registrations follow them to their new addresses.
template <class T>
T* AppendValue(std::vector<T>& values, ExpressionEvaluator<T>& evaluator) {
  // The old address and count are taken before the growth, so the new place is outside the range
  // tested below. A target at old + 2 becomes data() + 2, while targets belonging to other lists
  // stay as they are.
  const T* old = values.data();
  const std::size_t count = values.size();
  values.push_back(0);
  if (values.data() != old)
    for (T*& target : evaluator.Targets)
      if (count > 0 && target >= old && target < old + count) target = values.data() + (target - old);
  return &values.back();
}

}  // namespace

template <class T>
bool Fem<T>::ReadProperties(std::istream& stream, std::string& word) {
  // Declining leaves both the word and the stream untouched, so the next section reader can try
  // the same word.
  if (!MatchKeyword(word, "PROPIEDADES")) return false;
  std::string text;
  while (PeekToken(stream, true) & (TokenNumber | TokenExpression)) {
    int number = 0;
    if (!ReadRecordNumber(stream, text, &number)) {
      DescribeInvalidValue(text, "no válida");
      throw Raise(ErrorCodeData, "Error en datos: Propiedad", text);
    }
    if (FindByNumber(Properties, number) != nullptr)
      throw Raise(ErrorCodeData, "Error en datos: Propiedad repetida [", number, "]");
    // The set joins the list before its values are read. It lives on the heap, so the reference
    // stays valid if Properties grows.
    Properties.push_back(std::make_unique<PropertySet<T>>());
    PropertySet<T>& set = *Properties.back();
    set.Number = number;
    try {
      ReadPropertyValues(stream, word, set);
    } catch (...) {
      // The row's set goes, and with it every registration of its values.
      Evaluator.UnregisterRange(set.Values.data(), set.Values.data() + set.Values.size());
      Properties.pop_back();
      throw;
    }
  }
  return true;
}

// Reads values until the row ends. A row holding only its number returns at once and leaves a set
// without values.
template <class T>
void Fem<T>::ReadPropertyValues(std::istream& stream, std::string& word, PropertySet<T>& set) {
  const int number = set.Number;
  std::string text;
  for (;;) {
    SkipSpaces(stream);
    if (IsRowEnd(stream.peek())) return;
    if (!(PeekToken(stream, true) & (TokenNumber | TokenExpression))) {
      ReadWord(stream, word, false);
      throw Raise(ErrorCodeData, "Error en datos: Propiedad [", number, "] con valor no válido [", word, "]");
    }
    // The place is appended first because ReadValue writes straight into the list. This pointer is
    // good only until the next append, which may move the values.
    T* value = AppendValue(set.Values, Evaluator);
    const int kind = ReadValue(stream, value, text, true, true, false);
    // One variable value marks the whole set, which also keeps the evaluator. PrepareGmshMeshing
    // then no longer gives a two-point frame line with this set a single division.
    if (kind & ValueKindVariable) {
      set.DependsOnX1 = true;
      set.Evaluator = &Evaluator;
    } else if (!(kind & (ValueKindNumber | ValueKindParametric))) {
      DescribeInvalidValue(text, "no válido");
      throw Raise(ErrorCodeData, "Error en datos: Propiedad [", number, "] con valor", text);
    }
    // Written as a negation so that NaN is refused as well as zero and negatives. The size is the
    // one-based position of the value just read, so a bad third value is reported as 3.
    if (!(*value > 0))
      throw Raise(ErrorCodeData, "Error en datos: Propiedad [", number, "] con valor no positivo [", *value,
                  "] (su valor ", set.Values.size(), ")");
  }
}

template bool Fem<double>::ReadProperties(std::istream&, std::string&);
template void Fem<double>::ReadPropertyValues(std::istream&, std::string&, PropertySet<double>&);

}  // namespace talu
