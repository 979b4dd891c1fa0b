#include <windows.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "platform/errors.h"
#include "platform/files/bounded_calls.h"
#include "platform/files/details_session.h"
#include "platform/files/entries_ahead.h"
#include "platform/files/entry_details.h"
#include "platform/files/file_system.h"
#include "platform/files/folder_listing.h"
#include "platform/files/read_ahead.h"
#include "platform/files/type_verdicts.h"
#include "platform/files/win32/disk_file.h"
#include "platform/files/win32/wide_paths.h"

namespace {

// A drive without media answers at once with an error instead of the system's
// box asking for a disk; the thread's previous mode comes back afterwards.
struct QuietDriveErrors {
  QuietDriveErrors() { SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &kept); }
  ~QuietDriveErrors() { SetThreadErrorMode(kept, nullptr); }
  DWORD kept = 0;
};

// The open folder as the host enumerates it: the listing's type of an entry
// is the attributes the enumeration reported, so that the attribute test of
// the entry returned last needs no second look-up. Its entries after the
// search's opening are read ahead a batch at a time on a bounded call.
class OpenFolder : public FolderEnumeration {
 public:
  bool Next(std::string& name, uint32_t& type) override;
  bool MayBeRead(uint32_t type) const override;
  // A folder cannot be opened for reading without backup semantics, and a
  // device or a pipe is closed before anything is read, so the type needs no
  // look of its own first.
  bool ChecksTypeFirst(uint32_t) const override { return false; }
  bool DialogueTextOf(const std::string&, std::string&) const override { return false; }
  // The find data's, as the search found the entry.
  bool LastDetails(EntryDetails& details) const override {
    return entries != nullptr && entries->LastDetails(details);
  }
  std::shared_ptr<const EntryReader> Reader() override;
  std::string FolderKey() const override {
    return DialogueTextOfWide(folderHost.data(), folderHost.size());
  }

  std::wstring folderHost;  // the folder in the \\?\ form, with its final backslash
  std::unique_ptr<EntriesAhead> entries;
  DWORD endError = 0;  // the host's error that ended the enumeration, 0 for none
};

OpenFolder openFolder;
FolderListing listing;

// Offline files and cloud placeholders (whose recall bits older headers lack):
// reading their first bytes would fetch them from elsewhere.
constexpr DWORD AttributeRecallOnOpen = 0x00040000;
constexpr DWORD AttributeRecallOnDataAccess = 0x00400000;
constexpr DWORD ContentElsewhere =
    FILE_ATTRIBUTE_OFFLINE | AttributeRecallOnOpen | AttributeRecallOnDataAccess;

std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length > 0 ? DialogueTextOfWide(text, length) : std::string();
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.'))
    message.pop_back();
  return message.empty() ? "error " + std::to_string(error) : message;
}

[[noreturn]] void RaiseSystemError(const std::string& what, const std::string& path, DWORD error) {
  throw PlatformError(what + " '" + path + "': " + SystemMessage(error));
}

ListingFailure ListingFailureOf(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
      return ListingFailure::PermissionDenied;
    // Windows tells a file listed as a folder so, Wine by the invalid name.
    case ERROR_DIRECTORY:
    case ERROR_INVALID_NAME:
      return ListingFailure::NotAFolder;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ListingFailure::NoSuchFolder;
    default:
      return ListingFailure::Other;
  }
}

// A dialogue path is the host's own on Windows, so the message names it as it is.
[[noreturn]] void RaiseListingError(const std::string& folder, DWORD error) {
  const std::string words = SystemMessage(error);
  throw ListingError("Cannot list '" + folder + "': " + words, folder, ListingFailureOf(error),
                     words);
}

// Whether a failed look-up means only that the path names nothing we can reach.
bool NamesNothing(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
    case ERROR_DIRECTORY:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_ACCESS_DENIED:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_PARAMETER:
    case ERROR_CANT_ACCESS_FILE:
    case ERROR_CANT_RESOLVE_FILENAME:
    case ERROR_SHARING_VIOLATION:
      return true;
    default:
      return false;
  }
}

