/*
 * Makes sort keys with Windows' LCMapStringEx, keeping the last locale's name per thread, and
 * appends them after whatever key already holds.
 */
#include <windows.h>

#include <algorithm>

#include "platform/text/qt/collation_key.h"

namespace {

// The locale's name as Windows knows it; the invariant locale's collation when
// Windows has none for it.
const std::wstring& LocaleName(const QLocale& locale) {
  thread_local QLocale named{QLocale::C};
  thread_local std::wstring name;
  if (named != locale || name.empty()) {
    name = locale.bcp47Name().toStdWString();
    if (!IsValidLocaleName(name.c_str())) name.clear();
    named = locale;
  }
  return name;
}

// For a sort key, room and the result count bytes, although the buffer is passed as wide text; a
// result of 0 means failure.
int MakeKey(const std::wstring& locale, std::u16string_view text, char* into, int room) {
  return LCMapStringEx(locale.c_str(), LCMAP_SORTKEY, reinterpret_cast<LPCWSTR>(text.data()),
                       static_cast<int>(text.size()), reinterpret_cast<LPWSTR>(into), room, nullptr,
                       nullptr, 0);
}

}  // namespace

void AppendCollationKey(std::string& key, std::u16string_view text, const QLocale& locale) {
  const std::wstring& name = LocaleName(locale);
  const size_t start = key.size();
  int room = static_cast<int>(4 * text.size() + 16);
  key.resize(start + static_cast<size_t>(room));
  int made = MakeKey(name, text, key.data() + start, room);
  // Only a guess that proved too small is measured and tried again; any other failure leaves made
  // at 0, and the key becomes a lone zero byte.
  if (made == 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    room = MakeKey(name, text, nullptr, 0);
    key.resize(start + static_cast<size_t>(std::max(room, 0)));
    made = room > 0 ? MakeKey(name, text, key.data() + start, room) : 0;
  }
  key.resize(start + static_cast<size_t>(std::max(made, 0)));
  // Without a key the names' bytes alone order them.
  if (key.size() == start || key.back() != '\0') key.push_back('\0');
}

// Callers therefore put each number's count of digits before it: take2 is collated as take12 and
// take10 as take210, which orders them by value.
bool CollationOrdersNumbers() { return false; }
