// Frames of the graphics view drawn for real into a GLX window, on a plane frame mesh of about 1e5
// bar elements: the time per frame of the normal pass (drawn and finished by the driver) and of
// the pick pass, the view turned a little between frames; the first frame apart. Run it on an X display, a virtual one as the tests have:
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench/bench_graphics_real
#include <benchmark/benchmark.h>

#include <chrono>

#include "../tests/graphics/real/GlxWindow.h"
#include "BenchModels.h"
#include "graphics/GraphFem.h"
#include "model/Fem.h"

using namespace talu;

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;

const std::shared_ptr<Fem<double>>& Mesh() {
  // Two bars per node, three degrees of freedom per node: 1.5e5 of them make 1e5 bars.
  static const std::shared_ptr<Fem<double>> fem = bench::Frame(2, 150000);
  return fem;
}

void Frame(benchmark::State& state, int flags, bool pick) {
  testing_support::GlxWindow& window = testing_support::LastingWindow(kWidth, kHeight);
  if (!window.Ready()) {
    state.SkipWithError("no GLX window: no X display?");
    return;
  }
  Fem<double>& fem = *Mesh();
  GraphFem<double> view(&fem);
  if (view.Initialize(&window)) {
    state.SkipWithError("the window's context cannot be made current");
    return;
  }
  view.SetProjection(kWidth, kHeight);
  fem.StateShown = 0;
  view.Flags = flags;
  view.ComputeDeformationScale();
  PickNames names;
  // The frame that shows the model makes what the later frames reuse: timed apart, the loop then
  // times the frames of a view turned with the mouse held.
  const auto first = std::chrono::steady_clock::now();
  if (pick)
    view.Pick(kWidth / 2, kHeight / 2, 16, names);
  else
    view.Render(false, true);
  glFinish();
  state.counters["first_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
  for (auto _ : state) {
    view.RotationY += 1;
    if (pick) {
      benchmark::DoNotOptimize(view.Pick(kWidth / 2, kHeight / 2, 16, names));
    } else {
      view.Render(false, true);
      glFinish();
    }
  }
  view.Release();
  state.counters["elements"] = static_cast<double>(fem.Elements.size());
}

// As the window shows a model after its analysis, the geometry, then the mesh.
void BM_RealFrameGeometry(benchmark::State& state) { Frame(state, 0x11B, false); }
void BM_RealFrameMesh(benchmark::State& state) { Frame(state, 0x11B | GraphFlags::Fem, false); }
void BM_RealPickPass(benchmark::State& state) { Frame(state, 0x11B | GraphFlags::Fem, true); }

}  // namespace

BENCHMARK(BM_RealFrameGeometry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFrameMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealPickPass)->Unit(benchmark::kMillisecond);

// The potential map of a plane mesh of about 1e5 eight-node quadrilaterals: the first frame draws
// the map as a new state or map code does, the second makes its list, and the loop times the
// frames of the view turned with the mouse held.
namespace {

void BM_RealFrameMapPlateQuadratic(benchmark::State& state) {
  testing_support::GlxWindow& window = testing_support::LastingWindow(kWidth, kHeight);
  if (!window.Ready()) {
    state.SkipWithError("no GLX window: no X display?");
    return;
  }
  static const std::shared_ptr<Fem<double>> plate = bench::QuadraticPlate();
  GraphFem<double> view(plate.get());
  if (view.Initialize(&window)) {
    state.SkipWithError("the window's context cannot be made current");
    return;
  }
  view.SetProjection(kWidth, kHeight);
  view.Flags = GraphFlags::Scale;
  view.Map = GraphMap::Potential;
  const auto timed = [&] {
    const auto start = std::chrono::steady_clock::now();
    view.Render(false, true);
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  state.counters["first_ms"] = timed();
  state.counters["second_ms"] = timed();
  for (auto _ : state) {
    view.RotationY += 1;
    view.Render(false, true);
    glFinish();
  }
  view.Release();
  state.counters["elements"] = static_cast<double>(plate->Elements.size());
}

}  // namespace

BENCHMARK(BM_RealFrameMapPlateQuadratic)->Unit(benchmark::kMillisecond);
