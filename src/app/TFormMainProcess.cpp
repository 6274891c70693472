// The process commands (update, mesh, analyse, analyse all, stop), progress reports and messages.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "Dialogs.h"
#include "ModelText.h"
#include "Settings.h"
#include "TFormMain.h"
#include "analysis/AnalysisStaticLineal.h"
#include "base/Error.h"
#include "model/Fem.h"

using talu::Fem;
using ModelError = talu::Error<std::string>;

namespace {

constexpr double ConditionLimit = 1e12;
constexpr const char* NoLoadStates = "Error en análisis: No hay ningún estado de cargas definido";

// True while the input that waited for a process to start is delivered.
bool DeliveringEarlierInput = false;

// While an update, a mesh or an analysis runs on a tab, its model says so (the stop flag is
// clear) and its data editor takes no edits; both come back in every outcome.
// A Stop belongs to the process that was running when it was pressed. Input pressed while the
// window was busy outside any process (drawing the results of the one before) waits in the queue
// and would reach this one at its first progress report: it is delivered as the process starts,
// already refusing commands, and a Stop among it is dropped. Timers are no pressed input and wait.
class RunningProcess {
 public:
  explicit RunningProcess(ProblemTab& problem) : problem_(problem) {
    problem_.Fem->StopFlag = 0;
    problem_.MemoData->setReadOnly(true);
    const QScopedValueRollback delivering(DeliveringEarlierInput, true);
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
  }
  ~RunningProcess() {
    problem_.Fem->StopFlag = 1;
    problem_.MemoData->setReadOnly(false);
  }
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;

 private:
  ProblemTab& problem_;
};

bool HasLoadStates(const Fem<double>& fem) {
  return fem.LoadStateCount - static_cast<int>(fem.CombinationStates.size()) > 1;
}

// The update meshes a model of bars alone, whose picture is its mesh: an analysis draws it.
bool BarsAlone(const Fem<double>& fem) {
  return (fem.HasLinkBars() || fem.HasFrameBars()) && !fem.HasContinuumElements();
}

// A dropped mesh is no mesh any more: the flag that the commands and the summary read goes too.
void DropMesh(Fem<double>& fem) {
  fem.ClearMesh(true);
  fem.Meshed = 0;
}

}  // namespace

bool TFormMain::TabHasProcess(int tab) const {
  const Fem<double>* fem = Model(tab);
  return fem != nullptr && !fem->StopFlag;
}

bool TFormMain::AnyProcessRunning() const {
  for (int tab = 0; tab < TabCount(); ++tab)
    if (TabHasProcess(tab)) return true;
  return false;
}

bool TFormMain::ProcessBusy() const { return IsActualizing || IsMeshing || IsAnalyzing || AnyProcessRunning(); }

int TFormMain::TabIndexOf(const ProblemTab* problem) const {
  const auto found =
      std::find_if(tabs.begin(), tabs.end(), [problem](const auto& each) { return each.get() == problem; });
  return found == tabs.end() ? -1 : static_cast<int>(found - tabs.begin());
}

int TFormMain::TabIndexOfProgressKey(int key) const {
  const auto found =
      std::find_if(tabs.begin(), tabs.end(), [key](const auto& each) { return each->ProgressKey == key; });
  return found == tabs.end() ? -1 : static_cast<int>(found - tabs.begin());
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
    ResetModel(tab);
    {
      // Marked running before any event is pumped: an event that updates the commands then
      // leaves them held, and the pump of the mark shows them held. The reading and the mesh of
      // a model of bars or elements report their progress, and Stop ends either.
      const RunningProcess running(*problem);
      HoldCommands(true);
      problem->Fem->ReadData(talu::DataTextOf(*problem->MemoData->document()), &ReportProgress);
      BindGraphToModel(tab);
      SyncOptionsWithModel(tab);
    }
    PopCursor(tab);
  } catch (const ModelError& error) {
    ReportUpdateFailure(tab, error.code, error.message);
  } catch (...) {
    ReportUpdateFailure(tab, talu::ErrorCodeInternal, talu::UnforeseenFailureText("lectura de datos"));
  }
  UpdateControls(tab, true);
  // The update ends here: the controls it showed or hid have resized the panel without drawing.
  IsActualizing = false;
  // Drawn once, after the commands, and with Stop shown off: a model frame of many bars costs
  // seconds. Bars read whole are left to the process that follows, which draws their mesh while
  // its Stop is honoured.
  const Fem<double>* fem = Model(tab);
  if (IsActualizeAlone || fem == nullptr || fem->DataError || !BarsAlone(*fem)) {
    ShowStopOffered();
    RedrawGraph(tab, true);
  }
}

