#include <QTextBlock>
#include <QTextLayout>

#include "../base/PacerClock.h"
#include "WindowFixture.h"
#include "geometry/Point.h"
#include "language/Translate.h"
#include "base/Error.h"
#include "model/Fem.h"
#include "templates/SampleProblemsBars.h"
#include "templates/SampleProblemsPlane.h"

namespace {
// A rigid bar of 3 m, neither supported nor loaded.
QString Bar() {
  return Q("PUNTOS\n1 0 0\n2 3 0\nL\xCDNEAS\n1 POLINOMIAL 1 2\nMATERIALES\n1 YOUNG 2e8\n"
           "PROPIEDADES\n1 0.01 1e-4\nELEMENTOS_L\xCDNEAS\n1 R\xCDGIDO 1 1\n");
}

// The bar as a cantilever, fixed at its first point (when fixed) and loaded at its tip.
QString Cantilever(bool fixed) {
  return Bar() + (fixed ? "DESPLAZAMIENTOS_GLOBALES_PUNTOS\n1 0 0 0 0\n" : "") + "CARGAS_GLOBALES_PUNTOS\n2 1 0 -10 0\n";
}

bool MarkedAsError(QPlainTextEdit* editor, int position) {
  const QTextBlock block = editor->document()->findBlock(position);
  for (const QTextLayout::FormatRange& range : block.layout()->formats())
    if (range.format.background().color() == QColor(255, 0, 0) && range.format.foreground().color() == Qt::white)
      return true;
  return false;
}

QColor ColourAt(QPlainTextEdit* editor, int position) {
  const QTextBlock block = editor->document()->findBlock(position);
  const int offset = position - block.position();
  for (const QTextLayout::FormatRange& range : block.layout()->formats())
    if (offset >= range.start && offset < range.start + range.length) return range.format.foreground().color();
  return QColor();
}
}  // namespace

