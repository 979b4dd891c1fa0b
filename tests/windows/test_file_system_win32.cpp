/*
 * Checks the file-system calls on Win32 against real entries in temporary folders: listing,
 * attributes, existence, making folders, reading and entry details. A listing keeps its state
 * behind ListFirst and ListNext, so the tests look at or read an entry between two ListNext calls
 * when they want the listing's own answer, and after the empty name when they want a fresh one.
 * The held-open tests start this same program again with --hold, and two named events tell when
 * the file is open and when to let it go. The stalled-drive tests take their drive from the
 * environment and are skipped without it; the second of them ends the drive's connection, so it
 * has to run last.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <map>
#include <thread>

#include "platform/errors.h"
#include "platform/files/entry_details.h"
#include "platform/files/file_system.h"
#include "platform/files/read_ahead.h"
#include "platform/files/win32/disk_file.h"
#include "seekpane/seekpane.h"
#include "tests/change_shows.h"

namespace {

std::wstring Wide(const std::string& dialoguePath) { return WidePathOf(dialoguePath); }

// Deletes depth first, because RemoveDirectoryW takes only an empty folder. Failures are passed
// over, and a folder that cannot be searched still gets its RemoveDirectoryW call.
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      // These two stand for the folder itself and its parent, not for contents to delete.
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      // DeleteFileW refuses a read-only file, so the attributes are reset first. The folder test
      // below reads the bits found by the search, which this call does not alter.
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(search, &entry));
    // An open search keeps the folder in use, so it is closed before the folder is removed.
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

// A folder of its own under the user's temporary folder, removed afterwards.
// Entries are made through the \\?\ form, so that names Win32 would otherwise
// change ('dot.', 'CON') can be made too.
class TempFolder {
 public:
  // The process id keeps runs side by side apart and the counter keeps folders within one run
  // apart: the second folder of process 1234 ends in 'seekpane-1234-2'. GetTempPathW's result
  // already ends in a backslash, so none is added before the name.
  TempFolder() {
    static int made = 0;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    host_ = L"\\\\?\\" + std::wstring(temp) + L"seekpane-" +
            std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++made);
    CreateDirectoryW(host_.c_str(), nullptr);
    dialogue_ = DialoguePathOf(host_) + "\\";
  }
  ~TempFolder() { RemoveTree(host_); }
  const std::string& Dialogue() const { return dialogue_; }
  std::wstring Host(const std::wstring& name) const { return host_ + L"\\" + name; }
  // ASSERT_TRUE returns from the function it stands in, so a failure here is recorded but does not
  // stop the calling test. It also requires that function to return void.
  void MakeFolder(const std::wstring& name, DWORD attributes = 0) const {
    ASSERT_TRUE(CreateDirectoryW(Host(name).c_str(), nullptr)) << GetLastError();
    if (attributes != 0) SetFileAttributesW(Host(name).c_str(), attributes);
  }
  // The file is created without sharing and closed before its attributes are set, so that a hidden
  // or system file is written in the same way as a plain one.
  void WriteFile(const std::wstring& name, const std::string& bytes, DWORD attributes = 0) const {
    const HANDLE file = CreateFileW(Host(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    // This member hides the Win32 function of the same name, hence the leading :: on the call that
    // follows.
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    if (attributes != 0) SetFileAttributesW(Host(name).c_str(), attributes);
  }

 private:
  // Holds no final backslash, so Host adds one; dialogue_ ends in one, so that an entry's name can
  // be appended to it directly.
  std::wstring host_;
  std::string dialogue_;
};

// The default mask 22 is 16 + 4 + 2: folders, system entries and hidden entries on top of plain
// files. The names are sorted by their bytes, so expected lists do not depend on the order in
// which the host hands entries out. What ListFirst throws passes through to the test.
std::vector<std::string> ListAll(const std::string& folder, int32_t mask = 22) {
  std::vector<std::string> names;
  for (std::string name = ListFirst(folder + "*.*", mask); !name.empty(); name = ListNext())
    names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

// The count must not exceed the file's size: asking for 11 bytes of a file of 10 throws
// PlatformError instead of returning the 10.
std::string Read(const std::string& path, int32_t count) {
  std::vector<unsigned char> bytes;
  ReadBytes(path, count, bytes);
  return std::string(bytes.begin(), bytes.end());
}

// GoogleTest builds a new fixture object for each test, so each starts with its own fresh folder
// and may change it freely.
class FileSystemTest : public ::testing::Test {
 protected:
  // The four files cover each pairing of the hidden and system bits, and the folders come plain
  // and hidden, so a mask that mixes up two bits gives a wrong list somewhere.
  void SetUp() override {
    folder_.MakeFolder(L"music");
    folder_.MakeFolder(L"secret", FILE_ATTRIBUTE_HIDDEN);
    folder_.WriteFile(L"ten.bin", "0123456789");
    folder_.WriteFile(L"hidden.txt", "h", FILE_ATTRIBUTE_HIDDEN);
    folder_.WriteFile(L"system.dat", "s", FILE_ATTRIBUTE_SYSTEM);
    folder_.WriteFile(L"both.dat", "b", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  }
  std::string At(const std::string& name) const { return folder_.Dialogue() + name; }
  TempFolder folder_;
};

TEST_F(FileSystemTest, TheMaskAdmitsFoldersHiddenAndSystemEntriesByTheirRealAttributes) {
  using Names = std::vector<std::string>;
  // Plain files are listed under each mask. An entry with several special bits needs all of them
  // in the mask: both.dat is missing under 2 and under 4 but present under 6 (2 + 4), and the
  // hidden folder secret is missing under 16 but present under 18 (16 + 2). The two dot names come
  // with bit 16.
  const struct {
    int32_t mask;
    Names expected;
  } cases[] = {
      {22, {".", "..", "both.dat", "hidden.txt", "music", "secret", "system.dat", "ten.bin"}},
      {0, {"ten.bin"}},
      {2, {"hidden.txt", "ten.bin"}},
      {4, {"system.dat", "ten.bin"}},
      {6, {"both.dat", "hidden.txt", "system.dat", "ten.bin"}},
      {16, {".", "..", "music", "ten.bin"}},
      {18, {".", "..", "hidden.txt", "music", "secret", "ten.bin"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ListAll(folder_.Dialogue(), c.mask), c.expected) << c.mask;
}

TEST_F(FileSystemTest, NamesThatWin32ResolvesElsewhereAreLeftOut) {
  TempFolder odd;
  // Win32 drops a final dot or space, and takes CON, NUL, AUX and COM1 for devices in either case
  // and with an extension too. The last three names merely begin like devices ('lpt' lacks its
  // digit), so they must stay listed.
  const wchar_t* names[] = {L"dot.", L"space ",      L"CON",   L"nul.txt", L"Com1",
                            L"aux",  L"console.txt", L"comet", L"lpt"};
  for (const wchar_t* name : names) odd.WriteFile(name, "x");
  EXPECT_EQ(ListAll(odd.Dialogue()),
            (std::vector<std::string>{".", "..", "comet", "console.txt", "lpt"}));
}

TEST_F(FileSystemTest, ListingFailsForWhatIsNoFolder) {
  EXPECT_THROW(ListFirst(At("missing\\*.*"), 22), PlatformError);
  EXPECT_THROW(ListFirst(At("ten.bin\\*.*"), 22), PlatformError);
  // A network share and a pattern other than '*.*' are turned down in the same way as a missing
  // folder.
  EXPECT_THROW(ListFirst("\\\\server\\share\\*.*", 22), PlatformError);
  EXPECT_THROW(ListFirst(At("*"), 22), PlatformError);
  // An empty folder is no failure: it still lists its two dot names.
  EXPECT_EQ(ListAll(At("music\\")), (std::vector<std::string>{".", ".."}));
}

TEST_F(FileSystemTest, AttributesAreTheHostsOwnBits) {
  // Zero answers both for a plain file and for a path that leads nowhere, and malformed or
  // overlong text must give it too, without an exception. The explicit length 17 keeps the NUL and
  // the 'rest' behind it in the junk string, which would otherwise end at the NUL.
  const struct {
    std::string path;
    int32_t expected;
  } cases[] = {
      {At("music\\"), AttributeFolder},
      {At("music"), AttributeFolder},
      {At("music/"), AttributeFolder},
      {At("music\\..\\music\\.\\"), AttributeFolder},
      {At("secret\\"), AttributeFolder | AttributeHidden},
      {At("hidden.txt"), AttributeHidden},
      {At("system.dat"), AttributeSystem},
      {At("both.dat"), AttributeHidden | AttributeSystem},
      {At("ten.bin"), 0},
      {At("ten.bin\\"), 0},
      {At("missing\\"), 0},
      {folder_.Dialogue(), AttributeFolder},
      {"", 0},
      {"C:data", 0},
      {At("ten.bin:stream"), 0},
      {"\\\\?\\" + folder_.Dialogue(), 0},
      {std::string("junk\x01\x02 <>|*?\0rest", 17), 0},
      {std::string(5000, 'x'), 0},
      {"C:\\" + std::string(40000, 'x'), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Attributes(c.path), c.expected) << c.path;
  // The entry just listed is answered from the listing, with the bits a fresh
  // look-up finds once the listing has ended.
  std::vector<std::pair<std::string, int32_t>> listed;
  for (std::string name = ListFirst(folder_.Dialogue() + "*.*", 22); !name.empty();
       name = ListNext()) {
    // Asked here, while the entry is the one listed last; the loop below asks again once the
    // listing is over, and the two answers must agree.
    if (name != "." && name != "..") listed.emplace_back(name, Attributes(At(name)));
  }
  // Two folders and four files come from SetUp, and the dot names are skipped.
  ASSERT_EQ(listed.size(), 6u);
  for (const auto& [name, bits] : listed) EXPECT_EQ(bits, Attributes(At(name))) << name;
}

TEST_F(FileSystemTest, DrivesAreFoldersWhenTheyCanBeRead) {
  // Bit 0 stands for A:, so C: is bit 2, with the value 4. The loop checks only letters whose bit
  // is clear, because a letter that is set may still belong to a drive with nothing readable in
  // it.
  const DWORD drives = GetLogicalDrives();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string drive = std::string(1, letter) + ":";
    if ((drives & (1u << (letter - 'A'))) == 0) {
      EXPECT_EQ(Attributes(drive), 0) << drive;
    }
  }
  // Wine maps C: to its prefix and Z: to the host's root.
  EXPECT_TRUE(Attributes("C:") & AttributeFolder);
  EXPECT_TRUE(Attributes("c:") & AttributeFolder);
  EXPECT_TRUE(Attributes("Z:") & AttributeFolder);
  EXPECT_TRUE(Attributes("C:\\") & AttributeFolder);
  // A drive the system knows but cannot read: set up by the test script.
  if (const char* unreadable = std::getenv("SEEKPANE_UNREADABLE_DRIVE")) {
    const std::string drive = std::string(1, unreadable[0]) + ":";
    // Makes sure the letter is in use; otherwise the zeros below would show no more than the loop
    // above does for absent drives.
    EXPECT_NE(drives & (1u << (unreadable[0] - 'A')), 0u) << drive;
    EXPECT_EQ(Attributes(drive), 0) << drive;
    EXPECT_EQ(Attributes(drive + "\\"), 0) << drive;
    EXPECT_FALSE(Exists(drive + "\\x"));
  }
}

TEST_F(FileSystemTest, ExistsOnlyForEntriesThatAreNotFolders) {
  // A path is resolved as Win32 does it, so 'ten.bin . ' loses its final dots and spaces and finds
  // ten.bin, and case does not matter. A final backslash asks for a folder, which ten.bin is not,
  // and a colon after the name asks for a stream, so both give false.
  const struct {
    std::string path;
    bool expected;
  } cases[] = {
      {At("ten.bin"), true},
      {At("hidden.txt"), true},
      {At("music"), false},
      {At("music\\"), false},
      {At("missing"), false},
      {"", false},
      {At("ten.bin\\"), false},
      {At("ten.bin:x"), false},
      {"C:ten.bin", false},
      {At("ten.bin."), true},
      {At("ten.bin . "), true},
      {At("TEN.BIN"), true},
      {At("music\\..\\ten.bin"), true},
  };
  for (const auto& c : cases) EXPECT_EQ(Exists(c.path), c.expected) << c.path;
}

// Every name but a new one that Win32 names as itself makes nothing, and
// what is there stays as it was.
TEST_F(FileSystemTest, MakeFolderMakesOnlyANewNameThatWin32NamesAsItself) {
  // Some names break several rules, and the expected outcome fixes which one wins: three spaces
  // count as empty although they also end in a space, and '.' counts as a dot name although it
  // also ends in a dot. 'aux .txt' is a device because the space before the extension does not
  // count. The escaped bytes are UTF-8.
  const struct {
    std::string name;
    MakeFolderOutcome expected;
  } cases[] = {
      {"New folder", MakeFolderOutcome::Made},
      {"caf\xC3\xA9 \xE2\x82\xAC", MakeFolderOutcome::Made},
      {"music", MakeFolderOutcome::FolderExists},
      {"MUSIC", MakeFolderOutcome::FolderExists},
      {"ten.bin", MakeFolderOutcome::FileExists},
      {"", MakeFolderOutcome::EmptyName},
      {"   ", MakeFolderOutcome::EmptyName},
      {".", MakeFolderOutcome::DotName},
      {"..", MakeFolderOutcome::DotName},
      {"a\\b", MakeFolderOutcome::HoldsSeparator},
      {"a/b", MakeFolderOutcome::HoldsSeparator},
      {"a:b", MakeFolderOutcome::HoldsForbidden},
      {"a*", MakeFolderOutcome::HoldsForbidden},
      {"what?", MakeFolderOutcome::HoldsForbidden},
      {"<b>", MakeFolderOutcome::HoldsForbidden},
      {"say \"hi\"", MakeFolderOutcome::HoldsForbidden},
      {"a|b", MakeFolderOutcome::HoldsForbidden},
      {"tab\there", MakeFolderOutcome::HoldsForbidden},
      {"CON", MakeFolderOutcome::ReservedName},
      {"nul.txt", MakeFolderOutcome::ReservedName},
      {"Com1", MakeFolderOutcome::ReservedName},
      {"lpt9.tar.gz", MakeFolderOutcome::ReservedName},
      {"aux .txt", MakeFolderOutcome::ReservedName},
      {"dot.", MakeFolderOutcome::ReservedName},
      {"space ", MakeFolderOutcome::ReservedName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("'" + c.name + "'");
    // Taken anew for each case, since the folders made by earlier cases stay in place.
    const std::vector<std::string> before = ListAll(folder_.Dialogue());
    const MakeFolderResult result = MakeFolder(folder_.Dialogue(), c.name);
    EXPECT_EQ(result.outcome, c.expected);
    std::vector<std::string> after = ListAll(folder_.Dialogue());
    if (c.expected == MakeFolderOutcome::Made) {
      EXPECT_EQ(result.made, At(c.name + "\\"));
      EXPECT_EQ(Attributes(result.made), AttributeFolder);
      // With the new name taken out, one comparison serves all cases. erase does nothing when the
      // name is absent, so it is the Attributes check above that proves the folder was made.
      std::erase(after, c.name);
    } else {
      EXPECT_EQ(result.made, "");
    }
    EXPECT_EQ(after, before);
  }
  EXPECT_EQ(ListAll(At("music\\")), (std::vector<std::string>{".", ".."}));
  EXPECT_EQ(Read(At("ten.bin"), 10), "0123456789");
}

TEST_F(FileSystemTest, MakeFolderInWhatIsNoFolderIsRefusedInTheHostsWords) {
  // The name passes the rules for names, so the refusal has to come from the host: the parent is
  // missing, is a file, or lies on a drive letter expected to be unused.
  const std::string folders[] = {At("missing\\"), At("ten.bin\\"), "Q:\\"};
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    const MakeFolderResult result = MakeFolder(folder, "New folder");
    EXPECT_EQ(result.outcome, MakeFolderOutcome::HostRefused);
    EXPECT_EQ(result.refusal, MakeFolderRefusal::NoSuchFolder);
    EXPECT_FALSE(result.hostWords.empty());
  }
  // 300 characters break no rule about which characters a name may hold, but exceed the 255 that
  // common file systems allow for one component.
  const MakeFolderResult tooLong = MakeFolder(folder_.Dialogue(), std::string(300, 'x'));
  EXPECT_EQ(tooLong.outcome, MakeFolderOutcome::HostRefused);
  EXPECT_EQ(tooLong.refusal, MakeFolderRefusal::NameTooLong);
}

TEST_F(FileSystemTest, ReadBytesReadsDiskFilesOnly) {
  EXPECT_EQ(Read(At("ten.bin"), 10), "0123456789");
  EXPECT_EQ(Read(At("ten.bin"), 4), "0123");
  EXPECT_EQ(Read(At("ten.bin"), 0), "");
  const std::string unread[] = {At("missing"),   At("music"),     At("music\\"),  "NUL",
                                "CON",           At("NUL"),       At("con.txt"),  "\\\\.\\NUL",
                                "Z:\\dev\\zero", "Z:\\dev\\null", At("ten.bin:x")};
  for (const std::string& path : unread) EXPECT_THROW(Read(path, 4), PlatformError) << path;
  // A file shorter than the count is a failure, not a short result.
  EXPECT_THROW(Read(At("ten.bin"), 11), PlatformError);
}

// Takes nanoseconds since 1970 and sets the last write time alone; the null pointers leave
// creation and access times as they are. A folder needs FILE_FLAG_BACKUP_SEMANTICS in flags, or
// CreateFileW will not open it.
void SetWritten(const std::wstring& host, int64_t nanoseconds, DWORD flags = 0) {
  const HANDLE file = CreateFileW(host.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, flags, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  // A FILETIME counts steps of 100 ns from 1601, and the added constant is the number of steps
  // from there to 1970. So 1700000000123456700 becomes 17000000001234567 + 116444736000000000 =
  // 133444736001234567. The next line splits it into its low and high 32 bits.
  const uint64_t ticks = static_cast<uint64_t>(nanoseconds / 100 + 116444736000000000);
  const FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &written)) << GetLastError();
  CloseHandle(file);
}

// The find data hold every entry's details: they have all arrived once the
// listing has ended, and the same look up again by path.
TEST_F(FileSystemTest, DetailsComeWithTheFindDataOfTheListing) {
  // The last two digits are zero because a FILETIME cannot hold less than 100 ns; any other ending
  // would not come back equal.
  constexpr int64_t Written = 1700000000123456700;
  constexpr int64_t FolderWritten = 1600000000000000000;
  SetWritten(folder_.Host(L"ten.bin"), Written);
  SetWritten(folder_.Host(L"music"), FolderWritten, FILE_FLAG_BACKUP_SEMANTICS);
  const std::string folder = folder_.Dialogue();
  std::vector<std::string> names;
  std::string name;
  for (ListFirstInto(folder + "*.*", 22, name); !name.empty(); ListNextInto(name)) {
    // The requests are numbered from 0 in the order they are made, so a request's number is also
    // the index of its name in names. The matching of results to names below relies on this.
    EXPECT_EQ(AskDetails(folder + name), static_cast<int32_t>(names.size()));
    names.push_back(name);
  }
  std::vector<ArrivedDetails> arrived;
  // Taken once and without waiting: a request that had gone to a look-up of its own could still be
  // outstanding here and would fail the checks that follow.
  TakeArrivedDetails(arrived);
  EXPECT_EQ(DetailsOutstanding(), 0);
  ASSERT_EQ(arrived.size(), names.size());
  std::map<std::string, EntryDetails> byName;
  for (const ArrivedDetails& one : arrived) byName[names.at(one.number)] = one.details;
  EXPECT_TRUE(byName.at("ten.bin").known);
  EXPECT_EQ(byName.at("ten.bin").size, 10u);
  EXPECT_EQ(byName.at("ten.bin").modifiedNanoseconds, Written);
  EXPECT_EQ(byName.at("hidden.txt").size, 1u);
  EXPECT_TRUE(byName.at("music").known);
  EXPECT_EQ(byName.at("music").size, 0u);
  EXPECT_EQ(byName.at("music").modifiedNanoseconds, FolderWritten);

  // No listing is running now, so these two are looked up by path and arrive later. A missing
  // entry gets an answer as well, one whose details are not known.
  const int32_t again = AskDetails(folder + "ten.bin");
  const int32_t nothing = AskDetails(folder + "no-such-file");
  std::map<int32_t, EntryDetails> looked;
  // Polls for at most 1000 rounds of 5 ms, about 5 seconds, so that an answer that does not come
  // fails the size check below instead of hanging the run.
  for (int wait = 0; wait < 1000 && DetailsOutstanding() > 0; ++wait) {
    arrived.clear();
    TakeArrivedDetails(arrived);
    for (const ArrivedDetails& one : arrived) looked[one.number] = one.details;
    Sleep(5);
  }
  ASSERT_EQ(looked.size(), 2u);
  EXPECT_EQ(looked[again].size, 10u);
  EXPECT_EQ(looked[again].modifiedNanoseconds, Written);
  EXPECT_FALSE(looked[nothing].known);
}

TEST(DiskFileStart, DevicesAndPipesAreClosedUnread) {
  const wchar_t* pipeName = L"\\\\.\\pipe\\seekpane-test-pipe";
  // The pipe only sends, and nothing is written to it, so a reader that tried to read after
  // opening it would block. The call has to see that this is no disk file and give up first.
  const HANDLE pipe =
      CreateNamedPipeW(pipeName, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 64, 64, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  unsigned char bytes[4];
  size_t got = 0;
  std::string failure;
  EXPECT_FALSE(ReadDiskFileStart(pipeName, bytes, 4, got, failure));
  EXPECT_EQ(got, 0u);
  EXPECT_FALSE(failure.empty());
  CloseHandle(pipe);
  // The pipe is closed by now; this takes the other route, through ReadBytes with a dialogue path,
  // which must throw as well.
  EXPECT_THROW(Read("\\\\.\\pipe\\seekpane-test-pipe", 4), PlatformError);
  const std::wstring devices[] = {L"\\\\.\\NUL", L"\\\\?\\Z:\\dev\\zero", L"\\\\.\\CONIN$"};
  for (const std::wstring& device : devices) {
    failure.clear();
    EXPECT_FALSE(ReadDiskFileStart(device, bytes, 4, got, failure));
    EXPECT_EQ(got, 0u);
  }
}

// The other program of the held-open tests: opens the file as a writer that
// shares it (or, with "alone", shares nothing), says so, and waits.
int HoldFileOpen(const wchar_t* path, const wchar_t* mode, const wchar_t* ready,
                 const wchar_t* release) {
  // Returns 2 without signalling when the file cannot be opened, which StartHolder notices as the
  // process ending early. Otherwise it returns 0, and the destructor of HeldOpen expects that
  // code.
  const bool alone = std::wcscmp(mode, L"alone") == 0;
  const DWORD share = alone ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  // Since this handle has write and delete access, another program's open succeeds only if it
  // shares writing and deleting itself. The 'shared' mode therefore tests the reader's sharing
  // flags, while 'alone' shuts every reader out.
  const HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE | DELETE, share, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  // Signalled only after the open has succeeded, so the test cannot run ahead of the lock it
  // depends on. The wait that follows has a limit, so a holder does not stay for good if the test
  // program dies.
  SetEvent(OpenEventW(EVENT_MODIFY_STATE, FALSE, ready));
  WaitForSingleObject(OpenEventW(SYNCHRONIZE, FALSE, release), 60000);
  CloseHandle(file);
  return 0;
}

// Starts the holder on path and returns its process once the file is open.
HANDLE StartHolder(const std::wstring& path, const wchar_t* mode, HANDLE ready) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // The quotes keep a path with spaces in one argument. With the program's name that makes six
  // arguments, the number wmain looks for before it acts as the holder.
  std::wstring command = L"\"" + std::wstring(self) + L"\" --hold \"" + path + L"\" " + mode +
                         L" seekpane-ready seekpane-release";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into its command line, so it is given the string's own buffer and not
  // a constant.
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return nullptr;
  CloseHandle(process.hThread);
  // Waiting for the process as well as the event means that a holder that could not open the file
  // is noticed at once, not after 30 seconds. Only index 0, the event, counts as success; an early
  // exit or a timeout ends in a null handle.
  const HANDLE both[] = {ready, process.hProcess};
  if (WaitForMultipleObjects(2, both, FALSE, 30000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    return nullptr;
  }
  // The caller owns this handle; the destructor of HeldOpen closes it.
  return process.hProcess;
}

// Another program holding a file open as a writer that shares it ("shared")
// or shares nothing ("alone"), until this goes out of scope.
class HeldOpen {
 public:
  // The events have fixed names, so only one object of this class may exist at a time: a second
  // would open the first one's events and find 'ready' already set. Both are manual-reset and
  // start unsignalled.
  HeldOpen(const std::wstring& path, const wchar_t* mode)
      : ready_(CreateEventW(nullptr, TRUE, FALSE, L"seekpane-ready")),
        release_(CreateEventW(nullptr, TRUE, FALSE, L"seekpane-release")),
        holder_(StartHolder(path, mode, ready_)) {}
  // Waits for the holder to end, so the file is closed again before a TempFolder declared earlier
  // in the test deletes it. A holder that is still running or ended with an error gives a code
  // other than 0 and fails the test.
  ~HeldOpen() {
    SetEvent(release_);
    if (holder_ != nullptr) {
      WaitForSingleObject(holder_, 30000);
      DWORD code = 1;
      GetExitCodeProcess(holder_, &code);
      EXPECT_EQ(code, 0u);
      CloseHandle(holder_);
    }
    CloseHandle(ready_);
    CloseHandle(release_);
  }
  // A constructor cannot use ASSERT_TRUE, so tests check this right after making the object.
  bool Holds() const { return holder_ != nullptr; }

 private:
  // Members are initialised in the order of declaration: both events must exist before holder_
  // starts the process that opens them by name.
  HANDLE ready_;
  HANDLE release_;
  HANDLE holder_;
};

// What reading an entry gives: its bytes, or the failure's message.
std::string Outcome(const std::string& path, int32_t count) {
  try {
    return Read(path, count);
  } catch (const PlatformError& error) {
    return std::string("failed: ") + error.what();
  }
}

// Lists the folder and reads every entry that is no folder while it is the
// one listed last, so that the listing reads the coming files ahead.
std::vector<std::pair<std::string, std::string>> ReadWhileListing(const std::string& folder,
                                                                  int32_t count) {
  std::vector<std::pair<std::string, std::string>> outcomes;
  for (std::string name = ListFirst(folder + "*.*", 22); !name.empty(); name = ListNext()) {
    if (NamesFolder(folder + name)) continue;
    // A failure is stored as text, so one unreadable file does not break off the listing.
    outcomes.emplace_back(name, Outcome(folder + name, count));
  }
  return outcomes;
}

// The text for a missing name differs from the contents and from the 'failed: ' messages, so a
// mismatch shows which of the three happened.
std::string ListedOutcome(const std::vector<std::pair<std::string, std::string>>& outcomes,
                          const std::string& name) {
  for (const auto& [listed, outcome] : outcomes) {
    if (listed == name) return outcome;
  }
  return "not listed";
}

TEST_F(FileSystemTest, AFileAnotherProgramHoldsOpenIsReadAndNeverLockedAgainstIt) {
  const struct {
    const wchar_t* mode;
    bool readable;
  } cases[] = {{L"shared", true}, {L"alone", false}};
  for (const auto& c : cases) {
    HeldOpen held(folder_.Host(L"ten.bin"), c.mode);
    ASSERT_TRUE(held.Holds()) << c.mode;
    // The count of 10 is too much for the fixture's one-byte files, whose failures are simply not
    // looked at. The listing and the direct read below must agree on ten.bin.
    const std::string listed = ListedOutcome(ReadWhileListing(folder_.Dialogue(), 10), "ten.bin");
    if (c.readable) {
      EXPECT_EQ(Read(At("ten.bin"), 10), "0123456789");
      EXPECT_EQ(listed, "0123456789");
    } else {
      EXPECT_THROW(Read(At("ten.bin"), 10), PlatformError);
      // rfind with position 0 can match only at the start, so this tests for a prefix; the rest of
      // the message is left open.
      EXPECT_EQ(listed.rfind("failed: Cannot read", 0), 0u) << listed;
    }
  }
}

TEST(ReadingAhead, AListingReadsManyFilesAsReadingThemOneByOneDoes) {
  TempFolder folder;
  std::vector<std::wstring> files;
  // The length runs from 0 to 11 with index % 12. Index 311 leaves 11, so its file holds
  // '311-abcdefg'; index 25 leaves 1 and holds just '2'; index 300 leaves 0 and is empty. Starting
  // with the index makes bytes handed to the wrong file show up.
  for (int index = 0; index < 600; ++index) {
    const std::wstring name = L"file" + std::to_wstring(index) + L".bin";
    // Many are shorter than what is read, and every one holds its own bytes.
    folder.WriteFile(name, (std::to_string(index) + "-abcdefghijk").substr(0, index % 12));
    files.push_back(name);
  }
  folder.WriteFile(L"short.bin", "abc");
  folder.WriteFile(L"hidden.bin", "hidden bytes", FILE_ATTRIBUTE_HIDDEN);
  folder.MakeFolder(L"inner");
  // Held from before the listing starts, so that reading ahead meets a file it cannot open among
  // the many it can.
  HeldOpen held(folder.Host(L"file300.bin"), L"alone");
  ASSERT_TRUE(held.Holds());

  // A listing without any reads gives the order to compare with: reading ahead must not drop,
  // repeat or reorder names.
  std::vector<std::string> plainOrder;
  for (std::string name = ListFirst(folder.Dialogue() + "*.*", 22); !name.empty();
       name = ListNext())
    plainOrder.push_back(name);
  std::vector<std::string> readOrder;
  std::vector<std::pair<std::string, std::string>> listed;
  int mostThreads = 0;
  for (std::string name = ListFirst(folder.Dialogue() + "*.*", 22); !name.empty();
       name = ListNext()) {
    readOrder.push_back(name);
    const std::string path = folder.Dialogue() + name;
    if (NamesFolder(path)) continue;
    // Now and then another count, which the listing reads on its own.
    const int32_t count = listed.size() % 97 == 50 ? 4 : 8;
    // The count goes into the key, so that the checks below can repeat the read with the same
    // count. A slash cannot occur in a Windows name, so the key splits cleanly at its last one.
    listed.emplace_back(name + "/" + std::to_string(count), Outcome(path, count));
    // Sampled during the listing, because that is when files are read ahead; the largest number
    // seen must exceed one.
    mostThreads = std::max(mostThreads, CountReaderThreads().running);
  }
  EXPECT_EQ(readOrder, plainOrder);
  EXPECT_GT(mostThreads, 1) << "the listing read nothing ahead";

  // The two extra entries are short.bin and hidden.bin; the folder inner and the dot names were
  // skipped.
  ASSERT_EQ(listed.size(), files.size() + 2);
  int failed = 0;
  for (const auto& [key, outcome] : listed) {
    const std::string name = key.substr(0, key.rfind('/'));
    const int32_t count = std::stoi(key.substr(key.rfind('/') + 1));
    const std::string path = folder.Dialogue() + name;
    // A read of its own costs a thread of its own, slow to start under Wine:
    // the messages are compared for a share of the files.
    if (name.find("0.bin") != std::string::npos || name.rfind("file", 0) != 0) {
      // '0.bin' picks the 60 numbered files whose index ends in 0, file300.bin among them;
      // short.bin and hidden.bin come in because they do not start with 'file'.
      EXPECT_EQ(outcome, Outcome(path, count)) << key;
    }
    unsigned char bytes[8];
    size_t got = 0;
    std::string failure;
    // This reads without the listing and so gives an independent answer for each file. The size
    // comparison is needed because a file with fewer than count bytes has to count as failed, as
    // it does in Outcome.
    const bool read = ReadDiskFileStart(WidePathOf(path), bytes, count, got, failure) &&
                      got == static_cast<size_t>(count);
    if (read) {
      EXPECT_EQ(outcome, std::string(bytes, bytes + got)) << key;
    } else {
      EXPECT_EQ(outcome.rfind("failed: ", 0), 0u) << key;
      ++failed;
    }
  }
  // The short files, one of which reads 4 bytes, and the one held alone.
  EXPECT_EQ(ListedOutcome(listed, "short.bin/8"),
            "failed: File ends early '" + folder.Dialogue() + "short.bin'");
  EXPECT_EQ(ListedOutcome(listed, "file300.bin/8").rfind("failed: Cannot read", 0), 0u);
  EXPECT_EQ(ListedOutcome(listed, "hidden.bin/8"), "hidden b");
  // Lengths 0 to 7 leave 400 of the 600 numbered files too short for 8 bytes. Only the six entries
  // at positions 50, 147, 244, 341, 438 and 535 are asked for 4 instead, so at least 394 must fail
  // whatever the order.
  EXPECT_GT(failed, 300);
}

// Sets a file's last write time, which is all that SetFileTime can set of
// what identifies a file's bytes.
void SetLastWrite(const std::wstring& path, const FILETIME& time) {
  const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  SetFileTime(file, nullptr, nullptr, &time);
  CloseHandle(file);
}

FILETIME LastWrite(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

TEST(ReadingAhead, AKeptResultServesOnlyAFileThatHasNotChanged) {
  TempFolder folder;
  folder.WriteFile(L"same.bin", "SSSSSSSS");
  folder.WriteFile(L"rewritten.bin", "AAAAAAAA");
  folder.WriteFile(L"replaced.bin", "RRRRRRRR");
  folder.WriteFile(L"replacement", "NNNNNNNN");
  // Bytes of a file that changed within the last moments are never kept.
  std::this_thread::sleep_for(std::chrono::milliseconds(2200));
  // The first listing reads each file and gives the program its chance to keep the results that
  // the second one is tested against.
  const auto first = ReadWhileListing(folder.Dialogue(), 8);
  EXPECT_EQ(ListedOutcome(first, "rewritten.bin"), "AAAAAAAA");
  EXPECT_EQ(ListedOutcome(first, "replaced.bin"), "RRRRRRRR");

  // Same size and same last write time: only the file's change time, or the
  // file itself, tells them apart.
  const FILETIME rewrittenTime = LastWrite(folder.Host(L"rewritten.bin"));
  // Opening the existing file and writing 8 bytes over 8 keeps both its identity and its size, so
  // only its times could give the change away.
  const HANDLE file = CreateFileW(folder.Host(L"rewritten.bin").c_str(), GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "BBBBBBBB", 8, &written, nullptr);
  CloseHandle(file);
  // Has to follow the write and the close, since writing moves the last write time that is being
  // put back here.
  SetLastWrite(folder.Host(L"rewritten.bin"), rewrittenTime);
  const FILETIME replacedTime = LastWrite(folder.Host(L"replaced.bin"));
  // Here the name passes to another file of the same size. With the old write time restored below,
  // what differs is the file behind the name.
  ASSERT_TRUE(MoveFileExW(folder.Host(L"replacement").c_str(), folder.Host(L"replaced.bin").c_str(),
                          MOVEFILE_REPLACE_EXISTING));
  SetLastWrite(folder.Host(L"replaced.bin"), replacedTime);

  // The unchanged file, which nobody can open for reading now, shows that
  // kept results do serve.
  HeldOpen held(folder.Host(L"same.bin"), L"alone");
  ASSERT_TRUE(held.Holds());
  // A read outside a listing fails, so the bytes of same.bin in the second listing cannot have
  // come from opening the file again.
  EXPECT_THROW(Read(folder.Dialogue() + "same.bin", 8), PlatformError);
  const auto second = ReadWhileListing(folder.Dialogue(), 8);
  EXPECT_EQ(ListedOutcome(second, "same.bin"), "SSSSSSSS");
  EXPECT_EQ(ListedOutcome(second, "rewritten.bin"), "BBBBBBBB");
  EXPECT_EQ(ListedOutcome(second, "replaced.bin"), "NNNNNNNN");
}

// Each entry with its attributes and, for a file, its first byte, read as the
// listing reaches it.
std::vector<std::string> ListedWithFirstBytes(const std::string& folder) {
  // The plain ten.bin gives 'ten.bin 0 0': its name, attribute bits 0 and its first byte, the
  // character '0'. A folder cannot be read, so its entry ends after the bits, as in 'music 16'.
  std::vector<std::string> entries;
  for (std::string name = ListFirst(folder + "*.*", 22); !name.empty(); name = ListNext()) {
    std::string entry = name + " " + std::to_string(Attributes(folder + name));
    try {
      entry += " " + Read(folder + name, 1);
    } catch (const PlatformError&) {
    }
    entries.push_back(entry);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Windows keeps no enumeration of a folder as POSIX does, and must not start
// to at the cost of a stale list: the changes that POSIX's kept listings are
// tested against, where the folder's times move and where only an entry's
// attributes do.
TEST(FolderChanges, EachShowsInTheNextListing) {
  TempFolder folder;
  // Each change receives the subfolder's relative path with its final backslash, so a name can be
  // appended to it. A null text means that the change makes no entry appear, or none disappear.
  const struct {
    const char* sub;
    std::function<void(const std::wstring& at)> change;
    const char* appears;
    const char* disappears;
  } cases[] = {
      {"added", [&](const std::wstring& at) { folder.WriteFile(at + L"new.bin", "n"); },
       "new.bin 0 n", nullptr},
      {"removed",
       [&](const std::wstring& at) { DeleteFileW(folder.Host(at + L"ten.bin").c_str()); }, nullptr,
       "ten.bin 0 0"},
      {"replaced",
       [&](const std::wstring& at) {
         DeleteFileW(folder.Host(at + L"ten.bin").c_str());
         folder.MakeFolder(at + L"ten.bin");
       },
       "ten.bin 16", "ten.bin 0 0"},
      {"hidden",
       [&](const std::wstring& at) {
         SetFileAttributesW(folder.Host(at + L"ten.bin").c_str(), FILE_ATTRIBUTE_HIDDEN);
       },
       "ten.bin 2 0", "ten.bin 0 0"},
  };
  for (const auto& each : cases) {
    const std::string sub = each.sub;
    // Widening character by character is enough because the subfolder names are plain ASCII.
    const std::wstring wideSub(sub.begin(), sub.end());
    const std::wstring at = wideSub + L"\\";
    const std::string dialogue = folder.Dialogue() + sub + "\\";
    SCOPED_TRACE(sub);
    // Each case works in a subfolder of its own, so one change cannot show in another case's
    // listings.
    folder.MakeFolder(wideSub);
    folder.MakeFolder(at + L"music");
    folder.WriteFile(at + L"ten.bin", "0123456789");
    const std::vector<std::string> before = ListedWithFirstBytes(dialogue);
    // The second listing also gives any kept state a chance to form before the change, which is
    // when a stale list could appear.
    EXPECT_EQ(ListedWithFirstBytes(dialogue), before) << "an unchanged folder listed otherwise";
    each.change(at);
    const std::vector<std::string> after = ListedWithFirstBytes(dialogue);
    ExpectChangeShows(before, after, each.appears, each.disappears);
  }
}

TEST(OddNames, NamesBeyondAsciiRoundTripThroughListingAndReading) {
  TempFolder folder;
  const std::wstring names[] = {L"\u00E9t\u00E9 and spaces.wav", L"  leading", L"\u65E5\u672C",
                                L"\U0001F3B5 note", L"a+b=c;d,e'f"};
  // Each file holds its own name as bytes, so a read that reached the wrong file would be noticed.
  for (const std::wstring& name : names) folder.WriteFile(name, DialoguePathOf(name));
  size_t seen = 0;
  for (const std::string& name : ListAll(folder.Dialogue())) {
    if (name == "." || name == "..") continue;
    ++seen;
    const std::string path = folder.Dialogue() + name;
    // size() counts bytes, not characters, which is what was written above, so the whole file is
    // read.
    EXPECT_EQ(Read(path, static_cast<int32_t>(name.size())), name);
    EXPECT_EQ(HostPathOf(path), path);
    EXPECT_EQ(DialoguePathOf(WidePathOf(path)), path);
    EXPECT_TRUE(Exists(path)) << path;
  }
  // The loop checks only what was listed; this count catches a name that was left out.
  EXPECT_EQ(seen, std::size(names));
}

TEST(OddNames, ANameWithAnUnpairedSurrogateIsListedAndReadWhereTheHostHoldsIt) {
  TempFolder folder;
  const std::wstring name = L"lone\xD800high";
  const HANDLE file = CreateFileW(folder.Host(name).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) GTEST_SKIP() << "this file system holds no such name";
  DWORD written = 0;
  WriteFile(file, "lone", 4, &written, nullptr);
  CloseHandle(file);
  const std::string text = DialoguePathOf(name);
  EXPECT_EQ(ListAll(folder.Dialogue()), (std::vector<std::string>{".", "..", text}));
  EXPECT_EQ(Read(folder.Dialogue() + text, 4), "lone");
  // The conversion has to lead back to the very same host name; with the surrogate replaced by
  // another character, the path would no longer find the file.
  EXPECT_EQ(WidePathOf(folder.Dialogue() + text), folder.Host(name));
}

TEST(LongPaths, EntriesPastMaxPathAreListedExaminedAndRead) {
  TempFolder folder;
  std::string deep = folder.Dialogue();
  // Six levels of 60 letters and a backslash add 366 characters, which alone is more than
  // MAX_PATH, 260. CreateDirectoryW makes just the last component, so each level is made in turn.
  for (int level = 0; level < 6; ++level) {
    deep += std::string(60, 'a' + level) + "\\";
    ASSERT_TRUE(CreateDirectoryW(Wide(deep).c_str(), nullptr)) << GetLastError();
  }
  ASSERT_GT(deep.size(), 300u);
  const HANDLE file = CreateFileW(Wide(deep + "deep.bin").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "deep", 4, &written, nullptr);
  CloseHandle(file);

  EXPECT_EQ(Attributes(deep), AttributeFolder);
  EXPECT_TRUE(Exists(deep + "deep.bin"));
  EXPECT_EQ(ListAll(deep), (std::vector<std::string>{".", "..", "deep.bin"}));
  EXPECT_EQ(Read(deep + "deep.bin", 4), "deep");
  // The sixth level has the letter 'a' + 5, so this is the name of the deepest folder. The next
  // path climbs out of it and comes back in.
  const std::string last = std::string(60, 'f');
  EXPECT_EQ(Read(deep + "..\\" + last + "\\.\\deep.bin", 4), "deep");
  EXPECT_EQ(Read(deep + "deep.bin. ", 4), "deep");
}

TEST(CurrentFolder, IsTheWorkingFolderWithoutItsFinalBackslash) {
  TempFolder folder;
  // The working folder belongs to the whole process, so it is remembered here and put back at the
  // end for the tests that follow.
  wchar_t kept[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, kept);
  ASSERT_TRUE(SetCurrentDirectoryW(WidePathOf(folder.Dialogue()).c_str()));
  const std::string expected = folder.Dialogue().substr(0, folder.Dialogue().size() - 1);
  EXPECT_EQ(CurrentFolder(), expected);
  folder.WriteFile(L"here.txt", "x");
  // An empty folder text leaves the bare pattern '*.*', which lists the working folder.
  EXPECT_EQ(ListAll(""), (std::vector<std::string>{".", "..", "here.txt"}));
  EXPECT_TRUE(Exists("here.txt"));
  // Also moves the process out of the temporary folder, which could not be removed while it was
  // the working folder. At a drive's root the final backslash goes too, leaving 'C:'.
  SetCurrentDirectoryW(L"C:\\");
  EXPECT_EQ(CurrentFolder(), "C:");
  SetCurrentDirectoryW(kept);
}

}  // namespace

// Aborts the FUSE connection of the stalled drive through its control file,
// so that every request left unanswered fails, the thread left behind
// returns and the program can end, whatever the test found.
struct AbortAtEnd {
  explicit AbortAtEnd(const char* control) : control(control) {}
  ~AbortAtEnd() {
    // A control file that cannot be opened is passed over, since a destructor has nobody to report
    // to.
    const HANDLE file = CreateFileW(WidePathOf(control).c_str(), GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, "1\n", 2, &written, nullptr);
    CloseHandle(file);
  }
  // Not owned and not copied: the string, here one from getenv, must outlive this object.
  const char* control;
};

// On the same drive shares\gone-nas\ looks up, but nothing beneath it ever
// answers. The listing's test after this one ends the connection.
TEST(StalledDrive, AFolderMadeWhereNothingAnswersIsNotAnsweringWithinTheBound) {
  const char* drive = std::getenv("SEEKPANE_STALLED_DRIVE");
  if (drive == nullptr) GTEST_SKIP() << "no stalled drive was set up";
  const std::string folder = std::string(1, drive[0]) + ":\\shares\\gone-nas\\";
  const auto start = std::chrono::steady_clock::now();
  const MakeFolderResult result = MakeFolder(folder, "New folder");
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(result.outcome, MakeFolderOutcome::NotAnswering);
  EXPECT_LT(seconds, 3.0);
  // The second call must return within half a second although nothing has changed on the drive, so
  // it cannot sit out the wait of the first again.
  const auto again = std::chrono::steady_clock::now();
  EXPECT_EQ(MakeFolder(folder, "Other").outcome, MakeFolderOutcome::NotAnswering);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - again).count(), 0.5);
}

// The tests' FUSE file system as a drive of its own, when the test script
// could mount it: crowded\ lists many files before zz-nas, whose look-up
// never answers. Wine looks each entry up as the search hands it on, so the
// search answers its opening and its first entries, then stops answering.
TEST(StalledDrive, AListingThatStopsAnsweringAfterItsOpeningEndsWithWhatItHadWithinTheBound) {
  const char* drive = std::getenv("SEEKPANE_STALLED_DRIVE");
  const char* control = std::getenv("SEEKPANE_STALLED_ABORT");
  if (drive == nullptr || control == nullptr) GTEST_SKIP() << "no stalled drive was set up";
  // Made before the first call that can stall, so that its destructor runs on each way out of the
  // test from here on.
  AbortAtEnd abort(control);
  const std::string folder = std::string(1, drive[0]) + ":\\crowded\\";
  const auto start = std::chrono::steady_clock::now();
  size_t listed = 0;
  // A listing that stalls midway ends with an ordinary empty name and keeps the entries it already
  // gave; an exception here would fail the test.
  for (std::string name = ListFirst(folder + "*.*", 22); !name.empty(); name = ListNext()) ++listed;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("listed %zu entries of %s in %.2f s\n", listed, folder.c_str(), seconds);
  EXPECT_GT(listed, 2u) << "the search answered its opening and its first entries";
  EXPECT_LT(listed, 3003u) << "the entry that does not answer ends the listing";
  EXPECT_LT(seconds, 3.0);
  EXPECT_TRUE(DoesNotAnswer(folder));
  // Listing it again waits for nothing.
  const auto again = std::chrono::steady_clock::now();
  // The folder is now marked as not answering, so the listing comes back empty at once, and
  // without throwing.
  EXPECT_EQ(ListFirst(folder + "*.*", 22), "");
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - again).count(), 0.5);
}

// The holder's branch comes before GoogleTest starts, so the second process opens its file and
// runs no tests. The wide entry point passes paths with characters beyond the ANSI code page
// through unchanged.
int wmain(int argc, wchar_t** argv) {
  if (argc == 6 && std::wcscmp(argv[1], L"--hold") == 0)
    return HoldFileOpen(argv[2], argv[3], argv[4], argv[5]);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
