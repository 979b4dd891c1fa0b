#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <QEvent>

#include "platform/form/form_runtime.h"
#include "platform/form/qt/qt_text.h"
#include "seekpane/content_pattern.h"
#include "seekpane/form.h"
#include "seekpane/listing.h"
#include "seekpane/seekpane.h"
#include "tests/fixture.h"

namespace {

using Texts = std::vector<std::string>;

const Texts DemoPatterns = {"52494646????????57415645666D74", "424D", "", ""};

// Records every caption the window shows.
class CaptionRecorder : public QObject {
 public:
  std::vector<std::string> captions;

 protected:
  // Qt sends this event after the title has changed, so windowTitle() already gives the new text.
  // The cast holds because the filter is installed on the form's window only.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowTitleChange)
      captions.push_back(FromQt(static_cast<QWidget*>(watched)->windowTitle()));
    return false;
  }
};

class ListingTest : public DialogueTest {
 protected:
  void SetUp() override {
    DialogueTest::SetUp();
    RegisterSeekpaneForm();
    LoadForm("Seekpane");
    FormWindow()->installEventFilter(&recorder_);
  }
  void TearDown() override {
    if (Seekpane != nullptr) CloseForm(Seekpane);
    Settle();
    DialogueTest::TearDown();
  }
  // Kind 0 lists every file, 1 goes by extension, 2 by first bytes, and 3 or an unknown value
  // lists folders only. The filter stays in SeekpaneState after the call.
  Texts ListWith(int32_t kind, const Texts& filters) {
    SeekpaneState.FilterKind = kind;
    SeekpaneState.FilterList = filters;
    ListFolder(folder_.Dialogue());
    return ListTexts();
  }
  CaptionRecorder recorder_;
};

class FilterKindTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    folder_.MakeFolder("music");
    folder_.MakeFolder("Beats");
    folder_.WriteFile("song.wav", WaveBytes(64));
    folder_.WriteFile("Loud.WAV", WaveBytes(30));
    folder_.WriteFile(".hidden.wav", WaveBytes(64));
    folder_.WriteFile("riff.dat", "RIFF\xFF\x01\x02\x03WAVEfmt 0123456789abcdef");
    folder_.WriteFile("pic.bmp", BitmapBytes(100));
    folder_.WriteFile("short.bmp", BitmapBytes(20));
    folder_.WriteFile("notes.txt", std::string(64, 'n'));
    folder_.WriteFile("empty.wav", "");
#ifdef _WIN32
    // A Windows folder holds neither a FIFO nor a device: files that are
    // too short to match stand in for them.
    folder_.WriteFile("pipe.wav", "RIFF");
    folder_.WriteFile("zero.bmp", "BM");
#else
    // Opening a FIFO for reading blocks while it has no writer, so a listing that tried would hang
    // here.
    ASSERT_EQ(mkfifo(folder_.HostPath("pipe.wav").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", folder_.HostPath("zero.bmp").c_str()), 0);
#endif
  }
};

TEST_F(FilterKindTest, EachKindListsFoldersAndItsFiles) {
  // Folders come first, in the form " <name>". Both groups are ordered without regard to case:
  // Beats before music, Loud.WAV between empty.wav and notes.txt.
  const Texts folders = {" <Beats>", " <music>"};
  auto with = [&](Texts files) {
    Texts all = folders;
    all.insert(all.end(), files.begin(), files.end());
    return all;
  };
  EXPECT_EQ(ListWith(0, {}), with({".hidden.wav", "empty.wav", "Loud.WAV", "notes.txt", "pic.bmp",
                                   "pipe.wav", "riff.dat", "short.bmp", "song.wav", "zero.bmp"}));
  EXPECT_EQ(ListWith(1, {"wav"}),
            with({".hidden.wav", "empty.wav", "Loud.WAV", "pipe.wav", "song.wav"}));
  // Read by their first bytes: names do not count, a file shorter than the
  // longest pattern never passes, and a FIFO or a device is never opened.
  EXPECT_EQ(ListWith(2, DemoPatterns),
            with({".hidden.wav", "Loud.WAV", "pic.bmp", "riff.dat", "song.wav"}));
  EXPECT_EQ(ListWith(3, {"wav"}), folders);
  EXPECT_EQ(ListWith(7, {}), folders);
}

