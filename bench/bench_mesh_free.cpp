// The free mesher on rectangles whose sides are cut into equal elements: the contour nodes
// triangulated, the interior refined to the contour's size and the mesh finished as linear
// triangles. A unit square at about 10^4, 10^5 and 10^6 triangles, reported as time per triangle,
// and a rectangle 100 x 0.1 at element sizes 0.1 and 0.05, whose long sides of nearly collinear
// nodes make every contour insertion's cavity large.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "geometry/AreaFree.h"
#include "geometry/LinePolynomial.h"
#include "geometry/Node.h"
#include "geometry/Point.h"
#include "model/ModelExtent.h"

using namespace talu;

namespace {

struct FreeRectangle {
  std::vector<std::unique_ptr<Point<double>>> points;
  ModelExtent<double> extent{points};
  std::vector<std::unique_ptr<Line<double>>> lines;
  AreaFree<double> area{true};
  NodeOwnerList<double> nodes;

  // width x height, the sides along x cut into across elements, those along y into up elements.
  FreeRectangle(double width, double height, int across, int up) {
    const double corners[4][2] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    for (const auto& corner : corners) {
      points.push_back(std::make_unique<Point<double>>());
      points.back()->Coordinates = {corner[0], corner[1]};
    }
    for (int k = 0; k < 4; ++k) {
      lines.push_back(std::make_unique<LinePolynomial<double>>());
      Line<double>& line = *lines.back();
      line.Number = k + 1;
      line.Points = {points[static_cast<std::size_t>(k)].get(), points[static_cast<std::size_t>((k + 1) % 4)].get()};
      line.Divisions = k % 2 == 0 ? across : up;
      line.PrepareGeometry(extent.Negligible());
      area.Lines.push_back(&line);
    }
    area.Number = 1;
  }
};

void MeshFreeRectangle(benchmark::State& state, double width, double height, int across, int up) {
  std::size_t triangles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto model = std::make_unique<FreeRectangle>(width, height, across, up);
    state.ResumeTiming();
    model->area.MeshNodes(model->nodes, 2, 3, 1, 0, 1, true, nullptr, 0);
    triangles = model->area.ElementNodes.size();
    benchmark::DoNotOptimize(model->area.Nodes.data());
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["time_per_triangle"] = benchmark::Counter(static_cast<double>(triangles),
                                                           benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

void MeshFreeSquare(benchmark::State& state) {
  const int divisions = static_cast<int>(state.range(0));
  MeshFreeRectangle(state, 1, 1, divisions, divisions);
}
BENCHMARK(MeshFreeSquare)->ArgName("divisions")->Arg(42)->Arg(132)->Arg(416)->Unit(benchmark::kMillisecond);

// The argument is the number of elements across the width 0.1.
void MeshFreeThinRectangle(benchmark::State& state) {
  const int up = static_cast<int>(state.range(0));
  MeshFreeRectangle(state, 100, 0.1, 1000 * up, up);
}
BENCHMARK(MeshFreeThinRectangle)->ArgName("across_width")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
