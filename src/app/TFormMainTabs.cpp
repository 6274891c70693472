// Tabs, their panes and their state.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "ColumnFont.h"
#include "DataHighlighter.h"
#include "ModelText.h"
#include "PanelGraph.h"
#include "TFormMain.h"
#include "language/Translate.h"
#include "model/Fem.h"

using talu::Fem;

// The page control and the tabs vector share one index: CreateTab appends to both and DeleteTab
// removes the same position from both. With no page open, ActiveTab gives -1, which the guarded
// accessors below turn into a null pointer.
int TFormMain::TabCount() const { return static_cast<int>(tabs.size()); }
int TFormMain::ActiveTab() const { return pageControl->currentIndex(); }

QPlainTextEdit* TFormMain::DataEditor(int tab) const {
  return tab >= 0 && tab < TabCount() ? tabs[tab]->MemoData : nullptr;
}
QPlainTextEdit* TFormMain::ResultsEditor(int tab) const {
  return tab >= 0 && tab < TabCount() ? tabs[tab]->MemoResults : nullptr;
}
// Null means either an index out of range or a tab that holds no model yet. The tab keeps
// ownership, so the pointer must not outlive the model.
Fem<double>* TFormMain::Model(int tab) const { return tab >= 0 && tab < TabCount() ? tabs[tab]->Fem.get() : nullptr; }

// The index is not checked here, so the caller must pass an existing tab.
bool TFormMain::IsUntitled(int tab) const {
  return !tabs[tab]->Titled && pageControl->tabText(tab) == talu::ToQString(talu::Translate("Nuevo.talu", 0, 0));
}

void TFormMain::CreateTab(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const int active = ActiveTab();
  // An empty untitled tab is taken over instead of opening a second one: only its file name and
  // caption change, and its editors, splitters and saved state stay.
  if (active >= 0 && IsUntitled(active) && tabs[active]->MemoData->document()->isEmpty()) {
    tabs[active]->FileName = path;
    pageControl->setTabText(active, name);
    return;
  }
  // The page switch below happens with signals blocked, so PageControlCurrentChanged will not save
  // the tab being left.
  if (active >= 0) SaveTabState(active);

  auto tab = std::make_unique<ProblemTab>();
  tab->ProgressKey = nextProgressKey++;
  tab->Page = new QWidget;
  auto* layout = new QVBoxLayout(tab->Page);
  layout->setContentsMargins(0, 0, 0, 0);
  // A widget built with a splitter as parent becomes its next pane. The creation order therefore
  // puts data left of graph, and that row above the results.
  tab->SplitterHor = new QSplitter(Qt::Vertical, tab->Page);
  layout->addWidget(tab->SplitterHor);
  tab->SplitterVerUp = new QSplitter(Qt::Horizontal, tab->SplitterHor);
  tab->SplitterVerUp->setChildrenCollapsible(false);
  tab->MemoData = new QPlainTextEdit(tab->SplitterVerUp);
  tab->PanelGraph = new PanelGraph(this, tab->SplitterVerUp);
  tab->MemoResults = new QPlainTextEdit(tab->SplitterHor);
  tab->MemoResults->setReadOnly(true);
  QFont font = ColumnFont();
  font.setPointSize(8);
  for (QPlainTextEdit* editor : {tab->MemoData, tab->MemoResults}) {
    editor->setFont(font);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Reached by a click, never by Tab, which the data editor takes as a character.
    editor->setFocusPolicy(Qt::ClickFocus);
    editor->installEventFilter(this);
  }
  tab->SplitterHor->setChildrenCollapsible(false);
  // Moving the unique_ptr into the vector leaves the object where it is, so the lambdas can hold
  // this pointer. An index would go stale when an earlier tab is closed.
  ProblemTab* made = tab.get();
  // The highlighter asks for the model at each call, so it never holds one that has since been
  // replaced.
  tab->Highlighter = new talu::DataHighlighter(tab->MemoData->document(), [made] { return made->Fem.get(); });
  connect(tab->MemoData, &QPlainTextEdit::textChanged, this, &TFormMain::MemoDataChange);
  connect(tab->MemoResults->document(), &QTextDocument::contentsChanged, this,
          [made] { made->Listings.ForgetShown(); });
  // The share is a whole percentage of the page control's height, not of the splitter's, because
  // FormResize multiplies it by that same height. An upper row of 300 in a height of 700 is kept
  // as 42.
  connect(tab->SplitterHor, &QSplitter::splitterMoved, this, [this, made] {
    const int height = pageControl->height();
    if (height > 0) made->PanelUpPercent = made->SplitterVerUp->height() * 100 / height;
  });
  connect(tab->SplitterVerUp, &QSplitter::splitterMoved, this, [this, made] {
    const int width = pageControl->width();
    if (width > 0) made->MemoDataPercent = made->MemoData->width() * 100 / width;
  });
  tab->FileName = path;
  tabs.push_back(std::move(tab));
  {
    // The new page becomes active without the events of a page change.
    const QSignalBlocker blocker(pageControl);
    const int index = pageControl->addTab(made->Page, name);
    pageControl->setCurrentIndex(index);
    // Set by hand, since the blocked signal would have recorded it.
    previousTab = index;
  }
  const int index = TabCount() - 1;
  SetStatusState(index, "");
  SetStatusMessage(index, "");
  ShowTabNumber(index);
  MenuDataWin->setChecked(true);
  MenuGraphWin->setChecked(true);
  MenuResultWin->setChecked(true);
  FormResize();
  made->MemoData->setFocus();
}

