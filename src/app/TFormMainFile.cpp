// The File menu: new, open, close, close all, save and save as; the results listing of a tab.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>
#include <utility>

#include "Dialogs.h"
#include "FileSaving.h"
#include "ModelText.h"
#include "TFormMain.h"
#include "language/Translate.h"
#include "base/Error.h"
#include "model/Fem.h"
#include "base/TextEncoding.h"

namespace {
constexpr int MaximumTabs = 128;
constexpr int DataFileLimit = 65536;
constexpr const char* DataFilter = "Archivos de datos (*.talu)|*.talu";

// The warning for a data file that holds a character Windows-1252 lacks: the editor shows it as
// '?', and a save would write it so. Empty when there is none.
std::string CharacterLossWarning(const QString& path, const std::string& name) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  const auto lost = talu::FindCharacterWithoutCp1252(std::string_view(bytes.constData(), bytes.size()));
  if (!lost) return {};
  const auto line = 1 + std::count(bytes.begin(), bytes.begin() + static_cast<qsizetype>(lost->Position), '\n');
  const QString code = QStringLiteral("U+%1").arg(static_cast<uint>(lost->CodePoint), 4, 16, QChar('0')).toUpper();
  return "Aviso al abrir el archivo '" + name + "': Carácter no permitido [" + talu::ToModelText(code) +
         "] en línea [" + std::to_string(line) + "]";
}

// Reads the data file at path, called name in messages, into text: empty, or why it was refused.
// Only a regular file is read, and none far beyond the limit (three bytes at most make one
// character): a device or a pipe could give bytes without end.
std::string ReadDataFile(const QString& path, const std::string& name, std::string& text) {
  const QFileInfo file(path);
  if (file.isFile() && file.size() > 3 * qint64{DataFileLimit}) throw talu::Error<std::string>(talu::ErrorCodeData);
  if (!file.isFile() || talu::ReadTextFile(QFile::encodeName(path).toStdString(), text, DataFileLimit))
    return "Error al abrir el archivo '" + name + "': Nombre no válido";
  // No data text holds a NUL byte: a program or an image would be read as garbage instructions.
  if (text.find('\0') != std::string::npos)
    return "Error al abrir el archivo '" + name + "': No es un archivo de texto";
  return {};
}

// A failure while a data file is opened: the size limit raises an Error without a message.
std::string OpenFailureMessage(bool tooLarge, const std::string& name) {
  return tooLarge ? "Error al abrir el archivo '" + name + "': Demasiado grande"
                  : "Error indeterminado al abrir el archivo '" + name + "'";
}
}  // namespace

std::string TFormMain::FileNameOf(int tab) const {
  return talu::ToModelText(QFileInfo(tabs[tab]->FileName).fileName());
}

QString TFormMain::ProposedFile(int tab, const QString& name) const {
  const QFileInfo data(tabs[tab]->FileName);
  return data.isAbsolute() ? data.absoluteDir().filePath(name) : name;
}

void TFormMain::MenuNewClick() {
  CreateTab(talu::ToQString(talu::Translate("Nuevo.talu", 0, 0)));
  UpdateControls(ActiveTab(), true);
}

int TFormMain::TabOfFile(const QString& path) const {
  const std::string file = QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
  for (int t = 0; t < TabCount(); ++t)
    if (tabs[t]->Titled && talu::SameFile(QFile::encodeName(tabs[t]->FileName).toStdString(), file)) return t;
  return -1;
}

