#include "language/Translate.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/NumberFormat.h"
#include "base/SpanishLetters.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"

namespace talu {

std::string TranslationBuffer;

namespace {

bool IsUpperLetter(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0xC1: case 0xC9: case 0xCD: case 0xD1: case 0xD3: case 0xDA: return true;  // Á É Í Ñ Ó Ú
    default: return c >= 'A' && c <= 'Z';
  }
}

// As ToUpperSpanish, one letter at a time: a-z and á é í ñ ó ú (their capitals lie 0x20 lower).
char UpperSpanish(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0xE1: case 0xE9: case 0xED: case 0xF1: case 0xF3: case 0xFA: return static_cast<char>(c - 0x20);
    default: return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
}

void Capitalise(std::string& form) {
  if (!form.empty()) form[0] = UpperSpanish(form[0]);
}

// IsIdentifierChar as a table: the searches ask it of every character of long texts.
std::array<bool, 256> MakeWordLetters() {
  std::array<bool, 256> table;
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = IsIdentifierChar(static_cast<char>(i));
  return table;
}
const std::array<bool, 256> WordLetters = MakeWordLetters();
inline bool IsWordLetter(char c) { return WordLetters[static_cast<unsigned char>(c)]; }

using FoldTable = std::array<char, 256>;

FoldTable MakeFoldTable(bool upper) {
  FoldTable table;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const char letter = static_cast<char>(i);
    table[i] = PlainLetter(upper ? UpperSpanish(letter) : letter, false);
  }
  return table;
}

// Every dictionary row folds its forms for every text translated, hence the tables.
const FoldTable PlainTable = MakeFoldTable(false);
const FoldTable UpperPlainTable = MakeFoldTable(true);

// A letter without its accent (ñ kept), upper-cased first when upper is set.
inline char Fold(char c, bool upper) { return (upper ? UpperPlainTable : PlainTable)[static_cast<unsigned char>(c)]; }

std::string Fold(std::string_view text, bool upper) {
  std::string folded(text);
  for (char& c : folded) c = Fold(c, upper);
  return folded;
}

std::size_t CountLetters(const std::string& text, std::size_t position, std::size_t length) {
  const auto begin = text.begin() + static_cast<std::ptrdiff_t>(position);
  return static_cast<std::size_t>(std::count_if(begin, begin + static_cast<std::ptrdiff_t>(length), IsWordLetter));
}

// A dictionary form folded as the text it is sought in. Forms are short: they are folded on the
// stack, since most rows of a dictionary are sought and not found.
class FoldedForm {
 public:
  FoldedForm(std::string_view word, bool upper) {
    char* folded = shortForm_;
    if (word.size() > sizeof shortForm_) {
      longForm_.resize(word.size());
      folded = longForm_.data();
    }
    for (std::size_t i = 0; i < word.size(); ++i) folded[i] = Fold(word[i], upper);
    view_ = std::string_view(folded, word.size());
  }
  FoldedForm(const FoldedForm&) = delete;
  FoldedForm& operator=(const FoldedForm&) = delete;

  std::string_view View() const { return view_; }

 private:
  char shortForm_[64];
  std::string longForm_;
  std::string_view view_;
};

// Whether the sought text, found at p, stands there as a whole word; a plural "s" or "S" may
// follow it.
bool IsWholeWordAt(std::string_view text, std::size_t p, std::size_t length) {
  if (p > 0 && IsWordLetter(text[p - 1])) return false;
  const std::size_t end = p + length;
  if (end == text.size() || !IsWordLetter(text[end])) return true;
  const bool plural = text[end] == 's' || text[end] == 'S';
  return plural && (end + 1 == text.size() || !IsWordLetter(text[end + 1]));
}

// The first whole-word occurrence of sought in text, both folded alike, searched through the
// whole text.
std::int64_t ScanWholeWord(std::string_view text, std::string_view sought) {
  if (sought.empty()) return -1;
  for (std::size_t p = text.find(sought); p != std::string_view::npos; p = text.find(sought, p + 1))
    if (IsWholeWordAt(text, p, sought.size())) return static_cast<std::int64_t>(p);
  return -1;
}

