/*
 * Runs the dialogues with and without addToRecent and reads the resulting recently-used.xbel back
 * through GLib's bookmark parser. The fixture points XDG_DATA_HOME at a temporary folder, so
 * List() names a file that belongs to the test alone. RunOpening takes the call that opens a
 * dialogue and the key presses that answer it, after which the tests look at the list. Where the
 * outcome or the error text matters, AddRecentFiles is called directly.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/form/qt/qt_text.h"
#include "platform/recent/recent_files.h"
#include "seekpane/dialogue.h"
#include "seekpane/dialogue_request.h"
#include "tests/fixture.h"

namespace {

namespace fs = std::filesystem;

// Entries are keyed by URI, so paths have to be escaped the way GLib does it: a space becomes %20
// and a backslash %5C. GLib gives null for a path that is not absolute, which becomes an empty
// text here.
std::string UriOf(const std::string& hostPath) {
  gchar* uri = g_filename_to_uri(hostPath.c_str(), nullptr, nullptr);
  std::string text = uri != nullptr ? uri : "";
  g_free(uri);
  return text;
}

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened gives
// an empty text.
std::string ContentsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// One entry of the list as GLib reads it back; empty type when it is missing.
struct ReadEntry {
  std::string mimeType;
  std::vector<std::string> programs;
};

// A list that does not load and a list without the entry both give an empty ReadEntry. The strings
// GLib returns belong to the caller, so they are copied and then freed, the names with g_strfreev
// because it frees the array and its strings.
ReadEntry EntryOf(const std::string& list, const std::string& hostPath) {
  ReadEntry entry;
  GBookmarkFile* bookmarks = g_bookmark_file_new();
  const std::string uri = UriOf(hostPath);
  if (g_bookmark_file_load_from_file(bookmarks, list.c_str(), nullptr) &&
      g_bookmark_file_has_item(bookmarks, uri.c_str())) {
    gchar* type = g_bookmark_file_get_mime_type(bookmarks, uri.c_str(), nullptr);
    entry.mimeType = type != nullptr ? type : "";
    g_free(type);
    gchar** names = g_bookmark_file_get_applications(bookmarks, uri.c_str(), nullptr, nullptr);
    for (gchar** name = names; name != nullptr && *name != nullptr; ++name)
      entry.programs.emplace_back(*name);
    g_strfreev(names);
  }
  g_bookmark_file_free(bookmarks);
  return entry;
}

// A list another program wrote, with one entry of its own.
void WriteListOfAnotherProgram(const std::string& list, const std::string& hostPath) {
  GBookmarkFile* bookmarks = g_bookmark_file_new();
  const std::string uri = UriOf(hostPath);
  // Setting the type also creates the entry, as the bookmark file starts out empty.
  g_bookmark_file_set_mime_type(bookmarks, uri.c_str(), "text/plain");
  g_bookmark_file_add_application(bookmarks, uri.c_str(), "Other editor", "other %u");
  ASSERT_TRUE(g_bookmark_file_to_file(bookmarks, list.c_str(), nullptr));
  g_bookmark_file_free(bookmarks);
}

class RecentFilesTest : public DialogueTest {
 protected:
  void SetUp() override {
    DialogueTest::SetUp();
    folder_.WriteFile("image.png", "\x89PNG\r\n\x1a\n and the rest of a picture");
    folder_.WriteFile("notes.txt", "plain words\n");
    // The content starts with the PNG signature while the name says sound, so the type shows which
    // of the two was used. The accent, the spaces and the backslash put the URI escaping to the
    // test.
    folder_.WriteFile("caf\xc3\xa9 \\ photo.wav", "\x89PNG\r\n\x1a\n a picture named as a sound");
    // This affects only QSettings objects made afterwards, so it has to come before a test opens a
    // dialogue. The application name set below is the one the entries are expected to carry.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settings_.Host()));
    QCoreApplication::setOrganizationName("Seekpane Tests");
    QCoreApplication::setApplicationName("test_recent_files");
  }
  std::string List() const { return data_.HostPath("recently-used.xbel"); }
  TempFolder settings_;
  TempFolder data_;
  // Declared after data_ because its initialiser uses it: members are made in this order and
  // destroyed in reverse.
  Variable dataHome_{"XDG_DATA_HOME", data_.Host()};
};

// Selecting all first makes the insert replace what the box already holds instead of adding to it.
void TypeAndAccept(const std::string& name) {
  QTest::keyClick(NameBox(), Qt::Key_A, Qt::ControlModifier);
  NameBox()->insert(QString::fromUtf8(name.c_str()));
  QTest::keyClick(NameBox(), Qt::Key_Return);
}

// Opened files carry the verdict on their content, a saved one its name's;
// the entries of other programs stay.
TEST_F(RecentFilesTest, ChosenFilesAreAddedUnderTheProgramsNameAndOthersKept) {
  const std::string others = folder_.HostPath("notes.txt");
  WriteListOfAnotherProgram(List(), others);
  const struct {
    const char* what;
    // OpenFile and SaveFile share this signature, so one table can drive both.
    std::optional<fs::path> (*call)(const seekpane::Options&);
    std::string typed;
    std::string mimeType;
  } cases[] = {
      {"an opened picture", seekpane::OpenFile, "image.png", "image/png"},
      {"a picture named as a sound", seekpane::OpenFile, "caf\xc3\xa9 \\ photo.wav", "image/png"},
      {"a new sound", seekpane::SaveFile, "take.wav", "audio/x-wav"},
      {"a new file of no known type", seekpane::SaveFile, "take.zzq", "application/octet-stream"},
  };
  // The rounds share one list, so the entry of the other program has to survive four additions in
  // turn.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    seekpane::Options options;
    options.start = folder_.Host();
    options.addToRecent = true;
    std::optional<fs::path> chosen;
    RunOpening([&] { chosen = c.call(options); }, [&] { TypeAndAccept(c.typed); });
    ASSERT_TRUE(chosen);
    const ReadEntry entry = EntryOf(List(), HostTextOf(*chosen));
    EXPECT_EQ(entry.mimeType, c.mimeType);
    EXPECT_EQ(entry.programs, std::vector<std::string>{"test_recent_files"});
    EXPECT_EQ(EntryOf(List(), others).programs, std::vector<std::string>{"Other editor"});
  }
}

TEST_F(RecentFilesTest, NothingIsAddedUnlessAskedNorForAChosenFolder) {
  seekpane::Options options;
  options.start = folder_.Host();
  RunOpening([&] { seekpane::OpenFile(options); }, [] { TypeAndAccept("image.png"); });
  options.addToRecent = true;
  RunOpening([&] { seekpane::ChooseFolder(options); },
             [] { QTest::keyClick(NameBox(), Qt::Key_Return); });
  // The fixture makes no list, so its absence after both dialogues shows that neither wrote one.
  // The folder was chosen with addToRecent on, which leaves the kind of choice as the only reason.
  EXPECT_FALSE(fs::exists(List()));
}

// A list that is no list is never replaced by one of the new entry alone.
TEST_F(RecentFilesTest, AListThatCannotBeReadIsLeftAsItWasAndTheChoiceStands) {
  // The text breaks off inside a tag, so no XML parser can accept it.
  const std::string damaged = "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\"><bookmark";
  data_.WriteFile("recently-used.xbel", damaged);
  seekpane::Options options;
  options.start = folder_.Host();
  options.addToRecent = true;
  std::optional<fs::path> chosen;
  RunOpening([&] { chosen = seekpane::OpenFile(options); }, [] { TypeAndAccept("image.png"); });
  EXPECT_TRUE(chosen);
  EXPECT_EQ(ContentsOf(List()), damaged);
  std::string problem;
  // The dialogue returns only the chosen path, so the outcome and the message are checked by a
  // direct call on the same damaged list.
  EXPECT_EQ(AddRecentFiles({{folder_.HostPath("image.png"), "image/png"}}, "test", problem),
            RecentOutcome::CannotRead);
  EXPECT_NE(problem.find(List()), std::string::npos) << problem;
}

// The list is written whole under another name and renamed over the old
// one: a reader holding the old file still reads the old list whole.
TEST_F(RecentFilesTest, TheListIsReplacedWholeNeverRewrittenInPlace) {
  std::string problem;
  ASSERT_EQ(AddRecentFiles({{folder_.HostPath("notes.txt"), "text/plain"}}, "test", problem),
            RecentOutcome::Added)
      << problem;
  // Opened before the second addition, this stream stays with the old file when another is renamed
  // over its name. Were the list rewritten in place, the read below could meet the new bytes.
  std::ifstream held(List(), std::ios::binary);
  const std::string before = ContentsOf(List());
  ASSERT_EQ(AddRecentFiles({{folder_.HostPath("image.png"), "image/png"}}, "test", problem),
            RecentOutcome::Added)
      << problem;
  std::ostringstream seen;
  seen << held.rdbuf();
  EXPECT_EQ(seen.str(), before);
  // The first entry has to be there still, which shows that the new list was built from the old
  // one.
  EXPECT_EQ(EntryOf(List(), folder_.HostPath("notes.txt")).mimeType, "text/plain");
  EXPECT_EQ(EntryOf(List(), folder_.HostPath("image.png")).mimeType, "image/png");
}

}  // namespace
