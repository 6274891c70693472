#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextBlock>

#include "../base/PacerClock.h"
#include "../results/FrameDataText.h"
#include "TFormList.h"
#include "WindowFixture.h"
#include "model/Fem.h"
#include "templates/SampleProblemsPlane.h"

namespace {

// The checked-in listing of the truss sample: Windows-1252, CR LF, no-break spaces between columns.
QByteArray TrussListing() {
  return ReadBytes(QFileInfo(QStringLiteral(__FILE__)).dir().filePath("../results/golden/sample-link.rst"));
}

// The pane's text as model text; the plain text of a Qt document would turn no-break spaces into
// blanks.
std::string PaneText(const QPlainTextEdit* pane) {
  QString text = pane->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return talu::ToModelText(text);
}

// Answers each save dialog with the next name and keeps the names it proposed.
struct SaveDialogs {
  QStringList names;
  QStringList proposed;
  void Install() {
    talu::SetSaveFileHook([this](const QString&, const QString& name, const QString&) {
      proposed << name;
      return names.isEmpty() ? QString() : names.takeFirst();
    });
  }
};

// The truss sample from the templates menu, analysed with F9.
void AnalyseTruss(TFormMain& window, const DialogScript& script) {
  MenuItem(window, "MenuProblemLink")->trigger();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(window.DataEditor(window.ActiveTab()), Qt::Key_F9);
  QCOMPARE(script.errors, QStringList{});
  QVERIFY(window.Model(window.ActiveTab())->Analysed);
}

}  // namespace

