// Which commands are offered, from the active tab and its model.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>

#include "TFormMain.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"

namespace {

// Qt lets the shortcuts of a disabled menu's items act: the whole tree follows the menu.
void SetMenuTreeEnabled(QAction* top, bool enabled) {
  top->setEnabled(enabled);
  if (QMenu* menu = top->menu())
    for (QAction* action : menu->actions()) SetMenuTreeEnabled(action, enabled);
}

// What the commands depend on in a tab's model; all false without a model.
struct ModelClasses {
  bool continuum = false;
  bool continuumDesign = false;

  explicit ModelClasses(const talu::Fem<double>* fem) {
    if (fem == nullptr) return;
    continuum = fem->HasContinuumElements();
    continuumDesign = continuum && !fem->ElementModel;
  }
};

}  // namespace

void TFormMain::UpdateControls(int tab, bool setDown) {
  if (tab != ActiveTab()) return;
  // Events pumped by the process itself come here too: they must not offer commands under it.
  if (TabHasProcess(tab)) {
    HoldCommands(true);
    return;
  }
  const talu::Fem<double>* fem = Model(tab);
  const ModelClasses model(fem);
  const bool validTab = tab >= 0;
  const QTextDocument* data = validTab ? tabs[tab]->MemoData->document() : nullptr;
  const bool dataEmpty = !validTab || (data->isEmpty() && !data->isModified());
  const bool running = TabHasProcess(tab);
  const bool anyRunning = AnyProcessRunning();
  const bool processing = IsMeshing || IsAnalyzing || IsAnalyzingAll;

  // The hidden menu keeps its state; the others open, and those of a tab's commands need a tab.
  for (QMenu* menu : topMenus) {
    QAction* top = menu->menuAction();
    if (!top->isVisible()) continue;
    SetMenuTreeEnabled(top, true);
    if (top != MenuFile && top != MenuOptions && top != MenuLanguage && top != MenuHelp) top->setEnabled(validTab);
  }
  MenuMesh->setVisible(model.continuumDesign);
  MenuOptions->setVisible(true);
  MenuOptions->setEnabled(validTab && tabs[tab]->OptionsFromModel && model.continuum);
  for (QAction* item : {MenuLanguage, MenuNew, MenuOpen}) item->setEnabled(!IsAnalyzingAll);
  MenuClose->setEnabled(validTab && !running && !processing);
  // Closing tabs while every tab is analysed would move the tabs under the loop.
  MenuCloseAll->setEnabled(validTab && !anyRunning && !IsAnalyzingAll);
  MenuSave->setEnabled(validTab && data->isModified());
  for (QAction* item : {MenuSaveResults, MenuSaveResultsTab}) item->setEnabled(fem != nullptr && fem->Analysed);
  MenuSaveGraphs->setEnabled(fem != nullptr && (!fem->Title.empty() || !fem->Points.empty()));
  for (QAction* item : {MenuSaveAs, MenuUndo, MenuCut, MenuCopy, MenuCopyTab, MenuSelectAll})
    item->setEnabled(!dataEmpty);
  // One process at a time: a second one would run inside the first one's progress reports.
  MenuActualize->setEnabled(validTab && !IsAnalyzingAll && !running);
  MenuAnalyze->setEnabled(MenuActualize->isEnabled() && !anyRunning);
  MenuMesh->setEnabled(model.continuumDesign && MenuAnalyze->isEnabled());
  MenuAnalyzeAll->setEnabled(MenuCloseAll->isEnabled());
  UpdateReportControls(fem);

  for (QToolBar* bar : findChildren<QToolBar*>())
    for (QAction* button : bar->actions()) button->setEnabled(true);
  if (ToolButtonMesh->isVisible() != model.continuumDesign) ToolButtonMesh->setVisible(model.continuumDesign);
  ToolButtonOpen->setEnabled(MenuOpen->isEnabled());
  ToolButtonClose->setEnabled(MenuClose->isEnabled());
  ToolButtonSave->setEnabled(MenuSave->isEnabled());
  ToolButtonActualize->setEnabled(MenuActualize->isEnabled());
  ToolButtonMesh->setEnabled(MenuMesh->isEnabled());
  ToolButtonAnalyze->setEnabled(MenuAnalyze->isEnabled());
  ToolButtonStop->setEnabled(running);
  RefreshMeshShortcut();
  UpdateViewControls(tab, setDown);
  if (!setDown) return;
  ToolButtonSpanish->setChecked(talu::LanguageCurrent == talu::LanguageSpanish);
  ToolButtonEnglish->setChecked(talu::LanguageCurrent == talu::LanguageEnglish);
}

void TFormMain::HoldCommands(bool stopEnabled) {
  // Every menu but the hidden one, whose shortcuts still act.
  for (QMenu* menu : topMenus)
    if (menu->menuAction()->isVisible()) SetMenuTreeEnabled(menu->menuAction(), false);
  for (QToolBar* bar : findChildren<QToolBar*>())
    for (QAction* button : bar->actions()) button->setEnabled(false);
  ToolButtonStop->setEnabled(stopEnabled);
  RefreshMeshShortcut();
}

void TFormMain::DisableControls(bool stopEnabled) {
  HoldCommands(stopEnabled);
  QCoreApplication::processEvents();
}

void TFormMain::RefreshMeshShortcut() {
  // While the item shows, its own shortcut acts; two actions on one key would block each other.
  MeshShortcut->setEnabled(!MenuMesh->isVisible() && MenuMesh->isEnabled());
}
