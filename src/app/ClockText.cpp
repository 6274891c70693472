#include "ClockText.h"

QString ClockText(const QDateTime& now, bool english, const QLocale& locale) {
  if (english) return now.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
  return locale.toString(now.date(), QLocale::ShortFormat) + QChar(' ') +
         locale.toString(now.time(), QLocale::LongFormat);
}
