/*
 * Drives the main window's templates menu, which puts whole sample problems or single section
 * skeletons into the data editor of the active tab, and checks what the user then sees. Each test
 * builds its own scripted dialogs and window, sets a known text, runs a menu action or its click
 * handler, and compares the editor with the stored template lines. The surroundings of the
 * insertion are checked as well: undo, caret, scroll position, clipboard, questions asked, the old
 * model and its graph. The last tests cover translation to English and the refusal to insert while
 * a process runs.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include "PanelGraph.h"
#include "WindowFixture.h"
#include "language/Dictionaries.h"
#include "model/Fem.h"
#include "templates/SampleProblemsBars.h"
#include "templates/SampleProblemsFields.h"
#include "templates/SectionSkeletons.h"
#include "templates/TemplateLine.h"

using talu::MessageAnswer;

namespace {

// Written out as a literal, so that the caret tests compare the inserted section with fixed text
// and not with the table it comes from. Each of its three lines has its line end; the blank line
// that closes an inserted section is not part of it, and the tests add that as a further line end.
const char* const Points = "PUNTOS\n% pun X    Y    Z\n  1   0.0  0.0\n";

// The stored lines as the editor shows them, each ended by a line end.
QString EditorLines(const std::vector<talu::TemplateLine>& lines) {
  // Two stored lines "a" and "b" give "a\nb\n". The tests append one more line end, the blank line
  // that closes a template, so the editor then holds two blocks more than there are stored lines.
  // An empty table gives an empty text.
  std::string text;
  for (const talu::TemplateLine& line : lines) text += std::string(line.Text) + "\n";
  return Q(text.c_str());
}

}  // namespace

// The tests share only the temporary folder, which supplies a path for a new tab, and the
// clipboard of the process, so a test that checks the clipboard sets it first.
class TestFormMainTemplates : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

 private slots:
  // Follows one replacement from start to end: the text that arrives, the state the editor is left
  // in, the single undo that reverts it, and a second tab that must not disturb the first.
  void aSampleProblemReplacesTheTextInOneUndoableEdit() {
    // Declared before the window, so it is destroyed after it and the window never outlives the
    // script that answers its dialogs.
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    // Shorter than the sample.
    window.resize(900, 600);
    QPlainTextEdit* editor = window.DataEditor(0);
    // setPlainText clears the undo history and the modified mark, so this text counts as
    // unmodified and is also the point that undo goes back to.
    editor->setPlainText("TITULO Viejo\n");
    QVERIFY(!editor->document()->isModified());
    // A known clipboard text lets the later comparison show that the insertion did not leave the
    // template there.
    QGuiApplication::clipboard()->setText("del usuario");
    MenuItem(window, "MenuProblemLink")->trigger();
    QVERIFY(script.questions.isEmpty());  // an unmodified text goes without asking
    QCOMPARE(editor->toPlainText(), EditorLines(talu::SampleProblemLink()) + "\n");
    // 42 stored lines with their line ends plus the closing one make 43 line ends, hence 44
    // blocks.
    QCOMPARE(editor->document()->blockCount(), 44);
    // The buffer holds the text in the form used for data, not in the editor's, so the editor's
    // text is converted before the two are compared.
    QCOMPARE(window.TemplateBuffer, talu::EditorTextToData(editor->toPlainText()));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("del usuario"));  // the user's, still there
    QVERIFY(editor->document()->isModified());
    QCOMPARE(window.StatusPanel(0)->text(), QString("Modificado"));
    QCOMPARE(window.HighlightStart, -1);
    // It is read from its first line, which the editor shows at its top, the caret before it.
    QCOMPARE(editor->textCursor().position(), 0);
    // Proves that the sample is taller than the pane. If everything fitted, the handle could stand
    // nowhere but at 0 and the next check would prove nothing.
    QVERIFY(editor->verticalScrollBar()->maximum() > 0);
    QCOMPARE(editor->verticalScrollBar()->value(), 0);
    QCOMPARE(editor->horizontalScrollBar()->value(), 0);
    // Once the window has laid the text out and painted it, the handle still stands at the top,
    // where the text shows its first line.
    for (int round = 0; round < 3; ++round) {
      // Handling an event may post further ones, such as a new layout or a paint, so one round
      // might stop before the scroll bar has settled.
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
    // repaint paints at once instead of queueing a paint event, so the checks below see the state
    // after a real paint.
    editor->repaint();
    QCOMPARE(editor->verticalScrollBar()->value(), 0);
    // Asks which line is found two pixels inside the top left corner, since a scroll bar at 0 does
    // not by itself prove that the first line is the one shown.
    QCOMPARE(editor->cursorForPosition(QPoint(2, 2)).blockNumber(), 0);

    // The editor is back to normal: enabled, painting and reporting edits, such as the one undo
    // that brings the old text back.
    QVERIFY(editor->isEnabled() && editor->updatesEnabled() && !editor->signalsBlocked());
    // Empties the state panel, so that the "Modificado" expected after the undo must come from the
    // undo itself and cannot be left over from the insertion.
    window.SetStatusState(0, "");
    editor->undo();
    QCOMPARE(editor->toPlainText(), QString("TITULO Viejo\n"));
    QCOMPARE(window.StatusPanel(0)->text(), QString("Modificado"));

    // In a new tab the sample goes into that tab's editor alone.
    window.CreateTab(folder.filePath("nueva.talu"));
    // The new tab becomes the active one, and the click handler works on the active tab. Its
    // editor is still unmodified, so no question is expected there either.
    QCOMPARE(window.ActiveTab(), 1);
    window.MenuProblemRigidClick();
    QCOMPARE(window.DataEditor(1)->toPlainText(), EditorLines(talu::SampleProblemRigid()) + "\n");
    QCOMPARE(editor->toPlainText(), QString("TITULO Viejo\n"));
    QVERIFY(script.questions.isEmpty());
  }

  // A sample in place of an analysed text takes the old model's graph and listing with it: the
  // panel shows an empty view, white, as before the first model.
  // A sample that replaces a long text read at its end shows its first line at the top, and the
  // scroll handle stands at the top with it, once the window has laid the text out and painted it.
  void aSampleShowsItsTopWithTheScrollHandleThere() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.resize(900, 600);
    // The text must be far taller than a window 600 pixels high, so that the view really has to
    // travel back from the end.
    QPlainTextEdit* editor = window.DataEditor(0);
    QString old;
    // QString::arg replaces only the %1 marker; the two per cent signs at the start of the line
    // stay as they are.
    for (int line = 0; line < 400; ++line) old += QStringLiteral("%% línea %1 de un texto largo que se lee al final\n").arg(line);
    editor->setPlainText(old);
    editor->moveCursor(QTextCursor::End);
    editor->ensureCursorVisible();
    // Lets the pending layout and scrolling take place, so that the check below confirms the
    // starting point: a view that is scrolled down.
    QCoreApplication::processEvents();
    QVERIFY(editor->verticalScrollBar()->value() > 0);
    // No answer is scripted: setPlainText left the document unmodified and moving the caret does
    // not change that.
    window.MenuProblemRigidClick();
    for (int round = 0; round < 3; ++round) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
    // As in the previous test, a range above 0 gives the position 0 meaning: the sample too is
    // longer than the pane.
    QVERIFY(editor->verticalScrollBar()->maximum() > 0);
    QCOMPARE(editor->verticalScrollBar()->value(), 0);
    QCOMPARE(editor->cursorForPosition(QPoint(2, 2)).blockNumber(), 0);
    QCOMPARE(editor->textCursor().position(), 0);
  }

  // Analyses one sample to fill the model, the graph and the listing, replaces its text with
  // another sample, and checks that all three are emptied and that the new text can then be
  // updated without errors.
  void aSampleClearsTheGraphAndListingOfTheTextItReplaced() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.DataEditor(0)->setPlainText(SampleText(talu::SampleProblemLink()));
    window.MenuAnalyzeClick();
    QVERIFY(window.Model(0) != nullptr && window.Model(0)->Analysed);
    QVERIFY(window.Graph(0) != nullptr);
    QVERIFY(!window.ResultsEditor(0)->toPlainText().isEmpty());
    // Agrees in case the replacement asks; whether it does is not checked here.
    script.answers.push_back(MessageAnswer::Yes);
    window.MenuProblemRigidClick();
    QCOMPARE(window.DataEditor(0)->toPlainText(), EditorLines(talu::SampleProblemRigid()) + "\n");
    // The tab still has a model object, but one that has read no data. The null check comes first
    // because the other two conditions dereference the pointer.
    QVERIFY(window.Model(0) != nullptr && !window.Model(0)->DataRead && window.Model(0)->Points.empty());
    QCOMPARE(window.ResultsEditor(0)->toPlainText(), QString());
    QVERIFY(!window.MenuSaveResults->isEnabled());
    // Nothing of the frame is left in the middle of the panel.
    const QImage empty = window.GraphPanel(0)->grabFramebuffer();
    // A null image has no width or height, so the loops below would run zero times and the test
    // would pass without looking at a pixel.
    QVERIFY(!empty.isNull());
    // Covers the middle half in each direction: in an image 400 pixels high, rows 100 to 299. The
    // outer quarters are not checked. qRgb gives an opaque colour, so the comparison includes the
    // alpha value.
    for (int y = empty.height() / 4; y < 3 * empty.height() / 4; ++y)
      for (int x = empty.width() / 4; x < 3 * empty.width() / 4; ++x) QCOMPARE(empty.pixel(x, y), qRgb(255, 255, 255));
    // The new text updates as any other.
    window.MenuActualizeClick();
    QVERIFY(window.Model(0) != nullptr && window.Graph(0) != nullptr);
    QCOMPARE(script.errors, QStringList{});
  }

  // The eight samples in the order of the Problemas submenu; the heat problem's degree marks reach
  // the editor as the masculine ordinal.
  void theSamplesStandInTheirOrderAndTheHeatTextKeepsItsMarks() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    const QList<QAction*> order = {window.MenuProblemLink,        window.MenuProblemRigid,
                                   window.MenuProblemPlaneStress, window.MenuProblemPlaneStrain,
                                   window.MenuProblemAxisymmetry, window.MenuProblemSolid,
                                   window.MenuProblemHeat,        window.MenuProblemTorsion};
    // Compares the whole lists, so a missing, moved or additional entry, a separator included,
    // fails as well.
    QCOMPARE(window.MenuProblems->menu()->actions(), order);
    QPlainTextEdit* editor = window.DataEditor(0);
    MenuItem(window, "MenuProblemHeat")->trigger();
    QCOMPARE(editor->toPlainText(), EditorLines(talu::SampleProblemHeat()) + "\n");
    QCOMPARE(editor->toPlainText().count(QChar(0xBA)), 2);
    // 36 stored lines, their line ends and the closing one.
    QCOMPARE(editor->document()->blockCount(), 38);
    // The heat sample was itself an edit, so the next sample asks before replacing it. The single
    // question counted below also shows that the first one, put into an untouched editor, asked
    // nothing.
    script.answers = {MessageAnswer::Yes};
    MenuItem(window, "MenuProblemTorsion")->trigger();
    QCOMPARE(script.questions.size(), 1);
    QCOMPARE(editor->toPlainText(), EditorLines(talu::SampleProblemTorsion()) + "\n");
  }

  // Runs the same command first with a refusal, which must leave everything as it was, and then
  // with consent. The questions add up in the script over the whole test.
  void aModifiedTextIsReplacedOnlyWhenTheUserAgrees() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QPlainTextEdit* editor = window.DataEditor(0);
    // Typed keys mark the document as modified, which setPlainText would not do, and that mark is
    // what makes the command ask.
    QTest::keyClicks(editor, "TITULO Mio");
    QGuiApplication::clipboard()->setText("del usuario");
    // A marker value: a refused command must stop before it fills the buffer.
    window.TemplateBuffer = "anterior";
    script.answers = {MessageAnswer::No};
    window.MenuProblemRigidClick();
    // The literal is split after \xBF because a hexadecimal escape takes in every hexadecimal
    // digit that follows; unsplit, the "de" of "desea" would become part of the escape.
    QCOMPARE(script.questions, QStringList{Q("Los datos se perder\xE1n, \xBF" "desea continuar?")});
    QCOMPARE(editor->toPlainText(), QString("TITULO Mio"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("del usuario"));
    QCOMPARE(window.TemplateBuffer, std::string("anterior"));
    QVERIFY(editor->isEnabled() && !editor->signalsBlocked());

    script.answers = {MessageAnswer::Yes};
    window.MenuProblemRigidClick();
    QCOMPARE(editor->toPlainText(), EditorLines(talu::SampleProblemRigid()) + "\n");
    // 47 stored lines plus the two blocks that the line ends add.
    QCOMPARE(editor->document()->blockCount(), 49);
    // The template was an edit: the next sample problem asks again.
    script.answers = {MessageAnswer::No};
    window.MenuProblemLinkClick();
    // One refusal, one consent and this second refusal make three questions.
    QCOMPARE(script.questions.size(), 3);
    QCOMPARE(editor->toPlainText(), EditorLines(talu::SampleProblemRigid()) + "\n");
  }

  // The cases fix how many line breaks go before the section: none at the start of an empty text,
  // one inside the first line or at the start of a later line, two inside a later line. One blank
  // line always follows it. A selection is replaced, whichever end the caret is at.
  void aSkeletonOpensASectionOfItsOwnAtTheCaret() {
    struct Case {
      const char* text;
      int start, end;  // the selection; equal for a caret
      QString expected;
    };
    // A QString, because the first case starts with it and two character pointers cannot be joined
    // with +.
    const QString points = Points;
    // In "A\nBCD" position 4 lies between C and D. One break ends the line "BC", a second leaves a
    // blank line, then come the section and its closing blank line, and "D" goes on below. The
    // last two cases select "XYZ" forwards and backwards and expect the same text.
    const Case cases[] = {
        {"", 0, 0, points + "\n"},
        {"A\nBCD", 4, 4, "A\nBC\n\n" + points + "\nD"},
        {"A\nB", 2, 2, "A\n\n" + points + "\nB"},
        {"AB", 1, 1, "A\n" + points + "\nB"},
        {"A\nXYZ\nB", 2, 5, "A\n\n" + points + "\n\nB"},
        {"A\nXYZ\nB", 5, 2, "A\n\n" + points + "\n\nB"},
    };
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QPlainTextEdit* editor = window.DataEditor(0);
    QGuiApplication::clipboard()->setText("del usuario");
    for (const Case& each : cases) {
      // Also clears the modified mark left by the previous case, so the check at the end of the
      // round tells of this insertion alone.
      editor->setPlainText(each.text);
      PlaceCaret(editor, each.start, each.end);
      MenuItem(window, "MenuPoints")->trigger();
      QCOMPARE(editor->toPlainText(), each.expected);
      QVERIFY(script.questions.isEmpty());  // skeletons never ask
      QCOMPARE(QGuiApplication::clipboard()->text(), QString("del usuario"));
      QVERIFY(editor->document()->isModified());
    }
    // A second click inserts a second copy, again as a section of its own.
    editor->setPlainText("");
    MenuItem(window, "MenuTitle")->trigger();
    MenuItem(window, "MenuTitle")->trigger();
    // The first copy ends with its blank line, and the second adds one break before itself, which
    // gives the three line ends between the two titles.
    QCOMPARE(editor->toPlainText(), Q("T\xCDTULO T\xEDtulo\n\n\nT\xCDTULO T\xEDtulo\n\n"));
  }

  // Walks the table of skeletons and triggers the menu item that each one names, so the table and
  // the menu are checked against each other in caption, number and inserted text.
  void everySkeletonItemInsertsItsSection() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QPlainTextEdit* editor = window.DataEditor(0);
    int items = 0;
    for (const talu::SectionSkeletonGroup& group : talu::SectionSkeletonGroups()) {
      // A group that names no item has no submenu to count; its skeletons are still triggered
      // below like the rest.
      if (group.Item != nullptr) QCOMPARE(MenuItem(window, group.Item)->menu()->actions().size(), group.Skeletons.size());
      for (const talu::SectionSkeleton& skeleton : group.Skeletons) {
        // With an empty text no break goes before the section, so the result is just the stored
        // lines and the closing line end.
        editor->setPlainText("");
        QAction* item = MenuItem(window, skeleton.Item);
        QVERIFY(item != nullptr);
        QCOMPARE(item->text(), Q(skeleton.Caption));
        item->trigger();
        QCOMPARE(editor->toPlainText(), EditorLines(skeleton.Lines) + "\n");
        ++items;
      }
    }
    // The loops would pass just as well over a shortened table; the fixed total catches a skeleton
    // that drops out of it.
    QCOMPARE(items, 54);
    // Plantillas stands between Ver and Opciones; Problemas leads it.
    QCOMPARE(window.MenuTemplates->text(), QString("Plantillas"));
    const auto top = window.menuBar()->actions();
    QCOMPARE(top.indexOf(window.MenuTemplates), top.indexOf(window.MenuView) + 1);
    QCOMPARE(top.indexOf(window.MenuOptions), top.indexOf(window.MenuTemplates) + 1);
    QCOMPARE(window.MenuTemplates->menu()->actions().first(), window.MenuProblems);
  }

  // Every caption of the templates menu, submenus included, as the menu shows it in each language.
  void everyTemplateCaptionReadsInBothLanguages() {
    // Gives each menu item by its object name with the two texts it must show. A new entry in the
    // templates menu needs a row here, or the count below fails.
    const struct {
      const char* item;
      const char* spanish;
      const char* english;
    } captions[] = {
        {"MenuProblems", "Problemas", "Problems"},
        {"MenuProblemLink", "Problema de elementos articulados", "Pin-jointed element problem"},
        {"MenuProblemRigid", "Problema de elementos rígidos", "Rigid element problem"},
        {"MenuProblemPlaneStress", "Problema de tensión plana", "Plane stress problem"},
        {"MenuProblemPlaneStrain", "Problema de deformación plana", "Plane strain problem"},
        {"MenuProblemAxisymmetry", "Problema de axisimetría", "Axisymmetric problem"},
        {"MenuProblemSolid", "Problema de elasticidad tridimensional", "Three-dimensional elasticity problem"},
        {"MenuProblemHeat", "Problema de transmisión de calor", "Heat transfer problem"},
        {"MenuProblemTorsion", "Problema de torsión", "Torsion problem"},
        {"MenuTitle", "Título", "Title"},
        {"MenuParameters", "Parámetros", "Parameters"},
        {"MenuPoints", "Puntos", "Points"},
        {"MenuLines", "Líneas", "Lines"},
        {"MenuAreas", "Áreas", "Areas"},
        {"MenuVolumes", "Volúmenes", "Volumes"},
        {"MenuNodes", "Nodos", "Nodes"},
        {"MenuMaterials", "Materiales", "Materials"},
        {"MenuProperties", "Propiedades", "Properties"},
        {"MenuElements", "Elementos", "Elements"},
        {"MenuElementsPoints", "Elementos en puntos", "Elements in points"},
        {"MenuElementsLines", "Elementos en líneas", "Elements in lines"},
        {"MenuElementsAreas", "Elementos en áreas", "Elements in areas"},
        {"MenuElementsVolumes", "Elementos en volúmenes", "Elements in volumes"},
        {"MenuElementsNodes", "Elementos", "Elements"},
        {"MenuMeshed", "Mallado", "Mesh"},
        {"MenuMeshedPoints", "Mallado en puntos", "Mesh in points"},
        {"MenuMeshedLines", "Mallado en líneas", "Mesh in lines"},
        {"MenuMeshedAreas", "Mallado en áreas", "Mesh in areas"},
        {"MenuCouplings", "Acoplamientos", "Couplings"},
        {"MenuCouplingsPoints", "Acoplamientos en puntos", "Couplings in points"},
        {"MenuCouplingsLines", "Acoplamientos en líneas", "Couplings in lines"},
        {"MenuCouplingsAreas", "Acoplamientos en áreas", "Couplings in areas"},
        {"MenuCouplingsNodes", "Acoplamientos en nodos", "Couplings in nodes"},
        {"MenuCouplingsElements", "Acoplamientos en elementos", "Couplings in elements"},
        {"MenuDisplacements", "Desplazamientos", "Displacements"},
        {"MenuDisplacementsGlobalsPoints", "Desplazamientos globales en puntos", "Global displacements in points"},
        {"MenuDisplacementsLocalsPoints", "Desplazamientos locales en puntos", "Local displacements in points"},
        {"MenuDisplacementsGlobalsLines", "Desplazamientos globales en líneas", "Global displacements in lines"},
        {"MenuDisplacementsLocalsLines", "Desplazamientos locales en líneas", "Local displacements in lines"},
        {"MenuDisplacementsGlobalsAreas", "Desplazamientos globales en áreas", "Global displacements in areas"},
        {"MenuDisplacementsLocalsAreas", "Desplazamientos locales en áreas", "Local displacements in areas"},
        {"MenuDisplacementsGlobalsNodes", "Desplazamientos globales en nodos", "Global displacements in nodes"},
        {"MenuDisplacementsLocalsNodes", "Desplazamientos locales en nodos", "Local displacements in nodes"},
        {"MenuLoads", "Cargas", "Loads"},
        {"MenuLoadsGlobalsPoints", "Cargas globales en puntos", "Global loads in points"},
        {"MenuLoadsLocalsPoints", "Cargas locales en puntos", "Local loads in points"},
        {"MenuLoadsGlobalsLines", "Cargas globales en líneas", "Global loads in lines"},
        {"MenuLoadsLocalsLines", "Cargas locales en líneas", "Local loads in lines"},
        {"MenuLoadsTemperatureLines", "Cargas térmicas en líneas", "Thermal loads in lines"},
        {"MenuLoadsAdjustingLines", "Cargas por falta de ajuste en líneas", "Adjust lack loads in lines"},
        {"MenuLoadsGlobalsAreas", "Cargas globales en áreas", "Global loads in areas"},
        {"MenuLoadsLocalsAreas", "Cargas locales en áreas", "Local loads in areas"},
        {"MenuLoadsHydrostaticsAreas", "Cargas hidrostáticas en áreas", "Hydrostatic loads in areas"},
        {"MenuLoadsCircumferentialsAreas", "Cargas circunferenciales en áreas", "Circumferential loads in areas"},
        {"MenuLoadsVolumetricsAreas", "Cargas volumétricas en áreas", "Volumetric loads in areas"},
        {"MenuLoadsTemperatureAreas", "Cargas térmicas en áreas", "Thermal loads in areas"},
        {"MenuLoadsAngularAreas", "Cargas centrífugas en áreas", "Centrifugal loads in areas"},
        {"MenuLoadsVolumetricsVolumes", "Cargas volumétricas en volúmenes", "Volumetric loads in volumes"},
        {"MenuLoadsTemperatureVolumes", "Cargas térmicas en volúmenes", "Thermal loads in volumes"},
        {"MenuLoadsAcceleration", "Cargas gravitatorias", "Gravitational loads"},
        {"MenuLoadsGlobalsNodes", "Cargas globales en nodos", "Global loads in nodes"},
        {"MenuLoadsLocalsNodes", "Cargas locales en nodos", "Local loads in nodes"},
        {"MenuLoadsSuperficialsElements", "Cargas superficiales en elementos", "Surface loads in elements"},
        {"MenuLoadsVolumetricsElements", "Cargas volumétricas en elementos", "Volumetric loads in elements"},
        {"MenuLoadsTemperatureElements", "Cargas térmicas en elementos", "Thermal loads in elements"},
        {"MenuLoadsAngularElements", "Cargas centrífugas en elementos", "Centrifugal loads in elements"},
        {"MenuLoadsCombines", "Combinaciones de estados de cargas", "Combined load cases"},
        {"MenuLoadsEnvelopes", "Envolventes de estados de cargas", "Load case envelopes"},
    };
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    // Flattens the menu one level deep: each entry of the menu, followed by the entries of its
    // submenu if it has one.
    QList<QAction*> items;
    for (QAction* action : window.MenuTemplates->menu()->actions()) {
      items << action;
      if (action->menu() != nullptr) items << action->menu()->actions();
    }
    // Equal counts, together with each named item being found in the list, leave no menu entry
    // without a row, as long as no name is repeated.
    QCOMPARE(items.size(), int(std::size(captions)));
    for (const auto& caption : captions) QVERIFY2(items.contains(MenuItem(window, caption.item)), caption.item);
    // The window starts in Spanish, so the three passes change the captions to English, back to
    // Spanish and to English again, which shows that a change of language loses nothing.
    for (const bool spanish : {false, true, false}) {
      if (spanish)
        window.MenuSpanishClick();
      else
        window.MenuEnglishClick();
      QCOMPARE(window.MenuTemplates->text(), QString(spanish ? "Plantillas" : "Templates"));
      for (const auto& caption : captions)
        QCOMPARE(MenuItem(window, caption.item)->text(), Q(spanish ? caption.spanish : caption.english));
    }
  }

  void inEnglishTheTemplatesArriveTranslated() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.MenuEnglishClick();
    QPlainTextEdit* editor = window.DataEditor(0);
    window.MenuProblemLinkClick();
    // split keeps empty parts, so the 43 line ends give 44 parts and the last two are empty.
    const QStringList lines = editor->toPlainText().split('\n');
    QCOMPARE(lines.size(), 44);
    QVERIFY2(lines[0].startsWith("TITLE "), qPrintable(lines[0]));
    QCOMPARE(lines[6], QString("  E   210e6  % kPa"));
    QCOMPARE(lines[28], QString("  1   pi*r^2"));
    // The translated word itself is not spelled out. The Spanish one must be gone, while the
    // ending and the length of 20 characters hold the columns of the row in place.
    QVERIFY2(!lines[37].contains("LIBRE") && lines[37].endsWith("  0.0") && lines[37].size() == 20,
             qPrintable(lines[37]));
    QVERIFY(lines[42].isEmpty() && lines[43].isEmpty());

    // The circumferential row keeps its Spanish word; the other rows with it are translated.
    editor->setPlainText("");
    MenuItem(window, "MenuLoadsCircumferentialsAreas")->trigger();
    QVERIFY(editor->toPlainText().endsWith("\n  1   1   UNIFORME  5.0\n\n"));
    editor->setPlainText("");
    MenuItem(window, "MenuLoadsGlobalsAreas")->trigger();
    // The third line of the skeleton is its data row; its length of 34 characters is checked for
    // the same reason as above.
    const QString row = editor->toPlainText().split('\n').at(2);
    QVERIFY2(!row.contains("UNIFORME") && row.endsWith("0.0  -5.0  0.0") && row.size() == 34, qPrintable(row));
    QVERIFY(window.MenuTemplates->text() != QString("Plantillas"));
  }

  // Tries both kinds of template from inside a running analysis and expects no change and no
  // question, then repeats one of them after the end to show that the refusal was only temporary.
  void noTemplateEntersAnEditorWhoseProcessRuns() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QPlainTextEdit* editor = window.DataEditor(0);
    const QString sample = SampleText(talu::SampleProblemLink());
    editor->setPlainText(sample);
    // With consent ready, a question would be answered with Yes and the text replaced, so an
    // unchanged text cannot be owed to a refusal by the user.
    script.answers = {MessageAnswer::Yes};
    QString during;
    // Starts as true, so that the check further down fails unless the callback has really seen the
    // menu disabled.
    bool templatesOffered = true;
    // Must exist before the analysis starts, since its callback acts in the middle of that call.
    // The callback writes to locals declared above it, which therefore outlive it.
    WhileRunning analysis(window, 0, [&] {
      templatesOffered = window.MenuTemplates->isEnabled();
      // Calling the handler directly bypasses the disabled menu, so the command itself has to
      // refuse.
      window.MenuProblemRigidClick();
      MenuItem(window, "MenuPoints")->trigger();
      // Taken while the process runs, so that a change made then and undone later would still
      // show.
      during = editor->toPlainText();
    });
    window.MenuAnalyzeClick();
    QVERIFY(analysis.Ran());
    QVERIFY(window.Model(0)->Analysed);
    QVERIFY(!templatesOffered);
    QCOMPARE(during, sample);
    QVERIFY(script.questions.isEmpty());
    // Once the process has ended the same commands work again.
    editor->moveCursor(QTextCursor::End);
    MenuItem(window, "MenuPoints")->trigger();
    QCOMPARE(editor->toPlainText(), sample + "\n" + Points + "\n");
  }
};

// Provides the main function, which creates the application and runs the private slots as tests in
// the order of their declaration. The moc file is included below because a class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_MAIN(TestFormMainTemplates)
#include "TestFormMainTemplates.moc"
