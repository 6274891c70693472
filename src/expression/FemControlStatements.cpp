/*
 * Runs the IF, ELSEIF, ELSE, FOR and END statements by moving the input stream itself: a loop
 * repeats by seeking back to its body, and a branch not taken is read through without effect.
 * ProcessControlStatement recognises the keyword and hands over to the Read methods, which set
 * flags in ConditionalStack and LoopStack; ReadEnd closes the innermost block whose flags are
 * still set. SkipBlock calls ProcessControlStatement again for the statements inside a skipped
 * part, until the flag its caller watches drops. An ELSEIF is handled in two calls, joined by
 * ElseIfPending.
 */
#include <cmath>
#include <string_view>

#include "base/DataStream.h"
#include "base/Error.h"
#include "base/SpanishLetters.h"
#include "expression/ValueCountLimit.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"

namespace talu {

namespace {

using Raise = Error<std::string>;

// Puts back what follows the first `keep` characters of the word just read.
void PutBack(std::istream& stream, std::string& word, std::size_t keep) {
  if (keep >= word.size()) return;
  // A word read up to the end of the text can leave failbit set, and seekg does nothing in that
  // state. For "<=5" with keep 2 the stream goes back one character and the word becomes "<=".
  stream.clear();
  stream.seekg(-static_cast<std::streamoff>(word.size() - keep), std::ios::cur);
  word.resize(keep);
}

bool IsComparisonChar(char c) { return std::string_view("!<=>").find(c) != std::string_view::npos; }

int Position(std::istream& stream) { return static_cast<int>(ReadingPosition(stream)); }

template <class V>
int FindKey(const std::vector<V>& keys, int key) {
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) return static_cast<int>(i);
  return -1;
}

}  // namespace

template <class T>
bool Fem<T>::SkipBlanksAndComments(std::istream& stream) {
  for (;;) {
    const int c = stream.peek();
    if (c == std::char_traits<char>::eof() || c == '\0' || c == '#') return true;
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
      stream.get();
    } else if (c == '%' || c == '$') {
      // Stops in front of the newline, which the outer loop then takes as a blank, and in front of
      // '#', which ends the text even inside a comment.
      for (int k = c; k != std::char_traits<char>::eof() && k != '\n' && k != '#' && k != '\0'; k = stream.peek())
        stream.get();
    } else {
      return false;
    }
  }
}

template <class T>
void Fem<T>::CheckStatementEnd(std::istream& stream, const std::string& word) {
  if (AtRowEnd(stream)) return;
  std::string next;
  ReadWord(stream, next, false);
  throw Raise(ErrorCodeData, "Error en datos: Instrucción [", word, "] con expresión posterior [", next, "]");
}

template <class T>
bool Fem<T>::ProcessControlStatement(std::istream& stream, bool executing) {
  // Set by ReadElse. This test comes before anything moves the stream, because ReadIf takes the
  // current position as the key of the chained IF.
  if (ElseIfPending) {
    // The IF of an ELSEIF starts right after its keyword, whatever the keyword's spelling.
    ReadIf(stream, executing);
    return true;
  }
  if (SkipBlanksAndComments(stream)) return false;
  const std::streampos start = ReadingPosition(stream);
  std::string word;
  ReadWord(stream, word, false);
  if (MatchKeyword(word, "IF")) {
    ReadIf(stream, executing);
  } else if (MatchKeyword(word, "ELSEIF")) {
    ReadElse(stream, word, true);
  } else if (MatchKeyword(word, "ELSE")) {
    ReadElse(stream, word, false);
  } else if (MatchKeyword(word, "FOR")) {
    ReadFor(stream);
  } else if (MatchKeyword(word, "END")) {
    ReadEnd(stream, word, start);
  } else {
    // Not a control word: the stream goes back to it, so the caller can read it as data.
    stream.clear();
    stream.seekg(start);
    return false;
  }
  return true;
}

template <class T>
template <class Done>
void Fem<T>::SkipBlock(std::istream& stream, const char* unclosedMessage, Done done) {
  // done() is checked only after a control statement, since those change the block flags. Nested
  // blocks are opened and closed by the same methods as executed ones. The callers' lambdas look
  // their flag up by index, because the tables may grow and move their elements meanwhile.
  std::string dropped;
  for (;;) {
    if (ProcessControlStatement(stream, false)) {
      if (done()) return;
    } else {
      if (SkipBlanksAndComments(stream)) throw Raise(ErrorCodeData, unclosedMessage);
      ReadWord(stream, dropped, false);
    }
  }
}

