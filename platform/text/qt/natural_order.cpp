#include "platform/text/natural_order.h"

#include <QLocale>
#include <atomic>

#include "platform/text/qt/collation_key.h"
#include "platform/text/utf8.h"

namespace {

bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

void AppendUtf16(std::u16string& text, char32_t codePoint) {
  if (codePoint < 0x10000) {
    text.push_back(static_cast<char16_t>(codePoint));
    return;
  }
  codePoint -= 0x10000;
  text.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
  text.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// A run of digits as digits that a collation, which orders digits one by one,
// orders by the number's value: its count of digits, leading zeros dropped,
// then the digits. A count below 9 is one digit; a larger one is 9 and the
// count in nine digits, so that every count orders after the smaller ones.
void AppendNumber(std::u16string& text, std::string_view digits) {
  size_t first = 0;
  while (first + 1 < digits.size() && digits[first] == '0') ++first;
  const size_t count = digits.size() - first;
  if (count < 9) {
    text.push_back(static_cast<char16_t>(u'0' + count));
  } else {
    text.push_back(u'9');
    for (size_t power = 100000000; power > 0; power /= 10)
      text.push_back(static_cast<char16_t>(u'0' + count / power % 10));
  }
  for (size_t index = first; index < digits.size(); ++index)
    text.push_back(static_cast<char16_t>(digits[index]));
}

// The name as the collation is given it: UTF-16, lone surrogates kept, each
// run of ASCII digits ordered by its value. A collation that orders numbers
// itself (ICU's) takes the digits as they are, and reads the decimal digits of
// every script, so that a run of them is one number.
void CollatedForm(std::u16string& text, std::string_view name) {
  static const bool numbersByCollation = CollationOrdersNumbers();
  text.clear();
  for (size_t index = 0; index < name.size();) {
    if (!numbersByCollation && IsDigit(name[index])) {
      size_t end = index + 1;
      while (end < name.size() && IsDigit(name[end])) ++end;
      AppendNumber(text, name.substr(index, end - index));
      index = end;
      continue;
    }
    size_t length = 0;
    AppendUtf16(text, DecodeCodePoint(name, index, length));
    index += length;
  }
}

// The C locale collates by code points alone, capitals before every small
// letter and accented letters after z; names sort there as in English.
QLocale CollationLocaleOf(const QLocale& program) {
  return program.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                          : program;
}

// Set while a listing's keys are made: the program's locale then, which the
// keys need not ask for each name.
std::atomic<bool> localeFixed{false};
QLocale fixedLocale{QLocale::C};

}  // namespace

void FixNaturalKeyLocale() {
  localeFixed.store(false, std::memory_order_release);
  fixedLocale = CollationLocaleOf(QLocale());
  localeFixed.store(true, std::memory_order_release);
}

void AppendNaturalCollationKey(std::string& key, std::string_view name) {
  if (!name.empty()) {
    thread_local std::u16string collated;
    CollatedForm(collated, name);
    // The fixed locale is lent, not copied: a copy's count is shared by
    // every thread that makes keys.
    if (localeFixed.load(std::memory_order_acquire))
      AppendCollationKey(key, collated, fixedLocale);
    else
      AppendCollationKey(key, collated, CollationLocaleOf(QLocale()));
  } else {
    key.push_back('\0');
  }
}

// The collation's key ends in its one zero byte, so the name's own bytes
// after it decide between names the collation counts as equal.
void AppendNaturalKey(std::string& key, std::string_view name) {
  AppendNaturalCollationKey(key, name);
  key.append(name);
}
