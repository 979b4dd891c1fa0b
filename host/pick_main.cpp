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
#include "platform/process/console.h"
#include "seekpane/dialogue_request.h"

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
  return std::filesystem::is_directory(PathOfHostText(hostPath), error);
}

#ifdef _WIN32
constexpr const char* UnshowableStart =
    "is a network or device path, or holds a character "
    "that no Windows name holds";
#else
constexpr const char* UnshowableStart = "holds a backslash, which the dialogue cannot show";
#endif

// Fills the start field of the request's kind; false, with the reason, when
// the start cannot be shown. Throws for text the standard library cannot
// convert (on Windows an unpaired surrogate).
bool FillStartPath(std::string& problem) {
  std::error_code error;
  const std::string current = HostTextOf(std::filesystem::current_path(error));
  if (error && PathOfHostText(Request.start).is_relative()) {
    problem = "--start '" + Request.start + "' is relative, but the current folder is gone";
    return false;
  }
  // The form first: asking Windows about a network path may wait on the network.
  if (DialogueStartOf(Request.start, current, false).empty()) {
    problem = "--start '" + Request.start + "' " + UnshowableStart;
    return false;
  }
  StartField(Request.kind) = DialogueStartOf(Request.start, current, IsFolder(Request.start));
  return true;
}

bool SetStartPath(std::string& problem) {
  if (!Request.hasStart) return true;
  try {
    return FillStartPath(problem);
  } catch (const std::exception&) {
    problem = "--start '" + Request.start + "' " + UnshowableStart;
    return false;
  }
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
  WriteStandardStreamsAsBytes();
  const PickArguments arguments = ParsePickArguments(ProgramArguments(argc, argv));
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
