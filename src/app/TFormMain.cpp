#include "TFormMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>

#include <csignal>
#include <QToolBar>

#include "ClockText.h"
#include "Dialogs.h"
#include "FileAssociation.h"
#include "HelpPage.h"
#include "ModelText.h"
#include "QtTranslations.h"
#include "StatusPanel.h"
#include "TFormAbout.h"
#include "TFormHelp.h"
#include "TFormList.h"
#include "ToolBarLayout.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "language/Translate.h"
#include "model/Fem.h"

TFormMain* FormMain = nullptr;

using talu::LanguageCurrent;
using talu::TranslatedText;

// Wide screens get a 4:3 window of 91 % of the height; tall screens the full width.
QSize WindowSizeFor(const QSize& screen) {
  if (screen.width() > screen.height()) {
    const int height = screen.height() * 91 / 100;
    return {std::min(screen.width() * 91 / 100, height * 4 / 3), height};
  }
  return {screen.width(), screen.width() * 3 / 4};
}

namespace {

// The mesh command's glyph where the theme has none, which no style offers: a square cut into
// triangles, drawn in the colour of the view buttons' glyphs.
QIcon MeshGlyph() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(QColor(0, 0, 128));
  constexpr int first = 1, cell = 4, cells = 3, last = first + cell * cells;
  for (int at = first; at <= last; at += cell) {
    painter.drawLine(at, first, at, last);
    painter.drawLine(first, at, last, at);
  }
  // One diagonal per cell, all the same way.
  for (int x = first; x < last; x += cell)
    for (int y = first; y < last; y += cell) painter.drawLine(x, y + cell, x + cell, y);
  return QIcon(pixmap);
}

// Glyphs of the desktop's icon theme, or of the style (or drawn) where the theme has none.
QIcon Glyph(const char* themeName) {
  const QString name = QString::fromLatin1(themeName);
  if (name == QLatin1String("view-grid")) return QIcon::fromTheme(name, MeshGlyph());
  const std::pair<const char*, QStyle::StandardPixmap> fallbacks[] = {
      {"document-open", QStyle::SP_DialogOpenButton}, {"window-close", QStyle::SP_DialogCloseButton},
      {"document-save", QStyle::SP_DialogSaveButton}, {"view-refresh", QStyle::SP_BrowserReload},
      {"system-run", QStyle::SP_MediaPlay},           {"process-stop", QStyle::SP_BrowserStop},
  };
  for (const auto& [theme, standard] : fallbacks)
    if (name == QLatin1String(theme)) return QIcon::fromTheme(name, QApplication::style()->standardIcon(standard));
  return QIcon::fromTheme(name);
}
}  // namespace

TFormMain::TFormMain(const QStringList& arguments, QWidget* owner) : QMainWindow(owner), commandLine(arguments) {
  FormMain = this;
  ProgressThrottle.Restart();
  pageControl = new QTabWidget(this);
  pageControl->setFocusPolicy(Qt::NoFocus);
  setCentralWidget(pageControl);
  connect(pageControl, &QTabWidget::currentChanged, this, &TFormMain::PageControlCurrentChanged);
  BuildMenus();
  BuildToolBars();
  BuildStatusBar();
  FormAbout = new TFormAbout(this);
  FormHelp = new TFormHelp(this);
  FormList = new TFormList(this);
  FormCreate();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    connect(screen, &QScreen::geometryChanged, this, &TFormMain::ScreenChanged);
}

void TFormMain::ScreenChanged() {
  // Sized from the screen and centred at start, and again at every change of resolution,
  // whatever the user had made of the window.
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QSize size = WindowSizeFor(screen->size());
  resize(size);
  move((screen->size().width() - width()) / 2, (screen->size().height() - height()) / 2);
  ControlBarEndBandMove();
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  // The window's shortcuts act wherever the focus is: an editor may not take Ctrl+A, Ctrl+E or
  // the edit keys for itself. A key of the window's that reaches an editor as a key press found
  // no shortcut to take it (Qt takes none for a window it does not hold active, say): the item
  // acts when it may, and the editor never acts on it, so Ctrl+A never selects the whole text.
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
    return QMainWindow::eventFilter(watched, event);
  const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
  QList<QAction*> claiming;
  for (QAction* action : findChildren<QAction*>())
    if (action->shortcuts().contains(pressed)) claiming << action;
  if (claiming.isEmpty()) return QMainWindow::eventFilter(watched, event);
  if (event->type() == QEvent::ShortcutOverride) {
    event->ignore();
    return true;
  }
  for (QAction* action : claiming)
    if (action->isEnabled() && action->isVisible()) {
      action->trigger();
      break;
    }
  return true;
}

