#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "TFormMain.h"

namespace {

QtMessageHandler qtHandler = nullptr;
bool startingDisplay = true;

// Qt ends a program that finds no display with advice to reinstall it; the cause is the display.
void ReportMissingDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg && startingDisplay) {
    // The console takes UTF-8, where the program's own literals are cp1252.
    std::fputs("TALU necesita una pantalla gr\xC3\xA1" "fica: no se pudo abrir ninguna (DISPLAY, WAYLAND_DISPLAY).\n"
               "TALU needs a graphical display: none could be opened (DISPLAY, WAYLAND_DISPLAY).\n",
               stderr);
    std::_Exit(EXIT_FAILURE);
  }
  if (qtHandler != nullptr) qtHandler(type, context, message);
}

}  // namespace

int main(int argc, char* argv[]) {
  qtHandler = qInstallMessageHandler(ReportMissingDisplay);
  QApplication application(argc, argv);
  startingDisplay = false;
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
