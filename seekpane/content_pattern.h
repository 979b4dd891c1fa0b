#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Whether a content pattern accepts a file that begins with bytes: each pair of
// pattern characters is "??" or names the byte at its place in hexadecimal,
// letters in either case. A pattern of odd length, one that is not ASCII, or
// one with more pairs naming bytes than bytes holds never accepts.
bool PatternAccepts(const std::string& pattern, const unsigned char* bytes, size_t got);
inline bool PatternAccepts(const std::string& pattern, const std::vector<unsigned char>& bytes) {
  return PatternAccepts(pattern, bytes.data(), bytes.size());
}

// Why text is no content pattern, or empty text when it is one: one or more
// pairs, each two hexadecimal digits (either letter case) or "??".
std::string PatternFault(const std::string& text);
