// The user's help: one HTML page per interface language, beside the executable (build tree) or in
// the program's installed data folder.
#pragma once

#include <QString>

namespace talu {

// The help page of language (0 Spanish, 1 English) within the program's data: "help/es.html".
QString HelpPageName(int language);

// The full path of the help page for language, or empty when none is found.
QString FindHelpPage(int language);

// The help page as shown: the page's own text with its generated parts put in at their marks,
// composed from the program's tables in the page's language, so that they cannot drift from the
// program. "<!-- sections -->": every section skeleton of the templates menu by group (its
// syntax and an example row), then every keyword that opens a section or a statement with its
// other spelling; "<!-- samples -->": the sample problems with their whole texts; "<!-- areas -->"
// and "<!-- volumes -->": table rows of every kind the geometry readers take, on each road that
// builds it, with its values and an example; "<!-- element kinds -->": table rows of every element
// kind by section, with what its material defines, what its property set holds and an example;
// "<!-- element words -->": table rows of the kind and shape words of the area and volume elements;
// "<!-- functions -->": table rows of every built-in function of the expressions, called in the
// page's language, with its other spelling.
QString ComposeHelpPage(int language, const QString& page);

// The language of a help page named by its file (English for "en.html", else Spanish).
int HelpPageLanguage(const QString& fileName);

}  // namespace talu
