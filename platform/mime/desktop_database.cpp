/*
 * Loads the compiled files of several mime/ folders and merges the sound ones into one database,
 * kept for the process. DesktopMimeDatabase takes the lock, has ReadMimeDatabase run ReadFolder
 * over the folders in order, prints the problems and stores the result. The state lives in one
 * Desktop object behind TheDesktop, whose read flag decides whether a call answers from memory or
 * goes to disk.
 */
#include "platform/mime/desktop_database.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/files/whole_file.h"
#include "platform/mime/data_folders.h"
#include "platform/mime/mime_files.h"

namespace {

// The common database's files are about 120 KB together.
constexpr size_t LargestFile = 16u << 20;

enum class FolderState { None, Sound, Damaged };

// False means the folder must be given up, with problem filled in. A missing file counts as
// success with empty text, and found is then left as the caller set it.
bool ReadOne(const std::string& folder, const char* name, std::string& text, bool& found,
             std::string& problem) {
  const WholeFileOutcome outcome = ReadWholeFile(folder + name, LargestFile, text);
  switch (outcome) {
    case WholeFileOutcome::Read:
      found = true;
      return true;
    case WholeFileOutcome::Missing:
      text.clear();
      return true;
    case WholeFileOutcome::TooLarge:
      problem = folder + name + " is too large";
      return false;
    case WholeFileOutcome::CannotRead:
      problem = folder + name + " cannot be read";
      return false;
    case WholeFileOutcome::NoAnswer:
      break;
  }
  problem = folder + name + " does not answer";
  return false;
}

FolderState ReadFolder(const std::string& folder, MimeFolderFiles& files, std::string& problem) {
  std::string magic, globs, aliases, subclasses, icons, genericIcons;
  bool hasMagic = false, hasGlobs = false, other = false;
  // The chain stops at the first failed read, so problem names one file.
  if (!ReadOne(folder, "magic", magic, hasMagic, problem) ||
      !ReadOne(folder, "globs2", globs, hasGlobs, problem) ||
      !ReadOne(folder, "aliases", aliases, other, problem) ||
      !ReadOne(folder, "subclasses", subclasses, other, problem) ||
      !ReadOne(folder, "icons", icons, other, problem) ||
      !ReadOne(folder, "generic-icons", genericIcons, other, problem))
    return FolderState::Damaged;
  if (!hasMagic && !hasGlobs) return FolderState::None;
  // The braces run the readers from top to bottom, going on after a fault, so files may be partly
  // filled when Damaged is returned; the caller drops it then. An absent magic must not reach
  // ReadMagicFile, which refuses text without its header.
  const std::pair<const char*, std::string> faults[] = {
      {"magic", hasMagic ? ReadMagicFile(magic, files) : std::string()},
      {"globs2", ReadGlobsFile(globs, files)},
      {"aliases", ReadPairsFile(aliases, files.aliases)},
      {"subclasses", ReadPairsFile(subclasses, files.subclasses)},
      {"icons", ReadIconsFile(icons, files.icons)},
      {"generic-icons", ReadIconsFile(genericIcons, files.genericIcons)},
  };
  for (const auto& [name, fault] : faults) {
    if (fault.empty()) continue;
    problem = folder + name + " is damaged: " + fault;
    return FolderState::Damaged;
  }
  return FolderState::Sound;
}

struct Desktop {
  std::mutex lock;
  bool read = false;
  const MimeDatabase* database = nullptr;
  // Every database read stays: a listing may still hold one that tests forgot.
  std::vector<std::unique_ptr<MimeDatabase>> kept;
};

// Allocated once and not deleted, so the databases handed out outlive the destruction of static
// objects at exit.
Desktop& TheDesktop() {
  static Desktop* const desktop = new Desktop;
  return *desktop;
}

#ifdef _WIN32
constexpr const char* WhereLooked =
    "mime/ under XDG_DATA_HOME and XDG_DATA_DIRS, or share/mime/ beside the program";
#else
constexpr const char* WhereLooked = "mime/ under XDG_DATA_HOME and XDG_DATA_DIRS";
#endif

void Say(const std::vector<std::string>& problems, bool found) {
  for (const std::string& problem : problems)
    std::fprintf(stderr, "seekpane: the shared MIME database: %s; that folder is left out\n",
                 problem.c_str());
  if (!found)
    std::fprintf(stderr,
                 "seekpane: no shared MIME database found (%s); only the built-in types are "
                 "known\n",
                 WhereLooked);
}

}  // namespace

std::optional<MimeDatabase> ReadMimeDatabase(const std::vector<std::string>& folders,
                                             std::vector<std::string>& problems) {
  std::vector<MimeFolderFiles> sound;
  for (const std::string& folder : folders) {
    MimeFolderFiles files;
    std::string problem;
    const FolderState state = ReadFolder(folder, files, problem);
    // Folder order is kept here, and the merge relies on it to let earlier folders win.
    if (state == FolderState::Sound) sound.push_back(std::move(files));
    if (state == FolderState::Damaged) problems.push_back(problem);
  }
  if (sound.empty()) return std::nullopt;
  return MergeMimeFolders(sound);
}

const MimeDatabase* DesktopMimeDatabase() {
  Desktop& desktop = TheDesktop();
  std::lock_guard<std::mutex> hold(desktop.lock);
  if (desktop.read) return desktop.database;
  // Set before the outcome is known, so that finding no database is remembered too: the next call
  // returns nullptr without reading or printing again.
  desktop.read = true;
  std::vector<std::string> problems;
  std::optional<MimeDatabase> database = ReadMimeDatabase(MimeDataFolders(), problems);
  Say(problems, database.has_value());
  if (!database) return nullptr;
  // Held by pointer, so the address given to callers survives when the vector grows after a forget
  // and a new read.
  desktop.kept.push_back(std::make_unique<MimeDatabase>(std::move(*database)));
  desktop.database = desktop.kept.back().get();
  return desktop.database;
}

void ForgetDesktopMimeDatabase() {
  Desktop& desktop = TheDesktop();
  std::lock_guard<std::mutex> hold(desktop.lock);
  desktop.read = false;
  desktop.database = nullptr;
}