TFormMain::~TFormMain() {
  if (FormMain == this) FormMain = nullptr;
}

void TFormMain::FormCreate() {
  ProgressThrottle.Restart();
  setMinimumSize(775, 582);
  ScreenChanged();
  setWindowTitle(talu::ToQString(" TALU"));

  for (int order = 6; order <= 10; ++order) MenuIntegrationOrders[order - 1]->setVisible(false);
  MenuIntegrationExactloads->setVisible(false);
  MenuStorage[talu::MatrixStorageProfile]->setChecked(false);
  MenuRenumbering->setChecked(false);
  MenuEnglish->setChecked(false);
  MenuStorage[talu::MatrixStorageSparse]->setChecked(true);
  MenuIterative->setChecked(true);
  MenuSpanish->setChecked(true);
  ToolButtonEnglish->setChecked(false);

  talu::BuildDictionaries(talu::LanguageSpanish, talu::TableKeywords2, talu::TableResultNames, talu::TableMessages2);
  ApplyLanguage(LanguageCurrent);

  IsActualizing = IsOpeningSeveral = false;
  ErrorsOpening = 0;
  IsActualizeAlone = true;
  SolverOptionsAutomatic = true;

  // A write past a file-size limit (a quota) then fails with EFBIG and the save says so, where the
  // signal's default would end the program with every unsaved tab.
  ::signal(SIGXFSZ, SIG_IGN);

  talu::RegisterFileAssociation(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                                QCoreApplication::applicationFilePath());
}

QAction* TFormMain::AddItem(QMenu* menu, const char* spanish, void (TFormMain::*handler)(),
                            const QKeySequence& shortcut) {
  QAction* action = menu->addAction(QString());
  captions.emplace_back(action, spanish);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  if (handler != nullptr) connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  return action;
}

