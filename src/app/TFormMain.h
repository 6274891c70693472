// The main window: one problem per tab, each with its data editor and results pane; the File,
// Edit, Process, View, Options, Language and Help menus, the tool bars, the status bar, and the
// update and stop commands with their progress reports.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FileSaving.h"
#include "ResultsListingCache.h"
#include "analysis/AnalysisStaticLineal.h"
#include "graphics/GraphFem.h"
#include "graphics/GraphViewState.h"
#include "base/ProgressPacer.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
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

class PanelGraph;
class TFormAbout;
class UpDown;
class TFormHelp;
class TFormList;

// The window's progress functions (talu::ProgressCallback), called with the model's ProgressId,
// which is its tab's ProgressKey: throttle drops the text when the last one is under 0.1 s old;
// busy is ignored.
void ReportProgress(int key, const std::string& text, int busy, bool throttle);
// A negative key stands for the active tab.
void ReportProgressOnActiveTab(int key, const std::string& text, int busy, bool throttle);

// The main window's size on a screen of the given size.
QSize WindowSizeFor(const QSize& screen);

// The state the window keeps for one tab; tabs are named by their page index.
struct ProblemTab {
  // The tab's name in its model's progress reports. Unlike the page index it never changes, so a
  // running phase that took it at its start still reaches this tab after an earlier one closes.
  int ProgressKey = 0;
  std::unique_ptr<talu::Fem<double>> Fem;
  // The analysis of the current model; it goes with the model at the next update.
  std::unique_ptr<talu::AnalysisStaticLineal<double>> Analysis;
  // The view, only while the tab is shown with its graph pane; it goes before the model.
  std::unique_ptr<talu::GraphFem<double>> Graph;
  talu::GraphViewState ViewState;  // the view values while there is no view
  QString FileName;     // full path, or the untitled name
  bool Titled = false;  // opened from or saved to FileName
  // FileName's file as this tab last read or wrote it: a save asks before it replaces another stamp.
  std::optional<talu::FileStamp> DiskStamp;
  QWidget* Page = nullptr;
  QSplitter* SplitterHor = nullptr;
  QSplitter* SplitterVerUp = nullptr;  // data editor | graphics panel
  QPlainTextEdit* MemoData = nullptr;
  ::PanelGraph* PanelGraph = nullptr;
  QPlainTextEdit* MemoResults = nullptr;
  talu::DataHighlighter* Highlighter = nullptr;
  std::string StatusState;    // untranslated
  std::string StatusMessage;  // untranslated
  std::vector<Qt::CursorShape> CursorStack;
  std::array<char, 60> UiState{};
  int PanelUpPercent = 74;
  int MemoDataPercent = 32;
  bool OptionsFromModel = false;
  talu::ResultsListingCache Listings;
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
  // Whether the file's text reached a tab: a file that could not be read leaves none.
  bool OpenDataFile(const QString& path);
  void MenuCloseClick();
  void MenuCloseAllClick();
  bool AskSaveChanges(int tab);
  bool MenuSaveClick();
  bool MenuSaveAsClick();
  bool SaveTab(int tab);
  bool SaveTabAs(int tab);

  // Process commands.
  void MenuActualizeClick();
  // Update, then mesh a model of continuum elements given as geometry.
  void MenuMeshClick();
  // Update, mesh, element matrices, solution of every load case and stresses; then the listing.
  void MenuAnalyzeClick();
  // Analyses every tab with data in turn; data and analysis errors are counted and summed up once.
  void MenuAnalyzeAllClick();
  // Asks the process of the active tab to stop at its next progress report.
  void ToolButtonStopClick();
  void ReportMessage(int tab, int kind, const std::string& text, bool clearStatus);
  void ReportProgressText(int tab, const std::string& text, bool throttle);
  // Paints Stop and the status text now, without reading input: before work that reads none, a
  // Stop still lit on the screen would wait for the next process, which drops it.
  void ShowStopOffered();
  // The page index of the tab whose ProgressKey is key; -1 once closed.
  int TabIndexOfProgressKey(int key) const;

