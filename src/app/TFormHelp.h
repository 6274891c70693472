// The help window: a help page in TALU's own browser, so that help needs no desktop viewer. Links
// between the pages are followed inside it; links to the web go to the desktop's browser.
#pragma once

#include <QDialog>

class QTextBrowser;

class TFormHelp : public QDialog {
  Q_OBJECT

 public:
  explicit TFormHelp(QWidget* owner = nullptr);

  // Shows the page (a full path) and brings the window to the front; it stays open beside the
  // main window.
  void ShowPage(const QString& page);

  QTextBrowser* Browser;
};
