// The model objects of each tab, the options copied between the menus and the model, the results
// pane after a mesh or an analysis, and the per-tab status texts and cursors.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "ModelText.h"
#include "TFormMain.h"
#include "analysis/AnalysisStaticLineal.h"
#include "model/Fem.h"

using talu::Fem;

// The text is kept untranslated for its tab even while another tab is active; only the text put in
// the panel is translated.
void TFormMain::SetStatusState(int tab, const std::string& text) {
  if (tab == ActiveTab()) statusPanels[0]->setText(talu::TranslatedText(text));
  if (tab >= 0 && tab < TabCount()) tabs[tab]->StatusState = text;
}

// ComposeResultsListing reads the kept StatusMessage back to restore it after its progress
// reports, so the stored copy must stay the untranslated text.
void TFormMain::SetStatusMessage(int tab, const std::string& text) {
  if (tab == ActiveTab()) statusPanels[1]->setText(talu::TranslatedText(text));
  if (tab >= 0 && tab < TabCount()) tabs[tab]->StatusMessage = text;
}

// Tab indexes count from zero and the panel from one: tab 0 of 3 shows "1/3", and a negative index
// empties the panel.
void TFormMain::ShowTabNumber(int tab) {
  if (tab < 0)
    statusPanels[5]->clear();
  else
    statusPanels[5]->setText(QStringLiteral("%1/%2").arg(tab + 1).arg(TabCount()));
}

void TFormMain::PushCursor(int tab, Qt::CursorShape cursor) {
  if (tab < 0 || tab >= TabCount()) return;
  const QCursor* current = QApplication::overrideCursor();
  // ArrowCursor also records that no override was set; PopCursor takes it as the order to remove
  // the override altogether.
  tabs[tab]->CursorStack.push_back(current ? current->shape() : Qt::ArrowCursor);
  if (tab == ActiveTab()) {
    // Changing an existing override instead of setting another keeps Qt's own cursor stack from
    // growing with nested pushes.
    if (current)
      QApplication::changeOverrideCursor(QCursor(cursor));
    else
      QApplication::setOverrideCursor(QCursor(cursor));
  }
}

// An index of -1, which TabIndexOf returns for a closed tab, is ignored, as is a pop without a
// push.
void TFormMain::PopCursor(int tab) {
  if (tab < 0 || tab >= TabCount() || tabs[tab]->CursorStack.empty()) return;
  if (tab == ActiveTab()) {
    const Qt::CursorShape shape = tabs[tab]->CursorStack.back();
    if (shape == Qt::ArrowCursor) {
      while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    } else if (QApplication::overrideCursor()) {
      QApplication::changeOverrideCursor(QCursor(shape));
    } else {
      QApplication::setOverrideCursor(QCursor(shape));
    }
  }
  // The entry goes for an inactive tab too, so that pushes and pops stay paired when the user
  // changes tab in between.
  tabs[tab]->CursorStack.pop_back();
}

void TFormMain::CreateModel(int tab) {
  if (tab < 0 || tab >= TabCount()) return;
  ProblemTab& problem = *tabs[tab];
  // A model whose DataRead is clear is kept. MenuActualizeClick sets the flag beforehand to force
  // a new one.
  if (problem.Fem && !problem.Fem->DataRead) return;
  FreeModel(tab);
  problem.Fem = std::make_unique<Fem<double>>(problem.ProgressKey);
  // The analysis receives a raw pointer to the model, so the model has to exist first and outlive
  // it.
  problem.Analysis = std::make_unique<talu::AnalysisStaticLineal<double>>(problem.Fem.get());
  ApplyOptionsToFem(tab);
}

void TFormMain::FreeModel(int tab) {
  if (tab < 0 || tab >= TabCount()) return;
  DropResultsListings(tab);
  // The view draws the model and the analysis works on it: they go first.
  DeleteGraph(tab);
  tabs[tab]->Analysis.reset();
  tabs[tab]->Fem.reset();
}

void TFormMain::ResetModel(int tab) {
  Fem<double>* fem = Model(tab);
  if (fem == nullptr) return;
  DropResultsListings(tab);
  fem->Clear();
  // The key and the menu's options are written after Clear, so the emptied model starts with them
  // whatever the clearing did.
  fem->ProgressId = tabs[tab]->ProgressKey;
  ApplyOptionsToFem(tab);
}

void TFormMain::ApplyOptionsToFem(int tab) {
  Fem<double>* fem = Model(tab);
  if (fem == nullptr) return;
  if (MenuIntegrationDefect->isChecked()) {
    // Zero stands for the default item; the others store their index plus one, so the item at
    // index 2 gives order 3.
    fem->IntegrationOrder = 0;
  } else {
    for (int i = 0; i < 10; ++i)
      if (MenuIntegrationOrders[i]->isChecked()) {
        fem->IntegrationOrder = i + 1;
        break;
      }
  }
  fem->ExactLoads = MenuIntegrationExactloads->isChecked();
  for (int i = 0; i < talu::MatrixStorageKindCount; ++i)
    if (MenuStorage[i]->isChecked()) {
      fem->MatrixStorage = static_cast<talu::MatrixStorageKind>(i);
      break;
    }
  fem->Renumbering = MenuRenumbering->isChecked();
  fem->Iterative = MenuIterative->isChecked();
  fem->WireModel = MenuWireModel->isChecked();
  fem->LongFormat = MenuLongFormat->isChecked();
}

