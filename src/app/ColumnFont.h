// The font of text laid out in columns: the results pane, the data editor and the list windows.
#pragma once

#include <QFont>

// "Lucida Console" where it is installed, else the system's fixed-pitch font: a blank, a no-break
// space and a digit take the same width, so that rows with empty cells keep their columns.
QFont ColumnFont();