// The two folders are listed whatever the patterns say, so a size of 2 means that no file passed.
TEST_F(FilterKindTest, OddEmptyAndLowerCasePatterns) {
  EXPECT_EQ(ListWith(2, {"424"}).size(), 2u);   // odd length never matches
  EXPECT_EQ(ListWith(2, {"", ""}).size(), 2u);  // nothing to read for, nothing listed
  // short.bmp passes here: a four-character pattern asks for 4 bytes, and it has 20.
  EXPECT_EQ(ListWith(2, {"424d"}), (Texts{" <Beats>", " <music>", "pic.bmp", "short.bmp"}));
  EXPECT_EQ(ListWith(2, {"42??"}), (Texts{" <Beats>", " <music>", "pic.bmp", "short.bmp"}));
  EXPECT_EQ(ListWith(2, {"\xC3\xA9\xC3\xA9"}).size(), 2u);  // no hexadecimal digits at all
}

TEST(ContentFilter, PatternsAgainstFirstBytes) {
  TempFolder folder;
  folder.WriteFile("wave", WaveBytes(64));
  folder.WriteFile("bm20", BitmapBytes(20));
  folder.WriteFile("bm100", BitmapBytes(100));
  const SeekpaneRecord saved = SeekpaneState;
  const struct {
    const char* file;
    Texts patterns;
    // In each case below, the length in characters of the longest pattern.
    int32_t byteCount;
    bool passes;
  } cases[] = {
      {"wave", DemoPatterns, 30, true},  {"bm100", DemoPatterns, 30, true},
      {"bm20", DemoPatterns, 30, false}, {"bm20", {"424D"}, 4, true},
      {"wave", {"424D"}, 4, false},      {"wave", {"??????????"}, 10, true},
      {"wave", {"5249464"}, 7, false},   {"wave", {""}, 0, false},
      {"missing", {"??"}, 2, false},     {"bm100", {"42 4D"}, 5, false},
  };
  for (const auto& c : cases) {
    SeekpaneState.FilterList = c.patterns;
    EXPECT_EQ(PassesContentFilter(folder.Dialogue() + c.file, c.byteCount), c.passes)
        << c.file << " / " << (c.patterns.empty() ? "" : c.patterns[0]);
  }
  SeekpaneState = saved;
}

