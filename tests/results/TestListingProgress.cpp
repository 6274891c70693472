// The listing of a frame reports where it stands as it goes, and ends when the progress function
// throws, as the window's does when Stop was pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "../base/PacerClock.h"
#include "FrameDataText.h"
#include "analysis/AnalysisStaticLineal.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "base/Error.h"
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

// The pacer's clock steps a second at every reading: every row is due, on any machine. The first
// report names the first row, and a report that throws ends the listing with the stop.
TEST_F(Frames, TheFirstReportNamesTheRowReachedAndAThrowingReportEndsTheListing) {
  const auto fem = Analysed(4);
  const talu::testing::PacerClock clock(std::chrono::seconds(1));
  stopAtFirst = true;
  int code = 0;
  try {
    ComposeResultsListing(*fem, -1, &Record);
  } catch (const Error<std::string>& error) {
    code = error.code;
    EXPECT_EQ(error.message, "Proceso interrumpido por el usuario");
  }
  EXPECT_EQ(code, ErrorCodeInterrupted);
  // 25 points of the frame and 16 free points at mid-span.
  EXPECT_EQ(reports, std::vector<std::string>{"Calculando resultados del estado 1 (punto 1 de 41)"});
}

// With every row due the listing reports each table to its last row; with the time standing
// still it reports nothing. Either way it is the listing composed without reports.
TEST_F(Frames, TheListingReportsWhenTheClockSaysSoAndIsTheSameEitherWay) {
  const auto fem = Analysed(4);
  const std::string listing = fem->WriteResultsListing(-1);
  {
    const talu::testing::PacerClock clock(std::chrono::seconds(1));
    EXPECT_EQ(ComposeResultsListing(*fem, -1, &Record), listing);
  }
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), "Calculando resultados del estado 1 (punto 1 de 41)");
  EXPECT_NE(std::find(reports.begin(), reports.end(), "Calculando resultados del estado 1 (punto 41 de 41)"),
            reports.end());
  // 20 columns and 16 beams.
  EXPECT_NE(std::find(reports.begin(), reports.end(), "Calculando resultados del estado 1 (l\xEDnea 36 de 36)"),
            reports.end());
  reports.clear();
  {
    const talu::testing::PacerClock clock(std::chrono::milliseconds(0));
    EXPECT_EQ(ComposeResultsListing(*fem, -1, &Record), listing);
  }
  EXPECT_EQ(reports, std::vector<std::string>{});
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
