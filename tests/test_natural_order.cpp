/*
 * Checks the sort keys that two append functions write, comparing them byte by byte as strings. A
 * table holds names already in the expected order with the locales it applies to; the first test
 * compares neighbours in it and then sorts it from the reversed order. The other tests check that
 * each name has a repeatable key of its own, and that the collation key is the leading part of the
 * whole key. No locale is passed in: each test sets QLocale's process-wide default first and puts
 * the C locale back at its end.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/natural_order.h"

namespace {

using Names = std::vector<std::string>;

// The four bytes put in first are cut off again, which works only if AppendNaturalKey appends.
// Were it to replace the string, the first four bytes of the key would be lost.
std::string KeyOf(const std::string& name) {
  std::string key = "kept";
  AppendNaturalKey(key, name);
  return key.substr(4);
}

// Names in the order that their keys must give, in the locales named.
struct Order {
  const char* what;
  std::vector<const char*> locales;
  // Strictly ascending: neighbours are compared with less-than, and a pair with equal keys fails.
  Names names;
};

// Stays above Orders, whose rows copy it: objects at namespace scope are initialised in the order
// they are defined.
const std::vector<const char*> Everywhere = {"de_DE", "C", "en_US", "sv_SE"};

const Order Orders[] = {
    {"numbers by their value",
     Everywhere,
     {"take", "take.wav", "take01.wav", "take1.wav", "take02.wav", "take2.wav", "take10.wav",
      "take10a.wav", "take100.wav"}},
    {"numbers first and last",
     Everywhere,
     {"007.txt", "7.txt", "9 lives.txt", "10 lives.txt", "x9", "x10", "x10y", "x11"}},
    {"runs of digits beyond 64 bits",
     Everywhere,
     {"n9", "n18446744073709551615", "n18446744073709551616", "n99999999999999999999",
      "n100000000000000000000", "n123456789012345678901234567890",
      "n1234567890123456789012345678901"}},
    {"letter case",
     Everywhere,
     {"apple", "Apple", "apples", "banana", "Banana", "BANANA", "cherry"}},
    {"accents after the letters, not after z",
     {"de_DE", "C", "en_US"},
     {"Abend", "Apfel", "Äpfel", "Arm", "resume", "résumé", "resumes", "Zebra"}},
    {"Swedish letters after z", {"sv_SE"}, {"Abend", "Apfel", "Arm", "Zebra", "Äpfel"}},
    {"dots and spaces",
     Everywhere,
     {".hidden", ".profile", "2.txt", "read me.txt", "read.me", "readme", "readme.txt", "readme2"}},
};

TEST(NaturalOrder, KeysOrderNamesInEachLocale) {
  for (const Order& order : Orders) {
    for (const char* locale : order.locales) {
      SCOPED_TRACE(std::string(order.what) + " in " + locale);
      QLocale::setDefault(QLocale(locale));
      for (size_t index = 1; index < order.names.size(); ++index)
        EXPECT_LT(KeyOf(order.names[index - 1]), KeyOf(order.names[index]))
            << order.names[index - 1] << " before " << order.names[index];
      // Reversed first, or a sort that moved nothing would pass too.
      Names reversed(order.names.rbegin(), order.names.rend());
      std::sort(reversed.begin(), reversed.end(),
                [](const std::string& a, const std::string& b) { return KeyOf(a) < KeyOf(b); });
      EXPECT_EQ(reversed, order.names);
    }
  }
  QLocale::setDefault(QLocale::c());
}

// Names the locale counts as equal, and names that are not UTF-8, each keep a
// key of their own, the same every time, next to their likes.
TEST(NaturalOrder, EveryNameHasAKeyOfItsOwn) {
  const Names names = {"",
                       "e",
                       "\xC3\xA9",   // é composed
                       "e\xCC\x81",  // é decomposed
                       "f",
                       "take02",
                       "take2",
                       "a\xED\xB3\xBF",  // a byte that is not UTF-8, as the dialogue carries it
                       "a\xFF",
                       "a\xED\xA0\x80z",  // a lone high surrogate
                       "\xF0\x9F\x8E\xB5 song"};
  for (const char* locale : {"de_DE", "C"}) {
    SCOPED_TRACE(locale);
    QLocale::setDefault(QLocale(locale));
    std::vector<std::string> keys;
    for (const std::string& name : names) {
      keys.push_back(KeyOf(name));
      EXPECT_EQ(KeyOf(name), keys.back()) << name;
    }
    std::sort(keys.begin(), keys.end());
    // Sorting brings equal keys side by side, and finding no equal neighbours shows that all keys
    // differ.
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    EXPECT_LT(KeyOf(""), KeyOf("e"));
    for (const char* accented : {"\xC3\xA9", "e\xCC\x81"}) {
      EXPECT_LT(KeyOf("e"), KeyOf(accented));
      EXPECT_LT(KeyOf(accented), KeyOf("f"));
    }
  }
  QLocale::setDefault(QLocale::c());
}

// Without the name's bytes the keys still order names the same way, and names
// the locale counts as equal have equal keys.
TEST(NaturalOrder, CollationKeysOrderAsTheWholeKeysDo) {
  const auto collationKey = [](const std::string& name) {
    std::string key = "kept";
    AppendNaturalCollationKey(key, name);
    return key.substr(4);
  };
  QLocale::setDefault(QLocale("de_DE"));
  for (const Order& order : Orders) {
    SCOPED_TRACE(order.what);
    // The string_view makes this compare characters; two const char pointers would compare
    // addresses. The Swedish row is the one skipped.
    if (std::find(order.locales.begin(), order.locales.end(), std::string_view("de_DE")) ==
        order.locales.end())
      continue;
    for (size_t index = 1; index < order.names.size(); ++index) {
      const std::string& before = order.names[index - 1];
      const std::string& after = order.names[index];
      // Equal is allowed here, as for take02 and take2, whose difference only the whole key shows.
      EXPECT_LE(collationKey(before), collationKey(after)) << before << " before " << after;
      // rfind from position 0 can match only at the start, which makes this a prefix test.
      EXPECT_EQ(KeyOf(after).rfind(collationKey(after), 0), 0u) << after;
    }
  }
  EXPECT_EQ(collationKey("take02"), collationKey("take2"));
  EXPECT_EQ(collationKey("\xC3\xA9"), collationKey("e\xCC\x81"));
  EXPECT_LT(collationKey("take2"), collationKey("take10"));
  QLocale::setDefault(QLocale::c());
}

}  // namespace
