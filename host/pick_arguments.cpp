#include "host/pick_arguments.h"

#include <cctype>

#include "seekpane/content_types.h"
#include "seekpane/mime_types.h"

namespace {

constexpr int32_t FilterByExtension = 1;
constexpr int32_t FilterByContent = 2;

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool IsPatternPair(char first, char second) {
  return (first == '?' && second == '?') || (IsHexDigit(first) && IsHexDigit(second));
}

std::string KnownTypeNames() {
  std::string names;
  for (const ContentType& type : ContentTypes()) {
    if (!names.empty()) names += ", ";
    names += type.name;
  }
  return names;
}

// An extension may be written with its dot; the dialogue wants it without.
std::string WithoutLeadingDot(const std::string& extension) {
  return !extension.empty() && extension[0] == '.' ? extension.substr(1) : extension;
}

// Adds one filter entry of kind; returns a problem when the request already
// filters by the other kind, which the dialogue cannot combine.
std::string AddFilter(PickRequest& request, int32_t kind, const std::string& entry) {
  if (request.filterKind != 0 && request.filterKind != kind)
    return "--ext cannot be combined with --pattern or --type: the dialogue filters files by "
           "one kind at a time";
  request.filterKind = kind;
  request.filterList.push_back(entry);
  return {};
}

std::string AddExtension(PickRequest& request, const std::string& value) {
  const std::string extension = WithoutLeadingDot(value);
  if (extension.empty()) return "--ext needs an extension, such as wav";
  return AddFilter(request, FilterByExtension, extension);
}

std::string AddPattern(PickRequest& request, const std::string& value) {
  const std::string pattern = NormalisedPattern(value);
  if (pattern.empty())
    return "--pattern '" + value +
           "' is not a content pattern: pairs of hexadecimal digits or ??, such as 424D";
  return AddFilter(request, FilterByContent, pattern);
}

// A MIME type or family, or a type of the table by its short name, which
// names its MIME type; the shared MIME database tells them apart later, in
// the process that shows the window (see ResolveMimeEntries).
std::string AddType(PickRequest& request, const std::string& value) {
  if (IsMimeEntry(value)) return AddFilter(request, FilterByContent, value);
  const ContentType* type = FindContentType(value);
  if (type == nullptr)
    return "unknown type '" + value + "'; known types: " + KnownTypeNames() +
           ", or a MIME type such as image/png or image/*";
  return AddFilter(request, FilterByContent, type->mimeTypes.front());
}

std::string SetStart(PickRequest& request, const std::string& value) {
  if (value.empty()) return "--start needs a path";
  request.hasStart = true;
  request.start = value;
  return {};
}

std::string SetDefaultExtension(PickRequest& request, const std::string& value) {
  request.defaultExtension = WithoutLeadingDot(value);
  if (request.defaultExtension.empty()) return "--default-ext needs an extension, such as wav";
  return {};
}

struct ValueOption {
  const char* name;
  std::string (*apply)(PickRequest&, const std::string&);
};

constexpr ValueOption ValueOptions[] = {
    {"--start", SetStart},
    {"--ext", AddExtension},
    {"--pattern", AddPattern},
    {"--type", AddType},
    {"--default-ext", SetDefaultExtension},
};

bool ReadMode(const std::string& text, int32_t& kind) {
  const char* const modes[] = {"open", "save", "folder"};
  for (int32_t index = 0; index < 3; ++index) {
    if (text == modes[index]) {
      kind = index;
      return true;
    }
  }
  return false;
}

PickArguments Refused(const std::string& problem) {
  PickArguments result;
  result.problem = problem;
  return result;
}

PickArguments Answered(PickAction action) {
  PickArguments result;
  result.action = action;
  return result;
}

// Splits "--name=value" into its name and value; leaves other text whole.
bool SplitAtEquals(const std::string& argument, std::string& name, std::string& value) {
  const size_t equals = argument.find('=');
  if (argument.rfind("--", 0) != 0 || equals == std::string::npos) return false;
  name = argument.substr(0, equals);
  value = argument.substr(equals + 1);
  return true;
}

const ValueOption* FindValueOption(const std::string& name) {
  for (const ValueOption& option : ValueOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

}  // namespace

std::string NormalisedPattern(const std::string& text) {
  if (text.empty() || text.size() % 2 != 0) return {};
  std::string pattern;
  for (size_t index = 0; index < text.size(); index += 2) {
    if (!IsPatternPair(text[index], text[index + 1])) return {};
    pattern += static_cast<char>(std::toupper(static_cast<unsigned char>(text[index])));
    pattern += static_cast<char>(std::toupper(static_cast<unsigned char>(text[index + 1])));
  }
  return pattern;
}

std::string ResolveMimeEntries(std::vector<std::string>& filterList) {
  std::vector<std::string> resolved;
  for (const std::string& entry : filterList) {
    if (!IsMimeEntry(entry)) {
      resolved.push_back(entry);
      continue;
    }
    const std::vector<std::string> entries = ContentEntriesOfMime(entry);
    if (entries.empty())
      return "unknown MIME type '" + entry + "'; the shared MIME database knows no such type";
    resolved.insert(resolved.end(), entries.begin(), entries.end());
  }
  filterList = std::move(resolved);
  return {};
}

PickArguments ParsePickArguments(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") return Answered(PickAction::Help);
    if (argument == "--version") return Answered(PickAction::Version);
  }
  if (arguments.empty()) return Refused("no mode given: open, save or folder (see --help)");
  PickArguments result = Answered(PickAction::Choose);
  if (!ReadMode(arguments[0], result.request.kind))
    return Refused("unknown mode '" + arguments[0] + "': expected open, save or folder");
  for (size_t index = 1; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    if (argument == "--null") {
      result.request.endWithNull = true;
      continue;
    }
    std::string name = argument;
    std::string value;
    const bool inlineValue = SplitAtEquals(argument, name, value);
    const ValueOption* option = FindValueOption(name);
    if (option == nullptr) {
      if (argument.rfind("-", 0) == 0) return Refused("unknown option '" + argument + "'");
      return Refused("unexpected argument '" + argument + "'");
    }
    if (!inlineValue) {
      if (index + 1 >= arguments.size()) return Refused(name + " needs a value");
      value = arguments[++index];
    }
    const std::string problem = option->apply(result.request, value);
    if (!problem.empty()) return Refused(problem);
  }
  return result;
}
