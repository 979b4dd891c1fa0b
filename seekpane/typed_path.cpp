#include "seekpane/typed_path.h"

#include <vector>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// 'D:' alone or before a separator; 'c:notes' is a name, as a POSIX host has it.
bool StartsWithDrive(const std::string& text) {
  return text.size() >= 2 && IsLetter(text[0]) && text[1] == ':' &&
         (text.size() == 2 || IsSeparator(text[2]));
}

bool StartsWithSeparator(const std::string& text, size_t at = 0) {
  return text.size() > at && IsSeparator(text[at]);
}

// Where a path starts from: a drive's root 'D:\', the root of the drive in
// use '\', or nothing for a relative path.
std::string AnchorOf(const std::string& path) {
  if (StartsWithDrive(path)) return path.substr(0, 2) + "\\";
  if (StartsWithSeparator(path)) return "\\";
  return {};
}

// Adds the parts of text from offset from, '.' and '..' resolved against the
// parts before them. Only a relative path keeps a '..' it cannot resolve.
void AddParts(std::vector<std::string>& parts, const std::string& text, size_t from,
              bool relative) {
  for (size_t start = from; start <= text.size();) {
    size_t end = start;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    const std::string part = text.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (relative) {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
}

std::string Joined(const std::string& anchor, const std::vector<std::string>& parts) {
  std::string path = anchor;
  for (size_t index = 0; index < parts.size(); ++index) {
    if (index > 0) path += '\\';
    path += parts[index];
  }
  return path;
}

}  // namespace

std::string ResolvedPath(const std::string& folder, const std::string& typed) {
  if (StartsWithSeparator(typed) && StartsWithSeparator(typed, 1)) return {};
  std::vector<std::string> parts;
  if (StartsWithDrive(typed)) {
    AddParts(parts, typed, 2, false);
    return Joined(AnchorOf(typed), parts);
  }
  const bool fromRoot = StartsWithSeparator(typed);
  const std::string folderAnchor = AnchorOf(folder);
  const std::string anchor = fromRoot && folderAnchor.empty() ? std::string(1, '\\') : folderAnchor;
  if (!fromRoot) AddParts(parts, folder, anchor.size(), anchor.empty());
  AddParts(parts, typed, 0, anchor.empty());
  return Joined(anchor, parts);
}

bool EndsAsFolder(const std::string& typed) {
  if (typed.empty()) return false;
  if (IsSeparator(typed.back())) return true;
  size_t start = typed.size();
  while (start > 0 && !IsSeparator(typed[start - 1])) --start;
  const std::string last = typed.substr(start);
  return last == "." || last == "..";
}

std::string FolderOfPath(const std::string& path) {
  const size_t last = path.rfind('\\');
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}
