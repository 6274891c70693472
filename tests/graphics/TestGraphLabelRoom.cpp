// Labels find room: a value or a numbering label is drawn only where it overlaps no label drawn
// before it in the frame, on the panel and off the band of the title lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RecordingGraph.h"
#include "ViewModels.h"
#include "base/NumberFormat.h"
#include "graphics/DiagramChains.h"
#include "graphics/GraphFemNumbering.h"
#include "graphics/PlacedLabels.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "templates/SampleProblemsBars.h"
#include "templates/SampleProblemsSolids.h"
#include "templates/TemplateLine.h"

namespace talu {
namespace {

using testing_support::ReadModel;
using testing_support::RecordedCall;
using testing_support::RecordingGraph;

TEST(PlacedLabels, ABoxIsFreeOnThePanelWhereItOverlapsNoneTaken) {
  PlacedLabels<double> places;
  const LabelBox<double> taken{10, 10, 30, 20};
  // Nothing is kept before the first start.
  places.Take(taken);
  EXPECT_TRUE(places.IsFree(taken));
  places.Start(100, 50, 10);
  places.Take(taken);
  places.Take({90, 41, 95, 47});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    LabelBox<double> box;
    bool free;
  };
  for (const Case& c : {Case{"the same box", taken, false}, Case{"a corner over it", {25, 15, 35, 25}, false},
                        Case{"inside it", {12, 12, 14, 14}, false}, Case{"around it", {0, 0, 50, 30}, false},
                        Case{"touching its side", {30, 10, 40, 20}, true}, Case{"touching its top", {10, 20, 30, 28}, true},
                        Case{"in the same cells, beside it", {21, 0, 29, 9.5}, true},
                        Case{"a long box meeting a far one", {0, 40, 100, 48}, false},
                        Case{"elsewhere", {50, 25, 70, 35}, true}, Case{"partly off the panel", {-5, 0, 5, 8}, true},
                        Case{"off the panel", {120, 10, 130, 20}, false}, Case{"below it", {10, -20, 30, -10}, false},
                        Case{"of no number", {nan, nan, nan, nan}, false}})
    EXPECT_EQ(places.IsFree(c.box), c.free) << c.name;
  // A new frame starts empty.
  places.Start(100, 50, 10);
  EXPECT_TRUE(places.IsFree(taken));
  // With a gap, a box that touches one taken, or stands nearer than the gap, is not free.
  places.Start(100, 50, 10, 2);
  places.Take(taken);
  for (const Case& c : {Case{"touching its side", {30, 10, 40, 20}, false},
                        Case{"touching its top", {10, 20, 30, 28}, false},
                        Case{"nearer than the gap", {31.5, 10, 40, 20}, false},
                        Case{"a gap to its right", {32, 10, 40, 20}, true},
                        Case{"a gap below it", {10, 0, 30, 8}, true},
                        Case{"a gap from its corner", {32, 22, 40, 30}, true},
                        Case{"within the gap of its corner", {31, 21, 40, 30}, false}})
    EXPECT_EQ(places.IsFree(c.box), c.free) << c.name << " with a gap";
}

// A propped cantilever along x of n frame bars, each its own line, under a uniform load on each.
std::string BeamText(int bars) {
  std::string text = "TÍTULO Viga\r\nPUNTOS\r\n";
  for (int i = 0; i <= bars; ++i) text += "  " + std::to_string(i + 1) + " " + std::to_string(0.1 * i) + " 0\r\n";
  text += "LÍNEAS\r\n";
  for (int i = 1; i <= bars; ++i)
    text += "  " + std::to_string(i) + " POLINOMIAL " + std::to_string(i) + " " + std::to_string(i + 1) + "\r\n";
  text += "MATERIALES\r\n  1 YOUNG 2e8\r\nPROPIEDADES\r\n  1 0.01 1e-4\r\nELEMENTOS_LÍNEAS\r\n";
  for (int i = 1; i <= bars; ++i) text += "  " + std::to_string(i) + " RÍGIDO 1 1\r\n";
  text += "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n  1 0 0 0 0\r\n  " + std::to_string(bars + 1) +
          " 0 LIBRE 0 LIBRE\r\nCARGAS_GLOBALES_LÍNEAS\r\n";
  for (int i = 1; i <= bars; ++i) text += "  " + std::to_string(i) + " 1 UNIFORME 0 -1\r\n";
  return text;
}

struct DrawnLabel {
  std::string Text;
  LabelBox<double> Box;  // in panel pixels
};

// The labels of the frame as drawn: their texts and boxes on the panel of the unturned view.
std::vector<DrawnLabel> DrawnLabels(const RecordingGraph& view) {
  const double pixels = view.PanelWidth / view.ViewWidth;
  const double unit = LabelUnit(view) * view.ViewSize() * pixels;
  const ViewBox<double> box = view.GetViewBox();
  std::vector<DrawnLabel> labels;
  const RecordedCall* raster = nullptr;
  for (const RecordedCall& call : view.Calls) {
    if (call.Name == "RasterPos") raster = &call;
    if (call.Name != "CallLists" || raster == nullptr) continue;
    std::string text;
    for (std::size_t k = 2; k < call.Values.size(); ++k) text += static_cast<char>(call.Values[k]);
    const double x = (raster->Values.at(0) - box.Left) * pixels, y = (raster->Values.at(1) - box.Bottom) * pixels;
    const double width = static_cast<double>(text.size()) * LabelWidth * unit, height = LabelHeight * unit;
    labels.push_back({text, {x, y - LabelDescent * height, x + width, y + (1 - LabelDescent) * height}});
  }
  return labels;
}

bool Overlap(const LabelBox<double>& a, const LabelBox<double>& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Bottom < b.Top && b.Bottom < a.Top;
}

// A frame of many bars asks for far more labels than the panel holds (a number for every point
// and line, a load value and moments for every line): those drawn overlap none and keep off the
// title lines, and the panel still shows labels of every kind. Zoomed in, the labels beyond the
// panel are not drawn.
TEST(GraphLabelRoom, LabelsOfAFrameOverlapNoneAndKeepOffTheTitleLines) {
  constexpr int Bars = 60;
  Fem<double> fem(0);
  ASSERT_EQ(ReadModel(fem, BeamText(Bars), true), "");
  fem.StateShown = 1;
  for (const double zoom : {1.0, 4.0}) {
    RecordingGraph view(&fem);
    view.Flags = 0x11B | GraphFlags::Bend;
    view.NumberingSelector = 0x40;
    view.Zoom = zoom;
    view.SetProjection(600, 400);
    view.ComputeDeformationScale();
    view.Render(false, false);
    const std::vector<DrawnLabel> labels = DrawnLabels(view);
    const double band = view.PanelHeight - 0.04 * 2 * view.ViewSize() * view.PanelWidth / view.ViewWidth;
    int model = 0, blue = 0, grey = 0, black = 0;
    const RecordedCall* raster = nullptr;
    std::size_t k = 0;
    for (const RecordedCall& call : view.Calls) {
      if (call.Name == "RasterPos") raster = &call;
      if (call.Name != "CallLists" || raster == nullptr) continue;
      const DrawnLabel& label = labels.at(k++);
      // The title lines and the logo.
      if (label.Text.starts_with("Viga") || label.Text.starts_with("Momentos") || label.Text == "TALU") continue;
      ++model;
      blue += call.Colour == std::array<double, 3>{0, 0, 1};
      grey += call.Colour == std::array<double, 3>{0.5, 0.5, 0.5};
      black += call.Colour == std::array<double, 3>{0, 0, 0};
      EXPECT_LT(label.Box.Top, band) << label.Text << " over the title lines, zoom " << zoom;
      EXPECT_TRUE(label.Box.Right > 0 && label.Box.Left < view.PanelWidth && label.Box.Top > 0 &&
                  label.Box.Bottom < view.PanelHeight)
          << label.Text << " off the panel, zoom " << zoom;
    }
    for (std::size_t i = 0; i < labels.size(); ++i)
      for (std::size_t j = i + 1; j < labels.size(); ++j)
        EXPECT_FALSE(Overlap(labels[i].Box, labels[j].Box))
            << labels[i].Text << " and " << labels[j].Text << ", zoom " << zoom;
    // The whole beam shows moments, line numbers and point numbers, far fewer than it asks.
    EXPECT_LT(model, 3 * Bars) << zoom;
    if (zoom > 1) continue;
    EXPECT_GT(blue, 0);
    EXPECT_GT(grey, 0);
    EXPECT_GT(black, 0);
  }
}

// No two labels drawn come nearer than the gap the frame keeps between them, a third of the font.
void ExpectApart(const RecordingGraph& view, const std::vector<DrawnLabel>& labels, const std::string& what) {
  const double gap = LabelFontHeight(LabelUnit(view)) / 3.0 - 1e-9;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const LabelBox<double>& a = labels[i].Box;
    const LabelBox<double> clear{a.Left - gap, a.Bottom - gap, a.Right + gap, a.Top + gap};
    for (std::size_t j = i + 1; j < labels.size(); ++j)
      EXPECT_FALSE(Overlap(clear, labels[j].Box)) << labels[i].Text << " and " << labels[j].Text << ", " << what;
  }
}

