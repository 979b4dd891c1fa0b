#include "platform/files/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include "platform/errors.h"
#include "platform/files/bounded_calls.h"
#include "platform/files/details_session.h"
#include "platform/files/entries_ahead.h"
#include "platform/files/entry_details.h"
#include "platform/files/folder_listing.h"
#include "platform/files/kept_entries.h"
#include "platform/files/path_mapping.h"
#include "platform/files/posix/folder_ranges.h"
#include "platform/files/posix/reader_descriptors.h"
#include "platform/files/read_ahead.h"
#include "platform/files/type_verdicts.h"

namespace {

// One entry as the enumeration gives it: its name ends with a NUL.
struct RawEntry {
  const char* name = nullptr;
  size_t length = 0;
  unsigned char type = DT_UNKNOWN;
  uint64_t inode = 0;
};

// An open folder, shared with the calls that enumerate it: one left behind on
// a folder that stopped answering closes it when it returns.
struct OpenedFolder {
  DIR* folder = nullptr;
  bool rangesTried = false;
  std::unique_ptr<FolderRanges> ranges;  // a large folder read in ranges at once
  ~OpenedFolder() {
    if (folder != nullptr) closedir(folder);
  }
};

// Reads entries of one folder by name, through a descriptor of its own, so
// that a thread left behind never reads through a descriptor closed since; a
// thread with a table of its own reads through its own descriptor of the
// same folder. AT_FDCWD stands for names that are whole host paths.
class FolderReader : public EntryReader {
 public:
  FolderReader(int folder, const FileIdentity& identity, std::string hostPath);
  ~FolderReader() override {
    if (folder_.descriptor != AT_FDCWD) close(folder_.descriptor);
  }
  HeadResult Open(const std::string& name, bool checkTypeFirst, FileIdentity& identity,
                  intptr_t& handle) const override;
  // One call for a regular file.
  size_t Read(intptr_t handle, unsigned char* into, size_t count) const override;
  // The first call asks only for bytes in the page cache.
  size_t ReadNotingDevice(intptr_t handle, unsigned char* into, size_t count,
                          bool& fromDevice) const override;
  void Prefetch(intptr_t handle, size_t count) const override {
    readahead(static_cast<int>(handle), 0, count);
  }
  void Close(intptr_t handle) const override { close(static_cast<int>(handle)); }
  bool Identify(const std::string& name, FileIdentity& identity) const override;
  bool Details(const std::string& name, EntryDetails& details) const override;

 private:
  // The descriptor that names the folder on the calling thread; -1 with errno
  // set when it cannot be had.
  int Folder() const;

  SharedFolder folder_;
};

// The open folder as the host enumerates it: the listing's type of an entry
// is the enumeration's d_type. The folder's entries come from its kept
// enumeration when it has not changed since, or else from the host, read
// ahead a batch at a time on a bounded call, and are gathered for the next
// listing.
class OpenFolder : public FolderEnumeration {
 public:
  bool Next(std::string& name, uint32_t& type) override;
  // The inode: on the usual local file systems inodes, and the first blocks
  // of small files, lie on the device in the order of their numbers.
  uint64_t LastDiskOrder() const override { return lastInode; }
  bool MayBeRead(uint32_t type) const override {
    return type == DT_REG || type == DT_LNK || type == DT_UNKNOWN;
  }
  bool ChecksTypeFirst(uint32_t type) const override { return type != DT_REG; }
  bool LastDetails(EntryDetails& details) const override {
    if (lastDetails.known) details = lastDetails;
    return lastDetails.known;
  }
  bool DialogueTextOf(const std::string& name, std::string& text) const override;
  std::shared_ptr<const EntryReader> Reader() override;
  std::string FolderKey() const override { return hostFolder; }
  std::unique_ptr<SweepEntries> RestToSweep() const override;