  // Control state. While the tab's own process runs, only Stop is offered, whoever asks.
  void UpdateControls(int tab, bool setDown);
  // Holds every command (Stop as asked), then lets the window paint.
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
  // The editor has the keyboard focus of the window, for the Edit commands.
  bool HasEditFocus(const QWidget* editor) const;

  // Results pane and results files.
  // Refills the pane from what the tab's model holds: the assembly report while the assembly view
  // is on, else the heading of the picked element, else the listing of the shown load state once
  // it has results, else the model summary (during analyse-all only when summary asks for it).
  void ShowResultsText(int tab, bool summary);
  // The picked element's heading with its matrices, as they stand, into the tab's pane.
  void ShowElementHeading(int tab);
  // The listing of one load state, or of every state and envelope for -1, into the tab's pane.
  void ShowResultsListing(int tab, int state);
  void MenuSaveResultsClick();
  void MenuSaveResultsTabClick();

  // Templates menu: a sample problem replaces the data text (asking first when it is modified), a
  // section skeleton goes in at the caret; both enter as one edit, which Undo takes back.
  void MenuProblemLinkClick();
  void MenuProblemRigidClick();
  void MenuProblemPlaneStressClick();
  void MenuProblemPlaneStrainClick();
  void MenuProblemAxisymmetryClick();
  void MenuProblemSolidClick();
  void MenuProblemHeatClick();
  void MenuProblemTorsionClick();
  bool ConfirmDataLoss();
  // With begin the template starts (and replaceAll empties the data text); without, the
  // collected lines take the place of the selection.
  void PasteTemplate(bool begin, bool replaceAll);
  // A section start separates the new section from the text around the caret.
  void AppendTemplateLine(const std::string& line, bool sectionStart);
  // The active data editor stops reporting changes and painting while a template goes in.
  void SuspendDataEditor();
  void ResumeDataEditor();

  // The graph of a tab (TFormMainGraph.cpp): its view, its drawing and the mouse on its panel.
  void CreateGraph(int tab);
  // Draws the active tab's view, making it when missing; reset ends the special views after it.
  void RedrawGraph(int tab, bool reset);
  // Qt asks panel for its picture: the active tab's view draws it there, when it has one. A
  // failure leaves the picture as it is; the redraw of the command that caused it reports it.
  void PaintGraph(::PanelGraph* panel);
  // Releases and deletes the tab's view.
  void DeleteGraph(int tab);
  void PanelGraphResize();
  void PanelGraphMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void PanelGraphMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
  void PanelGraphMouseUp(Qt::KeyboardModifiers shift, int x, int y);
  void PanelGraphDblClick();
  // distance: of the fingers of a pinch, in pixels; begins: the first event of the pinch.
  void PanelGraphGesture(int distance, bool begins);
  void MenuZoomInClick();
  void MenuZoomOutClick();
  void MenuGraphWinClick();
  void MenuSaveGraphsClick();
  // The picture of the tab's graph panel to a BMP file, or to the clipboard for an empty path.
  void CaptureGraph(int tab, const QString& path);
  void SelectGraphContent(int tab);
  void SaveViewState(int tab);
  void RestoreViewState(int tab);
  void BindGraphToModel(int tab);
  // The view as a new model first shows it: centred, unzoomed, turned for a solid, every scale 1.
  void ResetView(int tab);
  void ShowGraphSize(int tab);
  talu::GraphFem<double>* Graph(int tab) const;
  ::PanelGraph* GraphPanel(int tab) const;
  // Makes the view of a tab; tests put a view of their own here.
  std::function<std::unique_ptr<talu::GraphFem<double>>(talu::Fem<double>*)> MakeGraphView;

  // Mouse state of the graph panel.
  bool MouseButtonDown = false;
  bool SkipNextPress = false;
  int MouseMode = 0;  // 0 left, 1 right, 2 middle or left and right
  int MouseX = 0, MouseY = 0;
  bool MouseDragged = false;
  int GestureDistance = 0;
  bool IsSizing = false;
  bool CreatingGraph = false;  // a view is being made: its panel's first resize draws nothing

