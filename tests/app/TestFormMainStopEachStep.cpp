// Stop pressed inside each step of the analysis of a beam ends that step: the status bar names
// the step while it runs, and the window comes back ready, with the process interrupted. The
// press comes at a report of its step, whatever the machine's speed: the pacers' clock is driven
// from the test. The window reads no input while it draws, so Stop is never offered then
// outside a process, and a stopped analysis does not draw again the mesh the view shows.
#include "../base/PacerClock.h"
#include "../results/FrameDataText.h"
#include "WindowFixture.h"
#include "graphics/GraphFem.h"
#include "model/Fem.h"

namespace {

// Where the analysis stands when Stop is pressed.
enum class Stage {
  Update,    // reading the text and meshing it as the update does
  Analysis,  // meshing again, element matrices, solution and stresses
  Listing,   // the results listing after the analysis, composed and put into the pane
};

// The window's own view, which tells each picture it draws.
class WatchedView : public talu::GraphFem<double> {
 public:
  WatchedView(talu::Fem<double>* fem, std::function<void()> drawing) : GraphFem(fem), drawing_(std::move(drawing)) {}
  void DrawScene(bool pick) override {
    if (!pick) drawing_();
    GraphFem::DrawScene(pick);
  }

 private:
  std::function<void()> drawing_;
};

// The pictures a window draws, and those it drew with Stop offered while no process ran.
struct Drawings {
  int count = 0;
  int stopLitOutsideProcess = 0;

  void Watch(TFormMain& window) {
    window.MakeGraphView = [this, &window](talu::Fem<double>* fem) {
      return std::make_unique<WatchedView>(fem, [this, &window] {
        ++count;
        const talu::Fem<double>* model = window.Model(0);
        if (window.ToolButtonStop->isEnabled() && (model == nullptr || model->StopFlag)) ++stopLitOutsideProcess;
      });
    };
  }
};

}  // namespace

class TestFormMainStopEachStep : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

  // Analyses a beam of that many bars and presses Stop at the first report, within stage, whose
  // status text starts with step; after it, the window draws drawsAfter pictures; with
  // emptiesPane, the results pane is left empty.
  void CheckStopInside(const char* stepText, Stage stage, int drawsAfter, int bars, bool emptiesPane = false) {
    const QString step = Q(stepText);
    const QByteArray name = (step + (stage == Stage::Update     ? " (update)"
                                     : stage == Stage::Analysis ? " (analysis)"
                                                                : ""))
                                .toLocal8Bit();
    DialogScript script;
    script.Install();
    TFormMain window;
    Drawings drawings;
    drawings.Watch(window);
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(talu::DataTextToEditor(talu::testing::BeamDataText(bars)));
    QString shown;
    bool stopOffered = false;
    int drawnBefore = 0;
    WhileRunning during(
        window, 0,
        [&] {
          shown = window.StatusPanel(1)->text();
          stopOffered = window.ToolButtonStop->isEnabled();
          drawnBefore = drawings.count;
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
    QVERIFY2(drawings.count - drawnBefore == drawsAfter, qPrintable(name + " drew " + QByteArray::number(drawings.count - drawnBefore)));
    QVERIFY2(drawings.stopLitOutsideProcess == 0, name);
  }

 private slots:
  void initTestCase() { qputenv("XDG_DATA_HOME", folder.filePath("data").toUtf8()); }

  // Every report falls due, so that each step of a beam of three bars reports its first item. A
  // model stopped while read or meshed is drawn as far as it came; once its mesh is drawn, the
  // window draws nothing more.
  void stopEndsEachStepOfTheAnalysis() {
    const talu::testing::PacerClock clock(talu::ProgressPacer::Interval);
    const struct {
      const char* step;
      Stage stage;
      int drawsAfter;
    } steps[] = {
        {"Lectura de datos (", Stage::Update, 1},
        {"Chequeando datos (", Stage::Update, 1},
        {"Mallando líneas (", Stage::Update, 1},
        {"Renumerando grados de libertad (", Stage::Update, 1},
        {"Aplicando cargas del estado ", Stage::Update, 1},
        {"Renumerando grados de libertad (", Stage::Analysis, 1},
        {"Aplicando cargas del estado ", Stage::Analysis, 1},
        {"Calculando matrices de elementos (", Stage::Analysis, 0},
        {"Ensamblando matriz de rigidez (", Stage::Analysis, 0},
        {"Factorizando sistema de ecuaciones 1 (", Stage::Analysis, 0},
        {"Calculando tensiones de elementos 1 (", Stage::Analysis, 0},
        {"Calculando resultados del estado 1 (punto ", Stage::Listing, 0},
        {"Calculando resultados del estado 1 (línea ", Stage::Listing, 0},
        {"Calculando sección más solicitada del estado 1 (", Stage::Listing, 0},
    };
    for (const auto& [step, stage, drawsAfter] : steps) CheckStopInside(step, stage, drawsAfter, 3);
  }

  // The listing of 5,000 bars (1.5 MB) goes into the pane in more than one piece, each one
  // reported; the time stands still, so that no other step's report is due. Stopped there, the
  // pane holds none of it.
  void stopEndsTheCopyOfALongListingIntoThePane() {
    const talu::testing::PacerClock clock(std::chrono::milliseconds(0));
    CheckStopInside("Copiando resultados (", Stage::Listing, 0, 5000, true);
  }

  // An analysis that nothing stops draws its mesh and then its results, each while Stop is not
  // offered or a process runs.
  void aWholeAnalysisDrawsOnlyWhereStopIsHonoured() {
    DialogScript script;
    script.Install();
    TFormMain window;
    Drawings drawings;
    drawings.Watch(window);
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(talu::DataTextToEditor(talu::testing::BeamDataText(3)));
    window.MenuAnalyzeClick();
    QCOMPARE(script.errors, QStringList{});
    QVERIFY(window.Model(0)->Analysed);
    QCOMPARE(drawings.count, 2);
    QCOMPARE(drawings.stopLitOutsideProcess, 0);
  }
};

QTEST_MAIN(TestFormMainStopEachStep)
#include "TestFormMainStopEachStep.moc"