void TFormMain::ReportUpdateFailure(int tab, int code, const std::string& message) {
  IsActualizing = false;
  if (!IsActualizeAlone) DisableControls(false);
  Fem<double>* fem = Model(tab);
  if (fem != nullptr) {
    fem->DataError = 1;
    try {
      // The partly read model is completed as far as it goes; a second fault adds nothing.
      fem->PrepareGmshMeshing();
    } catch (...) {
    }
  }
  ToolButtonStop->setEnabled(false);
  SyncOptionsWithModel(tab);
  PopCursor(tab);
  // A reading that was stopped has no faulty line to show.
  if (fem != nullptr && code != talu::ErrorCodeInterrupted) fem->LocateErrorLine(-1);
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

void TFormMain::MenuMeshClick() {
  if (ProcessBusy() || IsAnalyzingAll || ActiveTab() < 0) return;
  ProblemTab* const problem = tabs[ActiveTab()].get();
  IsActualizeAlone = false;
  MenuActualizeClick();
  IsActualizeAlone = true;
  // Bar and element models were meshed by the update itself; bars are drawn here.
  Fem<double>* const fem = problem->Fem.get();
  if (fem != nullptr && !fem->DataError && BarsAlone(*fem)) RedrawGraph(TabIndexOf(problem), true);
  if (fem != nullptr && fem->HasContinuumElements() && !fem->DataError) {
    IsMeshing = true;
    PushCursor(TabIndexOf(problem), Qt::BusyCursor);
    bool meshed = false;
    std::optional<ModelError> failure;
    try {
      std::optional<RunningProcess> running(std::in_place, *problem);
      DisableControls(true);
      problem->Analysis->Run(&ReportProgress, talu::PhaseMesh, true, ConditionLimit);
      meshed = true;
      running.reset();
      ToolButtonStop->setEnabled(false);
      ShowStopOffered();
      ShowMeshResult(TabIndexOf(problem));
    } catch (const ModelError& error) {
      failure = error;
    } catch (...) {
      failure = ModelError(talu::ErrorCodeInternal, talu::UnforeseenFailureText("mallado"));
      meshed = false;
    }
    const int tab = TabIndexOf(problem);
    IsMeshing = false;
    PopCursor(tab);
    if (failure) {
      if (meshed) {
        ShowMeshResult(tab);
      } else {
        // A mesh that did not come to its end is dropped.
        DropMesh(*fem);
        ToolButtonStop->setEnabled(false);
      }
      ReportMessage(tab, failure->code, failure->message, true);
    }
  }
  UpdateControls(ActiveTab(), true);
}

void TFormMain::MenuAnalyzeClick() {
  if (ProcessBusy() || IsAnalyzingAll) return;
  AnalyzeTab();
}

void TFormMain::AnalyzeTab() {
  if (ProcessBusy() || ActiveTab() < 0) return;
  ProblemTab* const problem = tabs[ActiveTab()].get();
  IsActualizeAlone = false;
  MenuActualizeClick();
  IsActualizeAlone = true;
  Fem<double>* const fem = problem->Fem.get();
  if (fem == nullptr || fem->DataError) {
    UpdateControls(ActiveTab(), true);
    return;
  }
  IsAnalyzing = true;
  PushCursor(TabIndexOf(problem), Qt::BusyCursor);
  bool meshed = false;
  bool shown = !BarsAlone(*fem);           // the view shows the model as the update left it
  bool meshDrawn = fem->ElementModel != 0;  // the view shows the mesh of this analysis
  std::optional<ModelError> failure;
  bool unforeseen = false;
  bool analysed = false;
  try {
    // Bar and element models fail before meshing again; continuum models show their mesh first.
    if ((!fem->HasContinuumElements() || fem->ElementModel) && !HasLoadStates(*fem))
      throw ModelError(talu::ErrorCodeData, NoLoadStates);
    std::optional<RunningProcess> running(std::in_place, *problem);
    DisableControls(true);
    problem->Analysis->Run(&ReportProgress, talu::PhaseMesh, true, ConditionLimit);
    meshed = true;
    // The update drew an element model with its mesh; a Stop pressed while a mesh is drawn here
    // ends the analysis at its next report.
    if (fem->ElementModel)
      ShowModelSummary(TabIndexOf(problem));
    else
      ShowMeshResult(TabIndexOf(problem));
    shown = meshDrawn = true;
    if (!HasLoadStates(*fem)) throw ModelError(talu::ErrorCodeData, NoLoadStates);
    problem->Analysis->Run(&ReportProgress, talu::PhaseElementMatrices | talu::PhaseSolve | talu::PhaseStresses, true,
                           ConditionLimit);
    running.reset();
    // The results are drawn before their listing runs, reading no input: Stop shows that it is
    // not offered meanwhile.
    ToolButtonStop->setEnabled(false);
    ShowStopOffered();
    ShowAnalysisResult(TabIndexOf(problem));
    analysed = true;
  } catch (const ModelError& error) {
    failure = error;
  } catch (...) {
    unforeseen = true;
  }
  const int tab = TabIndexOf(problem);
  IsAnalyzing = false;
  PopCursor(tab);
  if (failure) {
    ToolButtonStop->setEnabled(false);
    if (fem->FailedState > 0) {
      if (tab == ActiveTab()) ComboBoxCase->setCurrentIndex(fem->FailedState - 1);
      fem->StateShown = fem->FailedState;
      RedrawGraph(tab, false);
      fem->FailedState = 0;
    }
    // What the view shows already is not drawn again: the window winds down at once.
    if (!meshed && !fem->ElementModel) {
      DropMesh(*fem);
      if (!shown) RedrawGraph(tab, true);
    } else {
      ShowMeshResult(tab, !meshDrawn);
    }
    ReportMessage(tab, failure->code, failure->message, true);
    if (IsAnalyzingAll && failure->code == talu::ErrorCodeInternal) {
      IsAnalyzingAll = false;
      UpdateControls(tab, true);
      throw ModelError(talu::ErrorCodeInternal, failure->message);
    }
  } else if (unforeseen) {
    DropMesh(*fem);
    UpdateControls(tab, false);
    ToolButtonStop->setEnabled(false);
    RedrawGraph(tab, true);
    const std::string text = talu::UnforeseenFailureText("análisis");
    if (IsAnalyzingAll) {
      IsAnalyzingAll = false;
      UpdateControls(tab, true);
      throw ModelError(talu::ErrorCodeInternal, text);
    }
    ReportMessage(tab, talu::ErrorCodeInternal, text, true);
  }
  UpdateControls(ActiveTab(), true);
  // An all-zero solution is told of, not shown as if it were an answer; the analysis stands. The
  // box comes once the analysis is over, with Stop no longer offered. When no state has a load,
  // the model has none: one warning says so.
  if (analysed && !IsAnalyzingAll) {
    // A load row that reaches nothing is named first: it is the likely cause of a state without loads.
    for (const std::string& warning : fem->LoadWarnings) ReportMessage(tab, talu::ErrorCodeData, warning, false);
    const std::size_t primaryStates =
        static_cast<std::size_t>(fem->LoadStateCount - 1) - fem->CombinationStates.size();
    if (fem->UnloadedStates.size() == primaryStates)
      ReportMessage(tab, talu::ErrorCodeData, "Aviso: El modelo no tiene cargas", false);
    else
      for (const int state : fem->UnloadedStates)
        ReportMessage(tab, talu::ErrorCodeData, "Aviso: Estado de cargas [" + std::to_string(state) + "] sin cargas",
                      false);
  }
}

void TFormMain::ActivateTab(int tab) {
  if (tab < 0 || tab >= TabCount() || tab == ActiveTab()) return;
  SaveTabState(ActiveTab());
  {
    const QSignalBlocker blocker(pageControl);
    pageControl->setCurrentIndex(tab);
  }
  PageControlChange();
}

void TFormMain::MenuAnalyzeAllClick() {
  if (IsOpeningSeveral || IsAnalyzingAll || ProcessBusy() || TabCount() == 0) return;
  if (TabCount() == 1) {
    AnalyzeTab();
    return;
  }
  const int start = ActiveTab();
  IsAnalyzingAll = true;
  ErrorsAnalyzing = 0;
  bool completed = true;
  for (int i = start; i < start + TabCount(); ++i) {
    const int k = i % TabCount();
    const QTextDocument* data = tabs[k]->MemoData->document();
    if (data->isEmpty() && !data->isModified()) continue;
    ActivateTab(k);
    try {
      AnalyzeTab();
    } catch (...) {
      UpdateControls(k, false);
      completed = false;
      break;
    }
  }
  IsAnalyzingAll = false;
  if (ErrorsAnalyzing == 1)
    ReportMessage(start, talu::ErrorCodeInternal, "Error en análisis en 1 archivo", false);
  else if (ErrorsAnalyzing > 1)
    ReportMessage(start, talu::ErrorCodeInternal,
                  "Error en análisis en " + std::to_string(ErrorsAnalyzing) + " archivos", false);
  if (completed) ActivateTab(start);
  // The commands held back while every tab was analysed come back.
  UpdateControls(ActiveTab(), true);
}

const std::string* TFormMain::ComposeResultsListing(int tab, int state, bool show) {
  ProblemTab& problem = *tabs.at(static_cast<std::size_t>(tab));
  const Fem<double>& fem = *problem.Fem;
  const std::string* kept = problem.Listings.Find(fem, state);
  // Setting a long text costs about as much as composing it: a pane that still holds this very
  // listing keeps it.
  if (kept != nullptr && (!show || problem.Listings.IsShown(*kept))) return kept;
  // A long listing runs as a process of the tab, composed and put into the pane: it shows its
  // progress and Stop ends it; the status it found and the Stop button come back as they were.
  const std::string status = problem.StatusMessage;
  const bool stopEnabled = ToolButtonStop->isEnabled();
  ToolButtonStop->setEnabled(true);
  try {
    const RunningProcess running(problem);
    const std::string& listing = kept != nullptr ? *kept : problem.Listings.Listing(fem, state, &ReportProgress);
    if (show) FillResultsPane(tab, listing);
    ToolButtonStop->setEnabled(stopEnabled);
    SetStatusMessage(tab, status);
    return &listing;
  } catch (const ModelError& error) {
    ToolButtonStop->setEnabled(false);
    ReportMessage(tab, error.code, error.message, true);
    return nullptr;
  }
}

void TFormMain::FillResultsPane(int tab, const std::string& listing) {
  ProblemTab& problem = *tabs.at(static_cast<std::size_t>(tab));
  QPlainTextEdit* pane = problem.MemoResults;
  pane->clear();
  problem.Listings.ForgetShown();
  QTextDocument* document = pane->document();
  const bool undo = document->isUndoRedoEnabled();
  document->setUndoRedoEnabled(false);
  QTextCursor end(document);
  // Pieces of about a megabyte, each ending at a line end so that its CR LF stays whole; each
  // takes a fraction of a second, so every report is shown. A listing of one piece goes in
  // without a report.
  constexpr std::size_t Piece = std::size_t{1} << 20;
  try {
    for (std::size_t at = 0; at < listing.size();) {
      if (at > 0)
        ReportProgressText(tab, "Copiando resultados (" + std::to_string(at * 100 / listing.size()) + " %)", false);
      const std::size_t lineEnd = at + Piece < listing.size() ? listing.find('\n', at + Piece) : std::string::npos;
      const std::size_t next = lineEnd == std::string::npos ? listing.size() : lineEnd + 1;
      end.movePosition(QTextCursor::End);
      end.insertText(talu::DataTextToEditor(listing.substr(at, next - at)));
      at = next;
    }
  } catch (...) {
    pane->clear();
    document->setUndoRedoEnabled(undo);
    throw;
  }
  document->setUndoRedoEnabled(undo);
  problem.Listings.MarkShown(listing);
}

void TFormMain::ToolButtonStopClick() {
  if (DeliveringEarlierInput) return;
  if (Fem<double>* fem = Model(ActiveTab())) fem->StopFlag = 1;
}

void ReportProgress(int key, const std::string& text, int /*busy*/, bool throttle) {
  if (FormMain != nullptr) FormMain->ReportProgressText(FormMain->TabIndexOfProgressKey(key), text, throttle);
}

void ReportProgressOnActiveTab(int key, const std::string& text, int /*busy*/, bool throttle) {
  if (FormMain == nullptr) return;
  FormMain->ReportProgressText(key < 0 ? FormMain->ActiveTab() : FormMain->TabIndexOfProgressKey(key), text, throttle);
}

void TFormMain::ReportProgressText(int tab, const std::string& text, bool throttle) {
  if (throttle && !ProgressThrottle.Due()) return;
  const ProblemTab* const problem = tab >= 0 && tab < TabCount() ? tabs[tab].get() : nullptr;
  SetStatusMessage(tab, text);
  QCoreApplication::processEvents();
  // The events may have closed an earlier tab, which moves this one.
  tab = TabIndexOf(problem);
  Fem<double>* fem = Model(tab);
  if (fem != nullptr && fem->StopFlag) {
    // Said at once: what winds the process down may draw, reading no input meanwhile.
    constexpr const char* Interrupted = "Proceso interrumpido por el usuario";
    UpdateControls(tab, false);
    SetStatusMessage(tab, Interrupted);
    ToolButtonStop->setEnabled(false);
    ShowStopOffered();
    throw ModelError(talu::ErrorCodeInterrupted, Interrupted);
  }
}

void TFormMain::ShowStopOffered() {
  for (QObject* each : ToolButtonStop->associatedObjects())
    if (auto* widget = qobject_cast<QWidget*>(each); widget != nullptr && widget->isVisible()) widget->repaint();
  if (statusPanels[1]->isVisible()) statusPanels[1]->repaint();
}

void TFormMain::ReportMessage(int tab, int kind, const std::string& text, bool clearStatus) {
  SetStatusMessage(tab, text);
  if (kind == 0 || kind == talu::ErrorCodeInterrupted) return;
  if (IsOpeningSeveral || IsAnalyzingAll) {
    ++(IsOpeningSeveral ? ErrorsOpening : ErrorsAnalyzing);
    return;
  }
  // A message names its area first: one of the warning area gets the warning icon.
  const bool warning = text.starts_with("Aviso");
  talu::ShowMessage(this, warning ? talu::MessageKind::Warning : talu::MessageKind::Error, talu::TranslatedText(text));
  if (clearStatus) SetStatusMessage(tab, "");
}
