#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QProcess>
#include <QTreeView>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "FileSaving.h"
#include "WindowFixture.h"
#include "language/Dictionaries.h"
#include "language/Translate.h"
#include "model/Fem.h"

using talu::MessageAnswer;

// While it lives, no file of this process may grow beyond the given size, as when a disk quota is
// reached. The window itself must keep the write past it from ending the process.
class FileSizeLimit {
  rlimit before{};

 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit limit = before;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &before); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

// While it lives, this process is held to the folders' and files' permissions even as root (as
// the tests run in CI), so that a folder without write permission refuses new files.
class PermissionsHeld {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct before[2]{};

 public:
  PermissionsHeld() {
    syscall(SYS_capget, &header, before);
    __user_cap_data_struct held[2] = {before[0], before[1]};
    held[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    syscall(SYS_capset, &header, held);
  }
  ~PermissionsHeld() { syscall(SYS_capset, &header, before); }
  PermissionsHeld(const PermissionsHeld&) = delete;
  PermissionsHeld& operator=(const PermissionsHeld&) = delete;
};

class TestFormMainFiles : public QObject {
  Q_OBJECT

  QTemporaryDir folder;

  // Every printable cp1252 character above ASCII, as the bytes of a data file.
  static QByteArray Cp1252Line() {
    QByteArray bytes("% ");
    for (int c = 0x80; c <= 0xFF; ++c)
      if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D) bytes.append(static_cast<char>(c));
    return bytes;
  }

 private slots:
  void everyCp1252CharacterSurvivesOpenEditAndSave() {
    const QString path = folder.filePath("signos.talu");
    WriteBytes(path, "TITULO Signos\n" + Cp1252Line() + "\n");
    DialogScript script;
    script.Install();
    TFormMain window({path});
    StartWindow(window, 1);
    QPlainTextEdit* editor = window.DataEditor(0);
    QCOMPARE(editor->document()->toRawText(), QString("TITULO Signos") + QChar::ParagraphSeparator +
                                                  talu::ToQString(Cp1252Line().toStdString()) +
                                                  QChar::ParagraphSeparator);
    QVERIFY(editor->toPlainText().contains(QStringLiteral(u"€‚ƒ„…†‡ˆ‰Š‹Œ")));
    QVERIFY(editor->toPlainText().contains(QStringLiteral(u"‘’“”•–—˜™š›œ")));
    QVERIFY(editor->toPlainText().contains(QStringLiteral(u"ÁÂÃÄÅÆÇÈÉ")));
    editor->moveCursor(QTextCursor::End);
    for (const QChar c : QStringLiteral(u"% “añadido” – 5 €"))
      QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QVERIFY(editor->document()->isModified());
    QVERIFY(window.MenuSaveClick());
    QVERIFY(!editor->document()->isModified());
    // Written in cp1252 with CR LF, the lone LF of the original included.
    QCOMPARE(ReadBytes(path), "TITULO Signos\r\n" + Cp1252Line() +
                                  "\r\n% \x93"
                                  "a\xF1"
                                  "adido\x94 \x96 5 \x80");
    QVERIFY(script.errors.isEmpty());
    // Opened again, the saved file is the text that was saved.
    const QString saved = editor->toPlainText();
    TFormMain again({path});
    StartWindow(again, 1);
    QCOMPARE(again.DataEditor(0)->document()->toRawText(), editor->document()->toRawText());
    QCOMPARE(again.DataEditor(0)->toPlainText(), saved);
    QVERIFY(again.DataEditor(0)->document()->toRawText().contains(QChar(0xA0)));
  }

  void aUtf8FileWithAccentsOpensAsItsText() {
    const QString path = folder.filePath("utf8.talu");
    WriteBytes(path, QStringLiteral(u"TÍTULO Ménsula – 2 €\n").toUtf8());
    DialogScript script;
    script.Install();
    TFormMain window({path});
    StartWindow(window, 1);
    QCOMPARE(window.DataEditor(0)->toPlainText(), QStringLiteral(u"TÍTULO Ménsula – 2 €\n"));
    QVERIFY(talu::ToQString(window.Model(0)->Title).startsWith(QStringLiteral(u"Ménsula – 2 €")));
    QVERIFY(script.errors.isEmpty());  // every character has its cp1252 code
  }

  // A character that Windows-1252 lacks becomes '?' in the editor, and a save would write it so:
  // opening warns of it, naming the line of the first one, in the interface language, in a box
  // with the warning icon; the file stays as it was.
  void charactersThatCp1252LacksAreReportedWithTheirLine() {
    const QByteArray bytes = QStringLiteral(u"TÍTULO Viga\r\n% inercia\n% I = L⁴ ≈ 1\n% ≈\n").toUtf8();
    const QString path = folder.filePath("potencia.talu");
    WriteBytes(path, bytes);
    DialogScript script;
    script.Install();
    TFormMain window({path});
    StartWindow(window, 1);
    QCOMPARE(script.warnings,
             QStringList{QStringLiteral(
                 u"Aviso al abrir el archivo 'potencia.talu': Carácter no permitido [U+2074] en línea [3]")});
    QCOMPARE(script.errors, QStringList{});
    QCOMPARE(window.DataEditor(0)->toPlainText(), QStringLiteral(u"TÍTULO Viga\n% inercia\n% I = L? ? 1\n% ?\n"));
    QVERIFY(window.Model(0)->DataRead && !window.Model(0)->DataError);
    QCOMPARE(window.StatusPanel(1)->text(), QString());
    window.MenuEnglishClick();
    window.MenuCloseClick();  // a file open in a tab would only show that tab again
    script.openNames = {{path}};
    window.MenuOpenClick();
    QCOMPARE(script.warnings.size(), 2);
    QCOMPARE(script.warnings.last(),
             QString("Warning opening the file 'potencia.talu': Character not allowed [U+2074] in line [3]"));
    QCOMPARE(script.errors, QStringList{});
    QCOMPARE(ReadBytes(path), bytes);
  }

