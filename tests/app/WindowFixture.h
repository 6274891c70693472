// Drives the real main window offscreen: message boxes and file dialogs answer from queues
// that the test fills, and every text they were shown is kept.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <dlfcn.h>

#include "Dialogs.h"
#include "ModelText.h"
#include "TFormMain.h"

// The window's graph panel loads Mesa's driver, which is unloaded at exit before the leak check
// could name it: kept loaded, its caches are suppressed by name like the other driver libraries.
inline void* const MesaDriver =
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);

struct DialogScript {
  std::deque<talu::MessageAnswer> answers;  // for questions; errors and warnings are answered Ok
  std::deque<QString> saveNames;            // empty string: the dialog is cancelled
  std::deque<QStringList> openNames;
  QStringList errors;
  QStringList warnings;
  QStringList questions;
  std::function<void()> onError;    // runs while an error box is open
  std::function<void()> onWarning;  // runs while a warning box is open

  void Install() {
    talu::SetMessageHook([this](talu::MessageKind kind, const QString& text) {
      if (kind == talu::MessageKind::Error) {
        errors << text;
        if (onError) onError();
        return talu::MessageAnswer::Ok;
      }
      if (kind == talu::MessageKind::Warning) {
        warnings << text;
        if (onWarning) onWarning();
        return talu::MessageAnswer::Ok;
      }
      questions << text;
      if (answers.empty()) return talu::MessageAnswer::Cancel;
      const auto answer = answers.front();
      answers.pop_front();
      return answer;
    });
    talu::SetSaveFileHook([this](const QString&, const QString&, const QString&) {
      if (saveNames.empty()) return QString();
      const QString name = saveNames.front();
      saveNames.pop_front();
      return name;
    });
    talu::SetOpenFilesHook([this](const QString&, const QString&) {
      if (openNames.empty()) return QStringList();
      const QStringList names = openNames.front();
      openNames.pop_front();
      return names;
    });
  }
  ~DialogScript() {
    talu::SetMessageHook({});
    talu::SetSaveFileHook({});
    talu::SetOpenFilesHook({});
  }
};

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Shows the window and waits for its first activation to open the command-line files.
inline void StartWindow(TFormMain& window, int expectedTabs) {
  window.show();
  // A virtual display has no window manager to activate a window that shows.
  window.activateWindow();
  QTRY_COMPARE(window.TabCount(), expectedTabs);
}

// Grows a started window of one tab to count tabs named t1.talu, t2.talu, ... in folder, types text
// into each, and leaves the first one active.
inline void TypeIntoTabs(TFormMain& window, const QTemporaryDir& folder, int count, const QString& text) {
  for (int i = 0; i < count; ++i) {
    if (i > 0) window.CreateTab(folder.filePath(QString("t%1.talu").arg(i)));
    QTest::keyClicks(window.DataEditor(i), text);
  }
  window.PageControl()->setCurrentIndex(0);
}

// Selects from start to end in an editor (equal for a caret); end may come before start.
inline void PlaceCaret(QPlainTextEdit* editor, int start, int end) {
  QTextCursor caret = editor->textCursor();
  caret.setPosition(start);
  caret.setPosition(end, QTextCursor::KeepAnchor);
  editor->setTextCursor(caret);
}

// Model text written in the source (cp1252 literals) as Qt text.
inline QString Q(const char* modelText) { return talu::ToQString(modelText); }

// A menu item of the window by its name.
inline QAction* MenuItem(const TFormMain& window, const char* name) {
  QAction* item = window.findChild<QAction*>(QString::fromLatin1(name));
  if (item == nullptr) qWarning("no menu item %s", name);
  return item;
}

#include <functional>
#include <string>
#include <vector>

#include "model/Fem.h"
#include "templates/TemplateLine.h"

// A sample problem as the data editor shows it.
inline QString SampleText(const std::vector<talu::TemplateLine>& lines) {
  std::string text;
  for (const talu::TemplateLine& line : lines) text += talu::TemplateLineText(line) + "\r\n";
  return talu::DataTextToEditor(text);
}

// Runs action once, inside the first progress report or message pump of a mesh or an analysis
// of the tab (as a click would come) at which ready holds, when given; true when it ran.
class WhileRunning {
 public:
  WhileRunning(TFormMain& window, int tab, std::function<void()> action, std::function<bool()> ready = {})
      : action_(std::move(action)) {
    QObject::connect(&timer_, &QTimer::timeout, [this, &window, tab, ready = std::move(ready)] {
      const talu::Fem<double>* fem = window.Model(tab);
      if (ran_ || fem == nullptr || fem->StopFlag || (ready && !ready())) return;
      ran_ = true;
      timer_.stop();
      action_();
    });
    timer_.start(0);
  }
  bool Ran() const { return ran_; }

 private:
  std::function<void()> action_;
  QTimer timer_;
  bool ran_ = false;
};

// Runs action on the next modal dialog once it shows, inside the dialog's own event loop; the
// action answers or closes it.
class NextModal {
 public:
  explicit NextModal(std::function<void(QWidget*)> action) : action_(std::move(action)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !modal->isVisible()) return;
      timer_.stop();
      ran_ = true;
      const QPointer<QWidget> dialog(modal);
      action_(modal);
      if (dialog && dialog->isVisible()) dialog->close();  // an action that failed leaves no dialog open
    });
    timer_.start(10);
  }
  bool Ran() const { return ran_; }

 private:
  std::function<void(QWidget*)> action_;
  QTimer timer_;
  bool ran_ = false;
};

// A pane's text as it holds it: toPlainText() would turn its no-break spaces into blanks.
inline QString RawText(const QPlainTextEdit* pane) {
  QString text = pane->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QChar('\n'));
  return text;
}