  DIR* folder = nullptr;
  std::string hostFolder;
  int32_t mask = 0;
  int endError = 0;
  uint64_t lastInode = 0;
  EntryDetails lastDetails;  // when the enumeration looked up the entry it returned last
  FileIdentity identity;
  std::shared_ptr<const KeptEntries> kept;
  size_t keptNext = 0;
  EntryRecorder recorder;
  std::shared_ptr<OpenedFolder> opened;
  std::unique_ptr<EntriesAhead> entries;
};

OpenFolder openFolder;
// The listing's entry returned last is remembered with the type that the
// enumeration reported, so that the attribute test and the read of that very
// entry need no second path walk.
FolderListing listing;
// The details of the listing's entry returned last, when its attributes were
// looked up.
EntryDetails lastListedDetails;

// A dialogue path as the host names it, for a message.
std::string HostText(const std::string& path) {
  std::string host;
  if (!MapToHostPath(path, host)) return path;
  return host.empty() ? "." : host;
}

[[noreturn]] void RaiseSystemError(const std::string& what, const std::string& path, int error) {
  throw PlatformError(what + " '" + HostText(path) + "': " + std::strerror(error));
}

ListingFailure ListingFailureOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return ListingFailure::PermissionDenied;
    case ENOTDIR:
      return ListingFailure::NotAFolder;
    case ENOENT:
      return ListingFailure::NoSuchFolder;
    default:
      return ListingFailure::Other;
  }
}

[[noreturn]] void RaiseListingError(const std::string& folder, int error) {
  const std::string words = std::strerror(error);
  throw ListingError("Cannot list '" + HostText(folder) + "': " + words, folder,
                     ListingFailureOf(error), words);
}

