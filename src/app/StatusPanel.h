// A panel of the status bar, as wide as its text needs and never narrower than its base width. A
// panel that may shrink gives up width when the window is too narrow for every panel; its text
// then ends in "…", and its tooltip shows the whole of it.
#pragma once

#include <QLabel>

namespace talu {

class StatusPanel : public QLabel {
  Q_OBJECT

 public:
  StatusPanel(int baseWidth, bool shrinks, QWidget* parent);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool TextIsCut() const;

  int baseWidth_;
  bool shrinks_;
};

}  // namespace talu
