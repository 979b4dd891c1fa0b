/*
 * Carries one facade call through the dialogue that works on SeekpaneState and turns the result
 * into a host path. The three dialogue calls differ only in the kind they pass to Ask, which
 * checks, translates the options, opens the window inside a CallScope and reads the choice before
 * that scope ends. KnownTypes and PatternsOf read the built-in type table without going through
 * Ask.
 */
#include "seekpane/dialogue.h"

#include "platform/form/application.h"
#include "platform/form/owner_window.h"
#include "seekpane/content_types.h"
#include "seekpane/dialogue_request.h"
#include "seekpane/form.h"
#include "seekpane/opening_hooks.h"
#include "seekpane/remembered_folder.h"
#include "seekpane/seekpane.h"

namespace {

using seekpane::Error;
using seekpane::Options;

const char* CallName(int32_t kind) {
  if (kind == KindSave) return "seekpane::SaveFile";
  if (kind == KindChooseFolder) return "seekpane::ChooseFolder";
  return "seekpane::OpenFile";
}

void CheckItCanOpen(int32_t kind) {
  if (!WidgetApplicationExists())
    throw Error(std::string(CallName(kind)) + " needs a QApplication, and the program has none");
  if (DialogueIsOpen)
    throw Error(std::string(CallName(kind)) +
                " was called while another Seekpane dialogue is open; it opens none over it");
}

// The field serves both ways: CallScope puts the start path into it, and after OpenSeekpane it
// holds the choice.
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
  CallScope(int32_t kind, const DialogueRequest& request, const Options& options)
      : saved_(SeekpaneState) {
    // A fresh record first, so that a field not set below has its default and nothing the caller
    // left there reaches this call.
    SeekpaneState = SeekpaneRecord{};
    SeekpaneState.FilterKind = request.filterKind;
    SeekpaneState.FilterList = request.filterList;
    SeekpaneState.DefaultExtension = request.defaultExtension;
    ChoiceField(kind) = request.startPath;
    CaptionInPlaceOfKind = options.title;
    SetFormOwner(options.parent);
  }
  // Runs on Cancel and on an exception alike, since Ask holds the scope as a local.
  ~CallScope() {
    SetFormOwner(nullptr);
    CaptionInPlaceOfKind.clear();
    SeekpaneState = saved_;
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  SeekpaneRecord saved_;
};

// The host path of the choice; a folder without its final slash, but "/".
std::string ChosenHostPath(int32_t kind) {
  std::string host = HostPathOf(ChoiceField(kind));
  if (host.empty()) throw Error(std::string(CallName(kind)) + ": the choice names no host path");
  // A root keeps its slash: "C:\" has three characters with the colon second, and "C:" alone would
  // mean the current folder of that drive. "/home/me/" becomes "/home/me".
  const bool isRoot = host == "/" || (host.size() == 3 && host[1] == ':');
  if (kind == KindChooseFolder && !isRoot && (host.back() == '/' || host.back() == '\\'))
    host.pop_back();
  return host;
}

// For a file, the folder that holds it: "/a/b.wav" gives "/a".
std::string FolderToRemember(int32_t kind, const std::string& chosen) {
  if (kind == KindChooseFolder) return chosen;
  return HostTextOf(PathOfHostText(chosen).parent_path());
}

std::optional<std::filesystem::path> Ask(int32_t kind, const Options& options) {
  CheckItCanOpen(kind);
  DialogueRequest request = RequestOf(kind, options);
  // An explicit start wins; the remembered folder is looked up only without one.
  if (request.startPath.empty() && !options.rememberAs.empty())
    request.startPath = RememberedStart(options.rememberAs);
  std::string chosen;
  {
    const CallScope scope(kind, request, options);
    if (!OpenSeekpane(kind)) return std::nullopt;
    // Has to run inside the block: the end of the scope puts the caller's record back, and the
    // choice would be gone.
    chosen = ChosenHostPath(kind);
  }
  if (!options.rememberAs.empty())
    RememberFolder(options.rememberAs, FolderToRemember(kind, chosen));
  return PathOfHostText(chosen);
}

}  // namespace

namespace seekpane {

std::optional<std::filesystem::path> OpenFile(const Options& options) {
  return Ask(KindOpen, options);
}

std::optional<std::filesystem::path> SaveFile(const Options& options) {
  return Ask(KindSave, options);
}

std::optional<std::filesystem::path> ChooseFolder(const Options& options) {
  return Ask(KindChooseFolder, options);
}

std::vector<std::string> KnownTypes() {
  std::vector<std::string> names;
  for (const ContentType& type : ContentTypes()) names.emplace_back(type.name);
  return names;
}

std::vector<std::string> PatternsOf(const std::string& type) {
  const ContentType* known = FindContentType(type);
  if (known == nullptr) throw Error("unknown type '" + type + "'; see seekpane::KnownTypes()");
  return std::vector<std::string>(known->patterns.begin(), known->patterns.end());
}

}  // namespace seekpane
