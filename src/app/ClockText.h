// The clock of the status bar: a fixed month-first form in English, the locale's own short date
// and long time otherwise.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

QString ClockText(const QDateTime& now, bool english, const QLocale& locale);
