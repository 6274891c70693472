#include "base/DataStream.h"
#include "base/Error.h"
#include "base/SpanishLetters.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

}  // namespace

template <class T>
bool Fem<T>::ReadTitle(std::istream& stream, std::string& word) {
  if (!MatchKeyword(word, "TÍTULO")) return false;
  SkipSpaces(stream);
  if (IsRowEnd(stream.peek()))
    throw Raise(ErrorCodeData, "Error en datos: El título se debe escribir en la misma línea que TÍTULO");
  // The whole rest of the line is the title, comment characters included; what does not fit
  // is dropped with the line.
  Title.clear();
  for (int c = stream.peek(); c != std::char_traits<char>::eof() && c != '\0'; c = stream.peek()) {
    stream.get();
    if (c == '\n') break;
    if (Title.size() < TitleLimit) Title += static_cast<char>(c);
  }
  return true;
}

template <class T>
bool Fem<T>::ReadParameters(std::istream& stream, std::string& word) {
  if (!MatchKeyword(word, "PARÁMETROS")) return false;
  auto& evaluator = Evaluator;
  if (!(PeekToken(stream, true) & (TokenExpression | TokenIdentifier))) return true;
  std::string text;
  do {
    std::string& name = word;
    ReadWord(stream, name, false);
    for (char c : name)
      if (!IsIdentifierChar(c) && !IsDigit(c))
        throw Raise(ErrorCodeData, "Error en datos: Parámetro incorrecto [", name, "]");
    SkipSpaces(stream);
    if (IsRowEnd(stream.peek())) throw Raise(ErrorCodeData, "Error en datos: Parámetro sin definir [", name, "]");
    // The value is read into its slot before the name exists, so that the definition cannot
    // use the name it defines.
    evaluator.Values.push_back(0);
    T* slot = &evaluator.Values.back();
    int kind = ValueKindInvalid;
    try {
      kind = ReadValue(stream, slot, text, true, true, false);
    } catch (...) {
      evaluator.Unregister(slot);
      evaluator.Values.pop_back();
      throw;
    }
    evaluator.Kinds.push_back(kind);
    evaluator.Names.push_back(name);
    auto refuse = [&] {
      evaluator.RemoveLastName();
      DescribeInvalidValue(text, "incorrectamente");
      throw Raise(ErrorCodeData, "Error en datos: Parámetro [", name, "] definido", text);
    };
    if (!(kind & (ValueKindNumber | ValueKindParametric | ValueKindVariable))) refuse();
    SkipSpaces(stream);
    // A parameter holds one value, never a range.
    if (!IsRowEnd(stream.peek()) && PeekToken(stream, true) == TokenColon) refuse();
    SkipSpaces(stream);
    if (!IsRowEnd(stream.peek()) && !(PeekToken(stream, true) & (TokenExpression | TokenIdentifier))) {
      std::string next;
      ReadWord(stream, next, false);
      evaluator.RemoveLastName();
      throw Raise(ErrorCodeData, "Error en datos: Parámetro [", name, "] definido con más de un número o expresión [",
                  text, " y ", next, "]");
    }
    const std::size_t index = evaluator.Names.size() - 1;
    const std::int32_t earlier = evaluator.FindName(name, true, index);
    if (earlier >= 0) {
      evaluator.RemoveLastName();
      if (earlier < evaluator.FirstConstant)
        throw Raise(ErrorCodeData, "Error en datos: Parámetro reservado [", name, "]");
      throw Raise(ErrorCodeData, "Error en datos: Parámetro repetido [", name, "]");
    }
  } while (PeekToken(stream, true) & (TokenExpression | TokenIdentifier));
  return true;
}

template bool Fem<double>::ReadTitle(std::istream&, std::string&);
template bool Fem<double>::ReadParameters(std::istream&, std::string&);

}  // namespace talu