  // View and Results tool bars, load state and deformation scale (TFormMainView.cpp).
  void RefreshView(int tab);
  void UpdateDeformScale(int tab, double scale);
  void ComboBoxCaseChange();
  void EditDeformExit();
  void UpDownDeformClick();
  // Fills the load-state selector from the tab's model, selecting the state shown.
  void FillLoadStates(int tab);
  // The edit, the up-down position and its step from the tab's deformation scale.
  void ShowDeformScale(int tab);
  void ToolButtonSectionsClick();
  void ToolButtonNumberingClick();
  void ToolButtonScaleClick();
  void ToolButtonDeformClick();
  // A plain switch: one bit of the view's flags.
  void ToggleGraphFlag(int bit);
  // A colour-map button: its map while it is down, none when up.
  void MapButtonClick(QAction* button, int map);
  // Shows image index (the form's numbering of the glyphs) on a view button.
  void SetButtonImage(QAction* button, int image);
  QAction *MenuGraphWin = nullptr, *MenuSaveGraphs = nullptr;
  QAction *ToolButtonSupports, *ToolButtonLoads, *ToolButtonSections, *ToolButtonNumbering, *ToolButtonScale,
      *ToolButtonAxes, *ToolButtonFem;
  QAction *ToolButtonReactions, *ToolButtonDeform, *ToolButtonAxil, *ToolButtonShear, *ToolButtonTorsor,
      *ToolButtonBend, *ToolButtonVonMises, *ToolButtonElementsSolution;
  QAction *ToolButtonPotential, *ToolButtonGradientX, *ToolButtonGradientY, *ToolButtonGradientZ,
      *ToolButtonGradient, *ToolButtonFluxX, *ToolButtonFluxY, *ToolButtonFluxZ, *ToolButtonFlux;
  QAction *ToolButtonDisplacementX, *ToolButtonDisplacementY, *ToolButtonDisplacementZ, *ToolButtonDisplacement;
  QAction *ToolButtonNormalStressX, *ToolButtonNormalStressY, *ToolButtonNormalStressZ,
      *ToolButtonTangentialStressXY, *ToolButtonTangentialStressXZ, *ToolButtonTangentialStressYZ;
  QAction *ToolButtonPrincipal1Stress, *ToolButtonPrincipal2Stress, *ToolButtonEquivalentStress,
      *ToolButtonStructuralError;
  // The map buttons with their map codes, in tool-bar order.
  std::vector<std::pair<QAction*, int>> MapButtons;
  QLabel *LabelCase = nullptr, *LabelDeform = nullptr;
  QComboBox* ComboBoxCase = nullptr;
  QLineEdit* EditDeform = nullptr;
  UpDown* UpDownDeform = nullptr;
  QToolBar *ToolBarView = nullptr, *ToolBarResults = nullptr, *ToolBarCase = nullptr, *ToolBarDeform = nullptr;

  // Options.
  void MenuIntegrationClick(int order);
  void MenuStorageClick(int storage);
  void MenuRenumberingClick();
  void MenuIterativeClick();
  void ApplyIntegrationOrder(int tab);

  // Tab models and status texts.
  void CreateModel(int tab);
  void FreeModel(int tab);
  void ApplyOptionsToFem(int tab);
  void SyncOptionsWithModel(int tab);
  void ResetModel(int tab);
  // The mesh made, its summary and, unless the view shows it already, its picture.
  void ShowMeshResult(int tab, bool draw = true);
  void ShowModelSummary(int tab);
  void ShowAnalysisResult(int tab);
  // The tab's listing of state (-1: all), kept or composed now with progress and Stop, and with
  // show put into the results pane (in pieces, with progress and Stop); null when the user
  // stopped it.
  const std::string* ComposeResultsListing(int tab, int state, bool show = false);
  // The tab's model has new results, or may have: its listings are composed again when asked for.
  void DropResultsListings(int tab);
  void SetStatusState(int tab, const std::string& text);
  void SetStatusMessage(int tab, const std::string& text);
  void ShowTabNumber(int tab);
  void PushCursor(int tab, Qt::CursorShape cursor);
  void PopCursor(int tab);

