// The main window: one problem per tab, each with its data editor and results pane; the File,
// Edit, Process, View, Options, Language and Help menus, the tool bars, the status bar, and the
// update and stop commands with their progress reports.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AnalysisStaticLineal.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;

namespace talu {
template <class T>
class Fem;
class DataHighlighter;
struct TemplateLine;
}  // namespace talu

class TFormAbout;

// The progress function that long phases call: tab (the model's progress id), text, busy
// (ignored by the window), throttle (drop the text when the last one is under 0.1 s old).
using ProgressCallback = void (*)(int tab, const std::string& text, int busy, bool throttle);

void ReportProgress(int tab, const std::string& text, int busy, bool throttle);
void ReportProgressOnActiveTab(int tab, const std::string& text, int busy, bool throttle);

// The main window's size on a screen of the given size.
QSize WindowSizeFor(const QSize& screen);

// The state the window keeps for one tab; tabs are named by their page index.
struct ProblemTab {
  std::unique_ptr<talu::Fem<double>> Fem;
  // The analysis of the current model; it goes with the model at the next update.
  std::unique_ptr<talu::AnalysisStaticLineal<double>> Analysis;
  QString FileName;     // full path, or the untitled name
  bool Titled = false;  // opened from or saved to FileName
  QWidget* Page = nullptr;
  QSplitter* SplitterHor = nullptr;
  QPlainTextEdit* MemoData = nullptr;
  QPlainTextEdit* MemoResults = nullptr;
  talu::DataHighlighter* Highlighter = nullptr;
  std::string StatusState;    // untranslated
  std::string StatusMessage;  // untranslated
  std::vector<Qt::CursorShape> CursorStack;
  std::array<char, 60> UiState{};
  int PanelUpPercent = 74;
  bool OptionsFromModel = false;
};

class TFormMain : public QMainWindow {
  Q_OBJECT

 public:
  // arguments: the data files named on the command line, opened at the first activation.
  explicit TFormMain(const QStringList& arguments = {}, QWidget* owner = nullptr);
  ~TFormMain() override;

  // State read by the tests and the other forms.
  QTabWidget* PageControl() const { return pageControl; }
  int TabCount() const;
  int ActiveTab() const;
  QPlainTextEdit* DataEditor(int tab) const;
  QPlainTextEdit* ResultsEditor(int tab) const;
  talu::Fem<double>* Model(int tab) const;
  const ProblemTab& Tab(int tab) const { return *tabs.at(static_cast<std::size_t>(tab)); }
  QLabel* StatusPanel(int index) const { return statusPanels.at(static_cast<std::size_t>(index)); }

  // Start-up and closing.
  void FormActivate();
  void MenuExitClick();

  // File commands.
  void MenuNewClick();
  void MenuOpenClick();
  void OpenDataFile(const QString& path);
  void MenuCloseClick();
  void MenuCloseAllClick();
  bool AskSaveChanges(int tab);
  bool MenuSaveClick();
  bool MenuSaveAsClick();
  bool SaveTab(int tab);
  bool SaveTabAs(int tab);

  // Process commands.
  void MenuActualizeClick();
  // Update, mesh, element matrices, solution of every load case and stresses; then the listing.
  void MenuAnalyzeClick();
  void ToolButtonStopClick();
  // Runs the phases of a process on the tab's model: Stop alone stays enabled, the data editor
  // is read-only, and the phases report through ReportProgress; a stop ends them with the
  // message "Proceso interrumpido por el usuario" in the status bar. False when it cannot start
  // (no model, a process already running there, an update running) or the phases failed;
  // phase names the work in the report of an unforeseen failure ("mallado", "análisis").
  bool RunProcess(int tab, const std::string& phase, const std::function<void(ProgressCallback)>& phases);
  void ReportMessage(int tab, int kind, const std::string& text, bool clearStatus);
  void ReportProgressText(int tab, const std::string& text, bool throttle);

  // Control state.
  void UpdateControls(int tab, bool setDown);
  void DisableControls(bool stopEnabled);

  // Tabs and panes.
  void CreateTab(const QString& path);
  void DeleteTab(int tab);
  void SaveTabState(int tab);
  void RestoreTabState(int tab);
  void PageControlChange();
  void ClearStatusBar();
  void FormResize();
  void MenuDataWinClick();
  void MenuResultWinClick();
  void MenuStatusBarClick();

  // Language.
  void ApplyLanguage(int language);
  void MenuSpanishClick();
  void MenuEnglishClick();

  // Data editor and Edit menu.
  void MemoDataChange();
  void HighlightSyntax();
  void MenuUndoClick();
  void MenuCutClick();
  void MenuCopyClick();
  void MenuCopyTabClick();
  void MenuPasteClick();
  void MenuSelectAllClick();

  // Results pane and results files.
  // Refills the pane from what the tab's model holds: the listing of the shown load state once it
  // has results. summary asks for the model summary in a pane without results; until the model
  // writes one, such a pane keeps its text.
  void ShowResultsText(int tab, bool summary);
  // The listing of one load state, or of every state and envelope for -1, into the tab's pane.
  void ShowResultsListing(int tab, int state);
  void MenuSaveResultsClick();
  void MenuSaveResultsTabClick();

