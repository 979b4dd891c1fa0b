/*
 * Drives the file dialogue as a user would, by pasting, typing and pressing buttons, and checks
 * the path box, the list, the current item and the caption. Two tables hold rows that are each run
 * from a freshly reset SeekpaneState. That global record carries data both ways: a test sets its
 * OpenPath or FolderPath before RunDialogue and can read LastFolderName afterwards, while the
 * widgets are checked inside the function handed to RunDialogue. The last test takes the
 * permissions off a folder and compares the caption with what reached standard error.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/form/qt/qt_text.h"
#include "seekpane/seekpane.h"
#include "tests/fixture.h"
#include "tests/unprivileged.h"

namespace {

// End comes first to put the cursor behind the whole path and drop any selection, which the typed
// character would replace.
void TypeAtEndOfPathBox(char key) {
  QTest::keyClick(PathBox(), Qt::Key_End);
  QTest::keyClick(PathBox(), key);
}

void Press(const char* button) { QTest::mouseClick(Button(button), Qt::LeftButton); }

// One row of the table: start and pathBox may hold {dir}, which InFolder fills in with the fixture
// folder's path.
struct Move {
  const char* what;
  std::string start;                            // the path box after opening
  std::function<void(const std::string&)> act;  // given the fixture folder
  std::string pathBox;
  std::vector<std::string> items;  // checked when not empty
  std::string current;
  std::string lastFolderName;
};

class NavigationTest : public DialogueTest {
 protected:
  void SetUp() override {
    DialogueTest::SetUp();
    // One name begins with the other, to show that selecting music again does not land on musical.
    folder_.MakeFolder("music");
    folder_.MakeFolder("musical");
    folder_.WriteFile("music/a.wav", WaveBytes());
    folder_.WriteFile("song.wav", WaveBytes());
  }
  void TearDown() override { DialogueTest::TearDown(); }
};

TEST_F(NavigationTest, EachMoveEndsInTheFolderItNames) {
  const std::string dir = folder_.Dialogue();
  const size_t parentEnd = dir.rfind('\\', dir.size() - 2) + 1;
  const std::string parent = dir.substr(0, parentEnd);
  const std::string dirName = dir.substr(parentEnd, dir.size() - 1 - parentEnd);
  const std::vector<std::string> dirItems = {" <music>", " <musical>", "song.wav"};
  const std::vector<Move> moves = {
      {"paste without the final backslash",
       "C:\\",
       [](const std::string& d) { PasteIntoPathBox(d + "music"); },
       "{dir}music\\",
       {"a.wav"},
       "",
       ""},
      {"paste with the final backslash",
       "C:\\",
       [](const std::string& d) { PasteIntoPathBox(d + "music\\"); },
       "{dir}music\\",
       {"a.wav"},
       "",
       ""},
      {"paste a missing folder", "C:\\",
       [](const std::string& d) { PasteIntoPathBox(d + "missing\\"); }, "{dir}", dirItems, "", ""},
      {"paste a missing folder several levels deep", "C:\\",
       [](const std::string& d) { PasteIntoPathBox(d + "gone\\deeper\\still"); }, "{dir}", dirItems,
       "", ""},
      {"paste a path missing from just below the root",
       "{dir}",
       [](const std::string&) { PasteIntoPathBox("C:\\no such folder of seekpane\\deeper\\"); },
       "C:\\",
       {},
       "",
       ""},
      {"paste a missing path of a megabyte, deep and long", "C:\\",
       [](const std::string& d) {
         // Each level adds 5 characters, 500000 for all of them, and the last name adds as many
         // again. The dialogue must still fall back to the nearest folder that exists.
         std::string deep = d;
         for (int level = 0; level < 100000; ++level) deep += "gone\\";
         PasteIntoPathBox(deep + std::string(500000, 'x'));
       },
       "{dir}", dirItems, "", ""},
      {"paste a file's path", "C:\\",
       [](const std::string& d) { PasteIntoPathBox(d + "song.wav"); }, "{dir}", dirItems, "", ""},
      {"type a character that names no folder", "{dir}",
       [](const std::string&) { TypeAtEndOfPathBox('x'); }, "{dir}", dirItems, "", ""},
      {"paste the root of a drive that does not exist",
       "{dir}",
       [](const std::string&) { PasteIntoPathBox("Q:\\"); },
       "",
       {" <C:>"},
       "",
       ""},
      {"paste a lower-case drive root",
       "{dir}",
       [](const std::string&) { PasteIntoPathBox("c:\\"); },
       "c:\\",
       {},
       "",
       ""},
      {"up from a folder re-selects it", "{dir}music\\",
       [](const std::string&) { Press("dlgUpDir"); }, "{dir}", dirItems, " <music>", "music"},
      {"up twice re-selects the fixture folder",
       "{dir}music\\",
       [](const std::string&) {
         Press("dlgUpDir");
         Press("dlgUpDir");
       },
       parent,
       {},
       " <" + dirName + ">",
       dirName},
      {"up from the root lists the drives",
       "C:\\",
       [](const std::string&) { Press("dlgUpDir"); },
       "",
       {" <C:>"},
       " <C:>",
       "C:"},
      {"up with an empty path box stays there",
       "{dir}",
       [](const std::string&) {
         // A drive that does not exist empties the path box and lists the drives, which is the
         // state the press after it needs.
         PasteIntoPathBox("Q:\\");
         Press("dlgUpDir");
       },
       "",
       {" <C:>"},
       "",
       ""},
      {"root", "{dir}music\\", [](const std::string&) { Press("dlgRootDir"); }, "C:\\", {}, "", ""},
      {"root with an empty path box stays there",
       "{dir}",
       [](const std::string&) {
         PasteIntoPathBox("Q:\\");
         Press("dlgRootDir");
       },
       "",
       {" <C:>"},
       "",
       ""},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.what);
    // Without a fresh record the LastFolderName of the row before would carry over and could
    // select an item.
    SeekpaneState = SeekpaneRecord{};
    SeekpaneState.OpenPath = InFolder(move.start, dir);
    RunDialogue(0, [&] {
      move.act(dir);
      EXPECT_EQ(FromQt(PathBox()->text()), InFolder(move.pathBox, dir));
      if (!move.items.empty()) {
        EXPECT_EQ(ListTexts(), move.items);
      }
      EXPECT_EQ(CurrentText(), move.current);
    });
    EXPECT_EQ(SeekpaneState.LastFolderName, move.lastFolderName);
  }
}

TEST_F(NavigationTest, TheFolderLeftStaysRememberedAcrossOtherMoves) {
  SeekpaneState.OpenPath = folder_.Dialogue() + "music\\";
  RunDialogue(0, [&] {
    // Going up stores music; neither the root button nor the paste replaces it, and the paste
    // finds its item again.
    Press("dlgUpDir");
    Press("dlgRootDir");
    PasteIntoPathBox(folder_.Dialogue());
    // ' <music>' comes before ' <musical>' and holds the name from its third character.
    EXPECT_EQ(CurrentText(), " <music>");
  });
  EXPECT_EQ(SeekpaneState.LastFolderName, "music");
}

TEST_F(NavigationTest, ChooseFolderNamesEachListedFolderInTheNameBox) {
  // This dialogue starts from FolderPath, not OpenPath. The name box follows the folder: music
  // without its backslash, then C: at the root.
  SeekpaneState.FolderPath = folder_.Dialogue() + "music\\";
  RunDialogue(2, [&] {
    EXPECT_EQ(FromQt(NameBox()->text()), "music");
    Press("dlgRootDir");
    EXPECT_EQ(FromQt(NameBox()->text()), "C:");
  });
}

// Runs body with standard error sent to a file, and returns what was written.
std::string StandardErrorOf(const std::function<void()>& body) {
  // Text buffered before the switch must go to the old target, and text buffered by body must be
  // flushed before the switch back, or each would land in the wrong place.
  std::fflush(stderr);
  char name[] = "/tmp/seekpane-stderr-XXXXXX";
  const int file = mkstemp(name);
  const int saved = dup(2);
  dup2(file, 2);
  body();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(file);
  // Opened anew by name to read from the start, hence the unlink only after reading.
  std::ifstream in(name);
  std::stringstream text;
  text << in.rdbuf();
  unlink(name);
  return text.str();
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each way into a folder that cannot be listed: the dialogue stays there, its
// caption says why with the folder as the host names it, standard error is
// told once in the same words, and the caption comes back once a folder lists.
struct WayIn {
  const char* what;
  bool startsThere;
  std::function<void(const TempFolder&)> act;
};

TEST(UnlistableFolderTest, IsReportedAndTheDialogueStaysUsable) {
  // Root may list a folder whatever its mode, so the test runs again by its name without
  // privileges; the string must match the suite and test names.
  if (geteuid() == 0) {
    std::string why;
    if (!RunUnprivileged("UnlistableFolderTest.IsReportedAndTheDialogueStaysUsable", why))
      GTEST_SKIP() << "cannot test an unlistable folder as root: " << why;
    return;
  }
  // No fixture guards the global record here, so it is saved now and put back at the end.
  const SeekpaneRecord kept = SeekpaneState;
  TempFolder folder;
  folder.MakeFolder("locked");
  folder.WriteFile("song.wav", WaveBytes());
  ASSERT_EQ(chmod(folder.HostPath("locked").c_str(), 0), 0);
  const std::string locked = folder.Dialogue() + "locked\\";
  const std::string message = "Cannot list " + folder.HostPath("locked/") + ": permission denied";
  const std::vector<WayIn> ways = {
      {"double-click its item", false, [](const TempFolder&) { DoubleClickItem(" <locked>"); }},
      {"paste its path", false,
       [](const TempFolder& at) { PasteIntoPathBox(at.Dialogue() + "locked\\"); }},
      {"open the dialogue there", true, [](const TempFolder&) {}},
      {"list it again with F5", true,
       [](const TempFolder&) { QTest::keyClick(FileList(), Qt::Key_F5); }},
  };
  for (const WayIn& way : ways) {
    SCOPED_TRACE(way.what);
    SeekpaneState = SeekpaneRecord{};
    SeekpaneState.OpenPath = way.startsThere ? locked : folder.Dialogue();
    const std::string report = StandardErrorOf([&] {
      RunDialogue(0, [&] {
        way.act(folder);
        EXPECT_EQ(FromQt(PathBox()->text()), locked);
        EXPECT_EQ(Caption(), message);
        EXPECT_TRUE(ListTexts().empty());
        Press("dlgUpDir");
        EXPECT_EQ(FromQt(PathBox()->text()), folder.Dialogue());
        EXPECT_EQ(Caption(), "Open...");
        EXPECT_EQ(ListTexts(), (std::vector<std::string>{" <locked>", "song.wav"}));
        EXPECT_EQ(CurrentText(), " <locked>");
        PasteIntoPathBox(locked);
        Press("dlgRootDir");
        EXPECT_EQ(FromQt(PathBox()->text()), "C:\\");
        EXPECT_EQ(Caption(), "Open...");
      });
    });
    // The way in and the paste after it, each told once.
    EXPECT_EQ(LinesOf(report), (std::vector<std::string>(2, "Seekpane: " + message)));
  }
  SeekpaneState = kept;
}

}  // namespace
