/*
 * Checks the size and time texts shown for a file, in several languages and at the values where
 * the wording changes. The tests run their cases under one locale after another through UseLocale,
 * and set "C" again at the end because the default locale and the translation outlast a test.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/form/qt/translation.h"
#include "platform/text/modified_text.h"
#include "platform/text/size_text.h"

namespace {

// The program's locale, and the dialogue's translation for it as a form's
// loading installs it.
void UseLocale(const char* name) {
  QLocale::setDefault(QLocale(name));
  // Comes after the default locale is set, since the translation loaded is the one for that
  // locale.
  LoadFormTranslation("Seekpane", "%1 kB");
}

struct SizeCase {
  uint64_t bytes;
  const char* english;
  const char* german;
  const char* french;
};

TEST(DetailsText, SizesInTheDesktopsUnits) {
  // Units step by 1000 with one rounded decimal: 1049 bytes is 1.0 kB and 1050 is 1.1 kB. The unit
  // follows the rounded value, so 999949 stays 999.9 kB while 999950, which would round to 1000.0
  // kB, becomes 1.0 MB. French uses the singular for 0 as well.
  const SizeCase cases[] = {
      {0, "0 bytes", "0 Bytes", "0 octet"},          {1, "1 byte", "1 Byte", "1 octet"},
      {2, "2 bytes", "2 Bytes", "2 octets"},         {512, "512 bytes", "512 Bytes", "512 octets"},
      {999, "999 bytes", "999 Bytes", "999 octets"}, {1000, "1.0 kB", "1,0 kB", "1,0 ko"},
      {1049, "1.0 kB", "1,0 kB", "1,0 ko"},          {1050, "1.1 kB", "1,1 kB", "1,1 ko"},
      {999949, "999.9 kB", "999,9 kB", "999,9 ko"},  {999950, "1.0 MB", "1,0 MB", "1,0 Mo"},
      {1234567, "1.2 MB", "1,2 MB", "1,2 Mo"},       {3400000000, "3.4 GB", "3,4 GB", "3,4 Go"},
      {999950000000, "1.0 TB", "1,0 TB", "1,0 To"},  {UINT64_MAX, "18.4 EB", "18,4 EB", "18,4 Eo"},
  };
  for (const char* locale : {"en_GB", "de_DE", "fr_FR"}) {
    UseLocale(locale);
    for (const SizeCase& size : cases) {
      // The locale's first letter picks the column: e for English, d for German, anything else
      // French.
      const std::string expected = locale[0] == 'e'   ? size.english
                                   : locale[0] == 'd' ? size.german
                                                      : size.french;
      EXPECT_EQ(SizeText(size.bytes), expected) << size.bytes << " bytes in " << locale;
    }
  }
  UseLocale("C");
}

// Reads the date in the local time zone, so the expected texts hold wherever the tests run;
// milliseconds times 1000000 give nanoseconds.
int64_t Nanoseconds(int year, int month, int day, int hour, int minute) {
  const QDateTime local(QDate(year, month, day), QTime(hour, minute));
  return local.toMSecsSinceEpoch() * 1000000;
}

struct TimeCase {
  const char* what;
  int64_t modified;
  const char* english;
  const char* german;
};

// Now is Monday, 4 January 2027, 15:30 in the program's time zone.
TEST(DetailsText, TimesBesideNow) {
  const int64_t now = Nanoseconds(2027, 1, 4, 15, 30);
  // Days are counted by the calendar, not in spans of 24 hours: 29 December 00:00 and 28 December
  // 23:59 are a minute apart, yet the first gives a weekday and the second a date. Times from
  // tomorrow on also give a date.
  const TimeCase cases[] = {
      {"today", Nanoseconds(2027, 1, 4, 14, 5), "14:05", "14:05"},
      {"today at midnight", Nanoseconds(2027, 1, 4, 0, 0), "00:00", "00:00"},
      {"later today", Nanoseconds(2027, 1, 4, 23, 59), "23:59", "23:59"},
      {"yesterday", Nanoseconds(2027, 1, 3, 23, 59), "Sunday", "Sonntag"},
      {"six days ago", Nanoseconds(2026, 12, 29, 0, 0), "Tuesday", "Dienstag"},
      {"seven days ago", Nanoseconds(2026, 12, 28, 23, 59), "28/12/2026", "28.12.2026"},
      {"last year", Nanoseconds(2026, 3, 15, 9, 0), "15/03/2026", "15.03.2026"},
      {"tomorrow", Nanoseconds(2027, 1, 5, 8, 0), "05/01/2027", "05.01.2027"},
      {"before the epoch", Nanoseconds(1969, 7, 20, 20, 17), "20/07/1969", "20.07.1969"},
      {"a time not known", UnknownTime, "", ""},
  };
  for (const char* locale : {"en_GB", "de_DE"}) {
    UseLocale(locale);
    for (const TimeCase& time : cases)
      EXPECT_EQ(ModifiedText(time.modified, now), locale[0] == 'e' ? time.english : time.german)
          << time.what << " in " << locale;
  }
  UseLocale("C");
}

TEST(DetailsText, TimesInFull) {
  // The added 999999 nanoseconds stay below one millisecond and must not change the text.
  const int64_t january = Nanoseconds(2027, 1, 3, 14, 5) + 999999;
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"en_GB", "3 January 2027 14:05"},
      {"de_DE", "3. Januar 2027 14:05"},
      {"fr_FR", "3 janvier 2027 14:05"},
      {"es_ES", "3 de enero de 2027 14:05"},
  };
  for (const auto& [locale, expected] : cases) {
    UseLocale(locale);
    EXPECT_EQ(FullModifiedText(january), expected) << locale;
    EXPECT_EQ(FullModifiedText(UnknownTime), "") << locale;
  }
  UseLocale("C");
}

}  // namespace
