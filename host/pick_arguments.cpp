/*
 * Turns the words of the command line into one PickRequest, or into a one-line problem that says
 * why they are refused. ParsePickArguments reads the mode, then passes each option's value to a
 * function found in a table; these functions fill the request and return empty text on success.
 * Rules between options that depend on the whole request are checked last, so the options may come
 * in any order. MIME entries stay in the filter lists as written until ResolveMimeEntries, a
 * separate later step, replaces them.
 */
#include "host/pick_arguments.h"

#include <cctype>
#include <optional>

#include "seekpane/content_types.h"
#include "seekpane/mime_types.h"

namespace {

// Zero is also the starting value of PickRequest::filterKind, so "all files" and "no filter given
// yet" are the same state; AddFilter and CombinationProblem rely on that.
constexpr int32_t AllFiles = 0;
constexpr int32_t FilterByExtension = 1;
constexpr int32_t FilterByContent = 2;
constexpr int32_t KindOpen = 0;
constexpr int32_t KindChooseFolder = 2;

// The cast matters: isxdigit is undefined for a negative char, which a byte of 0x80 or above can
// be.
bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Both characters must be of one sort, so "4?" is refused: a pattern can leave a whole byte open,
// but not half of one.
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
  // Takes off one dot at most: ".tar.gz" gives "tar.gz", and a lone "." gives empty text, which
  // the callers refuse.
  return !extension.empty() && extension[0] == '.' ? extension.substr(1) : extension;
}

// Adds one filter entry of kind; returns a problem when the request already
// filters by the other kind, which the dialogue cannot combine.
std::string AddFilter(PickRequest& request, int32_t kind, const std::string& entry) {
  // The first entry fixes the kind. After --ext wav (kind 1), a --type entry (kind 2) is refused,
  // while another --ext is added to the list.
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
  // NormalisedPattern gives empty text for malformed and for empty input alike, so an empty
  // pattern never reaches the list.
  if (pattern.empty())
    return "--pattern '" + value +
           "' is not a content pattern: pairs of hexadecimal digits or ??, such as 424D";
  return AddFilter(request, FilterByContent, pattern);
}

// A MIME type or family, or a type of the table by its short name, which
// names its MIME type; the shared MIME database tells them apart later, in
// the process that shows the window (see ResolveMimeEntries).
std::string AddType(PickRequest& request, const std::string& value) {
  // Tested before the short names; the entry goes in unresolved and can still be refused later if
  // the database does not know it.
  if (IsMimeEntry(value)) return AddFilter(request, FilterByContent, value);
  const ContentType* type = FindContentType(value);
  if (type == nullptr)
    return "unknown type '" + value + "'; known types: " + KnownTypeNames() +
           ", or a MIME type such as image/png or image/*";
  // The table's first MIME type stands for the short name. front() needs a non-empty list, so a
  // type in the table must have at least one.
  return AddFilter(request, FilterByContent, type->mimeTypes.front());
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
  size_t first = 0;
  size_t end = text.size();
  while (first < end && IsBlank(text[first])) ++first;
  while (end > first && IsBlank(text[end - 1])) --end;
  // Text of blanks alone leaves first equal to end, which gives empty text.
  return text.substr(first, end - first);
}

