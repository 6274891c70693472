// Bar diagrams through the recording view: scales, sampling, markers, outlines and labels of
// analysed beams, with the closed-form forces of a cantilever and of a simply supported beam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "RecordingGraph.h"
#include "ViewModels.h"
#include "elements/ElementMatrixBar.h"
#include "geometry/Line.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "results/SectionStresses.h"
#include "templates/SampleProblemsBars.h"
#include "templates/TemplateLine.h"

namespace talu {
namespace {

using testing_support::MarkerCentres;
using testing_support::ReadModel;
using testing_support::RecordedCall;
using testing_support::RecordingGraph;

// A beam 4 m long along x on a pin at x = 0 and a roller at x = 4, in `divisions` frame bars,
// under 10 per metre downwards in state 1: M = qL²/8 = 20 at mid-span, V = ±20 at the supports.
std::string SimplySupportedText(int divisions) {
  return "PUNTOS\r\n  1  0.0 0.0\r\n  2  4.0 0.0\r\n"
         "LÍNEAS\r\n  1  POLINOMIAL 1 2\r\n"
         "MALLADO_LÍNEAS\r\n  1  " + std::to_string(divisions) + "\r\n"
         "MATERIALES\r\n  1  YOUNG 2e8\r\n"
         "PROPIEDADES\r\n  1  0.01 1e-4\r\n"
         "ELEMENTOS_LÍNEAS\r\n  1  RÍGIDO 1 1\r\n"
         "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n  1  0  0.0 0.0 LIBRE\r\n  2  0  LIBRE 0.0 LIBRE\r\n"
         "CARGAS_GLOBALES_LÍNEAS\r\n  1  1  UNIFORME 0.0 -10.0\r\n";
}

// A view of an analysed model showing state 1, R = max(3, 0.75 × 4) = 3.
struct DiagramView {
  Fem<double> fem{0};
  RecordingGraph view{&fem};
  explicit DiagramView(const std::string& text) {
    EXPECT_EQ(ReadModel(fem, text, true), "");
    fem.StateShown = 1;
    view.ViewWidth = 4;
    view.ViewHeight = 3;
  }
};

// The diagram outlines drawn in a colour, strip by strip: the line strips that leave the bar at
// its start, the origin in these models (the markers' strips lie in their own frames).
std::vector<std::vector<std::array<double, 2>>> StripsIn(const RecordingGraph& view, std::array<double, 3> colour) {
  std::vector<std::vector<std::array<double, 2>>> strips;
  bool inside = false;
  for (const RecordedCall& call : view.Calls) {
    if (call.Name == "Begin") {
      inside = call.Values.at(0) == GL_LINE_STRIP && call.Colour == colour;
      if (inside) strips.emplace_back();
    } else if (call.Name == "End") {
      if (inside && (strips.back().empty() || strips.back().front() != std::array<double, 2>{0, 0})) strips.pop_back();
      inside = false;
    } else if (call.Name == "Vertex" && inside) {
      strips.back().push_back({call.Values.at(0), call.Values.at(1)});
    }
  }
  return strips;
}

constexpr std::array<double, 3> Magenta{1, 0, 1}, Green{0, 0.5, 0}, Blue{0, 0, 1}, Orange{1, 0.5, 0};

TEST(GraphFemDiagrams, ScalesReachTheirShareOfTheView) {
  DiagramView model(testing_support::CantileverText(4));
  RecordingGraph& view = model.view;
  // Cantilever: shear 10 along it, moment 30 at the support, no axial force; the section stress
  // there is M (h/2) / I of the rectangle of A = 0.01 and I = 1e-4, h = sqrt(12 I / A).
  view.ComputeDiagramScales();
  EXPECT_NEAR(view.DiagramScales[0], 0.13 * 3 / 10, 1e-12);
  EXPECT_EQ(view.DiagramScales[0], view.DiagramScales[1]);
  EXPECT_NEAR(view.DiagramScales[2], 0.15 * 3 / 30, 1e-12);
  EXPECT_NEAR(view.DiagramScales[3], 0.17 * 3 / (30 * std::sqrt(0.12) / 2 / 1e-4), 1e-15);
  view.DiagramFactor = 2;
  view.ComputeDiagramScales();
  EXPECT_NEAR(view.DiagramScales[2], 2 * 0.15 * 3 / 30, 1e-12);
  // A view of no size, or a factor of 0, gives scales of 0 and no division.
  view.ViewWidth = view.ViewHeight = 0;
  view.ComputeDiagramScales();
  EXPECT_EQ(view.DiagramScales, (std::array<double, 4>{0, 0, 0, 0}));
  view.ViewWidth = 4;
  view.ViewHeight = 3;
  view.DiagramFactor = 0;
  view.ComputeDiagramScales();
  EXPECT_EQ(view.DiagramScales, (std::array<double, 4>{0, 0, 0, 0}));
  view.Flags = GraphFlags::Bend | GraphFlags::Axil;
  view.DrawDiagrams();
  EXPECT_EQ(view.Count("Vertex"), 0);

  // A model without bars keeps the scales it had.
  Fem<double> empty(0);
  RecordingGraph other(&empty);
  other.DiagramScales = {1, 2, 3, 4};
  other.ComputeDiagramScales();
  EXPECT_EQ(other.DiagramScales, (std::array<double, 4>{1, 2, 3, 4}));
}

TEST(GraphFemDiagrams, SamplingFollowsTheElementsShareOfTheView) {
  struct Case {
    int divisions;
    double width, height;
    std::vector<int> vertices;  // per element
  };
  // 200 steps for an element as long as R, limited to 1 to 200; only the last element emits its
  // end sample (no point load or branch at the joints).
  const Case cases[] = {
      {1, 4, 3, {201}},         // L = R = 3
      {2, 4, 3, {100, 101}},    // L = 1.5
      {1, 400, 300, {3}},       // R = 300: trunc(2) steps
      {1, 40000, 30000, {2}},   // far below one step: still one
      {1, 0, 0, {201}},         // a view of no size: clamped before the count is an integer
      {1, 1e-300, 1e-300, {201}},
  };
  for (const Case& c : cases) {
    DiagramView model(testing_support::CantileverText(c.divisions));
    RecordingGraph& view = model.view;
    view.ViewWidth = c.width;
    view.ViewHeight = c.height;
    view.DiagramScales = {1, 1, 1, 1};
    for (std::size_t e = 0; e < c.vertices.size(); ++e) {
      view.Clear();
      view.SampleDiagramElement(0, static_cast<int>(e), 2);
      EXPECT_EQ(view.Count("Vertex"), c.vertices[e]) << c.divisions << " " << c.width << " element " << e;
    }
  }
}

TEST(GraphFemDiagrams, SamplesOfTheMomentFollowTheForcesOnTheOtherSide) {
  DiagramView model(testing_support::CantileverText(1));
  RecordingGraph& view = model.view;
  view.DiagramScales = {0.1, 0.1, 0.01, 0};
  view.SampleDiagramElement(0, 0, 2);
  const auto vertices = view.Find("Vertex");
  ASSERT_EQ(vertices.size(), 201u);
  // M(x) = -10 (3 - x) hogging; drawn at -S M n with n = (0, 1).
  for (std::size_t i = 0; i < vertices.size(); i += 50) {
    const double x = 3.0 * static_cast<double>(i) / 200;
    std::vector<double> f(3, 0);
    dynamic_cast<ElementMatrixBar<double>&>(*model.fem.Elements.at(0)).ComputeForcesAt(1, x, f);
    EXPECT_NEAR(vertices[i]->Values.at(0), x, 1e-12);
    EXPECT_NEAR(vertices[i]->Values.at(1), -0.01 * f[2], 1e-12);
    EXPECT_EQ(vertices[i]->Values.at(2), 0);
  }
  EXPECT_NEAR(std::fabs(vertices.front()->Values.at(1)), 0.01 * 30, 1e-9);
}

TEST(GraphFemDiagrams, SimplySupportedBeamPeaksAtMidSpanAndItsShearCrossesZeroThere) {
  DiagramView model(SimplySupportedText(10));
  RecordingGraph& view = model.view;
  view.Flags = GraphFlags::Bend | GraphFlags::Shear;
  view.DrawDiagrams();
  const double r = 3;
  EXPECT_NEAR(view.DiagramScales[1], 0.13 * r / 20, 1e-9);
  EXPECT_NEAR(view.DiagramScales[2], 0.15 * r / 20, 1e-9);

  // The moment outline: from the bar's start along the diagram back to its end.
  const auto moment = StripsIn(view, Blue);
  ASSERT_EQ(moment.size(), 1u);
  const auto& m = moment.front();
  // The start node, 10 elements of trunc(200 × 0.4 / 3) = 26 steps, the last end sample, the end node.
  EXPECT_EQ(m.size(), 1u + 10 * 26 + 1 + 1);
  const auto peak = std::max_element(m.begin(), m.end(), [](const auto& a, const auto& b) {
    return std::fabs(a[1]) < std::fabs(b[1]);
  });
  EXPECT_NEAR((*peak)[0], 2, 1e-9);
  EXPECT_NEAR(std::fabs((*peak)[1]) / view.DiagramScales[2], 10 * 4 * 4 / 8.0, 1e-6);

  // The shear outline changes sign at mid-span.
  const auto shear = StripsIn(view, Green);
  ASSERT_EQ(shear.size(), 1u);
  const auto& v = shear.front();
  double crossing = -1;
  for (std::size_t i = 2; i + 1 < v.size(); ++i)
    if ((v[i - 1][1] > 0) != (v[i][1] > 0) && v[i][1] != 0)
      crossing = v[i - 1][0] + (v[i][0] - v[i - 1][0]) * v[i - 1][1] / (v[i - 1][1] - v[i][1]);
  EXPECT_NEAR(crossing, 2, 1e-9);
  EXPECT_NEAR(std::fabs(v[1][1]) / view.DiagramScales[1], 20, 1e-6);

  // Markers: the moment's bulge in the middle at half its ordinate; the shear's two stretches a
  // third of the way from their non-zero ends, at one sixth of the span from each support.
  const auto momentMarkers = MarkerCentres(view, Blue);
  ASSERT_EQ(momentMarkers.size(), 1u);
  EXPECT_NEAR(momentMarkers[0][0], 2, 1e-9);
  EXPECT_NEAR(std::fabs(momentMarkers[0][1]), 0.5 * 0.15 * r, 1e-6);
  EXPECT_NEAR(momentMarkers[0][1], 0.5 * (*peak)[1], 1e-6);
  const auto shearMarkers = MarkerCentres(view, Green);
  ASSERT_EQ(shearMarkers.size(), 2u);
  EXPECT_NEAR(shearMarkers[0][0], 4.0 / 6, 1e-6);
  EXPECT_NEAR(shearMarkers[1][0], 4 - 4.0 / 6, 1e-6);
}

TEST(GraphFemDiagrams, CantileverMomentMarkerAtTheTrapezoidsCentroid) {
  DiagramView model(testing_support::CantileverText(3));
  RecordingGraph& view = model.view;
  view.Flags = GraphFlags::Bend | GraphFlags::Axil;  // no axial force: its scale is shared with the shear
  view.DrawDiagrams();
  const auto markers = MarkerCentres(view, Blue);
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_NEAR(markers[0][0], 1, 1e-9);  // a third of the length from the support
  // The axial force is zero everywhere: its outline lies on the bar and it has no marker.
  EXPECT_TRUE(MarkerCentres(view, Magenta).empty());
  const auto axial = StripsIn(view, Magenta);
  ASSERT_EQ(axial.size(), 1u);
  for (const auto& vertex : axial.front()) EXPECT_EQ(vertex[1], 0);
  // The scale's shear is not drawn without its bit; nor anything while a selection keeps no line.
  EXPECT_TRUE(StripsIn(view, Green).empty());
  view.Clear();
  model.fem.LinesSelected = 1;
  view.DrawDiagrams();
  EXPECT_EQ(view.Count("Vertex"), 0);
}

TEST(GraphFemDiagrams, AMarkerIsLeftOutOffThePanelAndWhereTheSameOneStands) {
  DiagramView model(SimplySupportedText(1));
  RecordingGraph& view = model.view;
  // 100 pixels a metre; the view's centre (0.5, 0.5) at the panel's; markers 0.075 wide.
  view.PanelFitted = true;
  view.PanelWidth = 400;
  view.PanelHeight = 300;
  struct Case {
    int Kind;
    double X, Angle, Value;
    bool Drawn;
    const char* What;
  };
  const Case cases[] = {
      {2, 2, 0, 10, true, "the first"},
      {2, 2.003, 0, 10, false, "the same a third of a pixel away"},
      {2, 2.003, 0, -10, true, "of the other sign"},
      {0, 2.003, 0, 10, true, "of another kind"},
      {2, 2.02, 0, 10, true, "two pixels away"},
      {2, 2, 0.5, 10, true, "turned"},
      {2, -2, 0, 10, false, "off the panel"},
      {2, -1.6, 0, 10, true, "partly on the panel"},
  };
  view.DiagramMarks.Clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const int before = static_cast<int>(view.Blocks().size());
    view.DrawDiagramMarker(c.Kind, c.X, 0, c.Angle, c.Value);
    EXPECT_EQ(static_cast<int>(view.Blocks().size()) > before, c.Drawn);
  }
  // A view drawn for no panel draws every marker.
  view.PanelFitted = false;
  view.Clear();
  view.DiagramMarks.Clear();
  for (const double x : {2.0, 2.003, -2.0}) view.DrawDiagramMarker(2, x, 0, 0, 10);
  EXPECT_EQ(MarkerCentres(view, view.CurrentColour).size(), 3u);
}

// The labels: their texts, in the order drawn, and where the raster was set.
struct Label {
  std::string text;
  double x, y, z;
};
std::vector<Label> LabelsOf(const RecordingGraph& view) {
  std::vector<Label> labels;
  const RecordedCall* raster = nullptr;
  for (const RecordedCall& call : view.Calls) {
    if (call.Name == "RasterPos") raster = &call;
    if (call.Name == "CallLists" && raster != nullptr) {
      std::string text;
      for (std::size_t k = 2; k < call.Values.size(); ++k) text += static_cast<char>(call.Values[k]);
      labels.push_back({text, raster->Values.at(0), raster->Values.at(1), raster->Values.at(2)});
    }
  }
  return labels;
}

TEST(GraphFemDiagrams, LabelsStandBeyondTheTipsAlignedAwayFromTheBar) {
  DiagramView model(SimplySupportedText(10));
  RecordingGraph& view = model.view;
  view.Flags = GraphFlags::Bend | GraphFlags::Shear;
  view.NumberingSelector = 0x20;
  view.SymbolScale = 1;
  view.DrawDiagrams();
  const double r = 3, unitX = 0.01 * r, unitY = 0.016 * r;
  const auto labels = LabelsOf(view);
  // Shear 20 at both supports (at ±0.13 R, up at the start and down at the end or the reverse),
  // then the moment 20 at mid-span.
  ASSERT_EQ(labels.size(), 3u);
  for (const Label& label : labels) {
    EXPECT_EQ(label.text, "20");
    EXPECT_NEAR(label.z, 0.02 * r, 1e-12);
  }
  // Upwards: centred on the tip, 0.6 above; downwards: 1.4 below.
  const auto vertical = [&](double tipY) { return tipY + (tipY > 0 ? 0.6 : -1.4) * unitY; };
  EXPECT_NEAR(labels[0].x, 0 - 0.5 * 2 * unitX, 1e-9);
  EXPECT_NEAR(labels[1].x, 4 - 0.5 * 2 * unitX, 1e-9);
  const auto shear = StripsIn(view, Green).front();
  EXPECT_NEAR(labels[0].y, vertical(shear[1][1]), 1e-9);
  EXPECT_NEAR(labels[1].y, vertical(shear[shear.size() - 2][1]), 1e-9);
  const auto moment = StripsIn(view, Blue).front();
  EXPECT_NEAR(labels[2].x, 2 - 0.5 * 2 * unitX, 1e-9);
  EXPECT_NEAR(labels[2].y, vertical(moment[moment.size() / 2][1]), 1e-6);
  // The groups share the pass's font of height 14, its lists deleted once at the end.
  EXPECT_EQ(view.Count("SelectFont"), 1);
  EXPECT_EQ(view.Find("SelectFont").front()->Values, (std::vector<double>{14, 400}));
  EXPECT_EQ(view.Count("DeleteLists"), 1);
  EXPECT_EQ(view.Find("DeleteLists").front()->Values, (std::vector<double>{1000, 256}));
  const auto names = view.Names();
  // Counted from the end, the lists go before the last label does.
  EXPECT_LT(std::find(names.rbegin(), names.rend(), "DeleteLists"), std::find(names.rbegin(), names.rend(), "CallLists"));

  // Without the numbering bits there are no labels.
  view.Clear();
  view.NumberingSelector = 1;
  view.DrawDiagrams();
  EXPECT_TRUE(LabelsOf(view).empty());
}

// A beam 4 m long on a pin and a roller made of one line per metre, under 10 per metre: the four
// lines carry one diagram, labelled once at its peak M = qL²/8 = 20 at x = 2, neither at the
// lines' joints (15 at x = 1 and 3) nor at the lone design point 6 inside line 3 (18.75).
TEST(GraphFemDiagrams, LinesInARowLabelTheirDiagramsPeakOnceInOneFont) {
  std::string text = "PUNTOS\r\n  1 0 0\r\n  2 1 0\r\n  3 2 0\r\n  4 3 0\r\n  5 4 0\r\n  6 2.5 0\r\nLÍNEAS\r\n";
  for (int k = 1; k <= 4; ++k) text += "  " + std::to_string(k) + " POLINOMIAL " + std::to_string(k) + " " + std::to_string(k + 1) + "\r\n";
  text += "MATERIALES\r\n  1 YOUNG 2e8\r\nPROPIEDADES\r\n  1 0.01 1e-4\r\nELEMENTOS_LÍNEAS\r\n";
  for (int k = 1; k <= 4; ++k) text += "  " + std::to_string(k) + " RÍGIDO 1 1\r\n";
  text += "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n  1 0 0.0 0.0 LIBRE\r\n  5 0 LIBRE 0.0 LIBRE\r\nCARGAS_GLOBALES_LÍNEAS\r\n";
  for (int k = 1; k <= 4; ++k) text += "  " + std::to_string(k) + " 1 UNIFORME 0.0 -10.0\r\n";
  DiagramView model(text);
  RecordingGraph& view = model.view;
  view.Flags = GraphFlags::Bend;
  view.NumberingSelector = 0x20;
  view.SymbolScale = 1;
  view.DrawDiagrams();
  const auto labels = LabelsOf(view);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "20");
  EXPECT_NEAR(labels[0].x, 2 - 0.5 * 2 * 0.01 * 3, 1e-9);
  EXPECT_EQ(view.Count("SelectFont"), 1);
  EXPECT_EQ(view.Count("DeleteLists"), 1);
}

