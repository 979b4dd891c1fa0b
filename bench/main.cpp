// Times the dialogue's folder listing against the least the kernel allows and
// against QFileSystemModel, in one process, as medians of interleaved runs.
//
//   seekpane-bench [runs]      (QT_QPA_PLATFORM=offscreen)
//   seekpane-bench --cold [runs] [--large]   as root: each run after dropping the page cache
//   seekpane-bench --listing ENTRIES KIND RUNS   repeats one listing, for a profiler
//   seekpane-bench --large [runs]   the openings of a folder of a million entries
//   seekpane-bench --opening [runs [entries [kind [--desktop]]]]   repeats the opening, for a
//   profiler
//   seekpane-bench --natural-keys [runs]   times the natural sort keys of 100,000 names alone
//   seekpane-bench --resort [runs]   both looks' openings of 100,000 entries and the re-sorts,
//   the desktop look's also while its files are judged, and the judging of all of them
//   seekpane-bench --details [runs]   the listing of 100,000 entries with each one's size and time
//   seekpane-bench --preview [runs]   times the desktop look's preview of a 4000x3000 photo alone

#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/cold.h"
#include "bench/details.h"
#include "bench/dialogue.h"
#include "bench/fixtures.h"
#include "bench/floor.h"
#include "bench/large.h"
#include "bench/memory.h"
#include "bench/natural_keys.h"
#include "bench/opening.h"
#include "bench/parallel_floor.h"
#include "bench/peer.h"
#include "bench/preview.h"
#include "bench/timed.h"
#include "bench/timing.h"
#include "bench/verdicts.h"
#include "platform/mime/data_folders.h"
#include "platform/mime/desktop_database.h"
#include "seekpane/seekpane.h"

