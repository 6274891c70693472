#include "base/SpanishLetters.h"
#include "expression/TokenClassification.h"
#include "model/Fem.h"

namespace talu {

template <class T>
int Fem<T>::PeekToken(std::istream& stream, bool runStatements) {
  ReportReadProgress();
  if (runStatements)
    while (ProcessControlStatement(stream, true)) {
    }
  if (SkipBlanksAndComments(stream)) return TokenEnd;
  const char c = static_cast<char>(stream.peek());
  switch (c) {
    case '(':
    case '+':
    case '-':
      return TokenExpression;
    case ',':
      return TokenComma;
    case ':':
      return TokenColon;
    default:
      break;
  }
  if (IsIdentifierChar(c)) {
    if (IsExpressionNameNext(stream)) return TokenExpression;
    int keywordClass = 0;
    if (PeekKeywordKind(stream, &keywordClass)) return keywordClass;
    return IsIdentifierNext(stream) ? TokenIdentifier : TokenInvalid;
  }
  return IsDigit(c) || c == '.' ? TokenNumber : TokenInvalid;
}

template <class T>
void Fem<T>::ReadWord(std::istream& stream, std::string& word, bool peek) {
  word.clear();
  stream >> word;
  const auto length = static_cast<std::streamoff>(word.size());
  const std::size_t cut = word.find_first_of("#$%");
  if (cut != std::string::npos) {
    // A comment or the end mark is never part of a word: it is left for the next look-ahead.
    stream.clear();
    stream.seekg(peek ? -length : -(length - static_cast<std::streamoff>(cut)), std::ios::cur);
    word.resize(cut);
  } else if (peek) {
    // A word that ends the text leaves the stream at its end: clear that state first.
    stream.clear();
    stream.seekg(-length, std::ios::cur);
  }
}

template <class T>
bool Fem<T>::IsExpressionNameNext(std::istream& stream) {
  std::string word;
  ReadWord(stream, word, true);
  return IsExpressionNameWord(word, Evaluator);
}

template <class T>
bool Fem<T>::PeekKeywordKind(std::istream& stream, int* keywordClass) {
  std::string word;
  ReadWord(stream, word, true);
  return FindKeywordClass(word, IsAtLineStart(stream), keywordClass);
}

template <class T>
bool Fem<T>::IsIdentifierNext(std::istream& stream) {
  std::string word;
  ReadWord(stream, word, true);
  return IsIdentifierWord(word);
}

template int Fem<double>::PeekToken(std::istream&, bool);
template void Fem<double>::ReadWord(std::istream&, std::string&, bool);
template bool Fem<double>::IsExpressionNameNext(std::istream&);
template bool Fem<double>::PeekKeywordKind(std::istream&, int*);
template bool Fem<double>::IsIdentifierNext(std::istream&);

}  // namespace talu
