// The sample problems drawn for real after their analysis, as the window shows them: every pass
// of the scene checked for a GL error, the frame read back, and a node picked where it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../../results/SampleListing.h"
#include "GlxWindow.h"
#include "geometry/Node.h"
#include "geometry/Point.h"
#include "graphics/GraphFem.h"
#include "model/Fem.h"
#include "templates/SampleProblemsBars.h"
#include "templates/SampleProblemsFields.h"
#include "templates/SampleProblemsPlane.h"
#include "templates/SampleProblemsSolids.h"

using namespace talu;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
// What the window shows after an analysis: supports, loads, numbering, scale and the deformed
// shape; with the mesh bit the mesh in place of the geometry.
constexpr int kAnalysedFlags = 0x11B;

// The view with a GL error check after each pass of the scene, each named by its pass, and the
// glyph lists it calls counted. The matrices of the last normal pass are kept for projecting.
class CheckedView : public GraphFem<double> {
 public:
  using GraphFem<double>::GraphFem;
  std::vector<std::string> Errors;
  int GlyphStrings = 0;
  std::array<GLdouble, 16> Modelview{};
  std::array<GLdouble, 16> Projection{};
  std::array<GLint, 4> Viewport{};
  // The matrices the legend is drawn under, and the glyph strings it drew.
  std::array<GLdouble, 16> LegendModelview{};
  std::array<GLdouble, 16> LegendProjection{};
  int LegendGlyphStrings = 0;

  void DrawPickedElement() override { Checked("DrawPickedElement", [&] { GraphFem::DrawPickedElement(); }); }
  void DrawAxes() override { Checked("DrawAxes", [&] { GraphFem::DrawAxes(); }); }
  void DrawCouplings() override { Checked("DrawCouplings", [&] { GraphFem::DrawCouplings(); }); }
  void DrawSupportsStates() override { Checked("DrawSupportsStates", [&] { GraphFem::DrawSupportsStates(); }); }
  void DrawLoadsPointsStates() override {
    Checked("DrawLoadsPointsStates", [&] { GraphFem::DrawLoadsPointsStates(); });
  }
  void DrawLoadsLinesStates() override { Checked("DrawLoadsLinesStates", [&] { GraphFem::DrawLoadsLinesStates(); }); }
  void DrawLoadsAreasStates() override { Checked("DrawLoadsAreasStates", [&] { GraphFem::DrawLoadsAreasStates(); }); }
  void DrawLoadsVolumesStates() override {
    Checked("DrawLoadsVolumesStates", [&] { GraphFem::DrawLoadsVolumesStates(); });
  }
  void DrawGravityStates() override { Checked("DrawGravityStates", [&] { GraphFem::DrawGravityStates(); }); }
  void DrawLoadsNodesStates() override { Checked("DrawLoadsNodesStates", [&] { GraphFem::DrawLoadsNodesStates(); }); }
  void DrawReactionsStates() override { Checked("DrawReactionsStates", [&] { GraphFem::DrawReactionsStates(); }); }
  void DrawPoints() override { Checked("DrawPoints", [&] { GraphFem::DrawPoints(); }); }
  void DrawLines() override { Checked("DrawLines", [&] { GraphFem::DrawLines(); }); }
  void DrawAreas() override { Checked("DrawAreas", [&] { GraphFem::DrawAreas(); }); }
  void DrawDeformed() override { Checked("DrawDeformed", [&] { GraphFem::DrawDeformed(); }); }
  void DrawOutlines() override { Checked("DrawOutlines", [&] { GraphFem::DrawOutlines(); }); }
  void DrawShadedFaces() override { Checked("DrawShadedFaces", [&] { GraphFem::DrawShadedFaces(); }); }
  void DrawDiagrams() override { Checked("DrawDiagrams", [&] { GraphFem::DrawDiagrams(); }); }
  void DrawTitle(bool withState) override { Checked("DrawTitle", [&] { GraphFem::DrawTitle(withState); }); }
  void DrawLogo() override { Checked("DrawLogo", [&] { GraphFem::DrawLogo(); }); }
  void DrawLegend() override {
    glGetDoublev(GL_MODELVIEW_MATRIX, LegendModelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, LegendProjection.data());
    const int before = GlyphStrings;
    Checked("DrawLegend", [&] { GraphFem::DrawLegend(); });
    LegendGlyphStrings = GlyphStrings - before;
  }
  void DrawMap() override { Checked("DrawMap", [&] { GraphFem::DrawMap(); }); }
  void DrawNumbering() override { Checked("DrawNumbering", [&] { GraphFem::DrawNumbering(); }); }
  void DrawNode(int index) override { Checked("DrawNode", [&] { GraphFem::DrawNode(index); }); }
  void DrawElement(int index) override { Checked("DrawElement", [&] { GraphFem::DrawElement(index); }); }

