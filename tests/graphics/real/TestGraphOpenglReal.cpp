// The OpenGL view drawing into a real context: a GLX window on the display of the virtual X
// server the test runs under. The pixels are read back from the frame drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GlxWindow.h"
#include "geometry/Node.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphWindow.h"
#include "model/Fem.h"

using namespace talu;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

using testing_support::GlxWindow;

GlxWindow& SharedWindow() { return testing_support::LastingWindow(kWidth, kHeight); }

// The back buffer's pixels that are not white.
int CountDarkPixels(int x0 = 0, int y0 = 0, int width = kWidth, int height = kHeight) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4));
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x0, y0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  int dark = 0;
  for (std::size_t k = 0; k < pixels.size(); k += 4)
    if (pixels[k] < 128 && pixels[k + 1] < 128 && pixels[k + 2] < 128) ++dark;
  return dark;
}

// Draws each node as a black square of 3 pixels and, as the model's points, a black bar.
class DrawingView : public GraphFem<double> {
 public:
  using GraphFem<double>::GraphFem;
  bool drawBar = false;
  void DrawNode(int index) override {
    const auto& c = Fem->Nodes.at(static_cast<std::size_t>(index))->Coordinates;
    Color(0, 0, 0);
    glPointSize(3);
    Begin(GL_POINTS);
    Vertex(c);
    End();
  }
  void DrawPoints() override {
    if (!drawBar) return;
    PushView();
    Color(0, 0, 0);
    Begin(GL_QUADS);
    Vertex(0.0, 0.0, 0.0);
    Vertex(1.0, 0.0, 0.0);
    Vertex(1.0, 0.2, 0.0);
    Vertex(0.0, 0.2, 0.0);
    End();
    PopView();
  }
};

class RealView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Ready()) << "no GLX window: " << window.Failure();
    for (const std::vector<double>& at : {std::vector<double>{0.2, 0.5}, std::vector<double>{0.8, 0.5}}) {
      fem.Nodes.push_back(std::make_unique<Node<double>>(2, 2, 0, 1, 0));
      fem.Nodes.back()->Coordinates = at;
    }
    ASSERT_FALSE(view.Initialize(&window));
    view.SetProjection(kWidth, kHeight);
  }
  void TearDown() override { view.Release(); }

  GlxWindow& window = SharedWindow();
  Fem<double> fem{0};
  DrawingView view{&fem};
};

TEST_F(RealView, InitializeSetsTheRenderingState) {
  EXPECT_TRUE(view.RenderContext);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  EXPECT_EQ(std::vector<GLfloat>(clear, clear + 4), (std::vector<GLfloat>{1, 1, 1, 1}));
  GLfloat ambient[4];
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
  EXPECT_FLOAT_EQ(ambient[0], 0.5f);
  GLint shade = 0;
  glGetIntegerv(GL_SHADE_MODEL, &shade);
  EXPECT_EQ(shade, GL_SMOOTH);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], kWidth);
  EXPECT_EQ(viewport[3], kHeight);
}

TEST_F(RealView, RenderClearsToWhiteAndDrawsThePrimitives) {
  view.Render(false, false);
  EXPECT_EQ(CountDarkPixels(), 0);
  view.drawBar = true;
  view.Render(false, false);
  const int dark = CountDarkPixels();
  EXPECT_GT(dark, 100);
  EXPECT_LT(dark, kWidth * kHeight / 2);
  const int swaps = window.swaps;
  view.Render(false, true);
  EXPECT_EQ(window.swaps, swaps + 1);
}

TEST_F(RealView, PickReturnsTheNodeDrawnUnderTheCursor) {
  view.Render(false, false);  // fits the box of the nodes
  // Pixel of a model point, y growing downwards as the mouse reports it.
  auto pixel = [&](const std::vector<double>& at) {
    const ViewBox<double> box = view.GetViewBox();
    return std::pair<int, int>{static_cast<int>((at[0] - box.Left) / (box.Right - box.Left) * kWidth),
                               static_cast<int>((box.Top - at[1]) / (box.Top - box.Bottom) * kHeight)};
  };
  for (int node = 0; node < 2; ++node) {
    const auto [x, y] = pixel(fem.Nodes[static_cast<std::size_t>(node)]->Coordinates);
    EXPECT_EQ(view.PickNode(x, y), node) << x << " " << y;
    EXPECT_EQ(view.PickNode(x + 5, y - 4), node);  // found by a larger aperture
    PickNames names;
    EXPECT_EQ(view.Pick(x, y, 3, names), 1);
    EXPECT_EQ(names[0], node);
    EXPECT_EQ(names[1], -1);
    EXPECT_EQ(names[PickNameCount - 1], -1);
  }
  // Half way between them nothing is near enough.
  const auto [x, y] = pixel({0.5, 0.5});
  EXPECT_EQ(view.PickNode(x, y), -1);
  // Nor at a node's mirror image across the panel's middle: the pick's box is the one drawn.
  const auto [nx, ny] = pixel(fem.Nodes[0]->Coordinates);
  EXPECT_EQ(view.PickNode(nx, kHeight - ny), -1);
}

