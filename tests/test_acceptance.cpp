/*
 * Drives the dialogue through its own widgets and checks what each way of ending it leaves in the
 * global SeekpaneState. The tests fill a TempFolder, reset the record, put a start path in the
 * field for the kind under test, and pass RunDialogue a lambda that types, clicks and inspects the
 * form while it may still be open. Once RunDialogue returns, they compare the result fields, its
 * return value and what a QuestionAnswerer saw. Expected paths in the tables are templates such as
 * "{dir}song.wav", filled in when the row's temporary folder exists.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <functional>

#include "platform/form/qt/qt_text.h"
#include "seekpane/seekpane.h"
#include "tests/fixture.h"

// Rows of the case tables name only the fields they need; the others keep
// their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Sends real key events rather than setting the text, so the dialogue reacts to each character as
// it does for a user. The box is not cleared first.
void Type(const std::string& text) { QTest::keyClicks(NameBox(), ToQt(text)); }
// A mouse event has no effect on a disabled button, which the row "a disabled button does nothing"
// counts on.
void PressOk() { QTest::mouseClick(Button("dlgOK"), Qt::LeftButton); }
void Press(const char* button) { QTest::mouseClick(Button(button), Qt::LeftButton); }

// Returns a reference because the tests use it both to set the start path and to read the result.
// Kind 1 is Save and 2 is Choose Folder; 0, like any other value, gives the Open field.
std::string& ResultOf(int kind) {
  if (kind == 1) return SeekpaneState.SavePath;
  if (kind == 2) return SeekpaneState.FolderPath;
  return SeekpaneState.OpenPath;
}

// One row of the main table. The designated initialisers must follow the order of these fields, so
// a new field has to go where the rows can still name theirs in order.
struct Acceptance {
  const char* what;
  int kind = 0;
  std::vector<std::string> entries;  // a name ending with '/' is a folder
  // Goes into the result field before the dialogue runs. When the dialogue stays open, that field
  // must still hold this value afterwards.
  std::string start = "{dir}";
  std::string extension;
  int32_t filterKind = 0;
  std::vector<std::string> filterList;
  std::function<void()> act;
  QMessageBox::StandardButton answer = QMessageBox::Yes;
  std::string question;  // the text expected in the question box, when one is asked
  bool closes = true;
  std::string expected;         // the result when it closes, else the path box
  const char* focus = nullptr;  // where the focus is when it stays open
};

// Adds no state of its own. One test runs many dialogues between a single SetUp and TearDown, so
// the loops below must reset SeekpaneState themselves.
class AcceptanceTest : public DialogueTest {
 protected:
  void SetUp() override { DialogueTest::SetUp(); }
  void TearDown() override { DialogueTest::TearDown(); }
};

// Entries are made in the order given, so list a folder before what lies in it, as in "music/",
// "music/a.wav". An entry must not be empty, since back() needs a character.
void MakeEntries(const TempFolder& folder, const std::vector<std::string>& entries) {
  for (const std::string& entry : entries) {
    if (entry.back() == '/') {
      // Drops the slash that only marks a folder: "music/" has 6 characters, so the first 5,
      // "music", are the name.
      folder.MakeFolder(entry.substr(0, entry.size() - 1));
    } else {
      folder.WriteFile(entry, WaveBytes());
    }
  }
}

TEST_F(AcceptanceTest, EachKindReturnsThePathChosenOrEntersTheFolderChosen) {
  // The question text is compared whole, so this ending is joined to the path that the row expects
  // to be asked about.
  const std::string exists = "\nAlready exists. Overwrite?";
  const std::vector<Acceptance> cases = {
      {.what = "Open: a typed name that names a file",
       .entries = {"music/", "song.wav"},
       .act =
           [] {
             Type("song.wav");
             PressOk();
           },
       .expected = "{dir}song.wav"},
      {.what = "Open: a typed start that names nothing gives way to the file it selected",
       .entries = {"music/", "song.wav"},
       .act =
           [] {
             Type("so");
             PressOk();
           },
       .expected = "{dir}song.wav"},
      {.what = "Open: a typed name that names a file wins over the item it selected",
       .entries = {"song", "song.wav"},
       .act =
           [] {
             // Both entries begin with the typed text, so this shows that an exact name decides
             // and not the item that type-ahead picked.
             Type("song");
             PressOk();
           },
       .expected = "{dir}song"},
      {.what = "Open: a clicked file",
       .entries = {"music/", "a.wav", "song.wav"},
       .act =
           [] {
             ClickItem("song.wav");
             PressOk();
           },
       .expected = "{dir}song.wav"},
      {.what = "Open: a file that the filter hides, typed in full",
       .entries = {"song.wav", "notes.txt"},
       .filterKind = 1,
       .filterList = {"wav"},
       .act =
           [] {
             // The filter admits only wav, so this file is not in the list. The focus then leaves
             // the name box and the list gets F5, and the typed name must survive both to be
             // accepted by OK.
             Type("notes.txt");
             QTest::keyClick(NameBox(), Qt::Key_Tab, Qt::ShiftModifier);
             QTest::keyClick(FileList(), Qt::Key_F5);
             PressOk();
           },
       .expected = "{dir}notes.txt"},
      {.what = "Open: a disabled button does nothing",
       .entries = {"song.wav"},
       .act =
           [] {
             // No entry begins with "x" and none has that name, so there is nothing to open.
             Type("x");
             PressOk();
           },
       .closes = false,
       .expected = "{dir}"},
      {.what = "Open: a selected folder item is entered",
       .entries = {"music/", "song.wav"},
       .act =
           [] {
             Type("mu");
             PressOk();
           },
       .closes = false,
       .expected = "{dir}music\\"},
      {.what = "Open: a drive item is entered",
       .act =
           [] {
             // Pasting this path brings up the drives, which is what makes the " <C:>" item
             // available to click.
             PasteIntoPathBox("Q:\\");
             ClickItem(" <C:>");
             PressOk();
           },
       .closes = false,
       .expected = "C:\\"},
      {.what = "Save: a new name gets the default extension",
       .kind = 1,
       .extension = "wav",
       .act =
           [] {
             Type("new");
             PressOk();
           },
       .expected = "{dir}new.wav"},
      {.what = "Save: the name with its extension exists, Yes",
       .kind = 1,
       .entries = {"song.wav"},
       .extension = "wav",
       .act =
           [] {
             // The overwrite check must use the finished name: "song" becomes "song.wav", and that
             // file exists.
             Type("song");
             PressOk();
           },
       .question = "{dir}song.wav" + exists,
       .expected = "{dir}song.wav"},
      {.what = "Save: the name with its extension exists, No",
       .kind = 1,
       .entries = {"song.wav"},
       .extension = "wav",
       .act =
           [] {
             // Answering No must leave the dialogue open with the result field untouched, so the
             // user can choose another name.
             Type("song");
             PressOk();
           },
       .answer = QMessageBox::No,
       .question = "{dir}song.wav" + exists,
       .closes = false,
       .expected = "{dir}"},
      {.what = "Save: only the bare name exists, so nothing is replaced",
       .kind = 1,
       .entries = {"song"},
       .extension = "wav",
       .act =
           [] {
             // The target is "song.wav", which does not exist; the existing "song" is not at risk,
             // so no question may appear.
             Type("song");
             PressOk();
           },
       .expected = "{dir}song.wav"},
      {.what = "Save: the bare name exists and there is no default extension",
       .kind = 1,
       .entries = {"song"},
       .act =
           [] {
             Type("song");
             PressOk();
           },
       .question = "{dir}song" + exists,
       .expected = "{dir}song"},
      {.what = "Save: a name that ends with the extension keeps it",
       .kind = 1,
       .extension = "wav",
       .act =
           [] {
             Type("song.wav");
             PressOk();
           },
       .expected = "{dir}song.wav"},
      {.what = "Save: a name ending in the extension's letters without the dot gets it",
       .kind = 1,
       .extension = "wav",
       .act =
           [] {
             // "songwav" ends in the letters but not in ".wav", so the result is "songwav.wav".
             Type("songwav");
             PressOk();
           },
       .expected = "{dir}songwav.wav"},
      {.what = "Save: the ending is compared without regard to letter case",
       .kind = 1,
       .extension = "wav",
       .act =
           [] {
             Type("SONG.WAV");
             PressOk();
           },
       .expected = "{dir}SONG.WAV"},
      {.what = "Save: another ending gets the extension added",
       .kind = 1,
       .extension = "wav",
       .act =
           [] {
             // The extension is added after a different one, not put in its place: "song.txt"
             // gives "song.txt.wav".
             Type("song.txt");
             PressOk();
           },
       .expected = "{dir}song.txt.wav"},
      // A name box without a name saves nothing, with the default extension
      // or without: the dialogue stays, the focus in the name box.
      {.what = "Save: an empty name box with a default extension",
       .kind = 1,
       .extension = "wav",
       .act = [] { PressOk(); },
       .closes = false,
       .expected = "{dir}",
       .focus = "dlgFileName"},
      {.what = "Save: an empty name box without a default extension",
       .kind = 1,
       .act = [] { PressOk(); },
       .closes = false,
       .expected = "{dir}",
       .focus = "dlgFileName"},
      {.what = "Save: a name box of blanks",
       .kind = 1,
       .extension = "wav",
       .act =
           [] {
             Type("  ");
             PressOk();
           },
       .closes = false,
       .expected = "{dir}",
       .focus = "dlgFileName"},
      {.what = "Save: Enter in the list with an empty name box",
       .kind = 1,
       .entries = {"song.wav"},
       .act =
           [] {
             // The focus starts in the list so that finding it in the name box afterwards proves
             // that the refusal moved it.
             FileList()->setFocus();
             QTest::keyClick(FileList(), Qt::Key_Return);
           },
       .closes = false,
       .expected = "{dir}",
       .focus = "dlgFileName"},
      {.what = "Save: a typed start of a folder's name enters it",
       .kind = 1,
       .entries = {"music/"},
       .extension = "wav",
       .act =
           [] {
             // Type-ahead selects the folder, and that wins over saving a new file "mu.wav".
             Type("mu");
             PressOk();
           },
       .closes = false,
       .expected = "{dir}music\\"},
      {.what = "Choose Folder: the folder shown",
       .kind = 2,
       .entries = {"music/", "music/a.wav"},
       .start = "{dir}music\\",
       .act = [] { PressOk(); },
       .expected = "{dir}music\\"},
      {.what = "Choose Folder: a selected folder item is entered",
       .kind = 2,
       .entries = {"music/"},
       .act =
           [] {
             ClickItem(" <music>");
             PressOk();
           },
       .closes = false,
       .expected = "{dir}music\\"},
      {.what = "Choose Folder: the folder just left, re-selected, is entered again",
       .kind = 2,
       .entries = {"music/"},
       .start = "{dir}music\\",
       .act =
           [] {
             // Going up from "{dir}music\" shows {dir} with music selected again. OK therefore
             // enters music instead of returning {dir}.
             Press("dlgUpDir");
             PressOk();
           },
       .closes = false,
       .expected = "{dir}music\\"},
      {.what = "Choose Folder: the drives with none selected",
       .kind = 2,
       .act =
           [] {
             // With the drives shown there is no folder to return, so OK closes with an empty
             // result. The start was {dir}, so an empty field also proves that the result was
             // written.
             PasteIntoPathBox("Q:\\");
             PressOk();
           },
       .expected = ""},
  };
  for (const Acceptance& row : cases) {
    SCOPED_TRACE(row.what);
    TempFolder folder;
    MakeEntries(folder, row.entries);
    const std::string dir = folder.Dialogue();
    // Clears the previous row's results, filter and extension, which would otherwise carry over.
    SeekpaneState = SeekpaneRecord{};
    SeekpaneState.FilterKind = row.filterKind;
    SeekpaneState.FilterList = row.filterList;
    SeekpaneState.DefaultExtension = row.extension;
    const std::string start = InFolder(row.start, dir);
    ResultOf(row.kind) = start;
    // Must exist before the dialogue runs, because the question appears while it is open, and must
    // outlive it, because asked and text are read afterwards.
    QuestionAnswerer answerer(row.answer);
    RunDialogue(row.kind, [&] {
      row.act();
      // Checked inside the lambda, so the row's action itself must have closed the form, not the
      // end of RunDialogue.
      EXPECT_EQ(FormWindow() == nullptr, row.closes);
      if (!row.closes) {
        EXPECT_EQ(FromQt(PathBox()->text()), InFolder(row.expected, dir));
        if (row.focus != nullptr) {
          EXPECT_EQ(FocusedName(), row.focus);
        }
      }
    });
    // Entering a folder changes the path box but not the record: after entering music, the box
    // shows "{dir}music\" while the field still holds the start.
    EXPECT_EQ(ResultOf(row.kind), row.closes ? InFolder(row.expected, dir) : start);
    // A row without a question text also asserts that no question was asked.
    EXPECT_EQ(answerer.asked, row.question.empty() ? 0 : 1);
    if (!row.question.empty()) {
      EXPECT_EQ(answerer.text, InFolder(row.question, dir));
    }
  }
}

struct TypedSave {
  const char* typed;
  std::string extension;
  // Runs after the name is typed. A row replaces it when something must happen between typing and
  // OK.
  std::function<void()> then = PressOk;
  // One of: the path saved at; the folder entered, with the name box emptied;
  // the dialogue path (shown in the host's form) that the caption says is not
  // found, with the name box kept.
  std::string saved;
  std::string entered;
  std::string notFound;
  // The answer given is Yes in this table, so a row that asks still ends as saved.
  bool asks = false;
  bool keepsName = false;  // on entering a folder
};

// {dir} is the folder shown, {up} the one above it, {root} its drive's root
// and {host} the folder shown in the host's form.
std::string Placed(const std::string& text, const std::string& dir) {
  // The folder's path ends with a backslash, which must go before the search for the one above:
  // "C:\tmp\x\" becomes "C:\tmp\x", and cutting after its last backslash gives "C:\tmp\".
  const std::string trimmed = dir.substr(0, dir.size() - 1);
  std::string placed = text;
  const std::pair<std::string, std::string> places[] = {
      {"{dir}", dir},
      {"{up}", trimmed.substr(0, trimmed.rfind('\\') + 1)},
      {"{root}", dir.substr(0, 3)},
      {"{host}", HostPathOf(dir)},
  };
  for (const auto& [place, value] : places) {
    // The search resumes where the value was put, not after it, so a value must never contain its
    // own placeholder or the loop would not end.
    for (size_t at = placed.find(place); at != std::string::npos; at = placed.find(place, at))
      placed.replace(at, place.size(), value);
  }
  return placed;
}

// Falls back to the dialogue's own form when HostPathOf gives an empty string, so such a path is
// expected in the caption as written.
std::string UsersForm(const std::string& path) {
  const std::string host = HostPathOf(path);
  return host.empty() ? path : host;
}

// A name typed on Save is a path from the folder shown, with either
// separator; the answer is a normal path that names a file or nothing.
TEST_F(AcceptanceTest, SaveOfATypedPathEntersAFolderOrNamesAFileInOne) {
  // "sub/box" with extension "d" becomes the existing folder "box.d", so it is entered, not saved.
  // "gone/.." leads back to {dir} although gone does not exist, and "note.txt/" asks for a folder
  // where there is only a file.
  const std::vector<TypedSave> cases = {
      {.typed = "sub/", .entered = "{dir}sub\\"},
      {.typed = "sub/.", .entered = "{dir}sub\\"},
      {.typed = "./sub", .entered = "{dir}sub\\"},
      {.typed = "sub", .entered = "{dir}sub\\"},
      {.typed = "SUB\\..\\sub\\", .entered = "{dir}sub\\"},
      {.typed = ".", .entered = "{dir}"},
      {.typed = "..", .entered = "{up}"},
      {.typed = "/", .entered = "{root}"},
      {.typed = "/../..", .entered = "{root}"},
      {.typed = "{host}sub", .entered = "{dir}sub\\"},
      {.typed = "sub/box", .extension = "d", .entered = "{dir}sub\\box.d\\"},
      {.typed = "sub/new.txt", .saved = "{dir}sub\\new.txt"},
      {.typed = "sub\\new.txt", .saved = "{dir}sub\\new.txt"},
      {.typed = "sub//./new.txt", .saved = "{dir}sub\\new.txt"},
      {.typed = "sub/../new.txt", .saved = "{dir}new.txt"},
      {.typed = "./sub/new", .extension = "txt", .saved = "{dir}sub\\new.txt"},
      {.typed = "{host}sub/new.txt", .saved = "{dir}sub\\new.txt"},
      {.typed = "sub/a.txt", .saved = "{dir}sub\\a.txt", .asks = true},
      {.typed = "gone/y.txt", .notFound = "{dir}gone\\"},
      {.typed = "{host}gone/deeper/y.txt", .notFound = "{dir}gone\\deeper\\"},
      {.typed = "gone/", .notFound = "{dir}gone\\"},
      {.typed = "gone/..", .entered = "{dir}"},
      {.typed = "note.txt/", .notFound = "{dir}note.txt\\"},
      {.typed = "Q:/y.txt", .notFound = "Q:\\"},
      {.typed = "//server/share/y.txt", .notFound = "//server/share/y.txt"},
      // A folder item that the user selects wins over the typed path, which is
      // kept for the folder entered.
      {.typed = "gone/y.txt",
       .then =
           [] {
             ClickItem(" <sub>");
             PressOk();
           },
       .entered = "{dir}sub\\",
       .keepsName = true},
      // '..' is the folder above, not the folder '..dots' that its type-ahead
      // selected.
      {.typed = "..", .entered = "{up}"},
  };
  for (const TypedSave& row : cases) {
    TempFolder folder;
    // "sub/a.txt" is the existing file behind the one row that asks. "..dots/" gives type-ahead
    // something to select when ".." is typed.
    MakeEntries(folder, {"sub/", "sub/a.txt", "sub/box.d/", "note.txt", "..dots/"});
    const std::string dir = folder.Dialogue();
    const std::string typed = Placed(row.typed, dir);
    SCOPED_TRACE(typed);
    SeekpaneState = SeekpaneRecord{};
    SeekpaneState.DefaultExtension = row.extension;
    SeekpaneState.SavePath = dir;
    QuestionAnswerer answerer(QMessageBox::Yes);
    const bool saved = RunDialogue(1, [&] {
      Type(typed);
      row.then();
      // After a save there is no form left to inspect; the path is checked once RunDialogue has
      // returned.
      if (!row.saved.empty()) return;
      // Stops the lambda before it reads widgets of a closed form. It returns from the lambda
      // only, so the checks after RunDialogue still run.
      ASSERT_NE(FormWindow(), nullptr);
      if (!row.entered.empty()) {
        EXPECT_EQ(FromQt(PathBox()->text()), Placed(row.entered, dir));
        EXPECT_EQ(NameText(), row.keepsName ? typed : "");
        EXPECT_EQ(Caption(), "Save...");
        return;
      }
      EXPECT_EQ(FromQt(PathBox()->text()), dir);
      EXPECT_EQ(NameText(), typed);
      EXPECT_EQ(Caption(), "Not found: " + UsersForm(Placed(row.notFound, dir)));
      // The message lasts only until the next edit: one more character must bring the usual
      // caption back.
      Type("x");
      EXPECT_EQ(Caption(), "Save...");
    });
    EXPECT_EQ(saved, !row.saved.empty());
    EXPECT_EQ(SeekpaneState.SavePath, saved ? Placed(row.saved, dir) : dir);
    EXPECT_EQ(answerer.asked, row.asks ? 1 : 0);
  }
}

TEST_F(AcceptanceTest, TheQuestionShowsALongPathByItsEnd) {
  // 40 is the longest path shown whole, 41 the shortest that is cut, and 50 is well past the
  // limit.
  for (const int length : {40, 41, 50}) {
    SCOPED_TRACE(length);
    TempFolder folder;
    const std::string dir = folder.Dialogue();
    // Pads the name so that the full path has the wanted length: with a dir of 20 characters and
    // length 40, 16 letters and ".wav" follow. A dir longer than 36 would make the unsigned
    // subtraction wrap.
    const std::string name = std::string(length - dir.size() - 4, 'n') + ".wav";
    folder.WriteFile(name, WaveBytes());
    const std::string path = dir + name;
    ASSERT_EQ(path.size(), static_cast<size_t>(length));
    // A cut path is three dots and its last 38 characters, 41 in all. At length 41 the first 3
    // characters are lost, at 50 the first 12.
    const std::string shown = length <= 40 ? path : "..." + path.substr(path.size() - 38);
    SeekpaneState = SeekpaneRecord{};
    SeekpaneState.SavePath = dir;
    QuestionAnswerer answerer(QMessageBox::No);
    RunDialogue(1, [&] {
      Type(name);
      PressOk();
    });
    EXPECT_EQ(answerer.asked, 1);
    EXPECT_EQ(answerer.title, "Overwrite?");
    EXPECT_EQ(answerer.text, shown + "\nAlready exists. Overwrite?");
    EXPECT_TRUE(answerer.yesIsDefault);
    EXPECT_TRUE(answerer.questionIcon);
    // Selection holds the shortened text too, not the full path.
    EXPECT_EQ(SeekpaneState.Selection, shown);
    EXPECT_EQ(SeekpaneState.SavePath, dir);
  }
}

TEST_F(AcceptanceTest, CancelInAnyWayLeavesEveryResultAsItWas) {
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"the Cancel button", [] { Press("dlgCANCEL"); }},
      {"Escape", [] { QTest::keyClick(NameBox(), Qt::Key_Escape); }},
      {"the window's frame", [] { FormWindow()->close(); }},
  };
  // One folder serves all the rounds, since cancelling writes nothing to it.
  TempFolder folder;
  MakeEntries(folder, {"music/", "song.wav"});
  for (int kind = 0; kind <= 2; ++kind) {
    for (const auto& way : ways) {
      const char* what = way.first;
      SCOPED_TRACE(std::to_string(kind) + " " + what);
      SeekpaneState = SeekpaneRecord{};
      // All three fields are filled whichever kind runs, so a write to another kind's field shows
      // up as well.
      SeekpaneState.OpenPath = folder.Dialogue() + "song.wav";
      SeekpaneState.SavePath = folder.Dialogue() + "new.wav";
      SeekpaneState.FolderPath = folder.Dialogue();
      const SeekpaneRecord before = SeekpaneState;
      const bool chosen = RunDialogue(kind, [&] {
        // Selects an item first, so that there is a choice that Cancel has to discard.
        ClickItem(" <music>");
        way.second();
        EXPECT_EQ(FormWindow(), nullptr);
      });
      EXPECT_FALSE(chosen);
      EXPECT_EQ(SeekpaneState.OpenPath, before.OpenPath);
      EXPECT_EQ(SeekpaneState.SavePath, before.SavePath);
      EXPECT_EQ(SeekpaneState.FolderPath, before.FolderPath);
    }
  }
}

// A caller that pre-fills the start path cannot tell Cancel from accepting that
// very path by the field alone; the result of OpenSeekpane tells them apart.
TEST_F(AcceptanceTest, ResultTellsCancelFromAcceptingThePrefilledPath) {
  TempFolder folder;
  MakeEntries(folder, {"song.wav", "music/"});
  for (int kind = 0; kind <= 2; ++kind) {
    SCOPED_TRACE(kind);
    // Choose Folder needs a folder to start from; the other kinds start with an existing file
    // already named.
    const std::string start = kind == 2 ? folder.Dialogue() : folder.Dialogue() + "song.wav";
    for (const bool accept : {false, true}) {
      SeekpaneState = SeekpaneRecord{};
      ResultOf(kind) = start;
      // Accepting the prefilled path on Save names an existing file, so the overwrite question has
      // to be answered Yes.
      QuestionAnswerer answerer(QMessageBox::Yes);
      const bool chosen = RunDialogue(kind, [&] { Press(accept ? "dlgOK" : "dlgCANCEL"); });
      EXPECT_EQ(chosen, accept);
      EXPECT_EQ(ResultOf(kind), start);
    }
  }
  SeekpaneState = SeekpaneRecord{};
  // 7 is none of the three kinds, and such a call must report that nothing was chosen.
  EXPECT_FALSE(RunDialogue(7, [] { Press("dlgOK"); }));
}

// The item text that the dialogue shows for a host name.
std::string ItemName(const TempFolder& folder, const std::string& hostName) {
  // Takes the text from the path conversion instead of the host name, since the two may differ for
  // odd bytes. Cutting the prefix relies on the converted path beginning with the folder's own
  // dialogue path.
  return DialoguePathOf(folder.HostPath(hostName)).substr(folder.Dialogue().size());
}

TEST_F(AcceptanceTest, OddNamesComeBackNamingTheVeryEntryChosen) {
  std::vector<std::string> names = {"my song.wav", " lead.wav", ".hidden.wav", "Grüße.wav",
                                    "日本語.wav"};
#ifndef _WIN32
  // Bytes that are no UTF-8, which only a POSIX name holds.
  names.insert(names.end(), {"\xff\xfe name.wav", "a\x80z.wav"});
#endif
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TempFolder folder;
    folder.WriteFile(name, WaveBytes());
    folder.MakeFolder(name + ".d");
    const std::string item = ItemName(folder, name);
    for (int kind = 0; kind <= 1; ++kind) {
      SeekpaneState = SeekpaneRecord{};
      // The names already end in ".wav", so Save must add nothing and come back to the existing
      // file.
      SeekpaneState.DefaultExtension = "wav";
      ResultOf(kind) = folder.Dialogue();
      QuestionAnswerer answerer(QMessageBox::Yes);
      RunDialogue(kind, [&] {
        ClickItem(item);
        EXPECT_EQ(FromQt(NameBox()->text()), item);
        PressOk();
      });
      // Compared in the host's form, so the name must survive the way into the dialogue and back
      // unchanged, even where its bytes are not valid UTF-8.
      EXPECT_EQ(HostPathOf(ResultOf(kind)), folder.HostPath(name)) << "kind " << kind;
    }
    SeekpaneState = SeekpaneRecord{};
    SeekpaneState.FolderPath = folder.Dialogue();
    RunDialogue(2, [&] {
      // The double click enters the folder, so OK then returns the folder shown. Its result ends
      // with a separator, hence the slash in the expected path.
      DoubleClickItem(" <" + item + ".d>");
      PressOk();
    });
    EXPECT_EQ(HostPathOf(SeekpaneState.FolderPath), folder.HostPath(name + ".d/"));
  }
}

}  // namespace