  void CallLists(GLsizei count, GLenum type, const void* lists) override {
    if (count > 0) ++GlyphStrings;
    GraphFem::CallLists(count, type, lists);
  }
  void PushView() override {
    GraphFem::PushView();
    GLint mode = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode != GL_RENDER) return;
    glGetDoublev(GL_MODELVIEW_MATRIX, Modelview.data());
    glGetDoublev(GL_PROJECTION_MATRIX, Projection.data());
    glGetIntegerv(GL_VIEWPORT, Viewport.data());
  }

  // Where a model point is drawn, in the pick's pixels: y grows downwards.
  std::array<double, 2> PixelOf(const std::vector<double>& at) const {
    GLdouble x = 0, y = 0, z = 0;
    gluProject(at[0], at[1], at.size() > 2 ? at[2] : 0.0, Modelview.data(), Projection.data(), Viewport.data(), &x, &y,
               &z);
    return {x, kHeight - y};
  }

  // The legend's colour bar in window pixels (y upwards, as the frame is read): left, bottom,
  // right, top. It lies 0.8 of the view's width long, centred, 0.03 R high on the line 0.08 R
  // above the view's bottom.
  std::array<int, 4> ColourBarPixels() const {
    const double size = ViewSize(), width = ViewWidth;
    const double y0 = ViewCentre[1] - 0.5 * ViewHeight + 0.08 * size;
    const std::array<GLint, 4> viewport{0, 0, kWidth, kHeight};
    GLdouble x1 = 0, y1 = 0, x2 = 0, y2 = 0, z = 0;
    gluProject(ViewCentre[0] - 0.4 * width, y0, 0, LegendModelview.data(), LegendProjection.data(), viewport.data(),
               &x1, &y1, &z);
    gluProject(ViewCentre[0] + 0.4 * width, y0 + 0.03 * size, 0, LegendModelview.data(), LegendProjection.data(),
               viewport.data(), &x2, &y2, &z);
    return {static_cast<int>(std::ceil(x1)), static_cast<int>(std::ceil(y1)), static_cast<int>(std::floor(x2)),
            static_cast<int>(std::floor(y2))};
  }

 private:
  void Checked(const char* pass, const std::function<void()>& draw) {
    draw();
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
      char code[16];
      std::snprintf(code, sizeof code, "0x%04X", error);
      Errors.push_back(std::string(pass) + ": " + code);
    }
  }
};

// The back buffer as drawn.
std::vector<unsigned char> ReadFrame() {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth * kHeight * 3));
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

int CountNonWhite(const std::vector<unsigned char>& frame) {
  int count = 0;
  for (std::size_t k = 0; k < frame.size(); k += 3)
    if (frame[k] != 255 || frame[k + 1] != 255 || frame[k + 2] != 255) ++count;
  return count;
}

int CountDifferent(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  int count = 0;
  for (std::size_t k = 0; k < a.size() && k < b.size(); k += 3)
    if (a[k] != b[k] || a[k + 1] != b[k + 1] || a[k + 2] != b[k + 2]) ++count;
  return count;
}

// Pixels of the frame within the box (left, bottom, right, top; inclusive) near the colour.
int CountNear(const std::vector<unsigned char>& frame, const std::array<int, 4>& box,
              const std::array<int, 3>& colour) {
  int count = 0;
  for (int y = std::max(box[1], 0); y <= std::min(box[3], kHeight - 1); ++y)
    for (int x = std::max(box[0], 0); x <= std::min(box[2], kWidth - 1); ++x) {
      const std::size_t k = static_cast<std::size_t>((y * kWidth + x) * 3);
      bool near = true;
      for (std::size_t c = 0; c < 3; ++c) near = near && std::abs(frame[k + c] - colour[c]) <= 40;
      if (near) ++count;
    }
  return count;
}

struct Sample {
  const char* name;
  const std::vector<TemplateLine>& (*problem)();
  // Two maps the problem has results for; the bar diagram of a bar structure (0 for a continuum).
  std::array<int, 2> maps;
  int diagram = 0;
};

void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

