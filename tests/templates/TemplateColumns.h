// Where the words of a template line begin, to check that values stand under their names, and
// the layout every sample problem shares.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "templates/TemplateLine.h"

// Start columns of the blank-separated words of text: of a "%" comment line the names after the
// "%", of any other line the words up to a "%" that starts a trailing comment.
inline std::vector<std::size_t> WordColumns(const std::string& text, bool commentLine) {
  std::vector<std::size_t> columns;
  std::size_t i = commentLine ? 1 : 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    if (text[i] == '%' && !commentLine) break;
    columns.push_back(i);
    while (i < text.size() && text[i] != ' ') ++i;
  }
  return columns;
}

// A sample problem's lines: no section start; a keyword line translated plainly after every empty
// line; "%" comment lines translated in mode 1 with their first name in column 2; each value of a
// row in the column of the name above it (the last name may head a list).
inline void ExpectSampleLayout(const std::vector<talu::TemplateLine>& lines, const char* name) {
  std::vector<std::size_t> names;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const talu::TemplateLine& line = lines[i];
    const std::string text = line.Text;
    EXPECT_FALSE(line.SectionStart) << name << " line " << i + 1;
    if (text.empty()) {
      const talu::TemplateLine& next = lines.at(i + 1);
      EXPECT_TRUE(next.Translated && next.Mode == 0 && next.Letters == 0) << next.Text;
      names.clear();
    } else if (text[0] == '%') {
      EXPECT_TRUE(line.Translated && line.Mode == 1) << text;
      names = WordColumns(text, true);
      EXPECT_EQ(names.front(), 2u) << text;
    } else if (text[0] == ' ') {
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
