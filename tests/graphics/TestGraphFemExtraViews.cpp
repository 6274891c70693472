// The title and logo overlays and the two special views through the recording view: the title
// texts, the stiffness pattern of a two-bar truss and the root section of a cantilever.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RecordingGraph.h"
#include "ViewModels.h"
#include "elements/PropertySet.h"
#include "geometry/Line.h"
#include "geometry/Node.h"
#include "geometry/Point.h"

namespace talu {
namespace {

using testing_support::ReadModel;
using testing_support::RecordedCall;
using testing_support::RecordingGraph;

// The texts drawn, in order, with the raster position each was drawn at.
std::vector<std::pair<std::string, std::vector<double>>> Texts(const RecordingGraph& view) {
  std::vector<std::pair<std::string, std::vector<double>>> texts;
  std::vector<double> at;
  for (const RecordedCall& call : view.Calls) {
    if (call.Name == "RasterPos") at = call.Values;
    if (call.Name != "CallLists") continue;
    std::string text;
    for (std::size_t k = 2; k < call.Values.size(); ++k) text += static_cast<char>(call.Values[k]);
    texts.emplace_back(text, at);
  }
  return texts;
}

// A view 4 wide and 3 high about (10, 20): R = 3.
void SetView(RecordingGraph& view) {
  view.ViewCentre = {10, 20, 0};
  view.ViewWidth = 4;
  view.ViewHeight = 3;
}

TEST(GraphFemExtraViews, TitleNamesTheShownStateOnlyWhenThereAreStatesToChoose) {
  struct Case {
    const char* title;
    int states;
    int shown;
    bool withState;
    const char* expected;  // null: nothing drawn
  };
  const Case cases[] = {
      {"", 3, 1, true, nullptr},
      {"Viga", 1, 0, true, "Viga"},
      {"Viga", 3, 2, true, "Viga (estado 2)"},
      {"Viga", 3, 2, false, "Viga"},
      {"Viga", 3, -1, true, "Viga"},
      {"Viga", 3, 4, true, "Viga (estado envolvente 4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " " + std::to_string(c.states) + " " + std::to_string(c.shown));
    Fem<double> fem{0};
    fem.Title = c.title;
    fem.LoadStateCount = c.states;
    fem.StateShown = c.shown;
    RecordingGraph view(&fem);
    SetView(view);
    view.DrawTitle(c.withState);
    const auto texts = Texts(view);
    if (c.expected == nullptr) {
      EXPECT_TRUE(view.Calls.empty());
      continue;
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].first, c.expected);
    // The top line at the left edge; a plane model's labels stand 0.02 R in front.
    ASSERT_EQ(texts[0].second.size(), 3u);
    EXPECT_NEAR(texts[0].second[0], 10 - 0.485 * 4, 1e-12);
    EXPECT_NEAR(texts[0].second[1], 20 + 1.5 - 0.04 * 3, 1e-12);
    EXPECT_NEAR(texts[0].second[2], 0.02 * 3, 1e-12);
    EXPECT_EQ(view.Count("SelectFont"), 1);
    EXPECT_EQ(view.Count("DeleteLists"), 1);
  }
}

// The mark ends a font height in from the right edge, its four glyphs 0.7 of the 14-pixel font
// wide: 53.2 pixels, whatever the panel's width in pixels and the view's in model units.
TEST(GraphFemExtraViews, LogoEndsAFontHeightInFromTheLowerRightCorner) {
  for (const double panelWidth : {300.0, 800.0, 2000.0}) {
    Fem<double> fem{0};
    RecordingGraph view(&fem);
    SetView(view);
    view.PanelWidth = panelWidth;
    view.DrawLogo();
    const auto texts = Texts(view);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].first, "TALU");
    EXPECT_NEAR(texts[0].second.at(0), 10 + 0.5 * 4 - 53.2 * 4 / panelWidth, 1e-12) << panelWidth;
    EXPECT_NEAR(texts[0].second.at(1), 20 - 1.5 + 0.02 * 3, 1e-12);
  }
}

