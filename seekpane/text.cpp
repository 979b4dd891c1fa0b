#include "seekpane/text.h"

#include "platform/text/text_case.h"
#include "platform/text/utf8.h"

namespace {

size_t NextCharacter(const std::string& s, size_t index) {
  if (static_cast<unsigned char>(s[index]) < 0x80) return index + 1;
  size_t length = 0;
  DecodeCodePoint(s, index, length);
  return index + length;
}

// Byte offset n characters after the one at index; s.size() when that is
// past the end.
size_t OffsetAfter(const std::string& s, size_t index, int32_t n) {
  for (int32_t taken = 0; taken < n && index < s.size(); ++taken) index = NextCharacter(s, index);
  return index;
}

// Byte offset of character position p (from 1); s.size() when p is past the end.
size_t OffsetOf(const std::string& s, int32_t p) { return OffsetAfter(s, 0, p - 1); }

char32_t FoldedAscii(unsigned char byte) {
  return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
}

char32_t Folded(const std::string& s, size_t index, size_t& length) {
  const auto byte = static_cast<unsigned char>(s[index]);
  if (byte < 0x80) {
    length = 1;
    return FoldedAscii(byte);
  }
  return FoldLetterCase(DecodeCodePoint(s, index, length));
}

// Whether a match of t's bytes from index ends where a character of s ends, so
// that a needle cut inside a character ("\xE2\x82" of "\xE2\x82\xAC") is not
// found in it. An ASCII last byte is a character of its own.
bool EndsOnCharacter(const std::string& s, size_t index, const std::string& t) {
  if (static_cast<unsigned char>(t.back()) < 0x80) return true;
  const size_t end = index + t.size();
  while (index < end) index = NextCharacter(s, index);
  return index == end;
}

bool SameBytesAt(const std::string& s, size_t index, const std::string& t) {
  if (s.size() - index < t.size()) return false;
  for (size_t k = 0; k < t.size(); ++k) {
    if (s[index + k] != t[k]) return false;
  }
  return t.empty() || EndsOnCharacter(s, index, t);
}

// The general case, from the first character beyond ASCII on.
[[gnu::noinline]] bool SameFoldedFrom(const std::string& s, size_t at, const std::string& t,
                                      size_t k) {
  while (k < t.size()) {
    if (at >= s.size()) return false;
    size_t sLength = 0;
    size_t tLength = 0;
    if (Folded(s, at, sLength) != Folded(t, k, tLength)) return false;
    at += sLength;
    k += tLength;
  }
  return true;
}

// Kept small for ASCII, which the searches over the list meet nearly always.
bool SameFoldedAt(const std::string& s, size_t index, const std::string& t) {
  size_t at = index;
  for (size_t k = 0; k < t.size(); ++k, ++at) {
    if (at >= s.size()) return false;
    const auto sByte = static_cast<unsigned char>(s[at]);
    const auto tByte = static_cast<unsigned char>(t[k]);
    if ((sByte | tByte) >= 0x80) return SameFoldedFrom(s, at, t, k);
    if (FoldedAscii(sByte) != FoldedAscii(tByte)) return false;
  }
  return true;
}

// Whether t occurs in s starting at byte offset index.
inline bool OccursAt(const std::string& s, size_t index, const std::string& t,
                     LetterCase letterCase) {
  return letterCase == LetterCase::Exact ? SameBytesAt(s, index, t) : SameFoldedAt(s, index, t);
}

}  // namespace

int32_t Len(const std::string& s) {
  int32_t count = 0;
  for (size_t index = 0; index < s.size(); index = NextCharacter(s, index)) ++count;
  return count;
}

std::string Left(const std::string& s, int32_t n) {
  if (n <= 0) return {};
  return s.substr(0, OffsetAfter(s, 0, n));
}

std::string Mid(const std::string& s, int32_t p, int32_t n) {
  if (n <= 0) return {};
  const size_t start = OffsetOf(s, p < 1 ? 1 : p);
  if (start >= s.size()) return {};
  return s.substr(start, OffsetAfter(s, start, n) - start);
}

std::string Rest(const std::string& s, int32_t p) {
  const size_t start = OffsetOf(s, p < 1 ? 1 : p);
  return start >= s.size() ? std::string() : s.substr(start);
}

int32_t Find(const std::string& s, const std::string& t, LetterCase letterCase) {
  if (t.empty()) return 0;
  int32_t position = 1;
  for (size_t index = 0; index < s.size(); index = NextCharacter(s, index), ++position) {
    if (OccursAt(s, index, t, letterCase)) return position;
  }
  return 0;
}

int32_t FindLast(const std::string& s, const std::string& t, LetterCase letterCase) {
  if (t.empty()) return 0;
  int32_t found = 0;
  int32_t position = 1;
  for (size_t index = 0; index < s.size(); index = NextCharacter(s, index), ++position) {
    if (OccursAt(s, index, t, letterCase)) found = position;
  }
  return found;
}

bool FirstFoundAt(const std::string& s, const std::string& t, int32_t position,
                  LetterCase letterCase) {
  if (t.empty() || position < 1) return false;
  // The searches of the list ask about position 1 once per item.
  if (position == 1) return OccursAt(s, 0, t, letterCase);
  int32_t at = 1;
  for (size_t index = 0; index < s.size() && at <= position;
       index = NextCharacter(s, index), ++at) {
    if (OccursAt(s, index, t, letterCase)) return at == position;
  }
  return false;
}

bool EndsWith(const std::string& s, const std::string& t, LetterCase letterCase) {
  const int32_t sLength = Len(s);
  const int32_t tLength = Len(t);
  if (tLength > sLength) return false;
  return SameText(Rest(s, sLength - tLength + 1), t, letterCase);
}

bool SameText(const std::string& a, const std::string& b, LetterCase letterCase) {
  if (letterCase == LetterCase::Exact) return a == b;
  return Len(a) == Len(b) && OccursAt(a, 0, b, letterCase);
}

bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

std::string WithArgument(const std::string& text, const std::string& argument) {
  const size_t place = text.find("%1");
  if (place == std::string::npos) return text;
  return std::string(text).replace(place, 2, argument);
}
