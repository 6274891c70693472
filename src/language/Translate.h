// Every text the program shows, writes or inserts is composed in Spanish and passes through
// Translate on its way out; with the English interface the dictionaries' words and phrases are
// replaced, whole words only, longest first.
#pragma once

#include <cstdint>
#include <string>

namespace talu {

// How one replacement treats a difference of length between the Spanish and the English text.
// Any other value behaves as AlignmentPlain.
enum AlignmentMode : int {
  AlignmentPlain = 0,  // the text grows or shrinks
  AlignmentLeft = 1,   // the text keeps its length; what follows the word keeps its column
  AlignmentRight = 2,  // the text keeps its length; the word keeps its right end
};

// The text of the last translation; a call that translates nothing leaves it alone.
extern std::string TranslationBuffer;

// letters 0 for whole Spanish phrases, where one-word phrases are also found abbreviated to three
// letters unless the three letters are a word of the phrases themselves ("pun" is "punto", "mal"
// stays "mal"); otherwise the letter counts of abbreviated column headings (3: "pun" for "punto";
// 31: "disI" for "distancia inicial"). Text between square brackets or single quotes (but a
// lower-case " y "), and between braces, is never translated; a text framed by digits is only
// searched for Spanish dates.
std::string Translate(const std::string& text, int mode = AlignmentPlain, int letters = 0);

// Position of the first whole-word occurrence of word in text, accents ignored, or -1. A word
// followed by a single "s" or "S" (a plural) still counts as whole.
std::int64_t FindWholeWord(std::string text, std::string word);

// Puts english in place of the spanish text found at position of result, and blanks it in work
// so that it is neither found nor translated again. Both keep equal lengths, but for a longer
// left-aligned English word that runs past the end of result.
void ReplaceWordAligned(std::string& work, std::string& result, const std::string& spanish, const std::string& english,
                        int mode, std::int64_t position);

// Replaces occurrences of from by to, searching again from the start after each replacement, so
// that an occurrence the replacement forms is replaced too ("e-0" -> "e-" turns 1e-007 into 1e-7).
// When to contains from, each search starts after the previous replacement instead.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to);

}  // namespace talu
