/*
 * Translates between host paths and the dialogue's, where '/' becomes '\' and the root becomes
 * 'C:\'. Bytes that would not survive the trip travel as lone low surrogates, 0xDC00 plus the
 * byte, and turn back into that byte on the way to the host. Whether names holding a backslash are
 * carried at all hangs on one process-wide flag, which the mapping to dialogue paths and the
 * reading of typed names consult.
 */
#include "platform/files/path_mapping.h"

#include <atomic>

#include "platform/text/utf8.h"

namespace {

// 0xDC00 plus 0x5C, the code of '\'; the text below is the same code point in three UTF-8 bytes.
constexpr char32_t CarriedBackslash = 0xDC5C;
constexpr char CarriedBackslashText[] = "\xED\xB1\x9C";

std::atomic<bool> backslashNamesCarried{false};

bool IsSurrogate(char32_t codePoint) { return codePoint >= 0xD800 && codePoint <= 0xDFFF; }

bool IsEscapedByte(char32_t codePoint) { return codePoint >= 0xDC80 && codePoint <= 0xDCFF; }

// Tests the raw byte first: a plain '\' is a separator here, while a carried one is part of a
// name.
void AppendHostSegment(std::string& host, const std::string& text, size_t from) {
  for (size_t index = from; index < text.size();) {
    size_t length = 0;
    const char32_t codePoint = DecodeCodePoint(text, index, length);
    if (text[index] == '\\') {
      host.push_back('/');
    } else if (codePoint == CarriedBackslash) {
      host.push_back('\\');
    } else if (IsEscapedByte(codePoint)) {
      host.push_back(static_cast<char>(codePoint - 0xDC00));
    } else {
      host.append(text, index, length);
    }
    index += length;
  }
}

bool IsDriveC(const std::string& text) {
  return text.size() >= 2 && (text[0] == 'C' || text[0] == 'c') && text[1] == ':';
}

bool StartsWithDriveLetter(const std::string& text) {
  if (text.size() < 2 || text[1] != ':') return false;
  const char letter = text[0];
  return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

}  // namespace

// 'C:\home\ann' gives '/home/ann' and 'C:' gives '/'. Another drive, or 'C:x', fails and leaves
// hostPath empty; a path without a drive is mapped as relative.
bool MapToHostPath(const std::string& dialoguePath, std::string& hostPath) {
  hostPath.clear();
  // A C call would end the path at the zero byte and reach another file.
  if (dialoguePath.find('\0') != std::string::npos) return false;
  size_t from = 0;
  if (StartsWithDriveLetter(dialoguePath)) {
    if (!IsDriveC(dialoguePath)) return false;
    if (dialoguePath.size() > 2 && dialoguePath[2] != '\\') return false;
    hostPath = "/";
    from = dialoguePath.size() > 2 ? 3 : 2;
  }
  AppendHostSegment(hostPath, dialoguePath, from);
  return true;
}

std::string DialogueTextOfHostName(const std::string& hostName) {
  std::string text;
  text.reserve(hostName.size());
  for (size_t index = 0; index < hostName.size();) {
    size_t length = 0;
    char32_t codePoint = DecodeCodePoint(hostName, index, length);
    // A name may itself hold the bytes of a surrogate. Escaping its first byte alone, 0xED as
    // 0xDCED, keeps them from coming back as a carried backslash or byte.
    if (length == 3 && IsSurrogate(codePoint)) {
      codePoint = 0xDC00 + static_cast<unsigned char>(hostName[index]);
      length = 1;
    }
    if (length == 1 && (codePoint >= 0xDC00 || codePoint == '\\')) {
      AppendCodePoint(text, codePoint == '\\' ? CarriedBackslash : codePoint);
    } else {
      text.append(hostName, index, length);
    }
    index += length;
  }
  return text;
}

std::string HostNameOfDialogueText(const std::string& dialogueText) {
  std::string host;
  AppendHostSegment(host, dialogueText, 0);
  return host;
}

std::string MapToDialoguePath(const std::string& hostPath) {
  if (!BackslashNamesCarried() && hostPath.find('\\') != std::string::npos) return {};
  // A relative path that begins like a drive ('c:x') would read as one.
  if (StartsWithDriveLetter(hostPath)) return {};
  std::string text = DialogueTextOfHostName(hostPath);
  // Only after the names are converted, when each '\' of a name is already carried and cannot be
  // mistaken for a separator.
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  if (!text.empty() && text[0] == '\\') text.insert(0, "C:");
  return text;
}

void SetBackslashNamesCarried(bool carried) {
  backslashNamesCarried.store(carried, std::memory_order_relaxed);
}

bool BackslashNamesCarried() { return backslashNamesCarried.load(std::memory_order_relaxed); }

std::string ShownNameText(const std::string& dialogueText) {
  if (dialogueText.find(CarriedBackslashText) == std::string::npos) return dialogueText;
  std::string shown;
  shown.reserve(dialogueText.size());
  for (size_t at = 0; at < dialogueText.size();) {
    if (dialogueText.compare(at, 3, CarriedBackslashText) == 0) {
      shown.push_back('\\');
      at += 3;
    } else {
      shown.push_back(dialogueText[at++]);
    }
  }
  return shown;
}

std::string TypedNameText(const std::string& typed) {
  if (!BackslashNamesCarried() || typed.find('\\') == std::string::npos) return typed;
  std::string text;
  text.reserve(typed.size() + 8);
  for (size_t at = 0; at < typed.size(); ++at) {
    // A backslash before a double quote stays as typed, since it quotes the quote.
    const bool quotesQuote = at + 1 < typed.size() && typed[at + 1] == '"';
    if (typed[at] == '\\' && !quotesQuote)
      text += CarriedBackslashText;
    else
      text.push_back(typed[at]);
  }
  return text;
}
