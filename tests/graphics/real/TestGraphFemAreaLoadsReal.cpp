// A plate with a pressure on its top drawn for real: the area-load pass raises no GL error, turned
// or not, meshed or not, and its arrows show in the frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../model/DataTextRoad.h"
#include "GlxWindow.h"
#include "graphics/GraphFem.h"
#include "model/Fem.h"

using namespace talu;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A plate 4 x 2 x 0.2; area 6 is its top, z = 0.2.
std::string Plate(bool meshed) {
  return std::string("VOLÚMENES\r\n"
                     "  1   BLOQUE  0 0 0 4 2 0.2\r\n") +
         (meshed ? "MALLADO_LÍNEAS\r\n"
                   "  1 4\r\n  3 4\r\n  9 4\r\n  11 4\r\n"
                   "  2 2\r\n  4 2\r\n  5 2\r\n  6 2\r\n  7 2\r\n  8 2\r\n  10 2\r\n  12 2\r\n"
                 : "") +
         "MATERIALES\r\n"
         "  1   YOUNG 2e8  POISSON 0.3\r\n"
         "ELEMENTOS_VOLÚMENES\r\n"
         "  1   SÓLIDO  HEXAEDRO_LINEAL  1\r\n"
         "CARGAS_LOCALES_ÁREAS\r\n"
         "  6   1   UNIFORME  0 0 -10\r\n";
}

// The view with a GL error check after the area-load pass.
class AreaLoadView : public GraphFem<double> {
 public:
  using GraphFem<double>::GraphFem;
  std::vector<std::string> Errors;

  void DrawLoadsAreasStates() override {
    GraphFem::DrawLoadsAreasStates();
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
      char code[16];
      std::snprintf(code, sizeof code, "0x%04X", error);
      Errors.push_back(code);
    }
  }
};

std::vector<unsigned char> ReadFrame() {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth * kHeight * 3));
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// Pixels of pure red: only load symbols are drawn so.
int CountRed(const std::vector<unsigned char>& frame) {
  int count = 0;
  for (std::size_t k = 0; k < frame.size(); k += 3)
    if (frame[k] == 255 && frame[k + 1] == 0 && frame[k + 2] == 0) ++count;
  return count;
}

TEST(AreaLoadsReal, APlatesPressureDrawsWithoutAGlError) {
  testing_support::GlxWindow& window = testing_support::LastingWindow(kWidth, kHeight);
  ASSERT_TRUE(window.Ready()) << "no GLX window: " << window.Failure();
  for (const bool meshed : {false, true}) {
    Fem<double> fem(0);
    ASSERT_EQ(testing_support::ReadAndMesh(fem, Plate(meshed), meshed), "");
    ASSERT_EQ(fem.LoadStateCount, 2);
    fem.StateShown = 1;
    AreaLoadView view(&fem);
    ASSERT_FALSE(view.Initialize(&window));
    view.SetProjection(kWidth, kHeight);
    view.RotationX = 20;
    view.RotationY = -40;
    view.NumberingSelector = 0x10;
    view.Flags = GraphFlags::Loads | (meshed ? GraphFlags::Fem : 0);
    view.Render(false, false);
    EXPECT_EQ(view.Errors, std::vector<std::string>{}) << meshed;
    EXPECT_GT(CountRed(ReadFrame()), 50) << meshed;
    view.Flags &= ~GraphFlags::Loads;
    view.Render(false, false);
    EXPECT_EQ(CountRed(ReadFrame()), 0) << meshed;
    view.Release();
  }
}

}  // namespace
