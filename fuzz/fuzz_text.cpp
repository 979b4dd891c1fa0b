// The text operations agree with the same operations done over the list of
// characters, for any bytes and for positions and lengths anywhere in their
// integer type.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/reference_text.h"
#include "platform/text/text_case.h"
#include "seekpane/text.h"

namespace {

using Characters = std::vector<std::string>;

// Exact compares the bytes of the two characters, Ignored their folded code points.
bool SameCharacter(const std::string& a, const std::string& b, LetterCase letterCase) {
  if (letterCase == LetterCase::Exact) return a == b;
  return FoldLetterCase(ReferenceCodePoint(a)) == FoldLetterCase(ReferenceCodePoint(b));
}

// The length test comes first and keeps s[at + k] in range. An empty t occurs at every index up to
// s.size().
bool OccursAt(const Characters& s, size_t at, const Characters& t, LetterCase letterCase) {
  if (at + t.size() > s.size()) return false;
  for (size_t k = 0; k < t.size(); ++k) {
    if (!SameCharacter(s[at + k], t[k], letterCase)) return false;
  }
  return true;
}

// Results count characters from 1, and 0 means not found, which is also the answer for an empty t.
// Finding "b" in "aéb" gives 3, although b is the fourth byte.
int32_t ReferenceFind(const Characters& s, const Characters& t, LetterCase letterCase) {
  if (t.empty()) return 0;
  for (size_t at = 0; at < s.size(); ++at) {
    if (OccursAt(s, at, t, letterCase)) return static_cast<int32_t>(at + 1);
  }
  return 0;
}

int32_t ReferenceFindLast(const Characters& s, const Characters& t, LetterCase letterCase) {
  if (t.empty()) return 0;
  // The comparison happens before the decrement, so the unsigned index still visits 0 and then
  // stops. For "ab" in "abab" the first match from the end is at index 2, which gives 3.
  for (size_t at = s.size(); at-- > 0;) {
    if (OccursAt(s, at, t, letterCase)) return static_cast<int32_t>(at + 1);
  }
  return 0;
}

// A negative n must be caught before the cast, which would turn it into a huge length and return
// the whole text. An n past the end is cut by ReferenceJoined.
std::string ReferenceLeft(const Characters& s, int32_t n) {
  return n <= 0 ? std::string() : ReferenceJoined(s, 0, static_cast<size_t>(n));
}

// A position before the first counts as the first.
std::string ReferenceMid(const Characters& s, int32_t p, int32_t n) {
  // 64 bits keep the end position from overflowing: p = 2 with n = 2147483647 ends at 2147483648.
  // A p of -3 with n = 2 still gives two characters, since the length is not shortened.
  const int64_t first = p < 1 ? 1 : p;
  if (n <= 0 || first > static_cast<int64_t>(s.size())) return {};
  return ReferenceJoined(s, static_cast<size_t>(first - 1), static_cast<size_t>(first - 1 + n));
}

std::string ReferenceRest(const Characters& s, int32_t p) {
  const int64_t first = p < 1 ? 1 : p;
  if (first > static_cast<int64_t>(s.size())) return {};
  return ReferenceJoined(s, static_cast<size_t>(first - 1), s.size());
}

// The size test keeps the subtraction from wrapping. Every text ends with an empty t, although
// ReferenceFind reports an empty t as not found.
bool ReferenceEndsWith(const Characters& s, const Characters& t, LetterCase letterCase) {
  return t.size() <= s.size() && OccursAt(s, s.size() - t.size(), t, letterCase);
}

// Sizes are compared in characters, not bytes, because the two cases of a letter can differ in
// their UTF-8 length.
bool ReferenceSameText(const Characters& a, const Characters& b, LetterCase letterCase) {
  return a.size() == b.size() && OccursAt(a, 0, b, letterCase);
}

// Positions and lengths are mostly the interesting ones: the limits of the
// type and the edges of the text.
int32_t PickNumber(FuzzedDataProvider& input, int32_t length) {
  constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
  constexpr int32_t highest = std::numeric_limits<int32_t>::max();
  const int32_t chosen[] = {lowest, lowest + 1, -1,         0,           1,
                            2,      length,     length + 1, highest - 1, highest};
  // The range includes one number past the last index; that pick, 10 here, draws an arbitrary
  // int32_t instead of a listed one.
  const size_t pick = input.ConsumeIntegralInRange<size_t>(0, std::size(chosen));
  return pick < std::size(chosen) ? chosen[pick] : input.ConsumeIntegral<int32_t>();
}

// abort is what the fuzzer reports as a failure, and unlike assert it also works in builds that
// define NDEBUG.
void Check(bool agrees) {
  if (!agrees) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  // At most 64 bytes, so length + 1 in PickNumber cannot overflow.
  const std::string s = input.ConsumeRandomLengthString(64);
  std::string t = input.ConsumeRandomLengthString(16);
  // A piece of s cut anywhere, even inside a character, is the needle most
  // likely to be found.
  if (input.ConsumeBool() && !s.empty()) {
    const size_t from = input.ConsumeIntegralInRange<size_t>(0, s.size() - 1);
    t = s.substr(from, input.ConsumeIntegralInRange<size_t>(0, s.size() - from));
  }
  // Both texts are split separately, so a needle cut inside a character becomes single-byte
  // characters. With s = "é" (C3 A9) and t = C3, an exact search must give 0 even though the byte
  // is there.
  const Characters sCharacters = ReferenceCharacters(s);
  const Characters tCharacters = ReferenceCharacters(t);
  const auto length = static_cast<int32_t>(sCharacters.size());
  const int32_t p = PickNumber(input, length);
  const int32_t n = PickNumber(input, length);

  Check(Len(s) == length);
  Check(Left(s, n) == ReferenceLeft(sCharacters, n));
  Check(Mid(s, p, n) == ReferenceMid(sCharacters, p, n));
  Check(Rest(s, p) == ReferenceRest(sCharacters, p));
  for (const LetterCase letterCase : {LetterCase::Exact, LetterCase::Ignored}) {
    const int32_t found = ReferenceFind(sCharacters, tCharacters, letterCase);
    Check(Find(s, t, letterCase) == found);
    Check(FindLast(s, t, letterCase) == ReferenceFindLast(sCharacters, tCharacters, letterCase));
    // True only when the first occurrence is at p, not a later one. Without p > 0, a p of 0 would
    // equal the result for not found.
    Check(FirstFoundAt(s, t, p, letterCase) == (p > 0 && found == p));
    Check(EndsWith(s, t, letterCase) == ReferenceEndsWith(sCharacters, tCharacters, letterCase));
    Check(SameText(s, t, letterCase) == ReferenceSameText(sCharacters, tCharacters, letterCase));
  }
  return 0;
}
