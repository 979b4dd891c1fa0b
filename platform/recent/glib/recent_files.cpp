/*
 * Adds files to the desktop's recent list by loading the whole bookmark file with GLib, changing
 * it in memory and writing it back. AddRecentFiles hands the disk work to CallWithinBound, where
 * AddToList runs LoadList, AddEach and SaveList in that order and stops at the first failure, so a
 * list that cannot be read is never overwritten. The steps report through one shared Attempt,
 * which is read only when the call answered.
 */
#include "platform/recent/recent_files.h"

#include <glib.h>

#include <cstdlib>
#include <memory>

#include "platform/files/bounded_calls.h"

namespace {

struct Freed {
  void operator()(gpointer memory) const { g_free(memory); }
};
using GText = std::unique_ptr<gchar, Freed>;

struct BookmarksFreed {
  void operator()(GBookmarkFile* bookmarks) const { g_bookmark_file_free(bookmarks); }
};
using Bookmarks = std::unique_ptr<GBookmarkFile, BookmarksFreed>;

// An unset, empty or relative variable is passed over: with XDG_DATA_HOME=data and HOME=/home/ann
// the result is /home/ann/.local/share. GLib's own idea of the home folder is the last resort.
std::string DataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return data;
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && home[0] == '/' ? home : g_get_home_dir()) + "/.local/share";
}

// Consumes the error: it is freed here while the caller's own pointer still holds its address, so
// callers return without using it again.
std::string TextOf(GError* error) {
  std::string text = error != nullptr ? error->message : "unknown error";
  g_clear_error(&error);
  return text;
}

// Starts as a success that only a failing step overwrites, so no step has to report that it went
// well.
struct Attempt {
  RecentOutcome outcome = RecentOutcome::Added;
  std::string problem;
};

// The list as it stands; a missing or empty one is a list without entries,
// anything else that is not a list stays untouched.
bool LoadList(const std::string& path, GBookmarkFile* bookmarks, Attempt& attempt) {
  gchar* contents = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(path.c_str(), &contents, &length, &error)) {
    if (g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
      g_clear_error(&error);
      return true;
    }
    attempt = {RecentOutcome::CannotRead, path + ": " + TextOf(error)};
    return false;
  }
  const GText held(contents);
  // The parser rejects empty data, so a zero-length file has to be let through before it is
  // called.
  if (length == 0 || g_bookmark_file_load_from_data(bookmarks, contents, length, &error))
    return true;
  attempt = {RecentOutcome::CannotRead, path + ": " + TextOf(error)};
  return false;
}

bool AddEach(GBookmarkFile* bookmarks, const std::vector<RecentFile>& files,
             const std::string& programName, Attempt& attempt) {
  const GText quoted(g_shell_quote(programName.c_str()));
  // The name is quoted for the shell, so that one with a space stays one word: My App gives 'My
  // App' %u.
  const std::string launcher = std::string(quoted.get()) + " %u";
  for (const RecentFile& file : files) {
    GError* error = nullptr;
    // The conversion fails for a path that is not absolute. Returning then drops the files already
    // added in memory too, since nothing has been saved yet.
    const GText uri(g_filename_to_uri(file.hostPath.c_str(), nullptr, &error));
    if (!uri) {
      attempt = {RecentOutcome::CannotWrite, file.hostPath + ": " + TextOf(error)};
      return false;
    }
    g_bookmark_file_set_mime_type(bookmarks, uri.get(), file.mimeType.c_str());
    g_bookmark_file_add_application(bookmarks, uri.get(), programName.c_str(), launcher.c_str());
  }
  return true;
}

// g_file_set_contents_full writes a file beside the list and renames it over.
bool SaveList(const std::string& folder, const std::string& path, GBookmarkFile* bookmarks,
              Attempt& attempt) {
  GError* error = nullptr;
  gsize length = 0;
  const GText data(g_bookmark_file_to_data(bookmarks, &length, &error));
  if (!data) {
    attempt = {RecentOutcome::CannotWrite, TextOf(error)};
    return false;
  }
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
    attempt = {RecentOutcome::CannotWrite, folder + ": cannot make the folder"};
    return false;
  }
  const auto flags = static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT |
                                                        G_FILE_SET_CONTENTS_ONLY_EXISTING);
  if (g_file_set_contents_full(path.c_str(), data.get(), static_cast<gssize>(length), flags, 0600,
                               &error))
    return true;
  attempt = {RecentOutcome::CannotWrite, path + ": " + TextOf(error)};
  return false;
}

void AddToList(const std::string& folder, const std::vector<RecentFile>& files,
               const std::string& programName, Attempt& attempt) {
  const std::string path = folder + "/recently-used.xbel";
  const Bookmarks bookmarks(g_bookmark_file_new());
  if (LoadList(path, bookmarks.get(), attempt) &&
      AddEach(bookmarks.get(), files, programName, attempt))
    SaveList(folder, path, bookmarks.get(), attempt);
}

}  // namespace

RecentOutcome AddRecentFiles(const std::vector<RecentFile>& files, const std::string& programName,
                             std::string& problem) {
  if (files.empty()) return RecentOutcome::Added;
  const std::string folder = DataFolder();
  auto attempt = std::make_shared<Attempt>();
  // The work holds its own copies and a share of the Attempt, so it refers to nothing in this
  // stack frame and may outlast the return of NoAnswer.
  const bool answered = CallWithinBound(folder, [folder, files, programName, attempt] {
    AddToList(folder, files, programName, *attempt);
  });
  if (!answered) {
    problem = folder + " does not answer";
    return RecentOutcome::NoAnswer;
  }
  problem = attempt->problem;
  return attempt->outcome;
}

std::string RecentFilesPath() { return DataFolder() + "/recently-used.xbel"; }
