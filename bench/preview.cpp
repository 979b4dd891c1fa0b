/*
 * Measures how long the open dialogue takes to show a photo's preview and to answer a Down key.
 * TimePreview fills a temporary folder and calls OpenFile, which holds the caller until the form
 * closes. A timer queued beforehand polls from inside the dialogue's event loop until the list is
 * full, runs Measure there and closes the form. Figures and any error text come back through
 * captured locals, and the error is thrown again once OpenFile has returned.
 */
#include "bench/preview.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "platform/form/form_runtime.h"
#include "platform/form/preview_pane.h"
#include "seekpane/dialogue.h"
#include "seekpane/form.h"
#include "seekpane/handlers.h"

namespace {

constexpr int PhotoWidth = 4000;
constexpr int PhotoHeight = 3000;
constexpr int MoreNames = 1000;
constexpr int Keys = 300;

// A photo's worth of detail, so that its JPEG is as large as a camera's.
void WritePhoto(const std::string& path, int seed) {
  QImage photo(PhotoWidth, PhotoHeight, QImage::Format_RGB32);
  // The state of a xorshift generator, which must not start at zero or it would stay there. The
  // seed makes the two photos differ while each run writes the same ones.
  uint32_t noise = 2463534242u + static_cast<uint32_t>(seed);
  for (int y = 0; y < PhotoHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
    for (int x = 0; x < PhotoWidth; ++x) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      const int grain = static_cast<int>(noise & 31);
      // The divisors keep each gradient at 249 or below over the whole photo. Adding up to 31 of
      // grain can pass 255 and then wraps: 249 + 31 gives 24.
      line[x] = qRgb((x / 16 + grain) & 255, (y / 12 + grain) & 255, ((x + y) / 28) & 255);
    }
  }
  if (!photo.save(QString::fromStdString(path), "jpg", 90))
    throw std::runtime_error("cannot write the bench's photo");
}

int IndexOf(const std::string& name) {
  for (int index = 0; index < ListCount(dlgListFiles); ++index)
    if (ListItemText(dlgListFiles, index) == name) return index;
  throw std::runtime_error("the bench's photo is not listed: " + name);
}

double SelectUntilShown(int index, const std::string& name) {
  const auto start = BenchClock::now();
  SetListSelectedIndex(dlgListFiles, index);
  dlgListFiles_Click();
  for (;;) {
    const PreviewShown shown = ShownPreview(dlgPreview);
    // The name has to match as well, since the pane may still hold the finished picture of the
    // photo selected before.
    if (!shown.reading && shown.name == name && shown.pictureWidth > 0) break;
    // Reading is over and there is no picture, so waiting out the ten seconds would not bring one.
    if (!shown.reading && shown.name == name) throw std::runtime_error("no preview of " + name);
    if (MillisecondsSince(start) > 10000) throw std::runtime_error("the preview never came");
    // This loop itself runs inside an event, so pending events are delivered only if it processes
    // them here.
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return MillisecondsSince(start);
}

// sendEvent returns after the list has handled the event, so the time covers that handling but not
// the work it posts for later.
double PressDown(QWidget* list) {
  const auto start = BenchClock::now();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(list, &press);
  QApplication::sendEvent(list, &release);
  return MillisecondsSince(start);
}

void Measure(int runs, PreviewFigures& figures) {
  std::vector<double> previews;
  const int photos[] = {IndexOf("photo-a.jpg"), IndexOf("photo-b.jpg")};
  const char* names[] = {"photo-a.jpg", "photo-b.jpg"};
  // Runs -2 and -1 warm things up and are not recorded. The photos alternate so that each
  // selection changes the picture; adding 2 keeps the remainder from being negative, as -1 % 2 is
  // -1.
  for (int run = -2; run < runs; ++run) {
    const double elapsed = SelectUntilShown(photos[(run + 2) % 2], names[(run + 2) % 2]);
    if (run >= 0) previews.push_back(elapsed);
  }
  figures.previewMs = Median(previews);
  QListView* list = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == "Seekpane") list = window->findChild<QListView*>("dlgListFiles");
  if (list == nullptr) throw std::runtime_error("no list in the dialogue");
  list->setFocus();
  SetListSelectedIndex(dlgListFiles, IndexOf("same-0000.jpg"));
  std::vector<double> keys;
  for (int key = 0; key < Keys; ++key) {
    keys.push_back(PressDown(list));
    // Outside the timed part, so that work left by one press is not charged to the next.
    QApplication::processEvents();
  }
  figures.keyMs = Median(keys);
  figures.slowestKeyMs = *std::max_element(keys.begin(), keys.end());
}

}  // namespace

PreviewFigures TimePreview(int runs) {
  QTemporaryDir folder;
  if (!folder.isValid()) throw std::runtime_error("cannot make the bench's photo folder");
  const std::string path = folder.path().toStdString();
  WritePhoto(path + "/photo-a.jpg", 1);
  WritePhoto(path + "/photo-b.jpg", 2);
  for (int index = 0; index < MoreNames; ++index) {
    char name[32];
    std::snprintf(name, sizeof name, "/same-%04d.jpg", index);
    // Hard links give a thousand names to one photo's data, which is written only once.
    std::filesystem::create_hard_link(path + "/photo-a.jpg", path + name);
  }
  // UseOwnSettings must have been called before, or this would erase the user's own settings.
  QSettings().clear();
  PreviewFigures figures;
  std::string failure;
  std::function<void()> whenListed = [&] {
    if (Seekpane == nullptr || ListCount(dlgListFiles) < MoreNames + 2) {
      QTimer::singleShot(5, whenListed);
      return;
    }
    try {
      Measure(runs, figures);
    } catch (const std::exception& error) {
      // An exception must not pass through Qt's event loop, so only its text is kept here.
      failure = error.what();
    }
    CloseForm(Seekpane);
  };
  QTimer::singleShot(0, whenListed);
  seekpane::Options options;
  options.start = path;
  seekpane::OpenFile(options);
  if (!failure.empty()) throw std::runtime_error(failure);
  return figures;
}