void TFormMain::DeleteTab(int tab) {
  if (tab < 0 || tab >= TabCount()) return;
  // This must run while the index still names the tab being closed.
  FreeModel(tab);
  QWidget* page = tabs[tab]->Page;
  // Read before removeTab, which changes the current page.
  const bool wasActive = tab == ActiveTab();
  {
    const QSignalBlocker blocker(pageControl);
    // removeTab only detaches the page and does not delete it, hence the explicit delete below.
    pageControl->removeTab(tab);
    // The page that followed the closed one, or the first when it was the last.
    if (wasActive && pageControl->count() > 0) pageControl->setCurrentIndex(tab < pageControl->count() ? tab : 0);
  }
  // The editors and their highlighter go before the state they read.
  delete page;
  // Later tabs move down by one, so the remembered index is taken again from the page control.
  tabs.erase(tabs.begin() + tab);
  previousTab = ActiveTab();
}

// RestoreTabState reads the same positions, so both must change together: 0 to 3 panes and defect,
// 4 to 13 orders, 14 exact loads, from 15 the storage kinds, 19 and 20 the last two options, from
// 21 the buttons. The storage kinds have room for four before they would run into 19.
void TFormMain::SaveTabState(int tab) {
  if (tab < 0 || tab >= TabCount()) return;
  auto& state = tabs[tab]->UiState;
  state.fill(0);
  state[0] = MenuDataWin->isChecked();
  state[1] = MenuGraphWin->isChecked();
  state[2] = MenuResultWin->isChecked();
  state[3] = MenuIntegrationDefect->isChecked();
  for (int i = 0; i < 10; ++i) state[4 + i] = MenuIntegrationOrders[i]->isChecked();
  state[14] = MenuIntegrationExactloads->isChecked();
  for (int i = 0; i < talu::MatrixStorageKindCount; ++i) state[15 + i] = MenuStorage[i]->isChecked();
  state[19] = MenuRenumbering->isChecked();
  state[20] = MenuIterative->isChecked();
  // Then the down states of the view and results buttons, in tool-bar order.
  std::size_t byte = 21;
  for (QToolBar* bar : {ToolBarView, ToolBarResults})
    for (const QAction* button : bar->actions()) state.at(byte++) = button->isChecked();
  // overrideCursor is null when no override is set, so it is tested before its shape is read.
  PushCursor(tab, QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor);
}

void TFormMain::RestoreTabState(int tab) {
  if (tab < 0 || tab >= TabCount()) return;
  const auto& state = tabs[tab]->UiState;
  MenuDataWin->setChecked(state[0]);
  MenuGraphWin->setChecked(state[1]);
  MenuResultWin->setChecked(state[2]);
  MenuIntegrationDefect->setChecked(state[3]);
  for (int i = 0; i < 10; ++i) MenuIntegrationOrders[i]->setChecked(state[4 + i]);
  MenuIntegrationExactloads->setChecked(state[14]);
  for (int i = 0; i < talu::MatrixStorageKindCount; ++i) MenuStorage[i]->setChecked(state[15 + i]);
  MenuRenumbering->setChecked(state[19]);
  MenuIterative->setChecked(state[20]);
  std::size_t byte = 21;
  for (QToolBar* bar : {ToolBarView, ToolBarResults})
    for (QAction* button : bar->actions()) button->setChecked(state.at(byte++));
  // The deformation scale is offered while the deformed shape is.
  const bool deform = ToolButtonDeform->isEnabled() && ToolButtonDeform->isChecked();
  // This waits for the loop above, which brings back the checked state of the deform button.
  for (QAction* control : ToolBarDeform->actions()) control->setEnabled(deform);
  PopCursor(tab);
}

// The menus and buttons are shared by all tabs, so the old tab's state must be saved before
// PageControlChange overwrites them with the new tab's.
void TFormMain::PageControlCurrentChanged(int index) {
  // Qt tells of a page change after it: the tab left is the one remembered.
  if (previousTab >= 0 && previousTab < TabCount() && previousTab != index) SaveTabState(previousTab);
  previousTab = index;
  PageControlChange();
}

