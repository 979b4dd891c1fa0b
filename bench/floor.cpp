#include "bench/floor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace {

struct BytePattern {
  std::vector<int> bytes;  // -1 accepts any byte
};

int HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

std::vector<BytePattern> Parse(const std::vector<std::string>& patterns) {
  std::vector<BytePattern> parsed;
  for (const std::string& text : patterns) {
    if (text.empty()) continue;
    BytePattern pattern;
    for (size_t k = 0; k + 1 < text.size(); k += 2) {
      const bool any = text[k] == '?' && text[k + 1] == '?';
      pattern.bytes.push_back(any ? -1 : HexDigit(text[k]) * 16 + HexDigit(text[k + 1]));
    }
    parsed.push_back(pattern);
  }
  return parsed;
}

size_t Longest(const std::vector<std::string>& patterns) {
  size_t longest = 0;
  for (const std::string& text : patterns) longest = std::max(longest, text.size());
  return longest;
}

bool Accepts(const std::vector<BytePattern>& patterns, const unsigned char* head) {
  for (const BytePattern& pattern : patterns) {
    bool all = true;
    for (size_t k = 0; k < pattern.bytes.size() && all; ++k)
      all = pattern.bytes[k] < 0 || pattern.bytes[k] == head[k];
    if (all) return true;
  }
  return false;
}

DIR* OpenFolder(const std::string& hostFolder) {
  DIR* folder = opendir(hostFolder.c_str());
  if (folder == nullptr) throw std::runtime_error("cannot list " + hostFolder);
  return folder;
}

int CountPass(const std::string& hostFolder) {
  DIR* folder = OpenFolder(hostFolder);
  int total = 0;
  while (readdir(folder) != nullptr) ++total;
  closedir(folder);
  return total;
}

bool IsDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Type of an entry: as the enumeration reports it, asked of the file system
// only for links and unknown types. Returns the st_mode file type bits.
mode_t TypeOf(int folder, const dirent& entry) {
  if (entry.d_type == DT_DIR) return S_IFDIR;
  if (entry.d_type == DT_REG) return S_IFREG;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return 0;
  struct stat info {};
  if (fstatat(folder, entry.d_name, &info, 0) != 0) return 0;
  return info.st_mode & S_IFMT;
}

bool HeadMatches(int folder, const char* name, size_t count,
                 const std::vector<BytePattern>& patterns) {
  const int descriptor = openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return false;
  unsigned char head[256];
  struct stat info {};
  bool matches = false;
  if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && count <= sizeof head)
    matches =
        read(descriptor, head, count) == static_cast<ssize_t>(count) && Accepts(patterns, head);
  close(descriptor);
  return matches;
}

}  // namespace

int FloorListing(const std::string& hostFolder, int filterKind,
                 const std::vector<std::string>& patterns) {
  const std::vector<BytePattern> parsed = Parse(patterns);
  const size_t count = Longest(patterns);
  volatile int total = CountPass(hostFolder);
  (void)total;
  DIR* folder = OpenFolder(hostFolder);
  const int descriptor = dirfd(folder);
  int shown = 0;
  while (const dirent* entry = readdir(folder)) {
    if (IsDot(entry->d_name)) continue;
    const mode_t type = TypeOf(descriptor, *entry);
    if (type == S_IFDIR) {
      ++shown;
    } else if (filterKind == 0) {
      ++shown;
    } else if (filterKind == 2 && type == S_IFREG) {
      shown += HeadMatches(descriptor, entry->d_name, count, parsed) ? 1 : 0;
    }
  }
  closedir(folder);
  return shown;
}
