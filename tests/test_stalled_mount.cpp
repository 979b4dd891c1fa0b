#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <functional>

#include "platform/files/bounded_calls.h"
#include "platform/files/file_system.h"
#include "platform/files/read_ahead.h"
#include "seekpane/form.h"
#include "seekpane/listing.h"
#include "seekpane/seekpane.h"
#include "tests/fixture.h"
#include "tests/stalled_mount.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::string> DemoPatterns = {"52494646????????57415645666D74", "424D", "", ""};

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class StalledMountTest : public DialogueTest {
 protected:
  void SetUp() override {
    DialogueTest::SetUp();
    // GTEST_SKIP returns from this function, so the state below is set only with a working mount;
    // a derived SetUp goes on running and has to ask IsSkipped itself.
    if (!mount_.Ready()) GTEST_SKIP() << mount_.SkipReason();
    // Filters by content, so listing the folder has to open its files and so meets the ones that
    // stall.
    SeekpaneState.FilterKind = 2;
    SeekpaneState.FilterList = DemoPatterns;
    SeekpaneState.OpenPath = DialoguePathOf(mount_.Path() + "/");
  }
  void TearDown() override {
    // Lets go of the stalled calls before the base class tears the dialogue fixture down.
    mount_.Release();
    DialogueTest::TearDown();
  }
  // What answers on the mount and matches the demonstration's patterns.
  static std::vector<std::string> Answering() {
    // Folders are listed as a space and the name in angle brackets. With the eight slow files this
    // makes 14 entries.
    std::vector<std::string> names = {" <crowded>", " <music>",    " <shares>",
                                      " <untyped>", "picture.bmp", "song.wav"};
    for (int index = 0; index < 8; ++index)
      names.push_back("slow-" + std::to_string(index) + ".wav");
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<std::string> Sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
  }
  StalledMount mount_;
};

TEST_F(StalledMountTest, TheOpeningListsWhatAnswersAndEscapeStillCancels) {
  Watchdog watchdog(mount_, std::chrono::seconds(60));
  const auto start = Clock::now();
  // Negative until the callback runs, so the check against 0 fails if the dialogue never came up.
  double opened = -1;
  std::vector<std::string> listed;
  bool closedByEscape = false;
  const bool chosen = RunDialogue(0, [&] {
    opened = SecondsSince(start);
    listed = ListTexts();
    QTest::keyClick(NameBox(), Qt::Key_Escape);
    // Read here, inside the callback, because it is Escape that must have cleared the pointer, not
    // the end of RunDialogue.
    closedByEscape = Seekpane == nullptr;
  });
  EXPECT_FALSE(watchdog.Fired()) << "the dialogue hung on the stalled mount";
  EXPECT_EQ(Sorted(listed), Answering());
  // Twelve files never answer: their waits overlap, within a bound against hanging.
  EXPECT_GE(opened, 0);
  EXPECT_LT(opened, 15);
  EXPECT_TRUE(closedByEscape);
  EXPECT_FALSE(chosen);
}

TEST_F(StalledMountTest, ListingAgainPilesUpNoThreadsOnTheSameStalledFiles) {
  Watchdog watchdog(mount_, std::chrono::seconds(60));
  std::vector<int> threads;
  std::vector<double> seconds;
  std::vector<std::vector<std::string>> listings;
  RunDialogue(0, [&] {
    // Entry 0 is the count after the opening; each listing adds one more, which is why the loop
    // below compares threads[again + 1] with threads[0].
    threads.push_back(CountReaderThreads().running);
    for (int again = 0; again < 3; ++again) {
      const auto start = Clock::now();
      ListFolder(SeekpaneState.OpenPath);
      seconds.push_back(SecondsSince(start));
      listings.push_back(Sorted(ListTexts()));
      threads.push_back(CountReaderThreads().running);
    }
  });
  EXPECT_FALSE(watchdog.Fired());
  // Stops before the indexing below if the callback did not run through.
  ASSERT_EQ(listings.size(), 3u);
  for (size_t again = 0; again < listings.size(); ++again) {
    EXPECT_EQ(listings[again], Answering()) << "listing " << again;
    // The stalled files count as unreadable at once; no wait for their bound.
    EXPECT_LT(seconds[again], std::chrono::duration<double>(HeadReadBound).count());
    EXPECT_EQ(threads[again + 1], threads[0]) << "listing " << again;
  }
  EXPECT_GT(threads[0], 0) << "the threads stuck on the mount are left behind";
  // At most one thread for each of the twelve files that never answer.
  EXPECT_LE(threads[0], 12);
}

