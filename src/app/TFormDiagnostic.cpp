#include "TFormDiagnostic.h"

#include <QApplication>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "ModelText.h"

TFormDiagnostic::TFormDiagnostic(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("FormList"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MemoList = new QPlainTextEdit(this);
  MemoList->setObjectName(QStringLiteral("MemoList"));
  MemoList->setReadOnly(true);
  MemoList->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont font(QStringLiteral("Lucida Console"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(11);
  MemoList->setFont(font);
  layout->addWidget(MemoList);
}

void TFormDiagnostic::ShowLines(const QString& caption, const std::vector<std::string>& lines, int windowLines) {
  setWindowTitle(caption);
  const QWidget* owner = parentWidget();
  const int height = std::abs(QFontInfo(owner != nullptr ? owner->font() : font()).pixelSize());
  const int character = 7 * height / 11;
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  resize(width() - MemoList->width() + 6 + scrollBar + 39 * character,
         this->height() - MemoList->height() + 6 + scrollBar + height * windowLines);
  if (owner != nullptr) {
    const QRect frame = owner->frameGeometry();
    const QScreen* screen = owner->screen();
    const int screenHeight = screen != nullptr ? screen->geometry().height() : frame.height();
    const int top = std::max(std::min(frame.top() + frame.height() / 2 - this->height() / 2, screenHeight - this->height()), 0);
    move(frame.left() + 20, top);
  }
  MemoList->clear();
  for (const std::string& line : lines) MemoList->appendPlainText(talu::ToQString(line));
  exec();
}
