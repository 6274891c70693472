// A data text, as a fuzzer gives it, along the whole road the window takes: the reading with its
// checks, the mesh, the analysis of every load state and the results listing. Every failure must
// come as the program's own Error; anything else that escapes (a standard exception, a sanitizer
// report, a crash) is a fault. The work of one input is bounded by its progress reports, as Stop
// bounds it in the window.
#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/AnalysisStaticLineal.h"
#include "base/Error.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"

namespace {

// Reports one input may make before it is stopped.
constexpr int ReportLimit = 20000;
int reports = 0;

void CountReport(int, const std::string&, int, bool) {
  if (++reports > ReportLimit)
    throw talu::Error<std::string>(talu::ErrorCodeInterrupted, "Proceso interrumpido por el usuario");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool dictionaries = [] {
    talu::BuildDictionaries(talu::LanguageSpanish, talu::TableKeywords2, talu::TableResultNames,
                            talu::TableMessages2);
    return true;
  }();
  (void)dictionaries;
  // A student's data text is far shorter; longer inputs only slow the search down.
  if (size > 16384) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  talu::Fem<double> fem(0);
  talu::AnalysisStaticLineal<double> analysis(&fem);
  reports = 0;
  try {
    fem.ReadData(text, CountReport);
    analysis.Run(CountReport, talu::PhaseMesh, true, 1e12);
    if (fem.LoadStateCount > 0) {
      analysis.Run(CountReport, talu::PhaseElementMatrices | talu::PhaseSolve | talu::PhaseStresses, true, 1e12);
      fem.Analysed = 1;  // as the window marks a model whose analysis ended
      fem.WriteResultsListing(-1);
    }
  } catch (const talu::Error<std::string>&) {
    // The program's own refusal: what a student sees in the status bar.
  }
  return 0;
}
