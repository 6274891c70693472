#include "expression/TokenClassification.h"

#include <algorithm>

#include "base/SpanishLetters.h"
#include "model/KeywordRecognition.h"

namespace talu {

template <class T>
bool IsExpressionNameWord(const std::string& word, const ExpressionEvaluator<T>& evaluator) {
  std::size_t length = 0;
  while (length < word.size() && (IsIdentifierChar(word[length]) || IsDigit(word[length]))) ++length;
  const bool call = length < word.size() && word[length] == '(';
  return evaluator.FindName(word.substr(0, length), call) >= 0;
}

bool FindKeywordClass(const std::string& word, bool atLineStart, int* keywordClass) {
  const std::string& kind = FindKeywordKind(word, atLineStart);
  if (kind == "COMMAND") {
    *keywordClass = KeywordClassCommand;
    return true;
  }
  if (kind == "SUBCOMMAND") {
    *keywordClass = KeywordClassSubcommand;
    return true;
  }
  return false;
}

bool IsIdentifierWord(const std::string& word) {
  const std::size_t end = std::min(word.find_first_of("!<=>"), word.size());
  for (std::size_t i = 0; i < end; ++i) {
    const char c = word[i];
    if (!IsIdentifierChar(c) && !(i > 0 && IsDigit(c))) return false;
  }
  return true;
}

bool IsAtLineStart(std::istream& stream) {
  stream.clear();
  const std::istream::pos_type start = stream.tellg();
  bool atStart = true;
  for (std::streamoff position = start; position > 0; --position) {
    stream.seekg(position - 1);
    const int c = stream.peek();
    if (c == ' ' || c == '\t') continue;
    atStart = c == '\n' || c == '\r';
    break;
  }
  stream.clear();
  stream.seekg(start);
  return atStart;
}

template bool IsExpressionNameWord<double>(const std::string&, const ExpressionEvaluator<double>&);

}  // namespace talu
