// The reference lists of the View menu in the list window, the about box, the clock, the hidden
// developer menu, the tool-bar widths and a failing element matrix after a change of integration
// order.
#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>

#include "ClockText.h"
#include "TFormAbout.h"
#include "TFormList.h"
#include "ToolBarLayout.h"
#include "WindowFixture.h"
#include "language/Dictionaries.h"
#include "language/Translate.h"
#include "model/Fem.h"
#include "templates/SampleProblemsBars.h"
#include "templates/SampleProblemsFields.h"
#include "templates/SampleProblemsPlane.h"
#include "templates/SampleProblemsSolids.h"

namespace {

// What a modal list window showed when it opened, taken from inside its event loop.
struct ShownList {
  QString caption;
  QStringList lines;
  QRect frame;
  // Whole rows that fit in the view, without the document's margins.
  int visibleLines = 0;
  // This flag and the next start with their failing values, so a list that did not open cannot
  // pass as well sized or as closed.
  bool scrollsAcross = true;
  bool closedByEsc = false;
};

// Opens the list, reads it and closes it again. The callback has to be in place before the
// trigger, because the trigger does not return until the modal window has closed.
ShownList OpenList(QAction* item) {
  ShownList shown;
  NextModal modal([&shown](QWidget* window) {
    auto* list = qobject_cast<TFormList*>(window);
    QVERIFY(list != nullptr);
    shown.caption = list->windowTitle();
    shown.lines = RawText(list->MemoList).split('\n');
    shown.frame = list->geometry();
    // Pending layout and resize events are handled first; before them the view might not yet have
    // its final height.
    QCoreApplication::processEvents();
    const int margin = static_cast<int>(list->MemoList->document()->documentMargin());
    // The integer division drops a row that is cut off. A view 400 pixels high with a margin of 4
    // and a line spacing of 15 gives 392 / 15 = 26 rows.
    shown.visibleLines = (list->MemoList->viewport()->height() - 2 * margin) /
                         QFontMetrics(list->MemoList->font()).lineSpacing();
    shown.scrollsAcross = list->MemoList->horizontalScrollBar()->maximum() > 0;
    QTest::keyClick(list, Qt::Key_Escape);
    shown.closedByEsc = !list->isVisible();
  });
  item->trigger();
  // QVERIFY contains a plain return, which does not compile in a function that returns a value,
  // hence the lambda around it.
  [&] { QVERIFY(modal.Ran() && shown.closedByEsc); }();
  return shown;
}

// Whether the list was sized for columns by lines beside window: at least the size that the
// main window's font gives them, and large enough to show that many lines, every row whole.
bool SizedFor(const ShownList& shown, const TFormMain& window, int columns, int lines) {
  const int h = QFontInfo(window.font()).pixelSize();
  const int scrollBar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The character width 7 * h / 11 is rounded down before it is multiplied. With h = 13 it is 91 /
  // 11 = 8, so 27 columns and a scroll bar of 16 need 6 + 16 + 216 = 238 pixels.
  const QSize byRule(6 + scrollBar + columns * (7 * h / 11), 6 + scrollBar + lines * h);
  // expandedTo takes the larger value in each direction, so the result equals the frame's own size
  // just when neither its width nor its height is below the rule.
  return shown.frame.size().expandedTo(byRule) == shown.frame.size() && shown.visibleLines >= lines &&
         !shown.scrollsAcross;
}

// Counts the actions of the bar and not its widgets, so a visible separator would count as a
// button.
int VisibleButtons(const QToolBar* bar) {
  int count = 0;
  for (const QAction* action : bar->actions()) count += action->isVisible();
  return count;
}

}  // namespace

