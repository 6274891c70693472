// The built-in Spanish/English vocabulary, compiled into the program and read by the dictionary
// builder (and the column headings by the translator). Keyword rows: Spanish, English, kind; name,
// phrase and heading rows: Spanish, English.
#pragma once

#include "language/Dictionaries.h"

namespace talu {

extern const Table TableKeywords1;
extern const Table TableKeywords2;
extern const Table TableFunctionNames;
extern const Table TableResultNames;
extern const Table TableMessages1;
extern const Table TableMessages2;
// Abbreviated column headings of the listing whose English the phrases would derive wrongly ("errEst"
// would read as the structural error, "nor" as "normal"): translated first, as written.
extern const Table TableColumnHeadings;

}  // namespace talu
