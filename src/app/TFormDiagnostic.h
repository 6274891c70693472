// The list window of the solution diagnostic: a read-only memo of fixed-pitch lines in a window
// with the system menu only, sized to its lines and placed beside the main window.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QPlainTextEdit;

class TFormDiagnostic : public QDialog {
  Q_OBJECT

 public:
  explicit TFormDiagnostic(QWidget* owner = nullptr);

  // Caption and lines (model text) replace the window's; the window takes 39 characters and
  // windowLines lines of the owner's font height and stands 20 pixels right of the owner's left
  // edge, centred on it vertically and kept on the screen. Modal: returns once closed.
  void ShowLines(const QString& caption, const std::vector<std::string>& lines, int windowLines);

  QPlainTextEdit* MemoList;
};
