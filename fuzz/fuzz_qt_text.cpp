// The dialogue's text and Qt's strings convert without loss: every QString,
// lone surrogates included, comes back unit for unit from the dialogue's text,
// and every text the dialogue holds comes back byte for byte from Qt.
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/reference_text.h"
#include "platform/form/qt/qt_text.h"

namespace {

bool IsHighSurrogate(char32_t codePoint) { return codePoint >= 0xD800 && codePoint <= 0xDBFF; }
bool IsLowSurrogate(char32_t codePoint) { return codePoint >= 0xDC00 && codePoint <= 0xDFFF; }

// The UTF-16 units Qt shows for a text: each character's code point, an
// invalid byte as U+DC00 + the byte.
QString ReferenceUnits(const std::vector<std::string>& characters) {
  QString units;
  for (const std::string& character : characters) {
    const char32_t codePoint = ReferenceCodePoint(character);
    if (codePoint >= 0x10000) {
      units.append(QChar(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10))));
      units.append(QChar(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF))));
    } else {
      units.append(QChar(static_cast<char16_t>(codePoint)));
    }
  }
  return units;
}

// A text the dialogue holds: only complete sequences, and no high surrogate
// right before a low one (Qt would read the two as one character, and the
// dialogue holds that character in its four-byte form).
bool IsHeldText(const std::vector<std::string>& characters) {
  for (size_t k = 0; k < characters.size(); ++k) {
    const char32_t codePoint = ReferenceCodePoint(characters[k]);
    if (characters[k].size() == 1 && codePoint >= 0x80) return false;
    if (IsHighSurrogate(codePoint) && k + 1 < characters.size() &&
        IsLowSurrogate(ReferenceCodePoint(characters[k + 1])))
      return false;
  }
  return true;
}

void Check(bool holds) {
  if (!holds) abort();
}

}  // namespace

// The input read twice: as dialogue text (bytes), and as UTF-16 units for a
// QString.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> characters = ReferenceCharacters(text);
  const QString shown = ToQt(text);
  Check(shown == ReferenceUnits(characters));
  if (IsHeldText(characters)) Check(FromQt(shown) == text);

  QString units;
  for (size_t k = 0; k + 1 < size; k += 2)
    units.append(QChar(static_cast<char16_t>(data[k] | (data[k + 1] << 8))));
  const std::string held = FromQt(units);
  Check(IsHeldText(ReferenceCharacters(held)));
  Check(ToQt(held) == units);
  return 0;
}
