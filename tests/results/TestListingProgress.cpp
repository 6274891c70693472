// The listing reports its progress as it goes and ends when the progress function throws, as a
// stop request does, leaving the model as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BarModel.h"
#include "model/Error.h"
#include "results/ResultsListing.h"

using namespace talu;
using talu::testing::BarModel;

namespace {

struct Report {
  int id;
  std::string text;
  int busy;
  bool throttle;
  bool operator==(const Report&) const = default;
};

std::vector<Report> reports;
// The report after which the progress function throws the stop request; 0 never.
std::size_t stopAfter = 0;

void Record(int id, const std::string& text, int busy, bool throttle) {
  reports.push_back({id, text, busy, throttle});
  if (reports.size() == stopAfter) throw Error<std::string>(ErrorCodeInterrupted, "Proceso interrumpido por el usuario");
}

// A continuous beam of 40 rigid bars of 1 m, fixed at its start and loaded at its end.
class ContinuousBeam : public ::testing::Test {
 protected:
  BarModel model{210e6, {0.01, 1e-4}};

  void SetUp() override {
    reports.clear();
    stopAfter = 0;
    std::vector<Point<double>*> points;
    for (int i = 0; i <= 40; ++i) points.push_back(model.AddPoint(i + 1, {1.0 * i, 0}));
    for (int i = 0; i < 40; ++i) model.AddLine(i + 1, 3, 1, points[i], points[i + 1]);
    model.Mesh();
    model.Support(points.front(), {1, 1, 1});
    model.Load(points.back(), {0, -10, 0});
    model.Solve();
    model.fem.ProgressId = 3;
  }
};

}  // namespace

TEST_F(ContinuousBeam, EveryTableReportsEvery32ndRowFromTheFirst) {
  const std::string listing = ComposeResultsListing(model.fem, -1, &Record);
  EXPECT_EQ(listing, model.fem.WriteResultsListing(-1));
  const auto row = [](const std::string& what) { return Report{3, "Calculando " + what, 1, true}; };
  EXPECT_EQ(reports, (std::vector<Report>{
                         row("resultados del estado 1 (punto 1 de 41)"),
                         row("resultados del estado 1 (punto 33 de 41)"),
                         // The frame-bar table surveys every line, then writes the rows.
                         row("resultados del estado 1 (l\xEDnea 1 de 40)"),
                         row("resultados del estado 1 (l\xEDnea 33 de 40)"),
                         row("resultados del estado 1 (l\xEDnea 1 de 40)"),
                         row("resultados del estado 1 (l\xEDnea 33 de 40)"),
                         row("secci\xF3n m\xE1s solicitada del estado 1 (l\xEDnea 1 de 40)"),
                         row("secci\xF3n m\xE1s solicitada del estado 1 (l\xEDnea 33 de 40)"),
                     }));
  reports.clear();
  EXPECT_EQ(ComposeResultsListing(model.fem, -1, nullptr), listing);
  EXPECT_TRUE(reports.empty());
}

TEST_F(ContinuousBeam, AStopRequestEndsTheListingAndChangesNothing) {
  const std::string before = model.fem.WriteResultsListing(-1);
  for (std::size_t stop : {1u, 3u, 8u}) {
    reports.clear();
    stopAfter = stop;
    try {
      ComposeResultsListing(model.fem, -1, &Record);
      ADD_FAILURE() << "the listing went on after stop request " << stop;
    } catch (const Error<std::string>& error) {
      EXPECT_EQ(error.code, ErrorCodeInterrupted);
      EXPECT_EQ(error.message, "Proceso interrumpido por el usuario");
    }
    EXPECT_EQ(reports.size(), stop);
  }
  stopAfter = 0;
  EXPECT_EQ(model.fem.WriteResultsListing(-1), before);
}