TEST(GraphFemDiagrams, CantileverLabelsItsSupportMomentToTheSideOfItsTip) {
  DiagramView model(testing_support::CantileverText(2));
  RecordingGraph& view = model.view;
  view.Flags = GraphFlags::Bend;
  view.NumberingSelector = 0x40;
  view.SymbolScale = 1;
  view.DrawDiagrams();
  const auto labels = LabelsOf(view);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "30");
  const auto moment = StripsIn(view, Blue).front();
  EXPECT_NEAR(labels[0].x, -0.5 * 2 * 0.01 * 3, 1e-9);
  const double tip = moment[1][1];
  EXPECT_NEAR(std::fabs(tip), 0.15 * 3, 1e-9);
  EXPECT_NEAR(labels[0].y, tip + (tip > 0 ? 0.6 : -1.4) * 0.016 * 3, 1e-9);
}

TEST(GraphFemDiagrams, JointsAreRepeatedOnlyAtLoadsOfTheStatesShown) {
  DiagramView model(testing_support::CantileverText(2));
  RecordingGraph& view = model.view;
  view.DiagramScales = {1, 1, 1, 1};
  Fem<double>& fem = model.fem;
  Line<double>& line = *fem.Lines.front();
  // A point load at mid-length in state 1 splits the outline there.
  line.PointLoadsGlobal.resize(2);
  line.PointLoadsGlobal[1].assign(50, {});
  line.PointLoadsGlobal[1][0] = {0, -1, 0, 1.5};
  view.SampleDiagramElement(0, 0, 1);
  EXPECT_EQ(view.Count("Vertex"), 101);
  // A combination shown whose member lies beyond every list adds nothing and reads nothing.
  view.Clear();
  fem.CombinationStates = {{1, 7}};
  view.SampleDiagramElement(0, 0, 1);
  EXPECT_EQ(view.Count("Vertex"), 100);
  // A shown combination missing from the list likewise.
  view.Clear();
  fem.CombinationStates = {{5, 1}};
  view.SampleDiagramElement(0, 0, 1);
  EXPECT_EQ(view.Count("Vertex"), 100);
}

