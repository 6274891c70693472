// The check of a finished plane mesh on a large Gmsh mesh: the quarter of a square plate 20 wide
// with a hole of radius 1, in quadratic triangles of a uniform size, their side nodes on the arc.
// Only the check is timed; it must pass.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/Error.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"

using namespace talu;

namespace {

// The road meshes through Gmsh only for a caller that watches its progress.
void Unwatched(int, const std::string&, int, bool) {}

std::string PlateText(double size) {
  return "PUNTOS\r\n  1   0 0\r\n  2   10 0\r\nLÍNEAS\r\n  1   POLINOMIAL  1 2\r\n"
         "ÁREAS\r\n  1   EXTRUSIÓN  1  0 10\r\n  2   CÍRCULO  0 0 1\r\n  3   RESTA  1 2\r\n"
         "MALLADO_PUNTOS\r\n  TODOS " +
         std::to_string(size) +
         "\r\nMATERIALES\r\n  1   YOUNG 2e8  POISSON 0.3\r\nPROPIEDADES\r\n  1   1.0\r\n"
         "ELEMENTOS_ÁREAS\r\n  TODAS   TENSIÓN_PLANA  TRIÁNGULO_CUADRÁTICO  1  1\r\n";
}

void CheckGmshPlate(benchmark::State& state, double size) {
  BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  double elements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto fem = std::make_unique<Fem<double>>(0);
    try {
      fem->ReadData(PlateText(size));
      fem->GenerateMesh(Unwatched);
      state.ResumeTiming();
      fem->CheckMesh(nullptr);
    } catch (const Error<std::string>& error) {
      state.SkipWithError(error.message.c_str());
      return;
    }
    state.PauseTiming();
    elements = static_cast<double>(fem->Elements.size());
    fem.reset();
    state.ResumeTiming();
  }
  state.counters["elements"] = elements;
  state.counters["time_per_element"] =
      benchmark::Counter(elements, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK_CAPTURE(CheckGmshPlate, size_0_1, 0.1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CheckGmshPlate, size_0_032, 0.032)->Iterations(1)->Unit(benchmark::kMillisecond);
