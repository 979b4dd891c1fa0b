// A small FUSE file system for the tests: some files answer, some answer each
// read after 50 ms, and some never answer their open or their read. A request
// that never answers is kept and left unanswered, so it holds none of the
// daemon's threads; aborting the connection ends it.
//
//   seekpane-stall-fs MOUNT_POINT      (runs in the foreground until unmounted)

#define FUSE_USE_VERSION 34
#include <fuse_lowlevel.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

enum class Kind { Folder, Answers, AnswersSlowly, StallsOpening, StallsReading };

struct Entry {
  std::string name;
  Kind kind;
  std::string bytes;
};

constexpr fuse_ino_t RootInode = FUSE_ROOT_ID;
constexpr double CacheSeconds = 1.0;

std::string Padded(std::string head, size_t size = 64) {
  head.resize(size, '\x07');
  return head;
}

std::string Wave() {
  return Padded(std::string("RIFF\x24\x08\x00\x00WAVEfmt \x10\x00\x00\x00", 20));
}
std::string Bitmap() { return Padded("BM\x36\x00\x0c\x00"); }
std::string Text() { return Padded("Plain notes, neither sound nor picture."); }

std::vector<Entry> MakeEntries() {
  std::vector<Entry> entries = {
      {"music", Kind::Folder, ""},
      {"song.wav", Kind::Answers, Wave()},
      {"picture.bmp", Kind::Answers, Bitmap()},
      {"notes.txt", Kind::Answers, Text()},
      {"slow-notes.txt", Kind::AnswersSlowly, Text()},
  };
  for (int index = 0; index < 8; ++index)
    entries.push_back({"slow-" + std::to_string(index) + ".wav", Kind::AnswersSlowly, Wave()});
  for (int index = 0; index < 6; ++index) {
    entries.push_back(
        {"stuck-open-" + std::to_string(index) + ".wav", Kind::StallsOpening, Wave()});
    entries.push_back(
        {"stuck-read-" + std::to_string(index) + ".bmp", Kind::StallsReading, Bitmap()});
  }
  return entries;
}

const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = MakeEntries();
  return entries;
}

// Inode 1 is the root; entry k has inode k + 2.
const Entry* EntryOf(fuse_ino_t inode) {
  if (inode < 2 || inode - 2 >= Entries().size()) return nullptr;
  return &Entries()[inode - 2];
}

struct stat AttributesOf(fuse_ino_t inode) {
  struct stat info {};
  info.st_ino = inode;
  info.st_mtime = 1000000000;
  info.st_ctime = 1000000000;
  const Entry* entry = EntryOf(inode);
  if (entry == nullptr || entry->kind == Kind::Folder) {
    info.st_mode = S_IFDIR | 0755;
    info.st_nlink = 2;
  } else {
    info.st_mode = S_IFREG | 0444;
    info.st_nlink = 1;
    info.st_size = static_cast<off_t>(entry->bytes.size());
  }
  return info;
}

std::mutex keptLock;
std::vector<fuse_req_t> neverAnswered;

void LeaveUnanswered(fuse_req_t request) {
  std::lock_guard<std::mutex> hold(keptLock);
  neverAnswered.push_back(request);
}

void Lookup(fuse_req_t request, fuse_ino_t parent, const char* name) {
  if (parent == RootInode) {
    for (size_t index = 0; index < Entries().size(); ++index) {
      if (Entries()[index].name != name) continue;
      fuse_entry_param found{};
      found.ino = index + 2;
      found.attr = AttributesOf(found.ino);
      found.attr_timeout = CacheSeconds;
      found.entry_timeout = CacheSeconds;
      fuse_reply_entry(request, &found);
      return;
    }
  }
  fuse_reply_err(request, ENOENT);
}

void GetAttributes(fuse_req_t request, fuse_ino_t inode, fuse_file_info*) {
  const struct stat info = AttributesOf(inode);
  fuse_reply_attr(request, &info, CacheSeconds);
}

void AddEntry(fuse_req_t request, std::string& buffer, const char* name, fuse_ino_t inode) {
  const struct stat info = AttributesOf(inode);
  const size_t size = fuse_add_direntry(request, nullptr, 0, name, nullptr, 0);
  const size_t at = buffer.size();
  buffer.resize(at + size);
  fuse_add_direntry(request, buffer.data() + at, size, name, &info,
                    static_cast<off_t>(buffer.size()));
}

void ReadFolder(fuse_req_t request, fuse_ino_t inode, size_t size, off_t offset, fuse_file_info*) {
  std::string buffer;
  AddEntry(request, buffer, ".", inode);
  AddEntry(request, buffer, "..", RootInode);
  if (inode == RootInode) {
    for (size_t index = 0; index < Entries().size(); ++index)
      AddEntry(request, buffer, Entries()[index].name.c_str(), index + 2);
  }
  if (static_cast<size_t>(offset) >= buffer.size()) {
    fuse_reply_buf(request, nullptr, 0);
    return;
  }
  fuse_reply_buf(request, buffer.data() + offset,
                 std::min(size, buffer.size() - static_cast<size_t>(offset)));
}

void Open(fuse_req_t request, fuse_ino_t inode, fuse_file_info* file) {
  const Entry* entry = EntryOf(inode);
  if (entry == nullptr || entry->kind == Kind::Folder) {
    fuse_reply_err(request, EISDIR);
    return;
  }
  if (entry->kind == Kind::StallsOpening) {
    LeaveUnanswered(request);
    return;
  }
  file->direct_io = 1;
  fuse_reply_open(request, file);
}

void Read(fuse_req_t request, fuse_ino_t inode, size_t size, off_t offset, fuse_file_info*) {
  const Entry* entry = EntryOf(inode);
  if (entry == nullptr) {
    fuse_reply_err(request, EIO);
    return;
  }
  if (entry->kind == Kind::StallsReading) {
    LeaveUnanswered(request);
    return;
  }
  if (entry->kind == Kind::AnswersSlowly) usleep(50000);
  const size_t from = std::min(entry->bytes.size(), static_cast<size_t>(offset));
  fuse_reply_buf(request, entry->bytes.data() + from, std::min(size, entry->bytes.size() - from));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s MOUNT_POINT\n", argv[0]);
    return 2;
  }
  // The test that started this daemon may die; the mount must not outlive it.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  fuse_lowlevel_ops operations{};
  operations.lookup = Lookup;
  operations.getattr = GetAttributes;
  operations.readdir = ReadFolder;
  operations.open = Open;
  operations.read = Read;
  char* arguments[] = {argv[0], nullptr};
  fuse_args args = FUSE_ARGS_INIT(1, arguments);
  fuse_session* session = fuse_session_new(&args, &operations, sizeof operations, nullptr);
  if (session == nullptr) return 1;
  int status = 1;
  if (fuse_set_signal_handlers(session) == 0) {
    if (fuse_session_mount(session, argv[1]) == 0) {
      status = fuse_session_loop_mt(session, nullptr) == 0 ? 0 : 1;
      fuse_session_unmount(session);
    }
    fuse_remove_signal_handlers(session);
  }
  fuse_session_destroy(session);
  return status;
}
