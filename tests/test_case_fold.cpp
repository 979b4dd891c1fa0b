// The dialogue's letter-case folding, which links no Qt, folds every code
// point exactly as Qt's own folding does.
#include <gtest/gtest.h>

#include <QChar>
#include <cstdint>

#include "platform/text/text_case.h"

namespace {

TEST(CaseFoldTest, EveryCodePointFoldsAsQtFoldsIt) {
  int mismatches = 0;
  for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
    const char32_t expected = QChar::toCaseFolded(codePoint);
    const char32_t folded = FoldLetterCase(codePoint);
    if (folded == expected) continue;
    ADD_FAILURE() << std::hex << "U+" << static_cast<uint32_t>(codePoint) << " folds to U+"
                  << static_cast<uint32_t>(folded) << ", Qt's to U+"
                  << static_cast<uint32_t>(expected);
    if (++mismatches == 10) break;
  }
}

TEST(CaseFoldTest, CodePointsPastUnicodeStayAsTheyAre) {
  for (const char32_t codePoint : {char32_t{0x110000}, char32_t{0x7FFFFFFF}})
    EXPECT_EQ(FoldLetterCase(codePoint), codePoint);
}

}  // namespace
