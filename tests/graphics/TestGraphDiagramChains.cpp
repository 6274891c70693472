// The diagram labels name each extreme once: bar lines that carry one diagram on are joined into
// chains, the extremes of a chain's samples are found against the diagram's own size, and a value
// is written with the digits a student checks it by.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RecordingGraph.h"
#include "ViewModels.h"
#include "base/NumberFormat.h"
#include "geometry/Line.h"
#include "graphics/DiagramChains.h"

namespace talu {
namespace {

using testing_support::ReadModel;
using testing_support::RecordedCall;
using testing_support::RecordingGraph;

TEST(DiagramChains, ValueTextsCarryFourSignificantDigits) {
  const struct {
    double value;
    bool longFormat;
    const char* text;
  } cases[] = {{11.25, false, "11.25"},     {-11.25, false, "11.25"},   {20, false, "20"},
               {2812.5001, false, "2813"},  {0.00074649, false, "0.0007465"}, {1e10, false, "1e+10"},
               {7.0710678, false, "7.071"}, {7.0710678, true, "7.07107"}, {11.249999999, false, "11.25"}};
  for (const auto& c : cases) EXPECT_EQ(DiagramValueText(c.value, c.longFormat), c.text) << c.value;
}

// The stretches of equal samples that stand above or below both neighbours are the extremes; a
// chain's end stretch is compared with its one neighbour; zero stretches are left out; a long
// stretch is labelled at its middle. Tolerance 1e-3 throughout.
TEST(DiagramChains, ExtremesAreTheStretchesAboveOrBelowTheirNeighbours) {
  struct Extreme {
    std::size_t first, last, peak;
    bool middle;
  };
  const struct {
    const char* what;
    std::vector<double> arcs, values;
    std::vector<Extreme> extremes;
  } cases[] = {
      {"a two-span beam's moments", {0, 1.5, 4, 4, 6.5, 8}, {0, 11.25, -20, -20, 11.25, 0},
       {{1, 1, 1, false}, {2, 3, 2, false}, {4, 4, 4, false}}},
      {"a peak between samples a round-off apart", {0, 1.9, 2, 2.1, 4}, {0, 5, 5.0000001, 5, 0}, {{1, 3, 2, false}}},
      {"a constant force with round-off", {0, 1, 2, 3}, {-7, -7.0000001, -6.9999999, -7}, {{0, 3, 1, true}}},
      {"a shear that jumps", {0, 2, 2, 4}, {5, 5, -5, -5}, {{0, 1, 0, true}, {2, 3, 2, true}}},
      {"a cantilever's moment", {0, 1, 2, 3}, {-30, -20, -10, 0}, {{0, 0, 0, false}}},
      {"a rising line: its two ends", {0, 1, 2}, {1, 2, 3}, {{0, 0, 0, false}, {2, 2, 2, false}}},
      {"nothing but zeros", {0, 1, 2}, {0, 1e-4, -1e-4}, {}},
      {"no samples", {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<DiagramExtreme> found = FindChainExtremes(c.arcs, c.values, 1e-3);
    ASSERT_EQ(found.size(), c.extremes.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].First, c.extremes[i].first) << i;
      EXPECT_EQ(found[i].Last, c.extremes[i].last) << i;
      EXPECT_EQ(found[i].Peak, c.extremes[i].peak) << i;
      EXPECT_EQ(found[i].Middle, c.extremes[i].middle) << i;
    }
  }
}

// Lines 1 and 2 meet straight on at point 2 (line 2 drawn backwards) and make a chain; line 3
// turns up at point 3 and line 4 goes on along x from it, so three lines meet there and none
// joins; lines 5 and 6 meet in line at point 7, but point 7 lies inside line 7.
TEST(DiagramChains, LinesJoinWhereTwoMeetStraightOnAndNothingElseStands) {
  const std::string text =
      "PUNTOS\r\n  1 0 0\r\n  2 1 0\r\n  3 2 0\r\n  4 2 1\r\n  5 3 0\r\n"
      "  6 0 -2\r\n  7 1 -2\r\n  8 2 -2\r\n  9 1 -3\r\n  10 1 -1\r\n"
      "LÍNEAS\r\n  1 POLINOMIAL 1 2\r\n  2 POLINOMIAL 3 2\r\n  3 POLINOMIAL 3 4\r\n  4 POLINOMIAL 3 5\r\n"
      "  5 POLINOMIAL 6 7\r\n  6 POLINOMIAL 7 8\r\n  7 POLINOMIAL 9 10\r\n"
      "MATERIALES\r\n  1 YOUNG 2e8\r\nPROPIEDADES\r\n  1 0.01 1e-4\r\nELEMENTOS_LÍNEAS\r\n"
      "  1 RÍGIDO 1 1\r\n  2 RÍGIDO 1 1\r\n  3 RÍGIDO 1 1\r\n  4 RÍGIDO 1 1\r\n  5 RÍGIDO 1 1\r\n  6 RÍGIDO 1 1\r\n"
      "  7 RÍGIDO 1 1\r\nDESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n  1 0 0 0 0\r\n  6 0 0 0 0\r\n  9 0 0 0 0\r\n"
      "CARGAS_GLOBALES_PUNTOS\r\n  5 1 0 -1 0\r\n";
  Fem<double> fem(0);
  ASSERT_EQ(ReadModel(fem, text, true), "");
  std::vector<const Line<double>*> lines;
  for (const auto& line : fem.Lines) lines.push_back(line.get());
  const Point<double>* seven = fem.Points.at(6).get();
  const auto chains = FindBarChains(lines, std::vector<const Point<double>*>{seven});
  std::vector<std::vector<std::pair<std::size_t, bool>>> found;
  for (const auto& chain : chains) {
    found.emplace_back();
    for (const ChainLink& link : chain) found.back().push_back({link.Line, link.Reversed});
  }
  const std::vector<std::vector<std::pair<std::size_t, bool>>> expected{
      {{0, false}, {1, true}}, {{2, false}}, {{3, false}}, {{4, false}}, {{5, false}}, {{6, false}}};
  EXPECT_EQ(found, expected);
  // Without the stop, lines 5 and 6 join.
  EXPECT_EQ(FindBarChains(lines, std::vector<const Point<double>*>{}).size(), 5u);
}

// The texts and panel places of the diagram labels drawn, by colour.
struct DrawnValue {
  std::string Text;
  double X, Y;
  std::array<double, 3> Colour;
};

std::vector<DrawnValue> DrawnValues(const RecordingGraph& view) {
  std::vector<DrawnValue> values;
  const RecordedCall* raster = nullptr;
  for (const RecordedCall& call : view.Calls) {
    if (call.Name == "RasterPos") raster = &call;
    if (call.Name != "CallLists" || raster == nullptr) continue;
    std::string text;
    for (std::size_t k = 2; k < call.Values.size(); ++k) text += static_cast<char>(call.Values[k]);
    values.push_back({text, raster->Values.at(0), raster->Values.at(1), call.Colour});
  }
  return values;
}

// A cantilever 10 m long along x in ten lines, fixed at x = 0, under a tip load (s, -s): a
// constant axial force and shear of s, labelled once each, and the support's moment 10 s; the free
// tip's moment is zero, whatever s. Loaded 1e10 the labels are those of 1 scaled, in the same places.
TEST(DiagramChains, LabelsOfALoadTimesTenToTheTenAreThoseOfOneScaled) {
  const auto drawn = [](const std::string& load) {
    std::string text = "PUNTOS\r\n";
    for (int i = 0; i <= 10; ++i) text += "  " + std::to_string(i + 1) + " " + std::to_string(i) + " 0\r\n";
    text += "LÍNEAS\r\n";
    for (int i = 1; i <= 10; ++i) text += "  " + std::to_string(i) + " POLINOMIAL " + std::to_string(i) + " " + std::to_string(i + 1) + "\r\n";
    text += "MATERIALES\r\n  1 YOUNG 2e8\r\nPROPIEDADES\r\n  1 0.01 1e-4\r\nELEMENTOS_LÍNEAS\r\n";
    for (int i = 1; i <= 10; ++i) text += "  " + std::to_string(i) + " RÍGIDO 1 1\r\n";
    text += "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n  1 0 0 0 0\r\nCARGAS_GLOBALES_PUNTOS\r\n  11 1 " + load + " -" + load + " 0\r\n";
    Fem<double> fem(0);
    EXPECT_EQ(ReadModel(fem, text, true), "");
    fem.StateShown = 1;
    RecordingGraph view(&fem);
    view.ViewWidth = 10;
    view.ViewHeight = 7.5;
    view.Flags = GraphFlags::Axil | GraphFlags::Shear | GraphFlags::Bend;
    view.NumberingSelector = 0x20;
    view.DrawDiagrams();
    return DrawnValues(view);
  };
  const auto one = drawn("1"), large = drawn("1e10");
  std::vector<std::string> texts, largeTexts;
  for (const DrawnValue& v : one) texts.push_back(v.Text);
  for (const DrawnValue& v : large) largeTexts.push_back(v.Text);
  EXPECT_EQ(texts, (std::vector<std::string>{"1", "1", "10"}));
  EXPECT_EQ(largeTexts, (std::vector<std::string>{"1e+10", "1e+10", "1e+11"}));
  ASSERT_EQ(large.size(), one.size());
  for (std::size_t i = 0; i < one.size(); ++i) {
    EXPECT_EQ(large[i].Colour, one[i].Colour) << i;
    // The texts' lengths differ by three characters, which a label centred on its tip shifts by.
    // The same places to well within a pixel: the answers are proved to 1e-7 of their energy.
    EXPECT_NEAR(large[i].Y, one[i].Y, 1e-6) << i;
  }
}

}  // namespace
}  // namespace talu
