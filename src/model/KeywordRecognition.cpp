#include "model/KeywordRecognition.h"

#include "base/SpanishLetters.h"
#include "language/Dictionaries.h"

namespace talu {

namespace {

bool HasAccent(const std::string& word) {
  for (char c : word) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 && IsIdentifierChar(c)) return true;
  }
  return false;
}

const TableRow* FindRow(const Table& dictionary, const std::string& spanish) {
  for (const TableRow& row : dictionary)
    if (row.at(ColumnSpanish) == spanish) return &row;
  return nullptr;
}

bool SpellsRow(const std::string& upper, bool accent, const TableRow& row) {
  if (upper == row.at(ColumnSpanish) || upper == row.at(ColumnEnglish) || upper == row.at(ColumnSpanishAbbreviated) ||
      upper == row.at(ColumnEnglishAbbreviated))
    return true;
  return !accent && (upper == row.at(ColumnSpanishPlain) || upper == row.at(ColumnSpanishAbbreviatedPlain));
}

}  // namespace

bool MatchKeyword(const std::string& word, const std::string& keyword) {
  const std::string upper = ToUpperSpanish(word);
  if (upper == keyword) return true;
  const TableRow* row = FindRow(DictionaryKeywords, keyword);
  return row != nullptr && SpellsRow(upper, HasAccent(word), *row);
}

const std::string& FindKeywordKind(const std::string& word, bool allKinds) {
  static const std::string none = "NONE";
  const std::string upper = ToUpperSpanish(word);
  const bool accent = HasAccent(word);
  for (const TableRow& row : DictionaryKeywords) {
    if (!allKinds && row.at(ColumnKind) != "SUBCOMMAND") continue;
    if (SpellsRow(upper, accent, row)) return row.at(ColumnKind);
  }
  return none;
}

bool FindNameIndex(const std::string& word, const std::string& name) {
  if (word == name) return true;
  const TableRow* row = FindRow(DictionaryNames, name);
  if (row == nullptr) return false;
  if (word == row->at(ColumnEnglish)) return true;
  if (HasAccent(word)) return false;
  return word == row->at(ColumnNamePlain);
}

}  // namespace talu