class TestFormMainWindows : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this after each test, a failed one included. The language is a global, and a test
  // that stops halfway in English would otherwise hand it on to the next.
  void cleanup() { talu::LanguageCurrent = talu::LanguageSpanish; }

  void theListsOpenFromTheViewMenuInBothLanguages() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(Q("PAR\xC1METROS\nL 2\n"));
    // The list shows the parameters of the model, so the text has to be read before L can appear
    // in it.
    window.MenuActualizeClick();

    const ShownList parameters = OpenList(window.MenuViewParameters);
    QCOMPARE(parameters.caption, Q("Par\xE1metros"));
    QCOMPARE(parameters.lines, (QStringList{"--------------------------", Q(" par\xE1metro           valor"),
                                            "--------------------------", "        pi  3.14159265e+00",
                                            "         L  2.00000000e+00"}));
    // Sized for 27 columns and 2 + 4 lines, 20 pixels right of the main window, centred on it.
    QVERIFY(SizedFor(parameters, window, 27, 6));
    QCOMPARE(window.FormList->frameGeometry().left(), window.frameGeometry().left() + 20);

    const ShownList materials = OpenList(window.MenuViewMaterials);
    QCOMPARE(materials.caption, QString("Materiales predefinidos (SI)"));
    // Three heading lines, then one row for each of the 20 materials; the first row is therefore
    // at index 3 here and in the other lists.
    QCOMPARE(materials.lines.size(), 3 + 20);
    QCOMPARE(materials.lines.at(3), QString("      ACERO  2.100e+11   0.300   7850.0   1.20e-05"));
    // The column count is the length of the longest row and one more: 50 characters here, 26 in
    // the parameters and 34 in the sections.
    QVERIFY(SizedFor(materials, window, 51, 24));

    const ShownList sections = OpenList(window.MenuViewProperties);
    QCOMPARE(sections.caption, QString("Propiedades predefinidas (SI)"));
    // The last line stands apart from the 224 profiles, since it gives formulas in d and not
    // figures. With 228 lines the list is asked to show 24 and leaves the others to scrolling.
    QCOMPARE(sections.lines.size(), 3 + 224 + 1);
    QCOMPARE(sections.lines.at(3), QString("       IPE80  7.640e-04  8.010e-07"));
    QCOMPARE(sections.lines.last(), QString("      Cd(mm)   pi*d^2/4  pi*d^4/64"));
    QVERIFY(SizedFor(sections, window, 35, 24));

    // The long format widens the parameters only.
    QTest::keyClick(window.DataEditor(0), Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(window.MenuLongFormat->isChecked());
    const ShownList wide = OpenList(window.MenuViewParameters);
    QCOMPARE(wide.lines.at(3), QString("        pi  3.1415926535897931e+00"));
    // Eight more decimals make the row 34 characters long, so 35 columns are needed and no longer
    // 27.
    QVERIFY(SizedFor(wide, window, 35, 6));
    QCOMPARE(OpenList(window.MenuViewMaterials).lines, materials.lines);
    // The shortcut is a toggle. Pressed again it brings the short format back for the lists that
    // follow.
    QTest::keyClick(window.DataEditor(0), Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);

    window.MenuEnglishClick();
    QCOMPARE(window.MenuViewParameters->text(), QString("Parameters"));
    QCOMPARE(window.MenuViewMaterials->text(), Q(talu::Translate("Materiales predefinidos").c_str()));
    // The comparison with Translate would also hold if the caption came back unchanged, so the
    // difference from the Spanish one is checked too.
    QVERIFY(window.MenuViewMaterials->text() != QString("Materiales predefinidos"));
    const ShownList english = OpenList(window.MenuViewParameters);
    QCOMPARE(english.caption, QString("Parameters"));
    QCOMPARE(english.lines.at(1), QString(" parameter           value"));
    // The material's name is translated inside its row while the figures and the columns stay
    // where they were.
    QCOMPARE(OpenList(window.MenuViewMaterials).lines.at(3),
             QString("      STEEL  2.100e+11   0.300   7850.0   1.20e-05"));
    const ShownList englishSections = OpenList(window.MenuViewProperties);
    QCOMPARE(englishSections.caption, QString("Predefined properties (IS)"));
    QCOMPARE(englishSections.lines.at(1), QString("     profile       area    inertia"));
    window.MenuSpanishClick();

    // Without a tab the predefined parameters are listed.
    window.MenuCloseClick();
    QCOMPARE(window.TabCount(), 0);
    NextModal modal([](QWidget* list) {
      QCOMPARE(list->windowTitle(), Q("Par\xE1metros predefinidos"));
      // Closing the tab took its L away, so pi is now the last row.
      QCOMPARE(RawText(static_cast<TFormList*>(list)->MemoList).split('\n').last(), QString("        pi  3.14159265e+00"));
    });
    window.MenuViewParametersClick();
    QVERIFY(modal.Ran());
    QVERIFY(script.errors.isEmpty());
  }

  // The box names the program, its version and date and nothing else; it follows the language
  // in force each time it opens, and Esc closes it like its button.
  void theAboutBoxOpensInBothLanguagesAndEscClosesIt() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    // Collects the texts in a fixed order: the title at 0, the labels at 1 to 4 and the button at
    // 5. The indexes below rely on it, so another label in the box would move the button.
    const auto open = [&window] {
      QStringList texts;
      NextModal modal([&texts](QWidget* box) {
        auto* about = qobject_cast<TFormAbout*>(box);
        QVERIFY(about != nullptr);
        texts << about->windowTitle();
        for (const QLabel* label : about->findChildren<QLabel*>()) texts << label->text();
        texts << about->ButtonAccept->text();
        QTest::keyClick(about, Qt::Key_Escape);
        QVERIFY(!about->isVisible());
      });
      window.MenuAbout->trigger();
      [&] { QVERIFY(modal.Ran()); }();
      return texts;
    };
    const QStringList spanish = open();
    QCOMPARE(spanish.size(), 6);
    QCOMPARE(spanish.at(0), QString("Acerca de TALU"));
    QVERIFY(spanish.at(1).startsWith("TALU"));
    QCOMPARE(spanish.at(2), Q("Versi\xF3n ") + QString(TALU_VERSION));
    // The date differs from one build to another, so its form is checked and not its value.
    QVERIFY(QRegularExpression("^Fecha \\d\\d/\\d\\d/\\d{4}$").match(spanish.at(3)).hasMatch());
    QCOMPARE(spanish.at(5), QString("Aceptar"));

    window.MenuEnglishClick();
    const QStringList english = open();
    QCOMPARE(english.at(0), QString("About TALU"));
    QCOMPARE(english.at(2), QString("Version ") + QString(TALU_VERSION));
    QCOMPARE(english.at(5), QString("OK"));
    // Ties the two boxes together text by text, including the label at 4, which has no check of
    // its own. The Spanish text is turned into the model's encoding first, as Translate works on
    // that.
    for (int i = 0; i < 6; ++i) QCOMPARE(english.at(i), Q(talu::Translate(talu::ToModelText(spanish.at(i))).c_str()));
    window.MenuSpanishClick();
    QCOMPARE(open(), spanish);
  }

  void theClockShowsTheDateAndTimeInEachLanguage() {
    // Day and month differ and both have one digit, so their order and the leading zeros can be
    // told from the result.
    const QDateTime moment(QDate(2021, 3, 7), QTime(17, 5, 3));
    // With true the form is fixed: month first and leading zeros, even though a Spanish locale is
    // passed. With false the locale decides, and 7 March becomes 7/3/21 in Spain and 3/7/21 in the
    // United States.
    QCOMPARE(ClockText(moment, true, QLocale(QLocale::Spanish, QLocale::Spain)), QString("03/07/2021 17:05:03"));
    const QLocale spain(QLocale::Spanish, QLocale::Spain);
    QVERIFY(ClockText(moment, false, spain).startsWith("7/3/21 17:05:03"));
    QCOMPARE(ClockText(moment, false, QLocale(QLocale::English, QLocale::UnitedStates)).left(7), QString("3/7/21 "));

    TFormMain window;
    StartWindow(window, 1);
    window.MenuEnglishClick();
    // Called directly, so the test need not wait for the clock to tick. The time is the current
    // one, which leaves its form to be checked.
    window.ShowDateTime();
    QVERIFY(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$").match(window.StatusPanel(4)->text()).hasMatch());
    window.MenuSpanishClick();
  }

  // Ctrl+Alt+L rewrites the listing of the active model in the long format; the do-nothing items
  // change nothing; the hidden captions stay Spanish in English.
  void theHiddenMenuActsThroughItsShortcuts() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemLink()));
    window.MenuAnalyzeClick();
    // Kept for comparison: the shortcut that does nothing must leave it as it is, and the long
    // format must change it.
    const QString shortListing = RawText(window.ResultsEditor(0));
    QTest::keyClick(window.DataEditor(0), Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(RawText(window.ResultsEditor(0)), shortListing);
    QCOMPARE(window.DataEditor(0)->toPlainText(), SampleText(talu::SampleProblemLink()));

    QTest::keyClick(window.DataEditor(0), Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(window.Model(0)->LongFormat);
    const QString longListing = RawText(window.ResultsEditor(0));
    QVERIFY(longListing != shortListing && longListing.size() > shortListing.size());
    QTest::keyClick(window.DataEditor(0), Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(window.Model(0)->WireModel && window.MenuWireModel->isChecked());
    // The next process takes the menu state into its new model.
    window.MenuAnalyzeClick();
    QVERIFY(window.Model(0)->LongFormat && window.Model(0)->WireModel);
    // The same data in the same format must give the same listing, whether it was rewritten from
    // the old model or written after a new analysis.
    QCOMPARE(RawText(window.ResultsEditor(0)), longListing);

    window.MenuEnglishClick();
    QCOMPARE(window.MenuLongFormat->text(), QString("Formato largo"));
    QCOMPARE(window.MenuWireModel->text(), Q("Modelo al\xE1mbrico"));
    window.MenuSpanishClick();
    QVERIFY(script.errors.isEmpty());
  }

  // Qt Test calls this before the test of the same name, which then runs once for each row with a
  // new window.
  void theToolBarsAreAsWideAsTheButtonsTheModelNeeds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("widths");  // process, view, results, deformation
    QTest::newRow("pin-jointed truss") << SampleText(talu::SampleProblemLink()) << QList<int>{3, 6, 4, 1};
    QTest::newRow("plane frame") << SampleText(talu::SampleProblemRigid()) << QList<int>{3, 6, 6, 1};
    QTest::newRow("plane stress") << SampleText(talu::SampleProblemPlaneStress()) << QList<int>{4, 6, 13, 1};
    QTest::newRow("plane strain") << SampleText(talu::SampleProblemPlaneStrain()) << QList<int>{4, 6, 14, 1};
    QTest::newRow("axisymmetry") << SampleText(talu::SampleProblemAxisymmetry()) << QList<int>{4, 6, 14, 1};
    QTest::newRow("solid") << SampleText(talu::SampleProblemSolid()) << QList<int>{4, 6, 15, 1};
    QTest::newRow("plane heat") << SampleText(talu::SampleProblemHeat()) << QList<int>{4, 6, 9, 0};
    // This model gives its nodes and elements directly. It needs the same 13 result buttons as the
    // plane stress sample but one process button fewer.
    QTest::newRow("element model")
        << Q("NODOS\n1 0 0\n2 1 0\n3 1 1\n4 0 1\nMATERIALES\n1 YOUNG 2e11 POISSON 0.3\nPROPIEDADES\n1 0.1\n"
             "ELEMENTOS\n1 TENSI\xD3N_PLANA CUADR\xC1NGULO_LINEAL 1 2 3 4 1 1\n")
        << QList<int>{3, 6, 13, 1};
  }

  void theToolBarsAreAsWideAsTheButtonsTheModelNeeds() {
    QFETCH(QString, text);
    QFETCH(QList<int>, widths);
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(text);
    // An update is enough: the numbers of buttons are settled by the model that was read, without
    // an analysis.
    window.MenuActualizeClick();
    QVERIFY2(script.errors.isEmpty(), qPrintable(script.errors.join('\n')));
    const ToolBarWidths counted = ToolBarButtonCounts(window.Model(0));
    // The file and language bars have 3 and 2 buttons whatever the model, so the rows give the
    // other four counts.
    QCOMPARE((QList<int>{counted.File, counted.Process, counted.View, counted.Results, counted.Language,
                         int(counted.Deform)}),
             (QList<int>{3, widths[0], widths[1], widths[2], 2, widths[3]}));
    // The counts are the buttons the control refresh shows.
    QCOMPARE(VisibleButtons(window.findChild<QToolBar*>("ToolBarProcess")), counted.Process);
    window.ControlBarEndBandMove();
    QToolBar* process = window.findChild<QToolBar*>("ToolBarProcess");
    // The least width must hold all the visible buttons: with 4 of them, four times the preferred
    // width of one.
    QVERIFY(process->minimumWidth() >= counted.Process * process->widgetForAction(window.ToolButtonAnalyze)->sizeHint().width());
  }

  void withoutAModelTheToolBarsHaveTheirLeastWidths() {
    // A null model is a valid argument and gives the counts for a window without tabs.
    const ToolBarWidths counted = ToolBarButtonCounts(nullptr);
    QCOMPARE((QList<int>{counted.File, counted.Process, counted.View, counted.Results, counted.Language,
                         int(counted.Deform)}),
             (QList<int>{3, 3, 5, 0, 2, 0}));
    TFormMain window;
    StartWindow(window, 1);
    window.MenuCloseClick();
    // "ToolBar" has 7 letters, so name[7] is the first letter of what follows it, and L picks out
    // the language bar with its 2 buttons.
    for (const char* name : {"ToolBarFile", "ToolBarProcess", "ToolBarLanguage"})
      QCOMPARE(VisibleButtons(window.findChild<QToolBar*>(name)), name[7] == 'L' ? 2 : 3);
  }

  // A modulus so near the largest number that the elasticity matrix overflows: every order of
  // integration finds the element's stiffness not finite.
  void anElementMatrixFailureAfterAChangeOfOrderIsReported() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    // In plane stress the matrix has the factor E / (1 - v^2). With 1.7e308 / 0.91 it comes to
    // about 1.87e308, beyond the largest double of about 1.80e308, although the modulus itself can
    // still be read as a number.
    window.DataEditor(0)->setPlainText(
        Q("NODOS\n1 0 0\n2 1 0\n3 1 1\n4 0 1\nMATERIALES\n1 YOUNG 1.7e308 POISSON 0.3\nPROPIEDADES\n1 0.1\n"
          "ELEMENTOS\n1 TENSI\xD3N_PLANA CUADR\xC1NGULO_LINEAL 1 2 3 4 1 1\n"));
    window.MenuActualizeClick();
    QVERIFY2(script.errors.isEmpty(), qPrintable(script.errors.join('\n')));
    // The commands below change the order of integration on this same model, so the pointer goes
    // on being used after them.
    talu::Fem<double>* fem = window.Model(0);
    QVERIFY(fem->Meshed && fem->Elements.size() == 1u);

    // Without a picked element nothing is computed.
    window.MenuIntegrationOrders[2]->trigger();
    QVERIFY(script.errors.isEmpty());

    // Set by hand in place of a click on the graph; 0 is the index of the one element.
    fem->PickedElement = 0;
    window.MenuIntegrationOrders[1]->trigger();
    const QString message = Q("Error en an\xE1lisis: Elemento con matriz de rigidez no finita");
    QCOMPARE(script.errors, QStringList{message});
    QCOMPARE(Q(window.Tab(0).StatusMessage.c_str()), message);
    QCOMPARE(fem->ErrorElement, fem->Elements.front().get());
    // The chosen order stays checked although its computation failed.
    QVERIFY(!fem->Analysed && window.MenuIntegrationOrders[1]->isChecked());
    // The window goes on: the next order is tried and reported the same way.
    window.MenuIntegrationDefect->trigger();
    // The script keeps the earlier message, so the second failure makes two equal ones.
    QCOMPARE(script.errors, (QStringList{message, message}));
    QVERIFY(window.MenuIntegrationDefect->isChecked());
  }
};

QTEST_MAIN(TestFormMainWindows)
#include "TestFormMainWindows.moc"
