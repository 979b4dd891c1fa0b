#include <unicode/ucol.h>

#include <mutex>

#include "platform/text/qt/collation_key.h"

namespace {

struct OpenCollator {
  QLocale locale{QLocale::C};
  UCollator* collator = nullptr;
  ~OpenCollator() { ucol_close(collator); }
};

// ICU's own root collation when it has none for the locale: it falls back
// through the locale's parents there by itself.
// Numbers are collated by their value, two digits to a byte of key.
UCollator* OpenedFor(const QLocale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = ucol_open(locale.name().toUtf8().constData(), &status);
  if (U_FAILURE(status)) {
    ucol_close(collator);
    status = U_ZERO_ERROR;
    collator = ucol_open("", &status);
  }
  if (collator != nullptr) ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
  return collator;
}

// Opening a collator reads its rules and takes milliseconds; a copy of one
// open already takes microseconds. The last locale's is kept for the copies.
std::mutex openedLock;
OpenCollator opened;

UCollator* CollatorFor(const QLocale& locale) {
  std::lock_guard<std::mutex> hold(openedLock);
  if (opened.collator == nullptr || opened.locale != locale) {
    ucol_close(opened.collator);
    opened.collator = OpenedFor(locale);
    opened.locale = locale;
  }
  if (opened.collator == nullptr) return nullptr;
  UErrorCode status = U_ZERO_ERROR;
  UCollator* copy = ucol_clone(opened.collator, &status);
  if (U_SUCCESS(status)) return copy;
  ucol_close(copy);
  return OpenedFor(locale);
}

// A collator is used by one thread at a time: each thread has its own copy,
// made again when the program's locale changes.
UCollator* ThreadCollator(const QLocale& locale) {
  thread_local OpenCollator open;
  if (open.collator == nullptr || open.locale != locale) {
    ucol_close(open.collator);
    open.collator = CollatorFor(locale);
    open.locale = locale;
  }
  return open.collator;
}

}  // namespace

void AppendCollationKey(std::string& key, std::u16string_view text, const QLocale& locale) {
  // Without even ICU's root collation the names' bytes alone order them.
  UCollator* collator = ThreadCollator(locale);
  const size_t start = key.size();
  if (collator == nullptr) {
    key.push_back('\0');
    return;
  }
  const auto* source = reinterpret_cast<const UChar*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  size_t room = 3 * text.size() + 16;
  for (;;) {
    key.resize(start + room);
    const int32_t made =
        ucol_getSortKey(collator, source, length, reinterpret_cast<uint8_t*>(key.data() + start),
                        static_cast<int32_t>(room));
    if (made > 0 && static_cast<size_t>(made) <= room) {
      key.resize(start + static_cast<size_t>(made));
      return;
    }
    if (made <= 0) {
      key.resize(start);
      key.push_back('\0');
      return;
    }
    room = static_cast<size_t>(made);
  }
}

bool CollationOrdersNumbers() { return true; }
