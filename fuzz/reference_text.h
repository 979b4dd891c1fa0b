#pragma once

#include <string>
#include <vector>

// How the dialogue's text splits into characters, written out plainly for the
// fuzz targets: a complete UTF-8 sequence (a lone surrogate's three bytes
// included, as the dialogue carries the bytes of host names that way) is one
// character; every other byte is one character of its own, whose code point is
// U+DC00 + the byte, as it shows in Qt.

inline size_t ReferenceCharacterLength(const std::string& s, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const auto within = [&](size_t k, unsigned lowest, unsigned highest) {
    return i + k < s.size() && at(k) >= lowest && at(k) <= highest;
  };
  const unsigned lead = at(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return within(1, 0x80, 0xBF) ? 2 : 1;
  if (lead == 0xE0) return within(1, 0xA0, 0xBF) && within(2, 0x80, 0xBF) ? 3 : 1;
  if (lead >= 0xE1 && lead <= 0xEF) return within(1, 0x80, 0xBF) && within(2, 0x80, 0xBF) ? 3 : 1;
  if (lead == 0xF0)
    return within(1, 0x90, 0xBF) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 1;
  if (lead >= 0xF1 && lead <= 0xF3)
    return within(1, 0x80, 0xBF) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 1;
  if (lead == 0xF4)
    return within(1, 0x80, 0x8F) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 1;
  return 1;
}

inline std::vector<std::string> ReferenceCharacters(const std::string& s) {
  std::vector<std::string> characters;
  for (size_t i = 0; i < s.size();) {
    const size_t length = ReferenceCharacterLength(s, i);
    characters.push_back(s.substr(i, length));
    i += length;
  }
  return characters;
}

inline char32_t ReferenceCodePoint(const std::string& character) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(character[k]); };
  switch (character.size()) {
    case 1:
      return byte(0) < 0x80 ? byte(0) : 0xDC00 + byte(0);
    case 2:
      return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
      return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
      return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
             (byte(3) & 0x3F);
  }
}

inline std::string ReferenceJoined(const std::vector<std::string>& characters, size_t from,
                                   size_t to) {
  std::string joined;
  for (size_t k = from; k < to && k < characters.size(); ++k) joined += characters[k];
  return joined;
}
