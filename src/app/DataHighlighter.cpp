#include "DataHighlighter.h"

#include <QTextBlock>
#include <sstream>

#include "ModelText.h"
#include "elements/MaterialCatalogue.h"
#include "model/Fem.h"
#include "model/KeywordRecognition.h"
#include "base/SpanishLetters.h"

namespace talu {

namespace {
enum BlockState { StateNormal = 0, StateAfterEndMark = 1 };

const QColor ColourCommand(0, 64, 255);
const QColor ColourSubcommand(0, 192, 255);
const QColor ColourName(0, 240, 0);
const QColor ColourTitle(128, 128, 128);
const QColor ColourComment(192, 192, 192);
}  // namespace

DataHighlighter::DataHighlighter(QTextDocument* document, std::function<Fem<double>*()> model)
    : QSyntaxHighlighter(document), model_(std::move(model)) {}

void DataHighlighter::highlightBlock(const QString& text) {
  const int endMark = text.indexOf(QChar('#'));
  if (previousBlockState() == StateAfterEndMark) {
    setFormat(0, text.size(), ColourComment);
    setCurrentBlockState(StateAfterEndMark);
    return;
  }
  setCurrentBlockState(endMark >= 0 ? StateAfterEndMark : StateNormal);
  Fem<double>* fem = model_ ? model_() : nullptr;
  if (fem != nullptr && fem->ErrorLineStart >= 0 && fem->ErrorLineLength > 0 &&
      currentBlock().position() == fem->ErrorLineStart) {
    QTextCharFormat mark;
    mark.setForeground(Qt::white);
    mark.setBackground(QColor(255, 0, 0));
    setFormat(0, std::max<int>(fem->ErrorLineLength, text.size()), mark);
    return;
  }
  if (fem != nullptr) ColourTokens(endMark >= 0 ? text.left(endMark) : text, *fem);
  // Comments run to the end of their line; everything after '#' is not data.
  for (const QChar sign : {QChar('$'), QChar('%')}) {
    const int at = text.indexOf(sign);
    if (at >= 0 && (endMark < 0 || at < endMark)) setFormat(at, text.size() - at, ColourComment);
  }
  if (endMark >= 0) setFormat(endMark, text.size() - endMark, ColourComment);
}

void DataHighlighter::ColourTokens(const QString& text, Fem<double>& fem) {
  // One character of the line is one byte of the model text.
  std::istringstream stream(ToModelText(text));
  std::string word;
  try {
    while (true) {
      const int kind = fem.PeekToken(stream, false);
      if ((kind & TokenEnd) || !stream) return;
      const std::streamoff start = stream.tellg();
      fem.ReadWord(stream, word, false);
      if (word.empty() || stream.tellg() == start) return;
      const int at = static_cast<int>(start);
      if (kind & (TokenCommand | TokenSubcommand)) {
        setFormat(at, static_cast<int>(word.size()), (kind & TokenCommand) ? ColourCommand : ColourSubcommand);
        if (MatchKeyword(word, "TÍTULO")) {
          const int rest = at + static_cast<int>(word.size());
          setFormat(rest, text.size() - rest, ColourTitle);
          return;
        }
        continue;
      }
      std::vector<double> sectionValues;
      if (FindSectionProperties(ToUpperSpanish(word), sectionValues))
        setFormat(at, static_cast<int>(word.size()), ColourSubcommand);
      else
        ColourNames(word, at, fem);
    }
  } catch (...) {
    // A line the tokeniser refuses is left as it stands; reading will report it.
  }
}

void DataHighlighter::ColourNames(const std::string& word, int start, const Fem<double>& fem) {
  const auto& names = fem.Evaluator.Names;
  const std::size_t last =
      std::min<std::size_t>(static_cast<std::size_t>(fem.Evaluator.FirstConstant) + 1, names.size());
  std::size_t i = 0;
  while (i < word.size()) {
    if (!IsIdentifierChar(word[i]) && !IsDigit(word[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < word.size() && (IsIdentifierChar(word[end]) || IsDigit(word[end]))) ++end;
    if (!IsDigit(word[i])) {
      const std::string run = word.substr(i, end - i);
      for (std::size_t n = 0; n < last; ++n)
        if (FindNameIndex(run, names[n])) {
          setFormat(start + static_cast<int>(i), static_cast<int>(end - i), ColourName);
          break;
        }
    }
    i = end;
  }
}

}  // namespace talu
