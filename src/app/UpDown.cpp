/*
 * Steps a bounded whole number with two stacked arrow buttons, passing each click through the
 * range check, then the edit, then the owner's callback.
 */
#include "UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

UpDown::UpDown(QLineEdit* edit, QWidget* parent) : QWidget(parent), buddy(edit) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up = new QToolButton(this);
  down = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* button : {up, down}) {
    button->setFocusPolicy(Qt::NoFocus);
    // Holding an arrow down repeats its clicked signal, so Click and the callback run once per
    // repeat.
    button->setAutoRepeat(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(button);
  }
  connect(up, &QToolButton::clicked, this, [this] { Click(true); });
  connect(down, &QToolButton::clicked, this, [this] { Click(false); });
}

// Minimum must not exceed Maximum, as std::clamp is undefined otherwise.
void UpDown::SetPosition(int value) { position = std::clamp(value, Minimum, Maximum); }

void UpDown::Click(bool upwards) {
  // Steps are whole numbers well inside int: the sum cannot overflow.
  SetPosition(position + (upwards ? Increment : -Increment));
  buddy->setText(QString::number(position));
  if (OnClick) OnClick();
}
