// A small FUSE file system for the tests: some files answer, some answer each
// read after 50 ms, and some never answer their open or their read. Beside
// them, shares/ holds folders that never answer their look-up (nas), their
// opening (closed-nas) or their listing (mute-nas) next to ones that answer,
// and gone-nas, a mount whose server went away while its root's attributes
// are cached: its look-up answers, its listing and anything beneath it never,
// and untyped/ lists its entries without their type, a dead one among them;
// crowded/ holds many files before a dead entry, zz-nas, whose look-up never
// answers (a host that looks up each entry as it lists stops there).
// A request that never answers is kept and left unanswered, so it holds none
// of the daemon's threads; aborting the connection ends it.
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

enum class Kind {
  Folder,
  UntypedFolder,  // lists its entries without their type
  Answers,
  AnswersSlowly,
  StallsOpening,
  StallsReading,
  // A dead mount point: its name looks up, but its attributes, its opening and
  // anything beneath it never answer. (Its parent stays free to list: the
  // kernel holds a folder's lock during a look-up of its entries.)
  StallsLookUp,
  StallsFolderOpening,  // a folder that looks up but never opens
  StallsFolderListing,  // a folder that opens but never lists
  StallsBeneath,        // a folder that looks up and opens, but never lists nor looks up beneath
};

struct Entry {
  std::string name;
  Kind kind;
  std::string bytes;
  size_t parent = 0;  // the index of the folder that holds it; 0 for the root
};

constexpr fuse_ino_t RootInode = FUSE_ROOT_ID;
constexpr double CacheSeconds = 1.0;
constexpr double DeadEntrySeconds = 3600.0;
// More than a few of the host's batches of entries.
constexpr int CrowdedFiles = 3000;

std::string Padded(std::string head, size_t size = 64) {
  head.resize(size, '\x07');
  return head;
}

std::string Wave() {
  return Padded(std::string("RIFF\x24\x08\x00\x00WAVEfmt \x10\x00\x00\x00", 20));
}
std::string Bitmap() { return Padded("BM\x36\x00\x0c\x00"); }
std::string Text() { return Padded("Plain notes, neither sound nor picture."); }

// The parent of an entry is given by the index its folder has in the list plus
// one, so that 0 stays the root.
size_t Append(std::vector<Entry>& entries, Entry entry) {
  entries.push_back(std::move(entry));
  return entries.size();
}

void AddSharedFolders(std::vector<Entry>& entries) {
  const size_t shares = Append(entries, {"shares", Kind::Folder, ""});
  Append(entries, {"nas", Kind::StallsLookUp, "", shares});
  Append(entries, {"closed-nas", Kind::StallsFolderOpening, "", shares});
  Append(entries, {"mute-nas", Kind::StallsFolderListing, "", shares});
  Append(entries, {"gone-nas", Kind::StallsBeneath, "", shares});
  const size_t live = Append(entries, {"live", Kind::Folder, "", shares});
  Append(entries, {"report.wav", Kind::Answers, Wave(), live});
  Append(entries, {"song.wav", Kind::Answers, Wave(), shares});
  Append(entries, {"picture.bmp", Kind::Answers, Bitmap(), shares});
  const size_t untyped = Append(entries, {"untyped", Kind::UntypedFolder, ""});
  Append(entries, {"music", Kind::Folder, "", untyped});
  Append(entries, {"nas", Kind::StallsLookUp, "", untyped});
  Append(entries, {"song.wav", Kind::Answers, Wave(), untyped});
  Append(entries, {"notes.txt", Kind::Answers, Text(), untyped});
  Append(entries, {"picture.bmp", Kind::Answers, Bitmap(), untyped});
  const size_t crowded = Append(entries, {"crowded", Kind::Folder, ""});
  for (int index = 0; index < CrowdedFiles; ++index) {
    char name[32];
    std::snprintf(name, sizeof name, "file-%04d.txt", index);
    Append(entries, {name, Kind::Answers, Text(), crowded});
  }
  Append(entries, {"zz-nas", Kind::StallsLookUp, "", crowded});
}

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
  AddSharedFolders(entries);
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

