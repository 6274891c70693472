#include <QHelpEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolTip>

#include "WindowFixture.h"
#include "model/Fem.h"

namespace {
// The height that the results pane of a tab takes from the page control.
int ResultsShare(TFormMain& window, int tab) {
  return (100 - window.Tab(tab).PanelUpPercent) * window.PageControl()->height() / 100;
}

// Drags the handle between the data and results panes of the active tab by dy pixels.
void DragSplitter(TFormMain& window, int dy) {
  QSplitterHandle* handle = window.Tab(window.ActiveTab()).SplitterHor->handle(1);
  const QPoint middle = handle->rect().center();
  QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, middle);
  QTest::mouseMove(handle, middle + QPoint(0, dy));
  QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, middle + QPoint(0, dy));
}
}  // namespace

class TestFormMainTabs : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

 private slots:
  void theResultsPaneTakesItsShareOfThePageControl() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QCOMPARE(window.Tab(0).PanelUpPercent, 74);
    QTRY_COMPARE(window.ResultsEditor(0)->height(), ResultsShare(window, 0));
    window.resize(window.width() + 100, window.height() + 137);
    QTRY_COMPARE(window.ResultsEditor(0)->height(), ResultsShare(window, 0));
    // A moved splitter gives the data pane's new share of the page control.
    DragSplitter(window, -60);
    const int percent = window.DataEditor(0)->height() * 100 / window.PageControl()->height();
    QCOMPARE(window.Tab(0).PanelUpPercent, percent);
    QVERIFY(percent < 74);
    window.resize(window.width() - 50, window.height() - 50);
    QTRY_COMPARE(window.ResultsEditor(0)->height(), ResultsShare(window, 0));
  }

  // Every panel is as wide as its text, the clock's included, and the panels stay within the
  // window; when it is too narrow for a long message, the message panel gives up width, ends its
  // text in "…" and shows the whole of it as its tooltip.
  void theStatusPanelsAreSizedFromTheirTextsAndTheWindow() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QTest::keyClicks(window.DataEditor(0), "x");
    const std::string message =
        "Error en datos: N\xFAmero de divisiones incompatible en el \xE1rea [12], que comparte la l\xEDnea [7] "
        "con el \xE1rea [3]";
    window.SetStatusMessage(0, message);
    window.ShowDateTime();
    const auto shown = [&window](int index) {
      const QLabel* panel = window.StatusPanel(index);
      return panel->contentsRect().width() >= panel->fontMetrics().horizontalAdvance(panel->text());
    };
    const auto withinTheBar = [&window] {
      const QLabel* last = window.StatusPanel(5);
      return last->geometry().right() < window.statusBar()->width();
    };
    const int bases[6] = {70, 450, 0, 65, 120, 65};
    window.resize(1800, 900);
    // The graph's size changes with the window: its panel grows once the bar is laid out again.
    QTRY_VERIFY(shown(1) && shown(3) && withinTheBar());
    for (int i = 0; i < 6; ++i) {
      QVERIFY2(shown(i), qPrintable(window.StatusPanel(i)->text()));
      QVERIFY(window.StatusPanel(i)->width() >= bases[i]);
    }
    QVERIFY(window.StatusPanel(4)->text().size() >= 17);  // the date and the seconds

    window.resize(window.minimumSize());
    QTRY_VERIFY(!shown(1) && shown(3) && withinTheBar());
    for (const int i : {0, 3, 4, 5}) QVERIFY2(shown(i), qPrintable(window.StatusPanel(i)->text()));
    QCOMPARE(window.StatusPanel(2)->width(), 0);
    QCOMPARE(window.StatusPanel(1)->text(), Q(message.c_str()));
    QLabel* panel = window.StatusPanel(1);
    QHelpEvent hover(QEvent::ToolTip, panel->rect().center(), panel->mapToGlobal(panel->rect().center()));
    QCoreApplication::sendEvent(panel, &hover);
    QTRY_COMPARE(QToolTip::text(), Q(message.c_str()));
  }

  void theViewMenuShowsAndHidesPanesAndStatusBar() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QPlainTextEdit *data = window.DataEditor(0), *results = window.ResultsEditor(0);
    // With the data and graph panes hidden the results fill the page.
    window.MenuGraphWin->trigger();
    window.MenuDataWin->trigger();
    QVERIFY(!window.MenuDataWin->isChecked());
    QVERIFY(!data->isVisible() && results->isVisible());
    QTRY_VERIFY(results->height() > window.PageControl()->height() / 2);
    window.MenuGraphWin->trigger();
    window.MenuDataWin->trigger();
    window.MenuResultWin->trigger();
    QVERIFY(data->isVisible() && !results->isVisible());
    QCOMPARE(window.Tab(0).SplitterHor->handleWidth(), 0);
    window.MenuResultWin->trigger();
    QVERIFY(data->isVisible() && results->isVisible());
    QTRY_COMPARE(results->height(), ResultsShare(window, 0));
    window.MenuStatusBar->trigger();
    QVERIFY(!window.statusBar()->isVisible());
    window.MenuStatusBar->trigger();
    QVERIFY(window.statusBar()->isVisible());
  }

  void aClosedTabTakesNothingFromTheTabsAfterIt() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QTest::keyClicks(window.DataEditor(0), "TITULO Uno");
    window.CreateTab(folder.filePath("dos.talu"));
    window.CreateTab(folder.filePath("tres.talu"));
    QCOMPARE(window.StatusPanel(5)->text(), QString("3/3"));
    // The third tab has a pane hidden and a moved splitter of its own.
    DragSplitter(window, -40);
    const int percent = window.Tab(2).PanelUpPercent;
    QVERIFY(percent < 74);
    window.SetStatusMessage(2, "Mensaje de tres");
    window.PageControl()->setCurrentIndex(1);
    window.MenuResultWin->trigger();
    window.PageControl()->setCurrentIndex(2);
    QVERIFY(window.MenuResultWin->isChecked());
    window.PageControl()->setCurrentIndex(1);
    QVERIFY(!window.MenuResultWin->isChecked());
    window.MenuCloseClick();
    QCOMPARE(window.TabCount(), 2);
    QCOMPARE(window.ActiveTab(), 1);
    QCOMPARE(window.PageControl()->tabText(1), QString("tres.talu"));
    QCOMPARE(window.Tab(1).PanelUpPercent, percent);
    QVERIFY(window.MenuResultWin->isChecked());
    QVERIFY(window.ResultsEditor(1)->isVisible());
    QCOMPARE(window.StatusPanel(1)->text(), QString("Mensaje de tres"));
    QCOMPARE(window.StatusPanel(5)->text(), QString("2/2"));
    window.PageControl()->setCurrentIndex(0);
    QCOMPARE(window.StatusPanel(0)->text(), QString("Modificado"));
    QVERIFY(window.StatusPanel(1)->text().isEmpty());
  }

  void whileEveryTabIsAnalysedTheLaterTabsWait() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    TypeIntoTabs(window, folder, 3, "TITULO T");
    window.IsAnalyzingAll = true;
    window.Model(1)->StopFlag = 0;  // the second tab is being analysed
    window.PageControl()->setCurrentIndex(2);
    QVERIFY(!window.MenuFile->isEnabled());
    QVERIFY(!window.ToolButtonStop->isEnabled());
    window.PageControl()->setCurrentIndex(1);
    QVERIFY(window.ToolButtonStop->isEnabled());
    window.PageControl()->setCurrentIndex(0);
    QVERIFY(window.MenuFile->isEnabled());
    QVERIFY(!window.ToolButtonStop->isEnabled());
    window.Model(1)->StopFlag = 1;
    window.IsAnalyzingAll = false;
  }
};

QTEST_MAIN(TestFormMainTabs)
#include "TestFormMainTabs.moc"
