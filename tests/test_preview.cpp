#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSettings>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/form/preview_pane.h"
#include "platform/form/qt/qt_text.h"
#include "platform/form/qt/thumbnails.h"
#include "platform/text/size_text.h"
#include "seekpane/dialogue.h"
#include "seekpane/form.h"
#include "tests/fixture.h"

#ifndef _WIN32
#include "tests/stalled_mount.h"
#endif

namespace {

namespace fs = std::filesystem;

std::string Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

QImage Filled(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  return image;
}

void Append32(std::string& bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (const char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

void AppendChunk(std::string& png, const std::string& type, const std::string& data) {
  Append32(png, static_cast<uint32_t>(data.size()));
  png += type + data;
  Append32(png, Crc32(type + data));
}

// A sound PNG header declaring a picture of width by height, with a few
// bytes of pixels: a decompression bomb's opening.
std::string DeclaredPng(uint32_t width, uint32_t height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Append32(header, width);
  Append32(header, height);
  header += std::string("\x08\x02\x00\x00\x00", 5);
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", std::string("\x78\x9c\x63\x60\x18\x05\x00", 7));
  AppendChunk(png, "IEND", "");
  return png;
}

class PreviewTest : public DialogueTest {
 protected:
  void SetUp() override {
    DialogueTest::SetUp();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settings_.Host()));
    QCoreApplication::setOrganizationName("Seekpane Tests");
    QCoreApplication::setApplicationName("test_preview");
    QSettings().clear();
    cache_ = std::getenv("XDG_CACHE_HOME") == nullptr ? "" : std::getenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cacheFolder_.Host()));
  }
  void TearDown() override {
    if (cache_.empty())
      qunsetenv("XDG_CACHE_HOME");
    else
      qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache_));
    DialogueTest::TearDown();
  }

  void OpenHere(const std::function<void()>& body, seekpane::Options options = {}) {
    options.start = folder_.Host();
    RunOpening([&] { seekpane::OpenFiles(options); }, body);
  }

  // Writes a thumbnail into the cache for the URI and time of change given.
  void WriteThumbnail(const std::string& uri, int64_t mtime) {
    QImage thumbnail = Filled(128, 96);
    thumbnail.setText(QStringLiteral("Thumb::URI"), ToQt(uri));
    thumbnail.setText(QStringLiteral("Thumb::MTime"), QString::number(mtime));
    const std::string hash =
        QCryptographicHash::hash(QByteArray::fromStdString(uri), QCryptographicHash::Md5)
            .toHex()
            .toStdString();
    cacheFolder_.MakeFolder("thumbnails/normal");
    cacheFolder_.WriteFile("thumbnails/normal/" + hash + ".png", Encoded(thumbnail, "png"));
  }

  TempFolder settings_;
  TempFolder cacheFolder_;
  std::string cache_;
};

QWidget* Pane() { return FormWindow()->findChild<QWidget*>("dlgPreview"); }

// Waits until the pane has shown what it read, at most a watchdog's time.
PreviewShown SettledPreview() {
  QElapsedTimer waited;
  waited.start();
  while (ShownPreview(dlgPreview).reading && waited.elapsed() < 20000) QTest::qWait(5);
  return ShownPreview(dlgPreview);
}

struct PreviewCase {
  const char* file;
  std::string bytes;
  int pictureSide;      // the longer side drawn, 0 for no picture
  const char* inLines;  // what the first lines hold, nullptr for none
  bool noPreview;
};

