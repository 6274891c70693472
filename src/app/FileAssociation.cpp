#include "FileAssociation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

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

namespace {

QByteArray ReadResource(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True when the file was written.
bool WriteWhenMissing(const QString& path, const QByteArray& contents) {
  if (contents.isEmpty() || QFileInfo::exists(path)) return false;
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.flush();
}

// The installed entry runs "talu" from the path; the user's runs this very program.
QByteArray EntryRunning(const QString& program) {
  const QString exec = DesktopExecLine(program);
  if (exec.isEmpty()) return QByteArray();
  QList<QByteArray> lines = ReadResource(QStringLiteral(":/talu/talu.desktop")).split('\n');
  for (QByteArray& line : lines)
    if (line.startsWith("Exec=")) line = "Exec=" + exec.toUtf8();
  return lines.join('\n');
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
  if (WriteWhenMissing(mime + QStringLiteral("/packages/talu.xml"), ReadResource(QStringLiteral(":/talu/talu.xml"))))
    RunQuietly(QStringLiteral("update-mime-database"), mime);
  const QString applications = dataHome + QStringLiteral("/applications");
  if (WriteWhenMissing(applications + QStringLiteral("/talu.desktop"), EntryRunning(program)))
    RunQuietly(QStringLiteral("update-desktop-database"), applications);
}

}  // namespace talu