void CloseListing() {
  listing.Close();
  openFolder.entries.reset();
  openFolder.endError = 0;
}

bool IsDotName(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

// The attribute bits the dialogue knows happen to be Win32's own.
int32_t DialogueBits(DWORD attributes) {
  return static_cast<int32_t>(
      attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY));
}

bool AdmittedByMask(const WIN32_FIND_DATAW& entry, int32_t mask) {
  int32_t special = DialogueBits(entry.dwFileAttributes);
  if (IsDotName(entry.cFileName)) special &= AttributeFolder;
  return (special & ~mask) == 0;
}

bool IsAsciiLetter(wchar_t c, wchar_t letter) { return (c | 0x20) == letter; }

// Names Win32 might resolve to something else: a final dot or space is cut
// away, and CON, PRN, AUX, NUL, COMn and LPTn (with any extension) are devices.
bool MightResolveAway(const wchar_t* name, size_t length) {
  const wchar_t last = name[length - 1];
  if (last == L'.' || last == L' ') return true;
  if (length < 3) return false;
  const wchar_t* devices[] = {L"con", L"prn", L"aux", L"nul", L"com", L"lpt"};
  for (const wchar_t* device : devices) {
    if (IsAsciiLetter(name[0], device[0]) && IsAsciiLetter(name[1], device[1]) &&
        IsAsciiLetter(name[2], device[2]))
      return true;
  }
  return false;
}

// Whether the folder's path (folderFull, without the \\?\ prefix) and this
// name, as a dialogue path, name this very entry again. Those that Win32
// would resolve elsewhere are left out of the listing, since the dialogue
// would hand back a path naming another file, and so are those with
// characters a dialogue path refuses (which a foreign file system may hand
// over).
bool IsCarriedName(const wchar_t* name, const std::wstring& folderFull) {
  if (IsDotName(name)) return true;
  size_t length = 0;
  for (; name[length] != 0; ++length) {
    if (IsForbiddenInName(name[length])) return false;
  }
  if (!MightResolveAway(name, length)) return true;
  const std::wstring path = folderFull + name;
  wchar_t resolved[MAX_PATH];
  std::wstring large;
  DWORD got = GetFullPathNameW(path.c_str(), MAX_PATH, resolved, nullptr);
  const wchar_t* full = resolved;
  if (got >= MAX_PATH) {
    large.resize(got);
    got = GetFullPathNameW(path.c_str(), got, large.data(), nullptr);
    full = large.c_str();
  }
  return got == path.size() && path.compare(0, got, full, got) == 0;
}

