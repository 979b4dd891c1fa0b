// A content pattern accepts the first bytes of a file exactly when every pair
// of its characters is "??" or names, in hexadecimal of either letter case,
// the byte at its place.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "seekpane/content_pattern.h"

namespace {

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool ReferenceAccepts(const std::string& pattern, const std::vector<unsigned char>& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  if (pattern.size() % 2 != 0) return false;
  for (size_t pair = 0; pair < pattern.size() / 2; ++pair) {
    const char high = pattern[2 * pair];
    const char low = pattern[2 * pair + 1];
    if (high == '?' && low == '?') continue;
    if (pair >= bytes.size()) return false;
    if (UpperCase(high) != digits[bytes[pair] >> 4]) return false;
    if (UpperCase(low) != digits[bytes[pair] & 0x0F]) return false;
  }
  return true;
}

}  // namespace

// The first byte splits the input: that many pattern characters, then the
// file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t patternLength = data[0] < size - 1 ? data[0] : size - 1;
  const std::string pattern(reinterpret_cast<const char*>(data + 1), patternLength);
  const std::vector<unsigned char> bytes(data + 1 + patternLength, data + size);
  if (PatternAccepts(pattern, bytes) != ReferenceAccepts(pattern, bytes)) abort();
  return 0;
}
