// Where the words of a template line begin, to check that values stand under their names, and
// the shape every sample problem keeps.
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

// The layout every sample problem keeps: no section starts of its own, each empty line followed by
// a keyword line translated plainly, "%" lines translated keeping columns with their first name in
// column 3, and each value of a row in the column of the name above it (the last name may head a
// list).
inline void ExpectSampleLayout(const char* name, const std::vector<talu::TemplateLine>& lines) {
  std::vector<std::size_t> names;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const talu::TemplateLine& line = lines[i];
    const std::string text = line.Text;
    EXPECT_FALSE(line.SectionStart) << name << " line " << i + 1;
    if (text.empty()) {
      ASSERT_LT(i + 1, lines.size()) << name;
      const talu::TemplateLine& next = lines[i + 1];
      EXPECT_TRUE(next.Translated && next.Mode == 0 && next.Letters == 0) << name << ": " << next.Text;
      names.clear();
    } else if (text[0] == '%') {
      EXPECT_TRUE(line.Translated && line.Mode == 1) << name << ": " << text;
      names = WordColumns(text, true);
      EXPECT_EQ(names.front(), 2u) << name << ": " << text;
    } else if (text[0] == ' ') {
      const auto values = WordColumns(text, false);
      ASSERT_FALSE(names.empty()) << name << ": " << text;
      for (std::size_t k = 0; k < values.size(); ++k)
        if (k < names.size()) {
          EXPECT_EQ(values[k], names[k]) << name << ": " << text;
        } else {
          EXPECT_GT(values[k], names.back()) << name << ": " << text;
        }
    }
  }
}

// A sample problem as its menu item inserts it: its line count and title, and the layout above.
struct SampleShape {
  const char* name;
  const std::vector<talu::TemplateLine>& lines;
  std::size_t count;
  const char* title;
};

inline void ExpectSampleShape(const SampleShape& sample) {
  ASSERT_EQ(sample.lines.size(), sample.count) << sample.name;
  EXPECT_STREQ(sample.lines.front().Text, sample.title);
  ExpectSampleLayout(sample.name, sample.lines);
}
