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

struct Problem {
  const char* name;
  const std::vector<TemplateLine>& lines;
  std::size_t count;
  const char* title;
};

const Problem Problems[] = {
    {"truss", SampleProblemLink(), 42, "T\xCDTULO Problema de elementos articulados"},
    {"frame", SampleProblemRigid(), 47, "T\xCDTULO Problema de elementos r\xEDgidos"},
};

}  // namespace

TEST(SampleProblemsBars, LineCountsTitlesAndSectionLayout) {
  for (const auto& problem : Problems) {
    ASSERT_EQ(problem.lines.size(), problem.count) << problem.name;
    EXPECT_STREQ(problem.lines.front().Text, problem.title);
    std::vector<std::size_t> names;
    for (std::size_t i = 0; i < problem.lines.size(); ++i) {
      const TemplateLine& line = problem.lines[i];
      const std::string text = line.Text;
      EXPECT_FALSE(line.SectionStart) << problem.name << " line " << i + 1;
      if (text.empty()) {
        // A section follows every empty line: a keyword line, translated plainly.
        const TemplateLine& next = problem.lines.at(i + 1);
        EXPECT_TRUE(next.Translated && next.Mode == 0 && next.Letters == 0) << next.Text;
        names.clear();
      } else if (text[0] == '%') {
        EXPECT_TRUE(line.Translated && line.Mode == 1) << text;
        names = WordColumns(text, true);
        EXPECT_EQ(names.front(), 2u) << text;
      } else if (text[0] == ' ') {
        // Each value starts in the column of the name above it; the last name may head a list.
        const auto values = WordColumns(text, false);
        ASSERT_FALSE(names.empty()) << text;
        for (std::size_t k = 0; k < values.size(); ++k)
          if (k < names.size()) {
            EXPECT_EQ(values[k], names[k]) << text;
          } else {
            EXPECT_GT(values[k], names.back()) << text;
          }
      }
    }
  }
  EXPECT_STREQ(SampleProblemLink()[32].Text, "  TODAS  ARTICULADO  1   1");
  EXPECT_STREQ(SampleProblemLink()[28].Text, "  1   pi*r^2");
  EXPECT_FALSE(SampleProblemLink()[28].Translated);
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
  EXPECT_EQ(englishFree.size(), std::string(free.Text).size());
  EXPECT_EQ(englishFree.substr(englishFree.size() - 3), "0.0");
  EXPECT_EQ(englishFree.find("LIBRE"), std::string::npos);
  EXPECT_EQ(englishParameter, "  E   210e6  % kPa");
  EXPECT_EQ(TemplateLineText(points), "PUNTOS");
}
