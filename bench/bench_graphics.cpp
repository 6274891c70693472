// Frames of the graphics view through the recording view, on a plane frame mesh of about 1e5
// bar elements: the normal pass (extents, map range, load maxima and every drawing pass) and the
// pick pass (every node and element under its name). The harness the drawing passes fill: the
// time per frame is what redrawing with the mouse held costs, less the OpenGL driver. And the map
// pass of a plane mesh of about 1e5 quadratic quadrilaterals under a linear potential. And a frame
// of a continuous beam of 50,000 bars, each its own line, with its moments and every label asked.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "../tests/graphics/RecordingGraph.h"
#include "../tests/graphics/ViewModels.h"
#include "BenchModels.h"
#include "geometry/Node.h"
#include "model/Fem.h"

using namespace talu;

namespace {

const std::shared_ptr<Fem<double>>& Mesh() {
  static const std::shared_ptr<Fem<double>> fem = bench::DrawnFrame();
  return fem;
}

void Frame(benchmark::State& state, bool pick) {
  Fem<double>& fem = *Mesh();
  testing_support::RecordingGraph view(&fem);
  // The last load state shown, its reactions drawn: the map range and the load maxima measure it.
  fem.StateShown = fem.LoadStateCount - 1;
  view.Flags = 0x5B | GraphFlags::Reactions;
  view.SetProjection(1200, 800);
  for (auto _ : state) {
    view.Clear();
    view.Render(pick, !pick);
    benchmark::DoNotOptimize(view.Calls.data());
  }
  state.counters["elements"] = static_cast<double>(fem.Elements.size());
  state.counters["calls"] = static_cast<double>(view.Calls.size());
}

void BM_SceneNormalPass(benchmark::State& state) { Frame(state, false); }
void BM_ScenePickPass(benchmark::State& state) { Frame(state, true); }

const std::shared_ptr<Fem<double>>& PlateMesh() {
  static const std::shared_ptr<Fem<double>> fem = bench::QuadraticPlate();
  return fem;
}

void BM_MapPassPlateQuadratic(benchmark::State& state) {
  Fem<double>& fem = *PlateMesh();
  testing_support::RecordingGraph view(&fem);
  view.Map = GraphMap::Potential;
  view.SetProjection(1200, 800);
  view.ComputeExtents();
  for (auto _ : state) {
    view.Clear();
    view.DrawMap();
    benchmark::DoNotOptimize(view.Calls.data());
  }
  state.counters["elements"] = static_cast<double>(fem.Elements.size());
  state.counters["calls"] = static_cast<double>(view.Calls.size());
}

// A continuous beam of 50,000 bars of 0.01 m, each its own line, over 100 spans of 5 m, pinned
// at x = 0 and on rollers, 1 per metre downwards on every line, analysed once.
const std::shared_ptr<Fem<double>>& FineBeam() {
  static const std::shared_ptr<Fem<double>> fem = [] {
    constexpr int Bars = 50000, PerSpan = 500;
    std::string text = "PUNTOS\r\n", lines = "LÍNEAS\r\n", elements = "ELEMENTOS_LÍNEAS\r\n",
                loads = "CARGAS_GLOBALES_LÍNEAS\r\n", supports = "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n  1 0 0 0 LIBRE\r\n";
    for (int i = 0; i <= Bars; ++i) text += "  " + std::to_string(i + 1) + " " + std::to_string(0.01 * i) + " 0\r\n";
    for (int i = 1; i <= Bars; ++i) {
      const std::string n = std::to_string(i);
      lines += "  " + n + " POLINOMIAL " + n + " " + std::to_string(i + 1) + "\r\n";
      elements += "  " + n + " RÍGIDO 1 1\r\n";
      loads += "  " + n + " 1 UNIFORME 0 -1\r\n";
      if (i % PerSpan == 0) supports += "  " + std::to_string(i + 1) + " 0 LIBRE 0 LIBRE\r\n";
    }
    text += lines + "MATERIALES\r\n  1 YOUNG 2e8\r\nPROPIEDADES\r\n  1 0.01 1e-4\r\n" + elements + supports + loads;
    auto model = std::make_shared<Fem<double>>(0);
    if (const std::string message = testing_support::ReadModel(*model, text, true, true); !message.empty()) {
      std::fprintf(stderr, "%s\n", message.c_str());
      model.reset();
    }
    return model;
  }();
  return fem;
}

void BM_SceneDiagramLabelsFineBeam(benchmark::State& state) {
  if (!FineBeam()) {
    state.SkipWithError("the beam did not solve");
    return;
  }
  Fem<double>& fem = *FineBeam();
  fem.StateShown = 1;
  testing_support::RecordingGraph view(&fem);
  view.Flags = 0x11B | GraphFlags::Bend;
  // Every label asked (1), or none (0).
  view.NumberingSelector = state.range(0) != 0 ? 0x40 : 1;
  view.SetProjection(1200, 800);
  view.ComputeDeformationScale();
  for (auto _ : state) {
    view.Clear();
    view.Render(false, true);
    benchmark::DoNotOptimize(view.Calls.data());
  }
  state.counters["lines"] = static_cast<double>(fem.Lines.size());
  state.counters["labels"] = static_cast<double>(view.Count("CallLists"));
}

}  // namespace

BENCHMARK(BM_SceneDiagramLabelsFineBeam)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneNormalPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScenePickPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapPassPlateQuadratic)->Unit(benchmark::kMillisecond);
