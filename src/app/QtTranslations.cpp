#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include "language/Dictionaries.h"

namespace talu {

void ApplyQtLanguage(int language) {
  // One catalogue for the whole application, loaded at its first use and owned by it.
  static QPointer<QTranslator> spanish;
  static bool loaded = false;
  if (spanish.isNull()) {
    spanish = new QTranslator(QCoreApplication::instance());
    loaded = spanish->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  }
  if (!loaded) return;
  // Qt would stack a second installation of the same catalogue, and one removal would leave it.
  QCoreApplication::removeTranslator(spanish);
  if (language == LanguageSpanish) QCoreApplication::installTranslator(spanish);
}

}  // namespace talu