// Each kind of file shows what the pane can make of it; a damaged picture
// and one that declares 30,000 by 30,000 pixels show "No preview" but keep
// their facts.
TEST_F(PreviewTest, EachKindOfFileShowsItsPreviewAndItsFacts) {
  std::string text;
  for (int line = 1; line <= 30; ++line) text += "line " + std::to_string(line) + "\n";
  const std::vector<PreviewCase> cases = {
      {"wide.png", Encoded(Filled(600, 400), "png"), 232, nullptr, false},
      {"photo.jpg", Encoded(Filled(300, 900), "jpg"), 232, nullptr, false},
      {"small.bmp", Encoded(Filled(40, 30), "bmp"), 40, nullptr, false},
      {"notes.txt", text, 0, "line 1\nline 2", false},
      {"odd.txt", std::string("caf\xc3\xa9 ok\n\xff\xfe bad \x01 bell\n", 22), 0,
       "caf\xc3\xa9 ok\n\xef\xbf\xbd\xef\xbf\xbd bad \xef\xbf\xbd bell", false},
      {"damaged.png", Encoded(Filled(600, 400), "png").substr(0, 90), 0, nullptr, true},
      {"bomb.png", DeclaredPng(30000, 30000), 0, nullptr, true},
      {"program.bin",
       std::string("\x7f"
                   "ELF\x02\x01\x01\x00\x00\x00",
                   10),
       0, nullptr, true},
  };
  for (const PreviewCase& each : cases) folder_.WriteFile(each.file, each.bytes);
  OpenHere([&] {
    for (const PreviewCase& each : cases) {
      SCOPED_TRACE(each.file);
      ClickItem(each.file);
      const PreviewShown shown = SettledPreview();
      EXPECT_EQ(shown.name, each.file);
      EXPECT_EQ(std::max(shown.pictureWidth, shown.pictureHeight), each.pictureSide);
      if (each.inLines == nullptr)
        EXPECT_EQ(shown.lines, "");
      else
        EXPECT_EQ(shown.lines.rfind(each.inLines, 0), 0u) << shown.lines;
      EXPECT_EQ(shown.message, each.noPreview ? "No preview" : "");
      EXPECT_EQ(shown.size, SizeText(each.bytes.size()));
      EXPECT_FALSE(shown.modified.empty());
    }
    ClickItem("notes.txt");
    const PreviewShown text = SettledPreview();
    EXPECT_EQ(std::count(text.lines.begin(), text.lines.end(), '\n'), 15) << "not 16 lines";
    EXPECT_EQ(text.type, "plain text document") << "the database's words name the type";
    // A picture left before its preview came is not shown over the next file.
    ClickItem("wide.png");
    ClickItem("odd.txt");
    const PreviewShown next = SettledPreview();
    EXPECT_EQ(next.name, "odd.txt");
    EXPECT_EQ(next.pictureWidth, 0);
    EXPECT_FALSE(next.lines.empty());
  });
}

#ifndef _WIN32
int64_t ModifiedSeconds(const std::string& hostPath) {
  const auto time = fs::last_write_time(hostPath);
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::file_clock::to_sys(time).time_since_epoch())
      .count();
}

// A valid thumbnail in the cache is shown in place of the file's own
// picture; one whose time of change is not the file's is not. The cache is
// the POSIX desktops' own.
TEST_F(PreviewTest, AValidThumbnailFromTheCacheIsShown) {
  folder_.WriteFile("film.mkv", std::string(64, '\x1a'));
  folder_.WriteFile("old.mkv", std::string(64, '\x1a'));
  const std::string film = folder_.HostPath("film.mkv");
  const std::string old = folder_.HostPath("old.mkv");
  WriteThumbnail(ThumbnailUriOf(film), ModifiedSeconds(film));
  WriteThumbnail(ThumbnailUriOf(old), ModifiedSeconds(old) - 60);
  EXPECT_EQ(ThumbnailUriOf("/tmp/a b/caf\xc3\xa9#1.png"), "file:///tmp/a%20b/caf%C3%A9%231.png");
  OpenHere([&] {
    ClickItem("film.mkv");
    PreviewShown shown = SettledPreview();
    EXPECT_EQ(shown.pictureWidth, 128);
    EXPECT_EQ(shown.pictureHeight, 96);
    ClickItem("old.mkv");
    shown = SettledPreview();
    EXPECT_EQ(shown.pictureWidth, 0) << "a stale thumbnail was shown";
    EXPECT_EQ(shown.message, "No preview");
  });
}
#endif

