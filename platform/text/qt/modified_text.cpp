#include "platform/text/modified_text.h"

#include <QDateTime>
#include <QLocale>

#include "platform/form/qt/qt_text.h"

namespace {

// The locale's short time, to the minute: the C locale's own gives seconds.
QString ShortTime(const QLocale& locale, const QTime& time) {
  if (locale.language() == QLocale::C) return time.toString(QStringLiteral("HH:mm"));
  return locale.toString(time, QLocale::ShortFormat);
}

constexpr int64_t NanosecondsPerMillisecond = 1000000;

// The moment in the program's time zone, to the millisecond, rounded down.
QDateTime LocalTime(int64_t nanoseconds) {
  int64_t milliseconds = nanoseconds / NanosecondsPerMillisecond;
  if (nanoseconds % NanosecondsPerMillisecond < 0) --milliseconds;
  return QDateTime::fromMSecsSinceEpoch(milliseconds);
}

// The locale's short date with the year in full, whatever its own gives.
QString ShortDateFormat(const QLocale& locale) {
  const QString format = locale.dateFormat(QLocale::ShortFormat);
  QString full;
  qsizetype years = 0;
  const auto flushYears = [&] {
    full += QString(years == 2 ? 4 : years, u'y');
    years = 0;
  };
  bool quoted = false;
  for (const QChar character : format) {
    if (character == u'\'') quoted = !quoted;
    if (!quoted && character == u'y') {
      ++years;
      continue;
    }
    flushYears();
    full += character;
  }
  flushYears();
  return full;
}

// The locale's long date without the weekday's name and the separator beside
// it ("dddd, d MMMM yyyy" becomes "d MMMM yyyy").
QString LongDateFormat(const QLocale& locale) {
  QString format = locale.dateFormat(QLocale::LongFormat);
  const qsizetype weekday = format.indexOf(QLatin1String("dddd"));
  if (weekday < 0) return format;
  const auto isSeparator = [&](qsizetype index) {
    return format[index] == u' ' || format[index] == u',' || format[index] == u'\u060C';
  };
  qsizetype from = weekday;
  qsizetype to = weekday + 4;
  while (to < format.size() && isSeparator(to)) ++to;
  if (to == weekday + 4 || to == format.size()) {
    while (from > 0 && isSeparator(from - 1)) --from;
  }
  format.remove(from, to - from);
  return format.trimmed();
}

}  // namespace

std::string ModifiedText(int64_t modified, int64_t now) {
  if (modified == UnknownTime) return {};
  const QDateTime time = LocalTime(modified);
  if (!time.isValid()) return {};
  const QLocale locale;
  const qint64 daysAgo = time.date().daysTo(LocalTime(now).date());
  if (daysAgo == 0) return FromQt(ShortTime(locale, time.time()));
  if (daysAgo >= 1 && daysAgo <= 6)
    return FromQt(locale.dayName(time.date().dayOfWeek(), QLocale::LongFormat));
  return FromQt(locale.toString(time.date(), ShortDateFormat(locale)));
}

std::string FullModifiedText(int64_t modified) {
  if (modified == UnknownTime) return {};
  const QDateTime time = LocalTime(modified);
  if (!time.isValid()) return {};
  const QLocale locale;
  return FromQt(locale.toString(time.date(), LongDateFormat(locale)) + u' ' +
                ShortTime(locale, time.time()));
}
