// A pair of arrow buttons bound to a numbers-only edit: a click moves the position by the step
// within the range, writes it into the edit and reports the click.
#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

class UpDown : public QWidget {
  Q_OBJECT

 public:
  UpDown(QLineEdit* buddy, QWidget* parent);

  int Minimum = 0;
  int Maximum = 99999;
  int Increment = 1;
  int Position() const { return position; }
  // Kept within the range; the edit is not touched.
  void SetPosition(int value);
  // Runs after a click has moved the position and written it into the edit.
  std::function<void()> OnClick;
  // up: one step up, else down.
  void Click(bool up);

 private:
  QLineEdit* buddy;
  QToolButton *up, *down;
  int position = 0;
};