void TFormMain::BuildMenus() {
  auto topMenu = [this](const char* spanish) {
    QMenu* menu = menuBar()->addMenu(QString());
    captions.emplace_back(menu->menuAction(), spanish);
    topMenus.push_back(menu);
    return menu;
  };
  auto subMenu = [this](QMenu* parent, const char* spanish) {
    QMenu* menu = parent->addMenu(QString());
    captions.emplace_back(menu->menuAction(), spanish);
    return menu;
  };

  QMenu* file = topMenu("Archivo");
  MenuFile = file->menuAction();
  // The window's own keys come first, as the menu shows them; the desktop's usual ones also act.
  MenuNew = AddItem(file, "Nuevo", &TFormMain::MenuNewClick, QKeySequence(Qt::CTRL | Qt::Key_N));
  MenuOpen = AddItem(file, "Abrir...", &TFormMain::MenuOpenClick);
  MenuOpen->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::Key_O)});
  MenuClose = AddItem(file, "Cerrar", &TFormMain::MenuCloseClick);
  MenuCloseAll = AddItem(file, "Cerrar todo", &TFormMain::MenuCloseAllClick);
  file->addSeparator();
  MenuSave = AddItem(file, "Guardar", nullptr);
  MenuSave->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_G), QKeySequence(Qt::CTRL | Qt::Key_S)});
  connect(MenuSave, &QAction::triggered, this, [this] { MenuSaveClick(); });
  MenuSaveAs = AddItem(file, "Guardar como...", nullptr);
  connect(MenuSaveAs, &QAction::triggered, this, [this] { MenuSaveAsClick(); });
  MenuSaveGraphs = AddItem(file, "Guardar gráficos...", &TFormMain::MenuSaveGraphsClick);
  MenuSaveResults = AddItem(file, "Guardar resultados...", &TFormMain::MenuSaveResultsClick);
  MenuSaveResultsTab = AddItem(file, "Guardar resultados (con tabulaciones)...", &TFormMain::MenuSaveResultsTabClick);
  file->addSeparator();
  MenuExit = AddItem(file, "Salir", &TFormMain::MenuExitClick);

  QMenu* edit = topMenu("Edición");
  MenuEdit = edit->menuAction();
  MenuUndo = AddItem(edit, "Deshacer", &TFormMain::MenuUndoClick, QKeySequence(Qt::CTRL | Qt::Key_Z));
  edit->addSeparator();
  MenuCut = AddItem(edit, "Cortar", &TFormMain::MenuCutClick, QKeySequence(Qt::CTRL | Qt::Key_X));
  MenuCopy = AddItem(edit, "Copiar", &TFormMain::MenuCopyClick, QKeySequence(Qt::CTRL | Qt::Key_C));
  MenuCopyTab = AddItem(edit, "Copiar resultados (con tabulaciones)", &TFormMain::MenuCopyTabClick,
                        QKeySequence(Qt::CTRL | Qt::Key_T));
  MenuPaste = AddItem(edit, "Pegar", &TFormMain::MenuPasteClick, QKeySequence(Qt::CTRL | Qt::Key_V));
  edit->addSeparator();
  MenuSelectAll = AddItem(edit, "Seleccionar todo", &TFormMain::MenuSelectAllClick, QKeySequence(Qt::CTRL | Qt::Key_E));

  QMenu* process = topMenu("Proceso");
  MenuProcess = process->menuAction();
  MenuActualize = AddItem(process, "Actualizar", &TFormMain::MenuActualizeClick, QKeySequence(Qt::Key_F7));
  MenuMesh = AddItem(process, "Mallar", &TFormMain::MenuMeshClick, QKeySequence(Qt::Key_F8));
  MenuMesh->setVisible(false);
  MeshShortcut = new QAction(this);
  MeshShortcut->setShortcut(QKeySequence(Qt::Key_F8));
  connect(MeshShortcut, &QAction::triggered, this, &TFormMain::MenuMeshClick);
  addAction(MeshShortcut);
  MenuAnalyze = AddItem(process, "Analizar", &TFormMain::MenuAnalyzeClick, QKeySequence(Qt::Key_F9));
  MenuAnalyzeAll = AddItem(process, "Analizar todo", &TFormMain::MenuAnalyzeAllClick, QKeySequence(Qt::CTRL | Qt::Key_F9));

  QMenu* view = topMenu("Ver");
  MenuView = view->menuAction();
  MenuDataWin = AddItem(view, "Ventana de datos", &TFormMain::MenuDataWinClick);
  MenuGraphWin = AddItem(view, "Ventana de gráficos", &TFormMain::MenuGraphWinClick);
  MenuResultWin = AddItem(view, "Ventana de resultados", &TFormMain::MenuResultWinClick);
  MenuStatusBar = AddItem(view, "Barra de estado", &TFormMain::MenuStatusBarClick);
  for (QAction* item : {MenuDataWin, MenuGraphWin, MenuResultWin, MenuStatusBar}) {
    item->setCheckable(true);
    item->setChecked(true);
  }
  view->addSeparator();
  MenuViewParameters = AddItem(view, "Parámetros", &TFormMain::MenuViewParametersClick);
  MenuViewMaterials = AddItem(view, "Materiales predefinidos", &TFormMain::MenuViewMaterialsClick);
  MenuViewProperties = AddItem(view, "Propiedades predefinidas", &TFormMain::MenuViewPropertiesClick);
  BuildReportItems(view);

  QMenu* templates = topMenu("Plantillas");
  MenuTemplates = templates->menuAction();
  BuildTemplatesMenu(templates, subMenu);

  QMenu* options = topMenu("Opciones");
  MenuOptions = options->menuAction();
  QMenu* integration = subMenu(options, "Orden de integración");
  MenuIntegration = integration->menuAction();
  MenuIntegrationDefect = AddItem(integration, "Defecto", nullptr);
  connect(MenuIntegrationDefect, &QAction::triggered, this, [this] { MenuIntegrationClick(0); });
  for (int order = 1; order <= 10; ++order) {
    // The orders are numbers in both languages: no caption entry.
    QAction* item = integration->addAction(QString::number(order));
    connect(item, &QAction::triggered, this, [this, order] { MenuIntegrationClick(order); });
    MenuIntegrationOrders[order - 1] = item;
  }
  MenuIntegrationExactloads = AddItem(integration, "Cargas exactas", nullptr);
  QMenu* stiffness = subMenu(options, "Matriz de rigidez");
  MenuStiffness = stiffness->menuAction();
  const char* storages[] = {"Matriz simétrica densa", "Matriz simétrica en perfil", "Matriz simétrica dispersa",
                            "Sin ensamblaje"};
  for (int storage = 0; storage < talu::MatrixStorageKindCount; ++storage) {
    MenuStorage[storage] = AddItem(stiffness, storages[storage], nullptr);
    connect(MenuStorage[storage], &QAction::triggered, this, [this, storage] { MenuStorageClick(storage); });
  }
  MenuRenumbering = AddItem(options, "Renumeración de nodos", &TFormMain::MenuRenumberingClick);
  MenuIterative = AddItem(options, "Método iterativo", &TFormMain::MenuIterativeClick);
  for (QAction* item : integration->actions()) item->setCheckable(true);
  for (QAction* item : stiffness->actions()) item->setCheckable(true);
  MenuRenumbering->setCheckable(true);
  MenuIterative->setCheckable(true);
  MenuIntegrationDefect->setChecked(true);
  MenuIntegrationExactloads->setChecked(true);

  QMenu* language = topMenu("Idioma");
  MenuLanguage = language->menuAction();
  MenuSpanish = AddItem(language, "Español", &TFormMain::MenuSpanishClick);
  MenuEnglish = AddItem(language, "Inglés", &TFormMain::MenuEnglishClick);
  MenuSpanish->setCheckable(true);
  MenuEnglish->setCheckable(true);

  QMenu* help = topMenu("Ayuda");
  MenuHelp = help->menuAction();
  MenuContent = AddItem(help, "Contenido", &TFormMain::MenuContentClick, QKeySequence(Qt::Key_F1));
  help->addSeparator();
  MenuAbout = AddItem(help, "Acerca de...", &TFormMain::MenuAboutClick);

  BuildInvisibleMenu();
}

