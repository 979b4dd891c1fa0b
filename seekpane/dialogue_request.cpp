/*
 * Translates the facade's options into the terms of SeekpaneState and converts paths between
 * std::filesystem and the byte text the dialogue's path functions use. RequestOf takes the filter
 * first, then the default extension, then the start path, and the first fault throws, so a request
 * is returned whole or not at all.
 */
#include "seekpane/dialogue_request.h"

#include "platform/files/file_system.h"
#include "seekpane/content_pattern.h"
#include "seekpane/content_types.h"
#include "seekpane/form.h"
#include "seekpane/seekpane.h"

namespace {

// The numbers by which FileIsShown in the listing tells filters apart; 0 there means no filter.
constexpr int32_t ByExtension = 1;
constexpr int32_t ByContent = 2;

using seekpane::Error;

std::string KnownTypeNames() {
  std::string names;
  for (const ContentType& type : ContentTypes())
    names += (names.empty() ? "" : ", ") + std::string(type.name);
  return names;
}

std::string WithoutLeadingDot(const std::string& extension) {
  return !extension.empty() && extension[0] == '.' ? extension.substr(1) : extension;
}

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void AddExtensions(const seekpane::Filter& filter, DialogueRequest& request) {
  if (!filter.types.empty() || !filter.patterns.empty())
    throw Error(
        "filter: extensions cannot be combined with types or patterns; the dialogue "
        "filters by names or by first bytes, not both");
  for (const std::string& given : filter.extensions) {
    // The extension filter puts the dot in front itself, so "wav" and ".wav" both end as "wav",
    // and a lone "." is refused as empty.
    const std::string extension = WithoutLeadingDot(given);
    if (extension.empty()) throw Error("filter: an extension is empty");
    request.filterList.push_back(extension);
  }
  request.filterKind = ByExtension;
}

// Types and patterns end in one list, and a file is shown when one entry fits. Built-in patterns
// go in as they stand; the caller's are checked and put in upper case.
void AddContentPatterns(const seekpane::Filter& filter, DialogueRequest& request) {
  for (const std::string& name : filter.types) {
    const ContentType* type = FindContentType(name);
    if (type == nullptr)
      throw Error("filter: unknown type '" + name + "'; known types: " + KnownTypeNames());
    for (const char* pattern : type->patterns) request.filterList.emplace_back(pattern);
  }
  for (const std::string& pattern : filter.patterns) {
    const std::string fault = PatternFault(pattern);
    if (!fault.empty()) throw Error("filter: pattern '" + pattern + "' " + fault);
    request.filterList.push_back(UpperCase(pattern));
  }
  // With no type and no pattern the list is empty, and kind 0 shows all files; ByContent with an
  // empty list would show none.
  request.filterKind = request.filterList.empty() ? 0 : ByContent;
}

std::string DefaultExtensionOf(const std::string& given) {
  const std::string extension = WithoutLeadingDot(given);
  if (extension.find_first_of("/\\") != std::string::npos)
    throw Error("defaultExtension '" + given + "' holds a path separator");
  return extension;
}

// The current folder as a host path, for a relative start.
std::filesystem::path CurrentHostFolder() {
  return PathOfHostText(HostPathOf(CurrentFolder() + "\\"));
}

std::string StartPathOf(const std::filesystem::path& start) {
  if (start.empty()) return {};
  const std::string given = HostTextOf(start);
  if (given.find('\0') != std::string::npos) throw Error("start path holds a NUL character");
  // Tested on the text as given, before lexically_normal below can change the leading slashes.
  if (IsNetworkOrDevicePath(given))
    throw Error("start path '" + given +
                "' is a network or device path, which the dialogue does not show");
  // Works on the text alone, without following links: "../c.wav" from "/a/b/" gives "/a/c.wav".
  const std::filesystem::path absolute = start.is_relative()
                                             ? (CurrentHostFolder() / start).lexically_normal()
                                             : start.lexically_normal();
  std::string host = HostTextOf(absolute);
  const bool endsAsFolder =
      !host.empty() &&
      (host.back() == '/' || host.back() == std::filesystem::path::preferred_separator);
  // The final slash decides the meaning: "/a/b" that is a folder becomes "/a/b/" and is opened,
  // while without a slash "b" goes into the name box.
  if (!endsAsFolder && IsReadableFolder(DialoguePathOf(host))) host += '/';
  const std::string dialogue = DialoguePathOf(host);
#ifdef _WIN32
  if (dialogue.empty()) throw Error("start path '" + given + "' cannot be shown in the dialogue");
#else
  if (dialogue.empty())
    throw Error("start path '" + given +
                "' cannot be shown in the dialogue: a name in it holds a backslash");
#endif
  return dialogue;
}

}  // namespace

DialogueRequest RequestOf(int32_t kind, const seekpane::Options& options) {
  DialogueRequest request;
  if (!options.filter.extensions.empty())
    AddExtensions(options.filter, request);
  else
    AddContentPatterns(options.filter, request);
  // Other kinds drop the value unread, so a separator in it is a fault only when saving.
  request.defaultExtension =
      kind == KindSave ? DefaultExtensionOf(options.defaultExtension) : std::string();
  request.startPath = StartPathOf(options.start);
  return request;
}

// A folder that does not answer within the file system's bound counts as none.
bool IsReadableFolder(const std::string& dialoguePath) {
  try {
    return NamesFolder(dialoguePath);
  } catch (const std::exception&) {
    return false;
  }
}

bool IsNetworkOrDevicePath(const std::string& hostPath) {
#ifdef _WIN32
  return hostPath.size() >= 2 && (hostPath[0] == '/' || hostPath[0] == '\\') &&
         (hostPath[1] == '/' || hostPath[1] == '\\');
#else
  (void)hostPath;
  return false;
#endif
}

#ifdef _WIN32
std::string HostTextOf(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
std::filesystem::path PathOfHostText(const std::string& text) {
  // The u8string type marks the text as UTF-8; a plain std::string would be read in the system's
  // narrow encoding.
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
#else
// POSIX paths are bytes; no conversion, so names that are not UTF-8 survive.
std::string HostTextOf(const std::filesystem::path& path) { return path.native(); }
std::filesystem::path PathOfHostText(const std::string& text) {
  return std::filesystem::path(text);
}
#endif