bool TFormMain::OpenDataFile(const QString& path) {
  // A second tab of the same file would let one save overwrite the other: its own tab is shown.
  if (const int open = path.isEmpty() ? -1 : TabOfFile(path); open >= 0) {
    ActivateTab(open);
    return true;
  }
  const int before = ActiveTab();
  const int count = TabCount();
  // The tab keeps the full path: a later save must not depend on the current folder.
  CreateTab(path.isEmpty() ? path : QFileInfo(path).absoluteFilePath());
  const int t = ActiveTab();
  ProblemTab& tab = *tabs[t];
  const std::string name = FileNameOf(t);
  std::string text, refusal;
  // Taken before the read, so that a change made while it reads is seen as a change.
  const auto stamp = talu::StampOfFile(QFile::encodeName(tab.FileName).toStdString(), 3 * off_t{DataFileLimit});
  try {
    refusal = ReadDataFile(tab.FileName, name, text);
  } catch (const talu::Error<std::string>& error) {
    refusal = OpenFailureMessage(error.message.empty(), name);
  } catch (...) {
    refusal = OpenFailureMessage(false, name);
  }
  if (!refusal.empty()) {
    // A tab left for a file that was not read would write its empty text over that file: the tab
    // made for it goes, and the empty untitled tab it took is untitled again.
    if (TabCount() > count) {
      DeleteTab(t);
      if (before >= 0) {
        const QSignalBlocker blocker(pageControl);
        pageControl->setCurrentIndex(before);
      }
      PageControlChange();
    } else {
      tab.FileName = talu::ToQString(talu::Translate("Nuevo.talu", 0, 0));
      pageControl->setTabText(t, tab.FileName);
      UpdateControls(t, false);
    }
    // No tab keeps the message in its status bar: it is shown at once, among several files too.
    const bool several = std::exchange(IsOpeningSeveral, false);
    ReportMessage(-1, talu::ErrorCodeData, refusal, true);
    IsOpeningSeveral = several;
    return false;
  }
  try {
    tab.Titled = true;
    tab.DiskStamp = stamp;
    DisableControls(false);
    {
      const QSignalBlocker blocker(tab.MemoData);
      tab.MemoData->setPlainText(talu::DataTextToEditor(text));
    }
    MemoDataChange();
    tab.MemoData->document()->setModified(false);
    SetStatusState(t, "");
    ShowTabNumber(t);
    QCoreApplication::processEvents();
    MenuActualizeClick();
    const std::string warning = CharacterLossWarning(tab.FileName, name);
    if (!warning.empty()) ReportMessage(t, talu::ErrorCodeData, warning, true);
  } catch (const talu::Error<std::string>& error) {
    UpdateControls(t, false);
    SetStatusMessage(t, error.message);
    ReportMessage(t, talu::ErrorCodeData, OpenFailureMessage(error.message.empty(), name), true);
  } catch (...) {
    UpdateControls(t, false);
    ReportMessage(t, talu::ErrorCodeData, OpenFailureMessage(false, name), true);
  }
  return true;
}

void TFormMain::MenuOpenClick() {
  const QStringList files = talu::AskOpenFiles(this, talu::TranslatedText("Abrir"), talu::TranslatedText(DataFilter));
  if (files.isEmpty()) return;
  IsOpeningSeveral = files.size() > 1;
  ErrorsOpening = 0;
  int first = -1;
  for (const QString& file : files) {
    if (OpenDataFile(file) && first < 0) first = ActiveTab();
    const int active = ActiveTab();
    const bool reusable = active >= 0 && IsUntitled(active) && tabs[active]->MemoData->document()->isEmpty();
    if (TabCount() > MaximumTabs || (TabCount() == MaximumTabs && !reusable)) {
      IsOpeningSeveral = false;
      ReportMessage(active, talu::ErrorCodeData, "Error al abrir archivos: Número máximo de problemas alcanzado [128]",
                    true);
      break;
    }
  }
  if (first >= 0 && first != ActiveTab()) {
    SaveTabState(ActiveTab());
    const QSignalBlocker blocker(pageControl);
    pageControl->setCurrentIndex(first);
    PageControlChange();
  }
  IsOpeningSeveral = false;
  if (ErrorsOpening == 1)
    ReportMessage(first, talu::ErrorCodeInternal, "Error en datos en 1 archivo", false);
  else if (ErrorsOpening > 1)
    ReportMessage(first, talu::ErrorCodeInternal, "Error en datos en " + std::to_string(ErrorsOpening) + " archivos",
                  false);
}

bool TFormMain::AskSaveChanges(int tab) {
  if (tab < 0 || tab >= TabCount() || !tabs[tab]->MemoData->document()->isModified()) return false;
  const QString text =
      talu::TranslatedText("¿Desea guardar los cambios efectuados en '") + talu::ToQString(FileNameOf(tab) + "'?");
  switch (talu::ShowMessage(this, talu::MessageKind::Question, text)) {
    case talu::MessageAnswer::Yes:
      // The tab is kept unless its text really reached a file.
      return !SaveTab(tab);
    case talu::MessageAnswer::No:
      return false;
    default:
      return true;
  }
}

