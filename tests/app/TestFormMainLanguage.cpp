/*
 * Drives a real main window through its menu and tool-button actions and checks that its texts
 * change between Spanish and English. Each test installs a DialogScript, builds its own window and
 * starts it, then records texts, switches the language and compares them with a fresh translation,
 * a freshly written listing or fixed strings. The tests share one global, talu::LanguageCurrent,
 * which cleanup sets back to Spanish. Expected English texts are worked out after the switch, from
 * Spanish ones recorded before it.
 */
#include <QAbstractFileIconProvider>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QToolBar>

#include "WindowFixture.h"
#include "language/Dictionaries.h"
#include "language/Translate.h"
#include "model/Fem.h"

namespace {
// A cantilever of 3 m under 10 at its tip.
const char* const Cantilever =
    "PUNTOS\n1 0 0\n2 3 0\nL\xCDNEAS\n1 POLINOMIAL 1 2\nMATERIALES\n1 YOUNG 2e8\nPROPIEDADES\n1 0.01 1e-4\n"
    "ELEMENTOS_L\xCDNEAS\n1 R\xCDGIDO 1 1\nDESPLAZAMIENTOS_GLOBALES_PUNTOS\n1 0 0 0 0\n"
    "CARGAS_GLOBALES_PUNTOS\n2 1 0 -10 0\n";

// Every menu item of the window with its caption, separators aside.
QList<QAction*> MenuItems(const QList<QAction*>& actions) {
  // The walk goes depth first: an item that opens a submenu is listed itself, then the submenu's
  // items. The order stays fixed, so an index into this list also fits the captions recorded from
  // it.
  QList<QAction*> items;
  for (QAction* action : actions) {
    if (action->isSeparator()) continue;
    items << action;
    if (action->menu() != nullptr) items << MenuItems(action->menu()->actions());
  }
  return items;
}

// No language is passed, so the answer follows the current one; call this after the switch to
// English, with text recorded while the window was in Spanish.
QString English(const QString& spanish) { return Q(talu::Translate(talu::ToModelText(spanish)).c_str()); }

// Analyses the cantilever in the tab; the model is marked analysed, as showing the analysis's
// result marks it.
void AnalyseCantilever(TFormMain& window, int tab, const DialogScript& script) {
  // MenuAnalyzeClick takes no tab number; both callers pass tab 0 before they create another. The
  // script must be the one installed, since its error list tells whether the analysis went
  // through. A failing QVERIFY leaves only this helper, not the test that called it.
  window.DataEditor(tab)->setPlainText(Q(Cantilever));
  window.MenuAnalyzeClick();
  QVERIFY(script.errors.isEmpty());
  window.Model(tab)->Analysed = 1;
  window.ShowResultsListing(tab, window.Model(tab)->StateShown);
}

// The listing of the state shown, as the results pane's plain text gives it (no-break spaces as blanks).
QString ListingOf(const TFormMain& window, int tab) {
  // Writes the listing anew from the model in the language of the moment, which makes it the
  // expected value for the pane. The blanks are needed because toPlainText turns no-break spaces
  // into ordinary ones.
  const talu::Fem<double>* fem = window.Model(tab);
  return talu::DataTextToEditor(fem->WriteResultsListing(fem->StateShown)).replace(QChar(0xA0), QChar(' '));
}
}  // namespace