// Attributes of the entry at host, read from its folder when the entry itself
// refuses to be asked (a file in use by the system, such as the page file).
bool HostAttributes(const std::wstring& host, DWORD& attributes, DWORD& error) {
  attributes = GetFileAttributesW(host.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return true;
  error = GetLastError();
  if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) return false;
  WIN32_FIND_DATAW entry;
  const HANDLE search =
      FindFirstFileExW(host.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  attributes = entry.dwFileAttributes;
  return true;
}

bool IsDriveText(const std::string& path) {
  if (path.size() != 2 || path[1] != ':') return false;
  const char letter = static_cast<char>(path[0] | 0x20);
  return letter >= 'a' && letter <= 'z';
}

// A drive given as letter and colon is a folder when it can be read. A network
// drive is not asked: an unreachable server would hold the caller up for its
// time-out, and entering the drive reports what is wrong.
int32_t DriveAttributes(char letter) {
  const int index = (letter | 0x20) - 'a';
  if ((GetLogicalDrives() & (1u << index)) == 0) return 0;
  const wchar_t root[] = {static_cast<wchar_t>('A' + index), L':', L'\\', 0};
  const UINT type = GetDriveTypeW(root);
  if (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN) return 0;
  if (type == DRIVE_REMOTE) return AttributeFolder;
  const DWORD attributes = GetFileAttributesW(root);
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  return DialogueBits(attributes) | AttributeFolder;
}

// Runs a look-up on a call of its own, with drive errors quiet on its thread;
// false when it did not answer within the bound. place is the dialogue path.
bool AnswersWithinBound(const std::string& place, std::function<void()> lookUp) {
  return CallWithinBound(place, [lookUp = std::move(lookUp)] {
    QuietDriveErrors quiet;
    lookUp();
  });
}

// What a look-up on a call of its own found.
struct HostAnswer {
  DWORD attributes = 0;
  DWORD error = 0;
  bool found = false;
};

// HostAttributes within the bound; one that did not answer names nothing.
bool HostAttributesWithinBound(const std::string& place, const std::wstring& host,
                               DWORD& attributes, DWORD& error) {
  auto answer = std::make_shared<HostAnswer>();
  if (!AnswersWithinBound(place, [host, answer] {
        answer->found = HostAttributes(host, answer->attributes, answer->error);
      })) {
    error = ERROR_FILE_NOT_FOUND;
    return false;
  }
  attributes = answer->attributes;
  error = answer->error;
  return answer->found;
}

// The opening of a search on a call of its own. When the caller has given up
// on it, whichever of the two comes second closes the search.
struct OpenedSearch {
  HANDLE search = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW found{};
  DWORD error = 0;
  std::atomic<bool> oneSideDone{false};
  // On the call's thread, once the search is open: true when the caller had
  // given up, and the search is closed.
  bool GivenUp() {
    if (!oneSideDone.exchange(true)) return false;
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    return true;
  }
  // On the caller's thread, after the bound.
  void GiveUp() {
    if (oneSideDone.exchange(true) && search != INVALID_HANDLE_VALUE) FindClose(search);
  }
};

// A search that answered its opening, shared with the calls that go on with
// it: one left behind on a folder that stopped answering closes it when it
// returns. The folder and the mask are its own, since its calls run while the
// caller may list another folder.
struct FolderSearch {
  HANDLE search = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW found{};
  bool firstPending = true;  // found holds the entry that opening the search gave
  std::wstring folderFull;   // the folder without the \\?\ prefix, with its final backslash
  int32_t mask = 0;
  ~FolderSearch() {
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
  }
};

bool NextFound(FolderSearch& folder) {
  if (!folder.firstPending) return FindNextFileW(folder.search, &folder.found) != 0;
  folder.firstPending = false;
  return true;
}

// Nanoseconds since the system clock's epoch of a FILETIME, which counts
// tenths of microseconds since 1601.
int64_t NanosecondsOf(int64_t fileTime) {
  constexpr int64_t From1601To1970 = 116444736000000000;
  return (fileTime - From1601To1970) * 100;
}

int64_t NanosecondsOf(const FILETIME& time) {
  return NanosecondsOf(
      static_cast<int64_t>((uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime));
}

// What the find data, or the attributes asked for, tell of an entry; a
// folder's size is none.
EntryDetails DetailsOf(DWORD attributes, DWORD sizeHigh, DWORD sizeLow, const FILETIME& written) {
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return EntryDetails{true, folder ? 0 : (uint64_t{sizeHigh} << 32) | sizeLow,
                      NanosecondsOf(written)};
}

// Fills one batch with the entries that the listing hands on; run on a
// bounded call, so a search that stops answering holds only its own thread.
void FillBatch(FolderSearch& folder, EntryBatch& batch) {
  QuietDriveErrors quiet;
  while (batch.Count() < EntryBatchSize) {
    if (!NextFound(folder)) {
      const DWORD error = GetLastError();
      batch.ended = true;
      batch.error = error == ERROR_NO_MORE_FILES ? 0 : static_cast<int>(error);
      return;
    }
    const WIN32_FIND_DATAW& entry = folder.found;
    if (!IsCarriedName(entry.cFileName, folder.folderFull) || !AdmittedByMask(entry, folder.mask))
      continue;
    const std::string name = DialogueTextOfWide(entry.cFileName, wcslen(entry.cFileName));
    batch.Add(name.data(), name.size(), entry.dwFileAttributes);
    batch.AddDetails(DetailsOf(entry.dwFileAttributes, entry.nFileSizeHigh, entry.nFileSizeLow,
                               entry.ftLastWriteTime));
  }
}

// A drive root "\\?\C:\" keeps its backslash; any other folder loses it, so
// that a file named with a final backslash is asked about as itself.
void DropFinalBackslash(std::wstring& host) {
  const size_t driveRootLength = 7;
  if (host.size() > driveRootLength && host.back() == L'\\') host.pop_back();
}

// Why a file was not opened for reading, told in HeadResult's error when the
// outcome is NotRegular.
enum NotReadReason { NotADiskFile = 0, ContentKeptElsewhere = 1 };

// Opens the disk file at hostPath for reading its content: shared for
// reading, writing and deletion, never recalled from elsewhere, and no
// impersonation by whatever answers at the other end should the path name a
// pipe after all. Anything else is closed again at once.
HeadResult OpenDiskFile(const std::wstring& hostPath, HANDLE& file, FILE_BASIC_INFO& basic) {
  const DWORD flags =
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_NO_RECALL | SECURITY_SQOS_PRESENT | SECURITY_ANONYMOUS;
  file = CreateFileW(hostPath.c_str(), GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     flags, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return HeadResult{HeadOutcome::CannotOpen, static_cast<int>(GetLastError())};
  HeadResult result{HeadOutcome::Read, 0};
  if (GetFileType(file) != FILE_TYPE_DISK) {
    result = HeadResult{HeadOutcome::NotRegular, NotADiskFile};
  } else if (!GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
    result = HeadResult{HeadOutcome::CannotOpen, static_cast<int>(GetLastError())};
  } else if ((basic.FileAttributes & ContentElsewhere) != 0) {
    result = HeadResult{HeadOutcome::NotRegular, ContentKeptElsewhere};
  }
  if (result.outcome != HeadOutcome::Read) {
    CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
  }
  return result;
}

// Reads until count bytes have come, the file ends, or a read fails (then
// with its error in error).
size_t ReadDiskFile(HANDLE file, unsigned char* into, size_t count, DWORD& error) {
  size_t got = 0;
  error = 0;
  while (got < count) {
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(count - got, 1u << 30));
    DWORD read = 0;
    if (!ReadFile(file, into + got, wanted, &read, nullptr)) {
      error = GetLastError();
      break;
    }
    if (read == 0) break;
    got += read;
  }
  return got;
}

std::string WhyNotRead(const HeadResult& result) {
  switch (result.outcome) {
    case HeadOutcome::CannotOpen:
      return SystemMessage(static_cast<DWORD>(result.error));
    case HeadOutcome::NotRegular:
      return result.error == ContentKeptElsewhere ? "its content is kept elsewhere"
                                                  : "not a disk file";
    default:
      return {};
  }
}

bool IdentifyOpenFile(HANDLE file, const FILE_BASIC_INFO& basic, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info)) return false;
  identity.device = info.dwVolumeSerialNumber;
  identity.inode = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  identity.size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  identity.modifiedNanoseconds = NanosecondsOf(basic.LastWriteTime.QuadPart);
  identity.changedNanoseconds = NanosecondsOf(basic.ChangeTime.QuadPart);
  return true;
}

