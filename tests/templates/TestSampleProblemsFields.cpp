/*
 * Pins the heat and torsion sample problems, as stored and in English. The stored checks cover
 * layout, units with a degree mark and the flags of single rows. The English test translates every
 * line of both problems into two vectors that keep the line indexes, restores Spanish, and then
 * compares entries with fixed texts or with the stored line of the same index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "language/Translate.h"
#include "templates/SampleProblemsFields.h"
#include "TemplateColumns.h"

using namespace talu;

TEST(SampleProblemsFields, LineCountsTitlesAndSectionLayout) {
  const SampleShape problems[] = {
      {"heat", SampleProblemHeat(), 36, "T\xCDTULO Problema de transmisi\xF3n de calor"},
      {"torsion", SampleProblemTorsion(), 35, "T\xCDTULO Problema de torsi\xF3n"},
  };
  for (const SampleShape& problem : problems) ExpectSampleShape(problem);
  // The degree mark is the masculine ordinal, one byte.
  EXPECT_STREQ(SampleProblemHeat()[6].Text, "  k   50.0    % W/m/\xBA" "C");
  // The literal is closed after \xBA because C is a hex digit and would otherwise become part of
  // the escape.
  EXPECT_STREQ(SampleProblemHeat()[7].Text, "  T   20.0    % \xBA" "C");
  EXPECT_STREQ(SampleProblemHeat()[10].Text, "  dH  redon(dL*H/L)");
  EXPECT_STREQ(SampleProblemHeat()[35].Text, "  2,3  1   UNIFORME  q");
  EXPECT_EQ(SampleProblemHeat()[34].Letters, 3);
  // The two comments that name two-word quantities keep letters of both words.
  for (std::size_t i : {29u, 33u}) EXPECT_EQ(SampleProblemTorsion()[i].Letters, 31) << SampleProblemTorsion()[i].Text;
  // The names start in columns 2, 6 and 10, which is where the last row, "  1   1   2*aL", has its
  // values.
  EXPECT_STREQ(SampleProblemTorsion()[33].Text, "% \xE1re est 2*\xE1ngL");
  EXPECT_STREQ(SampleProblemTorsion()[17].Text, "  1   CONDUCTIVIDAD 1/G");
  // A keyword beside an expression is enough to mark a row for translation; the row 2*aL holds no
  // keyword and stays unmarked.
  EXPECT_TRUE(SampleProblemTorsion()[17].Translated);
  EXPECT_FALSE(SampleProblemTorsion()[34].Translated);
}

TEST(SampleProblemsFields, EnglishTranslatesKeywordsAndKeepsUnitsAndNumbers) {
  BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  LanguageCurrent = LanguageEnglish;
  std::vector<std::string> heat, torsion;
  for (const TemplateLine& line : SampleProblemHeat()) heat.push_back(TemplateLineText(line));
  for (const TemplateLine& line : SampleProblemTorsion()) torsion.push_back(TemplateLineText(line));
  LanguageCurrent = LanguageSpanish;
  EXPECT_EQ(heat[6], "  k   50.0    % W/m/\xBA" "C");
  EXPECT_EQ(heat[8], "  q   -2e3    % W/m2");
  EXPECT_EQ(torsion[7], "  aL  0.02    % rad/m");
  EXPECT_EQ(torsion[34], "  1   1   2*aL");
  EXPECT_EQ(heat[29].find("DESPLAZAMIENTOS"), std::string::npos);
  EXPECT_EQ(torsion[32], "VOLUMETRIC_LOADS_AREAS");
  // Keyword rows change words but keep every later value in its column.
  for (std::size_t i : {14u, 18u, 22u, 35u}) {
    const std::string stored = SampleProblemHeat()[i].Text;
    // Without this check an untranslated row would pass the column comparison trivially. For row
    // 35 the columns to keep are 2, 7, 11 and 21, the last being that of q after UNIFORME.
    EXPECT_NE(heat[i], stored);
    EXPECT_EQ(WordColumns(heat[i], false), WordColumns(stored, false)) << heat[i];
  }
}
