// The listing of a large frame reports where it stands as it goes, and ends when the progress
// function throws, as the window's does when Stop was pressed.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "FrameDataText.h"
#include "analysis/AnalysisStaticLineal.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/Error.h"
#include "model/Fem.h"
#include "results/ResultsListing.h"

using namespace talu;

namespace {

std::vector<std::string> reports;
bool stopAtFirst = false;

void Record(int id, const std::string& text, int busy, bool throttle) {
  reports.push_back(text);
  EXPECT_EQ(id, 5);
  EXPECT_EQ(busy, 1);
  EXPECT_TRUE(throttle);
  if (stopAtFirst) throw Error<std::string>(ErrorCodeInterrupted, "Proceso interrumpido por el usuario");
}

// Frames of bays × bays with a free point at mid-span of every beam, analysed.
class Frames : public ::testing::Test {
 protected:
  void SetUp() override {
    reports.clear();
    stopAtFirst = false;
    BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  }
  static std::unique_ptr<Fem<double>> Analysed(int bays) {
    auto fem = std::make_unique<Fem<double>>(0);
    fem->ReadData(talu::testing::FrameDataText(bays, true));
    AnalysisStaticLineal<double> analysis(fem.get());
    EXPECT_FALSE(analysis.Run(nullptr, PhaseMesh | PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12));
    fem->ProgressId = 5;
    return fem;
  }
};

}  // namespace

// 30 × 30 bays: 1,861 points and 1,830 bars, whose listing lasts well beyond the tenth of a second
// before the first report. That report names the row reached, and it ends the listing.
TEST_F(Frames, TheListingReportsTheRowItHasReachedAndEndsWhenAReportThrows) {
  const auto fem = Analysed(30);
  stopAtFirst = true;
  int code = 0;
  try {
    ComposeResultsListing(*fem, -1, &Record);
  } catch (const Error<std::string>& error) {
    code = error.code;
    EXPECT_EQ(error.message, "Proceso interrumpido por el usuario");
  }
  EXPECT_EQ(code, ErrorCodeInterrupted);
  ASSERT_EQ(reports.size(), 1u);
  const std::regex reached(
      "Calculando (resultados|secci\xF3n m\xE1s solicitada) del estado 1 \\((punto|l\xEDnea) (\\d+) de (\\d+)\\)");
  std::smatch row;
  ASSERT_TRUE(std::regex_match(reports[0], row, reached)) << reports[0];
  EXPECT_LE(std::stoi(row[3]), std::stoi(row[4]));
  EXPECT_EQ(std::stoi(row[4]), row[2] == "punto" ? 1861 : 1830);
}

// Whether it hears reports or not, the listing is the same.
TEST_F(Frames, TheListingIsTheSameWithReports) {
  const auto fem = Analysed(4);
  const std::string listing = ComposeResultsListing(*fem, -1, &Record);
  EXPECT_EQ(listing, fem->WriteResultsListing(-1));
  EXPECT_EQ(ComposeResultsListing(*fem, -1, nullptr), listing);
}

// With a clock that moves a whole pacing interval each time it is read, every row of every table
// finds a report due: the listing reports each row it reaches, one after the other.
TEST_F(Frames, TheListingReportsEveryRowWhenEveryReportIsDue) {
  const auto fem = Analysed(4);
  ProgressPacer::Now = [] {
    static ProgressPacer::Clock::time_point now{};
    return now += ProgressPacer::Interval;
  };
  ComposeResultsListing(*fem, -1, &Record);
  ProgressPacer::Now = &ProgressPacer::Clock::now;
  const std::regex reached("(Calculando .* del estado \\d+ \\(\\S+) (\\d+) de (\\d+)\\)");
  std::string table;
  int row = 0;
  std::size_t rows = 0;
  for (const std::string& text : reports) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(text, match, reached)) << text;
    const int reachedRow = std::stoi(match[2]);
    // A table begins at its first row; within one the rows come one by one.
    if (match[1] != table || reachedRow != row + 1) {
      table = match[1];
      EXPECT_EQ(reachedRow, 1) << text;
    }
    row = reachedRow;
    ++rows;
  }
  // Every point and every bar of the frame, at least once.
  EXPECT_GE(rows, fem->Points.size() + fem->Lines.size());
}