// The toggle and F9 put the pane away and back; the choice is kept for the
// next dialogue at once, and the caller can leave the preview out.
TEST_F(PreviewTest, TheToggleAndF9PutThePaneAwayAndTheChoiceIsKept) {
  folder_.WriteFile("notes.txt", "hello\n");
  OpenHere([&] {
    ASSERT_TRUE(Pane()->isVisible()) << "the preview is not on at first";
    EXPECT_TRUE(Button("dlgShowPreview")->isChecked());
    const int listWidth = FileList()->width();
    QTest::keyClick(FileList(), Qt::Key_F9);
    EXPECT_FALSE(Pane()->isVisible());
    EXPECT_FALSE(Button("dlgShowPreview")->isChecked());
    EXPECT_GT(FileList()->width(), listWidth) << "the list did not take the pane's room";
  });
  OpenHere([&] {
    EXPECT_FALSE(Pane()->isVisible()) << "the choice was not kept";
    QTest::mouseClick(Button("dlgShowPreview"), Qt::LeftButton);
    EXPECT_TRUE(Pane()->isVisible());
    ClickItem("notes.txt");
    EXPECT_EQ(SettledPreview().lines, "hello");
  });
  OpenHere([&] { EXPECT_TRUE(Pane()->isVisible()); });
  seekpane::Options without;
  without.preview = false;
  OpenHere(
      [&] {
        EXPECT_FALSE(Pane()->isVisible());
        EXPECT_FALSE(Button("dlgShowPreview")->isVisible());
        QTest::keyClick(FileList(), Qt::Key_F9);
        EXPECT_FALSE(Pane()->isVisible());
      },
      without);
  without.preview = true;
  without.look = seekpane::Look::Classic;
  OpenHere([&] { EXPECT_FALSE(Pane()->isVisible()); }, without);
}

// Under 800 pixels the pane folds away and the list, the name box and the
// drop-downs take its room; wider again, it comes back right of them.
TEST_F(PreviewTest, ThePaneFoldsAwayUnder800Pixels) {
  seekpane::Options options;
  seekpane::Filter texts;
  texts.extensions = {"txt"};
  options.filters = {{"Texts", texts, "txt"}, {"All", {}, ""}};
  OpenHere(
      [&] {
        FormWindow()->resize(1000, 500);
        Settle();
        ASSERT_TRUE(Pane()->isVisible());
        const int paneLeft = Pane()->x();
        for (QWidget* row : {static_cast<QWidget*>(FileList()), static_cast<QWidget*>(NameBox()),
                             static_cast<QWidget*>(FileType())})
          EXPECT_LE(row->x() + row->width(), paneLeft) << FromQt(row->objectName());
        EXPECT_EQ(Pane()->y(), FileList()->y());
        EXPECT_GE(Pane()->y() + Pane()->height(), FileType()->y() + FileType()->height());
        EXPECT_LE(Pane()->x() + Pane()->width(), 1000);
        FormWindow()->resize(799, 500);
        Settle();
        EXPECT_FALSE(Pane()->isVisible());
        EXPECT_GT(FileList()->x() + FileList()->width(), paneLeft - 200);
        FormWindow()->resize(800, 500);
        Settle();
        EXPECT_TRUE(Pane()->isVisible());
      },
      options);
}

// With several files selected the pane shows their count.
TEST_F(PreviewTest, SeveralSelectedShowTheirCount) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) folder_.WriteFile(name, "text\n");
  OpenHere([&] {
    ClickItem("a.txt");
    ClickItem("c.txt", Qt::ShiftModifier);
    const PreviewShown shown = ShownPreview(dlgPreview);
    EXPECT_FALSE(shown.reading);
    EXPECT_EQ(shown.message, "3 files selected");
    ClickItem("b.txt", Qt::ControlModifier);
    EXPECT_EQ(ShownPreview(dlgPreview).message, "2 files selected");
  });
}

#ifndef _WIN32
// A file that never answers its read leaves the list free at once and shows
// "No preview" once its read has failed.
TEST(PreviewStalledTest, AFileThatNeverAnswersShowsNoPreview) {
  StalledMount mount;
  if (!mount.Ready()) GTEST_SKIP() << mount.SkipReason();
  Watchdog watchdog(mount, std::chrono::seconds(60));
  seekpane::Options options;
  options.start = mount.Path();
  RunOpening([&] { seekpane::OpenFile(options); },
             [&] {
               ClickItem("stuck-read-0.bmp");
               EXPECT_TRUE(ShownPreview(dlgPreview).reading) << "the click waited for the preview";
               const PreviewShown shown = SettledPreview();
               EXPECT_EQ(shown.message, "No preview");
               EXPECT_EQ(shown.pictureWidth, 0);
               ClickItem("picture.bmp");
               EXPECT_EQ(SettledPreview().size, SizeText(64)) << "the mount's other files";
             });
  mount.Release();
  EXPECT_FALSE(watchdog.Fired()) << "the preview hung on the stalled mount";
}
#endif

}  // namespace