void TFormMain::PageControlChange() {
  const int tab = ActiveTab();
  previousTab = tab;
  if (tab < 0) {
    ClearStatusBar();
    return;
  }
  // While every tab is analysed in turn, only the one at work and those before it may be used.
  int analysing = -1;
  // The search stops at the first tab with a process. If that is tab 2, tab 3 gets
  // DisableControls(false), tab 2 gets DisableControls(true), and tabs 0 and 1 are updated as
  // usual.
  if (IsAnalyzingAll)
    for (int each = 0; each < TabCount() && analysing < 0; ++each)
      if (TabHasProcess(each)) analysing = each;
  if (IsAnalyzingAll && analysing >= 0 && tab > analysing)
    DisableControls(false);
  else if (TabHasProcess(tab))
    DisableControls(true);
  else
    UpdateControls(tab, true);
  const Fem<double>* fem = Model(tab);
  if (fem != nullptr && fem->StateShown > 0) FillLoadStates(tab);
  // The clamp keeps the scale within what long long can hold, as converting a larger double is
  // undefined.
  if (fem != nullptr && fem->HasMechanicalElements()) {
    ShowDeformScale(tab);
    // The edit shows the whole part of the scale, and nothing before an analysis.
    if (fem->Analysed)
      EditDeform->setText(QString::number(static_cast<long long>(std::clamp(fem->DeformScale, -1e15, 1e15))));
    else
      EditDeform->clear();
  }
  // It follows the control updates above because it reads whether the deform button is enabled.
  RestoreTabState(tab);
  ApplyOptionsToFem(tab);
  SetStatusState(tab, tabs[tab]->StatusState);
  SetStatusMessage(tab, tabs[tab]->StatusMessage);
  ShowGraphSize(tab);
  ShowTabNumber(tab);
  // The listing follows the language chosen since the tab was last shown.
  ShowResultsText(tab, true);
  if (tabs[tab]->MemoData->isVisible()) tabs[tab]->MemoData->setFocus();
  // processEvents may run slots that switch or close tabs. The tab is remembered by address, and
  // the redraw happens only if it is still the active one.
  const ProblemTab* entered = tabs[tab].get();
  CreateGraph(tab);
  QCoreApplication::processEvents();
  if (TabIndexOf(entered) == ActiveTab()) RedrawGraph(ActiveTab(), false);
}

void TFormMain::ClearStatusBar() {
  UpdateControls(-1, true);
  SetStatusState(-1, "");
  SetStatusMessage(-1, "");
  ShowGraphSize(-1);
  statusPanels[5]->clear();
}

void TFormMain::FormResize() {
  const int tab = ActiveTab();
  if (tab < 0) return;
  ProblemTab& t = *tabs[tab];
  const bool data = MenuDataWin->isChecked(), graph = MenuGraphWin->isChecked(), results = MenuResultWin->isChecked();
  t.MemoData->setVisible(data);
  t.PanelGraph->setVisible(graph);
  t.SplitterVerUp->setVisible(data || graph);
  t.MemoResults->setVisible(results);
  // A hidden side leaves no handle. The widths are set before the size computations below, which
  // subtract them.
  t.SplitterHor->setHandleWidth((data || graph) && results ? 5 : 0);
  t.SplitterVerUp->setHandleWidth(data && graph ? 5 : 0);
  if (data && graph) {
    const int width = pageControl->width();
    const int row = t.SplitterVerUp->width() - t.SplitterVerUp->handleWidth();
    // Sizes are measured on the active tab and applied to every one. setSizes does not emit
    // splitterMoved, so the stored percentages change only when a handle is dragged.
    for (const auto& each : tabs) {
      // With 40 percent of a width of 1000, left is 399, and a row of 990 leaves 591 for the
      // graph.
      const int left = each->MemoDataPercent * width / 100 - 1;
      each->SplitterVerUp->setSizes({left, row - left});
    }
  }
  if ((data || graph) && results) {
    // The results pane takes its share of the page control, the data pane what is left of the
    // page, which is the same for every tab.
    const int height = pageControl->height();
    const int page = t.SplitterHor->height() - t.SplitterHor->handleWidth();
    for (const auto& each : tabs) {
      // With 60 percent above and a height of 500, lower is 200, and a page of 470 leaves 270 for
      // the upper row.
      const int lower = (100 - each->PanelUpPercent) * height / 100;
      each->SplitterHor->setSizes({page - lower, lower});
    }
  }
}

void TFormMain::MenuDataWinClick() { FormResize(); }
void TFormMain::MenuResultWinClick() { FormResize(); }

// Showing or hiding the bar changes the height left for the pages, so the panes are shared out
// again.
void TFormMain::MenuStatusBarClick() {
  statusBar()->setVisible(MenuStatusBar->isChecked());
  FormResize();
}
