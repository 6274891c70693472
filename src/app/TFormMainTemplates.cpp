// The templates menu: sample problems and section skeletons written into the data editor.
#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include "Dialogs.h"
#include "ModelText.h"
#include "TFormMain.h"
#include "templates/SampleProblemList.h"
#include "templates/SampleProblemsBars.h"
#include "templates/SampleProblemsFields.h"
#include "templates/SampleProblemsPlane.h"
#include "templates/SampleProblemsSolids.h"
#include "templates/SectionSkeletons.h"
#include "templates/TemplateLine.h"

void TFormMain::BuildTemplatesMenu(QMenu* templates, const std::function<QMenu*(QMenu*, const char*)>& subMenu) {
  QMenu* problems = subMenu(templates, "Problemas");
  MenuProblems = problems->menuAction();
  const auto& samples = talu::SampleProblemList();
  MenuProblemLink = AddItem(problems, samples.at(0).Caption, &TFormMain::MenuProblemLinkClick);
  MenuProblemRigid = AddItem(problems, samples.at(1).Caption, &TFormMain::MenuProblemRigidClick);
  MenuProblemPlaneStress = AddItem(problems, samples.at(2).Caption, &TFormMain::MenuProblemPlaneStressClick);
  MenuProblemPlaneStrain = AddItem(problems, samples.at(3).Caption, &TFormMain::MenuProblemPlaneStrainClick);
  MenuProblemAxisymmetry = AddItem(problems, samples.at(4).Caption, &TFormMain::MenuProblemAxisymmetryClick);
  MenuProblemSolid = AddItem(problems, samples.at(5).Caption, &TFormMain::MenuProblemSolidClick);
  MenuProblemHeat = AddItem(problems, samples.at(6).Caption, &TFormMain::MenuProblemHeatClick);
  MenuProblemTorsion = AddItem(problems, samples.at(7).Caption, &TFormMain::MenuProblemTorsionClick);
  MenuProblems->setObjectName(QStringLiteral("MenuProblems"));
  MenuProblemLink->setObjectName(QStringLiteral("MenuProblemLink"));
  MenuProblemRigid->setObjectName(QStringLiteral("MenuProblemRigid"));
  MenuProblemPlaneStress->setObjectName(QStringLiteral("MenuProblemPlaneStress"));
  MenuProblemPlaneStrain->setObjectName(QStringLiteral("MenuProblemPlaneStrain"));
  MenuProblemAxisymmetry->setObjectName(QStringLiteral("MenuProblemAxisymmetry"));
  MenuProblemSolid->setObjectName(QStringLiteral("MenuProblemSolid"));
  MenuProblemHeat->setObjectName(QStringLiteral("MenuProblemHeat"));
  MenuProblemTorsion->setObjectName(QStringLiteral("MenuProblemTorsion"));
  for (const talu::SectionSkeletonGroup& group : talu::SectionSkeletonGroups()) {
    QMenu* menu = templates;
    if (group.Item != nullptr) {
      menu = subMenu(templates, group.Caption);
      menu->menuAction()->setObjectName(QString::fromLatin1(group.Item));
    }
    for (const talu::SectionSkeleton& skeleton : group.Skeletons) {
      QAction* item = AddItem(menu, skeleton.Caption, nullptr);
      item->setObjectName(QString::fromLatin1(skeleton.Item));
      connect(item, &QAction::triggered, this, [this, &skeleton] { InsertTemplate(skeleton.Lines, false); });
    }
  }
}

void TFormMain::MenuProblemLinkClick() { InsertTemplate(talu::SampleProblemLink(), true); }
void TFormMain::MenuProblemRigidClick() { InsertTemplate(talu::SampleProblemRigid(), true); }
void TFormMain::MenuProblemPlaneStressClick() { InsertTemplate(talu::SampleProblemPlaneStress(), true); }
void TFormMain::MenuProblemPlaneStrainClick() { InsertTemplate(talu::SampleProblemPlaneStrain(), true); }
void TFormMain::MenuProblemAxisymmetryClick() { InsertTemplate(talu::SampleProblemAxisymmetry(), true); }
void TFormMain::MenuProblemSolidClick() { InsertTemplate(talu::SampleProblemSolid(), true); }
void TFormMain::MenuProblemHeatClick() { InsertTemplate(talu::SampleProblemHeat(), true); }
void TFormMain::MenuProblemTorsionClick() { InsertTemplate(talu::SampleProblemTorsion(), true); }