template <class T>
void Fem<T>::ReadIf(std::istream& stream, bool executing) {
  auto& table = ConditionalStack;
  const int key = Position(stream);
  int i = FindKey(table.Key, key);
  // Met on an earlier turn of a loop. The END that closed it cleared both flags, so reopening
  // takes Open alone.
  if (i >= 0) {
    table.Open[i] = 1;
  } else {
    i = static_cast<int>(table.Key.size());
    table.Open.push_back(1);
    table.InElse.push_back(0);
    // Starts as 1 so that the else-part of an IF first met while skipping is skipped as well.
    table.Taken.push_back(1);
    table.Chained.push_back(ElseIfPending);
    table.Key.push_back(key);
    ControlBlocks.push_back(i + 1);
  }
  // Cleared before SkipBlock can run, or the next statement would be read as the condition of
  // another ELSEIF.
  ElseIfPending = 0;
  if (!executing) {
    // The condition of a skipped IF is not read: the rest of its line goes, but never the end
    // mark.
    for (int c = stream.peek(); c != std::char_traits<char>::eof() && c != '\0' && c != '#'; c = stream.peek()) {
      stream.get();
      if (c == '\n') break;
    }
    return;
  }
  if (AtRowEnd(stream)) throw Raise(ErrorCodeData, "Error en datos: 'IF' sin condición definida");
  table.Taken[i] = ReadCondition(stream);
  // The then-part is passed over until ELSE, ELSEIF or END clears Open. After an ELSE, reading
  // goes on in the else-part, because ReadElse does not skip while Taken is 0.
  if (!table.Taken[i])
    SkipBlock(stream, "Error en datos: 'IF' sin 'END'", [this, i] { return !ConditionalStack.Open[i]; });
}

template <class T>
bool Fem<T>::ReadCondition(std::istream& stream) {
  std::vector<char> truths;
  std::vector<char> joins;
  std::string text;
  std::string word;
  for (;;) {
    T first = 0;
    // The mask leaves out ValueKindVariable, so a condition that depends on x1 is refused.
    if (!(ReadValueOnce(stream, &first, text, false, false) & (ValueKindNumber | ValueKindParametric))) {
      DescribeInvalidValue(text, "incorrecta");
      throw Raise(ErrorCodeData, "Error en datos: 'IF' con condición con primera expresión", text);
    }
    if (AtRowEnd(stream)) throw Raise(ErrorCodeData, "Error en datos: 'IF' con condición sin operador definido");
    ReadWord(stream, word, false);
    // Two-character operators are tested first: "<=5" keeps "<=" and puts back "5", while "<5"
    // keeps "<". The other order would cut "<=" to "<".
    if (word.size() > 1 && IsComparisonChar(word[1]))
      PutBack(stream, word, 2);
    else if (!word.empty() && IsComparisonChar(word[0]))
      PutBack(stream, word, 1);
    const std::string comparison = word;
    if (comparison != "==" && comparison != "!=" && comparison != "<" && comparison != ">" && comparison != "<=" &&
        comparison != ">=")
      throw Raise(ErrorCodeData, "Error en datos: 'IF' con condición con operador incorrecto [", comparison, "]");
    if (AtRowEnd(stream))
      throw Raise(ErrorCodeData, "Error en datos: 'IF' con condición sin segunda expresión definida");
    T second = 0;
    if (!(ReadValueOnce(stream, &second, text, false, false) & (ValueKindNumber | ValueKindParametric))) {
      DescribeInvalidValue(text, "incorrecta");
      throw Raise(ErrorCodeData, "Error en datos: 'IF' con condición con segunda expresión", text);
    }
    // The comparisons are exact, without ZeroTolerance: in double, 0.1 + 0.2 == 0.3 is false.
    bool truth = false;
    if (comparison == "==")
      truth = first == second;
    else if (comparison == "!=")
      truth = first != second;
    else if (comparison == "<")
      truth = first < second;
    else if (comparison == ">")
      truth = first > second;
    else if (comparison == "<=")
      truth = first <= second;
    else
      truth = first >= second;
    truths.push_back(truth);
    if (AtRowEnd(stream)) break;
    ReadWord(stream, word, false);
    if (!word.empty() && (word[0] == '|' || word[0] == '&')) PutBack(stream, word, 1);
    if (word != "|" && word != "&")
      throw Raise(ErrorCodeData, "Error en datos: 'IF' con expresión después de una condición");
    joins.push_back(word[0]);
    if (AtRowEnd(stream))
      throw Raise(ErrorCodeData, "Error en datos: 'IF' con operador [", word, "] sin condición posterior definida");
  }
  // '&' binds tighter than '|'; every comparison has been evaluated, there is no short cut.
  for (std::size_t k = 0; k < joins.size();) {
    // truths has one entry more than joins. For a|b&c with values 0, 1, 1 the pass steps over '|',
    // folds b&c into truths[1] and leaves 0, 1, so the condition holds. k stays after a fold
    // because the next join slides into its place.
    if (joins[k] == '&') {
      truths[k] = truths[k] && truths[k + 1];
      truths.erase(truths.begin() + static_cast<std::ptrdiff_t>(k) + 1);
      joins.erase(joins.begin() + static_cast<std::ptrdiff_t>(k));
    } else {
      ++k;
    }
  }
  for (char truth : truths)
    if (truth) return true;
  return false;
}

