// The structured mesher of a mapped solid: a box of n x n x n hexahedra (n = 46 gives about 10^5),
// its faces, nodes and elements made from scratch in every iteration.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "elements/Element.h"
#include "geometry/AreaMapped.h"
#include "geometry/Line.h"
#include "geometry/VolumeMapped.h"
#include "model/Fem.h"

using namespace talu;

namespace {

struct Box {
  Fem<double> fem{0};
  std::unique_ptr<VolumeMapped<double>> volume = std::make_unique<VolumeMapped<double>>();

  Box(int n, int order, bool tetrahedra) {
    std::array<Point<double>*, 8> c{};
    for (int k = 0; k < 8; ++k)
      c[k] = fem.FindPoint({(k % 4 == 1 || k % 4 == 2) ? 1.0 : 0.0, (k % 4 >= 2) ? 1.0 : 0.0, k >= 4 ? 1.0 : 0.0}, 1,
                           1e-9, true);
    auto edge = [&](int a, int b) {
      Line<double>* line = fem.FindLine({c[a], c[b]}, true);
      line->Divisions = n;
      return line;
    };
    const int faces[6][4][2] = {{{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {{0, 1}, {1, 5}, {5, 4}, {4, 0}},
                                {{3, 0}, {0, 4}, {4, 7}, {7, 3}}, {{2, 3}, {3, 7}, {7, 6}, {6, 2}},
                                {{1, 2}, {2, 6}, {6, 5}, {5, 1}}, {{4, 5}, {5, 6}, {6, 7}, {7, 4}}};
    for (const auto& face : faces) {
      auto area = std::make_unique<AreaMapped<double>>();
      area->Number = static_cast<int>(fem.Areas.size()) + 1;
      for (const auto& ends : face) area->Lines.push_back(edge(ends[0], ends[1]));
      volume->Areas.push_back(area.get());
      fem.Areas.push_back(std::move(area));
    }
    volume->Number = 1;
    volume->ElementKind = 18;
    volume->ElementOrder = order;
    volume->Tetrahedra = tetrahedra;
  }
};

void MeshMappedSolid(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int order = static_cast<int>(state.range(1));
  const bool tetrahedra = state.range(2) != 0;
  std::size_t elements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto box = std::make_unique<Box>(n, order, tetrahedra);
    state.ResumeTiming();
    box->volume->MeshElements(box->fem.Nodes, box->fem.Elements, 1, nullptr, 0);
    elements = box->fem.Elements.size();
    state.PauseTiming();
    box.reset();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["per_element"] =
      benchmark::Counter(static_cast<double>(elements), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(MeshMappedSolid)
    ->Args({46, 1, 0})
    ->Args({20, 2, 0})
    ->Args({14, 1, 1})
    ->Args({27, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
