#include <QApplication>
#include <QFontInfo>
#include <QStyle>
#include <QFileInfo>
#include <QScrollBar>
#include <QTimer>

#include "TFormList.h"
#include "WindowFixture.h"
#include "geometry/Point.h"
#include "model/Fem.h"

namespace {

// The checked-in listing of the truss sample: Windows-1252, CR LF, no-break spaces between columns.
std::string TrussListing() {
  return ReadBytes(QFileInfo(QStringLiteral(__FILE__)).dir().filePath("../results/golden/sample-link.rst"))
      .toStdString();
}

// The pane's text as model text, no-break spaces kept.
std::string PaneText(const QPlainTextEdit* pane) {
  QString text = pane->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  return talu::ToModelText(text);
}

void AnalyseTruss(TFormMain& window, const DialogScript& script) {
  MenuItem(window, "MenuProblemLink")->trigger();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(window.DataEditor(window.ActiveTab()), Qt::Key_F9);
  QCOMPARE(script.errors, QStringList{});
  QVERIFY(window.Model(window.ActiveTab())->Analysed);
}

struct ShownList {
  QString caption;
  QStringList lines;
  QSize size;
  bool scrolls = true;
  bool barsShown = true;
  bool modal = false;
};

// Opens the diagnostic from its menu item; what the modal window showed, read before Esc closes it.
ShownList OpenDiagnostic(TFormMain& window) {
  ShownList shown;
  QTimer::singleShot(0, [&] {
    auto* list = qobject_cast<TFormList*>(QApplication::activeModalWidget());
    if (list == nullptr) return;
    shown.modal = true;
    shown.caption = list->windowTitle();
    shown.lines = list->MemoList->toPlainText().split(QChar('\n'));
    shown.size = list->size();
    QCoreApplication::processEvents();
    shown.scrolls = list->MemoList->horizontalScrollBar()->maximum() > 0 ||
                    list->MemoList->verticalScrollBar()->maximum() > 0;
    shown.barsShown =
        list->MemoList->horizontalScrollBar()->isVisible() || list->MemoList->verticalScrollBar()->isVisible();
    QTest::keyClick(list->MemoList, Qt::Key_Escape);
  });
  MenuItem(window, "MenuViewDiagnostic")->trigger();
  return shown;
}

}  // namespace

