#include "StatusPanel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace talu {

StatusPanel::StatusPanel(int baseWidth, bool shrinks, QWidget* parent)
    : QLabel(parent), baseWidth_(baseWidth), shrinks_(shrinks) {
  setSizePolicy(shrinks ? QSizePolicy::Maximum : QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QSize StatusPanel::sizeHint() const {
  const QSize text = QLabel::sizeHint();
  return {std::max(baseWidth_, text.width()), text.height()};
}

QSize StatusPanel::minimumSizeHint() const { return shrinks_ ? QSize(0, sizeHint().height()) : sizeHint(); }

bool StatusPanel::TextIsCut() const { return fontMetrics().horizontalAdvance(text()) > contentsRect().width(); }

bool StatusPanel::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QLabel::event(event);
  if (TextIsCut())
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
  else
    QToolTip::hideText();
  return true;
}

void StatusPanel::paintEvent(QPaintEvent* event) {
  if (!TextIsCut()) {
    QLabel::paintEvent(event);
    return;
  }
  const QRect room = contentsRect();
  QPainter painter(this);
  painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
}

}  // namespace talu
