#include <windows.h>

#include "platform/text/text_case.h"

// In the dialogue Qt folds letter case. The Windows tests run without Qt, so
// here the host's invariant lower case stands in for it.
char32_t FoldLetterCase(char32_t codePoint) {
  if (codePoint < 0x80) {
    return (codePoint >= 'A' && codePoint <= 'Z') ? codePoint + ('a' - 'A') : codePoint;
  }
  wchar_t units[2];
  int length = 1;
  if (codePoint >= 0x10000) {
    units[0] = static_cast<wchar_t>(0xD800 + ((codePoint - 0x10000) >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
    length = 2;
  } else {
    units[0] = static_cast<wchar_t>(codePoint);
  }
  wchar_t lowered[2];
  if (LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, units, length, lowered, 2, nullptr,
                    nullptr, 0) != length)
    return codePoint;
  if (length == 1) return static_cast<char16_t>(lowered[0]);
  return 0x10000 + ((static_cast<char16_t>(lowered[0]) - 0xD800) << 10) +
         (static_cast<char16_t>(lowered[1]) - 0xDC00);
}
