#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "portal/saved_path.h"
#include "tests/stalled_mount.h"

namespace {

using Clock = std::chrono::steady_clock;

// A final slash is enough, so not-yet/ counts as a folder though it does not exist. Without one
// the path must exist as a folder, so music does and not-yet.wav does not.
TEST(SavedPath, AFolderIsToldByItsFinalSlashOrByLookingItUp) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("seekpane-saved-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "music");
  std::ofstream(folder / "song.wav") << "RIFF";
  const struct {
    std::filesystem::path path;
    bool namesFolder;
  } cases[] = {
      {folder / "music", true},
      {folder.string() + "/music/", true},
      {folder.string() + "/not-yet/", true},
      {folder / "song.wav", false},
      {folder / "not-yet.wav", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NamesAFolder(c.path), c.namesFolder) << c.path;
  std::filesystem::remove_all(folder);
}

// What SaveFiles asks about: a file, a folder, and a link that leads nowhere,
// which a saved file would be written through.
TEST(SavedPath, AnEntryIsToldAFileAFolderOrFree) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("seekpane-entries-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "music");
  std::ofstream(folder / "song.wav") << "RIFF";
  std::filesystem::create_symlink(folder / "gone", folder / "dangling");
  const struct {
    std::string name;
    NameState state;
  } cases[] = {
      {"music", NameState::Folder},      {"song.wav", NameState::File},
      {"dangling", NameState::File},     {"new.wav", NameState::Free},
      {"gone/new.wav", NameState::Free},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EntryStateOf((folder / c.name).string()), c.state) << c.name;
  std::filesystem::remove_all(folder);
}

// A Save whose folder sits on a mount that stopped answering is not held up:
// the path counts as no folder within the bound.
TEST(SavedPath, APathOnADeadMountNamesNoFolderWithinTheBound) {
  StalledMount mount;
  if (!mount.Ready()) GTEST_SKIP() << mount.SkipReason();
  Watchdog watchdog(mount, std::chrono::seconds(30));
  // A steady clock is used because a change of the system time would distort the measured wait.
  const auto start = Clock::now();
  const bool namesFolder = NamesAFolder(mount.Path() + "/shares/nas");
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_FALSE(namesFolder);
  EXPECT_LT(seconds, 3.0);
  mount.Release();
}

// SaveFiles into a folder that stopped answering learns nothing of its names,
// within the bound, and so answers none of them unasked.
TEST(SavedPath, AnEntryOnADeadMountIsToldNothingOfWithinTheBound) {
  StalledMount mount;
  if (!mount.Ready()) GTEST_SKIP() << mount.SkipReason();
  Watchdog watchdog(mount, std::chrono::seconds(30));
  const auto start = Clock::now();
  const NameState state = EntryStateOf(mount.Path() + "/shares/nas/a.txt");
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_EQ(state, NameState::Unknown);
  EXPECT_LT(seconds, 3.0);
  mount.Release();
}

}  // namespace