// Runs after the data are read, and again from ReportUpdateFailure. Progress reports in the
// meshing below throw when Stop is pressed, and that exception leaves through here to
// MenuActualizeClick.
void TFormMain::SyncOptionsWithModel(int tab) {
  Fem<double>* fem = Model(tab);
  if (fem == nullptr) return;
  ProblemTab& problem = *tabs[tab];
  fem->Meshed = 0;
  fem->Analysed = 0;
  FillLoadStates(tab);
  DropResultsListings(tab);
  SetStatusState(tab, "");
  SetStatusMessage(tab, "");
  problem.MemoResults->clear();
  if (!problem.OptionsFromModel) {
    // The model's own solver options reach the menu once per tab, without counting as a choice.
    const bool automatic = SolverOptionsAutomatic;
    if (fem->MatrixStorage >= 0 && fem->MatrixStorage < talu::MatrixStorageKindCount) MenuStorageClick(fem->MatrixStorage);
    // The two handlers follow a click, which has flipped the check before them.
    if (MenuRenumbering->isChecked() != static_cast<bool>(fem->Renumbering)) {
      MenuRenumbering->toggle();
      MenuRenumberingClick();
    }
    if (MenuIterative->isChecked() != static_cast<bool>(fem->Iterative)) {
      MenuIterative->toggle();
      MenuIterativeClick();
    }
    // The click handlers above clear this flag, so the value saved before them is put back;
    // otherwise loading a model would switch the automatic choice off.
    SolverOptionsAutomatic = automatic;
    problem.OptionsFromModel = true;
  }
  const bool continuum = fem->HasContinuumElements();
  const bool bars = fem->HasLinkBars() || fem->HasFrameBars();
  // The menu offers no options for a model without continuum elements: it is solved as its kinds
  // call for, whatever was chosen for the model of another tab.
  if (SolverOptionsAutomatic || !continuum) {
    fem->TakeAutomaticSolverOptions();
    for (int storage = 0; storage < talu::MatrixStorageKindCount; ++storage)
      MenuStorage[storage]->setChecked(fem->MatrixStorage == storage);
    MenuRenumbering->setChecked(fem->Renumbering);
    MenuIterative->setChecked(fem->Iterative);
    MenuWireModel->setChecked(fem->WireModel);
  }
  // ReportUpdateFailure sets DataError before calling this function, so a failed or stopped mesh
  // is not started a second time.
  if (fem->DataError) return;
  // The mesh made here belongs to the update's process: a large model reports its progress,
  // and Stop ends it.
  if (bars && !continuum) {
    problem.Analysis->Run(&ReportProgress, talu::PhaseMesh, true, 1e12);
    fem->Meshed = 1;
    ShowModelSummary(tab);
    SetStatusMessage(tab, "");
  } else if (fem->ElementModel) {
    // Meshed is still 0 during these steps; ShowMeshResult sets it once all have finished, so an
    // interruption leaves the model marked as unmeshed.
    fem->GenerateMesh(&ReportProgress);
    fem->NumberDofs(&ReportProgress, true);
    fem->CoupleDofs(&ReportProgress);
    fem->ApplyLoads(&ReportProgress);
    fem->ComputeElementMasses(&ReportProgress);
    ShowMeshResult(tab);
  } else {
    // Other models get only their summary here; MenuMeshClick and AnalyzeTab mesh those with
    // continuum elements.
    ShowModelSummary(tab);
  }
}

// The tab must hold a model. AnalyzeTab passes false for draw when the view already shows this
// mesh, which spares a costly redraw.
void TFormMain::ShowMeshResult(int tab, bool draw) {
  tabs.at(static_cast<std::size_t>(tab))->Fem->Meshed = 1;
  DropResultsListings(tab);
  SelectGraphContent(tab);
  if (draw) RedrawGraph(tab, true);
  ShowModelSummary(tab);
}

void TFormMain::ShowModelSummary(int tab) {
  const Fem<double>* fem = Model(tab);
  // Without points the pane keeps what it had.
  if (fem == nullptr || fem->Points.empty()) return;
  std::string summary;
  tabs[tab]->MemoResults->setPlainText(talu::DataTextToEditor(fem->WriteModelSummary(summary)));
}

void TFormMain::ShowAnalysisResult(int tab) {
  Fem<double>& fem = *tabs.at(static_cast<std::size_t>(tab))->Fem;
  fem.Meshed = 1;
  fem.Analysed = 1;
  DropResultsListings(tab);
  SelectGraphContent(tab);
  UpdateDeformScale(tab, 0.0);
  RedrawGraph(tab, true);
  ShowResultsListing(tab, fem.StateShown);
}

// ComposeResultsListing returns a kept listing without composing it again, so whatever changes the
// model, mesh or results has to call this first.
void TFormMain::DropResultsListings(int tab) {
  if (tab < 0 || tab >= TabCount()) return;
  tabs[tab]->Listings.Drop();
}
