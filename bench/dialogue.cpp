/*
 * Drives the real dialogue form from the benchmark and times what a user would wait for.
 * OpenBenchForm must come first: it loads the form and hangs a PaintWatcher on the list's
 * viewport, which the timed functions share through paintWatcher until CloseBenchForm removes it.
 * Each timed function prepares its filter, text or path and settles pending events before starting
 * the clock. Those that wait for the list clear the painted flag and pump events until the next
 * paint.
 */
#include "bench/dialogue.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <stdexcept>

#include "bench/timing.h"
#include "platform/form/form_runtime.h"
#include "platform/form/qt/qt_text.h"
#include "seekpane/form.h"
#include "seekpane/listing.h"
#include "seekpane/seekpane.h"

namespace {

// Notes each paint of the list's viewport.
class PaintWatcher : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    // False lets the event travel on, so the viewport still paints itself.
    return false;
  }
};

// Null outside OpenBenchForm and CloseBenchForm; ListAndPaint and GoUpAndReselect use it
// unchecked.
PaintWatcher* paintWatcher = nullptr;

QWidget* FormWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "Seekpane" && widget->isVisible()) return widget;
  }
  throw std::runtime_error("the dialogue's window is not shown");
}

template <typename Widget>
Widget* Named(const char* name) {
  auto* widget = FormWindow()->findChild<Widget*>(QString::fromLatin1(name));
  if (widget == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return widget;
}

void Settle() {
  // Handling one pass's events may post further ones, hence more than a single pass.
  for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
}

void UseFilter(int filterKind) {
  SeekpaneState.FilterKind = StateKindOf(filterKind);
  SeekpaneState.FilterList = FilterListOf(filterKind);
}

// The caller clears painted first, or an older paint would end the wait at once. The loop spins
// without sleeping, so no sleep interval is added to the time, and gives up after two minutes.
void PumpUntilPainted() {
  const auto start = BenchClock::now();
  while (!paintWatcher->painted) {
    QCoreApplication::processEvents();
    if (MillisecondsSince(start) > 120000) throw std::runtime_error("the list was never painted");
  }
}

}  // namespace

void OpenBenchForm() {
  RegisterSeekpaneForm();
  LoadForm("Seekpane");
  SetFormDialogueKind(Seekpane, 0);
  SetFormCaption(Seekpane, "Open...");
  paintWatcher = new PaintWatcher;
  Named<QListView>("dlgListFiles")->viewport()->installEventFilter(paintWatcher);
  Settle();
}

void CloseBenchForm() {
  CloseForm(Seekpane);
  Settle();
  delete paintWatcher;
  paintWatcher = nullptr;
}

double ListAndPaint(const Fixture& fixture, int filterKind) {
  UseFilter(filterKind);
  Settle();
  const auto start = BenchClock::now();
  ListFolder(fixture.dialogue);
  // Cleared after ListFolder returns, so a paint during the call does not pass for the paint of
  // the finished list.
  paintWatcher->painted = false;
  PumpUntilPainted();
  return MillisecondsSince(start);
}

double ChangeNameBox(const std::string& text) {
  QLineEdit* nameBox = Named<QLineEdit>("dlgFileName");
  const QString changed = ToQt(text);
  Settle();
  const auto start = BenchClock::now();
  nameBox->setText(changed);
  return MillisecondsSince(start);
}

double GoUpAndReselect(const Fixture& fixture, int filterKind) {
  UseFilter(filterKind);
  // Starts one level down, for instance in 'C:\tmp\seekpane-bench\100000\folder-000000\'.
  SetBoxText(dlgPathName, fixture.dialogue + fixture.firstSubFolder + "\\");
  Settle();
  paintWatcher->painted = false;
  QPushButton* up = Named<QPushButton>("dlgUpDir");
  const auto start = BenchClock::now();
  up->click();
  paintWatcher->painted = false;
  PumpUntilPainted();
  const double elapsed = MillisecondsSince(start);
  // A fast time for the wrong result would mislead, so the selected item must be the folder just
  // left.
  if (ListItemText(dlgListFiles, ListSelectedIndex(dlgListFiles)) !=
      FolderItem(fixture.firstSubFolder))
    throw std::runtime_error("going up did not re-select the folder left");
  return elapsed;
}

int ListedItems() { return ListCount(dlgListFiles); }
