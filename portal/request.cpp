/*
 * Checks a portal call and turns it into the request a dialogue is shown from. RequestOf leads: it
 * checks the option types first, then lets one reader for each group of options fill the request.
 * A reader returns false with the reason in problem, and the whole call is then refused; an absent
 * option is no failure and leaves its field as it was. StartPathOf later joins the folder and name
 * found here into the path the dialogue starts at.
 */
#include "portal/request.h"

#include <cstdio>
#include <map>
#include <unordered_set>

#include "portal/listed_files.h"

namespace {

// The type each option the frontend forwards must have.
const std::map<std::string, std::string>& OptionSignatures() {
  static const std::map<std::string, std::string> signatures = {
      {"accept_label", "s"},      {"modal", "b"},           {"multiple", "b"},
      {"directory", "b"},         {"filters", "a(sa(us))"}, {"current_filter", "(sa(us))"},
      {"choices", "a(ssa(ss)s)"}, {"current_name", "s"},    {"current_folder", "ay"},
      {"current_file", "ay"},     {"files", "aay"},
  };
  return signatures;
}

bool CheckSignatures(const PortalOptions& options, std::string& problem) {
  for (const auto& [name, value] : options) {
    const auto expected = OptionSignatures().find(name);
    // An option that is not in the table passes unchecked and is ignored. For those in it, the
    // readers below rely on this check and use the value's field without looking at its type
    // again.
    if (expected == OptionSignatures().end() || expected->second == value.signature) continue;
    problem = "the option " + name + " is of type " + value.signature + ", not " + expected->second;
    return false;
  }
  return true;
}

// The pointer leads into options and is good only while that map lives unchanged.
const PortalValue* Option(const PortalOptions& options, const std::string& name) {
  const auto found = options.find(name);
  return found == options.end() ? nullptr : &found->second;
}

// A byte array names a path when it ends with its one NUL byte.
std::optional<std::string> BytesBeforeNul(const std::string& bytes) {
  if (bytes.empty() || bytes.back() != '\0') return std::nullopt;
  const std::string text = bytes.substr(0, bytes.size() - 1);
  // Refuses a lone NUL, which names nothing, and a NUL inside: "a.txt" with one NUL at its end
  // gives "a.txt", but with two it is refused.
  if (text.empty() || text.find('\0') != std::string::npos) return std::nullopt;
  return text;
}

bool ReadPath(const PortalOptions& options, const std::string& name, std::string& path,
              std::string& problem) {
  const PortalValue* value = Option(options, name);
  // Absent is a success and leaves path alone, so a caller tells it by the path still being empty.
  if (value == nullptr) return true;
  const std::optional<std::string> text = BytesBeforeNul(value->text);
  if (!text || (*text)[0] != '/') {
    problem = "the option " + name + " is not an absolute path ending with a NUL byte";
    return false;
  }
  path = *text;
  return true;
}

bool IsPlainName(const std::string& name) {
  // The name is meant to stay inside the chosen folder; a slash or ".." would lead out of it.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool ReadNames(const PortalOptions& options, std::vector<std::string>& names,
               std::string& problem) {
  const PortalValue* value = Option(options, "files");
  if (value == nullptr) return true;
  for (const std::string& bytes : value->byteArrays) {
    const std::optional<std::string> name = BytesBeforeNul(bytes);
    if (!name || !IsPlainName(*name)) {
      problem = "the option files holds an entry that is not a file name ending with a NUL byte";
      return false;
    }
    names.push_back(*name);
  }
  return true;
}

bool RulesAreKnown(const PortalFilter& filter, std::string& problem) {
  for (const PortalFilterRule& rule : filter.rules) {
    if (rule.kind > 1) {
      problem = "the filter '" + filter.name + "' has a rule of kind " + std::to_string(rule.kind) +
                ", neither 0 (glob) nor 1 (MIME type)";
      return false;
    }
  }
  return true;
}

// Rules are compared in order, so the same rules in another order make a different filter.
bool SameFilter(const PortalFilter& one, const PortalFilter& other) {
  if (one.name != other.name || one.rules.size() != other.rules.size()) return false;
  for (size_t index = 0; index < one.rules.size(); ++index) {
    if (one.rules[index].kind != other.rules[index].kind ||
        one.rules[index].text != other.rules[index].text)
      return false;
  }
  return true;
}

// The index of current_filter among the filters, when it is one of them
// exactly; else the first is shown first.
size_t IndexOf(const std::vector<PortalFilter>& filters, const PortalFilter& wanted) {
  for (size_t index = 0; index < filters.size(); ++index) {
    if (SameFilter(filters[index], wanted)) return index;
  }
  return 0;
}

// Says on standard error why a filter of unknown MIME types alone lists no
// file, or lists by its globs; once for filters alike, however many repeat.
void ReportUnknownTypes(const std::vector<PortalFilter>& filters) {
  std::unordered_set<std::string> said;
  for (const PortalFilter& filter : filters) {
    const std::string unknown = ListedFilesOf(filter).unknown;
    if (!unknown.empty() && said.insert(unknown).second)
      std::fprintf(stderr, "seekpane-portal: %s\n", unknown.c_str());
  }
}

// The filters the user chooses among; with none, current_filter is the one
// filter. Choose Folder keeps only the one shown first, as it offers no choice.
bool ReadFilters(const PortalOptions& options, ChooserRequest& request, std::string& problem) {
  const PortalValue* filters = Option(options, "filters");
  const PortalValue* current = Option(options, "current_filter");
  // Both options are checked before the request takes anything from them, current_filter too,
  // since it may become the only filter.
  for (const PortalValue* value : {filters, current}) {
    if (value == nullptr) continue;
    for (const PortalFilter& filter : value->filters) {
      if (!RulesAreKnown(filter, problem)) return false;
    }
  }
  if (filters != nullptr) request.callerFilters = filters->filters;
  if (current != nullptr && !current->filters.empty()) {
    if (request.callerFilters.empty())
      request.callerFilters = current->filters;
    else
      request.initialFilter = IndexOf(request.callerFilters, current->filters.front());
  }
  if (request.kind == ChooserKind::Folder && !request.callerFilters.empty()) {
    // The braces copy the chosen filter before the list is replaced. The index must then go back
    // to 0: a 2 kept from three filters would point past the one left, and DecodeDialogue would
    // refuse it.
    request.callerFilters = {request.callerFilters[request.initialFilter]};
    request.initialFilter = 0;
  }
  // Made from the final list and in its order, so initialFilter counts in both filters and
  // callerFilters.
  request.filters = NamedFiltersOf(request.callerFilters);
  ReportUnknownTypes(request.callerFilters);
  return true;
}

bool ReadHexWindow(const std::string& digits, uint64_t& window) {
  // Sixteen hex digits fill 64 bits exactly, so the loop cannot overflow. "1a" gives 1 * 16 + 10 =
  // 26.
  if (digits.empty() || digits.size() > 16) return false;
  window = 0;
  for (const char digit : digits) {
    int value = -1;
    if (digit >= '0' && digit <= '9') value = digit - '0';
    if (digit >= 'a' && digit <= 'f') value = digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') value = digit - 'A' + 10;
    if (value < 0) return false;
    window = window * 16 + static_cast<uint64_t>(value);
  }
  return true;
}

// "x11:<hex>" names a window to stay above, "wayland:<handle>" a toplevel the
// caller exported; a handle of another kind cannot be used here: the
// dialogue is shown without a parent, and says so.
bool ReadParent(const std::string& parentWindow, ChooserRequest& request, std::string& problem) {
  const std::string x11 = "x11:";
  const std::string wayland = "wayland:";
  // A bare "wayland:" has no handle, so it falls through to the message below and the dialogue
  // gets no parent.
  if (parentWindow.compare(0, wayland.size(), wayland) == 0 &&
      parentWindow.size() > wayland.size()) {
    request.waylandOwner = parentWindow.substr(wayland.size());
    return true;
  }
  if (parentWindow.compare(0, x11.size(), x11) != 0) {
    if (!parentWindow.empty())
      std::fprintf(stderr,
                   "seekpane-portal: the parent window '%s' is of a kind this backend cannot "
                   "use; the dialogue is shown without a parent\n",
                   parentWindow.c_str());
    return true;
  }
  std::string digits = parentWindow.substr(x11.size());
  // The id may come with or without 0x: "x11:0x1a" and "x11:1a" both give 26. "x11:" alone leaves
  // no digits and is refused.
  if (digits.compare(0, 2, "0x") == 0) digits = digits.substr(2);
  if (ReadHexWindow(digits, request.ownerWindow)) return true;
  // A malformed x11 id fails the call, whereas a parent of an unknown kind is only reported and
  // dropped.
  problem = "the parent window '" + parentWindow + "' is not x11: and a hexadecimal window id";
  return false;
}

// An app_id names a program as a bus name does, within a bus name's length;
// a longer one is no program's, and would only swell the kept settings.
constexpr size_t LongestAppId = 255;

ChooserKind KindOf(const PortalCall& call) {
  if (call.method == PortalMethod::SaveFile) return ChooserKind::Save;
  // SaveFiles brings its file names along, so the user picks only the folder for them.
  if (call.method == PortalMethod::SaveFiles) return ChooserKind::Folder;
  const PortalValue* directory = Option(call.options, "directory");
  return directory != nullptr && directory->flag ? ChooserKind::Folder : ChooserKind::Open;
}

bool ReadSaveStart(const PortalOptions& options, ChooserRequest& request, std::string& problem) {
  if (const PortalValue* name = Option(options, "current_name")) {
    // StartPathOf appends the name to the folder, so a slash in it would change the folder as
    // well.
    if (name->text.find('/') != std::string::npos) {
      problem = "the option current_name holds a slash";
      return false;
    }
    request.startName = name->text;
  }
  std::string file;
  if (!ReadPath(options, "current_file", file, problem)) return false;
  if (file.empty()) return true;
  const size_t slash = file.find_last_of('/');
  // The file given overrides both current_name and the current_folder that RequestOf read before.
  // "/home/u/a.txt" gives the folder "/home/u" and the name "a.txt"; for "/a.txt" the folder would
  // come out empty, hence the "/".
  request.startFolder = slash == 0 ? "/" : file.substr(0, slash);
  request.startName = file.substr(slash + 1);
  return true;
}

constexpr size_t MostChoices = 64;

bool HoldsRepeat(const std::vector<PortalPair>& pairs) {
  std::unordered_set<std::string> ids;
  for (const PortalPair& pair : pairs) {
    if (!ids.insert(pair.first).second) return true;
  }
  return false;
}

// At most 64 choices, each of its own id and with options of their own ids.
bool CheckChoices(const std::vector<PortalChoice>& choices, std::string& problem) {
  if (choices.size() > MostChoices) {
    problem = "the option choices holds " + std::to_string(choices.size()) +
              " choices, more than " + std::to_string(MostChoices);
    return false;
  }
  std::unordered_set<std::string> ids;
  for (const PortalChoice& choice : choices) {
    if (choice.id.empty())
      problem = "the option choices holds a choice without an id";
    else if (!ids.insert(choice.id).second)
      problem = "the option choices holds the id '" + choice.id + "' twice";
    else if (HoldsRepeat(choice.options))
      problem = "the choice '" + choice.id + "' holds an option's id twice";
    // Tells a failure by problem holding text, so problem must come in empty; a text left from an
    // earlier call would refuse the first choice.
    if (!problem.empty()) return false;
  }
  return true;
}

}  // namespace

