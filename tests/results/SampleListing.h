// Running a sample problem as the user runs it and reading its printed cells back.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "ListingText.h"
#include "analysis/AnalysisStaticLineal.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"
#include "base/NumberFormat.h"
#include "templates/TemplateLine.h"

namespace talu::testing {

// The sample read into fem and analysed, as the user runs it.
inline void RunSample(Fem<double>& fem, const std::vector<TemplateLine>& sample) {
  BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  std::string text;
  for (const TemplateLine& line : sample) text += TemplateLineText(line) + "\r\n";
  fem.ReadData(text);
  AnalysisStaticLineal<double> analysis(&fem);
  EXPECT_FALSE(
      analysis.Run(nullptr, PhaseMesh | PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12));
}

// The listing of every load state of an analysed model in the given interface language.
inline std::string ListingIn(const Fem<double>& fem, int language) {
  LanguageCurrent = language;
  const std::string listing = fem.WriteResultsListing(-1);
  LanguageCurrent = LanguageSpanish;
  return listing;
}

// The listing of every load state of a sample problem, run as the user runs it, in the given
// interface language.
inline std::string SampleListing(const std::vector<TemplateLine>& sample, int language = LanguageSpanish) {
  Fem<double> fem(0);
  RunSample(fem, sample);
  return ListingIn(fem, language);
}

// A value as the listing prints it in a cell.
inline std::string Scientific(double value) { return FormatNumber(value, 0, 4, NotationScientific); }

// The cells of the entry numbered n in the first table whose heading holds the given word: its
// numbered row, or the row that many rows further down (a frame bar continues over four rows).
inline std::vector<std::string> Row(const std::string& listing, const std::string& heading, int n,
                             int further = 0) {
  const std::size_t table = listing.find(heading);
  if (table == std::string::npos) return {};
  const auto lines = ListingLines(listing.substr(table));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto cells = Cells(lines[i]);
    if (!cells.empty() && cells[0] == std::to_string(n))
      return i + further < lines.size() ? Cells(lines[i + further]) : std::vector<std::string>{};
  }
  return {};
}

// The printed cells of a row from the given column on, a blank cell where the listing leaves one.
inline std::vector<std::string> Printed(const std::vector<std::string>& row, std::size_t from, std::size_t count) {
  std::vector<std::string> cells(count);
  for (std::size_t i = 0; i < count && from + i < row.size(); ++i) cells[i] = row[from + i];
  return cells;
}

// A cell the listing leaves empty.
inline constexpr std::nullopt_t Blank = std::nullopt;

inline std::vector<std::string> Expected(std::initializer_list<std::optional<double>> values) {
  std::vector<std::string> cells;
  for (const auto& value : values) cells.push_back(value ? Scientific(*value) : "");
  return cells;
}

}  // namespace talu::testing
