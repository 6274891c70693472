#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "TFormMain.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("TALU"));
  // Ties the windows to the desktop entry of the same name.
  QGuiApplication::setDesktopFileName(QStringLiteral("talu"));
  try {
    TFormMain window(QApplication::arguments().mid(1));
    window.show();
    return QApplication::exec();
  } catch (const std::exception& failure) {
    QMessageBox::critical(nullptr, QStringLiteral("TALU"), QString::fromLocal8Bit(failure.what()));
  } catch (...) {
    QMessageBox::critical(nullptr, QStringLiteral("TALU"), QString());
  }
  return 0;
}
