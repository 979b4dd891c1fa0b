/*
 * Does the bare system calls a folder listing needs, as a yardstick for the dialogue. FloorListing
 * parses the patterns once, enumerates the folder to count it, then enumerates again and asks
 * FloorShows about each entry. That settles the type first and opens a file only for the content
 * filter, where FloorHeadMatches reads the head and FloorAccepts compares it. Calls on entries go
 * through the folder's descriptor, so no full paths are built.
 */
#include "bench/floor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace {

int HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

}  // namespace

bool FloorAccepts(const FloorPatterns& patterns, const unsigned char* head) {
  // One matching pattern is enough; with no patterns nothing is accepted.
  for (const std::vector<int>& pattern : patterns.patterns) {
    bool all = true;
    for (size_t k = 0; k < pattern.size() && all; ++k)
      all = pattern[k] < 0 || pattern[k] == head[k];
    if (all) return true;
  }
  return false;
}

namespace {

DIR* OpenFolder(const std::string& hostFolder) {
  DIR* folder = opendir(hostFolder.c_str());
  if (folder == nullptr) throw std::runtime_error("cannot list " + hostFolder);
  return folder;
}

// Type of an entry: as the enumeration reports it, asked of the file system
// only for links and unknown types. Returns the st_mode file type bits.
mode_t TypeOf(int folder, const char* name, unsigned char type) {
  if (type == DT_DIR) return S_IFDIR;
  if (type == DT_REG) return S_IFREG;
  // Sockets, pipes and devices get 0, which is neither folder nor regular file.
  if (type != DT_LNK && type != DT_UNKNOWN) return 0;
  struct stat info {};
  // Flags of 0 follow a link, so a link to a folder counts as a folder; a broken link fails here
  // and yields 0.
  if (fstatat(folder, name, &info, 0) != 0) return 0;
  return info.st_mode & S_IFMT;
}

bool HeadMatches(int folder, const char* name, const FloorPatterns& patterns) {
  // O_NONBLOCK keeps the open from waiting for a writer should the name turn out to be a pipe.
  const int descriptor = openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool matches = FloorHeadMatches(descriptor, patterns);
  close(descriptor);
  return matches;
}

}  // namespace

bool FloorHeadMatches(int descriptor, const FloorPatterns& patterns) {
  unsigned char head[256];
  struct stat info {};
  bool matches = false;
  const size_t count = patterns.count;
  // A file shorter than count never matches, and a count above the 256-byte buffer rejects every
  // file without reading.
  if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && count <= sizeof head)
    matches = read(descriptor, head, count) == static_cast<ssize_t>(count) &&
              FloorAccepts(patterns, head);
  return matches;
}

FloorPatterns ParseFloorPatterns(const std::vector<std::string>& patterns) {
  FloorPatterns parsed;
  for (const std::string& text : patterns) {
    // Counts characters, two for each byte compared: '424D' gives the two values 66 and 77 but a
    // count of 4. A head of count bytes therefore always covers every pattern.
    parsed.count = std::max(parsed.count, text.size());
    if (text.empty()) continue;
    std::vector<int> pattern;
    for (size_t k = 0; k + 1 < text.size(); k += 2) {
      const bool any = text[k] == '?' && text[k + 1] == '?';
      pattern.push_back(any ? -1 : HexDigit(text[k]) * 16 + HexDigit(text[k + 1]));
    }
    parsed.patterns.push_back(pattern);
  }
  return parsed;
}

int FloorCountPass(const std::string& hostFolder) {
  DIR* folder = OpenFolder(hostFolder);
  int total = 0;
  while (readdir(folder) != nullptr) ++total;
  closedir(folder);
  return total;
}

bool IsDotName(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool FloorShows(int folder, const char* name, unsigned char type, int filterKind,
                const FloorPatterns& patterns) {
  const mode_t mode = TypeOf(folder, name, type);
  // Folders show under every kind and kind 0 shows everything, both without opening a file; kinds
  // other than 0 and 2 show folders alone.
  if (mode == S_IFDIR || filterKind == 0) return true;
  return filterKind == 2 && mode == S_IFREG && HeadMatches(folder, name, patterns);
}

int FloorListing(const std::string& hostFolder, int filterKind,
                 const std::vector<std::string>& patterns) {
  const FloorPatterns parsed = ParseFloorPatterns(patterns);
  // The first of the two enumerations; its total includes the dot entries and plays no part in the
  // result.
  volatile int total = FloorCountPass(hostFolder);
  (void)total;
  DIR* folder = OpenFolder(hostFolder);
  const int descriptor = dirfd(folder);
  int shown = 0;
  while (const dirent* entry = readdir(folder)) {
    if (IsDotName(entry->d_name)) continue;
    shown += FloorShows(descriptor, entry->d_name, entry->d_type, filterKind, parsed) ? 1 : 0;
  }
  closedir(folder);
  return shown;
}