std::vector<std::string> BlankSeparatedWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // The added blank ends the last word, which would otherwise be lost: "wav flac" stores "flac"
  // only when the loop reaches that blank. Runs of blanks give no empty words.
  for (const char c : text + ' ') {
    if (!IsBlank(c)) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// "*.png" gives "png"; any other text, "*.*" and "*.[pP]ng" among them, empty text.
std::string ExtensionOfGlob(const std::string& item) {
  // At least one character must follow "*.", so "*." alone is no extension.
  if (item.size() < 3 || item.compare(0, 2, "*.") != 0) return {};
  const std::string extension = item.substr(2);
  // Dots inside are kept: "*.tar.gz" gives "tar.gz". A further wildcard or a path separator
  // disqualifies the item, since the entry is a plain name ending, not a glob.
  return extension.find_first_of("*?[]/\\") == std::string::npos ? extension : std::string();
}

// The filter kind one item of --filter asks for, with its entries of
// FilterList; nothing for an item that is none of the forms.
std::optional<int32_t> KindOfItem(const std::string& item, std::vector<std::string>& entries) {
  // Leaves entries empty: a filter for all files has nothing to match.
  if (item == "*") return AllFiles;
  const std::string extension = ExtensionOfGlob(item);
  if (!extension.empty()) {
    entries.push_back(extension);
    return FilterByExtension;
  }
  // A MIME type or family, or a short name of its MIME type, told apart by
  // the database later, as --type's are.
  if (IsMimeEntry(item) && item.rfind("*.", 0) != 0) {
    // Items that begin with "*." but failed as an extension are kept out of here, whatever
    // IsMimeEntry says of them, and go on to the table of short names.
    entries.push_back(item);
    return FilterByContent;
  }
  const ContentType* type = FindContentType(item);
  if (type == nullptr) return std::nullopt;
  entries.push_back(type->mimeTypes.front());
  return FilterByContent;
}

std::string MixProblem(const std::string& where, int32_t one, int32_t other) {
  // Called only when the two kinds differ, so one AllFiles means that "*" stands beside an
  // extension or a content item.
  if (one == AllFiles || other == AllFiles)
    return where + ": * lists all files and takes no other items";
  return where +
         " holds both extensions and content items: the dialogue filters by names or by first "
         "bytes, not both; make them two filters";
}

// Reads "NAME | ITEM ..." into filter; returns a problem, in one line, when it
// cannot. Without a bar the items name the filter themselves, as zenity has it.
std::string ReadNamedFilter(const std::string& text, SeekpaneFilter& filter) {
  const size_t bar = text.find('|');
  const std::string where = "--filter '" + text + "'";
  // Without a bar, find gives npos and substr takes the whole text, so "*.png *.jpg" is both the
  // name and the items.
  filter.Name = Trimmed(text.substr(0, bar));
  // Only the first bar divides; a later one is left among the items, where it counts as part of a
  // word.
  const std::vector<std::string> items =
      BlankSeparatedWords(bar == std::string::npos ? text : text.substr(bar + 1));
  if (filter.Name.empty()) return where + " has an empty name: write NAME | ITEM ...";
  // Reached only with a bar, as in "Sounds |": without one, a name that is not empty has at least
  // one word.
  if (items.empty())
    return where + " names no items: write *.EXT, a type such as wav or its MIME type, or *";
  std::optional<int32_t> kind;
  for (const std::string& item : items) {
    std::vector<std::string> entries;
    const std::optional<int32_t> itemKind = KindOfItem(item, entries);
    if (!itemKind)
      return where + ": unknown item '" + item +
             "'; an item is *.EXT, * for all files, a MIME type or family such as image/* or "
             "a type (known types: " +
             KnownTypeNames() + ")";
    if (kind && *kind != *itemKind) return MixProblem(where, *kind, *itemKind);
    kind = itemKind;
    filter.FilterList.insert(filter.FilterList.end(), entries.begin(), entries.end());
  }
  // kind has a value here, because items is not empty and each pass either returned or set it.
  // Likewise a filter by extension has at least one entry for front() below.
  filter.FilterKind = *kind;
  // On save the shown filter's first extension is added, and changes with it.
  if (filter.FilterKind == FilterByExtension) filter.DefaultExtension = filter.FilterList.front();
  return {};
}

std::string AddNamedFilter(PickRequest& request, const std::string& value) {
  SeekpaneFilter filter;
  const std::string problem = ReadNamedFilter(value, filter);
  if (!problem.empty()) return problem;
  // Names are compared after trimming and with letter case: "A|wav" and "A | flac" clash, "a" and
  // "A" do not.
  for (const SeekpaneFilter& earlier : request.filterChoices) {
    if (earlier.Name == filter.Name)
      return "two filters are named '" + filter.Name + "'; each --filter needs a name of its own";
  }
  request.filterChoices.push_back(filter);
  return {};
}

std::string SetTitle(PickRequest& request, const std::string& value) {
  // Empty text is accepted and leaves the dialogue's own caption in place.
  request.title = value;
  return {};
}

std::string SetStart(PickRequest& request, const std::string& value) {
  // Catches "--start=" and an empty quoted argument, so hasStart is never set together with an
  // empty path.
  if (value.empty()) return "--start needs a path";
  request.hasStart = true;
  request.start = value;
  return {};
}

std::string SetDefaultExtension(PickRequest& request, const std::string& value) {
  // Checked after the dot is removed, so "." is refused as well as empty text.
  request.defaultExtension = WithoutLeadingDot(value);
  if (request.defaultExtension.empty()) return "--default-ext needs an extension, such as wav";
  return {};
}

std::string SetSort(PickRequest& request, const std::string& value) {
  // The position in this array is the number stored in sortColumn, so the order must stay 0 name,
  // 1 size, 2 date.
  const char* const columns[] = {"name", "size", "date"};
  for (int32_t column = 0; column < 3; ++column) {
    if (value == columns[column]) {
      request.sortColumn = column;
      return {};
    }
  }
  return "--sort takes name, size or date, not '" + value + "'";
}

struct ValueOption {
  const char* name;
  // Stores the value in the request and returns empty text, or returns the problem that ends the
  // parsing.
  std::string (*apply)(PickRequest&, const std::string&);
};

// A new option that takes a value needs one line here and its function; ParsePickArguments finds
// it by name.
constexpr ValueOption ValueOptions[] = {
    {"--start", SetStart},
    {"--ext", AddExtension},
    {"--pattern", AddPattern},
    {"--type", AddType},
    {"--default-ext", SetDefaultExtension},
    {"--filter", AddNamedFilter},
    {"--title", SetTitle},
    {"--sort", SetSort},
};

struct FlagOption {
  const char* name;
  // A pointer to member, so that one loop in SetFlag can set whichever field the row names.
  bool PickRequest::*flag;
};

constexpr FlagOption FlagOptions[] = {
    {"--null", &PickRequest::endWithNull},
    {"--multiple", &PickRequest::multiple},
    {"--classic", &PickRequest::classic},
    {"--reverse", &PickRequest::reverse},
};

// Switches that come in pairs, on and off; the last one given counts.
struct SwitchOption {
  const char* name;
  bool PickRequest::*flag;
  bool value;
};

constexpr SwitchOption SwitchOptions[] = {
    {"--preview", &PickRequest::preview, true},
    {"--no-preview", &PickRequest::preview, false},
    {"--marks", &PickRequest::marks, true},
    {"--no-marks", &PickRequest::marks, false},
};

// Compares the whole argument, so "--null=1" does not match; it is no value option either and ends
// as an unknown option.
bool SetFlag(PickRequest& request, const std::string& argument) {
  for (const FlagOption& option : FlagOptions) {
    if (argument == option.name) {
      request.*option.flag = true;
      return true;
    }
  }
  for (const SwitchOption& option : SwitchOptions) {
    if (argument == option.name) {
      request.*option.flag = option.value;
      return true;
    }
  }
  return false;
}

// What the options ask together that the dialogue cannot do; empty when none.
std::string CombinationProblem(const PickRequest& request) {
  // filterKind differs from AllFiles as soon as one --ext, --pattern or --type was accepted, so
  // this catches the mix whichever came first.
  if (!request.filterChoices.empty() && request.filterKind != AllFiles)
    return "--filter cannot be combined with --ext, --pattern or --type; give that filter as "
           "one more --filter";
  if (!request.filterChoices.empty() && request.kind == KindChooseFolder)
    return "--filter has no use with folder, which lists folders alone";
  if (request.multiple && request.kind != KindOpen)
    return "--multiple is for open alone; save and folder choose one path";
  // A sortColumn of -1 means no --sort was given, and then there is no column to reverse.
  if (request.reverse && request.sortColumn < 0) return "--reverse needs --sort";
  if (request.classic && request.sortColumn >= 0)
    return "--sort is for the desktop look; the classic one lists by name alone";
  return {};
}

bool ReadMode(const std::string& text, int32_t& kind) {
  // The index becomes the request's kind, so the order must match KindOpen at 0 and
  // KindChooseFolder at 2.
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
  // The action is not set here: a fresh PickArguments already starts as Refuse.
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
  // Splits at the first equals sign, so "--title=a=b" gives the value "a=b" and a value may hold
  // more of them.
  const size_t equals = argument.find('=');
  if (argument.rfind("--", 0) != 0 || equals == std::string::npos) return false;
  name = argument.substr(0, equals);
  value = argument.substr(equals + 1);
  return true;
}

const ValueOption* FindValueOption(const std::string& name) {
  for (const ValueOption& option : ValueOptions) {
    // Points into the constant table, so the result stays valid for the whole run.
    if (name == option.name) return &option;
  }
  return nullptr;
}

}  // namespace

