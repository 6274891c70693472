// The update of a long data text (a loop of ten million turns) shows its progress and ends at
// Stop, as a mesh or an analysis does, and leaves the window ready for the next command. An event
// that updates the commands (an edit just before F7, a report pumped during the reading) leaves
// only Stop offered while the reading runs.
#include "../base/PacerClock.h"
#include "WindowFixture.h"
#include "model/Fem.h"
#include "templates/SampleProblemsBars.h"

// When an update of the commands comes: none, queued before the reading, or within it.
enum class CommandUpdate { None, Queued, Within };

class TestFormMainUpdateStop : public QObject {
  Q_OBJECT

  void CheckStopDuringTheReading(bool english, CommandUpdate update = CommandUpdate::None) {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    if (english) window.MenuEnglishClick();
    QPlainTextEdit* editor = window.DataEditor(0);
    editor->setPlainText("FOR i = 1, 10000000\nEND\n");
    QString progress;
    bool stopOffered = false;
    bool othersHeld = false;
    bool editable = true;
    {
      // Every report falls due: the first one within the loop comes at its first turns, however
      // long the reading before it takes.
      const talu::testing::PacerClock clock(talu::ProgressPacer::Interval);
      WhileRunning during(
          window, 0,
          [&] {
            if (update == CommandUpdate::Within) window.UpdateControls(0, false);
            progress = window.StatusPanel(1)->text();
            stopOffered = window.ToolButtonStop->isEnabled();
            othersHeld = !window.ToolButtonActualize->isEnabled() && !window.ToolButtonAnalyze->isEnabled() &&
                         !window.ToolButtonOpen->isEnabled() && !window.MenuNew->isEnabled();
            editable = !editor->isReadOnly();
            // A window that failed to offer Stop still stops here, at once.
            window.ToolButtonStop->setEnabled(true);
            window.ToolButtonStop->trigger();
          },
          [&] { return window.Tab(0).StatusMessage.find("'FOR' ") != std::string::npos; });
      if (update == CommandUpdate::Queued)
        QMetaObject::invokeMethod(&window, [&window] { window.UpdateControls(0, false); }, Qt::QueuedConnection);
      window.MenuActualizeClick();
      QVERIFY(during.Ran());
    }
    const QString reading = english ? "Data reading (" : "Lectura de datos (";
    QVERIFY2(progress.startsWith(reading) && progress.contains("'FOR' "), qPrintable(progress));
    QVERIFY(stopOffered && othersHeld && !editable);
    QCOMPARE(script.errors, QStringList{});  // a stop is no error
    QCOMPARE(window.Tab(0).StatusMessage, std::string("Proceso interrumpido por el usuario"));
    QCOMPARE(window.StatusPanel(1)->text(),
             QString(english ? "Process interrupted by the user" : "Proceso interrumpido por el usuario"));
    const talu::Fem<double>* fem = window.Model(0);
    QVERIFY(fem->DataError && fem->StopFlag);
    QVERIFY(!editor->isReadOnly());
    QVERIFY(window.ToolButtonActualize->isEnabled() && window.ToolButtonAnalyze->isEnabled());
    QVERIFY(!window.ToolButtonStop->isEnabled());
    // The next problem is read and analysed to its end.
    editor->setPlainText(SampleText(talu::SampleProblemRigid()));
    window.MenuAnalyzeClick();
    QCOMPARE(script.errors, QStringList{});
    QVERIFY(!window.Model(0)->DataError && window.Model(0)->Analysed);
    QVERIFY(!window.ResultsEditor(0)->toPlainText().isEmpty());
  }

 private slots:
  void stopEndsALongReading() { CheckStopDuringTheReading(false); }
  void stopEndsALongReadingInEnglish() { CheckStopDuringTheReading(true); }
  void stopEndsALongReadingAfterAQueuedUpdate() { CheckStopDuringTheReading(false, CommandUpdate::Queued); }
  void stopEndsALongReadingThroughAnUpdateWithin() { CheckStopDuringTheReading(false, CommandUpdate::Within); }
};

QTEST_MAIN(TestFormMainUpdateStop)
#include "TestFormMainUpdateStop.moc"