class TestFormMainResults : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

 private slots:
  void initTestCase() { QVERIFY(!TrussListing().isEmpty()); }

  void theAnalysedTrussIsSavedWithBlanksAndWithTabs() {
    DialogScript script;
    script.Install();
    SaveDialogs dialogs;
    dialogs.Install();
    TFormMain window;
    StartWindow(window, 1);
    QVERIFY(!window.MenuSaveResults->isEnabled() && !window.MenuSaveResultsTab->isEnabled());
    AnalyseTruss(window, script);
    QVERIFY(window.MenuSaveResults->isEnabled() && window.MenuSaveResultsTab->isEnabled());

    dialogs.names = {folder.filePath("blancos.rst"), folder.filePath("tabulado.rst")};
    window.MenuSaveResultsClick();
    QCOMPARE(dialogs.proposed, QStringList{"Nuevo.rst"});
    QByteArray blanks = TrussListing();
    blanks.replace('\xA0', ' ');
    QCOMPARE(ReadBytes(folder.filePath("blancos.rst")), blanks);

    window.MenuSaveResultsTabClick();
    const QByteArray tabs = ReadBytes(folder.filePath("tabulado.rst"));
    QVERIFY2(tabs.startsWith("----------\r\n\testado 1\r\n----------\r\n"), tabs.constData());
    for (const char* line : {"\r\n\tpun\tdesX\tdesY\treaX\treaY\r\n",
                             "\r\n\t1\t0,0000e+00\t0,0000e+00\t-5,0000e+01\t-3,7500e+01\r\n",
                             "\r\n\t3\t1,0231e-02\t1,7052e-03\t\t\r\n", "\r\n\tl\xEDn\tpunIni\tpunFin\taxi\tnor\r\n",
                             "\r\n\t3\t2\t3\t-6,2500e+01\t-1,9894e+05\r\n",
                             "\r\n\ttensi\xF3n equivalente von Mises m\xE1xima\r\n"})
      QVERIFY2(tabs.contains(line), line);
    QVERIFY(tabs.endsWith("\r\n\t1,9894e+05\r\n\n"));
    QVERIFY(!tabs.contains('\xA0') && !tabs.contains("  ") && !tabs.contains('.'));
    QVERIFY(script.errors.isEmpty());
    // The pane shows the listing of the shown state again, columns still marked.
    QCOMPARE(PaneText(window.ResultsEditor(0)), TrussListing().toStdString());

    window.MenuEnglishClick();
    dialogs.names = {folder.filePath("english.rst")};
    window.MenuSaveResultsTabClick();
    const QByteArray english = ReadBytes(folder.filePath("english.rst"));
    QVERIFY2(english.contains("\t1\t0.0000e+00\t0.0000e+00\t-5.0000e+01\t-3.7500e+01\r\n"), english.constData());
    QVERIFY(!english.contains(',') && !english.contains("estado"));
  }

  // The pane, the language switch and the saves reuse the listing composed from the results;
  // a new analysis, an update, an option that voids the results or another number format
  // composes it again.
  void theListingIsComposedOncePerAnalysisAndLanguage() {
    DialogScript script;
    script.Install();
    SaveDialogs dialogs;
    dialogs.Install();
    TFormMain window;
    StartWindow(window, 1);
    AnalyseTruss(window, script);
    QPlainTextEdit* pane = window.ResultsEditor(0);
    const std::string spanish = PaneText(pane);
    QCOMPARE(spanish, TrussListing().toStdString());
    window.MenuEnglishClick();
    const std::string english = PaneText(pane);
    window.MenuSpanishClick();

    // Results changed behind the window's back show which texts are composed again.
    talu::Fem<double>& fem = *window.Model(0);
    for (const auto& node : fem.Nodes)
      for (auto& row : node->Displacements)
        for (double& value : row) value *= 2;
    const std::string doubled = fem.WriteResultsListing(fem.StateShown);
    QVERIFY(doubled != spanish);
    window.CreateTab(folder.filePath("otra.talu"));
    window.PageControl()->setCurrentIndex(0);
    QCOMPARE(PaneText(pane), spanish);
    window.MenuEnglishClick();
    QCOMPARE(PaneText(pane), english);
    window.MenuSpanishClick();
    QCOMPARE(PaneText(pane), spanish);
    // With its one load state, the truss's listing of every state is the one the pane shows.
    dialogs.names = {folder.filePath("primero.rst"), folder.filePath("segundo.rst")};
    window.MenuSaveResultsClick();
    QByteArray blanks = TrussListing();
    QCOMPARE(ReadBytes(folder.filePath("primero.rst")), blanks.replace('\xA0', ' '));
    window.MenuSaveResultsClick();
    QCOMPARE(ReadBytes(folder.filePath("segundo.rst")), blanks);
    QCOMPARE(PaneText(pane), spanish);

    fem.LongFormat = 1;
    window.ShowResultsText(0, true);
    QCOMPARE(PaneText(pane), fem.WriteResultsListing(fem.StateShown));
    fem.LongFormat = 0;
    window.ShowResultsText(0, true);
    QCOMPARE(PaneText(pane), spanish);

    // An integration order voids the results; were they shown again, they would be composed anew.
    window.MenuIntegrationOrders[1]->setChecked(true);
    window.MenuIntegrationClick(2);
    QVERIFY(!fem.Analysed);
    fem.Analysed = 1;
    window.ShowResultsText(0, true);
    QCOMPARE(PaneText(pane), doubled);

    // A new analysis lists its own results, and an update drops them.
    QTest::keyClick(window.DataEditor(0), Qt::Key_F9);
    QCOMPARE(PaneText(pane), spanish);
    talu::Fem<double>& analysed = *window.Model(0);
    for (const auto& node : analysed.Nodes)
      for (auto& row : node->Displacements)
        for (double& value : row) value *= 2;
    QTest::keyClick(window.DataEditor(0), Qt::Key_F7);
    QVERIFY(!window.Model(0)->Analysed);
    QVERIFY(PaneText(pane) != spanish);
    QTest::keyClick(window.DataEditor(0), Qt::Key_F9);
    QCOMPARE(PaneText(pane), spanish);
    QVERIFY(script.errors.isEmpty());
  }

  void copiedResultsHaveBlanksOrTabsBetweenTheirColumns() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    AnalyseTruss(window, script);
    window.ShowResultsText(0, false);
    QPlainTextEdit* results = window.ResultsEditor(0);
    results->selectAll();
    window.MenuCopyClick();
    QByteArray blanks = TrussListing();
    blanks.replace('\xA0', ' ').replace("\r\n", "\n");
    QCOMPARE(QGuiApplication::clipboard()->text(), talu::ToQString(blanks.toStdString()));
    window.MenuCopyTabClick();
    const QString tabs = QGuiApplication::clipboard()->text();
    QVERIFY2(tabs.contains("\n\t1\t0,0000e+00\t0,0000e+00\t-5,0000e+01\t-3,7500e+01\n"), qPrintable(tabs));
    QVERIFY(!tabs.contains(QChar(0xA0)) && !tabs.contains('\r'));
  }

  // The results go beside the data file by default, under its name with the last extension
  // replaced.
  void theProposedNameTakesTheDataFileNameWithItsLastExtensionReplaced() {
    const struct {
      const char* dataFile;
      const char* proposed;
    } cases[] = {
        {"viga.talu", "viga.rst"}, {"viga.v2.talu", "viga.v2.rst"}, {"viga", "vigarst"}, {"d.x/viga", "d.x/d.rst"}};
    for (const auto& each : cases) {
      DialogScript script;
      script.Install();
      SaveDialogs dialogs;
      dialogs.Install();
      TFormMain window;
      StartWindow(window, 1);
      window.CreateTab(folder.filePath(each.dataFile));
      AnalyseTruss(window, script);
      window.MenuSaveResultsClick();  // cancelled: nothing is written
      QCOMPARE(dialogs.proposed, QStringList{folder.filePath(each.proposed)});
      QVERIFY(script.errors.isEmpty());
    }
  }

  // Qt's own dialogs of Save as and Save results start in the data file's folder, not the
  // current one, with the proposed name chosen and their texts in the interface language.
  void theSaveDialogsOpenBesideTheDataFile() {
    QVERIFY(QDir(folder.path()).mkpath("datos"));
    const QString data = folder.filePath("datos/viga.talu");
    DialogScript script;
    script.Install();
    talu::SetSaveFileHook({});
    TFormMain window;
    StartWindow(window, 1);
    window.CreateTab(data);
    AnalyseTruss(window, script);
    const struct {
      QAction* command;
      const char* proposed;
      const char* title;
    } cases[] = {{window.MenuSaveAs, "viga.talu", "Guardar como"},
                 {window.MenuSaveResults, "viga.rst", "Guardar resultados"}};
    for (const auto& each : cases) {
      QString title, lookIn;
      QStringList chosen;
      QDir shown;
      NextModal dialog([&](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        if (files == nullptr) return;
        title = files->windowTitle();
        shown = files->directory();
        chosen = files->selectedFiles();
        lookIn = files->findChild<QLabel*>("lookInLabel")->text();
        files->reject();
      });
      each.command->trigger();
      QVERIFY(dialog.Ran());
      QCOMPARE(title, Q(each.title));
      QCOMPARE(shown.absolutePath(), QFileInfo(data).absolutePath());
      QCOMPARE(chosen, QStringList{QFileInfo(data).dir().filePath(each.proposed)});
      QCOMPARE(lookIn, QString("Ver en:"));
    }
    QVERIFY(!QFileInfo::exists(data) && script.errors.isEmpty());
  }

  void aResultsFileThatCannotBeWrittenIsReported() {
    DialogScript script;
    script.Install();
    SaveDialogs dialogs;
    dialogs.Install();
    TFormMain window;
    StartWindow(window, 1);
    // Without results there is nothing to save: no dialog.
    window.MenuSaveResultsClick();
    QVERIFY(dialogs.proposed.isEmpty());
    AnalyseTruss(window, script);

    dialogs.names = {folder.filePath("no/existe.rst")};
    window.MenuSaveResultsClick();
    QCOMPARE(script.errors, QStringList{"Error al guardar el archivo 'existe.rst' (carpeta inexistente)"});
    QCOMPARE(window.StatusPanel(1)->text(), QString());
    // A device that takes no byte opens but refuses the write: that fails too, and says so.
    if (QFileInfo::exists("/dev/full")) {
      dialogs.names = {"/dev/full"};
      window.MenuSaveResultsTabClick();
      QCOMPARE(script.errors.size(), 2);
      QCOMPARE(script.errors.last(), QString("Error al guardar el archivo 'full' (disco lleno)"));
    }
  }

  void thePaneShowsTheListingOnceTheModelHasResults() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    MenuItem(window, "MenuProblemLink")->trigger();
    window.MenuActualizeClick();
    QPlainTextEdit* results = window.ResultsEditor(0);
    // Without results the pane shows the model summary; without a tab nothing changes.
    results->setPlainText("sin resultados");
    window.ShowResultsText(0, true);
    window.ShowResultsText(-1, true);
    std::string summary;
    QCOMPARE(RawText(results), talu::DataTextToEditor(window.Model(0)->WriteModelSummary(summary)));

    window.MenuAnalyzeClick();
    results->clear();
    window.ShowResultsText(0, false);
    QCOMPARE(PaneText(results), TrussListing().toStdString());
    window.MenuEnglishClick();
    window.ShowResultsText(0, true);
    const QString english = results->toPlainText();
    QVERIFY(english.contains(QString("-5.0000e+01")) && !english.contains(QString("estado")));
  }

  // Text laid out in columns takes a font in which a blank, a no-break space, a digit and a sign
  // are equally wide: the results pane, the data editor and the list window. So in the listing of
  // the plane-stress sample, whose free directions leave reaction cells empty, every character
  // of a column stands at the same place on every row.
  void theColumnsOfThePanesAndTheListWindowLineUp() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemPlaneStress()));
    window.MenuAnalyzeClick();
    QVERIFY(window.Model(0)->Analysed);
    for (const QPlainTextEdit* pane : {window.DataEditor(0), window.ResultsEditor(0), window.FormList->MemoList}) {
      const QFontMetricsF metrics(pane->font());
      const qreal digit = metrics.horizontalAdvance(QChar('0'));
      for (const QChar other : {QChar(' '), QChar(0xA0), QChar('-'), QChar('e')})
        QCOMPARE(metrics.horizontalAdvance(other), digit);
    }
    QPlainTextEdit* results = window.ResultsEditor(0);
    constexpr int column = 40;
    int rows = 0, place = -1;
    for (QTextBlock row = results->document()->begin(); row.isValid(); row = row.next()) {
      if (row.length() <= column) continue;
      QTextCursor at(row);
      at.setPosition(row.position() + column);
      const int x = results->cursorRect(at).x();
      if (place < 0) place = x;
      QVERIFY2(x == place, qPrintable(row.text()));
      ++rows;
    }
    // The heading, its rules and the four points at least.
    QVERIFY2(rows >= 7, qPrintable(QString::number(rows)));
  }

  void stopEndsALongListingAndKeepsNone() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(talu::DataTextToEditor(talu::testing::FrameDataText(6, false)));
    window.MenuAnalyzeClick();
    QVERIFY(window.Model(0)->Analysed);
    const std::string analysed = window.Tab(0).StatusMessage;
    const QString spanish = window.ResultsEditor(0)->toPlainText();
    // The English listing is composed at the switch: Stop, pressed while it runs, ends it. Every
    // row is due for a report, so the first one comes while the listing runs, however fast.
    QString progress;
    bool stopOffered = false;
    {
      const talu::testing::PacerClock clock(std::chrono::seconds(1));
      WhileRunning during(window, 0, [&] {
        progress = window.StatusPanel(1)->text();
        stopOffered = window.ToolButtonStop->isEnabled();
        window.ToolButtonStop->trigger();
      });
      window.MenuEnglishClick();
      QVERIFY(during.Ran());
    }
    QVERIFY2(progress.startsWith("Computing results of case 1 ("), qPrintable(progress));
    QVERIFY(stopOffered);
    QCOMPARE(script.errors, QStringList{});
    QCOMPARE(window.Tab(0).StatusMessage, std::string("Proceso interrumpido por el usuario"));
    QVERIFY(window.Model(0)->StopFlag && window.Model(0)->Analysed);
    QVERIFY(!window.ToolButtonStop->isEnabled() && window.ToolButtonAnalyze->isEnabled());
    QVERIFY(!window.DataEditor(0)->isReadOnly());
    QCOMPARE(window.ResultsEditor(0)->toPlainText(), spanish);
    // Nothing of the stopped listing was kept: the next one is composed whole, and the status
    // of the analysis comes back after it.
    window.SetStatusMessage(0, analysed);
    window.ShowResultsText(0, false);
    const QString english = window.ResultsEditor(0)->toPlainText();
    QVERIFY(english.contains(QString("case")) && !english.contains(QString("estado")));
    QVERIFY(english != spanish);
    QCOMPARE(window.Tab(0).StatusMessage, analysed);
  }
};

QTEST_MAIN(TestFormMainResults)
#include "TestFormMainResults.moc"
