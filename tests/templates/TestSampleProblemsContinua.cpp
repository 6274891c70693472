/*
 * Checks the plane stress, plane strain, axisymmetry and solid sample problems, first as stored
 * and then as TemplateLineText returns them in English. The stored checks go through the shared
 * layout helper and then pin single rows by index. The translation tests build the dictionaries
 * themselves, switch LanguageCurrent to English only while they collect texts, and compare after
 * Spanish is back. The last one makes its own lines, to test the renaming of functions apart from
 * the samples.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "language/Translate.h"
#include "templates/SampleProblemsPlane.h"
#include "templates/SampleProblemsSolids.h"
#include "TemplateColumns.h"

using namespace talu;

namespace {

// The axisymmetry title is split before its last "a" because a hex escape takes every hex digit
// that follows it: \xEDa would be read as one escape. The T after \xCD is no hex digit, so the
// other titles need no split.
const SampleShape Problems[] = {
    {"plane stress", SampleProblemPlaneStress(), 42, "T\xCDTULO Problema de tensi\xF3n plana"},
    {"plane strain", SampleProblemPlaneStrain(), 37, "T\xCDTULO Problema de deformaci\xF3n plana"},
    {"axisymmetry", SampleProblemAxisymmetry(), 36, "T\xCDTULO Problema de axisimetr\xED" "a"},
    {"solid", SampleProblemSolid(), 41, "T\xCDTULO Problema de elasticidad tridimensional"},
};

}  // namespace

TEST(SampleProblemsContinua, LineCountsTitlesAndSectionLayout) {
  for (const SampleShape& problem : Problems) ExpectSampleShape(problem);
  // The rows that differ from the rest of their kind.
  EXPECT_STREQ(SampleProblemPlaneStress()[26].Text, "% \xE1re tipo           forma               mat pro");
  EXPECT_STREQ(SampleProblemPlaneStrain()[21].Text, "% \xE1re tipo               forma               mat pro");
  EXPECT_EQ(SampleProblemPlaneStress()[40].Letters, 31);
  EXPECT_EQ(SampleProblemPlaneStrain()[35].Letters, 31);
  EXPECT_STREQ(SampleProblemAxisymmetry()[34].Text, "% l\xEDn est tipo      pR pZ   disI disF");
  EXPECT_EQ(SampleProblemAxisymmetry()[34].Letters, 31);
  // The list "1,3" has no blank inside, so WordColumns counts it as one word and the row's words
  // start in columns 2, 7, 11 and 18.
  EXPECT_STREQ(SampleProblemAxisymmetry()[31].Text, "  1,3  1   LIBRE  0.0");
  EXPECT_STREQ(SampleProblemSolid()[34].Text, "  2   1   0.0    0.0    0.0");
  EXPECT_FALSE(SampleProblemSolid()[34].Translated);
  EXPECT_STREQ(SampleProblemSolid()[11].Text, "  dH  redon(dL*2*H/L)");
}

// With the English interface the keyword rows change and keep their columns; the parameter rows
// arrive as stored but for the functions they call, which take their English names.
TEST(SampleProblemsContinua, EnglishTranslatesKeywordRowsAndFunctionNames) {
  BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  LanguageCurrent = LanguageEnglish;
  const std::string element = TemplateLineText(SampleProblemPlaneStrain()[22]);
  const std::string parameter = TemplateLineText(SampleProblemPlaneStress()[11]);
  const std::string solid = TemplateLineText(SampleProblemSolid()[24]);
  const std::string solidParameter = TemplateLineText(SampleProblemSolid()[11]);
  LanguageCurrent = LanguageSpanish;
  EXPECT_EQ(element.find("DEFORMACI"), std::string::npos);
  // The material number and the NO after it must come out with their spacing unchanged, although
  // the type word earlier in the row was translated.
  EXPECT_EQ(element.substr(element.size() - 6), "1   NO");
  EXPECT_EQ(solid.find("S\xD3LIDO"), std::string::npos);
  EXPECT_EQ(parameter, "  dH  round(dL*H/L)");
  EXPECT_EQ(solidParameter, "  dH  round(dL*2*H/L)");
  // In Spanish the row stays as stored.
  EXPECT_EQ(TemplateLineText(SampleProblemPlaneStress()[11]), "  dH  redon(dL*H/L)");
}

// Only a function call changes: a name right before "(" that no other name's letters precede.
TEST(SampleProblemsContinua, EnglishTemplateRowsCallFunctionsByTheirEnglishNames) {
  BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  // In the second case no "sen" changes: the first follows the letter x, the second has a blank
  // before its "(", and the third has no "(" at all. The first and third cases show that calls
  // inside the arguments of another call are renamed too.
  const struct {
    const char* stored;
    const char* english;
  } cases[] = {
      {"  a   máx(1, sen(x))+raíz(2)", "  a   max(1, sin(x))+sqrt(2)"},
      {"  b   xsen(2) + sen (3) + sen", "  b   xsen(2) + sen (3) + sen"},
      {"  c   redon(redon(1.5))", "  c   round(round(1.5))"},
      {"  d   alea(0)*2", "  d   rand(0)*2"},
  };
  for (const auto& c : cases) {
    // Both flags are false and both numbers zero, so the line is not marked as translated;
    // function names change all the same.
    const TemplateLine line{c.stored, false, 0, 0, false};
    LanguageCurrent = LanguageEnglish;
    const std::string english = TemplateLineText(line);
    LanguageCurrent = LanguageSpanish;
    EXPECT_EQ(english, c.english) << c.stored;
    EXPECT_EQ(TemplateLineText(line), c.stored);
  }
}