// FNV-1a, letter by letter, so that a plural key follows from the singular one.
constexpr std::uint64_t HashStart = 14695981039346656037ull;
inline std::uint64_t HashStep(std::uint64_t hash, char c) {
  return (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
}

// Where the words of the working text begin, by the hash of their upper-case accent-free
// letters, each list ascending: a form is then tried only where its first word stands, not
// throughout the text. Hashes that collide only add candidates.
class WordStarts {
 public:
  void Build(std::string_view text) {
    slots_.assign(64, Slot{});
    lists_.clear();
    for (std::size_t p = 0; p < text.size(); ++p)
      if (IsWordLetter(text[p]) && (p == 0 || !IsWordLetter(text[p - 1]))) ListFor(HashOfWordAt(text, p)).push_back(p);
  }

  // A word that an edit left beginning at p.
  void Add(std::string_view text, std::size_t p) {
    std::vector<std::size_t>& list = ListFor(HashOfWordAt(text, p));
    list.insert(std::upper_bound(list.begin(), list.end(), p), p);
  }

  const std::vector<std::size_t>& Of(std::uint64_t hash) const {
    static const std::vector<std::size_t> none;
    for (std::size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[i];
      if (slot.list == Slot::Free) return none;
      if (slot.hash == hash) return lists_[slot.list];
    }
  }

 private:
  // Open addressing, at most half full, so that a search stops at a free slot.
  struct Slot {
    static constexpr std::size_t Free = static_cast<std::size_t>(-1);
    std::uint64_t hash = 0;
    std::size_t list = Free;
  };

  static std::uint64_t HashOfWordAt(std::string_view text, std::size_t p) {
    std::uint64_t hash = HashStart;
    for (; p < text.size() && IsWordLetter(text[p]); ++p) hash = HashStep(hash, text[p]);
    return hash;
  }

  std::vector<std::size_t>& ListFor(std::uint64_t hash) {
    std::size_t i = hash & (slots_.size() - 1);
    for (; slots_[i].list != Slot::Free; i = (i + 1) & (slots_.size() - 1))
      if (slots_[i].hash == hash) return lists_[slots_[i].list];
    slots_[i] = {hash, lists_.size()};
    lists_.emplace_back();
    if (2 * lists_.size() > slots_.size()) Grow();
    return lists_.back();
  }

  void Grow() {
    std::vector<Slot> old(2 * slots_.size());
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.list == Slot::Free) continue;
      std::size_t i = slot.hash & (slots_.size() - 1);
      while (slots_[i].list != Slot::Free) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::vector<std::vector<std::size_t>> lists_;
};

// What one replacement did to the working copy: `removed` characters at `position` became
// `inserted` blanks.
struct WorkEdit {
  std::size_t position, removed, inserted;
};

WorkEdit ReplaceAligned(std::string& work, std::string& result, const std::string& spanish, const std::string& english,
                        int mode, std::size_t p) {
  const std::size_t s = spanish.size(), e = english.size();
  if ((mode != AlignmentLeft && mode != AlignmentRight) || s == e) {
    work.replace(p, s, e, ' ');
    result.replace(p, s, english);
    return {p, s, e};
  }
  if (e < s) {
    const std::string padding(s - e, ' ');
    result.replace(p, s, mode == AlignmentLeft ? english + padding : padding + english);
    work.replace(p, s, s, ' ');
    return {p, s, s};
  }
  // A longer English text takes over the characters after (left) or before (right) the Spanish
  // text. Those are gone from the result, so they are blanked in the working copy too: a word
  // found there later would be written into the middle of the English text. A right-aligned
  // word with too little room before it starts at the beginning of the text.
  const std::size_t start = mode == AlignmentLeft ? p : (p + s >= e ? p + s - e : 0);
  result.replace(start, std::min(e, result.size() - start), english);
  const std::size_t covered = std::min(start + e, work.size()) - start;
  work.replace(start, covered, covered, ' ');
  return {start, covered, covered};
}

// Text between square brackets or single quotes, and between braces, is blanked in the working
// copy so that nothing in it is found. A lower-case " y " inside brackets stays, so that a
// message joining two quoted numbers still reads "and" between them.
void BlankProtectedSpans(std::string& work) {
  const std::string original = work;
  const auto isConjunction = [&original](std::size_t i) {
    return original[i] == 'y' && i > 0 && original[i - 1] == ' ' && i + 1 < original.size() && original[i + 1] == ' ';
  };
  bool inside = false;
  for (std::size_t i = 0; i < work.size(); ++i) {
    const char c = original[i];
    if (c == '[') {
      inside = true;
    } else if (inside) {
      if (c == ']' || c == '\'')
        inside = false;
      else if (!isConjunction(i))
        work[i] = ' ';
    } else if (c == '\'') {
      inside = true;
    }
  }
  bool insideBraces = false;
  for (char& c : work) {
    if (c == '{')
      insideBraces = true;
    else if (c == '}')
      insideBraces = false;
    else if (insideBraces)
      c = ' ';
  }
}

void ApplyDateRule(std::string& text) {
  static const char* const months[12][2] = {
      {" de enero de", "January "},   {" de febrero de", "February "},     {" de marzo de", "March "},
      {" de abril de", "April "},     {" de mayo de", "May "},             {" de junio de", "June "},
      {" de julio de", "July "},      {" de agosto de", "August "},        {" de septiembre de", "September "},
      {" de octubre de", "October "}, {" de noviembre de", "November "}, {" de diciembre de", "December "},
  };
  // Downward, so that day 31 is written before the pattern of day 1 could match inside it.
  for (int day = 31; day >= 1; --day) {
    const std::string number = FormatNumber(day);
    for (const auto& month : months) ReplaceAll(text, number + month[0], month[1] + number + "**,");
    if (day == 1) break;
    ReplaceAll(text, "**,", day == 2 ? "nd," : day == 3 ? "rd," : "th,");
  }
  ReplaceAll(text, "**,", "st,");
}

// One translation: every search runs in the working copy (through its accent-free and
// upper-cased accent-free copies), every replacement changes both it and the result.
class Translation {
 public:
  Translation(std::string& result, int mode) : result_(result), work_(result), mode_(mode) {
    BlankProtectedSpans(work_);
    plain_ = Fold(work_, false);
    upperPlain_ = Fold(work_, true);
    letterCount_ = CountLetters(work_, 0, work_.size());
  }

  void Run(int letters) {
    KeywordPass(false);
    KeywordPass(true);
    if (letters > 0) {
      HeadingPass();
      PhrasePass(letters, true, true);
      PhrasePass(0, false, true);
    } else {
      PhrasePass(0, false, true);
      PhrasePass(3, false, false);
    }
  }

 private:
  // The form a pass seeks for a row: the row's own text, or its abbreviation kept in scratch.
  static const std::string& Form(const std::string& text, int letters, bool reverse, std::string& scratch) {
    if (letters == 0) return text;
    scratch = AbbreviateKeyword(text, letters, reverse);
    return scratch;
  }

  // The second pass finds keywords written in their abbreviated form (three letters a part).
  void KeywordPass(bool abbreviated) {
    const int counts = abbreviated ? -333 : 0;
    for (const DictionaryRow& row : DictionaryKeywords) {
      if (ended_) return;
      const std::string& spanish = Form(row.at(ColumnSpanish), counts, false, formScratch_);
      std::int64_t p = Find(spanish, false);
      if (p < 0) continue;
      const std::string english = AbbreviateKeyword(row.at(ColumnEnglish), counts, false);
      do {
        Replace(spanish, english, static_cast<std::size_t>(p));
      } while (!ended_ && (p = Find(spanish, false)) >= 0);
    }
  }

  // The column headings with an English of their own, found as whole words.
  void HeadingPass() {
    for (const TableRow& row : TableColumnHeadings)
      for (std::int64_t p = Find(row.at(0), false); !ended_ && p >= 0; p = Find(row.at(0), false))
        Replace(row.at(0), row.at(1), static_cast<std::size_t>(p));
  }

  // letters: the letter counts the forms are abbreviated with (0: whole phrases); the English
  // form takes them in English word order when reverseEnglish is set. Full steps carry the
  // capital and the plural over; short steps replace only the form exactly as it stands.
  void PhrasePass(int letters, bool reverseEnglish, bool fullSteps) {
    for (const DictionaryRow& row : DictionaryMessages) {
      if (ended_) return;
      const std::string& form = Form(row.at(ColumnSpanish), letters, false, formScratch_);
      // Only a form shorter than its phrase is an abbreviation.
      bool checked = fullSteps || form.size() == row.at(ColumnSpanish).size();
      while (!ended_) {
        std::string spanish;
        const std::int64_t p = fullSteps ? FindWithCase(form, spanish) : FindAsWritten(form);
        if (p < 0) break;
        // An abbreviation that spells a word of the phrases ("mal" of "mallado") is that word.
        if (!checked && IsWordOfPhrases(form)) break;
        checked = true;
        if (!fullSteps) spanish = form;
        std::string english = AbbreviateKeyword(row.at(ColumnEnglish), letters, reverseEnglish);
        if (fullSteps) FitToOccurrence(static_cast<std::size_t>(p), spanish, english);
        Replace(spanish, english, static_cast<std::size_t>(p));
      }
    }
  }

  std::int64_t FindAsWritten(const std::string& spanish) { return Find(spanish, false); }

  // Whether word stands as a whole word, case and accents aside, in a Spanish phrase of the
  // dictionary.
  static bool IsWordOfPhrases(const std::string& word) {
    const FoldedForm sought(word, true);
    for (const DictionaryRow& row : DictionaryMessages) {
      const std::string phrase = Fold(row.at(ColumnSpanish), true);
      for (std::size_t p = phrase.find(sought.View()); p != std::string::npos; p = phrase.find(sought.View(), p + 1)) {
        const std::size_t end = p + sought.View().size();
        if ((p == 0 || !IsWordLetter(phrase[p - 1])) && (end == phrase.size() || !IsWordLetter(phrase[end])))
          return true;
      }
    }
    return false;
  }

  // Only occurrences written as the first case-blind one decides are found: in small letters, or
  // with a capital first letter followed by a letter. A capital letter standing alone (a column
  // name) never takes the capital form. spanish receives the form as found.
  std::int64_t FindWithCase(const std::string& form, std::string& spanish) {
    const std::int64_t first = Find(form, true);
    if (first < 0) return -1;
    spanish = form;
    const auto f = static_cast<std::size_t>(first);
    if (f + 1 < work_.size() && IsUpperLetter(work_[f]) && IsWordLetter(work_[f + 1])) Capitalise(spanish);
    return FindAsWritten(spanish);
  }

  // The capital of the occurrence goes over to the English form, and a plural "s" is replaced too;
  // an English participle ("renumbered") takes no plural.
  void FitToOccurrence(std::size_t p, std::string& spanish, std::string& english) const {
    if (IsUpperLetter(work_[p])) Capitalise(english);
    if (p + spanish.size() < work_.size() && work_[p + spanish.size()] == 's') {
      spanish += 's';
      if (!english.ends_with("ed")) english += 's';
    }
  }

  // The first whole-word occurrence of word in the accent-free copy (upper: the upper-cased one),
  // folded the same way, or -1.
  std::int64_t Find(std::string_view word, bool upper) {
    const std::string_view text = upper ? upperPlain_ : plain_;
    std::size_t firstWord = 0;
    std::uint64_t hash = HashStart;
    for (; firstWord < word.size() && IsWordLetter(word[firstWord]); ++firstWord)
      hash = HashStep(hash, Fold(word[firstWord], true));
    // A form that does not begin with a letter does not begin a word either.
    if (firstWord == 0) return ScanWholeWord(text, FoldedForm(word, upper).View());
    if (startsStale_) {
      starts_.Build(upperPlain_);
      startsStale_ = false;
    }
    // A form of one word also stands at the start of its plural.
    static const std::vector<std::size_t> none;
    const std::vector<std::size_t>& singular = starts_.Of(hash);
    const std::vector<std::size_t>& plural = firstWord == word.size() ? starts_.Of(HashStep(hash, 'S')) : none;
    if (singular.empty() && plural.empty()) return -1;
    const FoldedForm folded(word, upper);
    const std::string_view sought = folded.View();
    auto a = singular.begin(), b = plural.begin();
    while (a != singular.end() || b != plural.end()) {
      const std::size_t p = b == plural.end() || (a != singular.end() && *a < *b) ? *a++ : *b++;
      if (text.compare(p, sought.size(), sought) == 0 && IsWholeWordAt(text, p, sought.size()))
        return static_cast<std::int64_t>(p);
    }
    return -1;
  }

  void Replace(const std::string& spanish, const std::string& english, std::size_t position) {
    const WorkEdit edit = ReplaceAligned(work_, result_, spanish, english, mode_, position);
    const std::size_t begin = edit.position, end = begin + edit.removed;
    // Words the edit cuts in two leave a part outside it: a word of its own from now on.
    const bool cutsBefore = begin > 0 && begin < plain_.size() && IsWordLetter(plain_[begin - 1]) &&
                            IsWordLetter(plain_[begin]);
    const bool cutsAfter = end > begin && end < plain_.size() && IsWordLetter(plain_[end - 1]) &&
                           IsWordLetter(plain_[end]);
    letterCount_ -= CountLetters(plain_, edit.position, edit.removed);
    plain_.replace(edit.position, edit.removed, edit.inserted, ' ');
    upperPlain_.replace(edit.position, edit.removed, edit.inserted, ' ');
    if (edit.inserted != edit.removed) {
      // What follows has moved: the word starts are found again before the next search.
      startsStale_ = true;
    } else if (!startsStale_) {
      if (cutsBefore) {
        std::size_t start = begin - 1;
        while (start > 0 && IsWordLetter(upperPlain_[start - 1])) --start;
        starts_.Add(upperPlain_, start);
      }
      if (cutsAfter) starts_.Add(upperPlain_, end);
    }
    // Nothing left to translate: a short label ends right after its last word.
    ended_ = letterCount_ == 0;
  }

  std::string& result_;
  std::string work_;
  std::string plain_, upperPlain_;
  std::string formScratch_;
  WordStarts starts_;
  bool startsStale_ = true;
  int mode_;
  std::size_t letterCount_ = 0;
  bool ended_ = false;
};

}  // namespace

