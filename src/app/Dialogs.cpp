#include "Dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QTreeView>

namespace talu {

namespace {
MessageHook messageHook;
OpenFilesHook openFilesHook;
SaveFileHook saveFileHook;

// "Description (*.ext)|*.ext" as Qt writes a filter.
QString QtFilter(const QString& filter) { return filter.section(QChar('|'), 0, 0); }

// Qt's own dialog, not the desktop's: it speaks the interface language, whatever the desktop's.
// Its detail columns are sized for short English texts: each time a folder is read, every column
// but the name's takes the width of what it shows.
void MakeFileDialog(QFileDialog& dialog, const QString& filter) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilter(QtFilter(filter));
  auto* view = dialog.findChild<QTreeView*>();
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (view == nullptr || model == nullptr) return;
  QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
    for (int column = 1; column < view->header()->count(); ++column) view->resizeColumnToContents(column);
  });
}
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
  if (kind == MessageKind::Warning) {
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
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
  QFileDialog dialog(parent, title);
  MakeFileDialog(dialog, filter);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

QString AskSaveFile(QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                    const QString& defaultSuffix) {
  if (saveFileHook) return saveFileHook(title, proposed, filter);
  QFileDialog dialog(parent, title);
  MakeFileDialog(dialog, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(defaultSuffix);
  const QFileInfo file(proposed);
  if (file.isAbsolute()) dialog.setDirectory(file.absolutePath());
  dialog.selectFile(file.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

}  // namespace talu
