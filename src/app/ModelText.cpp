/*
 * Converts between the model's Windows-1252 bytes and Qt's UTF-16, and between the editor's line
 * ends and those of data files. ToQString and ToModelText change only the encoding; the editor and
 * data functions also change line ends.
 */
#include "ModelText.h"

#include <QTextDocument>

#include "base/NumberFormat.h"
#include "base/TextEncoding.h"
#include "language/Translate.h"

namespace talu {

QString ToQString(const std::string& modelText) {
  const std::u16string wide = Cp1252ToUtf16(modelText);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string ToModelText(const QString& text) {
  return Utf16ToCp1252(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

std::string EditorTextToData(const QString& editorText) {
  QString text = editorText;
  // Separators must become '\n' before the next step widens each '\n' to CR LF; in the other order
  // they would end as bare line feeds.
  text.replace(QChar::ParagraphSeparator, QChar('\n'));
  text.replace(QChar::LineSeparator, QChar('\n'));
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  std::string narrow = NarrowText(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
  narrow.pop_back();  // the terminating NUL
  return narrow;
}

// toRawText marks paragraph ends with U+2029, which EditorTextToData turns into line ends.
std::string DataTextOf(const QTextDocument& document) { return EditorTextToData(document.toRawText()); }

QString DataTextToEditor(const std::string& dataText) {
  QString text = ToQString(dataText);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

QString TranslatedText(const std::string& spanish) { return ToQString(Translate(spanish, 0, 0)); }

}  // namespace talu
