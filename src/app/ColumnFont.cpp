#include "ColumnFont.h"

#include <QFontDatabase>

QFont ColumnFont() {
  // A family that is not installed is not an error to the font matcher: it takes the closest
  // face it has, which is as likely proportional. So the named face only where it exists.
  const QString named = QStringLiteral("Lucida Console");
  QFont font = QFontDatabase::hasFamily(named) ? QFont(named) : QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  return font;
}
