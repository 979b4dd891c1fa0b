/*
 * Checks how NamesAFolder tells a folder from a file, first on real and missing paths in a
 * temporary folder, then on a mount that never answers, where the time it takes matters as much as
 * the result.
 */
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

}  // namespace
