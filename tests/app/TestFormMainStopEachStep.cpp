// Stop pressed inside each step of the analysis of a beam ends that step: the status bar names
// the step while it runs, and the window comes back ready, with the process interrupted. The
// press comes at a report of its step, whatever the machine's speed: the pacers' clock is driven
// from the test.
#include "../base/PacerClock.h"
#include "../results/FrameDataText.h"
#include "WindowFixture.h"
#include "model/Fem.h"

namespace {

// Where the analysis stands when Stop is pressed.
enum class Stage {
  Update,    // reading the text and meshing it as the update does
  Analysis,  // meshing again, element matrices, solution and stresses
  Listing,   // the results listing after the analysis, composed and put into the pane
};

}  // namespace

class TestFormMainStopEachStep : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

  // Analyses a beam of that many bars and presses Stop at the first report, within stage, whose
  // status text starts with step; with emptiesPane, the results pane is left empty.
  void CheckStopInside(const char* stepText, Stage stage, int bars, bool emptiesPane = false) {
    const QString step = Q(stepText);
    const QByteArray name = (step + (stage == Stage::Update ? " (update)" : "")).toLocal8Bit();
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(talu::DataTextToEditor(talu::testing::BeamDataText(bars)));
    QString shown;
    bool stopOffered = false;
    WhileRunning during(
        window, 0,
        [&] {
          shown = window.StatusPanel(1)->text();
          stopOffered = window.ToolButtonStop->isEnabled();
          window.ToolButtonStop->trigger();
        },
        [&] {
          // The update meshes a model of bars before the analysis meshes it again.
          const talu::Fem<double>& fem = *window.Model(0);
          const bool within = stage == Stage::Update     ? !fem.Meshed
                              : stage == Stage::Analysis ? fem.Meshed && !fem.Analysed
                                                         : bool(fem.Analysed);
          return within && window.StatusPanel(1)->text().startsWith(step);
        });
    window.MenuAnalyzeClick();
    QVERIFY2(during.Ran(), name);
    QVERIFY2(stopOffered, name);
    QVERIFY2(shown.startsWith(step), qPrintable(shown));
    QCOMPARE(script.errors, QStringList{});  // a stop is no error
    QCOMPARE(window.Tab(0).StatusMessage, std::string("Proceso interrumpido por el usuario"));
    const talu::Fem<double>& fem = *window.Model(0);
    QVERIFY2(fem.StopFlag, name);
    QVERIFY2(bool(fem.DataError) == (stage == Stage::Update), name);
    QVERIFY2(bool(fem.Analysed) == (stage == Stage::Listing), name);
    QVERIFY2(!window.DataEditor(0)->isReadOnly(), name);
    QVERIFY2(!window.ToolButtonStop->isEnabled() && window.ToolButtonAnalyze->isEnabled(), name);
    if (emptiesPane) QVERIFY2(window.ResultsEditor(0)->document()->isEmpty(), name);
  }

 private slots:
  void initTestCase() { qputenv("XDG_DATA_HOME", folder.filePath("data").toUtf8()); }

  // Every report falls due, so that each step of a beam of three bars reports its first item.
  void stopEndsEachStepOfTheAnalysis() {
    const talu::testing::PacerClock clock(talu::ProgressPacer::Interval);
    const std::pair<const char*, Stage> steps[] = {
        {"Lectura de datos (", Stage::Update},
        {"Chequeando datos (", Stage::Update},
        {"Mallando líneas (", Stage::Update},
        {"Aplicando cargas del estado ", Stage::Update},
        {"Aplicando cargas del estado ", Stage::Analysis},
        {"Calculando matrices de elementos (", Stage::Analysis},
        {"Ensamblando matriz de rigidez (", Stage::Analysis},
        {"Factorizando sistema de ecuaciones 1 (", Stage::Analysis},
        {"Calculando tensiones de elementos 1 (", Stage::Analysis},
        {"Calculando resultados del estado 1 (", Stage::Listing},
        {"Calculando sección más solicitada del estado 1 (", Stage::Listing},
    };
    for (const auto& [step, stage] : steps) CheckStopInside(step, stage, 3);
  }

  // The listing of 5,000 bars (1.5 MB) goes into the pane in more than one piece, each one
  // reported; the time stands still, so that no other step's report is due. Stopped there, the
  // pane holds none of it.
  void stopEndsTheCopyOfALongListingIntoThePane() {
    const talu::testing::PacerClock clock(std::chrono::milliseconds(0));
    CheckStopInside("Copiando resultados (", Stage::Listing, 5000, true);
  }
};

QTEST_MAIN(TestFormMainStopEachStep)
#include "TestFormMainStopEachStep.moc"