void TFormMain::InsertTemplate(const std::vector<talu::TemplateLine>& lines, bool replaceAll) {
  const int tab = ActiveTab();
  // A process reads its tab's text and model while it runs: that editor takes no template.
  if (tab < 0 || IsActualizing || TabHasProcess(tab) || tabs[tab]->MemoData->isReadOnly()) return;
  if (replaceAll && !ConfirmDataLoss()) return;
  PasteTemplate(true, replaceAll);
  for (const talu::TemplateLine& line : lines) AppendTemplateLine(talu::TemplateLineText(line), line.SectionStart);
  PasteTemplate(false, replaceAll);
  if (!replaceAll) return;
  // A sample is read from its first line.
  tabs[tab]->MemoData->moveCursor(QTextCursor::Start);
  // The model, its graph and its listing belong to the text that left: the sample starts with
  // an empty model, as a new tab does.
  if (!tabs[tab]->Fem || !tabs[tab]->Fem->DataRead) return;
  CreateModel(tab);
  tabs[tab]->MemoResults->clear();
  SetStatusMessage(tab, "");
  UpdateControls(tab, true);
  RedrawGraph(tab, true);
}

bool TFormMain::ConfirmDataLoss() {
  const QPlainTextEdit* data = DataEditor(ActiveTab());
  if (data == nullptr) return false;
  if (!data->document()->isModified()) return true;
  return talu::ShowMessage(this, talu::MessageKind::Confirmation,
                           talu::TranslatedText("Los datos se perderán, ¿desea continuar?")) == talu::MessageAnswer::Yes;
}

void TFormMain::PasteTemplate(bool begin, bool replaceAll) {
  QPlainTextEdit* data = DataEditor(ActiveTab());
  if (data == nullptr) return;
  if (begin) {
    SuspendDataEditor();
    TemplateBuffer.clear();
    templateClearedText = replaceAll;
    if (!replaceAll) return;
    // The old text leaves as an edit, not an assignment, so that Undo brings it back.
    QTextCursor all(data->document());
    all.select(QTextCursor::Document);
    all.removeSelectedText();
    HighlightStart = -1;
    HighlightLength = 0;
    return;
  }
  TemplateBuffer += "\r\n";
  // The text goes in as an edit of the editor, in place of the selection, without passing through
  // the clipboard: what the user keeps there is never lost. One undo step takes a sample problem
  // back to the text it replaced.
  QTextCursor caret = data->textCursor();
  if (templateClearedText)
    caret.joinPreviousEditBlock();
  else
    caret.beginEditBlock();
  caret.insertText(talu::ToQString(TemplateBuffer));
  caret.endEditBlock();
  data->setTextCursor(caret);
  data->ensureCursorVisible();
  MemoDataChange();
  ResumeDataEditor();
}

void TFormMain::AppendTemplateLine(const std::string& line, bool sectionStart) {
  if (sectionStart) {
    // The template goes where the selection starts: after text on that line it starts a line of
    // its own, below the first line it leaves an empty line above itself.
    const QTextCursor caret = tabs[ActiveTab()]->MemoData->textCursor();
    const QTextBlock caretLine = caret.document()->findBlock(caret.selectionStart());
    if (caret.selectionStart() > caretLine.position()) TemplateBuffer += "\r\n";
    if (caretLine.blockNumber() > 0) TemplateBuffer += "\r\n";
  }
  TemplateBuffer += line;
  TemplateBuffer += "\r\n";
}

void TFormMain::SuspendDataEditor() {
  QPlainTextEdit* data = DataEditor(ActiveTab());
  if (data == nullptr) return;
  // Positions count a line break as two characters, as the data text does.
  const QTextDocument* document = data->document();
  const int length = document->characterCount() - 1 + document->blockCount() - 1;
  if (HighlightStart + HighlightLength == length) data->setEnabled(false);
  data->blockSignals(true);
  data->setUpdatesEnabled(false);
}

void TFormMain::ResumeDataEditor() {
  QPlainTextEdit* data = DataEditor(ActiveTab());
  if (data == nullptr) return;
  data->setUpdatesEnabled(true);
  data->viewport()->update();
  // The scroll bars moved while nothing painted: their handles are drawn again where they stand.
  data->verticalScrollBar()->update();
  data->horizontalScrollBar()->update();
  data->blockSignals(false);
  data->setEnabled(true);
}
