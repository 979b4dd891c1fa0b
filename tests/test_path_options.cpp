/*
 * Drives the path options drop-down of the dialogue, which unfolds when it gets the focus and
 * folds back once an item is chosen or the focus leaves. Unfolded it is 48 wide and offers Copy,
 * with Paste added if the clipboard names an existing folder; folded it is 24 wide and empty. The
 * helpers reach it by mouse or keyboard, ExpectOpen and ExpectFolded check those two states, and
 * the tests combine them inside RunDialogue callbacks. The clipboard outlives a test, so the
 * fixture saves its text and puts it back.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>

#include "platform/form/qt/qt_text.h"
#include "seekpane/seekpane.h"
#include "tests/fixture.h"

namespace {

QClipboard& Clipboard() { return *QGuiApplication::clipboard(); }

// No value clears the clipboard, which is a different case from setting an empty text; the paste
// test covers both.
void SetClipboard(const std::optional<std::string>& text) {
  if (text)
    Clipboard().setText(ToQt(*text));
  else
    Clipboard().clear();
}

std::vector<std::string> OptionTexts() {
  std::vector<std::string> texts;
  for (int row = 0; row < PathOptions()->count(); ++row)
    texts.push_back(FromQt(PathOptions()->itemText(row)));
  return texts;
}

// The focus moves into the drop-down from the path box, by the keyboard.
void TabIntoPathOptions() {
  // The click gives Tab a known starting point, wherever an earlier step left the focus.
  QTest::mouseClick(PathBox(), Qt::LeftButton);
  QTest::keyClick(PathBox(), Qt::Key_Tab);
}

// The items must match in order too. Index -1 means that unfolding has chosen nothing yet, so even
// the first item still counts as a choice when it is picked.
void ExpectOpen(const std::vector<std::string>& items) {
  EXPECT_EQ(OptionTexts(), items);
  EXPECT_EQ(PathOptions()->width(), 48);
  EXPECT_EQ(PathOptions()->currentIndex(), -1);
  EXPECT_EQ(FormWindow()->focusWidget(), PathOptions());
}

// Folded back, the focus in the path box; a Tab that left the drop-down takes
// it on to the next control instead.
void ExpectFolded(QWidget* focus = PathBox()) {
  EXPECT_EQ(PathOptions()->width(), 24);
  EXPECT_EQ(PathOptions()->count(), 0);
  EXPECT_EQ(PathOptions()->currentIndex(), -1);
  // The window's own focus: a popup closing on the offscreen platform can leave
  // the window inactive for a moment.
  EXPECT_EQ(FormWindow()->focusWidget(), focus);
}

// Keys and clicks meant for the open popup go to this view or its viewport; those sent to
// PathOptions() reach the drop-down itself.
QAbstractItemView* Popup() { return PathOptions()->view(); }

// A mouse click on the drop-down opens its popup, which must leave it open and
// widened; then the item is clicked in the popup.
void ClickInPopup(const std::string& item) {
  QTest::mouseClick(PathOptions(), Qt::LeftButton);
  // A failed ASSERT leaves only this helper, and the calling test runs on to its own checks.
  ASSERT_TRUE(Popup()->isVisible());
  EXPECT_EQ(PathOptions()->width(), 48);
  const int row = PathOptions()->findText(ToQt(item));
  ASSERT_GE(row, 0) << item << " is not offered";
  // The popup takes no click in the first moment after it opened, as a user's
  // slower hand would find.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  // The item's rectangle is cut to the visible part of the viewport, so that the centre is a point
  // that can be clicked even if the item is partly scrolled out.
  const QRect shown = Popup()->visualRect(Popup()->model()->index(row, 0));
  const QPoint at = shown.intersected(Popup()->viewport()->rect()).center();
  QTest::mouseClick(Popup()->viewport(), Qt::LeftButton, {}, at);
}

// The keyboard way: into the drop-down by Tab, F4 opens the popup, the arrow
// keys reach the item and Enter chooses it.
void ChooseInPopupByKeyboard(const std::string& item) {
  TabIntoPathOptions();
  QTest::keyClick(PathOptions(), Qt::Key_F4);
  ASSERT_TRUE(Popup()->isVisible());
  const int row = PathOptions()->findText(ToQt(item));
  ASSERT_GE(row, 0) << item << " is not offered";
  // One press more than the row number, because no item is current at first: the first Down
  // reaches row 0 (Copy), the second row 1 (Paste).
  for (int press = 0; press <= row; ++press) QTest::keyClick(Popup(), Qt::Key_Down);
  QTest::keyClick(Popup(), Qt::Key_Return);
}

class PathOptionsTest : public DialogueTest {
 protected:
  // The folder data and the file notes.txt give the clipboard cases a real folder and a real file
  // to name. OpenPath ends in a backslash, so the dialogue starts in the fixture folder itself.
  void SetUp() override {
    DialogueTest::SetUp();
    folder_.MakeFolder("data");
    folder_.WriteFile("data/song.wav", WaveBytes());
    folder_.WriteFile("notes.txt", "text");
    SeekpaneState.OpenPath = folder_.Dialogue();
    clipboard_ = Clipboard().text();
  }
  void TearDown() override {
    DialogueTest::TearDown();
    // Only text is kept and restored; other clipboard content is not brought back.
    Clipboard().setText(clipboard_);
  }
  QString clipboard_;
};

TEST_F(PathOptionsTest, OffersPasteOnlyWhenTheClipboardNamesAFolder) {
  struct Case {
    const char* name;
    std::optional<std::string> clipboard;  // none: the clipboard holds no text
    std::vector<std::string> items;
  };
  const std::string dir = folder_.Dialogue();
  // A folder counts with or without its final backslash, but the text is not trimmed: a line break
  // at its end makes it name nothing. The long rows hold 1 << 20, that is 1,048,576, letters, to
  // show that huge texts are simply not offered.
  const std::vector<Case> cases = {
      {"folder", dir + "data\\", {"Copy", "Paste"}},
      {"folder without its backslash", dir + "data", {"Copy", "Paste"}},
      {"drive root", "C:\\", {"Copy", "Paste"}},
      {"file", dir + "notes.txt", {"Copy"}},
      {"folder in a file's place", dir + "notes.txt\\", {"Copy"}},
      {"missing folder", dir + "gone\\", {"Copy"}},
      {"folder with a line break", dir + "data\n", {"Copy"}},
      {"control characters", "\x01\x02\x1b[0m\t", {"Copy"}},
      {"a megabyte of text", std::string(1 << 20, 'x'), {"Copy"}},
      {"a megabyte of path", "C:\\" + std::string(1 << 20, 'x') + "\\", {"Copy"}},
      {"empty text", std::string(), {"Copy"}},
      {"no text", std::nullopt, {"Copy"}},
  };
  RunDialogue(0, [&] {
    for (const Case& each : cases) {
      SCOPED_TRACE(each.name);
      SetClipboard(each.clipboard);
      // Anything printed while the clipboard is examined, such as a Qt warning about an odd text,
      // fails the case.
      testing::internal::CaptureStderr();
      TabIntoPathOptions();
      ExpectOpen(each.items);
      QTest::keyClick(PathOptions(), Qt::Key_Tab);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
      ExpectFolded(Button("dlgUpDir"));
      // Unfolding and leaving must not move the dialogue, even where Paste was on offer.
      EXPECT_EQ(FromQt(PathBox()->text()), dir);
    }
  });
}

TEST_F(PathOptionsTest, CopyPutsThePathBoxTextOnTheClipboard) {
  // Both ways run in the same dialogue, so the second also shows that the drop-down works again
  // after folding.
  const std::vector<std::pair<const char*, std::function<void()>>> choosers = {
      {"mouse", [] { ClickInPopup("Copy"); }},
      {"keyboard", [] { ChooseInPopupByKeyboard("Copy"); }},
  };
  RunDialogue(0, [&] {
    for (const auto& [name, choose] : choosers) {
      SCOPED_TRACE(name);
      // A different text is set each time, or the second round would pass on what the first had
      // copied.
      SetClipboard("something else");
      const auto listed = ListTexts();
      choose();
      EXPECT_EQ(FromQt(Clipboard().text()), folder_.Dialogue());
      ExpectFolded();
      EXPECT_EQ(FromQt(PathBox()->text()), folder_.Dialogue());
      EXPECT_EQ(ListTexts(), listed);
    }
  });
}

TEST_F(PathOptionsTest, PasteMovesTheDialogueToTheFolderOnce) {
  struct Case {
    const char* name;
    std::string clipboard;
    std::function<void()> choose;
  };
  const std::string dir = folder_.Dialogue();
  const std::vector<Case> cases = {
      {"with its backslash, by mouse", dir + "data\\", [] { ClickInPopup("Paste"); }},
      {"without its backslash, by mouse", dir + "data", [] { ClickInPopup("Paste"); }},
      {"without its backslash, by keyboard", dir + "data",
       [] { ChooseInPopupByKeyboard("Paste"); }},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    // Each case opens a dialogue of its own, because a paste moves it out of the start folder.
    RunDialogue(0, [&] {
      SetClipboard(each.clipboard);
      std::vector<std::string> shown;
      // Connected once the dialogue is up, so the texts set while opening are not recorded, only
      // those the paste causes.
      QObject::connect(PathBox(), &QLineEdit::textChanged,
                       [&shown](const QString& text) { shown.push_back(FromQt(text)); });
      each.choose();
      EXPECT_EQ(FromQt(PathBox()->text()), dir + "data\\");
      EXPECT_EQ(ListTexts(), (std::vector<std::string>{"song.wav"}));
      ExpectFolded();
      EXPECT_EQ(FromQt(Clipboard().text()), each.clipboard);
      // The focus moves while the folder is listed; that must not paste again.
      std::vector<std::string> once = {each.clipboard};
      // Pasting without the final backslash changes the box twice, to "...data" and then to
      // "...data\"; with it, once.
      if (each.clipboard.back() != '\\') once.push_back(dir + "data\\");
      // Sorted because the order heard can differ from the order set: if another slot changes the
      // text during textChanged, this recorder may hear the newer text first. The expected list is
      // already in order, the shorter text being the start of the longer.
      std::sort(shown.begin(), shown.end());
      EXPECT_EQ(shown, once);
    });
  }
}

TEST_F(PathOptionsTest, PasteDoesNothingOnceTheClipboardNoLongerNamesAFolder) {
  RunDialogue(0, [&] {
    SetClipboard(folder_.Dialogue() + "data");
    TabIntoPathOptions();
    ASSERT_EQ(OptionTexts(), (std::vector<std::string>{"Copy", "Paste"}));
    // Paste was offered for the earlier text and stays in the list, so the clipboard has to be
    // examined again when the item is chosen.
    SetClipboard("copied meanwhile in another program");
    const auto listed = ListTexts();
    ClickInPopup("Paste");
    EXPECT_EQ(FromQt(PathBox()->text()), folder_.Dialogue());
    EXPECT_EQ(ListTexts(), listed);
    ExpectFolded();
  });
}

TEST_F(PathOptionsTest, LeavingWithoutChoosingOnlyFoldsIt) {
  struct Way {
    const char* name;
    std::function<void()> leave;
    const char* focus = "dlgPathName";  // where the focus is once it is folded
  };
  // Only Tab carries the focus onwards. A click on the name box just folds the drop-down, and the
  // focus ends in the path box, not in the box clicked.
  const std::vector<Way> ways = {
      {"Tab", [] { QTest::keyClick(PathOptions(), Qt::Key_Tab); }, "dlgUpDir"},
      {"Shift+Tab", [] { QTest::keyClick(PathOptions(), Qt::Key_Backtab); }},
      {"click on the name box", [] { QTest::mouseClick(NameBox(), Qt::LeftButton); }},
      {"popup closed with Escape, then a click on the name box",
       [] {
         QTest::mouseClick(PathOptions(), Qt::LeftButton);
         ASSERT_TRUE(Popup()->isVisible());
         QTest::keyClick(Popup(), Qt::Key_Escape);
         ASSERT_FALSE(Popup()->isVisible());
         // Escape closes the popup alone; the drop-down stays unfolded with its items until the
         // focus leaves it.
         ExpectOpen({"Copy", "Paste"});
         QTest::mouseClick(NameBox(), Qt::LeftButton);
       }},
  };
  RunDialogue(0, [&] {
    for (const Way& way : ways) {
      SCOPED_TRACE(way.name);
      // Set anew so that each way starts with Paste on offer and can show that leaving neither
      // pastes nor copies.
      SetClipboard(folder_.Dialogue() + "data");
      TabIntoPathOptions();
      ExpectOpen({"Copy", "Paste"});
      way.leave();
      ExpectFolded(FormWindow()->findChild<QWidget*>(way.focus));
      EXPECT_EQ(FromQt(PathBox()->text()), folder_.Dialogue());
      EXPECT_EQ(FromQt(Clipboard().text()), folder_.Dialogue() + "data");
      EXPECT_NE(FormWindow(), nullptr);
    }
  });
}

}  // namespace
