/*
 * Checks what the file dialogue shows as it opens and what it leaves behind in the shared
 * SeekpaneState record. A test puts a start path into that record, or leaves it empty, and calls
 * RunDialogue with a kind and a callback that inspects the widgets while the dialogue is up.
 * Checks placed after RunDialogue read the record once the dialogue has gone. The expected
 * listings rest on the fixture folder holding one subfolder, music, and one file, song.wav.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "platform/form/qt/qt_text.h"
#include "seekpane/dialogue_request.h"
#include "seekpane/seekpane.h"
#include "tests/fixture.h"

namespace {

struct Opening {
  // 0 opens a file, 1 saves one, 2 chooses a folder; it also decides which path of SeekpaneState
  // receives startPath.
  int kind;
  std::string startPath;  // with {dir} standing for the fixture folder
  std::string caption;
  std::string okCaption;
  // May hold {dir} as startPath does; nameBox is compared as it stands.
  std::string pathBox;
  std::string nameBox;
};

class OpeningTest : public DialogueTest {
 protected:
  void SetUp() override {
    DialogueTest::SetUp();
    folder_.MakeFolder("music");
    folder_.WriteFile("song.wav", WaveBytes());
  }
  void TearDown() override { DialogueTest::TearDown(); }
};

TEST_F(OpeningTest, EachKindShowsItsCaptionsPathAndName) {
  const std::string dir = folder_.Dialogue();  // ends with a backslash
  const std::string parentName = InFolder("{dir}", dir).substr(0, dir.size() - 1);
  const std::string folderName = parentName.substr(parentName.rfind('\\') + 1);
  // For a folder, the final backslash decides: "{dir}music\" opens music itself and names it,
  // while "{dir}music" opens its parent and puts the parent's own name in the name box.
  const std::vector<Opening> openings = {
      {0, "{dir}song.wav", "Open...", "Open", "{dir}", "song.wav"},
      {0, "{dir}", "Open...", "Open", "{dir}", ""},
      {1, "{dir}new.wav", "Save...", "Save", "{dir}", "new.wav"},
      {2, "{dir}music\\", "Choose Folder...", "Choose", "{dir}music\\", "music"},
      {2, "{dir}music", "Choose Folder...", "Choose", "{dir}", folderName},
      {2, "C:\\", "Choose Folder...", "Choose", "C:\\", "C:"},
  };
  for (const Opening& opening : openings) {
    SCOPED_TRACE(opening.startPath);
    // A fresh record for each row, since choosing a folder leaves FilterKind at 3 and the next row
    // would inherit it.
    SeekpaneState = SeekpaneRecord{};
    const std::string start = InFolder(opening.startPath, dir);
    if (opening.kind == 0) SeekpaneState.OpenPath = start;
    if (opening.kind == 1) SeekpaneState.SavePath = start;
    if (opening.kind == 2) SeekpaneState.FolderPath = start;
    RunDialogue(opening.kind, [&] {
      EXPECT_EQ(FromQt(FormWindow()->windowTitle()), opening.caption);
      EXPECT_EQ(FromQt(Button("dlgOK")->text()), opening.okCaption);
      EXPECT_EQ(FromQt(PathBox()->text()), InFolder(opening.pathBox, dir));
      EXPECT_EQ(FromQt(NameBox()->text()), opening.nameBox);
      EXPECT_EQ(NameBox()->isReadOnly(), opening.kind == 2);
      EXPECT_EQ(PathOptions()->width(), 24);
    });
    EXPECT_EQ(SeekpaneState.FilterKind, opening.kind == 2 ? 3 : 0);
  }
}

TEST_F(OpeningTest, EmptyStartPathOpensTheWorkingFolder) {
  // The working folder belongs to the whole process, so it is put back for the tests that follow.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(PathOfHostText(folder_.Host()));
  RunDialogue(0, [&] {
    EXPECT_EQ(FromQt(PathBox()->text()), folder_.Dialogue());
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{" <music>", "song.wav"}));
  });
  std::filesystem::current_path(previous);
}

TEST_F(OpeningTest, StartPathWithoutBackslashListsTheWorkingFolderUnderAnEmptyPathBox) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(PathOfHostText(folder_.Host()));
  // With no backslash there is no folder part to show, so the whole text goes to the name box.
  SeekpaneState.OpenPath = "song.wav";
  RunDialogue(0, [&] {
    EXPECT_EQ(FromQt(PathBox()->text()), "");
    EXPECT_EQ(FromQt(NameBox()->text()), "song.wav");
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{" <music>", "song.wav"}));
  });
  std::filesystem::current_path(previous);
}

TEST_F(OpeningTest, ChooseFolderLeavesFolderFilterForTheNextOpening) {
  SeekpaneState.FolderPath = folder_.Dialogue();
  RunDialogue(2, [] {});
  EXPECT_EQ(SeekpaneState.FilterKind, 3);
  SeekpaneState.OpenPath = folder_.Dialogue();
  // FilterKind is still 3 here, so song.wav is missing from a listing that would otherwise show
  // it.
  RunDialogue(0, [] { EXPECT_EQ(ListTexts(), (std::vector<std::string>{" <music>"})); });
}

TEST_F(OpeningTest, CancelLeavesEveryResultAsItWas) {
  SeekpaneState.OpenPath = folder_.Dialogue() + "song.wav";
  SeekpaneState.SavePath = "C:\\kept.wav";
  RunDialogue(0, [] { Button("dlgCANCEL")->click(); });
  EXPECT_EQ(SeekpaneState.OpenPath, folder_.Dialogue() + "song.wav");
  EXPECT_EQ(SeekpaneState.SavePath, "C:\\kept.wav");
  EXPECT_EQ(FormWindow(), nullptr);
}

// Counts how often any window's caption tells a listing complete.
class CompleteListings : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The widget test comes before the cast, because an application-wide filter also sees events
    // of objects that are not widgets.
    if (event->type() == QEvent::WindowTitleChange && watched->isWidgetType() &&
        FromQt(static_cast<QWidget*>(watched)->windowTitle()) == "Listing Files: 100%")
      ++count;
    // False lets the event travel on to its widget; the filter only counts.
    return false;
  }
};

// The classic look lists its start folder twice as it opens; the desktop
// look lists it once.
TEST_F(OpeningTest, TheDesktopLookListsTheStartFolderOnce) {
  for (const bool desktop : {false, true}) {
    SCOPED_TRACE(desktop ? "desktop look" : "classic look");
    SeekpaneState = SeekpaneRecord{};
    SeekpaneState.DesktopLook = desktop;
    SeekpaneState.OpenPath = folder_.Dialogue() + "song.wav";
    CompleteListings listings;
    // Installed before the dialogue opens, so that listings made during the opening are counted
    // too.
    qApp->installEventFilter(&listings);
    RunDialogue(0, [&] {
      EXPECT_EQ(listings.count, desktop ? 1 : 2);
      EXPECT_EQ(ListTexts(), (std::vector<std::string>{" <music>", "song.wav"}));
      EXPECT_EQ(FromQt(NameBox()->text()), "song.wav");
    });
    qApp->removeEventFilter(&listings);
  }
}

}  // namespace