// Two bars at 45 degrees from pins at (0, 0) and (4, 0) to (2, 2), loaded by -10 in y there:
// each carries N = -10 / (2 sin 45°) = -7.0711 along its whole length.
const char* const PinJointedPairText =
    "PUNTOS\r\n  1  0.0 0.0\r\n  2  4.0 0.0\r\n  3  2.0 2.0\r\n"
    "LÍNEAS\r\n  1  POLINOMIAL 1 3\r\n  2  POLINOMIAL 3 2\r\n"
    "MATERIALES\r\n  1  YOUNG 2e8\r\n"
    "PROPIEDADES\r\n  1  0.01\r\n"
    "ELEMENTOS_LÍNEAS\r\n  1  ARTICULADO 1 1\r\n  2  ARTICULADO 1 1\r\n"
    "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n  1  0  0.0 0.0\r\n  2  0  0.0 0.0\r\n"
    "CARGAS_GLOBALES_PUNTOS\r\n  3  1  0.0 -10.0\r\n";

TEST(GraphFemDiagrams, PinJointedBarsShowOneStraightAxialDiagramWithItsMarkerAtMidLength) {
  DiagramView model(PinJointedPairText);
  RecordingGraph& view = model.view;
  view.Flags = GraphFlags::Axil | GraphFlags::Shear | GraphFlags::Bend;
  view.NumberingSelector = 0x20;
  view.DrawDiagrams();
  const double n = 10 / std::sqrt(2.0);
  EXPECT_NEAR(view.DiagramScales[0], 0.13 * 3 / n, 1e-9);
  EXPECT_EQ(view.DiagramScales[2], 0);
  // Per line: its start, the two samples of its one step, its end; nothing in the colours of
  // shear and moment.
  std::vector<int> strips;
  for (const auto& [mode, count] : view.Blocks())
    if (mode == GL_LINE_STRIP) strips.push_back(count);
  EXPECT_EQ(strips, (std::vector<int>{4, 4}));
  const auto markers = MarkerCentres(view, Magenta);
  ASSERT_EQ(markers.size(), 2u);
  const std::array<double, 2> middles[] = {{1, 1}, {3, 1}};
  for (int k = 0; k < 2; ++k)
    EXPECT_NEAR(std::hypot(markers[k][0] - middles[k][0], markers[k][1] - middles[k][1]), 0.5 * 0.13 * 3, 1e-9);
  const auto labels = LabelsOf(view);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].text, "7.071");
  EXPECT_EQ(labels[1].text, "7.071");
}

