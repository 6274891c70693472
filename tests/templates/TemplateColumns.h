// Where the words of a template line begin, to check that values stand under their names.
#pragma once

#include <string>
#include <vector>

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
