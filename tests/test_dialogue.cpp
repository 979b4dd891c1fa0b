/*
 * Drives the dialogue calls of seekpane through real windows with simulated keys and clicks, then
 * checks the returned paths, the files listed, the error messages and the global SeekpaneState.
 * The fixture fills a temporary folder, empties the saved settings and puts leftover values into
 * SeekpaneState before a test starts. A test then hands a call and a body to RunFacade: the call
 * blocks in its dialogue, the body acts on the open window, and the checks on the result follow
 * once the call has returned. Since SeekpaneState, the current folder and the settings are shared
 * by the whole process, tests that change them beyond the fixture's set-up put them back or start
 * from a fresh record. The icon and type-table tests at the end open no window and run without the
 * fixture.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/form/qt/qt_text.h"
#include "platform/mime/desktop_database.h"
#include "seekpane/content_types.h"
#include "seekpane/dialogue.h"
#include "seekpane/dialogue_request.h"
#include "seekpane/form.h"
#include "seekpane/item_icons.h"
#include "seekpane/listing.h"
#include "seekpane/mime_types.h"
#include "seekpane/seekpane.h"
#include "tests/fixture.h"
#include "tests/sample_files.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;
using Call = std::optional<fs::path> (*)(const seekpane::Options&);

// Ties a facade function to its spelling and to its number in the older interface. The name is
// compared with the function's name inside an error message, so it must stay spelled exactly as
// the function is.
struct Kind {
  const char* name;
  Call call;
  int seedKind;  // as OpenSeekpane takes it
};

// The order matters: the kind numbers in the tables of Refusal, Choice and Step are indexes into
// this array, and seedKind, equal to the index here, also picks the expected caption in the title
// test.
const Kind Kinds[] = {
    {"OpenFile", seekpane::OpenFile, 0},
    {"SaveFile", seekpane::SaveFile, 1},
    {"ChooseFolder", seekpane::ChooseFolder, 2},
};

// What a caller of the seed's interface might have left in the state: every
// field differs from a fresh record's.
SeekpaneRecord LeftByACaller() {
  // The values are picked so that a leak would show against the fixture's files. The txt filter
  // would hide three of the four sample files, the default extension would turn a saved "plain"
  // into "plain.txt", and "music" is a folder that really stands in the list.
  SeekpaneRecord record;
  record.FilterKind = 1;
  record.FilterList = {"txt"};
  record.OpenPath = "C:\\nowhere\\a.txt";
  record.SavePath = "C:\\nowhere\\b.txt";
  record.FolderPath = "C:\\nowhere\\";
  record.DefaultExtension = "txt";
  record.FocusTarget = 1;
  record.LastFolderName = "music";
  record.Selection = "C:\\nowhere\\c.txt";
  record.FilterChoices = {{"Texts", 1, {"txt"}, "txt"}, {"Notes", 1, {"md"}, ""}};
  record.FilterIndex = 1;
  record.MultipleFiles = true;
  record.OpenPaths = {"C:\\nowhere\\d.txt"};
  return record;
}

// Uses EXPECT for each field, so that one run reports every field that differs. FilterChoices is
// compared by its number of entries. A field added to the record needs a line here and a value in
// LeftByACaller, or a change to it goes unnoticed.
void ExpectStateIs(const SeekpaneRecord& expected) {
  EXPECT_EQ(SeekpaneState.FilterKind, expected.FilterKind);
  EXPECT_EQ(SeekpaneState.FilterList, expected.FilterList);
  EXPECT_EQ(SeekpaneState.OpenPath, expected.OpenPath);
  EXPECT_EQ(SeekpaneState.SavePath, expected.SavePath);
  EXPECT_EQ(SeekpaneState.FolderPath, expected.FolderPath);
  EXPECT_EQ(SeekpaneState.DefaultExtension, expected.DefaultExtension);
  EXPECT_EQ(SeekpaneState.FocusTarget, expected.FocusTarget);
  EXPECT_EQ(SeekpaneState.LastFolderName, expected.LastFolderName);
  EXPECT_EQ(SeekpaneState.Selection, expected.Selection);
  EXPECT_EQ(SeekpaneState.FilterChoices.size(), expected.FilterChoices.size());
  EXPECT_EQ(SeekpaneState.FilterIndex, expected.FilterIndex);
  EXPECT_EQ(SeekpaneState.MultipleFiles, expected.MultipleFiles);
  EXPECT_EQ(SeekpaneState.OpenPaths, expected.OpenPaths);
}

// Runs call and calls body once its dialogue waits for the user; a dialogue
// that body leaves open is cancelled, one that hangs is closed by a watchdog.
std::optional<fs::path> RunFacade(Call call, const seekpane::Options& options,
                                  const std::function<void()>& body) {
  // The call assigns this from inside the first lambda, after its dialogue has closed. It is still
  // empty if the dialogue was cancelled, which is how the cancel tests read it.
  std::optional<fs::path> result;
  RunOpening([&] { result = call(options); }, body);
  return result;
}

// Ctrl+A first, so that the typed text replaces what the start or an earlier step left in the box.
// The keys go in one by one, which lets type-ahead react to each character as it would for a user.
// An empty name types nothing and leaves the old text selected.
void TypeName(const std::string& name) {
  QTest::keyClick(NameBox(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(NameBox(), ToQt(name));
}

// Sends Enter to the name box whatever has the focus. It takes no arguments, so it can be passed
// to RunFacade as a whole body when the start alone should decide the choice.
void PressEnter() { QTest::keyClick(NameBox(), Qt::Key_Return); }

// Walks the application's top-level widgets, which include hidden ones, so a form that was built
// but not shown counts as well. A refusal therefore has to come before the form is made, not
// merely before it appears.
bool SomeSeekpaneWindowExists() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "Seekpane") return true;
  }
  return false;
}

// Calls directly, with no body to drive a dialogue, so it suits options or moments where a refusal
// is expected. Exceptions of other types pass through and fail the test. The text for no error
// matches none of the expected messages, so a missing refusal shows up as a failed comparison.
std::string MessageOf(Call call, const seekpane::Options& options) {
  try {
    call(options);
  } catch (const seekpane::Error& error) {
    return error.what();
  }
  return "(no error)";
}

// Fixture for the tests that open dialogues. Each test gets its own set of sample files, empty
// settings and a SeekpaneState that looks used, so that a test can tell whether a call restored
// the state or merely reset it.
class FacadeTest : public DialogueTest {
 protected:
  void SetUp() override {
    DialogueTest::SetUp();
    WriteSampleEntries(folder_);
    // A PNG signature followed by filler: enough for a test by content to see a PNG, though it is
    // no picture that could be decoded. Each \x escape is followed by a character that is no
    // hexadecimal digit, which ends the escape where it should.
    folder_.WriteFile("image.png", "\x89PNG\r\n\x1a\n and the rest of a picture");
    // Has to come before the first QSettings object, since setPath has no effect on objects that
    // exist already. The organisation and application names must also be set before the
    // QSettings() below, whose default constructor takes its place in the store from them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settings_.Host()));
    QCoreApplication::setOrganizationName("Seekpane Tests");
    QCoreApplication::setApplicationName("test_dialogue");
    // On Windows the settings are in the registry, where setPath has no say,
    // so an earlier run's remembered folders would still be there.
    QSettings().clear();
    // Set last, so nothing in the set-up can overwrite it. Tests that call
    // ExpectStateIs(LeftByACaller()) rely on this exact starting value.
    SeekpaneState = LeftByACaller();
  }
  // Turns a name beside the sample files into a host path. An empty name gives the folder itself,
  // which the tests use both as a start and as the current folder.
  fs::path In(const std::string& name) const { return PathOfHostText(folder_.HostPath(name)); }
  // A folder apart from folder_, because a settings file written among the samples would turn up
  // in the listings that the tests compare entry by entry.
  TempFolder settings_;
};

using Names = std::vector<std::string>;

// The three lists have the same type, so a swapped argument compiles without a word: the order is
// types, patterns, extensions. The MIME types stay empty; MimeFilterOf fills those.
seekpane::Filter FilterOf(const Names& types, const Names& patterns, const Names& extensions) {
  seekpane::Filter filter;
  filter.types = types;
  filter.patterns = patterns;
  filter.extensions = extensions;
  return filter;
}

seekpane::Options Filtered(const Names& types, const Names& patterns, const Names& extensions) {
  seekpane::Options options;
  options.filter = FilterOf(types, patterns, extensions);
  return options;
}

// One set of options that must be refused. The message is searched for inside the full error text,
// so it may be just the telling part of it.
struct Refusal {
  const char* what;
  int kind;  // index into Kinds
  seekpane::Options options;
  const char* message;
};

TEST_F(FacadeTest, BadOptionsAreRefusedBeforeAnyWindowOpensWithTheirFault) {
  // A start that the dialogue's paths cannot carry: on POSIX a name with a
  // backslash in the classic look, on Windows (where that is a separator) a
  // name with a wildcard.
  seekpane::Options unshowable;
  // The classic look is part of the fault on POSIX. The desktop look takes a name with a
  // backslash, as a later test shows, so with that look this start would open a dialogue instead
  // of being refused.
  unshowable.look = seekpane::Look::Classic;
#ifdef _WIN32
  unshowable.start = In("a*b");
  seekpane::Options network;
  network.start = "\\\\server\\share\\song.wav";
#else
  unshowable.start = In("a\\b");
#endif
  seekpane::Options badExtension;
  badExtension.defaultExtension = "wav/x";
  const std::vector<Refusal> refusals = {
      {"odd length", 0, Filtered({}, {"424"}, {}),
       "filter: pattern '424' has an odd length (3 characters)"},
      {"not hex", 0, Filtered({}, {"42ZZ"}, {}),
       "filter: pattern '42ZZ' holds 'ZZ', which is neither two hexadecimal digits nor ??"},
      {"half a wildcard", 1, Filtered({}, {"4??D"}, {}),
       "filter: pattern '4??D' holds '4?', which is neither two hexadecimal digits nor ??"},
      {"empty pattern", 0, Filtered({}, {""}, {}), "filter: pattern '' is empty"},
      {"unknown type", 2, Filtered({"mp3"}, {}, {}),
       "filter: unknown type 'mp3'; known types: wav, bmp, png, gif, jpeg, pdf, zip, ogg, flac, "
       "webp, tiff, gzip"},
      {"extensions with types", 0, Filtered({"wav"}, {}, {"wav"}),
       "filter: extensions cannot be combined with types or patterns"},
      {"extensions with patterns", 1, Filtered({}, {"424D"}, {"bmp"}),
       "filter: extensions cannot be combined with types or patterns"},
      {"empty extension", 0, Filtered({}, {}, {"wav", ""}), "filter: an extension is empty"},
#ifdef _WIN32
      {"wildcard in start", 0, unshowable, "cannot be shown in the dialogue"},
      {"network start", 0, network, "is a network or device path"},
#else
      {"backslash in start", 0, unshowable,
       "cannot be shown in the dialogue: a name in it holds a backslash"},
#endif
      {"separator in default extension", 1, badExtension,
       "defaultExtension 'wav/x' holds a path separator"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    // Each case goes through the call it names, so the faults are spread over open, save and
    // folder choice. The state is compared after each one, as a refusal must leave a caller's
    // values just as a finished call does.
    const std::string message = MessageOf(Kinds[refusal.kind].call, refusal.options);
    EXPECT_NE(message.find(refusal.message), std::string::npos) << message;
    Settle();
    EXPECT_FALSE(SomeSeekpaneWindowExists());
    ExpectStateIs(LeftByACaller());
  }
}

// A call from a timer while a dialogue is open, opened by the facade or by
// OpenSeekpane, is refused, and the open dialogue goes on to its choice.
TEST_F(FacadeTest, ACallWhileADialogueIsOpenIsRefusedAndTheOpenOneGoesOn) {
  // Runs as the body of an open dialogue. It remembers the path box, tries all three calls on top,
  // checks that the open dialogue has neither gone nor moved, and then finishes it with song.wav.
  // The ASSERT leaves just this lambda, so the outer checks still run and fail on the missing
  // choice.
  const auto refuseEachAndChoose = [&] {
    const std::string pathBox = FromQt(PathBox()->text());
    for (const Kind& inner : Kinds) {
      SCOPED_TRACE(inner.name);
      EXPECT_EQ(MessageOf(inner.call, {}),
                std::string("seekpane::") + inner.name +
                    " was called while another Seekpane dialogue is open; it opens none over it");
    }
    ASSERT_NE(FormWindow(), nullptr);
    EXPECT_EQ(FromQt(PathBox()->text()), pathBox);
    TypeName("song.wav");
    PressEnter();
  };
  seekpane::Options options;
  options.start = folder_.Host() + "/";
  EXPECT_EQ(RunFacade(seekpane::OpenFile, options, refuseEachAndChoose), In("song.wav"));
  ExpectStateIs(LeftByACaller());

  // The older interface is tried next, from a fresh record, because there the record carries both
  // input and output: OpenPath holds the starting folder before the call and the chosen file after
  // it, in the dialogue's own path form. The facade, in contrast, returns the path and puts the
  // record back.
  SeekpaneState = SeekpaneRecord{};
  SeekpaneState.OpenPath = folder_.Dialogue();
  EXPECT_TRUE(RunDialogue(0, refuseEachAndChoose));
  EXPECT_EQ(SeekpaneState.OpenPath, folder_.Dialogue() + "song.wav");
}

// One choice from start to result. The kind is an index into Kinds. The start and the typed text
// play together: either the start already names what is chosen and Enter confirms it, or the start
// gives the folder and the typed text the name in it.
struct Choice {
  int kind;
  std::string start;  // beside the fixture's files; "/" the root
  std::string typed;  // empty: the name box as the start left it
  std::string defaultExtension;
  std::string chosen;  // beside the fixture's files; "/" the root
};

// Host paths go in and come out byte for byte, a name that is not UTF-8
// included (on POSIX, whose names are bytes); a folder comes without its final
// separator, except the root.
TEST_F(FacadeTest, AChoiceComesBackAsItsHostPath) {
#ifndef _WIN32
  // The bytes fe and ff occur nowhere in valid UTF-8, so a name holding one cannot survive a plain
  // conversion to Unicode text and back. These names enter through the start and not through the
  // keyboard, since typed text has to be text.
  folder_.MakeFolder("d\xfe");
  // The hexadecimal escape ends at the slash. A name with a letter from a to f or a digit right
  // after \xfe would be read as a longer escape, so such a name would have to be split into two
  // literals.
  folder_.WriteFile("d\xfe/in.wav", WaveBytes());
  folder_.WriteFile("b\xff.wav", WaveBytes());
#endif
  folder_.MakeFolder("Größe");
  folder_.WriteFile("Größe/in.wav", WaveBytes());
  // The root of the current path: "/" on POSIX, the current drive's root on Windows. The table
  // writes it as "/" on both, and the loop replaces that mark instead of looking for it beside the
  // sample files.
  const fs::path root = fs::current_path().root_path();
  // The save rows show how the default extension works: "new" with "wav" becomes new.wav,
  // "new.WAV" stays as typed, and ".wav" with its own dot still gives new.wav and not new..wav.
  // The row with music/../song.wav shows that dot-dot parts are resolved before the path comes
  // back.
  const std::vector<Choice> choices = {
      {0, "song.wav", "", "", "song.wav"},
      {0, "", "song.wav", "", "song.wav"},
#ifndef _WIN32
      {0, "b\xff.wav", "", "", "b\xff.wav"},
      {0, "d\xfe", "in.wav", "", "d\xfe/in.wav"},
      {1, "n\xff", "", "", "n\xff"},
      {2, "d\xfe/", "", "", "d\xfe"},
#endif
      {0, "Größe", "in.wav", "", "Größe/in.wav"},
      {0, "music/../song.wav", "", "", "song.wav"},
      {1, "", "new", "wav", "new.wav"},
      {1, "", "new.WAV", "wav", "new.WAV"},
      {1, "", "new", ".wav", "new.wav"},
      {2, "music", "", "", "music"},
      {2, "Größe/", "", "", "Größe"},
      {2, "/", "", "", "/"},
  };
  for (const Choice& choice : choices) {
    SCOPED_TRACE(std::string(Kinds[choice.kind].name) + " " + choice.start + " " + choice.typed);
    seekpane::Options options;
    options.start = choice.start == "/" ? root : In(choice.start);
    options.defaultExtension = choice.defaultExtension;
    const auto chosen = RunFacade(Kinds[choice.kind].call, options, [&] {
      if (!choice.typed.empty()) TypeName(choice.typed);
      PressEnter();
    });
    // Stops the test before the optional is dereferenced. The comparison then uses the native
    // strings, so that the bytes must agree and not merely the path elements.
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->native(), choice.chosen == "/" ? root.native() : In(choice.chosen).native());
    ExpectStateIs(LeftByACaller());
  }
}

TEST_F(FacadeTest, ARelativeStartIsTakenFromTheCurrentFolder) {
  // The current folder belongs to the whole process, so it is saved here and put back at the end.
  // The checks in between are EXPECTs because an ASSERT would return early and leave later tests
  // in the temporary folder.
  const fs::path previous = fs::current_path();
  fs::current_path(In(""));
  seekpane::Options options;
  options.start = "music/../song.wav";
  EXPECT_EQ(RunFacade(seekpane::OpenFile, options, PressEnter), In("song.wav"));
  // With no start at all the dialogue opens in the current folder, so the bare name typed there is
  // found beside the sample files.
  options.start.clear();
  EXPECT_EQ(RunFacade(seekpane::OpenFile, options,
                      [] {
                        TypeName("song.wav");
                        PressEnter();
                      }),
            In("song.wav"));
  fs::current_path(previous);
}

// A way of ending a dialogue without a choice. The lambdas capture nothing, so they convert to
// plain function pointers, and they look up their widgets when called, since every run has a new
// window.
struct Ending {
  const char* name;
  void (*act)();
};

const Ending CancelEndings[] = {
    {"Cancel", [] { QTest::mouseClick(Button("dlgCANCEL"), Qt::LeftButton); }},
    {"Escape", [] { QTest::keyClick(NameBox(), Qt::Key_Escape); }},
    {"window frame", [] { FormWindow()->close(); }},
};

TEST_F(FacadeTest, EveryWayOfCancellingGivesNothingAndLeavesTheStateAsItWas) {
  for (const Kind& kind : Kinds) {
    for (const Ending& ending : CancelEndings) {
      SCOPED_TRACE(std::string(kind.name) + ", " + ending.name);
      seekpane::Options options;
      // The start puts an acceptable file into the name box, so a cancel that wrongly took the
      // box's content would return song.wav instead of nothing. Three calls times three endings
      // give nine runs.
      options.start = In("song.wav");
      EXPECT_EQ(RunFacade(kind.call, options, ending.act), std::nullopt);
      ExpectStateIs(LeftByACaller());
    }
  }
}

// The state a caller left (a filter, a default extension, a folder to
// re-select, the focus target) plays no part in a call.
TEST_F(FacadeTest, WhatACallerLeftInTheStateNeverLeaksIntoACall) {
  // Inside music, "amber" stands first and "musicals" begins with the leftover LastFolderName,
  // "music". If that leftover were used to pick a row by its beginning, musicals would be the
  // current row and the check below would fail.
  folder_.MakeFolder("music/amber");
  folder_.MakeFolder("music/musicals");
  seekpane::Options options;
  options.start = folder_.Host();
  RunFacade(seekpane::OpenFile, options, [&] {
    // All four files are expected, so the leftover txt filter is not at work. No row is current
    // although the leftover folder name matches the first entry, and the focus is in the name box
    // in spite of the leftover focus target.
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{" <music>", "image.png", "notes.txt",
                                                     "picture.bmp", "song.wav"}));
    EXPECT_EQ(CurrentRow(), -1);
    EXPECT_EQ(FocusedName(), "dlgFileName");
    // A folder left by going up is re-selected; the caller's one is not.
    PasteIntoPathBox(folder_.HostPath("music") + static_cast<char>(fs::path::preferred_separator));
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{" <amber>", " <musicals>"}));
    EXPECT_NE(CurrentText(), " <musicals>");
  });
  // Typed without an extension and returned without one: had the leftover default extension been
  // used, the result would be plain.txt.
  const auto saved = RunFacade(seekpane::SaveFile, options, [] {
    TypeName("plain");
    PressEnter();
  });
  EXPECT_EQ(saved, In("plain"));
}

seekpane::NamedFilter Named(const std::string& name, const seekpane::Filter& filter,
                            const std::string& defaultExtension = "") {
  return {name, filter, defaultExtension};
}

// Checks nothing, so that tests can also build options that must be refused, such as an initial
// index past the last filter.
seekpane::Options WithFilters(std::vector<seekpane::NamedFilter> filters, size_t initial = 0) {
  seekpane::Options options;
  options.filters = std::move(filters);
  options.initialFilter = initial;
  return options;
}

// Each fault of the named filters is refused before any window opens, by
// OpenFiles as by the calls of one path.
TEST_F(FacadeTest, BadNamedFiltersAreRefusedWithTheirFault) {
  const seekpane::Filter sounds = FilterOf({"wav"}, {}, {});
  seekpane::Options withBoth = WithFilters({Named("Sounds", sounds)});
  // Both ways of giving a filter at once, each of them valid alone, so the refusal can come just
  // from the combination.
  withBoth.filter = sounds;
  // The valid indexes for two filters are 0 and 1, so 2 is the first one out of range; with no
  // filters, 1 is out of range too. A fault inside a named filter is reported with that filter's
  // name in front, "filter 'Odd': ...", where a single filter's message starts with "filter: ".
  const struct {
    const char* what;
    seekpane::Options options;
    const char* message;
  } refusals[] = {
      {"empty name", WithFilters({Named("Sounds", sounds), Named("", {})}),
       "filters: a filter has an empty name"},
      {"two of one name", WithFilters({Named("Sounds", sounds), Named("Sounds", {})}),
       "filters: two filters are named 'Sounds'"},
      {"initial out of range", WithFilters({Named("Sounds", sounds), Named("All", {})}, 2),
       "initialFilter 2 is out of range: there are 2 filters"},
      {"initial without filters", WithFilters({}, 1),
       "initialFilter 1 is out of range: there are 0 filters"},
      {"filters with filter", withBoth, "filters cannot be given together with filter"},
      {"a filter's own fault", WithFilters({Named("Odd", FilterOf({}, {"424"}, {}))}),
       "filter 'Odd': pattern '424' has an odd length (3 characters)"},
      {"a filter's unknown type", WithFilters({Named("Songs", FilterOf({"mp3"}, {}, {}))}),
       "filter 'Songs': unknown type 'mp3'"},
      {"a filter's default extension",
       WithFilters({Named("Images", FilterOf({}, {}, {"png"}), "p/ng")}),
       "filter 'Images': defaultExtension 'p/ng' holds a path separator"},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    // The second MessageOf runs when the check has failed, to print the full text, since
    // GoogleTest evaluates the streamed part just then.
    EXPECT_NE(MessageOf(seekpane::OpenFile, refusal.options).find(refusal.message),
              std::string::npos)
        << MessageOf(seekpane::OpenFile, refusal.options);
    // OpenFiles returns a list of paths and so does not fit the Call type that MessageOf takes;
    // its error is caught by hand here and held against the same fragment.
    std::string message = "(no error)";
    try {
      seekpane::OpenFiles(refusal.options);
    } catch (const seekpane::Error& error) {
      message = error.what();
    }
    EXPECT_NE(message.find(refusal.message), std::string::npos) << message;
    Settle();
    EXPECT_FALSE(SomeSeekpaneWindowExists());
    ExpectStateIs(LeftByACaller());
  }
}

// The user goes to the third filter with the keys and selects every file:
// OpenFiles gives them in list order and chosenFilter says which filter was
// shown. Cancel gives nothing and leaves chosenFilter alone.
TEST_F(FacadeTest, OpenFilesGivesEveryFileChosenAndChosenFilterTheFilterShown) {
  // A start value that is no index into the three filters, so that a 1 afterwards proves that the
  // call wrote it. The options keep a pointer to this variable, which must therefore outlive the
  // calls below.
  size_t chosenFilter = 99;
  seekpane::Options options = WithFilters({Named("Sounds", FilterOf({"wav"}, {}, {})),
                                           Named("Images", FilterOf({"bmp", "png"}, {}, {})),
                                           Named("Texts", FilterOf({}, {}, {"txt"}))},
                                          1);
  options.start = folder_.Host();
  options.chosenFilter = &chosenFilter;
  std::vector<fs::path> chosen;
  RunOpening([&] { chosen = seekpane::OpenFiles(options); },
             [] {
               EXPECT_EQ(ListTexts(), (Names{" <music>", "image.png", "picture.bmp"}));
               // Select-all covers the folder row too, but just the two files reach the name box,
               // each in quotes. Enter in the list then accepts both, and the result comes in the
               // order in which they are listed.
               QTest::keyClick(FileList(), Qt::Key_A, Qt::ControlModifier);
               EXPECT_EQ(FromQt(NameBox()->text()), R"("image.png" "picture.bmp")");
               QTest::keyClick(FileList(), Qt::Key_Return);
             });
  EXPECT_EQ(chosen, (std::vector<fs::path>{In("image.png"), In("picture.bmp")}));
  EXPECT_EQ(chosenFilter, 1u);
  ExpectStateIs(LeftByACaller());

  // Tab goes from the name box to the file-type drop-down, and one Down moves from the initial
  // filter, index 1, to the texts at index 2. The helper relies on each new dialogue starting at
  // the initial filter again, whichever filter the last one ended on.
  const auto chooseTexts = [] {
    QTest::mouseClick(NameBox(), Qt::LeftButton);
    QTest::keyClick(NameBox(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(ListTexts(), (Names{" <music>", "notes.txt"}));
  };
  RunOpening([&] { chosen = seekpane::OpenFiles(options); },
             [&] {
               chooseTexts();
               Button("dlgCANCEL")->click();
             });
  // The cancelled call returns an empty list, which replaces the two paths of the first run.
  // Filter 2 was on show when it was cancelled, yet chosenFilter still holds the 1 from before.
  EXPECT_EQ(chosen, std::vector<fs::path>{});
  EXPECT_EQ(chosenFilter, 1u);

  const auto one = RunFacade(seekpane::OpenFile, options, [&] {
    chooseTexts();
    DoubleClickItem("notes.txt");
  });
  EXPECT_EQ(one, In("notes.txt"));
  EXPECT_EQ(chosenFilter, 2u);
}

// On Save the shown filter's default extension is added, Options' own when it
// has none.
TEST_F(FacadeTest, SaveAddsTheDefaultExtensionOfTheFilterShown) {
  seekpane::Options options =
      WithFilters({Named("Sounds", FilterOf({"wav"}, {}, {}), "wav"), Named("All files", {})});
  options.start = folder_.Host();
  options.defaultExtension = "txt";
  // Without a switch the shown filter is Sounds and "take" becomes take.wav. With the switch it is
  // All files, which has no default extension, so the one in Options applies and the result is
  // take.txt.
  for (const bool switched : {false, true}) {
    SCOPED_TRACE(switched ? "All files" : "Sounds");
    const auto saved = RunFacade(seekpane::SaveFile, options, [&] {
      TypeName("take");
      if (switched) {
        QTest::keyClick(NameBox(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
      }
      // Enter goes to whatever has the focus: the name box in the first round, the drop-down after
      // the switch. The dialogue must accept from both.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(saved, In(switched ? "take.txt" : "take.wav"));
  }
}

// Each name typed, then Enter: a path that names a folder goes into it, and
// what SaveFile gives is the normal path of a file, never a folder.
TEST_F(FacadeTest, SaveGivesANormalPathToAFileAndGoesIntoATypedFolder) {
  // The names of one case are typed one after the other into the same dialogue. "music/." goes
  // into music, and "../take" is then taken from there, which gives take in the sample folder, and
  // .wav is added. "gone/take.wav" lies in a folder that does not exist, so it must not end the
  // dialogue; had it been accepted, the second name could not become the result.
  const struct {
    std::vector<std::string> names;
    std::string defaultExtension;
    std::string saved;
  } cases[] = {
      {{"music/", "take.wav"}, "", "music/take.wav"},
      {{"music/.", "../take"}, "wav", "take.wav"},
      {{"./music//new.wav"}, "", "music/new.wav"},
      {{"/", folder_.HostPath("music") + "/./take.wav"}, "", "music/take.wav"},
#ifdef _WIN32
      {{"gone/take.wav", "music\\take.wav"}, "", "music/take.wav"},
#else
      // A POSIX name may hold a backslash.
      {{"gone/take.wav", "music\\take.wav"}, "", "music\\take.wav"},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.back());
    seekpane::Options options;
    options.start = folder_.Host();
    options.defaultExtension = c.defaultExtension;
    const auto saved = RunFacade(seekpane::SaveFile, options, [&] {
      for (const std::string& name : c.names) {
        TypeName(name);
        PressEnter();
      }
    });
    // Compared as text: paths that differ by '//' or '/./' compare equal.
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->native(), In(c.saved).native());
  }
}

// A filter and the exact texts it must list, in order. Folders are written as the list holds them,
// with a space and angle brackets, and come first, whatever the filter says about files.
struct Listed {
  seekpane::Filter filter;
  std::vector<std::string> items;
};

TEST_F(FacadeTest, TheFilterListsTheFilesItNames) {
  const std::vector<Listed> cases = {
      {FilterOf({}, {}, {}), {" <music>", "image.png", "notes.txt", "picture.bmp", "song.wav"}},
      {FilterOf({"wav"}, {}, {}), {" <music>", "song.wav"}},
      {FilterOf({"WAV", "png"}, {}, {}), {" <music>", "image.png", "song.wav"}},
      {FilterOf({"wav"}, {"424d"}, {}), {" <music>", "picture.bmp", "song.wav"}},
      {FilterOf({}, {"89??4E47"}, {}), {" <music>", "image.png"}},
      {FilterOf({}, {}, {"txt", ".bmp"}), {" <music>", "notes.txt", "picture.bmp"}},
  };
  for (const Listed& listed : cases) {
    seekpane::Options options;
    options.start = folder_.Host();
    options.filter = listed.filter;
    RunFacade(seekpane::OpenFile, options, [&] { EXPECT_EQ(ListTexts(), listed.items); });
  }
}

// Sets MIME types and, where given, patterns, and leaves short type names and extensions empty.
// The counterpart of FilterOf for filters that go by MIME type.
seekpane::Filter MimeFilterOf(const Names& mimeTypes, const Names& patterns = {}) {
  seekpane::Filter filter;
  filter.mimeTypes = mimeTypes;
  filter.patterns = patterns;
  return filter;
}

TEST_F(FacadeTest, MimeTypesListByTheDatabasesVerdictOnTheContent) {
  // A PNG named like a sound, and a type of the test's own database.
  folder_.WriteFile("fake.wav", "\x89PNG\r\n\x1a\n and the rest of a picture");
  folder_.WriteFile("own.dat", "SPTX the test's own format");
  // The test's own MIME database lies inside the listed folder, which is why " <data>" appears
  // among the expected entries of every case below.
  const std::filesystem::path own = std::filesystem::path(folder_.Host()) / "data";
  std::filesystem::create_directories(own / "mime");
  // The length is given because the text holds two NUL bytes, at the first of which a plain
  // conversion would stop. It adds up as 12 bytes of header, 33 for the bracketed line and 10 for
  // the rule, 55 together, and must be recounted when the text changes. The temporary stream
  // closes at the end of the statement, so the file is complete before it is read.
  std::ofstream(own / "mime" / "magic", std::ios::binary)
      << std::string("MIME-Magic\0\n[90:application/x-seekpane-test]\n>0=\0\x04SPTX\n", 55);
  const Variable home("XDG_DATA_HOME", own.string());
  const Variable dirs("XDG_DATA_DIRS", "/usr/share");
  // Called after both variables are set, so that the database is looked up anew under them. The
  // call at the end of the test likewise keeps this test's database from serving later ones.
  ForgetDesktopMimeDatabase();
  // The content decides: fake.wav holds a PNG signature, so it is listed as a picture and is
  // missing from the sounds. The pattern 5350 is the first two bytes of own.dat, "SP", and adds
  // that file to the pictures found by the wildcard, which is written in capitals to show that
  // case does not count.
  const std::vector<Listed> cases = {
      {MimeFilterOf({"image/png"}), {" <data>", " <music>", "fake.wav", "image.png"}},
      {MimeFilterOf({"IMAGE/*"}, {"5350"}),
       {" <data>", " <music>", "fake.wav", "image.png", "own.dat", "picture.bmp"}},
      {MimeFilterOf({"audio/wav"}), {" <data>", " <music>", "song.wav"}},
      {MimeFilterOf({"application/x-seekpane-test"}), {" <data>", " <music>", "own.dat"}},
      {MimeFilterOf({"text/plain"}), {" <data>", " <music>", "notes.txt"}},
  };
  for (const Listed& listed : cases) {
    seekpane::Options options;
    options.start = folder_.Host();
    options.filter = listed.filter;
    RunFacade(seekpane::OpenFile, options, [&] { EXPECT_EQ(ListTexts(), listed.items); });
  }
  // The same verdicts asked for directly. A folder has a type of its own, and a path where nothing
  // exists gives an empty string, not an error.
  EXPECT_EQ(seekpane::MimeTypeOf(folder_.HostPath("fake.wav")), "image/png");
  EXPECT_EQ(seekpane::MimeTypeOf(folder_.HostPath("own.dat")), "application/x-seekpane-test");
  EXPECT_EQ(seekpane::MimeTypeOf(folder_.HostPath("music")), "inode/directory");
  EXPECT_EQ(seekpane::MimeTypeOf(folder_.HostPath("none")), "");
  seekpane::Options unknown;
  unknown.filter = MimeFilterOf({"image/x-no-such-type"});
  // A MIME type that is not known is refused like any other bad option, by an exception in place
  // of a dialogue with an empty list.
  EXPECT_THROW(seekpane::OpenFile(unknown), seekpane::Error);
  ForgetDesktopMimeDatabase();
}

// A word processor asking for its own documents gets them, though the
// content says only ZIP; a short name lists by content, whatever the name.
TEST_F(FacadeTest, TheNameRefinesWhatTheContentSaysAndNeverContradictsIt) {
  const std::string word =
      "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
  // The same bytes under two names: report.docx is refined to a word document by its ending, while
  // noname has no ending to go by and stays a ZIP archive. photo.docx holds a PNG signature, so
  // its ending contradicts the content and is ignored.
  folder_.WriteFile("report.docx", sample_files::WordDocument());
  folder_.WriteFile("noname", sample_files::WordDocument());
  folder_.WriteFile("app.jar", sample_files::JavaArchive());
  folder_.WriteFile("backup.tar.gz", sample_files::Gzip(sample_files::Tar()));
  folder_.WriteFile("fake.wav", "Not a sound at all.\n");
  folder_.WriteFile("photo.docx", "\x89PNG\r\n\x1a\n and the rest of a picture");
  const Names folders = {" <music>"};
  // Puts the folder row before the expected files, so that the table names just what the filters
  // decide. The list is taken by value, as it is changed and returned.
  const auto with = [&folders](Names files) {
    files.insert(files.begin(), folders.begin(), folders.end());
    return files;
  };
  // A wider type includes its special kinds: the ZIP filter lists the Java archive and the word
  // document along with the nameless file. In the other direction the word filter lists
  // report.docx alone, since noname cannot be told from another ZIP archive.
  const std::vector<Listed> cases = {
      {MimeFilterOf({word}), with({"report.docx"})},
      {MimeFilterOf({"application/zip"}), with({"app.jar", "noname", "report.docx"})},
      {MimeFilterOf({"application/x-compressed-tar"}), with({"backup.tar.gz"})},
      {FilterOf({"wav"}, {}, {}), with({"song.wav"})},
      {FilterOf({"png"}, {}, {}), with({"image.png", "photo.docx"})},
  };
  for (const Listed& listed : cases) {
    seekpane::Options options;
    options.start = folder_.Host();
    options.filter = listed.filter;
    RunFacade(seekpane::OpenFile, options, [&] { EXPECT_EQ(ListTexts(), listed.items); });
  }
  EXPECT_EQ(seekpane::MimeTypeOf(folder_.HostPath("report.docx")), word);
  EXPECT_EQ(seekpane::MimeTypeOf(folder_.HostPath("noname")), "application/zip");
  EXPECT_EQ(seekpane::MimeTypeOf(folder_.HostPath("fake.wav")), "text/plain");
}

// Types into the path box as a user does; Enter takes it.
void TypeInPathBox(const std::string& text, bool enter = true) {
  // The click gives the box the focus before the old text is selected and replaced. With enter set
  // to false the text stays unread, which lets a test check that typing alone goes nowhere.
  QTest::mouseClick(PathBox(), Qt::LeftButton);
  QTest::keyClick(PathBox(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(PathBox(), ToQt(text));
  if (enter) QTest::keyClick(PathBox(), Qt::Key_Return);
}

// The facade shows the desktop look: the path box in the host's own form,
// taking absolute, relative and home paths and a file's path on Enter;
// the classic look keeps the dialogue's own form.
TEST_F(FacadeTest, TheDesktopLookShowsAndReadsTheHostsOwnPaths) {
  const char separator = static_cast<char>(fs::path::preferred_separator);
  const std::string top = folder_.Host() + separator;
  const std::string music = top + "music" + separator;
  folder_.MakeFolder("music/inner");
#ifndef _WIN32
  // Makes the sample folder the home folder, so that "~" stands for top. It is set on POSIX alone,
  // which is why the two rows with "~" are marked posixOnly.
  const Variable home("HOME", folder_.Host());
#endif
  // From music, "inner/../../music/./inner" goes into inner, back to music, up to top, into music
  // again and ends in inner. The row with song.wav names a file: the box shows the file's folder
  // again, and the name moves to the name box and becomes the current row.
  const struct {
    std::string from, typed, shown, name;
    bool posixOnly = false;
  } cases[] = {
      {top, music, music, ""},
      {top, "music", music, ""},
      {music, "..", top, ""},
      {music, "inner/../../music/./inner", music + "inner" + separator, ""},
      {top, folder_.HostPath("song.wav"), top, "song.wav"},
      {top, "~", top, "", true},
      {top, "~/music", music, "", true},
  };
  for (const auto& step : cases) {
#ifdef _WIN32
    if (step.posixOnly) continue;
#endif
    SCOPED_TRACE(step.typed);
    seekpane::Options options;
    options.start = step.from;
    RunFacade(seekpane::OpenFile, options, [&] {
      EXPECT_EQ(FromQt(PathBox()->text()), step.from);
      TypeInPathBox(step.typed, false);
      // PathText is compared with the dialogue's own form of the starting folder, while the box
      // already shows the typed text, so the two can be told apart before Enter.
      EXPECT_EQ(PathText(), DialoguePathOf(step.from)) << "typing moves nothing";
      QTest::keyClick(PathBox(), Qt::Key_Return);
      EXPECT_EQ(FromQt(PathBox()->text()), step.shown);
      EXPECT_EQ(NameText(), step.name);
      if (!step.name.empty()) {
        EXPECT_EQ(CurrentText(), step.name);
      }
      EXPECT_TRUE(SomeSeekpaneWindowExists()) << "Enter in the path box accepts nothing";
    });
  }
  seekpane::Options options;
  options.start = folder_.Host();
  EXPECT_EQ(RunFacade(seekpane::OpenFile, options,
                      [&] {
                        // This look shows the bare name "music", where the classic look further
                        // down shows " <music>". ShownTexts reads what the user sees; ListTexts
                        // gives the bracketed form under both looks.
                        EXPECT_EQ(ShownTexts(), (Names{"music", "image.png", "notes.txt",
                                                       "picture.bmp", "song.wav"}));
                        // The same relative spelling in the name box is accepted as a file, and
                        // the path that comes back no longer holds the detour through music.
                        TypeName("music" + std::string(1, separator) + ".." +
                                 std::string(1, separator) + "song.wav");
                        PressEnter();
                      }),
            In("song.wav"));
  options.look = seekpane::Look::Classic;
  RunFacade(seekpane::OpenFile, options, [&] {
    EXPECT_EQ(FromQt(PathBox()->text()), folder_.Dialogue());
    EXPECT_EQ(ShownTexts()[0], " <music>");
  });
}

// Hidden entries are out of sight in the desktop look until Ctrl+H or the
// toggle shows them; the choice is kept at once, Cancel or not, and a hidden
// folder typed in the path box is still gone to.
TEST_F(FacadeTest, HiddenEntriesAreOutOfSightUntilAskedForAndTheChoiceIsKept) {
  folder_.MakeFolder(".config/inner");
  folder_.WriteFile(".profile", "PATH=/bin\n");
#ifdef _WIN32
  // On Windows an entry is hidden by its hidden bit, not by its name.
  for (const char* name : {".config", ".profile"})
    ASSERT_TRUE(SetFileAttributesW(In(name).wstring().c_str(), FILE_ATTRIBUTE_HIDDEN));
#endif
  const char separator = static_cast<char>(fs::path::preferred_separator);
  const Names visible = {"music", "image.png", "notes.txt", "picture.bmp", "song.wav"};
  // Two entries more than the visible ones. Folders still come before files, so .config leads and
  // .profile stands after music, at the head of the files.
  const Names all = {".config",   "music",       ".profile", "image.png",
                     "notes.txt", "picture.bmp", "song.wav"};
  seekpane::Options options;
  options.start = folder_.Host();
  RunFacade(seekpane::OpenFile, options, [&] {
    EXPECT_EQ(ShownTexts(), visible);
    // ".pro" is the beginning of .profile, which type-ahead would make the current row if it
    // searched hidden entries as well.
    TypeName(".pro");
    EXPECT_EQ(CurrentRow(), -1) << "type-ahead found what is out of sight";
    QTest::keyClick(NameBox(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(ShownTexts(), all);
    EXPECT_TRUE(Button("dlgShowHidden")->isChecked());
  });
  // The body above left its dialogue open, so it was cancelled; this run opens with the hidden
  // entries shown. It turns them off again, and the next run checks that this choice was kept too.
  RunFacade(seekpane::OpenFile, options, [&] {
    EXPECT_EQ(ShownTexts(), all) << "the choice was not kept through a Cancel";
    QTest::mouseClick(Button("dlgShowHidden"), Qt::LeftButton);
    EXPECT_EQ(ShownTexts(), visible);
  });
  RunFacade(seekpane::OpenFile, options, [&] {
    EXPECT_EQ(ShownTexts(), visible);
    // A hidden folder can be named even while hidden entries are off. Its content is listed as
    // usual, as "inner" itself is not hidden.
    TypeInPathBox(folder_.Host() + separator + ".config" + separator);
    EXPECT_EQ(ShownTexts(), Names{"inner"});
  });
  options.look = seekpane::Look::Classic;
  // The classic look has no visible toggle and lists all seven entries although the kept choice is
  // off. The counts are compared, since the texts differ in the brackets around folders.
  RunFacade(seekpane::OpenFile, options, [&] {
    EXPECT_FALSE(Button("dlgShowHidden")->isVisible());
    EXPECT_EQ(ListTexts().size(), all.size());
  });
}

// Gives nullptr both when no modal window is active and when the active one is another window, the
// file dialogue included, so callers can use it to ask whether the name box is still open.
QDialog* OpenNameBox() {
  auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  return box != nullptr && box->objectName() == QLatin1String("dlgNameBox") ? box : nullptr;
}

// Presses the keys of a new folder's name in the box that Ctrl+Shift+N
// opens, then checks what the box says; a box left open is cancelled.
void NewFolderNamed(const std::vector<std::string>& names, const std::string& lastMessage) {
  // Queued before the shortcut is sent, because the name box is modal and the key press below
  // returns after it has closed. The arguments are copied into the lambda, which runs from the
  // event loop. Names before the last must be ones the box refuses, as the loop goes on typing
  // into the same box.
  QTimer::singleShot(0, [names, lastMessage] {
    QDialog* box = OpenNameBox();
    if (box == nullptr) {
      ADD_FAILURE() << "Ctrl+Shift+N opened no name box";
      return;
    }
    auto* name = box->findChild<QLineEdit*>("dlgNameBoxName");
    EXPECT_EQ(FromQt(name->selectedText()), "New folder");
    for (const std::string& typed : names) {
      QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(name, ToQt(typed));
      QTest::keyClick(name, Qt::Key_Return);
    }
    // The box has closed, so the folder was made and there is no message left to compare;
    // lastMessage plays no part then. With an empty list of names the box is still open here, its
    // message is empty and Escape cancels it.
    if (OpenNameBox() == nullptr) return;
    EXPECT_EQ(FromQt(box->findChild<QLabel*>("dlgNameBoxMessage")->text()), lastMessage);
    QTest::keyClick(name, Qt::Key_Escape);
  });
  QTest::keyClick(NameBox(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
}

// New folder makes the folder named in the folder shown and goes into it;
// a name taken, or one holding a separator, makes nothing and says why.
TEST_F(FacadeTest, NewFolderMakesTheFolderNamedAndGoesIntoIt) {
  seekpane::Options options;
  options.start = folder_.Host();
  RunFacade(seekpane::SaveFile, options, [&] {
    // Two refusals in one box: "music" is taken and "a/b" holds a separator. The message checked
    // is that of the last name typed, and the folder shown has not changed.
    EXPECT_TRUE(Button("dlgNewFolder")->isVisible());
#ifdef _WIN32
    NewFolderNamed({"music", "a/b"}, "A name cannot hold / or \\.");
#else
    NewFolderNamed({"music", "a/b"}, "A name cannot hold /.");
#endif
    EXPECT_EQ(PathText(), folder_.Dialogue());
    NewFolderNamed({"notes.txt"}, "A file of that name exists already.");
    NewFolderNamed({"takes"}, "");
    EXPECT_EQ(PathText(), folder_.Dialogue() + "takes\\");
    EXPECT_TRUE(fs::is_directory(In("takes")));
    // Opens the box inside the new folder and cancels it. The check for an empty "takes" at the
    // end proves that this made nothing.
    NewFolderNamed({}, "");
  });
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_.Host()))
    names.push_back(entry.path().filename().string());
  // Sorted because a directory iterator gives its entries in no particular order. The list then
  // shows that "takes" is the one entry added, so the refused names left nothing behind.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"image.png", "music", "notes.txt", "picture.bmp",
                                             "song.wav", "takes"}));
  EXPECT_TRUE(fs::is_empty(In("takes")));
}

// A POSIX name may hold a backslash: the desktop look lists and shows it as
// it is, takes it typed in either box and gives it back byte for byte, and
// New folder makes one; the classic look leaves such names out.
TEST_F(FacadeTest, ANameWithABackslashIsAnOrdinaryNameInTheDesktopLook) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows name never holds a backslash";
#else
  folder_.MakeFolder("back\\slash");
  folder_.WriteFile("back\\slash/a\\b.wav", WaveBytes());
  folder_.WriteFile("back\\slash/a\"b.wav", WaveBytes());
  const std::string inner = folder_.Host() + "/back\\slash/";
  seekpane::Options options;
  options.start = folder_.Host();
  EXPECT_EQ(RunFacade(seekpane::OpenFile, options,
                      [&] {
                        // The folder is listed under its real name, with its backslash, and sorts
                        // before "music". Typed into the path box, the backslash is part of the
                        // name and separates nothing.
                        EXPECT_EQ(ShownTexts()[0], "back\\slash");
                        TypeInPathBox("back\\slash");
                        EXPECT_EQ(FromQt(PathBox()->text()), inner);
                        EXPECT_EQ(ShownTexts(), (Names{"a\"b.wav", "a\\b.wav"}));
                        // The item to click is taken from the list and not spelled out, so the
                        // test does not depend on how the list holds such a name inside; what the
                        // name box shows afterwards is checked in full.
                        ClickItem(ListTexts()[1]);
                        EXPECT_EQ(NameText(), "a\\b.wav");
                        PressEnter();
                      }),
            fs::path(inner + "a\\b.wav"));
  // A relative name, an absolute path, and a name with a quotation mark in it. The last must be
  // taken as one ordinary name, although quotation marks also set off the names when several files
  // are selected.
  for (const std::string& typed :
       {std::string("a\\b.wav"), inner + "a\\b.wav", std::string("a\"b.wav")}) {
    options.start = inner;
    EXPECT_EQ(RunFacade(seekpane::OpenFile, options,
                        [&] {
                          TypeName(typed);
                          PressEnter();
                        }),
              fs::path(inner + typed.substr(typed.rfind('/') + 1)))
        << typed;
  }
  options.start = inner;
  RunFacade(seekpane::SaveFile, options, [&] { NewFolderNamed({"x\\y"}, ""); });
  EXPECT_TRUE(fs::is_directory(inner + "x\\y"));
  options.start = folder_.Host();
  options.look = seekpane::Look::Classic;
  RunFacade(seekpane::OpenFile, options, [&] {
    EXPECT_EQ(ShownTexts(),
              (Names{" <music>", "image.png", "notes.txt", "picture.bmp", "song.wav"}));
  });
#endif
}

// The caller's choices stand under the file-type drop-down, after it in the
// Tab cycle and above the buttons; what the user leaves in them comes back,
// with "Open read-only" when asked.
TEST_F(FacadeTest, ChoicesAreShownAndWhatTheUserLeftComesBack) {
  seekpane::Options options =
      WithFilters({Named("Sounds", FilterOf({"wav"}, {}, {})), Named("All", FilterOf({}, {}, {}))});
  options.start = folder_.Host();
  // A choice with options becomes a drop-down and one without becomes a check box. The ampersand
  // marks the shortcut letter and is absent from the name that screen readers hear. The initial
  // values are ids, or true and false, not the labels shown.
  options.choices = {
      {"encoding", "&Encoding", {{"utf8", "UTF-8"}, {"latin1", "Latin-1"}}, "latin1"},
      {"bom", "Byte order &mark", {}, "true"}};
  std::vector<std::pair<std::string, std::string>> chosen;
  bool readOnly = false;
  // The two result pointers refer to local variables that outlive the call. Giving openReadOnly is
  // what makes the extra check box appear, after the caller's own.
  options.chosenChoices = &chosen;
  options.openReadOnly = &readOnly;
  EXPECT_EQ(RunFacade(seekpane::OpenFile, options,
                      [&] {
                        QWidget* choices = FormWindow()->findChild<QWidget*>("dlgChoices");
                        ASSERT_NE(choices, nullptr);
                        const auto boxes = choices->findChildren<QCheckBox*>();
                        const auto dropDowns = choices->findChildren<QComboBox*>();
                        // Two check boxes though the caller gave one: the second is the read-only
                        // box. These ASSERTs guard the indexing that follows.
                        ASSERT_EQ(boxes.size(), 2);
                        ASSERT_EQ(dropDowns.size(), 1);
                        EXPECT_EQ(dropDowns[0]->accessibleName(), "Encoding");
                        EXPECT_EQ(dropDowns[0]->currentText(), "Latin-1");
                        EXPECT_TRUE(boxes[0]->isChecked());
                        EXPECT_EQ(FromQt(boxes[1]->text()), "Open &read-only");
                        EXPECT_FALSE(boxes[1]->isChecked());
                        EXPECT_LE(FileType()->geometry().bottom(), choices->geometry().top());
                        EXPECT_LE(choices->geometry().bottom(), Button("dlgOK")->geometry().top());
                        // Walks the Tab cycle from the file-type drop-down. Up changes the
                        // encoding from the second option to the first, Space clears the
                        // byte-order box, which started checked, and the last Space ticks
                        // read-only. The values returned below therefore all differ from the
                        // initial ones.
                        FileType()->setFocus(Qt::TabFocusReason);
                        QTest::keyClick(FileType(), Qt::Key_Tab);
                        EXPECT_EQ(QApplication::focusWidget(), dropDowns[0]);
                        QTest::keyClick(dropDowns[0], Qt::Key_Up);
                        QTest::keyClick(dropDowns[0], Qt::Key_Tab);
                        EXPECT_EQ(QApplication::focusWidget(), boxes[0]);
                        QTest::keyClick(boxes[0], Qt::Key_Space);
                        QTest::keyClick(boxes[0], Qt::Key_Tab);
                        QTest::keyClick(boxes[1], Qt::Key_Space);
                        TypeName("song.wav");
                        PressEnter();
                      }),
            In("song.wav"));
  // The results come back in the order of options.choices, as pairs of ids; a check box gives
  // "true" or "false" as text.
  EXPECT_EQ(chosen, (std::vector<std::pair<std::string, std::string>>{{"encoding", "utf8"},
                                                                      {"bom", "false"}}));
  EXPECT_TRUE(readOnly);
  // These messages are compared in full, not as fragments. The row with 65 choices repeats the id
  // "a" as well, so the expected text also fixes that the limit on their number is checked before
  // repeated ids.
  const struct {
    std::vector<seekpane::Choice> choices;
    seekpane::Look look;
    const char* message;
  } refusals[] = {
      {{{"a", "A", {}, ""}, {"a", "B", {}, ""}},
       seekpane::Look::Desktop,
       "choices: the id 'a' is repeated"},
      {{{"a", "A", {}, "maybe"}},
       seekpane::Look::Desktop,
       "choices: 'a' is a check box, so it starts at true or false, not 'maybe'"},
      {{{"a", "A", {{"x", "X"}}, "y"}},
       seekpane::Look::Desktop,
       "choices: 'a' starts at 'y', which is none of its options"},
      {{{"", "A", {}, ""}}, seekpane::Look::Desktop, "choices: a choice has no id"},
      {std::vector<seekpane::Choice>(65, {"a", "A", {}, ""}), seekpane::Look::Desktop,
       "choices: 65 are more than 64"},
      {{{"a", "A", {}, ""}}, seekpane::Look::Classic, "choices: only the desktop look shows them"},
  };
  for (const auto& refusal : refusals) {
    seekpane::Options refused;
    refused.choices = refusal.choices;
    refused.look = refusal.look;
    EXPECT_EQ(MessageOf(seekpane::OpenFile, refused), refusal.message);
  }
}

// What screen readers hear of each row of the file list.
Names SpokenTexts() {
  // Reads the first column, whose accessible text holds the entire row, size and date included, so
  // one index a row is enough.
  Names spoken;
  QAbstractItemModel* model = FileList()->model();
  for (int row = 0; row < model->rowCount(); ++row)
    spoken.push_back(FromQt(model->index(row, 0).data(Qt::AccessibleTextRole).toString()));
  return spoken;
}

// The details: names in their natural order, folders first; Ctrl+2 sorts
// largest first and again smallest, Ctrl+3 newest first (folders too, before
// the files); the selection
// stays; the sort and the columns' widths are kept for the next dialogue;
// rows tell their size and date to screen readers.
TEST_F(FacadeTest, TheDetailsSortAsAskedFoldersFirstAndTheSortIsKept) {
  const fs::file_time_type now = fs::file_time_type::clock::now();
  // Sizes and ages give different orders, so a sort by the wrong column cannot pass. The names mix
  // capitals and numbers for the natural order: take2, Take3, take10, with the numbers read as
  // numbers and case ignored.
  const struct {
    const char* name;
    size_t size;
    int hoursAgo;
  } files[] = {{"take10.wav", 3000, 1}, {"take2.wav", 100, 48}, {"Take3.wav", 2000000, 3}};
  for (const auto& file : files) {
    folder_.WriteFile(file.name, std::string(file.size, 'x'));
    // Set after the file is written, since writing would move the time to the present. song.wav
    // keeps the time of the set-up and so is the newest of the sounds.
    fs::last_write_time(In(file.name), now - std::chrono::hours(file.hoursAgo));
  }
  folder_.MakeFolder("zeta");
#ifdef _WIN32
  // The standard library cannot set a Windows folder's time: zeta is made
  // later, so it is the newer.
  const Names byDate = {"", "", "song.wav", "take10.wav", "Take3.wav", "take2.wav"};
#else
  fs::last_write_time(In("music"), now - std::chrono::hours(10));
  fs::last_write_time(In("zeta"), now - std::chrono::hours(5));
  const Names byDate = {"zeta", "music", "song.wav", "take10.wav", "Take3.wav", "take2.wav"};
#endif
  // The folders' part of the order by date where the host let it be set.
  const auto inDateOrder = [&byDate](const Names& shown) {
    if (shown.size() != byDate.size()) return false;
    for (size_t index = 0; index < shown.size(); ++index) {
      if (!byDate[index].empty() && shown[index] != byDate[index]) return false;
    }
    return true;
  };
  seekpane::Options options;
  options.start = folder_.Host();
  options.filter = FilterOf({}, {}, {"wav"});
  RunFacade(seekpane::OpenFile, options, [&] {
    EXPECT_EQ(ShownTexts(),
              (Names{"music", "zeta", "song.wav", "take2.wav", "Take3.wav", "take10.wav"}));
    // Selects a row before sorting, to check that the selection follows the file to its new row
    // and does not stay at the old row number.
    ClickItem("Take3.wav");
    QTest::keyClick(FileList(), Qt::Key_2, Qt::ControlModifier);
    // Waits up to five seconds, as the order by size need not be there when the key press returns.
    // The folders stay in front in order of name, and the files go from 2000000 bytes down to
    // song.wav.
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
          return ShownTexts() ==
                 Names{"music", "zeta", "Take3.wav", "take10.wav", "take2.wav", "song.wav"};
        },
        5000))
        << ::testing::PrintToString(ShownTexts());
    EXPECT_EQ(CurrentText(), "Take3.wav");
    EXPECT_EQ(SelectedTexts(), (Names{"Take3.wav"}));
    QTest::keyClick(FileList(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(ShownTexts(),
              (Names{"music", "zeta", "song.wav", "take2.wav", "take10.wav", "Take3.wav"}));
    QTest::keyClick(FileList(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_TRUE(inDateOrder(ShownTexts())) << ::testing::PrintToString(ShownTexts());
    // The order is now zeta, music, song.wav, take10.wav, so row 3 is take10.wav on POSIX and
    // Windows alike. Its 3000 bytes are spoken as 3.0 kB, counted in thousands. Just the beginning
    // is compared, because the rest is a date that changes with each run.
    const Names spoken = SpokenTexts();
    EXPECT_EQ(spoken[3].rfind("take10.wav, 3.0 kB, modified ", 0), 0u) << spoken[3];
    auto* header = FormWindow()->findChild<QHeaderView*>("dlgListFilesHeader");
    ASSERT_NE(header, nullptr);
    // Changes a width and shows the Type column, section 3, so that the next dialogue has
    // something other than the defaults to restore.
    header->resizeSection(1, 123);
    header->setSectionHidden(3, false);
    QTest::qWait(300);
  });
  RunFacade(seekpane::OpenFile, options, [&] {
    auto* header = FormWindow()->findChild<QHeaderView*>("dlgListFilesHeader");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->sectionSize(1), 123) << "the widths are kept";
    EXPECT_FALSE(header->isSectionHidden(3)) << "so is the Type column, shown";
    // Waits again: the restored sort goes by date, and its order need not be complete at the
    // moment the window opens.
    EXPECT_TRUE(QTest::qWaitFor([&] { return inDateOrder(ShownTexts()); }, 5000))
        << "the sort by date, newest first, is kept: " << ::testing::PrintToString(ShownTexts());
  });
}

// With the focus on the header, Right sorts by the next column and says so
// to screen readers; in an order by date the name box's type-ahead still
// finds a name, wherever it stands.
TEST_F(FacadeTest, TheHeaderSortsByKeyboardAndTypeAheadGoesByName) {
  const fs::file_time_type now = fs::file_time_type::clock::now();
  // By size, largest first, the order is alpha, betamax, beta; by date, newest first, it is beta,
  // betamax, alpha. Both differ from the order by name, so each press of Right has a visible
  // effect.
  const struct {
    const char* name;
    size_t size;
    int hoursAgo;
  } files[] = {{"alpha.wav", 30, 50}, {"beta.wav", 10, 1}, {"betamax.wav", 20, 5}};
  for (const auto& file : files) {
    folder_.WriteFile(file.name, std::string(file.size, 'x'));
    fs::last_write_time(In(file.name), now - std::chrono::hours(file.hoursAgo));
  }
  seekpane::Options options;
  options.start = folder_.Host();
  options.filter = FilterOf({}, {}, {"wav"});
  RunFacade(seekpane::OpenFile, options, [&] {
    auto* header = FormWindow()->findChild<QHeaderView*>("dlgListFilesHeader");
    ASSERT_NE(header, nullptr);
    header->setFocus();
    QTest::keyClick(header, Qt::Key_Right);
    EXPECT_EQ(FromQt(header->accessibleName()), "Size, sorted descending");
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
          const Names shown = ShownTexts();
          // Just the last three rows are compared, as music and song.wav come before them in both
          // orders. The length is checked first so that end() - 3 stays inside the list.
          return shown.size() >= 3 && Names(shown.end() - 3, shown.end()) ==
                                          Names{"alpha.wav", "betamax.wav", "beta.wav"};
        },
        5000))
        << ::testing::PrintToString(ShownTexts());
    QTest::keyClick(header, Qt::Key_Right);
    EXPECT_EQ(FromQt(header->accessibleName()), "Modified, sorted descending");
    const Names shown = ShownTexts();
    EXPECT_EQ(Names(shown.end() - 3, shown.end()), (Names{"beta.wav", "betamax.wav", "alpha.wav"}));
    // In this order alpha.wav is the last row, so finding it shows that the search goes by name
    // over the whole list. For "betam", the first four letters also fit beta.wav, and the fifth
    // has to move on to betamax.wav.
    TypeName("al");
    EXPECT_EQ(CurrentText(), "alpha.wav");
    TypeName("betam");
    EXPECT_EQ(CurrentText(), "betamax.wav");
  });
}

// The Type column says each file's type in the database's words, and a sort
// by it goes by those words: "plain text document" before "PNG image".
TEST_F(FacadeTest, TheTypeColumnSaysTheTypeInWords) {
  // The content is no picture, yet the expected words are those for a PNG: the column goes by the
  // name. Ignoring case, "pl" comes before "pn", which puts the text file first; a comparison by
  // character code would put the capital P of "PNG" first.
  folder_.WriteFile("a.png", "not read for its type");
  folder_.WriteFile("b.txt", "notes");
  seekpane::Options options;
  options.start = folder_.Host();
  RunFacade(seekpane::OpenFile, options, [&] {
    auto* header = FormWindow()->findChild<QHeaderView*>("dlgListFilesHeader");
    ASSERT_NE(header, nullptr);
    header->setSectionHidden(3, false);
    QTest::keyClick(FileList(), Qt::Key_4, Qt::ControlModifier);
    const Names shown = ShownTexts();
    const auto at = [&shown](const char* name) {
      return std::find(shown.begin(), shown.end(), name) - shown.begin();
    };
    EXPECT_LT(at("b.txt"), at("a.png")) << ::testing::PrintToString(shown);
    QAbstractItemModel* model = FileList()->model();
    // The row's height comes from the view and the column's position from the header, so the point
    // is put together from both: four pixels into section 3, at the middle of the row. The tooltip
    // event is sent directly, which spares the test from hovering and waiting.
    const QRect cell = FileList()->visualRect(model->index(static_cast<int>(at("b.txt")), 0));
    const QPoint inType(header->sectionViewportPosition(3) + 4, cell.center().y());
    QHelpEvent help(QEvent::ToolTip, inType, FileList()->viewport()->mapToGlobal(inType));
    QApplication::sendEvent(FileList()->viewport(), &help);
    EXPECT_EQ(FromQt(QToolTip::text()), "plain text document");
    QToolTip::hideText();
  });
}

#ifndef _WIN32
QListView* PlacesList() { return FormWindow()->findChild<QListView*>("dlgPlaces"); }

// The rectangle of a row within the viewport, for clicks at its centre. Rows count from 0, in the
// order in which the places are listed.
QRect PlaceRect(int row) { return PlacesList()->visualRect(PlacesList()->model()->index(row, 0)); }
#endif

// The places on the left, from a home of the test's own: Home, the user's
// folders that exist (named as the user's settings name them), then the file
// system. A click or Enter goes to one, an arrow only moves; above the root
// the list shows them; in a narrow window they fold away.
TEST_F(FacadeTest, PlacesAreOneClickAwayAndFoldAwayInANarrowWindow) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows' known folders are the machine's own";
#else
  folder_.MakeFolder("Documents");
  folder_.MakeFolder("Sounds");
  folder_.MakeFolder(".config");
  // Only the music folder is named here, and it appears under its own name, "Sounds". Documents is
  // found without an entry. Both folders have to exist, since places that do not are left out.
  folder_.WriteFile(".config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Sounds\"\n");
  const Variable home("HOME", folder_.Host());
  const Variable config("XDG_CONFIG_HOME", folder_.Host() + "/.config");
  seekpane::Options options;
  options.start = folder_.Host() + "/music";
  RunFacade(seekpane::OpenFile, options, [&] {
    const std::vector<std::string> places = ShownTexts(PlacesList());
    // At least four places, and just the first four are compared, because a machine may add more
    // after the file system. The row numbers used below follow from that order: 1 is Documents, 2
    // is Sounds, 3 is the file system.
    ASSERT_GE(places.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(places.begin(), places.begin() + 4),
              (std::vector<std::string>{"Home", "Documents", "Sounds", "File system"}));
    EXPECT_EQ(PlacesList()->model()->index(2, 0).data(Qt::AccessibleTextRole).toString(),
              "Sounds, place");
    QTest::mouseClick(PlacesList()->viewport(), Qt::LeftButton, {}, PlaceRect(1).center());
    EXPECT_EQ(PathText(), folder_.Dialogue() + "Documents\\");
    // From Documents, Down moves the current row to Sounds, but the folder shown stays the same
    // until Enter. Without that difference, passing over a place with the arrows would list every
    // folder on the way.
    QTest::keyClick(PlacesList(), Qt::Key_Down);
    EXPECT_EQ(PathText(), folder_.Dialogue() + "Documents\\") << "an arrow went to a place";
    QTest::keyClick(PlacesList(), Qt::Key_Return);
    EXPECT_EQ(PathText(), folder_.Dialogue() + "Sounds\\");
    EXPECT_TRUE(SomeSeekpaneWindowExists()) << "Enter in the places accepted";
    QTest::mouseClick(PlacesList()->viewport(), Qt::LeftButton, {}, PlaceRect(3).center());
    EXPECT_EQ(PathText(), "C:\\");
    // Going up from the root leads to a level with an empty path, where the list itself holds the
    // places. A folder there is opened with a double click like any other, though its item is
    // looked up by its full path.
    QTest::mouseClick(Button("dlgUpDir"), Qt::LeftButton);
    EXPECT_EQ(PathText(), "");
    const std::vector<std::string> entries = ShownTexts();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Home"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Sounds"), entries.end());
    DoubleClickItem(FolderItem(folder_.Dialogue() + "Documents"));
    EXPECT_EQ(PathText(), folder_.Dialogue() + "Documents\\");

    const auto left = [](const char* name) {
      return FormWindow()->findChild<QWidget*>(name)->geometry().left();
    };
    EXPECT_TRUE(PlacesList()->isVisible());
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to reach the edge, and
    // 8 is the gap to the next widget. When the places have folded away, the same widgets start at
    // the window's margin of 12.
    EXPECT_EQ(left("dlgPathName"), PlacesList()->geometry().right() + 1 + 8);
    EXPECT_EQ(left("dlgListFiles"), left("dlgPathName"));
    FormWindow()->resize(480, 400);
    Settle();
    EXPECT_FALSE(PlacesList()->isVisible()) << "the places did not fold away at 480 pixels";
    EXPECT_EQ(left("dlgPathName"), 12);
    EXPECT_EQ(left("dlgCANCEL"), 12);
  });
#endif
}

TEST_F(FacadeTest, WithoutADatabaseTheTableAloneIsInForce) {
  // This folder is named but not created, so no database can be found through either variable, and
  // it does not appear in the listing below.
  const std::filesystem::path empty = std::filesystem::path(folder_.Host()) / "empty";
  const Variable home("XDG_DATA_HOME", empty.string());
  const Variable dirs("XDG_DATA_DIRS", empty.string());
  ForgetDesktopMimeDatabase();
  seekpane::Options options;
  options.start = folder_.Host();
  // The wildcard still finds PNG and BMP, which are in the built-in table. The type image/avif is
  // in no table here, so it is refused, not treated as a filter that matches nothing.
  options.filter = MimeFilterOf({"image/*"});
  RunFacade(seekpane::OpenFile, options, [&] {
    EXPECT_EQ(ListTexts(), (Names{" <music>", "image.png", "picture.bmp"}));
  });
  options.filter = MimeFilterOf({"image/avif"});
  EXPECT_THROW(seekpane::OpenFile(options), seekpane::Error);
  ForgetDesktopMimeDatabase();
}

TEST_F(FacadeTest, ATitleIsTheCaptionWhileNoListingIsUnderWay) {
  const char* ownCaptions[] = {"Open...", "Save...", "Choose Folder..."};
  for (const Kind& kind : Kinds) {
    for (const std::string title : {"Import a sound", ""}) {
      SCOPED_TRACE(std::string(kind.name) + " '" + title + "'");
      // An empty title means the dialogue's own caption, chosen by kind, so both cases can be
      // checked with the same comparisons.
      const std::string idle = title.empty() ? ownCaptions[kind.seedKind] : title;
      seekpane::Options options;
      options.start = folder_.Host() + "/";
      options.title = title;
      RunFacade(kind.call, options, [&] {
        EXPECT_EQ(FromQt(FormWindow()->windowTitle()), idle);
        std::vector<std::string> captions;
        QObject::connect(FormWindow(), &QWidget::windowTitleChanged,
                         [&](const QString& caption) { captions.push_back(FromQt(caption)); });
        // Home goes to the first row, the folder music, and Enter opens it. The captions recorded
        // on the way must begin with the listing message and end with the idle caption, so a given
        // title comes back after it has been replaced for a while.
        QTest::keyClick(FileList(), Qt::Key_Home);
        QTest::keyClick(FileList(), Qt::Key_Return);  // into <music>
        ASSERT_FALSE(captions.empty());
        EXPECT_EQ(captions.front().rfind("Listing Files: ", 0), 0u) << captions.front();
        EXPECT_EQ(captions.back(), idle);
        EXPECT_EQ(PathText(), folder_.Dialogue() + "music\\");
      });
    }
  }
  // The older interface is called with a fresh record and must show its own caption.
  SeekpaneState = SeekpaneRecord{};
  RunDialogue(0, [] { EXPECT_EQ(FromQt(FormWindow()->windowTitle()), "Open..."); });
}

TEST_F(FacadeTest, WithAParentTheWindowIsTransientForItsWindowAndCentredOverIt) {
  QWidget mainWindow;
  mainWindow.setGeometry(60, 40, 700, 500);
  auto* button = new QPushButton("Open", &mainWindow);
  mainWindow.show();
  // The button is tried as well because a caller may pass any widget: the owner must then be the
  // window that holds it. The cast gives both entries the same type, which the list in braces
  // needs. The button belongs to mainWindow and is deleted with it.
  for (QWidget* parent : {&mainWindow, static_cast<QWidget*>(button)}) {
    SCOPED_TRACE(parent == button ? "a button in the window" : "the window");
    seekpane::Options options;
    options.parent = parent;
    options.start = folder_.Host();
    // Without the preview the window opens narrow enough to be centred on the
    // tests' screen of 800 pixels.
    options.preview = false;
    RunFacade(seekpane::OpenFile, options, [&] {
      QWidget* form = FormWindow();
      ASSERT_NE(form->windowHandle(), nullptr);
      EXPECT_EQ(form->windowHandle()->transientParent(), mainWindow.windowHandle());
      EXPECT_NE(form->windowModality(), Qt::NonModal);
      // The centres may lie one pixel apart, counted over both directions together, since halving
      // an odd width or height rounds.
      const QPoint offset = form->geometry().center() - mainWindow.geometry().center();
      EXPECT_LE(offset.manhattanLength(), 1) << offset.x() << "," << offset.y();
    });
  }
  // The owner lasts for one call only.
  seekpane::Options options;
  options.start = folder_.Host();
  RunFacade(seekpane::OpenFile, options, [&] {
    EXPECT_NE(FormWindow()->windowHandle()->transientParent(), mainWindow.windowHandle());
  });
}

enum class Act { Accept, Cancel };

// One dialogue in a chain. The steps share the kept folders, so what a step expects depends on the
// accepted steps before it, and they cannot be reordered or run alone.
struct Step {
  const char* what;
  int kind;
  std::string rememberAs;
  std::string start;    // beside the fixture's files, "" none
  std::string pathBox;  // beside the fixture's files, where the dialogue must start
  std::string typed;    // typed into the name box before Enter
  Act act;
};

// One key serves all three calls; Cancel keeps nothing; a given start wins; a
// remembered folder that is gone gives way to the nearest one above it.
TEST_F(FacadeTest, RememberAsStartsWhereTheLastChoiceUnderItWas) {
  folder_.MakeFolder("music/old/older");
  folder_.WriteFile("music/tune.wav", WaveBytes());
  const fs::path previous = fs::current_path();
  // The current folder is music, so a dialogue with no kept folder opens there. That differs from
  // the sample folder itself, which is what lets the later steps tell a kept folder from this
  // fallback.
  fs::current_path(In("music"));
  // Opening tune.wav keeps music for "sound". The save with a start in the sample folder then
  // keeps that folder, so the next call under "sound" opens there, while "picture" has nothing
  // kept and falls back to music. Choosing music/old/older keeps that folder itself and not the
  // one above it, as the last step shows.
  const std::vector<Step> steps = {
      {"nothing kept yet", 0, "sound", "", "music/", "", Act::Cancel},
      {"open a file", 0, "sound", "", "music/", "tune.wav", Act::Accept},
      {"save starts there too", 1, "sound", "", "music/", "", Act::Cancel},
      {"a start wins", 1, "sound", "fresh.wav", "", "", Act::Accept},
      {"the save's folder is kept", 2, "sound", "", "", "", Act::Cancel},
      {"another key", 2, "picture", "", "music/", "", Act::Cancel},
      {"a chosen folder is itself kept", 2, "sound", "music/old/older", "music/old/older/", "",
       Act::Accept},
      {"it serves an open", 0, "sound", "", "music/old/older/", "", Act::Cancel},
  };
  // The table is written with slashes, and PathText gives the dialogue's own form with
  // backslashes, so the expected path is converted before the comparison.
  const auto dialogueFolder = [&](const std::string& beside) {
    std::string path = folder_.Dialogue() + beside;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  };
  const auto runStep = [&](const Step& step) {
    SCOPED_TRACE(step.what);
    seekpane::Options options;
    options.rememberAs = step.rememberAs;
    if (!step.start.empty()) options.start = In(step.start);
    std::string pathBoxSeen;
    RunFacade(Kinds[step.kind].call, options, [&] {
      EXPECT_EQ(PathText(), dialogueFolder(step.pathBox));
      // Returning without a key leaves the dialogue open, and it is then cancelled from outside
      // the body.
      if (step.act == Act::Cancel) return;
      if (!step.typed.empty()) TypeName(step.typed);
      PressEnter();
    });
  };
  for (const Step& step : steps) runStep(step);
  // Removes both old and older, so the nearest folder left above the kept one is music.
  fs::remove_all(In("music/old"));
  runStep({"a kept folder that is gone", 0, "sound", "", "music/", "", Act::Cancel});

  // Opened by the names given in the set-up, to see what the dialogue stored. The search goes by
  // the key's beginning and the stored value, so it does not depend on how the rest of a key is
  // formed. The value is still older's path although that folder is gone: the cancelled step after
  // the removal did not replace it.
  const QSettings settings("Seekpane Tests", "test_dialogue");
  bool kept = false;
  for (const QString& key : settings.allKeys())
    kept = kept ||
           (key.startsWith("Seekpane/rememberAs/") &&
            settings.value(key).toByteArray().toStdString() == folder_.HostPath("music/old/older"));
  EXPECT_TRUE(kept) << "not in the program's own settings";
  fs::current_path(previous);
}

// A file's icon is its name's type, but where a content filter listed it and
// the name says another kind: then the kind the filter found, when it names
// one alone, else a plain file's.
TEST(FileIcons, AreTheNamesTypeUnlessTheContentFilterFoundAnother) {
  if (DesktopMimeDatabase() == nullptr) GTEST_SKIP() << "no shared MIME database";
  const std::string word =
      "mime:application/vnd.openxmlformats-officedocument.wordprocessingml.document";
  // The filter entries for a short type name, as they stand in the state's FilterList. The first
  // one is enough for the icon code to recognise the type.
  const std::string wave = ContentEntriesOf(*FindContentType("wav")).front();
  const std::string bitmap = ContentEntriesOf(*FindContentType("bmp")).front();
  const struct {
    int32_t filterKind;
    Names filter;
    std::string file, icon;
  } cases[] = {
      {0, {}, "photo.docx", word},
      {0, {}, "noname", "mime:application/octet-stream"},
      {2, {"image/png"}, "photo.docx", "mime:image/png"},
      {2, {"image/png"}, "image.png", "mime:image/png"},
      {2, {"image/*"}, "photo.jpg", "mime:image/jpeg"},
      {2, {"image/*"}, "photo.docx", "file"},
      {2, {wave}, "take.bin", "mime:audio/x-wav"},
      {2, {wave, bitmap}, "take.bin", "file"},
      {2, {wave, bitmap}, "picture.bmp", "mime:image/bmp"},
      // A pattern of no known kind tells nothing of the content's type.
      {2, {"52494646"}, "take.wav", "file"},
  };
  // This test runs without the fixture, so it saves the global state itself and puts it back after
  // the loop, which sets two of its fields directly.
  const SeekpaneRecord saved = SeekpaneState;
  for (const auto& c : cases) {
    SeekpaneState.FilterKind = c.filterKind;
    SeekpaneState.FilterList = c.filter;
    EXPECT_EQ(IconKeyOfItem(c.file), c.icon) << c.file;
  }
  SeekpaneState = saved;
}

TEST(KnownTypes, AreTheTableOfTypesWithTheirPatterns) {
  std::vector<std::string> names;
  // Compares the public functions with the internal table, entry by entry, so a type added to the
  // table is covered at once. The literal list below then pins the names and their order, which
  // callers also see in the message about an unknown type.
  for (const ContentType& type : ContentTypes()) {
    names.emplace_back(type.name);
    EXPECT_EQ(seekpane::PatternsOf(type.name),
              std::vector<std::string>(type.patterns.begin(), type.patterns.end()));
  }
  EXPECT_EQ(seekpane::KnownTypes(), names);
  EXPECT_EQ(seekpane::KnownTypes(),
            (std::vector<std::string>{"wav", "bmp", "png", "gif", "jpeg", "pdf", "zip", "ogg",
                                      "flac", "webp", "tiff", "gzip"}));
  // The lookup ignores case. The pattern describes twelve bytes: four fixed ones, four that may be
  // anything, written as eight question marks, and four fixed ones again.
  EXPECT_EQ(seekpane::PatternsOf("Wav"), std::vector<std::string>{"52494646????????57415645"});
  // Part of a known name and a known name with a letter too many are both unknown, so names must
  // match in full. The failure is recorded inside the try because it is reached just when no error
  // was thrown.
  for (const char* unknown : {"mp3", "", "wa", "wavx"}) {
    SCOPED_TRACE(unknown);
    try {
      seekpane::PatternsOf(unknown);
      ADD_FAILURE() << "no error";
    } catch (const seekpane::Error& error) {
      EXPECT_NE(std::string(error.what()).find("unknown type '" + std::string(unknown) + "'"),
                std::string::npos);
    }
  }
}

TEST(KnownTypes, AMimeTypeNamesItsType) {
  // Case, surrounding spaces and a parameter after a semicolon do not count, and both audio/x-wav
  // and audio/wav lead to wav. A wildcard names no single type, and image/pn and image/pngx show
  // that the match is on the whole text. Those, like a type outside the table, give an empty name.
  const std::pair<const char*, const char*> mimes[] = {
      {"audio/x-wav", "wav"},
      {"audio/wav", "wav"},
      {"image/bmp", "bmp"},
      {"image/png", "png"},
      {"image/gif", "gif"},
      {"image/jpeg", "jpeg"},
      {"application/pdf", "pdf"},
      {"application/zip", "zip"},
      {"audio/ogg", "ogg"},
      {"audio/flac", "flac"},
      {"image/webp", "webp"},
      {"image/tiff", "tiff"},
      {"application/gzip", "gzip"},
      {"IMAGE/PNG", "png"},
      {"image/jpeg; q=0.5", "jpeg"},
      {" audio/wav ", "wav"},
      {"text/plain", ""},
      {"image/*", ""},
      {"image/pn", ""},
      {"image/pngx", ""},
      {"", ""},
  };
  for (const auto& [mime, name] : mimes) {
    SCOPED_TRACE(mime);
    EXPECT_EQ(TypeNameOfMime(mime), name);
    // The second lookup must agree with the first: a null pointer exactly where the name is empty,
    // and otherwise the entry that carries that name.
    const ContentType* type = ContentTypeOfMime(mime);
    EXPECT_EQ(type == nullptr ? "" : type->name, std::string(name));
  }
}

}  // namespace
