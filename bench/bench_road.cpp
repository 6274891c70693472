// The whole road as the window takes it, on the data text of a generated plane rigid frame: the
// update (reading, checks, preparation), the mesh, the analysis (element matrices, solution,
// stresses), the results listing in Spanish and in English, and the translation of the listing
// by itself; the reading of a long beam whose loads are given by "TODAS"; and the whole analysis
// of a solid block. Each model is solved as the window solves it while its solver options are
// automatic; the plain frame is also solved by the conjugate gradients, the model's own options,
// for comparison. The frame's and the beam's phases hear a progress callback as the window
// gives them one. Each phase is timed once per size and reported as a counter, in seconds, with
// its growth exponent from the size before (the last size's exponents are those between the two
// largest sizes).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <iterator>
#include <map>
#include <string>

#include "../tests/results/FrameDataText.h"
#include "BenchModels.h"
#include "BenchPlainIteration.h"
#include "BenchSeconds.h"
#include "analysis/AnalysisStaticLineal.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "language/Translate.h"
#include "base/Error.h"
#include "model/Fem.h"
#include "results/ResultsListing.h"

using namespace talu;
using talu::bench::Seconds;
using talu::testing::BeamDataText;
using talu::testing::FrameDataText;
using talu::testing::FrameLineLoads;

namespace {

// The bays of the square frame of about the given number of bars (bays (2 bays + 1)).
int BaysFor(long bars) { return static_cast<int>(std::lround((std::sqrt(1.0 + 8.0 * bars) - 1) / 4)); }

void UseLanguage(int language) {
  BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
  LanguageCurrent = language;
}

enum class Solver { Window, ConjugateGradients };

// The solver the window chooses for a model read while its solver options are automatic, unless
// the conjugate gradients are asked for. Returns its label.
std::string TakeSolver(Fem<double>& fem, Solver solver) {
  if (solver == Solver::Window) fem.TakeAutomaticSolverOptions();
  return fem.Iterative != 0 ? "conjugate gradients" : "profile Cholesky";
}

// The window's progress callback without the window: a text that may be dropped is shown at most
// every 0.1 s, a shown text is kept as the status message, and the model's stop flag is heard.
class WindowProgress {
 public:
  explicit WindowProgress(Fem<double>& fem) {
    model_ = &fem;
    fem.StopFlag = 0;
    shown_ = std::chrono::steady_clock::now();
    reports_ = 0;
  }
  ~WindowProgress() { model_ = nullptr; }
  static long Reports() { return reports_; }
  static void Report(int /*progressId*/, const std::string& text, int /*busy*/, bool throttle) {
    const auto now = std::chrono::steady_clock::now();
    if (throttle && now - shown_ < std::chrono::milliseconds(100)) return;
    shown_ = now;
    status_ = text;
    ++reports_;
    if (model_ != nullptr && model_->StopFlag)
      throw Error<std::string>(ErrorCodeInterrupted, "Proceso interrumpido por el usuario");
  }

 private:
  static inline Fem<double>* model_ = nullptr;
  static inline std::chrono::steady_clock::time_point shown_{};
  static inline std::string status_;
  static inline long reports_ = 0;
};

// The phase times of each road by its size, for the growth exponent of each phase from the size
// before: log(t / t0) / log(n / n0) with n the bars of each size.
class Growth {
 public:
  void Record(benchmark::State& state, const std::string& road, double bars,
              const std::map<std::string, double>& phases) {
    auto& sizes = roads_[road];
    const auto before = sizes.empty() ? sizes.end() : std::prev(sizes.end());
    for (const auto& [phase, seconds] : phases) {
      state.counters[phase + "_s"] = seconds;
      if (before == sizes.end() || !(bars > before->first)) continue;
      const double earlier = before->second.at(phase);
      if (earlier > 0 && seconds > 0)
        state.counters[phase + "_exp"] = std::log(seconds / earlier) / std::log(bars / before->first);
    }
    sizes[bars] = phases;
  }

