// Message boxes and file dialogs of the window, behind hooks so that tests answer them without
// blocking; with no hook set the real Qt dialogs are shown.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace talu {

enum class MessageKind { Error, Warning, Question, Confirmation };
enum class MessageAnswer { Ok, Yes, No, Cancel };

using MessageHook = std::function<MessageAnswer(MessageKind kind, const QString& text)>;
// title, proposed file, filter; the chosen files (several for an open dialog), empty when cancelled.
using OpenFilesHook = std::function<QStringList(const QString& title, const QString& filter)>;
using SaveFileHook = std::function<QString(const QString& title, const QString& proposed, const QString& filter)>;

void SetMessageHook(MessageHook hook);
void SetOpenFilesHook(OpenFilesHook hook);
void SetSaveFileHook(SaveFileHook hook);

// An error or a warning box with OK, a question with Yes, No and Cancel (closing the box is
// Cancel), or a confirmation with Yes and No (closing the box is No).
MessageAnswer ShowMessage(QWidget* parent, MessageKind kind, const QString& text);
QStringList AskOpenFiles(QWidget* parent, const QString& title, const QString& filter);
// The file dialogs are Qt's own, so that they speak the interface language. A full path proposed
// opens the dialog in its folder, a bare name in the current one; defaultSuffix is added to a
// name typed without extension; replacing a file is confirmed.
QString AskSaveFile(QWidget* parent, const QString& title, const QString& proposed, const QString& filter,
                    const QString& defaultSuffix);

}  // namespace talu
