// The association of ".talu" data files with the program for the user's desktop: an XDG
// desktop entry and a MIME package in the user's data folder. The system-wide pair is installed
// with the program from the same two files.
#pragma once

#include <QString>

namespace talu {

// The Exec value that runs program on one file: the program quoted, with the characters the
// desktop-entry format reserves escaped, followed by %f. Empty when program is empty or holds a
// control character, which no desktop entry can carry.
QString DesktopExecLine(const QString& program);

// The program that an Exec value, as a desktop entry stores it, runs: its first word with the
// quoting and escapes undone (the inverse of DesktopExecLine); empty when there is none.
QString DesktopExecProgram(const QString& exec);

// Writes mime/packages/talu.xml under dataHome (XDG_DATA_HOME) when it does not exist, and
// applications/talu.desktop running program when it does not exist or is a stale entry of
// TALU's own, then asks the desktop to index what it wrote; failures are ignored.
// TALU's own entry is one whose lines, apart from its Exec line, are the installed entry's: any
// other edit, or a link in its place, makes it the user's, which is never touched. TALU is a program of the installed
// entry's program name ("talu"), found as a path or through PATH. An own entry is stale when
// its program is missing, or when it is not TALU and program is.
void RegisterFileAssociation(const QString& dataHome, const QString& program);

}  // namespace talu
