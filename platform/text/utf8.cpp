/*
 * Reads and writes UTF-8 one code point at a time. Bytes that form no sequence come back one by
 * one as code points from U+DC80 to U+DCFF, so decoding goes on past them, and surrogates pass in
 * both directions like other three-byte values.
 */
#include "platform/text/utf8.h"

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t DecodeCodePoint(std::string_view text, size_t index, size_t& length) {
  // The caller must keep index below the size of text.
  const auto lead = static_cast<unsigned char>(text[index]);
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  size_t count = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    count = 2;
    value = lead & 0x1F;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    count = 3;
    value = lead & 0x0F;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    count = 4;
    value = lead & 0x07;
    smallest = 0x10000;
  }
  if (count == 0 || index + count > text.size()) {
    length = 1;
    // Takes one byte only, so 0xFF gives U+DCFF and the next byte gets its own try as a lead.
    return 0xDC00 + lead;
  }
  for (size_t k = 1; k < count; ++k) {
    const auto byte = static_cast<unsigned char>(text[index + k]);
    if (!IsContinuation(byte)) {
      length = 1;
      return 0xDC00 + lead;
    }
    value = (value << 6) | (byte & 0x3F);
  }
  // Rejects forms longer than needed: E0 80 80 works out to 0, below the 0x800 that three bytes
  // must reach.
  if (value < smallest || value > 0x10FFFF) {
    length = 1;
    return 0xDC00 + lead;
  }
  length = count;
  return value;
}

// For example é, U+00E9, takes the second branch and becomes C3 A9.
void AppendCodePoint(std::string& text, char32_t codePoint) {
  if (codePoint < 0x80) {
    text.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    text.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    text.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}
