// The Options menu: integration order, stiffness storage, renumbering and the iterative solver.
// A choice goes at once into the active tab's model; every process copies the whole menu again.
#include <QAction>

#include "TFormMain.h"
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
  UpdateControls(tab, true);
  ShowModelSummary(tab);
  SetStatusMessage(tab, "");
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