class RealSample : public ::testing::TestWithParam<Sample> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Ready()) << "no GLX window: " << window.Failure();
    talu::testing::RunSample(fem, GetParam().problem());
    ASSERT_FALSE(fem.Nodes.empty());
    ASSERT_FALSE(view.Initialize(&window));
    view.SetProjection(kWidth, kHeight);
    // State 0 is the unloaded one: the window shows the first load state.
    ASSERT_GE(fem.LoadStateCount, 2);
    fem.StateShown = 1;
    // A field has no deformed shape: the window shows its potential map instead.
    field = fem.IsFieldProblem();
    if (field) {
      analysed &= ~GraphFlags::Deform;
      view.Map = GraphMap::Potential;
    }
    view.Flags = analysed;
    view.ComputeDeformationScale();
    if (!field) {
      ASSERT_GT(fem.DeformScale, 1) << "no displacements measured";
    }
  }
  void TearDown() override { view.Release(); }

  // The frame drawn with these flags, after no GL error in any pass.
  std::vector<unsigned char> Draw(int flags) {
    view.Flags = flags;
    view.Errors.clear();
    view.GlyphStrings = 0;
    view.Render(false, false);
    EXPECT_EQ(view.Errors, std::vector<std::string>{}) << "flags 0x" << std::hex << flags;
    return ReadFrame();
  }

  testing_support::GlxWindow& window = testing_support::LastingWindow(kWidth, kHeight);
  bool field = false;
  int analysed = kAnalysedFlags;
  Fem<double> fem{0};
  CheckedView view{&fem};
};

TEST_P(RealSample, DrawsWithoutAGlErrorAndNotBlank) {
  const std::initializer_list<int> shown{analysed, analysed | GraphFlags::Fem,
                                        analysed & ~GraphFlags::Deform, GraphFlags::Fem};
  for (const int flags : shown) {
    const int drawn = CountNonWhite(Draw(flags));
    EXPECT_GT(drawn, 100) << "flags 0x" << std::hex << flags;
    EXPECT_LT(drawn, kWidth * kHeight * 9 / 10) << "flags 0x" << std::hex << flags;
  }
  view.Errors.clear();
  PickNames names;
  view.Pick(kWidth / 2, kHeight / 2, 16, names);
  EXPECT_EQ(view.Errors, std::vector<std::string>{}) << "pick pass";
}

// A field's potential map follows the state shown as a deformed shape does.
TEST_P(RealSample, TheDeformedShapeFollowsItsScaleAndTheStateShown) {
  for (const int mesh : std::initializer_list<int>{0, GraphFlags::Fem}) {
    const std::vector<unsigned char> scaled = Draw(analysed | mesh);
    if (!field) {
      const double scale = fem.DeformScale;
      fem.DeformScale = 3 * scale;
      EXPECT_GT(CountDifferent(Draw(analysed | mesh), scaled), 0) << "mesh 0x" << std::hex << mesh;
      fem.DeformScale = scale;
      EXPECT_EQ(CountDifferent(Draw(analysed | mesh), scaled), 0);
    }
    // Every other state, the unloaded one among them, shows other results.
    for (int state = 0; state < fem.LoadStateCount; ++state) {
      if (state == 1) continue;
      fem.StateShown = state;
      EXPECT_GT(CountDifferent(Draw(analysed | mesh), scaled), 0) << "state " << state;
    }
    fem.StateShown = 1;
  }
}

// The passes kept as display lists (made at the second frame of a model state): replayed under a
// turned view they draw what a new view keeps, and a node moved in place is drawn where it now is.
TEST_P(RealSample, AKeptFrameIsTheFrameDrawnAfresh) {
  for (const int mesh : std::initializer_list<int>{0, GraphFlags::Fem}) {
    const auto kept = [&] {
      Draw(analysed | mesh);
      return Draw(analysed | mesh);
    };
    view.RotationY = 0;
    const std::vector<unsigned char> straight = kept();
    view.RotationY = 30;
    const std::vector<unsigned char> turned = Draw(analysed | mesh);
    EXPECT_GT(CountDifferent(turned, straight), 0);
    CheckedView fresh{&fem};
    ASSERT_FALSE(fresh.Initialize(&window));
    fresh.SetProjection(kWidth, kHeight);
    fresh.RotationY = 30;
    fresh.Flags = analysed | mesh;
    fresh.Map = view.Map;
    fresh.Render(false, false);
    fresh.Render(false, false);
    EXPECT_EQ(CountDifferent(ReadFrame(), turned), 0) << "mesh 0x" << std::hex << mesh;
    fresh.Release();
    ASSERT_FALSE(view.Initialize(&window));
    view.SetProjection(kWidth, kHeight);
    std::vector<double>& at = fem.Nodes.back()->Coordinates;
    const double x = at[0];
    at[0] += 0.2 * view.ViewSize();
    EXPECT_GT(CountDifferent(kept(), turned), 0) << "mesh 0x" << std::hex << mesh;
    at[0] = x;
    EXPECT_EQ(CountDifferent(kept(), turned), 0) << "mesh 0x" << std::hex << mesh;
  }
}

