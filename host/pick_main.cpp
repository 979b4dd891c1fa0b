#include <seekpane/seekpane.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "host/pick_arguments.h"
#include "host/pick_help.h"
#include "host/pick_paths.h"
#include "platform/files/path_mapping.h"
#include "platform/form/startup.h"
#include "platform/process/apart.h"
#include "platform/process/console.h"
#include "platform/process/standard_streams.h"
#include "seekpane/details.h"
#include "seekpane/dialogue_request.h"
#include "seekpane/marks.h"
#include "seekpane/opening_hooks.h"
#include "seekpane/preview.h"

namespace {

constexpr int ExitChosen = 0;
constexpr int ExitCancelled = 1;
constexpr int ExitBadArguments = 2;
constexpr int32_t KindSave = 1;
constexpr int32_t KindChooseFolder = 2;

PickRequest Request;
// The folder a relative --start is taken from, as the picker was started.
std::string StartFolder;

std::string& StartField(int32_t kind) {
  if (kind == KindSave) return SeekpaneState.SavePath;
  if (kind == KindChooseFolder) return SeekpaneState.FolderPath;
  return SeekpaneState.OpenPath;
}

#ifdef _WIN32
constexpr const char* UnshowableStart =
    "is a network or device path, or holds a character "
    "that no Windows name holds";
#else
constexpr const char* UnshowableStart = "holds a backslash, which the dialogue cannot show";
#endif

// Whether the start can be shown; false, with the reason, when it cannot.
// Asks the file system nothing. Throws for text the standard library cannot
// convert (on Windows an unpaired surrogate).
bool StartCanBeShown(std::string& problem) {
  std::error_code error;
  StartFolder = HostTextOf(std::filesystem::current_path(error));
  if (error && PathOfHostText(Request.start).is_relative()) {
    problem = "--start '" + Request.start + "' is relative, but the current folder is gone";
    return false;
  }
  if (DialogueStartOf(Request.start, StartFolder, false).empty()) {
    problem = "--start '" + Request.start + "' " + UnshowableStart;
    return false;
  }
  return true;
}

bool CheckStartPath(std::string& problem) {
  if (!Request.hasStart) return true;
  try {
    return StartCanBeShown(problem);
  } catch (const std::exception&) {
    problem = "--start '" + Request.start + "' " + UnshowableStart;
    return false;
  }
}

// Fills the start field of the request's kind, a folder ending with its
// backslash. The look-up answers within the file system's bound, on threads
// that only the process showing the window may start: a child forked after
// them would have none of them. A start that does not answer is taken for a
// name in the folder above, which the dialogue falls back to.
void FillStartPath() {
  if (!Request.hasStart) return;
  const std::string asGiven = DialogueStartOf(Request.start, StartFolder, false);
  const bool namesFolder = asGiven.back() == '\\' || IsReadableFolder(asGiven);
  StartField(Request.kind) = DialogueStartOf(Request.start, StartFolder, namesFolder);
}

// Writes each path's bytes as they are, so a name that is not UTF-8 survives.
void PrintPaths(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    std::fwrite(path.data(), 1, path.size(), stdout);
    std::fputc(Request.endWithNull ? '\0' : '\n', stdout);
  }
  std::fflush(stdout);
}

// The dialogue paths chosen: every file with --multiple, else the one.
std::vector<std::string> ChosenPaths() {
  if (Request.multiple) return SeekpaneState.OpenPaths;
  return {StartField(Request.kind)};
}

void FillRequest() {
  FillStartPath();
  SeekpaneState.FilterKind = Request.filterKind;
  SeekpaneState.FilterList = Request.filterList;
  SeekpaneState.FilterChoices = Request.filterChoices;
  SeekpaneState.FilterIndex = 0;
  SeekpaneState.MultipleFiles = Request.multiple;
  SeekpaneState.DefaultExtension = Request.defaultExtension;
  SeekpaneState.DesktopLook = !Request.classic;
  // Sizes and dates start largest and newest first; --reverse turns it round.
  SortAsked = Request.sortColumn >= 0;
  SortAskedColumn = Request.sortColumn;
  SortAskedDescending =
      (Request.sortColumn == ColumnSize || Request.sortColumn == ColumnModified) != Request.reverse;
  PreviewOffered = Request.preview;
  MarksOffered = Request.marks;
  CaptionInPlaceOfKind = Request.title;
}

// The host paths to print for the choice; none, with a line on standard
// error, when the dialogue chose nothing or a choice names no host path.
std::vector<std::string> PrintedChoice() {
  std::vector<std::string> printed;
  for (const std::string& choice : ChosenPaths()) {
    printed.push_back(PrintedPathOf(choice));
    if (printed.back().empty()) {
      std::fputs("seekpane-pick: the choice names no host path\n", stderr);
      return {};
    }
  }
  if (printed.empty()) std::fputs("seekpane-pick: the dialogue chose nothing\n", stderr);
  return printed;
}

int Refuse(const std::string& problem) {
  std::fprintf(stderr, "seekpane-pick: %s\n", problem.c_str());
  return ExitBadArguments;
}

int Pick() {
  FillRequest();
  if (!OpenSeekpane(Request.kind)) return ExitCancelled;
  const std::vector<std::string> printed = PrintedChoice();
  if (printed.empty()) return ExitCancelled;
  PrintPaths(printed);
  return ExitChosen;
}

// A type the MIME database does not know is refused before Qt starts, display
// or none; the database is read here, in the process that shows the window.
int PickInAWindow(int, char** argv) {
  if (const std::string problem = ResolveMimeEntries(Request); !problem.empty())
    return Refuse(problem);
  return RunWindowedProgram(argv[0], Pick, ExitBadArguments);
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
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
  // The start path is read in the look's own way, before the window opens.
  SetBackslashNamesCarried(!Request.classic);
  std::string problem;
  if (!CheckStartPath(problem)) return Refuse(problem);
  return RunApart(PickInAWindow, argc, argv);
}