// While bar lines are selected only the selected ones carry outlines, markers and labels; the
// others' flags are ignored without a selection.
TEST(GraphFemDiagrams, ASelectionOfBarLinesKeepsOnlyItsLines) {
  DiagramView model(PinJointedPairText);
  RecordingGraph& view = model.view;
  view.Flags = GraphFlags::Axil;
  view.NumberingSelector = 0x20;
  model.fem.Lines[0]->Selected = 1;  // no selection yet: both lines draw
  view.DrawDiagrams();
  EXPECT_EQ(MarkerCentres(view, Magenta).size(), 2u);
  EXPECT_EQ(LabelsOf(view).size(), 2u);
  view.Clear();
  model.fem.LinesSelected = 1;
  model.fem.Lines[0]->Selected = 0;
  model.fem.Lines[1]->Selected = 1;
  view.DrawDiagrams();
  std::vector<int> strips;
  for (const auto& [mode, count] : view.Blocks())
    if (mode == GL_LINE_STRIP) strips.push_back(count);
  EXPECT_EQ(strips, std::vector<int>{4});
  const auto markers = MarkerCentres(view, Magenta);
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_NEAR(std::hypot(markers[0][0] - 3, markers[0][1] - 1), 0.5 * 0.13 * 3, 1e-9);  // line 2's middle
  const auto labels = LabelsOf(view);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "7.071");
  EXPECT_GT(labels[0].x, 2);
  // The search for the most stressed section over every line keeps to the selection too.
  for (const std::size_t chosen : {0u, 1u}) {
    model.fem.Lines[chosen]->Selected = 1;
    model.fem.Lines[1 - chosen]->Selected = 0;
    int found = -1;
    EXPECT_GT(FindSectionMostStressed(model.fem, 1, found).Stress, 0);
    EXPECT_EQ(found, static_cast<int>(chosen));
  }
}

