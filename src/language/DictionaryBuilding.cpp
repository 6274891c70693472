#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/SpanishLetters.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"

namespace talu {

namespace {

// The decimal digits of |letterCounts|, most significant first: at most three for a negative
// value, at most four for a positive one.
struct LetterCounts {
  explicit LetterCounts(int letterCounts) {
    const std::size_t maxDigits = letterCounts < 0 ? 3 : 4;
    long long value = letterCounts < 0 ? -static_cast<long long>(letterCounts) : letterCounts;
    int reversed[4];
    do {
      reversed[size++] = static_cast<int>(value % 10);
      value /= 10;
    } while (value != 0 && size < maxDigits);
    for (std::size_t i = 0; i < size; ++i) digit[i] = reversed[size - 1 - i];
  }
  // The count that applies to piece i of k.
  int For(std::size_t i, std::size_t k, bool reverse) const { return digit[reverse ? k - 1 - i : i]; }

  int digit[4] = {};
  std::size_t size = 0;
};

// The pieces of a text between separators. Only the first five are kept: a text of more than
// four pieces is never cut.
struct Pieces {
  Pieces(std::string_view text, char separator) {
    for (std::size_t start = 0;; ++count) {
      const std::size_t end = text.find(separator, start);
      if (count < 5) piece[count] = text.substr(start, end == std::string_view::npos ? end : end - start);
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    ++count;
  }

  std::string_view piece[5];
  std::size_t count = 0;
};

std::string_view Cut(std::string_view piece, int count) { return piece.substr(0, static_cast<std::size_t>(count)); }

bool StartsLongerThan(std::string_view word, std::string_view head) {
  return word.size() > head.size() && word.starts_with(head);
}

std::string AbbreviateParts(const std::string& word, const LetterCounts& counts, bool reverse) {
  const Pieces parts(word, '_');
  const std::size_t k = parts.count;
  if (k == 1) {
    if (word == "ELSEIF") return "ELSEI";  // apart from ELS, the abbreviation of ELSE
    // Material names keep their grade: HORMIGÓN25 -> HOR25, MADERA_C14 has two parts.
    for (std::string_view head : {"HORMIGÓN", "CONCRETE", "MADERA", "WOOD"})
      if (StartsLongerThan(word, head)) return word.substr(0, 3) + word.substr(head.size());
    return std::string(Cut(word, counts.digit[0]));
  }
  if (k == 2) {
    // Three letters per part would make both PLA_STR.
    if (word == "PLANE_STRAIN") return "PLA_STRA";
    if (word == "PLANE_STRESS") return "PLA_STRE";
  }
  if (k > 3 || counts.size < k) return word;
  std::string result;
  for (std::size_t i = 0; i < k; ++i) {
    if (i > 0) result += '_';
    result += Cut(parts.piece[i], counts.For(i, k, reverse));
  }
  return result;
}

std::string AbbreviateWords(const std::string& text, const LetterCounts& counts, bool reverse) {
  const Pieces words(text, ' ');
  const std::size_t k = words.count;
  if (k == 1) return std::string(Cut(text, counts.digit[0]));
  if (k > 4 || counts.size < k) return text;
  std::string result;
  for (std::size_t i = 0; i < k; ++i) {
    int count = counts.For(i, k, reverse);
    // Keeps the abbreviations of the English strain and stress maps apart.
    if (reverse && k == 3 && i == 2 && count == 3 && (words.piece[i] == "strain" || words.piece[i] == "stress"))
      count = 4;
    const std::string_view piece = Cut(words.piece[i], count);
    if (piece.empty()) continue;
    result += i > 0 ? ToUpperSpanish(piece.substr(0, 1)) : std::string(piece.substr(0, 1));
    result += piece.substr(1);
  }
  return result;
}

void ReplaceFirst(std::string& text, char from, const char* to) {
  const std::size_t position = text.find(from);
  if (position != std::string::npos) text.replace(position, 1, to);
}

std::string CollationKey(std::string_view text) {
  std::string key = RemoveAccents(ToUpperSpanish(text), false);
  ReplaceFirst(key, 'N', "NN");
  ReplaceFirst(key, '\xD1', "NO");  // Ñ
  std::string result;
  for (char c : key) {
    if (c == '-') continue;
    result += c == '_' ? ' ' : c;
  }
  return result;
}

// Exchange sort: the order the readers of the dictionaries rely on is fully given by belongsBefore.
template <typename Before>
void ExchangeSort(Table& rows, Before belongsBefore) {
  for (std::size_t i = 0; i + 1 < rows.size(); ++i)
    for (std::size_t j = i + 1; j < rows.size(); ++j)
      if (belongsBefore(rows[j], rows[i])) rows[i].swap(rows[j]);
}

std::size_t KeywordSortKey(const DictionaryRow& row) {
  return row.at(ColumnSpanish).size() + (row.at(ColumnKind) == "COMMAND" ? 1000 : 0);
}

bool KeywordBefore(const DictionaryRow& a, const DictionaryRow& b) {
  const std::size_t keyA = KeywordSortKey(a), keyB = KeywordSortKey(b);
  if (keyA != keyB) return keyA > keyB;
  return CompareSpanish(a.at(ColumnSpanish), b.at(ColumnSpanish)) < 0;
}

bool NameBefore(const DictionaryRow& a, const DictionaryRow& b) {
  const std::size_t lengthA = a.at(ColumnSpanish).size(), lengthB = b.at(ColumnSpanish).size();
  if (lengthA != lengthB) return lengthA > lengthB;
  return CompareSpanish(a.at(ColumnSpanish), b.at(ColumnSpanish)) < 0;
}

DictionaryRow KeywordRow(const TableRow& tableRow) {
  DictionaryRow row(7);
  row[ColumnSpanish] = tableRow.at(0);
  row[ColumnEnglish] = tableRow.at(1);
  row[ColumnSpanishAbbreviated] = AbbreviateKeyword(row[ColumnSpanish], -333, false);
  row[ColumnEnglishAbbreviated] = AbbreviateKeyword(row[ColumnEnglish], -333, false);
  row[ColumnSpanishPlain] = RemoveAccents(row[ColumnSpanish], true);
  row[ColumnSpanishAbbreviatedPlain] = RemoveAccents(row[ColumnSpanishAbbreviated], true);
  row[ColumnKind] = tableRow.at(2);
  return row;
}

DictionaryRow NameRow(const TableRow& tableRow) {
  return {tableRow.at(0), tableRow.at(1), RemoveAccents(tableRow.at(0), true)};
}

// Both phrase tables are stored longest first, so one merge pass orders the whole dictionary.
void MergePhrases(const Table& messages1, const Table& messages2) {
  std::size_t i = 0, j = 0;
  DictionaryMessages.reserve(messages1.size() + messages2.size());
  while (i < messages1.size() || j < messages2.size()) {
    bool takeFirst;
    if (j == messages2.size()) {
      takeFirst = true;
    } else if (i == messages1.size()) {
      takeFirst = false;
    } else {
      const std::string& a = messages1[i].at(0);
      const std::string& b = messages2[j].at(0);
      takeFirst = a.size() != b.size() ? a.size() > b.size() : CompareSpanish(a, b) < 0;
    }
    const TableRow& taken = takeFirst ? messages1[i++] : messages2[j++];
    DictionaryMessages.push_back({taken.at(0), taken.at(1)});
  }
}

}  // namespace

char PlainLetter(char letter, bool replaceEnye) {
  switch (static_cast<unsigned char>(letter)) {
    case 0xE1: return 'a';
    case 0xE9: return 'e';
    case 0xED: return 'i';
    case 0xF3: return 'o';
    case 0xFA: return 'u';
    case 0xC1: return 'A';
    case 0xC9: return 'E';
    case 0xCD: return 'I';
    case 0xD3: return 'O';
    case 0xDA: return 'U';
    case 0xF1: return replaceEnye ? 'n' : letter;
    case 0xD1: return replaceEnye ? 'N' : letter;
    default: return letter;
  }
}

std::string RemoveAccents(const std::string& text, bool replaceEnye) {
  std::string plain(text);
  for (char& c : plain) c = PlainLetter(c, replaceEnye);
  return plain;
}

std::string AbbreviateKeyword(const std::string& word, int letterCounts, bool reverse) {
  if (letterCounts == 0) return word;
  const LetterCounts counts(letterCounts);
  return letterCounts < 0 ? AbbreviateParts(word, counts, reverse) : AbbreviateWords(word, counts, reverse);
}

int CompareSpanish(std::string_view a, std::string_view b) {
  const std::string keyA = CollationKey(a), keyB = CollationKey(b);
  const std::size_t shorter = keyA.size() < keyB.size() ? keyA.size() : keyB.size();
  for (std::size_t i = 0; i < shorter; ++i) {
    const auto ca = static_cast<unsigned char>(keyA[i]), cb = static_cast<unsigned char>(keyB[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (keyA.size() == keyB.size()) return 0;
  return keyA.size() < keyB.size() ? -1 : 1;
}

void SortDictionaries() {
  ExchangeSort(DictionaryKeywords, KeywordBefore);
  ExchangeSort(DictionaryNames, NameBefore);
}

void BuildDictionariesFrom(int language, const Table& keywords1, const Table& keywords2, const Table& functionNames,
                           const Table& resultNames, const Table& messages1, const Table& messages2) {
  LanguageCurrent = language;
  if (!DictionaryKeywords.empty()) return;
  for (const Table* table : {&keywords1, &keywords2})
    for (const TableRow& row : *table) DictionaryKeywords.push_back(KeywordRow(row));
  for (const Table* table : {&functionNames, &resultNames})
    for (const TableRow& row : *table) DictionaryNames.push_back(NameRow(row));
  MergePhrases(messages1, messages2);
  SortDictionaries();
}

void BuildDictionaries(int language, const Table& keywords2, const Table& resultNames, const Table& messages2) {
  BuildDictionariesFrom(language, TableKeywords1, keywords2, TableFunctionNames, resultNames, TableMessages1,
                        messages2);
}

}  // namespace talu
