#include "platform/files/win32/wide_paths.h"

#include <windows.h>

#include "platform/files/path_mapping.h"
#include "platform/text/utf8.h"

namespace {

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }
bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool IsDrive(const std::wstring& path) {
  return path.size() == 2 && IsLetter(path[0]) && path[1] == L':';
}

bool IsAbsoluteDrivePath(const std::wstring& path) {
  return path.size() >= 3 && IsLetter(path[0]) && path[1] == L':' && path[2] == L'\\';
}

const std::wstring LongPathPrefix = L"\\\\?\\";
// The longest path Win32 calls take, \\?\ form included.
constexpr size_t LongestHostPath = 32767;

std::wstring FullPathOf(const std::wstring& path) {
  std::wstring full(path.size() + MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    // On success the length leaves out the final null; when the buffer is too small it is the size
    // needed with the null, so the loop asks again.
    if (length == 0) return {};
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);
  }
}

}  // namespace

// Separators pass, since whole paths are tested with this too.
bool IsForbiddenInName(wchar_t c) {
  return c < 32 || c == L'*' || c == L'?' || c == L'<' || c == L'>' || c == L'"' || c == L'|' ||
         c == L':';
}

bool WideOfDialogueText(const std::string& text, std::wstring& wide) {
  wide.clear();
  wide.reserve(text.size());
  bool afterHighSurrogate = false;
  for (size_t index = 0; index < text.size();) {
    size_t length = 0;
    const char32_t codePoint = DecodeCodePoint(text, index, length);
    // A null would cut the path short in Win32 calls, and a single byte from 0x80 up is not valid
    // UTF-8.
    if (codePoint == 0 || (length == 1 && codePoint >= 0x80)) return false;
    // A lone surrogate is let through, but two that form a pair must come as one code point, or
    // converting back would give different text.
    if (afterHighSurrogate && IsLowSurrogate(codePoint)) return false;
    afterHighSurrogate = IsHighSurrogate(codePoint);
    if (codePoint >= 0x10000) {
      // For example 0x1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
      wide.push_back(static_cast<wchar_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
      wide.push_back(static_cast<wchar_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
    } else {
      wide.push_back(static_cast<wchar_t>(codePoint));
    }
    index += length;
  }
  return true;
}

std::string DialogueTextOfWide(const wchar_t* wide, size_t length) {
  std::string text;
  text.reserve(length);
  for (size_t index = 0; index < length; ++index) {
    const char32_t unit = static_cast<char16_t>(wide[index]);
    if (unit < 0x80) {
      text.push_back(static_cast<char>(unit));
    } else if (IsHighSurrogate(unit) && index + 1 < length &&
               IsLowSurrogate(static_cast<char16_t>(wide[index + 1]))) {
      const char32_t low = static_cast<char16_t>(wide[++index]);
      AppendCodePoint(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else {
      AppendCodePoint(text, unit);
    }
  }
  return text;
}

bool HasDialoguePathForm(const std::wstring& path) {
  if (path.empty()) return false;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return false;
  size_t from = 0;
  if (path.size() >= 2 && IsLetter(path[0]) && path[1] == L':') {
    // "C:name" would depend on the drive's current folder.
    if (path.size() > 2 && !IsSeparator(path[2])) return false;
    from = 2;
  }
  for (size_t index = from; index < path.size(); ++index) {
    if (IsForbiddenInName(path[index])) return false;
  }
  return true;
}

bool WideHostPathOf(const std::string& dialoguePath, std::wstring& hostPath) {
  hostPath.clear();
  std::wstring wide;
  if (!WideOfDialogueText(dialoguePath, wide) || !HasDialoguePathForm(wide)) return false;
  // A bare "C:" would resolve to that drive's current folder instead of its root.
  if (IsDrive(wide)) wide.push_back(L'\\');
  const std::wstring full = FullPathOf(wide);
  if (!IsAbsoluteDrivePath(full) || LongPathPrefix.size() + full.size() > LongestHostPath)
    return false;
  hostPath.reserve(LongPathPrefix.size() + full.size());
  hostPath.assign(LongPathPrefix).append(full);
  return true;
}

std::string DialoguePathOfWideHost(const std::wstring& hostPath) {
  std::wstring path = hostPath;
  if (path.compare(0, LongPathPrefix.size(), LongPathPrefix) == 0 &&
      IsAbsoluteDrivePath(path.substr(LongPathPrefix.size(), 3)))
    path.erase(0, LongPathPrefix.size());
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  if (!HasDialoguePathForm(path)) return {};
  return DialogueTextOfWide(path.data(), path.size());
}

bool MapToHostPath(const std::string& dialoguePath, std::string& hostPath) {
  hostPath.clear();
  std::wstring wide;
  if (!WideOfDialogueText(dialoguePath, wide) || !HasDialoguePathForm(wide)) return false;
  hostPath = IsDrive(wide) ? dialoguePath + "\\" : dialoguePath;
  return true;
}

std::string MapToDialoguePath(const std::string& hostPath) {
  std::wstring wide;
  if (!WideOfDialogueText(hostPath, wide)) return {};
  return DialoguePathOfWideHost(wide);
}

void SetBackslashNamesCarried(bool) {}

bool BackslashNamesCarried() { return false; }

std::string ShownNameText(const std::string& dialogueText) { return dialogueText; }

std::string TypedNameText(const std::string& typed) { return typed; }
