// The path mapping both ways. A host path that has a dialogue path maps back
// to the same bytes. A dialogue path maps to the host path that its own
// segments name: the drive C: (any case) is the root, each backslash a
// separator, each carried byte U+DC80..U+DCFF its byte again, U+DC5C a
// name's own backslash, every other character its own bytes; so no segment gains a separator, a
// "..", a NUL or another drive that the text did not hold, and anything else is refused.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/reference_text.h"
#include "platform/files/path_mapping.h"
#include "seekpane/seekpane.h"

namespace {

void Check(bool holds) {
  if (!holds) abort();
}

std::string ReferenceHostSegments(const std::string& text) {
  std::string host;
  for (const std::string& character : ReferenceCharacters(text)) {
    const char32_t codePoint = ReferenceCodePoint(character);
    if (character == "\\") {
      host += '/';
    } else if (codePoint == 0xDC5C) {
      host += '\\';
    } else if (codePoint >= 0xDC80 && codePoint <= 0xDCFF) {
      host += static_cast<char>(codePoint - 0xDC00);
    } else {
      host += character;
    }
  }
  return host;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Empty text when the dialogue path names no host path.
std::string ReferenceHostPath(const std::string& dialogue) {
  if (dialogue.find('\0') != std::string::npos) return {};
  if (dialogue.size() < 2 || dialogue[1] != ':' || !IsLetter(dialogue[0]))
    return ReferenceHostSegments(dialogue);
  if (dialogue[0] != 'C' && dialogue[0] != 'c') return {};
  if (dialogue.size() == 2) return "/";
  if (dialogue[2] != '\\') return {};
  return "/" + ReferenceHostSegments(dialogue.substr(3));
}

// Text the dialogue can carry and show: complete UTF-8 sequences only, the
// only surrogates being carried bytes and backslashes, and no separator of
// the host's.
bool IsCarriedText(const std::string& text) {
  for (const std::string& character : ReferenceCharacters(text)) {
    const char32_t codePoint = ReferenceCodePoint(character);
    if (character == "/") return false;
    if (character.size() == 1 && codePoint >= 0x80) return false;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF && codePoint != 0xDC5C &&
        (codePoint < 0xDC80 || codePoint > 0xDCFF))
      return false;
  }
  return true;
}

// With backslash names carried, as the desktop look does, or not.
void CheckHostPath(const std::string& host, bool carried) {
  if (host.find('\0') != std::string::npos) return;  // no host path holds a NUL
  SetBackslashNamesCarried(carried);
  const std::string dialogue = DialoguePathOf(host);
  SetBackslashNamesCarried(false);
  if (!carried && host.find('\\') != std::string::npos) return Check(dialogue.empty());
  // A relative host path that begins like a drive ("c:x") has no dialogue path.
  if (dialogue.empty())
    return Check(host.empty() || (host.size() >= 2 && host[1] == ':' && IsLetter(host[0])));
  Check(IsCarriedText(dialogue));
  Check(HostPathOf(dialogue) == host);
}

void CheckDialoguePath(const std::string& dialogue) {
  Check(HostPathOf(dialogue) == ReferenceHostPath(dialogue));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const bool carried : {false, true}) {
    CheckHostPath(bytes, carried);
    // The same bytes as an absolute path.
    CheckHostPath("/" + bytes, carried);
  }
  CheckDialoguePath(bytes);
  CheckDialoguePath("C:\\" + bytes);
  return 0;
}
