#pragma once

#include <QLocale>
#include <string>
#include <string_view>

// The host's collation: appends the sort key of a non-empty UTF-16 text in
// the locale given, as its collation library makes it, ending in its one zero
// byte, so that comparing keys bytewise orders texts as the locale compares
// them. A locale the host cannot collate in gives its root collation's key.
void AppendCollationKey(std::string& key, std::u16string_view text, const QLocale& locale);

// Whether the host's collation orders each run of digits by its number's
// value itself, in few bytes of key; else the digits are compared one by one.
bool CollationOrdersNumbers();
