#include "HelpPage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include "language/Dictionaries.h"

namespace talu {

QString HelpPageName(int language) {
  return QStringLiteral("help/") +
         (language == LanguageEnglish ? QStringLiteral("en.html") : QStringLiteral("es.html"));
}

QString FindHelpPage(int language) {
  const QString page = HelpPageName(language);
  const QString programFolder = QCoreApplication::applicationDirPath();
  const QStringList candidates = {
      programFolder + QChar('/') + page,
      programFolder + QStringLiteral("/../share/talu/") + page,
      QStringLiteral(TALU_DATA_DIR "/") + page,
  };
  for (const QString& candidate : candidates)
    if (QFileInfo(candidate).isFile()) return QFileInfo(candidate).canonicalFilePath();
  return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("talu/") + page);
}

}  // namespace talu
