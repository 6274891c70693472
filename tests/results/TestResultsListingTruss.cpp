#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "BarModel.h"
#include "ListingText.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "language/Translate.h"
#include "model/Fem.h"
#include "base/NumberFormat.h"

using namespace talu;
using talu::testing::BarModel;
using talu::testing::Cells;
using talu::testing::CellValue;
using talu::testing::ListingLines;

namespace {

constexpr double P = 50.0;
const double BarArea = std::numbers::pi * 1e-4;

// The right-triangle truss of the pin-jointed sample problem: bars 1-2, 1-3, 2-3, pinned at 1,
// on a roller at 2, pulled sideways at 3.
class Truss : public ::testing::Test {
 protected:
  BarModel model{210e6, {BarArea}};
  Point<double>* p1 = model.AddPoint(1, {0, 0});
  Point<double>* p2 = model.AddPoint(2, {4, 0});
  Point<double>* p3 = model.AddPoint(3, {0, 3});

  void SetUp() override {
    model.AddLine(1, 2, 1, p1, p2);
    model.AddLine(2, 2, 1, p1, p3);
    model.AddLine(3, 2, 1, p2, p3);
    model.Mesh();
    model.Support(p1, {1, 1});
    model.Support(p2, {0, 1});
    model.Load(p3, {P, 0});
    model.Solve();
  }
};

}  // namespace

TEST_F(Truss, StateHeaderNodeTableLinkTableAndSummary) {
  bool wellFormed;
  const auto lines = ListingLines(model.fem.WriteResultsListing(-1), &wellFormed);
  ASSERT_TRUE(wellFormed);
  // 3 header, 3 heading, 3 rows, 3 heading, 3 bars, 4 summary lines.
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[0], "----------");
  EXPECT_EQ(lines[1],
            "\xA0"
            "estado  1");
  EXPECT_EQ(lines[2], "----------");
  EXPECT_EQ(lines[3], std::string(52, '-'));
  EXPECT_EQ(lines[4],
            "\xA0pun       \xA0"
            "desX       \xA0"
            "desY       \xA0reaX       \xA0reaY");
  EXPECT_EQ(lines[5], std::string(52, '-'));
  EXPECT_EQ(lines[9], std::string(42, '-'));
  EXPECT_EQ(lines[10], "\xA0l\xEDn\xA0punIni\xA0punFin     \xA0   axi     \xA0   nor");
  EXPECT_EQ(lines[11], std::string(42, '-'));
  EXPECT_EQ(lines[15], std::string(37, '-'));
  EXPECT_EQ(lines[16], "\xA0tensi\xF3n equivalente von Mises m\xE1xima");
  EXPECT_EQ(lines[17], std::string(37, '-'));

  // Reactions of the closed-form truss: (-P, -3P/4) at the pin, 3P/4 at the roller.
  const auto row1 = Cells(lines[6]), row2 = Cells(lines[7]), row3 = Cells(lines[8]);
  ASSERT_EQ(row1.size(), 5u);
  EXPECT_EQ(row1[0], "1");
  EXPECT_EQ(row1[1], "0.0000e+00");
  EXPECT_EQ(row1[2], "0.0000e+00");
  EXPECT_NEAR(CellValue(row1[3]), -P, 1e-3);
  EXPECT_NEAR(CellValue(row1[4]), -0.75 * P, 1e-3);
  ASSERT_EQ(row2.size(), 5u);
  EXPECT_EQ(row2[3], "");
  EXPECT_NEAR(CellValue(row2[4]), 0.75 * P, 1e-3);
  EXPECT_EQ(row3[3], "");
  EXPECT_EQ(row3[4], "");
  // The roller slides by the bar's elongation N L / E A.
  EXPECT_NEAR(CellValue(row2[1]), P * 4 / (210e6 * BarArea), 1e-4 * P * 4 / (210e6 * BarArea));
  EXPECT_EQ(lines[7].size(), 52u);

  // Bar forces P, 3P/4 (tension) and -5P/4 (compression) with N / A.
  const double forces[] = {P, 0.75 * P, -1.25 * P};
  const int ends[][2] = {{1, 2}, {1, 3}, {2, 3}};
  for (int b = 0; b < 3; ++b) {
    const auto cells = Cells(lines[12 + b]);
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_EQ(cells[0], std::to_string(b + 1));
    EXPECT_EQ(cells[1], std::to_string(ends[b][0]));
    EXPECT_EQ(cells[2], std::to_string(ends[b][1]));
    EXPECT_NEAR(CellValue(cells[3]), forces[b], 1e-3);
    EXPECT_NEAR(CellValue(cells[4]), forces[b] / BarArea, 1e-4 * std::fabs(forces[b] / BarArea));
    EXPECT_EQ(lines[12 + b].size(), 42u);
  }
  EXPECT_NEAR(CellValue(Cells(lines[18]).at(0)), 1.25 * P / BarArea, 1e-4 * 1.25 * P / BarArea);
  EXPECT_EQ(lines[18].size(), 12u);
}