// Pins at (0, 0) and (1, 1), a bar along x from the first to (1, 0) and one along y from there to
// the second: each bar's stiffness couples only the translations along its axis.
const char* const TrussText =
    "PUNTOS\r\n  1  0.0 0.0\r\n  2  1.0 0.0\r\n  3  1.0 1.0\r\n"
    "LÍNEAS\r\n  1  POLINOMIAL 1 2\r\n  2  POLINOMIAL 2 3\r\n"
    "MATERIALES\r\n  1  YOUNG 2e8\r\n"
    "PROPIEDADES\r\n  1  0.01\r\n"
    "ELEMENTOS_LÍNEAS\r\n  1  ARTICULADO 1 1\r\n  2  ARTICULADO 1 1\r\n"
    "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n  1  0  0.0 0.0\r\n  3  0  0.0 0.0\r\n"
    "CARGAS_GLOBALES_PUNTOS\r\n  2  1  5.0 -10.0\r\n";

// The band kept for the logo starts where the logo does: a label asked for at the logo's place
// finds no room there.
TEST(GraphFemExtraViews, NoLabelFindsRoomOverTheLogo) {
  Fem<double> fem{0};
  ASSERT_EQ(ReadModel(fem, TrussText, false), "");
  for (const double panelWidth : {300.0, 600.0, 2000.0}) {
    RecordingGraph view(&fem);
    view.SetProjection(static_cast<int>(panelWidth), 400);
    view.StartLabelPlaces();
    view.DrawLogo();
    const auto texts = Texts(view);
    ASSERT_EQ(texts.size(), 1u);
    const auto& at = texts[0].second;
    EXPECT_FALSE(view.DrawLabel("8", at.at(0), at.at(1), at.at(2), 0, 0, 0, LabelRoom::WhereFree)) << panelWidth;
  }
}


TEST(GraphFemExtraViews, StiffnessPatternMarksTheNonZeroTermsOfATwoBarTruss) {
  Fem<double> fem{0};
  ASSERT_EQ(ReadModel(fem, TrussText, true), "");
  fem.Analysed = 1;  // as the window marks a model after its analysis
  RecordingGraph view(&fem);
  SetView(view);
  view.DrawStiffnessMatrix();

  const int n = fem.DofCount;
  ASSERT_GT(n, 0);
  // The frame: a square of 0.8 × min(W, H) = 2.4 about the centre.
  const auto frames = view.VertexBlocksOf(GL_LINE_LOOP);
  ASSERT_EQ(frames.size(), 1u);
  ASSERT_EQ(frames[0].size(), 4u);
  EXPECT_NEAR(frames[0][0][0], 10 - 1.2, 1e-12);
  EXPECT_NEAR(frames[0][0][1], 20 + 1.2, 1e-12);
  EXPECT_NEAR(frames[0][2][0], 10 + 1.2, 1e-12);
  EXPECT_NEAR(frames[0][2][1], 20 - 1.2, 1e-12);

  // The cells marked, as (row, column) from the upper left corner.
  const double cell = 2.4 / n;
  std::set<std::pair<int, int>> marked;
  for (const auto& quads : view.VertexBlocksOf(GL_QUADS)) {
    ASSERT_EQ(quads.size() % 4, 0u);
    for (std::size_t k = 0; k < quads.size(); k += 4)
      marked.emplace(static_cast<int>(std::lround((20 + 1.2 - quads[k][1]) / cell)),
                     static_cast<int>(std::lround((quads[k][0] - (10 - 1.2)) / cell)));
  }

  std::set<std::pair<int, int>> expected;
  const auto couple = [&](const Point<double>* a, const Point<double>* b, std::size_t axis) {
    for (const Point<double>* p : {a, b})
      for (const Point<double>* q : {a, b}) {
        const int e = p->Node->Equations.at(axis), f = q->Node->Equations.at(axis);
        if (e >= 0 && f >= 0) expected.emplace(e, f);
      }
  };
  couple(fem.Points[0].get(), fem.Points[1].get(), 0);
  couple(fem.Points[1].get(), fem.Points[2].get(), 1);
  EXPECT_EQ(marked, expected);
  const auto quads = view.VertexBlocksOf(GL_QUADS);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].size(), 4 * expected.size());
}

TEST(GraphFemExtraViews, StiffnessPatternOfAModelNotAnalysedIsItsFrameOnly) {
  Fem<double> fem{0};
  ASSERT_EQ(ReadModel(fem, TrussText, true), "");
  fem.Analysed = 0;
  RecordingGraph view(&fem);
  SetView(view);
  view.DrawStiffnessMatrix();
  EXPECT_EQ(view.VertexBlocksOf(GL_LINE_LOOP).size(), 1u);
  EXPECT_TRUE(view.VertexBlocksOf(GL_QUADS).empty());

  // Nor is the matrix assembled while a process may be writing the element matrices.
  fem.Analysed = 1;
  fem.StopFlag = 0;
  RecordingGraph running(&fem);
  running.DrawStiffnessMatrix();
  EXPECT_EQ(running.VertexBlocksOf(GL_LINE_LOOP).size(), 1u);
  EXPECT_TRUE(running.VertexBlocksOf(GL_QUADS).empty());

  // No equations: nothing to frame, and no cell of size 1/0.
  fem.DofCount = 0;
  RecordingGraph empty(&fem);
  empty.DrawStiffnessMatrix();
  EXPECT_TRUE(empty.Calls.empty());
}

