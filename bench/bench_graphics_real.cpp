// Frames of the graphics view drawn for real into a GLX window, on a plane frame mesh of about 1e5
// bar elements and on the map and the mesh of a plate of 1e5 quadratic quadrilaterals: the time
// per frame of the normal pass (drawn and finished by the driver) and of the pick pass, the view
// turned or zoomed a little between frames; the first two frames apart.
// Run it on an X display, a virtual one as the tests have:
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
  static const std::shared_ptr<Fem<double>> fem = bench::DrawnFrame();
  return fem;
}

// How the view changes between the frames timed: turned with the mouse (the passes kept as
// display lists are replayed) or zoomed (the symbol sizes change, so every pass draws afresh).
enum class Motion { Turn, Zoom };

void Frame(benchmark::State& state, Fem<double>& fem, int flags, bool pick, Motion motion = Motion::Turn,
           int map = GraphMap::None) {
  testing_support::GlxWindow& window = testing_support::LastingWindow(kWidth, kHeight);
  if (!window.Ready()) {
    state.SkipWithError("no GLX window: no X display?");
    return;
  }
  GraphFem<double> view(&fem);
  if (view.Initialize(&window)) {
    state.SkipWithError("the window's context cannot be made current");
    return;
  }
  view.SetProjection(kWidth, kHeight);
  view.Flags = flags;
  view.Map = map;
  view.ComputeDeformationScale();
  PickNames names;
  const auto draw = [&] {
    if (pick) {
      benchmark::DoNotOptimize(view.Pick(kWidth / 2, kHeight / 2, 16, names));
    } else {
      view.Render(false, true);
      glFinish();
    }
  };
  // The frame that shows the model and the next one, which makes the display lists that the
  // frames of a turned view replay, are timed apart.
  const auto timed = [&] {
    const auto start = std::chrono::steady_clock::now();
    draw();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  state.counters["first_ms"] = timed();
  state.counters["second_ms"] = timed();
  for (auto _ : state) {
    if (motion == Motion::Turn)
      view.RotationY += 1;
    else
      view.Zoom *= 1.01;
    draw();
  }
  view.Release();
  state.counters["elements"] = static_cast<double>(fem.Elements.size());
}

// As the window shows a model after its analysis, the geometry, then the mesh.
void BM_RealFrameGeometry(benchmark::State& state) { Frame(state, *Mesh(), 0x11B, false); }
void BM_RealFrameMesh(benchmark::State& state) { Frame(state, *Mesh(), 0x11B | GraphFlags::Fem, false); }
// The mesh before its deformed shape is asked for.
void BM_RealFrameMeshUndeformed(benchmark::State& state) {
  Frame(state, *Mesh(), (0x11B & ~GraphFlags::Deform) | GraphFlags::Fem, false);
}
void BM_RealFrameGeometryZoomed(benchmark::State& state) { Frame(state, *Mesh(), 0x11B, false, Motion::Zoom); }
void BM_RealFrameMeshZoomed(benchmark::State& state) {
  Frame(state, *Mesh(), 0x11B | GraphFlags::Fem, false, Motion::Zoom);
}
void BM_RealPickPass(benchmark::State& state) { Frame(state, *Mesh(), 0x11B | GraphFlags::Fem, true); }

const std::shared_ptr<Fem<double>>& Plate() {
  static const std::shared_ptr<Fem<double>> plate = bench::QuadraticPlate();
  return plate;
}

// The potential map of a plane mesh of about 1e5 eight-node quadrilaterals, its scale shown.
void BM_RealFrameMapPlateQuadratic(benchmark::State& state) {
  Frame(state, *Plate(), GraphFlags::Scale, false, Motion::Turn, GraphMap::Potential);
}
// The same plate's mesh: element outlines over the grey faces.
void BM_RealFrameMeshPlateQuadratic(benchmark::State& state) { Frame(state, *Plate(), GraphFlags::Fem, false); }

}  // namespace

BENCHMARK(BM_RealFrameGeometry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFrameMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFrameMeshUndeformed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFrameGeometryZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFrameMeshZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealPickPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFrameMapPlateQuadratic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFrameMeshPlateQuadratic)->Unit(benchmark::kMillisecond);
