// The user's help: one HTML page per interface language, beside the executable (build tree) or in
// the program's installed data folder.
#pragma once

#include <QString>

namespace talu {

// The help page of language (0 Spanish, 1 English) within the program's data: "help/es.html".
QString HelpPageName(int language);

// The full path of the help page for language, or empty when none is found.
QString FindHelpPage(int language);

}  // namespace talu