void TFormMain::BuildInvisibleMenu() {
  // Never on the menu bar: its items act through their shortcuts, held by the window, also while
  // a process has the other menus disabled.
  auto* invisible = new QMenu(talu::ToQString("Invisible"), this);
  MenuInvisible = invisible->menuAction();
  MenuInvisible->setVisible(false);
  const auto item = [&](const char* caption, QKeyCombination keys, void (TFormMain::*handler)() = nullptr) {
    QAction* action = invisible->addAction(talu::ToQString(caption));
    action->setShortcut(QKeySequence(keys));
    if (handler != nullptr) connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    addAction(action);
    return action;
  };
  constexpr auto ctrlAlt = Qt::CTRL | Qt::ALT;
  item("Deformaciones", ctrlAlt | Qt::Key_D);
  item("Diagramas negros", ctrlAlt | Qt::Key_N);
  item("Dibujar cargas", ctrlAlt | Qt::Key_Q);
  item("Dibujar superficies", ctrlAlt | Qt::Key_S);
  MenuLongFormat = item("Formato largo", ctrlAlt | Qt::Key_L, &TFormMain::MenuLongFormatClick);
  item("Imágenes por segundo", ctrlAlt | Qt::Key_I);
  QAction* matrixElement = item("Matrices elemento", ctrlAlt | Qt::Key_M);
  item("Matriz de cargas (MatrixMarket)", ctrlAlt | Qt::Key_F);
  item("Matriz de rigidez (MatrixMarket)", ctrlAlt | Qt::Key_K);
  MenuWireModel = item("Modelo alámbrico", ctrlAlt | Qt::Key_A, &TFormMain::MenuWireModelClick);
  item("Pausa error", ctrlAlt | Qt::Key_E);
  QAction* weight = item("Ponderado de tensiones", ctrlAlt | Qt::Key_P);
  item("Traducción", ctrlAlt | Qt::Key_T);
  item("Vista ejes", ctrlAlt | Qt::Key_V);
  MenuZoomIn = item("Zoom ampliar", ctrlAlt | Qt::Key_Z, &TFormMain::MenuZoomInClick);
  MenuZoomOut = item("Zoom reducir", ctrlAlt | Qt::SHIFT | Qt::Key_Z, &TFormMain::MenuZoomOutClick);
  for (QAction* checkable : {MenuLongFormat, MenuWireModel, matrixElement, weight}) checkable->setCheckable(true);
  matrixElement->setChecked(true);
  weight->setChecked(true);
}

