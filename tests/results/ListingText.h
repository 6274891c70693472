// Reading a results listing back in tests: its lines, the cells of a line, and the checked-in
// listings.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace talu::testing {

// Lines without their CR LF; a line end that is not CR LF is a failure of the text.
inline std::vector<std::string> ListingLines(const std::string& text, bool* wellFormed = nullptr) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  bool ok = true;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ok = false;
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  if (text.find('\n') != std::string::npos && text.find("\r\n") == std::string::npos) ok = false;
  if (wellFormed != nullptr) *wellFormed = ok;
  return lines;
}

// The cells of a line after each no-break space, surrounding blanks dropped.
inline std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = line.find('\xA0');
  while (start != std::string::npos) {
    const std::size_t next = line.find('\xA0', start + 1);
    std::string cell = line.substr(start + 1, next == std::string::npos ? std::string::npos : next - start - 1);
    const auto first = cell.find_first_not_of(' ');
    const auto last = cell.find_last_not_of(' ');
    cells.push_back(first == std::string::npos ? std::string() : cell.substr(first, last - first + 1));
    start = next;
  }
  return cells;
}

inline double CellValue(const std::string& cell) { return std::stod(cell); }

// The bytes of a file of the golden folder beside this header.
inline std::string GoldenFile(const std::string& name) {
  const std::string here = __FILE__;
  std::ifstream file(here.substr(0, here.find_last_of('/')) + "/golden/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace talu::testing
