/*
 * Checks the section skeletons that the menu offers: how they are grouped and named, how their
 * lines are built, and which example rows are marked for translation. The first two tests walk
 * every group and skeleton, while the last looks up chosen ones by item name. Where a keyword is
 * needed in both languages, LanguageCurrent is switched just for the call to TemplateLineText and
 * set back to Spanish at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "TemplateColumns.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/KeywordRecognition.h"
#include "templates/SectionSkeletons.h"

using namespace talu;

namespace {

// Searches the groups in order and returns the first skeleton whose item has this text, or null if
// none has. Because item is a std::string, the comparison is by content and not by pointer.
const SectionSkeleton* Find(const std::string& item) {
  for (const SectionSkeletonGroup& group : SectionSkeletonGroups())
    for (const SectionSkeleton& skeleton : group.Skeletons)
      if (item == skeleton.Item) return &skeleton;
  return nullptr;
}

}  // namespace

TEST(SectionSkeletons, MenuGroupsInOrder) {
  // A null item marks the group that belongs to no submenu; its skeletons are exempt from the name
  // prefix check. The order of the entries matters, since groups are compared by position.
  const std::vector<std::pair<const char*, std::size_t>> expected = {
      {nullptr, 9}, {"MenuElements", 5}, {"MenuMeshed", 3}, {"MenuCouplings", 5}, {"MenuDisplacements", 8},
      {"MenuLoads", 24}};
  const auto& groups = SectionSkeletonGroups();
  // Stops the test on a different group count, as the loop below indexes expected with the same g.
  ASSERT_EQ(groups.size(), expected.size());
  std::set<std::string> items;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    EXPECT_EQ(groups[g].Item == nullptr, expected[g].first == nullptr);
    if (groups[g].Item != nullptr) {
      EXPECT_STREQ(groups[g].Item, expected[g].first);
      // Every item of a submenu bears the submenu's name before its own.
      for (const SectionSkeleton& skeleton : groups[g].Skeletons)
        EXPECT_EQ(std::string(skeleton.Item).rfind(groups[g].Item, 0), 0u) << skeleton.Item;
    }
    EXPECT_EQ(groups[g].Skeletons.size(), expected[g].second) << g;
    for (const SectionSkeleton& skeleton : groups[g].Skeletons) items.insert(skeleton.Item);
  }
  // The expected sizes add up to 9 + 5 + 3 + 5 + 8 + 24 = 54, so a set of 54 names means that no
  // item name occurs twice in the whole menu.
  EXPECT_EQ(items.size(), 54u);
  EXPECT_STREQ(groups.front().Skeletons.front().Item, "MenuTitle");
  EXPECT_STREQ(groups.back().Skeletons.back().Caption, "Envolventes de estados de cargas");
}

// A keyword line that opens the section, a "%" line of names and a row whose values start under
// the names (a list such as "1 2" takes single-blank words); the title is one line.
TEST(SectionSkeletons, KeywordNamesAndExampleRow) {
  BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  for (const SectionSkeletonGroup& group : SectionSkeletonGroups())
    for (const SectionSkeleton& skeleton : group.Skeletons) {
      const auto& lines = skeleton.Lines;
      const bool title = std::string(skeleton.Item) == "MenuTitle";
      ASSERT_EQ(lines.size(), title ? 1u : 3u) << skeleton.Item;
      const TemplateLine& keyword = lines[0];
      EXPECT_TRUE(keyword.SectionStart && keyword.Translated && keyword.Mode == 0 && keyword.Letters == 0)
          << skeleton.Item;
      // In either language the line starts with a section keyword that the reader takes.
      for (const int language : {LanguageSpanish, LanguageEnglish}) {
        LanguageCurrent = language;
        const std::string text = TemplateLineText(keyword);
        LanguageCurrent = LanguageSpanish;
        // Only the first word is looked up, so "TÍTULO Título" is tested as "TÍTULO". A line
        // without a blank is taken whole, because find then returns npos. The lookup runs with
        // Spanish current, even for the English word.
        EXPECT_EQ(FindKeywordKind(text.substr(0, text.find(' ')), true), "COMMAND") << text;
      }
      if (title) continue;
      const TemplateLine& names = lines[1];
      const TemplateLine& row = lines[2];
      EXPECT_FALSE(names.SectionStart || row.SectionStart) << skeleton.Item;
      EXPECT_EQ(names.Text[0], '%');
      EXPECT_TRUE(names.Translated && names.Mode == 1) << names.Text;
      // Names shortened from two words keep 3 and 1 letters, but the angle's 3 and 2.
      const bool angle = std::string(names.Text).find("\xE1ngXx") != std::string::npos;
      EXPECT_TRUE(angle ? names.Letters == 32 : names.Letters == 3 || names.Letters == 31) << names.Text;
      // A translated row must keep its columns, as the names line does, but has Letters 0 where
      // the names line has 3, 31 or 32.
      EXPECT_TRUE(!row.Translated || (row.Mode == 1 && row.Letters == 0)) << row.Text;

      const auto nameColumns = WordColumns(names.Text, true);
      const std::string text = row.Text;
      std::size_t previous = std::string::npos;
      for (const std::size_t value : WordColumns(text, false)) {
        const bool underName = std::find(nameColumns.begin(), nameColumns.end(), value) != nameColumns.end();
        // A single blank before a word makes it part of a list. In "  1 2  3" the 2 in column 4
        // passes, since column 2 is not blank, but the 3 in column 7 has two blanks before it and
        // must stand under a name. The test value >= 2 keeps the unsigned index from wrapping.
        const bool listItem = previous != std::string::npos && value >= 2 && text[value - 2] != ' ';
        EXPECT_TRUE(underName || listItem) << text << " column " << value;
        previous = value;
      }
    }
}

TEST(SectionSkeletons, OnlyRowsWithKeywordsAreTranslated) {
  for (const char* item : {"MenuParameters", "MenuPoints", "MenuNodes", "MenuProperties", "MenuMeshedPoints",
                           "MenuMeshedLines", "MenuMeshedAreas", "MenuLoadsCircumferentialsAreas", "MenuLoadsCombines"}) {
    // An unknown item ends the test here instead of letting the next line dereference null.
    ASSERT_NE(Find(item), nullptr) << item;
    EXPECT_FALSE(Find(item)->Lines.at(2).Translated) << item;
  }
  for (const char* item : {"MenuLines", "MenuElementsAreas", "MenuCouplingsNodes", "MenuDisplacementsLocalsNodes",
                           "MenuLoadsGlobalsLines", "MenuLoadsSuperficialsElements"})
    EXPECT_TRUE(Find(item)->Lines.at(2).Translated) << item;
  EXPECT_STREQ(Find("MenuLoadsCircumferentialsAreas")->Lines[2].Text, "  1   1   UNIFORME  5.0");
  EXPECT_EQ(Find("MenuLoadsGlobalsLines")->Lines[1].Letters, 31);
  EXPECT_STREQ(Find("MenuTitle")->Lines[0].Text, "T\xCDTULO T\xEDtulo");
}