// The propped beam of 2,000 bars of 0.1 m, each its own line, under 1 per metre: its moment
// diagram has two extremes, qL²/8 = 5000 over the clamp and 9qL²/128 = 2812.5 at x = 5L/8, and
// each is labelled once, not again at the joints beside it; zoomed in, a label reads one of them
// or is not drawn. No label touches another, nor do the point numbers or the loads' values run
// into one string.
TEST(GraphLabelRoom, AFineProppedBeamLabelsEachExtremeOnceAndNoLabelsTouch) {
  constexpr int Bars = 2000;
  Fem<double> fem(0);
  ASSERT_EQ(ReadModel(fem, BeamText(Bars), true, true), "");
  fem.StateShown = 1;
  for (const double zoom : {1.0, 4.0}) {
    SCOPED_TRACE(zoom);
    RecordingGraph view(&fem);
    view.Flags = 0x11B | GraphFlags::Bend;
    view.NumberingSelector = 0x40;
    view.Zoom = zoom;
    view.SetProjection(800, 600);
    view.ComputeDeformationScale();
    view.Render(false, false);
    const std::vector<DrawnLabel> labels = DrawnLabels(view);
    ExpectApart(view, labels, "zoom " + std::to_string(zoom));
    // The moments' labels in blue, above the band of the rulers.
    const double rulers = 0.11 * view.ViewSize() * view.PanelWidth / view.ViewWidth;
    std::vector<double> moments;
    std::size_t k = 0;
    for (const RecordedCall& call : view.Calls) {
      if (call.Name != "CallLists") continue;
      const DrawnLabel& label = labels.at(k++);
      if (call.Colour == std::array<double, 3>{0, 0, 1} && !label.Text.starts_with("Momentos") &&
          label.Box.Bottom > rulers)
        moments.push_back(std::stod(label.Text));
    }
    if (zoom == 1) {
      ASSERT_EQ(moments.size(), 2u);
    }
    int hogging = 0, sagging = 0;
    for (const double m : moments) {
      hogging += std::fabs(m - 5000) < 1;
      sagging += std::fabs(m - 2812.5) < 1;
    }
    EXPECT_EQ(hogging + sagging, static_cast<int>(moments.size()));
    EXPECT_LE(hogging, 1);
    EXPECT_LE(sagging, 1);
    // The load of each line reads "1" a fifth of the view apart, not once a line.
    std::vector<double> loads;
    k = 0;
    for (const RecordedCall& call : view.Calls) {
      if (call.Name != "CallLists") continue;
      const DrawnLabel& label = labels.at(k++);
      if (call.Colour == std::array<double, 3>{1, 0, 0} && label.Text == "1") loads.push_back(label.Box.Left);
    }
    ASSERT_FALSE(loads.empty());
    const double near = 0.2 * view.ViewSize() * view.PanelWidth / view.ViewWidth;
    for (std::size_t i = 1; i < loads.size(); ++i) EXPECT_GT(std::fabs(loads[i] - loads[i - 1]), near - 1) << i;
  }
}