std::string NormalisedPattern(const std::string& text) {
  // An odd length cannot be whole pairs: "424" is refused, "424d" becomes "424D".
  if (text.empty() || text.size() % 2 != 0) return {};
  std::string pattern;
  for (size_t index = 0; index < text.size(); index += 2) {
    if (!IsPatternPair(text[index], text[index + 1])) return {};
    // toupper leaves "?" as it is; the cast keeps its argument in the range it is defined for.
    pattern += static_cast<char>(std::toupper(static_cast<unsigned char>(text[index])));
    pattern += static_cast<char>(std::toupper(static_cast<unsigned char>(text[index + 1])));
  }
  return pattern;
}

std::string ResolveMimeEntries(std::vector<std::string>& filterList) {
  // Collected apart, so that on a problem the caller's list is left as it was.
  std::vector<std::string> resolved;
  for (const std::string& entry : filterList) {
    if (!IsMimeEntry(entry)) {
      resolved.push_back(entry);
      continue;
    }
    const std::vector<std::string> entries = ContentEntriesOfMime(entry);
    if (entries.empty())
      return "unknown MIME type '" + entry + "'; the shared MIME database knows no such type";
    // One entry may become several, which take its place in the list; entries that are not MIME
    // types keep their order around them.
    resolved.insert(resolved.end(), entries.begin(), entries.end());
  }
  filterList = std::move(resolved);
  return {};
}