void CloseListing() {
  lastListedDetails = EntryDetails{};
  listing.Close();
  openFolder.endError = 0;
  openFolder.kept.reset();
  openFolder.keptNext = 0;
  openFolder.recorder.Drop();
  openFolder.entries.reset();
  openFolder.opened.reset();
  openFolder.folder = nullptr;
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

// A dialogue path maps to a host path at least a third of its length (a
// carried byte takes three), so past this it names nothing the host can reach.
bool IsTooLongForAnyHostPath(const std::string& path) { return path.size() > 3 * PATH_MAX + 2; }

// Whether a failed stat means only that the path names nothing we can reach.
bool NamesNothing(int error) {
  return error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG ||
         error == EACCES || error == EINVAL || error == ETIMEDOUT;
}

// What a look-up on a call of its own found.
struct LookUp {
  struct stat info {};
  bool found = false;
  bool isLink = false;
  int error = 0;
};

// A look-up on a call of its own, started.
struct StartedLookUp {
  std::string host;  // without a final slash
  std::shared_ptr<BoundedCall> call;
  std::shared_ptr<LookUp> answer;
  std::chrono::steady_clock::time_point startedAt;
};

StartedLookUp StartLookUp(std::shared_ptr<OpenedFolder> folder, const std::string& name,
                          const std::string& place, bool withLink) {
  StartedLookUp started;
  started.answer = std::make_shared<LookUp>();
  started.startedAt = std::chrono::steady_clock::now();
  started.call = StartBoundedCall(place, [folder, name, withLink, answer = started.answer] {
    const int at = folder == nullptr ? AT_FDCWD : dirfd(folder->folder);
    answer->found = fstatat(at, name.c_str(), &answer->info, 0) == 0;
    answer->error = answer->found ? 0 : errno;
    struct stat link {};
    answer->isLink = !answer->found && withLink &&
                     fstatat(at, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
                     S_ISLNK(link.st_mode);
  });
  return started;
}

// A look-up that has not answered within this begins the look-ups of the
// folders above it, so that falling back to the nearest one that answers
// waits one bound in all.
constexpr std::chrono::milliseconds SlowLookUp{100};

// The look-ups of the folders above a slow one, each served once, while young.
std::vector<StartedLookUp> lookUpsAbove;

std::string WithoutFinalSlashes(std::string host) {
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  return host;
}

void StartLookUpsAbove(const std::string& host) {
  std::string folder = WithoutFinalSlashes(host);
  for (;;) {
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return;
    folder.resize(slash == 0 ? 1 : slash);
    const bool started =
        std::any_of(lookUpsAbove.begin(), lookUpsAbove.end(),
                    [&folder](const StartedLookUp& s) { return s.host == folder; });
    if (!started) {
      lookUpsAbove.push_back(StartLookUp(nullptr, folder, folder, false));
      lookUpsAbove.back().host = folder;
    }
    if (folder == "/") return;
  }
}

// The look-up of host started when one beneath it was slow, when there is one.
bool TakeLookUpAbove(const std::string& host, StartedLookUp& taken) {
  const auto now = std::chrono::steady_clock::now();
  std::erase_if(lookUpsAbove,
                [now](const StartedLookUp& s) { return now > s.startedAt + 2 * CallBound; });
  const std::string key = WithoutFinalSlashes(host);
  const auto found = std::find_if(lookUpsAbove.begin(), lookUpsAbove.end(),
                                  [&key](const StartedLookUp& s) { return s.host == key; });
  if (found == lookUpsAbove.end()) return false;
  taken = std::move(*found);
  lookUpsAbove.erase(found);
  return true;
}

bool Finish(const StartedLookUp& started, LookUp& found) {
  if (!AwaitBoundedCall(started.call)) {
    errno = ETIMEDOUT;
    return false;
  }
  found = *started.answer;
  errno = found.error;
  return found.found;
}

// Looks up name in folder (none for a whole host path) within the bound; one
// that did not answer fails with ETIMEDOUT. withLink also asks whether a name
// that leads nowhere is a link.
bool LookUpWithinBound(std::shared_ptr<OpenedFolder> folder, const std::string& name,
                       const std::string& place, bool withLink, LookUp& found) {
  StartedLookUp started;
  if (folder == nullptr && !withLink && TakeLookUpAbove(name, started)) {
    if (!Finish(started, found)) return false;
    // Named with a final slash, only a folder is found.
    if (name.back() == '/' && !S_ISDIR(found.info.st_mode)) {
      errno = ENOTDIR;
      return false;
    }
    return true;
  }
  started = StartLookUp(folder, name, place, withLink);
  if (folder == nullptr && !AnswersWithin(started.call, SlowLookUp)) StartLookUpsAbove(name);
  return Finish(started, found);
}

bool StatPath(const std::string& path, struct stat& info) {
  LookUp found;
  if (listing.IsLastListedEntry(path)) {
    const bool ok =
        LookUpWithinBound(openFolder.opened, listing.LastName(),
                          openFolder.hostFolder + "/" + listing.LastName(), false, found);
    info = found.info;
    return ok;
  }
  std::string host;
  if (!MapToHostPath(path, host) || host.empty()) {
    errno = ENOENT;
    return false;
  }
  const bool ok = LookUpWithinBound(nullptr, host, host, false, found);
  info = found.info;
  return ok;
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

EntryDetails DetailsOf(const struct stat& info) {
  constexpr int64_t Billion = 1000000000;
  return EntryDetails{true, S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size),
                      int64_t{info.st_mtim.tv_sec} * Billion + info.st_mtim.tv_nsec};
}

bool AdmittedByMask(const RawEntry& entry) {
  const bool isDot = IsDotName(entry.name, entry.length);
  if (!isDot && entry.name[0] == '.' && (openFolder.mask & AttributeHidden) == 0) return false;
  if ((openFolder.mask & AttributeFolder) != 0) return true;
  if (entry.type == DT_DIR) return false;
  if (entry.type != DT_LNK && entry.type != DT_UNKNOWN) return true;
  // Only a look-up tells a folder here: one that leads nowhere is an entry
  // still, and one that does not answer is left out.
  const std::string name(entry.name, entry.length);
  LookUp found;
  if (LookUpWithinBound(openFolder.opened, name, openFolder.hostFolder + "/" + name, false,
                        found)) {
    openFolder.lastDetails = DetailsOf(found.info);
    return !S_ISDIR(found.info.st_mode);
  }
  return errno != ETIMEDOUT;
}

// Whether the listing hands on this entry: a name holding a backslash only
// while such names are carried, and the mask admits the rest.
bool IsCarried(const RawEntry& entry) {
  return (BackslashNamesCarried() || std::memchr(entry.name, '\\', entry.length) == nullptr) &&
         AdmittedByMask(entry);
}

FileIdentity IdentityOf(const struct stat& info) {
  constexpr int64_t Billion = 1000000000;
  FileIdentity identity;
  identity.device = static_cast<uint64_t>(info.st_dev);
  identity.inode = static_cast<uint64_t>(info.st_ino);
  identity.size = static_cast<uint64_t>(info.st_size);
  identity.modifiedNanoseconds = int64_t{info.st_mtim.tv_sec} * Billion + info.st_mtim.tv_nsec;
  identity.changedNanoseconds = int64_t{info.st_ctim.tv_sec} * Billion + info.st_ctim.tv_nsec;
  return identity;
}

// Marks the batch as the folder's last, with the folder's identity then, for
// the recorder.
void EndBatch(const OpenedFolder& opened, EntryBatch& batch, int error) {
  batch.ended = true;
  batch.error = error;
  struct stat info {};
  batch.identified = batch.error == 0 && fstat(dirfd(opened.folder), &info) == 0;
  if (batch.identified) batch.folderNow = IdentityOf(info);
}

// Fills the batch from the folder's ranges while they are trusted; false when
// the rest is read one entry after another.
bool FillFromRangesOf(OpenedFolder& opened, EntryBatch& batch) {
  if (!opened.rangesTried) {
    opened.rangesTried = true;
    opened.ranges = StartFolderRanges(dirfd(opened.folder));
  }
  if (opened.ranges == nullptr) return false;
  uint64_t position = 0;
  switch (FillFromRanges(*opened.ranges, batch, position)) {
    case RangesGive::More:
      return true;
    case RangesGive::Ended:
      EndBatch(opened, batch, 0);
      return true;
    case RangesGive::GoOnAt:
      break;
  }
  opened.ranges.reset();
  seekdir(opened.folder, static_cast<long>(position));
  return false;
}

// Reads one batch of the folder's entries.
void FillBatch(const std::shared_ptr<OpenedFolder>& opened, EntryBatch& batch) {
  if (FillFromRangesOf(*opened, batch)) return;
  while (batch.Count() < EntryBatchSize) {
    errno = 0;
    const dirent* found = readdir(opened->folder);
    if (found == nullptr) return EndBatch(*opened, batch, errno);
    batch.Add(found->d_name, std::strlen(found->d_name), found->d_type, found->d_ino);
  }
}

// The folder's kept enumeration when it has not changed, else its entries
// read ahead and gathered for the next listing.
void StartEnumeration(bool identified) {
  if (identified) openFolder.kept = KeptEntriesOf(openFolder.identity);
  if (openFolder.kept != nullptr) return;
  if (identified) openFolder.recorder.Start(openFolder.identity);
  openFolder.entries = std::make_unique<EntriesAhead>(
      openFolder.hostFolder,
      [opened = openFolder.opened](EntryBatch& batch) { FillBatch(opened, batch); });
}

// The next entry of the folder; false at its end, with error telling whether
// the host failed.
bool NextRawEntry(RawEntry& entry, int& error) {
  error = 0;
  if (openFolder.kept != nullptr) {
    const KeptEntries& kept = *openFolder.kept;
    if (openFolder.keptNext == kept.starts.size()) return false;
    const size_t index = openFolder.keptNext++;
    const size_t start = kept.starts[index];
    const size_t end = index + 1 < kept.starts.size() ? kept.starts[index + 1] : kept.names.size();
    entry = RawEntry{kept.names.data() + start, end - start - 1, kept.types[index],
                     kept.diskOrders[index]};
    return true;
  }
  if (openFolder.entries == nullptr) return false;
  EntriesAhead& entries = *openFolder.entries;
  uint32_t type = DT_UNKNOWN;
  if (!entries.Next(entry.name, entry.length, type)) {
    error = entries.Error();
    const EntryBatch& last = entries.Last();
    if (error == 0 && entries.Answered() && last.identified)
      openFolder.recorder.Finish(last.folderNow);
    return false;
  }
  entry.type = static_cast<unsigned char>(type);
  entry.inode = entries.LastDiskOrder();
  openFolder.recorder.Add(entry.name, entry.length, entry.type, entry.inode);
  return true;
}

bool OpenFolder::Next(std::string& name, uint32_t& type) {
  RawEntry entry;
  while (NextRawEntry(entry, endError)) {
    lastDetails = EntryDetails{};
    if (!IsCarried(entry)) continue;
    name.assign(entry.name, entry.length);
    type = entry.type;
    lastInode = entry.inode;
    return true;
  }
  return false;
}

std::unique_ptr<SweepEntries> OpenFolder::RestToSweep() const {
  if (kept == nullptr) return nullptr;
  auto rest = std::make_unique<SweepEntries>();
  rest->kept = kept;
  for (size_t index = keptNext; index < kept->starts.size(); ++index) {
    const unsigned char type = kept->types[index];
    if (MayBeRead(type))
      rest->entries.push_back(
          {kept->diskOrders[index], static_cast<uint32_t>(index), ChecksTypeFirst(type)});
  }
  return rest;
}

bool OpenFolder::DialogueTextOf(const std::string& name, std::string& text) const {
  if (IsAsciiBytes(name.data(), name.size()) && name.find('\\') == std::string::npos) return false;
  text = DialogueTextOfHostName(name);
  return true;
}

std::shared_ptr<const EntryReader> OpenFolder::Reader() {
  const int copy = fcntl(dirfd(folder), F_DUPFD_CLOEXEC, 0);
  if (copy < 0) RaiseSystemError("Cannot read in", listing.FolderText(), errno);
  return std::make_shared<FolderReader>(copy, identity, hostFolder);
}

FolderReader::FolderReader(int folder, const FileIdentity& identity, std::string hostPath) {
  static std::atomic<uint64_t> serials{0};
  folder_.serial = ++serials;
  folder_.descriptor = folder;
  folder_.device = identity.device;
  folder_.inode = identity.inode;
  folder_.hostPath = std::move(hostPath);
}

int FolderReader::Folder() const {
  if (folder_.descriptor == AT_FDCWD || !HasOwnDescriptorTable()) return folder_.descriptor;
  return OwnFolderDescriptor(folder_);
}

HeadResult FolderReader::Open(const std::string& name, bool checkTypeFirst, FileIdentity& identity,
                              intptr_t& handle) const {
  const int folder = Folder();
  if (folder == -1) return HeadResult{HeadOutcome::CannotOpen, errno};
  struct stat info {};
  if (checkTypeFirst) {
    if (fstatat(folder, name.c_str(), &info, 0) != 0)
      return HeadResult{HeadOutcome::CannotOpen, errno};
    if (!S_ISREG(info.st_mode)) return HeadResult{HeadOutcome::NotRegular, 0};
  }
  const int descriptor = openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return HeadResult{HeadOutcome::CannotOpen, errno};
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(descriptor);
    return HeadResult{HeadOutcome::NotRegular, 0};
  }
  identity = IdentityOf(info);
  handle = descriptor;
  return HeadResult{HeadOutcome::Read, 0};
}

// Reads from offset until count bytes have come or the file ends.
size_t ReadFrom(int descriptor, unsigned char* into, size_t count, size_t offset) {
  size_t done = 0;
  while (done < count) {
    const ssize_t got =
        pread(descriptor, into + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

size_t FolderReader::Read(intptr_t handle, unsigned char* into, size_t count) const {
  return ReadFrom(static_cast<int>(handle), into, count, 0);
}

size_t FolderReader::ReadNotingDevice(intptr_t handle, unsigned char* into, size_t count,
                                      bool& fromDevice) const {
  const int descriptor = static_cast<int>(handle);
  iovec cache{into, count};
  const ssize_t cached = preadv2(descriptor, &cache, 1, 0, RWF_NOWAIT);
  fromDevice = cached < 0 && errno == EAGAIN;
  if (cached < 0) return ReadFrom(descriptor, into, count, 0);
  const size_t got = static_cast<size_t>(cached);
  return got == count ? got : got + ReadFrom(descriptor, into + got, count - got, got);
}

bool FolderReader::Details(const std::string& name, EntryDetails& details) const {
  const int folder = Folder();
  constexpr unsigned Wanted = STATX_TYPE | STATX_SIZE | STATX_MTIME;
  struct statx info {};
  if (folder == -1 || statx(folder, name.c_str(), AT_STATX_SYNC_AS_STAT, Wanted, &info) != 0 ||
      (info.stx_mask & Wanted) != Wanted)
    return false;
  constexpr int64_t Billion = 1000000000;
  details.known = true;
  details.size = S_ISDIR(info.stx_mode) ? 0 : info.stx_size;
  details.modifiedNanoseconds = int64_t{info.stx_mtime.tv_sec} * Billion + info.stx_mtime.tv_nsec;
  return true;
}

bool FolderReader::Identify(const std::string& name, FileIdentity& identity) const {
  const int folder = Folder();
  struct stat info {};
  if (folder == -1 || fstatat(folder, name.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode))
    return false;
  identity = IdentityOf(info);
  return true;
}

void RaiseUnlessRead(const HeadResult& result, const std::string& path) {
  switch (result.outcome) {
    case HeadOutcome::Read:
      return;
    case HeadOutcome::CannotOpen:
      RaiseSystemError("Cannot open", path, result.error);
    case HeadOutcome::NotRegular:
      throw PlatformError("Not a regular file '" + path + "'");
    case HeadOutcome::EndsEarly:
      throw PlatformError("File ends early '" + path + "'");
    case HeadOutcome::NoAnswer:
      break;
  }
  throw PlatformError("No answer reading '" + path + "'");
}

}  // namespace

void ListFirstInto(const std::string& pattern, int32_t mask, std::string& name) {
  StartDetails();
  CloseListing();
  const std::string folder = FolderOfPattern(pattern);
  std::string host;
  if (!MapToHostPath(folder, host)) throw PlatformError("Path not found '" + folder + "'");
  if (host.empty()) host = ".";
  name.clear();
  // A folder that does not answer its opening lists nothing.
  auto opening = std::make_shared<OpenedFolder>();
  auto opened = std::make_shared<LookUp>();
  if (!CallWithinBound(host, [host, opening, opened] {
        opening->folder = opendir(host.c_str());
        opened->error = opening->folder == nullptr ? errno : 0;
        opened->found =
            opening->folder != nullptr && fstat(dirfd(opening->folder), &opened->info) == 0;
      }))
    return;
  if (opening->folder == nullptr) RaiseListingError(folder, opened->error);
  openFolder.opened = std::move(opening);
  openFolder.folder = openFolder.opened->folder;
  openFolder.hostFolder = host;
  openFolder.mask = mask;
  if (opened->found) openFolder.identity = IdentityOf(opened->info);
  listing.Open(folder, openFolder);
  StartEnumeration(opened->found);
  ListNextInto(name);
}

void ListNextInto(std::string& name) {
  name.clear();
  lastListedDetails = EntryDetails{};
  if (!listing.IsOpen() || listing.Next(name)) return;
  const int error = openFolder.endError;
  const std::string folder = listing.FolderText();
  CloseListing();
  if (error != 0) RaiseListingError(folder, error);
}

int32_t Attributes(const std::string& path) {
  if (IsTooLongForAnyHostPath(path)) return 0;
  const bool isLastListed = listing.IsLastListedEntry(path);
  const uint32_t listedType = isLastListed ? listing.LastType() : uint32_t{DT_UNKNOWN};
  if (listedType != DT_LNK && listedType != DT_UNKNOWN)
    return AttributesFromType(listedType == DT_DIR, listing.LastName()[0] == '.');
  const bool hidden = LastNameIsHidden(path);
  struct stat info {};
  if (!StatPath(path, info)) {
    if (NamesNothing(errno)) return 0;
    RaiseSystemError("Cannot examine", path, errno);
  }
  if (isLastListed) lastListedDetails = DetailsOf(info);
  return AttributesFromType(S_ISDIR(info.st_mode), hidden);
}

int32_t AskDetails(const std::string& path, DetailsNow* now) {
  EntryDetails details;
  if (DoesNotAnswer(path)) return DetailsKnownAtOnce(EntryDetails{}, now);
  if (listing.IsLastListedEntry(path)) {
    if (listing.LastDetails(details)) return DetailsKnownAtOnce(details, now);
    if (lastListedDetails.known) return DetailsKnownAtOnce(lastListedDetails, now);
    if (!HasDetailsReader(DetailsPlace::Listed)) {
      try {
        SetDetailsReader(DetailsPlace::Listed, listing.Reader(), listing.FolderKey());
      } catch (const PlatformError&) {
        return DetailsKnownAtOnce(EntryDetails{}, now);
      }
    }
    return LookUpDetails(DetailsPlace::Listed, listing.LastName());
  }
  std::string host;
  if (IsTooLongForAnyHostPath(path) || !MapToHostPath(path, host) || host.empty())
    return DetailsKnownAtOnce(EntryDetails{}, now);
  if (!HasDetailsReader(DetailsPlace::Elsewhere))
    SetDetailsReader(DetailsPlace::Elsewhere,
                     std::make_shared<FolderReader>(AT_FDCWD, FileIdentity{}, std::string()),
                     std::string());
  return LookUpDetails(DetailsPlace::Elsewhere, std::move(host));
}

std::shared_ptr<const EntryReader> WholePathReader() {
  return std::make_shared<FolderReader>(AT_FDCWD, FileIdentity{}, std::string());
}

bool WholePathName(const std::string& path, std::string& name) {
  return !IsTooLongForAnyHostPath(path) && MapToHostPath(path, name) && !name.empty() &&
         name.back() != '/';
}

bool Exists(const std::string& path) {
  if (path.empty() || path.back() == '\\') return false;
  std::string host;
  if (!MapToHostPath(path, host) || host.empty()) return false;
  LookUp found;
  if (LookUpWithinBound(nullptr, host, host, true, found)) return !S_ISDIR(found.info.st_mode);
  if (!NamesNothing(errno)) RaiseSystemError("Cannot examine", path, errno);
  // A dangling symbolic link is still an entry that a save would write through.
  return found.isLink;
}

void ReadBytes(const std::string& path, int32_t count, std::vector<unsigned char>& bytes,
               ShortFile shortFile) {
  const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
  if (DoesNotAnswer(path)) throw PlatformError("No answer reading '" + path + "'");
  HeadResult result;
  if (listing.IsLastListedEntry(path)) {
    result = listing.ReadLast(wanted, bytes);
  } else {
    std::string host;
    if (!MapToHostPath(path, host) || host.empty())
      throw PlatformError("No such file '" + path + "'");
    result = ReadHeadOnce(std::make_shared<FolderReader>(AT_FDCWD, FileIdentity{}, std::string()),
                          host, wanted, bytes);
  }
  if (shortFile == ShortFile::Read && result.outcome == HeadOutcome::EndsEarly) return;
  RaiseUnlessRead(result, path);
}

HeadVerdict JudgeFile(const std::string& path, const std::shared_ptr<const HeadJudge>& judge,
                      std::vector<unsigned char>& bytes) {
  if (!listing.IsLastListedEntry(path) || DoesNotAnswer(path)) {
    ReadBytes(path, static_cast<int32_t>(judge->count), bytes, ShortFile::Read);
    return HeadVerdict::AsksCaller;
  }
  HeadVerdict verdict = HeadVerdict::AsksCaller;
  const HeadResult result = listing.JudgeLast(judge, bytes, verdict);
  if (result.outcome != HeadOutcome::EndsEarly) RaiseUnlessRead(result, path);
  return verdict;
}

std::string CurrentFolder() {
  auto found = std::make_shared<std::string>(4096, '\0');
  const bool answered = CallWithinBound(std::string(), [found] {
    while (getcwd(found->data(), found->size()) == nullptr) {
      if (errno != ERANGE) {
        found->clear();
        return;
      }
      found->resize(found->size() * 2);
    }
    found->resize(std::char_traits<char>::length(found->data()));
  });
  if (!answered || found->empty()) return "C:";
  std::string folder = MapToDialoguePath(*found);
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder.empty() ? "C:" : folder;
}

namespace {

bool IsBlank(const std::string& name) { return name.find_first_not_of(" \t") == std::string::npos; }

// Whether name, as it is, can be made here; outcome tells why not.
bool IsNameToMake(const std::string& name, MakeFolderOutcome& outcome) {
  if (IsBlank(name)) {
    outcome = MakeFolderOutcome::EmptyName;
  } else if (name == "." || name == "..") {
    outcome = MakeFolderOutcome::DotName;
  } else if (name.find_first_of("/\\") != std::string::npos) {
    outcome = MakeFolderOutcome::HoldsSeparator;
  } else if (name.find('\0') != std::string::npos) {
    outcome = MakeFolderOutcome::HoldsForbidden;
  } else {
    return true;
  }
  return false;
}

MakeFolderRefusal MakeFolderRefusalOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return MakeFolderRefusal::PermissionDenied;
    case EROFS:
      return MakeFolderRefusal::ReadOnly;
    case ENOSPC:
    case EDQUOT:
      return MakeFolderRefusal::NoSpace;
    case ENAMETOOLONG:
      return MakeFolderRefusal::NameTooLong;
    case ENOENT:
    case ENOTDIR:
      return MakeFolderRefusal::NoSuchFolder;
    default:
      return MakeFolderRefusal::Other;
  }
}

MakeFolderResult RefusedToMake(int error) {
  MakeFolderResult result;
  result.refusal = MakeFolderRefusalOf(error);
  result.hostWords = std::strerror(error);
  return result;
}

// What mkdir answered on its call; for a name that is taken, whether a
// folder (or a link to one) has it.
struct MadeAnswer {
  int error = 0;
  bool takenByFolder = false;
};

}  // namespace

MakeFolderResult MakeFolder(const std::string& folder, const std::string& name) {
  MakeFolderResult result;
  if (!IsNameToMake(name, result.outcome)) return result;
  std::string host;
  if (!MapToHostPath(folder, host)) return RefusedToMake(ENOENT);
  if (host.empty()) host = ".";
  const std::string place = host;
  if (host.back() != '/') host.push_back('/');
  const std::string path = host + HostNameOfDialogueText(name);
  auto answer = std::make_shared<MadeAnswer>();
  // mkdir fails on a name that is taken, so nothing there is ever replaced.
  const bool answered = CallWithinBound(place, [path, answer] {
    if (mkdir(path.c_str(), 0777) == 0) return;
    answer->error = errno;
    struct stat info {};
    answer->takenByFolder =
        answer->error == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  });
  if (!answered) {
    result.outcome = MakeFolderOutcome::NotAnswering;
  } else if (answer->error == EEXIST) {
    result.outcome =
        answer->takenByFolder ? MakeFolderOutcome::FolderExists : MakeFolderOutcome::FileExists;
  } else if (answer->error != 0) {
    return RefusedToMake(answer->error);
  } else {
    result.outcome = MakeFolderOutcome::Made;
    result.made = folder;
    if (!result.made.empty() && result.made.back() != '\\') result.made.push_back('\\');
    result.made += name + "\\";
  }
  return result;
}
