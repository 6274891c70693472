// The data editor's colouring and error mark, and the Edit menu.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>

#include "DataHighlighter.h"
#include "ModelText.h"
#include "TFormMain.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"
#include "base/NumberFormat.h"

void TFormMain::MemoDataChange() {
  const int tab = ActiveTab();
  if (tab < 0) return;
  HighlightSyntax();
  SetStatusState(tab, "Modificado");
  if (!ToolButtonStop->isEnabled()) UpdateControls(tab, false);
}

void TFormMain::HighlightSyntax() {
  const int tab = ActiveTab();
  if (tab < 0) return;
  ProblemTab& t = *tabs[tab];
  // Colours are no edit: the editor's change signal stays quiet while they are applied.
  const QSignalBlocker quiet(t.MemoData);
  if (!t.Fem) {
    // The first model brings the tokeniser and names that the colours depend on.
    CreateModel(tab);
    t.Highlighter->rehighlight();
  }
  const talu::Fem<double>& fem = *t.Fem;
  if (fem.ErrorLineStart < 0 || fem.ErrorLineLength == 0) return;
  const QTextBlock line = t.MemoData->document()->findBlock(fem.ErrorLineStart);
  if (!line.isValid()) return;
  t.Highlighter->rehighlightBlock(line);
  QTextCursor caret = t.MemoData->textCursor();
  caret.setPosition(line.position());
  t.MemoData->setTextCursor(caret);
  if (t.MemoData->isVisible()) t.MemoData->setFocus();
}

bool TFormMain::HasEditFocus(const QWidget* editor) const {
  // The window's own focus, which it keeps while another window is active.
  return editor != nullptr && focusWidget() == editor;
}

void TFormMain::MenuUndoClick() {
  QPlainTextEdit* data = DataEditor(ActiveTab());
  if (HasEditFocus(data) && data->document()->isUndoAvailable()) data->undo();
}

void TFormMain::MenuCutClick() {
  QPlainTextEdit* data = DataEditor(ActiveTab());
  if (HasEditFocus(data)) data->cut();
}

void TFormMain::MenuPasteClick() {
  QPlainTextEdit* data = DataEditor(ActiveTab());
  if (HasEditFocus(data)) data->paste();
}

void TFormMain::MenuCopyClick() {
  QPlainTextEdit* data = DataEditor(ActiveTab());
  QPlainTextEdit* results = ResultsEditor(ActiveTab());
  if (data == nullptr) return;
  if (data->textCursor().hasSelection()) {
    data->copy();
  } else if (results->textCursor().hasSelection()) {
    // Result columns start with no-break spaces, which other programs should see as blanks.
    QString text = results->textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QChar('\n'));
    text.replace(QChar(0xA0), QChar(' '));
    QGuiApplication::clipboard()->setText(text);
  } else {
    CaptureGraph(ActiveTab(), QString());
  }
}

void TFormMain::MenuCopyTabClick() {
  QPlainTextEdit* results = ResultsEditor(ActiveTab());
  if (results == nullptr || !results->textCursor().hasSelection()) return;
  QString selected = results->textCursor().selectedText();
  selected.replace(QChar::ParagraphSeparator, QChar('\n'));
  std::string text = talu::ToModelText(selected);
  text.push_back('\0');
  talu::NormalizeSpaces(text, talu::LanguageCurrent == talu::LanguageSpanish, true);
  QGuiApplication::clipboard()->setText(talu::ToQString(text));
}

void TFormMain::MenuSelectAllClick() {
  QPlainTextEdit* data = DataEditor(ActiveTab());
  QPlainTextEdit* results = ResultsEditor(ActiveTab());
  if (HasEditFocus(data))
    data->selectAll();
  else if (HasEditFocus(results))
    results->selectAll();
}