  // Reports of the View menu (TFormMainReports.cpp): the assembly view and its report in the
  // results pane, the most stressed section, the solution diagnostic window.
  void ShowAssemblyReport(int tab);
  void MenuViewAssemblyClick();
  void MenuViewSectionClick();
  void MenuViewSolutionsClick();
  void MenuViewDiagnosticClick();
  void BuildReportItems(QMenu* view);
  void UpdateReportControls(const talu::Fem<double>* fem);
  QAction *MenuViewAssembly, *MenuViewDiagnostic, *MenuViewSection, *MenuViewSolutions;

  // Help: the page of the interface language in the help window, or a message that says it is
  // missing.
  void MenuContentClick();
  void MenuAboutClick();
  void ShowDateTime();

  // Reference lists of the View menu, the hidden developer menu and the tool-bar layout.
  void MenuViewParametersClick();
  void MenuViewMaterialsClick();
  void MenuViewPropertiesClick();
  void MenuLongFormatClick();
  void MenuWireModelClick();
  // Gives each tool bar the width of the buttons the active model needs.
  void ControlBarEndBandMove();
  void BuildInvisibleMenu();
  QAction *MenuViewParameters, *MenuViewMaterials, *MenuViewProperties;
  // Reached by their shortcuts only; their captions are never translated.
  QAction *MenuInvisible, *MenuLongFormat, *MenuWireModel, *MenuZoomIn, *MenuZoomOut;
  TFormList* FormList = nullptr;

  // The window's menus and tool buttons, by the names the handlers use.
  QAction *MenuFile, *MenuNew, *MenuOpen, *MenuClose, *MenuCloseAll, *MenuSave, *MenuSaveAs, *MenuExit;
  QAction *MenuSaveResults, *MenuSaveResultsTab;
  QAction *MenuEdit, *MenuUndo, *MenuCut, *MenuCopy, *MenuCopyTab, *MenuPaste, *MenuSelectAll;
  QAction *MenuProcess, *MenuActualize, *MenuAnalyze;
  QAction *MenuMesh, *MenuAnalyzeAll;
  QAction *MenuView, *MenuDataWin, *MenuResultWin, *MenuStatusBar;
  QAction *MenuTemplates, *MenuProblems, *MenuProblemLink, *MenuProblemRigid;
  QAction *MenuProblemPlaneStress, *MenuProblemPlaneStrain, *MenuProblemAxisymmetry, *MenuProblemSolid;
  QAction *MenuProblemHeat, *MenuProblemTorsion;
  QAction *MenuOptions, *MenuIntegration, *MenuIntegrationDefect, *MenuStiffness, *MenuRenumbering, *MenuIterative;
  std::array<QAction*, 10> MenuIntegrationOrders;  // 1 .. 10
  QAction* MenuIntegrationExactloads;
  std::array<QAction*, talu::MatrixStorageKindCount> MenuStorage;  // indexed by talu::MatrixStorageKind
  QAction *MenuLanguage, *MenuSpanish, *MenuEnglish;
  QAction *MenuHelp, *MenuContent, *MenuAbout;
  QAction *ToolButtonOpen, *ToolButtonClose, *ToolButtonSave, *ToolButtonActualize, *ToolButtonAnalyze, *ToolButtonStop;
  QAction *ToolButtonSpanish, *ToolButtonEnglish;
  QAction* ToolButtonMesh;

