// The plane geometry kernel: the resolution of line crossings at the end of an areas section, on
// a grid of overlapping free areas (regular polygons), each cutting its neighbours.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/Area.h"
#include "geometry/AreaFree.h"
#include "geometry/Line.h"
#include "model/Fem.h"

using namespace talu;

namespace {

// side x side polygons of n sides, one unit apart, of radius 0.7: each overlaps the four next to it.
std::unique_ptr<Fem<double>> OverlappingPolygons(int side, int n) {
  auto fem = std::make_unique<Fem<double>>(0);
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      std::vector<Point<double>*> corners;
      for (int k = 0; k < n; ++k) {
        const double angle = 6.283185307179586 * k / n + 0.1;
        corners.push_back(fem->FindPoint({i + 0.7 * std::cos(angle), j + 0.7 * std::sin(angle)}, 1, 1e-9, true));
      }
      auto area = std::make_unique<AreaFree<double>>(true);
      area->Number = static_cast<int>(fem->Areas.size()) + 1;
      for (int k = 0; k < n; ++k) area->Lines.push_back(fem->FindLine({corners[k], corners[(k + 1) % n]}, true));
      fem->Areas.push_back(std::move(area));
      fem->Areas.back()->PrepareGeometry(1);
    }
  return fem;
}

void ResolveOverlappingAreas(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  std::size_t lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto fem = OverlappingPolygons(side, n);
    state.ResumeTiming();
    fem->ResolveAreaIntersections();
    lines = fem->Lines.size();
    state.PauseTiming();
    fem.reset();
    state.ResumeTiming();
  }
  state.counters["areas"] = side * side;
  state.counters["lines_after"] = static_cast<double>(lines);
}
BENCHMARK(ResolveOverlappingAreas)->Args({4, 32})->Args({8, 32})->Unit(benchmark::kMillisecond);

// The crossing search and cutting alone, without the contour checks that follow it.
void SplitOverlappingAreas(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const int n = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    auto fem = OverlappingPolygons(side, n);
    std::vector<Area<double>*> areas;
    for (const auto& area : fem->Areas) areas.push_back(area.get());
    state.ResumeTiming();
    benchmark::DoNotOptimize(fem->SplitIntersectingLines(areas));
    state.PauseTiming();
    fem.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(SplitOverlappingAreas)->Args({8, 32})->Unit(benchmark::kMillisecond);

}  // namespace
