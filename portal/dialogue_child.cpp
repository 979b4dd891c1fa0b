/*
 * Runs one file dialogue as a process of its own: the request comes in on stdin, the encoded
 * answer goes out on stdout, problems go to stderr, and the exit code tells chosen, cancelled and
 * failed apart. ShowDialogueOfInput decodes the request into the file-wide Dialogue, applies the
 * settings and the window system, and only then starts the windowed program with ShowDialogue as
 * its body. ShowDialogue turns the request into options, shows the dialogue, records the choice
 * and writes the answer.
 */
#include "portal/dialogue_child.h"

#include <seekpane/dialogue.h>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/form/accept_caption.h"
#include "platform/form/foreign_owner.h"
#include "platform/form/startup.h"
#include "portal/dialogue_wire.h"
#include "portal/program_memory.h"
#include "portal/recent_setting.h"
#include "portal/request.h"
#include "portal/saved_files.h"
#include "portal/saved_path.h"
#include "seekpane/recent_choices.h"

namespace {

constexpr int ExitChosen = 0;
constexpr int ExitCancelled = 1;
constexpr int ExitFailed = 2;

// File-wide because ShowDialogue is passed on as a function without arguments; it has to be filled
// before RunWindowedProgram is called.
WiredDialogue Dialogue;

// Reads until the end of the input, so no dialogue appears until the sender has closed its end.
std::string ReadAllInput() {
  std::string input;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) input.append(buffer, got);
  return input;
}

int Fail(const std::string& problem) {
  std::fprintf(stderr, "seekpane-portal: %s\n", problem.c_str());
  return ExitFailed;
}

// A folder request that carries names asks where to save those files; without names the folder
// itself is the choice.
bool SavesNames(const ChooserRequest& request) {
  return request.kind == ChooserKind::Folder && !request.names.empty();
}

// An empty result means that nothing was chosen, which ShowDialogue reports as cancelled.
std::vector<std::filesystem::path> Show(const seekpane::Options& options) {
  const ChooserRequest& request = Dialogue.request;
  if (SavesNames(request)) return ChooseSavedFiles(options, request.names);
  if (request.kind == ChooserKind::Open && request.multiple) return seekpane::OpenFiles(options);
  std::optional<std::filesystem::path> chosen;
  if (request.kind == ChooserKind::Save)
    chosen = seekpane::SaveFile(options);
  else if (request.kind == ChooserKind::Folder)
    chosen = seekpane::ChooseFolder(options);
  else
    chosen = seekpane::OpenFile(options);
  if (!chosen) return {};
  return {*chosen};
}

// One filter is the dialogue's plain filter, as without a drop-down; two or
// more are the drop-down's.
void SetFilters(const ChooserRequest& request, seekpane::Options& options) {
  if (request.filters.size() == 1) {
    options.filter = request.filters.front().filter;
    return;
  }
  options.filters = request.filters;
  options.initialFilter = request.initialFilter;
}

// The caller's choices as the dialogue shows them: labels with Qt's access
// keys, and each starting at a value it can hold.
std::vector<seekpane::Choice> ChoicesOf(const std::vector<PortalChoice>& asked) {
  std::vector<seekpane::Choice> choices;
  for (const PortalChoice& choice : asked) {
    seekpane::Choice shown{choice.id, QtMnemonicOf(choice.label), {}, choice.initial};
    bool startsAtOption = false;
    for (const PortalPair& option : choice.options) {
      shown.options.push_back({option.first, WithoutMnemonic(option.second)});
      startsAtOption = startsAtOption || option.first == choice.initial;
    }
    // A choice without options keeps only "true" as its start, so "false" becomes empty. One with
    // options a and b keeps a or b, while an initial c is cleared.
    if (shown.options.empty() ? choice.initial != "true" : !startsAtOption) shown.initial.clear();
    choices.push_back(shown);
  }
  return choices;
}

