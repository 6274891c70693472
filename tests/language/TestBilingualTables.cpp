/*
 * Checks the bilingual tables of keywords, function names, result names and phrases row by row,
 * straight from the tables and without building the dictionaries. Column 0 holds the Spanish text,
 * column 1 the English and, in the keyword tables, column 2 the kind. Some tests hold rules for
 * whole tables: counts, distinct texts, trimmed lines, storage order. Others pin single rows,
 * positions and translations. The helpers below supply the collation key, the duplicate search and
 * the phrase lookup those tests share. Nothing modifies the tables, so the tests can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "base/SpanishLetters.h"
#include "language/BilingualTables.h"

using namespace talu;

namespace {

// The Spanish collation the dictionaries sort by, as a plain byte key: case and acute accents do not
// count, ñ sorts between n and o, '_' equals a blank and '-' is ignored.
std::string CollationKey(const std::string& text) {
  // The switch works on single chars, so each accented letter must be one byte in both the source
  // literals and the tables.
  std::string key;
  for (char c : ToUpperSpanish(text)) {
    switch (c) {
      // The accented vowels fold into the plain ones, so "día" and "DIA" both give the key DIA and
      // count as the same text.
      case 'Á': key += 'A'; break;
      case 'É': key += 'E'; break;
      case 'Í': key += 'I'; break;
      case 'Ó': key += 'O'; break;
      case 'Ú': key += 'U'; break;
      // 0x7F is above every ASCII letter, so CUÑA becomes C U N 0x7F A: after any word starting
      // with CUN and a plain letter, yet before CUO.
      case 'Ñ': key += "N\x7F"; break;
      case '_': key += ' '; break;
      // Dropping the hyphen makes two texts that differ only by it collide.
      case '-': break;
      default: key += c; break;
    }
  }
  return key;
}

bool HasSpanishLetter(const std::string& text) {
  // Searches for any one byte of the set, which again relies on one byte per letter. The set is
  // limited to the letters and signs listed.
  return text.find_first_of("áéíóúñÁÉÍÓÚÑ¿¡") != std::string::npos;
}

// One line, no blank at either end and no double blank: phrases are matched as whole words.
bool IsCleanText(const std::string& text) {
  // The test for empty comes first because front() and back() need at least one character.
  return !text.empty() && text.find_first_of("\t\r\n") == std::string::npos && text.front() != ' ' &&
         text.back() != ' ' && text.find("  ") == std::string::npos;
}

// Spanish texts that a table repeats under the key above; empty when all are distinct.
std::vector<std::string> CollidingSpanish(std::initializer_list<const Table*> tables) {
  // One set serves all the tables passed, so a text repeated in a second table is caught as well
  // as one repeated within a table.
  std::set<std::string> keys;
  std::vector<std::string> collisions;
  for (const Table* table : tables)
    for (const TableRow& row : *table)
      if (!keys.insert(CollationKey(row.at(0))).second) collisions.push_back(row.at(0));
  // Holds the later spelling of each clash, not the first one, so a failed comparison prints the
  // row that repeats an earlier key. A text present three times appears twice.
  return collisions;
}

// Looks a phrase up by its exact bytes, so case and accents count here, unlike in CollationKey.
// The first message table is searched before the second. The pointer refers to the row inside the
// table itself, and is null when neither table has the phrase.
const TableRow* FindPhrase(const std::string& spanish) {
  for (const Table* table : {&TableMessages1, &TableMessages2})
    for (const TableRow& row : *table)
      if (row.at(0) == spanish) return &row;
  return nullptr;
}

}  // namespace

// Pins the exact sizes, so adding or removing a row means changing the number here, and for
// keywords also the split by kind in the next test.
TEST(BilingualTables, RowCounts) {
  EXPECT_EQ(TableKeywords1.size(), 45u);
  EXPECT_EQ(TableKeywords2.size(), 132u);
  EXPECT_EQ(TableFunctionNames.size(), 18u);
  EXPECT_EQ(TableResultNames.size(), 87u);
  EXPECT_EQ(TableMessages1.size(), 678u);
  EXPECT_EQ(TableMessages2.size(), 442u);
}

TEST(BilingualTables, KeywordKindsAreCommandOrSubcommand) {
  struct Expected {
    const Table* table;
    std::size_t commands, subcommands;
  };
  // The two kinds add up to the sizes pinned above: 25 + 20 = 45 and 34 + 98 = 132.
  for (const Expected& expected : {Expected{&TableKeywords1, 25, 20}, Expected{&TableKeywords2, 34, 98}}) {
    std::size_t commands = 0, subcommands = 0;
    for (const TableRow& row : *expected.table) {
      // Fatal on purpose: row[2] is read next and must exist.
      ASSERT_EQ(row.size(), 3u);
      if (row[2] == "COMMAND") ++commands;
      else if (row[2] == "SUBCOMMAND") ++subcommands;
      else ADD_FAILURE() << row[0] << " has kind " << row[2];
    }
    EXPECT_EQ(commands, expected.commands);
    EXPECT_EQ(subcommands, expected.subcommands);
  }
}

TEST(BilingualTables, KeywordsAreUpperCaseWordsOfAtMostThreeParts) {
  for (const Table* table : {&TableKeywords1, &TableKeywords2})
    for (const TableRow& row : *table)
      for (int column : {0, 1}) {
        const std::string& word = row.at(column);
        EXPECT_FALSE(word.empty());
        // A word equal to its own upper-case form has no lower-case letter left, accented ones
        // included.
        EXPECT_EQ(ToUpperSpanish(word), word);
        EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](char c) { return IsIdentifierChar(c) || IsDigit(c); }))
            << word;
        // Two underscores separate three parts, as in COMBINACIONES_ESTADOS_CARGAS; together with
        // the checks below, no part can be empty.
        EXPECT_LE(std::count(word.begin(), word.end(), '_'), 2) << word;
        EXPECT_NE(word.front(), '_') << word;
        EXPECT_NE(word.back(), '_') << word;
        EXPECT_EQ(word.find("__"), std::string::npos) << word;
      }
}

TEST(BilingualTables, SpanishTextsAreDistinctWithinEachVocabulary) {
  // Tables are grouped by vocabulary: a keyword may not recur in the other keyword table, but a
  // text shared between, say, keywords and phrases is not looked for. Only the Spanish side must
  // be distinct; the English may repeat.
  EXPECT_EQ(CollidingSpanish({&TableKeywords1, &TableKeywords2}), std::vector<std::string>{});
  EXPECT_EQ(CollidingSpanish({&TableFunctionNames, &TableResultNames}), std::vector<std::string>{});
  EXPECT_EQ(CollidingSpanish({&TableMessages1, &TableMessages2}), std::vector<std::string>{});
}

TEST(BilingualTables, EveryTextIsOneTrimmedLine) {
  for (const Table* table :
       {&TableKeywords1, &TableKeywords2, &TableFunctionNames, &TableResultNames, &TableMessages1, &TableMessages2})
    for (const TableRow& row : *table) {
      // Keyword rows carry the kind as a third column; rows of the other tables are just the pair
      // of texts.
      EXPECT_EQ(row.size(), table == &TableKeywords1 || table == &TableKeywords2 ? 3u : 2u) << row.at(0);
      for (const std::string& text : row) EXPECT_TRUE(IsCleanText(text)) << '[' << text << ']';
    }
}

TEST(BilingualTables, EnglishUsesNoSpanishLetters) {
  // Result names are the same in both languages.
  for (const Table* table : {&TableKeywords1, &TableKeywords2, &TableFunctionNames, &TableMessages1, &TableMessages2})
    for (const TableRow& row : *table) EXPECT_FALSE(HasSpanishLetter(row.at(1))) << row.at(0) << " -> " << row.at(1);
}

TEST(BilingualTables, ResultNamesReadTheSameInBothLanguages) {
  for (const TableRow& row : TableResultNames) EXPECT_EQ(row.at(0), row.at(1));
  // The fixed positions catch a row inserted, dropped or moved even if both its columns agree.
  EXPECT_EQ(TableResultNames.front(), (TableRow{"defNorX", "defNorX"}));
  EXPECT_EQ(TableResultNames.at(45), (TableRow{"masa", "masa"}));
  EXPECT_EQ(TableResultNames.at(57), (TableRow{"potMed", "potMed"}));
  EXPECT_EQ(TableResultNames.at(84), (TableRow{"tenVMisMáx", "tenVMisMáx"}));
  EXPECT_EQ(TableResultNames.back(), (TableRow{"volumen", "volumen"}));
  // Every stem but the three single names comes with its Máx and Mín variants right after it.
  std::size_t stems = 0;
  for (std::size_t i = 0; i < TableResultNames.size(); ++i) {
    const std::string& name = TableResultNames[i][0];
    if (name == "masa" || name == "potMed" || name == "volumen") continue;
    if (name.ends_with("Máx") || name.ends_with("Mín")) continue;
    ++stems;
    std::size_t variants = 0;
    // Compares whole names, so a longer name that merely begins with this stem is not counted as
    // its variant.
    for (const TableRow& row : TableResultNames)
      if (row[0] == name + "Máx" || row[0] == name + "Mín") ++variants;
    EXPECT_EQ(variants, 2u) << name;
  }
  // 28 stems of three rows each and the three single names give 28 x 3 + 3 = 87, the size pinned
  // in RowCounts.
  EXPECT_EQ(stems, 28u);
}

TEST(BilingualTables, FunctionNames) {
  EXPECT_EQ(TableFunctionNames.front(), (TableRow{"abs", "abs"}));
  EXPECT_EQ(TableFunctionNames.back(), (TableRow{"tan", "tan"}));
  const Table expected = {{"alea", "rand"}, {"asen", "asin"}, {"ent", "int"},     {"máx", "max"},
                          {"mín", "min"},   {"raíz", "sqrt"}, {"redon", "round"}, {"resto", "mod"},
                          {"sen", "sin"}};
  for (const TableRow& row : expected)
    EXPECT_NE(std::find(TableFunctionNames.begin(), TableFunctionNames.end(), row), TableFunctionNames.end())
        << row[0];
}

TEST(BilingualTables, KeywordSpellings) {
  EXPECT_EQ(TableKeywords1.front(), (TableRow{"ARCO", "ARC", "SUBCOMMAND"}));
  EXPECT_EQ(TableKeywords1.back(), (TableRow{"VOLÚMENES", "VOLUMES", "COMMAND"}));
  EXPECT_EQ(TableKeywords2.front(), (TableRow{"ACERO", "STEEL", "SUBCOMMAND"}));
  EXPECT_EQ(TableKeywords2.back(), (TableRow{"TRIÁNGULO_LINEAL", "TRIANGLE_LINEAL", "SUBCOMMAND"}));
  // English spellings that look like slips but are the accepted ones.
  const Table expected = {
      {"CARGAS_GLOBALES_NODOS", "GLOBAL_LOADS_NODOS", "COMMAND"},
      {"CARGAS_LOCALES_NODOS", "LOCAL_LOADS_NODOS", "COMMAND"},
      {"PUNTUAL", "PUNCTUAL", "SUBCOMMAND"},
      {"DESPLAZAMIENTO_MÓDULO", "MODULE_DISPLACEMENT", "SUBCOMMAND"},
      {"RÍGIDO_MEDIO", "RIGID_ENVIRONMENT", "SUBCOMMAND"},
      {"TRIANGULAR_LINEAL", "TRIANGULAR_LINEAL", "SUBCOMMAND"},
      {"HEXAEDRO_LINEAL", "HEXAHEDRON_LINEAL", "SUBCOMMAND"},
      {"COMBINACIONES_ESTADOS_CARGAS", "COMBINED_LOADS_CASES", "COMMAND"},
      {"DEFORMACIÓN_PLANA", "PLANE_STRAIN", "SUBCOMMAND"},
      {"TENSIÓN_PLANA", "PLANE_STRESS", "SUBCOMMAND"},
      {"CUÑA", "WEDGE", "SUBCOMMAND"},
      {"TÍTULO", "TITLE", "COMMAND"},
      {"ELSEIF", "ELSEIF", "COMMAND"},
  };
  // Compares the entire row, kind included, so a right translation filed under the wrong kind
  // still fails.
  auto contains = [](const TableRow& row) {
    for (const Table* table : {&TableKeywords1, &TableKeywords2})
      if (std::find(table->begin(), table->end(), row) != table->end()) return true;
    return false;
  };
  for (const TableRow& row : expected) EXPECT_TRUE(contains(row)) << row[0];
}

TEST(BilingualTables, SeveralSpanishKeywordsShareOneEnglishWord) {
  auto english = [](const std::string& spanish) {
    for (const Table* table : {&TableKeywords1, &TableKeywords2})
      for (const TableRow& row : *table)
        if (row[0] == spanish) return row[1];
    // An unknown Spanish keyword gives an empty text, which fails against the expected word
    // instead of stopping the test.
    return std::string();
  };
  EXPECT_EQ(english("TODAS"), "ALL");
  EXPECT_EQ(english("TODOS"), "ALL");
  EXPECT_EQ(english("MAPEADA"), "MAPPED");
  EXPECT_EQ(english("MAPEADO"), "MAPPED");
  EXPECT_EQ(english("POLINOMIAL"), "POLYNOMIAL");
  EXPECT_EQ(english("POLINÓMICA"), "POLYNOMIAL");
}

// Each table is ordered on its own. Neighbours are compared, which is enough to prove the order of
// the whole table. Length is counted in bytes; among equal lengths the collation key decides, and
// it must strictly increase, so two equal keys side by side fail too.
TEST(BilingualTables, PhrasesAreStoredLongestFirstThenAlphabetically) {
  for (const Table* table : {&TableMessages1, &TableMessages2})
    for (std::size_t i = 1; i < table->size(); ++i) {
      const std::string& before = (*table)[i - 1].at(0);
      const std::string& after = (*table)[i].at(0);
      EXPECT_GE(before.size(), after.size()) << before << " / " << after;
      // The one pair of equal length that stands out of alphabetical order.
      if (before == "radio inicial negativo" && after == "problema bidimensional") continue;
      // For instance the one-letter phrases a, o, u, y that end the first table have equal length
      // and keys A < O < U < Y. The exempted pair skips only this check: both its phrases have 22
      // characters and have already passed the length check.
      if (before.size() == after.size()) {
        EXPECT_LT(CollationKey(before), CollationKey(after)) << before << " / " << after;
      }
    }
}

TEST(BilingualTables, FirstAndLastPhrases) {
  EXPECT_EQ(TableMessages1.front().at(0), "módulo de elasticidad longitudinal definido innecesariamente");
  EXPECT_EQ(TableMessages2.front().at(0), "tensiones tangenciales, normales y equivalentes von Mises");
  // The sizes also pin the encoding: this phrase has 60 characters, one of them accented, and
  // would measure 61 bytes in UTF-8.
  EXPECT_EQ(TableMessages1.front().at(0).size(), 60u);
  EXPECT_EQ(TableMessages2.front().at(0).size(), 57u);
  EXPECT_EQ(TableMessages2.back(), (TableRow{"día", "day"}));
  const Table lastOfFirst = {{"a", "to"}, {"o", "or"}, {"u", "or"}, {"y", "and"}};
  EXPECT_EQ(Table(TableMessages1.end() - 4, TableMessages1.end()), lastOfFirst);
}

// The positions follow from the longest-first order, so a new phrase that sorts ahead of a title
// shifts its index here.
TEST(BilingualTables, ProgramTitlesStandAtTheirLengths) {
  EXPECT_EQ(TableMessages2.at(2).at(0).size(), 48u);
  EXPECT_EQ(TableMessages2.at(2).at(0), "Análisis por elementos finitos para la enseñanza");
  EXPECT_EQ(TableMessages2.at(33).at(0).size(), 33u);
  EXPECT_EQ(TableMessages2.at(33).at(0), "Análisis por elementos finitos 3D");
}

TEST(BilingualTables, PhraseEnglishForms) {
  // Word order, short forms and function words that a word-for-word rendering would get wrong.
  const Table expected = {
      {"proceso interrumpido por el usuario", "process interrupted by the user"},
      {"programa de uso exclusivamente académico", "this program is for academic purpose only"},
      {"desea guardar los cambios efectuados", "do you want to save changes"},
      {"desea continuar", "continue"},
      {"los datos y resultados se perderán", "data and results will be lost"},
      {"se agradecería que enviara el archivo de datos a", "it would be appreciated if you sent the data file to"},
      {"que no forma parte del", "which is not part of the"},
      {"no tiene ningún", "has no"},
      {"no hay ningún", "no"},
      {"a las del primero", "from the first"},
      {"es una subinstrucción", "is an subinstruction"},
      {"válida sin matriz", "valid with matrix free"},
      {"sin ensamblaje", "assembly free"},
      {"contenido", "content (in spanish)"},
      {"aceptar", "OK"},
      {"estado", "case"},
      {"estado de cargas", "load case"},
      {"estados de cargas", "load cases"},
      {"estado envolvente", "envelope case"},
      {"combinaciones de estados de cargas", "combined load cases"},
      {"gdl", "dof"},
      {"eje", "axe"},
      {"nudos articulados", "joints"},
      {"grado de rigidez", "stiffness ratio"},
      {"resistencia característica", "specified compressive strength"},
      {"falta de ajuste", "adjust lack"},
      {"tangenciales", "shear"},
      {"mapa deformación normal X", "X normal strain map"},
      {"mapa tensión principal 1", "1st principal stress map"},
      {"tensión von Mises", "von Mises stress"},
      {"x desplazamiento máximo", "x maximum displacement"},
      {"x cortante Y nulo", "x null Y shear"},
      {"ángulo Xx", "Xx angle"},
      {"degZ", "ZDeg"},
      {"cdg", "cog"},
      {"Sistema Internacional", "International System"},
      {"milenio", "millennium"},
      {"siglos", "centuries"},
      {"año", "year"},
      {"día", "day"},
      {"español", "spanish"},
      {"inglés", "english"},
      {"de uno", "from one"},
      {"más de un", "more than one"},
      {"al", "to the"},
      {"del", "of"},
      {"un", "a"},
      {"u", "or"},
      {"ni", "or"},
      {"no", "not"},
  };
  for (const TableRow& row : expected) {
    const TableRow* found = FindPhrase(row[0]);
    // Stops at the first phrase missing, since the row is dereferenced next; a wrong translation
    // only records a failure and the loop goes on.
    ASSERT_NE(found, nullptr) << row[0];
    EXPECT_EQ(*found, row);
  }
}

TEST(BilingualTables, SomePhrasesKeepTheirSpanishSpelling) {
  for (const char* word : {"incompatible", "solver", "spline", "torsor", "flops"}) {
    const TableRow* found = FindPhrase(word);
    ASSERT_NE(found, nullptr) << word;
    // Only the English column needs checking, as the lookup has already matched the Spanish one.
    EXPECT_EQ(found->at(1), word);
  }
}