template <class T>
void Fem<T>::ReadElse(std::istream& stream, const std::string& word, bool isElseIf) {
  if (!isElseIf) CheckStatementEnd(stream, word);
  auto& table = ConditionalStack;
  // An inner IF gets its entry after the one around it, so the highest open index is the innermost
  // IF.
  int i = static_cast<int>(table.Open.size()) - 1;
  while (i >= 0 && !table.Open[i]) --i;
  if (i < 0) throw Raise(ErrorCodeData, "Error en datos: '", word, "' sin 'IF'");
  table.Open[i] = 0;
  table.InElse[i] = 1;
  // The rest of an ELSEIF line is read next as an IF chained to this one.
  if (isElseIf) ElseIfPending = 1;
  // A branch has been taken, so everything up to END is skipped. After an ELSEIF the pending flag
  // makes the first statement in SkipBlock an IF that is not executed, so its condition is not
  // evaluated.
  if (table.Taken[i])
    SkipBlock(stream, "Error en datos: 'IF' sin 'END'", [this, i] { return !ConditionalStack.InElse[i]; });
}

template <class T>
void Fem<T>::ReadEnd(std::istream& stream, const std::string& word, std::streampos start) {
  if (ControlBlocks.empty()) throw Raise(ErrorCodeData, "Error en datos: 'END' sin 'IF' ni 'FOR'");
  CheckStatementEnd(stream, word);
  for (auto block = ControlBlocks.rbegin(); block != ControlBlocks.rend(); ++block) {
    if (*block > 0) {
      const int i = *block - 1;
      auto& table = ConditionalStack;
      if (!table.Open[i] && !table.InElse[i]) continue;
      table.Open[i] = 0;
      table.InElse[i] = 0;
      // With two ELSEIFs the one END is read three times: it closes the second chained IF, then
      // the first, then the IF that began the chain.
      if (table.Chained[i]) {
        // The same END closes the IF that the ELSEIF continued.
        stream.clear();
        stream.seekg(start);
      }
      return;
    }
    const int j = -*block - 1;
    auto& loops = LoopStack;
    if (!loops.Active[j]) continue;
    T& parameter = Evaluator.Values.at(static_cast<std::size_t>(loops.Index[j]));
    const T previous = parameter;
    // The step is added before the test, and the parameter keeps the value that failed it: a loop
    // from 1 to 3 ends with 4.
    parameter += loops.Step[j];
    if ((parameter <= loops.End[j] && loops.Step[j] > 0) || (parameter >= loops.End[j] && loops.Step[j] < 0)) {
      // A step too small to move the parameter would repeat the body for ever.
      if (parameter == previous) throw Raise(ErrorCodeData, "Error en datos: 'FOR' con valor incremental nulo");
      // END may be the last word of the text and leave the stream in a failed state, in which the
      // seek back to the body would do nothing.
      stream.clear();
      stream.seekg(loops.BodyStart[j]);
      ++loops.Turn[j];
      ReportReadProgress();
    } else {
      loops.Active[j] = 0;
    }
    return;
  }
  throw Raise(ErrorCodeData, "Error en datos: 'END' sin 'IF' ni 'FOR'");
}

