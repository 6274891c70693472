// Frames of the graphics view drawn for real into a GLX window, on a plane frame mesh of about 1e5
// bar elements, on the map and the mesh of a plate of 1e5 quadratic quadrilaterals and on the
// moment diagram of a beam of many bars: the time per frame of the normal pass (drawn and finished
// by the driver) and of the pick pass, the view turned or zoomed a little between frames; the
// first two frames apart.
// Run it on an X display, a virtual one as the tests have:
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench/bench_graphics_real
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

#include "../tests/graphics/real/GlxWindow.h"
#include "BenchModels.h"
#include "analysis/AnalysisStaticLineal.h"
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
// What is timed: the normal pass; one pick pass of the widest aperture at the centre; or a node
// pick in a corner, away from the model, as a click on empty space asks it.
enum class Timed { Frame, PickPass, NodePickAway };

void Frame(benchmark::State& state, Fem<double>& fem, int flags, Timed timed = Timed::Frame,
           Motion motion = Motion::Turn, int map = GraphMap::None, int numbering = 1) {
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
  view.NumberingSelector = numbering;
  view.ComputeDeformationScale();
  PickNames names;
  const auto draw = [&] {
    switch (timed) {
      case Timed::Frame:
        view.Render(false, true);
        glFinish();
        break;
      case Timed::PickPass:
        benchmark::DoNotOptimize(view.Pick(kWidth / 2, kHeight / 2, LargestPickAperture, names));
        break;
      case Timed::NodePickAway:
        benchmark::DoNotOptimize(view.PickNode(2, 2));
        break;
    }
  };
  // The frame that shows the model and the next one, which makes the display lists that the
  // frames of a turned view replay, are timed apart.
  const auto once = [&] {
    const auto start = std::chrono::steady_clock::now();
    draw();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  state.counters["first_ms"] = once();
  state.counters["second_ms"] = once();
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
void BM_RealFrameGeometry(benchmark::State& state) { Frame(state, *Mesh(), 0x11B); }
void BM_RealFrameMesh(benchmark::State& state) { Frame(state, *Mesh(), 0x11B | GraphFlags::Fem); }
// The mesh before its deformed shape is asked for.
void BM_RealFrameMeshUndeformed(benchmark::State& state) {
  Frame(state, *Mesh(), (0x11B & ~GraphFlags::Deform) | GraphFlags::Fem);
}
void BM_RealFrameGeometryZoomed(benchmark::State& state) { Frame(state, *Mesh(), 0x11B, Timed::Frame, Motion::Zoom); }
void BM_RealFrameMeshZoomed(benchmark::State& state) {
  Frame(state, *Mesh(), 0x11B | GraphFlags::Fem, Timed::Frame, Motion::Zoom);
}
void BM_RealPickPass(benchmark::State& state) { Frame(state, *Mesh(), 0x11B | GraphFlags::Fem, Timed::PickPass); }
void BM_RealNodePickAway(benchmark::State& state) {
  Frame(state, *Mesh(), 0x11B | GraphFlags::Fem, Timed::NodePickAway);
}

const std::shared_ptr<Fem<double>>& Plate() {
  static const std::shared_ptr<Fem<double>> plate = bench::QuadraticPlate();
  return plate;
}

// The potential map of a plane mesh of about 1e5 eight-node quadrilaterals, its scale shown.
void BM_RealFrameMapPlateQuadratic(benchmark::State& state) {
  Frame(state, *Plate(), GraphFlags::Scale, Timed::Frame, Motion::Turn, GraphMap::Potential);
}
// The same plate's mesh: element outlines over the grey faces.
void BM_RealFrameMeshPlateQuadratic(benchmark::State& state) { Frame(state, *Plate(), GraphFlags::Fem); }

// A propped cantilever of n bars of 0.01 m, each its own line, under a uniform load on every line,
// read from its data text and analysed as the window does; a longer one is propped every 5,000
// bars as well, since the direct solution's refinement refuses a single span of 50,000 bars as
// ill-conditioned.
std::shared_ptr<Fem<double>> Beam(int bars) {
  const std::string n = std::to_string(bars);
  std::string props;
  for (int p = 5000; p < bars; p += 5000) props += std::to_string(p + 1) + " 0 LIBRE 0 LIBRE\r\n";
  auto fem = std::make_shared<Fem<double>>(0);
  fem->ReadData("PUNTOS\r\nFOR i = 1, " + n + "+1\r\ni (i-1)*0.01 0\r\nEND\r\n"
                "LÍNEAS\r\nFOR i = 1, " + n + "\r\ni POLINOMIAL i i+1\r\nEND\r\n"
                "MATERIALES\r\n1 YOUNG 2e8\r\nPROPIEDADES\r\n1 0.01 1e-4\r\n"
                "ELEMENTOS_LÍNEAS\r\nFOR i = 1, " + n + "\r\ni RÍGIDO 1 1\r\nEND\r\n"
                "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 0 0 0 0\r\n" + props + std::to_string(bars + 1) +
                " 0 LIBRE 0 LIBRE\r\n"
                "CARGAS_GLOBALES_LÍNEAS\r\nFOR i = 1, " + n + "\r\ni 1 UNIFORME 0 -1\r\nEND\r\n");
  fem->Mesh(nullptr);
  // A slender beam converges slowly: the direct method on the profile, as the message asks.
  fem->Iterative = 0;
  fem->MatrixStorage = MatrixStorageProfile;
  AnalysisStaticLineal<double> analysis(fem.get());
  // Its condition number grows as the span's bar count to the fourth: above the window's limit at
  // 50,000 bars.
  analysis.Run(nullptr, PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e16);
  fem->StateShown = 1;
  return fem;
}

Fem<double>& BeamOf(int bars) {
  static std::map<int, std::shared_ptr<Fem<double>>> beams;
  auto& beam = beams[bars];
  if (!beam) beam = Beam(bars);
  return *beam;
}

// The beam as the window shows it after its analysis, with its moment diagram and the diagram's
// value labels, turned between frames.
void BM_RealFrameBeamMoment(benchmark::State& state) {
  Fem<double>& beam = BeamOf(static_cast<int>(state.range(0)));
  Frame(state, beam, 0x11B | GraphFlags::Bend, Timed::Frame, Motion::Turn, GraphMap::None, 0x40);
  state.SetComplexityN(state.range(0));
}

// The same beam as the window shows it after its update (F7): the model with its loads, every
// number and every value label asked for.
void BM_RealFrameBeamModel(benchmark::State& state) {
  Fem<double>& beam = BeamOf(static_cast<int>(state.range(0)));
  Frame(state, beam, 0x11B & ~GraphFlags::Deform, Timed::Frame, Motion::Turn, GraphMap::None, 0x40);
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_RealFrameGeometry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFrameMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFrameMeshUndeformed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFrameGeometryZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFrameMeshZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealPickPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealNodePickAway)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFrameMapPlateQuadratic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFrameMeshPlateQuadratic)->Unit(benchmark::kMillisecond);
// The first frames apart, and the growth of a turned frame with the bar count.
BENCHMARK(BM_RealFrameBeamMoment)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RealFrameBeamModel)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();