class TestFormMainReports : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(!TrussListing().empty()); }

  // The truss's six equations get the assembled system; leaving the view shows the listing of the
  // analysis unchanged, the results written over by the report's re-run put back.
  void theAssemblyViewShowsTheSystemAndLeavesTheResultsAsTheyWere() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QVERIFY(!MenuItem(window, "MenuViewSolutions")->isVisible());
    AnalyseTruss(window, script);
    talu::Fem<double>& fem = *window.Model(0);
    QPlainTextEdit* pane = window.ResultsEditor(0);
    QCOMPARE(PaneText(pane), TrussListing());
    QAction* assembly = MenuItem(window, "MenuViewAssembly");
    QVERIFY(assembly->isVisible() && assembly->isEnabled());
    QCOMPARE(assembly->text(), QStringLiteral("Ensamblaje"));

    assembly->trigger();
    QVERIFY(fem.ShowAssembly && !fem.ShowSection);
    const std::string report = PaneText(pane);
    QVERIFY2(report.rfind(std::string(12 * 7, '-') + "\r\n\xA0" "ensamblaje", 0) == 0, report.c_str());
    QVERIFY(report.find("modelo") == std::string::npos);
    QCOMPARE(std::count(report.begin(), report.end(), '\n'), 3 + 6);
    QCOMPARE(fem.WriteResultsListing(fem.StateShown), TrussListing());

    // A refresh in the view, as a language switch makes, writes the report again.
    window.MenuEnglishClick();
    QCOMPARE(assembly->text(), QStringLiteral("Assembly"));
    const std::string english = PaneText(pane);
    QVERIFY2(english.find("\xA0" "assembly") != std::string::npos, english.c_str());
    window.MenuSpanishClick();
    QCOMPARE(PaneText(pane), report);

    // The section view turns the assembly view off but leaves the pane until the next refresh.
    QAction* section = MenuItem(window, "MenuViewSection");
    QVERIFY(section->isVisible() && section->isEnabled());
    section->trigger();
    QVERIFY(!fem.ShowAssembly && fem.ShowSection && fem.SectionLine == -1);
    QCOMPARE(PaneText(pane), report);
    window.ShowResultsText(0, true);
    QCOMPARE(PaneText(pane), TrussListing());
    QCOMPARE(fem.WriteResultsListing(fem.StateShown), TrussListing());
    QCOMPARE(script.errors, QStringList{});

    // Storage without assembly has no matrix to report.
    window.MenuStorageClick(talu::MatrixStorageUnassembled);
    QVERIFY(!assembly->isEnabled());
    window.MenuStorageClick(talu::MatrixStorageProfile);
    QVERIFY(assembly->isEnabled());
  }

  // A re-run phase that fails is reported from the command; the pane and the results stay.
  void aFailedReRunOfTheReportIsReportedAndKeepsTheResults() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    AnalyseTruss(window, script);
    talu::Fem<double>& fem = *window.Model(0);
    QPlainTextEdit* pane = window.ResultsEditor(0);
    // A supported point that has lost its node cannot take its prescribed values.
    talu::Point<double>& held = *fem.Points.at(0);
    talu::Node<double>* node = held.Node;
    held.Node = nullptr;
    MenuItem(window, "MenuViewAssembly")->trigger();
    held.Node = node;
    QCOMPARE(script.errors.size(), 1);
    QVERIFY2(script.errors[0].contains(QStringLiteral("Punto no mallado")), qPrintable(script.errors[0]));
    QCOMPARE(PaneText(pane), TrussListing());
    QCOMPARE(fem.WriteResultsListing(fem.StateShown), TrussListing());
    QVERIFY(!fem.ShowAssembly);
    window.MenuEnglishClick();
    QCOMPARE(script.errors.size(), 1);
  }

  void theDiagnosticOpensFromItsItemInBothLanguagesAndEscClosesIt() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QAction* item = MenuItem(window, "MenuViewDiagnostic");
    QVERIFY(item->isVisible() && !item->isEnabled());
    AnalyseTruss(window, script);
    QVERIFY(item->isEnabled());
    QCOMPARE(item->text(), QStringLiteral("Diagnóstico de la solución"));
    const talu::Fem<double>& fem = *window.Model(0);
    // The truss is solved directly from its profile, renumbered.
    QVERIFY(!fem.Iterative && fem.MatrixStorage == talu::MatrixStorageProfile && fem.Renumbering);

    const ShownList spanish = OpenDiagnostic(window);
    QVERIFY(spanish.modal);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(spanish.caption, QStringLiteral("Diagnóstico de la solución"));
    QCOMPARE(spanish.lines.mid(0, 3), (QStringList{QStringLiteral(" Número de nodos     = 3"),
                                                   QStringLiteral(" Número de elementos = 3"),
                                                   QStringLiteral(" Número de gdl       = 6")}));
    QVERIFY(spanish.lines[3].startsWith(QStringLiteral(" Memoria             = ")));
    QVERIFY(spanish.lines[4].startsWith(QStringLiteral(" Operaciones         = ")));
    QVERIFY(spanish.lines[9].startsWith(QStringLiteral(" Tiempo total        = ")));
    QVERIFY(spanish.lines[9].endsWith(QStringLiteral(" (100%)")));
    QCOMPARE(spanish.lines.size(), fem.ConditionNumber > 0 ? 11 : 10);
    for (const QString& line : spanish.lines) QCOMPARE(line.indexOf(QChar('=')), 21);

    window.MenuEnglishClick();
    const ShownList english = OpenDiagnostic(window);
    QVERIFY(english.modal);
    QCOMPARE(english.caption, QStringLiteral("Solution diagnostic"));
    QCOMPARE(english.lines.value(0), QStringLiteral(" Number of nodes     = 3"));
    QCOMPARE(english.lines.size(), spanish.lines.size());
    for (const QString& line : english.lines) QCOMPARE(line.indexOf(QChar('=')), 21);
    QCOMPARE(script.errors, QStringList{});
    // The window stands beside the main window, sized to 39 characters and one line more than
    // its text in the main window's font at least, and large enough to show the whole text.
    auto* list = window.findChild<TFormList*>();
    QVERIFY(list != nullptr && !list->isVisible());
    QCOMPARE(list->x(), window.frameGeometry().left() + 20);
    const int height = QFontInfo(window.font()).pixelSize();
    const int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize byRule(6 + bar + 39 * (7 * height / 11), 6 + bar + height * static_cast<int>(english.lines.size() + 1));
    QCOMPARE(english.size.expandedTo(byRule), english.size);
    QVERIFY(!spanish.scrolls);
    QVERIFY(!english.scrolls);
    // A text that needs no scrolling is shown without empty scroll bars.
    QVERIFY(!spanish.barsShown);
    QVERIFY(!english.barsShown);
  }
};

QTEST_MAIN(TestFormMainReports)
#include "TestFormMainReports.moc"
