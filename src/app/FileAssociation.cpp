#include "FileAssociation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace talu {

QString DesktopExecLine(const QString& program) {
  if (program.isEmpty()) return QString();
  QString quoted;
  for (const QChar c : program) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return QString();
    if (c == QChar('"') || c == QChar('`') || c == QChar('$') || c == QChar('\\')) quoted += QChar('\\');
    // A lone % would start a field code.
    if (c == QChar('%')) quoted += QChar('%');
    quoted += c;
  }
  // The desktop-entry string type escapes each backslash once more.
  quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
  return QChar('"') + quoted + QStringLiteral("\" %f");
}

QString DesktopExecProgram(const QString& exec) {
  // The string type's escapes first, then the command line's quoting.
  QString value;
  for (qsizetype i = 0; i < exec.size(); ++i) {
    if (exec[i] != QChar('\\') || i + 1 == exec.size()) {
      value += exec[i];
      continue;
    }
    const QChar next = exec[++i];
    const qsizetype code = QStringLiteral("sntr").indexOf(next);
    value += code < 0 ? next : QStringLiteral(" \n\t\r")[code];
  }
  value = value.trimmed();
  const bool quoted = value.startsWith(QChar('"'));
  QString program;
  for (qsizetype i = quoted ? 1 : 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (c == (quoted ? QChar('"') : QChar(' '))) break;
    const bool escaped = quoted && c == QChar('\\');
    const bool percent = c == QChar('%') && i + 1 < value.size() && value[i + 1] == QChar('%');
    program += (escaped || percent) && i + 1 < value.size() ? value[++i] : c;
  }
  return program;
}

namespace {

QByteArray ReadAll(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True when the whole file was put in place; an old one stays whole until then.
bool Write(const QString& path, const QByteArray& contents) {
  if (contents.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit();
}

constexpr char ExecKey[] = "Exec=";

// The entry's lines but its Exec line.
QList<QByteArray> LinesBesideExec(const QByteArray& entry) {
  QList<QByteArray> lines = entry.split('\n');
  lines.removeIf([](const QByteArray& line) { return line.startsWith(ExecKey); });
  return lines;
}

QString ExecValue(const QByteArray& entry) {
  for (const QByteArray& line : entry.split('\n'))
    if (line.startsWith(ExecKey)) return QString::fromUtf8(line.mid(sizeof ExecKey - 1));
  return QString();
}

// The installed entry runs "talu" from the path; the user's runs this very program.
QByteArray EntryRunning(const QByteArray& installed, const QString& program) {
  const QString exec = DesktopExecLine(program);
  if (exec.isEmpty()) return QByteArray();
  QList<QByteArray> lines = installed.split('\n');
  for (QByteArray& line : lines)
    if (line.startsWith(ExecKey)) line = ExecKey + exec.toUtf8();
  return lines.join('\n');
}

// The executable file that an Exec line's program names, through PATH when it names no folder;
// empty when there is none.
QString ExecutableFile(const QString& program) {
  if (program.isEmpty()) return QString();
  if (!program.contains(QChar('/'))) return QStandardPaths::findExecutable(program);
  const QFileInfo file(program);
  return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

// Whether the entry as read is TALU's own and stale, as RegisterFileAssociation says.
bool StaleOwnEntry(const QByteArray& entry, const QByteArray& installed, const QString& program) {
  if (LinesBesideExec(entry) != LinesBesideExec(installed)) return false;
  const QString taluName = QFileInfo(DesktopExecProgram(ExecValue(installed))).fileName();
  const auto isTalu = [&](const QString& file) { return !file.isEmpty() && QFileInfo(file).fileName() == taluName; };
  const QString runs = ExecutableFile(DesktopExecProgram(ExecValue(entry)));
  return runs.isEmpty() || (!isTalu(runs) && isTalu(ExecutableFile(program)));
}

void RunQuietly(const QString& tool, const QString& folder) {
  QProcess process;
  process.setProgram(tool);
  process.setArguments({folder});
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.startDetached();
}

}  // namespace

void RegisterFileAssociation(const QString& dataHome, const QString& program) {
  if (dataHome.isEmpty()) return;
  const QString mime = dataHome + QStringLiteral("/mime");
  const QString package = mime + QStringLiteral("/packages/talu.xml");
  if (!QFileInfo::exists(package) && Write(package, ReadAll(QStringLiteral(":/talu/talu.xml"))))
    RunQuietly(QStringLiteral("update-mime-database"), mime);
  const QString applications = dataHome + QStringLiteral("/applications");
  const QString entry = applications + QStringLiteral("/talu.desktop");
  const QByteArray installed = ReadAll(QStringLiteral(":/talu/talu.desktop"));
  // A link is the user's doing, wherever it points.
  const QFileInfo file(entry);
  const bool due = !file.isSymLink() && (!file.exists() || StaleOwnEntry(ReadAll(entry), installed, program));
  if (due && Write(entry, EntryRunning(installed, program)))
    RunQuietly(QStringLiteral("update-desktop-database"), applications);
}

}  // namespace talu
