#include <seekpane/seekpane.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "host/pick_arguments.h"
#include "host/pick_help.h"
#include "host/pick_paths.h"
#include "platform/form/startup.h"
#include "platform/process/apart.h"

namespace {

constexpr int ExitChosen = 0;
constexpr int ExitCancelled = 1;
constexpr int ExitBadArguments = 2;
constexpr int32_t KindSave = 1;
constexpr int32_t KindChooseFolder = 2;

PickRequest Request;

std::string& StartField(int32_t kind) {
  if (kind == KindSave) return SeekpaneState.SavePath;
  if (kind == KindChooseFolder) return SeekpaneState.FolderPath;
  return SeekpaneState.OpenPath;
}

bool IsFolder(const std::string& hostPath) {
  std::error_code error;
  return std::filesystem::is_directory(hostPath, error);
}

// Fills the start field of the request's kind; false, with the reason, when
// the start cannot be shown.
bool SetStartPath(std::string& problem) {
  if (!Request.hasStart) return true;
  std::error_code error;
  const std::string current = std::filesystem::current_path(error).string();
  if (error && std::filesystem::path(Request.start).is_relative()) {
    problem = "--start '" + Request.start + "' is relative, but the current folder is gone";
    return false;
  }
  const std::string start = DialogueStartOf(Request.start, current, IsFolder(Request.start));
  if (start.empty()) {
    problem = "--start '" + Request.start + "' holds a backslash, which the dialogue cannot show";
    return false;
  }
  StartField(Request.kind) = start;
  return true;
}

// Writes the path's bytes as they are, so a name that is not UTF-8 survives.
void PrintPath(const std::string& path) {
  std::fwrite(path.data(), 1, path.size(), stdout);
  std::fputc(Request.endWithNull ? '\0' : '\n', stdout);
  std::fflush(stdout);
}

int Pick() {
  SeekpaneState.FilterKind = Request.filterKind;
  SeekpaneState.FilterList = Request.filterList;
  SeekpaneState.DefaultExtension = Request.defaultExtension;
  if (!OpenSeekpane(Request.kind)) return ExitCancelled;
  const std::string path = PrintedPathOf(StartField(Request.kind));
  if (path.empty()) {
    std::fputs("seekpane-pick: the choice names no host path\n", stderr);
    return ExitCancelled;
  }
  PrintPath(path);
  return ExitChosen;
}

int Refuse(const std::string& problem) {
  std::fprintf(stderr, "seekpane-pick: %s\n", problem.c_str());
  return ExitBadArguments;
}

int PickInAWindow(int, char** argv) { return RunWindowedProgram(argv[0], Pick, ExitBadArguments); }

}  // namespace

int main(int argc, char** argv) {
  const PickArguments arguments =
      ParsePickArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (arguments.action == PickAction::Help) {
    std::fputs(PickHelpText().c_str(), stdout);
    return ExitChosen;
  }
  if (arguments.action == PickAction::Version) {
    std::printf("seekpane-pick %s\n", SEEKPANE_VERSION);
    return ExitChosen;
  }
  if (arguments.action == PickAction::Refuse) return Refuse(arguments.problem);
  Request = arguments.request;
  std::string problem;
  if (!SetStartPath(problem)) return Refuse(problem);
  return RunApart(PickInAWindow, argc, argv);
}
