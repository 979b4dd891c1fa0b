/*
 * Turns the options of a call into a DialogueRequest. RequestOf drives the work: filters first,
 * then the default extension, the start path and the caller's choices. A step that finds a fault
 * throws seekpane::Error, so a request comes back whole or not at all. A filter, alone or among
 * named ones, is reduced to one kind and one flat list. Start paths arrive as host paths and leave
 * as dialogue paths, and the helpers at the end convert and test them.
 */
#include "seekpane/dialogue_request.h"

#include <set>

#include <algorithm>
#include <unordered_set>

#include "platform/files/file_system.h"
#include "seekpane/content_pattern.h"
#include "seekpane/content_types.h"
#include "seekpane/form.h"
#include "seekpane/mime_types.h"
#include "seekpane/seekpane.h"

namespace {

constexpr int32_t ByExtension = 1;
constexpr int32_t ByContent = 2;

using seekpane::Error;

std::string KnownTypeNames() {
  std::string names;
  for (const ContentType& type : ContentTypes())
    names += (names.empty() ? "" : ", ") + std::string(type.name);
  return names;
}

// Takes off one dot only: ".tar.gz" gives "tar.gz", and "." gives an empty string, which
// AddExtensions refuses but DefaultExtensionOf lets through as no extension.
std::string WithoutLeadingDot(const std::string& extension) {
  return !extension.empty() && extension[0] == '.' ? extension.substr(1) : extension;
}

std::string UpperCase(std::string text) {
  for (char& c : text) {
    // Only ASCII letters change, whatever the locale: 'f' is 102 - 97 + 65 = 70, which is 'F'.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// A filter in the terms of SeekpaneState. where names it in a message:
// "filter" or "filter 'Images'".
struct SeedFilter {
  // 0 is neither ByExtension nor ByContent: a filter that was given nothing to match.
  int32_t kind = 0;
  std::vector<std::string> list;
};

void AddExtensions(const seekpane::Filter& filter, const std::string& where, SeedFilter& seed) {
  if (!filter.types.empty() || !filter.patterns.empty() || !filter.mimeTypes.empty())
    throw Error(where +
                ": extensions cannot be combined with types or patterns; the dialogue "
                "filters by names or by first bytes, not both");
  for (const std::string& given : filter.extensions) {
    const std::string extension = WithoutLeadingDot(given);
    if (extension.empty()) throw Error(where + ": an extension is empty");
    seed.list.push_back(extension);
  }
  seed.kind = ByExtension;
}

void AddMimeTypes(const seekpane::Filter& filter, const std::string& where, SeedFilter& seed) {
  for (const std::string& mimeType : filter.mimeTypes) {
    if (!IsMimeEntry(mimeType))
      throw Error(where + ": '" + mimeType + "' is not a MIME type such as image/png or image/*");
    // One MIME type can stand for several entries, and all of them join the list; an empty answer
    // means the type is not known.
    const std::vector<std::string> entries = ContentEntriesOfMime(mimeType);
    if (entries.empty())
      throw Error(where + ": unknown MIME type '" + mimeType +
                  "'; the shared MIME database knows no such type");
    seed.list.insert(seed.list.end(), entries.begin(), entries.end());
  }
}

// Types, MIME types and patterns may be mixed, since all of them end as entries of the same list
// and a file is judged by content either way. The order is kept and duplicates are not removed.
void AddContentPatterns(const seekpane::Filter& filter, const std::string& where,
                        SeedFilter& seed) {
  for (const std::string& name : filter.types) {
    const ContentType* type = FindContentType(name);
    if (type == nullptr)
      throw Error(where + ": unknown type '" + name + "'; known types: " + KnownTypeNames());
    for (const std::string& entry : ContentEntriesOf(*type)) seed.list.push_back(entry);
  }
  AddMimeTypes(filter, where, seed);
  for (const std::string& pattern : filter.patterns) {
    const std::string fault = PatternFault(pattern);
    if (!fault.empty()) throw Error(where + ": pattern '" + pattern + "' " + fault);
    // Upper case gives one spelling to patterns that differ only in case, as "ffd8" and "FFD8". It
    // comes after the check, so that a message quotes the pattern as the caller wrote it.
    seed.list.push_back(UpperCase(pattern));
  }
  // With no entries the kind stays 0, so an empty filter is not taken for a content filter that
  // matches nothing.
  seed.kind = seed.list.empty() ? 0 : ByContent;
}

SeedFilter SeedFilterOf(const seekpane::Filter& filter, const std::string& where) {
  SeedFilter seed;
  if (!filter.extensions.empty())
    AddExtensions(filter, where, seed);
  else
    AddContentPatterns(filter, where, seed);
  return seed;
}

bool IsEmpty(const seekpane::Filter& filter) {
  return filter.types.empty() && filter.patterns.empty() && filter.extensions.empty() &&
         filter.mimeTypes.empty();
}

std::string DefaultExtensionOf(const std::string& given, const std::string& what) {
  const std::string extension = WithoutLeadingDot(given);
  // Both separators are refused on every platform, because an extension is added to a name and
  // must not turn it into a path.
  if (extension.find_first_of("/\\") != std::string::npos)
    throw Error(what + " '" + given + "' holds a path separator");
  return extension;
}

void AddNamedFilters(const seekpane::Options& options, DialogueRequest& request) {
  if (!IsEmpty(options.filter))
    throw Error("filters cannot be given together with filter; put it among the filters");
  // A set, so that a drop-down of many filters is checked in linear time.
  std::unordered_set<std::string> names;
  for (const seekpane::NamedFilter& named : options.filters) {
    if (named.name.empty()) throw Error("filters: a filter has an empty name");
    if (!names.insert(named.name).second)
      throw Error("filters: two filters are named '" + named.name + "'");
    const std::string where = "filter '" + named.name + "'";
    const SeedFilter seed = SeedFilterOf(named.filter, where);
    request.filterChoices.push_back(
        {named.name, seed.kind, seed.list,
         DefaultExtensionOf(named.defaultExtension, where + ": defaultExtension")});
  }
}

void AddFilters(const seekpane::Options& options, DialogueRequest& request) {
  const size_t count = options.filters.size();
  // The max lets index 0 pass when there are no named filters: 0 >= 1 is false, while 1 is
  // refused. With three filters 2 passes and 3 is refused, which also keeps a later lookup by this
  // index inside the list.
  if (options.initialFilter >= std::max<size_t>(count, 1))
    throw Error("initialFilter " + std::to_string(options.initialFilter) +
                " is out of range: there " +
                (count == 1 ? "is 1 filter" : "are " + std::to_string(count) + " filters"));
  if (count == 0) {
    const SeedFilter seed = SeedFilterOf(options.filter, "filter");
    request.filterKind = seed.kind;
    request.filterList = seed.list;
    return;
  }
  // On this path filterKind and filterList keep their defaults; ShowFileTypes later puts the
  // chosen filter's own in force.
  AddNamedFilters(options, request);
  request.filterIndex = static_cast<int32_t>(options.initialFilter);
}

// The current folder as a host path, for a relative start.
std::filesystem::path CurrentHostFolder() {
  return PathOfHostText(HostPathOf(CurrentFolder() + "\\"));
}

std::string StartPathOf(const std::filesystem::path& start) {
  if (start.empty()) return {};
  const std::string given = HostTextOf(start);
  // A path object can hold a NUL, but system calls end a path there and would open a shorter name.
  if (given.find('\0') != std::string::npos) throw Error("start path holds a NUL character");
  // The text is tested as given, before lexically_normal can fold the leading separators that mark
  // such a path.
  if (IsNetworkOrDevicePath(given))
    throw Error("start path '" + given +
                "' is a network or device path, which the dialogue does not show");
  // Normalising works on the text alone: "docs/../pics" from /home/me becomes "/home/me/pics",
  // with no look at the disk and no symbolic link followed.
  const std::filesystem::path absolute = start.is_relative()
                                             ? (CurrentHostFolder() / start).lexically_normal()
                                             : start.lexically_normal();
  std::string host = HostTextOf(absolute);
  const bool endsAsFolder =
      !host.empty() &&
      (host.back() == '/' || host.back() == std::filesystem::path::preferred_separator);
  // The closing separator decides whether the last name is a folder to show or a name for the name
  // box, so an existing folder given without one gets it here. A path that already ends in one is
  // not looked up.
  if (!endsAsFolder && IsReadableFolder(DialoguePathOf(host))) host += '/';
  const std::string dialogue = DialoguePathOf(host);
#ifdef _WIN32
  // An empty result must not be returned, since an empty startPath means the current folder and
  // the fault would go unnoticed.
  if (dialogue.empty()) throw Error("start path '" + given + "' cannot be shown in the dialogue");
#else
  if (dialogue.empty())
    throw Error("start path '" + given +
                "' cannot be shown in the dialogue: a name in it holds a backslash");
#endif
  return dialogue;
}

constexpr size_t MostChoices = 64;

// A choice without options is a check box, held as the text "true" or "false" and starting at
// "false". One with options holds an option's id and starts at the first option unless initial
// names another.
std::string StartOfChoice(const seekpane::Choice& choice) {
  const std::string where = "choices: '" + choice.id + "'";
  if (choice.options.empty()) {
    if (choice.initial.empty()) return "false";
    if (choice.initial == "true" || choice.initial == "false") return choice.initial;
    throw Error(where + " is a check box, so it starts at true or false, not '" + choice.initial +
                "'");
  }
  std::set<std::string> ids;
  for (const auto& option : choice.options) {
    if (!ids.insert(option.first).second)
      throw Error(where + " has the option '" + option.first + "' twice");
  }
  if (choice.initial.empty()) return choice.options.front().first;
  if (ids.count(choice.initial) == 0)
    throw Error(where + " starts at '" + choice.initial + "', which is none of its options");
  return choice.initial;
}

std::vector<AskedChoice> ChoicesOf(const seekpane::Options& options) {
  // Comes before the test of the look, so that a classic dialogue without choices passes.
  if (options.choices.empty()) return {};
  if (options.look != seekpane::Look::Desktop)
    throw Error("choices: only the desktop look shows them");
  // 64 choices pass, 65 are refused.
  if (options.choices.size() > MostChoices)
    throw Error("choices: " + std::to_string(options.choices.size()) + " are more than " +
                std::to_string(MostChoices));
  std::set<std::string> ids;
  std::vector<AskedChoice> asked;
  for (const seekpane::Choice& choice : options.choices) {
    if (choice.id.empty()) throw Error("choices: a choice has no id");
    if (!ids.insert(choice.id).second)
      throw Error("choices: the id '" + choice.id + "' is repeated");
    asked.push_back({choice.id, choice.label, choice.options, StartOfChoice(choice)});
  }
  return asked;
}

}  // namespace

DialogueRequest RequestOf(int32_t kind, const seekpane::Options& options) {
  DialogueRequest request;
  AddFilters(options, request);
  // Only Save adds an extension; for the other kinds the option is dropped unread, so even a
  // faulty one raises no error.
  request.defaultExtension = kind == KindSave
                                 ? DefaultExtensionOf(options.defaultExtension, "defaultExtension")
                                 : std::string();
  request.startPath = StartPathOf(options.start);
  request.choices = ChoicesOf(options);
  return request;
}

// A folder that does not answer within the file system's bound counts as none.
bool IsReadableFolder(const std::string& dialoguePath) {
  // A failed lookup must not end the call: StartPathOf then leaves the path without a closing
  // separator.
  try {
    return NamesFolder(dialoguePath);
  } catch (const std::exception&) {
    return false;
  }
}

bool IsNetworkOrDevicePath(const std::string& hostPath) {
#ifdef _WIN32
  // Either slash counts in either place, so "/\server" is caught as well, while "C:\x" and "\x"
  // are not.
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
  // The char8_t string tells the path that the bytes are UTF-8; a plain std::string would be read
  // in the system's narrow encoding on Windows.
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
#else
// POSIX paths are bytes; no conversion, so names that are not UTF-8 survive.
std::string HostTextOf(const std::filesystem::path& path) { return path.native(); }
std::filesystem::path PathOfHostText(const std::string& text) {
  return std::filesystem::path(text);
}
#endif
