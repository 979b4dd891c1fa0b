#include <sstream>
#include <string_view>

#include "platform/files/posix/places_sources.h"

namespace {

void SkipSpaces(const std::string& text, size_t& at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
}

// A value as the shell reads it here: in double quotes, where a backslash
// keeps the next character, or bare up to a space or a comment.
std::string ValueAt(const std::string& line, size_t at) {
  std::string value;
  if (at < line.size() && line[at] == '"') {
    for (++at; at < line.size() && line[at] != '"'; ++at) {
      if (line[at] == '\\' && at + 1 < line.size()) ++at;
      value.push_back(line[at]);
    }
    return value;
  }
  while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '#')
    value.push_back(line[at++]);
  return value;
}

// '$HOME' or '${HOME}' at the start, alone or before a '/'.
std::string Expanded(const std::string& value, const std::string& home) {
  for (const std::string_view variable : {"$HOME", "${HOME}"}) {
    if (std::string_view(value).substr(0, variable.size()) != variable) continue;
    if (value.size() == variable.size() || value[variable.size()] == '/')
      return home + value.substr(variable.size());
  }
  return value.empty() || value[0] != '/' ? std::string() : value;
}

// The key of 'XDG_MUSIC_DIR': 'MUSIC'.
std::string KeyOf(const std::string& name) {
  const std::string prefix = "XDG_";
  const std::string suffix = "_DIR";
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return {};
  return name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
}

}  // namespace

std::map<std::string, std::string> UserDirsOf(const std::string& text, const std::string& home) {
  std::map<std::string, std::string> folders;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    size_t at = 0;
    SkipSpaces(line, at);
    const size_t equals = line.find('=', at);
    if (at >= line.size() || line[at] == '#' || equals == std::string::npos) continue;
    const std::string key = KeyOf(line.substr(at, equals - at));
    const std::string folder = Expanded(ValueAt(line, equals + 1), home);
    if (!key.empty() && !folder.empty()) folders[key] = folder;
  }
  return folders;
}
