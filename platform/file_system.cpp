#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/errors.h"
#include "platform/path_mapping.h"

namespace {

// The one open listing. The entry it returned last is remembered with the type
// that the enumeration reported, so that the attribute test and the read of
// that very entry need no second path walk.
struct Listing {
  DIR* folder = nullptr;
  std::string folderText;  // dialogue path of the folder, as given
  int32_t mask = 0;
  std::string lastName;  // dialogue text
  std::string lastHostName;
  unsigned char lastType = DT_UNKNOWN;
};

Listing listing;

[[noreturn]] void RaiseSystemError(const std::string& what, const std::string& path, int error) {
  throw PlatformError(what + " '" + path + "': " + std::strerror(error));
}

void CloseListing() {
  if (listing.folder != nullptr) closedir(listing.folder);
  listing.folder = nullptr;
  listing.lastName.clear();
  listing.lastHostName.clear();
}

struct NameBytes {
  size_t length = 0;
  bool ascii = true;  // then the host name is its own dialogue text
  bool backslash = false;
};

NameBytes ExamineName(const char* name) {
  NameBytes bytes;
  for (; name[bytes.length] != '\0'; ++bytes.length) {
    const auto byte = static_cast<unsigned char>(name[bytes.length]);
    if (byte >= 0x80) bytes.ascii = false;
    if (byte == '\\') bytes.backslash = true;
  }
  return bytes;
}

bool IsHiddenName(const std::string& name) { return !name.empty() && name[0] == '.'; }

// Whether path names the entry that the listing returned last.
bool IsLastListedEntry(const std::string& path) {
  if (listing.folder == nullptr || listing.lastName.empty()) return false;
  const size_t folderLength = listing.folderText.size();
  return path.size() == folderLength + listing.lastName.size() &&
         path.compare(0, folderLength, listing.folderText) == 0 &&
         path.compare(folderLength, std::string::npos, listing.lastName) == 0;
}

// Whether a failed stat means only that the path names nothing we can reach.
bool NamesNothing(int error) {
  return error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG ||
         error == EACCES || error == EINVAL;
}

bool StatPath(const std::string& path, struct stat& info) {
  if (IsLastListedEntry(path)) {
    return fstatat(dirfd(listing.folder), listing.lastHostName.c_str(), &info, 0) == 0;
  }
  std::string host;
  if (!MapToHostPath(path, host) || host.empty()) {
    errno = ENOENT;
    return false;
  }
  return stat(host.c_str(), &info) == 0;
}

// Whether the last name in path (a final backslash aside) starts with a dot.
bool LastNameIsHidden(const std::string& path) {
  size_t end = path.size();
  while (end > 0 && path[end - 1] == '\\') --end;
  if (end == 0) return false;
  const size_t slash = path.rfind('\\', end - 1);
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  return start < end && path[start] == '.';
}

int32_t AttributesFromType(bool isFolder, bool isHidden) {
  return (isFolder ? AttributeFolder : 0) | (isHidden ? AttributeHidden : 0);
}

bool AdmittedByMask(const dirent& entry, const std::string& name) {
  const bool isDot = name == "." || name == "..";
  if (!isDot && IsHiddenName(name) && (listing.mask & AttributeHidden) == 0) return false;
  if ((listing.mask & AttributeFolder) != 0) return true;
  if (entry.d_type == DT_DIR) return false;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return true;
  struct stat info {};
  return fstatat(dirfd(listing.folder), entry.d_name, &info, 0) != 0 || !S_ISDIR(info.st_mode);
}

int OpenRegularFile(const std::string& path) {
  const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (IsLastListedEntry(path)) {
    if (listing.lastType != DT_REG) {
      struct stat info {};
      if (fstatat(dirfd(listing.folder), listing.lastHostName.c_str(), &info, 0) != 0)
        RaiseSystemError("Cannot read", path, errno);
      if (!S_ISREG(info.st_mode)) throw PlatformError("Not a regular file '" + path + "'");
    }
    return openat(dirfd(listing.folder), listing.lastHostName.c_str(), flags);
  }
  std::string host;
  if (!MapToHostPath(path, host) || host.empty())
    throw PlatformError("No such file '" + path + "'");
  struct stat info {};
  if (stat(host.c_str(), &info) != 0) RaiseSystemError("Cannot read", path, errno);
  if (!S_ISREG(info.st_mode)) throw PlatformError("Not a regular file '" + path + "'");
  return open(host.c_str(), flags);
}

// Reads until count bytes have come or the file ends; one call for a regular file.
size_t ReadFully(int descriptor, unsigned char* into, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t got = read(descriptor, into + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

}  // namespace

std::string ListFirst(const std::string& pattern, int32_t mask) {
  std::string name;
  ListFirstInto(pattern, mask, name);
  return name;
}

std::string ListNext() {
  std::string name;
  ListNextInto(name);
  return name;
}

void ListFirstInto(const std::string& pattern, int32_t mask, std::string& name) {
  CloseListing();
  const std::string wildcard = "*.*";
  if (pattern.size() < wildcard.size() ||
      pattern.compare(pattern.size() - wildcard.size(), wildcard.size(), wildcard) != 0)
    throw PlatformError("Unsupported listing pattern '" + pattern + "'");
  const std::string folder = pattern.substr(0, pattern.size() - wildcard.size());
  std::string host;
  if (!MapToHostPath(folder, host)) throw PlatformError("Path not found '" + folder + "'");
  if (host.empty()) host = ".";
  DIR* opened = opendir(host.c_str());
  if (opened == nullptr) RaiseSystemError("Cannot list", folder, errno);
  listing.folder = opened;
  listing.folderText = folder;
  listing.mask = mask;
  ListNextInto(name);
}

void ListNextInto(std::string& name) {
  name.clear();
  if (listing.folder == nullptr) return;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(listing.folder);
    if (entry == nullptr) {
      const int error = errno;
      const std::string folder = listing.folderText;
      CloseListing();
      if (error != 0) RaiseSystemError("Cannot list", folder, error);
      return;
    }
    const NameBytes bytes = ExamineName(entry->d_name);
    if (bytes.backslash) continue;
    listing.lastHostName.assign(entry->d_name, bytes.length);
    if (bytes.ascii) {
      listing.lastName.assign(listing.lastHostName);
    } else {
      listing.lastName = DialogueTextOfHostName(listing.lastHostName);
    }
    listing.lastType = entry->d_type;
    if (!AdmittedByMask(*entry, listing.lastHostName)) continue;
    name.assign(listing.lastName);
    return;
  }
}

int32_t Attributes(const std::string& path) {
  const bool hidden = LastNameIsHidden(path);
  if (IsLastListedEntry(path) && listing.lastType != DT_LNK && listing.lastType != DT_UNKNOWN)
    return AttributesFromType(listing.lastType == DT_DIR, hidden);
  struct stat info {};
  if (!StatPath(path, info)) {
    if (NamesNothing(errno)) return 0;
    RaiseSystemError("Cannot examine", path, errno);
  }
  return AttributesFromType(S_ISDIR(info.st_mode), hidden);
}

bool Exists(const std::string& path) {
  if (path.empty() || path.back() == '\\') return false;
  std::string host;
  if (!MapToHostPath(path, host) || host.empty()) return false;
  struct stat info {};
  if (stat(host.c_str(), &info) == 0) return !S_ISDIR(info.st_mode);
  if (!NamesNothing(errno)) RaiseSystemError("Cannot examine", path, errno);
  // A dangling symbolic link is still an entry that a save would write through.
  return lstat(host.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

void ReadBytes(const std::string& path, int32_t count, std::vector<unsigned char>& bytes) {
  const int descriptor = OpenRegularFile(path);
  if (descriptor < 0) RaiseSystemError("Cannot open", path, errno);
  struct stat info {};
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(descriptor);
    throw PlatformError("Not a regular file '" + path + "'");
  }
  const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
  bytes.resize(wanted);
  const size_t got = wanted == 0 ? 0 : ReadFully(descriptor, bytes.data(), wanted);
  close(descriptor);
  if (got < wanted) throw PlatformError("File ends early '" + path + "'");
}
