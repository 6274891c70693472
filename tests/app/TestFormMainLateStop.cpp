// A click on Stop belongs to the process that was running when it was pressed. The window does
// not read its input while it draws the results of a finished analysis, so a click pressed then
// waits in the queue; the test posts it there, as the window system would, and no clock decides
// when it is read.
#include <QMouseEvent>
#include <QToolButton>

#include "../base/PacerClock.h"
#include "../results/FrameDataText.h"
#include "WindowFixture.h"
#include "model/Fem.h"

namespace {

// The tool button that shows the action.
QToolButton* ButtonOf(const TFormMain& window, const QAction* action) {
  for (QToolButton* button : window.findChildren<QToolButton*>())
    if (button->defaultAction() == action) return button;
  return nullptr;
}

// A left click queued for the button: read at the next pump of messages, whoever pumps it.
void PostClick(QToolButton* button) {
  const QPointF centre = QRectF(button->rect()).center();
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    QCoreApplication::postEvent(button, new QMouseEvent(type, centre, button->mapToGlobal(centre), Qt::LeftButton,
                                                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                        Qt::NoModifier));
}

}  // namespace

class TestFormMainLateStop : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

 private slots:
  void initTestCase() { qputenv("XDG_DATA_HOME", folder.filePath("data").toUtf8()); }

  // A Stop queued while no process runs reaches the next process of the tab at its first report:
  // the listing composed after an analysis (the Stop pressed while its results were drawn), or
  // the next analysis itself. Neither is stopped. A Stop queued while that listing runs, the
  // control, still ends it.
  void aStopPressedBetweenProcessesStopsNone() {
    struct Case {
      const char* name;
      bool duringListing;  // queued while the listing runs, not before it
      bool analyse;        // the next process is an analysis, else the listing of the last one
    };
    for (const Case& c : {Case{"listing after an analysis", false, false}, Case{"next analysis", false, true},
                          Case{"while the listing runs", true, false}}) {
      DialogScript script;
      script.Install();
      TFormMain window;
      StartWindow(window, 1);
      window.DataEditor(0)->setPlainText(talu::DataTextToEditor(talu::testing::FrameDataText(6, false)));
      window.MenuAnalyzeClick();
      QVERIFY2(window.Model(0)->Analysed, c.name);
      const QString listing = window.ResultsEditor(0)->toPlainText();
      QVERIFY2(!listing.isEmpty(), c.name);
      QToolButton* stop = ButtonOf(window, window.ToolButtonStop);
      QVERIFY2(stop != nullptr, c.name);
      // Every row of the listing is due for a report, so the queue is read while it runs.
      const talu::testing::PacerClock clock(std::chrono::seconds(1));
      WhileRunning during(window, 0, [&] {
        if (c.duringListing) PostClick(stop);
      });
      if (!c.duringListing) PostClick(stop);
      if (c.analyse)
        window.MenuAnalyzeClick();
      else
        window.ShowAnalysisResult(0);
      QVERIFY2(during.Ran(), c.name);
      QCOMPARE(script.errors, QStringList{});
      const talu::Fem<double>& fem = *window.Model(0);
      QVERIFY2(fem.Analysed && fem.StopFlag && !fem.DataError, c.name);
      QVERIFY2(!window.ToolButtonStop->isEnabled() && window.ToolButtonAnalyze->isEnabled(), c.name);
      const bool stopped = window.Tab(0).StatusMessage == "Proceso interrumpido por el usuario";
      QVERIFY2(stopped == c.duringListing, c.name);
      if (!c.duringListing) QCOMPARE(window.ResultsEditor(0)->toPlainText(), listing);
      QVERIFY2(!window.DataEditor(0)->isReadOnly(), c.name);
    }
  }
};

QTEST_MAIN(TestFormMainLateStop)
#include "TestFormMainLateStop.moc"
