// The Options menu reaching the active model, the automatic solver choice after a read, and the
// controls that follow the tab and its model.
#include "../loads/PlainAreas.h"
#include "WindowFixture.h"
#include "elements/Element.h"
#include "model/Fem.h"
#include "templates/SampleProblemsBars.h"
#include "templates/SampleProblemsPlane.h"

namespace {

QList<bool> Checks(const std::array<QAction*, 4>& items) {
  QList<bool> checks;
  for (const QAction* item : items) checks << item->isChecked();
  return checks;
}

QString Summary(const talu::Fem<double>& fem) {
  std::string text;
  return talu::DataTextToEditor(fem.WriteModelSummary(text));
}

}  // namespace

class TestFormMainOptions : public QObject {
  Q_OBJECT

 private slots:
  // Bar models get a direct solution of the renumbered profile; a model without elements keeps
  // the options it has; a choice of the user ends the automatic choice for continuum models.
  void automaticSolverOptionsFollowTheModelUntilTheUserChooses() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText("PUNTOS\n1 0 0\n");
    window.MenuActualizeClick();
    QCOMPARE(Checks(window.MenuStorage), (QList<bool>{false, false, true, false}));
    QVERIFY(window.MenuIterative->isChecked() && !window.MenuRenumbering->isChecked());

    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemLink()));
    window.MenuActualizeClick();
    const talu::Fem<double>* fem = window.Model(0);
    QCOMPARE(fem->MatrixStorage, talu::MatrixStorageProfile);
    QVERIFY(!fem->Iterative && fem->Renumbering);
    QCOMPARE(Checks(window.MenuStorage), (QList<bool>{false, true, false, false}));
    QVERIFY(!window.MenuIterative->isChecked() && window.MenuRenumbering->isChecked());
    QVERIFY(window.SolverOptionsAutomatic && window.Tab(0).OptionsFromModel);

    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemPlaneStress()));
    window.MenuActualizeClick();
    QVERIFY(window.MenuOptions->isEnabled());
    QCOMPARE(Checks(window.MenuStorage), (QList<bool>{false, false, true, false}));
    window.MenuStorage[1]->trigger();
    window.MenuIterative->trigger();
    QVERIFY(!window.SolverOptionsAutomatic);
    QCOMPARE(window.Model(0)->MatrixStorage, talu::MatrixStorageProfile);
    QVERIFY(!window.Model(0)->Iterative && !window.Model(0)->Renumbering);
    window.MenuAnalyzeClick();
    QCOMPARE(script.errors, QStringList{});
    QCOMPARE(window.Model(0)->MatrixStorage, talu::MatrixStorageProfile);
    QVERIFY(!window.Model(0)->Iterative && window.Model(0)->Analysed);
    QCOMPARE(Checks(window.MenuStorage), (QList<bool>{false, true, false, false}));
  }

  // The options a user chose for a continuum model stay with its tab. A bar model opened next,
  // whose options the menu does not offer, is solved as its kinds call for, and shows so.
  void optionsBelongToTheirTab() {
    QTemporaryDir folder;
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemPlaneStress()));
    window.MenuActualizeClick();
    window.MenuRenumbering->trigger();  // sparse and iterative, renumbered
    QVERIFY(!window.SolverOptionsAutomatic);

    window.CreateTab(folder.filePath("bars.talu"));
    window.DataEditor(1)->setPlainText(SampleText(talu::SampleProblemLink()));
    window.MenuAnalyzeClick();
    QCOMPARE(script.errors, QStringList{});
    const talu::Fem<double>* bars = window.Model(1);
    QVERIFY(bars->Analysed && !window.MenuOptions->isEnabled());
    QCOMPARE(bars->MatrixStorage, talu::MatrixStorageProfile);
    QVERIFY(!bars->Iterative && bars->Renumbering);
    QCOMPARE(Checks(window.MenuStorage), (QList<bool>{false, true, false, false}));
    QVERIFY(!window.MenuIterative->isChecked() && window.MenuRenumbering->isChecked());

    window.PageControl()->setCurrentIndex(0);
    QVERIFY(window.MenuOptions->isEnabled());
    QCOMPARE(Checks(window.MenuStorage), (QList<bool>{false, false, true, false}));
    QVERIFY(window.MenuIterative->isChecked() && window.MenuRenumbering->isChecked());
    window.MenuAnalyzeClick();
    QCOMPARE(script.errors, QStringList{});
    const talu::Fem<double>* plate = window.Model(0);
    QVERIFY(plate->Analysed);
    QCOMPARE(plate->MatrixStorage, talu::MatrixStorageSparse);
    QVERIFY(plate->Iterative && plate->Renumbering);
  }

  // A storage with no solver for the chosen method is refused by the analysis, not by the menu,
  // in words that name the options to change; the profile chosen then solves, renumbered or not.
  void aStorageWithoutSolverNamesTheOptionsToChange() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemPlaneStress()));
    window.MenuActualizeClick();
    window.MenuIterative->trigger();
    QVERIFY(!window.MenuIterative->isChecked() && !window.Model(0)->Iterative);
    window.MenuAnalyzeClick();
    QCOMPARE(script.errors,
             QStringList{Q("Error en an\xE1lisis: Solver directo no implementado con matriz sim\xE9trica dispersa "
                           "(elegir matriz sim\xE9trica en perfil o m\xE9todo iterativo)")});
    QVERIFY(!window.Model(0)->Analysed);

    script.errors.clear();
    window.MenuStorage[1]->trigger();
    QCOMPARE(Checks(window.MenuStorage), (QList<bool>{false, true, false, false}));
    QVERIFY(!window.MenuRenumbering->isChecked());
    window.MenuAnalyzeClick();
    QCOMPARE(script.errors, QStringList{});
    QVERIFY(window.Model(0)->Analysed && !window.Model(0)->Renumbering);
    QCOMPARE(window.Model(0)->MatrixStorage, talu::MatrixStorageProfile);

    // Without a tab only the checks change.
    window.MenuCloseClick();
    QCOMPARE(window.TabCount(), 0);
    window.MenuStorage[3]->trigger();
    QCOMPARE(Checks(window.MenuStorage), (QList<bool>{false, false, false, true}));
  }

  void integrationOrderReachesTheModelAndClearsItsResults() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemLink()));
    window.MenuAnalyzeClick();
    talu::Fem<double>* fem = window.Model(0);
    QVERIFY(fem->Analysed && !window.Tab(0).StatusMessage.empty());

    window.MenuIntegrationOrders[2]->trigger();
    QCOMPARE(fem->IntegrationOrder, 3);
    QVERIFY(!fem->Analysed);
    QCOMPARE(RawText(window.ResultsEditor(0)), Summary(*fem));
    QCOMPARE(window.Tab(0).StatusMessage, std::string());
    QVERIFY(!window.MenuIntegrationDefect->isChecked() && window.MenuIntegrationOrders[2]->isChecked());

    // The order already chosen changes nothing.
    fem->Analysed = 1;
    window.MenuIntegrationOrders[2]->trigger();
    QVERIFY(fem->Analysed && window.MenuIntegrationOrders[2]->isChecked());

    // The next process takes the menu into its new model.
    window.MenuIntegrationOrders[1]->trigger();
    window.MenuAnalyzeClick();
    QCOMPARE(window.Model(0)->IntegrationOrder, 2);
    QVERIFY(window.Model(0)->Analysed);
    window.MenuIntegrationDefect->trigger();
    QCOMPARE(window.Model(0)->IntegrationOrder, 0);
  }

  // A continuum design model (an area with a plane-stress kind) meshes as a step of its own and
  // takes the options of the menu; its solver options are chosen for a large sparse system.
  void continuumModelsOfferTheMeshStepAndTheOptions() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(Q("PUNTOS\n1 0 0\n2 1 0\n3 0 1\nL\xCDNEAS\n1 POLINOMIAL 1 2\n"
                                         "2 POLINOMIAL 2 3\n3 POLINOMIAL 3 1\n"));
    window.MenuStorage[1]->trigger();
    window.SolverOptionsAutomatic = true;
    window.MenuActualizeClick();
    QCOMPARE(script.errors, QStringList{});
    talu::Fem<double>* fem = window.Model(0);
    std::vector<talu::Line<double>*> lines;
    for (const auto& line : fem->Lines) lines.push_back(line.get());
    talu::testing::AddPlainArea(*fem, lines, talu::ElementKindPlaneStress);
    window.SyncOptionsWithModel(0);
    QCOMPARE(Checks(window.MenuStorage), (QList<bool>{false, false, true, false}));
    QVERIFY(window.MenuIterative->isChecked() && !window.MenuRenumbering->isChecked());
    QVERIFY(fem->MatrixStorage == talu::MatrixStorageSparse && fem->Iterative && !fem->Renumbering && !fem->Meshed);
    QVERIFY(RawText(window.ResultsEditor(0)).contains(Q("\xA0\xE1reas  =\xA0" "1")));

    window.UpdateControls(0, true);
    for (QAction* shown : {window.MenuMesh, window.ToolButtonMesh}) QVERIFY(shown->isVisible() && shown->isEnabled());
    QVERIFY(window.MenuOptions->isEnabled());
    window.DisableControls(true);
    QVERIFY(!window.MenuMesh->isEnabled() && !window.ToolButtonMesh->isEnabled());
    // A model given as nodes and elements needs no mesh step.
    fem->ElementModel = 1;
    window.UpdateControls(0, true);
    QVERIFY(!window.MenuMesh->isVisible() && !window.ToolButtonMesh->isVisible());
    QVERIFY(window.MenuOptions->isEnabled());
  }

  void controlsFollowTheTabAndItsModel() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    // An empty untitled tab: nothing to save, copy or undo yet; the process commands are offered.
    for (QAction* off : {window.MenuSave, window.MenuSaveAs, window.MenuUndo, window.MenuCopy, window.MenuSelectAll,
                         window.ToolButtonSave, window.ToolButtonStop, window.MenuOptions, window.MenuMesh})
      QVERIFY2(!off->isEnabled(), qPrintable(off->text()));
    for (QAction* on : {window.MenuEdit, window.MenuProcess, window.MenuView, window.MenuActualize,
                        window.MenuAnalyze, window.MenuAnalyzeAll, window.MenuClose, window.MenuCloseAll,
                        window.ToolButtonActualize, window.ToolButtonAnalyze, window.ToolButtonClose})
      QVERIFY2(on->isEnabled(), qPrintable(on->text()));
    QVERIFY(window.MenuOptions->isVisible());

    QTest::keyClicks(window.DataEditor(0), "TITULO A");
    for (QAction* on : {window.MenuSave, window.MenuSaveAs, window.MenuUndo, window.ToolButtonSave})
      QVERIFY2(on->isEnabled(), qPrintable(on->text()));
    // Bar models take no options of the menu: they are chosen for them.
    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemLink()));
    window.MenuActualizeClick();
    QVERIFY(window.Tab(0).OptionsFromModel && !window.MenuOptions->isEnabled());
    QVERIFY(!window.MenuMesh->isVisible() && !window.ToolButtonMesh->isVisible());

    // A process disables everything but Stop, and the refresh after it gives them back.
    window.DisableControls(true);
    for (QAction* off : {window.MenuFile, window.MenuEdit, window.MenuProcess, window.MenuOptions,
                         window.MenuLanguage, window.MenuHelp, window.MenuNew, window.MenuAnalyze,
                         window.ToolButtonOpen, window.ToolButtonAnalyze, window.ToolButtonSpanish})
      QVERIFY2(!off->isEnabled(), qPrintable(off->text()));
    QVERIFY(window.ToolButtonStop->isEnabled());
    window.UpdateControls(0, true);
    for (QAction* on : {window.MenuFile, window.MenuNew, window.MenuAnalyze, window.ToolButtonOpen,
                        window.ToolButtonAnalyze, window.ToolButtonSpanish})
      QVERIFY2(on->isEnabled(), qPrintable(on->text()));
    QVERIFY(!window.ToolButtonStop->isEnabled());
    QVERIFY(window.ToolButtonSpanish->isChecked() && !window.ToolButtonEnglish->isChecked());
  }
};

QTEST_MAIN(TestFormMainOptions)
#include "TestFormMainOptions.moc"
