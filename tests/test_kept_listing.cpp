#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "platform/errors.h"
#include "platform/files/file_system.h"
#include "platform/files/kept_entries.h"
#include "tests/change_shows.h"
#include "tests/fixture.h"

namespace {

// A folder's entries are enumerated again only when its times show a change;
// these tests change folders in every way a listing must notice. The folders
// are made once and left to age, since a folder changed in the last moments
// is never served from what was kept of it.
class KeptListingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    for (const char* sub : {"unchanged", "added", "removed", "replaced", "relinked"}) {
      const std::string at = std::string(sub) + "/";
      folder_->MakeFolder(sub);
      folder_->MakeFolder(at + "music");
      folder_->WriteFile(at + "ten.bin", "0123456789");
      // One entry tells the folders apart.
      folder_->WriteFile(at + "own-" + sub, "o");
      folder_->WriteFile(at + ".hidden", "x");
      folder_->WriteFile(at + "caf\xE9", "latin-1 name");
      folder_->MakeFolder(at + "target");
      // The link leads out of its folder, so that its target changes alone.
      folder_->WriteFile(std::string(sub) + ".target", "t");
      EXPECT_EQ(symlink(("../" + std::string(sub) + ".target").c_str(),
                        folder_->HostPath(at + "link").c_str()),
                0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override { ForgetKeptEntries(); }

  static std::string At(const std::string& sub) { return folder_->Dialogue() + sub + "\\"; }

  // Each entry with its attributes and, for a regular file, its first bytes,
  // read as the listing reaches it.
  static std::vector<std::string> Listed(const std::string& folder) {
    std::vector<std::string> entries;
    std::vector<unsigned char> bytes;
    for (std::string name = ListFirst(folder + "*.*", 22); !name.empty(); name = ListNext()) {
      std::string entry = name + " " + std::to_string(Attributes(folder + name));
      try {
        ReadBytes(folder + name, 1, bytes);
        entry += " " + std::string(bytes.begin(), bytes.end());
      } catch (const PlatformError&) {
      }
      entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
  }

  static TempFolder* folder_;
};

TempFolder* KeptListingTest::folder_ = nullptr;

TEST_F(KeptListingTest, AnUnchangedFolderListsTheSameEveryTime) {
  const std::vector<std::string> expected = {
      ". 18",       ".. 18",    ".hidden 2 x",       "caf\xED\xB3\xA9 0 l",
      "link 0 t",   "music 16", "own-unchanged 0 o", "target 16",
      "ten.bin 0 0"};
  for (int again = 0; again < 3; ++again)
    EXPECT_EQ(Listed(At("unchanged")), expected) << "listing " << again;
}

TEST_F(KeptListingTest, EveryChangeToAFolderShowsInTheNextListing) {
  const struct {
    const char* sub;
    std::function<void(const std::string&)> change;
    const char* appears;
    const char* disappears;
  } cases[] = {
      {"added", [](const std::string& at) { folder_->WriteFile(at + "new.bin", "n"); },
       "new.bin 0 n", nullptr},
      {"removed",
       [](const std::string& at) { std::remove(folder_->HostPath(at + "ten.bin").c_str()); },
       nullptr, "ten.bin 0 0"},
      {"replaced",
       [](const std::string& at) {
         std::remove(folder_->HostPath(at + "ten.bin").c_str());
         folder_->MakeFolder(at + "ten.bin");
       },
       "ten.bin 16", "ten.bin 0 0"},
      // The folder itself does not change when a link's target does.
      {"relinked",
       [](const std::string&) {
         std::remove(folder_->HostPath("relinked.target").c_str());
         folder_->MakeFolder("relinked.target");
       },
       "link 16", "link 0 t"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.sub);
    const std::vector<std::string> before = Listed(At(each.sub));
    const std::string own = "own-" + std::string(each.sub) + " 0 o";
    EXPECT_EQ(std::count(before.begin(), before.end(), own), 1) << "another folder's entries";
    each.change(std::string(each.sub) + "/");
    const std::vector<std::string> after = Listed(At(each.sub));
    ExpectChangeShows(before, after, each.appears, each.disappears);
  }
}

}  // namespace