// Reads entries of one folder, given in the \\?\ form with its final
// backslash, by their dialogue names; an empty folder stands for names that
// are whole host paths. Called on the reader's threads, so every call quiets
// the drive errors of its own thread.
class DiskFileReader : public EntryReader {
 public:
  explicit DiskFileReader(std::wstring folder) : folder_(std::move(folder)) {}
  // A folder cannot be opened for reading without backup semantics, and a
  // device or a pipe is closed before anything is read, so the type needs no
  // look of its own first.
  HeadResult Open(const std::string& name, bool, FileIdentity& identity,
                  intptr_t& handle) const override {
    std::wstring path;
    if (!PathOf(name, path)) return HeadResult{HeadOutcome::CannotOpen, ERROR_INVALID_NAME};
    QuietDriveErrors quiet;
    HANDLE file = INVALID_HANDLE_VALUE;
    FILE_BASIC_INFO basic{};
    HeadResult result = OpenDiskFile(path, file, basic);
    if (result.outcome != HeadOutcome::Read) return result;
    if (!IdentifyOpenFile(file, basic, identity)) {
      result = HeadResult{HeadOutcome::CannotOpen, static_cast<int>(GetLastError())};
      CloseHandle(file);
      return result;
    }
    handle = reinterpret_cast<intptr_t>(file);
    return result;
  }
  // A read that fails counts as the end of the file.
  size_t Read(intptr_t handle, unsigned char* into, size_t count) const override {
    QuietDriveErrors quiet;
    DWORD error = 0;
    return ReadDiskFile(reinterpret_cast<HANDLE>(handle), into, count, error);
  }
  void Close(intptr_t handle) const override { CloseHandle(reinterpret_cast<HANDLE>(handle)); }
  // Asks for the attributes only, which no other program's sharing refuses.
  bool Identify(const std::string& name, FileIdentity& identity) const override {
    std::wstring path;
    if (!PathOf(name, path)) return false;
    QuietDriveErrors quiet;
    const DWORD flags = FILE_FLAG_OPEN_NO_RECALL | SECURITY_SQOS_PRESENT | SECURITY_ANONYMOUS;
    const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILE_BASIC_INFO basic{};
    const bool known =
        GetFileType(file) == FILE_TYPE_DISK &&
        GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) &&
        (basic.FileAttributes & (ContentElsewhere | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
        IdentifyOpenFile(file, basic, identity);
    CloseHandle(file);
    return known;
  }
  bool Details(const std::string& name, EntryDetails& details) const override {
    std::wstring path;
    if (!PathOf(name, path)) return false;
    QuietDriveErrors quiet;
    WIN32_FILE_ATTRIBUTE_DATA found{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &found)) return false;
    details = DetailsOf(found.dwFileAttributes, found.nFileSizeHigh, found.nFileSizeLow,
                        found.ftLastWriteTime);
    return true;
  }