QAction* TFormMain::AddToolButton(QToolBar* bar, const char* spanishHint, void (TFormMain::*handler)(),
                                  const char* glyph) {
  QAction* action = bar->addAction(Glyph(glyph), QString());
  if (spanishHint != nullptr) hints.emplace_back(action, spanishHint);
  connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  return action;
}

void TFormMain::BuildToolBars() {
  auto toolBar = [this](const char* name) {
    QToolBar* bar = addToolBar(QString::fromLatin1(name));
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(16, 16));
    return bar;
  };
  ToolBarFile = toolBar("ToolBarFile");
  ToolButtonOpen = AddToolButton(ToolBarFile, "Abrir", &TFormMain::MenuOpenClick, "document-open");
  ToolButtonClose = AddToolButton(ToolBarFile, "Cerrar", &TFormMain::MenuCloseClick, "window-close");
  ToolButtonSave = AddToolButton(ToolBarFile, "Guardar", nullptr, "document-save");
  disconnect(ToolButtonSave, nullptr, this, nullptr);
  connect(ToolButtonSave, &QAction::triggered, this, [this] { MenuSaveClick(); });
  ToolBarProcess = toolBar("ToolBarProcess");
  ToolButtonActualize = AddToolButton(ToolBarProcess, "Actualizar", &TFormMain::MenuActualizeClick, "view-refresh");
  ToolButtonMesh = AddToolButton(ToolBarProcess, "Mallar", &TFormMain::MenuMeshClick, "view-grid");
  ToolButtonMesh->setVisible(false);
  ToolButtonAnalyze = AddToolButton(ToolBarProcess, "Analizar", &TFormMain::MenuAnalyzeClick, "system-run");
  ToolButtonStop = AddToolButton(ToolBarProcess, "Parar", &TFormMain::ToolButtonStopClick, "process-stop");
  BuildViewToolBars();
  ToolBarLanguage = toolBar("ToolBarLanguage");
  ToolButtonSpanish = AddToolButton(ToolBarLanguage, "Español", &TFormMain::MenuSpanishClick, "flag-es");
  ToolButtonEnglish = AddToolButton(ToolBarLanguage, "Inglés", &TFormMain::MenuEnglishClick, "flag-gb");
  // The two language buttons show their choice; a click on the one down leaves it down.
  for (QAction* button : {ToolButtonSpanish, ToolButtonEnglish}) button->setCheckable(true);
  ToolButtonSpanish->setText(QStringLiteral("ES"));
  ToolButtonEnglish->setText(QStringLiteral("EN"));
  for (QToolBar* bar : {ToolBarFile, ToolBarProcess, ToolBarLanguage})
    connect(bar, &QToolBar::topLevelChanged, this, &TFormMain::ControlBarEndBandMove);
}

void TFormMain::BuildStatusBar() {
  // Every panel grows with its text; when the window is too narrow for them all, the message
  // panel gives up width. Panel 2 shows nothing and takes what the others leave.
  const int widths[6] = {70, 450, 0, 65, 120, 65};
  for (int i = 0; i < 6; ++i) {
    auto* panel = new talu::StatusPanel(widths[i], i == 1 || i == 2, this);
    statusPanels[i] = panel;
    statusBar()->addWidget(panel, i == 2 ? 1 : 0);
  }
  TimerDateTime = new QTimer(this);
  TimerDateTime->setInterval(1000);
  connect(TimerDateTime, &QTimer::timeout, this, &TFormMain::ShowDateTime);
  TimerDateTime->start();
}

void TFormMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Platforms without window activation (offscreen) still get their first activation.
  QTimer::singleShot(0, this, &TFormMain::FormActivate);
}

void TFormMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TFormMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TFormMain::FormActivate() {
  if (activated) return;
  activated = true;
  UpdateControls(ActiveTab(), false);
  if (!commandLine.isEmpty() && !commandLine.first().isEmpty())
    for (const QString& path : commandLine) OpenDataFile(path);
  // Files that could not be read leave the window as if none had been named.
  if (TabCount() == 0) MenuNewClick();
}

