#include "Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace talu {

namespace {
MessageHook messageHook;
OpenFilesHook openFilesHook;
SaveFileHook saveFileHook;

// "Description (*.ext)|*.ext" as Qt writes a filter.
QString QtFilter(const QString& filter) { return filter.section(QChar('|'), 0, 0); }
}  // namespace

void SetMessageHook(MessageHook hook) { messageHook = std::move(hook); }
void SetOpenFilesHook(OpenFilesHook hook) { openFilesHook = std::move(hook); }
void SetSaveFileHook(SaveFileHook hook) { saveFileHook = std::move(hook); }

MessageAnswer ShowMessage(QWidget* parent, MessageKind kind, const QString& text) {
  if (messageHook) return messageHook(kind, text);
  const QString title = QStringLiteral("TALU");
  if (kind == MessageKind::Error) {
    QMessageBox::critical(parent, title, text, QMessageBox::Ok);
    return MessageAnswer::Ok;
  }
  if (kind == MessageKind::Confirmation)
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
                   QMessageBox::Yes
               ? MessageAnswer::Yes
               : MessageAnswer::No;
  switch (QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                QMessageBox::Yes)) {
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::No:
      return MessageAnswer::No;
    default:
      return MessageAnswer::Cancel;
  }
}

QStringList AskOpenFiles(QWidget* parent, const QString& title, const QString& filter) {
  if (openFilesHook) return openFilesHook(title, filter);
  return QFileDialog::getOpenFileNames(parent, title, QString(), QtFilter(filter));
}

QString AskSaveFile(QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                    const QString& defaultSuffix) {
  if (saveFileHook) return saveFileHook(title, proposed, filter);
  QFileDialog dialog(parent, title, QString(), QtFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(defaultSuffix);
  dialog.selectFile(proposed);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

}  // namespace talu