template <class T>
void Fem<T>::ReadFor(std::istream& stream) {
  auto& loops = LoopStack;
  const int key = Position(stream);
  int j = FindKey(loops.Key, key);
  const bool readAgain = j >= 0;
  // On a later turn of an outer loop the index is already known, so the name checks are skipped.
  // Start, end and step are evaluated anew and may follow the outer loop's parameter.
  if (readAgain) {
    loops.Active[j] = 1;
  } else {
    j = static_cast<int>(loops.Key.size());
    loops.Active.push_back(1);
    loops.Index.push_back(-1);
    loops.Key.push_back(key);
    loops.BodyStart.push_back(key);
    loops.End.push_back(0);
    loops.Step.push_back(1);
    loops.Turn.push_back(0);
    loops.TurnCount.push_back(0);
    ControlBlocks.push_back(-(j + 1));
  }
  if (AtRowEnd(stream)) throw Raise(ErrorCodeData, "Error en datos: 'FOR' sin índice definido");
  if (!(PeekToken(stream, false) & (TokenExpression | TokenIdentifier)))
    throw Raise(ErrorCodeData, "Error en datos: 'FOR' con índice incorrecto");
  std::string name;
  ReadWord(stream, name, false);
  // "i=1" may come as one word: find gives 1 and "=1" goes back. Without '=' the minimum is the
  // word's length and nothing is put back.
  PutBack(stream, name, std::min(name.find('='), name.size()));
  bool addedName = false;
  if (!readAgain) {
    for (char c : name)
      if (!IsIdentifierChar(c) && !IsDigit(c))
        throw Raise(ErrorCodeData, "Error en datos: Parámetro incorrecto [", name, "]");
    const std::int32_t found = Evaluator.FindName(name, true);
    if (found >= 0 && found < Evaluator.FirstConstant)
      throw Raise(ErrorCodeData, "Error en datos: Parámetro reservado [", name, "]");
    if (found >= 0) {
      // This FOR is already active, but its Index is still -1, so it does not match itself. Closed
      // loops are inactive, so loops that follow one another can share a parameter.
      for (std::size_t k = 0; k < loops.Index.size(); ++k)
        if (loops.Active[k] && loops.Index[k] == found)
          throw Raise(ErrorCodeData, "Error en datos: Parámetro repetido [", name, "]");
      loops.Index[j] = found;
    } else {
      // Added before the start value is read, because that value is stored straight into the new
      // slot. addedName lets the handler below take the name back.
      loops.Index[j] = Evaluator.AppendName(name, 0, ValueKindNumber);
      addedName = true;
    }
  }
  try {
    const auto index = static_cast<std::size_t>(loops.Index[j]);
    std::string text;
    std::string word;
    if (AtRowEnd(stream)) throw Raise(ErrorCodeData, "Error en datos: 'FOR' sin '=' después del índice");
    ReadWord(stream, word, false);
    if (word.empty() || word[0] != '=') throw Raise(ErrorCodeData, "Error en datos: 'FOR' sin '=' después del índice");
    PutBack(stream, word, 1);
    if (AtRowEnd(stream)) throw Raise(ErrorCodeData, "Error en datos: 'FOR' sin valor inicial definido");
    // The loop sets its parameter itself: the start value is not kept as a formula.
    const int kind = ReadValueOnce(stream, &Evaluator.Values.at(index), text, false, true);
    if (!(kind & (ValueKindNumber | ValueKindParametric))) {
      DescribeInvalidValue(text, "incorrecto");
      throw Raise(ErrorCodeData, "Error en datos: 'FOR' con valor inicial", text);
    }
    if (addedName) Evaluator.Kinds.at(index) = kind;
    ReadWord(stream, word, false);
    if (word.empty() || word[0] != ',')
      throw Raise(ErrorCodeData, "Error en datos: 'FOR' sin ',' después del valor inicial");
    PutBack(stream, word, 1);
    if (AtRowEnd(stream)) throw Raise(ErrorCodeData, "Error en datos: 'FOR' sin valor final definido");
    if (!(PeekToken(stream, false) & (TokenNumber | TokenExpression)))
      throw Raise(ErrorCodeData, "Error en datos: 'FOR' con valor final incorrecto");
    T end = 0;
    if (!(ReadValueOnce(stream, &end, text, false, true) & (ValueKindNumber | ValueKindParametric))) {
      DescribeInvalidValue(text, "incorrecto");
      throw Raise(ErrorCodeData, "Error en datos: 'FOR' con valor final", text);
    }
    loops.End[j] = end;
    loops.Step[j] = 1;
    if (!AtRowEnd(stream)) {
      ReadWord(stream, word, false);
      if (word.empty() || word[0] != ',')
        throw Raise(ErrorCodeData, "Error en datos: 'FOR' sin ',' después del valor final");
      PutBack(stream, word, 1);
      if (AtRowEnd(stream)) throw Raise(ErrorCodeData, "Error en datos: 'FOR' sin valor incremental definido");
      T step = 0;
      if (!(ReadValueOnce(stream, &step, text, false, true) & (ValueKindNumber | ValueKindParametric))) {
        DescribeInvalidValue(text, "incorrecto");
        throw Raise(ErrorCodeData, "Error en datos: 'FOR' con valor incremental", text);
      }
      // The second test catches a step lost in rounding: in double, 1e16 + 1 equals 1e16. ReadEnd
      // tests again, since the parameter may grow that large during the loop.
      const T start = Evaluator.Values.at(index);
      if (step == 0.0 || start + step == start)
        throw Raise(ErrorCodeData, "Error en datos: 'FOR' con valor incremental nulo");
      loops.Step[j] = step;
      if (!AtRowEnd(stream))
        throw Raise(ErrorCodeData, "Error en datos: 'FOR' con expresión después del valor incremental");
    }
    // Refused before the first turn, as a range of as many values would be. The quotient is
    // infinite, or far above the limit, for a step that would not move the parameter.
    const T start = Evaluator.Values.at(index);
    // The turns after the first, not yet rounded down: for 1,10,2 it is 4.5, so TurnCount is 5 (1,
    // 3, 5, 7, 9). A negative quotient means the end lies behind the start, and the count is 0.
    const T further = (loops.End[j] - start) / loops.Step[j];
    if (further >= ValueCountLimit)
      RaiseTooManyValues("'FOR'", static_cast<double>(start), static_cast<double>(loops.End[j]));
    loops.Turn[j] = 1;
    loops.TurnCount[j] = further >= 0 ? static_cast<int>(std::floor(further)) + 1 : 0;
    // Without its END the loop would take the sections after it for its body, and their faults
    // would be reported in its place.
    if (!readAgain && !LoopHasEnd(stream)) throw Raise(ErrorCodeData, "Error en datos: 'FOR' sin 'END'");
  } catch (...) {
    // A refused FOR leaves no new parameter behind. This relies on the loop's name still being the
    // last one; a parameter that existed before stays.
    if (addedName) Evaluator.RemoveLastName();
    throw;
  }
  loops.BodyStart[j] = Position(stream);
  const T value = Evaluator.Values.at(static_cast<std::size_t>(loops.Index[j]));
  // No turn is due, so the body is skipped once. Its END still adds the step: for 5,1 the
  // parameter goes to 6, fails the test there and Active drops, which ends the skipping.
  if ((value > loops.End[j] && loops.Step[j] > 0) || (value < loops.End[j] && loops.Step[j] < 0))
    SkipBlock(stream, "Error en datos: 'FOR' sin 'END'", [this, j] { return !LoopStack.Active[j]; });
}