void TFormMain::closeEvent(QCloseEvent* event) {
  MenuCloseAllClick();
  if (pageControl->count() == 0)
    event->accept();
  else
    event->ignore();
}

void TFormMain::MenuExitClick() {
  MenuCloseAllClick();
  close();
}

void TFormMain::ApplyLanguage(int language) {
  LanguageCurrent = language;
  talu::ApplyQtLanguage(language);
  for (const auto& [action, spanish] : captions) action->setText(TranslatedText(spanish));
  for (const auto& [action, spanish] : hints) action->setToolTip(TranslatedText(spanish));
  LabelCase->setText(TranslatedText("Estado "));
  LabelDeform->setText(TranslatedText("Deformada x "));
  const int tab = ActiveTab();
  SetStatusState(tab, tab < 0 ? std::string() : tabs[tab]->StatusState);
  SetStatusMessage(tab, tab < 0 ? std::string() : tabs[tab]->StatusMessage);
  const std::string untitled = talu::Translate("Nuevo.talu", 0, 0);
  if (tab >= 0 && !tabs[tab]->Titled) {
    // An untitled tab takes the untitled name of the new language, unless a file of that name
    // stands in the current folder.
    const std::string other = language == talu::LanguageSpanish ? "New.talu" : "Nuevo.talu";
    if (talu::ToModelText(pageControl->tabText(tab)) == other && !QFileInfo::exists(talu::ToQString(other))) {
      tabs[tab]->FileName = talu::ToQString(untitled);
      pageControl->setTabText(tab, tabs[tab]->FileName);
    }
  }
  translatedUntitledName = untitled;
  // The listing and the graph's texts are written in the language in force.
  ShowResultsText(tab, true);
  UpdateControls(tab, true);
  RedrawGraph(tab, false);
}

void TFormMain::MenuSpanishClick() {
  MenuSpanish->setChecked(true);
  MenuEnglish->setChecked(false);
  ToolButtonSpanish->setChecked(true);
  ToolButtonEnglish->setChecked(false);
  ApplyLanguage(talu::LanguageSpanish);
}

void TFormMain::MenuEnglishClick() {
  MenuSpanish->setChecked(false);
  MenuEnglish->setChecked(true);
  ToolButtonSpanish->setChecked(false);
  ToolButtonEnglish->setChecked(true);
  ApplyLanguage(talu::LanguageEnglish);
}

void TFormMain::MenuContentClick() {
  const QString page = talu::FindHelpPage(LanguageCurrent);
  if (page.isEmpty()) {
    talu::ShowMessage(this, talu::MessageKind::Error,
                      talu::TranslatedText("No se encuentra el archivo '" +
                                           talu::ToModelText(talu::HelpPageName(LanguageCurrent)) + "'"));
    return;
  }
  FormHelp->ShowPage(page);
}

void TFormMain::MenuAboutClick() {
  FormAbout->ApplyLanguage();
  FormAbout->exec();
}

void TFormMain::ShowDateTime() {
  statusPanels[4]->setText(ClockText(QDateTime::currentDateTime(), MenuEnglish->isChecked(), QLocale::system()));
}

void TFormMain::ControlBarEndBandMove() {
  const ToolBarWidths widths = ToolBarButtonCounts(Model(ActiveTab()));
  // The state and deformation bars are as wide as their controls.
  const std::pair<QToolBar*, int> bars[] = {{ToolBarFile, widths.File},
                                            {ToolBarProcess, widths.Process},
                                            {ToolBarView, widths.View},
                                            {ToolBarResults, widths.Results},
                                            {ToolBarLanguage, widths.Language}};
  for (const auto& [bar, buttons] : bars) {
    const QList<QAction*> actions = bar->actions();
    const QWidget* button = actions.isEmpty() ? nullptr : bar->widgetForAction(actions.first());
    const int buttonWidth = button != nullptr ? button->sizeHint().width() : bar->iconSize().width();
    // What the bar adds around its buttons: margins and the handle it is moved by.
    const QMargins margins = bar->contentsMargins() + bar->layout()->contentsMargins();
    const int handle = bar->isMovable() ? bar->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, bar) : 0;
    bar->setMinimumWidth(buttons * buttonWidth + margins.left() + margins.right() + handle);
  }
}
