// The marks of the deformed frame bars on a fixed-ended beam under uniform load against beam
// theory: dots at the moment's zeros, the dash and value at mid-span, the values at inner points.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "../model/DataTextRoad.h"
#include "RecordingGraph.h"
#include "geometry/Line.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing_support::Analyse;
using talu::testing_support::ReadAndMesh;
using talu::testing_support::RecordedCall;
using talu::testing_support::RecordingGraph;

namespace {

constexpr double Span = 4, Load = 10, EI = 2e4;  // E 2e8, I 1e-4

// Deflection of the fixed-ended beam under uniform load q: q x² (L - x)² / 24 EI, downwards.
double Deflection(double x) { return Load * x * x * (Span - x) * (Span - x) / (24 * EI); }

// Point 3 lies on the beam at x = 0.5, loose.
std::string BeamText() {
  return "PUNTOS\r\n"
         "  1   0.0  0.0\r\n"
         "  2   4.0  0.0\r\n"
         "  3   0.5  0.0\r\n"
         "LÍNEAS\r\n"
         "  1   POLINOMIAL  1 2\r\n"
         "MALLADO_LÍNEAS\r\n"
         "  1   8\r\n"
         "MATERIALES\r\n"
         "  1   YOUNG 2e8\r\n"
         "PROPIEDADES\r\n"
         "  1   0.01  1e-4\r\n"
         "ELEMENTOS_LÍNEAS\r\n"
         "  1   RÍGIDO  1   1\r\n"
         "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n"
         "  1   0   0.0  0.0  0.0\r\n"
         "  2   0   0.0  0.0  0.0\r\n"
         "CARGAS_GLOBALES_LÍNEAS\r\n"
         "  1   1   UNIFORME  0  -10\r\n";
}

struct Beam {
  Fem<double> fem{0};
  RecordingGraph view{&fem};
  Beam() {
    EXPECT_EQ(ReadAndMesh(fem, BeamText()), "");
    EXPECT_FALSE(Analyse(fem, false));
    fem.StateShown = 1;
    fem.DeformScale = 1000;
    view.ViewWidth = 10;
    view.ViewHeight = 10;  // S = 10
    view.Flags = GraphFlags::Deform;
  }
  // The text of each label drawn, with the raster position it was drawn at.
  std::vector<std::pair<std::string, std::vector<double>>> Labels() const {
    std::vector<std::pair<std::string, std::vector<double>>> labels;
    std::vector<double> at;
    for (const RecordedCall& call : view.Calls) {
      if (call.Name == "RasterPos") at = call.Values;
      if (call.Name != "CallLists") continue;
      std::string text;
      for (std::size_t k = 2; k < call.Values.size(); ++k) text += static_cast<char>(call.Values[k]);
      labels.emplace_back(text, at);
    }
    return labels;
  }
};

}  // namespace

TEST(GraphBarMarkers, DotsWhereTheMomentOfAFixedBeamChangesSign) {
  Beam beam;
  beam.view.DrawDeformedBarMarkers();
  std::vector<const RecordedCall*> centres;
  bool fan = false;
  for (const RecordedCall& call : beam.view.Calls) {
    if (call.Name == "Begin") fan = call.Values.at(0) == GL_TRIANGLE_FAN;
    if (fan && call.Name == "Vertex") {
      centres.push_back(&call);
      fan = false;
    }
  }
  // Zeros of q (L² - 6 L x + 6 x²) / 12: L (1 -+ 1/sqrt 3) / 2.
  ASSERT_EQ(centres.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    const double x = Span * (1 + (k == 0 ? -1 : 1) / std::sqrt(3.0)) / 2;
    EXPECT_NEAR(centres[k]->Values[0], x, 1e-6);
    EXPECT_NEAR(centres[k]->Values[1], -1000 * Deflection(x), 1e-6);
    EXPECT_EQ(centres[k]->Values[2], 0);
    EXPECT_EQ(centres[k]->Colour, (std::array<double, 3>{0.5, 0, 0}));
  }
  // Filled discs of radius 0.005 S in 25 segments: centre and 26 rim vertices.
  int discs = 0;
  for (const auto& block : beam.view.Blocks())
    if (block.first == GL_TRIANGLE_FAN) {
      EXPECT_EQ(block.second, 27);
      ++discs;
    }
  EXPECT_EQ(discs, 2);
  const auto vertices = beam.view.Find("Vertex");
  EXPECT_NEAR(std::hypot(vertices[1]->Values[0] - vertices[0]->Values[0], vertices[1]->Values[1] - vertices[0]->Values[1]),
              0.05, 1e-12);
  // Without value labels no font is made.
  EXPECT_EQ(beam.view.Count("SelectFont"), 0);
  EXPECT_TRUE(beam.Labels().empty());
}