namespace {

const int Sizes[] = {1000, 10000, 100000};
const int Kinds[] = {2, 0, 3};
// The kinds whose openings the two looks are timed on.
const int LookKinds[] = {0, 2};
constexpr int LargeSize = 100000;

constexpr int ContentKind = 2;

struct Samples {
  std::map<std::pair<int, int>, std::vector<double>> dialogue, floor;
  std::map<int, std::vector<double>> parallelFloor;  // kind 2, by size
  std::map<FloorWay, std::vector<double>> wayFloor;  // kind 2 on the largest folder
  std::map<int, std::vector<double>> peer;
  std::vector<double> typeAhead, goingUp;
  std::vector<double> opening, openingFloor, openingParallelFloor;
  // image/* on the largest folder, each beside the run's parallel floor.
  std::vector<double> mimeListing, mimeOpening, databaseReading;
  // The openings of the largest folder in each look, by kind.
  std::map<int, std::vector<double>> classicOpening, desktopOpening;
  std::vector<double> naturalKeys;
  std::vector<double> resorts;
  // The desktop look's openings while the folder's files are judged, each
  // beside a classic one; the judging of every file, first and kept.
  std::map<int, std::vector<double>> judgingOpening, judgingClassic;
  std::vector<double> verdicts, keptVerdicts;
  // The listing of the largest folder with every entry's details, and without.
  std::vector<double> details, namesOnly;
};

// Times are medians; each ratio is the median of the ratios within each run,
// whose two sides ran moments apart, so a change in the machine's load between
// runs moves it less.
struct Figures {
  std::map<std::pair<int, int>, double> dialogue, floor, ratio;
  std::map<int, double> parallelFloor, parallelRatio;
  std::map<int, double> peer;
  double scalingKind2 = 0, peerRatio = 0;
  double typeAhead = 0, goingUp = 0, peakMegabytes = 0;
  double opening = 0, openingPerParallelFloor = 0, openingPerFloor = 0;
  double parallelFloorRatio = 0;
  std::map<FloorWay, double> wayFloor;
  double warmBest = 0;
  int floorThreads = 0;
  double mimeRatio = 0, mimeOpeningRatio = 0, databaseMs = 0;
  std::map<int, double> classicOpening, desktopOpening, desktopRatio;
  double desktopRatioLarger = 0;
  double naturalKeys = 0;
  double resortMs = 0;
  double detailsMs = 0, detailsRatio = 0;
  PreviewFigures preview;
};

// The other ways of the parallel floor, each timed once, in turns that change
// with the run.
void TimeOtherWays(const Fixture& fixture, int threads, int run,
                   std::map<FloorWay, std::vector<double>>& times) {
  std::vector<FloorWay> ways = FloorWays();
  ways.erase(ways.begin());
  std::rotate(ways.begin(), ways.begin() + run % ways.size(), ways.end());
  for (const FloorWay way : ways) times[way].push_back(TimeParallelFloor(fixture, threads, way));
}

// Of each run, the least of the parallel floor's ways.
std::vector<double> BestOfWays(const std::map<FloorWay, std::vector<double>>& times, size_t runs) {
  std::vector<double> best;
  for (size_t run = 0; run < runs; ++run) {
    double least = 0;
    for (const auto& [way, values] : times) {
      if (run < values.size() && (least == 0 || values[run] < least)) least = values[run];
    }
    best.push_back(least);
  }
  return best;
}

// The parallel floor's thread count: whichever of the candidates is fastest
// for the floor itself on the largest folder.
int ChooseFloorThreads(const Fixture& large, int tries) {
  int best = 0;
  double bestTime = 0;
  for (const int threads : ParallelFloorThreadCounts()) {
    std::vector<double> times;
    for (int run = 0; run < tries; ++run) times.push_back(TimeParallelFloor(large, threads));
    const double time = Median(times);
    std::fprintf(stderr, "parallel floor with %d threads: %.1f ms\n", threads, time);
    if (best == 0 || time < bestTime) {
      best = threads;
      bestTime = time;
    }
  }
  return best;
}

std::vector<Fixture> PrepareFixtures() {
  std::vector<Fixture> fixtures;
  for (const int size : Sizes) {
    std::fprintf(stderr, "fixture of %d entries...\n", size);
    fixtures.push_back(MakeFixture(size));
    WarmPageCache(fixtures.back());
    FloorListing(fixtures.back().host, 2, DemoPatterns());
  }
  return fixtures;
}

// One untimed pass over everything, so that every run finds caches alike.
void WarmUp(const std::vector<Fixture>& fixtures) {
  for (const Fixture& fixture : fixtures) {
    for (const int kind : Kinds) ListAndPaint(fixture, kind);
  }
}

void RunListings(const std::vector<Fixture>& fixtures, int runs, int threads, Samples& samples) {
  for (int run = 0; run < runs; ++run) {
    std::fprintf(stderr, "listing run %d of %d...\n", run + 1, runs);
    for (const Fixture& fixture : fixtures) {
      for (const int kind : Kinds) {
        // Each goes first in every other run, so neither inherits the other's caches.
        const auto key = std::make_pair(fixture.entries, kind);
        const bool parallel = kind == ContentKind;
        auto& parallelFloor = samples.parallelFloor[fixture.entries];
        if (run % 2 == 1) samples.floor[key].push_back(TimeFloor(fixture, kind));
        if (run % 2 == 1 && parallel) parallelFloor.push_back(TimeParallelFloor(fixture, threads));
        samples.dialogue[key].push_back(FirstListAndPaint(fixture, kind));
        if (run % 2 == 0 && parallel) parallelFloor.push_back(TimeParallelFloor(fixture, threads));
        if (parallel && fixture.entries == LargeSize)
          TimeOtherWays(fixture, threads, run, samples.wayFloor);
        if (run % 2 == 0) samples.floor[key].push_back(TimeFloor(fixture, kind));
      }
    }
    samples.mimeListing.push_back(FirstListAndPaint(fixtures.back(), MimeKind));
    // The peer last: its thread and its freed memory should not weigh on a listing.
    for (const Fixture& fixture : fixtures)
      samples.peer[fixture.entries].push_back(PeerLoad(fixture.host));
  }
}

void RunTypeAhead(const Fixture& large, int runs, Samples& samples) {
  ListAndPaint(large, 0);
  std::fprintf(stderr, "type-ahead on %d items...\n", ListedItems());
  for (int run = 0; run < runs * 4; ++run)
    samples.typeAhead.push_back(ChangeNameBox("zz-no-such-name-" + std::to_string(run)));
  ChangeNameBox("");
}

// The openings run with no bench form loaded; OpenSeekpane loads its own.
void RunOpenings(const Fixture& large, int runs, int threads, Samples& samples) {
  std::fprintf(stderr, "opening on %d entries...\n", large.entries);
  for (int run = 0; run < runs; ++run) {
    if (run % 2 == 1) samples.openingFloor.push_back(TimeFloor(large, ContentKind));
    if (run % 2 == 1) samples.openingParallelFloor.push_back(TimeParallelFloor(large, threads));
    samples.opening.push_back(FirstOpening(large, ContentKind));
    samples.mimeOpening.push_back(FirstOpening(large, MimeKind));
    if (run % 2 == 0) samples.openingParallelFloor.push_back(TimeParallelFloor(large, threads));
    if (run % 2 == 0) samples.openingFloor.push_back(TimeFloor(large, ContentKind));
  }
}

// Both looks list the same entries, or their times tell nothing.
double OpeningOfItems(const Fixture& large, int kind, Look look, int& items) {
  const double time = FirstOpening(large, kind, look);
  if (items >= 0 && ItemsOfLastOpening() != items)
    throw std::runtime_error("the looks listed " + std::to_string(items) + " and " +
                             std::to_string(ItemsOfLastOpening()) + " items");
  items = ItemsOfLastOpening();
  return time;
}

// The desktop look's openings beside the classic look's, each first in every
// other run, after one untimed pair that fills the caches both share (the
// desktop look's icons among them).
void RunResorts(const Fixture& large, int runs, Samples& samples) {
  std::fprintf(stderr, "re-sorts of %d entries...\n", large.entries);
  TimeResort(large);
  for (int run = 0; run < runs; ++run) samples.resorts.push_back(TimeResort(large));
}

void RunLookOpenings(const Fixture& large, int runs, Samples& samples) {
  std::fprintf(stderr, "both looks' openings on %d entries...\n", large.entries);
  for (const int kind : LookKinds) {
    int items = -1;
    OpeningOfItems(large, kind, Look::Classic, items);
    OpeningOfItems(large, kind, Look::Desktop, items);
    for (int run = 0; run < runs; ++run) {
      if (run % 2 == 1)
        samples.desktopOpening[kind].push_back(OpeningOfItems(large, kind, Look::Desktop, items));
      samples.classicOpening[kind].push_back(OpeningOfItems(large, kind, Look::Classic, items));
      if (run % 2 == 0)
        samples.desktopOpening[kind].push_back(OpeningOfItems(large, kind, Look::Desktop, items));
    }
  }
}

// The desktop look's openings while the judging of the folder's files that
// the one before asked for is under way, each beside a classic opening; and
// the judging of every file alone, first and again.
void RunJudgingOpenings(const Fixture& large, int runs, Samples& samples) {
  std::fprintf(stderr, "the desktop look's openings while %d files are judged...\n", large.entries);
  for (const int kind : LookKinds) {
    TimeOpeningWhileJudging(large, kind);
    for (int run = 0; run < runs; ++run) {
      samples.judgingClassic[kind].push_back(FirstOpening(large, kind, Look::Classic));
      samples.judgingOpening[kind].push_back(TimeOpeningWhileJudging(large, kind));
    }
  }
  TimeVerdicts(large, false);
  for (int run = 0; run < runs; ++run) {
    samples.verdicts.push_back(TimeVerdicts(large, false));
    samples.keptVerdicts.push_back(TimeVerdicts(large, true));
  }
}

// The shared MIME database read from its folders, as on its first use.
void RunDatabaseReadings(int runs, Samples& samples) {
  for (int run = 0; run < runs * 4; ++run) {
    std::vector<std::string> problems;
    const auto start = BenchClock::now();
    if (!ReadMimeDatabase(MimeDataFolders(), problems))
      throw std::runtime_error("no shared MIME database to read");
    samples.databaseReading.push_back(MillisecondsSince(start));
  }
}

void RunNaturalKeys(int runs, Samples& samples) {
  const std::vector<std::string> names = RealisticNames(LargeSize);
  TimeNaturalKeys(names);
  for (int run = 0; run < runs; ++run) samples.naturalKeys.push_back(TimeNaturalKeys(names));
}

// Each side goes first in every other run, after one untimed pair.
void RunDetails(const Fixture& large, int runs, Samples& samples) {
  std::fprintf(stderr, "details of %d entries...\n", large.entries);
  TimeNamesOnly(large);
  TimeDetails(large);
  for (int run = 0; run < runs; ++run) {
    if (run % 2 == 1) samples.namesOnly.push_back(TimeNamesOnly(large));
    samples.details.push_back(TimeDetails(large));
    if (run % 2 == 0) samples.namesOnly.push_back(TimeNamesOnly(large));
  }
}

void RunGoingUp(const Fixture& large, int runs, Samples& samples) {
  std::fprintf(stderr, "going up into %d entries...\n", large.entries);
  for (int run = 0; run < runs; ++run) samples.goingUp.push_back(GoUpAndReselect(large, 0));
}

Figures Medians(const Samples& samples) {
  Figures figures;
  for (const auto& [key, values] : samples.dialogue) {
    figures.dialogue[key] = Median(values);
    figures.ratio[key] = MedianRatio(values, samples.floor.at(key));
  }
  for (const auto& [key, values] : samples.floor) figures.floor[key] = Median(values);
  for (const auto& [size, values] : samples.parallelFloor) {
    figures.parallelFloor[size] = Median(values);
    figures.parallelRatio[size] = MedianRatio(samples.dialogue.at({size, ContentKind}), values);
  }
  figures.opening = Median(samples.opening);
  figures.openingPerParallelFloor = MedianRatio(samples.opening, samples.openingParallelFloor);
  figures.openingPerFloor = MedianRatio(samples.opening, samples.openingFloor);
  figures.parallelFloorRatio =
      MedianRatio(samples.parallelFloor.at(LargeSize), samples.floor.at({LargeSize, ContentKind}));
  for (const auto& [key, values] : samples.peer) figures.peer[key] = Median(values);
  const auto& kind2Large = samples.dialogue.at({LargeSize, 2});
  figures.scalingKind2 = MedianRatio(kind2Large, samples.dialogue.at({LargeSize / 10, 2}));
  figures.peerRatio = MedianRatio(kind2Large, samples.peer.at(LargeSize));
  figures.typeAhead = Median(samples.typeAhead);
  figures.goingUp = Median(samples.goingUp);
  figures.mimeRatio = MedianRatio(samples.mimeListing, samples.parallelFloor.at(LargeSize));
  figures.mimeOpeningRatio = MedianRatio(samples.mimeOpening, samples.openingParallelFloor);
  figures.databaseMs = Median(samples.databaseReading);
  figures.naturalKeys = Median(samples.naturalKeys);
  figures.resortMs = Median(samples.resorts);
  std::map<FloorWay, std::vector<double>> ways = samples.wayFloor;
  ways[FloorWay::Plain] = samples.parallelFloor.at(LargeSize);
  for (const auto& [way, values] : ways) figures.wayFloor[way] = Median(values);
  figures.warmBest = MedianRatio(kind2Large, BestOfWays(ways, kind2Large.size()));
  for (const int kind : LookKinds) {
    figures.classicOpening[kind] = Median(samples.classicOpening.at(kind));
    figures.desktopOpening[kind] = Median(samples.desktopOpening.at(kind));
    figures.desktopRatio[kind] =
        MedianRatio(samples.desktopOpening.at(kind), samples.classicOpening.at(kind));
    figures.desktopRatioLarger = std::max(figures.desktopRatioLarger, figures.desktopRatio[kind]);
  }
  figures.detailsMs = Median(samples.details);
  figures.detailsRatio = MedianRatio(samples.details, samples.namesOnly);
  return figures;
}

void PrintDetails(const Figures& figures) {
  std::printf(
      "details of %d entries: every size and time arrived %.1f ms after the listing's start, "
      "%.2f listings of the names alone\n",
      LargeSize, figures.detailsMs, figures.detailsRatio);
}

void PrintTable(const Figures& figures) {
  std::printf("%9s %5s %12s %10s %7s %10s %10s %11s %9s\n", "entries", "kind", "dialogue ms",
              "floor ms", "ratio", "us/entry", "peer ms", "par floor", "par ratio");
  for (const int size : Sizes) {
    for (const int kind : Kinds) {
      const auto key = std::make_pair(size, kind);
      std::printf("%9d %5d %12.1f %10.1f %7.2f %10.2f %10.1f", size, kind, figures.dialogue.at(key),
                  figures.floor.at(key), figures.ratio.at(key),
                  figures.dialogue.at(key) * 1000.0 / size, figures.peer.at(size));
      if (kind == ContentKind) {
        std::printf(" %11.1f %9.2f\n", figures.parallelFloor.at(size),
                    figures.parallelRatio.at(size));
      } else {
        std::printf(" %11s %9s\n", "-", "-");
      }
    }
  }
  std::printf("parallel floor: %d threads; parallel floor / floor on %d entries: %.2f\n",
              figures.floorThreads, LargeSize, figures.parallelFloorRatio);
  std::printf("parallel floor's ways on %d entries, kind 2:", LargeSize);
  for (const auto& [way, time] : figures.wayFloor)
    std::printf(" %s %.1f ms;", FloorWayName(way), time);
  std::printf(" the listing alone (floor, kind 0) %.1f ms\n", figures.floor.at({LargeSize, 0}));
  std::printf(
      "opening, OpenSeekpane(0) kind 2 on %d entries until it waits: %.1f ms "
      "(%.2f parallel floors, %.2f floors)\n",
      LargeSize, figures.opening, figures.openingPerParallelFloor, figures.openingPerFloor);
  std::printf("type-ahead, one change of the name box on %d items: %.2f ms\n", LargeSize,
              figures.typeAhead);
  std::printf("going up and re-selecting in %d entries (kind 0): %.1f ms\n", LargeSize,
              figures.goingUp);
  std::printf("peak resident memory, listing %d entries (kind 0): %.1f MB\n", LargeSize,
              figures.peakMegabytes);
  std::printf(
      "image/* on %d entries: one listing %.2f parallel floors, the opening %.2f; reading the "
      "shared MIME database %.2f ms\n",
      LargeSize, figures.mimeRatio, figures.mimeOpeningRatio, figures.databaseMs);
  for (const int kind : LookKinds)
    std::printf("opening kind %d on %d entries, desktop look %.1f ms, classic look %.1f ms: %.2f\n",
                kind, LargeSize, figures.desktopOpening.at(kind), figures.classicOpening.at(kind),
                figures.desktopRatio.at(kind));
  std::printf("natural sort keys of %d names (German): %.1f ms\n", LargeSize, figures.naturalKeys);
  std::printf(
      "preview of a 4000x3000 photo: %.1f ms; a Down key beside it %.2f ms, slowest %.2f ms\n",
      figures.preview.previewMs, figures.preview.keyMs, figures.preview.slowestKeyMs);
}

void PrintSummary(const Figures& figures) {
  std::printf(
      "ratio_kind2_100k=%.2f ratio_kind0_100k=%.2f scaling_kind2=%.2f peer_ratio=%.2f "
      "typeahead_ms=%.2f list1k_ms=%.2f peak_mb=%.1f open_par_kind2_100k=%.2f "
      "par_ratio_kind2_100k=%.2f open_kind2_100k=%.2f par_floor_ratio=%.2f "
      "warm_best_kind2_100k=%.2f ratio_mime_100k=%.2f open_par_mime_100k=%.2f mime_db_ms=%.2f "
      "desktop_ratio_kind0_100k=%.2f desktop_ratio_kind2_100k=%.2f desktop_ratio_100k=%.2f "
      "natural_keys_100k_ms=%.1f details_100k_ms=%.1f details_per_names_100k=%.2f "
      "details_ratio_100k=%.2f sort_100k_ms=%.1f preview_ms=%.1f preview_key_max_ms=%.2f\n",
      figures.ratio.at({LargeSize, 2}), figures.ratio.at({LargeSize, 0}), figures.scalingKind2,
      figures.peerRatio, figures.typeAhead, figures.dialogue.at({1000, 2}), figures.peakMegabytes,
      figures.openingPerParallelFloor, figures.parallelRatio.at(LargeSize), figures.openingPerFloor,
      figures.parallelFloorRatio, figures.warmBest, figures.mimeRatio, figures.mimeOpeningRatio,
      figures.databaseMs, figures.desktopRatio.at(0), figures.desktopRatio.at(2),
      figures.desktopRatioLarger, figures.naturalKeys, figures.detailsMs, figures.detailsRatio,
      figures.desktopRatioLarger, figures.resortMs, figures.preview.previewMs,
      figures.preview.slowestKeyMs);
}

// The details' figures alone.
int RunDetailsOnly(int argc, char** argv) {
  const int runs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 7;
  const Fixture large = MakeFixture(LargeSize);
  WarmPageCache(large);
  Samples samples;
  RunDetails(large, runs, samples);
  Figures figures;
  figures.detailsMs = Median(samples.details);
  figures.detailsRatio = MedianRatio(samples.details, samples.namesOnly);
  PrintDetails(figures);
  std::printf("details_100k_ms=%.1f details_per_names_100k=%.2f\n", figures.detailsMs,
              figures.detailsRatio);
  return 0;
}

// Lists one fixture again and again and prints each time, so that a profiler
// sees the dialogue's listing alone; with --cold (as root) each listing starts
// with the page cache dropped, and the floor, far slower cold, is left out.
int RepeatListing(int argc, char** argv) {
  if (argc < 5) return 2;
  const bool cold = argc >= 6 && std::strcmp(argv[5], "--cold") == 0;
  if (cold && !CanDropPageCache()) {
    std::printf("--cold drops the page cache and needs root\n");
    return 2;
  }
  QApplication application(argc, argv);
  const Fixture fixture = MakeFixture(std::atoi(argv[2]));
  WarmPageCache(fixture);
  OpenBenchForm();
  const int kind = std::atoi(argv[3]);
  for (int run = 0; run < std::atoi(argv[4]); ++run) {
    if (cold) DropPageCache();
    const double dialogue = FirstListAndPaint(fixture, kind);
    if (cold)
      std::printf("dialogue %.1f ms\n", dialogue);
    else
      std::printf("dialogue %.1f ms, floor %.1f ms\n", dialogue, TimeFloor(fixture, kind));
  }
  CloseBenchForm();
  return 0;
}

// Opens the dialogue on a folder of the given size (the largest by default)
// with the given filter kind (the content filter by default) again and again,
// for a profiler.
int RepeatOpening(int argc, char** argv) {
  QApplication application(argc, argv);
  const int runs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 10;
  const int entries = argc >= 4 ? std::max(1, std::atoi(argv[3])) : LargeSize;
  const int kind = argc >= 5 ? std::atoi(argv[4]) : ContentKind;
  const bool desktop = argc >= 6 && std::strcmp(argv[5], "--desktop") == 0;
  const Fixture large = MakeFixture(entries);
  WarmPageCache(large);
  for (int run = 0; run < runs; ++run) {
    ForgetEarlierListings();
    std::printf("opening %.1f ms\n",
                TimeOpening(large, kind, desktop ? Look::Desktop : Look::Classic));
  }
  if (entries != LargeSize || kind != ContentKind || desktop) return 0;
  OpenBenchForm();
  for (int run = 0; run < runs; ++run) {
    const double first = FirstListAndPaint(large, ContentKind);
    std::printf("listing %.1f ms, again %.1f ms\n", first, ListAndPaint(large, ContentKind));
  }
  CloseBenchForm();
  return 0;
}

// The natural sort keys of 100,000 names alone, without the folders.
int RunNaturalKeysAlone(int argc, char** argv) {
  QApplication application(argc, argv);
  const int runs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 7;
  Samples samples;
  RunNaturalKeys(runs, samples);
  std::printf("natural_keys_100k_ms=%.1f\n", Median(samples.naturalKeys));
  return 0;
}

// The re-sorts and the openings of both looks alone.
int RunResortsAlone(int argc, char** argv) {
  const int runs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5;
  QApplication application(argc, argv);
  const Fixture large = MakeFixture(LargeSize);
  WarmPageCache(large);
  Samples samples;
  RunLookOpenings(large, runs, samples);
  RunResorts(large, runs, samples);
  RunJudgingOpenings(large, runs, samples);
  double ratio = 0, judgingRatio = 0;
  for (const int kind : LookKinds) {
    const double kindRatio =
        MedianRatio(samples.desktopOpening.at(kind), samples.classicOpening.at(kind));
    const double judging =
        MedianRatio(samples.judgingOpening.at(kind), samples.judgingClassic.at(kind));
    std::printf(
        "kind %d: desktop %.1f ms, classic %.1f ms: %.2f; desktop while its files are judged "
        "%.1f ms: %.2f\n",
        kind, Median(samples.desktopOpening.at(kind)), Median(samples.classicOpening.at(kind)),
        kindRatio, Median(samples.judgingOpening.at(kind)), judging);
    std::printf("desktop_ratio_kind%d_100k=%.2f desktop_judging_ratio_kind%d_100k=%.2f\n", kind,
                kindRatio, kind, judging);
    ratio = std::max(ratio, kindRatio);
    judgingRatio = std::max(judgingRatio, judging);
  }
  std::printf("details_ratio_100k=%.2f sort_100k_ms=%.1f\n", ratio, Median(samples.resorts));
  std::printf(
      "desktop_ratio_100k=%.2f desktop_judging_ratio_100k=%.2f verdicts_100k_ms=%.1f "
      "verdicts_kept_100k_ms=%.1f\n",
      ratio, judgingRatio, Median(samples.verdicts), Median(samples.keptVerdicts));
  return 0;
}

// The preview of a 4,000 by 3,000 photo and the list's keys beside it, alone.
int RunPreviewAlone(int argc, char** argv) {
  QApplication application(argc, argv);
  const int runs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 15;
  const PreviewFigures figures = TimePreview(runs);
  std::printf(
      "preview of a 4000x3000 photo: %.1f ms; a Down key beside it %.2f ms, slowest %.2f ms\n",
      figures.previewMs, figures.keyMs, figures.slowestKeyMs);
  std::printf("preview_ms=%.1f preview_key_ms=%.2f preview_key_max_ms=%.2f\n", figures.previewMs,
              figures.keyMs, figures.slowestKeyMs);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!UseOwnSettings()) {
    std::fprintf(stderr, "seekpane-bench: cannot make a folder for the settings\n");
    return 1;
  }
  if (argc >= 2 && (std::strcmp(argv[1], PeakMemoryOption) == 0 ||
                    std::strcmp(argv[1], PeakOpeningOption) == 0 ||
                    std::strcmp(argv[1], PeakDesktopOpeningOption) == 0))
    return ReportPeakMemory(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], PeakDetailsOption) == 0)
    return ReportPeakOfDetails(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--details") == 0) return RunDetailsOnly(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--large") == 0) return RunLarge(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--listing") == 0) return RepeatListing(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--cold") == 0) return RunCold(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--opening") == 0) return RepeatOpening(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--resort") == 0) return RunResortsAlone(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--natural-keys") == 0)
    return RunNaturalKeysAlone(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--preview") == 0) return RunPreviewAlone(argc, argv);
  const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 7;
  QApplication application(argc, argv);
  try {
    const std::vector<Fixture> fixtures = PrepareFixtures();
    const Fixture& large = fixtures.back();
    Samples samples;
    const int threads = ChooseFloorThreads(large, 3);
    OpenBenchForm();
    WarmUp(fixtures);
    RunListings(fixtures, runs, threads, samples);
    RunTypeAhead(large, runs, samples);
    RunGoingUp(large, runs, samples);
    CloseBenchForm();
    RunOpenings(large, runs, threads, samples);
    RunLookOpenings(large, runs, samples);
    RunDatabaseReadings(runs, samples);
    RunNaturalKeys(runs, samples);
    RunDetails(large, runs, samples);
    RunResorts(large, runs, samples);
    Figures figures = Medians(samples);
    figures.floorThreads = threads;
    figures.preview = TimePreview(runs);
    figures.peakMegabytes = PeakMemoryOfListing(ProgramPath(), LargeSize, 0);
    PrintTable(figures);
    PrintDetails(figures);
    PrintSummary(figures);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "seekpane-bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
