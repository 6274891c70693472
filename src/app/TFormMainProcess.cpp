// The update and stop commands, progress reports and messages.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QPlainTextEdit>
#include <algorithm>

#include "Dialogs.h"
#include "ModelText.h"
#include "Settings.h"
#include "TFormMain.h"
#include "analysis/AnalysisStaticLineal.h"
#include "model/Error.h"
#include "model/Fem.h"
#include "model/NumberFormat.h"

using talu::Fem;

bool TFormMain::TabHasProcess(int tab) const {
  const Fem<double>* fem = Model(tab);
  return fem != nullptr && !fem->StopFlag;
}

bool TFormMain::AnyProcessRunning() const {
  for (int tab = 0; tab < TabCount(); ++tab)
    if (TabHasProcess(tab)) return true;
  return false;
}

void TFormMain::MenuActualizeClick() {
  const int tab = ActiveTab();
  // An update replaces the model: never while it, or another update, is at work.
  if (Model(tab) == nullptr || IsActualizing || TabHasProcess(tab)) return;
  IsActualizing = true;
  tabs[tab]->Fem->DataRead = 1;
  PushCursor(tab, Qt::BusyCursor);
  ProblemTab* const problem = tabs[tab].get();
  try {
    CreateModel(tab);
    if (IsActualizeAlone) DisableControls(false);
    Fem<double>& fem = *problem->Fem;
    fem.Clear();
    fem.ProgressId = tab;
    ApplyOptionsToFem(tab);
    fem.ReadData(talu::EditorTextToData(problem->MemoData->toPlainText()));
    SyncOptionsWithModel(tab);
    PopCursor(tab);
    IsActualizing = false;
  } catch (const talu::Error<std::string>& error) {
    ReportUpdateFailure(tab, error.code, error.message);
  } catch (...) {
    ReportUpdateFailure(tab, talu::ErrorCodeInternal, talu::UnforeseenFailureText("lectura de datos"));
  }
  UpdateControls(tab, true);
}

void TFormMain::MenuAnalyzeClick() {
  const int tab = ActiveTab();
  if (Model(tab) == nullptr || IsActualizing || AnyProcessRunning()) return;
  IsActualizeAlone = false;
  MenuActualizeClick();
  IsActualizeAlone = true;
  ProblemTab* const problem = tabs[tab].get();
  if (problem->Fem == nullptr || problem->Fem->DataError) {
    DisableControls(false);
    UpdateControls(tab, true);
    return;
  }
  problem->Analysis = std::make_unique<talu::AnalysisStaticLineal<double>>(problem->Fem.get());
  const bool done = RunProcess(tab, "análisis", [problem](ProgressCallback callback) {
    if (problem->Fem->LoadStateCount <= 0)
      throw talu::Error<std::string>(talu::ErrorCodeData, "Error en análisis: No hay ningún estado de cargas definido");
    problem->Analysis->Run(callback,
                           talu::PhaseMesh | talu::PhaseElementMatrices | talu::PhaseSolve | talu::PhaseStresses,
                           true, 1e12);
  });
  if (done) {
    problem->Fem->Meshed = problem->Fem->Analysed = 1;
    std::string listing = problem->Fem->WriteResultsListing(-1);
    talu::NormalizeSpaces(listing, false, false);
    problem->MemoResults->setPlainText(talu::ToQString(listing));
  } else {
    // A failed analysis drops its mesh (only a numbered one goes) and shows no stale results.
    problem->Fem->ClearMesh(true);
    problem->MemoResults->clear();
  }
  DisableControls(false);
  UpdateControls(ActiveTab(), true);
}

void TFormMain::ReportUpdateFailure(int tab, int code, const std::string& message) {
  IsActualizing = false;
  if (!IsActualizeAlone) DisableControls(false);
  Fem<double>* fem = Model(tab);
  if (fem != nullptr) {
    fem->DataError = 1;
    fem->LocateErrorLine(-1);
  }
  if (IsActualizeAlone) ToolButtonStop->setEnabled(false);
  SyncOptionsWithModel(tab);
  PopCursor(tab);
  if (fem != nullptr && fem->ErrorLineStart >= 0) HighlightSyntax();
  UpdateControls(tab, false);
  ReportMessage(tab, code, message, true);
  fem = Model(tab);
  if (fem != nullptr && fem->ErrorLineStart >= 0) {
    // The mark stays while the message is open and goes with it; the caret waits at the line.
    fem->ErrorLineLength = -fem->ErrorLineLength;
    HighlightSyntax();
    fem->ErrorLineStart = -1;
    fem->ErrorLineLength = 0;
  }
}

void TFormMain::ToolButtonStopClick() {
  if (Fem<double>* fem = Model(ActiveTab())) fem->StopFlag = 1;
}

bool TFormMain::RunProcess(int tab, const std::string& phase, const std::function<void(ProgressCallback)>& phases) {
  Fem<double>* fem = Model(tab);
  if (fem == nullptr || IsActualizing || TabHasProcess(tab) || fem->DataError) return false;
  ProblemTab* const problem = tabs[tab].get();
  PushCursor(tab, Qt::BusyCursor);
  DisableControls(true);
  fem->StopFlag = 0;
  problem->MemoData->setReadOnly(true);
  bool done = false;
  talu::Error<std::string> failure(talu::ErrorCodeInternal);
  try {
    phases(&ReportProgress);
    done = true;
  } catch (const talu::Error<std::string>& error) {
    failure = error;
  } catch (...) {
    failure.message = talu::UnforeseenFailureText(phase);
  }
  // Other tabs may have been closed meanwhile: the process's tab is found again.
  const int now = static_cast<int>(
      std::find_if(tabs.begin(), tabs.end(), [problem](const auto& each) { return each.get() == problem; }) -
      tabs.begin());
  problem->Fem->StopFlag = 1;
  problem->MemoData->setReadOnly(false);
  PopCursor(now);
  if (!done) {
    ToolButtonStop->setEnabled(false);
    ReportMessage(now, failure.code, failure.message, true);
  }
  UpdateControls(ActiveTab(), true);
  return done;
}

void ReportProgress(int tab, const std::string& text, int /*busy*/, bool throttle) {
  if (FormMain != nullptr) FormMain->ReportProgressText(tab, text, throttle);
}

void ReportProgressOnActiveTab(int tab, const std::string& text, int /*busy*/, bool throttle) {
  if (FormMain == nullptr) return;
  ReportProgress(tab < 0 ? FormMain->ActiveTab() : tab, text, 0, throttle);
}

void TFormMain::ReportProgressText(int tab, const std::string& text, bool throttle) {
  if (throttle) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (static_cast<int>(now - ProgressTime) / 1000.0 < 0.1) return;
    ProgressTime = now;
  }
  SetStatusMessage(tab, text);
  QCoreApplication::processEvents();
  Fem<double>* fem = Model(tab);
  if (fem != nullptr && fem->StopFlag) {
    UpdateControls(tab, false);
    SetStatusMessage(tab, "");
    ToolButtonStop->setEnabled(false);
    throw talu::Error<std::string>(talu::ErrorCodeInterrupted, "Proceso interrumpido por el usuario");
  }
}

void TFormMain::ReportMessage(int tab, int kind, const std::string& text, bool clearStatus) {
  SetStatusMessage(tab, text);
  if (kind == 0 || kind == talu::ErrorCodeInterrupted) return;
  if (IsOpeningSeveral) {
    ++ErrorsOpening;
    return;
  }
  talu::ShowMessage(this, talu::MessageKind::Error, talu::TranslatedText(text));
  if (clearStatus) SetStatusMessage(tab, "");
}