// The folders beside the stalled files: shares/ holds a dead mount point
// (nas), a folder that never opens (closed-nas), one that never lists
// (mute-nas) and a mount whose root looks up but never lists, nor anything
// beneath it (gone-nas), beside ones that answer; untyped/ lists without
// entry types.
class DeadMountTest : public StalledMountTest {
 protected:
  void SetUp() override {
    StalledMountTest::SetUp();
    if (IsSkipped()) return;
    SeekpaneState.OpenPath = Shares();
  }
  std::string Shares() const { return DialoguePathOf(mount_.Path() + "/shares/"); }
  std::string Untyped() const { return DialoguePathOf(mount_.Path() + "/untyped/"); }
  static std::vector<std::string> SharesListed() {
    return {" <closed-nas>", " <gone-nas>", " <live>", " <mute-nas>",
            " <nas>",        "picture.bmp", "song.wav"};
  }
  static std::string Caption() { return FormWindow()->windowTitle().toStdString(); }
  static bool SaysNotAnswering(const std::string& place) {
    return Caption() == "Not answering: " + place;
  }
  static void ExpectBackAtSharesAfter(const char* what,
                                      const std::function<void(const std::string&)>& act);
  // Runs one step of the user's and tells how long it took to return.
  static double Step(const char* what, const std::function<void()>& step) {
    const auto start = Clock::now();
    step();
    const double seconds = SecondsSince(start);
    std::printf("step '%s': %.2f s\n", what, seconds);
    return seconds;
  }
};

// Back to a working window within this, each step.
constexpr double StepBound = 3.0;

// Opens the dialogue in shares/ of a mount of its own, runs one step on a
// place that does not answer, and expects the dialogue back at shares/ within
// the bound, saying which place does not answer.
void DeadMountTest::ExpectBackAtSharesAfter(
    const char* what, const std::function<void(const std::string& shares)>& act) {
  // A fresh mount for each step, so a place found dead in one step is not already known in the
  // next.
  StalledMount mount;
  // Being in a helper, this returns to the calling loop, which goes on with the next place.
  ASSERT_TRUE(mount.Ready()) << mount.SkipReason();
  Watchdog watchdog(mount, std::chrono::seconds(60));
  const std::string shares = DialoguePathOf(mount.Path() + "/shares/");
  SeekpaneState.OpenPath = shares;
  double seconds = -1;
  std::string box, caption;
  std::vector<std::string> listed;
  RunDialogue(0, [&] {
    seconds = Step(what, [&] { act(shares); });
    box = PathBox()->text().toStdString();
    caption = Caption();
    listed = Sorted(ListTexts());
  });
  EXPECT_FALSE(watchdog.Fired()) << what;
  EXPECT_LT(seconds, StepBound) << what;
  EXPECT_EQ(box, shares) << what;
  // rfind from position 0 tests for a beginning: the caption goes on after shares/ with the place
  // that is silent, such as nas.
  EXPECT_EQ(caption.rfind("Not answering: " + shares, 0), 0u) << what << ": " << caption;
  EXPECT_EQ(listed, SharesListed()) << what;
  mount.Release();
}

TEST_F(DeadMountTest, PastingAPathIntoAFolderThatDoesNotAnswerFallsBackToTheFolderAbove) {
  // Beneath the dead mount points, and folders whose opening or listing never
  // answer, pasted with their final backslash so that one change event runs;
  // beneath gone-nas the paste's look-up and then the listing of gone-nas,
  // which looks up, do not answer: one step, one bound.
  for (const char* pasted : {"nas\\music", "closed-nas\\", "mute-nas\\", "gone-nas\\music\\"}) {
    ExpectBackAtSharesAfter(
        pasted, [pasted](const std::string& shares) { PasteIntoPathBox(shares + pasted); });
  }
}