TEST(ContentPattern, PairsAgainstBytes) {
  const std::vector<unsigned char> bm = {0x42, 0x4D, 0xFF};
  const struct {
    const char* pattern;
    bool accepts;
  } cases[] = {
      {"424D", true},
      {"424d", true},
      {"424dfF", true},
      {"42??FF", true},
      {"??????", true},
      {"", true},
      {"424E", false},
      {"524D", false},
      {"424DFE", false},
      {"424", false},
      {"4", false},
      {"42?D", false},
      {"4G4D", false},
      {"42 4D", false},
      {"424DFF00", false},
      {"424DFF??", true},
      {"\xC3\xA9"
       "4D",
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(PatternAccepts(c.pattern, bm), c.accepts) << c.pattern;
}

// Only what follows the last dot counts, and without a dot nothing matches, so wav and songwav
// fail.
TEST(ExtensionFilter, NameEndings) {
  const SeekpaneRecord saved = SeekpaneState;
  SeekpaneState.FilterList = {"wav"};
  for (const char* name : {"song.wav", "a.wav.wav", "SONG.Wav"})
    EXPECT_TRUE(PassesExtensionFilter(name)) << name;
  for (const char* name : {"song.wave", "a.wav.txt", "wav", "abc", "songwav", ""})
    EXPECT_FALSE(PassesExtensionFilter(name)) << name;
  // An empty extension matches a name that ends with a dot. It is no wildcard, as song.wav shows.
  SeekpaneState.FilterList = {"txt", ""};
  EXPECT_TRUE(PassesExtensionFilter("ends with a dot."));
  EXPECT_TRUE(PassesExtensionFilter("notes.txt"));
  EXPECT_FALSE(PassesExtensionFilter("song.wav"));
  SeekpaneState = saved;
}

TEST_F(ListingTest, CaptionCountsToCompleteAndIsRestored) {
  // Six entries and "." and ".." make eight: the first step is 12.5%, shown as 13%.
  for (const char* name : {"a", "b", "c", "d", "e"}) folder_.WriteFile(name, "x");
  folder_.MakeFolder("sub");
  SetFormCaption(Seekpane, "Open...");
  // Setting the caption was recorded too and must not count as the first step.
  recorder_.captions.clear();
  ListWith(0, {});
  // The index size() - 2 below would wrap around on a shorter vector, so the test stops here.
  ASSERT_GE(recorder_.captions.size(), 2u);
  EXPECT_EQ(recorder_.captions.front(), "Listing Files: 13%");
  EXPECT_EQ(recorder_.captions[recorder_.captions.size() - 2], "Listing Files: 100%");
  EXPECT_EQ(recorder_.captions.back(), "Open...");
}

// Names that only POSIX holds; the Windows twin is among the file system's
// own tests, where Win32 resolves such names elsewhere.
#ifndef _WIN32
TEST_F(ListingTest, OddNamesAreListedAsTheyAre) {
  const Texts names = {" lead.txt", "caf\xC3\xA9.txt", "tab\there", "trail. "};
  for (const std::string& name : names) folder_.WriteFile(name, "x");
  folder_.WriteFile("bytes\xFF.txt", "x");
  // A file whose name reads like a folder item could be mistaken for one.
  folder_.WriteFile(" <fake>", "x");
  const Texts listed = ListWith(0, {});
  for (const std::string& name : names)
    EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
  EXPECT_EQ(std::find(listed.begin(), listed.end(), " <fake>"), listed.end());
  // The one row beyond names is the file with the \xFF byte, whose shown text is not compared.
  EXPECT_EQ(listed.size(), names.size() + 1);
}
#endif

TEST_F(ListingTest, FocusFollowsFocusTarget) {
  folder_.WriteFile("a", "x");
  // QApplication::focusWidget() is null unless a window of the application is active.
  FormWindow()->activateWindow();
  Settle();
  SeekpaneState.FocusTarget = 1;
  ListWith(0, {});
  EXPECT_EQ(QApplication::focusWidget(), FileList());
  SeekpaneState.FocusTarget = 2;
  ListWith(0, {});
  EXPECT_EQ(QApplication::focusWidget(), NameBox());
}

// A folder that the host refuses to list (it went, or a file took its place,
// since it was seen): the list stays empty and the caption says why, with the
// folder as the host names it; standard error is told once in the same words,
// though the folder is listed twice, as the opening does. The caption that it
// replaced comes back once a folder lists.
TEST_F(ListingTest, AFolderThatCannotBeListedSaysWhyUntilAFolderLists) {
  folder_.WriteFile("song.wav", WaveBytes());
  struct Refusal {
    const char* name;
    const char* reason;
  };
  const std::vector<Refusal> refusals = {
      {"missing", "no such folder"},
      {"song.wav", "not a folder"},
  };
  SetFormCaption(Seekpane, "Open...");
  SeekpaneState.FilterKind = 0;
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    const std::string message = std::string("Cannot list ") +
                                folder_.HostPath(std::string(refusal.name) + "/") + ": " +
                                refusal.reason;
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(ListFolder(folder_.Dialogue() + refusal.name + "\\"));
    ListFolder(folder_.Dialogue() + refusal.name + "\\");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Seekpane: " + message + "\n");
    EXPECT_EQ(Caption(), message);
    EXPECT_TRUE(ListTexts().empty());
    ListFolder(folder_.Dialogue());
    EXPECT_EQ(Caption(), "Open...");
    EXPECT_EQ(ListTexts(), Texts{"song.wav"});
  }
}

}  // namespace
