/*
 * Moves the dialogue between real Windows drives and checks the path box, the selected item, the
 * remembered name and the drive list. A table gives the moves, each run in a fresh dialogue with a
 * fresh SeekpaneState. An empty path box means that the drive list is showing. Further tests cover
 * the choose-folder names and entries with hidden or system attributes.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/form/qt/qt_text.h"
#include "seekpane/seekpane.h"
#include "tests/fixture.h"

// Navigation on Windows' own drives: C: holds the temporary folder, Z: is
// Wine's view of the build machine's root, and SEEKPANE_UNREADABLE_DRIVE names
// a drive the system lists but cannot read (set up by the test script).

namespace {

void Press(const char* button) { QTest::mouseClick(Button(button), Qt::LeftButton); }

// Compares whole items, so a drive has to be given as it is listed, " <C:>".
bool Holds(const std::vector<std::string>& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// Takes only the first character, so "U", "U:" and "U:\" all give "U:". The result is empty when
// the variable is unset or empty.
std::string UnreadableDrive() {
  const char* letter = std::getenv("SEEKPANE_UNREADABLE_DRIVE");
  return letter == nullptr || *letter == '\0' ? std::string() : std::string(1, letter[0]) + ":";
}

struct Move {
  const char* what;
  std::string start;  // the path box after opening; {dir} the fixture folder
  std::function<void()> act;
  // Compared as it stands: {dir} is replaced in start but not here.
  std::string pathBox;
  std::string current;  // the selected item afterwards
  std::string lastFolderName;
};

class DriveNavigationTest : public DialogueTest {
 protected:
  void SetUp() override {
    DialogueTest::SetUp();
    folder_.MakeFolder("music");
    folder_.WriteFile("music/a.wav", WaveBytes());
  }
};

TEST_F(DriveNavigationTest, TheDriveListHoldsTheReadableDrivesOnly) {
  const std::vector<std::string> drives = DriveItems();
  EXPECT_TRUE(Holds(drives, " <C:>"));
  EXPECT_TRUE(Holds(drives, " <Z:>"));
  SeekpaneState.OpenPath = "C:\\";
  RunDialogue(0, [&] {
    Press("dlgUpDir");
    EXPECT_EQ(FromQt(PathBox()->text()), "");
    EXPECT_EQ(ListTexts(), drives);
    const std::string unreadable = UnreadableDrive();
    if (!unreadable.empty()) {
      // Bit 0 stands for A:, so U: is bit 20; the letter must be upper case for this to hold. The
      // check shows that the system does list the drive, so its absence from the dialogue comes
      // from its being unreadable.
      EXPECT_NE(GetLogicalDrives() & (1u << (unreadable[0] - 'A')), 0u) << unreadable;
      EXPECT_FALSE(Holds(ListTexts(), " <" + unreadable + ">"));
    }
  });
}

TEST_F(DriveNavigationTest, EachMoveBetweenDrivesEndsWhereItNames) {
  const std::string dir = folder_.Dialogue();
  // Without a prepared drive the rows still run, on a letter that the table takes as not existing.
  const std::string unreadable = UnreadableDrive().empty() ? "Q:" : UnreadableDrive();
  const std::vector<Move> moves = {
      {"up from C:'s root lists the drives with C: selected", "C:\\", [] { Press("dlgUpDir"); }, "",
       " <C:>", "C:"},
      {"up from Z:'s root lists the drives with Z: selected", "Z:\\", [] { Press("dlgUpDir"); }, "",
       " <Z:>", "Z:"},
      {"into a drive from the list", "C:\\",
       [] {
         // Entering a drive from the list does not change LastFolderName, so it stays at the "C:"
         // set by going up.
         Press("dlgUpDir");
         DoubleClickItem(" <Z:>");
       },
       "Z:\\", "", "C:"},
      {"paste another drive's root", "{dir}", [] { PasteIntoPathBox("Z:\\"); }, "Z:\\", "", ""},
      {"paste a drive without its backslash", "{dir}", [] { PasteIntoPathBox("Z:"); }, "Z:\\", "",
       ""},
      {"paste the unreadable drive", "{dir}", [&] { PasteIntoPathBox(unreadable + "\\"); }, "", "",
       ""},
      {"paste a folder on the unreadable drive", "{dir}",
       [&] { PasteIntoPathBox(unreadable + "\\music\\"); }, "", "", ""},
      {"paste a drive that does not exist", "{dir}", [] { PasteIntoPathBox("Q:\\"); }, "", "", ""},
      {"root of C:", "{dir}music\\", [] { Press("dlgRootDir"); }, "C:\\", "", ""},
      {"root of Z:", "Z:\\tmp\\", [] { Press("dlgRootDir"); }, "Z:\\", "", ""},
      {"up from Z:\\tmp re-selects it", "Z:\\tmp\\", [] { Press("dlgUpDir"); }, "Z:\\", " <tmp>",
       "tmp"},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.what);
    SeekpaneState = SeekpaneRecord{};
    SeekpaneState.OpenPath = InFolder(move.start, dir);
    RunDialogue(0, [&] {
      move.act();
      EXPECT_EQ(FromQt(PathBox()->text()), move.pathBox);
      // The unreadable or missing drive leaves no folder to fall back to, so the drive list must
      // appear, the same one DriveItems gives.
      if (move.pathBox.empty()) {
        EXPECT_EQ(ListTexts(), DriveItems());
      }
      EXPECT_EQ(CurrentText(), move.current);
    });
    EXPECT_EQ(SeekpaneState.LastFolderName, move.lastFolderName);
  }
}

// The name box shows the last part of the folder's path, "tmp" for Z:\tmp\, and the letter with
// its colon at the root.
TEST_F(DriveNavigationTest, ChooseFolderNamesADriveByItsLetter) {
  SeekpaneState.FolderPath = "Z:\\tmp\\";
  RunDialogue(2, [&] {
    EXPECT_EQ(FromQt(NameBox()->text()), "tmp");
    Press("dlgRootDir");
    EXPECT_EQ(FromQt(NameBox()->text()), "Z:");
  });
}

// The listing asks for hidden and system entries too: the dialogue shows
// them, set by their real attributes, beside the plain ones.
TEST_F(DriveNavigationTest, HiddenAndSystemEntriesAreListed) {
  struct Entry {
    const char* name;
    DWORD attributes;
    bool folder;
  };
  const Entry entries[] = {
      {"hidden.wav", FILE_ATTRIBUTE_HIDDEN, false},
      {"system.wav", FILE_ATTRIBUTE_SYSTEM, false},
      {"both.wav", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, false},
      {"secret", FILE_ATTRIBUTE_HIDDEN, true},
  };
  for (const Entry& entry : entries) {
    if (entry.folder)
      folder_.MakeFolder(entry.name);
    else
      folder_.WriteFile(entry.name, WaveBytes());
    // The attributes go on after the entry exists, through the wide call, which needs the host
    // path as UTF-16.
    const std::wstring path = WidePathOf(folder_.HostPath(entry.name));
    // An entry left plain would be listed anyway and prove nothing, so a failure ends the test.
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), entry.attributes)) << entry.name;
  }
  SeekpaneState.OpenPath = folder_.Dialogue();
  RunDialogue(0, [&] {
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{" <music>", " <secret>", "both.wav",
                                                     "hidden.wav", "system.wav"}));
    // A hidden folder must also open, not merely show.
    DoubleClickItem(" <secret>");
    EXPECT_EQ(FromQt(PathBox()->text()), folder_.Dialogue() + "secret\\");
  });
}

}  // namespace
