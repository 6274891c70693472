// The whole road as the window takes it, on the data text of a generated plane rigid frame: the
// update (reading, checks, preparation), the mesh, the analysis (element matrices, solution,
// stresses), the results listing in Spanish and in English, and the translation of the listing
// by itself. Each phase is timed once per size and reported as a counter, in seconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "analysis/AnalysisStaticLineal.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "language/Translate.h"
#include "model/Error.h"
#include "model/Fem.h"

using namespace talu;

namespace {

// Sizes above this many bars are left out while a phase still takes too long for them: reading
// looks every point and line end up by number in a linear search and compares every pair of
// lines for overlap, so the update alone of 10^5 bars would take a quarter of an hour. Raise it
// to 100000 once reading is about linear.
constexpr long LargestRoadBars = 30000;

template <class Work>
double Seconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The frame of bays × bays square bays of 4 m by 3 m: points storey by storey from the fixed base
// up, the columns of each storey, then its beams, each beam under a uniform load and the left
// end of each floor pushed sideways. With freePoints, a point at mid-span of every beam that
// defines no line: the listing then finds it inside its beam and lists its displacements and
// the beam's forces there.
std::string FrameDataText(int bays, bool freePoints) {
  const int across = bays + 1;
  const auto point = [across](int i, int k) { return k * across + i + 1; };
  std::string text = "TÍTULO Pórtico de " + std::to_string(bays) + " por " + std::to_string(bays) + " vanos\r\n";
  text += "PUNTOS\r\n";
  for (int k = 0; k <= bays; ++k)
    for (int i = 0; i <= bays; ++i)
      text += std::to_string(point(i, k)) + " " + std::to_string(4 * i) + " " + std::to_string(3 * k) + "\r\n";
  if (freePoints)
    for (int k = 1; k <= bays; ++k)
      for (int i = 0; i < bays; ++i)
        text += std::to_string(across * across + (k - 1) * bays + i + 1) + " " + std::to_string(4 * i + 2) + " " +
                std::to_string(3 * k) + "\r\n";
  text += "LÍNEAS\r\n";
  int line = 0;
  std::string lineLoads;
  for (int k = 1; k <= bays; ++k) {
    for (int i = 0; i <= bays; ++i)
      text += std::to_string(++line) + " POLINOMIAL " + std::to_string(point(i, k - 1)) + " " +
              std::to_string(point(i, k)) + "\r\n";
    for (int i = 0; i < bays; ++i) {
      text += std::to_string(++line) + " POLINOMIAL " + std::to_string(point(i, k)) + " " +
              std::to_string(point(i + 1, k)) + "\r\n";
      lineLoads += std::to_string(line) + " 1 UNIFORME 0 -10\r\n";
    }
  }
  text += "MATERIALES\r\n1 YOUNG 2.1e8\r\n";
  text += "PROPIEDADES\r\n1 0.01 1e-4\r\n";
  text += "ELEMENTOS_LÍNEAS\r\nTODAS RÍGIDO 1 1\r\n";
  text += "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n";
  for (int i = 0; i <= bays; ++i) text += std::to_string(point(i, 0)) + " 0 0 0 0\r\n";
  text += "CARGAS_GLOBALES_PUNTOS\r\n";
  for (int k = 1; k <= bays; ++k) text += std::to_string(point(0, k)) + " 1 5 0 0\r\n";
  text += "CARGAS_GLOBALES_LÍNEAS\r\n" + lineLoads;
  return text;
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

// Bar counts from 10^3 to 10^5, half a decade apart, up to the cap.
void RoadSizes(benchmark::internal::Benchmark* benchmark) {
  for (long bars : {1000L, 3000L, 10000L, 30000L, 100000L})
    if (bars <= LargestRoadBars) benchmark->Arg(bars);
  benchmark->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK_CAPTURE(Road, frame, false)->Apply(RoadSizes);
BENCHMARK_CAPTURE(Road, frame_with_free_points, true)->Apply(RoadSizes);