void TFormMain::MenuCloseClick() {
  // Closing shifts the tabs after it; a running update must keep its own.
  if (IsActualizing) return;
  DisableControls(false);
  const int tab = ActiveTab();
  if (tab >= 0 && !TabHasProcess(tab) && !AskSaveChanges(tab)) {
    DeleteTab(tab);
    PageControlChange();
  }
  QCoreApplication::processEvents();
  UpdateControls(ActiveTab(), false);
}

void TFormMain::MenuCloseAllClick() {
  if (IsActualizing || IsOpeningSeveral || IsAnalyzingAll) return;
  const ProblemTab* const wasActive = ActiveTab() >= 0 ? tabs[ActiveTab()].get() : nullptr;
  const int start = ActiveTab();
  int i = start;
  while (TabCount() > 0 && i < start + TabCount()) {
    const int a = i % TabCount();
    if (TabHasProcess(a)) {
      ++i;
    } else if (AskSaveChanges(a)) {
      break;
    } else {
      DeleteTab(a);
    }
    ShowTabNumber(std::min(a, TabCount() - 1));
  }
  if (TabCount() == 0)
    ClearStatusBar();
  else if (tabs[ActiveTab()].get() != wasActive)
    PageControlChange();
}

talu::SaveOutcome TFormMain::WriteDataFile(int tab, const QString& path) {
  talu::SaveOutcome outcome = talu::WriteFileReplacing(QFile::encodeName(path).toStdString(),
                                                       talu::DataTextOf(*tabs[tab]->MemoData->document()));
  if (!outcome) tabs[tab]->DiskStamp = outcome.Written;
  return outcome;
}

bool TFormMain::SaveTab(int tab) {
  if (tab < 0 || tab >= TabCount()) return false;
  if (!tabs[tab]->Titled) return SaveTabAs(tab);
  // A file that cannot be written gets a new name instead; the status bar says why the dialog came.
  const std::string file = QFile::encodeName(tabs[tab]->FileName).toStdString();
  if (const int refusal = talu::FileWritable(file)) {
    ReportMessage(tab, 0, talu::SaveFailureMessage(FileNameOf(tab), {refusal}), false);
    return SaveTabAs(tab);
  }
  // Another program (or another tab) wrote the file since this tab read or wrote it: its text
  // goes only when the user says so. A file gone or a device in its place holds no text to lose.
  if (talu::FileChangedSince(file, tabs[tab]->DiskStamp) &&
      talu::ShowMessage(this, talu::MessageKind::Confirmation,
                        talu::TranslatedText("El archivo '" + FileNameOf(tab) +
                                             "' ha cambiado en el disco desde que se abrió o se guardó. "
                                             "¿Desea reemplazarlo?")) != talu::MessageAnswer::Yes)
    return false;
  if (const auto failure = WriteDataFile(tab, tabs[tab]->FileName)) {
    ReportMessage(tab, talu::ErrorCodeData, talu::SaveFailureMessage(FileNameOf(tab), failure), true);
    return false;
  }
  tabs[tab]->MemoData->document()->setModified(false);
  SetStatusState(tab, "");
  UpdateControls(tab, false);
  return true;
}

bool TFormMain::SaveTabAs(int tab) {
  if (tab < 0 || tab >= TabCount()) return false;
  const QString path = talu::AskSaveFile(this, talu::TranslatedText("Guardar como"),
                                         ProposedFile(tab, QFileInfo(tabs[tab]->FileName).fileName()),
                                         talu::TranslatedText(DataFilter), QStringLiteral("talu"));
  if (path.isEmpty()) return false;
  if (const auto failure = WriteDataFile(tab, path)) {
    ReportMessage(tab, talu::ErrorCodeData,
                  talu::SaveFailureMessage(talu::ToModelText(QFileInfo(path).fileName()), failure), true);
    return false;
  }
  tabs[tab]->FileName = path;
  tabs[tab]->Titled = true;
  pageControl->setTabText(tab, QFileInfo(path).fileName());
  tabs[tab]->MemoData->document()->setModified(false);
  SetStatusState(tab, "");
  UpdateControls(tab, false);
  return true;
}

bool TFormMain::MenuSaveClick() { return SaveTab(ActiveTab()); }
bool TFormMain::MenuSaveAsClick() { return SaveTabAs(ActiveTab()); }
