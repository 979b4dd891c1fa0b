/*
 * Times the dialogue from its opening until its list is filled and painted, and the re-sorting of
 * a full list. Each timing resets the shared SeekpaneState, puts an event filter on the
 * application and arms a timer before calling OpenSeekpane(0), whose event loop then runs the
 * timer. The timer's callback rearms itself until the watcher's counts show completion, then
 * writes the elapsed time and closes the form so that the call returns. A time still at -1
 * afterwards becomes an exception.
 */
#include "bench/opening.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

#include "bench/timing.h"
#include "platform/files/entry_details.h"
#include "platform/form/form_runtime.h"
#include "seekpane/form.h"
#include "seekpane/seekpane.h"

namespace {

// Counts the listings that reach 100% and notes the list's paints after them.
class OpeningWatcher : public QObject {
 public:
  int listingsDone = 0;
  bool paintedAfterLast = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowTitleChange && watched->objectName() == "Seekpane" &&
        static_cast<QWidget*>(watched)->windowTitle() == "Listing Files: 100%") {
      ++listingsDone;
      // Only a paint after the latest listing counts, so each finished listing clears the flag.
      paintedAfterLast = false;
    }
    // The paint goes to a child of the list widget, so the parent's name is compared.
    if (event->type() == QEvent::Paint && watched->parent() != nullptr &&
        watched->parent()->objectName() == "dlgListFiles")
      paintedAfterLast = true;
    // False passes the event on; the filter only observes.
    return false;
  }
};

// The classic look lists its start folder twice as it opens, the desktop
// look once.
int OpeningListings() { return SeekpaneState.DesktopLook ? 1 : 2; }

// Keeps its earlier value when an opening gives up.
int itemsOfLastOpening = 0;

// Looks once per pass of the event loop whether the opening is complete.
void CloseWhenWaiting(const OpeningWatcher& watcher, BenchClock::time_point start,
                      double& elapsed) {
  // The watcher and elapsed are held by reference, so the caller's frame must outlive every
  // rearmed timer; it does while OpenSeekpane is running.
  QTimer::singleShot(0, [&watcher, start, &elapsed] {
    if (Seekpane != nullptr && watcher.listingsDone >= OpeningListings() &&
        watcher.paintedAfterLast) {
      // The time is taken first, so counting the items and closing the form stay out of it.
      elapsed = MillisecondsSince(start);
      itemsOfLastOpening = ListCount(dlgListFiles);
      CloseForm(Seekpane);
      return;
    }
    // Gives up after two minutes and leaves elapsed at -1, which the caller turns into an
    // exception.
    if (MillisecondsSince(start) > 120000) {
      if (Seekpane != nullptr) CloseForm(Seekpane);
      return;
    }
    CloseWhenWaiting(watcher, start, elapsed);
  });
}

// Once the listing is done and every figure has come (and the dialogue's
// timer has taken them), times the two sorts.
void ResortWhenFiguresCame(const OpeningWatcher& watcher, BenchClock::time_point start,
                           double& elapsed) {
  QTimer::singleShot(20, [&watcher, start, &elapsed] {
    if (Seekpane == nullptr) return;
    const bool listed = watcher.listingsDone >= OpeningListings() && watcher.paintedAfterLast;
    if (listed && DetailsOutstanding() == 0) {
      QTimer::singleShot(300, [&elapsed] {
        if (Seekpane == nullptr) return;
        const auto byDate = BenchClock::now();
        SortListBy(dlgListFiles, 2, true);
        const double dateMs = MillisecondsSince(byDate);
        const auto bySize = BenchClock::now();
        SortListBy(dlgListFiles, 1, true);
        // The slower sort is the result: 12 ms by date and 9 ms by size give 12.
        elapsed = std::max(dateMs, MillisecondsSince(bySize));
        CloseForm(Seekpane);
      });
      return;
    }
    if (MillisecondsSince(start) > 120000) {
      CloseForm(Seekpane);
      return;
    }
    ResortWhenFiguresCame(watcher, start, elapsed);
  });
}

}  // namespace

double TimeResort(const Fixture& fixture) {
  SeekpaneState = SeekpaneRecord{};
  SeekpaneState.DesktopLook = true;
  QSettings().clear();
  SeekpaneState.OpenPath = fixture.dialogue;
  OpeningWatcher watcher;
  qApp->installEventFilter(&watcher);
  double elapsed = -1;
  ResortWhenFiguresCame(watcher, BenchClock::now(), elapsed);
  OpenSeekpane(0);
  qApp->removeEventFilter(&watcher);
  if (elapsed < 0) throw std::runtime_error("the figures never all came, or no re-sort ran");
  return elapsed;
}

double TimeOpening(const Fixture& fixture, int filterKind, Look look) {
  SeekpaneState = SeekpaneRecord{};
  // Must be set before the timer first fires, because OpeningListings reads it to choose between
  // one and two listings.
  SeekpaneState.DesktopLook = look == Look::Desktop;
  // What the last opening kept (a size, the choice of hidden files) would
  // make this one differ from it.
  QSettings().clear();
  SeekpaneState.FilterKind = StateKindOf(filterKind);
  SeekpaneState.FilterList = FilterListOf(filterKind);
  SeekpaneState.OpenPath = fixture.dialogue;
  OpeningWatcher watcher;
  qApp->installEventFilter(&watcher);
  double elapsed = -1;
  // The clock starts before the form is built, so its construction counts too.
  const auto start = BenchClock::now();
  CloseWhenWaiting(watcher, start, elapsed);
  OpenSeekpane(0);
  qApp->removeEventFilter(&watcher);
  if (elapsed < 0) throw std::runtime_error("the opening never waited for input");
  return elapsed;
}

int ItemsOfLastOpening() { return itemsOfLastOpening; }

// Call this before any timing, since each one clears the settings stored under the application's
// current names. On false nothing has been redirected.
bool UseOwnSettings() {
  // Being static, the folder lasts until the program ends and is then removed.
  static QTemporaryDir folder(QDir::tempPath() + "/seekpane-bench-settings-XXXXXX");
  if (!folder.isValid()) return false;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
  QCoreApplication::setOrganizationName("Seekpane Bench");
  QCoreApplication::setApplicationName("seekpane-bench");
  return true;
}
