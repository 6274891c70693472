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
  // Two bars per node, three degrees of freedom per node: 1.5e5 of them make 1e5 bars.
  static const std::shared_ptr<Fem<double>> fem = bench::Frame(2, 150000);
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

// A 4 by 2 plate of 448 by 224 eight-node field quadrilaterals (about 1e5), its potential set to
// 20 + 20 x in state 1 without solving: the map draws the same whatever made the values.
const std::shared_ptr<Fem<double>>& PlateMesh() {
  static const std::shared_ptr<Fem<double>> fem = [] {
    auto model = std::make_shared<Fem<double>>(0);
    model->ReadData(
        "ÁREAS\r\n  1   RECTÁNGULO  0 0 4 2\r\n"
        "MALLADO_LÍNEAS\r\n  1 448\r\n  2 224\r\n  3 448\r\n  4 224\r\n"
        "MATERIALES\r\n  1   CONDUCTIVIDAD 50\r\n"
        "ELEMENTOS_ÁREAS\r\n  1   CAMPO  CUADRÁNGULO_CUADRÁTICO  1\r\n"
        "DESPLAZAMIENTOS_GLOBALES_LÍNEAS\r\n  4   1   20.0\r\n");
    model->Mesh(nullptr);
    for (const auto& node : model->Nodes) {
      if (node->Displacements.size() < 2) node->Displacements.resize(2);
      node->Displacements[1] = {20 + 20 * node->Coordinates.at(0)};
    }
    model->ResultMaxima = {100, 1, 1};
    model->StateShown = 1;
    return model;
  }();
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
