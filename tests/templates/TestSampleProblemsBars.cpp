/*
 * Pins the truss and frame sample problems: the stored Spanish text of chosen lines, and what
 * TemplateLineText makes of some of them under the English interface. The first test reads the
 * stored lines directly and runs both problems through the shared layout check. The second depends
 * on the global LanguageCurrent, so it sets English, collects its texts and puts Spanish back
 * before it compares anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "language/Translate.h"
#include "templates/SampleProblemsBars.h"
#include "TemplateColumns.h"

using namespace talu;

namespace {

const SampleShape Problems[] = {
    {"truss", SampleProblemLink(), 42, "T\xCDTULO Problema de elementos articulados"},
    {"frame", SampleProblemRigid(), 47, "T\xCDTULO Problema de elementos r\xEDgidos"},
};

}  // namespace

TEST(SampleProblemsBars, LineCountsTitlesAndSectionLayout) {
  for (const SampleShape& problem : Problems) ExpectSampleShape(problem);
  EXPECT_STREQ(SampleProblemLink()[32].Text, "  TODAS  ARTICULADO  1   1");
  EXPECT_STREQ(SampleProblemLink()[28].Text, "  1   pi*r^2");
  EXPECT_FALSE(SampleProblemLink()[28].Translated);
  // Counted from 0, pX starts in column 20 and pY in column 25; the row below puts 0.0 and -p in
  // the same two columns.
  EXPECT_STREQ(SampleProblemRigid()[45].Text, "% l\xEDn est tipo      pX   pY  disI disF");
  EXPECT_EQ(SampleProblemRigid()[45].Letters, 31);
  EXPECT_STREQ(SampleProblemRigid()[46].Text, "  2   1   UNIFORME  0.0  -p");
}

TEST(SampleProblemsBars, EnglishKeepsKeywordRowsInTheirColumnsAndNumbersAsStored) {
  BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  LanguageCurrent = LanguageEnglish;
  const TemplateLine& points = SampleProblemLink()[10];
  const TemplateLine& free = SampleProblemLink()[37];
  const TemplateLine& parameter = SampleProblemLink()[6];
  const std::string englishPoints = TemplateLineText(points);
  const std::string englishFree = TemplateLineText(free);
  const std::string englishParameter = TemplateLineText(parameter);
  LanguageCurrent = LanguageSpanish;
  EXPECT_NE(englishPoints, "PUNTOS");
  // Equal length and the closing 0.0 together show that the English word did not push the value
  // sideways.
  EXPECT_EQ(englishFree.size(), std::string(free.Text).size());
  EXPECT_EQ(englishFree.substr(englishFree.size() - 3), "0.0");
  EXPECT_EQ(englishFree.find("LIBRE"), std::string::npos);
  EXPECT_EQ(englishParameter, "  E   210e6  % kPa");
  EXPECT_EQ(TemplateLineText(points), "PUNTOS");
}
