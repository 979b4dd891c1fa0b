/*
 * Drives the file-type drop-down of the dialogue, which RunDialogue opens for Open (0), Save (1)
 * or choosing a folder (2). A test fills SeekpaneState first, acts in the callback while the
 * dialogue is up, and reads the answer from SeekpaneState afterwards. The record is shared and the
 * dialogue writes to it, so a test that opens the dialogue repeatedly must set again whatever an
 * earlier run changed.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTest>
#include <functional>

#include "platform/form/qt/qt_text.h"
#include "seekpane/seekpane.h"
#include "tests/fixture.h"

namespace {

using Texts = std::vector<std::string>;

const char* const WavePattern = "52494646????????57415645";
const char* const BitmapPattern = "424D";

std::string NameText() { return FromQt(NameBox()->text()); }
std::string Caption() { return FromQt(FormWindow()->windowTitle()); }

class FileTypesTest : public DialogueTest {
 protected:
  void SetUp() override {
    DialogueTest::SetUp();
    folder_.MakeFolder("music");
    folder_.WriteFile("song.wav", WaveBytes());
    folder_.WriteFile("picture.bmp", BitmapBytes());
    folder_.WriteFile("notes.txt", "plain text, long enough to be read");
    SeekpaneState.OpenPath = folder_.Dialogue();
    SeekpaneState.SavePath = folder_.Dialogue();
    // FilterIndex counts into this list from 0. The last field is the default extension that Save
    // uses. "All files" has neither pattern nor extension, so it lists every file and adds no
    // ending to a name.
    SeekpaneState.FilterChoices = {
        {"Sounds", 2, {WavePattern}, "wav"},
        {"Bitmaps", 2, {BitmapPattern}, "bmp"},
        {"All files", 0, {}, ""},
    };
  }
  void TearDown() override { DialogueTest::TearDown(); }
};

TEST_F(FileTypesTest, TheDropDownListsTheFiltersAndTheFirstShownIsInForce) {
  SeekpaneState.FilterIndex = 1;
  RunDialogue(0, [] {
    ASSERT_TRUE(FileType()->isVisible());
    Texts items;
    for (int index = 0; index < FileType()->count(); ++index)
      items.push_back(FromQt(FileType()->itemText(index)));
    EXPECT_EQ(items, (Texts{"Sounds", "Bitmaps", "All files"}));
    EXPECT_EQ(FileType()->currentIndex(), 1);
    // The folder stays in the list though it matches no pattern; filters apply to files alone.
    EXPECT_EQ(ListTexts(), (Texts{" <music>", "picture.bmp"}));
  });
}

// Up and Down while the drop-down has the focus, and a choice from its popup,
// list the folder again with the filter chosen at once; the name box keeps its
// text and the focus stays in the drop-down.
TEST_F(FileTypesTest, ChoosingAFilterListsTheFolderAgainWithIt) {
  // The steps share one dialogue, so each starts from the filter the last one left: 0, then 1, 2,
  // 1 and back to 0. Reordering them changes what Up and Down reach.
  struct Step {
    const char* what;
    std::function<void()> choose;
    int shown;
    Texts listed;
  };
  const std::vector<Step> steps = {
      {"Down", [] { QTest::keyClick(FileType(), Qt::Key_Down); }, 1, {" <music>", "picture.bmp"}},
      {"Down again",
       [] { QTest::keyClick(FileType(), Qt::Key_Down); },
       2,
       {" <music>", "notes.txt", "picture.bmp", "song.wav"}},
      {"Up", [] { QTest::keyClick(FileType(), Qt::Key_Up); }, 1, {" <music>", "picture.bmp"}},
      {"the popup",
       [] {
         FileType()->showPopup();
         QWidget* popup = QApplication::activePopupWidget();
         ASSERT_NE(popup, nullptr);
         // The popup wraps an item view, and a view takes mouse events on its viewport, so the
         // click goes there, in coordinates of the row's rectangle.
         auto* items = popup->findChild<QAbstractItemView*>();
         ASSERT_NE(items, nullptr);
         const QModelIndex first = items->model()->index(0, 0);
         QTest::mouseClick(items->viewport(), Qt::LeftButton, {},
                           items->visualRect(first).center());
       },
       0,
       {" <music>", "song.wav"}},
  };
  const bool chosen = RunDialogue(0, [&] {
    QTest::keyClicks(NameBox(), "typed");
    QTest::keyClick(NameBox(), Qt::Key_Tab);
    ASSERT_EQ(FocusedName(), "dlgFileType");
    Texts captions;
    // The "Listing Files: " caption is gone again once the listing has settled, so the titles are
    // recorded as they change. They are the evidence that the folder was really listed again.
    QObject::connect(FormWindow(), &QWidget::windowTitleChanged,
                     [&](const QString& title) { captions.push_back(FromQt(title)); });
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      captions.clear();
      step.choose();
      Settle();
      EXPECT_EQ(FileType()->currentIndex(), step.shown);
      EXPECT_EQ(SeekpaneState.FilterIndex, step.shown);
      EXPECT_EQ(ListTexts(), step.listed);
      EXPECT_EQ(NameText(), "typed");
      // The popup, a window of its own, leaves no window active on the
      // offscreen platform: the form's own focus is where the keys go next.
      EXPECT_EQ(FormWindow()->focusWidget(), FileType());
      // Must stop here when nothing was recorded, since front() of an empty vector is undefined.
      ASSERT_FALSE(captions.empty());
      EXPECT_EQ(captions.front().rfind("Listing Files: ", 0), 0u) << captions.front();
      EXPECT_EQ(Caption(), "Open...");
    }
    QTest::keyClick(FileType(), Qt::Key_Escape);
  });
  EXPECT_FALSE(chosen) << "Escape in the drop-down cancels";
}

TEST_F(FileTypesTest, TheFilterShownWhenTheUserAcceptsIsPartOfTheAnswer) {
  SeekpaneState.FilterIndex = 2;
  const bool chosen = RunDialogue(0, [] {
    // The click puts the focus in the name box, from which one Tab leads to the drop-down. Up then
    // moves from filter 2 to 1, and that listing must hold picture.bmp for the click on it to
    // work.
    QTest::mouseClick(NameBox(), Qt::LeftButton);
    QTest::keyClick(NameBox(), Qt::Key_Tab);
    QTest::keyClick(FileType(), Qt::Key_Up);
    ClickItem("picture.bmp");
    QTest::keyClick(FileList(), Qt::Key_Return);
  });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(SeekpaneState.OpenPath, folder_.Dialogue() + "picture.bmp");
  // The kind and the patterns handed back belong to entry 1, the filter shown at the end, not to
  // entry 2, with which the dialogue opened.
  EXPECT_EQ(SeekpaneState.FilterIndex, 1);
  EXPECT_EQ(SeekpaneState.FilterKind, 2);
  EXPECT_EQ(SeekpaneState.FilterList, (Texts{BitmapPattern}));
}

// On Save a name typed for the old filter's default extension takes the new
// one's; a filter without one, or another ending, leaves the name alone.
TEST_F(FileTypesTest, OnSaveANameWithTheOldDefaultExtensionTakesTheNewOne) {
  // The name as typed, the number of Down presses, the name the box then shows and the name saved.
  // With "photo.txt" and one Down, ".txt" is not the old "wav", so the box keeps it and accepting
  // appends ".bmp". With "photo.wav" and two, the first Down makes it "photo.bmp" and the second,
  // to "All files", changes nothing.
  struct Case {
    const char* typed;
    int keyDowns;
    const char* shown;
    const char* saved;
  };
  const Case cases[] = {
      {"photo.wav", 1, "photo.bmp", "photo.bmp"}, {"photo.WAV", 1, "photo.bmp", "photo.bmp"},
      {"photo", 1, "photo", "photo.bmp"},         {"photo.txt", 1, "photo.txt", "photo.txt.bmp"},
      {"photo.wav", 2, "photo.bmp", "photo.bmp"}, {"photo.wave", 1, "photo.wave", "photo.wave.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The last case left its own filter index and a full file path here; without the reset the
    // next would start from those.
    SeekpaneState.FilterIndex = 0;
    SeekpaneState.SavePath = folder_.Dialogue();
    const bool chosen = RunDialogue(1, [&] {
      QTest::keyClicks(NameBox(), c.typed);
      QTest::keyClick(NameBox(), Qt::Key_Tab);
      for (int press = 0; press < c.keyDowns; ++press) QTest::keyClick(FileType(), Qt::Key_Down);
      EXPECT_EQ(NameText(), c.shown);
      QTest::keyClick(FileType(), Qt::Key_Return);
    });
    ASSERT_TRUE(chosen);
    EXPECT_EQ(SeekpaneState.SavePath, folder_.Dialogue() + c.saved);
  }
}

// Save, whose default button is always enabled, so that Tab reaches it.
TEST_F(FileTypesTest, TabGoesFromTheNameBoxThroughTheDropDownToTheButtons) {
  // The full list goes first, because resize(1) drops the other filters for good.
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "two filters" : "one filter");
    if (!shown) SeekpaneState.FilterChoices.resize(1);
    RunDialogue(1, [&] {
      QTest::mouseClick(NameBox(), Qt::LeftButton);
      Texts reached;
      for (int press = 0; press < 3; ++press) {
        // Each Tab goes to whatever holds the focus now, since the one before has moved it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(FocusedName());
      }
      // With one filter the drop-down is no stop, so every later stop comes one Tab sooner and the
      // third press already reaches the path box.
      const Texts expected = shown ? Texts{"dlgFileType", "dlgOK", "dlgCANCEL"}
                                   : Texts{"dlgOK", "dlgCANCEL", "dlgPathName"};
      EXPECT_EQ(reached, expected);
    });
  }
}

// The filters from SetUp are still set, yet this mode neither offers them nor lists any file.
TEST_F(FileTypesTest, ChooseFolderShowsNoDropDownAndListsFoldersOnly) {
  SeekpaneState.FolderPath = folder_.Dialogue();
  RunDialogue(2, [] {
    EXPECT_FALSE(FileType()->isVisible());
    EXPECT_EQ(ListTexts(), (Texts{" <music>"}));
  });
}

}  // namespace