  // Window-level state.
  bool IsActualizing = false;
  bool IsOpeningSeveral = false;
  bool IsAnalyzingAll = false;
  bool IsActualizeAlone = true;
  bool SolverOptionsAutomatic = true;
  int ErrorsOpening = 0;
  bool IsMeshing = false;
  bool IsAnalyzing = false;
  int ErrorsAnalyzing = 0;
  // Throttled progress texts show at most every tenth of a second.
  talu::ProgressPacer ProgressThrottle;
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
  void BuildViewToolBars();
  void UpdateViewControls(int tab, bool setDown);
  // The picks of the mouse press: the elements under the position, nearest aperture first.
  std::vector<int> PickElements(int tab, int x, int y);
  void PickNode(int tab, int x, int y);
  // Shows the picked node's row of the listing in the results pane, selected.
  void SelectPickedNodeRow(int tab);
  void PickElement(int tab, int x, int y);
  void PickSectionLine(int tab, int x, int y);
  void PickBarLine(int tab, int x, int y);
  // Makes the tab's panel context current for its view; false without one.
  bool MakeGraphCurrent(int tab);
  // One picture of the tab's view at its panel's size, presented when swap is set; raises what
  // the drawing raises.
  void DrawView(ProblemTab& problem, bool swap);
  QAction* AddItem(QMenu* menu, const char* spanish, void (TFormMain::*handler)(), const QKeySequence& shortcut = {});
  QAction* AddToolButton(QToolBar* bar, const char* spanishHint, void (TFormMain::*handler)(), const char* glyph);
  void PageControlCurrentChanged(int index);
  bool TabHasProcess(int tab) const;
  bool AnyProcessRunning() const;
  bool IsUntitled(int tab) const;
  // The tab's data text to the file at path; on success the tab's stamp is the written file's.
  talu::SaveOutcome WriteDataFile(int tab, const QString& path);
  // The titled tab whose file is the one at path, or -1.
  int TabOfFile(const QString& path) const;
  std::string FileNameOf(int tab) const;
  // A file named name proposed by a save dialog of tab: in the folder of the tab's data file, or
  // bare for an untitled tab, whose name has no folder.
  QString ProposedFile(int tab, const QString& name) const;
  // The tab's file name with its extension replaced by extension, without folder.
  QString ProposedSaveName(int tab, const char* extension) const;
  // Runs a command of the graph panel; an error it raises is reported, never thrown on.
  void RunGraphCommand(int tab, const std::function<void()>& command);
  void ReportUpdateFailure(int tab, int code, const std::string& message);
  // A process (update, mesh, analysis, analyse-all) is at work: no other may start.
  bool ProcessBusy() const;
  // The analysis of the active tab; during analyse-all an internal failure leaves as an Error.
  void AnalyzeTab();
  // Makes tab the active page as a command does: the state of the tab left is saved first.
  void ActivateTab(int tab);
  // The page index of a tab's state, which moves when an earlier tab closes; -1 once closed.
  int TabIndexOf(const ProblemTab* problem) const;
  // F8 of the hidden Mesh item, held by the window while the item is hidden.
  void RefreshMeshShortcut();
  // DisableControls without letting the window paint.
  void HoldCommands(bool stopEnabled);
  QAction* MeshShortcut = nullptr;
  void BuildTemplatesMenu(QMenu* templates, const std::function<QMenu*(QMenu*, const char*)>& subMenu);
  void InsertTemplate(const std::vector<talu::TemplateLine>& lines, bool replaceAll);
  void SaveResults(bool withTabs);
  void SetResultsPaneText(int tab, const std::string& text);
  // The listing into the tab's pane piece by piece, reporting how far it has come; a stop leaves
  // the pane empty.
  void FillResultsPane(int tab, const std::string& listing);

  QTabWidget* pageControl = nullptr;
  std::vector<std::unique_ptr<ProblemTab>> tabs;
  std::array<QLabel*, 6> statusPanels{};
  QToolBar *ToolBarFile = nullptr, *ToolBarProcess = nullptr, *ToolBarLanguage = nullptr;
  QTimer* TimerDateTime = nullptr;
  TFormAbout* FormAbout = nullptr;
  TFormHelp* FormHelp = nullptr;
  // Spanish captions and hints, set again through Translate at every language switch.
  std::vector<std::pair<QAction*, std::string>> captions;
  std::vector<std::pair<QAction*, std::string>> hints;
  std::vector<QMenu*> topMenus;
  QStringList commandLine;
  bool activated = false;
  int previousTab = -1;  // Qt reports a page change only after it happened
  int nextProgressKey = 0;
  std::string translatedUntitledName;
  bool templateClearedText = false;  // the template's paste joins the removal of the old text
};

extern TFormMain* FormMain;