std::string ResolveMimeEntries(PickRequest& request) {
  std::string problem = ResolveMimeEntries(request.filterList);
  for (SeekpaneFilter& filter : request.filterChoices) {
    // Stops at the first problem. Lists before it are already resolved by then and later ones are
    // not, so a request that gave a problem is only half converted.
    if (!problem.empty()) break;
    problem = ResolveMimeEntries(filter.FilterList);
    if (!problem.empty()) problem = "--filter '" + filter.Name + "': " + problem;
  }
  return problem;
}

PickArguments ParsePickArguments(const std::vector<std::string>& arguments) {
  // Looked for before anything else, so help and version are answered even beside wrong arguments
  // or without a mode; the first of them counts.
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") return Answered(PickAction::Help);
    if (argument == "--version") return Answered(PickAction::Version);
  }
  if (arguments.empty()) return Refused("no mode given: open, save or folder (see --help)");
  PickArguments result = Answered(PickAction::Choose);
  // The mode must be the first argument; an option in front of it is refused as an unknown mode.
  if (!ReadMode(arguments[0], result.request.kind))
    return Refused("unknown mode '" + arguments[0] + "': expected open, save or folder");
  for (size_t index = 1; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    if (SetFlag(result.request, argument)) continue;
    // Stays the whole argument when there is no equals sign to split at.
    std::string name = argument;
    std::string value;
    const bool inlineValue = SplitAtEquals(argument, name, value);
    const ValueOption* option = FindValueOption(name);
    if (option == nullptr) {
      if (argument.rfind("-", 0) == 0) return Refused("unknown option '" + argument + "'");
      return Refused("unexpected argument '" + argument + "'");
    }
    // Tests the form, not the value: "--title=" has an empty value of its own and must not take
    // the next argument.
    if (!inlineValue) {
      if (index + 1 >= arguments.size()) return Refused(name + " needs a value");
      // Takes the next argument whatever it looks like, and the increment keeps the loop from
      // reading it again as an option.
      value = arguments[++index];
    }
    const std::string problem = option->apply(result.request, value);
    if (!problem.empty()) return Refused(problem);
  }
  // Must wait until the loop is done: "--reverse --sort date" is valid, though --reverse comes
  // before its column.
  const std::string problem = CombinationProblem(result.request);
  if (!problem.empty()) return Refused(problem);
  return result;
}
