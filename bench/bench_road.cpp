// The whole road as the window takes it, on the data text of a generated plane rigid frame: the
// update (reading, checks, preparation), the mesh, the analysis (element matrices, solution,
// stresses), the results listing in Spanish and in English, and the translation of the listing
// by itself; and the whole analysis of a solid block. Each phase is timed once per size and
// reported as a counter, in seconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "../tests/results/FrameDataText.h"
#include "BenchModels.h"
#include "analysis/AnalysisStaticLineal.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "language/Translate.h"
#include "model/Error.h"
#include "model/Fem.h"

using namespace talu;
using talu::testing::FrameDataText;

namespace {

template <class Work>
double Seconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The bays of the square frame of about the given number of bars (bays (2 bays + 1)).
int BaysFor(long bars) { return static_cast<int>(std::lround((std::sqrt(1.0 + 8.0 * bars) - 1) / 4)); }

void UseLanguage(int language) {
  BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  LanguageCurrent = language;
}

// One road per size, with the options the window starts with (the model's own: conjugate
// gradients on the assembled rows, no renumbering).
void Road(benchmark::State& state, bool freePoints) {
  const int bays = BaysFor(state.range(0));
  const std::string data = FrameDataText(bays, freePoints);
  double read = 0, mesh = 0, analysis = 0, spanish = 0, english = 0, translation = 0, listingBytes = 0;
  try {
    for (auto _ : state) {
      // The reader recognises its keywords through the dictionaries.
      UseLanguage(LanguageSpanish);
      Fem<double> fem(0);
      AnalysisStaticLineal<double> analyse(&fem);
      read = Seconds([&] { fem.ReadData(data); });
      mesh = Seconds([&] { analyse.Run(nullptr, PhaseMesh, true, 1e12); });
      analysis = Seconds([&] { analyse.Run(nullptr, PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12); });
      std::string listing, translated;
      spanish = Seconds([&] { listing = fem.WriteResultsListing(-1); });
      UseLanguage(LanguageEnglish);
      english = Seconds([&] { translated = fem.WriteResultsListing(-1); });
      std::string alone;
      translation = Seconds([&] { alone = Translate(listing, AlignmentRight, 3333); });
      LanguageCurrent = LanguageSpanish;
      if (alone != translated) state.SkipWithError("the English listing is not the translation of the Spanish one");
      listingBytes = static_cast<double>(listing.size());
      state.SetIterationTime(read + mesh + analysis + spanish + english);
      state.counters["bars"] = static_cast<double>(fem.Lines.size());
      state.counters["points"] = static_cast<double>(fem.Points.size());
      state.counters["dof"] = fem.DofCount;
    }
  } catch (const Error<std::string>& error) {
    LanguageCurrent = LanguageSpanish;
    state.SkipWithError(error.message.c_str());
    return;
  }
  state.counters["read_s"] = read;
  state.counters["mesh_s"] = mesh;
  state.counters["analyse_s"] = analysis;
  state.counters["listing_es_s"] = spanish;
  state.counters["listing_en_s"] = english;
  state.counters["translate_s"] = translation;
  state.counters["listing_B"] =
      benchmark::Counter(listingBytes, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

// Bar counts from 10^3 to 10^5, half a decade apart.
void RoadSizes(benchmark::internal::Benchmark* benchmark) {
  for (long bars : {1000L, 3000L, 10000L, 30000L, 100000L}) benchmark->Arg(bars);
  benchmark->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// The solid cantilever of linear hexahedra (bench/BenchModels.h) analysed as the window runs it
// with the model's own options (conjugate gradients on the assembled rows, the mesher's order):
// the mesh, the element matrices, the solution (assembly and iterations) and the stresses.
void SolidRoad(benchmark::State& state) {
  const std::string data = talu::bench::BlockDataText(1, state.range(0));
  double read = 0, mesh = 0, matrices = 0, solution = 0, stresses = 0;
  for (auto _ : state) {
    UseLanguage(LanguageSpanish);
    Fem<double> fem(0);
    AnalysisStaticLineal<double> analyse(&fem);
    bool failed = false;
    try {
      read = Seconds([&] { fem.ReadData(data); });
      mesh = Seconds([&] { failed = analyse.Run(nullptr, PhaseMesh, true, 1e12); });
      matrices = Seconds([&] { failed = failed || analyse.Run(nullptr, PhaseElementMatrices, true, 1e12); });
      solution = Seconds([&] { failed = failed || analyse.Run(nullptr, PhaseSolve, true, 1e12); });
      stresses = Seconds([&] { failed = failed || analyse.Run(nullptr, PhaseStresses, true, 1e12); });
    } catch (const Error<std::string>& error) {
      state.SkipWithError(error.message.c_str());
      return;
    }
    if (failed) {
      state.SkipWithError("the analysis failed");
      return;
    }
    state.SetIterationTime(read + mesh + matrices + solution + stresses);
    state.counters["dof"] = fem.DofCount;
    state.counters["elements"] = static_cast<double>(fem.Elements.size());
  }
  state.counters["read_s"] = read;
  state.counters["mesh_s"] = mesh;
  state.counters["matrices_s"] = matrices;
  state.counters["solve_s"] = solution;
  state.counters["stresses_s"] = stresses;
}

}  // namespace

BENCHMARK(SolidRoad)->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Road, frame, false)->Apply(RoadSizes);
BENCHMARK_CAPTURE(Road, frame_with_free_points, true)->Apply(RoadSizes);
