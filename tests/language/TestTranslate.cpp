/*
 * Checks Translate, ReplaceAll and FindWholeWord, mostly by running lists of Spanish texts and
 * comparing the English that comes back. Translate reads the global dictionaries and
 * LanguageCurrent and leaves its result in TranslationBuffer, so the tests work through shared
 * global state that a fixture must prepare before each of them. One fixture loads a few handmade
 * rows, which makes single matching rules visible; the other loads the application's own tables
 * and checks every phrase and complete messages. The two helper functions are tested without a
 * fixture, since they work on their arguments alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "language/Translate.h"
#include "DictionaryState.h"

using namespace talu;

namespace {

// One input and its expected result. Alignment mode and letter counts are not part of it, because
// a whole list of cases shares them through ExpectTranslations.
struct Case {
  const char* spanish;
  const char* english;
};

// A small vocabulary built the way start-up builds the real one, with the English interface.
class Translation : public testing_support::DictionaryState {
 protected:
  void SetUp() override {
    // The base fixture has to run first: the build further down replaces the contents of the
    // global dictionaries.
    DictionaryState::SetUp();
    // Keyword rows carry a third column with their kind, which phrase rows lack. The long keyword
    // ends in PUNTOS on purpose: it shows that a compound name is matched by its own row and not
    // through its last part.
    const Table keywords = {
        {"PUNTOS", "POINTS", "COMMAND"},
        {"TÍTULO", "TITLE", "COMMAND"},
        {"DESPLAZAMIENTOS_GLOBALES_PUNTOS", "GLOBAL_DISPLACEMENTS_POINTS", "COMMAND"},
        {"TODOS", "ALL", "SUBCOMMAND"},
    };
    // Rows stand from the longest Spanish text to the shortest, the same order the built-in
    // dictionary is checked for below. The one-letter words come late, so they cannot break up a
    // longer phrase, and "-", the only row without a letter, comes last; a test below depends on
    // that position.
    const Table phrases = {
        {"tensión von Mises", "von Mises stress"},
        {"distancia inicial", "initial distance"},
        {"desea continuar", "continue"},
        {"operaciones", "operations"},
        {"dilatación", "expansion"},
        {"densidad", "density"},
        {"estado", "case"},
        {"punto", "point"},
        {"nodo", "node"},
        {"año", "year"},
        {"de", "from"},
        {"o", "or"},
        {"u", "or"},
        {"y", "and"},
        {"-", "minus"},
    };
    // Only the keyword and phrase tables are filled. With the other tables empty, each expected
    // translation can be traced to a row above.
    BuildDictionariesFrom(LanguageEnglish, keywords, {}, {}, {}, phrases, {});
  }
  // Uses EXPECT_EQ, so a failing case does not hide the ones after it. The input is printed
  // between apostrophes because leading and trailing blanks matter in the aligned modes and would
  // otherwise be invisible in the failure message.
  static void ExpectTranslations(const std::vector<Case>& cases, int mode, int letters) {
    for (const Case& c : cases) EXPECT_EQ(Translate(c.spanish, mode, letters), c.english) << "'" << c.spanish << "'";
  }
};

}  // namespace

TEST_F(Translation, SpanishInterfaceAndEmptyTextsComeBackUntouched) {
  // A marker value: if it is still there after a call, Translate returned early without writing to
  // the buffer. Both the Spanish interface and an empty text must leave it alone, while
  // translating "nodo" must replace it.
  TranslationBuffer = "previous";
  LanguageCurrent = LanguageSpanish;
  EXPECT_EQ(Translate("¿Desea continuar? PUNTOS"), "¿Desea continuar? PUNTOS");
  EXPECT_EQ(TranslationBuffer, "previous");
  LanguageCurrent = LanguageEnglish;
  EXPECT_EQ(Translate(""), "");
  EXPECT_EQ(TranslationBuffer, "previous");
  LanguageCurrent = 7;  // anything but Spanish is English
  EXPECT_EQ(Translate("nodo"), "node");
  EXPECT_EQ(TranslationBuffer, "node");
}

TEST_F(Translation, TextsFramedByDigitsAreOnlySearchedForDates) {
  // A text that starts and ends with a digit takes the date path and skips the dictionaries. That
  // is why the "y" between two dates stays Spanish, and why "3 nodo ¿o 4" keeps even its "¿",
  // although "nodo" and "o" both have rows.
  ExpectTranslations({{"9 de noviembre de 2024", "November 9th, 2024"},
                      {"1 de marzo de 2020", "March 1st, 2020"},
                      {"2 de enero de 2021", "January 2nd, 2021"},
                      {"3 de febrero de 2022", "February 3rd, 2022"},
                      {"11 de abril de 2023", "April 11th, 2023"},
                      {"21 de mayo de 1999", "May 21th, 1999"},
                      {"22 de junio de 1999", "June 22th, 1999"},
                      {"23 de julio de 1999", "July 23th, 1999"},
                      {"31 de agosto de 1999", "August 31th, 1999"},
                      {"1 de septiembre de 2000 y 31 de octubre de 2000", "September 1st, 2000 y October 31th, 2000"},
                      {"12 de diciembre de 2012", "December 12th, 2012"},
                      {"3 nodo ¿o 4", "3 nodo ¿o 4"}},
                     AlignmentPlain, 0);
}

TEST_F(Translation, TranslatingTheBufferItself) {
  // The second call receives the very string that also takes the result. Translate must therefore
  // not clear or overwrite the buffer before it has finished reading its argument, or the text
  // would be lost. Already English text must also survive a second pass unchanged.
  Translate("nodo");
  EXPECT_EQ(Translate(TranslationBuffer), "node");
  Translate("5 de mayo de 2005");
  EXPECT_EQ(Translate(TranslationBuffer), "May 5th, 2005");
}

TEST_F(Translation, ProtectedSpansStayInSpanish) {
  // Square brackets, apostrophes and braces keep names as the user typed them. The exception is a
  // "y" with a blank on both sides, which becomes "and" inside brackets and apostrophes but not
  // inside braces: "[1 y 2]" changes, whereas "[ay 2]" and "[nodo y]" do not. The mark "¿" is
  // dropped even inside brackets.
  ExpectTranslations({{"PUNTOS", "POINTS"},
                      {"[PUNTOS]", "[PUNTOS]"},
                      {"'PUNTOS' PUNTOS", "'PUNTOS' POINTS"},
                      {"{PUNTOS} y PUNTOS", "{PUNTOS} and POINTS"},
                      {"punto [1 y 2]", "point [1 and 2]"},
                      {"punto [ay 2]", "point [ay 2]"},
                      {"punto [nodo y]", "point [nodo y]"},
                      {"'1 y 2'", "'1 and 2'"},
                      {"{1 y 2}", "{1 y 2}"},
                      {"[1] y [2]", "[1] and [2]"},
                      {"¿desea continuar?", "continue?"},
                      {"¿Desea continuar [¿]?", "Continue []?"}},
                     AlignmentPlain, 0);
}

TEST_F(Translation, KeywordsAreFoundAsWholeWordsInCapitals) {
  // An underscore counts as part of the word, so PUNTOS is not found inside
  // CARGAS_GLOBALES_PUNTOS. Accents are ignored and a plural S is carried over. Abbreviations take
  // three letters of each part, in the English order: DES_GLO_PUN stands for the long keyword, and
  // GLOBAL_DISPLACEMENTS_POINTS gives GLO_DIS_POI.
  ExpectTranslations({{"DESPLAZAMIENTOS_GLOBALES_PUNTOS", "GLOBAL_DISPLACEMENTS_POINTS"},
                      {"CARGAS_GLOBALES_PUNTOS", "CARGAS_GLOBALES_PUNTOS"},  // no row of its own
                      {"TITULO", "TITLE"},
                      {"TÍTULOS", "TITLES"},
                      {"TÍT y PUN", "TIT and POI"},
                      {"DES_GLO_PUN", "GLO_DIS_POI"},
                      {"TODOS los PUNTOS", "ALL los POINTS"},
                      {"todos", "todos"}},
                     AlignmentPlain, 0);
}

TEST_F(Translation, PhrasesCarryTheCapitalAndThePluralOver) {
  // A phrase matches as written, with its first letter in capital, or with a plural "s", but not
  // wholly in capitals, which is how keywords are written. Digits do not belong to a word, so
  // "nodo4" still contains "nodo".
  ExpectTranslations({{"nodo", "node"},
                      {"Nodo", "Node"},
                      {"nodos", "nodes"},
                      {"Nodos y nodos", "Nodes and nodes"},
                      {"NODO", "NODO"},
                      {"NODO y nodo", "NODO and nodo"},  // the first occurrence decides the form
                      {"Tensión von Mises", "Von Mises stress"},
                      {"el punto O", "el point O"},  // a capital standing alone is no one-letter word
                      {"o", "or"},
                      {"nodo4", "node4"},
                      {"pun", "poi"},   // one-word phrases abbreviated to three letters
                      {"Pun", "Pun"}},  // in that form only as written
                     AlignmentPlain, 0);
}

// A word of the phrases is never taken for the abbreviation of another phrase, while a three-letter
// form that is no word of theirs still is one.
TEST_F(Translation, AbbreviationsAreNoWordsOfThePhrases) {
  // These rows go straight into the finished dictionary, ahead of the others. "mal" is then both a
  // word of the first phrase and the first three letters of "mallado", which is the conflict under
  // test.
  DictionaryMessages.insert(DictionaryMessages.begin(), {{"volumen mal generado", "badly generated volume"},
                                                         {"mallado", "mesh"}});
  // Were "mal" taken as short for "mallado", the result would be "mes", the start of "mesh". "pun"
  // is no word in any row, so it is still read as "punto" and becomes "poi".
  ExpectTranslations({{"mal", "mal"},
                      {"mallado mal", "mesh mal"},
                      {"volumen mal generado", "badly generated volume"},
                      {"pun mal", "poi mal"}},
                     AlignmentPlain, 0);
  // Column headings abbreviate on purpose.
  ExpectTranslations({{"   mal", "   mes"}}, AlignmentRight, 3);
}

TEST_F(Translation, TranslationEndsWhenNoLetterIsLeft) {
  // The letterless row "-" is never reached once the only word has been translated.
  EXPECT_EQ(Translate("PUNTOS -"), "POINTS -");
  // Here the untranslatable "x" remains as a letter, so the search goes on down to the last row
  // and "-" becomes "minus".
  EXPECT_EQ(Translate("x - nodo"), "x minus node");
}

TEST_F(Translation, AlignedModesKeepTheColumns) {
  // Left alignment keeps the start of a word fixed and gives or takes characters behind it. Widths
  // count an accented letter as one char: "año   |" and "year  |" are both seven long, "year"
  // having used up one blank. In "de u|" the longer "from" covers the blank and the "u", so no
  // "or" appears.
  ExpectTranslations({{" Operaciones         = ", " Operations          = "},
                      {"año   |", "year  |"},
                      {"de u|", "from|"},  // the overwritten word is not translated into the English one
                      {"año", "year"}},   // running past the end lengthens the text
                     AlignmentLeft, 0);
  // Right alignment keeps the end of a word fixed and adjusts in front of it. "densidad" has eight
  // letters and "density" seven, so one blank is added before it; "year" is one longer than "año"
  // and takes a blank away.
  ExpectTranslations({{"  densidad  dilatación", "   density   expansion"},
                      {"|   estado", "|     case"},
                      {"|   año", "|  year"},
                      {"u de|", "from|"},
                      {"año", "year"}},  // no room in front: the English word starts the text
                     AlignmentRight, 0);
  // The blank after "year" shows the plain behaviour: with left alignment the longer word would
  // have covered it.
  ExpectTranslations({{"el año de", "el year from"}}, 3, 0);  // 3 behaves as the plain mode
}

// A longer English word that takes over its neighbours' characters can leave the rest of a word
// behind ("uy" becomes "u"), which later rows then find as a word of its own; a plural "s" left
// after a replaced word stays a word too.
TEST_F(Translation, WhatAReplacementLeavesOfAWordIsAWordOfItsOwn) {
  // In "|uy de", "from" ends where "de" ended and so covers "y" and the blank, leaving "|ufrom".
  // The "u" now counts as a word and becomes "or", which covers the bar: "orfrom", still six
  // characters. PUNTOS, freed in the same way, stays Spanish.
  ExpectTranslations({{"|uy de", "orfrom"}, {"|uy de|uy de", "orfromorfrom"}, {"|PUNTOSy de", "|PUNTOSfrom"}},
                     AlignmentRight, 0);
  // The same effect towards the right. In "de yo|", "from" covers the blank and the "y"; the
  // remaining "o" becomes "or" and covers the bar. In "u de ya" the "a" left over has no row in
  // this vocabulary and stays.
  ExpectTranslations({{"de yo|", "fromor"}, {"u de ya", "orfroma"}}, AlignmentLeft, 0);
  // With three letters, "est" becomes "cas" in place. "or" takes the blank before it, and "and"
  // takes a blank and the last letter of "nod", which gives "noand". The line keeps its eighteen
  // characters.
  ExpectTranslations({{"|  est o nod y est", "|  casor noand cas"}}, AlignmentRight, 3);
  // The plain mode moves what follows each replacement.
  ExpectTranslations({{"densidad de nodo y año o dilatación - estado",
                       "density from node and year or expansion - case"},
                      {"xo de estados, nodos y TODOS", "xo from cases, nodes and ALL"},
                      {"estados estadoS ESTADOS", "cases caseS ESTADOS"}},
                     AlignmentPlain, 0);
}

TEST_F(Translation, AbbreviatedColumnHeadingsFollowTheLetterCounts) {
  // The digits of 31 are letter counts for the words of a phrase: "disI" is three letters of
  // "distancia" and one of "inicial", joined by a capital. In English the order turns round but
  // "distance" keeps three letters and "initial" one, so "iDis" fits the same four columns.
  ExpectTranslations({{"  disI  ", "  iDis  "}}, AlignmentLeft, 31);
  // Unlike the plain mode with a count of 0, which leaves "Pun" alone, a letter count also accepts
  // the abbreviation with a capital.
  ExpectTranslations({{"   pun   Pun", "   poi   Poi"}}, AlignmentRight, 3);
  // The English heading is one letter longer and uses the leading blank. Words written in full are
  // still recognised when letter counts are given.
  ExpectTranslations({{" tenVonMis", "vonMisStre"}, {"estado nodo", "  case node"}}, AlignmentRight, 3333);
}

TEST(ReplaceAll, SearchesAgainFromTheStart) {
  std::string text = "1e-007 2e+05 1e+007";
  // "1e-007" needs two rounds: the first gives "1e-07", where "e-0" is found again, and the second
  // gives "1e-7".
  ReplaceAll(text, "e-0", "e-");
  // Here the replacement drops the plus sign, so "e+0" cannot form again: "1e+007" becomes "1e07"
  // and keeps its second zero.
  ReplaceAll(text, "e+0", "e");
  EXPECT_EQ(text, "1e-7 2e5 1e07");
  // An empty search text would match at every position, so it must leave the text as it is.
  ReplaceAll(text, "", "x");
  EXPECT_EQ(text, "1e-7 2e5 1e07");
  std::string growing = "a-a";
  ReplaceAll(growing, "a", "aa");  // would never end if every search started again at the beginning
  EXPECT_EQ(growing, "aa-aa");
}

// The expected number is the position of the match counted from 0, or -1 when there is none.
TEST(FindWholeWord, WholeWordsAccentsIgnoredPluralsAllowed) {
  struct WordCase {
    const char* text;
    const char* word;
    long long expected;
  };
  // A letter or underscore next to the word rules a match out, a digit does not: "xPUNTOS PUNTOS"
  // matches only at 8, while "3nodo4" matches at 1. One plural "s" is allowed, two are not.
  // Accented vowels equal plain ones, but "ñ" and "n" are different letters, and so are capitals
  // and small letters. An empty word is never found.
  const WordCase cases[] = {
      {"PUNTOS", "PUNTOS", 0},   {"CARGAS_PUNTOS", "PUNTOS", -1}, {"xPUNTOS PUNTOS", "PUNTOS", 8},
      {"nodos", "nodo", 0},      {"nodoss", "nodo", -1},          {"TITULO", "TÍTULO", 0},
      {"CUNA", "CUÑA", -1},      {"3nodo4", "nodo", 1},           {"nodo", "", -1},
      {"áreas área", "area", 0}, {"nodo", "Nodo", -1},
  };
  for (const WordCase& c : cases) EXPECT_EQ(FindWholeWord(c.text, c.word), c.expected) << c.text << " / " << c.word;
}

namespace {

bool HoldsSpanishLetter(const std::string& text) {
  // find_first_of compares single chars, not whole letters, so the test is exact only while each
  // accented letter takes one char.
  return text.find_first_of("áéíóúñÁÉÍÓÚÑ¿¡") != std::string::npos;
}

// Reduces each run of blanks to one and removes those at the end, but keeps one at the start: "  a
// b  " becomes " a b". This lets aligned and plain translations be compared without regard to
// padding.
std::string CollapseBlanks(const std::string& text) {
  std::string collapsed;
  for (char c : text)
    if (c != ' ' || collapsed.empty() || collapsed.back() != ' ') collapsed += c;
  while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
  return collapsed;
}

// The vocabulary as start-up builds it, with the English interface.
class BuiltInTranslation : public testing::Test {
 protected:
  void SetUp() override {
    // The dictionaries and the language are globals shared by all tests of the program, so they
    // are copied before anything is changed and put back in TearDown.
    savedKeywords_ = DictionaryKeywords;
    savedNames_ = DictionaryNames;
    savedMessages_ = DictionaryMessages;
    savedLanguage_ = LanguageCurrent;
    // Starting from empty dictionaries keeps rows of an earlier test out of the size and order
    // checks.
    DictionaryKeywords.clear();
    DictionaryNames.clear();
    DictionaryMessages.clear();
    BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
    // Set after the build, so the tests run in English whatever language the build itself leaves
    // behind.
    LanguageCurrent = LanguageEnglish;
  }
  // Google Test calls this after a failed assertion in the test body too, so a failure here does
  // not pass the large vocabulary on to later tests.
  void TearDown() override {
    DictionaryKeywords = savedKeywords_;
    DictionaryNames = savedNames_;
    DictionaryMessages = savedMessages_;
    LanguageCurrent = savedLanguage_;
  }

 private:
  Table savedKeywords_, savedNames_, savedMessages_;
  int savedLanguage_ = 0;
};

}  // namespace

TEST_F(BuiltInTranslation, PhraseDictionaryInMergeOrder) {
  // ASSERT ends the test on a wrong size. The lines below rely on that: on a dictionary with fewer
  // than four rows, size() - 4 would wrap round to a huge index.
  ASSERT_EQ(DictionaryMessages.size(), 1120u);
  EXPECT_EQ(DictionaryMessages.at(0).at(ColumnSpanish), "módulo de elasticidad longitudinal definido innecesariamente");
  EXPECT_EQ(DictionaryMessages.at(1).at(ColumnSpanish), "coeficiente de dilatación térmica definido innecesariamente");
  std::vector<std::string> last;
  for (std::size_t i = DictionaryMessages.size() - 4; i < DictionaryMessages.size(); ++i)
    last.push_back(DictionaryMessages[i].at(ColumnSpanish));
  EXPECT_EQ(last, (std::vector<std::string>{"a", "o", "u", "y"}));
  // No row may be longer than the one before it; equal lengths are allowed. Were a short row such
  // as "o" or "y" tried earlier, it could replace a word inside a longer phrase, which would then
  // no longer match.
  for (std::size_t i = 1; i < DictionaryMessages.size(); ++i)
    EXPECT_GE(DictionaryMessages[i - 1].at(ColumnSpanish).size(), DictionaryMessages[i].at(ColumnSpanish).size()) << i;
}

TEST_F(BuiltInTranslation, EveryPhraseTranslatesToItsEnglishForm) {
  for (const DictionaryRow& row : DictionaryMessages) {
    const std::string& spanish = row.at(ColumnSpanish);
    const std::string& english = row.at(ColumnEnglish);
    // Kept as a separate string, because the next call to Translate writes over TranslationBuffer.
    const std::string translated = Translate(spanish);
    EXPECT_EQ(translated, english);
    // Only an English form that is itself Spanish ("cuña") may leave a Spanish letter behind.
    if (!HoldsSpanishLetter(english)) {
      // Adds the Spanish phrase to the failure message, which the plain comparison above does not
      // print.
      EXPECT_FALSE(HoldsSpanishLetter(translated)) << spanish << " -> " << translated;
    }
  }
}

TEST_F(BuiltInTranslation, AlignedModesKeepTheLengthOfEveryPhraseLine) {
  // Room for English forms that are longer than the Spanish ones. Without these blanks a longer
  // word would run into the bar or lengthen the text, and the length checks would fail.
  const std::string gap(60, ' ');
  for (const DictionaryRow& row : DictionaryMessages) {
    const std::string& spanish = row.at(ColumnSpanish);
    const std::string plain = Translate(spanish);
    const std::string left = Translate(" " + spanish + gap + "|", AlignmentLeft);
    const std::string right = Translate("|" + gap + spanish, AlignmentRight);
    // A four-letter phrase gives 1 + 4 + 60 + 1 = 66 characters here and 65 in the right-aligned
    // line, which has no leading blank. The bar marks the far end of the gap and must stay in its
    // place.
    EXPECT_EQ(left.size(), spanish.size() + gap.size() + 2) << spanish;
    EXPECT_EQ(right.size(), spanish.size() + gap.size() + 1) << spanish;
    // The length alone would not notice wrong words, so the text is compared with the plain
    // translation as well, with the padding reduced to single blanks.
    EXPECT_EQ(CollapseBlanks(left), " " + CollapseBlanks(plain) + " |") << spanish;
    EXPECT_EQ(CollapseBlanks(right), "| " + CollapseBlanks(plain)) << spanish;
  }
}

TEST_F(BuiltInTranslation, MessagesAndColumns) {
  struct Line {
    const char* spanish;
    int mode;
    // 0 when no letter counts apply; otherwise its decimal digits are the counts, as in the
    // heading tests above.
    int letters;
    const char* english;
  };
  // Whole messages show how rows work together: the longest phrase wins, so "estados de cargas"
  // becomes "load cases" and not a word-by-word version. Values in square brackets or apostrophes
  // stay as typed, such as [PIN_JOINTED] and 'FOR', while round brackets protect nothing, so the
  // keywords listed in them are translated. Numbers such as 1e+20 pass through unchanged.
  const Line lines[] = {
      {"PUNTOS", AlignmentPlain, 0, "POINTS"},
      {"[PUNTOS]", AlignmentPlain, 0, "[PUNTOS]"},
      {"CARGAS_GLOBALES_PUNTOS", AlignmentPlain, 0, "GLOBAL_LOADS_POINTS"},
      {"Proceso interrumpido por el usuario", AlignmentPlain, 0, "Process interrupted by the user"},
      {"Error en datos: 'FOR' [1:1e+09] con demasiados valores (más de 10000000)", AlignmentPlain, 0,
       "Error in data: 'FOR' [1:1e+09] with too many values (more than 10000000)"},
      {"Error en datos: Áreas con intersección de líneas no resuelta", AlignmentPlain, 0,
       "Error in data: Areas with unresolved line intersection"},
      {"Los datos se perderán, ¿desea continuar?", AlignmentPlain, 0, "Data will be lost, continue?"},
      {"9 de noviembre de 2024", AlignmentPlain, 0, "November 9th, 2024"},
      {"estados de cargas [1 y 2]", AlignmentPlain, 0, "load cases [1 and 2]"},
      {"Nudos articulados y x desplazamiento máximo", AlignmentPlain, 0, "Joints and x maximum displacement"},
      {"Nuevo.talu", AlignmentPlain, 0, "New.talu"},
      {"Aviso: Estado de cargas [6] sin cargas", AlignmentPlain, 0, "Warning: Load case [6] without loads"},
      {"Error en datos: Carga global en área [6] sin proyección única sobre el plano normal a su dirección (use una "
       "carga local o divida el área)",
       AlignmentPlain, 0,
       "Error in data: Global load in area [6] without a one-to-one projection onto the plane normal to its direction "
       "(use a local load or divide the area)"},
      {"Error al abrir el archivo 'a.bin': No es un archivo de texto", AlignmentPlain, 0,
       "Error opening the file 'a.bin': Not a text file"},
      // The failures of a system of equations.
      {"Error en análisis: Sistema de ecuaciones del estado 2 con matriz de rigidez singular", AlignmentPlain, 0,
       "Error in analysis: System of equations of case 2 with singular stiffness matrix"},
      {"Error en análisis: Sistema de ecuaciones del estado 2 no converge (use el método directo)", AlignmentPlain, 0,
       "Error in analysis: System of equations of case 2 does not converge (use the direct method)"},
      {"Error en análisis: Sistema de ecuaciones del estado 2 mal condicionado (número de condición = 1e+20)",
       AlignmentPlain, 0, "Error in analysis: System of equations of case 2 ill-conditioned (condition number = 1e+20)"},
      {"Error en análisis: Sistema de ecuaciones del estado 2 mal condicionado para el método iterativo (número de "
       "condición estimado = 1.6e+15: use el método directo)",
       AlignmentPlain, 0,
       "Error in analysis: System of equations of case 2 ill-conditioned for the iterative method (estimated condition "
       "number = 1.6e+15: use the direct method)"},
      // A mesh Gmsh could not make.
      {"Error en mallado: Volumen [3] no mallado con tamaño [0.3] (cambiar tamaño)", AlignmentPlain, 0,
       "Error in mesh: Volume [3] not meshed with size [0.3] (change the size)"},
      {"Error en mallado: Área [2] no mallada (cambiar tamaño)", AlignmentPlain, 0,
       "Error in mesh: Area [2] not meshed (change the size)"},
      {"Sistema de ecuaciones del estado 1 mal condicionado (elementos demasiado numerosos o pequeños para la precisión "
       "de la aritmética: use menos divisiones) o singular (un mecanismo: revise apoyos y uniones)",
       AlignmentPlain, 0,
       "System of equations of case 1 ill-conditioned (too many or too small elements for the precision of the "
       "arithmetic: use fewer divisions) or singular (a mechanism: check supports and joints)"},
      {"Sistema de ecuaciones del estado 1 mal condicionado (elementos demasiado numerosos o pequeños para la precisión "
       "de la aritmética: use menos divisiones)",
       AlignmentPlain, 0,
       "System of equations of case 1 ill-conditioned (too many or too small elements for the precision of the "
       "arithmetic: use fewer divisions)"},
      {"Error en análisis: Sistema de ecuaciones del estado 1 singular (mecanismo: el nudo 3 se mueve libre en X)",
       AlignmentPlain, 0, "Error in analysis: System of equations of case 1 singular (mechanism: node 3 moves freely in X)"},
      {"Error en análisis: Sistema de ecuaciones del estado 1 singular (mecanismo: el nudo 7 (2.5 0) se mueve libre en "
       "giro Z)",
       AlignmentPlain, 0,
       "Error in analysis: System of equations of case 1 singular (mechanism: node 7 (2.5 0) moves freely in Z "
       "rotation)"},
      {"Error en mallado: Volumen [3] no mallado con tamaño [0.3], detalle curvo de radio [0.0001] (cambiar tamaño)",
       AlignmentPlain, 0,
       "Error in mesh: Volume [3] not meshed with size [0.3], curved detail of radius [0.0001] (change the size)"},
      {"Error en mallado: Volumen [3] no mallado con tamaño [0.3], memoria insuficiente (cambiar tamaño)",
       AlignmentPlain, 0, "Error in mesh: Volume [3] not meshed with size [0.3], insufficient memory (change the size)"},
      // The listing's progress.
      {"Calculando resultados del estado 1 (punto 33 de 41)", AlignmentPlain, 0,
       "Computing results of case 1 (point 33 of 41)"},
      {"Calculando sección más solicitada del estado 12 (línea 1 de 40)", AlignmentPlain, 0,
       "Computing most stressed section of case 12 (line 1 of 40)"},
      // The mesh phase's progress, line by line, and the listing's way into its pane.
      {"Mallando líneas (17)", AlignmentPlain, 0, "Meshing lines (17)"},
      {"Aplicando cargas del estado 1 (línea 17 de 40)", AlignmentPlain, 0, "Applying loads of case 1 (line 17 of 40)"},
      // Words a student meets on the first day: each reads in one language.
      {"Renumerados grados de libertad", AlignmentPlain, 0, "Renumbered degrees of freedom"},
      {"Ensamblada matriz de rigidez (tér = 20, tér/gdl = 3.33, mem = 936 bytes)", AlignmentPlain, 0,
       "Assembled stiffness matrix (terms = 20, terms/dof = 3.33, mem = 936 bytes)"},
      {"Error en datos: Volumen cuña [1] con dimensión no positiva [0]", AlignmentPlain, 0,
       "Error in data: Volume wedge [1] with non-positive dimension [0]"},
      {"Error en datos: Instrucción incorrecta [&x] (debe empezar por letra)", AlignmentPlain, 0,
       "Error in data: Invalid instruction [&x] (must begin with a letter)"},
      {"Error en datos: Elemento en línea [1] con tipo no válido [PIN_JOINTED] (tipos: ARTICULADO, RÍGIDO_MEDIO, "
       "MUELLE)",
       AlignmentPlain, 0,
       "Error in data: Element in line [1] with invalid type [PIN_JOINTED] (types: LINK, RIGID_ENVIRONMENT, SPRING)"},
      {"Error en datos: No hay ningún estado de cargas definido (sólo se ha definido el estado de cargas 0: debe "
       "haber al menos un estado > 0)",
       AlignmentPlain, 0,
       "Error in data: No load case defined (the only load case defined is 0: must be at least one case > 0)"},
      {"Aviso: Carga global en área [3] del estado 1 sin efecto en Z (el área es paralela al eje Z)", AlignmentPlain,
       0, "Warning: Global load in area [3] of case 1 without effect in Z (the area is parallel to axis Z)"},
      {"Aviso: Carga global en área [3] del estado 1 sin efecto (ninguna cara en su ventana)", AlignmentPlain, 0,
       "Warning: Global load in area [3] of case 1 without effect (no face in its window)"},
      {"Copiando resultados (45 %)", AlignmentPlain, 0, "Copying results (45 %)"},
      {" Operaciones         = ", AlignmentLeft, 0, " Operations          = "},
      {"    estado", AlignmentRight, 3333, "      case"},
      {"  densidad  dilatación", AlignmentRight, 0, "   density   expansion"},
  };
  // All lines run even after a failure, and the Spanish text printed identifies the one that
  // failed.
  for (const Line& line : lines)
    EXPECT_EQ(Translate(line.spanish, line.mode, line.letters), line.english) << line.spanish;
}
