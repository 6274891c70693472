// The window on a system where no OpenGL context can be made: the graph panel holds no OpenGL
// widget, the view cannot be made and says so, and the data text, the analysis and the listing
// work as ever.
#include "PanelGraph.h"
#include "WindowFixture.h"
#include "templates/SampleProblemsBars.h"

class TestFormMainNoOpenGL : public QObject {
  Q_OBJECT

 private slots:
  // Asked before the first panel is made: the answer holds for the life of the program.
  void initTestCase() { qputenv("TALU_NO_OPENGL", "1"); }

  void theWindowWorksWithoutTheGraph() {
    QVERIFY(!PanelGraph::OpenGlAvailable());
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QVERIFY(!window.GraphPanel(0)->HasSurface());
    QVERIFY(window.GraphPanel(0)->findChild<QOpenGLWidget*>() == nullptr);
    const QString data = SampleText(talu::SampleProblemRigid());
    window.DataEditor(0)->setPlainText(data);
    window.MenuAnalyzeClick();
    QVERIFY(!script.errors.isEmpty());
    for (const QString& error : script.errors) QCOMPARE(error, Q("Error al crear la librería gráfica"));
    QVERIFY(window.Graph(0) == nullptr);
    QVERIFY(window.Model(0)->Analysed);
    QCOMPARE(window.DataEditor(0)->toPlainText(), data);
    // The listing of the first load state, with the reactions of the supports.
    const QString listing = window.ResultsEditor(0)->toPlainText();
    QVERIFY2(listing.contains("estado  1") && listing.contains("reaX") && listing.contains("momZ"), qPrintable(listing));
    // Pictures of a graph that cannot be drawn: nothing is copied, nothing breaks.
    window.CaptureGraph(0, QString());
    // The data text is still edited.
    QTest::keyClicks(window.DataEditor(0), "X");
    QVERIFY(window.DataEditor(0)->toPlainText() != data);
  }
};

QTEST_MAIN(TestFormMainNoOpenGL)
#include "TestFormMainNoOpenGL.moc"
