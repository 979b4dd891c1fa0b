/*
 * Turns portal calls into dialogue processes and the ends of those processes into answers.
 * CallArrived checks a call, and Show enters it in Open and starts its process. The entry then
 * leaves Open either in DialogueEnded or in RequestClosed, and the one that removes it gives the
 * answer, so a shown call is not answered twice.
 */
#include "portal/service.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/bus/dialogue_process.h"
#include "portal/dialogue_wire.h"
#include "portal/file_uri.h"
#include "portal/request.h"

namespace {

// The responses go to the caller, while the exit codes come from the dialogue process. They are
// separate sets, though 0 and 1 agree; an exit code other than those two is answered as failed.
constexpr uint32_t ResponseChosen = 0;
constexpr uint32_t ResponseCancelled = 1;
constexpr uint32_t ResponseFailed = 2;
constexpr int ExitChosen = 0;
constexpr int ExitCancelled = 1;

// No caller can flood the desktop with windows.
constexpr size_t MostOpenAtOnce = 16;

// The dialogues open now, each under the id of the call it answers.
std::map<uint64_t, ChooserRequest> Open;

// The kind alone does not tell: a plain choice of a folder has it too, but without names.
bool SavesNames(const ChooserRequest& request) {
  return request.kind == ChooserKind::Folder && !request.names.empty();
}

std::vector<PortalPair> DefaultsOf(const std::vector<PortalChoice>& choices) {
  std::vector<PortalPair> answers;
  for (const PortalChoice& choice : choices) answers.push_back({choice.id, choice.initial});
  return answers;
}

// chosen must have passed FitsRequest, as its filterIndex is used here without a check.
PortalAnswer AnswerOfChoice(const ChooserRequest& request, const DialogueAnswer& chosen) {
  PortalAnswer answer{ResponseChosen, {}, std::nullopt, chosen.choices, std::nullopt};
  // The choices are taken all or none: two asked and one answered gives the defaults of both.
  if (answer.choices.size() != request.choices.size()) answer.choices = DefaultsOf(request.choices);
  if (request.kind == ChooserKind::Open) answer.writable = !chosen.readOnly;
  if (!request.callerFilters.empty())
    answer.currentFilter = request.callerFilters[chosen.filterIndex];
  if (SavesNames(request)) {
    // The path at 0 is the chosen folder, which is left out of the uris.
    for (size_t index = 1; index < chosen.paths.size(); ++index)
      answer.uris.push_back(FileUriOf(chosen.paths[index]));
  } else {
    for (const std::string& path : chosen.paths) answer.uris.push_back(FileUriOf(path));
  }
  return answer;
}

PortalAnswer AnswerOf(uint32_t response) { return {response, {}, std::nullopt, {}, std::nullopt}; }

// Without filters index 0 still passes, as the dialogue has to give some index; with three filters
// 0 to 2 pass.
bool IsFilterOf(const ChooserRequest& request, size_t index) {
  return index < std::max<size_t>(request.callerFilters.size(), 1);
}

// SaveFiles is answered with the chosen folder, then one file per name.
bool FitsRequest(const ChooserRequest& request, const DialogueAnswer& chosen) {
  return IsFilterOf(request, chosen.filterIndex) &&
         (!SavesNames(request) || chosen.paths.size() == request.names.size() + 1);
}

// The output is decoded only after exit code 0; for other codes it is ignored.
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

void DialogueEnded(uint64_t id, int exitCode, const std::string& output) {
  const auto found = Open.find(id);
  if (found == Open.end()) return;
  // A copy, because erasing the entry destroys the request that the answer is still made from.
  const ChooserRequest ended = found->second;
  Open.erase(found);
  AnswerPortalCall(id, AnswerOfEnd(ended, exitCode, output));
}

void Show(uint64_t id, const ChooserRequest& request) {
  // Entered before the process starts, so that its end finds the request whenever it is told.
  Open[id] = request;
  // Without a folder of its own it starts where its program last was, as the
  // dialogue process finds in the kept settings.
  const std::string start = request.startFolder.empty() ? "" : StartPathOf(request, "");
  StartDialogueProcess(id, {"--dialogue"}, EncodeDialogue(request, start), DialogueEnded);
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
  // With sixteen open, the next call fails at once; it does not wait for a place.
  if (Open.size() >= MostOpenAtOnce) {
    std::fprintf(stderr, "seekpane-portal: %zu dialogues are open already, the most at once\n",
                 Open.size());
    AnswerPortalCall(call.id, AnswerOf(ResponseFailed));
    return;
  }
  Show(call.id, *request);
}

void RequestClosed(uint64_t id) {
  // An id that has ended already, or was refused, has had its answer. Erasing before the stop
  // makes DialogueEnded ignore the end of the stopped process.
  if (Open.erase(id) == 0) return;
  StopDialogueProcess(id);
  AnswerPortalCall(id, AnswerOf(ResponseCancelled));
}
