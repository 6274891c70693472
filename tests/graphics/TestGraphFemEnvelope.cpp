// Envelope diagrams through the recording view: the curves bound the member states' own
// diagrams, markers stand in every stretch of each envelope, labels at the ends and at the
// interior extremes, and envelopes the model cannot evaluate draw nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RecordingGraph.h"
#include "ViewModels.h"
#include "elements/ElementMatrixBar.h"
#include "geometry/Line.h"

namespace talu {
namespace {

using testing_support::MarkerCentres;
using testing_support::ReadModel;
using testing_support::RecordedCall;
using testing_support::RecordingGraph;

// A beam 4 m long on a pin at x = 0 and a roller at x = 4 in four frame bars. State 1: 10 per
// metre down, M1 = 5x(4 - x), V1 = 20 - 10x, no axial force. State 2: 5 per metre up and a pull of
// 5 at the roller, M2 = -2.5x(4 - x), V2 = -10 + 5x, N2 = 5. Envelope 3 of both.
const char* const BeamText =
    "PUNTOS\r\n  1  0.0 0.0\r\n  2  4.0 0.0\r\n"
    "LÍNEAS\r\n  1  POLINOMIAL 1 2\r\n"
    "MALLADO_LÍNEAS\r\n  1  4\r\n"
    "MATERIALES\r\n  1  YOUNG 2e8\r\n"
    "PROPIEDADES\r\n  1  0.01 1e-4\r\n"
    "ELEMENTOS_LÍNEAS\r\n  1  RÍGIDO 1 1\r\n"
    "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n  1  0  0.0 0.0 LIBRE\r\n  2  0  LIBRE 0.0 LIBRE\r\n"
    "CARGAS_GLOBALES_PUNTOS\r\n  2  2  5.0 0.0 0.0\r\n"
    "CARGAS_GLOBALES_LÍNEAS\r\n  1  1  UNIFORME 0.0 -10.0\r\n  1  2  UNIFORME 0.0 5.0\r\n"
    "ENVOLVENTES_ESTADOS_CARGAS\r\n  3  1 2\r\n";

// Two pin-jointed bars at 45 degrees from pins at (0, 0) and (4, 0) to (2, 2): state 1 pushes the
// apex down by 10 (N = -7.0711 in both), state 2 pulls it up by 5 (N = 3.5355).
const char* const TrussText =
    "PUNTOS\r\n  1  0.0 0.0\r\n  2  4.0 0.0\r\n  3  2.0 2.0\r\n"
    "LÍNEAS\r\n  1  POLINOMIAL 1 3\r\n  2  POLINOMIAL 3 2\r\n"
    "MATERIALES\r\n  1  YOUNG 2e8\r\n"
    "PROPIEDADES\r\n  1  0.01\r\n"
    "ELEMENTOS_LÍNEAS\r\n  1  ARTICULADO 1 1\r\n  2  ARTICULADO 1 1\r\n"
    "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n  1  0  0.0 0.0\r\n  2  0  0.0 0.0\r\n"
    "CARGAS_GLOBALES_PUNTOS\r\n  3  1  0.0 -10.0\r\n  3  2  0.0 5.0\r\n"
    "ENVOLVENTES_ESTADOS_CARGAS\r\n  3  1 2\r\n";

// A view of the analysed model showing envelope state 3, R = max(3, 0.75 × 4) = 3.
struct EnvelopeView {
  Fem<double> fem{0};
  RecordingGraph view{&fem};
  explicit EnvelopeView(const std::string& text) {
    EXPECT_EQ(ReadModel(fem, text, true), "");
    EXPECT_EQ(fem.LoadStateCount, 3);
    fem.StateShown = 3;
    view.ViewWidth = 4;
    view.ViewHeight = 3;
    view.SymbolScale = 1;
  }
};

using Strip = std::vector<std::array<double, 2>>;

// The outlines drawn in a colour: line strips in the diagrams' frame, outside the markers' own.
std::vector<Strip> OutlinesIn(const RecordingGraph& view, std::array<double, 3> colour) {
  std::vector<Strip> strips;
  int depth = 0;
  bool inside = false;
  for (const RecordedCall& call : view.Calls) {
    if (call.Name == "PushMatrix") ++depth;
    if (call.Name == "PopMatrix") --depth;
    if (call.Name == "Begin") {
      inside = call.Values.at(0) == GL_LINE_STRIP && call.Colour == colour && depth == 1;
      if (inside) strips.emplace_back();
    } else if (call.Name == "End") {
      inside = false;
    } else if (call.Name == "Vertex" && inside) {
      strips.back().push_back({call.Values.at(0), call.Values.at(1)});
    }
  }
  return strips;
}

struct Label {
  std::string text;
  double x, y;
};
std::vector<Label> LabelsOf(const RecordingGraph& view) {
  std::vector<Label> labels;
  const RecordedCall* raster = nullptr;
  for (const RecordedCall& call : view.Calls) {
    if (call.Name == "RasterPos") raster = &call;
    if (call.Name == "CallLists" && raster != nullptr) {
      std::string text;
      for (std::size_t k = 2; k < call.Values.size(); ++k) text += static_cast<char>(call.Values[k]);
      labels.push_back({text, raster->Values.at(0), raster->Values.at(1)});
    }
  }
  return labels;
}

std::vector<std::string> TextsOf(const std::vector<Label>& labels) {
  std::vector<std::string> texts;
  for (const Label& label : labels) texts.push_back(label.text);
  return texts;
}

constexpr std::array<double, 3> Magenta{1, 0, 1}, Green{0, 0.5, 0}, Blue{0, 0, 1}, Orange{1, 0.5, 0};

std::vector<std::array<double, 2>> Sampled(RecordingGraph& view, auto&& sample) {
  view.Clear();
  sample();
  std::vector<std::array<double, 2>> vertices;
  for (const RecordedCall* call : view.Find("Vertex")) vertices.push_back({call->Values.at(0), call->Values.at(1)});
  return vertices;
}

TEST(GraphFemEnvelope, CurvesAreTheUpperAndLowerBoundsOfTheMemberStatesDiagrams) {
  EnvelopeView model(BeamText);
  RecordingGraph& view = model.view;
  view.DiagramScales = {0.1, 0.1, 0.01, 0};
  for (int component = 0; component < 3; ++component)
    for (int element = 0; element < 4; ++element) {
      model.fem.StateShown = 1;
      const auto one = Sampled(view, [&] { view.SampleDiagramElement(0, element, component); });
      model.fem.StateShown = 2;
      const auto two = Sampled(view, [&] { view.SampleDiagramElement(0, element, component); });
      model.fem.StateShown = 3;
      const auto high = Sampled(view, [&] { view.SampleEnvelopeElement(0, element, component, true, 0); });
      const auto low = Sampled(view, [&] { view.SampleEnvelopeElement(0, element, component, false, 0); });
      ASSERT_EQ(high.size(), one.size());
      ASSERT_EQ(low.size(), one.size());
      ASSERT_EQ(two.size(), one.size());
      // Ordinates of the kind's values: moments are laid off on the other side.
      const double sign = component == 2 ? -1 : 1;
      for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(high[i][0], one[i][0]);
        const double a = sign * one[i][1], b = sign * two[i][1];
        EXPECT_NEAR(sign * high[i][1], std::max({0.0, a, b}), 1e-12) << component << " " << element << " " << i;
        EXPECT_NEAR(sign * low[i][1], std::min({0.0, a, b}), 1e-12) << component << " " << element << " " << i;
      }
    }
  // The moment's bounds in closed form at mid-span (the end of element 1): 20 and -10.
  const auto high = Sampled(view, [&] { view.SampleEnvelopeElement(0, 3, 2, true, 0); });
  const auto low = Sampled(view, [&] { view.SampleEnvelopeElement(0, 3, 2, false, 0); });
  EXPECT_NEAR(high.front()[1], -0.01 * 5 * 3 * 1, 1e-9);
  EXPECT_NEAR(low.front()[1], 0.01 * 2.5 * 3 * 1, 1e-9);