 private:
  bool PathOf(const std::string& name, std::wstring& path) const {
    if (!WideOfDialogueText(name, path)) return false;
    path.insert(0, folder_);
    return true;
  }
  std::wstring folder_;
};

void RaiseUnlessRead(const HeadResult& result, const std::string& path) {
  switch (result.outcome) {
    case HeadOutcome::Read:
      return;
    case HeadOutcome::CannotOpen:
    case HeadOutcome::NotRegular:
      throw PlatformError("Cannot read '" + path + "': " + WhyNotRead(result));
    case HeadOutcome::EndsEarly:
      throw PlatformError("File ends early '" + path + "'");
    case HeadOutcome::NoAnswer:
      break;
  }
  throw PlatformError("No answer reading '" + path + "'");
}

// Whether ReadBytes reads an entry with these attributes at all.
bool IsReadable(DWORD attributes) {
  return (attributes & (FILE_ATTRIBUTE_DIRECTORY | ContentElsewhere)) == 0;
}

// An enumeration that stopped answering ends with what it had, as one that
// ended.
bool OpenFolder::Next(std::string& name, uint32_t& type) {
  const char* text = nullptr;
  size_t length = 0;
  if (entries == nullptr || !entries->Next(text, length, type)) {
    if (entries != nullptr) endError = static_cast<DWORD>(entries->Error());
    return false;
  }
  name.assign(text, length);
  return true;
}

bool OpenFolder::MayBeRead(uint32_t type) const { return IsReadable(type); }

std::shared_ptr<const EntryReader> OpenFolder::Reader() {
  return std::make_shared<DiskFileReader>(folderHost);
}

}  // namespace

