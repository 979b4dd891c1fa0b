#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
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
  std::string lastHostName;
  std::string lastName;      // dialogue text, kept only when it differs from the host name
  bool lastIsAscii = false;  // then the host name is its own dialogue text
  unsigned char lastType = DT_UNKNOWN;
};

Listing listing;

const std::string& LastName() {
  return listing.lastIsAscii ? listing.lastHostName : listing.lastName;
}

[[noreturn]] void RaiseSystemError(const std::string& what, const std::string& path, int error) {
  throw PlatformError(what + " '" + path + "': " + std::strerror(error));
}

void CloseListing() {
  if (listing.folder != nullptr) closedir(listing.folder);
  listing.folder = nullptr;
  listing.lastName.clear();
  listing.lastHostName.clear();
}

// Eight bytes at a time: the high bit of any byte marks text beyond ASCII.
bool IsAsciiBytes(const char* bytes, size_t length) {
  uint64_t seen = 0;
  size_t index = 0;
  for (; index + 8 <= length; index += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + index, sizeof word);
    seen |= word;
  }
  for (; index < length; ++index) seen |= static_cast<unsigned char>(bytes[index]);
  return (seen & 0x8080808080808080u) == 0;
}

bool IsDotName(const char* name, size_t length) {
  return (length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.');
}

// Whether path names the entry that the listing returned last.
bool IsLastListedEntry(const std::string& path) {
  if (listing.folder == nullptr || listing.lastHostName.empty()) return false;
  const std::string& name = LastName();
  const size_t folderLength = listing.folderText.size();
  return path.size() == folderLength + name.size() &&
         path.compare(folderLength, std::string::npos, name) == 0 &&
         path.compare(0, folderLength, listing.folderText) == 0;
}

// A dialogue path maps to a host path at least a third of its length (a
// carried byte takes three), so past this it names nothing the host can reach.
bool IsTooLongForAnyHostPath(const std::string& path) { return path.size() > 3 * PATH_MAX + 2; }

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

bool AdmittedByMask(const dirent& entry, size_t nameLength) {
  const bool isDot = IsDotName(entry.d_name, nameLength);
  if (!isDot && entry.d_name[0] == '.' && (listing.mask & AttributeHidden) == 0) return false;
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
    const size_t length = std::strlen(entry->d_name);
    if (std::memchr(entry->d_name, '\\', length) != nullptr) continue;
    listing.lastHostName.assign(entry->d_name, length);
    listing.lastIsAscii = IsAsciiBytes(entry->d_name, length);
    if (!listing.lastIsAscii) listing.lastName = DialogueTextOfHostName(listing.lastHostName);
    listing.lastType = entry->d_type;
    if (!AdmittedByMask(*entry, length)) continue;
    name.assign(LastName());
    return;
  }
}

int32_t Attributes(const std::string& path) {
  if (IsTooLongForAnyHostPath(path)) return 0;
  if (IsLastListedEntry(path) && listing.lastType != DT_LNK && listing.lastType != DT_UNKNOWN)
    return AttributesFromType(listing.lastType == DT_DIR, listing.lastHostName[0] == '.');
  const bool hidden = LastNameIsHidden(path);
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

std::string CurrentFolder() {
  std::string host(4096, '\0');
  while (getcwd(host.data(), host.size()) == nullptr) {
    if (errno != ERANGE) return "C:";
    host.resize(host.size() * 2);
  }
  host.resize(std::char_traits<char>::length(host.data()));
  std::string folder = MapToDialoguePath(host);
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder.empty() ? "C:" : folder;
}