// A Pratt truss of twelve panels 1 m square, every bar its own line, numbered whole with its axial
// forces: the numbers of the bars that meet at a joint keep apart, as do the forces.
TEST(GraphLabelRoom, TheNumbersOfATrussKeepApart) {
  constexpr int Panels = 12;
  std::string points = "PUNTOS\r\n", lines = "LÍNEAS\r\n", elements = "ELEMENTOS_LÍNEAS\r\n";
  for (int i = 0; i <= Panels; ++i) {
    points += "  " + std::to_string(i + 1) + " " + std::to_string(i) + " 0\r\n";
    points += "  " + std::to_string(Panels + i + 2) + " " + std::to_string(i) + " 1\r\n";
  }
  int line = 0;
  const auto add = [&](int a, int b) {
    ++line;
    lines += "  " + std::to_string(line) + " POLINOMIAL " + std::to_string(a) + " " + std::to_string(b) + "\r\n";
    elements += "  " + std::to_string(line) + " ARTICULADO 1 1\r\n";
  };
  for (int i = 1; i <= Panels; ++i) {
    add(i, i + 1);                            // bottom chord
    add(Panels + i + 1, Panels + i + 2);      // top chord
    add(i, Panels + i + 1);                   // vertical
    if (i <= Panels / 2) add(Panels + i + 1, i + 1);  // diagonals falling to the middle
    else add(i, Panels + i + 2);
  }
  add(Panels + 1, 2 * Panels + 2);
  std::string loads = "CARGAS_GLOBALES_PUNTOS\r\n";
  for (int i = 2; i <= Panels; ++i) loads += "  " + std::to_string(i) + " 1 0 -10\r\n";
  const std::string text = points + lines + "MATERIALES\r\n  1 YOUNG 2e8\r\nPROPIEDADES\r\n  1 0.01\r\n" + elements +
                           "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n  1 0 0 0\r\n  " + std::to_string(Panels + 1) +
                           " 0 LIBRE 0\r\n" + loads;
  Fem<double> fem(0);
  ASSERT_EQ(ReadModel(fem, text, true), "");
  fem.StateShown = 1;
  for (const double zoom : {1.0, 3.0}) {
    RecordingGraph view(&fem);
    view.Flags = 0x11B | GraphFlags::Axil;
    view.NumberingSelector = 0x40;
    view.Zoom = zoom;
    view.SetProjection(600, 400);
    view.ComputeDeformationScale();
    view.Render(false, false);
    const std::vector<DrawnLabel> labels = DrawnLabels(view);
    EXPECT_GT(labels.size(), 20u);
    ExpectApart(view, labels, "zoom " + std::to_string(zoom));
  }
}