TEST_F(Truss, LongFormatWidensEveryValueCell) {
  model.fem.LongFormat = 1;
  const auto lines = ListingLines(model.fem.WriteResultsListing(1));
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[3].size(), 68u);
  EXPECT_EQ(lines[4].size(), 68u);
  EXPECT_EQ(lines[6].size(), 68u);
  EXPECT_EQ(lines[9].size(), 50u);
  EXPECT_EQ(lines[12].size(), 50u);
  EXPECT_EQ(lines[15].size(), 37u);
  EXPECT_EQ(lines[18].size(), 16u);
  EXPECT_EQ(Cells(lines[6]).at(1), "0.00000000e+00");
}

TEST_F(Truss, RequestedStatesSelectWhatIsListed) {
  EXPECT_EQ(model.fem.WriteResultsListing(1), model.fem.WriteResultsListing(-1));
  EXPECT_EQ(model.fem.WriteResultsListing(0), "");
  EXPECT_EQ(model.fem.WriteResultsListing(2), "");
  model.fem.LoadStateCount = 1;
  EXPECT_EQ(model.fem.WriteResultsListing(-1), "");
}

TEST_F(Truss, ZeroRulesAndNumberingOrder) {
  // A reaction within 1e-6 prints as zero; points are listed by ascending number, unnumbered ones
  // not at all.
  p1->Node->Loads.at(1).at(0) = 5e-7;
  p1->Number = 7;
  p3->Number = Point<double>::UnsetNumber;
  const auto lines = ListingLines(model.fem.WriteResultsListing(1));
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(Cells(lines[6]).at(0), "2");
  EXPECT_EQ(Cells(lines[7]).at(0), "7");
  EXPECT_EQ(Cells(lines[7]).at(3), "0.0000e+00");
}

TEST_F(Truss, TabSeparatedSaveOfTheListing) {
  std::string text = model.fem.WriteResultsListing(1);
  text.push_back('\0');
  NormalizeSpaces(text, false, true);
  const auto first = text.find("1\t0.0000e+00\t0.0000e+00\t-5.0000e+01");
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find('\xA0'), std::string::npos);
}

TEST_F(Truss, EnglishListingKeepsItsColumns) {
  BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  LanguageCurrent = LanguageEnglish;
  const std::string english = model.fem.WriteResultsListing(1);
  LanguageCurrent = LanguageSpanish;
  const std::string spanish = model.fem.WriteResultsListing(1);
  const auto en = ListingLines(english), es = ListingLines(spanish);
  ASSERT_EQ(en.size(), es.size());
  EXPECT_EQ(en[1], "\xA0  case  1");
  for (std::size_t i = 0; i < en.size(); ++i) EXPECT_EQ(en[i].size(), es[i].size()) << "line " << i << ": " << en[i];
  EXPECT_EQ(en[16], "\xA0 maximum von Mises equivalent stress");
}

TEST_F(Truss, InclinedSupportShowsTheReactionsAlongItsAxes) {
  struct Case {
    std::vector<char> flags;
    double angle;
    bool x, y;
  };
  const Case cases[] = {
      {{1, 0}, std::numbers::pi / 2, false, true},
      {{0, 1}, std::numbers::pi / 2, true, false},
      {{0, 1}, 0.0, false, true},
      {{1, 0}, std::numbers::pi / 4, true, true},
  };
  for (const auto& c : cases) {
    p2->Node->PrescribedFlags.at(0) = c.flags;
    p2->Node->PrescribedLocal.at(0) = {c.angle};
    const auto row = Cells(ListingLines(model.fem.WriteResultsListing(1)).at(7));
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row[3] != "", c.x) << c.angle;
    EXPECT_EQ(row[4] != "", c.y) << c.angle;
  }
}
