// Opens and closes the dialogue again and again over one large folder, the
// three kinds in turn with the content filter on, and checks that open file
// descriptors and threads end as they were after the first opening and that
// resident memory has hardly grown. Arguments: openings (1000), entries (10000).
#include <dirent.h>

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/fixtures.h"
#include "seekpane/seekpane.h"

namespace {

constexpr int WarmOpenings = 10;
constexpr long AllowedGrowthKilobytes = 8 * 1024;

int CountEntriesOf(const char* folder) {
  DIR* listing = opendir(folder);
  if (listing == nullptr) return -1;
  int count = 0;
  while (const dirent* entry = readdir(listing)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(listing);
  return count;
}

// Less the descriptor that reads the folder of descriptors.
int OpenDescriptors() { return CountEntriesOf("/proc/self/fd") - 1; }

int Threads() { return CountEntriesOf("/proc/self/task"); }

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = -1;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      break;
    }
    status.ignore(1 << 12, '\n');
  }
  return value;
}

QWidget* ShownForm() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "Seekpane" && widget->isVisible()) return widget;
  }
  return nullptr;
}

// Presses Cancel once the dialogue waits for the user: its window is shown and
// its list filled (no event is dispatched while a listing runs, and each
// listing starts from a cleared list). Notes the rows it saw.
void CancelWhenWaiting(int& rows, int hops) {
  QTimer::singleShot(0, [&rows, hops] {
    QWidget* form = ShownForm();
    auto* list = form == nullptr ? nullptr : form->findChild<QListView*>("dlgListFiles");
    if (list == nullptr || list->model()->rowCount() == 0) {
      if (hops > 0) return CancelWhenWaiting(rows, hops - 1);
      std::fprintf(stderr, "soak: the dialogue never waited\n");
      std::exit(1);
    }
    rows = list->model()->rowCount();
    form->findChild<QPushButton*>("dlgCANCEL")->click();
  });
}

// One opening of kind, cancelled once it waits; returns the rows it showed.
int OpenAndCancel(int kind, const Fixture& fixture) {
  SeekpaneState.FilterKind = kind == 2 ? 3 : 2;
  SeekpaneState.FilterList = DemoPatterns();
  SeekpaneState.OpenPath = fixture.dialogue;
  SeekpaneState.SavePath = fixture.dialogue;
  SeekpaneState.FolderPath = fixture.dialogue;
  int rows = 0;
  CancelWhenWaiting(rows, 100000);
  if (OpenSeekpane(kind)) {
    std::fprintf(stderr, "soak: Cancel answered as a choice\n");
    std::exit(1);
  }
  return rows;
}

struct Reading {
  int descriptors;
  int threads;
  long residentKilobytes;
};

Reading Read() { return {OpenDescriptors(), Threads(), ResidentKilobytes()}; }

void Print(const char* when, const Reading& reading) {
  std::printf("%-22s descriptors %3d  threads %2d  resident %7.1f MB\n", when, reading.descriptors,
              reading.threads, reading.residentKilobytes / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int openings = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int entries = argc > 2 ? std::atoi(argv[2]) : 10000;
  if (openings <= WarmOpenings || entries <= 0) {
    std::fprintf(stderr, "usage: seekpane-soak [openings > %d] [entries > 0]\n", WarmOpenings);
    return 2;
  }
  const Fixture fixture = MakeFixture(entries);
  const auto start = std::chrono::steady_clock::now();
  int rowsOfKind[3] = {-1, -1, -1};
  Reading first{};
  Reading warm{};
  for (int opening = 0; opening < openings; ++opening) {
    const int kind = opening % 3;
    const int rows = OpenAndCancel(kind, fixture);
    if (rowsOfKind[kind] < 0) rowsOfKind[kind] = rows;
    if (rows != rowsOfKind[kind]) {
      std::fprintf(stderr, "soak: opening %d of kind %d showed %d rows, before %d\n", opening, kind,
                   rows, rowsOfKind[kind]);
      return 1;
    }
    if (opening == 0) first = Read();
    if (opening + 1 == WarmOpenings) warm = Read();
  }
  const Reading last = Read();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d openings over %d entries in %.1f s (rows: open %d, save %d, folder %d)\n",
              openings, entries, seconds, rowsOfKind[0], rowsOfKind[1], rowsOfKind[2]);
  Print("after the first:", first);
  Print("after the warm-up:", warm);
  Print("at the end:", last);
  const long growth = last.residentKilobytes - warm.residentKilobytes;
  std::printf("resident growth after the warm-up: %.1f MB (allowed %.1f)\n", growth / 1024.0,
              AllowedGrowthKilobytes / 1024.0);
  bool level = true;
  if (last.descriptors != first.descriptors) {
    std::fprintf(stderr, "soak: open descriptors went from %d to %d\n", first.descriptors,
                 last.descriptors);
    level = false;
  }
  if (last.threads != first.threads) {
    std::fprintf(stderr, "soak: threads went from %d to %d\n", first.threads, last.threads);
    level = false;
  }
  if (growth > AllowedGrowthKilobytes) {
    std::fprintf(stderr, "soak: resident memory grew by %ld kB\n", growth);
    level = false;
  }
  return level ? 0 : 1;
}
