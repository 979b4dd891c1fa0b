/*
 * Drives the file list, the name box and the buttons with simulated keys and clicks, in the
 * dialogue's three kinds: 0 opens, 1 saves, 2 chooses a folder. Each test acts and checks inside
 * RunDialogue's callback, while the form is open, and reads an accepted answer from the path in
 * SeekpaneState that belongs to the kind once RunDialogue has returned. The name box and the list
 * steer each other: typing selects an item, and selecting a file fills in the name.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "platform/form/qt/qt_text.h"
#include "seekpane/seekpane.h"
#include "tests/fixture.h"

// Rows of the case tables name only the fields they need; the others keep
// their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// The keys go straight to the name box, wherever the focus is. Choose Folder has a read-only name
// box, so its cases send keys to the list instead.
void Type(const std::string& text) { QTest::keyClicks(NameBox(), ToQt(text)); }
void Press(const char* button) { QTest::mouseClick(Button(button), Qt::LeftButton); }
std::string PathText() { return FromQt(PathBox()->text()); }

class ListAndNameTest : public DialogueTest {
 protected:
  void SetUp() override {
    DialogueTest::SetUp();
    // The list starts as " <music>", a.wav, b.wav, c.wav: folders come first, written with a
    // leading space and angle brackets. Tests that count steps with the Down key rely on this
    // order.
    folder_.MakeFolder("music");
    folder_.WriteFile("music/inner.wav", WaveBytes());
    folder_.WriteFile("a.wav", WaveBytes());
    folder_.WriteFile("b.wav", WaveBytes());
    folder_.WriteFile("c.wav", WaveBytes());
    // Each kind starts from its own path, so all three are set and a test may open any kind.
    SeekpaneState.OpenPath = folder_.Dialogue();
    SeekpaneState.SavePath = folder_.Dialogue();
    SeekpaneState.FolderPath = folder_.Dialogue();
  }
  void TearDown() override { DialogueTest::TearDown(); }
  std::string Dir() const { return folder_.Dialogue(); }
};

struct TypeAhead {
  const char* what;
  int kind;
  std::function<void()> type;
  // The text of the current item after typing, or empty when no item is selected.
  std::string selected;
  bool okEnabled;
};

TEST_F(ListAndNameTest, TypeAheadSelectsTheFirstItemBeginningWithTheNameAndSetsOkPerKind) {
  // The key is captured by value because the returned function runs long after this call has
  // ended.
  const auto inList = [](Qt::Key key) { return [key] { QTest::keyClick(FileList(), key); }; };
  // Folders match by their bare name, so "mu" finds " <music>". The item must begin with the typed
  // name and not the other way round: "b.wavx" finds nothing although b.wav is in the list.
  // Without a match Open disables OK, while Save and Choose Folder leave it enabled.
  const std::vector<TypeAhead> cases = {
      {"Open: a file's start", 0, [] { Type("b"); }, "b.wav", true},
      {"Open: letter case does not matter", 0, [] { Type("B.W"); }, "b.wav", true},
      {"Open: a folder's start", 0, [] { Type("mu"); }, " <music>", true},
      {"Open: nothing begins with it", 0, [] { Type("bx"); }, "", false},
      {"Open: more than a whole name", 0, [] { Type("b.wavx"); }, "", false},
      {"Open: emptied again", 0, [] { Type("b"), QTest::keyClick(NameBox(), Qt::Key_Backspace); },
       "", false},
      {"Open: a key in the list starts the name", 0, inList(Qt::Key_C), "c.wav", true},
      {"Save: nothing begins with it", 1, [] { Type("x"); }, "", true},
      {"Save: a folder's start", 1, [] { Type("mu"); }, " <music>", true},
      {"Choose Folder: nothing begins with it", 2, inList(Qt::Key_X), "", true},
      {"Choose Folder: a folder's start", 2, inList(Qt::Key_M), " <music>", true},
  };
  for (const TypeAhead& row : cases) {
    SCOPED_TRACE(row.what);
    RunDialogue(row.kind, [&] {
      row.type();
      EXPECT_EQ(CurrentText(), row.selected);
      EXPECT_EQ(Button("dlgOK")->isEnabled(), row.okEnabled);
    });
  }
}

// The defaults describe a key that does nothing: the name stays "keep", the focus stays in the
// list, " <music>" stays selected and the folder stays open. A row therefore states just what its
// key changes. Rows name their fields in declaration order, as designated initializers require.
struct KeyInList {
  const char* what;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  QString typed;  // the text a key without a Latin-1 code types
  std::string nameBox = "keep";
  std::string focus = "dlgListFiles";
  std::string current = " <music>";
  // "{dir}" stands for the folder the dialogue opened in; InFolder puts it in before the
  // comparison.
  std::string pathBox = "{dir}";
  std::string selectedName;
};

TEST_F(ListAndNameTest, KeysReleasedInTheListMoveRefreshOrStartAName) {
  const std::string dir = Dir();
  // The search starts before the closing backslash. For "C:\tmp\x\", 9 characters long, it starts
  // at index 7 and finds the backslash at 6, so the parent is "C:\tmp\" and the item for the
  // folder itself is " <x>".
  const std::string parent = dir.substr(0, dir.rfind('\\', dir.size() - 2) + 1);
  const std::string dirItem =
      " <" + dir.substr(parent.size(), dir.size() - parent.size() - 1) + ">";
  // A character typed in the list replaces the name instead of adding to it: "keep" becomes "A",
  // not "keepA", and the selection moves to a.wav. A space selects nothing, although folder items
  // are shown with a leading one.
  const std::vector<KeyInList> keys = {
      {.what = "Down moves the selection and the name follows",
       .key = Qt::Key_Down,
       .nameBox = "a.wav",
       .current = "a.wav"},
      {.what = "End", .key = Qt::Key_End, .nameBox = "c.wav", .current = "c.wav"},
      {.what = "Page Down", .key = Qt::Key_PageDown, .nameBox = "c.wav", .current = "c.wav"},
      {.what = "Up at the top", .key = Qt::Key_Up},
      {.what = "Home at the top", .key = Qt::Key_Home},
      {.what = "Page Up at the top", .key = Qt::Key_PageUp},
      {.what = "Left", .key = Qt::Key_Left},
      {.what = "Right", .key = Qt::Key_Right},
      {.what = "Shift", .key = Qt::Key_Shift, .modifiers = Qt::ShiftModifier},
      {.what = "Ctrl", .key = Qt::Key_Control, .modifiers = Qt::ControlModifier},
      {.what = "Alt", .key = Qt::Key_Alt, .modifiers = Qt::AltModifier},
      {.what = "Caps Lock", .key = Qt::Key_CapsLock},
      {.what = "Insert", .key = Qt::Key_Insert},
      {.what = "Delete", .key = Qt::Key_Delete},
      {.what = "the Windows key", .key = Qt::Key_Meta},
      {.what = "the menu key", .key = Qt::Key_Menu},
      {.what = "F1", .key = Qt::Key_F1},
      {.what = "F4", .key = Qt::Key_F4},
      {.what = "F12", .key = Qt::Key_F12},
      {.what = "Ctrl+A", .key = Qt::Key_A, .modifiers = Qt::ControlModifier},
      {.what = "Alt+A", .key = Qt::Key_A, .modifiers = Qt::AltModifier},
      {.what = "F5 lists the folder again", .key = Qt::Key_F5, .current = ""},
      {.what = "Backspace goes up",
       .key = Qt::Key_Backspace,
       .current = dirItem,
       .pathBox = parent},
      {.what = "Enter enters the selected folder",
       .key = Qt::Key_Return,
       .current = "",
       .pathBox = "{dir}music\\"},
      {.what = "Tab selects the whole name",
       .key = Qt::Key_Tab,
       .focus = "dlgFileName",
       .selectedName = "keep"},
      {.what = "A", .key = Qt::Key_A, .nameBox = "A", .focus = "dlgFileName", .current = "a.wav"},
      {.what = "Shift+A",
       .key = Qt::Key_A,
       .modifiers = Qt::ShiftModifier,
       .nameBox = "A",
       .focus = "dlgFileName",
       .current = "a.wav"},
      {.what = "7", .key = Qt::Key_7, .nameBox = "7", .focus = "dlgFileName", .current = ""},
      {.what = "Shift+9 gives the digit of its key",
       .key = Qt::Key_ParenLeft,
       .modifiers = Qt::ShiftModifier,
       .nameBox = "9",
       .focus = "dlgFileName",
       .current = ""},
      {.what = "comma",
       .key = Qt::Key_Comma,
       .nameBox = ",",
       .focus = "dlgFileName",
       .current = ""},
      {.what = "minus",
       .key = Qt::Key_Minus,
       .nameBox = "-",
       .focus = "dlgFileName",
       .current = ""},
      {.what = "keypad 5",
       .key = Qt::Key_5,
       .modifiers = Qt::KeypadModifier,
       .nameBox = "5",
       .focus = "dlgFileName",
       .current = ""},
      {.what = "keypad plus",
       .key = Qt::Key_Plus,
       .modifiers = Qt::KeypadModifier,
       .nameBox = "+",
       .focus = "dlgFileName",
       .current = ""},
      {.what = "space",
       .key = Qt::Key_Space,
       .nameBox = " ",
       .focus = "dlgFileName",
       .current = ""},
      {.what = "a letter beyond ASCII",
       .key = Qt::Key_Eacute,
       .typed = QString::fromUtf8("é"),
       .nameBox = "é",
       .focus = "dlgFileName",
       .current = ""},
  };
  for (const KeyInList& row : keys) {
    SCOPED_TRACE(row.what);
    RunDialogue(0, [&] {
      // No item begins with "keep", and clicking a folder leaves the name box alone, so each row
      // starts with a name that any change would show, the list focused and " <music>" selected.
      Type("keep");
      ClickItem(" <music>");
      ASSERT_EQ(FocusedName(), "dlgListFiles");
      if (row.typed.isEmpty()) {
        QTest::keyClick(FileList(), row.key, row.modifiers);
      } else {
        // keyClick works out the text from the key alone, so a letter beyond ASCII has to bring
        // its text along.
        QTest::sendKeyEvent(QTest::Click, FileList(), row.key, row.typed, row.modifiers);
      }
      EXPECT_EQ(NameText(), row.nameBox);
      EXPECT_EQ(FocusedName(), row.focus);
      EXPECT_EQ(CurrentText(), row.current);
      EXPECT_EQ(PathText(), InFolder(row.pathBox, dir));
      EXPECT_EQ(FromQt(NameBox()->selectedText()), row.selectedName);
      // The caret must be at the end so that the next typed character continues the name. Tab is
      // left out, as it selects the whole name.
      if (row.focus == "dlgFileName" && row.selectedName.empty()) {
        EXPECT_EQ(NameBox()->cursorPosition(), NameBox()->text().size()) << "caret after the text";
      }
    });
  }
}

TEST_F(ListAndNameTest, EscapeInTheListCancels) {
  RunDialogue(0, [] {
    ClickItem("a.wav");
    QTest::keyClick(FileList(), Qt::Key_Escape);
    // The form is already gone while the callback still runs, so nothing after this may touch its
    // controls.
    EXPECT_EQ(FormWindow(), nullptr);
  });
  // The clicked a.wav must not reach the path when the dialogue is cancelled.
  EXPECT_EQ(SeekpaneState.OpenPath, Dir());
}

TEST_F(ListAndNameTest, AfterAListingTheFocusReturnsToTheControlLastUsed) {
  // Just the list and the name box count as last used. Pressing the up or root button, or clicking
  // and pasting into the path box, does not change where the focus returns.
  const std::vector<std::tuple<const char*, std::function<void()>, std::string>> cases = {
      {"the list, then the up button", [] { ClickItem(" <music>"), Press("dlgUpDir"); },
       "dlgListFiles"},
      {"the list, then the root button", [] { ClickItem(" <music>"), Press("dlgRootDir"); },
       "dlgListFiles"},
      {"the name box, then the up button", [] { Type("x"), Press("dlgUpDir"); }, "dlgFileName"},
      {"a typed folder entered with Enter",
       [] { Type("mu"), QTest::keyClick(NameBox(), Qt::Key_Return); }, "dlgFileName"},
      {"a folder entered by double-click", [] { DoubleClickItem(" <music>"); }, "dlgListFiles"},
      {"the list focused from the keyboard, then a paste",
       [] {
         // Shift+Tab goes from the name box to the list, giving it the focus without a click.
         QTest::keyClick(NameBox(), Qt::Key_Tab, Qt::ShiftModifier);
         QTest::mouseClick(PathBox(), Qt::LeftButton);
         PasteIntoPathBox("C:\\");
       },
       "dlgListFiles"},
  };
  for (const auto& [what, act, focus] : cases) {
    SCOPED_TRACE(what);
    // The structured bindings are captured through initializers, since naming them directly in a
    // capture list is not valid before C++20.
    RunDialogue(0, [&act = act, &focus = focus] {
      act();
      EXPECT_EQ(FocusedName(), focus);
    });
  }
}

TEST_F(ListAndNameTest, ClicksTakeAFileNameAndDoubleClicksAccept) {
  RunDialogue(0, [&] {
    ClickItem("b.wav");
    EXPECT_EQ(NameText(), "b.wav");
    ClickItem(" <music>");
    EXPECT_EQ(NameText(), "b.wav") << "a folder item leaves the name box alone";
    EXPECT_EQ(CurrentText(), " <music>");
    DoubleClickItem(" <music>");
    EXPECT_EQ(PathText(), Dir() + "music\\");
    EXPECT_EQ(ListTexts(), std::vector<std::string>{"inner.wav"});
    // Double-clicking a folder entered it, but double-clicking a file accepts it and closes the
    // dialogue, so this comes last.
    DoubleClickItem("inner.wav");
  });
  EXPECT_EQ(SeekpaneState.OpenPath, Dir() + "music\\inner.wav");
}

TEST_F(ListAndNameTest, DoubleClickOnNoItemWithNoneSelectedDoesNothing) {
  RunDialogue(0, [&] {
    QListView* list = FileList();
    // The point is 5 pixels above the bottom of the viewport, below the four rows.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       QPoint(10, list->viewport()->height() - 5));
    EXPECT_NE(FormWindow(), nullptr);
    EXPECT_EQ(PathText(), Dir());
    // With 1 the next listing gives the focus to the list, with 2 to the name box.
    EXPECT_EQ(SeekpaneState.FocusTarget, 1);
  });
}

// Two names that differ only in letter case: not in one Windows folder.
#ifndef _WIN32
TEST_F(ListAndNameTest, AClickedFileStaysSelectedWhenAnEarlierItemBeginsWithItsName) {
  // Both " <b.wav.d>" and "B.WAV" begin with "b.wav" when case is ignored, and both come before
  // it. Looking up the clicked name by type-ahead would select one of them instead.
  folder_.MakeFolder("b.wav.d");
  folder_.WriteFile("B.WAV", WaveBytes());
  RunDialogue(0, [&] {
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{" <b.wav.d>", " <music>", "a.wav", "B.WAV",
                                                     "b.wav", "c.wav"}));
    ClickItem("b.wav");
    EXPECT_EQ(CurrentText(), "b.wav");
    EXPECT_TRUE(Button("dlgOK")->isEnabled());
    ClickItem("a.wav");
    // Each step also fills the name box. If that name were searched for again, "B.WAV" would throw
    // the selection back to " <b.wav.d>" and Down would never get past it.
    for (const char* next : {"B.WAV", "b.wav", "c.wav"}) {
      QTest::keyClick(FileList(), Qt::Key_Down);
      EXPECT_EQ(CurrentText(), next);
      EXPECT_EQ(NameText(), next);
    }
    ClickItem("b.wav");
    Press("dlgOK");
  });
  // The exact case matters here, as B.WAV is another file in the same folder.
  EXPECT_EQ(SeekpaneState.OpenPath, Dir() + "b.wav");
}
#endif

TEST_F(ListAndNameTest, EachKindCanBeAnsweredFromTheKeyboardAlone) {
  const auto key = [](QWidget* widget, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(widget, k, m);
  };
  const auto toList = [key] { key(NameBox(), Qt::Key_Tab, Qt::ShiftModifier); };
  RunDialogue(0, [&] {
    ASSERT_EQ(FocusedName(), "dlgFileName");
    Type("mu");
    key(NameBox(), Qt::Key_Return);
    EXPECT_EQ(PathText(), Dir() + "music\\");
    toList();
    // Nothing is selected after entering a folder, so the first Down selects the first item.
    key(FileList(), Qt::Key_Down);
    EXPECT_EQ(NameText(), "inner.wav");
    key(FileList(), Qt::Key_Backspace);
    EXPECT_EQ(PathText(), Dir());
    // Going up selects the folder just left, so a single Enter would go back into it.
    EXPECT_EQ(CurrentText(), " <music>");
    // The name box took the file's name last, so the listing gave it the focus.
    EXPECT_EQ(FocusedName(), "dlgFileName");
    toList();
    // From " <music>" the two steps lead over a.wav to b.wav.
    key(FileList(), Qt::Key_Down);
    key(FileList(), Qt::Key_Down);
    EXPECT_EQ(NameText(), "b.wav");
    key(FileList(), Qt::Key_Return);
  });
  EXPECT_EQ(SeekpaneState.OpenPath, Dir() + "b.wav");

  // "c" becomes "c.wav" through the default extension. That file is already in the folder, so one
  // question comes up, and the answerer has to exist before the dialogue opens to reply Yes.
  SeekpaneState.DefaultExtension = "wav";
  QuestionAnswerer answerer(QMessageBox::Yes, true);
  RunDialogue(1, [&] {
    Type("c");
    key(NameBox(), Qt::Key_Return);
  });
  EXPECT_EQ(answerer.asked, 1);
  EXPECT_EQ(SeekpaneState.SavePath, Dir() + "c.wav");

  // Made only now: in the Open part above, this folder would have been listed before inner.wav and
  // the first Down would have landed on it.
  folder_.MakeFolder("music/deeper");
  RunDialogue(2, [&] {
    toList();
    key(FileList(), Qt::Key_Down);
    EXPECT_EQ(CurrentText(), " <music>");
    // In Choose Folder, Enter has two meanings: with a folder selected it enters that folder, and
    // with nothing selected it accepts the folder being shown. The last two Enters below use both,
    // first entering music and then accepting it.
    key(FileList(), Qt::Key_Return);
    EXPECT_EQ(PathText(), Dir() + "music\\");
    ASSERT_EQ(FocusedName(), "dlgListFiles") << "the read-only name box must not take the focus";
    key(FileList(), Qt::Key_Down);
    key(FileList(), Qt::Key_Return);
    EXPECT_EQ(PathText(), Dir() + "music\\deeper\\");
    key(FileList(), Qt::Key_Backspace);
    EXPECT_EQ(CurrentText(), " <deeper>");
    key(FileList(), Qt::Key_Backspace);
    EXPECT_EQ(PathText(), Dir());
    EXPECT_EQ(CurrentText(), " <music>");
    key(FileList(), Qt::Key_Return);
    EXPECT_EQ(CurrentText(), "");
    key(FileList(), Qt::Key_Return);
  });
  // A chosen folder keeps its closing backslash.
  EXPECT_EQ(SeekpaneState.FolderPath, Dir() + "music\\");
}

}  // namespace
