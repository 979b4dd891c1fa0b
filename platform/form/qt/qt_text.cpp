/*
 * Converts text between UTF-8 and Qt's UTF-16, one code point at a time, with a shortcut for plain
 * ASCII on the way in.
 */
#include "platform/form/qt/qt_text.h"

#include <QChar>

#include "platform/text/utf8.h"

namespace {

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

QString ToQt(std::string_view text) {
  // ASCII bytes have the same values in Latin-1, so they need no decoding.
  if (IsAscii(text)) return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  QString result;
  result.reserve(static_cast<qsizetype>(text.size()));
  for (size_t index = 0; index < text.size();) {
    size_t length = 0;
    const char32_t codePoint = DecodeCodePoint(text, index, length);
    // A code point past the 16-bit range takes two units: U+1F600 becomes D83D DE00.
    if (codePoint >= 0x10000) {
      result.append(QChar(QChar::highSurrogate(codePoint)));
      result.append(QChar(QChar::lowSurrogate(codePoint)));
    } else {
      result.append(QChar(static_cast<char16_t>(codePoint)));
    }
    index += length;
  }
  return result;
}

std::string FromQt(const QString& text) {
  std::string result;
  result.reserve(static_cast<size_t>(text.size()));
  const qsizetype size = text.size();
  for (qsizetype index = 0; index < size; ++index) {
    const char16_t unit = text.at(index).unicode();
    // A pair is joined before encoding, and the second unit is then skipped. A high surrogate at
    // the very end has no partner and is encoded alone.
    if (QChar::isHighSurrogate(unit) && index + 1 < size &&
        QChar::isLowSurrogate(text.at(index + 1).unicode())) {
      AppendCodePoint(result, QChar::surrogateToUcs4(unit, text.at(index + 1).unicode()));
      ++index;
    } else {
      AppendCodePoint(result, unit);
    }
  }
  return result;
}
