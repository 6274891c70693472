// Which commands are offered, from the active tab and its model.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "TFormMain.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"

namespace {
void SetMenuTreeEnabled(QMenu* menu, bool enabled) {
  menu->menuAction()->setEnabled(enabled);
  for (QAction* action : menu->actions()) {
    if (QMenu* sub = action->menu())
      SetMenuTreeEnabled(sub, enabled);
    else
      action->setEnabled(enabled);
  }
}
}  // namespace

void TFormMain::UpdateControls(int tab, bool setDown) {
  if (tab != ActiveTab()) return;
  const talu::Fem<double>* fem = Model(tab);
  const bool validTab = tab >= 0;
  const bool dataEmpty =
      !validTab || (tabs[tab]->MemoData->document()->isEmpty() && !tabs[tab]->MemoData->document()->isModified());
  const bool running = TabHasProcess(tab);
  // Element kinds come with the geometry and element readers; until a model carries them it has
  // no continuum elements, and the Options menu waits for those.
  const bool continuum = false;

  for (QMenu* menu : topMenus) SetMenuTreeEnabled(menu, true);
  for (QAction* item : {MenuEdit, MenuView, MenuProcess}) item->setEnabled(validTab);
  MenuTemplates->setEnabled(validTab);
  for (QAction* item : {MenuSaveResults, MenuSaveResultsTab}) item->setEnabled(fem != nullptr && fem->Analysed);
  MenuOptions->setEnabled(validTab && tabs[tab]->OptionsFromModel && continuum);
  MenuClose->setEnabled(validTab && !running && !IsActualizing);
  MenuCloseAll->setEnabled(validTab && !AnyProcessRunning());
  MenuSave->setEnabled(validTab && tabs[tab]->MemoData->document()->isModified());
  for (QAction* item : {MenuSaveAs, MenuUndo, MenuCut, MenuCopy, MenuCopyTab, MenuSelectAll})
    item->setEnabled(!dataEmpty);
  MenuActualize->setEnabled(validTab && fem != nullptr && !running);
  MenuAnalyze->setEnabled(MenuActualize->isEnabled() && !AnyProcessRunning());

  ToolButtonOpen->setEnabled(MenuOpen->isEnabled());
  ToolButtonClose->setEnabled(MenuClose->isEnabled());
  ToolButtonSave->setEnabled(MenuSave->isEnabled());
  ToolButtonActualize->setEnabled(MenuActualize->isEnabled());
  ToolButtonAnalyze->setEnabled(MenuAnalyze->isEnabled());
  ToolButtonStop->setEnabled(running);
  ToolButtonSpanish->setEnabled(true);
  ToolButtonEnglish->setEnabled(true);
  if (!setDown) return;
  ToolButtonSpanish->setChecked(talu::LanguageCurrent == talu::LanguageSpanish);
  ToolButtonEnglish->setChecked(talu::LanguageCurrent == talu::LanguageEnglish);
}

void TFormMain::DisableControls(bool stopEnabled) {
  for (QMenu* menu : topMenus) SetMenuTreeEnabled(menu, false);
  for (QAction* button :
       {ToolButtonOpen, ToolButtonClose, ToolButtonSave, ToolButtonActualize, ToolButtonSpanish, ToolButtonEnglish})
    button->setEnabled(false);
  ToolButtonStop->setEnabled(stopEnabled);
  QCoreApplication::processEvents();
}
