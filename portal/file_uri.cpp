/*
 * Escapes a path one byte at a time without regard to its encoding, so a two-byte UTF-8 letter
 * becomes two escapes.
 */
#include "portal/file_uri.h"

namespace {

bool StaysAsItIs(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~' ||
         byte == '/';
}

}  // namespace

std::string FileUriOf(const std::string& hostPath) {
  static const char hexDigits[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char character : hostPath) {
    // Where char is signed, a byte from 0x80 up would be negative and byte >> 4 would index
    // outside hexDigits.
    const auto byte = static_cast<unsigned char>(character);
    if (StaysAsItIs(byte)) {
      uri += character;
    } else {
      uri += '%';
      // High half first: a space, 0x20, gives "%20" and the byte 0xE9 gives "%E9".
      uri += hexDigits[byte >> 4];
      uri += hexDigits[byte & 0xF];
    }
  }
  return uri;
}
