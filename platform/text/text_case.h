#pragma once

// The case-folded form of one Unicode code point, so that texts can be compared
// without regard to letter case ('A' and 'a', 'É' and 'é' fold alike).
char32_t FoldLetterCase(char32_t codePoint);