// A window whose glyphs advance 9 pixels and stand 14 high, 3 of them below the baseline.
class GlyphWindow : public GraphWindow {
 public:
  bool MakeCurrent() override { return false; }
  void DoneCurrent() override {}
  void SwapBuffers() override {}
  std::vector<GlyphBitmap> RenderGlyphs(int height, int) override {
    GlyphBitmap glyph{9, height, 0, 3, 9, 0, {}};
    glyph.Bits.assign(static_cast<std::size_t>(2 * height), 0xFF);
    return std::vector<GlyphBitmap>(256, glyph);
  }
};

// A label keeps apart from those drawn before it by the room its glyphs take in the window's font,
// whatever the view's size; without a window, by the label unit's share of the view. The view is
// 100 pixels a metre, its size R = 4.5 m: a character 4.5 pixels wide and 7.2 high.
TEST(GraphLabelRoom, LabelsKeepApartByTheRoomTheirGlyphsTake) {
  struct Case {
    const char* what;
    bool window;
    double left, up;  // of the second label's raster position from the first's, in pixels
    bool drawn;
  };
  const Case cases[] = {
      {"a glyph's advance before it", true, -6, 0, false},   // "4100000"
      {"past a glyph's advance", true, -9.5, 0, true},
      {"a glyph's advance before it, no window", false, -6, 0, true},
      {"above it within a glyph's height", true, 0, 10, false},
      {"above it within a glyph's height, no window", false, 0, 10, true},
      {"above it by a glyph's height", true, 0, 14.5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlyphWindow window;
    RecordingGraph view(nullptr);
    if (c.window) view.DeviceContext = &window;
    view.PanelWidth = 600;
    view.PanelHeight = 400;
    view.ViewWidth = 6;
    view.ViewHeight = 4;
    view.ViewCentre = {0, 0, 0};
    view.LabelsTaken.Start(600, 400, 10);
    ASSERT_TRUE(view.DrawLabel("100000", 0, 0, 0, 0, 0, 0, LabelRoom::WhereFree));
    EXPECT_EQ(view.DrawLabel("4", c.left / 100, c.up / 100, 0, 0, 0, 0, LabelRoom::WhereFree), c.drawn);
  }
}

// The rigid sample drawn in glyphs 9 pixels wide, 14 high: the column's largest deflection,
// labelled to the left of its dash, ends before the column does, and the moment load's value and
// the number of the point it acts on keep off its arc.
TEST(GraphLabelRoom, TheRigidSamplesLabelsKeepOffItsColumnAndItsMoments) {
  BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  std::string text;
  for (const TemplateLine& line : SampleProblemRigid()) text += TemplateLineText(line) + "\r\n";
  Fem<double> fem(0);
  ASSERT_EQ(ReadModel(fem, text, true), "");
  fem.StateShown = 1;
  GlyphWindow window;
  RecordingGraph view(&fem);
  view.DeviceContext = &window;
  view.Flags = 0x11B | GraphFlags::Bend;
  view.NumberingSelector = 0x40;
  view.SetProjection(740, 408);
  view.ComputeDeformationScale();
  view.Render(false, false);
  const double pixels = view.PanelWidth / view.ViewWidth;
  const ViewBox<double> box = view.GetViewBox();
  const auto panel = [&](double x, double y) { return std::array<double, 2>{(x - box.Left) * pixels, (y - box.Bottom) * pixels}; };
  struct Glyphs {
    std::string text;
    std::array<double, 3> colour;
    LabelBox<double> box;
  };
  std::vector<Glyphs> labels;
  const RecordedCall* raster = nullptr;
  for (const RecordedCall& call : view.Calls) {
    if (call.Name == "RasterPos") raster = &call;
    if (call.Name != "CallLists" || raster == nullptr) continue;
    std::string t;
    for (std::size_t k = 2; k < call.Values.size(); ++k) t += static_cast<char>(call.Values[k]);
    const auto at = panel(raster->Values.at(0), raster->Values.at(1));
    labels.push_back({t, call.Colour, {at[0], at[1] - 3, at[0] + 9.0 * static_cast<double>(t.size()), at[1] + 11}});
  }
  const double column = panel(0, 0)[0];
  const auto deflection = std::find_if(labels.begin(), labels.end(), [](const Glyphs& g) { return g.text.starts_with("0.000746"); });
  ASSERT_NE(deflection, labels.end());
  EXPECT_LT(deflection->box.Right, column);
  // The moment of 3 at point 2, the corner, drawn as an arc of radius 0.035 R: its value stands
  // beyond it, and so does the corner's number.
  const double radius = 0.5 * 0.07 * view.SymbolFactor * view.ViewSize() * pixels;
  const auto corner = panel(0, 3);
  const LabelBox<double> arc{corner[0] - radius, corner[1] - radius, corner[0] + radius, corner[1] + radius};
  for (const std::array<double, 3> colour : {std::array<double, 3>{1, 0, 0}, std::array<double, 3>{0, 0, 0}}) {
    const std::string text = colour[0] == 1 ? "3" : "2";
    const auto label = std::find_if(labels.begin(), labels.end(),
                                    [&](const Glyphs& g) { return g.text == text && g.colour == colour; });
    ASSERT_NE(label, labels.end()) << text;
    EXPECT_FALSE(Overlap(label->box, arc)) << text;
  }
}

// The axisymmetric sample's area is a ring 100 mm wide and 6.25 mm high: in a wide panel its
// number stands inside it, in a narrow one, where the ring is lower than the number, above it;
// never across its lower or upper side (lines 1 and 3).
TEST(GraphLabelRoom, TheNumberOfAnAreaCrossesNoneOfItsSides) {
  BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  std::string text;
  for (const TemplateLine& line : SampleProblemAxisymmetry()) text += TemplateLineText(line) + "\r\n";
  Fem<double> fem(0);
  ASSERT_EQ(ReadModel(fem, text, true), "");
  fem.StateShown = 1;
  for (const double width : {740.0, 200.0}) {
    SCOPED_TRACE(width);
    GlyphWindow window;
    RecordingGraph view(&fem);
    view.DeviceContext = &window;
    view.Flags = 0x11B;
    view.NumberingSelector = 0x40;
    view.SetProjection(width, 408);
    view.Render(false, false);
    const double pixels = view.PanelWidth / view.ViewWidth, bottom = view.GetViewBox().Bottom;
    int areas = 0;
    const RecordedCall* raster = nullptr;
    for (const RecordedCall& call : view.Calls) {
      if (call.Name == "RasterPos") raster = &call;
      if (call.Name != "CallLists" || raster == nullptr || call.Colour != AreaNumberColour) continue;
      ++areas;
      // The glyph's 14 pixels, 3 of them below the raster position.
      const double base = (raster->Values.at(1) - bottom) * pixels;
      for (const double side : {0.0, 0.1 / 16}) {
        const double y = (side - bottom) * pixels;
        EXPECT_TRUE(base + 11 <= y || base - 3 >= y) << side;
      }
    }
    EXPECT_EQ(areas, 1);
  }
}

// A continuous beam along x of `spans` spans of `span` m, each of `bars` frame bars that are each
// their own line, on a pin and rollers, under `load` per metre downwards on every line.
std::string ContinuousBeamText(int spans, double span, int bars, double load) {
  const int count = spans * bars;
  std::string text = "TÍTULO Viga continua\r\nPUNTOS\r\n";
  for (int i = 0; i <= count; ++i)
    text += "  " + std::to_string(i + 1) + " " + FormatNumber(span * i / bars, 0, 12) + " 0\r\n";
  std::string lines = "LÍNEAS\r\n", elements = "ELEMENTOS_LÍNEAS\r\n", loads = "CARGAS_GLOBALES_LÍNEAS\r\n";
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    lines += "  " + n + " POLINOMIAL " + n + " " + std::to_string(i + 1) + "\r\n";
    elements += "  " + n + " RÍGIDO 1 1\r\n";
    loads += "  " + n + " 1 UNIFORME 0 " + FormatNumber(-load) + "\r\n";
  }
  text += lines + "MATERIALES\r\n  1 YOUNG 2e8\r\nPROPIEDADES\r\n  1 0.01 1e-4\r\n" + elements +
          "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n  1 0 0 0 LIBRE\r\n";
  for (int s = 1; s <= spans; ++s) text += "  " + std::to_string(s * bars + 1) + " 0 LIBRE 0 LIBRE\r\n";
  return text + loads;
}

