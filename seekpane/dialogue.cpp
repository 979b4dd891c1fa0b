/*
 * Turns one call with Options into one run of the dialogue and its answer into host paths. The
 * four public calls meet in Ask, which checks that a dialogue may open, builds the request, and
 * lends it to the global state through a CallScope while OpenSeekpane runs. Results held in
 * SeekpaneState must be copied out before that scope ends, because its destructor puts the
 * caller's record back. Only after an accepted choice are the caller's output pointers written,
 * the folder remembered and recent files added to.
 */
#include "seekpane/dialogue.h"
#include "seekpane/choices.h"
#include "seekpane/details.h"
#include "seekpane/marks.h"
#include "seekpane/preview.h"
#include "seekpane/users_paths.h"

#include "platform/form/application.h"
#include "platform/form/owner_window.h"
#include "seekpane/content_types.h"
#include "seekpane/dialogue_request.h"
#include "seekpane/form.h"
#include "seekpane/opening_hooks.h"
#include "seekpane/recent_choices.h"
#include "seekpane/remembered_folder.h"
#include "seekpane/seekpane.h"

namespace {

using seekpane::Error;
using seekpane::Options;

// OpenFiles asks as Open does, with several files allowed.
constexpr int32_t KindOpenFiles = -1;

// KindOpenFiles is this layer's own value, so it is mapped to KindOpen before a kind goes to
// RequestOf or OpenSeekpane. CallName and CallScope need the unmapped kind to tell the two apart.
int32_t SeedKind(int32_t kind) { return kind == KindOpenFiles ? KindOpen : kind; }

const char* CallName(int32_t kind) {
  if (kind == KindOpenFiles) return "seekpane::OpenFiles";
  if (kind == KindSave) return "seekpane::SaveFile";
  if (kind == KindChooseFolder) return "seekpane::ChooseFolder";
  return "seekpane::OpenFile";
}

void CheckItCanOpen(int32_t kind) {
  if (!WidgetApplicationExists())
    throw Error(std::string(CallName(kind)) + " needs a QApplication, and the program has none");
  // The dialogue works on globals and dispatches events while it is open, so a handler could call
  // in again; a second CallScope would then replace the state the first dialogue is using.
  if (DialogueIsOpen)
    throw Error(std::string(CallName(kind)) +
                " was called while another Seekpane dialogue is open; it opens none over it");
}

std::string& ChoiceField(int32_t kind) {
  if (kind == KindSave) return SeekpaneState.SavePath;
  if (kind == KindChooseFolder) return SeekpaneState.FolderPath;
  return SeekpaneState.OpenPath;
}

// For one call: the caller's SeekpaneState is put aside and the request stands
// alone in a fresh one, with the owner and the title set; however the call
// ends, all of it is as the caller left it.
class CallScope {
 public:
  // saved_ is copied in the initialiser list, before the body overwrites SeekpaneState.
  CallScope(int32_t kind, const DialogueRequest& request, const Options& options)
      : saved_(SeekpaneState) {
    SeekpaneState = SeekpaneRecord{};
    SeekpaneState.FilterKind = request.filterKind;
    SeekpaneState.FilterList = request.filterList;
    SeekpaneState.DefaultExtension = request.defaultExtension;
    SeekpaneState.FilterChoices = request.filterChoices;
    SeekpaneState.FilterIndex = request.filterIndex;
    SeekpaneState.MultipleFiles = kind == KindOpenFiles;
    SeekpaneState.DesktopLook = options.look == seekpane::Look::Desktop;
    SizeKeptAs = options.rememberAs;
    // Writes into the fresh record, so it must come after the reset above; the same field later
    // holds the answer for Save and ChooseFolder.
    ChoiceField(SeedKind(kind)) = request.startPath;
    ChoicesAsked = request.choices;
    ReadOnlyAsked = options.openReadOnly != nullptr;
    SortAsked = options.sortBy != seekpane::SortBy::Kept;
    // SortBy has Kept in front of the columns, so each is one higher than its DetailsColumn:
    // Modified is 3 and becomes ColumnModified, 2. Kept gives -1, which is not read because
    // SortAsked is then false. A change to either enum's order must be matched in the other.
    SortAskedColumn = static_cast<int32_t>(options.sortBy) - 1;
    SortAskedDescending = options.sortDescending;
    PreviewOffered = options.preview;
    MarksOffered = options.markMismatches;
    CaptionInPlaceOfKind = options.title;
    SetFormOwner(options.parent);
  }
  // Runs on acceptance, on Cancel and when an exception passes through. ChoicesChosen and
  // ReadOnlyChosen are left alone, since Ask reads them afterwards.
  ~CallScope() {
    SetFormOwner(nullptr);
    CaptionInPlaceOfKind.clear();
    SizeKeptAs.clear();
    ChoicesAsked.clear();
    ReadOnlyAsked = false;
    SortAsked = false;
    PreviewOffered = true;
    MarksOffered = true;
    SeekpaneState = saved_;
  }
  // A copy would restore the state a second time when destroyed.
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  SeekpaneRecord saved_;
};

// The host path of a chosen dialogue path; a folder without its final slash,
// but "/".
std::string HostPathOfChoice(int32_t kind, const std::string& choice) {
  std::string host = HostPathOf(choice);
  if (host.empty()) throw Error(std::string(CallName(kind)) + ": the choice names no host path");
  // A root keeps its slash: "/" would become empty, and "C:\" (three characters, a colon second)
  // would become "C:", which on Windows means the drive's current folder.
  const bool isRoot = host == "/" || (host.size() == 3 && host[1] == ':');
  if (kind == KindChooseFolder && !isRoot && (host.back() == '/' || host.back() == '\\'))
    host.pop_back();
  return host;
}

// For a file, the folder that holds it: "/data/a.png" gives "/data".
std::string FolderToRemember(int32_t kind, const std::string& chosen) {
  if (kind == KindChooseFolder) return chosen;
  return HostTextOf(PathOfHostText(chosen).parent_path());
}

// The dialogue paths chosen: Open gives every file chosen, the others one.
std::vector<std::string> ChoicesOf(int32_t kind) {
  if (SeedKind(kind) == KindOpen) return SeekpaneState.OpenPaths;
  return {ChoiceField(kind)};
}

// The chosen host paths, in the order chosen; empty for Cancel.
std::vector<std::filesystem::path> Ask(int32_t kind, const Options& options) {
  CheckItCanOpen(kind);
  // A named local, so it lasts until Ask returns: building the request, the dialogue and turning
  // the choices into host paths all happen within its lifetime.
  const NamesOfLook names(options.look == seekpane::Look::Desktop);
  DialogueRequest request = RequestOf(SeedKind(kind), options);
  // A start the caller gave wins over the remembered folder.
  if (request.startPath.empty() && !options.rememberAs.empty())
    request.startPath = RememberedStart(options.rememberAs);
  // Declared outside the block below, to outlive the scope that puts the caller's SeekpaneState
  // back.
  std::vector<std::string> chosen;
  size_t filterShown = 0;
  {
    const CallScope scope(kind, request, options);
    // Cancel leaves here, before any output pointer is written or a folder remembered.
    if (!OpenSeekpane(SeedKind(kind))) return {};
    for (const std::string& choice : ChoicesOf(kind))
      chosen.push_back(HostPathOfChoice(kind, choice));
    filterShown = static_cast<size_t>(SeekpaneState.FilterIndex);
  }
  // An empty result means Cancel to the callers, so an acceptance without a path must throw
  // instead.
  if (chosen.empty()) throw Error(std::string(CallName(kind)) + ": the dialogue chose nothing");
  if (options.chosenFilter != nullptr) *options.chosenFilter = filterShown;
  if (options.chosenChoices != nullptr) *options.chosenChoices = ChoicesChosen;
  if (options.openReadOnly != nullptr) *options.openReadOnly = ReadOnlyChosen;
  // With several files, the first one's folder stands for them all.
  if (!options.rememberAs.empty())
    RememberFolder(options.rememberAs, FolderToRemember(kind, chosen.front()));
  if (options.addToRecent && kind != KindChooseFolder)
    AddChosenToRecent(chosen, kind == KindSave ? ChosenFor::Saving : ChosenFor::Opening,
                      ProgramName());
  std::vector<std::filesystem::path> paths;
  for (const std::string& host : chosen) paths.push_back(PathOfHostText(host));
  return paths;
}

std::optional<std::filesystem::path> AskOne(int32_t kind, const Options& options) {
  std::vector<std::filesystem::path> paths = Ask(kind, options);
  // Ask returns an empty list for Cancel alone, so front() below has an element to give.
  if (paths.empty()) return std::nullopt;
  return paths.front();
}

}  // namespace

namespace seekpane {

std::optional<std::filesystem::path> OpenFile(const Options& options) {
  return AskOne(KindOpen, options);
}

std::optional<std::filesystem::path> SaveFile(const Options& options) {
  return AskOne(KindSave, options);
}

std::optional<std::filesystem::path> ChooseFolder(const Options& options) {
  return AskOne(KindChooseFolder, options);
}

std::vector<std::filesystem::path> OpenFiles(const Options& options) {
  return Ask(KindOpenFiles, options);
}

std::vector<std::string> KnownTypes() {
  std::vector<std::string> names;
  for (const ContentType& type : ContentTypes()) names.emplace_back(type.name);
  return names;
}

std::vector<std::string> PatternsOf(const std::string& type) {
  const ContentType* known = FindContentType(type);
  if (known == nullptr) throw Error("unknown type '" + type + "'; see seekpane::KnownTypes()");
  // Copies the table's C strings into strings the caller owns.
  return std::vector<std::string>(known->patterns.begin(), known->patterns.end());
}

}  // namespace seekpane
