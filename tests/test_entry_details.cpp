/*
 * Tests the asking for and later arrival of file sizes and modification times for listed folder
 * entries. A test walks a listing with ListFirstInto and ListNextInto, passes each path to
 * AskDetails for a number, then polls through AwaitAll and matches results to names by that
 * number. The listing, the numbering and the outstanding count are shared state outside the test
 * objects, so starting a new listing discards earlier requests. The cases cover ordinary entries
 * and links, files removed or rewritten between listing and asking, a restarted listing, and a
 * mount that does not answer.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "platform/files/entry_details.h"
#include "platform/files/file_system.h"
#include "platform/files/read_ahead.h"
#include "seekpane/seekpane.h"
#include "tests/fixture.h"
#include "tests/stalled_mount.h"

namespace {

using Clock = std::chrono::steady_clock;

// Folders and hidden names have to be listed too, since the tests expect details for entries such
// as music and .hidden.
constexpr int32_t AllEntries = AttributeFolder | AttributeHidden | AttributeSystem;
constexpr int64_t Billion = 1000000000;

void SetModified(const std::string& host, int64_t nanoseconds, int flags = 0) {
  // Rounds down rather than toward zero, because the nanosecond part of a timespec may not be
  // negative. For -5 * Billion + 250 the inner division gives 4, so seconds is -5 and the
  // remainder is 250; plain division would give -4 and a negative remainder.
  const int64_t seconds =
      nanoseconds >= 0 ? nanoseconds / Billion : -((-nanoseconds - 1) / Billion) - 1;
  // UTIME_OMIT leaves the access time as it is; only the second entry, the modification time, is
  // set.
  const timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds - seconds * Billion}};
  // A failed ASSERT here returns from this helper only, and the calling test carries on.
  ASSERT_EQ(utimensat(AT_FDCWD, host.c_str(), times, flags), 0) << host;
}

// Takes what arrives until every entry asked for has arrived or the deadline
// passes, keyed by number.
std::map<int32_t, EntryDetails> AwaitAll(std::chrono::seconds deadline) {
  std::map<int32_t, EntryDetails> all;
  std::vector<ArrivedDetails> arrived;
  const auto until = Clock::now() + deadline;
  for (;;) {
    arrived.clear();
    TakeArrivedDetails(arrived);
    for (const ArrivedDetails& one : arrived) {
      EXPECT_EQ(all.count(one.number), 0u) << "arrived twice: " << one.number;
      all[one.number] = one.details;
    }
    // On a timeout the map comes back incomplete without a failure of its own, so callers have to
    // check its size or contents.
    if (DetailsOutstanding() == 0 || Clock::now() > until) return all;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Lists folder, asking for the details of every entry but the dots, and
// awaits them; by name.
std::map<std::string, EntryDetails> DetailsOfListing(const std::string& folder) {
  // Results carry only a number, so the name is kept here under the number AskDetails returned.
  std::map<int32_t, std::string> names;
  std::string name;
  for (ListFirstInto(folder + "*.*", AllEntries, name); !name.empty(); ListNextInto(name)) {
    if (name != "." && name != "..") names[AskDetails(folder + name)] = name;
  }
  std::map<std::string, EntryDetails> byName;
  for (const auto& [number, details] : AwaitAll(std::chrono::seconds(10)))
    byName[names.at(number)] = details;
  return byName;
}

class EntryDetailsTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(EntryDetailsTest, EachEntryHasItsSizeAndTimeOrNotKnown) {
  const struct {
    std::string name;
    size_t size;
    int64_t modified;
  } files[] = {
      {"empty.txt", 0, 1000 * Billion + 1},
      {"ten.bin", 10, 1700000000 * Billion + 123456789},
      {".hidden", 3, 86400 * Billion},
      {"before-1970.txt", 1, -5 * Billion + 250},
  };
  for (const auto& file : files) {
    folder_.WriteFile(file.name, std::string(file.size, 'x'));
    // The time is set after the write, since writing would replace it with the current time.
    SetModified(folder_.HostPath(file.name), file.modified);
  }
  folder_.MakeFolder("music");
  SetModified(folder_.HostPath("music"), 1600000000 * Billion);
  ASSERT_EQ(symlink("ten.bin", folder_.HostPath("link-to-ten").c_str()), 0);
  ASSERT_EQ(symlink("/nonexistent/target", folder_.HostPath("dangling").c_str()), 0);

  const std::map<std::string, EntryDetails> details = DetailsOfListing(folder_.Dialogue());
  // Four files, the folder and two links make seven; an entry that missed the deadline shows up
  // here, before at() could throw.
  ASSERT_EQ(details.size(), 7u);
  for (const auto& file : files) {
    const EntryDetails& got = details.at(file.name);
    EXPECT_TRUE(got.known) << file.name;
    EXPECT_EQ(got.size, file.size) << file.name;
    EXPECT_EQ(got.modifiedNanoseconds, file.modified) << file.name;
  }
  // A folder's size is not told; a link tells what it leads to.
  EXPECT_TRUE(details.at("music").known);
  EXPECT_EQ(details.at("music").size, 0u);
  EXPECT_EQ(details.at("music").modifiedNanoseconds, 1600000000 * Billion);
  EXPECT_TRUE(details.at("link-to-ten").known);
  EXPECT_EQ(details.at("link-to-ten").size, 10u);
  EXPECT_EQ(details.at("link-to-ten").modifiedNanoseconds, 1700000000 * Billion + 123456789);
  EXPECT_FALSE(details.at("dangling").known);
}

TEST_F(EntryDetailsTest, AnEntryGoneOrChangedAfterItWasListedIsNeverGivenWrongFigures) {
  folder_.WriteFile("gone.txt", "bytes");
  folder_.WriteFile("read.bin", "0123456789");
  SetModified(folder_.HostPath("read.bin"), 1500000000 * Billion);
  const std::string folder = folder_.Dialogue();
  std::map<std::string, int32_t> numbers;
  std::vector<unsigned char> bytes;
  std::string name;
  for (ListFirstInto(folder + "*.*", AllEntries, name); !name.empty(); ListNextInto(name)) {
    if (name == "gone.txt") {
      // The name has already been listed, so the request below is for an entry that no longer
      // exists.
      ASSERT_EQ(unlink(folder_.HostPath(name).c_str()), 0);
    }
    if (name == "read.bin") {
      // Read as the content filter reads it, then changed before its details are asked.
      ReadBytes(folder + name, 4, bytes);
      folder_.WriteFile(name, "longer than it was when it was read");
    }
    numbers[name] = AskDetails(folder + name);
  }
  // A path outside the listing is looked up as it stands.
  numbers["elsewhere"] = AskDetails(folder + "read.bin");
  numbers["nothing"] = AskDetails(folder + "no-such-file");
  const std::map<int32_t, EntryDetails> details = AwaitAll(std::chrono::seconds(10));
  EXPECT_EQ(DetailsOutstanding(), 0);
  EXPECT_FALSE(details.at(numbers["gone.txt"]).known);
  EXPECT_FALSE(details.at(numbers["nothing"]).known);
  // Within the listing, the figures from the time of the read are expected, 10 bytes and the old
  // time, although the file has since grown.
  const EntryDetails& read = details.at(numbers["read.bin"]);
  EXPECT_TRUE(read.known);
  EXPECT_EQ(read.size, 10u);
  EXPECT_EQ(read.modifiedNanoseconds, 1500000000 * Billion);
  // The same path asked after the listing ran out gives the current size: the replacement text is
  // 35 characters long.
  EXPECT_EQ(details.at(numbers["elsewhere"]).size, 35u);
}

TEST_F(EntryDetailsTest, ANewListingForgetsWhatTheOneBeforeWasAsked) {
  folder_.WriteFile("one.txt", "1");
  const std::string folder = folder_.Dialogue();
  std::string name;
  for (ListFirstInto(folder + "*.*", AllEntries, name); !name.empty(); ListNextInto(name))
    AskDetails(folder + name);
  // The two dots and one.txt make three, and none has been taken yet.
  EXPECT_EQ(DetailsOutstanding(), 3);
  ListFirstInto(folder + "*.*", AllEntries, name);
  EXPECT_EQ(DetailsOutstanding(), 0);
  // Numbering starts again from 0 with each listing, so a number means nothing once another
  // listing has begun.
  EXPECT_EQ(AskDetails(folder + name), 0);
  const std::map<int32_t, EntryDetails> details = AwaitAll(std::chrono::seconds(10));
  // Only the request made since the restart may arrive; a late result from the first three would
  // raise this count or repeat a number.
  EXPECT_EQ(details.size(), 1u);
}

TEST(EntryDetailsOnAStalledMount, ADeadEntryIsNotKnownWithinTheBoundAndNothingWaitsForIt) {
  StalledMount mount;
  if (!mount.Ready()) GTEST_SKIP() << mount.SkipReason();
  // Declared after the mount it refers to, so it is destroyed first.
  Watchdog watchdog(mount, std::chrono::seconds(60));
  const std::string shares = DialoguePathOf(mount.Path() + "/shares/");
  const auto start = Clock::now();
  std::map<int32_t, std::string> names;
  std::string name;
  for (ListFirstInto(shares + "*.*", AllEntries, name); !name.empty(); ListNextInto(name)) {
    if (name != "." && name != "..") names[AskDetails(shares + name)] = name;
  }
  // Measured before any waiting, so it covers listing and asking alone.
  const double asked = std::chrono::duration<double>(Clock::now() - start).count();
  const std::map<int32_t, EntryDetails> details = AwaitAll(std::chrono::seconds(20));
  const double arrived = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_LT(asked, 0.5) << "asking waited on the mount";
  EXPECT_EQ(DetailsOutstanding(), 0);
  const double bound = std::chrono::duration<double>(HeadReadBound).count();
  // The dead entry may use up the whole read bound; the two extra seconds allow for polling and
  // scheduling.
  EXPECT_LT(arrived, bound + 2);
  std::map<std::string, EntryDetails> byName;
  for (const auto& [number, one] : details) byName[names.at(number)] = one;
  // Checked first because operator[] below would insert a missing entry instead of reporting it.
  ASSERT_EQ(byName.count("nas"), 1u);
  EXPECT_FALSE(byName["nas"].known);
  // Entries beside the dead one must still get their figures.
  EXPECT_TRUE(byName["song.wav"].known);
  EXPECT_EQ(byName["song.wav"].size, 64u);
  EXPECT_TRUE(byName["live"].known);
}

}  // namespace