TEST_P(RealSample, NumberingAppearsWhenAsked) {
  for (const int mesh : std::initializer_list<int>{0, GraphFlags::Fem}) {
    view.NumberingSelector = 1;  // numbering off
    const int drawn = CountNonWhite(Draw(analysed | mesh));
    const int strings = view.GlyphStrings;
    view.NumberingSelector = 0x40;  // every kind of entity
    EXPECT_GT(CountNonWhite(Draw(analysed | mesh)), drawn) << "mesh 0x" << std::hex << mesh;
    EXPECT_GT(view.GlyphStrings, strings) << "mesh 0x" << std::hex << mesh;
  }
}

TEST_P(RealSample, PickFindsTheNodeWhereItIsDrawn) {
  const int flags = analysed & ~GraphFlags::Deform;
  // A solid seen from the front hides its nodes behind one another.
  if (fem.GetDimension() == 3) {
    view.RotationX = 20;
    view.RotationY = 30;
  }
  Draw(flags);
  // A node the pick draws, with no other node's mark within two pixels of its own.
  auto picked = [&](const Node<double>& node) {
    return node.Active && !node.Equations.empty() && !node.Elements.empty() && node.Coordinates.size() >= 2;
  };
  int chosen = -1;
  std::array<double, 2> at{};
  for (std::size_t i = 0; i < fem.Nodes.size() && chosen < 0; ++i) {
    if (!picked(*fem.Nodes[i])) continue;
    const auto p = view.PixelOf(fem.Nodes[i]->Coordinates);
    if (p[0] < 2 || p[1] < 2 || p[0] > kWidth - 2 || p[1] > kHeight - 2) continue;
    bool alone = true;
    for (std::size_t j = 0; j < fem.Nodes.size() && alone; ++j) {
      if (j == i || !picked(*fem.Nodes[j])) continue;
      const auto q = view.PixelOf(fem.Nodes[j]->Coordinates);
      alone = std::hypot(q[0] - p[0], q[1] - p[1]) > 2;
    }
    if (alone) {
      chosen = static_cast<int>(i);
      at = p;
    }
  }
  ASSERT_GE(chosen, 0) << "no node drawn apart from the others";
  view.Flags = flags;
  EXPECT_EQ(view.PickNode(static_cast<int>(std::lround(at[0])), static_cast<int>(std::lround(at[1]))), chosen)
      << at[0] << " " << at[1];
  PickNames names;
  EXPECT_GE(view.Pick(static_cast<int>(std::lround(at[0])), static_cast<int>(std::lround(at[1])), 3, names), 1);
  EXPECT_NE(std::find(names.begin(), names.end(), chosen), names.end());
}

// A map colours the model and brings its legend: a colour bar from the palette's blue end to its
// red end, with its values and title written. Bars carry no map values, so their map is all of the
// lowest colour; their diagram is what shows their forces.
TEST_P(RealSample, AMapDrawsWithItsLegendAndTheBarsTheirDiagram) {
  view.Map = GraphMap::None;
  const std::vector<unsigned char> plain = Draw(analysed);
  const bool bars = GetParam().diagram != 0;
  for (const int map : GetParam().maps) {
    view.Map = map;
    const std::vector<unsigned char> mapped = Draw(analysed);
    EXPECT_GT(CountDifferent(mapped, plain), 100) << "map " << map;
    EXPECT_LT(CountNonWhite(mapped), kWidth * kHeight * 9 / 10) << "map " << map;
    EXPECT_GT(view.LegendGlyphStrings, 9) << "map " << map;  // nine values and the title
    const std::array<int, 4> bar = view.ColourBarPixels();
    ASSERT_GT(bar[2] - bar[0], kWidth / 2) << "map " << map;
    ASSERT_GT(bar[3], bar[1]) << "map " << map;
    const int blue = CountNear(mapped, bar, {0, 0, 255});
    const int red = CountNear(mapped, bar, {255, 0, 0});
    if (bars) {
      // The value labels of a small view reach into the bar's lower rows.
      EXPECT_GT(blue, (bar[2] - bar[0]) * (bar[3] - bar[1]) / 2) << "map " << map;
      EXPECT_EQ(red, 0) << "map " << map;
    } else {
      EXPECT_GT(blue, 2 * (bar[3] - bar[1])) << "map " << map << " " << view.MapMin << " " << view.MapMax;
      EXPECT_GT(red, 2 * (bar[3] - bar[1])) << "map " << map << " " << view.MapMin << " " << view.MapMax;
    }
    // Without the scale only the title is written, and the bar is gone.
    const std::vector<unsigned char> unscaled = Draw(analysed & ~GraphFlags::Scale);
    EXPECT_EQ(view.LegendGlyphStrings, 1) << "map " << map;
    EXPECT_LT(CountNear(unscaled, bar, {0, 0, 255}), blue) << "map " << map;
  }
  view.Map = GraphMap::None;
  if (!bars) return;
  const std::vector<unsigned char> diagram = Draw(analysed | GetParam().diagram);
  EXPECT_GT(CountDifferent(diagram, plain), 100);
  EXPECT_LT(CountNonWhite(diagram), kWidth * kHeight * 9 / 10);
  EXPECT_GT(view.LegendGlyphStrings, 0);
}