TEST_F(RealView, OverflowingPickReturnsNoNames) {
  // More nodes at one place than the selection buffer has records for.
  for (int k = 0; k < 1100; ++k) {
    fem.Nodes.push_back(std::make_unique<Node<double>>(2, 2, 0, 1, 0));
    fem.Nodes.back()->Coordinates = {-0.5, 0.0};
  }
  view.Render(false, false);
  const ViewBox<double> box = view.GetViewBox();
  const int x = static_cast<int>((-0.5 - box.Left) / (box.Right - box.Left) * kWidth);
  const int y = static_cast<int>(box.Top / (box.Top - box.Bottom) * kHeight);
  PickNames names;
  EXPECT_LT(view.Pick(x, y, 3, names), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), -1), PickNameCount);
  EXPECT_EQ(view.PickNode(x, y), -1);
}

// Glyphs drawn from the raster position at the lower left quarter, in black on white.
int DarkPixelsOfText(GraphFem<double>& view, const char* text) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glColor3f(0, 0, 0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  view.RasterPos(-0.5, -0.5, 0);
  view.CallLists(static_cast<GLsizei>(std::string(text).size()), GL_UNSIGNED_BYTE, text);
  return CountDarkPixels();
}

TEST_F(RealView, SelectFontTwiceLeavesTheSecondFontInTheLists) {
  view.SelectFont(4, 400);
  view.SelectFont(12, 700);
  for (GLuint list : {1000u, 1065u, 1255u}) EXPECT_TRUE(glIsList(list)) << list;
  GLint base = 0;
  glGetIntegerv(GL_LIST_BASE, &base);
  EXPECT_EQ(base, 1000);
  // Two bold glyphs of 12 x 12 pixels.
  EXPECT_EQ(DarkPixelsOfText(view, "AB"), 2 * 12 * 12);
}

TEST_F(RealView, EachFontIsRenderedByTheWindowOnceForTheLifeOfTheView) {
  const int before = window.glyphRenders;
  // Labels in many groups, each selecting its font and deleting its lists, in two fonts by turns.
  for (int group = 0; group < 50; ++group) {
    view.SelectFont(group % 2 == 0 ? 12 : 4, group % 2 == 0 ? 700 : 400);
    view.DeleteLists(1000, 256);
  }
  EXPECT_EQ(window.glyphRenders, before + 2);
  // The font made again from what the window gave: two bold glyphs of 12 x 12 pixels.
  view.SelectFont(12, 700);
  EXPECT_EQ(DarkPixelsOfText(view, "AB"), 2 * 12 * 12);
  EXPECT_EQ(window.glyphRenders, before + 2);
  // A new view asks the window again: its font may differ.
  view.Release();
  ASSERT_FALSE(view.Initialize(&window));
  view.SelectFont(12, 700);
  EXPECT_EQ(window.glyphRenders, before + 3);
}

TEST_F(RealView, VertexOfTwoValuesIsPlaneAndOfFourTakesTheFirstThree) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  std::vector<GLfloat> feedback(64);
  glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D, feedback.data());
  glRenderMode(GL_FEEDBACK);
  view.Begin(GL_POINTS);
  view.Vertex(std::vector<double>{0.5, 0.5});
  view.Vertex(std::vector<double>{0.5, 0.5, 0.5, 9});
  view.End();
  ASSERT_EQ(glRenderMode(GL_RENDER), 8);
  // Window coordinates: x = (0.5 + 1) / 2 x width; depth (z + 1) / 2.
  EXPECT_EQ(feedback[0], GL_POINT_TOKEN);
  EXPECT_FLOAT_EQ(feedback[1], 0.75f * kWidth);
  EXPECT_FLOAT_EQ(feedback[3], 0.5f);
  EXPECT_FLOAT_EQ(feedback[5], 0.75f * kWidth);
  EXPECT_FLOAT_EQ(feedback[7], 0.75f);
}

TEST_F(RealView, TessellatorDrawsTheVertexDataNotTheLocations) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  view.Color(0, 0, 0);
  // The locations span the left half of the panel, the data the right half.
  double locations[4][3] = {{-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-1, 1, 0}};
  double drawn[4][3] = {{0, -1, 0}, {1, -1, 0}, {1, 1, 0}, {0, 1, 0}};
  GLUtesselator* tess = view.NewTess();
  view.TessCallback(tess, nullptr);
  view.TessBeginPolygon(tess, nullptr);
  view.TessBeginContour(tess);
  for (int k = 0; k < 4; ++k) view.TessVertex(tess, locations[k], drawn[k]);
  view.TessEndContour(tess);
  view.TessEndPolygon(tess);
  view.DeleteTess(tess);
  EXPECT_EQ(CountDarkPixels(0, 0, kWidth / 2 - 1, kHeight), 0);
  EXPECT_EQ(CountDarkPixels(kWidth / 2 + 1, 0, kWidth / 2 - 1, kHeight), (kWidth / 2 - 1) * kHeight);
}

TEST(RealViewWithoutWindow, InitializeSetsOnlyTheRenderingState) {
  GraphFem<double> view(nullptr);
  GlxWindow& window = SharedWindow();
  ASSERT_TRUE(window.Ready()) << "no GLX window: " << window.Failure();
  ASSERT_TRUE(window.MakeCurrent());
  glDisable(GL_DEPTH_TEST);
  EXPECT_FALSE(view.Initialize(nullptr));
  EXPECT_FALSE(view.RenderContext);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  view.SelectFont(12, 400);  // no glyphs: the lists are there, empty
  EXPECT_TRUE(glIsList(1000));
  view.Release();
  window.DoneCurrent();
}

}  // namespace
