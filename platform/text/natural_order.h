#pragma once

#include <string>
#include <string_view>

// Appends to key the natural sort key of a name (the dialogue's text: UTF-8
// that may carry lone surrogates), in the program's locale: two keys compared
// bytewise (as unsigned, a shorter one first) order their names as people
// expect, "take2" before "take10", letter case and accents as the locale
// compares them. Names that the locale counts as equal ("take02" and
// "take2", a name in two Unicode normal forms) are told apart by their bytes,
// so that the order is total and the same on every listing. Safe on any
// thread.
void AppendNaturalKey(std::string& key, std::string_view name);

// The same key without the name's own bytes at its end: names the locale
// counts as equal have equal keys, for a caller that tells them apart itself.
// A third shorter, which a list of a million names feels.
void AppendNaturalCollationKey(std::string& key, std::string_view name);

// Takes the program's locale of now for the keys made from here on, so that
// each key need not ask for it; until called, each key asks.
void FixNaturalKeyLocale();