TEST(GraphFemDiagrams, PlacesDoNotDependOnTheSideOfTheLinesNormal) {
  DiagramView model(SimplySupportedText(4));
  RecordingGraph& view = model.view;
  view.Flags = GraphFlags::Bend | GraphFlags::Shear | GraphFlags::VonMises;
  view.NumberingSelector = 0x20;
  view.DrawDiagrams();
  const auto outlines = std::make_tuple(StripsIn(view, Green), StripsIn(view, Blue), StripsIn(view, Orange));
  const auto markers = std::make_tuple(MarkerCentres(view, Green), MarkerCentres(view, Blue), MarkerCentres(view, Orange));
  const auto labels = LabelsOf(view);
  ASSERT_FALSE(std::get<2>(markers).empty());
  view.Clear();
  model.fem.Lines.front()->NormalLeft = !model.fem.Lines.front()->NormalLeft;
  view.DrawDiagrams();
  EXPECT_EQ(std::make_tuple(StripsIn(view, Green), StripsIn(view, Blue), StripsIn(view, Orange)), outlines);
  const auto turned = std::make_tuple(MarkerCentres(view, Green), MarkerCentres(view, Blue), MarkerCentres(view, Orange));
  const auto near = [](const auto& a, const auto& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_NEAR(a[i][0], b[i][0], 1e-9);
      EXPECT_NEAR(a[i][1], b[i][1], 1e-9);
    }
  };
  near(std::get<0>(turned), std::get<0>(markers));
  near(std::get<1>(turned), std::get<1>(markers));
  near(std::get<2>(turned), std::get<2>(markers));
  const auto turnedLabels = LabelsOf(view);
  ASSERT_EQ(turnedLabels.size(), labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_EQ(turnedLabels[i].text, labels[i].text);
    EXPECT_NEAR(turnedLabels[i].x, labels[i].x, 1e-9);
    EXPECT_NEAR(turnedLabels[i].y, labels[i].y, 1e-9);
  }
}

