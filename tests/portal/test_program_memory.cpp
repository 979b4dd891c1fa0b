// The folders the backend keeps per program, in a configuration folder of the
// test's own, read back as a later dialogue process reads them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "portal/program_memory.h"

namespace {

namespace fs = std::filesystem;

// The saves flag stays false unless a test passes it, so a Folder request stands for Choose Folder
// by default and for SaveFiles when the flag is set.
ChooserRequest RequestOf(ChooserKind kind, const std::string& program, bool saves = false) {
  ChooserRequest request;
  request.kind = kind;
  request.appId = program;
  request.saves = saves;
  return request;
}

// A host folder with or without its final slash, the root as "/".
std::string Folder(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

class ProgramMemory : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folders, and
    // the remove_all below clears what an earlier run with the same id left.
    root_ = fs::temp_directory_path() / ("seekpane-memory-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    for (const char* folder : {"home", "config", "one/deep", "two", "saved"})
      fs::create_directories(root_ / folder);
    // HOME is the start expected where nothing is remembered, and XDG_CONFIG_HOME the place where
    // portal.conf has to turn up. Both are set before UsePortalSettings and before a test
    // remembers a choice.
    setenv("HOME", (root_ / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    UsePortalSettings();
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string At(const std::string& name) const { return (root_ / name).string(); }

  fs::path root_;
};

TEST_F(ProgramMemory, KeepsOpenAndSaveApartForEachProgram) {
  const ChooserRequest openOne = RequestOf(ChooserKind::Open, "org.one");
  const ChooserRequest folderOne = RequestOf(ChooserKind::Folder, "org.one");
  const ChooserRequest openTwo = RequestOf(ChooserKind::Open, "org.two");
  const ChooserRequest saveNone = RequestOf(ChooserKind::Save, "", true);
  const ChooserRequest saveFilesNone = RequestOf(ChooserKind::Folder, "", true);
  const ChooserRequest openNone = RequestOf(ChooserKind::Open, "");
  RememberChoice(openOne, At("one/deep/a.txt"));
  RememberChoice(openTwo, At("two/b.txt"));
  RememberChoice(saveFilesNone, At("saved"));
  // The file under the test's own configuration folder shows that the choices went there and not
  // into the user's settings.
  EXPECT_TRUE(fs::exists(root_ / "config/seekpane/portal.conf"));
  const struct {
    const char* what;
    // A reference is enough even for the last case: the temporary request bound to it in the
    // braces lives as long as the array.
    const ChooserRequest& request;
    std::string start;
  } cases[] = {
      {"Open of the first program", openOne, At("one/deep")},
      {"Choose Folder shares Open's", folderOne, At("one/deep")},
      {"Open of the second program", openTwo, At("two")},
      {"Save of the empty app_id, kept by its SaveFiles", saveNone, At("saved")},
      {"Open of the empty app_id, kept apart from its Save", openNone, At("home")},
      {"a program never seen", RequestOf(ChooserKind::Open, "org.three"), At("home")},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(Folder(StartFolderOf(each.request)), each.start) << each.what;
  }
}

TEST_F(ProgramMemory, AFolderGoneGivesTheNearestAbove) {
  const ChooserRequest open = RequestOf(ChooserKind::Open, "org.one");
  RememberChoice(open, At("one/deep/a.txt"));
  // The remembered folder is gone but its parent still stands, so the start moves up one level,
  // from one/deep to one.
  fs::remove_all(root_ / "one/deep");
  EXPECT_EQ(Folder(StartFolderOf(open)), At("one"));
  fs::remove_all(root_ / "one");
  // Now the name one exists again, but as a plain file. Existing is not enough for a start folder,
  // so the search has to pass over it and end at root_.
  std::ofstream(root_ / "one") << "a file where the folder was\n";
  EXPECT_EQ(Folder(StartFolderOf(open)), root_.string());
}

}  // namespace
