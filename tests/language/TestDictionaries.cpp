/*
 * Checks how Spanish and English spellings are abbreviated, stripped of accents, compared and
 * assembled into the global dictionaries of keywords, names and messages. The first tests hand
 * plain strings to the helper functions; the later ones call BuildDictionariesFrom and read back
 * the rows, whose order and derived columns follow the same rules. The dictionaries and
 * LanguageCurrent are shared state, and a build adds rows only while there are none, so the tests
 * that build run under DictionaryState or a class derived from it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/KeywordRecognition.h"
#include "DictionaryState.h"

using namespace talu;
using testing_support::DictionaryState;

namespace {

struct AbbreviationCase {
  const char* word;
  // One decimal digit for each part, giving the letters that part keeps. A negative number cuts at
  // underscores and keeps them; a positive one cuts at blanks and joins the pieces. 0 leaves the
  // text whole.
  int counts;
  // Hands out the digits from the last part to the first, so 31 cuts "initial distance" to iDis
  // just as it cuts "distancia inicial" to disI.
  bool reverse;
  const char* expected;
};

// Copies one column in row order, so that a test can compare a whole sort order in a single check.
std::vector<std::string> SpanishColumn(const Table& dictionary) {
  std::vector<std::string> column;
  for (const DictionaryRow& row : dictionary) column.push_back(row.at(ColumnSpanish));
  return column;
}

}  // namespace

// With -32, ABCDE_FGHIJ keeps three and two letters and gives ABC_FG; reversed, it keeps two and
// three and gives AB_FGH. A keyword with more parts than digits comes back whole, never partly
// cut.
TEST(AbbreviateKeyword, KeywordPartsAndTheirExceptions) {
  // Some words keep more than their count because three letters would clash: STRAIN and STRESS
  // both start with STR, so they give STRA and STRE, and ELSEIF gives ELSEI beside ELS for ELSE.
  // Digits at the end of a material name survive the cut, together with a C in front of them, so
  // HORMIGÓN20 gives HOR20 and MADERAC14 gives MADC14.
  const AbbreviationCase cases[] = {
      {"DESPLAZAMIENTOS_GLOBALES_PUNTOS", -333, false, "DES_GLO_PUN"},
      {"CARGAS_TÉRMICAS_LÍNEAS", -333, false, "CAR_TÉR_LÍN"},
      {"CUÑA", -333, false, "CUÑ"},
      {"WEDGE", -333, false, "WED"},
      {"TÍTULO", -333, false, "TÍT"},
      {"IF", -333, false, "IF"},
      {"ELSE", -333, false, "ELS"},
      {"ELSEIF", -333, false, "ELSEI"},
      {"DEFORMACIÓN_PLANA", -333, false, "DEF_PLA"},
      {"PLANE_STRAIN", -333, false, "PLA_STRA"},
      {"PLANE_STRESS", -333, false, "PLA_STRE"},
      {"HORMIGÓN", -333, false, "HOR"},
      {"HORMIGÓN20", -333, false, "HOR20"},
      {"CONCRETE20", -333, false, "CON20"},
      {"HORMIGÓN20", -1, false, "HOR20"},  // the grade is kept whatever the counts
      {"MADERA_C14", -333, false, "MAD_C14"},
      {"MADERAC14", -333, false, "MADC14"},
      {"WOOD_C14", -333, false, "WOO_C14"},
      {"WOODC14", -333, false, "WOOC14"},
      {"A_BB_CCC_DDDD", -333, false, "A_BB_CCC_DDDD"},  // four parts stay whole
      {"ABCDE_FGHIJ", -3, false, "ABCDE_FGHIJ"},         // fewer counts than parts
      {"ABCDE_FGHIJ_KLMNO", -32, false, "ABCDE_FGHIJ_KLMNO"},
      {"ABCDE_FGHIJ", -32, false, "ABC_FG"},
      {"ABCDE_FGHIJ", -32, true, "AB_FGH"},
      {"ABC_DEF_GHI", -303, false, "ABC__GHI"},  // the separator stays around an empty part
      {"ABCDE_FGHIJ_KLMNO", -1234, false, "AB_FGH_KLMN"},  // the last three digits
      {"", -333, false, ""},
      {"PUNTOS", 0, false, "PUNTOS"},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the streamed word and counts tell
  // which row failed.
  for (const AbbreviationCase& c : cases)
    EXPECT_EQ(AbbreviateKeyword(c.word, c.counts, c.reverse), c.expected) << c.word << " " << c.counts;
}

// Without separators, a capital marks where each later word starts: 313 takes three, one and three
// letters of "tensión von Mises" and gives tenVMis. The capital also works on an accented letter,
// as in deÁng.
TEST(AbbreviateKeyword, PhraseWords) {
  // The fourth letter of "strain" and "stress" is kept only in the reversed, English order; read
  // forwards, "normal plane strain" gives norPlaStr. The digit 3 is an upper limit, so words of
  // one letter are simply used whole, as in aBCD.
  const AbbreviationCase cases[] = {
      {"tensión von Mises", 313, false, "tenVMis"},
      {"máximo", 3, false, "máx"},
      {"número de divisiones", 3, false, "número de divisiones"},  // more words than counts
      {"distancia inicial", 31, false, "disI"},
      {"initial distance", 31, true, "iDis"},  // English word order: the counts run backwards
      {"distancia inicial", 32, false, "disIn"},
      {"de ángulo", 33, false, "deÁng"},
      {"valor X", 30, false, "val"},  // a last count of 0 leaves the last word out
      {"normal plane strain", 333, false, "norPlaStr"},
      {"normal plane strain", 333, true, "norPlaStra"},
      {"normal plane stress", 333, true, "norPlaStre"},
      {"normal plane stress", 3333, true, "norPlaStre"},
      {"a b c d", 3333, false, "aBCD"},
      {"a b c d e", 33333, false, "a b c d e"},  // more than four words
      {"tensión von Mises", 0, true, "tensión von Mises"},
  };
  for (const AbbreviationCase& c : cases)
    EXPECT_EQ(AbbreviateKeyword(c.word, c.counts, c.reverse), c.expected) << c.word << " " << c.counts;
}

// The flag decides only about Ñ and ñ. The diaeresis, the grave accent and the cedilla stay in
// both cases, so the result is not guaranteed to be plain ASCII.
TEST(RemoveAccents, ReplacesOnlyTheAcuteVowelsAndOptionallyTheEnye) {
  EXPECT_EQ(RemoveAccents("ÁÉÍÓÚáéíóú ÑñüÜàç", false), "AEIOUaeiou ÑñüÜàç");
  EXPECT_EQ(RemoveAccents("ÁÉÍÓÚáéíóú ÑñüÜàç", true), "AEIOUaeiou NnüÜàç");
  EXPECT_EQ(RemoveAccents("", true), "");
  EXPECT_EQ(PlainLetter('\xF1', false), '\xF1');
  EXPECT_EQ(PlainLetter('\xF1', true), 'n');
}

// The result is exactly -1, 0 or 1. Ñ is sorted by rewriting N as NN and Ñ as NO: cuna becomes
// CUNNA, CUÑA becomes CUNOA and cuota stays CUOTA, which puts the three in that order.
TEST(CompareSpanish, CollationIgnoresCaseAndAccentsAndSortsEnyeAfterN) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Different spellings can compare as equal: an underscore counts like a blank and a hyphen
  // counts for nothing. A result of 0 therefore does not mean that the strings are identical.
  const Case cases[] = {
      {"cuna", "CUÑA", -1},  {"CUÑA", "cuota", -1},       {"CUÑA", "cuna", 1},
      {"número", "NUMERO", 0}, {"A_B", "A B", 0},        {"rígido-medio", "rígidomedio", 0},
      {"ab", "abc", -1},     {"abc", "ab", 1},           {"", "", 0},
      // Only the first N and the first Ñ are rewritten: the key of NAÑA is NNANOA.
      {"NAÑA", "NANOA", 0},  {"ANANA", "ANNNA", -1},     {"radio inicial", "problema", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareSpanish(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

// Rows of both tables end up in one list, with the COMMAND rows before the SUBCOMMAND rows. Within
// each group the longest keyword comes first, and CompareSpanish order settles equal lengths:
// CUADRANGULAR (12 letters) precedes CUNA, CUÑA and CUOS (4 each), and NO comes last.
TEST_F(DictionaryState, BuildDerivesTheKeywordSpellingsAndSortsTheRows) {
  const Table keywords1 = {
      {"CUÑA", "WEDGE", "SUBCOMMAND"},
      {"PUNTOS", "POINTS", "COMMAND"},
      {"NO", "NO", "SUBCOMMAND"},
      {"CUOS", "CUOS", "SUBCOMMAND"},
  };
  const Table keywords2 = {
      {"CARGAS_TÉRMICAS_LÍNEAS", "THERMAL_LOADS_LINES", "COMMAND"},
      {"CUNA", "CRADLE", "SUBCOMMAND"},
      {"TÍTULO", "TITLE", "COMMAND"},
      {"CUADRANGULAR", "QUADRANGULAR", "SUBCOMMAND"},
  };
  BuildDictionariesFrom(1, keywords1, keywords2, {}, {}, {}, {});
  EXPECT_EQ(LanguageCurrent, 1);
  EXPECT_EQ(SpanishColumn(DictionaryKeywords),
            (std::vector<std::string>{"CARGAS_TÉRMICAS_LÍNEAS", "PUNTOS", "TÍTULO", "CUADRANGULAR", "CUNA", "CUÑA",
                                      "CUOS", "NO"}));
  // The input rows have three columns and the built ones seven: two abbreviations and two
  // spellings without accents are put in before the kind, which moves from index 2 to index 6.
  EXPECT_EQ(DictionaryKeywords.at(0), (DictionaryRow{"CARGAS_TÉRMICAS_LÍNEAS", "THERMAL_LOADS_LINES", "CAR_TÉR_LÍN",
                                                     "THE_LOA_LIN", "CARGAS_TERMICAS_LINEAS", "CAR_TER_LIN", "COMMAND"}));
  // The unaccented spellings lose the tilde as well, so this row also answers to CUNA. That is a
  // keyword of its own, and its row stands one place earlier, so a search taking the first match
  // finds that one.
  EXPECT_EQ(DictionaryKeywords.at(5), (DictionaryRow{"CUÑA", "WEDGE", "CUÑ", "WED", "CUNA", "CUN", "SUBCOMMAND"}));
}

// Names from both tables are sorted together, by length and then alphabetically, so a name always
// precedes any shorter name contained in it. Their rows get only one derived column, the spelling
// without accents at index 2.
TEST_F(DictionaryState, BuildSortsTheNamesLongestFirst) {
  BuildDictionariesFrom(0, {}, {}, {{"máx", "max"}, {"sen", "sin"}, {"ln", "ln"}, {"raíz", "sqrt"}}, {{"masa", "masa"}, {"desXMáx", "desXMáx"}},
                        {}, {});
  EXPECT_EQ(SpanishColumn(DictionaryNames), (std::vector<std::string>{"desXMáx", "masa", "raíz", "máx", "sen", "ln"}));
  EXPECT_EQ(DictionaryNames.at(0), (DictionaryRow{"desXMáx", "desXMáx", "desXMax"}));
  EXPECT_EQ(DictionaryNames.at(2), (DictionaryRow{"raíz", "sqrt", "raiz"}));
}

// The two tables are merged by comparing their front rows: the longer one goes first, and equal
// lengths go alphabetically. So "carga" from the second table passes "curva" from the first, while
// "área" passes "cara".
TEST_F(DictionaryState, PhrasesMergeLongestFirstWithoutReorderingEitherTable) {
  // Within one table equal lengths keep their stored order, even when it is not alphabetical.
  const Table messages1 = {{"radio inicial negativo", "negative initial radius"},
                           {"problema bidimensional", "two-dimensional problem"},
                           {"curva", "curve"},
                           {"área", "area"},
                           {"y", "and"}};
  const Table messages2 = {{"tensión tangencial XY", "XY shear stress"}, {"carga", "load"}, {"cara", "face"}, {"año", "year"}};
  BuildDictionariesFrom(0, {}, {}, {}, {}, messages1, messages2);
  EXPECT_EQ(SpanishColumn(DictionaryMessages),
            (std::vector<std::string>{"radio inicial negativo", "problema bidimensional", "tensión tangencial XY",
                                      "carga", "curva", "área", "cara", "año", "y"}));
  EXPECT_EQ(DictionaryMessages.at(2), (DictionaryRow{"tensión tangencial XY", "XY shear stress"}));
}

TEST_F(DictionaryState, ALaterBuildOnlyChangesTheLanguage) {
  BuildDictionariesFrom(0, {{"PUNTOS", "POINTS", "COMMAND"}}, {}, {{"sen", "sin"}}, {}, {{"y", "and"}}, {});
  // A copy, so that the later comparison is with the rows as they were before the second build.
  const Table keywords = DictionaryKeywords;
  BuildDictionariesFrom(1, {{"ÁREAS", "AREAS", "COMMAND"}}, {}, {}, {}, {}, {});
  EXPECT_EQ(LanguageCurrent, 1);
  EXPECT_EQ(DictionaryKeywords, keywords);
  EXPECT_EQ(DictionaryNames.size(), 1u);
  EXPECT_EQ(DictionaryMessages.size(), 1u);
}

namespace {

// The row a reader taking the first match reaches for a spelling in any column.
std::string FirstRowSpelled(const std::string& spelling) {
  // Rows are the outer loop, so an earlier row wins even if a later one has the spelling in an
  // earlier column. The kind column is left out, since COMMAND is no spelling. An unknown spelling
  // gives an empty string.
  for (const DictionaryRow& row : DictionaryKeywords)
    for (int column = ColumnSpanish; column <= ColumnSpanishAbbreviatedPlain; ++column)
      if (row.at(column) == spelling) return row.at(ColumnSpanish);
  return "";
}

// The reference points into DictionaryKeywords and holds only until that table is changed. A
// missing keyword throws with its name, which stops the test and shows what was sought.
const DictionaryRow& KeywordRowOf(const std::string& spanish) {
  for (const DictionaryRow& row : DictionaryKeywords)
    if (row.at(ColumnSpanish) == spanish) return row;
  throw std::out_of_range(spanish);
}

// Loads the real keyword and name tables and leaves the messages empty, as no test here reads
// them.
class BuiltInDictionaries : public DictionaryState {
 protected:
  void SetUp() override {
    // Has to run before the build, which would keep any rows it found and ignore the real tables.
    DictionaryState::SetUp();
    BuildDictionariesFrom(0, TableKeywords1, TableKeywords2, TableFunctionNames, TableResultNames, {}, {});
  }
};

}  // namespace

TEST_F(BuiltInDictionaries, KeywordOrder) {
  ASSERT_EQ(DictionaryKeywords.size(), 177u);
  const std::vector<std::string> spanish = SpanishColumn(DictionaryKeywords);
  EXPECT_EQ(std::vector<std::string>(spanish.begin(), spanish.begin() + 4),
            (std::vector<std::string>{"DESPLAZAMIENTOS_GLOBALES_LÍNEAS", "DESPLAZAMIENTOS_GLOBALES_PUNTOS",
                                      "CARGAS_CIRCUNFERENCIALES_ÁREAS", "CARGAS_SUPERFICIALES_ELEMENTOS"}));
  // Index 58 is the last command and 59 the first subcommand. The length order starts anew at that
  // border, so IF, with two letters, is followed by a long keyword.
  EXPECT_EQ(std::vector<std::string>(spanish.begin() + 55, spanish.begin() + 60),
            (std::vector<std::string>{"ELSE", "END", "FOR", "IF", "CUADRANGULAR_CUADRÁTICO"}));
  EXPECT_EQ(DictionaryKeywords.at(58).at(ColumnKind), "COMMAND");
  EXPECT_EQ(DictionaryKeywords.at(59).at(ColumnKind), "SUBCOMMAND");
  EXPECT_EQ(spanish.back(), "NO");
  // Compares every pair once. If two keywords compared as equal, nothing in the sort rule would
  // decide their order, and the fixed positions above could change with the sorting method.
  for (std::size_t i = 0; i < spanish.size(); ++i)
    for (std::size_t j = i + 1; j < spanish.size(); ++j)
      EXPECT_NE(CompareSpanish(spanish[i], spanish[j]), 0) << spanish[i] << " / " << spanish[j];
}

TEST_F(BuiltInDictionaries, DerivedKeywordColumns) {
  EXPECT_EQ(KeywordRowOf("CARGAS_TÉRMICAS_LÍNEAS"),
            (DictionaryRow{"CARGAS_TÉRMICAS_LÍNEAS", "THERMAL_LOADS_LINES", "CAR_TÉR_LÍN", "THE_LOA_LIN",
                           "CARGAS_TERMICAS_LINEAS", "CAR_TER_LIN", "COMMAND"}));
  EXPECT_EQ(KeywordRowOf("CUÑA"), (DictionaryRow{"CUÑA", "WEDGE", "CUÑ", "WED", "CUNA", "CUN", "SUBCOMMAND"}));
  EXPECT_EQ(KeywordRowOf("DESPLAZAMIENTOS_GLOBALES_PUNTOS").at(ColumnSpanishAbbreviated), "DES_GLO_PUN");
  EXPECT_EQ(KeywordRowOf("ELSEIF").at(ColumnSpanishAbbreviated), "ELSEI");
  EXPECT_EQ(KeywordRowOf("ELSE").at(ColumnSpanishAbbreviated), "ELS");
  EXPECT_EQ(KeywordRowOf("HORMIGÓN20").at(ColumnEnglishAbbreviated), "CON20");
  EXPECT_EQ(KeywordRowOf("MADERA_C14").at(ColumnEnglishAbbreviated), "WOO_C14");
}

// Abbreviations are not unique, so the sort order decides which keyword they reach. Adding a
// keyword, or changing its length or kind, can redirect a short spelling that users already type.
TEST_F(BuiltInDictionaries, SharedSpellingsLeadToTheRowSortedFirst) {
  const std::pair<const char*, const char*> cases[] = {
      {"POL", "POLINOMIAL"},  {"CON", "CONDUCTIVIDAD"}, {"LIN", "LÍNEAS"},    {"TIT", "TÍTULO"},
      {"PAR", "PARÁMETROS"},  {"PUN", "PUNTOS"},        {"POI", "PUNTOS"},    {"ALL", "TODAS"},
      {"MAPPED", "MAPEADA"},  {"POLYNOMIAL", "POLINOMIAL"},
  };
  for (const auto& [spelling, keyword] : cases) EXPECT_EQ(FirstRowSpelled(spelling), keyword) << spelling;
  // MatchKeyword takes the typed word in either language, full or abbreviated, in capitals or not,
  // and with or without accents.
  for (const char* word : {"PUN", "poi", "puntos", "Points"}) EXPECT_TRUE(MatchKeyword(word, "PUNTOS")) << word;
  for (const char* word : {"CON20", "con20", "hor20", "Concrete20", "hormigon20"})
    EXPECT_TRUE(MatchKeyword(word, "HORMIGÓN20")) << word;
}

TEST_F(BuiltInDictionaries, NameOrder) {
  ASSERT_EQ(DictionaryNames.size(), 105u);
  const std::vector<std::string> names = SpanishColumn(DictionaryNames);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
            (std::vector<std::string>{"defTanXYMáx", "defTanXYMín", "defTanXZMáx"}));
  EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()), (std::vector<std::string>{"sen", "sgn", "tan", "ln"}));
  // A name is found by its unaccented spelling and by its English one, here with raíz as the
  // Spanish name in both checks.
  EXPECT_TRUE(FindNameIndex("raiz", "raíz"));
  EXPECT_TRUE(FindNameIndex("sqrt", "raíz"));
  EXPECT_TRUE(FindNameIndex("desXMax", "desXMáx"));
}