TEST(GraphBarMarkers, DashAndValueOfTheLargestDeflectionAtMidSpan) {
  Beam beam;
  beam.view.NumberingSelector = 0x20;
  beam.view.DrawDeformedBarMarkers();
  const auto blocks = beam.view.Blocks();
  std::vector<const RecordedCall*> dash;
  bool lines = false;
  for (const RecordedCall& call : beam.view.Calls) {
    if (call.Name == "Begin") lines = call.Values.at(0) == GL_LINES;
    if (lines && call.Name == "Vertex") dash.push_back(&call);
  }
  const double sag = 1000 * Deflection(Span / 2);  // q L^4 / 384 EI, scaled
  ASSERT_EQ(dash.size(), 2u);
  // Across the horizontal bar, 0.006 S either side of the deflected mid-span.
  EXPECT_NEAR(dash[0]->Values[0], 2, 1e-9);
  EXPECT_NEAR(dash[1]->Values[0], 2, 1e-9);
  EXPECT_NEAR((dash[0]->Values[1] + dash[1]->Values[1]) / 2, -sag, 1e-6);
  EXPECT_NEAR(std::fabs(dash[1]->Values[1] - dash[0]->Values[1]), 0.12, 1e-12);

  // The value, then the value at point 3 (x = 0.5, its exponent shortened), both below the bar.
  const auto labels = beam.Labels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].first, "0.0003333");
  EXPECT_NEAR(labels[0].second[0], 2 + 9 * -0.5 * 0.1, 1e-9);
  EXPECT_NEAR(labels[0].second[1], -sag - 1.4 * 0.16, 1e-6);
  EXPECT_NEAR(labels[0].second[2], 0.2, 1e-12);
  EXPECT_EQ(labels[1].first, "6.38e-5");
  EXPECT_NEAR(labels[1].second[0], 0.5 + 7 * -0.5 * 0.1, 1e-9);
  EXPECT_NEAR(labels[1].second[1], -1000 * Deflection(0.5) - 1.4 * 0.16, 1e-6);
  // One font for the pass's labels, released once at its end.
  EXPECT_EQ(beam.view.Count("SelectFont"), 1);
  EXPECT_EQ(beam.view.Count("DeleteLists"), 1);

  beam.view.Clear();
  beam.fem.LongFormat = 1;
  beam.view.DrawDeformedBarMarkers();
  EXPECT_EQ(beam.Labels().at(0).first, "0.000333333");
}

TEST(GraphBarMarkers, NothingForTrussBarsOrAStateWithoutResults) {
  Beam truss;
  truss.fem.Lines.at(0)->ElementKind = 2;  // pin-jointed
  truss.view.NumberingSelector = 0x40;
  truss.view.DrawDeformedBarMarkers();
  EXPECT_EQ(truss.view.Count("Vertex"), 0);
  EXPECT_EQ(truss.view.Count("CallLists"), 0);

  // A state the nodes hold no displacements of reads none.
  Beam beam;
  beam.fem.StateShown = 7;
  beam.view.NumberingSelector = 0x40;
  beam.view.DrawDeformedBarMarkers();
  EXPECT_EQ(beam.view.Count("Vertex"), 0);
}
