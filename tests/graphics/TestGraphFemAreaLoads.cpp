// The loads of areas and volumes through the recording view: the arrows of every surface load
// kind on the faces of a meshed block against the loads the analysis applies, body forces at the
// cells, the thermal mark, the spin of a ring, the factor of a combination member, and nothing
// drawn from a scale of 0.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../model/DataTextRoad.h"
#include "RecordingGraph.h"
#include "SymbolTransforms.h"
#include "geometry/Area.h"
#include "geometry/Node.h"
#include "geometry/Volume.h"

namespace talu {
namespace {

using testing_support::MatrixReplay;
using testing_support::PlacedArrow;
using testing_support::RecordingGraph;
using testing_support::ReadAndMesh;
using testing_support::Vector3;

// A block 2 x 1 x 1, meshed 3 x 2 x 2 when asked. Areas: 1 is z = 0, 3 is x = 2 (its local axes y, z and the
// normal x), 4 is y = 1, 5 is x = 0 and 6 is z = 1.
// With `fine`, 4 x 4 x 4. Linear hexahedra unless another solid shape is given.
std::string Block(bool meshed, bool fine = false, const std::string& shape = "HEXAEDRO_LINEAL") {
  return std::string("VOLÚMENES\r\n"
                     "  1   BLOQUE  0 0 0 2 1 1\r\n") +
         (!meshed ? ""
          : fine  ? "MALLADO_LÍNEAS\r\n"
                    "  1 4\r\n  3 4\r\n  9 4\r\n  11 4\r\n"
                    "  2 4\r\n  4 4\r\n  5 4\r\n  6 4\r\n  7 4\r\n  8 4\r\n  10 4\r\n  12 4\r\n"
                  : "MALLADO_LÍNEAS\r\n"
                    "  1 3\r\n  3 3\r\n  9 3\r\n  11 3\r\n"
                    "  2 2\r\n  4 2\r\n  5 2\r\n  6 2\r\n  7 2\r\n  8 2\r\n  10 2\r\n  12 2\r\n") +
         "MATERIALES\r\n"
         "  1   YOUNG 2e8  POISSON 0.3  DILATACIÓN 1e-5\r\n"
         "ELEMENTOS_VOLÚMENES\r\n"
         "  1   SÓLIDO  " +
         shape + "  1\r\n";
}

// A rectangle 4 x 2 in 2 x 1 linear quadrangles of the given element kind.
std::string Rectangle(const std::string& kind) {
  return "ÁREAS\r\n"
         "  1   RECTÁNGULO  0 0 4 2\r\n"
         "MALLADO_LÍNEAS\r\n"
         "  1 2\r\n  2 1\r\n  3 2\r\n  4 1\r\n"
         "MATERIALES\r\n"
         "  1   YOUNG 2e8  POISSON 0.3  DENSIDAD 7.8  DILATACIÓN 1.2e-5\r\n"
         "ELEMENTOS_ÁREAS\r\n"
         "  1   " + kind + "  CUADRÁNGULO_LINEAL  1\r\n";
}

Vector3 Difference(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

bool Near(const Vector3& a, const Vector3& b, double tolerance = 1e-9) {
  return testing_support::Distance(a, b) < tolerance;
}

std::vector<std::string> Labels(const RecordingGraph& view) {
  std::vector<std::string> texts;
  for (const auto* call : view.Find("CallLists")) {
    std::string text;
    for (std::size_t k = 2; k < call->Values.size(); ++k) text += static_cast<char>(call->Values[k]);
    texts.push_back(text);
  }
  return texts;
}

// One model read from a text (meshed when asked) and its recording view, showing state 1 with
// the scales measured as a redraw does.
struct Scene {
  Fem<double> fem{0};
  RecordingGraph view{&fem};

  explicit Scene(const std::string& text, bool mesh) {
    Read = ReadAndMesh(fem, text, mesh);
    fem.StateShown = 1;
    view.ViewWidth = view.ViewHeight = 10;
    view.Flags = GraphFlags::Loads;
    view.NumberingSelector = 0x10;
    Measure(1);
  }
  void Measure(int state) {
    fem.StateShown = state;
    view.ComputeExtents();
    view.Clear();
  }
  double Unit() const { return 0.04 * view.ViewSize(); }
  std::vector<PlacedArrow> Drawn() const { return testing_support::Arrows(MatrixReplay(view).Blocks); }

  std::string Read;
};

// Each surface load kind on its face: at every face centre the arrows of the traction the
// analysis applies there, one per component along its direction, |value| / largest value of the
// kind distributed units long, the head pointing as the load acts.
TEST(AreaLoadSymbols, SurfaceLoadsPointAsTheAppliedTractionOnEveryFace) {
  static const double far = std::hypot(2, 0.5);
  Scene scene(Block(true) +
                  "CARGAS_GLOBALES_ÁREAS\r\n"
                  "  6   1   UNIFORME  1 2 -3\r\n"
                  "CARGAS_LOCALES_ÁREAS\r\n"
                  "  3   2   UNIFORME  1 2 3\r\n"
                  "CARGAS_HIDROSTÁTICAS_ÁREAS\r\n"
                  "  4   3   4\r\n"
                  "  5   4   4\r\n"
                  "CARGAS_CIRCUNFERENCIALES_ÁREAS\r\n"
                  "  6   5   UNIFORME  2  0 0 3\r\n",
              true);
  ASSERT_EQ(scene.Read, "");
  // The arrows expected at a face centre, in distributed units.
  using Expected = std::function<std::vector<Vector3>(const Vector3&)>;
  struct Case {
    int state, area;
    Expected arrows;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      // Per unit of projection: pX and pY take nothing on a face normal to z.
      {1, 6, [](const Vector3&) { return std::vector<Vector3>{{0, 0, -1}}; }, {"3"}},
      // px along y and py along z (tangential, largest 2), pz along the normal x (largest 3).
      {2, 3, [](const Vector3&) { return std::vector<Vector3>{{0, 0.5, 0}, {0, 0, 1}, {1, 0, 0}}; }, {"1", "2", "3"}},
      // 4 per unit y at y = 1 along the outward normal +y: the largest pressure of the box.
      {3, 4, [](const Vector3&) { return std::vector<Vector3>{{0, 1, 0}}; }, {"4"}},
      // 4 y along the outward normal -x of x = 0, over the largest, 4 at the box's top.
      {4, 5, [](const Vector3& p) { return std::vector<Vector3>{{-p[1], 0, 0}}; }, {}},
      // 2 r along the turn (-y, x) / r about z, over the largest the extents measured: 2 times
      // the farthest start or middle point of the face's contour lines, (2, 0.5).
      {5, 6, [](const Vector3& p) { return std::vector<Vector3>{{-p[1] / far, p[0] / far, 0}}; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("state " + std::to_string(c.state));
    scene.Measure(c.state);
    scene.view.DrawLoadsAreas(c.state, 1);
    std::vector<Vector3> centres;
    for (const auto& face : scene.fem.Areas.at(static_cast<std::size_t>(c.area - 1))->ElementNodes) {
      Vector3 centre{0, 0, 0};
      for (const Node<double>* node : face)
        for (int k = 0; k < 3; ++k) centre[k] += node->Coordinates.at(k) / static_cast<double>(face.size());
      centres.push_back(centre);
    }
    const std::vector<PlacedArrow> arrows = scene.Drawn();
    ASSERT_EQ(arrows.size(), centres.size() * c.arrows({0, 0, 0}).size());
    for (const PlacedArrow& arrow : arrows) {
      // One end is a face centre: the place the arrow leaves or ends on.
      const Vector3* at = nullptr;
      for (const Vector3& centre : centres)
        if (Near(arrow.Tail, centre) || Near(arrow.Tip, centre)) at = &centre;
      ASSERT_NE(at, nullptr) << arrow.Tail[0] << " " << arrow.Tail[1] << " " << arrow.Tail[2];
      const Vector3 drawn = Difference(arrow.Tip, arrow.Tail);
      bool matched = false;
      for (Vector3 expected : c.arrows(*at)) {
        for (double& e : expected) e *= scene.Unit();
        matched = matched || Near(drawn, expected);
      }
      EXPECT_TRUE(matched) << "arrow at " << (*at)[0] << " " << (*at)[1] << " " << (*at)[2] << " along " << drawn[0]
                           << " " << drawn[1] << " " << drawn[2];
      EXPECT_NEAR(arrow.HeadFactor, 1, 1e-9);
    }
    if (!c.labels.empty()) {
      EXPECT_EQ(Labels(scene.view), c.labels);
    }
  }
}

// On a block of tetrahedra the water pressure on x = 0 is drawn once at the centre of every face
// the tetrahedra have there, where the analysis applies it.
TEST(AreaLoadSymbols, WaterPressureOnTetrahedraStandsOnTheirFaces) {
  Scene scene(Block(true, false, "TETRAEDRO_LINEAL") + "CARGAS_HIDROSTÁTICAS_ÁREAS\r\n  5   1   4\r\n", true);
  ASSERT_EQ(scene.Read, "");
  std::vector<Vector3> centres;
  for (const auto& element : scene.fem.Volumes.at(0)->ElementNodes) {
    Vector3 centre{0, 0, 0};
    int onFace = 0;
    for (const Node<double>* node : element)
      if (std::abs(node->Coordinates[0]) < 1e-12) {
        ++onFace;
        for (int k = 0; k < 3; ++k) centre[k] += node->Coordinates[k] / 3;
      }
    if (onFace == 3) centres.push_back(centre);
  }
  ASSERT_EQ(centres.size(), 8u);
  scene.view.DrawLoadsAreas(1, 1);
  const std::vector<PlacedArrow> arrows = scene.Drawn();
  ASSERT_EQ(arrows.size(), centres.size());
  for (const Vector3& centre : centres) {
    int drawn = 0;
    for (const PlacedArrow& arrow : arrows) drawn += Near(arrow.Tail, centre) || Near(arrow.Tip, centre);
    EXPECT_EQ(drawn, 1) << centre[0] << " " << centre[1] << " " << centre[2];
  }
}

// Unmeshed, a block face shows a 4 x 4 grid: a pressure (local -pz) ends on the top face from
// above. A partial load keeps to its window, meshed or not.
TEST(AreaLoadSymbols, UnmeshedFacesShowAGridAndPartialLoadsTheirWindow) {
  Scene pressed(Block(false) + "CARGAS_LOCALES_ÁREAS\r\n  6   1   UNIFORME  0 0 -5\r\n", false);
  ASSERT_EQ(pressed.Read, "");
  pressed.view.DrawLoadsAreas(1, 1);
  const std::vector<PlacedArrow> arrows = pressed.Drawn();
  ASSERT_EQ(arrows.size(), 16u);
  for (const PlacedArrow& arrow : arrows) {
    EXPECT_NEAR(arrow.Tip[2], 1, 1e-9);
    EXPECT_TRUE(Near(Difference(arrow.Tip, arrow.Tail), {0, 0, -pressed.Unit()}));
  }
  EXPECT_EQ(Labels(pressed.view), (std::vector<std::string>{"5"}));

  for (const bool meshed : {false, true}) {
    Scene partial(Block(meshed, true) + "CARGAS_GLOBALES_ÁREAS\r\n  6   1   UNIFORME  0 0 -3  0.5 0.5 0.25 0.25\r\n", meshed);
    ASSERT_EQ(partial.Read, "");
    partial.view.DrawLoadsAreas(1, 1);
    const std::vector<PlacedArrow> inside = partial.Drawn();
    EXPECT_FALSE(inside.empty()) << meshed;
    for (const PlacedArrow& arrow : inside)
      EXPECT_TRUE(arrow.Tip[0] > 0.5 - 1e-9 && arrow.Tip[0] < 1.5 + 1e-9 && arrow.Tip[1] > 0.25 - 1e-9 &&
                  arrow.Tip[1] < 0.75 + 1e-9)
          << meshed << ": " << arrow.Tip[0] << " " << arrow.Tip[1];
  }
}

// A body force: one arrow leaving each cell centre (the area's or volume's centre before the
// mesh), a distributed unit long at the largest.
TEST(AreaLoadSymbols, BodyForcesLeaveTheCellCentres) {
  struct Case {
    std::string text;
    bool mesh;
    std::vector<Vector3> tails;
    Vector3 along;
  };
  const Case cases[] = {
      {Rectangle("DEFORMACIÓN_PLANA") + "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n1 1 0 -9.81\r\n", true, {{1, 1, 0}, {3, 1, 0}}, {0, -1, 0}},
      {Rectangle("DEFORMACIÓN_PLANA") + "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n1 1 3 4\r\n", false, {{2, 1, 0}}, {0.6, 0.8, 0}},
      {Block(false) + "CARGAS_VOLUMÉTRICAS_VOLÚMENES\r\n1 1 0 0 -2\r\n", false, {{1, 0.5, 0.5}}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Scene scene(c.text, c.mesh);
    ASSERT_EQ(scene.Read, "");
    scene.view.DrawLoadsAreas(1, 1);
    scene.view.DrawLoadsVolumes(1, 1);
    const std::vector<PlacedArrow> arrows = scene.Drawn();
    ASSERT_EQ(arrows.size(), c.tails.size());
    for (const PlacedArrow& arrow : arrows) {
      bool placed = false;
      for (const Vector3& tail : c.tails) placed = placed || Near(arrow.Tail, tail);
      EXPECT_TRUE(placed) << arrow.Tail[0] << " " << arrow.Tail[1] << " " << arrow.Tail[2];
      const double u = scene.Unit();
      EXPECT_TRUE(Near(Difference(arrow.Tip, arrow.Tail), {c.along[0] * u, c.along[1] * u, c.along[2] * u}));
    }
    EXPECT_EQ(Labels(scene.view).size(), 1u);
  }
}

// A combination member's coefficient multiplies the values: drawn against the member's own scale
// the arrow grows by it, and every label tells the value times it, also through the state pass.
TEST(AreaLoadSymbols, ACombinationMembersFactorScalesArrowsAndLabels) {
  Scene scene(Rectangle("DEFORMACIÓN_PLANA") +
                  "CARGAS_VOLUMÉTRICAS_ÁREAS\r\n1 1 0 -9.81\r\n"
                  "CARGAS_TÉRMICAS_ÁREAS\r\n1 1 20\r\n"
                  "COMBINACIONES_ESTADOS_CARGAS\r\n2 1 1.5\r\n",
              false);
  ASSERT_EQ(scene.Read, "");
  ASSERT_EQ(scene.fem.LoadStateCount, 3);
  scene.view.DrawLoadsAreas(1, 1.5);
  std::vector<PlacedArrow> arrows = scene.Drawn();
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_NEAR(arrows[0].Length, 1.5 * scene.Unit(), 1e-9);
  EXPECT_EQ(Labels(scene.view), (std::vector<std::string>{"14.715", "30"}));

  scene.Measure(2);
  scene.view.DrawLoadsAreasStates();
  arrows = scene.Drawn();
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_NEAR(arrows[0].Length, scene.Unit(), 1e-9);  // the scale measured the member with its factor
  EXPECT_EQ(Labels(scene.view), (std::vector<std::string>{"14.715", "30"}));
}

// The thermometer stands on the centre of the area or the volume with its value above it.
TEST(AreaLoadSymbols, ThermalMarksStandOnTheCentre) {
  for (const auto& [text, centre] :
       {std::pair{Rectangle("DEFORMACIÓN_PLANA") + "CARGAS_TÉRMICAS_ÁREAS\r\n1 1 20\r\n", Vector3{2, 1, 0}},
        std::pair{Block(false) + "CARGAS_TÉRMICAS_VOLÚMENES\r\n1 1 20\r\n", Vector3{1, 0.5, 0.5}}}) {
    SCOPED_TRACE(text);
    Scene scene(text, false);
    ASSERT_EQ(scene.Read, "");
    scene.view.DrawLoadsAreas(1, 1);
    scene.view.DrawLoadsVolumes(1, 1);
    // The bulb's filled fan opens at the centre.
    const auto blocks = MatrixReplay(scene.view).Blocks;
    ASSERT_FALSE(blocks.empty());
    ASSERT_EQ(blocks.front().Mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
    EXPECT_TRUE(Near(blocks.front().Vertices.front().At, centre));
    EXPECT_EQ(Labels(scene.view), (std::vector<std::string>{"20"}));
  }
}

// The spin of a ring: an arc about the vertical through the area's centre, turning about +y for
// a positive velocity (its front half moving to +x) and about -y for a negative one.
TEST(AreaLoadSymbols, ASpinTurnsAboutTheVerticalThroughTheCentre) {
  Scene scene(Rectangle("AXISIMÉTRICO") + "CARGAS_CENTRÍFUGAS_ÁREAS\r\n1 1 10\r\n1 2 -10\r\n", false);
  ASSERT_EQ(scene.Read, "");
  for (const auto& [state, sense] : {std::pair{1, 1.0}, std::pair{2, -1.0}}) {
    scene.view.Clear();
    scene.view.DrawLoadsAreas(state, 1);
    const MatrixReplay replay(scene.view);
    const testing_support::PlacedBlock* arc = nullptr;
    for (const auto& block : replay.Blocks)
      if (block.Mode == GL_LINE_STRIP && block.Vertices.size() == 26) arc = &block;
    ASSERT_NE(arc, nullptr);
    const Vector3 centre{2, 1, 0};
    double turn = 0;
    for (std::size_t i = 0; i + 1 < arc->Vertices.size(); ++i) {
      const Vector3 r = Difference(arc->Vertices[i].At, centre);
      const Vector3 step = Difference(arc->Vertices[i + 1].At, arc->Vertices[i].At);
      EXPECT_NEAR(testing_support::Distance(arc->Vertices[i].At, centre), 0.035 * scene.view.ViewSize(), 1e-9);
      turn += r[2] * step[0] - r[0] * step[2];  // the y component of r x step
    }
    EXPECT_GT(turn * sense, 0) << state;
    EXPECT_EQ(Labels(scene.view), (std::vector<std::string>{"10"}));
    EXPECT_EQ(replay.Unbalanced, 0);
  }
}

// Scales of 0 (the measured states do not hold the load), a factor of 0 or a state beyond the
// lists draw no arrow and divide nothing.
TEST(AreaLoadSymbols, NothingFromAZeroScaleAFactorOfZeroOrAMissingState) {
  Scene scene(Block(true) + "CARGAS_GLOBALES_ÁREAS\r\n  6   1   UNIFORME  0 0 -3\r\n"
                            "CARGAS_VOLUMÉTRICAS_VOLÚMENES\r\n1 1 0 0 -2\r\n", true);
  ASSERT_EQ(scene.Read, "");
  RecordingGraph& view = scene.view;
  view.DrawLoadsAreas(1, 0);
  view.DrawLoadsVolumes(1, 0);
  view.DrawLoadsAreas(7, 1);
  view.DrawLoadsVolumes(7, 1);
  view.LoadMaxima = {0, 0, 0, 0};
  view.BodyForceMaximum = 0;
  view.DrawLoadsAreas(1, 1);
  view.DrawLoadsVolumes(1, 1);
  EXPECT_TRUE(scene.Drawn().empty());
  EXPECT_TRUE(view.Find("CallLists").empty());
  for (const auto* vertex : view.Find("Vertex"))
    for (const double value : vertex->Values) EXPECT_TRUE(std::isfinite(value));
}

}  // namespace
}  // namespace talu
