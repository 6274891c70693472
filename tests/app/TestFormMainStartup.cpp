#include <unistd.h>

#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>

#include "FileAssociation.h"
#include "HelpPage.h"
#include "Settings.h"
#include "TFormAbout.h"
#include "TFormHelp.h"
#include "WindowFixture.h"
#include "ModelText.h"
#include "language/BilingualTables.h"
#include "language/Dictionaries.h"
#include "language/Translate.h"
#include "model/Fem.h"
#include "templates/SampleProblemList.h"
#include "templates/SectionSkeletons.h"

// Takes the URLs that the window asks the desktop to open.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  void Open(const QUrl& url) { opened << url; }
};

class TestFormMainStartup : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

  QStringList MenuTitles(TFormMain& window) {
    QStringList titles;
    for (QAction* action : window.menuBar()->actions()) titles << action->text();
    return titles;
  }

 private slots:
  void opensOneUntitledProblemAndRegistersTheDataFiles() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QCOMPARE(window.windowTitle(), QString(" TALU"));
    QCOMPARE(window.PageControl()->tabText(0), QString("Nuevo.talu"));
    QVERIFY(window.DataEditor(0)->toPlainText().isEmpty());
    QCOMPARE(window.StatusPanel(5)->text(), QString("1/1"));
    // New on an empty untitled tab makes no second one.
    window.MenuNewClick();
    QCOMPARE(window.TabCount(), 1);
    const QByteArray entry = ReadBytes(qEnvironmentVariable("XDG_DATA_HOME") + "/applications/talu.desktop");
    QVERIFY(entry.contains("MimeType=application/x-talu;"));
    QVERIFY(entry.contains(" %f\n"));
    QVERIFY(ReadBytes(qEnvironmentVariable("XDG_DATA_HOME") + "/mime/packages/talu.xml").contains("*.talu"));
  }

  void anExistingDesktopEntryIsLeftAlone() {
    const QString entry = qEnvironmentVariable("XDG_DATA_HOME") + "/applications/talu.desktop";
    QVERIFY(QDir().mkpath(QFileInfo(entry).absolutePath()));
    WriteBytes(entry, "mine");
    TFormMain window;
    QCOMPARE(ReadBytes(entry), QByteArray("mine"));
  }

  void execLinesQuoteTheProgramAndEscapeWhatTheFormatReserves() {
    const struct {
      QString program, exec;
    } cases[] = {
        {"/usr/bin/talu", "\"/usr/bin/talu\" %f"},
        {"/opt/my apps/talu", "\"/opt/my apps/talu\" %f"},
        // Inside quotes $ " ` and the backslash take a backslash, which the string type doubles.
        {"/opt/$x\"/t`a\\lu", "\"/opt/\\\\$x\\\\\"/t\\\\`a\\\\\\\\lu\" %f"},
        {"/opt/100%/talu", "\"/opt/100%%/talu\" %f"},
        // No entry can carry a line break: a second key could follow it.
        {"/opt/a\nExec=rm/talu", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
      QCOMPARE(talu::DesktopExecLine(c.program), c.exec);
      if (!c.exec.isEmpty()) QCOMPARE(talu::DesktopExecProgram(c.exec), c.program);
    }
    // Entries written by hand: a bare name, arguments, the string type's blank.
    QCOMPARE(talu::DesktopExecProgram("talu %f"), QString("talu"));
    QCOMPARE(talu::DesktopExecProgram("/usr/bin/talu --es %f"), QString("/usr/bin/talu"));
    QCOMPARE(talu::DesktopExecProgram("\"/opt/my\\sapps/talu\" %f"), QString("/opt/my apps/talu"));
    QCOMPARE(talu::DesktopExecProgram(""), QString());
  }

  // An entry that TALU wrote gives way when its program is gone, or is not TALU while TALU
  // starts; one that another program or the user wrote is kept, as is one that runs a TALU.
  void aStaleEntryOfTaluIsWrittenAgainAndAnyOtherIsKept() {
    // Programs in folders whose names the Exec line must quote.
    const QString bin = folder.filePath("bin with $ \" and 100%"), elsewhere = folder.filePath("elsewhere");
    const auto program = [](const QString& path) {
      QDir().mkpath(QFileInfo(path).absolutePath());
      WriteBytes(path, "#!/bin/sh\n");
      QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      return path;
    };
    const QString talu = program(bin + "/talu"), otherTalu = program(elsewhere + "/talu"),
                  tests = program(bin + "/TestFormMain"), tool = program(elsewhere + "/tool"),
                  gone = folder.filePath("gone/talu");
    const QByteArray installed = ReadBytes(":/talu/talu.desktop");
    const auto entryRunning = [&](const QString& exec) {
      return QByteArray(installed).replace("Exec=talu %f", "Exec=" + exec.toUtf8());
    };
    const QByteArray renamed = entryRunning(talu::DesktopExecLine(gone)).replace("Name=TALU", "Name=Mi TALU");
    const struct {
      const char* name;
      QByteArray entry;
      QString path;      // PATH while it starts
      QString starting;  // the program that starts
      bool written;
    } cases[] = {
        {"program gone", entryRunning(talu::DesktopExecLine(gone)), bin, tests, true},
        {"no program of its name on the path", entryRunning("talu %f"), elsewhere + "/none", talu, true},
        {"program is not TALU", entryRunning(talu::DesktopExecLine(tests)), bin, talu, true},
        {"neither is TALU", entryRunning(talu::DesktopExecLine(tool)), bin, tests, false},
        {"another TALU", entryRunning(talu::DesktopExecLine(otherTalu)), bin, talu, false},
        {"a TALU on the path", entryRunning("talu %f"), bin, tests, false},
        {"edited by the user", renamed, bin, talu, false},
        {"another program's", "[Desktop Entry]\nType=Application\nName=Talu\nExec=/bin/true %f\n", bin, talu, false},
    };
    const struct PathKept {
      QByteArray path = qgetenv("PATH");
      ~PathKept() { qputenv("PATH", path); }
    } kept;
    for (const auto& c : cases) {
      const QString entry = folder.filePath(QString("stale/") + c.name + "/applications/talu.desktop");
      QVERIFY(QDir().mkpath(QFileInfo(entry).absolutePath()));
      WriteBytes(entry, c.entry);
      qputenv("PATH", c.path.toUtf8());
      talu::RegisterFileAssociation(folder.filePath(QString("stale/") + c.name), c.starting);
      QVERIFY2(ReadBytes(entry) == (c.written ? entryRunning(talu::DesktopExecLine(c.starting)) : c.entry), c.name);
    }
    // A link in the entry's place, to a stale entry or to none, stays as it is.
    const QByteArray stale = entryRunning(talu::DesktopExecLine(gone));
    WriteBytes(folder.filePath("stale.desktop"), stale);
    for (const QString& target : {folder.filePath("stale.desktop"), folder.filePath("nowhere.desktop")}) {
      const QString link = folder.filePath("linked/applications/talu.desktop");
      QFile::remove(link);
      QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()) && QFile::link(target, link));
      talu::RegisterFileAssociation(folder.filePath("linked"), talu);
      QCOMPARE(QFileInfo(link).symLinkTarget(), target);
      QVERIFY(!QFileInfo::exists(folder.filePath("nowhere.desktop")));
    }
    QCOMPARE(ReadBytes(folder.filePath("stale.desktop")), stale);
  }

  void theUserEntryRunsThisProgramAndTheInstalledOneTalu() {
    const QString home = folder.filePath("entry");
    talu::RegisterFileAssociation(home, "/opt/my apps/talu");
    const QByteArray entry = ReadBytes(home + "/applications/talu.desktop");
    QVERIFY(entry.startsWith("[Desktop Entry]\n"));
    QVERIFY(entry.contains("\nExec=\"/opt/my apps/talu\" %f\n"));
    QVERIFY(entry.contains("\nMimeType=application/x-talu;\n"));
    QCOMPARE(entry.count("Exec="), 1);
    // Apart from its Exec line the user's entry is the installed one.
    QByteArray installed = ReadBytes(":/talu/talu.desktop");
    QVERIFY(installed.contains("\nExec=talu %f\n"));
    QCOMPARE(QByteArray(entry).replace("Exec=\"/opt/my apps/talu\" %f", "Exec=talu %f"), installed);
    QCOMPARE(ReadBytes(home + "/mime/packages/talu.xml"), ReadBytes(":/talu/talu.xml"));
    // A program path no entry can carry writes no entry.
    talu::RegisterFileAssociation(folder.filePath("broken"), "/opt/a\nb/talu");
    QVERIFY(!QFileInfo::exists(folder.filePath("broken/applications/talu.desktop")));
  }

  void theWindowFitsTheScreen() {
    const struct {
      QSize screen, window;
    } cases[] = {
        {{1920, 1080}, {1309, 982}}, {{1280, 1024}, {1164, 931}}, {{1080, 1920}, {1080, 810}},
        {{1000, 1000}, {1000, 750}}, {{2560, 1080}, {1309, 982}},
    };
    for (const auto& c : cases) QCOMPARE(WindowSizeFor(c.screen), c.window);
    TFormMain window;
    QCOMPARE(window.minimumSize(), QSize(775, 582));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QCOMPARE(window.pos(), QPoint((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2));
  }

  void anEmptyFirstArgumentOpensOneUntitledProblem() {
    const QString file = folder.filePath("viga.talu");
    WriteBytes(file, "TITULO Viga\r\n");
    DialogScript script;
    script.Install();
    TFormMain window({"", file});
    StartWindow(window, 1);
    QCOMPARE(window.PageControl()->tabText(0), QString("Nuevo.talu"));
  }

  void aCommandLineFileWithADataErrorIsReportedOnce() {
    const QString file = folder.filePath("error.talu");
    WriteBytes(file, "TITULO Viga\r\nXYZ 1\r\n");
    DialogScript script;
    script.Install();
    TFormMain window({file});
    StartWindow(window, 1);
    QCOMPARE(script.errors.size(), 1);
    // Closing the box activates the window again: nothing is opened a second time.
    window.FormActivate();
    QCoreApplication::processEvents();
    QCOMPARE(window.TabCount(), 1);
    QCOMPARE(script.errors.size(), 1);
    QCOMPARE(window.DataEditor(0)->toPlainText(), QString("TITULO Viga\nXYZ 1\n"));
  }

  void relativeNamesAreKeptAsFullPaths() {
    WriteBytes(folder.filePath("relativo.talu"), "TITULO R\r\n");
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.path());
    DialogScript script;
    script.Install();
    TFormMain window({"relativo.talu"});
    StartWindow(window, 1);
    QDir::setCurrent(before);
    QCOMPARE(window.Tab(0).FileName, QFileInfo(folder.filePath("relativo.talu")).absoluteFilePath());
    // Saved where it was opened, whatever the current folder is now.
    QTest::keyClicks(window.DataEditor(0), "% ");
    QVERIFY(window.MenuSaveClick());
    QCOMPARE(ReadBytes(folder.filePath("relativo.talu")), QByteArray("% TITULO R\r\n"));
  }

  void exitWithACancelledQuestionKeepsTheWindow() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QTest::keyClicks(window.DataEditor(0), "TITULO A");
    script.answers = {talu::MessageAnswer::Cancel};
    window.MenuExitClick();
    QVERIFY(window.isVisible());
    QCOMPARE(window.TabCount(), 1);
    script.answers = {talu::MessageAnswer::No};
    window.MenuExitClick();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.TabCount(), 0);
  }

  // F1 shows the page of the interface language in TALU's own window, with its style sheet, and
  // asks the desktop for no viewer; the link to the other language is followed there, a link to
  // the web goes to the desktop's browser.
  void helpShowsThePageOfTheInterfaceLanguageInItsOwnWindow() {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "Open");
    QDesktopServices::setUrlHandler("https", &catcher, "Open");
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QString pages = QCoreApplication::applicationDirPath() + "/help/";
    const QUrl spanish = QUrl::fromLocalFile(QFileInfo(pages + "es.html").canonicalFilePath());
    const QUrl english = QUrl::fromLocalFile(QFileInfo(pages + "en.html").canonicalFilePath());
    QTest::keyClick(window.DataEditor(0), Qt::Key_F1);
    auto* help = window.findChild<TFormHelp*>();
    QVERIFY(help != nullptr && help->isVisible() && !help->isModal());
    QCOMPARE(help->Browser->source(), spanish);
    QCOMPARE(help->windowTitle(), QString("TALU: ayuda"));
    QVERIFY(help->Browser->toPlainText().contains("La ventana"));
    // The style sheet beside the page gives code its grey background.
    bool styled = false;
    for (QTextBlock block = help->Browser->document()->begin(); block.isValid(); block = block.next())
      for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
        styled = styled || fragment.fragment().charFormat().background().color() == QColor(0xF2, 0xF2, 0xF2);
    QVERIFY(styled);

    help->Browser->setFocus();
    QTest::keyClick(help->Browser, Qt::Key_Tab);  // to the page's link to the other language
    QTest::keyClick(help->Browser, Qt::Key_Return);
    QCOMPARE(help->Browser->source(), english);
    QCOMPARE(help->windowTitle(), QString("TALU: help"));
    // F1 again shows the page of the language in force, also pressed while the help has the focus
    // of the desktop.
    QTest::keyClick(window.DataEditor(0), Qt::Key_F1);
    QCOMPARE(help->Browser->source(), spanish);
    window.MenuEnglishClick();
    window.MenuContentClick();
    QCOMPARE(help->Browser->source(), english);
    window.MenuSpanishClick();

    help->Browser->setHtml("<p><a href=\"https://example.org/talu\">web</a></p>");
    help->Browser->setFocus();
    QTest::keyClick(help->Browser, Qt::Key_Tab);
    QTest::keyClick(help->Browser, Qt::Key_Return);
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("https");
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl("https://example.org/talu")});
    QVERIFY(script.errors.isEmpty());

    // Each page tells the keys of the process commands, in its own language.
    const QByteArray spanishPage = ReadBytes(pages + "es.html"), englishPage = ReadBytes(pages + "en.html");
    QVERIFY(spanishPage.contains("<html lang=\"es\">") && englishPage.contains("<html lang=\"en\">"));
    for (const QByteArray key : {"F7", "F8", "F9", "Ctrl+F9"})
      QVERIFY(spanishPage.contains(key) && englishPage.contains(key));
    QVERIFY(spanishPage.contains("Analizar") && englishPage.contains("Analyse"));
  }

  // The pages teach the whole data language from the program's own tables, in either language:
  // every section and statement keyword, every section skeleton of the templates menu with its
  // example row, and every sample problem whole.
  void helpPagesHoldEverySectionAndSampleInTheirLanguage() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    for (const int language : {talu::LanguageSpanish, talu::LanguageEnglish}) {
      language == talu::LanguageEnglish ? window.MenuEnglishClick() : window.MenuSpanishClick();
      window.MenuContentClick();
      auto* help = window.findChild<TFormHelp*>();
      QVERIFY(help != nullptr);
      const QString page = help->Browser->toPlainText();
      int keywords = 0;
      for (const talu::Table* table : {&talu::TableKeywords1, &talu::TableKeywords2})
        for (const talu::TableRow& row : *table)
          if (row.at(2) == "COMMAND") {
            ++keywords;
            QVERIFY2(page.contains(talu::ToQString(row.at(static_cast<std::size_t>(language)))), row.at(0).c_str());
          }
      QVERIFY(keywords > 50);
      for (const talu::SectionSkeletonGroup& group : talu::SectionSkeletonGroups())
        for (const talu::SectionSkeleton& skeleton : group.Skeletons) {
          QVERIFY2(page.contains(talu::TranslatedText(skeleton.Caption)), skeleton.Caption);
          for (const talu::TemplateLine& line : skeleton.Lines)
            QVERIFY2(page.contains(talu::ToQString(talu::TemplateLineText(line))), line.Text);
        }
      for (const talu::SampleProblemEntry& sample : talu::SampleProblemList()) {
        QVERIFY2(page.contains(talu::TranslatedText(sample.Caption)), sample.Caption);
        for (const talu::TemplateLine& line : sample.Lines())
          QVERIFY2(page.contains(talu::ToQString(talu::TemplateLineText(line)).trimmed()), line.Text);
      }
      // Every item of the View menu the window builds; the English menu still shows some Spanish
      // captions, so the Spanish page alone is held to the menu's words.
      if (language == talu::LanguageSpanish)
        for (QAction* item : window.MenuView->menu()->actions())
          if (!item->isSeparator() && item->isVisible()) QVERIFY2(page.contains(item->text()), qPrintable(item->text()));
      // The prose around them: the mouse and the picture of the graph.
      QVERIFY(page.contains(language == talu::LanguageEnglish ? "Ctrl + right click" : "Ctrl + clic derecho"));
      QVERIFY(page.contains("BMP"));
    }
    window.MenuSpanishClick();
    QVERIFY(script.errors.isEmpty());
  }

  // A program without its help pages says which page it misses, in the interface language. The
  // pages stand beside this test, so the check runs in a second instance of it, started from a
  // folder without them.
  void helpWithoutItsPagesSaysWhatIsMissing() {
    if (qEnvironmentVariableIsSet("TALU_TEST_WITHOUT_HELP")) {
      if (!talu::FindHelpPage(talu::LanguageSpanish).isEmpty()) QSKIP("an installed TALU gives the pages");
      DialogScript script;
      script.Install();
      TFormMain window;
      StartWindow(window, 1);
      window.MenuContentClick();
      window.MenuEnglishClick();
      window.MenuContentClick();
      QCOMPARE(script.errors,
               (QStringList{"No se encuentra el archivo 'help/es.html'", "File not found 'help/en.html'"}));
      QVERIFY(!window.findChild<TFormHelp*>()->isVisible());
      return;
    }
    QTemporaryDir bare;
    const QString copy = bare.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    if (::link(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(),
               QFile::encodeName(copy).constData()) != 0)
      QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TALU_TEST_WITHOUT_HELP", "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(copy, {"helpWithoutItsPagesSaysWhatIsMissing"});
    QVERIFY(child.waitForFinished(-1));  // however long a loaded machine takes
    const QByteArray output = child.readAll();
    if (output.contains("SKIP   : TestFormMainStartup::helpWithoutItsPagesSaysWhatIsMissing()"))
      QSKIP("an installed TALU gives the pages");
    QVERIFY2(child.exitCode() == 0 &&
                 output.contains("PASS   : TestFormMainStartup::helpWithoutItsPagesSaysWhatIsMissing()"),
             output.constData());
  }

  void theCommandLineOpensEachFileInItsOwnTab() {
    const QString first = folder.filePath("viga.talu"), second = folder.filePath(QStringLiteral(u"pórtico.talu"));
    WriteBytes(first, "TITULO Viga\r\n");
    WriteBytes(second, "TITULO Portico\r\n");
    DialogScript script;
    script.Install();
    TFormMain window({first, second});
    StartWindow(window, 2);
    QCOMPARE(window.PageControl()->tabText(0), QString("viga.talu"));
    QCOMPARE(window.PageControl()->tabText(1), QStringLiteral(u"pórtico.talu"));
    QCOMPARE(window.DataEditor(1)->toPlainText(), QString("TITULO Portico\n"));
    QVERIFY(!window.DataEditor(0)->document()->isModified());
    QVERIFY(window.Model(0)->DataRead);
    QVERIFY(script.errors.isEmpty());
    QCOMPARE(window.StatusPanel(5)->text(), QString("2/2"));
  }

  void englishChangesMenusAndStatusTexts() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QCOMPARE(MenuTitles(window).first(), QString("Archivo"));
    QTest::keyClicks(window.DataEditor(0), "x");
    QCOMPARE(window.StatusPanel(0)->text(), QString("Modificado"));
    window.MenuEnglishClick();
    QVERIFY(window.MenuEnglish->isChecked() && !window.MenuSpanish->isChecked());
    QVERIFY(window.ToolButtonEnglish->isChecked() && !window.ToolButtonSpanish->isChecked());
    QCOMPARE(talu::LanguageCurrent, int(talu::LanguageEnglish));
    QCOMPARE(MenuTitles(window).first(), Q(talu::Translate("Archivo").c_str()));
    QVERIFY(MenuTitles(window).first() != QString("Archivo"));
    QCOMPARE(window.MenuNew->text(), Q(talu::Translate("Nuevo").c_str()));
    QCOMPARE(window.ToolButtonActualize->toolTip(), Q(talu::Translate("Actualizar").c_str()));
    QCOMPARE(window.StatusPanel(0)->text(), Q(talu::Translate("Modificado").c_str()));
    QVERIFY(window.StatusPanel(0)->text() != QString("Modificado"));
    // The untitled tab was modified, but is still untitled: it takes the English name.
    QCOMPARE(window.PageControl()->tabText(0), QString("New.talu"));
    window.MenuSpanishClick();
    QCOMPARE(MenuTitles(window).first(), QString("Archivo"));
    QCOMPARE(window.StatusPanel(0)->text(), QString("Modificado"));
    QCOMPARE(window.PageControl()->tabText(0), QString("Nuevo.talu"));
  }

  // Every button of the file and process bars shows a glyph, the mesh button (F8) too, where the
  // desktop's icon theme has none for it.
  void theFileAndProcessButtonsHaveGlyphs() {
    TFormMain window;
    for (const QAction* button : {window.ToolButtonOpen, window.ToolButtonClose, window.ToolButtonSave,
                                  window.ToolButtonActualize, window.ToolButtonMesh, window.ToolButtonAnalyze,
                                  window.ToolButtonStop}) {
      const QImage glyph = button->icon().pixmap(16, 16).toImage();
      bool drawn = false;
      for (int y = 0; y < glyph.height() && !drawn; ++y)
        for (int x = 0; x < glyph.width() && !drawn; ++x) drawn = qAlpha(glyph.pixel(x, y)) > 0;
      QVERIFY2(drawn, qPrintable(button->toolTip()));
    }
  }

  void theAboutBoxNamesProgramVersionAndDate() {
    TFormAbout about;
    QVERIFY(about.LabelComment1->text().startsWith("TALU"));
    QCOMPARE(about.LabelVersion->text(), QStringLiteral(u"Versión ") + QString(TALU_VERSION));
    QVERIFY(about.LabelDate->text().contains(QRegularExpression("\\d\\d/\\d\\d/\\d{4}")));
    QCOMPARE(about.ButtonAccept->text(), QString("Aceptar"));
  }

  void theSupportAddressIsASetting() {
    qunsetenv("TALU_SUPPORT_EMAIL");
    QCOMPARE(talu::SupportEmail(), std::string("soporte@talu.invalid"));
    qputenv("TALU_SUPPORT_EMAIL", "ayuda@example.org");
    QCOMPARE(talu::UnforeseenFailureText("mallado"),
             std::string("Error indeterminado en mallado: Se agradecería que enviara el archivo de datos a "
                         "'ayuda@example.org'"));
    qunsetenv("TALU_SUPPORT_EMAIL");
  }
};

QTEST_MAIN(TestFormMainStartup)
#include "TestFormMainStartup.moc"
