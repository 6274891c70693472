// Model text (Windows-1252 bytes) as Qt text and back; every QString of model text passes here.
#pragma once

#include <QString>
#include <string>

class QTextDocument;

namespace talu {

QString ToQString(const std::string& modelText);
std::string ToModelText(const QString& text);

// The editor keeps one '\n' (or a paragraph or line separator) per line end; data files and
// the model want CR LF.
std::string EditorTextToData(const QString& editorText);
// The data text of an editor's document with every character as typed: its plain text would
// turn no-break spaces into blanks.
std::string DataTextOf(const QTextDocument& document);
QString DataTextToEditor(const std::string& dataText);

// Translate of a Spanish model text, as Qt text.
QString TranslatedText(const std::string& spanish);

}  // namespace talu
