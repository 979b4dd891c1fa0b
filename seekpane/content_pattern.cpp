/*
 * Matches hexadecimal content patterns against a file's first bytes, and says in words what makes
 * a text no pattern.
 */
#include "seekpane/content_pattern.h"

namespace {

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

bool IsAscii(const std::string& text) {
  for (const char c : text) {
    // Plain char may be signed: without the cast, bytes from 0x80 up could compare as negative and
    // pass for ASCII.
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

// A pattern of odd length ends with a single character that no pair of digits
// equals, so it never matches.
bool PatternAccepts(const std::string& pattern, const unsigned char* bytes, size_t got) {
  if (!IsAscii(pattern)) return false;
  for (size_t k = 0; k < pattern.size(); k += 2) {
    if (k + 1 >= pattern.size()) return false;
    const char high = pattern[k];
    const char low = pattern[k + 1];
    if (high == '?' && low == '?') continue;
    if (k / 2 >= got) return false;
    const unsigned char byte = bytes[k / 2];
    // A character that is no digit gives -1, which no half byte (0 to 15) equals, so "?D" never
    // matches.
    if (HexValue(high) != (byte >> 4) || HexValue(low) != (byte & 0x0F)) return false;
  }
  return true;
}

std::string PatternFault(const std::string& text) {
  if (text.empty()) return "is empty";
  if (text.size() % 2 != 0)
    return "has an odd length (" + std::to_string(text.size()) + " characters): a pattern is pairs";
  for (size_t k = 0; k < text.size(); k += 2) {
    const char high = text[k];
    const char low = text[k + 1];
    if ((high == '?' && low == '?') || (HexValue(high) >= 0 && HexValue(low) >= 0)) continue;
    return "holds '" + text.substr(k, 2) + "', which is neither two hexadecimal digits nor ??";
  }
  return {};
}
