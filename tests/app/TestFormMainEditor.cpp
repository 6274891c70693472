/*
 * Drives a live TFormMain through key presses sent to its editors and direct calls of its menu
 * handlers, then checks what the user would find: syntax colours, the mark on a line in error,
 * selections, clipboard, undo and saved files. A DialogScript, installed before the window exists,
 * holds queued answers for the dialogs and collects the messages shown. An answer gone from its
 * queue proves that the dialog was asked, one still there that it was not. The tests build their
 * own window and script and share only a temporary folder, in which they use different file names.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextLayout>

#include "WindowFixture.h"
#include "language/Translate.h"
#include "model/Fem.h"
#include "templates/SampleProblemsBars.h"

namespace {
// The tests compare these for exact equality, so a change of shade in the highlighter must be
// repeated here.
const QColor Command(0, 64, 255), Option(0, 192, 255), Name(0, 240, 0), Title(128, 128, 128), Comment(192, 192, 192);

// The text colour at a position of the editor; invalid where nothing is coloured (black).
QColor ColourAt(QPlainTextEdit* editor, int position) {
  // Format ranges count from the start of their block, so the document position is made relative
  // to it: with a first line of 8 characters the second block starts at 9, and position 11 is
  // offset 2.
  const QTextBlock block = editor->document()->findBlock(position);
  const int offset = position - block.position();
  QColor colour;
  // The layout's formats are where a syntax highlighter puts its colours; they are no part of the
  // document's own character formats. Ranges are half-open, and where two overlap the later one
  // wins.
  for (const QTextLayout::FormatRange& range : block.layout()->formats())
    if (offset >= range.start && offset < range.start + range.length) colour = range.format.foreground().color();
  return colour;
}

// The position only selects the line: a single range in white on red anywhere in it counts as the
// mark. Both colours must be in the same range.
bool MarkedAsError(QPlainTextEdit* editor, int position) {
  for (const QTextLayout::FormatRange& range : editor->document()->findBlock(position).layout()->formats())
    if (range.format.background().color() == QColor(255, 0, 0) && range.format.foreground().color() == Qt::white)
      return true;
  return false;
}

// Called after StartWindow by the tests that move the focus or press the window's shortcuts.
// Activation is asynchronous, hence the wait. A failed QVERIFY here is recorded but returns only
// from this helper.
void Activate(TFormMain& window) {
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
}
}  // namespace

// Qt Test runs the private slots in order on one object, so the folder and its files last through
// the whole run. The clipboard outlives a test too: a test that reads it must first put its own
// text there.
class TestFormMainEditor : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

 private slots:
  // Each case replaces the whole text with one line, so its column, counted from 0, is also the
  // document position. No events are processed before the comparison, so the colours must be in
  // place when setPlainText returns.
  void wordsTakeTheColourOfWhatTheyAre() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QPlainTextEdit* editor = window.DataEditor(0);
    // Pairs of cases fix the borders of a rule: C20 is an option while C0 and C20000 are not, and
    // pi is a name while PI is not. In the last case column 11 is the P of PUNTOS, which shows
    // that a comment outranks a keyword inside it.
    const struct {
      const char* line;
      int column;
      QColor colour;
    } cases[] = {
        {"TITLE Beam one", 0, Command},  // English keyword
        {"TITLE Beam one", 10, Title},   // its title runs to the end of the line
        {"titulo viga", 7, Title},       // any case, no accent
        {"GLO_DIS_POI", 0, Command},     // abbreviated to three letters per part
        {"puntos", 0, Command},
        {"1 ARCO 2", 2, Option},
        {"1 IPE100 2", 3, Option},  // catalogue section
        {"1 C20 2", 2, Option},     // circular section by its diameter
        {"1 c20 2", 2, Option},
        {"1 C0 2", 2, QColor()},
        {"1 C20000 2", 2, QColor()},
        {"a = 2*pi*r^2", 6, Name},      // a built-in name
        {"a = 2*pi*r^2", 9, QColor()},  // a user parameter stays black
        {"a = 2*PI", 6, QColor()},      // names keep their letter case
        {"a = sin(x1)", 4, Name},
        {"a = sin(x1)", 8, Name},
        {"1 2 % nota PUNTOS", 6, Comment},
        {"1 2 $ nota PUNTOS", 11, Comment},
    };
    for (const auto& c : cases) {
      editor->setPlainText(Q(c.line));
      QCOMPARE(ColourAt(editor, c.column), c.colour);
    }
  }

  // Types the text instead of setting it whole, so that one inserted or deleted character must
  // recolour the lines below it too.
  void anEndMarkGreysEverythingAfterItUntilItGoes() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QPlainTextEdit* editor = window.DataEditor(0);
    QTest::keyClicks(editor, "PUNTOS 1");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "MATERIALES");
    const int second = editor->document()->findBlockByNumber(1).position();
    QCOMPARE(ColourAt(editor, second), Command);
    QTextCursor caret = editor->textCursor();
    // Position 7 lies between the blank and the 1 of "PUNTOS 1". The mark typed there takes
    // position 7 and pushes the 1 to 8.
    caret.setPosition(7);
    editor->setTextCursor(caret);
    QTest::keyClicks(editor, "#");
    QCOMPARE(ColourAt(editor, 0), Command);
    QCOMPARE(ColourAt(editor, 7), Comment);
    QCOMPARE(ColourAt(editor, 8), Comment);
    // The start of the second line was taken as 9, before the mark moved that line to 10. So 9 + 2
    // is the A of MATERIALES now, and after the Backspace the same letter is at 9 + 1.
    QCOMPARE(ColourAt(editor, second + 2), Comment);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(ColourAt(editor, 7), QColor());
    QCOMPARE(ColourAt(editor, second + 1), Command);
  }

  void colouringIsNoEdit() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QPlainTextEdit* editor = window.DataEditor(0);
    editor->setPlainText("PUNTOS\n1 0 0\n");
    // Clears the flag before the explicit recolouring, so that a flag found set afterwards can
    // only come from the colouring.
    editor->document()->setModified(false);
    window.HighlightSyntax();
    QCOMPARE(ColourAt(editor, 0), Command);
    QVERIFY(!editor->document()->isModified());
    QVERIFY(!editor->document()->isUndoAvailable());
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, "LINEAS");
    // The six typed letters form one undo step. Had the colouring added a step of its own, this
    // single Undo would not bring back the text as it was set.
    window.MenuUndoClick();
    QCOMPARE(editor->toPlainText(), QString("PUNTOS\n1 0 0\n"));
  }

  // Open a file, edit it, press F7 in the editor: the line in error is marked while its message
  // is open, in the box and in the status bar, and the caret waits at its start afterwards.
  void aDataErrorFoundByUpdateMarksItsLine() {
    const QString path = folder.filePath("viga.talu");
    WriteBytes(path, "TITULO Viga\r\nPUNTOS\r\n1 0 0\r\n");
    DialogScript script;
    script.Install();
    TFormMain window({path});
    StartWindow(window, 1);
    Activate(window);
    QPlainTextEdit* editor = window.DataEditor(0);
    QVERIFY(script.errors.isEmpty());
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, "XYZ pi");
    // The file's last line break leaves an empty fourth block, number 3 counted from 0, and the
    // typed text falls there. In "XYZ pi" offset 4 is the p of the built-in name.
    const int line = editor->document()->findBlockByNumber(3).position();
    QCOMPARE(ColourAt(editor, line + 4), Name);
    const QString message = QStringLiteral(u"Error en datos: Instrucción no válida [XYZ]");
    bool marked = false;
    QString status;
    // The mark and the status text have to be read while the message is open, as the mark is gone
    // afterwards. The results are kept in locals because a QVERIFY inside the lambda would return
    // only from the lambda.
    script.onError = [&] {
      marked = MarkedAsError(editor, line) && !MarkedAsError(editor, 0);
      status = window.StatusPanel(1)->text();
    };
    QTest::keyClick(editor, Qt::Key_F7);
    QCOMPARE(script.errors, QStringList{message});
    QVERIFY(marked);
    QCOMPARE(status, message);
    // Taking the mark away must also give the line its syntax colours back. The caret has no
    // selection, so the next key typed replaces nothing, and the text still counts as modified
    // because the update saves nothing.
    QVERIFY(!MarkedAsError(editor, line));
    QCOMPARE(ColourAt(editor, line + 4), Name);
    QCOMPARE(editor->textCursor().position(), line);
    QVERIFY(!editor->textCursor().hasSelection());
    QVERIFY(editor->document()->isModified());
  }

  void theEditCommandsActOnThePaneTheyConcern() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    Activate(window);
    QPlainTextEdit *data = window.DataEditor(0), *results = window.ResultsEditor(0);
    QTest::keyClicks(data, "PUNTOS");
    // A no-break space followed by a blank separates the columns of results. The blank also ends
    // the hexadecimal escape, which would otherwise take in the digit after it.
    results->setPlainText(Q("nodo\xA0 1.5"));
    // Undo, Cut and Paste need the data editor's focus.
    results->setFocus();
    window.MenuUndoClick();
    QCOMPARE(data->toPlainText(), QString("PUNTOS"));
    data->setFocus();
    window.MenuSelectAllClick();
    QCOMPARE(data->textCursor().selectedText(), QString("PUNTOS"));
    results->setFocus();
    // The data text is still selected here, so only the focus on the results keeps it from being
    // cut.
    window.MenuCutClick();
    QCOMPARE(data->toPlainText(), QString("PUNTOS"));
    window.MenuSelectAllClick();
    QCOMPARE(results->textCursor().selectedText(), Q("nodo\xA0 1.5"));
    // Copy takes the data editor's selection first, wherever the focus is.
    window.MenuCopyClick();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("PUNTOS"));
    data->setFocus();
    window.MenuCutClick();
    QVERIFY(data->toPlainText().isEmpty());
    window.MenuPasteClick();
    // Two pastes are two undo steps, so the single Undo below takes back the second and leaves one
    // PUNTOS.
    window.MenuPasteClick();
    QCOMPARE(data->toPlainText(), QString("PUNTOSPUNTOS"));
    window.MenuUndoClick();
    QCOMPARE(data->toPlainText(), QString("PUNTOS"));
  }

  void theWindowsShortcutsWorkFromTheEditors() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    Activate(window);
    QPlainTextEdit *data = window.DataEditor(0), *results = window.ResultsEditor(0);
    QTest::keyClicks(data, "TITULO Uno");
    // Ctrl+E selects all, Ctrl+A opens, even where the editor has keys of its own for them.
    QTest::keyClick(data, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(data->textCursor().selectedText(), QString("TITULO Uno"));
    QTest::keyClick(data, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("TITULO Uno"));
    // One queued answer, an empty list, stands for a dialog closed without a choice: the dialog is
    // asked and no file is opened.
    script.openNames = {QStringList()};
    QTest::keyClick(data, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(script.openNames.empty());
    QCOMPARE(data->toPlainText(), QString("TITULO Uno"));
    // Ctrl+T copies the selected results as columns.
    results->setPlainText(Q("nodo\xA0 1.5\xA0 2"));
    results->setFocus();
    QTest::keyClick(results, Qt::Key_E, Qt::ControlModifier);
    // Drops the selection that Ctrl+E left in the data editor, so that the results hold the only
    // selected text.
    data->moveCursor(QTextCursor::End);
    QTest::keyClick(results, Qt::Key_T, Qt::ControlModifier);
    // Both column gaps become one tab, the decimal point turns into the comma of the Spanish
    // interface, and a line break ends the row.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("nodo\t1,5\t2\n"));
    // Ctrl+G saves through the dialog; F7 updates.
    const QString saved = folder.filePath("atajo.talu");
    script.saveNames = {saved};
    QTest::keyClick(data, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(ReadBytes(saved), QByteArray("TITULO Uno"));
    // Saving does not read the data into the model; the F7 below does.
    QVERIFY(!window.Model(0)->DataRead);
    QTest::keyClick(data, Qt::Key_F7);
    QVERIFY(window.Model(0)->DataRead);
    QVERIFY(script.errors.isEmpty());
  }

  // Ctrl+N, Ctrl+O and Ctrl+S act as in the desktop's other programs, in either language, beside
  // the window's own Ctrl+A and Ctrl+G, which the menu shows.
  void theDesktopsFileKeysActBesideTheWindowsOwn() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    Activate(window);
    QCOMPARE(window.MenuOpen->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    QCOMPARE(window.MenuSave->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    // Looks up the active editor at each press, since Ctrl+N and Ctrl+O change which tab is
    // active.
    const auto press = [&](Qt::Key key) {
      QTest::keyClick(window.DataEditor(window.ActiveTab()), key, Qt::ControlModifier);
    };
    // The number of tabs expected, raised inside the comparisons: 2 and 3 in the Spanish pass, 4
    // and 5 in the English one.
    int tabs = 1;
    for (const QString language : {"es", "en"}) {
      if (language == "en") window.MenuEnglishClick();
      QTest::keyClicks(window.DataEditor(window.ActiveTab()), "TITULO " + language);
      press(Qt::Key_N);
      QCOMPARE(window.TabCount(), ++tabs);
      QCOMPARE(window.ActiveTab(), tabs - 1);
      // Text in the new tab matters for Ctrl+O below, as opening a file fills an empty untitled
      // tab instead of adding one.
      QTest::keyClicks(window.DataEditor(tabs - 1), "% nuevo");
      const QString fresh = folder.filePath("nuevo-" + language + ".talu");
      script.saveNames = {fresh};
      press(Qt::Key_S);
      QCOMPARE(ReadBytes(fresh), QByteArray("% nuevo"));
      const QString opened = folder.filePath("abierto-" + language + ".talu");
      WriteBytes(opened, "TITULO Abierto\r\n");
      script.openNames = {{opened}};
      press(Qt::Key_O);
      QCOMPARE(window.TabCount(), ++tabs);
      QCOMPARE(window.PageControl()->tabText(tabs - 1), QFileInfo(opened).fileName());
      // The caret is at the start of a file just opened, so the typed characters come before
      // TITULO, and those typed later follow them: "% % TITULO". Neither save has a name queued,
      // because the tab already has its file.
      QTest::keyClicks(window.DataEditor(tabs - 1), "% ");
      press(Qt::Key_S);
      QCOMPARE(ReadBytes(opened), QByteArray("% TITULO Abierto\r\n"));
      // The window's own keys still act.
      QTest::keyClicks(window.DataEditor(tabs - 1), "% ");
      press(Qt::Key_G);
      QCOMPARE(ReadBytes(opened), QByteArray("% % TITULO Abierto\r\n"));
      script.openNames = {QStringList()};
      press(Qt::Key_A);
      QVERIFY(script.openNames.empty() && script.saveNames.empty());
    }
    QVERIFY(script.errors.isEmpty());
  }

  // The window's keys stay the window's after a results save, while another window is active
  // and while their item is not offered: Ctrl+A opens or does nothing, it never selects the data
  // text for the next keys to replace.
  void ctrlAOpensAndNeverSelectsTheDataText() {
    const QString path = folder.filePath("armadura.talu");
    WriteBytes(path, talu::EditorTextToData(SampleText(talu::SampleProblemLink())).c_str());
    DialogScript script;
    script.Install();
    TFormMain window({path});
    StartWindow(window, 1);
    Activate(window);
    QPlainTextEdit* data = window.DataEditor(0);
    const QString text = data->toPlainText();
    QTest::keyClick(data, Qt::Key_F9);
    QVERIFY(window.Model(0)->Analysed);
    script.saveNames = {folder.filePath("armadura.rst")};
    window.MenuSaveResults->trigger();
    QVERIFY(QFileInfo::exists(folder.filePath("armadura.rst")));
    data->setFocus();
    // Leaves no selection before the checks and puts the caret where the "% " typed later must
    // land.
    data->moveCursor(QTextCursor::Start);

    QWidget other;
    for (const bool elsewhere : {false, true}) {
      if (elsewhere) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!window.isActiveWindow());
      }
      script.openNames = {QStringList()};
      // QTest sends the key straight to the editor, so it arrives there even while the other
      // window is the active one.
      QTest::keyClick(data, Qt::Key_A, Qt::ControlModifier);
      QVERIFY2(script.openNames.empty(), elsewhere ? "elsewhere" : "active");
      QVERIFY(!data->textCursor().hasSelection());
    }
    // Not offered: nothing happens, the editor's select-all included.
    window.MenuOpen->setEnabled(false);
    script.openNames = {QStringList()};
    QTest::keyClick(data, Qt::Key_A, Qt::ControlModifier);
    // The answer left in the queue proves that no dialog was opened.
    QCOMPARE(script.openNames.size(), 1);
    QVERIFY(!data->textCursor().hasSelection());
    QTest::keyClicks(data, "% ");
    QCOMPARE(data->toPlainText(), "% " + text);
    // Ctrl+Z still reaches the window's Undo.
    QTest::keyClick(data, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(data->toPlainText(), text);
    QVERIFY(script.errors.isEmpty());
  }

  // Typing over a selection, a paste, a cut and a template in place of a selection are each taken
  // back by one Undo, to the very text there was, whether the window is active or not.
  void everyEditOfTheDataTextIsUndoneExactly() {
    // The no-break space and the CR LF ends are there to be lost by a careless round trip. The
    // comparisons use DataTextOf because toPlainText would turn the no-break space into a blank.
    const std::string original = "TITULO Uno\r\nPUNTOS\r\n1\xA0 0 0\r\n";
    const struct {
      const char* edit;
      std::function<void(TFormMain&, QPlainTextEdit*)> make;
    } edits[] = {
        {"select all and type",
         [](TFormMain&, QPlainTextEdit* data) {
           QTest::keyClick(data, Qt::Key_E, Qt::ControlModifier);
           QTest::keyClicks(data, "abc");
         }},
        {"type over a selection",
         [](TFormMain&, QPlainTextEdit* data) {
           // In the editor a line break is one character: TITULO Uno takes 0 to 9, its break 10
           // and PUNTOS 11 to 16. So 3 to 14 crosses the break, 11 to 17 is exactly PUNTOS, and 0
           // to 11 is the first line with its break.
           PlaceCaret(data, 3, 14);
           QTest::keyClicks(data, "xy");
         }},
        {"paste over a selection",
         [](TFormMain&, QPlainTextEdit* data) {
           QGuiApplication::clipboard()->setText("LINEAS");
           PlaceCaret(data, 11, 17);
           QTest::keyClick(data, Qt::Key_V, Qt::ControlModifier);
         }},
        {"cut",
         [](TFormMain&, QPlainTextEdit* data) {
           PlaceCaret(data, 0, 11);
           QTest::keyClick(data, Qt::Key_X, Qt::ControlModifier);
         }},
        {"template over a selection",
         [](TFormMain& window, QPlainTextEdit* data) {
           PlaceCaret(data, 11, 17);
           window.findChild<QAction*>("MenuPoints")->trigger();
         }},
        {"sample problem",
         [](TFormMain& window, QPlainTextEdit*) { window.findChild<QAction*>("MenuProblemRigid")->trigger(); }},
    };
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    Activate(window);
    QPlainTextEdit* data = window.DataEditor(0);
    QWidget other;
    for (const bool elsewhere : {false, true}) {
      if (elsewhere) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
      }
      for (const auto& each : edits) {
        data->setPlainText(talu::DataTextToEditor(original));
        data->setFocus();
        QTest::keyClick(data, Qt::Key_End);
        QTest::keyClicks(data, "!");  // modified: the sample problem asks first
        // The text is the original again but stays modified, with earlier steps in the undo
        // history. The Undo tested below must therefore stop right after this Backspace and take
        // back the edit alone.
        QTest::keyClick(data, Qt::Key_Backspace);
        // Set anew for each edit, so that an answer an edit did not use is not added to those of
        // the next.
        script.answers = {talu::MessageAnswer::Yes};
        each.make(window, data);
        // Makes sure the edit did change the text; without this an edit that did nothing would
        // pass the undo check.
        QVERIFY2(talu::DataTextOf(*data->document()) != original, each.edit);
        QTest::keyClick(data, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(talu::DataTextOf(*data->document()) == original, each.edit);
      }
    }
    QVERIFY(script.errors.isEmpty());
  }
};

// Supplies main with an application object and runs the test class. The moc output is included
// after it because a class with Q_OBJECT declared in a source file needs its generated code in the
// same translation unit.
QTEST_MAIN(TestFormMainEditor)
#include "TestFormMainEditor.moc"