std::int64_t FindWholeWord(std::string text, std::string word) {
  const FoldedForm sought(word, false);
  return ScanWholeWord(Fold(text, false), sought.View());
}

void ReplaceWordAligned(std::string& work, std::string& result, const std::string& spanish, const std::string& english,
                        int mode, std::int64_t position) {
  ReplaceAligned(work, result, spanish, english, mode, static_cast<std::size_t>(position));
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  // Searching again from the start would never end when to holds from; the search then goes on
  // after each replacement instead.
  const bool restart = to.find(from) == std::string::npos;
  for (std::size_t p = text.find(from); p != std::string::npos; p = text.find(from, restart ? 0 : p + to.size()))
    text.replace(p, from.size(), to);
}

std::string Translate(const std::string& text, int mode, int letters) {
  if (LanguageCurrent == LanguageSpanish || text.empty()) return text;
  if (IsDigit(text.front()) && IsDigit(text.back())) {
    TranslationBuffer = text;
    ApplyDateRule(TranslationBuffer);
    return TranslationBuffer;
  }
  std::string copy = text;
  ReplaceAll(copy, "¿", "");
  TranslationBuffer = std::move(copy);
  Translation(TranslationBuffer, mode).Run(letters);
  return TranslationBuffer;
}

}  // namespace talu