bool IsFolder(Kind kind) {
  return kind == Kind::Folder || kind == Kind::UntypedFolder || kind == Kind::StallsLookUp ||
         kind == Kind::StallsFolderOpening || kind == Kind::StallsFolderListing ||
         kind == Kind::StallsBeneath;
}

// The parent field of the entries a folder holds: 0 for the root, else its index plus one.
size_t ParentKeyOf(fuse_ino_t folder) { return folder == RootInode ? 0 : folder - 1; }

struct stat AttributesOf(fuse_ino_t inode) {
  struct stat info {};
  info.st_ino = inode;
  info.st_mtime = 1000000000;
  info.st_ctime = 1000000000;
  const Entry* entry = EntryOf(inode);
  if (entry == nullptr || IsFolder(entry->kind)) {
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
  const Entry* folder = EntryOf(parent);
  if (folder != nullptr &&
      (folder->kind == Kind::StallsLookUp || folder->kind == Kind::StallsBeneath)) {
    LeaveUnanswered(request);
    return;
  }
  if (parent == RootInode || (folder != nullptr && IsFolder(folder->kind))) {
    for (size_t index = 0; index < Entries().size(); ++index) {
      const Entry& entry = Entries()[index];
      if (entry.parent != ParentKeyOf(parent) || entry.name != name) continue;
      const bool dead = entry.kind == Kind::StallsLookUp;
      fuse_entry_param found{};
      found.ino = index + 2;
      found.attr = AttributesOf(found.ino);
      // The attributes of a dead mount point are asked for each time, and never answer.
      found.attr_timeout = dead ? 0 : CacheSeconds;
      found.entry_timeout = dead ? DeadEntrySeconds : CacheSeconds;
      fuse_reply_entry(request, &found);
      return;
    }
  }
  fuse_reply_err(request, ENOENT);
}

void GetAttributes(fuse_req_t request, fuse_ino_t inode, fuse_file_info*) {
  const Entry* entry = EntryOf(inode);
  if (entry != nullptr && entry->kind == Kind::StallsLookUp) {
    LeaveUnanswered(request);
    return;
  }
  const struct stat info = AttributesOf(inode);
  fuse_reply_attr(request, &info, CacheSeconds);
}

// In an untyped folder the entry's mode is left out, which the kernel hands on
// as an unknown type.
void AddEntry(fuse_req_t request, std::string& buffer, const char* name, fuse_ino_t inode,
              bool typed = true) {
  struct stat info = AttributesOf(inode);
  if (!typed) info.st_mode = 0;
  const size_t size = fuse_add_direntry(request, nullptr, 0, name, nullptr, 0);
  const size_t at = buffer.size();
  buffer.resize(at + size);
  fuse_add_direntry(request, buffer.data() + at, size, name, &info,
                    static_cast<off_t>(buffer.size()));
}

void OpenFolder(fuse_req_t request, fuse_ino_t inode, fuse_file_info* file) {
  const Entry* folder = EntryOf(inode);
  if (folder != nullptr &&
      (folder->kind == Kind::StallsFolderOpening || folder->kind == Kind::StallsLookUp)) {
    LeaveUnanswered(request);
    return;
  }
  fuse_reply_open(request, file);
}

void ReadFolder(fuse_req_t request, fuse_ino_t inode, size_t size, off_t offset, fuse_file_info*) {
  const Entry* folder = EntryOf(inode);
  if (folder != nullptr &&
      (folder->kind == Kind::StallsFolderListing || folder->kind == Kind::StallsBeneath)) {
    LeaveUnanswered(request);
    return;
  }
  const bool typed = folder == nullptr || folder->kind != Kind::UntypedFolder;
  std::string buffer;
  AddEntry(request, buffer, ".", inode, typed);
  AddEntry(request, buffer, "..", RootInode, typed);
  for (size_t index = 0; index < Entries().size(); ++index) {
    if (Entries()[index].parent == ParentKeyOf(inode))
      AddEntry(request, buffer, Entries()[index].name.c_str(), index + 2, typed);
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
  if (entry == nullptr || IsFolder(entry->kind)) {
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
  operations.opendir = OpenFolder;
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
