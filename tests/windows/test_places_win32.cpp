/*
 * Checks the list from FindPlaces() against the running machine rather than fixed data. One pass
 * over the places tests each entry and gathers the drive paths, and a second pass builds the
 * expected drives from the Win32 drive mask, so the two lists can be compared at the end.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/places.h"
#include "platform/files/win32/wide_paths.h"

namespace {

std::string Described(const Place& place) {
  return std::to_string(static_cast<int>(place.kind)) + " '" + place.label + "' " + place.path;
}

// The profile's known folders that exist, then every drive in its letter's
// order, each by a path that ends with a backslash and that answers here.
TEST(WindowsPlaces, KnownFoldersThenTheDrivesWithTheirLabels) {
  const std::vector<Place> places = FindPlaces();
  // Fatal, because places[0] is read next.
  ASSERT_FALSE(places.empty());
  EXPECT_EQ(places[0].kind, PlaceKind::Home);
  EXPECT_EQ(places[0].label, "");
  const char* profile = std::getenv("USERPROFILE");
  if (profile != nullptr) {
    EXPECT_EQ(places[0].path, std::string(profile) + "\\");
  }
  std::vector<std::string> drives;
  for (size_t index = 0; index < places.size(); ++index) {
    const Place& place = places[index];
    std::printf("%s\n", Described(place).c_str());
    EXPECT_TRUE(place.answers) << Described(place);
    // Also fatal, since back() on an empty string is undefined.
    ASSERT_FALSE(place.path.empty());
    EXPECT_EQ(place.path.back(), '\\') << Described(place);
    // Strictly greater, so two neighbouring folders can't share a kind; drives are exempt because
    // they all have the same one.
    if (index > 0 && place.kind != PlaceKind::Drive) {
      EXPECT_GT(place.kind, places[index - 1].kind) << Described(place);
    }
    if (place.kind == PlaceKind::Drive) {
      drives.push_back(place.path);
      const std::string letter = place.path.substr(0, 2);
      // The size test demands text before the suffix and keeps size() - 4 from wrapping: "OS (C:)"
      // has 7 characters and passes, " (C:)" has 5 and fails.
      const bool labelled = place.label.size() > letter.size() + 3 &&
                            place.label.compare(place.label.size() - 4, 4, "(" + letter + ")") == 0;
      EXPECT_TRUE(place.label == letter || labelled) << Described(place);
    } else if (place.kind != PlaceKind::Home) {
      EXPECT_FALSE(place.label.empty()) << Described(place);
    }
  }
  std::vector<std::string> expected;
  const DWORD mask = GetLogicalDrives();
  for (int index = 0; index < 26; ++index) {
    // Bit 0 is A, so a mask of 0b1100 yields C and D.
    if ((mask & (1u << index)) == 0) continue;
    const std::wstring root = {static_cast<wchar_t>(L'A' + index), L':', L'\\'};
    const UINT type = GetDriveTypeW(root.c_str());
    if (type != DRIVE_NO_ROOT_DIR && type != DRIVE_UNKNOWN)
      expected.push_back(std::string(1, static_cast<char>('A' + index)) + ":\\");
  }
  // Vector equality also checks order, so the drives must come in letter order without repeats.
  EXPECT_EQ(drives, expected);
  EXPECT_FALSE(drives.empty());
}

}  // namespace
