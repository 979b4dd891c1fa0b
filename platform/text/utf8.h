#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Dialogue text is UTF-8 that may also carry lone surrogates (U+D800..U+DFFF,
// three bytes each), the form that bytes of non-UTF-8 host names take.

// Decodes the code point at text[index], accepting surrogates; a byte that
// starts no sequence is returned as U+DC00 + byte and counts one byte.
char32_t DecodeCodePoint(std::string_view text, size_t index, size_t& length);
void AppendCodePoint(std::string& text, char32_t codePoint);