// gone-nas\ looks up, so the drop-down offers to paste it; its listing then
// does not answer, and choosing Paste is one step of one bound.
TEST_F(DeadMountTest, PastingAMountThatNeverListsFromTheDropDownFallsBackToTheFolderAbove) {
  ExpectBackAtSharesAfter("Paste gone-nas\\ from the drop-down", [](const std::string& shares) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(shares + "gone-nas\\"));
    PathOptions()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(PathOptions(), Qt::Key_F4);
    QAbstractItemView* popup = PathOptions()->view();
    ASSERT_EQ(PathOptions()->count(), 2) << "Paste is offered";
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
  });
}

TEST_F(DeadMountTest, TypingTheDeadFolderIntoThePathBoxFallsBackToTheFolderAbove) {
  Watchdog watchdog(mount_, std::chrono::seconds(60));
  double seconds = -1;
  std::string box;
  bool saysSo = false;
  RunDialogue(0, [&] {
    // Pasted without a final backslash, yet the caption names the place with one, since it is
    // taken for a folder.
    seconds = Step("type the dead folder's path", [&] { PasteIntoPathBox(Shares() + "nas"); });
    box = PathBox()->text().toStdString();
    saysSo = SaysNotAnswering(Shares() + "nas\\");
  });
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_LT(seconds, StepBound);
  EXPECT_EQ(box, Shares());
  EXPECT_TRUE(saysSo) << "the caption names the place that does not answer";
}

TEST_F(DeadMountTest, TheFolderThatHoldsTheDeadFolderListsAtOnce) {
  Watchdog watchdog(mount_, std::chrono::seconds(60));
  const auto start = Clock::now();
  double opened = -1;
  std::vector<std::string> listed;
  std::string caption;
  RunDialogue(0, [&] {
    opened = SecondsSince(start);
    listed = Sorted(ListTexts());
    caption = Caption();
  });
  std::printf("step 'open at the folder that holds the dead folder': %.2f s\n", opened);
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_LT(opened, StepBound);
  EXPECT_EQ(listed, SharesListed());
  // The plain caption shows that opening shares/ did not need an answer from nas inside it.
  EXPECT_EQ(caption, "Open...");
}

TEST_F(DeadMountTest, AFolderListedWithoutTypesLeavesOutTheEntryThatDoesNotAnswer) {
  Watchdog watchdog(mount_, std::chrono::seconds(60));
  SeekpaneState.OpenPath = Untyped();
  const auto start = Clock::now();
  double opened = -1;
  std::vector<std::string> listed;
  std::string caption;
  std::vector<std::string> allFiles;
  RunDialogue(0, [&] {
    opened = SecondsSince(start);
    listed = Sorted(ListTexts());
    caption = Caption();
    // Lists the same folder again without a filter: notes.txt now appears, which the patterns had
    // kept out, but nas stays away.
    SeekpaneState.FilterKind = 0;
    ListFolder(Untyped());
    allFiles = Sorted(ListTexts());
  });
  std::printf("step 'open at a folder listed without types': %.2f s\n", opened);
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_LT(opened, StepBound);
  EXPECT_EQ(listed, Sorted({" <music>", "picture.bmp", "song.wav"}));
  // No final backslash here, unlike a folder's: without its type the entry is not known to be one.
  EXPECT_EQ(caption, "Not answering: " + Untyped() + "nas");
  EXPECT_EQ(allFiles, Sorted({" <music>", "notes.txt", "picture.bmp", "song.wav"}))
      << "the entry that does not answer is no file either";
}

// Without the folder bit only a look-up of each entry listed without its type
// tells the folders apart: the dead one costs one bound, and is left out.
TEST_F(DeadMountTest, AListingOfFilesOnlyLooksUpEntriesWithoutTypesWithinTheBound) {
  Watchdog watchdog(mount_, std::chrono::seconds(60));
  std::vector<std::string> names;
  const double seconds = Step("list the files of a folder listed without types", [&] {
    // The enumeration ends with an empty name. The 0 leaves the folder bit out, so music must be
    // missing from the names.
    for (std::string name = ListFirst(Untyped() + "*.*", 0); !name.empty(); name = ListNext())
      names.push_back(name);
  });
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_LT(seconds, StepBound);
  EXPECT_EQ(Sorted(names), Sorted({"notes.txt", "picture.bmp", "song.wav"}));
  // Leaving nas out is not enough; it must also be recorded as a place that does not answer.
  EXPECT_TRUE(DoesNotAnswer(Untyped() + "nas"));
}