// Turns a label with "_" before its mnemonic into Qt's form with "&". "_Open" gives "&Open",
// "a__b" gives "a_b", and a "_" at the very end stays. An "&" of the label's own is doubled, as Qt
// would otherwise take it for a mnemonic.
std::string QtMnemonicOf(const std::string& label) {
  std::string shown;
  for (size_t index = 0; index < label.size(); ++index) {
    if (label[index] == '&') {
      shown += "&&";
    } else if (label[index] == '_' && index + 1 < label.size()) {
      shown += label[index + 1] == '_' ? "_" : "&";
      // Skips the second underscore of a pair, which would otherwise be read as the start of a
      // mnemonic.
      if (label[index + 1] == '_') ++index;
    } else {
      shown += label[index];
    }
  }
  return shown;
}

std::string WithoutMnemonic(const std::string& label) {
  std::string shown;
  for (size_t index = 0; index < label.size(); ++index) {
    // Steps over the underscore and keeps what follows it, so "_Save" gives "Save" and "a__b"
    // gives "a_b".
    if (label[index] == '_' && index + 1 < label.size()) ++index;
    shown += label[index];
  }
  return shown;
}

// The order of steps counts. Types are checked before any value is read, the kind is set before
// ReadFilters asks for it, and current_folder is read before ReadSaveStart, which may replace it.
std::optional<ChooserRequest> RequestOf(const PortalCall& call, std::string& problem) {
  const PortalOptions& options = call.options;
  if (!CheckSignatures(options, problem)) return std::nullopt;
  if (call.appId.size() > LongestAppId) {
    problem = "the app_id is longer than " + std::to_string(LongestAppId) + " bytes";
    return std::nullopt;
  }
  ChooserRequest request;
  request.kind = KindOf(call);
  request.title = call.title;
  request.appId = call.appId;
  // Not the same as kind: SaveFiles shows a folder dialogue but still saves, and so shares the
  // remembered folder of SaveFile.
  request.saves = call.method != PortalMethod::OpenFile;
  if (const PortalValue* label = Option(options, "accept_label"))
    request.acceptLabel = WithoutMnemonic(label->text);
  if (!ReadParent(call.parentWindow, request, problem)) return std::nullopt;
  if (!ReadPath(options, "current_folder", request.startFolder, problem)) return std::nullopt;
  if (call.method == PortalMethod::SaveFile && !ReadSaveStart(options, request, problem))
    return std::nullopt;
  if (call.method == PortalMethod::SaveFiles) {
    if (!ReadNames(options, request.names, problem)) return std::nullopt;
  } else if (!ReadFilters(options, request, problem)) {
    return std::nullopt;
  }
  if (const PortalValue* modal = Option(options, "modal")) request.modal = modal->flag;
  const PortalValue* multiple = Option(options, "multiple");
  // Several files make sense only when opening; for the other kinds the option is ignored.
  request.multiple = request.kind == ChooserKind::Open && multiple != nullptr && multiple->flag;
  if (const PortalValue* choices = Option(options, "choices")) request.choices = choices->choices;
  if (!CheckChoices(request.choices, problem)) return std::nullopt;
  return request;
}

// Without a start name the path ends in a slash and so names the folder itself: "/home/u" gives
// "/home/u/", and with "a.txt" it gives "/home/u/a.txt". A folder that already ends in a slash,
// such as "/", gets no second one.
std::string StartPathOf(const ChooserRequest& request, const std::string& defaultFolder) {
  std::string folder = request.startFolder.empty() ? defaultFolder : request.startFolder;
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + request.startName;
}
