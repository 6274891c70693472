#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include "language/Dictionaries.h"

namespace talu {

namespace {

// The texts that Qt's Spanish catalogue lacks: the kinds of entries of the file dialogs, which
// Qt 6 asks under a context that the catalogue does not hold yet.
class MissingSpanish : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    static const struct {
      const char* context;
      const char* source;
      const char16_t* spanish;
    } texts[] = {
        {"QAbstractFileIconProvider", "Folder", u"Carpeta"},
        {"QAbstractFileIconProvider", "Drive", u"Unidad"},
        {"QAbstractFileIconProvider", "Shortcut", u"Acceso directo"},
        {"QAbstractFileIconProvider", "Unknown", u"Desconocido"},
    };
    for (const auto& text : texts)
      if (qstrcmp(context, text.context) == 0 && qstrcmp(source, text.source) == 0)
        return QString::fromUtf16(text.spanish);
    return {};
  }
};

}  // namespace

void ApplyQtLanguage(int language) {
  // One catalogue for the whole application, loaded at its first use and owned by it, with the
  // texts it lacks in front of it.
  static QPointer<QTranslator> spanish;
  static QPointer<QTranslator> missing;
  static bool loaded = false;
  if (spanish.isNull()) {
    spanish = new QTranslator(QCoreApplication::instance());
    missing = new MissingSpanish(QCoreApplication::instance());
    loaded = spanish->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  }
  if (!loaded) return;
  // Qt would stack a second installation of the same catalogue, and one removal would leave it.
  QCoreApplication::removeTranslator(missing);
  QCoreApplication::removeTranslator(spanish);
  if (language != LanguageSpanish) return;
  QCoreApplication::installTranslator(spanish);
  QCoreApplication::installTranslator(missing);
}

}  // namespace talu
