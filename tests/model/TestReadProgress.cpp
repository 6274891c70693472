// The reading and the checks after it report their progress entity by entity and hear Stop there.
// The pacer's clock is driven from the test: it moves a whole interval each time it is read, so
// that every question to the pacer finds a report due and the reports count the questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <regex>
#include <string>
#include <vector>

#include "../results/FrameDataText.h"
#include "FemFixture.h"
#include "geometry/Line.h"
#include "geometry/Point.h"
#include "base/ProgressPacer.h"

using namespace talu;
using talu::testing::BeamDataText;

namespace {

ProgressPacer::Clock::time_point SteppingClock() {
  static ProgressPacer::Clock::time_point now{};
  now += ProgressPacer::Interval;
  return now;
}

// What the model held at each report, and after how many reports of the checks Stop is pressed.
struct Seen {
  std::vector<std::string> Texts;
  std::vector<std::size_t> AssignedLines;  // lines with an element kind
  std::vector<std::size_t> LoadedLines;    // lines with a global distributed load
  std::size_t StopAtLoadedLines = 0;       // 0: never
  std::size_t StopAtCheckReport = 0;       // 0: never
  std::size_t CheckReports = 0;
};

Seen seen;
const Fem<double>* model = nullptr;

void Observe(int /*progressId*/, const std::string& text, int /*busy*/, bool /*throttle*/) {
  seen.Texts.push_back(text);
  const auto& lines = model->Lines;
  const auto count = [&](auto holds) {
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) { return holds(*line); }));
  };
  seen.AssignedLines.push_back(count([](const Line<double>& line) { return line.ElementKind != 0; }));
  seen.LoadedLines.push_back(count([](const Line<double>& line) { return !line.DistributedLoadsGlobal.empty(); }));
  const bool checking = text.rfind("Chequeando datos (", 0) == 0;
  if (checking) ++seen.CheckReports;
  if ((seen.StopAtLoadedLines > 0 && seen.LoadedLines.back() >= seen.StopAtLoadedLines) ||
      (checking && seen.CheckReports == seen.StopAtCheckReport))
    throw Error<std::string>(ErrorCodeInterrupted, "Proceso interrumpido por el usuario");
}

class ReadProgress : public FemTest {
 protected:
  static constexpr int Bars = 120;

  void SetUp() override {
    ProgressPacer::Now = &SteppingClock;
    seen = Seen();
    model = fem.get();
  }
  void TearDown() override {
    ProgressPacer::Now = &ProgressPacer::Clock::now;
    model = nullptr;
  }

  // The code and message of the Error that ends the reading, or 0 and "".
  std::pair<int, std::string> Read(const std::string& text) {
    try {
      fem->ReadData(text, &Observe);
    } catch (const Error<std::string>& error) {
      return {error.code, error.message};
    }
    return {0, ""};
  }

  // The largest growth of the counts from one report to the next.
  static std::size_t LargestStep(const std::vector<std::size_t>& counts) {
    std::size_t largest = 0;
    for (std::size_t k = 1; k < counts.size(); ++k)
      largest = std::max(largest, counts[k] > counts[k - 1] ? counts[k] - counts[k - 1] : 0);
    return largest;
  }
};

}  // namespace

// "TODAS" names every bar in the element assignment and in the loads: each bar is reported.
TEST_F(ReadProgress, EveryBarOfATodasRowIsReported) {
  ASSERT_EQ(Read(BeamDataText(Bars)), std::make_pair(0, std::string()));
  ASSERT_EQ(seen.LoadedLines.back(), std::size_t{Bars});
  EXPECT_EQ(seen.AssignedLines.back(), std::size_t{Bars});
  EXPECT_LE(LargestStep(seen.AssignedLines), 1u);
  EXPECT_LE(LargestStep(seen.LoadedLines), 1u);
}

// Every pass of the checks and of the preparation after them reports each entity it takes: the
// points twice, the lines six times.
TEST_F(ReadProgress, EveryEntityOfEveryCheckIsReported) {
  ASSERT_EQ(Read(BeamDataText(Bars)), std::make_pair(0, std::string()));
  const std::size_t points = fem->Points.size(), lines = fem->Lines.size();
  EXPECT_GE(seen.CheckReports, 2 * points + 6 * lines);
  const std::regex percent(R"(Chequeando datos \((\d+) %\))");
  for (const std::string& text : seen.Texts) {
    std::smatch match;
    if (text.rfind("Chequeando", 0) != 0) continue;
    ASSERT_TRUE(std::regex_match(text, match, percent)) << text;
    EXPECT_LE(std::stoi(match[1]), 100);
  }
}

// Stop inside the loads of "TODAS": the reading ends there, with some bars loaded and not all.
TEST_F(ReadProgress, StopIsHeardInsideATodasLoadRow) {
  seen.StopAtLoadedLines = 40;
  EXPECT_EQ(Read(BeamDataText(Bars)), std::make_pair(1, std::string("Proceso interrumpido por el usuario")));
  EXPECT_EQ(seen.LoadedLines.back(), 40u);
  EXPECT_EQ(fem->ReadProgress, nullptr);
}

// Stop inside the checks, at a report of each of their first passes and of the preparation.
TEST_F(ReadProgress, StopIsHeardInsideTheChecks) {
  const std::size_t points = Bars + 1;
  for (const std::size_t k : {std::size_t{1}, std::size_t{Bars} + points / 2, 2 * std::size_t{Bars} + points + 7,
                              4 * std::size_t{Bars} + 2 * points + 3}) {
    fem = std::make_unique<Fem<double>>(0);
    model = fem.get();
    seen = Seen();
    seen.StopAtCheckReport = k;
    EXPECT_EQ(Read(BeamDataText(Bars)), std::make_pair(1, std::string("Proceso interrumpido por el usuario"))) << k;
    EXPECT_EQ(seen.CheckReports, k);
    EXPECT_EQ(seen.LoadedLines.back(), std::size_t{Bars}) << k;
  }
}

// The loops read their rows again and again: the share of the text read never goes back.
TEST_F(ReadProgress, TheShareReadNeverGoesBack) {
  ASSERT_EQ(Read(BeamDataText(Bars)), std::make_pair(0, std::string()));
  const std::regex percent(R"(Lectura de datos \((\d+) %.*)");
  int last = 0;
  std::size_t reports = 0;
  for (const std::string& text : seen.Texts) {
    std::smatch match;
    if (!std::regex_match(text, match, percent)) continue;
    ++reports;
    const int now = std::stoi(match[1]);
    EXPECT_GE(now, last) << text;
    last = now;
  }
  EXPECT_GT(reports, std::size_t{Bars});
}
