#include "portal/listed_files.h"

#include <cctype>
#include <unordered_map>
#include <unordered_set>

#include "seekpane/mime_types.h"

namespace {

constexpr uint32_t RuleGlob = 0;
constexpr uint32_t RuleMimeType = 1;

// The set of the items already in the list keeps a filter of many rules
// linear in their number.
void AddOnce(std::vector<std::string>& list, std::unordered_set<std::string>& added,
             const std::string& item) {
  if (added.insert(item).second) list.push_back(item);
}

// Through the shared MIME database: "image/png" names one type and its
// sub-classes, "image/*" every type of that family.
void AddTypesOfMime(const std::string& mimeType, std::vector<std::string>& types,
                    std::unordered_set<std::string>& added) {
  const std::string known = KnownMimeEntry(mimeType);
  if (!known.empty()) AddOnce(types, added, known);
}

bool IsPlainExtensionCharacter(char character) {
  return character != '*' && character != '?' && character != '[' && character != ']' &&
         character != '/' && character != '\\' && character != '.';
}

// "[wW]" stands for one letter in either case.
bool ReadEitherCase(const std::string& glob, size_t& at, std::string& extension) {
  // Here at stands on the '[' and the closing bracket must be three further on; testing the size
  // first keeps all the reads inside the glob. On a refusal neither at nor extension has changed.
  if (at + 3 >= glob.size() || glob[at + 3] != ']') return false;
  const char first = glob[at + 1], second = glob[at + 2];
  if (std::tolower(static_cast<unsigned char>(first)) !=
          std::tolower(static_cast<unsigned char>(second)) ||
      !IsPlainExtensionCharacter(first))
    return false;
  extension += static_cast<char>(std::tolower(static_cast<unsigned char>(first)));
  at += 4;
  return true;
}

std::string RulesShown(const PortalFilter& filter) {
  std::string shown;
  for (const PortalFilterRule& rule : filter.rules) shown += (shown.empty() ? "" : " ") + rule.text;
  return shown.empty() ? "*" : shown;
}

// The names the drop-down already shows, and for each name the number its
// next repeat tries first: numbers only grow, so that the names of many
// repeats take time linear in their count, and a name a caller gave as
// "Texts (2)" itself is still never shown twice.
struct NamesTaken {
  std::unordered_set<std::string> shown;
  std::unordered_map<std::string, size_t> nextNumber;
};

std::string NameShown(const PortalFilter& filter, NamesTaken& taken) {
  const bool blank = filter.name.find_first_not_of(" \t") == std::string::npos;
  const std::string name = blank ? RulesShown(filter) : filter.name;
  if (taken.shown.insert(name).second) return name;
  size_t& number = taken.nextNumber.try_emplace(name, 2).first->second;
  std::string shown;
  do {
    shown = name + " (" + std::to_string(number++) + ")";
  } while (!taken.shown.insert(shown).second);
  return shown;
}

}  // namespace

std::string ExtensionOfGlob(const std::string& glob) {
  // Three characters are the least that hold "*." and something after it. For "*.[wW]av" at then
  // goes 2, 6, 7, 8 while the extension grows to "w", "wa", "wav"; "*.tar.gz" gives empty text at
  // its second dot.
  if (glob.size() < 3 || glob.compare(0, 2, "*.") != 0) return "";
  std::string extension;
  size_t at = 2;
  while (at < glob.size()) {
    if (glob[at] == '[') {
      if (!ReadEitherCase(glob, at, extension)) return "";
    } else if (IsPlainExtensionCharacter(glob[at])) {
      extension += glob[at++];
    } else {
      return "";
    }
  }
  return extension;
}

ListedFiles ListedFilesOf(const PortalFilter& filter) {
  ListedFiles listed;
  std::unordered_set<std::string> added;
  std::string unknown;
  for (const PortalFilterRule& rule : filter.rules) {
    if (rule.kind != RuleMimeType) continue;
    AddTypesOfMime(rule.text, listed.types, added);
    unknown += (unknown.empty() ? "" : ", ") + rule.text;
  }
  if (!listed.types.empty()) return listed;
  if (!unknown.empty())
    listed.unknown = "the filter '" + filter.name + "' names only MIME types that the shared " +
                     "MIME database does not know (" + unknown + ")";
  for (const PortalFilterRule& rule : filter.rules) {
    if (rule.kind != RuleGlob) continue;
    if (rule.text == "*") return {};
    const std::string extension = ExtensionOfGlob(rule.text);
    if (!extension.empty()) AddOnce(listed.extensions, added, extension);
  }
  if (!listed.unknown.empty()) {
    listed.unknown +=
        listed.extensions.empty() ? ", so it lists no file" : ", so it lists by its globs";
    if (listed.extensions.empty()) listed.extensions = {NoFileExtension};
  }
  return listed;
}

std::vector<seekpane::NamedFilter> NamedFiltersOf(const std::vector<PortalFilter>& filters) {
  std::vector<seekpane::NamedFilter> named;
  NamesTaken taken;
  for (const PortalFilter& filter : filters) {
    const ListedFiles listed = ListedFilesOf(filter);
    seekpane::NamedFilter offered;
    offered.name = NameShown(filter, taken);
    offered.filter.mimeTypes = listed.types;
    offered.filter.extensions = listed.extensions;
    named.push_back(offered);
  }
  return named;
}
