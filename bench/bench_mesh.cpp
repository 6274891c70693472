// The structured mesher of mapped areas: the nodes and element node lists of a plane area of
// about 10^5 cells, quadrilaterals or triangles, reported as time per element. The area has a
// circular-arc side, so every interior node goes through the map's transfinite plane form.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/AreaMapped.h"
#include "geometry/LineArc.h"
#include "geometry/LinePolynomial.h"
#include "geometry/Node.h"
#include "geometry/Point.h"
#include "model/ModelExtent.h"

using namespace talu;

namespace {

// A quarter annulus of radii 1 and 2, divisions cells along each side.
struct QuarterAnnulus {
  std::vector<std::unique_ptr<Point<double>>> points;
  ModelExtent<double> extent{points};
  std::vector<std::unique_ptr<Line<double>>> lines;
  AreaMapped<double> area;
  NodeOwnerList<double> nodes;

  explicit QuarterAnnulus(int divisions) {
    auto point = [&](double x, double y) {
      points.push_back(std::make_unique<Point<double>>());
      points.back()->Coordinates = {x, y};
      return points.back().get();
    };
    Point<double>* centre = point(0, 0);
    Point<double>* a = point(1, 0);
    Point<double>* b = point(2, 0);
    Point<double>* c = point(0, 2);
    Point<double>* d = point(0, 1);
    auto add = [&](std::unique_ptr<Line<double>> line, std::vector<Point<double>*> through) {
      line->Number = static_cast<int>(lines.size()) + 1;
      line->Points = std::move(through);
      line->Divisions = divisions;
      line->PrepareGeometry(extent.Negligible());
      lines.push_back(std::move(line));
      return lines.back().get();
    };
    area.Number = 1;
    area.PolynomialLines = false;
    area.Lines = {add(std::make_unique<LinePolynomial<double>>(), {a, b}),
                  add(std::make_unique<LineArc<double>>(), {b, centre, c}),
                  add(std::make_unique<LinePolynomial<double>>(), {c, d}),
                  add(std::make_unique<LineArc<double>>(), {a, centre, d})};
    area.PrepareGeometry(0);
  }
};

void MeshMappedArea(benchmark::State& state) {
  const int divisions = static_cast<int>(state.range(0));
  const bool triangles = state.range(1) != 0;
  std::size_t elements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto model = std::make_unique<QuarterAnnulus>(divisions);
    state.ResumeTiming();
    model->area.MeshNodes(model->nodes, 2, 3, 1, 0, 1, triangles, nullptr, 0);
    elements = model->area.ElementNodes.size();
    benchmark::DoNotOptimize(model->area.Nodes.data());
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["time_per_element"] = benchmark::Counter(static_cast<double>(elements),
                                                          benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}
BENCHMARK(MeshMappedArea)
    ->ArgNames({"divisions", "triangles"})
    ->Args({100, 0})
    ->Args({316, 0})
    ->Args({224, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
