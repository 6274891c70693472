// The View menu's reference lists: the parameters of the active model, the predefined materials
// and the predefined sections, each in the list window.
#include <QAction>

#include "TFormList.h"
#include "TFormMain.h"
#include "model/Fem.h"
#include "results/PredefinedLists.h"

namespace {

void ShowList(TFormList& window, const talu::PredefinedList& list, const QWidget* mainWindow) {
  window.ShowLines(list.Caption, list.Columns, list.Lines, list.Rows, mainWindow);
}

}  // namespace

void TFormMain::MenuViewParametersClick() {
  // The values of the last update; without a model only the predefined "pi".
  const talu::Fem<double>* fem = Model(ActiveTab());
  ShowList(*FormList, talu::ParametersList(fem != nullptr ? &fem->Evaluator : nullptr, MenuLongFormat->isChecked()),
           this);
}

void TFormMain::MenuViewMaterialsClick() { ShowList(*FormList, talu::MaterialsList(), this); }

void TFormMain::MenuViewPropertiesClick() { ShowList(*FormList, talu::SectionsList(), this); }