  // The samples of each range: every one, the first only, the last only (not emitted by an inner
  // element whose next element continues the outline); a view of no size still gives one step.
  struct Case {
    int element, range;
    double width, height;
    std::size_t vertices;
  };
  const Case cases[] = {{0, 0, 4, 3, 66}, {3, 0, 4, 3, 67}, {3, -1, 4, 3, 1}, {3, 1, 4, 3, 1},
                        {0, 1, 4, 3, 0},  {3, 0, 0, 0, 201}, {3, 0, 400, 300, 2}};
  for (const Case& c : cases) {
    view.ViewWidth = c.width;
    view.ViewHeight = c.height;
    EXPECT_EQ(Sampled(view, [&] { view.SampleEnvelopeElement(0, c.element, 1, true, c.range); }).size(), c.vertices)
        << c.element << " " << c.range << " " << c.width;
  }
}

TEST(GraphFemEnvelope, BeamBentBothWaysDrawsBothCurvesWithMarkersAndLabels) {
  EnvelopeView model(BeamText);
  RecordingGraph& view = model.view;
  view.Flags = GraphFlags::Axil | GraphFlags::Shear | GraphFlags::Bend;
  view.NumberingSelector = 0x20;
  view.DrawDiagrams();
  // Scales from both members: forces up to 20 (shear), moments up to 20.
  const double s1 = 0.13 * 3 / 20, s2 = 0.15 * 3 / 20;
  EXPECT_NEAR(view.DiagramScales[1], s1, 1e-9);
  EXPECT_NEAR(view.DiagramScales[2], s2, 1e-9);

  // Two strips per kind: the maximum from the minimum's start, the minimum to the maximum's end.
  const auto moment = OutlinesIn(view, Blue);
  ASSERT_EQ(moment.size(), 2u);
  ASSERT_EQ(moment[0].size(), 1u + 4 * 66 + 1);
  ASSERT_EQ(moment[1].size(), 4u * 66 + 1 + 1);
  const auto lowest = [](const Strip& strip) {
    return std::min_element(strip.begin(), strip.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
  };
  const auto highest = [](const Strip& strip) {
    return std::max_element(strip.begin(), strip.end(), [](const auto& a, const auto& b) { return a[1] < b[1]; });
  };
  EXPECT_NEAR((*lowest(moment[0]))[0], 2, 1e-9);
  EXPECT_NEAR(-(*lowest(moment[0]))[1] / s2, 20, 1e-6);  // qL²/8 of the downward load
  EXPECT_NEAR((*highest(moment[1]))[1] / s2, 10, 1e-6);   // of the upward one
  // The shear's strips join the two envelopes at each end: -10 to 20 at the start, -20 to 10 at the end.
  const auto shear = OutlinesIn(view, Green);
  ASSERT_EQ(shear.size(), 2u);
  EXPECT_NEAR(shear[0][0][1] / s1, -10, 1e-6);
  EXPECT_NEAR(shear[0][1][1] / s1, 20, 1e-6);
  EXPECT_NEAR(shear[1][shear[1].size() - 2][1] / s1, -20, 1e-6);
  EXPECT_NEAR(shear[1].back()[1] / s1, 10, 1e-6);
  // Every member pulls or does nothing: the axial minimum runs along the bar.
  const auto axial = OutlinesIn(view, Magenta);
  ASSERT_EQ(axial.size(), 2u);
  for (std::size_t i = 0; i + 1 < axial[1].size(); ++i) EXPECT_EQ(axial[1][i][1], 0);
  EXPECT_NEAR(axial[1].back()[1] / s1, 5, 1e-6);

  // Markers. Moment: one per envelope at mid-span, halfway out to its curve, on opposite sides.
  const auto momentMarkers = MarkerCentres(view, Blue);
  ASSERT_EQ(momentMarkers.size(), 2u);
  EXPECT_NEAR(momentMarkers[0][0], 2, 1e-9);
  EXPECT_NEAR(momentMarkers[0][1], -0.5 * s2 * 20, 1e-6);
  EXPECT_NEAR(momentMarkers[1][0], 2, 1e-9);
  EXPECT_NEAR(momentMarkers[1][1], 0.5 * s2 * 10, 1e-6);
  // Shear: each envelope reaches zero at mid-span, non-zero at both ends, so its markers stand a
  // third of the way from each end of its two stretches: at 2/3 and 10/3.
  const auto shearMarkers = MarkerCentres(view, Green);
  ASSERT_EQ(shearMarkers.size(), 4u);
  const double expected[4][2] = {{2.0 / 3, 20 - 20.0 / 3}, {10.0 / 3, -10 + 50.0 / 3},
                                 {2.0 / 3, -10 + 10.0 / 3}, {10.0 / 3, 20 - 100.0 / 3}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(shearMarkers[i][0], expected[i][0], 1e-9) << i;
    EXPECT_NEAR(shearMarkers[i][1], 0.5 * s1 * expected[i][1], 1e-6) << i;
  }
  // Axial: the maximum's single marker at mid-length; the minimum's place is zero and draws none.
  const auto axialMarkers = MarkerCentres(view, Magenta);
  ASSERT_EQ(axialMarkers.size(), 1u);
  EXPECT_NEAR(axialMarkers[0][0], 2, 1e-9);
  EXPECT_NEAR(axialMarkers[0][1], 0.5 * s1 * 5, 1e-6);

  // Labels by group: axial at both ends and inside (the maximum's stretch reaching the end keeps
  // the sample there); shear at both ends of both envelopes and the extremes, which lie at the
  // ends; the moment's largest maximum and smallest minimum inside.
  const auto labels = LabelsOf(view);
  EXPECT_EQ(TextsOf(labels), (std::vector<std::string>{"5", "5", "5", "20", "10", "10", "20", "20", "20", "20", "10"}));
  EXPECT_NEAR(labels[2].x, 4 - 0.5 * 0.03, 1e-9);
  // The moment's maximum: below its tip at (2, -S·20), centred; the minimum above its tip.
  EXPECT_NEAR(labels[9].x, 2 - 0.5 * 2 * 0.03, 1e-9);
  EXPECT_NEAR(labels[9].y, -s2 * 20 - 1.4 * 0.048, 1e-6);
  EXPECT_NEAR(labels[10].x, 2 - 0.5 * 2 * 0.03, 1e-9);
  EXPECT_NEAR(labels[10].y, s2 * 10 + 0.6 * 0.048, 1e-6);
  EXPECT_EQ(view.Count("SelectFont"), 3);
  EXPECT_EQ(view.Count("DeleteLists"), 3);

  // Without the numbering bits no labels; with only the torsion bit nothing at all.
  view.Clear();
  view.NumberingSelector = 1;
  view.DrawDiagrams();
  EXPECT_TRUE(LabelsOf(view).empty());
  EXPECT_EQ(view.Count("SelectFont"), 0);
  view.Clear();
  view.Flags = GraphFlags::Torsor;
  view.DrawDiagrams();
  EXPECT_EQ(view.Count("Vertex"), 0);
}

TEST(GraphFemEnvelope, VonMisesMarkersOfBothEnvelopesShareTheirKindOnOppositeSides) {
  EnvelopeView model(BeamText);
  RecordingGraph& view = model.view;
  view.Flags = GraphFlags::VonMises;
  view.DrawDiagrams();
  // At mid-span the moment's extremes pick state 1 (M = 20) and state 2 (M = -10, N = 5): the
  // fibre stresses of the rectangle of A = 0.01, I = 1e-4 are M (h/2) / I (+ N / A).
  const double c = std::sqrt(0.12) / 2 / 1e-4;
  const double s3 = view.DiagramScales[3];
  EXPECT_NEAR(s3, 0.17 * 3 / (20 * c), 1e-12);
  const auto markers = MarkerCentres(view, Orange);
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_NEAR(markers[0][0], 2, 1e-9);
  EXPECT_NEAR(markers[0][1], 0.5 * s3 * 20 * c, 1e-6);
  EXPECT_NEAR(markers[1][0], 2, 1e-9);
  EXPECT_NEAR(markers[1][1], -0.5 * s3 * (10 * c + 5 / 0.01), 1e-6);
  // The minimum's stress curve lies on the other side of the bar.
  const auto outlines = OutlinesIn(view, Orange);
  ASSERT_EQ(outlines.size(), 2u);
  for (std::size_t i = 1; i < outlines[0].size(); ++i) EXPECT_GE(outlines[0][i][1], 0);
  for (std::size_t i = 0; i + 1 < outlines[1].size(); ++i) EXPECT_LE(outlines[1][i][1], 0);
  // Turning the line's normal keeps the places: the glyph turns with it.
  model.fem.Lines.front()->NormalLeft = !model.fem.Lines.front()->NormalLeft;
  view.Clear();
  view.DrawDiagrams();
  const auto turned = MarkerCentres(view, Orange);
  ASSERT_EQ(turned.size(), 2u);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(turned[i][1], markers[i][1], 1e-9);
}

TEST(GraphFemEnvelope, PinJointedBarsInTensionAndCompressionLabelBothAtTheirMiddles) {
  EnvelopeView model(TrussText);
  RecordingGraph& view = model.view;
  view.Flags = GraphFlags::Axil;
  view.NumberingSelector = 0x40;
  view.DrawDiagrams();
  const double n = 10 / std::sqrt(2.0), s = 0.13 * 3 / n;
  EXPECT_NEAR(view.DiagramScales[0], s, 1e-9);
  // Per line one marker of each envelope at mid-length, on opposite sides, halfway out.
  const auto markers = MarkerCentres(view, Magenta);
  ASSERT_EQ(markers.size(), 4u);
  const std::array<double, 2> middles[] = {{1, 1}, {1, 1}, {3, 1}, {3, 1}};
  const double reaches[] = {0.5 * s * n / 2, 0.5 * s * n};
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(std::hypot(markers[i][0] - middles[i][0], markers[i][1] - middles[i][1]), reaches[i % 2], 1e-9) << i;
  // Each line's tension and compression labels.
  EXPECT_EQ(TextsOf(LabelsOf(view)), (std::vector<std::string>{"3.536", "7.071", "3.536", "7.071"}));
  // Straight strips: one step per bar, the minimum's start, two samples; two samples, the maximum's end.
  const auto strips = OutlinesIn(view, Magenta);
  ASSERT_EQ(strips.size(), 4u);
  for (const Strip& strip : strips) EXPECT_EQ(strip.size(), 3u);
}

// With bar lines selected, only they take part: the truss's second line alone draws its envelope.
TEST(GraphFemEnvelope, ASelectionOfBarLinesDrawsOnlyTheSelectedLines) {
  EnvelopeView model(TrussText);
  RecordingGraph& view = model.view;
  view.Flags = GraphFlags::Axil;
  model.fem.LinesSelected = 1;
  model.fem.Lines.at(1)->Selected = 1;
  view.DrawDiagrams();
  const auto markers = MarkerCentres(view, Magenta);
  ASSERT_EQ(markers.size(), 2u);
  for (const auto& centre : markers) EXPECT_GT(centre[0], 2);
  EXPECT_EQ(OutlinesIn(view, Magenta).size(), 2u);
}

TEST(GraphFemEnvelope, EnvelopesTheModelCannotEvaluateDrawNothing) {
  EnvelopeView model(BeamText);
  RecordingGraph& view = model.view;
  view.Flags = GraphFlags::Axil | GraphFlags::Shear | GraphFlags::Bend | GraphFlags::VonMises;
  view.NumberingSelector = 0x20;
  view.DrawDiagrams();
  ASSERT_GT(view.Count("Vertex"), 0);
  // An envelope state beyond the model's envelopes.
  model.fem.StateShown = 4;
  view.Clear();
  view.DrawDiagrams();
  EXPECT_EQ(view.Count("Vertex"), 0);
  EXPECT_EQ(view.Count("CallLists"), 0);
  // A member state beyond the states solved (a definition edited past the results), or a
  // member state below 0: nothing read past the results, nothing sampled.
  model.fem.StateShown = 3;
  for (const std::vector<int>& members : {std::vector<int>{3, 1, 7}, std::vector<int>{3, -1, 2}}) {
    model.fem.EnvelopeStates = {members};
    view.Clear();
    for (int component = 0; component < 4; ++component) view.SampleEnvelopeElement(0, 0, component, true, 0);
    EXPECT_EQ(view.Count("Vertex"), 0);
  }
  // A view of no size: scales of 0, nothing drawn and no division.
  model.fem.EnvelopeStates = {{3, 1, 2}};
  view.ViewWidth = view.ViewHeight = 0;
  view.Clear();
  view.DrawDiagrams();
  EXPECT_EQ(view.Count("Vertex"), 0);
}

}  // namespace
}  // namespace talu
