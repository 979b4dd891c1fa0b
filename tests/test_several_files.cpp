/*
 * Drives the open dialogue with simulated keys and clicks while several files may be chosen, and
 * checks the list, the name box, the caption and the paths handed back. The fixture fills a
 * temporary folder and sets SeekpaneState before RunDialogue, which runs the given lambda while
 * the dialogue is open. What was accepted is read from SeekpaneState once RunDialogue has
 * returned. A test that needs another setup changes SeekpaneState or the folder first.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "platform/form/qt/qt_text.h"
#include "seekpane/seekpane.h"
#include "tests/fixture.h"

namespace {

using Texts = std::vector<std::string>;

std::string NameText() { return FromQt(NameBox()->text()); }
std::string Caption() { return FromQt(FormWindow()->windowTitle()); }

// Ctrl+A selects the text already in the box, so the first typed key replaces it. An empty name
// would type nothing and leave the old text standing.
void TypeName(const std::string& name) {
  QTest::keyClick(NameBox(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(NameBox(), ToQt(name));
}

class SeveralFilesTest : public DialogueTest {
 protected:
  void SetUp() override {
    DialogueTest::SetUp();
    folder_.MakeFolder("music");
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) folder_.WriteFile(name, WaveBytes());
    // Longer than the twelve bytes the pattern below covers, so the filter turns it down for its
    // content and not for being short.
    folder_.WriteFile("notes.txt", "plain text, long enough to be read");
    SeekpaneState.OpenPath = folder_.Dialogue();
    SeekpaneState.MultipleFiles = true;
    // WAVE files by their first bytes: notes.txt is in the folder, not listed.
    SeekpaneState.FilterKind = 2;
    SeekpaneState.FilterList = {"52494646????????57415645"};
  }
  void TearDown() override { DialogueTest::TearDown(); }
  // Joins without a separator, so folder_.Dialogue() has to end in one. The order of names is
  // kept, which makes each comparison with OpenPaths a check of order too.
  Texts PathsOf(const Texts& names) const {
    Texts paths;
    for (const std::string& name : names) paths.push_back(folder_.Dialogue() + name);
    return paths;
  }
};

// Each way of selecting: what the list then selects and the name box shows,
// and what Enter accepts.
TEST_F(SeveralFilesTest, EachKeyAndClickOfASelectionShowsItsFilesAndEnterTakesThem) {
  struct Case {
    const char* what;
    std::function<void()> select;
    // Texts as the list shows them: a folder stands as " <music>", with a leading space, and a
    // file by its bare name.
    Texts selected;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"Ctrl+click adds",
       [] {
         ClickItem("a.wav");
         ClickItem("c.wav", Qt::ControlModifier);
       },
       {"a.wav", "c.wav"},
       R"("a.wav" "c.wav")"},
      {"Ctrl+click takes one away",
       [] {
         // The second click on a.wav, with Ctrl, takes it out again. One file is then left, and
         // the name box shows a single name without quotes.
         ClickItem("a.wav");
         ClickItem("c.wav", Qt::ControlModifier);
         ClickItem("a.wav", Qt::ControlModifier);
       },
       {"c.wav"},
       "c.wav"},
      {"Shift+click extends",
       [] {
         ClickItem("a.wav");
         ClickItem("c.wav", Qt::ShiftModifier);
       },
       {"a.wav", "b.wav", "c.wav"},
       R"("a.wav" "b.wav" "c.wav")"},
      {"Shift+Down extends",
       [] {
         ClickItem("b.wav");
         QTest::keyClick(FileList(), Qt::Key_Down, Qt::ShiftModifier);
       },
       {"b.wav", "c.wav"},
       R"("b.wav" "c.wav")"},
      {"Ctrl+A selects every file and no folder",
       [] {
         // Starts on the folder, so that Ctrl+A has to drop it from the selection as well as add
         // the files.
         ClickItem(" <music>");
         QTest::keyClick(FileList(), Qt::Key_A, Qt::ControlModifier);
       },
       {"a.wav", "b.wav", "c.wav"},
       R"("a.wav" "b.wav" "c.wav")"},
      {"a folder in a selection is left out",
       [] {
         // The folder stands directly above a.wav, so the range is these two items. Only one of
         // them is a file, hence the unquoted name.
         ClickItem(" <music>");
         ClickItem("a.wav", Qt::ShiftModifier);
       },
       {" <music>", "a.wav"},
       "a.wav"},
  };
  // SetUp runs once for all cases, so from the second on the dialogue opens with the OpenPath the
  // case before accepted. Each case begins with a plain click, which replaces whatever is selected
  // by then.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Texts chosen;
    const bool accepted = RunDialogue(0, [&] {
      c.select();
      EXPECT_EQ(SelectedTexts(), c.selected);
      EXPECT_EQ(NameText(), c.shown);
      QTest::keyClick(FileList(), Qt::Key_Return);
    });
    // Ends the test if nothing was accepted, before front() below could be called on an empty
    // list.
    ASSERT_TRUE(accepted);
    Texts files;
    for (const std::string& item : c.selected) {
      // Only folders begin with a space: {" <music>", "a.wav"} leaves {"a.wav"} as the paths to
      // expect.
      if (item[0] != ' ') files.push_back(item);
    }
    EXPECT_EQ(SeekpaneState.OpenPaths, PathsOf(files));
    EXPECT_EQ(SeekpaneState.OpenPath, SeekpaneState.OpenPaths.front());
  }
}

TEST_F(SeveralFilesTest, TypedQuotedNamesAreAcceptedInTheTypedOrder) {
  const bool accepted = RunDialogue(0, [] {
    // Two spaces between names do no harm, and the repeated c.wav counts once, at its first place:
    // c, a, c gives c, a.
    TypeName(R"("c.wav" "a.wav"  "c.wav")");
    EXPECT_EQ(SelectedTexts(), Texts{}) << "no item begins with the typed text";
    QTest::keyClick(NameBox(), Qt::Key_Return);
  });
  ASSERT_TRUE(accepted);
  EXPECT_EQ(SeekpaneState.OpenPaths, PathsOf({"c.wav", "a.wav"}));
  EXPECT_EQ(SeekpaneState.OpenPath, folder_.Dialogue() + "c.wav");
}

// A name that is no file the list shows (missing, a file the filter leaves
// out, a folder, text that is no list of names) keeps the dialogue open; the
// caption names it until the name box changes.
TEST_F(SeveralFilesTest, ANameTheListDoesNotShowKeepsTheDialogueOpenAndIsNamed) {
  // Only the first name not found is reported, so x.wav hides y.wav. In the last case the closing
  // quote is absent: the whole text then counts as one name, and the caption writes its quotes as
  // \".
  const struct {
    const char* typed;
    const char* caption;
  } cases[] = {
      {R"("a.wav" "x.wav" "y.wav")", R"(Not found: "x.wav")"},
      {R"("notes.txt" "a.wav")", R"(Not found: "notes.txt")"},
      {R"("a.wav" " <music>")", R"(Not found: " <music>")"},
      {R"("music")", R"(Not found: "music")"},
      {R"("a.wav" "b.wav)", R"(Not found: "\"a.wav\" \"b.wav")"},
  };
  const bool accepted = RunDialogue(0, [&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      TypeName(c.typed);
      QTest::keyClick(NameBox(), Qt::Key_Return);
      // Caption() reads the window, so it must still exist. A failure here leaves only the lambda,
      // and the remaining cases are not run.
      ASSERT_NE(FormWindow(), nullptr);
      EXPECT_EQ(Caption(), c.caption);
      EXPECT_EQ(NameText(), c.typed);
      // End puts the cursor behind the text with nothing selected, so Backspace removes one
      // character. That small change is enough to bring the usual caption back.
      QTest::keyClick(NameBox(), Qt::Key_End);
      QTest::keyClick(NameBox(), Qt::Key_Backspace);
      EXPECT_EQ(Caption(), "Open...");
    }
  });
  EXPECT_FALSE(accepted);
}

// Names selected under one filter are checked against the list of the filter
// shown when the user accepts them.
TEST_F(SeveralFilesTest, NamesChosenUnderOneFilterAreCheckedUnderTheFilterShown) {
  // The first choice is the one shown at the start, in spite of the filter set in SetUp, so Ctrl+A
  // takes notes.txt too.
  SeekpaneState.FilterChoices = {{"All files", 0, {}, ""},
                                 {"Sounds", 2, {"52494646????????57415645"}, ""}};
  const bool accepted = RunDialogue(0, [] {
    QTest::keyClick(FileList(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(NameText(), R"("a.wav" "b.wav" "c.wav" "notes.txt")");
    QTest::keyClick(NameBox(), Qt::Key_Tab);
    // Lists the folder again without notes.txt, while the name box keeps all four names. Enter
    // then fails on the one no longer listed.
    QTest::keyClick(FileType(), Qt::Key_Down);
    EXPECT_EQ(ListTexts(), (Texts{" <music>", "a.wav", "b.wav", "c.wav"}));
    QTest::keyClick(FileType(), Qt::Key_Return);
    ASSERT_NE(FormWindow(), nullptr);
    EXPECT_EQ(Caption(), R"(Not found: "notes.txt")");
  });
  EXPECT_FALSE(accepted);
}

// People often let Ctrl go before the letter: the letter's release is still
// the shortcut's, and starts no name.
TEST_F(SeveralFilesTest, CtrlAReleasedCtrlFirstStillSelectsEveryFile) {
  RunDialogue(0, [] {
    QTest::keyPress(FileList(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyRelease(FileList(), Qt::Key_Control, Qt::NoModifier);
    QTest::keyRelease(FileList(), Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(SelectedTexts(), (Texts{"a.wav", "b.wav", "c.wav"}));
    EXPECT_EQ(NameText(), R"("a.wav" "b.wav" "c.wav")");
  });
}

TEST_F(SeveralFilesTest, EnterWithOnlyAFolderSelectedGoesIntoIt) {
  RunDialogue(0, [&] {
    ClickItem("a.wav");
    ClickItem("b.wav", Qt::ControlModifier);
    // A plain click drops both files from the selection. With a file still selected, Enter would
    // accept that file instead of entering the folder.
    ClickItem(" <music>");
    QTest::keyClick(FileList(), Qt::Key_Return);
    EXPECT_EQ(FromQt(PathBox()->text()), folder_.Dialogue() + "music\\");
  });
}

TEST_F(SeveralFilesTest, ADoubleClickOnAFileAcceptsThatFileAlone) {
  const bool accepted = RunDialogue(0, [] {
    QTest::keyClick(FileList(), Qt::Key_A, Qt::ControlModifier);
    DoubleClickItem("b.wav");
  });
  ASSERT_TRUE(accepted);
  EXPECT_EQ(SeekpaneState.OpenPaths, PathsOf({"b.wav"}));
}

TEST_F(SeveralFilesTest, WithoutSeveralFilesAllowedTheListSelectsOneAsBefore) {
  SeekpaneState.MultipleFiles = false;
  const bool accepted = RunDialogue(0, [] {
    ClickItem("a.wav");
    // With one file allowed, Ctrl+click moves the selection to c.wav like a plain click, and
    // Ctrl+A changes nothing. OpenPaths is still filled, with a single path.
    ClickItem("c.wav", Qt::ControlModifier);
    QTest::keyClick(FileList(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(SelectedTexts(), Texts{"c.wav"});
    EXPECT_EQ(NameText(), "c.wav");
    QTest::keyClick(FileList(), Qt::Key_Return);
  });
  ASSERT_TRUE(accepted);
  EXPECT_EQ(SeekpaneState.OpenPaths, PathsOf({"c.wav"}));
}

#ifndef _WIN32
// POSIX names may hold double quotes: in the name box they are written \",
// and a selected name that reads like a list of names is still that one file.
TEST_F(SeveralFilesTest, NamesWithDoubleQuotesComeBackAsThemselves) {
  folder_.WriteFile(R"(say "hi".wav)", WaveBytes());
  // One file whose name looks like two quoted names, both of which exist in the folder. Reading
  // the name as a list would therefore succeed and return the wrong files.
  folder_.WriteFile(R"("a.wav" "b.wav")", WaveBytes());
  struct Case {
    const char* what;
    std::function<void()> choose;
    Texts chosen;
  };
  const std::vector<Case> cases = {
      {"selected together",
       [] {
         ClickItem("c.wav");
         ClickItem(R"(say "hi".wav)", Qt::ControlModifier);
         EXPECT_EQ(NameText(), R"("c.wav" "say \"hi\".wav")");
       },
       {"c.wav", R"(say "hi".wav)"}},
      {"typed", [] { TypeName(R"("say \"hi\".wav" "b.wav")"); }, {R"(say "hi".wav)", "b.wav"}},
      {"one that reads like two", [] { ClickItem(R"("a.wav" "b.wav")"); }, {R"("a.wav" "b.wav")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(RunDialogue(0, [&] {
      c.choose();
      // The cases work in the list or in the name box, so Enter goes to the widget that has the
      // focus.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }));
    EXPECT_EQ(SeekpaneState.OpenPaths, PathsOf(c.chosen));
  }
}
#endif

}  // namespace