  void aFailedWriteKeepsTheChangesAndSaysSo() {
    const QString path = folder.filePath("solo-lectura.talu");
    WriteBytes(path, "TITULO A\r\n");
    DialogScript script;
    script.Install();
    TFormMain window({path});
    StartWindow(window, 1);
    QTest::keyClicks(window.DataEditor(0), "x");
    // The file cannot be written any more (a folder took its place), and the new name offered
    // cannot be written either.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    // While the dialog is open, the status bar says why it came.
    QString shown;
    talu::SetSaveFileHook([&](const QString&, const QString&, const QString&) {
      shown = window.StatusPanel(1)->text();
      return folder.filePath("no/existe/otro.talu");
    });
    QVERIFY(!window.MenuSaveClick());
    QCOMPARE(shown, QString("Error al guardar el archivo 'solo-lectura.talu' (es una carpeta)"));
    QVERIFY(window.DataEditor(0)->document()->isModified());
    QCOMPARE(script.errors, QStringList{"Error al guardar el archivo 'otro.talu' (carpeta inexistente)"});
    QCOMPARE(window.Tab(0).FileName, path);
  }

  void aWriteThatFailsAfterOpeningKeepsTheChangesAndSaysSo() {
    // The file opens for writing, but the disk is full.
    const QString path = folder.filePath("lleno.talu");
    WriteBytes(path, "TITULO A\r\n");
    DialogScript script;
    script.Install();
    TFormMain window({path});
    StartWindow(window, 1);
    QTest::keyClicks(window.DataEditor(0), "x");
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::link("/dev/full", path));
    QVERIFY(!window.MenuSaveClick());
    QVERIFY(window.DataEditor(0)->document()->isModified());
    QCOMPARE(window.StatusPanel(0)->text(), QString("Modificado"));
    QCOMPARE(script.errors, QStringList{"Error al guardar el archivo 'lleno.talu' (disco lleno)"});
    // Save as to a full disk: the tab keeps its name and its changes.
    script.saveNames = {"/dev/full"};
    QVERIFY(!window.MenuSaveAsClick());
    QCOMPARE(script.errors.last(), QString("Error al guardar el archivo 'full' (disco lleno)"));
    QCOMPARE(window.Tab(0).FileName, path);
    QVERIFY(window.DataEditor(0)->document()->isModified());
  }

  // A write that fails half-way (a quota reached) leaves the old file as it was and no other file
  // beside it, and the message says why, in the interface language.
  void aSaveThatFailsHalfWayKeepsTheOldFile() {
    QTemporaryDir own;
    const QString path = own.filePath("cuota.talu");
    const QByteArray old = "TITULO Antiguo\r\nPUNTOS\r\n  1  0 0\r\n";
    WriteBytes(path, old);
    DialogScript script;
    script.Install();
    TFormMain window({path});
    StartWindow(window, 1);
    window.DataEditor(0)->moveCursor(QTextCursor::End);
    QTest::keyClicks(window.DataEditor(0), QString(200, 'x'));
    const QString fresh = own.filePath("nuevo.talu");
    {
      FileSizeLimit limit(old.size() + 10);
      QVERIFY(!window.MenuSaveClick());
      script.saveNames = {fresh};
      QVERIFY(!window.MenuSaveAsClick());
    }
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"cuota.talu"});
    QCOMPARE(script.errors, (QStringList{"Error al guardar el archivo 'cuota.talu' (archivo demasiado grande)",
                                         "Error al guardar el archivo 'nuevo.talu' (archivo demasiado grande)"}));
    QVERIFY(window.DataEditor(0)->document()->isModified());
    QCOMPARE(window.Tab(0).FileName, path);
    // Once there is room the same save goes through and keeps the file's permissions.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(window.MenuSaveClick());
    QCOMPARE(ReadBytes(path).size(), old.size() + 200);
    const QFile::Permissions ofTheFile = ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    QCOMPARE(QFile::permissions(path) & ofTheFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"cuota.talu"});
  }

  // In a folder where no file may be created, a writable file is still saved, in place, with no
  // word.
  void aFolderWithoutRoomForNewFilesStillSavesAWritableFile() {
    QTemporaryDir own;
    const QString path = own.filePath("cerrada.talu");
    WriteBytes(path, "TITULO Antiguo\r\n");
    DialogScript script;
    script.Install();
    TFormMain window({path});
    StartWindow(window, 1);
    window.DataEditor(0)->moveCursor(QTextCursor::End);
    QTest::keyClicks(window.DataEditor(0), QStringLiteral("% nuevo"));
    const QFile::Permissions closed = QFile::ReadOwner | QFile::ExeOwner;
    QVERIFY(QFile::setPermissions(own.path(), closed));
    {
      PermissionsHeld held;
      QVERIFY(window.MenuSaveClick());
    }
    QVERIFY(QFile::setPermissions(own.path(), closed | QFile::WriteOwner));
    QCOMPARE(ReadBytes(path), QByteArray("TITULO Antiguo\r\n% nuevo"));
    QVERIFY(!window.DataEditor(0)->document()->isModified());
    QVERIFY(script.errors.isEmpty());
    QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"cerrada.talu"});
  }

  // In a folder where no file may be created, the save in place has its room before it writes a
  // byte: one refused leaves the old file whole, and a shorter text is cut to its size.
  void aSaveInPlaceIsRefusedBeforeItWritesOrCutToItsSize() {
    const QByteArray old = "TITULO Antiguo\r\n" + QByteArray(3000, '%') + "\r\n";
    const struct {
      QString text;
      rlim_t limit;
      QByteArray saved;
      QStringList errors;
    } cases[] = {
        {QString(40899, 'a'), 16384, old,
         QStringList{"Error al guardar el archivo 'cerrada.talu' (archivo demasiado grande)"}},
        {QString(16384, 'b'), 16384, QByteArray(16384, 'b'), QStringList{}},
        {"TITULO Corto\n", rlim_t{1} << 20, "TITULO Corto\r\n", QStringList{}},
    };
    for (const auto& c : cases) {
      QTemporaryDir own;
      const QString path = own.filePath("cerrada.talu");
      WriteBytes(path, old);
      DialogScript script;
      script.Install();
      TFormMain window({path});
      StartWindow(window, 1);
      window.DataEditor(0)->setPlainText(c.text);
      window.DataEditor(0)->document()->setModified(true);
      const QFile::Permissions closed = QFile::ReadOwner | QFile::ExeOwner;
      QVERIFY(QFile::setPermissions(own.path(), closed));
      bool saved = false;
      {
        PermissionsHeld held;
        FileSizeLimit limit(c.limit);
        saved = window.MenuSaveClick();
      }
      QVERIFY(QFile::setPermissions(own.path(), closed | QFile::WriteOwner));
      QCOMPARE(saved, c.errors.isEmpty());
      QCOMPARE(ReadBytes(path), c.saved);
      QCOMPARE(script.errors, c.errors);
      QCOMPARE(window.DataEditor(0)->document()->isModified(), !saved);
      QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"cerrada.talu"});
    }
  }

  // A rewrite in place that fails at any step leaves the old file byte for byte as it was, or,
  // when the disk refuses the old bytes too, says so and names the private copy that holds them.
  // Where the file system cannot reserve, the rewrite goes on without the reservation.
  void aRewriteInPlaceThatFailsAtAnyStepLeavesTheOldFileOrSaysWhereItIs() {
    QTemporaryDir own;
    const std::string path = QFile::encodeName(own.filePath("lleno.talu")).toStdString();
    const QByteArray old = "TITULO Antiguo\r\n" + QByteArray(20000, '%') + "\r\n";
    const std::string fresh = "TITULO Nuevo\r\n" + std::string(12000, '#') + "\r\n";
    const QDir kept(qEnvironmentVariable("XDG_STATE_HOME") + "/talu");
    enum Step { Reserve, Write, Cut, Sync };
    const struct {
      const char* fault;
      Step step;
      int error;
      int from, through;  // the calls of the step that fail, counted from 1
      int outcome;
      bool keptCopy;
    } cases[] = {
        {"the reservation", Reserve, ENOSPC, 1, 1, ENOSPC, false},
        {"a file system that cannot reserve", Reserve, EOPNOTSUPP, 1, 1, 0, false},
        {"the first write", Write, ENOSPC, 1, 1, ENOSPC, false},
        {"a later write", Write, EIO, 2, 2, EIO, false},
        {"the cut", Cut, EIO, 1, 1, EIO, false},
        {"the sync", Sync, EIO, 1, 1, EIO, false},
        {"every write after the first", Write, EIO, 2, 1000, EIO, true},
        {"every sync", Sync, EIO, 1, 1000, EIO, true},
    };
    for (const auto& c : cases) {
      WriteBytes(QString::fromStdString(path), old);
      int calls = 0;
      const auto fails = [&](Step step) { return step == c.step && ++calls >= c.from && calls <= c.through; };
      talu::InPlaceCalls disk;
      // A disk without room may first have grown the file by what it had.
      disk.Reserve = [&](int descriptor, off_t size) {
        if (!fails(Reserve)) return talu::ReserveRoom(descriptor, size);
        struct stat file {};
        if (c.error == ENOSPC && (::fstat(descriptor, &file) != 0 || ::ftruncate(descriptor, file.st_size + 8192) != 0))
          return errno;
        return c.error;
      };
      // Short writes of at most 4096 bytes, so that a later write finds the head already new.
      disk.Write = [&](int descriptor, const void* data, std::size_t count, off_t offset) -> ssize_t {
        if (!fails(Write)) return ::pwrite(descriptor, data, std::min<std::size_t>(count, 4096), offset);
        errno = c.error;
        return -1;
      };
      disk.Cut = [&](int descriptor, off_t size) {
        if (!fails(Cut)) return ::ftruncate(descriptor, size);
        errno = c.error;
        return -1;
      };
      disk.Sync = [&](int descriptor) {
        if (!fails(Sync)) return ::fsync(descriptor);
        errno = c.error;
        return -1;
      };
      const talu::SaveOutcome outcome = talu::RewriteInPlace(path, fresh, disk);
      QVERIFY2(outcome.Error == c.outcome, c.fault);
      const QByteArray now = ReadBytes(QString::fromStdString(path));
      QVERIFY2(now == (c.outcome == 0 ? QByteArray::fromStdString(fresh) : old) || c.keptCopy, c.fault);
      QVERIFY2(outcome.Written.has_value() == (c.outcome == 0), c.fault);
      QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lleno.talu"});
      const QStringList copies = kept.entryList({"lleno.talu.*"}, QDir::Files);
      if (!c.keptCopy) {
        QVERIFY2(outcome.OldTextKept.empty() && copies.isEmpty(), c.fault);
        continue;
      }
      // The file may have been left changed: the message says so, and where the old text is.
      QCOMPARE(copies.size(), 1);
      const QString copy = kept.filePath(copies.first());
      QCOMPARE(QString::fromStdString(outcome.OldTextKept), copy);
      QCOMPARE(ReadBytes(copy), old);
      QCOMPARE(QFile::permissions(copy) & ~(QFile::ReadUser | QFile::WriteUser),
               QFile::ReadOwner | QFile::WriteOwner);
      const std::string message = talu::SaveFailureMessage("lleno.talu", outcome);
      QCOMPARE(talu::ToQString(message), QStringLiteral(u"Error al guardar el archivo 'lleno.talu' (error de "
                                                        u"entrada/salida). El archivo ha quedado modificado: su "
                                                        u"texto anterior está guardado en '") +
                                             copy + "'");
      talu::LanguageCurrent = talu::LanguageEnglish;
      const std::string english = talu::Translate(message);
      talu::LanguageCurrent = talu::LanguageSpanish;
      QCOMPARE(talu::ToQString(english), "Error saving the file 'lleno.talu' (input/output error). "
                                         "The file was left modified: its former text is kept in '" +
                                             copy + "'");
      QVERIFY(QFile::remove(copy));
    }
  }

  void aSaveFailureSaysWhyInEitherLanguage() {
    const struct {
      int error;
      const char *spanish, *english;
    } cases[] = {
        {ENOSPC, "Error al guardar el archivo 'a.talu' (disco lleno)", "Error saving the file 'a.talu' (disk full)"},
        {EDQUOT, "Error al guardar el archivo 'a.talu' (disco lleno)", "Error saving the file 'a.talu' (disk full)"},
        {EACCES, "Error al guardar el archivo 'a.talu' (permiso denegado)",
         "Error saving the file 'a.talu' (permission denied)"},
        {EROFS, "Error al guardar el archivo 'a.talu' (sistema de archivos de sólo lectura)",
         "Error saving the file 'a.talu' (read-only file system)"},
        {ENOENT, "Error al guardar el archivo 'a.talu' (carpeta inexistente)",
         "Error saving the file 'a.talu' (no such folder)"},
        {EIO, "Error al guardar el archivo 'a.talu' (error de entrada/salida)",
         "Error saving the file 'a.talu' (input/output error)"},
        {ETXTBSY, "Error al guardar el archivo 'a.talu' (archivo en uso)",
         "Error saving the file 'a.talu' (file in use)"},
        {ENOMEM, "Error al guardar el archivo 'a.talu' (memoria insuficiente)",
         "Error saving the file 'a.talu' (insufficient memory)"},
        {EMFILE, "Error al guardar el archivo 'a.talu' (demasiados archivos abiertos)",
         "Error saving the file 'a.talu' (too many open files)"},
        // No text of the system's own, which is English whatever the interface language.
        {EXDEV, "Error al guardar el archivo 'a.talu' (error del sistema [18])",
         "Error saving the file 'a.talu' (system error [18])"},
    };
    for (const auto& c : cases) {
      const std::string message = talu::SaveFailureMessage("a.talu", {c.error});
      QCOMPARE(talu::ToQString(message), talu::ToQString(c.spanish));
      talu::LanguageCurrent = talu::LanguageEnglish;
      const std::string english = talu::Translate(message);
      talu::LanguageCurrent = talu::LanguageSpanish;
      QCOMPARE(talu::ToQString(english), talu::ToQString(c.english));
    }
  }

  // A file that another program wrote after the tab read it, over it or as a new file put in its
  // place, is replaced only when the user says so; the same bytes put back, or the tab's own
  // saves, ask nothing.
  void aFileChangedOnDiskIsReplacedOnlyWhenTheUserSaysSo() {
    const struct {
      const char* change;
      QByteArray theirs;
      bool putInPlace;  // written to a new file renamed over the old one
      MessageAnswer answer;
    } cases[] = {
        {"written over", "TITULO Otro programa\r\n", false, MessageAnswer::No},
        {"written over with as many bytes", "% TITULO Dos\r\n", false, MessageAnswer::Yes},
        {"replaced by a file of as many bytes", "% TITULO Dos\r\n", true, MessageAnswer::No},
        {"replaced", "TITULO Otro programa\r\n", true, MessageAnswer::Yes},
    };
    for (const auto& c : cases) {
      QTemporaryDir own;
      const QString path = own.filePath("compartido.talu");
      WriteBytes(path, "TITULO Uno\r\n");
      DialogScript script;
      script.Install();
      TFormMain window({path});
      StartWindow(window, 1);
      QTest::keyClicks(window.DataEditor(0), "% ");
      QVERIFY(window.MenuSaveClick());
      QVERIFY(script.questions.isEmpty());
      // The same bytes written again are no change.
      WriteBytes(path, "% TITULO Uno\r\n");
      QVERIFY(window.MenuSaveClick());
      QVERIFY(script.questions.isEmpty());
      if (c.putInPlace) {
        WriteBytes(own.filePath("otro"), c.theirs);
        const QByteArray from = QFile::encodeName(own.filePath("otro")), to = QFile::encodeName(path);
        QVERIFY(::rename(from.constData(), to.constData()) == 0);
      } else {
        WriteBytes(path, c.theirs);
      }
      window.DataEditor(0)->moveCursor(QTextCursor::Start);
      QTest::keyClicks(window.DataEditor(0), "%");
      script.answers = {c.answer};
      const bool yes = c.answer == MessageAnswer::Yes;
      QVERIFY2(window.MenuSaveClick() == yes, c.change);
      QCOMPARE(script.questions,
               QStringList{QStringLiteral(u"El archivo 'compartido.talu' ha cambiado en el disco desde que se abrió o "
                                          u"se guardó. ¿Desea reemplazarlo?")});
      QVERIFY2(ReadBytes(path) == (yes ? QByteArray("%% TITULO Uno\r\n") : c.theirs), c.change);
      QCOMPARE(window.DataEditor(0)->document()->isModified(), !yes);
      QVERIFY(script.errors.isEmpty());
      // Once replaced, the file is the tab's again; kept, it is asked about again, in English too.
      window.MenuEnglishClick();
      script.answers = {MessageAnswer::No};
      QCOMPARE(window.MenuSaveClick(), yes);
      QCOMPARE(script.questions.size(), yes ? 1 : 2);
      if (!yes)
        QCOMPARE(script.questions.last(), QString("The file 'compartido.talu' has changed on disk since it was opened "
                                                  "or saved. Do you want to replace it?"));
      window.MenuSpanishClick();
    }
  }

  // Opening a file that a tab holds, by its name, a link or a hard link, shows that tab and keeps
  // what was typed in it; a tab saved as that file makes the other one ask before it saves.
  void aFileAlreadyOpenIsShownInItsOwnTab() {
    QTemporaryDir own;
    const QString path = own.filePath("viga.talu"), other = own.filePath("otra.talu");
    WriteBytes(path, "TITULO Viga\r\n");
    WriteBytes(other, "TITULO Otra\r\n");
    QVERIFY(QFile::link(path, own.filePath("enlace.talu")));
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(own.filePath("duro.talu")).constData()) == 0);
    DialogScript script;
    script.Install();
    TFormMain window({path, other});
    StartWindow(window, 2);
    window.PageControl()->setCurrentIndex(0);
    QTest::keyClicks(window.DataEditor(0), "% ");
    for (const QString& again : {path, own.filePath("enlace.talu"), own.filePath("duro.talu"),
                                 own.filePath("./viga.talu")}) {
      window.PageControl()->setCurrentIndex(1);
      script.openNames = {{again}};
      window.MenuOpenClick();
      QCOMPARE(window.TabCount(), 2);
      QCOMPARE(window.ActiveTab(), 0);
      QCOMPARE(window.StatusPanel(5)->text(), QString("1/2"));
    }
    QCOMPARE(window.DataEditor(0)->toPlainText(), QString("% TITULO Viga\n"));
    // Among several files, the one open goes to its tab and the new one gets its own.
    const QString third = own.filePath("tercera.talu");
    WriteBytes(third, "TITULO Tercera\r\n");
    script.openNames = {{other, third}};
    window.MenuOpenClick();
    QCOMPARE(window.TabCount(), 3);
    QCOMPARE(window.ActiveTab(), 1);
    QCOMPARE(window.PageControl()->tabText(2), QString("tercera.talu"));
    // The third tab saved as the first one's file: the first asks before it writes over it.
    script.saveNames = {path};
    window.PageControl()->setCurrentIndex(2);
    QVERIFY(window.MenuSaveAsClick());
    window.PageControl()->setCurrentIndex(0);
    script.answers = {MessageAnswer::No};
    QVERIFY(!window.MenuSaveClick());
    QCOMPARE(script.questions.size(), 1);
    QCOMPARE(ReadBytes(path), QByteArray("TITULO Tercera\r\n"));
    QVERIFY(script.errors.isEmpty());
  }

  void devicesFoldersAndPipesAreRefusedWithoutReadingThem() {
    const QString pipe = folder.filePath("tubo.talu");
    QVERIFY(QProcess::execute("mkfifo", {pipe}) == 0);
    const QString huge = folder.filePath("enorme.talu");
    {
      QFile file(huge);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QVERIFY(file.resize(qint64{1} << 32));  // sparse: nothing is written
    }
    const QString invalid = QStringLiteral(u"': Nombre no válido");
    const struct {
      QString path, message;
    } cases[] = {
        {pipe, "Error al abrir el archivo 'tubo.talu" + invalid},
        {"/dev/zero", "Error al abrir el archivo 'zero" + invalid},
        {folder.path(), "Error al abrir el archivo '" + QFileInfo(folder.path()).fileName() + invalid},
        {huge, "Error al abrir el archivo 'enorme.talu': Demasiado grande"},
    };
    for (const auto& c : cases) {
      DialogScript script;
      script.Install();
      TFormMain window({c.path});
      StartWindow(window, 1);
      QCOMPARE(script.errors, QStringList{c.message});
      QVERIFY(window.DataEditor(0)->toPlainText().isEmpty());
    }
  }

  void anUntitledTabIsSavedThroughTheDialogOnceThenInPlace() {
    // A file that bears the untitled name is not written over without the dialog.
    const QString untitledName = folder.filePath("Nuevo.talu");
    WriteBytes(untitledName, "TITULO Otro\r\n");
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.path());
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QTest::keyClicks(window.DataEditor(0), "TITULO Uno");
    script.saveNames = {QString()};
    QVERIFY(!window.MenuSaveClick());
    QDir::setCurrent(before);
    QCOMPARE(ReadBytes(untitledName), QByteArray("TITULO Otro\r\n"));
    const QString chosen = folder.filePath("uno.talu");
    script.saveNames = {chosen};
    QVERIFY(window.MenuSaveClick());
    QCOMPARE(window.PageControl()->tabText(0), QString("uno.talu"));
    QTest::keyClicks(window.DataEditor(0), " y dos");
    QVERIFY(window.MenuSaveClick());  // no dialog is left to answer
    QCOMPARE(ReadBytes(chosen), QByteArray("TITULO Uno y dos"));
    QVERIFY(script.saveNames.empty());
  }

  void closingAModifiedTabAsksFirst() {
    const struct {
      MessageAnswer answer;
      int tabsLeft;
      bool saved;
    } cases[] = {{MessageAnswer::Cancel, 2, false}, {MessageAnswer::No, 1, false}, {MessageAnswer::Yes, 1, true}};
    for (const auto& c : cases) {
      const QString path = folder.filePath("cerrar.talu");
      WriteBytes(path, "TITULO A\r\n");
      DialogScript script;
      script.Install();
      TFormMain window;
      StartWindow(window, 1);
      QTest::keyClicks(window.DataEditor(0), "TITULO Primero");
      window.OpenDataFile(path);
      QCOMPARE(window.TabCount(), 2);
      QTest::keyClicks(window.DataEditor(1), "% ");
      script.answers = {c.answer};
      window.MenuCloseClick();
      QCOMPARE(script.questions,
               QStringList{QStringLiteral(u"¿Desea guardar los cambios efectuados en 'cerrar.talu'?")});
      QCOMPARE(window.TabCount(), c.tabsLeft);
      QCOMPARE(ReadBytes(path), QByteArray(c.saved ? "% TITULO A\r\n" : "TITULO A\r\n"));
      QCOMPARE(window.StatusPanel(5)->text(), QString("%1/%2").arg(window.ActiveTab() + 1).arg(c.tabsLeft));
    }
  }

  void closeAllKeepsATabWithARunningProcess() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QTest::keyClicks(window.DataEditor(0), "TITULO Ocupado");
    window.CreateTab(folder.filePath("otro.talu"));
    QTest::keyClicks(window.DataEditor(1), "TITULO Otro");
    window.Model(0)->StopFlag = 0;  // a process is at work in the first tab
    const QString saved = folder.filePath("otro-guardado.talu");
    script.answers = {MessageAnswer::Yes};
    script.saveNames = {saved};
    window.close();
    QVERIFY(window.isVisible());
    QCOMPARE(window.TabCount(), 1);
    QCOMPARE(window.PageControl()->tabText(0), QString("Nuevo.talu"));
    QCOMPARE(script.questions.size(), 1);
    QVERIFY(script.questions.first().contains("'otro.talu'"));
    QCOMPARE(ReadBytes(saved), QByteArray("TITULO Otro"));
    // Closing the busy tab itself is refused, and so is closing all while every tab is analysed.
    window.MenuCloseClick();
    QCOMPARE(window.TabCount(), 1);
    window.Model(0)->StopFlag = 1;
    window.IsAnalyzingAll = true;
    window.MenuCloseAllClick();
    QCOMPARE(window.TabCount(), 1);
    window.IsAnalyzingAll = false;
    script.answers = {MessageAnswer::No};
    window.MenuCloseAllClick();
    QCOMPARE(window.TabCount(), 0);
    QVERIFY(window.StatusPanel(5)->text().isEmpty());
  }

  void theOpenCommandStopsAtTheLimitOfProblems() {
    const QString first = folder.filePath("limite1.talu"), second = folder.filePath("limite2.talu");
    WriteBytes(first, "TITULO 1\r\n");
    WriteBytes(second, "TITULO 2\r\n");
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QTest::keyClicks(window.DataEditor(0), "x");
    for (int i = 1; i < 127; ++i) window.CreateTab(folder.filePath(QString("p%1.talu").arg(i)));
    QCOMPARE(window.TabCount(), 127);
    script.openNames = {{first, second}};
    window.MenuOpenClick();
    QCOMPARE(window.TabCount(), 128);
    QCOMPARE(window.PageControl()->tabText(127), QString("limite1.talu"));
    QCOMPARE(script.errors,
             QStringList{QStringLiteral(u"Error al abrir archivos: Número máximo de problemas alcanzado [128]")});
    // New does not count.
    window.MenuNewClick();
    QCOMPARE(window.TabCount(), 129);
  }

  void answeringYesKeepsTheTabUnlessTheTextReachedAFile() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QTest::keyClicks(window.DataEditor(0), "TITULO Nuevo");
    // Yes, then the save dialog is cancelled: the tab stays.
    script.answers = {MessageAnswer::Yes};
    script.saveNames = {QString()};
    window.MenuCloseClick();
    QCOMPARE(window.TabCount(), 1);
    QCOMPARE(script.questions.size(), 1);
    QVERIFY(
        script.questions.first().startsWith(QStringLiteral(u"¿Desea guardar los cambios efectuados en 'Nuevo.talu'")));
    // Yes, and a name that cannot be written: the tab stays, with its changes.
    script.answers = {MessageAnswer::Yes};
    script.saveNames = {folder.filePath("no/existe/a.talu")};
    window.close();
    QVERIFY(window.isVisible());
    QCOMPARE(window.TabCount(), 1);
    QVERIFY(window.DataEditor(0)->document()->isModified());
    // Yes, and a good name: saved, then closed with the window.
    const QString saved = folder.filePath("guardado.talu");
    script.answers = {MessageAnswer::Yes};
    script.saveNames = {saved};
    window.close();
    QCOMPARE(window.TabCount(), 0);
    QVERIFY(!window.isVisible());
    QCOMPARE(ReadBytes(saved), QByteArray("TITULO Nuevo"));
  }

  void closeAllVisitsTheTabsFromTheActiveOneAndStopsAtCancel() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    TypeIntoTabs(window, folder, 3, "x");
    window.PageControl()->setCurrentIndex(1);
    script.answers = {MessageAnswer::No, MessageAnswer::Cancel};
    window.MenuCloseAllClick();
    QCOMPARE(window.TabCount(), 2);
    QCOMPARE(window.PageControl()->tabText(0), QString("Nuevo.talu"));
    QCOMPARE(window.PageControl()->tabText(1), QString("t2.talu"));
    QCOMPARE(window.StatusPanel(5)->text(), QString("%1/2").arg(window.ActiveTab() + 1));
  }

  // Refused at start, a file leaves the untitled tab that starting without it leaves.
  void filesThatCannotBeDataAreRefusedAndLeaveTheUntitledTab() {
    struct Case {
      const char* name;
      QByteArray bytes;
      const char* message;
    };
    const Case cases[] = {
        {"grande.talu", QByteArray(65536, 'a'), "Error al abrir el archivo 'grande.talu': Demasiado grande"},
        {"cero.talu", QByteArray("\0TITULO", 7), "Error al abrir el archivo 'cero.talu': No es un archivo de texto"},
        {"programa.talu", QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0", 11),
         "Error al abrir el archivo 'programa.talu': No es un archivo de texto"},
    };
    for (const Case& c : cases) {
      const QString path = folder.filePath(c.name);
      WriteBytes(path, c.bytes);
      DialogScript script;
      script.Install();
      TFormMain window({path});
      StartWindow(window, 1);
      QCOMPARE(script.errors, QStringList{c.message});
      QCOMPARE(window.PageControl()->tabText(0), QString("Nuevo.talu"));
      QVERIFY(!window.Tab(0).Titled);
      QVERIFY(window.DataEditor(0)->toPlainText().isEmpty());
    }
    // One character less is a data file.
    const QString path = folder.filePath("justo.talu");
    WriteBytes(path, "% " + QByteArray(65533, 'a'));
    DialogScript script;
    script.Install();
    TFormMain window({path});
    StartWindow(window, 1);
    QVERIFY(script.errors.isEmpty());
    QCOMPARE(window.DataEditor(0)->toPlainText().size(), 65535);
  }

  void copyingResultsTurnsColumnsIntoBlanksOrTabs() {
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    QPlainTextEdit* results = window.ResultsEditor(0);
    results->setPlainText(Q("nodo\xA0 1.5\xA0 -2.25\nnudo\xA0 3\xA0 4"));
    results->selectAll();
    window.MenuCopyClick();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("nodo  1.5  -2.25\nnudo  3  4"));
    window.MenuCopyTabClick();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("nodo\t1,5\t-2,25\nnudo\t3\t4\n"));
    window.MenuEnglishClick();
    window.MenuCopyTabClick();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("nodo\t1.5\t-2.25\nnudo\t3\t4\n"));
  }

  // Among several files, one that cannot be read is named in a box of its own at once, as it
  // leaves no tab whose status bar could keep the message; the count is of the data errors.
  void openingFillsTheEmptyUntitledTabAndReportsMissingFiles() {
    const QString good = folder.filePath("bueno.talu"), wrong = folder.filePath("erroneo.talu");
    WriteBytes(good, "TITULO Bueno\r\n");
    WriteBytes(wrong, "TITULO Err\xF3neo\r\nPUNTOS\r\n  1  0\r\n");
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    script.openNames = {{folder.filePath("falta.talu"), good, folder.filePath("falta.talu"), wrong}};
    window.MenuOpenClick();
    QCOMPARE(window.TabCount(), 2);
    QCOMPARE(window.PageControl()->tabText(0), QString("bueno.talu"));
    QCOMPARE(window.PageControl()->tabText(1), QString("erroneo.talu"));
    QCOMPARE(window.ActiveTab(), 0);
    const QString missing = QStringLiteral(u"Error al abrir el archivo 'falta.talu': Nombre no válido");
    QCOMPARE(script.errors, (QStringList{missing, missing, "Error en datos en 1 archivo"}));
    QCOMPARE(window.StatusPanel(5)->text(), QString("1/2"));
  }

  // A file refused as not text leaves no tab: nothing typed after it can reach that file, and
  // opening it again adds no tab. The tab that was active stays active, and whole.
  void aFileThatWasNotReadLeavesNoTabToWriteIt() {
    QByteArray binary(3000, '\0');
    for (int i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7);
    const QString path = folder.filePath("binario.talu"), other = folder.filePath("otro.talu");
    WriteBytes(path, binary);
    WriteBytes(other, "TITULO Otro\r\n");
    DialogScript script;
    script.Install();
    TFormMain window;
    StartWindow(window, 1);
    script.openNames = {{path}};
    window.MenuOpenClick();
    QCOMPARE(window.TabCount(), 1);
    QCOMPARE(window.PageControl()->tabText(0), QString("Nuevo.talu"));
    QVERIFY(!window.Tab(0).Titled);
    // What is typed there goes to a file of its own, through the dialog (cancelled here).
    QTest::keyClicks(window.DataEditor(0), "x");
    QVERIFY(!window.MenuSaveClick());
    QVERIFY(window.OpenDataFile(other));
    for (const int active : {1, 0}) {
      window.PageControl()->setCurrentIndex(active);
      script.openNames = {{path}};
      window.MenuOpenClick();
      QCOMPARE(window.TabCount(), 2);
      QCOMPARE(window.ActiveTab(), active);
      QCOMPARE(window.StatusPanel(5)->text(), QString("%1/2").arg(active + 1));
    }
    QCOMPARE(window.DataEditor(0)->toPlainText(), QString("x"));
    QCOMPARE(window.DataEditor(1)->toPlainText(), QString("TITULO Otro\n"));
    QCOMPARE(ReadBytes(path), binary);
    QCOMPARE(script.errors,
             QStringList(3, QStringLiteral("Error al abrir el archivo 'binario.talu': No es un archivo de texto")));
  }

  // The Open dialog shows the detail columns of a folder's files whole: size, type and date are
  // not cut short, neither in the folder it opens in nor in one the user goes to.
  void theOpenDialogShowsItsColumnsWhole() {
    QTemporaryDir own;
    QVERIFY(QDir(own.path()).mkdir("dentro"));
    WriteBytes(own.filePath("medio.talu"), QByteArray(392, '%'));
    WriteBytes(own.filePath("dentro/grande.talu"), QByteArray(39200, '%'));
    const auto whole = [](const QTreeView* tree) {
      const QAbstractItemView* view = tree;
      if (view->model()->rowCount(view->rootIndex()) == 0) return false;
      for (int column = 1; column < tree->header()->count(); ++column)
        if (tree->header()->sectionSize(column) < view->sizeHintForColumn(column)) return false;
      return true;
    };
    bool shown = false;
    NextModal modal([&](QWidget* dialog) {
      auto* files = qobject_cast<QFileDialog*>(dialog);
      QVERIFY(files != nullptr);
      const QTreeView* view = files->findChild<QTreeView*>();
      QVERIFY(view != nullptr);
      for (const QString& place : {own.path(), own.filePath("dentro")}) {
        files->setDirectory(place);
        QTRY_VERIFY(whole(view));
      }
      shown = true;
    });
    QVERIFY(talu::AskOpenFiles(nullptr, "Abrir", "Archivos de datos (*.talu)|*.talu").isEmpty());
    QVERIFY(modal.Ran() && shown);
  }
};

QTEST_MAIN(TestFormMainFiles)
#include "TestFormMainFiles.moc"
