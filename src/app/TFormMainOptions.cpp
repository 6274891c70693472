// The Options menu: integration order, stiffness storage, renumbering and the iterative solver.
// A choice goes at once into the active tab's model; every process copies the whole menu again.
#include <QAction>
#include <optional>
#include <string>

#include "TFormMain.h"
#include "Settings.h"
#include "base/Error.h"
#include "model/Fem.h"

using talu::Fem;

// The menu items are checkable: a click has flipped the check before these handlers run.

void TFormMain::MenuIntegrationClick(int order) {
  QAction* clicked = order == 0 ? MenuIntegrationDefect : MenuIntegrationOrders[order - 1];
  if (!clicked->isChecked()) {
    // It was the chosen order already.
    clicked->setChecked(true);
    return;
  }
  MenuIntegrationDefect->setChecked(order == 0);
  for (int i = 0; i < 10; ++i) MenuIntegrationOrders[i]->setChecked(i + 1 == order);
  if (Fem<double>* fem = Model(ActiveTab())) {
    fem->IntegrationOrder = order;
    ApplyIntegrationOrder(ActiveTab());
  }
}

void TFormMain::ApplyIntegrationOrder(int tab) {
  Fem<double>* fem = Model(tab);
  if (fem == nullptr) return;
  // The results no longer match the options.
  fem->Analysed = 0;
  DropResultsListings(tab);
  // The graph gives up the maps and diagrams of the results just discarded.
  SelectGraphContent(tab);
  UpdateControls(tab, true);
  const ProblemTab* problem = tabs[tab].get();
  RedrawGraph(tab, true);
  // An error box of the drawing pumps messages: the tab may be gone.
  if (TabIndexOf(problem) != tab || Model(tab) != fem) return;
  std::optional<talu::Error<std::string>> failure;
  if (fem->PickedElement < 0) {
    ShowModelSummary(tab);
  } else {
    // The picked element's matrices are shown with the new order. An element that the new rule
    // finds distorted is reported here: nothing may leave the menu's handler.
    try {
      fem->ComputeElementMatrices(nullptr);
    } catch (const talu::Error<std::string>& error) {
      failure = error;
    } catch (...) {
      failure.emplace(talu::ErrorCodeInternal, talu::UnforeseenFailureText("cálculo de matrices de elementos"));
    }
    if (failure) fem->ErrorElement = failure->element;
    ShowElementHeading(tab);
  }
  SetStatusMessage(tab, "");
  if (failure) ReportMessage(tab, failure->code, failure->message, false);
}

void TFormMain::MenuStorageClick(int storage) {
  for (int i = 0; i < talu::MatrixStorageKindCount; ++i) MenuStorage[i]->setChecked(i == storage);
  UpdateControls(ActiveTab(), false);
  if (Fem<double>* fem = Model(ActiveTab())) fem->MatrixStorage = static_cast<talu::MatrixStorageKind>(storage);
  SolverOptionsAutomatic = false;
}

void TFormMain::MenuRenumberingClick() {
  if (Fem<double>* fem = Model(ActiveTab())) fem->Renumbering = MenuRenumbering->isChecked();
  SolverOptionsAutomatic = false;
}

void TFormMain::MenuIterativeClick() {
  if (Fem<double>* fem = Model(ActiveTab())) fem->Iterative = MenuIterative->isChecked();
  SolverOptionsAutomatic = false;
}

void TFormMain::MenuLongFormatClick() {
  const int tab = ActiveTab();
  Fem<double>* fem = Model(tab);
  if (fem == nullptr) return;
  fem->LongFormat = MenuLongFormat->isChecked();
  // The listing and the graph's labels are written again with the other number format.
  ShowResultsText(tab, false);
  RedrawGraph(tab, false);
}

void TFormMain::MenuWireModelClick() {
  const int tab = ActiveTab();
  Fem<double>* fem = Model(tab);
  if (fem == nullptr) return;
  fem->WireModel = MenuWireModel->isChecked();
  RedrawGraph(tab, true);
}
