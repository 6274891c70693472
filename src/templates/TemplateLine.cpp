#include "templates/TemplateLine.h"

#include <cctype>

#include "language/Dictionaries.h"
#include "language/Translate.h"

namespace talu {

namespace {

bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || (c & 0x80) != 0; }

// The functions that the line's expressions call ("redon(" and the like), in the interface
// language: the phrase translation leaves expressions alone.
std::string WithFunctionNames(std::string text) {
  if (LanguageCurrent == LanguageSpanish) return text;
  for (const DictionaryRow& row : DictionaryNames) {
    const std::string call = row.at(ColumnSpanish) + "(";
    const std::string english = row.at(ColumnEnglish) + "(";
    for (std::size_t p = text.find(call); p != std::string::npos; p = text.find(call, p)) {
      if (p > 0 && IsNameCharacter(text[p - 1])) {
        p += call.size();
        continue;
      }
      text.replace(p, call.size(), english);
      p += english.size();
    }
  }
  return text;
}

}  // namespace

std::string TemplateLineText(const TemplateLine& line) {
  return WithFunctionNames(line.Translated ? Translate(line.Text, line.Mode, line.Letters) : std::string(line.Text));
}

}  // namespace talu