constexpr std::array<int, 2> kStressMaps{GraphMap::EquivalentStress, GraphMap::Displacement};
constexpr std::array<int, 2> kFieldMaps{GraphMap::Potential, GraphMap::Flux};

// A colour map is kept as a list as well: after a change of the map code, of the state or of one
// result in place, the view that kept the map draws what a new view draws.
TEST_P(RealSample, AKeptMapFollowsItsCodeStateAndValues) {
  if (!fem.HasContinuumElements()) GTEST_SKIP() << "bars carry no map values";
  const int flags = analysed & ~GraphFlags::Deform;
  const auto kept = [&] {
    Draw(flags);
    return Draw(flags);
  };
  const auto fresh = [&] {
    CheckedView other{&fem};
    EXPECT_FALSE(other.Initialize(&window));
    other.SetProjection(kWidth, kHeight);
    other.Flags = flags;
    other.Map = view.Map;
    other.Render(false, false);
    std::vector<unsigned char> frame = ReadFrame();
    other.Release();
    EXPECT_FALSE(view.Initialize(&window));
    view.SetProjection(kWidth, kHeight);
    return frame;
  };
  const auto [stress, other] = GetParam().maps;
  view.Map = stress;
  const std::vector<unsigned char> first = kept();
  EXPECT_EQ(CountDifferent(first, fresh()), 0);
  kept();
  view.Map = other;
  EXPECT_EQ(CountDifferent(kept(), fresh()), 0) << "map code";
  view.Map = stress;
  kept();
  fem.StateShown = 0;
  EXPECT_EQ(CountDifferent(kept(), fresh()), 0) << "state";
  fem.StateShown = 1;
  if (stress != GraphMap::EquivalentStress) return;
  // The values mirrored inside their range: the range, and with it the legend and the key's range
  // words, stays.
  kept();
  const auto byValue = [](const auto& a, const auto& b) {
    return a->EquivalentStress.at(1) < b->EquivalentStress.at(1);
  };
  const auto [low, high] = std::minmax_element(fem.Nodes.begin(), fem.Nodes.end(), byValue);
  const double lowest = (*low)->EquivalentStress[1], highest = (*high)->EquivalentStress[1];
  ASSERT_GT(highest, lowest);
  std::vector<double> was;
  for (const auto& node : fem.Nodes) {
    double& value = node->EquivalentStress[1];
    was.push_back(value);
    // The extremes stay exactly as they are.
    if (node != *low && node != *high) value = std::clamp(lowest + highest - value, lowest, highest);
  }
  const std::vector<unsigned char> mirrored = kept();
  EXPECT_EQ(CountDifferent(mirrored, fresh()), 0) << "values";
  EXPECT_GT(CountDifferent(mirrored, first), 0);
  for (std::size_t i = 0; i < fem.Nodes.size(); ++i) fem.Nodes[i]->EquivalentStress[1] = was[i];
}

INSTANTIATE_TEST_SUITE_P(Samples, RealSample,
                         ::testing::Values(Sample{"Link", SampleProblemLink, kStressMaps, GraphFlags::Axil},
                                           Sample{"Rigid", SampleProblemRigid, kStressMaps, GraphFlags::Bend},
                                           Sample{"PlaneStress", SampleProblemPlaneStress, kStressMaps},
                                           Sample{"PlaneStrain", SampleProblemPlaneStrain, kStressMaps},
                                           Sample{"Axisymmetry", SampleProblemAxisymmetry, kStressMaps},
                                           Sample{"Solid", SampleProblemSolid, kStressMaps},
                                           Sample{"Heat", SampleProblemHeat, kFieldMaps},
                                           Sample{"Torsion", SampleProblemTorsion, kFieldMaps}),
                         [](const ::testing::TestParamInfo<Sample>& info) { return std::string(info.param.name); });

}  // namespace
