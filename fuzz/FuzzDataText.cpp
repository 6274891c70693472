// A data text, as a fuzzer gives it, along the whole road the window takes: the reading with its
// checks, the mesh, the analysis of every load state and the results listing. Every failure must
// come as the program's own Error; anything else that escapes (a standard exception, a sanitizer
// report, a crash) is a fault. The work of one input is bounded by its progress reports, as Stop
// bounds it in the window.
#include <string>

#include "FuzzEntry.h"
#include "analysis/AnalysisStaticLineal.h"
#include "base/Error.h"
#include "elements/MaterialCatalogue.h"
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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  talu::BuildDictionaries(talu::LanguageSpanish, talu::TableKeywords2, talu::TableResultNames, talu::TableMessages2);
  // Gmsh starts with the first model, and the catalogue's tables are built on first use: both
  // here, once, before AFL++'s fork server, rather than in every child by its first input.
  const talu::Fem<double> first(0);
  talu::CatalogMaterialNames();
  talu::CatalogMaterialProperties();
  talu::CatalogSectionNames();
  talu::CatalogSectionProperties();
  talu::CatalogSectionDimensions();
  return 0;
}

std::string RunFuzzInput(const std::uint8_t* data, std::size_t size) {
  // A student's data text is far shorter; longer inputs only slow the search down.
  if (size > 16384) return "";
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Each input reads into a model of its own, gone with it.
  talu::Fem<double> fem(0);
  talu::AnalysisStaticLineal<double> analysis(&fem);
  reports = 0;
  try {
    fem.ReadData(text, CountReport);
    analysis.Run(CountReport, talu::PhaseMesh, true, 1e12);
    std::string outcome = std::to_string(fem.Nodes.size()) + " nodes, " + std::to_string(fem.Elements.size()) + " elements\n";
    if (fem.LoadStateCount > 0) {
      analysis.Run(CountReport, talu::PhaseElementMatrices | talu::PhaseSolve | talu::PhaseStresses, true, 1e12);
      fem.Analysed = 1;  // as the window marks a model whose analysis ended
      outcome += fem.WriteResultsListing(-1);
    }
    return outcome;
  } catch (const talu::Error<std::string>& error) {
    // The program's own refusal: what a student sees in the status bar.
    return error.message;
  }
}
