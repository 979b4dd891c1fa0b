#include <dirent.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/errors.h"
#include "platform/files/file_system.h"
#include "platform/files/path_mapping.h"
#include "platform/files/posix/folder_ranges.h"
#include "platform/files/read_ahead.h"
#include "seekpane/seekpane.h"
#include "tests/fixture.h"

namespace {

// Holds one entry of each sort that the file layer must tell apart: folder, regular file, hidden
// file, FIFO, and links to a device, to a folder and to nothing.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.MakeFolder("music");
    folder_.WriteFile("ten.bin", "0123456789");
    folder_.WriteFile(".hidden", "x");
    ASSERT_EQ(mkfifo(folder_.HostPath("pipe").c_str(), 0600), 0);
    // As a link it does not show its target's type by itself; it has to be followed to find the
    // device.
    ASSERT_EQ(symlink("/dev/zero", folder_.HostPath("zero").c_str()), 0);
    ASSERT_EQ(symlink(folder_.HostPath("music").c_str(), folder_.HostPath("linked").c_str()), 0);
    ASSERT_EQ(symlink("/nonexistent/target", folder_.HostPath("dangling").c_str()), 0);
  }
  // Gives the path as the dialogue spells it, while HostPath gives the one for system calls.
  // Dialogue() ends in a backslash, so the name is simply added.
  std::string At(const std::string& name) const { return folder_.Dialogue() + name; }
  TempFolder folder_;
};

