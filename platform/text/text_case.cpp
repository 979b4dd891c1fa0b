/*
 * Folds ASCII directly and looks other code points up in CaseFoldRuns, leaving those that no run
 * covers unchanged.
 */
#include "platform/text/text_case.h"

#include <algorithm>
#include <iterator>

#include "platform/text/case_fold_table.h"

char32_t FoldLetterCase(char32_t codePoint) {
  if (codePoint < 0x80) {
    return (codePoint >= 'A' && codePoint <= 'Z') ? codePoint + ('a' - 'A') : codePoint;
  }
  // The binary search needs CaseFoldRuns sorted by first.
  const auto after =
      std::upper_bound(std::begin(CaseFoldRuns), std::end(CaseFoldRuns), codePoint,
                       [](char32_t value, const CaseFoldRun& run) { return value < run.first; });
  if (after == std::begin(CaseFoldRuns)) return codePoint;
  const CaseFoldRun& run = *std::prev(after);
  const char32_t offset = codePoint - run.first;
  // A run with first 0x100, step 2 and count 3 would cover 0x100, 0x102 and 0x104, but not 0x101.
  if (offset % run.step != 0 || offset / run.step >= run.count) return codePoint;
  return static_cast<char32_t>(static_cast<int32_t>(codePoint) + run.delta);
}
