// The solution diagnostic: its lines for each storage and solver, and the phase times of full,
// partial and missing runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/AnalysisStaticLineal.h"
#include "analysis/StorageEstimate.h"
#include "base/Error.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"
#include "results/SolutionDiagnostic.h"

using namespace talu;

namespace {

// Every figure starts with a different digit, so a line built from the wrong estimate shows at
// once: a profile matrix must print 300 kbytes and 600 Mflops, a renumbered one 40 kbytes and 70
// Mflops.
SolverCostEstimate Costs() {
  SolverCostEstimate cost;
  cost.DenseBytes = 2e6;
  cost.ProfileBytes = 3e5;
  cost.RenumberedProfileBytes = 4e4;
  cost.SparseBytes = 1234;
  cost.DenseOperations = 5e9;
  cost.ProfileOperations = 6e8;
  cost.RenumberedProfileOperations = 7e7;
  cost.IterativeOperations = 56789;
  return cost;
}

// Each test gets a fresh fixture and so its own fem, which it may alter freely; the language is
// global and needs TearDown.
class SolutionDiagnostic : public ::testing::Test {
 protected:
  Fem<double> fem{0};

  void SetUp() override {
    BuildDictionaries(LanguageSpanish, TableKeywords2, TableResultNames, TableMessages2);
    // Three states go with the eight laps below: 2 * 3 + 2, the same relation the real analysis is
    // held to further down.
    fem.LoadStateCount = 3;
    fem.DofCount = 12;
    // Mesh, element matrices, two laps for each of states 1 and 2, end of the solution, stresses.
    fem.Timer.Laps = {0.1, 0.3, 0.4, 0.6, 0.7, 0.8, 1.2, 1.5};
    // Printed as 42: the diagnostic shows one more than the stored count.
    fem.IterationCount = 41;
  }
  // The language outlives the fixture. Without this, the test that switches to English would leave
  // it set for whatever runs next in the same process.
  void TearDown() override { LanguageCurrent = LanguageSpanish; }
};

// The accented letters are single bytes written as hex escapes. Such an escape swallows every hex
// digit after it, so it works here only because the next letter, m, is not one.
const std::vector<std::string> kCounts = {" N\xFAmero de nodos     = 0", " N\xFAmero de elementos = 0",
                                          " N\xFAmero de gdl       = 12"};
// Laps are readings since the start, so a phase is the difference of two: elements 0.3 - 0.1 = 200
// ms, system 1.2 - 0.3 = 900 ms, stresses 1.5 - 1.2 = 300 ms. Percentages are of the last lap,
// rounded: 0.1 / 1.5 gives 7%.
const std::vector<std::string> kTimes = {
    " Tiempo de mallado   = 100 ms (7%)",  " Tiempo de elementos = 200 ms (13%)", " Tiempo de sistema   = 900 ms (60%)",
    " Tiempo de tensiones = 300 ms (20%)", " Tiempo total        = 1.5 s (100%)"};

// Takes first by value, so nested calls build up a copy and the shared constants stay unchanged.
std::vector<std::string> Join(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Unassembled storage has no memory or operations lines, and a condition number of 0 leaves its
// line out. The long format only adds digits: 1234 bytes read 1.234 instead of 1.23 kbytes.
TEST_F(SolutionDiagnostic, TheLinesFollowTheStorageAndTheSolver) {
  const struct {
    MatrixStorageKind storage;
    char renumbering, iterative, longFormat;
    double condition;
    std::vector<std::string> storageLines;
    std::vector<std::string> solverLines;
  } cases[] = {
      {MatrixStorageSparse, 0, 1, 0, 0,
       {" Memoria             = 1.23 kbytes", " Operaciones         = 56.8 kflops"},
       {" Iteraciones         = 42"}},
      {MatrixStorageProfile, 0, 0, 0, 0,
       {" Memoria             = 300 kbytes", " Operaciones         = 600 Mflops"},
       {}},
      {MatrixStorageProfile, 1, 0, 0, 2.5e7,
       {" Memoria             = 40 kbytes", " Operaciones         = 70 Mflops"},
       {" N\xFAmero de condici\xF3n = 2.5000e+07"}},
      {MatrixStorageDense, 0, 0, 1, 0,
       {" Memoria             = 2 Mbytes", " Operaciones         = 5 Gflops"},
       {}},
      {MatrixStorageSparse, 0, 1, 1, 0,
       {" Memoria             = 1.234 kbytes", " Operaciones         = 56.789 kflops"},
       {" Iteraciones         = 42"}},
      {MatrixStorageUnassembled, 0, 1, 0, 0, {}, {" Iteraciones         = 42"}},
  };
  // All cases share one fem, so each must set all five fields, or a value would carry over from
  // the case before.
  for (const auto& each : cases) {
    fem.MatrixStorage = each.storage;
    fem.Renumbering = each.renumbering;
    fem.Iterative = each.iterative;
    fem.LongFormat = each.longFormat;
    fem.ConditionNumber = each.condition;
    EXPECT_EQ(WriteSolutionDiagnostic(fem, Costs()),
              Join(Join(Join(kCounts, each.storageLines), kTimes), each.solverLines))
        << each.storage << " " << int(each.renumbering) << " " << int(each.longFormat);
  }
}

// A phase whose closing lap was never taken shows zero; no percentage exceeds 100.
TEST_F(SolutionDiagnostic, PhasesThatDidNotRunTakeNoTime) {
  // Drops the two storage lines, so the times follow the counts directly.
  fem.MatrixStorage = MatrixStorageUnassembled;
  const struct {
    std::vector<double> laps;
    std::vector<std::string> times;
  } cases[] = {
      {{},
       {" Tiempo de mallado   = 0 ns (0%)", " Tiempo de elementos = 0 ns (0%)", " Tiempo de sistema   = 0 ns (0%)",
        " Tiempo de tensiones = 0 ns (0%)", " Tiempo total        = 0 ns (100%)"}},
      {{0.25},
       {" Tiempo de mallado   = 250 ms (100%)", " Tiempo de elementos = 0 ns (0%)", " Tiempo de sistema   = 0 ns (0%)",
        " Tiempo de tensiones = 0 ns (0%)", " Tiempo total        = 250 ms (100%)"}},
      // Meshed and element matrices, then the solution failed in state 1.
      {{0.25, 0.5, 0.75},
       {" Tiempo de mallado   = 250 ms (33%)", " Tiempo de elementos = 250 ms (33%)", " Tiempo de sistema   = 0 ns (0%)",
        " Tiempo de tensiones = 0 ns (0%)", " Tiempo total        = 750 ms (100%)"}},
  };
  // With laps 0.25, 0.5 and 0.75 the total is the last lap, 750 ms, but the final 250 ms belong to
  // no closed phase: the percentages add up to 66, not 100. With no laps the total still reads
  // 100%.
  for (const auto& each : cases) {
    fem.Timer.Laps = each.laps;
    EXPECT_EQ(WriteSolutionDiagnostic(fem, Costs()), Join(Join(kCounts, each.times), {" Iteraciones         = 42"}));
  }
}

// The laps of a real analysis of two load states close every phase.
TEST_F(SolutionDiagnostic, AnAnalysedModelAccountsForItsWholeRun) {
  // One bar with point 2 free along x only, loaded in states 1 and 2.
  Fem<double> model(0);
  model.ReadData(
      "PUNTOS\r\n1 0 0\r\n2 2 0\r\n"
      "L\xCDNEAS\r\n1 POLINOMIAL 1 2\r\n"
      "MATERIALES\r\n1 YOUNG 210e6\r\n"
      "PROPIEDADES\r\n1 1e-4\r\n"
      "ELEMENTOS_L\xCDNEAS\r\n1 ARTICULADO 1 1\r\n"
      "DESPLAZAMIENTOS_GLOBALES_PUNTOS\r\n1 0 0.0 0.0\r\n2 0 LIBRE 0.0\r\n"
      "CARGAS_GLOBALES_PUNTOS\r\n2 1 5.0 0.0\r\n2 2 7.0 0.0\r\n");
  AnalysisStaticLineal<double> analysis(&model);
  // Run returns false on success; the lap count below holds only for a run that went through all
  // four phases.
  ASSERT_FALSE(analysis.Run(nullptr, PhaseMesh | PhaseElementMatrices | PhaseSolve | PhaseStresses, true, 1e12));
  // States that combine others are left out of the count, as they add no laps of their own.
  const int primaryStates = model.LoadStateCount - static_cast<int>(model.CombinationStates.size());
  ASSERT_EQ(model.Timer.Laps.size(), static_cast<std::size_t>(2 * primaryStates + 2));
  const PhaseTimes times = MeasurePhaseTimes(model.Timer, primaryStates);
  // The phases are differences of laps, so their sum may be off by rounding; the total is the last
  // lap itself and is compared exactly.
  EXPECT_DOUBLE_EQ(times.Meshing + times.ElementMatrices + times.System + times.Stresses, times.Total);
  EXPECT_EQ(times.Total, model.Timer.Laps.back());
}

// The iterative solver shows, after its iterations, the bound it proved of its answer's error and
// the condition estimate of its own scalars; a bound of 0 (none formed) is not shown.
TEST_F(SolutionDiagnostic, TheIterativeSolverShowsItsBoundAndItsEstimate) {
  fem.MatrixStorage = MatrixStorageSparse;
  fem.Iterative = 1;
  fem.ConditionNumber = 7.03243e6;
  fem.ErrorBound = 4.80554e-8;
  EXPECT_EQ(WriteSolutionDiagnostic(fem, Costs()),
            Join(Join(Join(kCounts, {" Memoria             = 1.23 kbytes", " Operaciones         = 56.8 kflops"}), kTimes),
                 {" Iteraciones         = 42", " Cota del error      = 4.81e-08",
                  " N\xFAmero de condici\xF3n = 7.0324e+06"}));
  // Without the bound the condition number moves up to index 11, after 3 counts, 2 storage lines,
  // 5 times and the iterations.
  fem.ErrorBound = 0;
  EXPECT_EQ(WriteSolutionDiagnostic(fem, Costs()).at(11), " N\xFAmero de condici\xF3n = 7.0324e+06");
}

// The condition number shows with either solver, the iterations and the bound only with the
// iterative one: 3 + 2 + 5 + 1 = 11 lines, or 13, although the bound is set in both passes.
TEST_F(SolutionDiagnostic, EnglishKeepsTheEqualSignsInOneColumn) {
  fem.ConditionNumber = 3;
  fem.ErrorBound = 2e-8;
  LanguageCurrent = LanguageEnglish;
  for (const char iterative : {0, 1}) {
    fem.Iterative = iterative;
    const std::vector<std::string> lines = WriteSolutionDiagnostic(fem, Costs());
    ASSERT_EQ(lines.size(), iterative ? 13u : 11u);
    // Guards against a pass in the wrong language, since the Spanish lines have their equal sign
    // in column 21 too.
    EXPECT_EQ(lines[0].find("N\xFAmero"), std::string::npos) << lines[0];
    for (const std::string& line : lines) EXPECT_EQ(line.find('='), 21u) << line;
  }
}

}  // namespace
