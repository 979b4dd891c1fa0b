/*
 * Checks MakeFolder, which makes a folder from a dialogue path and a name, and AskForName, the
 * modal box that asks for such a name. The MakeFolder tests are built only off Windows; they
 * compare the outcome with what is on the host's disk, and provoke refusals with permissions, a
 * read-only mount and a mount that stalls. The box tests go through AskDriven, which acts on the
 * box from a timer while AskForName is still running. The box hands each name entered to a
 * callback, whose answer decides whether it closes or shows a message.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <stdexcept>

#include "platform/errors.h"
#include "platform/files/bounded_calls.h"
#include "platform/files/file_system.h"
#include "platform/form/form_runtime.h"
#include "platform/form/qt/qt_text.h"
#include "tests/fixture.h"

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/stalled_mount.h"
#include "tests/unprivileged.h"
#endif

namespace {

#ifndef _WIN32

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Sorted because a directory iterator promises no order, and the lists are compared as a whole.
std::vector<std::string> EntriesOf(const std::string& hostFolder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(hostFolder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ContentOf(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// lstat looks at the entry itself; stat would follow a link and count one to a folder as a folder.
bool IsHostFolder(const std::string& hostPath) {
  struct stat info {};
  return lstat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A folder with a folder music that holds a file, a file notes.txt and a
// link that leads nowhere: what a refused name must leave as it was.
class MakeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.MakeFolder("music");
    folder_.WriteFile("music/song.wav", "RIFF");
    folder_.WriteFile("notes.txt", "kept");
    // The name is taken although nothing is behind it: a check that follows links would find it
    // free.
    ASSERT_EQ(symlink("/nonexistent/target", folder_.HostPath("dangling").c_str()), 0);
  }
  TempFolder folder_;
};

TEST_F(MakeFolderTest, MakesOneNewNameAndRefusesEveryOtherWithoutTouchingAnything) {
  // U+DCE9 carries the byte 0xE9, a name that is not UTF-8.
  const std::string carried = "caf\xED\xB3\xA9";
  // name is what MakeFolder is given, madeOnHost what must then be on disk; they differ for the
  // carried byte, where three bytes become the single 0xE9. The name with a null byte needs its
  // length of 3, or the string would end after a. The 300 characters are refused only by the host,
  // whose usual limit is 255 bytes.
  const struct {
    std::string name;
    MakeFolderOutcome expected;
    std::string madeOnHost;  // for Made
  } cases[] = {
      {"New folder", MakeFolderOutcome::Made, "New folder"},
      {" spaced out ", MakeFolderOutcome::Made, " spaced out "},
      {carried, MakeFolderOutcome::Made, "caf\xE9"},
      {"music", MakeFolderOutcome::FolderExists, ""},
      {"notes.txt", MakeFolderOutcome::FileExists, ""},
      {"dangling", MakeFolderOutcome::FileExists, ""},
      {"", MakeFolderOutcome::EmptyName, ""},
      {"  ", MakeFolderOutcome::EmptyName, ""},
      {"\t", MakeFolderOutcome::EmptyName, ""},
      {".", MakeFolderOutcome::DotName, ""},
      {"..", MakeFolderOutcome::DotName, ""},
      {"a/b", MakeFolderOutcome::HoldsSeparator, ""},
      {"a\\b", MakeFolderOutcome::HoldsSeparator, ""},
      {"music\\", MakeFolderOutcome::HoldsSeparator, ""},
      {std::string("a\0b", 3), MakeFolderOutcome::HoldsForbidden, ""},
      {std::string(300, 'x'), MakeFolderOutcome::HostRefused, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("'" + c.name + "'");
    // Listed again for each case, since the folders made by earlier ones stay.
    const std::vector<std::string> before = EntriesOf(folder_.Host());
    const MakeFolderResult result = MakeFolder(folder_.Dialogue(), c.name);
    EXPECT_EQ(result.outcome, c.expected);
    std::vector<std::string> after = EntriesOf(folder_.Host());
    if (c.expected == MakeFolderOutcome::Made) {
      EXPECT_EQ(result.made, folder_.Dialogue() + c.name + "\\");
      EXPECT_TRUE(IsHostFolder(folder_.HostPath(c.madeOnHost)));
      // With the new name taken out the lists must match: a made folder adds exactly one entry, a
      // refusal none.
      std::erase(after, c.madeOnHost);
    } else {
      EXPECT_EQ(result.made, "");
    }
    EXPECT_EQ(after, before);
  }
  EXPECT_EQ(EntriesOf(folder_.HostPath("music")), std::vector<std::string>{"song.wav"});
  EXPECT_EQ(ContentOf(folder_.HostPath("notes.txt")), "kept");
  // exists follows the link and is_symlink does not; together they show that the link is still
  // there and its target was not made.
  EXPECT_FALSE(std::filesystem::exists(folder_.HostPath("dangling")));
  EXPECT_TRUE(std::filesystem::is_symlink(folder_.HostPath("dangling")));
}

TEST_F(MakeFolderTest, AHostRefusalKeepsWhyInTheHostsWords) {
  // One refusal can cover several host errors: a missing folder and a file in the folder's place
  // both give NoSuchFolder, and only hostWords tells them apart.
  const struct {
    std::string folder;
    std::string name;
    MakeFolderRefusal refusal;
    std::string words;
  } cases[] = {
      {folder_.Dialogue(), std::string(300, 'x'), MakeFolderRefusal::NameTooLong,
       "File name too long"},
      {folder_.Dialogue() + "missing\\", "New folder", MakeFolderRefusal::NoSuchFolder,
       "No such file or directory"},
      {folder_.Dialogue() + "notes.txt\\", "New folder", MakeFolderRefusal::NoSuchFolder,
       "Not a directory"},
      {"D:\\", "New folder", MakeFolderRefusal::NoSuchFolder, "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const MakeFolderResult result = MakeFolder(c.folder, c.name);
    EXPECT_EQ(result.outcome, MakeFolderOutcome::HostRefused);
    EXPECT_EQ(result.refusal, c.refusal);
    EXPECT_EQ(result.hostWords, c.words);
  }
}

TEST_F(MakeFolderTest, TheMadePathNamesTheNewFolderFromARootOrAFolderWithoutItsBackslash) {
  std::string withoutBackslash = folder_.Dialogue();
  withoutBackslash.pop_back();
  const MakeFolderResult result = MakeFolder(withoutBackslash, "inner");
  ASSERT_EQ(result.outcome, MakeFolderOutcome::Made);
  EXPECT_EQ(result.made, folder_.Dialogue() + "inner\\");
  EXPECT_TRUE(NamesFolder(result.made));
}

TEST(MakeFolderRefusedTest, AFolderWithoutWritePermissionRefusesAsPermissionDenied) {
  // Root may write whatever the mode, so the test runs again without privileges, picked by a
  // pattern whose star stands for the rest of its name.
  if (geteuid() == 0) {
    std::string why;
    if (!RunUnprivileged("MakeFolderRefusedTest.AFolderWithoutWritePermission*", why))
      GTEST_SKIP() << "cannot test a folder without write permission as root: " << why;
    return;
  }
  TempFolder folder;
  folder.MakeFolder("locked");
  // 0555 takes away writing but keeps reading and searching, which EntriesOf needs below.
  ASSERT_EQ(chmod(folder.HostPath("locked").c_str(), 0555), 0);
  const MakeFolderResult result = MakeFolder(folder.Dialogue() + "locked\\", "New folder");
  EXPECT_EQ(result.outcome, MakeFolderOutcome::HostRefused);
  EXPECT_EQ(result.refusal, MakeFolderRefusal::PermissionDenied);
  EXPECT_EQ(result.hostWords, "Permission denied");
  EXPECT_TRUE(EntriesOf(folder.HostPath("locked")).empty());
}

TEST(MakeFolderRefusedTest, AReadOnlyFileSystemRefusesAsReadOnly) {
  TempFolder folder;
  folder.MakeFolder("mounted");
  const std::string mounted = folder.HostPath("mounted");
  if (mount("seekpane-ro", mounted.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a read-only tmpfs here";
  const MakeFolderResult result = MakeFolder(folder.Dialogue() + "mounted\\", "New folder");
  // Unmounted before the checks, as result already holds all they need; MNT_DETACH takes the mount
  // off the tree even while it is in use.
  umount2(mounted.c_str(), MNT_DETACH);
  EXPECT_EQ(result.outcome, MakeFolderOutcome::HostRefused);
  EXPECT_EQ(result.refusal, MakeFolderRefusal::ReadOnly);
  EXPECT_EQ(result.hostWords, "Read-only file system");
}

// The stall file system's shares/gone-nas looks up, but nothing beneath it
// ever answers: a folder made there does not answer within the bound, and the
// next try there answers at once.
TEST(MakeFolderStalledTest, AStalledFolderIsNotAnsweringWithinOneBound) {
  StalledMount mount;
  if (!mount.Ready()) GTEST_SKIP() << mount.SkipReason();
  Watchdog watchdog(mount, std::chrono::seconds(60));
  const std::string stalled = DialoguePathOf(mount.Path() + "/shares/gone-nas/");
  const double bound = std::chrono::duration<double>(CallBound).count();
  auto start = Clock::now();
  const MakeFolderResult first = MakeFolder(stalled, "New folder");
  const double firstSeconds = SecondsSince(start);
  start = Clock::now();
  // Another name in the same folder, to show that it is the folder that counts as not answering,
  // not the name.
  const MakeFolderResult again = MakeFolder(stalled, "Other");
  const double againSeconds = SecondsSince(start);
  const MakeFolderResult root = MakeFolder(DialoguePathOf(mount.Path() + "/"), "New folder");
  mount.Release();
  EXPECT_FALSE(watchdog.Fired()) << "MakeFolder hung on the stalled mount";
  EXPECT_EQ(first.outcome, MakeFolderOutcome::NotAnswering);
  // One bound of waiting fits, two do not: with a bound of 2 seconds, say, the limit is 3.
  EXPECT_LT(firstSeconds, bound * 1.5);
  EXPECT_EQ(again.outcome, MakeFolderOutcome::NotAnswering);
  // Too short for a second full wait: the answer must rest on what the first call met.
  EXPECT_LT(againSeconds, bound / 2);
  // The mount's root answers, but this file system makes no folders.
  EXPECT_EQ(root.outcome, MakeFolderOutcome::HostRefused);
  EXPECT_FALSE(root.hostWords.empty());
}

#endif

// What a screen reader is given for the widget. A missing interface gives (none), which shows up
// in a failed comparison instead of a null dereference.
std::string Spoken(QWidget* widget, QAccessible::Text text = QAccessible::Name) {
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
  return spoken == nullptr ? std::string("(none)") : FromQt(spoken->text(text));
}

// Null unless the active modal widget is a dialogue with this object name; qobject_cast passes
// null through, which covers having no modal widget.
QDialog* OpenNameBox() {
  auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  return box != nullptr && box->objectName() == QLatin1String("dlgNameBox") ? box : nullptr;
}

QLineEdit* NameOf(QDialog* box) { return box->findChild<QLineEdit*>("dlgNameBoxName"); }
QLabel* MessageOf(QDialog* box) { return box->findChild<QLabel*>("dlgNameBoxMessage"); }

// Asks for a name while drive acts on the open box; a box that drive leaves
// open is cancelled, so a failing test cannot block the run.
bool AskDriven(const std::function<std::string(const std::string&)>& tryName,
               const std::function<void(QDialog*)>& drive, std::string& name) {
  // Set before AskForName, which returns only once the box is closed; the timer fires in the event
  // loop that runs meanwhile, while the references it captured are still valid.
  QTimer::singleShot(0, [&] {
    QDialog* box = OpenNameBox();
    if (box == nullptr) {
      ADD_FAILURE() << "the name box did not open";
      if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
      return;
    }
    // Focus and key presses depend on the window being active, which can take some turns of the
    // event loop.
    EXPECT_TRUE(QTest::qWaitFor([box] { return box->isActiveWindow(); }));
    drive(box);
    if (OpenNameBox() == box) {
      ADD_FAILURE() << "the name box is still open";
      box->reject();
    }
  });
  const bool taken =
      AskForName("New folder", "&Name of the new folder:", "New folder", tryName, name);
  return taken;
}

class NameBoxTest : public DialogueTest {
 protected:
  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    DialogueTest::TearDown();
  }
};

TEST_F(NameBoxTest, EnterTakesTheOfferedNameAtOnceOverTheDialogueInItsLanguage) {
  // The box's own Cancel button follows the locale; the title and label are the caller's texts and
  // stay as passed.
  QLocale::setDefault(QLocale("de_DE"));
  SeekpaneState.OpenPath = folder_.Dialogue();
  std::vector<std::string> tried;
  bool taken = false;
  std::string name;
  RunDialogue(0, [&] {
    taken = AskDriven(
        [&](const std::string& tryThis) {
          tried.push_back(tryThis);
          // An empty string accepts the name; any other text is the reason for refusing it.
          return std::string();
        },
        [&](QDialog* box) {
          EXPECT_EQ(box->parentWidget(), FormWindow());
          EXPECT_EQ(FromQt(box->windowTitle()), "New folder");
          // The ampersand marks the shortcut key in the label and is not part of the spoken name.
          EXPECT_EQ(Spoken(NameOf(box)), "Name of the new folder:");
          EXPECT_EQ(FromQt(NameOf(box)->selectedText()), "New folder");
          EXPECT_EQ(QApplication::focusWidget(), NameOf(box));
          EXPECT_FALSE(MessageOf(box)->isVisible());
          EXPECT_EQ(FromQt(box->findChild<QPushButton*>("dlgNameBoxCancel")->text()), "Abbrechen");
          QTest::keyClick(NameOf(box), Qt::Key_Return);
        },
        name);
  });
  EXPECT_TRUE(taken);
  EXPECT_EQ(name, "New folder");
  EXPECT_EQ(tried, std::vector<std::string>{"New folder"});
}

TEST_F(NameBoxTest, ARefusedNameStaysSelectedUnderItsMessageUntilAGoodOneIsTaken) {
  std::vector<std::string> tried;
  std::string name;
  const bool taken = AskDriven(
      [&](const std::string& tryThis) -> std::string {
        tried.push_back(tryThis);
        if (tryThis == "music") return "A folder of that name is there already.";
        // Refusing by exception must end like refusing by text: the box stays open with the
        // exception's message.
        if (tryThis == "a:b") throw PlatformError("Cannot make 'a:b'");
        return std::string();
      },
      [&](QDialog* box) {
        const struct {
          const char* typed;
          const char* message;
        } refusals[] = {
            {"music", "A folder of that name is there already."},
            {"a:b", "Cannot make 'a:b'"},
        };
        for (const auto& refusal : refusals) {
          SCOPED_TRACE(refusal.typed);
          // Typed without clearing the field: the text there is selected, whether offered or
          // refused, and the first key replaces it. If a refusal lost the selection, the second
          // round would try musica:b.
          QTest::keyClicks(NameOf(box), refusal.typed);
          QTest::keyClick(NameOf(box), Qt::Key_Return);
          // A failed ASSERT leaves this lambda alone; AskDriven then closes the box if it is still
          // open.
          ASSERT_EQ(OpenNameBox(), box);
          EXPECT_TRUE(MessageOf(box)->isVisible());
          EXPECT_EQ(FromQt(MessageOf(box)->text()), refusal.message);
          EXPECT_EQ(Spoken(MessageOf(box)), refusal.message);
          // The message is also the field's description, since focus stays in the field and not on
          // the message.
          EXPECT_EQ(Spoken(NameOf(box), QAccessible::Description), refusal.message);
          EXPECT_EQ(FromQt(NameOf(box)->selectedText()), refusal.typed);
          EXPECT_EQ(QApplication::focusWidget(), NameOf(box));
        }
        QTest::keyClicks(NameOf(box), "songs");
        QTest::keyClick(NameOf(box), Qt::Key_Return);
      },
      name);
  EXPECT_TRUE(taken);
  EXPECT_EQ(name, "songs");
  EXPECT_EQ(tried, (std::vector<std::string>{"music", "a:b", "songs"}));
}

TEST_F(NameBoxTest, EscapeClosesTheBoxAndAsksNothing) {
  int tries = 0;
  // A value of its own shows that cancelling leaves the caller's name alone.
  std::string name = "unchanged";
  const bool taken = AskDriven(
      [&](const std::string&) {
        ++tries;
        return std::string();
      },
      [](QDialog* box) {
        QTest::keyClicks(NameOf(box), "half typed");
        QTest::keyClick(NameOf(box), Qt::Key_Escape);
      },
      name);
  EXPECT_FALSE(taken);
  EXPECT_EQ(tries, 0);
  EXPECT_EQ(name, "unchanged");
}

}  // namespace