void ListFirstInto(const std::string& pattern, int32_t mask, std::string& name) {
  QuietDriveErrors quiet;
  StartDetails();
  CloseListing();
  name.clear();
  const std::string folder = FolderOfPattern(pattern);
  std::wstring host;
  if (!WideHostPathOf(folder.empty() ? "." : folder, host))
    throw PlatformError("Path not found '" + folder + "'");
  if (host.back() != L'\\') host.push_back(L'\\');
  openFolder.folderHost = host;
  // A folder that does not answer its opening lists nothing.
  auto opened = std::make_shared<OpenedSearch>();
  const bool answered = AnswersWithinBound(folder, [host, opened] {
    opened->search = FindFirstFileExW((host + L"*").c_str(), FindExInfoBasic, &opened->found,
                                      FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    opened->error = opened->search == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (opened->GivenUp()) opened->search = INVALID_HANDLE_VALUE;
  });
  if (!answered) {
    opened->GiveUp();
    return;
  }
  if (opened->search == INVALID_HANDLE_VALUE) {
    const DWORD error = opened->error;
    DWORD attributes = 0;
    DWORD ignored = 0;
    // A drive's root holds no "." or "..": when it is empty there is nothing.
    if (error == ERROR_FILE_NOT_FOUND &&
        HostAttributesWithinBound(folder, host, attributes, ignored) &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      return;
    RaiseListingError(folder, error);
  }
  auto search = std::make_shared<FolderSearch>();
  search->search = opened->search;
  search->found = opened->found;
  search->folderFull = host.substr(4);
  search->mask = mask;
  listing.Open(folder, openFolder);
  openFolder.entries = std::make_unique<EntriesAhead>(
      folder, [search](EntryBatch& batch) { FillBatch(*search, batch); });
  ListNextInto(name);
}

void ListNextInto(std::string& name) {
  name.clear();
  if (!listing.IsOpen()) return;
  QuietDriveErrors quiet;
  if (listing.Next(name)) return;
  const DWORD error = openFolder.endError;
  const std::string folder = listing.FolderText();
  CloseListing();
  if (error != 0) RaiseListingError(folder, error);
}

int32_t Attributes(const std::string& path) {
  if (listing.IsLastListedEntry(path)) return DialogueBits(listing.LastType());
  if (IsDriveText(path)) {
    auto bits = std::make_shared<int32_t>(0);
    const char letter = path[0];
    if (!AnswersWithinBound(path + "\\", [letter, bits] { *bits = DriveAttributes(letter); }))
      return 0;
    return *bits;
  }
  std::wstring host;
  if (!WideHostPathOf(path, host)) return 0;
  const bool namesFolder = host.back() == L'\\';
  DropFinalBackslash(host);
  DWORD attributes = 0;
  DWORD error = 0;
  if (!HostAttributesWithinBound(path, host, attributes, error)) {
    if (NamesNothing(error)) return 0;
    RaiseSystemError("Cannot examine", path, error);
  }
  if (namesFolder && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return 0;
  return DialogueBits(attributes);
}

int32_t AskDetails(const std::string& path, DetailsNow* now) {
  EntryDetails details;
  if (DoesNotAnswer(path)) return DetailsKnownAtOnce(EntryDetails{}, now);
  if (listing.IsLastListedEntry(path)) {
    if (listing.LastDetails(details)) return DetailsKnownAtOnce(details, now);
    if (!HasDetailsReader(DetailsPlace::Listed))
      SetDetailsReader(DetailsPlace::Listed, listing.Reader(), listing.FolderKey());
    return LookUpDetails(DetailsPlace::Listed, listing.LastName());
  }
  std::wstring host;
  if (!WideHostPathOf(path, host) || host.back() == L'\\')
    return DetailsKnownAtOnce(EntryDetails{}, now);
  if (!HasDetailsReader(DetailsPlace::Elsewhere))
    SetDetailsReader(DetailsPlace::Elsewhere, std::make_shared<DiskFileReader>(std::wstring()),
                     std::string());
  return LookUpDetails(DetailsPlace::Elsewhere, DialogueTextOfWide(host.data(), host.size()));
}

std::shared_ptr<const EntryReader> WholePathReader() {
  return std::make_shared<DiskFileReader>(std::wstring());
}

bool WholePathName(const std::string& path, std::string& name) {
  std::wstring host;
  if (!WideHostPathOf(path, host) || host.empty() || host.back() == L'\\') return false;
  name = DialogueTextOfWide(host.data(), host.size());
  return true;
}

bool Exists(const std::string& path) {
  if (path.empty() || path.back() == '\\' || path.back() == '/') return false;
  if (listing.IsLastListedEntry(path)) return (listing.LastType() & FILE_ATTRIBUTE_DIRECTORY) == 0;
  std::wstring host;
  if (!WideHostPathOf(path, host) || host.back() == L'\\') return false;
  DWORD attributes = 0;
  DWORD error = 0;
  if (HostAttributesWithinBound(path, host, attributes, error))
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  if (!NamesNothing(error)) RaiseSystemError("Cannot examine", path, error);
  return false;
}

bool ReadDiskFileStart(const std::wstring& hostPath, unsigned char* into, size_t count, size_t& got,
                       std::string& failure) {
  got = 0;
  QuietDriveErrors quiet;
  HANDLE file = INVALID_HANDLE_VALUE;
  FILE_BASIC_INFO basic{};
  const HeadResult opened = OpenDiskFile(hostPath, file, basic);
  if (opened.outcome != HeadOutcome::Read) {
    failure = WhyNotRead(opened);
    return false;
  }
  DWORD error = 0;
  got = ReadDiskFile(file, into, count, error);
  CloseHandle(file);
  if (error != 0) failure = SystemMessage(error);
  return failure.empty();
}

void ReadBytes(const std::string& path, int32_t count, std::vector<unsigned char>& bytes,
               ShortFile shortFile) {
  const size_t wanted = count > 0 ? static_cast<size_t>(count) : 0;
  if (DoesNotAnswer(path)) throw PlatformError("No answer reading '" + path + "'");
  HeadResult result;
  if (listing.IsLastListedEntry(path)) {
    if (!IsReadable(listing.LastType()))
      throw PlatformError("Not a file that is read '" + path + "'");
    result = listing.ReadLast(wanted, bytes);
  } else {
    std::wstring host;
    if (!WideHostPathOf(path, host) || host.back() == L'\\')
      throw PlatformError("No such file '" + path + "'");
    result = ReadHeadOnce(std::make_shared<DiskFileReader>(std::wstring()),
                          DialogueTextOfWide(host.data(), host.size()), wanted, bytes);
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
  if (listing.IsLastListedEntry(path) && !IsReadable(listing.LastType()))
    throw PlatformError("Not a file that is read '" + path + "'");
  HeadVerdict verdict = HeadVerdict::AsksCaller;
  const HeadResult result = listing.JudgeLast(judge, bytes, verdict);
  if (result.outcome != HeadOutcome::EndsEarly) RaiseUnlessRead(result, path);
  return verdict;
}

std::string CurrentFolder() {
  auto found = std::make_shared<std::wstring>(MAX_PATH, L'\0');
  const bool answered = CallWithinBound(std::string(), [found] {
    for (;;) {
      const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(found->size()), found->data());
      if (length == 0) {
        found->clear();
        return;
      }
      const bool fits = length < found->size();
      found->resize(length);
      if (fits) return;
    }
  });
  if (!answered || found->empty()) return "C:";
  std::string folder = DialoguePathOfWideHost(*found);
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder.size() >= 2 && folder[1] == ':' ? folder : "C:";
}

namespace {

bool IsBlank(const std::string& name) { return name.find_first_not_of(" \t") == std::string::npos; }

wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? c + (L'a' - L'A') : c; }

// Whether the name, before its first dot and the spaces ahead of that, is one
// of the devices Win32 finds in every folder: CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, COMn and LPTn (n a digit from 1 or a superscript one, two, three).
bool IsDeviceName(const std::wstring& name) {
  std::wstring base = name.substr(0, name.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  for (wchar_t& c : base) c = AsciiLower(c);
  for (const wchar_t* device : {L"con", L"prn", L"aux", L"nul", L"conin$", L"conout$"}) {
    if (base == device) return true;
  }
  if (base.size() != 4 || (base.compare(0, 3, L"com") != 0 && base.compare(0, 3, L"lpt") != 0))
    return false;
  const wchar_t digit = base[3];
  return (digit >= L'1' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' ||
         digit == L'\u00B3';
}

bool HoldsForbidden(const std::wstring& name) {
  return std::any_of(name.begin(), name.end(), [](wchar_t c) { return IsForbiddenInName(c); });
}

// Whether name, as it is, can be made here; outcome tells why not. wide is
// its UTF-16.
bool IsNameToMake(const std::string& name, std::wstring& wide, MakeFolderOutcome& outcome) {
  if (IsBlank(name)) {
    outcome = MakeFolderOutcome::EmptyName;
  } else if (name == "." || name == "..") {
    outcome = MakeFolderOutcome::DotName;
  } else if (name.find_first_of("/\\") != std::string::npos) {
    outcome = MakeFolderOutcome::HoldsSeparator;
  } else if (!WideOfDialogueText(name, wide) || HoldsForbidden(wide)) {
    outcome = MakeFolderOutcome::HoldsForbidden;
  } else if (wide.back() == L'.' || wide.back() == L' ' || IsDeviceName(wide)) {
    outcome = MakeFolderOutcome::ReservedName;
  } else {
    return true;
  }
  return false;
}

MakeFolderRefusal MakeFolderRefusalOf(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
      return MakeFolderRefusal::PermissionDenied;
    case ERROR_WRITE_PROTECT:
      return MakeFolderRefusal::ReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return MakeFolderRefusal::NoSpace;
    case ERROR_FILENAME_EXCED_RANGE:
      return MakeFolderRefusal::NameTooLong;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
      return MakeFolderRefusal::NoSuchFolder;
    default:
      return MakeFolderRefusal::Other;
  }
}

MakeFolderResult RefusedToMake(DWORD error) {
  MakeFolderResult result;
  result.refusal = MakeFolderRefusalOf(error);
  result.hostWords = SystemMessage(error);
  return result;
}

constexpr size_t LongestName = 255;

// What CreateDirectoryW answered on its call; for a name that is taken,
// whether a folder has it.
struct MadeAnswer {
  DWORD error = 0;
  bool takenByFolder = false;
};

}  // namespace

MakeFolderResult MakeFolder(const std::string& folder, const std::string& name) {
  MakeFolderResult result;
  std::wstring wideName;
  if (!IsNameToMake(name, wideName, result.outcome)) return result;
  // No Windows file system holds a longer name; each tells of one otherwise.
  if (wideName.size() > LongestName) return RefusedToMake(ERROR_FILENAME_EXCED_RANGE);
  std::wstring host;
  if (!WideHostPathOf(folder.empty() ? "." : folder, host))
    return RefusedToMake(ERROR_PATH_NOT_FOUND);
  if (host.back() != L'\\') host.push_back(L'\\');
  const std::wstring path = host + wideName;
  auto answer = std::make_shared<MadeAnswer>();
  // CreateDirectoryW fails on a name that is taken, so nothing there is ever
  // replaced; the \\?\ form makes the very name checked above.
  const bool answered = AnswersWithinBound(folder, [path, answer] {
    if (CreateDirectoryW(path.c_str(), nullptr)) return;
    answer->error = GetLastError();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    answer->takenByFolder = answer->error == ERROR_ALREADY_EXISTS &&
                            attributes != INVALID_FILE_ATTRIBUTES &&
                            (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  });
  if (!answered) {
    result.outcome = MakeFolderOutcome::NotAnswering;
  } else if (answer->error == ERROR_ALREADY_EXISTS || answer->error == ERROR_FILE_EXISTS) {
    result.outcome =
        answer->takenByFolder ? MakeFolderOutcome::FolderExists : MakeFolderOutcome::FileExists;
  } else if (answer->error != 0) {
    return RefusedToMake(answer->error);
  } else {
    result.outcome = MakeFolderOutcome::Made;
    result.made = DialoguePathOfWideHost(path) + "\\";
  }
  return result;
}
