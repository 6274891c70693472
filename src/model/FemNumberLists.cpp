#include <charconv>
#include <climits>
#include <cmath>
#include <locale>
#include <sstream>
#include <string_view>

#include "base/Error.h"
#include "base/SpanishLetters.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

bool IsOperator(char c) { return std::string_view("()*+-/^").find(c) != std::string_view::npos; }
bool IsBinaryOperator(char c) { return std::string_view("*+-/^").find(c) != std::string_view::npos; }

// A double as %g writes it, with the point whatever the locale.
std::string FormatG(double value) {
  std::ostringstream stream;
  stream.imbue(std::locale::classic());
  stream << value;
  return stream.str();
}

// False only when the word's leading decimal number is (near) zero, or missing, and something
// follows it: "2a" still reads as a number, "a2" and "0x" do not.
bool ReadsAsNumber(const std::string& word) {
  double leading = 0;
  const char* end = word.data();
  if (IsDigit(word[0]) || word[0] == '.') {
    const auto result = std::from_chars(word.data(), word.data() + word.size(), leading, std::chars_format::general);
    if (result.ec == std::errc()) end = result.ptr;
  }
  return !(std::fabs(leading) <= 2.220446049250313e-16 && end != word.data() + word.size());
}

}  // namespace

template <class T>
bool Fem<T>::ReadNumberList(std::istream& stream, std::vector<int>& numbers, std::string& text, bool& all) {
  if (PeekToken(stream, true) == TokenSubcommand) {
    ReadWord(stream, text, false);
    if (MatchKeyword(text, "TODOS") || MatchKeyword(text, "TODAS")) {
      all = true;
      return false;
    }
    return true;
  }
  std::vector<T> values;
  if (ReadValueList(stream, values, text)) return true;
  for (const T value : values) {
    const T whole = std::round(value);
    // A whole number outside the integers cannot name anything.
    if (std::fabs(value - whole) >= 0.001 || !(std::fabs(whole) <= INT_MAX)) return true;
    numbers.push_back(static_cast<int>(whole));
  }
  all = false;
  return false;
}

template <class T>
void Fem<T>::DescribeInvalidValue(std::string& text, const std::string& defaultWords) {
  const std::string token = text;
  try {
    typename ExpressionEvaluator<T>::TrialScope trial(Evaluator);
    T value = 0;
    std::int32_t kind = 0;
    if (!Evaluator.Evaluate(token, &value, &kind, ResultVariableNone<T>, this)) {
      // A value beyond the range of numbers is shown as written rather than as "inf".
      text = " " + defaultWords + " [" + (std::isfinite(value) ? FormatG(static_cast<double>(value)) : token) + "]";
      return;
    }
  } catch (const Error<std::string>&) {
    // A text that cannot be evaluated is described by what is wrong in it.
  }
  if (FindKeywordKind(token, true) == "SUBCOMMAND") {
    text = " " + defaultWords + " [" + token + "]";
    return;
  }
  std::size_t i = 0;
  while (i < token.size()) {
    for (; i < token.size() && IsOperator(token[i]); ++i) {
      if (i > 0 && IsBinaryOperator(token[i - 1]) && IsBinaryOperator(token[i])) {
        text = std::string(" con dos operadores unidos [") + token[i - 1] + " y " + token[i] + "]";
        return;
      }
    }
    const std::size_t start = i;
    for (; i < token.size() && !IsOperator(token[i]); ++i) {
      const char c = token[i];
      if (!IsIdentifierChar(c) && !IsDigit(c) && c != ',' && c != '.') {
        // A '&' is doubled so that the message shows it as written.
        text = c == '&' ? std::string(" con carácter no permitido [&&]")
                        : std::string(" con carácter no permitido [") + c + "]";
        return;
      }
    }
    const std::string word = token.substr(start, i - start);
    if (word.empty() || ReadsAsNumber(word)) continue;
    if (IsDigit(word[0])) {
      text = " con número incorrecto [" + word + "]";
      return;
    }
    if (word.find('.') != std::string::npos) {
      text = " con parámetro incorrecto [" + word + "]";
      return;
    }
    const bool call = i < token.size() && token[i] == '(';
    const std::int32_t found = Evaluator.FindName(word, true);
    if (found >= 0) {
      if (Evaluator.IsCallable(found) && !call) {
        text = " con función [" + word + "] sin paréntesis";
        return;
      }
      continue;
    }
    text = (call ? " con función inexistente [" : " con parámetro inexistente [") + word + "]";
    return;
  }
  text = " " + defaultWords + " [" + token + "]";
}

template bool Fem<double>::ReadNumberList(std::istream&, std::vector<int>&, std::string&, bool&);
template void Fem<double>::DescribeInvalidValue(std::string&, const std::string&);

}  // namespace talu
