// The association of ".talu" data files with the program for the user's desktop: an XDG
// desktop entry and a MIME package in the user's data folder, written only when missing. The
// system-wide pair is installed with the program from the same two files.
#pragma once

#include <QString>

namespace talu {

// The Exec value that runs program on one file: the program quoted, with the characters the
// desktop-entry format reserves escaped, followed by %f. Empty when program is empty or holds a
// control character, which no desktop entry can carry.
QString DesktopExecLine(const QString& program);

// Writes applications/talu.desktop (running program) and mime/packages/talu.xml under dataHome
// (XDG_DATA_HOME) when they do not exist, and asks the desktop to index what it wrote; failures
// are ignored. Nothing is read back.
void RegisterFileAssociation(const QString& dataHome, const QString& program);

}  // namespace talu
