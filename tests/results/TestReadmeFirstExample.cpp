// The README's first example is what a new user types first: it must read, solve and list the
// figures the README quotes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ListingText.h"
#include "analysis/AnalysisStaticLineal.h"
#include "base/Error.h"
#include "base/TextEncoding.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"

namespace {

// The indented block that follows the heading, its four-blank indent taken off each line.
std::string IndentedBlockAfter(const std::string& page, const std::string& heading) {
  std::size_t at = page.find(heading);
  if (at == std::string::npos) return "";
  at = page.find("\n    ", at);
  std::string block;
  while (at != std::string::npos) {
    const std::size_t start = at + 1, end = page.find('\n', start);
    const std::string line = page.substr(start, end - start);
    if (!line.empty() && line.rfind("    ", 0) != 0) break;
    block += (line.size() > 4 ? line.substr(4) : "") + "\r\n";
    at = end;
  }
  return block;
}

TEST(ReadmeFirstExample, ReadsSolvesAndListsTheQuotedFigures) {
  std::ifstream file(TALU_README, std::ios::binary);
  ASSERT_TRUE(file) << TALU_README;
  const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_NE(page.find("-3.0476e-02"), std::string::npos) << "the README no longer quotes the deflection";
  const std::string text = talu::DataFileBytesToCp1252(IndentedBlockAfter(page, "## A first example"));
  ASSERT_NE(text.find("CARGAS_GLOBALES_PUNTOS"), std::string::npos);

  talu::BuildDictionaries(talu::LanguageSpanish, talu::TableKeywords2, talu::TableResultNames, talu::TableMessages2);
  talu::LanguageCurrent = talu::LanguageSpanish;
  talu::Fem<double> fem(0);
  talu::AnalysisStaticLineal<double> analysis(&fem);
  try {
    fem.ReadData(text);
  } catch (const talu::Error<std::string>& error) {
    FAIL() << error.message;
  }
  ASSERT_FALSE(analysis.Run(nullptr, talu::PhaseMesh | talu::PhaseElementMatrices | talu::PhaseSolve | talu::PhaseStresses,
                            true, 1e12));
  // P L^3 / 3 E I = 10 * 8 / (3 * 210e6 * 0.05 * 0.1^3 / 12) down at the tip; P and P L at the wall.
  using Row = std::vector<std::string>;
  bool tip = false, wall = false;
  for (const auto& line : talu::testing::ListingLines(fem.WriteResultsListing(-1))) {
    const Row cells = talu::testing::Cells(line);
    tip = tip || (cells.size() >= 3 && Row(cells.begin(), cells.begin() + 3) == Row{"2", "0.0000e+00", "-3.0476e-02"});
    wall = wall || cells == Row{"1", "0.0000e+00", "0.0000e+00", "0.0000e+00", "0.0000e+00", "1.0000e+01", "2.0000e+01"};
  }
  EXPECT_TRUE(tip);
  EXPECT_TRUE(wall);
}

}  // namespace