// The files chosen, under the caller's app id; a chosen folder is no file.
void AddToRecent(const ChooserRequest& request, const std::vector<std::string>& paths) {
  if (request.kind == ChooserKind::Folder && !SavesNames(request)) return;
  if (!PortalRemembersRecent()) return;
  // When names are saved, the first path is the folder and is skipped. The offset of 1 relies on
  // paths not being empty, which ShowDialogue has checked before it calls this.
  const std::vector<std::string> files(paths.begin() + (SavesNames(request) ? 1 : 0), paths.end());
  AddChosenToRecent(files,
                    request.kind == ChooserKind::Open ? ChosenFor::Opening : ChosenFor::Saving,
                    request.appId.empty() ? "Seekpane" : request.appId);
}

// The caller's window the dialogue stays above; without it, one line says why.
void SetOwner(const ChooserRequest& request) {
  // A Wayland parent takes precedence: once one is named, the X11 window is not tried, even if the
  // Wayland one cannot be used.
  if (!request.waylandOwner.empty()) {
    const std::string problem = SetForeignWaylandOwner(request.waylandOwner, request.modal);
    if (!problem.empty())
      std::fprintf(stderr,
                   "seekpane-portal: the parent window 'wayland:%s' cannot be used: %s; the "
                   "dialogue is shown without a parent\n",
                   request.waylandOwner.c_str(), problem.c_str());
    return;
  }
  if (!SetForeignOwner(request.ownerWindow, request.modal))
    std::fprintf(stderr,
                 "seekpane-portal: the parent window x11:%llx names no window; the dialogue is "
                 "shown without a parent\n",
                 static_cast<unsigned long long>(request.ownerWindow));
}

int ShowDialogue() {
  const ChooserRequest& request = Dialogue.request;
  SetOwner(request);
  SetAcceptCaption(request.acceptLabel);
  seekpane::Options options;
  options.title = request.title;
  options.start = Dialogue.startPath.empty() ? StartPathOf(request, StartFolderOf(request))
                                             : Dialogue.startPath;
  options.rememberAs = ProgramKeyOf(request);
  SetFilters(request, options);
  DialogueAnswer answer;
  // The options carry the addresses of answer's fields and of chosenChoices, so these locals must
  // outlive the call to Show and are read only after it.
  options.chosenFilter = &answer.filterIndex;
  options.choices = ChoicesOf(request.choices);
  std::vector<std::pair<std::string, std::string>> chosenChoices;
  options.chosenChoices = &chosenChoices;
  if (request.kind == ChooserKind::Open) options.openReadOnly = &answer.readOnly;
  std::vector<std::filesystem::path> chosen;
  try {
    chosen = Show(options);
  } catch (const seekpane::Error& error) {
    return Fail(error.what());
  }
  // This check comes before anything that takes the first path, since front() needs at least one.
  if (chosen.empty()) return ExitCancelled;
  // Leaving here means that a save path naming a folder is neither remembered nor added to the
  // recent files, and nothing is written to stdout.
  if (request.kind == ChooserKind::Save && NamesAFolder(chosen.front()))
    return Fail("Save was accepted with no file name");
  for (const std::filesystem::path& path : chosen) answer.paths.push_back(path.string());
  for (const auto& [id, value] : chosenChoices) answer.choices.push_back({id, value});
  RememberChoice(request, answer.paths.front());
  AddToRecent(request, answer.paths);
  const std::string wire = EncodeAnswer(answer);
  // The answer is the only thing written to stdout here, and its length is passed explicitly, so
  // zero bytes in it would not cut it short.
  std::fwrite(wire.data(), 1, wire.size(), stdout);
  std::fflush(stdout);
  return ExitChosen;
}

}  // namespace

int ShowDialogueOfInput(char* programPath) {
  const std::optional<WiredDialogue> dialogue = DecodeDialogue(ReadAllInput());
  if (!dialogue) return Fail("the dialogue's request could not be read");
  Dialogue = *dialogue;
  UsePortalSettings();
  // The toolkit settles on its window system as it starts, so the preference has to come first. It
  // follows the kind of parent window given, because a handle of one system means nothing to the
  // other; without a parent no preference is set.
  if (!Dialogue.request.waylandOwner.empty())
    PreferWindowSystem(WindowSystem::Wayland);
  else if (Dialogue.request.ownerWindow != 0)
    PreferWindowSystem(WindowSystem::X11);
  return RunWindowedProgram(programPath, ShowDialogue, ExitFailed);
}
