#include "portal/dialogue_child.h"

#include <seekpane/dialogue.h>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/form/accept_caption.h"
#include "platform/form/foreign_owner.h"
#include "platform/form/startup.h"
#include "portal/dialogue_wire.h"
#include "portal/saved_path.h"

namespace {

constexpr int ExitChosen = 0;
constexpr int ExitCancelled = 1;
constexpr int ExitFailed = 2;

WiredDialogue Dialogue;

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

std::optional<std::filesystem::path> Show(const seekpane::Options& options) {
  if (Dialogue.request.kind == ChooserKind::Save) return seekpane::SaveFile(options);
  if (Dialogue.request.kind == ChooserKind::Folder) return seekpane::ChooseFolder(options);
  return seekpane::OpenFile(options);
}

int ShowDialogue() {
  const ChooserRequest& request = Dialogue.request;
  SetForeignOwner(request.ownerWindow);
  SetAcceptCaption(request.acceptLabel);
  seekpane::Options options;
  options.title = request.title;
  options.start = Dialogue.startPath;
  options.filter.mimeTypes = request.types;
  options.filter.extensions = request.extensions;
  std::optional<std::filesystem::path> chosen;
  try {
    chosen = Show(options);
  } catch (const seekpane::Error& error) {
    return Fail(error.what());
  }
  if (!chosen) return ExitCancelled;
  if (request.kind == ChooserKind::Save && NamesAFolder(*chosen))
    return Fail("Save was accepted with no file name");
  const std::string path = chosen->string();
  std::fwrite(path.data(), 1, path.size(), stdout);
  std::fflush(stdout);
  return ExitChosen;
}

}  // namespace

int ShowDialogueOfInput(char* programPath) {
  const std::optional<WiredDialogue> dialogue = DecodeDialogue(ReadAllInput());
  if (!dialogue) return Fail("the dialogue's request could not be read");
  Dialogue = *dialogue;
  return RunWindowedProgram(programPath, ShowDialogue, ExitFailed);
}