// The view fitted to a frame makes room for its diagrams where they would reach into the title
// lines or past the panel: the rigid sample's beam starts with a moment of 4.965 that stands above
// the model's box by more than the panel keeps free under its two title lines. A diagram that fits
// leaves the view as the model's box alone gives it.
TEST(GraphFemDiagrams, TheViewMakesRoomForTheDiagramsAndTheirLabels) {
  BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  std::string text;
  for (const TemplateLine& line : SampleProblemRigid()) text += TemplateLineText(line) + "\r\n";
  Fem<double> fem(0);
  ASSERT_EQ(ReadModel(fem, text, true), "");
  fem.StateShown = 1;
  RecordingGraph view(&fem);
  view.Flags = 0x11B | GraphFlags::Bend;
  view.NumberingSelector = 0x40;
  view.SetProjection(740, 408);
  view.ComputeDeformationScale();
  view.Render(false, false);
  const double pixels = view.PanelWidth / view.ViewWidth, bottom = view.GetViewBox().Bottom;
  const double band = view.PanelHeight - 0.04 * 2 * view.ViewSize() * pixels;
  double top = -1e300;
  for (const RecordedCall* vertex : view.Find("Vertex"))
    if (vertex->Colour == Blue) top = std::max(top, vertex->Values.at(1));
  EXPECT_LT((top - bottom) * pixels, band);
  const auto labels = LabelsOf(view);
  const auto start = std::find_if(labels.begin(), labels.end(), [](const Label& l) { return l.text == "4.965"; });
  ASSERT_NE(start, labels.end());
  EXPECT_LT((start->y - bottom) * pixels, band);

  DiagramView beam(SimplySupportedText(4));
  beam.view.NumberingSelector = 0x40;
  beam.view.SetProjection(740, 408);
  beam.view.Render(false, false);
  const double width = beam.view.ViewWidth;
  beam.view.Flags = GraphFlags::Bend | GraphFlags::Shear;
  beam.view.Render(false, false);
  EXPECT_EQ(beam.view.ViewWidth, width);
}

}  // namespace
}  // namespace talu
