// Frames of the graphics view through the recording view, on a plane frame mesh of about 1e5
// bar elements: the normal pass (extents, map range, load maxima and every drawing pass) and the
// pick pass (every node and element under its name). The harness the drawing passes fill: the
// time per frame is what redrawing with the mouse held costs, less the OpenGL driver. And the map
// pass of a plane mesh of about 1e5 quadratic quadrilaterals under a linear potential.
#include <benchmark/benchmark.h>

#include <string>

#include "../tests/graphics/RecordingGraph.h"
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

}  // namespace

BENCHMARK(BM_SceneNormalPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScenePickPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapPassPlateQuadratic)->Unit(benchmark::kMillisecond);
