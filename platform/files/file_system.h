#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/files/head_judge.h"

// The file system as the dialogue sees it, in Windows-style paths: on a POSIX
// host one drive C: that is the host's root, on Windows the host's own paths.
// All operations raise PlatformError on failure.

constexpr int32_t AttributeHidden = 2;
constexpr int32_t AttributeSystem = 4;
constexpr int32_t AttributeFolder = 16;

// Why the host refused to list a folder.
enum class ListingFailure { PermissionDenied, NotAFolder, NoSuchFolder, Other };

// Raised by ListFirstInto and ListNextInto when the host refuses the listing
// of folder (a dialogue path): why, and the host's own words for it. What it
// says names the folder as the host does ('/tmp/locked/').
struct ListingError : PlatformError {
  ListingError(const std::string& what, std::string folder, ListingFailure reason,
               std::string hostWords)
      : PlatformError(what),
        folder(std::move(folder)),
        reason(reason),
        hostWords(std::move(hostWords)) {}
  std::string folder;
  ListingFailure reason;
  std::string hostWords;
};

// Starts a listing of the folder named by pattern (folder path followed by
// "*.*"; "*.*" alone lists the current working folder) and returns its first
// entry name, or empty text when there is none. The mask's folder, hidden and
// system bits admit those entries. "." and ".." are among the names. Names that
// a dialogue path cannot carry (on POSIX one holding a backslash, on Windows one
// that Win32 would resolve to another entry or to a device) are left out.
// ListFirstInto and ListNextInto put the name into name, whose storage is
// reused, so that a loop over a listing allocates nothing per entry. A folder
// that the host refuses to list raises ListingError, at its opening or later.
void ListFirstInto(const std::string& pattern, int32_t mask, std::string& name);
inline std::string ListFirst(const std::string& pattern, int32_t mask) {
  std::string name;
  ListFirstInto(pattern, mask, name);
  return name;
}

// The next name of the listing that ListFirst started, or empty text at its end.
void ListNextInto(std::string& name);

// A listing's enumeration is kept for a moment, so that the passes over one
// folder and a listing again at once read it only once; a caller that has
// listed the folder for the last time for now lets it go.
void ForgetListedEntries();
inline std::string ListNext() {
  std::string name;
  ListNextInto(name);
  return name;
}

// Attribute bits of the entry at path: AttributeFolder for a folder;
// AttributeHidden and AttributeSystem as the host has them (on POSIX a name
// starting with a dot is hidden and a symbolic link is followed). A drive given
// as letter and colon ('D:') is a folder when it can be read. A path that names
// nothing or is no path has none of them.
int32_t Attributes(const std::string& path);

// Whether path names a folder: the attribute test most callers ask.
inline bool NamesFolder(const std::string& path) {
  return (Attributes(path) & AttributeFolder) != 0;
}

// True when an entry that is not a folder exists at path. A path ending with a
// backslash names no file.
bool Exists(const std::string& path);

// Reads the first count bytes of the regular file at path into bytes. Anything
// that is not a regular file is never opened, so a FIFO or a device can neither
// block nor be set off. Raises PlatformError when the file cannot be opened, is
// shorter than count, or has not answered within HeadReadBound (a stalled
// mount). The read runs on a reader thread; once the entry that a listing
// returned last is read, the listing reads the files after it ahead.
// With ShortFile::Read, a file shorter than count gives what it holds.
enum class ShortFile { Refused, Read };
void ReadBytes(const std::string& path, int32_t count, std::vector<unsigned char>& bytes,
               ShortFile shortFile = ShortFile::Refused);

// The verdict of judge on the regular file at path, which is read as ReadBytes
// with ShortFile::Read reads it, judge.count bytes. The files a listing reads
// ahead are judged on the reader threads as their reads end, and a file that
// is the very same as when an earlier listing judged it is not read again.
// AsksCaller leaves the bytes that were read in bytes. Raises PlatformError as
// ReadBytes does.
HeadVerdict JudgeFile(const std::string& path, const std::shared_ptr<const HeadJudge>& judge,
                      std::vector<unsigned char>& bytes);

// Whether path, or a folder above it, is a place where a call into the file
// system is still held past its bound (a stalled mount): every operation
// there fails at once, as on a path that names nothing, until it answers.
bool DoesNotAnswer(const std::string& path);

// The first entry of folder, or folder itself, that does not answer now, as a
// dialogue path; empty text when all of them answer.
std::string EntryNotAnsweringIn(const std::string& folder);

// The process's current working folder as a dialogue path without its final
// backslash ('C:' for a root); 'C:' when it cannot be told.
std::string CurrentFolder();

// What MakeFolder did; every outcome but Made made nothing.
enum class MakeFolderOutcome {
  Made,
  EmptyName,       // empty, or blanks only
  DotName,         // "." or ".."
  HoldsSeparator,  // '\' or '/'
  // A character no name on this host holds: on POSIX a NUL; on Windows
  // <>:"|?* and the control characters.
  HoldsForbidden,
  // Windows: a device name (CON, PRN, AUX, NUL, COM1, LPT1 ..., with any
  // extension) or a name ending with a dot or a space.
  ReservedName,
  FolderExists,  // a folder of that name is there already
  FileExists,    // something else of that name is: a file, a link, a device
  HostRefused,   // the host refused to make it, for refusal, in hostWords
  NotAnswering,  // the folder has not answered within the bound
};

// Why the host refused to make a folder.
enum class MakeFolderRefusal {
  PermissionDenied,
  ReadOnly,
  NoSpace,
  NameTooLong,
  NoSuchFolder,
  Other
};

struct MakeFolderResult {
  MakeFolderOutcome outcome = MakeFolderOutcome::HostRefused;
  std::string made;  // Made: the new folder's dialogue path, with its final backslash
  MakeFolderRefusal refusal = MakeFolderRefusal::Other;  // HostRefused
  std::string hostWords;  // HostRefused: the host's own words for why
};

// Makes the folder name (one name, used as it is) in folder (a dialogue
// path). It never replaces, renames or removes anything: the host's own call
// fails on a name that is taken. The call is bounded, so this waits one bound
// at most, and at once answers NotAnswering in a folder that does not answer.
// Raises nothing: every failure is an outcome.
MakeFolderResult MakeFolder(const std::string& folder, const std::string& name);
