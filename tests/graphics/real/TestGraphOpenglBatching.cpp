// The primitives gathered into vertex arrays draw the very picture, and the very picks, of the
// same primitives given to GL one by one: sample problems after their analysis, as the window
// shows them, with their geometry, their mesh and a colour map, straight and turned.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../../results/SampleListing.h"
#include "GlxWindow.h"
#include "graphics/GraphFem.h"
#include "model/Fem.h"
#include "templates/SampleProblemsBars.h"
#include "templates/SampleProblemsPlane.h"
#include "templates/SampleProblemsSolids.h"

using namespace talu;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
// Supports, loads, numbering, scale and the deformed shape.
constexpr int kAnalysedFlags = 0x11B;

std::vector<unsigned char> ReadFrame() {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth * kHeight * 4));
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

int DifferentPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  int count = 0;
  for (std::size_t k = 0; k + 3 < a.size() && k + 3 < b.size(); k += 4)
    if (a[k] != b[k] || a[k + 1] != b[k + 1] || a[k + 2] != b[k + 2] || a[k + 3] != b[k + 3]) ++count;
  return count;
}

int NonWhitePixels(const std::vector<unsigned char>& frame) {
  int count = 0;
  for (std::size_t k = 0; k + 3 < frame.size(); k += 4)
    if (frame[k] != 255 || frame[k + 1] != 255 || frame[k + 2] != 255) ++count;
  return count;
}

struct Sample {
  const char* name;
  const std::vector<TemplateLine>& (*problem)();
  int map;  // the colour map shown with the mesh
};
void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

struct Picks {
  std::vector<int> hits;
  std::vector<PickNames> names;
};

class Batching : public ::testing::TestWithParam<Sample> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Ready()) << "no GLX window: " << window.Failure();
    talu::testing::RunSample(fem, GetParam().problem());
    ASSERT_GE(fem.LoadStateCount, 2);
    fem.StateShown = 1;
  }

  // A new view as the window makes it, its primitives gathered or not.
  void Start(GraphFem<double>& view, bool gathered) {
    ASSERT_FALSE(view.Initialize(&window));
    view.SetBatching(gathered);
    view.SetProjection(kWidth, kHeight);
    view.ComputeDeformationScale();
  }

  // The frames of each way of showing the model: the first drawn afresh, the next two as the
  // mouse turns the view, kept passes made and then replayed.
  std::vector<std::vector<unsigned char>> Frames(bool gathered) {
    GraphFem<double> view(&fem);
    Start(view, gathered);
    std::vector<std::vector<unsigned char>> frames;
    const std::vector<std::pair<int, int>> shown{
        {kAnalysedFlags, 0}, {kAnalysedFlags | GraphFlags::Fem, 0}, {kAnalysedFlags | GraphFlags::Fem, GetParam().map}};
    for (const auto& [flags, map] : shown) {
      view.Flags = flags;
      view.Map = map;
      for (const double turn : {0.0, 20.0, 40.0}) {
        view.RotationX = turn / 2;
        view.RotationY = -turn;
        view.Render(false, false);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        frames.push_back(ReadFrame());
      }
    }
    view.Release();
    return frames;
  }

  // Picks over a grid of the panel with the mesh and the map shown.
  Picks PickGrid(bool gathered) {
    GraphFem<double> view(&fem);
    Start(view, gathered);
    view.Flags = kAnalysedFlags | GraphFlags::Fem;
    view.Map = GetParam().map;
    Picks picks;
    for (int y = 10; y < kHeight; y += 40)
      for (int x = 10; x < kWidth; x += 40)
        for (const int aperture : {1, 16}) {
          PickNames names;
          picks.hits.push_back(view.Pick(x, y, aperture, names));
          picks.names.push_back(names);
        }
    view.Release();
    return picks;
  }

  testing_support::GlxWindow& window = testing_support::LastingWindow(kWidth, kHeight);
  Fem<double> fem{0};
};

TEST_P(Batching, GatheredPrimitivesDrawTheSameFrames) {
  const std::vector<std::vector<unsigned char>> single = Frames(false);
  const std::vector<std::vector<unsigned char>> gathered = Frames(true);
  ASSERT_EQ(gathered.size(), single.size());
  for (std::size_t k = 0; k < single.size(); ++k) {
    EXPECT_GT(NonWhitePixels(single[k]), 100) << "frame " << k;
    EXPECT_EQ(DifferentPixels(gathered[k], single[k]), 0) << "frame " << k;
  }
  // The map is drawn: the frames with it differ from the plain mesh.
  EXPECT_GT(DifferentPixels(single[6], single[3]), 0);
}

TEST_P(Batching, GatheredPrimitivesPickTheSameNames) {
  const Picks single = PickGrid(false);
  const Picks gathered = PickGrid(true);
  EXPECT_EQ(gathered.hits, single.hits);
  EXPECT_TRUE(gathered.names == single.names);
  int hit = 0;
  for (const int hits : single.hits) hit += hits > 0 ? 1 : 0;
  EXPECT_GT(hit, 0) << "nothing under the grid";
}

INSTANTIATE_TEST_SUITE_P(Samples, Batching,
                         ::testing::Values(Sample{"Rigid", SampleProblemRigid, 15},
                                           Sample{"PlaneStress", SampleProblemPlaneStress, 25},
                                           Sample{"Solid", SampleProblemSolid, 25}),
                         [](const ::testing::TestParamInfo<Sample>& info) { return std::string(info.param.name); });

}  // namespace
