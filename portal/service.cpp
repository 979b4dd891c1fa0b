#include "portal/service.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/bus/dialogue_process.h"
#include "portal/dialogue_wire.h"
#include "portal/file_uri.h"
#include "portal/request.h"

namespace {

constexpr uint32_t ResponseChosen = 0;
constexpr uint32_t ResponseCancelled = 1;
constexpr uint32_t ResponseFailed = 2;
constexpr int ExitChosen = 0;
constexpr int ExitCancelled = 1;

struct QueuedDialogue {
  uint64_t id;
  ChooserRequest request;
};

std::deque<QueuedDialogue> Waiting;
std::optional<QueuedDialogue> Showing;
// Where the next dialogue without a start of its own opens.
std::string LastFolder;

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr && home[0] == '/' ? home : "/";
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

bool SavesNames(const ChooserRequest& request) {
  return request.kind == ChooserKind::Folder && !request.names.empty();
}

std::vector<PortalPair> DefaultsOf(const std::vector<PortalChoice>& choices) {
  std::vector<PortalPair> answers;
  for (const PortalChoice& choice : choices) answers.push_back({choice.id, choice.initial});
  return answers;
}

PortalAnswer AnswerOfChoice(const ChooserRequest& request, const DialogueAnswer& chosen) {
  PortalAnswer answer{ResponseChosen, {}, std::nullopt, DefaultsOf(request.choices)};
  if (!request.callerFilters.empty())
    answer.currentFilter = request.callerFilters[chosen.filterIndex];
  const std::string& first = chosen.paths.front();
  if (SavesNames(request)) {
    for (size_t index = 1; index < chosen.paths.size(); ++index)
      answer.uris.push_back(FileUriOf(chosen.paths[index]));
  } else {
    for (const std::string& path : chosen.paths) answer.uris.push_back(FileUriOf(path));
  }
  LastFolder = request.kind == ChooserKind::Folder ? first : FolderOf(first);
  return answer;
}

PortalAnswer AnswerOf(uint32_t response) { return {response, {}, std::nullopt, {}}; }

bool IsFilterOf(const ChooserRequest& request, size_t index) {
  return index < std::max<size_t>(request.callerFilters.size(), 1);
}

// SaveFiles is answered with the chosen folder, then one file per name.
bool FitsRequest(const ChooserRequest& request, const DialogueAnswer& chosen) {
  return IsFilterOf(request, chosen.filterIndex) &&
         (!SavesNames(request) || chosen.paths.size() == request.names.size() + 1);
}

PortalAnswer AnswerOfEnd(const ChooserRequest& request, int exitCode, const std::string& output) {
  if (exitCode == ExitCancelled) return AnswerOf(ResponseCancelled);
  if (exitCode != ExitChosen) return AnswerOf(ResponseFailed);
  const std::optional<DialogueAnswer> chosen = DecodeAnswer(output);
  if (!chosen || !FitsRequest(request, *chosen)) {
    std::fprintf(stderr, "seekpane-portal: the dialogue's answer could not be read\n");
    return AnswerOf(ResponseFailed);
  }
  return AnswerOfChoice(request, *chosen);
}

void ShowNext();

void DialogueEnded(int exitCode, const std::string& output) {
  if (!Showing) return;
  const QueuedDialogue ended = *Showing;
  Showing.reset();
  AnswerPortalCall(ended.id, AnswerOfEnd(ended.request, exitCode, output));
  ShowNext();
}

void ShowNext() {
  if (Showing || Waiting.empty()) return;
  Showing = Waiting.front();
  Waiting.pop_front();
  const std::string start =
      StartPathOf(Showing->request, LastFolder.empty() ? HomeFolder() : LastFolder);
  StartDialogueProcess({"--dialogue"}, EncodeDialogue(Showing->request, start), DialogueEnded);
}

}  // namespace

void CallArrived(const PortalCall& call) {
  std::string problem;
  const std::optional<ChooserRequest> request = RequestOf(call, problem);
  if (!request) {
    std::fprintf(stderr, "seekpane-portal: %s\n", problem.c_str());
    AnswerPortalCall(call.id, AnswerOf(ResponseFailed));
    return;
  }
  Waiting.push_back({call.id, *request});
  ShowNext();
}

void RequestClosed(uint64_t id) {
  if (Showing && Showing->id == id) {
    StopDialogueProcess();
    Showing.reset();
    AnswerPortalCall(id, AnswerOf(ResponseCancelled));
    ShowNext();
    return;
  }
  for (auto waiting = Waiting.begin(); waiting != Waiting.end(); ++waiting) {
    if (waiting->id != id) continue;
    Waiting.erase(waiting);
    AnswerPortalCall(id, AnswerOf(ResponseCancelled));
    return;
  }
}
