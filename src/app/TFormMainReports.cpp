// The report commands of the View menu: the assembly view with its report in the results pane, the
// most stressed section, and the solution diagnostic window.
#include <QAction>
#include <QMenu>

#include "ModelText.h"
#include "Settings.h"
#include "TFormList.h"
#include "TFormMain.h"
#include "analysis/StorageEstimate.h"
#include "language/Translate.h"
#include "base/Error.h"
#include "model/Fem.h"
#include "results/SolutionDiagnostic.h"

void TFormMain::BuildReportItems(QMenu* view) {
  const auto item = [&](const char* name, const char* spanish, void (TFormMain::*handler)()) {
    QAction* action = AddItem(view, spanish, handler);
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  MenuViewAssembly = item("MenuViewAssembly", "Ensamblaje", &TFormMain::MenuViewAssemblyClick);
  MenuViewDiagnostic = item("MenuViewDiagnostic", "Diagnóstico de la solución", &TFormMain::MenuViewDiagnosticClick);
  MenuViewSection = item("MenuViewSection", "Sección más solicitada", &TFormMain::MenuViewSectionClick);
  MenuViewSolutions = item("MenuViewSolutions", "Gráficos", &TFormMain::MenuViewSolutionsClick);
  MenuViewSolutions->setVisible(false);
}

void TFormMain::UpdateReportControls(const talu::Fem<double>* fem) {
  const bool bars = fem != nullptr && (fem->HasLinkBars() || fem->HasFrameBars());
  const bool analysed = fem != nullptr && fem->Analysed;
  MenuViewSection->setVisible(bars);
  MenuViewDiagnostic->setEnabled(analysed);
  // The storage item's check, which a storage choice sets before the model takes it.
  MenuViewAssembly->setEnabled(fem != nullptr && !MenuStorage[talu::MatrixStorageUnassembled]->isChecked() &&
                               (fem->Meshed || (bars && !fem->HasContinuumElements() && !fem->DataError)));
  MenuViewSection->setEnabled(bars && analysed && fem->StateShown < fem->LoadStateCount);
}

void TFormMain::ShowAssemblyReport(int tab) {
  talu::Fem<double>* fem = Model(tab);
  if (fem == nullptr || TabHasProcess(tab)) return;
  // The report re-runs mesh phases: their failure is reported here, never left to the slot, and
  // ends the view, so that the next refresh shows the pane's other texts instead of failing again.
  try {
    std::string report;
    SetResultsPaneText(tab, fem->WriteAssemblyReport(report));
    return;
  } catch (const talu::Error<std::string>& error) {
    ReportMessage(tab, error.code, error.message, true);
  } catch (...) {
    ReportMessage(tab, talu::ErrorCodeInternal, talu::UnforeseenFailureText("análisis"), true);
  }
  fem->ShowAssembly = 0;
}

void TFormMain::MenuViewAssemblyClick() {
  const int tab = ActiveTab();
  talu::Fem<double>* fem = Model(tab);
  if (fem == nullptr) return;
  fem->ShowAssembly = 1;
  fem->ShowSection = 0;
  fem->SectionLine = -1;
  ShowAssemblyReport(tab);
  // The graph pane draws the stiffness-matrix pattern.
  RedrawGraph(tab, false);
}

void TFormMain::MenuViewSectionClick() {
  const int tab = ActiveTab();
  talu::Fem<double>* fem = Model(tab);
  if (fem == nullptr) return;
  // The results pane keeps what it shows; the section itself is drawn by the graph pane.
  fem->ShowAssembly = 0;
  fem->ShowSection = 1;
  fem->SectionLine = -1;
  RedrawGraph(tab, false);
}

void TFormMain::MenuViewSolutionsClick() {}

void TFormMain::MenuViewDiagnosticClick() {
  const int tab = ActiveTab();
  talu::Fem<double>* fem = Model(tab);
  if (fem == nullptr || TabHasProcess(tab)) return;
  std::vector<std::string> lines;
  try {
    lines = talu::WriteSolutionDiagnostic(*fem, fem->EstimateSolverCost());
  } catch (const talu::Error<std::string>& error) {
    ReportMessage(tab, error.code, error.message, true);
    return;
  } catch (...) {
    ReportMessage(tab, talu::ErrorCodeInternal, talu::UnforeseenFailureText("análisis"), true);
    return;
  }
  // The window has room for 39 characters and one line more than the text.
  FormList->ShowLines(talu::Translate("Diagnóstico de la solución", 0, 0), 39, static_cast<int>(lines.size()) + 1,
                      lines, this);
}
