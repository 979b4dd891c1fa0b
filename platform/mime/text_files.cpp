/*
 * Parses the line-based text files of a MIME folder into weighted globs, type pairs and icon
 * names. Each reader hands EachLine a visitor that cuts its line with NextField, checks the parts
 * and appends them. The result is empty on success; the first refused line ends the reading with a
 * message, and entries from earlier lines stay appended.
 */
#include <charconv>

#include "platform/mime/mime_files.h"

namespace {

// The lines of a text file, without comments and empty lines.
template <typename Visit>
std::string EachLine(std::string_view text, Visit visit) {
  size_t number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a line break: npos + 1 would wrap to 0 and give the same text again
    // without end.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before comments and empty lines are skipped, so the message gives the line's place
    // in the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    if (!visit(line)) return "line " + std::to_string(number) + " is not understood";
  }
  return {};
}

// Without a separator the field is the whole rest and line becomes empty, so a missing later field
// reads as empty.
std::string_view NextField(std::string_view& line, char separator) {
  const size_t end = line.find(separator);
  const std::string_view field = line.substr(0, end);
  line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
  return field;
}

bool IsTypeName(std::string_view name) {
  const size_t slash = name.find('/');
  return slash != std::string_view::npos && slash > 0 && slash + 1 < name.size() &&
         name.find_first_of(" \t") == std::string_view::npos;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = LowerAscii(c);
  return lowered;
}

}  // namespace

// weight:type:pattern[:flags], flags separated by commas; "cs" makes the
// pattern match letter case exactly.
std::string ReadGlobsFile(std::string_view text, MimeFolderFiles& files) {
  return EachLine(text, [&files](std::string_view line) {
    const std::string_view weightText = NextField(line, ':');
    const std::string_view type = NextField(line, ':');
    const std::string_view pattern = NextField(line, ':');
    int weight = 0;
    const auto [end, error] =
        std::from_chars(weightText.data(), weightText.data() + weightText.size(), weight);
    // The number must fill its field: "50x" is refused, as is 101.
    if (error != std::errc() || end != weightText.data() + weightText.size() || weight < 0 ||
        weight > 100 || !IsTypeName(type) || pattern.empty())
      return false;
    if (pattern == "__NOGLOBS__") {
      files.noGlobs.emplace_back(type);
      return true;
    }
    bool caseSensitive = false;
    while (!line.empty()) caseSensitive |= NextField(line, ',') == "cs";
    // "50:text/x-c:*.C:cs" keeps "*.C"; without the flag it is stored as "*.c".
    files.globs.push_back({weight, std::string(type),
                           caseSensitive ? std::string(pattern) : Lowered(pattern), caseSensitive});
    return true;
  });
}

// "first second" on each line: an alias and its type, or a type and its parent.
std::string ReadPairsFile(std::string_view text,
                          std::vector<std::pair<std::string, std::string>>& pairs) {
  return EachLine(text, [&pairs](std::string_view line) {
    const std::string_view first = NextField(line, ' ');
    // The whole rest of the line, so a third word leaves a space in it and IsTypeName refuses it.
    const std::string_view second = line;
    if (!IsTypeName(first) || !IsTypeName(second)) return false;
    pairs.emplace_back(first, second);
    return true;
  });
}

std::string ReadIconsFile(std::string_view text,
                          std::vector<std::pair<std::string, std::string>>& icons) {
  return EachLine(text, [&icons](std::string_view line) {
    const std::string_view type = NextField(line, ':');
    const std::string_view icon = line;
    if (!IsTypeName(type) || icon.empty() || icon.find_first_of(" \t/:") != std::string_view::npos)
      return false;
    icons.emplace_back(type, icon);
    return true;
  });
}