// The bending moments of a continuous beam of equal spans under a uniform load: at the supports
// from the three-moment equations M(i-1) + 4 M(i) + M(i+1) = -q L^2 / 2, and the largest of each
// span where its shear vanishes; each with its place along the beam.
std::vector<std::pair<double, double>> ContinuousBeamExtremes(int spans, double span, double load) {
  std::vector<double> m(static_cast<std::size_t>(spans) + 1, 0.0);
  // The tridiagonal system of the interior supports by elimination.
  const std::size_t n = static_cast<std::size_t>(spans) - 1;
  std::vector<double> diagonal(n, 4.0), right(n, -load * span * span / 2);
  for (std::size_t i = 1; i < n; ++i) {
    const double f = 1 / diagonal[i - 1];
    diagonal[i] -= f;
    right[i] -= f * right[i - 1];
  }
  for (std::size_t i = n; i-- > 0;) m[i + 1] = (right[i] - (i + 1 < n ? m[i + 2] : 0.0)) / diagonal[i];
  std::vector<std::pair<double, double>> extremes;
  for (int s = 0; s < spans; ++s) {
    const double a = m[static_cast<std::size_t>(s)], b = m[static_cast<std::size_t>(s) + 1];
    const double x = span / 2 + (b - a) / (load * span);
    extremes.push_back({s * span + x, a + (b - a) * x / span + load * x * (span - x) / 2});
    if (s + 1 < spans) extremes.push_back({(s + 1) * span, b});
  }
  return extremes;
}

