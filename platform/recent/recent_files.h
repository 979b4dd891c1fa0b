#pragma once

#include <string>
#include <vector>

// The desktop's recent files: recently-used.xbel in the user's XDG data
// folder, the list that file managers and "Recent" places show. Where the
// build has no GLib (Windows among them), adding does nothing.

// A file to add: its host path, byte for byte, and its MIME type.
struct RecentFile {
  std::string hostPath;
  std::string mimeType;
};

// What AddRecentFiles did.
enum class RecentOutcome {
  Added,
  NotKept,     // this build keeps no recent files
  NoAnswer,    // the data folder did not answer within the bound
  CannotRead,  // the list there cannot be read as one; it is left as it was
  CannotWrite,
};

// Adds each file, or marks it visited again, under the program's name (the
// launcher of the entry is that name and the file's URI), keeping every entry
// the list holds. The list is written beside the old one and renamed over it,
// so that a reader never sees it half written. problem says why when the
// outcome is neither Added nor NotKept.
RecentOutcome AddRecentFiles(const std::vector<RecentFile>& files, const std::string& programName,
                             std::string& problem);

// The list's host path: XDG_DATA_HOME when absolute, else ~/.local/share,
// then recently-used.xbel; empty where this build keeps no recent files.
std::string RecentFilesPath();