class TestFormMainLanguage : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

 private slots:
  // Qt Test runs this after each test, also after a failed one, so a test that ends in English
  // does not pass that on to the next window.
  void cleanup() { talu::LanguageCurrent = talu::LanguageSpanish; }

  void everyCaptionAndHintIsSetAgainInEnglish() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    const QList<QAction*> items = MenuItems(window.menuBar()->actions());
    QStringList spanish;
    for (QAction* item : items) spanish << item->text();
    QStringList hints;
    for (QToolBar* bar : window.findChildren<QToolBar*>())
      for (QAction* button : bar->actions()) hints << button->toolTip();
    window.MenuEnglishClick();
    int changed = 0;
    // Comparing with the translation alone would also pass if nothing were translated, so the
    // captions that really differ are counted too. With 40 items the limit is 40 * 3 / 4 = 30, and
    // at least 31 must change.
    for (int i = 0; i < items.size(); ++i) {
      QCOMPARE(items[i]->text(), English(spanish[i]));
      changed += items[i]->text() != spanish[i];
    }
    // The integration orders are numbers in both languages; nearly everything else changes.
    QCOMPARE(window.menuBar()->actions().first()->text(), English("Archivo"));
    QVERIFY(changed > items.size() * 3 / 4);
    // The index runs on across the toolbars, so this loop must visit bars and buttons in the same
    // order as the one that recorded the hints.
    int i = 0;
    for (QToolBar* bar : window.findChildren<QToolBar*>())
      for (QAction* button : bar->actions()) QCOMPARE(button->toolTip(), English(hints[i++]));
    QCOMPARE(window.windowTitle(), QString(" TALU"));
    window.MenuSpanishClick();
    for (int k = 0; k < items.size(); ++k) QCOMPARE(items[k]->text(), spanish[k]);
  }

  // Qt writes the standard buttons, the file dialogs and their overwrite question itself; they
  // follow the interface language, also after switching back and forth.
  void qtsOwnTextsFollowTheInterfaceLanguage() {
    // Box and dialog are built anew on each call, so they take their texts from the language set
    // at that moment. The labels can be found by name only in Qt's own dialog, hence
    // DontUseNativeDialog.
    const auto qtTexts = [] {
      QMessageBox box(QMessageBox::Question, "TALU", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      QFileDialog files;
      files.setOption(QFileDialog::DontUseNativeDialog);
      return QStringList{box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::Cancel)->text(),
                         files.findChild<QLabel*>("lookInLabel")->text(),
                         files.findChild<QLabel*>("fileNameLabel")->text(),
                         QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?"),
                         // The kind column of the dialog's list.
                         QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath()))};
    };
    const QStringList spanish = {QStringLiteral(u"&Sí"), "Cancelar", "Ver en:", "&Nombre de fichero:",
                                 QStringLiteral(u"El fichero %1 ya existe.\n¿Desea reemplazarlo?"), "Carpeta"};
    const QStringList english = {"&Yes", "Cancel", "Look in:", "File &name:",
                                 "%1 already exists.\nDo you want to replace it?", "Folder"};
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QCOMPARE(qtTexts(), spanish);
    // Spanish is chosen here while already on, so a repeated choice must not keep its texts in
    // front of the English ones.
    window.MenuSpanishClick();
    window.MenuEnglishClick();
    QCOMPARE(qtTexts(), english);
    window.MenuSpanishClick();
    QCOMPARE(qtTexts(), spanish);

    // The question that the window itself asks, in a real box.
    talu::SetMessageHook({});
    QTest::keyClicks(window.DataEditor(0), "TITULO A");
    QStringList buttons;
    // Set up before AskSaveChanges, because that call does not return until the box is closed; the
    // click on Cancel inside the callback closes it.
    NextModal question([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box == nullptr) return;
      for (const auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
        buttons << box->button(button)->text();
      box->button(QMessageBox::Cancel)->click();
    });
    QVERIFY(window.AskSaveChanges(0));
    QVERIFY(question.Ran());
    QCOMPARE(buttons, (QStringList{QStringLiteral(u"&Sí"), "&No", "Cancelar"}));
  }

  void theLanguageButtonThatIsDownStaysDown() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    // Spanish is already on, so this presses a button that is down. Triggering a checkable action
    // can toggle it off, which must not happen here.
    window.ToolButtonSpanish->trigger();
    QVERIFY(window.ToolButtonSpanish->isChecked() && !window.ToolButtonEnglish->isChecked());
    window.ToolButtonEnglish->trigger();
    window.ToolButtonEnglish->trigger();
    QVERIFY(window.ToolButtonEnglish->isChecked() && !window.ToolButtonSpanish->isChecked());
    QVERIFY(window.MenuEnglish->isChecked() && !window.MenuSpanish->isChecked());
    QCOMPARE(talu::LanguageCurrent, int(talu::LanguageEnglish));
  }

  void statusTextsAndTheListingChangeAtOnce() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    AnalyseCantilever(window, 0, script);
    const std::string message = "Error en datos: Instrucci\xF3n no v\xE1lida [XYZ]";
    window.SetStatusMessage(0, message);
    const QString spanishListing = window.ResultsEditor(0)->toPlainText();
    window.MenuEnglishClick();
    QCOMPARE(window.StatusPanel(1)->text(), Q(talu::Translate(message).c_str()));
    QVERIFY(window.StatusPanel(1)->text() != Q(message.c_str()));
    const QString englishListing = window.ResultsEditor(0)->toPlainText();
    QCOMPARE(englishListing, ListingOf(window, 0));
    QVERIFY(englishListing != spanishListing);
    // A load of 10 at 3 m gives a shear of 10 and a moment of 10 * 3 = 30 at the support; the
    // figures must survive the change of language.
    QVERIFY(englishListing.contains("1.0000e+01") && englishListing.contains("3.0000e+01"));
    // The columns keep their no-break spaces for the copies with tabs.
    QVERIFY(window.ResultsEditor(0)->document()->toRawText().contains(QChar(0xA0)));
    window.MenuSpanishClick();
    QCOMPARE(window.ResultsEditor(0)->toPlainText(), ListingOf(window, 0));
    // The original message comes back exactly, so the switch to English must not replace the
    // stored text by its translation.
    QCOMPARE(window.StatusPanel(1)->text(), Q(message.c_str()));
    // With no tab the panels are emptied.
    script.answers = {talu::MessageAnswer::No};
    window.MenuCloseAllClick();
    window.MenuEnglishClick();
    QVERIFY(window.StatusPanel(0)->text().isEmpty() && window.StatusPanel(1)->text().isEmpty());
  }

  void aTabEnteredAfterTheSwitchShowsItsListingInTheNewLanguage() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    AnalyseCantilever(window, 0, script);
    const QString spanishListing = window.ResultsEditor(0)->toPlainText();
    window.CreateTab(folder.filePath("otro.talu"));
    window.MenuEnglishClick();
    // The new tab is in front during the switch, so tab 0 keeps its old listing until it is
    // entered.
    QCOMPARE(window.ResultsEditor(0)->toPlainText(), spanishListing);
    window.PageControl()->setCurrentIndex(0);
    QCOMPARE(window.ResultsEditor(0)->toPlainText(), ListingOf(window, 0));
    QVERIFY(window.ResultsEditor(0)->toPlainText() != spanishListing);
  }

  void onlyTheActiveUntitledTabTakesTheNewUntitledName() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    // The typed text keeps tab 0 from being an untouched one; the count below makes sure that a
    // second tab was opened.
    QTest::keyClicks(window.DataEditor(0), "x");
    window.MenuNewClick();
    QCOMPARE(window.TabCount(), 2);
    window.MenuEnglishClick();
    QCOMPARE(window.PageControl()->tabText(1), QString("New.talu"));
    QCOMPARE(window.PageControl()->tabText(0), QString("Nuevo.talu"));
    window.MenuSpanishClick();
    QCOMPARE(window.PageControl()->tabText(1), QString("Nuevo.talu"));
    // A file of the other language's untitled name in the current folder keeps the name.
    WriteBytes(folder.filePath("Nuevo.talu"), "");
    const QString before = QDir::currentPath();
    // The name is relative, so the folder must be current during the switch. It is set back before
    // the comparison, since a failing QCOMPARE returns at once and would leave later tests in the
    // temporary folder.
    QDir::setCurrent(folder.path());
    window.MenuEnglishClick();
    QDir::setCurrent(before);
    QCOMPARE(window.PageControl()->tabText(1), QString("Nuevo.talu"));
  }
};

// Supplies main with the application object that widgets need. The moc file is included because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestFormMainLanguage)
#include "TestFormMainLanguage.moc"
