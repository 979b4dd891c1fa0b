#include "portal/listed_files.h"

#include <algorithm>
#include <cctype>

#include "seekpane/content_types.h"

namespace {

constexpr uint32_t RuleGlob = 0;
constexpr uint32_t RuleMimeType = 1;

void AddOnce(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

bool HasPrefixIgnoringCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t index = 0; index < prefix.size(); ++index) {
    if (std::tolower(static_cast<unsigned char>(text[index])) != prefix[index]) return false;
  }
  return true;
}

// "image/png" names one type; "image/*" every known type of that family.
void AddTypesOfMime(const std::string& mimeType, std::vector<std::string>& types) {
  const size_t slash = mimeType.find('/');
  if (slash != std::string::npos && mimeType.substr(slash) == "/*") {
    const std::string family = mimeType.substr(0, slash + 1);
    for (const ContentType& type : ContentTypes()) {
      for (const char* known : type.mimeTypes) {
        if (HasPrefixIgnoringCase(known, family)) AddOnce(types, type.name);
      }
    }
    return;
  }
  const std::string name = TypeNameOfMime(mimeType);
  if (!name.empty()) AddOnce(types, name);
}

bool IsPlainExtensionCharacter(char character) {
  return character != '*' && character != '?' && character != '[' && character != ']' &&
         character != '/' && character != '\\' && character != '.';
}

// "[wW]" stands for one letter in either case.
bool ReadEitherCase(const std::string& glob, size_t& at, std::string& extension) {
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

bool IsTaken(const std::vector<seekpane::NamedFilter>& earlier, const std::string& name) {
  return std::any_of(earlier.begin(), earlier.end(),
                     [&name](const seekpane::NamedFilter& named) { return named.name == name; });
}

std::string NameShown(const PortalFilter& filter,
                      const std::vector<seekpane::NamedFilter>& earlier) {
  const bool blank = filter.name.find_first_not_of(" \t") == std::string::npos;
  const std::string name = blank ? RulesShown(filter) : filter.name;
  std::string shown = name;
  for (int number = 2; IsTaken(earlier, shown); ++number)
    shown = name + " (" + std::to_string(number) + ")";
  return shown;
}

}  // namespace

std::string ExtensionOfGlob(const std::string& glob) {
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
  for (const PortalFilterRule& rule : filter.rules) {
    if (rule.kind == RuleMimeType) AddTypesOfMime(rule.text, listed.types);
  }
  if (!listed.types.empty()) return listed;
  for (const PortalFilterRule& rule : filter.rules) {
    if (rule.kind != RuleGlob) continue;
    if (rule.text == "*") return {};
    const std::string extension = ExtensionOfGlob(rule.text);
    if (!extension.empty()) AddOnce(listed.extensions, extension);
  }
  return listed;
}

std::vector<seekpane::NamedFilter> NamedFiltersOf(const std::vector<PortalFilter>& filters) {
  std::vector<seekpane::NamedFilter> named;
  for (const PortalFilter& filter : filters) {
    const ListedFiles listed = ListedFilesOf(filter);
    seekpane::NamedFilter offered;
    offered.name = NameShown(filter, named);
    offered.filter.types = listed.types;
    offered.filter.extensions = listed.extensions;
    named.push_back(offered);
  }
  return named;
}