class TestFormMainProcess : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

  void CheckDataError(bool english) {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    if (english) window.MenuEnglishClick();
    QPlainTextEdit* editor = window.DataEditor(0);
    editor->setPlainText("TITULO Viga\n% nota\nXYZ 1\n");
    const int errorLine = editor->document()->findBlockByNumber(2).position();
    const std::string message = "Error en datos: Instrucci\xF3n no v\xE1lida [XYZ]";
    const QString shown = Q(talu::Translate(message).c_str());
    bool markedWhileOpen = false;
    QString statusWhileOpen;
    script.onError = [&] {
      markedWhileOpen = MarkedAsError(editor, errorLine);
      statusWhileOpen = window.StatusPanel(1)->text();
    };
    window.MenuActualizeClick();
    QCOMPARE(script.errors, QStringList{shown});
    QCOMPARE(statusWhileOpen, shown);
    QVERIFY(markedWhileOpen);
    QVERIFY(!MarkedAsError(editor, errorLine));
    QCOMPARE(editor->textCursor().position(), errorLine);
    QVERIFY(window.Model(0)->DataError);
    QCOMPARE(window.Model(0)->ErrorLineStart, -1);
  }

 private slots:
  void aDataErrorMarksItsLineAndIsReported() { CheckDataError(false); }

  // A cantilever of 3 m under 10 at its tip: the fixed end reacts with 10 and 30.
  void analyseShowsTheListingOfTheSolvedProblem() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(Cantilever(true));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F9);
    QCOMPARE(script.errors, QStringList{});
    const QString listing = window.ResultsEditor(0)->toPlainText();
    QVERIFY2(listing.contains("1.0000e+01") && listing.contains("3.0000e+01"), qPrintable(listing));
    QCOMPARE(window.Model(0)->DofCount, 6);
    QVERIFY(window.Model(0)->Analysed && window.Model(0)->Meshed);
    QVERIFY(window.Tab(0).StatusMessage.rfind("Finalizado an\xE1lisis (gdl = 6, tie = ", 0) == 0);
  }

  // A state whose loads come to nothing is solved and told of with a warning naming it; when no
  // state has a load, the warning says that the model has none. The box comes once the analysis is
  // over: Stop is no longer lit under it, and the commands are offered again.
  void aStateWithoutLoadsIsSolvedWithAWarning() {
    const QString supportedInState1 = Bar() + "DESPLAZAMIENTOS_GLOBALES_PUNTOS\n1 1 0 0 0\n1 2 0 0 0\n";
    const struct {
      QString text;
      QString warning;
    } cases[] = {
        {Cantilever(true) + "2 2 0 0 0\n", QStringLiteral("Aviso: Estado de cargas [2] sin cargas")},
        {supportedInState1, QStringLiteral("Aviso: El modelo no tiene cargas")},
    };
    for (const auto& each : cases) {
      DialogScript script;
      script.Install();
      TFormMain window;
      StartWindow(window, 1);
      window.DataEditor(0)->setPlainText(each.text);
      window.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&window));
      bool stopLit = true, analyseOffered = false;
      script.onWarning = [&] {
        stopLit = window.ToolButtonStop->isEnabled();
        analyseOffered = window.ToolButtonAnalyze->isEnabled();
      };
      QTest::keyClick(&window, Qt::Key_F9);
      QCOMPARE(script.errors.join('|'), QString());
      QCOMPARE(script.warnings, QStringList{each.warning});
      QVERIFY(window.Model(0)->Analysed);
      QVERIFY(!stopLit);
      QVERIFY(analyseOffered);
    }
  }

  // Failures of the analysis: the box, the mesh kept only when meshing had finished, no results.
  void analysisFailuresAreReportedAndLeaveNoResults() {
    const struct {
      QString text;
      const char* message;
      bool meshKept;
    } cases[] = {
        {Cantilever(false),
         "Error en an\xE1lisis: Sistema de ecuaciones del estado 1 singular (mecanismo: el nudo 1 se mueve libre en X)",
         true},
        {Bar(), "Error en an\xE1lisis: No hay ning\xFAn estado de cargas definido", false},
    };
    for (const auto& each : cases) {
      DialogScript script;
      script.Install();
      TFormMain window;
      StartWindow(window, 1);
      window.DataEditor(0)->setPlainText(each.text);
      window.MenuAnalyzeClick();
      QCOMPARE(script.errors, QStringList{Q(each.message)});
      const talu::Fem<double>* fem = window.Model(0);
      QVERIFY(!fem->Analysed && fem->StopFlag);
      QCOMPARE(!fem->Nodes.empty(), each.meshKept);
      QCOMPARE(static_cast<bool>(fem->Meshed), each.meshKept);
      // The pane keeps the model summary of the update, never a listing.
      QVERIFY2(window.ResultsEditor(0)->toPlainText().contains(Q("modelo de dise\xF1o")),
               qPrintable(window.ResultsEditor(0)->toPlainText()));
      QCOMPARE(window.Tab(0).StatusMessage, std::string());
      QVERIFY(window.ToolButtonAnalyze->isEnabled() && !window.ToolButtonStop->isEnabled());
    }
  }

  // Bar models are meshed by the update already: Mesh only updates, and shows the summary of the
  // mesh. F8 acts only where meshing is a step of its own, for continuum models.
  void meshOfABarSampleShowsItsSummary() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemLink()));
    QVERIFY(!window.MenuMesh->isVisible() && !window.ToolButtonMesh->isVisible());
    QVERIFY(!window.MenuMesh->isEnabled());
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F8);
    QVERIFY(!window.Model(0)->Meshed);
    window.MenuMeshClick();
    QCOMPARE(script.errors, QStringList{});
    const talu::Fem<double>* fem = window.Model(0);
    QVERIFY(fem->Meshed && !fem->Analysed && fem->StopFlag);
    QCOMPARE(fem->Nodes.size(), std::size_t{3});
    // Three bars of 4, 3 and 5 m with the area pi (10e-3)^2.
    QCOMPARE(RawText(window.ResultsEditor(0)),
             Q("-----------------\n\xA0modelo de dise\xF1o\n-----------------\n\xA0puntos  =\xA0" "3\n"
               "\xA0l\xEDneas  =\xA0" "3\n\xA0volumen =\xA0" "3.7699e-03\n"));
    QCOMPARE(window.Tab(0).StatusMessage, std::string());
    QVERIFY(!window.MenuMesh->isVisible() && !window.ToolButtonMesh->isVisible());
  }

  // Tab 0 the truss, tab 1 a data error, tab 2 the frame, tab 3 empty; analyse-all from tab 2.
  void analyseAllAnalysesEveryTabAndSumsUpTheErrors() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemLink()));
    window.CreateTab(folder.filePath("error.talu"));
    window.DataEditor(1)->setPlainText("TITULO Viga\nXYZ 1\n");
    window.CreateTab(folder.filePath("frame.talu"));
    window.DataEditor(2)->setPlainText(SampleText(talu::SampleProblemRigid()));
    window.CreateTab(folder.filePath("empty.talu"));
    window.PageControl()->setCurrentIndex(2);
    window.MenuAnalyzeAllClick();
    QCOMPARE(script.errors, QStringList{Q("Error en an\xE1lisis en 1 archivo")});
    QCOMPARE(window.ActiveTab(), 2);
    for (int tab : {0, 2}) {
      QVERIFY(window.Model(tab)->Analysed);
      QVERIFY(window.ResultsEditor(tab)->toPlainText().contains("reaX"));
    }
    QCOMPARE(RawText(window.ResultsEditor(0)),
             talu::DataTextToEditor(window.Model(0)->WriteResultsListing(window.Model(0)->StateShown)));
    QVERIFY(window.Model(1)->DataError);
    QCOMPARE(window.Tab(1).StatusMessage, std::string("Error en datos: Instrucci\xF3n no v\xE1lida [XYZ]"));
    QVERIFY(window.Model(3) == nullptr);  // skipped: nothing in it
    QVERIFY(window.MenuNew->isEnabled() && window.MenuAnalyzeAll->isEnabled() && window.MenuActualize->isEnabled());

    // Two errors are summed up as such.
    script.errors.clear();
    window.DataEditor(0)->setPlainText("XYZ");
    window.MenuAnalyzeAllClick();
    QCOMPARE(script.errors, QStringList{Q("Error en an\xE1lisis en 2 archivos")});
  }

  // An internal failure (no solver for dense storage with the iterative method) ends analyse-all
  // at its tab, counted once; the tabs after it are not analysed.
  void analyseAllStopsAtAnInternalFailure() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemPlaneStress()));
    window.MenuStorage[0]->trigger();  // dense, with the iterative method still checked
    for (int tab : {1, 2}) {
      window.CreateTab(folder.filePath(QString("tab%1.talu").arg(tab)));
      window.DataEditor(tab)->setPlainText(SampleText(talu::SampleProblemPlaneStress()));
      window.MenuStorage[2]->trigger();  // sparse
    }
    QVERIFY(window.MenuIterative->isChecked());
    window.MenuAnalyzeAllClick();
    QCOMPARE(script.errors, QStringList{Q("Error en an\xE1lisis en 1 archivo")});
    QCOMPARE(window.ActiveTab(), 0);
    QCOMPARE(window.Tab(0).StatusMessage,
             std::string("Error en an\xE1lisis: M\xE9todo iterativo no implementado con matriz sim\xE9trica densa "
                         "(elegir matriz sim\xE9trica dispersa o desmarcar m\xE9todo iterativo)"));
    QVERIFY(window.Model(2)->Analysed);
    QVERIFY(!window.Model(0)->Analysed && !window.Model(1)->Analysed);
    QVERIFY(window.MenuNew->isEnabled() && window.MenuAnalyzeAll->isEnabled());
  }

  // While tab 1 is analysed, nothing may re-enter or delete its model; closing tab 0 moves it.
  void aRunningProcessRefusesReentry() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemRigid()));
    window.MenuActualizeClick();
    window.DataEditor(0)->document()->setModified(false);
    talu::Fem<double>* other = window.Model(0);
    window.CreateTab(folder.filePath("running.talu"));
    window.DataEditor(1)->setPlainText(SampleText(talu::SampleProblemLink()));
    talu::Fem<double>* running = nullptr;
    QStringList faults;
    // In the analysis itself, past the update, however long that takes.
    WhileRunning during(
        window, 1,
        [&] {
          running = window.Model(1);
          for (QAction* off : {window.ToolButtonActualize, window.ToolButtonAnalyze, window.ToolButtonClose,
                               window.MenuClose, window.MenuCloseAll, window.MenuAnalyzeAll, window.MenuProcess})
            if (off->isEnabled()) faults << off->text() + " enabled";
          if (!window.ToolButtonStop->isEnabled()) faults << "Stop disabled";
          window.MenuActualizeClick();
          window.MenuMeshClick();
          window.MenuAnalyzeClick();
          window.MenuAnalyzeAllClick();
          window.MenuCloseClick();
          QTest::keyClicks(window.DataEditor(1), "Z");
          if (window.Model(1) != running || running->StopFlag) faults << "model replaced or stopped";
          if (window.TabCount() != 2) faults << "running tab closed";
          if (window.Model(0) != other || other->Analysed) faults << "other tab analysed";
          if (window.DataEditor(1)->toPlainText() != SampleText(talu::SampleProblemLink())) faults << "text edited";
          // Close all passes the running tab by and closes the other one.
          window.MenuCloseAllClick();
          if (window.TabCount() != 1 || window.Model(0) != running) faults << "close all";
        },
        [&] { return window.IsAnalyzing; });
    window.MenuAnalyzeClick();
    QVERIFY(during.Ran());
    QCOMPARE(faults.join("|"), QString());
    QCOMPARE(script.errors, QStringList{});
    // The results reached the running tab at its new place.
    QVERIFY(window.Model(0) == running && running->Analysed);
    QVERIFY(window.ResultsEditor(0)->toPlainText().contains("reaX"));
    QVERIFY(window.Tab(0).StatusMessage.rfind("Finalizado an\xE1lisis", 0) == 0);
    QVERIFY(window.ToolButtonActualize->isEnabled() && !window.ToolButtonStop->isEnabled());
    QVERIFY(!window.DataEditor(0)->isReadOnly());
  }

  void stopEndsTheProcessAtTheNextReport() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemLink()));
    // The time stands still: no throttled report is shown, so that Stop comes at the same report
    // however long the reading takes: the first one after the mesh.
    const talu::testing::PacerClock still(std::chrono::milliseconds(0));
    window.ProgressThrottle.Restart();
    WhileRunning during(window, 0, [&] { window.ToolButtonStop->trigger(); },
                        [&] { return window.Tab(0).StatusMessage == "Calculando matrices de elementos"; });
    window.MenuAnalyzeClick();
    QVERIFY(during.Ran());
    QCOMPARE(script.errors, QStringList{});  // a stop is no error
    QCOMPARE(window.Tab(0).StatusMessage, std::string("Proceso interrumpido por el usuario"));
    QCOMPARE(window.StatusPanel(1)->text(), QString("Proceso interrumpido por el usuario"));
    const talu::Fem<double>* fem = window.Model(0);
    QVERIFY(fem->StopFlag && !fem->Analysed);
    QVERIFY(fem->Meshed);  // the stop came after meshing, whose summary stays
    QVERIFY(window.ResultsEditor(0)->toPlainText().contains(Q("modelo de dise\xF1o")));
    QVERIFY(!window.DataEditor(0)->isReadOnly());
    QVERIFY(window.ToolButtonActualize->isEnabled() && !window.ToolButtonStop->isEnabled());
    // The next analysis runs to its end.
    window.MenuAnalyzeClick();
    QVERIFY(window.Model(0)->Analysed);
  }

  void progressOfAProcessGoesToItsOwnTab() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemLink()));
    window.CreateTab(folder.filePath("otro.talu"));
    window.PageControl()->setCurrentIndex(0);
    bool idleTabControls = false;
    WhileRunning during(
        window, 0,
        [&] {
          window.PageControl()->setCurrentIndex(1);
          // The idle tab may be edited and updated, but no second process starts and no tab closes.
          idleTabControls = window.MenuActualize->isEnabled() && !window.MenuAnalyze->isEnabled() &&
                            !window.MenuAnalyzeAll->isEnabled() && !window.MenuClose->isEnabled() &&
                            !window.ToolButtonStop->isEnabled();
          // Stop acts on the active tab only, which has no process.
          window.ToolButtonStopClick();
        },
        [&] { return window.IsAnalyzing; });
    window.MenuAnalyzeClick();
    QVERIFY(during.Ran());
    QVERIFY(idleTabControls);
    QCOMPARE(window.ActiveTab(), 1);
    QVERIFY(window.Model(0)->Analysed);
    QVERIFY(window.Tab(0).StatusMessage.rfind("Finalizado an\xE1lisis (gdl = ", 0) == 0);
    QVERIFY(!window.ResultsEditor(0)->toPlainText().isEmpty());
    QCOMPARE(window.Tab(1).StatusMessage, std::string());
    QCOMPARE(window.StatusPanel(1)->text(), QString());
    QVERIFY(window.ResultsEditor(1)->toPlainText().isEmpty());
    window.PageControl()->setCurrentIndex(0);
    QVERIFY(window.StatusPanel(1)->text().startsWith(Q("Finalizado an\xE1lisis (gdl = ")));
  }

  // A failure of the mesh that the update makes of a bar model (here a point size that the
  // mesher refuses) reaches the caller and leaves the model idle, so that it can be closed.
  void aFailedMeshOfTheUpdateLeavesTheModelIdle() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemLink()));
    window.MenuActualizeClick();
    talu::Fem<double>* fem = window.Model(0);
    fem->Points.front()->Size = 1e-9;
    QString message;
    try {
      window.SyncOptionsWithModel(0);
    } catch (const talu::Error<std::string>& error) {
      message = Q(error.message.c_str());
    }
    QCOMPARE(message, Q("Error en mallado: Punto [1] con tama\xF1o demasiado peque\xF1o [1e-09]"));
    QVERIFY(fem->StopFlag);
    window.UpdateControls(0, false);
    QVERIFY(window.MenuClose->isEnabled() && window.MenuActualize->isEnabled() && !window.ToolButtonStop->isEnabled());
  }

  void aDataErrorIsReportedInEnglish() {
    CheckDataError(true);
    QVERIFY(
        !Q(talu::Translate("Error en datos: Instrucci\xF3n no v\xE1lida [XYZ]").c_str()).startsWith("Error en datos"));
  }

  void keywordsCommentsAndTheEndMarkAreColoured() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QPlainTextEdit* editor = window.DataEditor(0);
    for (const char* line : {"TITLE Beam % x", "PARAMETROS", " a = 2*pi"}) {
      QTest::keyClicks(editor, line);
      QTest::keyClick(editor, Qt::Key_Return);
    }
    QTest::keyClicks(editor, "# PUNTOS");
    QCOMPARE(ColourAt(editor, 0), QColor(0, 64, 255));
    QCOMPARE(ColourAt(editor, 7), QColor(128, 128, 128));
    const int parameters = editor->document()->findBlockByNumber(1).position();
    QCOMPARE(ColourAt(editor, parameters), QColor(0, 64, 255));
    const int pi = editor->document()->findBlockByNumber(2).position() + 7;
    QCOMPARE(ColourAt(editor, pi), QColor(0, 240, 0));
    QVERIFY(ColourAt(editor, pi - 6) != QColor(0, 240, 0));  // a user parameter stays black
    QCOMPARE(ColourAt(editor, editor->document()->findBlockByNumber(3).position() + 3), QColor(192, 192, 192));
    QVERIFY(editor->document()->isModified());
    QVERIFY(editor->document()->isUndoAvailable());
  }

  // The clock moves on 50 ms at each reading: of throttled reports one after the other, every
  // second one comes a tenth of a second after the last one shown.
  void throttledReportsComeAtMostEveryTenthOfASecond() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    const talu::testing::PacerClock clock(std::chrono::milliseconds(50));
    window.ProgressThrottle.Restart();  // the last text was just shown
    ReportProgress(0, "Mallando", 1, true);
    QCOMPARE(window.Tab(0).StatusMessage, std::string());
    ReportProgress(0, "Mallando", 1, true);
    QCOMPARE(window.Tab(0).StatusMessage, std::string("Mallando"));
    ReportProgress(0, "Numerando", 1, true);
    QCOMPARE(window.Tab(0).StatusMessage, std::string("Mallando"));
    ReportProgress(0, "Numerando", 1, true);
    QCOMPARE(window.Tab(0).StatusMessage, std::string("Numerando"));
    // Unthrottled texts always show; tab -1 of the Gmsh hooks is the active tab.
    ReportProgressOnActiveTab(-1, "Optimizando", 1, false);
    QCOMPARE(window.StatusPanel(1)->text(), QString("Optimizando"));
  }

  void withoutTabsOnlyTheFileLanguageAndHelpCommandsAreOffered() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.MenuCloseClick();
    QCOMPARE(window.TabCount(), 0);
    for (QAction* on : {window.MenuFile, window.MenuLanguage, window.MenuHelp, window.MenuNew, window.MenuOpen,
                        window.MenuExit, window.ToolButtonOpen, window.ToolButtonSpanish, window.ToolButtonEnglish})
      QVERIFY(on->isEnabled());
    for (QAction* off : {window.MenuEdit, window.MenuProcess, window.MenuView, window.MenuOptions, window.MenuClose,
                         window.MenuCloseAll, window.MenuSave, window.MenuSaveAs, window.ToolButtonClose,
                         window.ToolButtonSave, window.ToolButtonActualize, window.ToolButtonStop, window.MenuMesh,
                         window.MenuAnalyzeAll, window.ToolButtonMesh, window.ToolButtonAnalyze, window.MenuTemplates})
      QVERIFY(!off->isEnabled());
    QCOMPARE(window.StatusPanel(5)->text(), QString());
    // Nothing to update, mesh or analyse.
    window.MenuActualizeClick();
    window.MenuMeshClick();
    window.MenuAnalyzeClick();
    window.MenuAnalyzeAllClick();
    window.MenuNewClick();
    QCOMPARE(window.TabCount(), 1);
    QVERIFY(window.MenuProcess->isEnabled());
  }
};

QTEST_MAIN(TestFormMainProcess)
#include "TestFormMainProcess.moc"
