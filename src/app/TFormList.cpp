#include "TFormList.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "ColumnFont.h"
#include "ModelText.h"

TFormList::TFormList(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MemoList = new QPlainTextEdit(this);
  MemoList->setReadOnly(true);
  MemoList->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The window is sized to show its text whole: a scroll bar comes only where the screen cuts it.
  MemoList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MemoList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QFont font = ColumnFont();
  font.setPixelSize(11);
  MemoList->setFont(font);
  layout->addWidget(MemoList);
}

QRect TFormList::PlaceFor(int columns, int lines, const QWidget* mainWindow) const {
  // One character is taken as 7/11 of the main window's font height (its pixel size, without the
  // leading), whatever the list's font.
  const int h = std::abs(QFontInfo(mainWindow->font()).pixelSize());
  const int c = (7 * h) / 11;
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The memo fills the window, which adds nothing around it.
  const int width = 6 + scrollBar + columns * c;
  const int height = 6 + scrollBar + lines * h;
  const QRect main = mainWindow->frameGeometry();
  const QScreen* screen = mainWindow->screen();
  const int screenHeight = screen != nullptr ? screen->geometry().height() : main.bottom() + 1;
  const int top = std::max(0, std::min(main.top() + main.height() / 2 - height / 2, screenHeight - height));
  return {main.left() + 20, top, width, height};
}

QSize TFormList::TextSize(const std::vector<std::string>& rows, int columns, int lines) const {
  const QFontMetrics metrics(MemoList->font());
  int widest = columns * metrics.horizontalAdvance(QLatin1Char('0'));
  for (const std::string& row : rows) widest = std::max(widest, metrics.horizontalAdvance(talu::ToQString(row)));
  const int around = 2 * (MemoList->frameWidth() + static_cast<int>(MemoList->document()->documentMargin()));
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // One pixel more across for the cursor at a line's end.
  return {widest + 1 + around + scrollBar, lines * metrics.lineSpacing() + around + scrollBar};
}

void TFormList::ShowLines(const std::string& caption, int columns, int lines, const std::vector<std::string>& rows,
                          const QWidget* mainWindow) {
  setWindowTitle(talu::ToQString(caption));
  QRect place = PlaceFor(columns, lines, mainWindow);
  MemoList->clear();
  for (const std::string& row : rows) MemoList->appendPlainText(talu::ToQString(row));
  MemoList->moveCursor(QTextCursor::Start);
  // The rule of character columns and lines may fall short of the list's own font: the window
  // grows to show that many lines and the widest row in it, as far as the screen allows.
  const QSize text = TextSize(rows, columns, lines);
  place.setSize(place.size().expandedTo(text));
  if (const QScreen* screen = mainWindow->screen()) place.setSize(place.size().boundedTo(screen->availableSize()));
  resize(place.size());
  move(place.topLeft());
  exec();
}