// The folder must end in a backslash. The names are sorted because a directory is read in no fixed
// order; an error from ListFirst passes through to the caller.
std::vector<std::string> ListAll(const std::string& folder) {
  std::vector<std::string> names;
  for (std::string name = ListFirst(folder + "*.*", 22); !name.empty(); name = ListNext())
    names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(FileSystemTest, ListingHasEveryEntryWithDotsAndWithoutBackslashNames) {
  folder_.WriteFile("back\\slash", "x");
  // The name back\slash is left out because in a dialogue path it would read as an entry slash in
  // a folder back. The dangling link is listed although its target does not exist.
  const std::vector<std::string> expected = {".",     "..",   ".hidden", "dangling", "linked",
                                             "music", "pipe", "ten.bin", "zero"};
  EXPECT_EQ(ListAll(folder_.Dialogue()), expected);
  EXPECT_EQ(ListAll(folder_.Dialogue() + "music\\"), (std::vector<std::string>{".", ".."}));
}

TEST_F(FileSystemTest, ListingAMissingFolderFails) {
  EXPECT_THROW(ListFirst(At("missing\\*.*"), 22), PlatformError);
  // The host's root is drive C, so another drive fails like a missing folder.
  EXPECT_THROW(ListFirst("D:\\*.*", 22), PlatformError);
}

TEST_F(FileSystemTest, AttributesOfFoldersDrivesAndNonPaths) {
  const struct {
    std::string path;
    int32_t expected;
  } cases[] = {
      {At("music\\"), AttributeFolder},
      {At("music"), AttributeFolder},
      {At("linked\\"), AttributeFolder},
      {folder_.Dialogue(), AttributeFolder},
      {"C:\\", AttributeFolder},
      {"C:", AttributeFolder},
      {"c:\\", AttributeFolder},
      {"D:", 0},
      {"Q:\\", 0},
      {"", 0},
      {At("ten.bin"), 0},
      {At("ten.bin\\"), 0},
      {At("missing\\"), 0},
      {At(".hidden"), AttributeHidden},
      {std::string("junk\x01\x02 <>|*?\0rest", 17), 0},
      {std::string(5000, 'x'), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Attributes(c.path), c.expected) << c.path;
}

TEST_F(FileSystemTest, ExistsOnlyForEntriesThatAreNotFolders) {
  // A link counts by itself, so the dangling one exists. False does not mean that a name is free,
  // since a folder gives it too.
  const struct {
    std::string path;
    bool expected;
  } cases[] = {
      {At("ten.bin"), true}, {At("pipe"), true},     {At("dangling"), true},
      {At("music"), false},  {At("music\\"), false}, {At("missing"), false},
      {"", false},           {"D:\\ten.bin", false}, {At("ten.bin\\"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(Exists(c.path), c.expected) << c.path;
}

TEST_F(FileSystemTest, ReadBytesReadsRegularFilesOnly) {
  std::vector<unsigned char> bytes;
  ReadBytes(At("ten.bin"), 10, bytes);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123456789");
  // The vector still holds the ten bytes of the read before, so this shows that a read replaces
  // them.
  ReadBytes(At("ten.bin"), 0, bytes);
  EXPECT_TRUE(bytes.empty());
  // A file of ten bytes cannot give eleven: too few bytes are an error, not a shorter result.
  EXPECT_THROW(ReadBytes(At("ten.bin"), 11, bytes), PlatformError);
  EXPECT_THROW(ReadBytes(At("missing"), 1, bytes), PlatformError);
  EXPECT_THROW(ReadBytes(At("music"), 1, bytes), PlatformError);
  // Opening a FIFO would block; a device would answer. Neither is opened.
  EXPECT_THROW(ReadBytes(At("pipe"), 4, bytes), PlatformError);
  EXPECT_THROW(ReadBytes(At("zero"), 4, bytes), PlatformError);
}

// Reads during a listing may be served by the reader threads, so what a lone path is refused for
// is checked on this route as well.
TEST_F(FileSystemTest, ReadingTheEntryJustListedChecksItsTypeToo) {
  std::vector<unsigned char> bytes;
  for (std::string name = ListFirst(folder_.Dialogue() + "*.*", 22); !name.empty();
       name = ListNext()) {
    const std::string path = At(name);
    if (name == "ten.bin") {
      ReadBytes(path, 10, bytes);
      EXPECT_EQ(bytes.size(), 10u);
    } else if (name == "pipe" || name == "zero" || name == "music" || name == "linked") {
      EXPECT_THROW(ReadBytes(path, 4, bytes), PlatformError) << name;
    }
  }
}

// Waits up to 300 times 10 ms, about three seconds, and counts afresh at the end, so threads that
// finish during the last pause are still seen as ended.
bool ReaderThreadsEnd() {
  for (int tries = 0; tries < 300 && CountReaderThreads().running > 0; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return CountReaderThreads().running == 0;
}

// A reader thread started while the program holds a pipe's end must not keep a
// copy of it: whoever reads the other end would never see it closed.
TEST_F(FileSystemTest, ReaderThreadsKeepNoCopyOfThePipesTheProgramCloses) {
  for (int file = 0; file < 64; ++file) folder_.WriteFile(std::to_string(file) + ".bin", "0123");
  ASSERT_TRUE(ReaderThreadsEnd());
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::vector<unsigned char> bytes;
  int read = 0;
  for (std::string name = ListFirst(At("*.*"), 22); !name.empty(); name = ListNext()) {
    if (name.find(".bin") == std::string::npos) continue;
    ReadBytes(At(name), 4, bytes);
    if (++read != 8) continue;
    // Mid-listing, with the reader's threads running.
    ASSERT_GT(CountReaderThreads().running, 0);
    close(ends[1]);
    // A thread just starting holds a copy between taking a table of its own
    // and closing what it copied, for a moment: the end must close soon, not
    // this instant.
    pollfd reading{ends[0], POLLIN, 0};
    EXPECT_EQ(poll(&reading, 1, 2000), 1);
    char byte = 0;
    EXPECT_EQ(::read(ends[0], &byte, 1), 0);
  }
  close(ends[0]);
}

// The first bytes come from the folder that is listed, even when its path
// has come to lead to another folder with files of the same names.
TEST_F(FileSystemTest, ReadsComeFromTheListedFolderWhateverBecameOfItsPath) {
  folder_.MakeFolder("box");
  for (int file = 0; file < 64; ++file)
    folder_.WriteFile("box/" + std::to_string(file) + ".bin", "RIFF");
  const std::string box = At("box\\");
  // The listing has to begin before the rename, for it is the folder found here that later reads
  // must come from.
  std::string name = ListFirst(box + "*.*", 22);
  ASSERT_EQ(rename(folder_.HostPath("box").c_str(), folder_.HostPath("box.old").c_str()), 0);
  folder_.MakeFolder("box");
  for (int file = 0; file < 64; ++file)
    folder_.WriteFile("box/" + std::to_string(file) + ".bin", "XXXX");
  std::vector<unsigned char> bytes;
  int read = 0;
  for (; !name.empty(); name = ListNext()) {
    if (name.find(".bin") == std::string::npos) continue;
    // This path now leads to the new folder, where a file of the same name and size holds XXXX, so
    // the content alone tells the two apart.
    ReadBytes(box + name, 4, bytes);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "RIFF") << name;
    ++read;
  }
  EXPECT_EQ(read, 64);
}

// The folder's entries as one reader gives them, one after another.
std::vector<std::string> ReadOneByOne(DIR* folder) {
  std::vector<std::string> names;
  rewinddir(folder);
  while (const dirent* found = readdir(folder)) names.emplace_back(found->d_name);
  return names;
}

// The folder's entries as its ranges give them, and the rest one after
// another from where the ranges are not trusted, as a listing reads them.
std::vector<std::string> ReadInRanges(DIR* folder, size_t ranges, size_t threads) {
  rewinddir(folder);
  std::unique_ptr<FolderRanges> read = StartFolderRanges(dirfd(folder), ranges, threads);
  std::vector<std::string> names;
  if (read == nullptr) return names;
  for (;;) {
    EntryBatch batch;
    uint64_t position = 0;
    const RangesGive given = FillFromRanges(*read, batch, position);
    for (size_t index = 0; index < batch.Count(); ++index)
      names.emplace_back(batch.names.data() + batch.starts[index]);
    if (given == RangesGive::Ended) return names;
    if (given == RangesGive::GoOnAt) {
      seekdir(folder, static_cast<long>(position));
      while (const dirent* found = readdir(folder)) names.emplace_back(found->d_name);
      return names;
    }
  }
}

std::string NameOfLength(int number, size_t length) {
  std::string name = std::to_string(number) + "-";
  if (name.size() < length) name.resize(length, 'n');
  return name;
}

// On ext4 the ranges begin at hashes within the folder; elsewhere the first
// range holds the whole folder. Either way each entry comes once, in the
// folder's own order, also when most ranges hold one entry or none and are
// read again one entry after another.
TEST(FolderRanges, EachEntryComesOnceInTheFolderOwnOrder) {
  TempFolder folder;
  for (int file = 0; file < 3000; ++file) folder.WriteFile(NameOfLength(file, 1 + file % 60), "");
  DIR* opened = opendir(folder.HostPath("").c_str());
  ASSERT_NE(opened, nullptr);
  const std::vector<std::string> expected = ReadOneByOne(opened);
  ASSERT_EQ(expected.size(), 3002u);
  for (const auto& [ranges, threads] :
       std::vector<std::pair<size_t, size_t>>{{2, 1}, {7, 3}, {64, 16}, {3000, 16}, {20000, 4}})
    EXPECT_EQ(ReadInRanges(opened, ranges, threads), expected) << ranges << " ranges";
  closedir(opened);
}

// A folder large enough to be read in ranges lists every entry once.
TEST(FolderRanges, ALargeFolderListsEveryEntryOnce) {
  TempFolder folder;
  std::vector<std::string> expected = {".", ".."};
  for (int file = 0; file < 20000; ++file) {
    expected.push_back(NameOfLength(file, 48));
    folder.WriteFile(expected.back(), "");
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ListAll(folder.Dialogue()), expected);
}

TEST(PathMapping, DialoguePathsAndHostPaths) {
  // An empty host path means that the text names nothing on this host, as with another drive, a
  // drive without a backslash or a null character inside. U+DC80, written ED B2 80, becomes the
  // single byte 80.
  const struct {
    std::string dialogue;
    std::string host;
  } cases[] = {
      {"C:\\", "/"},
      {"C:", "/"},
      {"c:\\home\\ann\\", "/home/ann/"},
      {"C:\\home\\ann\\song.wav", "/home/ann/song.wav"},
      {"C:\\a b\\.dot \xC3\xA9", "/a b/.dot \xC3\xA9"},
      {"D:\\x", ""},
      {"C:x", ""},
      {std::string("C:\\a\0b", 6), ""},
      // Only U+DC80..U+DCFF carry a byte: U+DC2F stays itself, never a '/'.
      {"C:\\a\xED\xB0\xAF.txt", "/a\xED\xB0\xAF.txt"},
      {"C:\\a\xED\xB2\x80.txt", "/a\x80.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(HostPathOf(c.dialogue), c.host) << c.dialogue;
  EXPECT_EQ(DialoguePathOf("/"), "C:\\");
  EXPECT_EQ(DialoguePathOf("/home/ann/"), "C:\\home\\ann\\");
  // A backslash in a host name has no spelling in a dialogue path, so the answer is empty rather
  // than a path to something else.
  EXPECT_EQ(DialoguePathOf("/home/a\\b"), "");
  // A relative path that begins like a drive would come back as no path.
  EXPECT_EQ(DialoguePathOf("c:x"), "");
  EXPECT_EQ(DialoguePathOf("/c:x"), "C:\\c:x");
  EXPECT_EQ(DialoguePathOf("notes/c:x"), "notes\\c:x");
}

TEST(PathMapping, NamesThatAreNotUtf8SurviveTheRoundTrip) {
  // These cover a lone byte, bytes that UTF-8 never uses, the encoded form of U+DC80 itself, a
  // valid name, a lead byte with nothing after it and three bytes of a four-byte character.
  const std::string names[] = {"caf\xE9.wav", "\xFF\xFE", "\xED\xB2\x80",
                               "ok\xC3\xA9",  "\xC3",     "\xF0\x9F\x8E"};
  for (const std::string& name : names) {
    const std::string host = "/tmp/" + name;
    const std::string dialogue = DialoguePathOf(host);
    ASSERT_FALSE(dialogue.empty());
    EXPECT_EQ(HostPathOf(dialogue), host);
  }
  // Different host names never meet in one dialogue name.
  EXPECT_NE(DialoguePathOf("/\xED\xB2\x80"), DialoguePathOf("/\x80"));
}

TEST(PathMapping, ABackslashInANameIsCarriedOnlyWhenAsked) {
  EXPECT_EQ(DialoguePathOf("/a\\b/"), "");
  SetBackslashNamesCarried(true);
  const std::string carried = DialoguePathOf("/a\\b/c");
  SetBackslashNamesCarried(false);
  EXPECT_EQ(carried,
            "C:\\a\xED\xB1\x9C"
            "b\\c");
  EXPECT_EQ(HostPathOf(carried), "/a\\b/c");
  EXPECT_EQ(ShownNameText(carried), "C:\\a\\b\\c");
  // A name whose own bytes spell U+DC5C stays apart from a backslash.
  EXPECT_NE(DialogueTextOfHostName("\xED\xB1\x9C"), DialogueTextOfHostName("\\"));
  SetBackslashNamesCarried(true);
  EXPECT_EQ(TypedNameText("a\\b \"x\\\\\"y\""),
            "a\xED\xB1\x9C"
            "b \"x\xED\xB1\x9C\\\"y\"");
  SetBackslashNamesCarried(false);
  EXPECT_EQ(TypedNameText("a\\b"), "a\\b");
}

}  // namespace
