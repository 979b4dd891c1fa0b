#include "platform/files/posix/reader_descriptors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/files/entry_reader.h"

// ThreadSanitizer keeps one model of the process's descriptors, which tables
// of the threads' own would confuse: under it the threads share the process's.
#if defined(__SANITIZE_THREAD__)
#define SEEKPANE_SHARED_DESCRIPTOR_TABLE 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SEEKPANE_SHARED_DESCRIPTOR_TABLE 1
#endif
#endif
#if defined(__linux__) && !defined(SEEKPANE_SHARED_DESCRIPTOR_TABLE)
#define SEEKPANE_OWN_DESCRIPTOR_TABLES 1
#endif

namespace {

thread_local bool ownTable = false;

// The folder the thread read in last, through its own descriptor.
struct ThreadFolder {
  uint64_t serial = 0;
  int descriptor = -1;
  int error = 0;
};
thread_local ThreadFolder threadFolder;

#ifdef SEEKPANE_OWN_DESCRIPTOR_TABLES
// Closes the copies of the process's descriptors that the new table holds,
// standard input, output and error aside: a copy of a pipe's or a socket's end
// would keep it open, and whoever waits on its other end would wait on.
void CloseCopiedDescriptors() {
  if (close_range(3, ~0U, 0) == 0) return;
  DIR* own = opendir("/proc/thread-self/fd");
  if (own == nullptr) return;
  std::vector<int> copies;
  while (const dirent* entry = readdir(own)) {
    const int descriptor = std::atoi(entry->d_name);
    if (descriptor > 2 && descriptor != dirfd(own)) copies.push_back(descriptor);
  }
  closedir(own);
  for (const int descriptor : copies) close(descriptor);
}
#endif

bool IsFolder(int descriptor, const SharedFolder& folder) {
  struct stat info {};
  return fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode) &&
         static_cast<uint64_t>(info.st_dev) == folder.device &&
         static_cast<uint64_t>(info.st_ino) == folder.inode;
}

// The process's descriptor names the very folder, whatever became of its path;
// the path serves only when it still leads to the same folder.
int OpenAgain(const SharedFolder& folder) {
  constexpr int Flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  const std::string shared = "/proc/self/fd/" + std::to_string(folder.descriptor);
  int descriptor = open(shared.c_str(), Flags);
  if (descriptor >= 0) return descriptor;
  if (folder.inode == 0) return -1;
  descriptor = open(folder.hostPath.c_str(), Flags);
  if (descriptor < 0) return -1;
  if (IsFolder(descriptor, folder)) return descriptor;
  close(descriptor);
  errno = ESTALE;
  return -1;
}

}  // namespace

void PrepareReaderThread() {
#ifdef SEEKPANE_OWN_DESCRIPTOR_TABLES
  if (unshare(CLONE_FILES) != 0) return;
  CloseCopiedDescriptors();
  ownTable = true;
#endif
}

bool HasOwnDescriptorTable() { return ownTable; }

int OwnFolderDescriptor(const SharedFolder& folder) {
  if (threadFolder.serial != folder.serial) {
    if (threadFolder.descriptor >= 0) close(threadFolder.descriptor);
    threadFolder.serial = folder.serial;
    threadFolder.descriptor = OpenAgain(folder);
    threadFolder.error = threadFolder.descriptor < 0 ? errno : 0;
  }
  errno = threadFolder.error;
  return threadFolder.descriptor;
}