 private:
  std::map<std::string, std::map<double, std::map<std::string, double>>> roads_;
};

Growth& Growths() {
  static Growth growth;
  return growth;
}

// One road per size, solved as the window solves it or by the conjugate gradients.
void Road(benchmark::State& state, const std::string& road, bool freePoints, FrameLineLoads lineLoads, Solver solver) {
  const int bays = BaysFor(state.range(0));
  const std::string data = FrameDataText(bays, freePoints, lineLoads);
  double read = 0, mesh = 0, analysis = 0, spanish = 0, english = 0, translation = 0, listingBytes = 0, bars = 0;
  long reports = 0;
  try {
    for (auto _ : state) {
      // The reader recognises its keywords through the dictionaries.
      UseLanguage(LanguageSpanish);
      Fem<double> fem(0);
      AnalysisStaticLineal<double> analyse(&fem);
      const WindowProgress progress(fem);
      const ProgressCallback report = &WindowProgress::Report;
      read = Seconds([&] { fem.ReadData(data, report); });
      state.SetLabel(TakeSolver(fem, solver));
      mesh = Seconds([&] { analyse.Run(report, PhaseMesh, true, 1e12); });
      analysis = Seconds([&] { analyse.Run(report, PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12); });
      std::string listing, translated;
      spanish = Seconds([&] { listing = ComposeResultsListing(fem, -1, report); });
      UseLanguage(LanguageEnglish);
      english = Seconds([&] { translated = ComposeResultsListing(fem, -1, report); });
      std::string alone;
      translation = Seconds([&] { alone = Translate(listing, AlignmentRight, 3333); });
      LanguageCurrent = LanguageSpanish;
      if (alone != translated) state.SkipWithError("the English listing is not the translation of the Spanish one");
      listingBytes = static_cast<double>(listing.size());
      state.SetIterationTime(read + mesh + analysis + spanish + english);
      reports = WindowProgress::Reports();
      bars = static_cast<double>(fem.Lines.size());
      state.counters["bars"] = bars;
      state.counters["points"] = static_cast<double>(fem.Points.size());
      state.counters["dof"] = fem.DofCount;
    }
  } catch (const Error<std::string>& error) {
    LanguageCurrent = LanguageSpanish;
    state.SkipWithError(error.message.c_str());
    return;
  }
  Growths().Record(state, road, bars,
                   {{"read", read},
                    {"mesh", mesh},
                    {"analyse", analysis},
                    {"listing_es", spanish},
                    {"listing_en", english},
                    {"translate", translation}});
  state.counters["reports"] = static_cast<double>(reports);
  state.counters["listing_B"] =
      benchmark::Counter(listingBytes, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

// Bar counts from 10^3 to 10^5, half a decade apart.
void RoadSizes(benchmark::internal::Benchmark* benchmark) {
  for (long bars : {1000L, 3000L, 10000L, 30000L, 100000L}) benchmark->Arg(bars);
  benchmark->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// The solid cantilever of linear hexahedra (bench/BenchModels.h) analysed as the window runs it,
// with the solver it chooses (conjugate gradients on the assembled rows, the mesher's order), from
// the reading to the results listing: the mesh, the element matrices, the solution (assembly,
// iterations and the proof of the answer) and the stresses, then the listing. Beside the proved
// solution, the iterations and seconds its plain residual stop alone took, and the bound shown.
void SolidRoad(benchmark::State& state) {
  const std::string data = talu::bench::BlockDataText(1, state.range(0));
  double read = 0, mesh = 0, matrices = 0, solution = 0, stresses = 0, listing = 0, plain = 0;
  for (auto _ : state) {
    UseLanguage(LanguageSpanish);
    Fem<double> fem(0);
    AnalysisStaticLineal<double> analyse(&fem);
    bool failed = false;
    const talu::bench::PlainTimed<>* timed = nullptr;
    try {
      read = Seconds([&] { fem.ReadData(data); });
      state.SetLabel(TakeSolver(fem, Solver::Window));
      mesh = Seconds([&] { failed = analyse.Run(nullptr, PhaseMesh, true, 1e12); });
      if (fem.Iterative != 0 && fem.MatrixStorage == MatrixStorageSparse) {
        auto solver = std::make_unique<talu::bench::PlainTimed<>>(SolveContext<double>{});
        timed = solver.get();
        analyse.Solver = std::move(solver);
      }
      matrices = Seconds([&] { failed = failed || analyse.Run(nullptr, PhaseElementMatrices, true, 1e12); });
      const auto start = std::chrono::steady_clock::now();
      solution = Seconds([&] { failed = failed || analyse.Run(nullptr, PhaseSolve, true, 1e12); });
      if (timed != nullptr) plain = timed->PlainSeconds(start);
      stresses = Seconds([&] { failed = failed || analyse.Run(nullptr, PhaseStresses, true, 1e12); });
      listing = Seconds([&] { ComposeResultsListing(fem, -1, nullptr); });
    } catch (const Error<std::string>& error) {
      state.SkipWithError(error.message.c_str());
      return;
    }
    if (failed) {
      state.SkipWithError("the analysis failed");
      return;
    }
    state.SetIterationTime(read + mesh + matrices + solution + stresses + listing);
    state.counters["dof"] = fem.DofCount;
    state.counters["elements"] = static_cast<double>(fem.Elements.size());
    state.counters["iterations"] = fem.IterationCount;
    state.counters["bound"] = fem.ErrorBound;
    state.counters["condition"] = fem.ConditionNumber;
    if (timed != nullptr) {
      state.counters["plain_iterations"] = timed->Model.PlainIterations;
      state.counters["corrections"] = timed->Model.Corrections;
    }
  }
  state.counters["read_s"] = read;
  state.counters["mesh_s"] = mesh;
  state.counters["matrices_s"] = matrices;
  state.counters["solve_s"] = solution;
  state.counters["plain_solve_s"] = plain;
  state.counters["stresses_s"] = stresses;
  state.counters["listing_s"] = listing;
  state.counters["road_s"] = read + mesh + matrices + solution + stresses + listing;
}

}  // namespace

BENCHMARK(SolidRoad)->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// The update of the beam of BeamDataText: its reading, the checks and the preparation, as the
// window runs it.
void BeamRead(benchmark::State& state) {
  const std::string data = BeamDataText(static_cast<int>(state.range(0)));
  double read = 0;
  long reports = 0;
  for (auto _ : state) {
    UseLanguage(LanguageSpanish);
    Fem<double> fem(0);
    const WindowProgress progress(fem);
    try {
      read = Seconds([&] { fem.ReadData(data, &WindowProgress::Report); });
    } catch (const Error<std::string>& error) {
      state.SkipWithError(error.message.c_str());
      return;
    }
    state.SetIterationTime(read);
    reports = WindowProgress::Reports();
    state.counters["bars"] = static_cast<double>(fem.Lines.size());
  }
  Growths().Record(state, "beam", static_cast<double>(state.range(0)), {{"read", read}});
  state.counters["reports"] = static_cast<double>(reports);
}

BENCHMARK_CAPTURE(Road, frame, "frame", false, FrameLineLoads::EachBeam, Solver::Window)->Apply(RoadSizes);
BENCHMARK_CAPTURE(Road, frame_conjugate_gradients, "frame_conjugate_gradients", false, FrameLineLoads::EachBeam,
                  Solver::ConjugateGradients)
    ->Apply(RoadSizes);
BENCHMARK_CAPTURE(Road, frame_with_free_points, "frame_with_free_points", true, FrameLineLoads::EachBeam,
                  Solver::Window)
    ->Apply(RoadSizes);
BENCHMARK_CAPTURE(Road, frame_loaded_by_all, "frame_loaded_by_all", false, FrameLineLoads::AllBars, Solver::Window)
    ->Apply(RoadSizes);
BENCHMARK(BeamRead)->Apply(RoadSizes);