TEST_F(DeadMountTest, ClickingTheDeadFolderWaitsOneBoundAndPilesUpNoThreads) {
  Watchdog watchdog(mount_, std::chrono::seconds(60));
  std::vector<double> clicks;
  // Starts as true, and stalled as -1, values the checks reject, so a callback that never ran
  // cannot pass.
  bool okEnabled = true;
  std::string caption;
  int stalled = -1;
  RunDialogue(0, [&] {
    for (int click = 0; click < 5; ++click)
      clicks.push_back(Step("click the dead folder", [] { ClickItem(" <nas>"); }));
    okEnabled = Button("dlgOK")->isEnabled();
    caption = Caption();
    stalled = CountCallThreads().stalled;
  });
  EXPECT_FALSE(watchdog.Fired());
  ASSERT_EQ(clicks.size(), 5u);
  double all = 0;
  for (const double seconds : clicks) all += seconds;
  EXPECT_LT(all, StepBound) << "five clicks on a dead folder wait one bound together";
  EXPECT_FALSE(okEnabled);
  EXPECT_EQ(caption, "Not answering: " + Shares() + "nas\\");
  // Five clicks leave one stuck call behind, so the later four must not have started calls of
  // their own that hang.
  EXPECT_EQ(stalled, 1);
}

TEST_F(DeadMountTest, DoubleClickingAFolderThatDoesNotAnswerStaysAtOrFallsBackToAFolderThatDoes) {
  for (const char* dead : {" <nas>", " <closed-nas>", " <mute-nas>", " <gone-nas>"})
    ExpectBackAtSharesAfter(dead, [dead](const std::string&) { DoubleClickItem(dead); });
}

// Each start folder on a mount of its own, so that no place left not
// answering by one case serves the next at once.
TEST_F(DeadMountTest, OpeningWithItsStartPathOnTheDeadFolderFallsBackToTheFolderAbove) {
  for (const char* folder : {"nas\\", "gone-nas\\", "gone-nas\\music\\"}) {
    StalledMount mount;
    ASSERT_TRUE(mount.Ready()) << mount.SkipReason();
    Watchdog watchdog(mount, std::chrono::seconds(60));
    const std::string shares = DialoguePathOf(mount.Path() + "/shares/");
    SeekpaneState = SeekpaneRecord{};
    SeekpaneState.FilterKind = 2;
    SeekpaneState.FilterList = DemoPatterns;
    SeekpaneState.OpenPath = shares + folder + "song.wav";
    const auto start = Clock::now();
    double opened = -1;
    std::string box, name;
    std::vector<std::string> listed;
    RunDialogue(0, [&] {
      opened = SecondsSince(start);
      box = PathBox()->text().toStdString();
      name = NameBox()->text().toStdString();
      listed = Sorted(ListTexts());
    });
    std::printf("step 'open with the start path in %s': %.2f s\n", folder, opened);
    EXPECT_FALSE(watchdog.Fired()) << folder;
    EXPECT_LT(opened, StepBound) << folder;
    EXPECT_EQ(box, shares) << folder;
    EXPECT_EQ(name, "song.wav") << folder;
    EXPECT_EQ(listed, SharesListed()) << folder;
    mount.Release();
  }
}

TEST_F(DeadMountTest, AfterTheDeadFolderTheDialogueGoesOnAsIfNothingHappened) {
  Watchdog watchdog(mount_, std::chrono::seconds(60));
  double clicked = -1, wentOn = -1;
  std::string selected, caption;
  const bool chosen = RunDialogue(0, [&] {
    clicked = Step("click the dead folder", [] { ClickItem(" <nas>"); });
    wentOn = Step("type ahead, enter a live folder, accept a file", [&] {
      QTest::keyClicks(NameBox(), "so");
      selected = CurrentText();
      DoubleClickItem(" <live>");
      // Taken after live is entered and before report.wav is accepted, as accepting closes the
      // window.
      caption = Caption();
      DoubleClickItem("report.wav");
    });
  });
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_LT(clicked, StepBound);
  EXPECT_LT(wentOn, StepBound);
  EXPECT_EQ(selected, "song.wav");
  EXPECT_EQ(caption, "Open...") << "the caption returns once a folder that answers is listed";
  EXPECT_TRUE(chosen);
  // The accepted path comes back in the same global that carried the start path in.
  EXPECT_EQ(SeekpaneState.OpenPath, Shares() + "live\\report.wav");
}

}  // namespace