// The value labels of a bar diagram show its extremes: where labels of one kind collide the larger
// is kept, and the extremes keep their room against the labels of other kinds (the deflections,
// whose largest stands beside the span's largest moment, the loads and the numbers). Among the
// moment labels on a side of the beam near each extreme, one reads that extreme and none a larger
// value: a beam of one line a span, and a beam of 5,000 lines whose joints crowd every peak.
TEST(GraphLabelRoom, DiagramLabelsShowTheExtremesOfTheDiagram) {
  struct Case {
    int spans;
    double span;
    int bars;
    double load;
    std::vector<std::string> texts;  // of some extremes
  };
  const Case cases[] = {{2, 4, 1, 10, {"11.25", "20", "11.25"}}, {10, 5, 500, 1, {"1.944", "2.642"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bars);
    Fem<double> fem(0);
    ASSERT_EQ(ReadModel(fem, ContinuousBeamText(c.spans, c.span, c.bars, c.load), true, true), "");
    fem.StateShown = 1;
    RecordingGraph view(&fem);
    view.Flags = 0x11B | GraphFlags::Bend;  // as the window shows a frame after its analysis
    view.NumberingSelector = 0x40;
    view.SetProjection(800, 600);
    view.ComputeDeformationScale();
    view.Render(false, false);
    // The moment labels: their values and the middle of each along x, above the beam (hogging)
    // or below it.
    struct Moment {
      double value, x;
      bool above;
      std::string text;
    };
    std::vector<Moment> moments;
    const double unit = LabelUnit(view) * view.ViewSize() * LabelWidth;
    const RecordedCall* raster = nullptr;
    for (const RecordedCall& call : view.Calls) {
      if (call.Name == "RasterPos") raster = &call;
      if (call.Name != "CallLists" || raster == nullptr || call.Colour != std::array<double, 3>{0, 0, 1}) continue;
      std::string text;
      for (std::size_t k = 2; k < call.Values.size(); ++k) text += static_cast<char>(call.Values[k]);
      const double middle = raster->Values.at(0) + 0.5 * static_cast<double>(text.size()) * unit;
      moments.push_back({std::stod(text), middle, raster->Values.at(1) > 0, text});
    }
    const auto extremes = ContinuousBeamExtremes(c.spans, c.span, c.load);
    for (std::size_t e = 0; e < c.texts.size(); ++e)
      EXPECT_EQ(DiagramValueText(extremes.at(e).second, false), c.texts[e]) << e;
    for (const auto& [place, value] : extremes) {
      const std::string text = DiagramValueText(value, false);
      int reading = 0;
      for (const Moment& m : moments) {
        if (std::fabs(m.x - place) > c.span / 4 || m.above != (value < 0)) continue;
        reading += m.text == text;
        EXPECT_LE(m.value, std::stod(text)) << m.text << " at " << m.x << " beside " << text << " at " << place;
      }
      EXPECT_EQ(reading, 1) << text << " at " << place;
    }
  }
}

// Over a map the loads' red is one of the map's colours: the source of a field and its value
// label, red on the map's red, are drawn in black; without a map they stay red.
TEST(GraphLabelRoom, LoadLabelsOverAMapStandOutFromIt) {
  Fem<double> fem(0);
  ASSERT_EQ(ReadModel(fem, std::string(testing_support::LinearPotentialText) + "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n  1 1 0.04\r\n",
                      true),
            "");
  fem.StateShown = 1;
  for (const int map : {GraphMap::None, GraphMap::Potential}) {
    RecordingGraph view(&fem);
    view.Map = map;
    view.Flags = GraphFlags::Loads | GraphFlags::Numbering;
    view.NumberingSelector = 0x10;
    view.SetProjection(600, 400);
    view.Render(false, false);
    const auto labels = DrawnLabels(view);
    std::vector<std::array<double, 3>> colours;
    for (const RecordedCall& call : view.Calls)
      if (call.Name == "CallLists") colours.push_back(call.Colour);
    ASSERT_EQ(colours.size(), labels.size());
    const auto source = std::find_if(labels.begin(), labels.end(), [](const DrawnLabel& l) { return l.Text == "0.04"; });
    ASSERT_NE(source, labels.end()) << map;
    const std::array<double, 3> expected = map == GraphMap::None ? std::array<double, 3>{1, 0, 0} : std::array<double, 3>{0, 0, 0};
    EXPECT_EQ(colours.at(static_cast<std::size_t>(source - labels.begin())), expected) << map;
  }
}

}  // namespace
}  // namespace talu
