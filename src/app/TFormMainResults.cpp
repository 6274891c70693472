// The results pane of a tab and the results files.
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "Dialogs.h"
#include "FileSaving.h"
#include "ModelText.h"
#include "TFormMain.h"
#include "graphics/ElementHeading.h"
#include "language/Dictionaries.h"
#include "base/Error.h"
#include "model/Fem.h"
#include "base/NumberFormat.h"

namespace {
// Characters after the last '.' of the whole name, folders included; 0 without a '.'.
int FindExtensionLength(const QString& name) {
  const qsizetype dot = name.lastIndexOf(QChar('.'));
  return dot < 0 ? 0 : static_cast<int>(name.size() - dot - 1);
}
}  // namespace

QString TFormMain::ProposedSaveName(int tab, const char* extension) const {
  const QString data = tabs[tab]->FileName;
  return QFileInfo(data.left(data.size() - FindExtensionLength(data)) + QString::fromLatin1(extension)).fileName();
}

void TFormMain::ShowResultsText(int tab, bool summary) {
  const talu::Fem<double>* fem = Model(tab);
  if (fem == nullptr) return;
  if (fem->ShowAssembly)
    ShowAssemblyReport(tab);
  else if (fem->PickedElement >= 0)
    ShowElementHeading(tab);
  else if (fem->Analysed)
    ShowResultsListing(tab, fem->StateShown);
  else if (summary || !IsAnalyzingAll)
    ShowModelSummary(tab);
}

void TFormMain::ShowResultsListing(int tab, int state) {
  const talu::Fem<double>* fem = Model(tab);
  // A running process is still building what the listing reads.
  if (fem == nullptr || TabHasProcess(tab)) return;
  ComposeResultsListing(tab, state, true);
}

void TFormMain::ShowElementHeading(int tab) {
  talu::Fem<double>* fem = Model(tab);
  // A running process may be making the elements again.
  if (fem == nullptr || fem->PickedElement < 0 || TabHasProcess(tab)) return;
  std::string text;
  talu::FormatElementHeading(*fem, text, *fem->Elements.at(static_cast<std::size_t>(fem->PickedElement)));
  SetResultsPaneText(tab, text);
}

void TFormMain::SetResultsPaneText(int tab, const std::string& text) {
  // The columns keep their no-break spaces, which the saves and copies turn into blanks or tabs.
  tabs[tab]->MemoResults->setPlainText(talu::DataTextToEditor(text));
  tabs[tab]->Listings.ForgetShown();
}

void TFormMain::MenuSaveResultsClick() { SaveResults(false); }
void TFormMain::MenuSaveResultsTabClick() { SaveResults(true); }

void TFormMain::SaveResults(bool withTabs) {
  const int tab = ActiveTab();
  const talu::Fem<double>* fem = Model(tab);
  if (fem == nullptr || !fem->Analysed || TabHasProcess(tab)) return;
  const QString path =
      talu::AskSaveFile(this, talu::TranslatedText("Guardar resultados"), ProposedFile(tab, ProposedSaveName(tab, "rst")),
                        talu::TranslatedText("Archivos de resultados (*.rst)|*.rst"), QStringLiteral("rst"));
  if (path.isEmpty()) return;
  const std::string* listing = ComposeResultsListing(tab, -1);
  if (listing == nullptr) return;
  // The file takes the listing's own bytes: Windows-1252 and CR LF, whatever the pane shows.
  std::string text = *listing;
  if (withTabs) {
    text.push_back('\0');  // the character that becomes the final line feed
    talu::NormalizeSpaces(text, talu::LanguageCurrent == talu::LanguageSpanish, true);
  } else {
    talu::NormalizeSpaces(text, false, false);
  }
  if (const auto failure = talu::WriteFileReplacing(QFile::encodeName(path).toStdString(), text))
    ReportMessage(tab, talu::ErrorCodeData,
                  talu::SaveFailureMessage(talu::ToModelText(QFileInfo(path).fileName()), failure), true);
  ShowResultsListing(tab, fem->StateShown);
}