template <class T>
bool Fem<T>::LoopHasEnd(std::istream& stream) {
  const std::streampos start = ReadingPosition(stream);
  // Counts the inner blocks still open. An END met at depth 0 is the loop's own. ELSEIF does not
  // add to the depth, since it shares the END of its IF.
  int depth = 0;
  bool closed = false;
  std::string word;
  while (!closed && !SkipBlanksAndComments(stream)) {
    ReadWord(stream, word, false);
    if (MatchKeyword(word, "IF") || MatchKeyword(word, "FOR"))
      ++depth;
    else if (MatchKeyword(word, "END"))
      closed = depth-- == 0;
  }
  stream.clear();
  stream.seekg(start);
  // With depth above 0 an inner block lacks its END, so the fault is not reported as this loop's.
  return closed || depth > 0;
}

// These members are defined in this .cpp, so they are instantiated here for other sources to link.
// SkipBlock is instantiated by its uses above.
template bool Fem<double>::SkipBlanksAndComments(std::istream&);
template bool Fem<double>::LoopHasEnd(std::istream&);
template void Fem<double>::CheckStatementEnd(std::istream&, const std::string&);
template bool Fem<double>::ProcessControlStatement(std::istream&, bool);
template void Fem<double>::ReadIf(std::istream&, bool);
template bool Fem<double>::ReadCondition(std::istream&);
template void Fem<double>::ReadElse(std::istream&, const std::string&, bool);
template void Fem<double>::ReadEnd(std::istream&, const std::string&, std::streampos);
template void Fem<double>::ReadFor(std::istream&);

}  // namespace talu
