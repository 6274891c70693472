// The list window: a read-only text of fixed-width lines that the report commands fill and show
// modally, sized from the number of character columns and text lines they ask for.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QPlainTextEdit;

class TFormList : public QDialog {
  Q_OBJECT

 public:
  explicit TFormList(QWidget* owner = nullptr);

  // Gives the window the caption (already translated) and the lines, sizes it for columns
  // characters by lines text lines in the font of the main window, or larger to show as much in
  // its own font (within the screen), places it 20 pixels right of
  // the main window's left edge, centred on it vertically within the screen, and shows it
  // modally until the user closes it.
  void ShowLines(const std::string& caption, int columns, int lines, const std::vector<std::string>& rows,
                 const QWidget* mainWindow);

  QPlainTextEdit* MemoList;

 private:
  // The size and place the window takes for columns by lines next to mainWindow.
  QRect PlaceFor(int columns, int lines, const QWidget* mainWindow) const;
  // The size that shows lines lines of columns characters, and the widest of rows, in the list's
  // own font without scrolling.
  QSize TextSize(const std::vector<std::string>& rows, int columns, int lines) const;
};