// The cantilever of 3 m under -10 at its tip with a rectangular section of A = 0.01 and I = 1e-4:
// h = sqrt(12 I / A), and at the root M = 30, so σ = M (h / 2) / I at the extreme fibres.
struct SectionView {
  Fem<double> fem{0};
  RecordingGraph view{&fem};
  SectionView() {
    EXPECT_EQ(ReadModel(fem, testing_support::CantileverText(4), true), "");
    fem.Analysed = 1;
    fem.Lines.at(0)->PropertySets.at(0)->Name = "RECTANGULAR";
    fem.StateShown = 1;
    fem.ShowSection = 1;
    SetView(view);
  }
};

TEST(GraphFemExtraViews, SectionViewOfACantileverRootShowsMcOverIAtTheExtremeFibres) {
  SectionView model;
  model.view.DrawSectionStresses();
  const double h = std::sqrt(12 * 1e-4 / 0.01);
  const double sigma = 30 * (h / 2) / 1e-4;

  const auto texts = Texts(model.view);
  ASSERT_EQ(texts.size(), 2u);
  const double top = std::stod(texts[0].first), bottom = std::stod(texts[1].first);
  EXPECT_NEAR(std::fabs(top), sigma, 1e-3 * sigma);
  EXPECT_NEAR(top, -bottom, 1e-3 * sigma);

  // The outline fills half the view's height; the distribution reaches 0.2 W at either fibre.
  const auto loops = model.view.VertexBlocksOf(GL_LINE_LOOP);
  ASSERT_EQ(loops.size(), 2u);
  ASSERT_EQ(loops[0].size(), 4u);
  double low = 1e300, high = -1e300;
  for (const auto& v : loops[0]) {
    low = std::min(low, v[1]);
    high = std::max(high, v[1]);
  }
  EXPECT_NEAR(high - low, 1.5, 1e-9);
  const auto& distribution = loops[1];
  ASSERT_EQ(distribution.size(), 4u);
  const double axis = 10 + 0.15 * 4;
  EXPECT_NEAR(distribution[1][0] - axis, top > 0 ? 0.8 : -0.8, 1e-9);
  EXPECT_NEAR(distribution[2][0] - axis, top > 0 ? -0.8 : 0.8, 1e-9);
  EXPECT_NEAR(distribution[1][1], 20 + 0.75, 1e-12);
  EXPECT_NEAR(distribution[2][1], 20 - 0.75, 1e-12);
}

TEST(GraphFemExtraViews, SectionViewOfAnUnloadedStateDrawsZerosWithoutDividingByThem) {
  SectionView model;
  model.fem.StateShown = 0;
  model.view.DrawSectionStresses();
  const auto texts = Texts(model.view);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].first, "0");
  EXPECT_EQ(texts[1].first, "0");
  const auto loops = model.view.VertexBlocksOf(GL_LINE_LOOP);
  ASSERT_EQ(loops.size(), 2u);
  for (const auto& v : loops[1]) EXPECT_NEAR(v[0], 10 + 0.15 * 4, 1e-12);
}

TEST(GraphFemExtraViews, SectionViewDrawsNothingForAStateOrLineItCannotRead) {
  {
    SectionView model;
    model.fem.StopFlag = 0;  // a process running
    model.view.DrawSectionStresses();
    EXPECT_TRUE(model.view.Calls.empty());
  }
  struct Case {
    int state;
    int line;
  };
  for (const Case c : {Case{-1, -1}, Case{2, -1}, Case{7, -1}, Case{1, 1}, Case{1, -2}}) {
    SCOPED_TRACE(std::to_string(c.state) + " " + std::to_string(c.line));
    SectionView model;
    model.fem.StateShown = c.state;
    model.fem.SectionLine = c.line;
    EXPECT_NO_THROW(model.view.DrawSectionStresses());
    EXPECT_TRUE(model.view.Calls.empty());
  }
}

}  // namespace
}  // namespace talu