  // Templates menu: a sample problem replaces the data text (asking first when it is modified), a
  // section skeleton goes in at the caret; both enter as one edit, which Undo takes back.
  void MenuProblemLinkClick();
  void MenuProblemRigidClick();
  bool ConfirmDataLoss();
  // With begin the template starts (and replaceAll empties the data text); without, the
  // collected lines take the place of the selection.
  void PasteTemplate(bool begin, bool replaceAll);
  // A section start separates the new section from the text around the caret.
  void AppendTemplateLine(const std::string& line, bool sectionStart);
  // The active data editor stops reporting changes and painting while a template goes in.
  void SuspendDataEditor();
  void ResumeDataEditor();

  // Options.
  void MenuIntegrationClick(int order);
  void MenuStorageClick(int storage);
  void MenuRenumberingClick();
  void MenuIterativeClick();

  // Tab models and status texts.
  void CreateModel(int tab);
  void FreeModel(int tab);
  void ApplyOptionsToFem(int tab);
  void SyncOptionsWithModel(int tab);
  void SetStatusState(int tab, const std::string& text);
  void SetStatusMessage(int tab, const std::string& text);
  void ShowTabNumber(int tab);
  void PushCursor(int tab, Qt::CursorShape cursor);
  void PopCursor(int tab);

  // Help.
  void MenuContentClick();
  void MenuAboutClick();
  void ShowDateTime();

  // The window's menus and tool buttons, by the names the handlers use.
  QAction *MenuFile, *MenuNew, *MenuOpen, *MenuClose, *MenuCloseAll, *MenuSave, *MenuSaveAs, *MenuExit;
  QAction *MenuSaveResults, *MenuSaveResultsTab;
  QAction *MenuEdit, *MenuUndo, *MenuCut, *MenuCopy, *MenuCopyTab, *MenuPaste, *MenuSelectAll;
  QAction *MenuProcess, *MenuActualize, *MenuAnalyze;
  QAction *MenuView, *MenuDataWin, *MenuResultWin, *MenuStatusBar;
  QAction *MenuTemplates, *MenuProblems, *MenuProblemLink, *MenuProblemRigid;
  QAction *MenuOptions, *MenuIntegration, *MenuIntegrationDefect, *MenuStiffness, *MenuRenumbering, *MenuIterative;
  std::array<QAction*, 10> MenuIntegrationOrders;  // 1 .. 10
  QAction* MenuIntegrationExactloads;
  std::array<QAction*, 4> MenuStorage;  // dense, profile, sparse, without assembly
  QAction *MenuLanguage, *MenuSpanish, *MenuEnglish;
  QAction *MenuHelp, *MenuContent, *MenuAbout;
  QAction *ToolButtonOpen, *ToolButtonClose, *ToolButtonSave, *ToolButtonActualize, *ToolButtonAnalyze, *ToolButtonStop;
  QAction *ToolButtonSpanish, *ToolButtonEnglish;

  // Window-level state.
  bool IsActualizing = false;
  bool IsOpeningSeveral = false;
  bool IsAnalyzingAll = false;
  bool IsActualizeAlone = true;
  bool SolverOptionsAutomatic = true;
  int ErrorsOpening = 0;
  qint64 ProgressTime = 0;
  // The lines of the last template, each ended by CR LF.
  std::string TemplateBuffer;
  // The stretch of the data text that the next recolouring covers; a start of -1 is the whole text.
  int HighlightStart = -1;
  int HighlightLength = 0;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void ScreenChanged();
  void BuildMenus();
  void BuildToolBars();
  void BuildStatusBar();
  QAction* AddItem(QMenu* menu, const char* spanish, void (TFormMain::*handler)(), const QKeySequence& shortcut = {});
  QAction* AddToolButton(QToolBar* bar, const char* spanishHint, void (TFormMain::*handler)(), const char* glyph);
  void PageControlCurrentChanged(int index);
  bool TabHasProcess(int tab) const;
  bool AnyProcessRunning() const;
  bool IsUntitled(int tab) const;
  bool WriteDataFile(int tab, const QString& path);
  std::string FileNameOf(int tab) const;
  void ReportUpdateFailure(int tab, int code, const std::string& message);
  void BuildTemplatesMenu(QMenu* templates, const std::function<QMenu*(QMenu*, const char*)>& subMenu);
  void InsertTemplate(const std::vector<talu::TemplateLine>& lines, bool replaceAll);
  void SaveResults(bool withTabs);
  void SetResultsPaneText(int tab, const std::string& text);

  QTabWidget* pageControl = nullptr;
  std::vector<std::unique_ptr<ProblemTab>> tabs;
  std::array<QLabel*, 6> statusPanels{};
  QToolBar *ToolBarFile = nullptr, *ToolBarProcess = nullptr, *ToolBarLanguage = nullptr;
  QTimer* TimerDateTime = nullptr;
  TFormAbout* FormAbout = nullptr;
  // Spanish captions and hints, set again through Translate at every language switch.
  std::vector<std::pair<QAction*, std::string>> captions;
  std::vector<std::pair<QAction*, std::string>> hints;
  std::vector<QMenu*> topMenus;
  QStringList commandLine;
  bool activated = false;
  int previousTab = -1;  // Qt reports a page change only after it happened
  std::string translatedUntitledName;
  bool templateClearedText = false;  // the template's paste joins the removal of the old text
};

extern TFormMain* FormMain;
