/*
 * Times openings of a million-entry folder in both looks against floors doing the bare work, then
 * measures peak memory. RunLarge warms the caches and picks the floor's thread count before any
 * sample is kept. RunOpenings then fills the series of LargeSamples side by side, one time each
 * per run, so that ratios can be taken within a run. The goals are only printed beside the
 * figures; missing one does not change the exit code.
 */
#include "bench/large.h"

#include <unistd.h>

#include <QApplication>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/fixtures.h"
#include "bench/floor.h"
#include "bench/memory.h"
#include "bench/opening.h"
#include "bench/parallel_floor.h"
#include "bench/timed.h"
#include "bench/timing.h"

namespace {

constexpr int MillionEntries = 1000000;
constexpr int ContentKind = 2;
constexpr int AllFiles = 0;
constexpr double OpeningGoal = 1.5;
constexpr double PeakGoalMegabytes = 150;

// The same index in each vector belongs to the same run, which MedianRatio's pairs depend on.
struct LargeSamples {
  std::vector<double> contentOpening, parallelFloor, desktopContentOpening;
  std::vector<double> allOpening, namesFloor;
};

double TimeNamesFloor(const Fixture& fixture) {
  const auto start = BenchClock::now();
  // With kind 0 FloorShows accepts an entry before looking at the patterns, so no file is opened
  // and only names and types are paid for.
  FloorListing(fixture.host, AllFiles, DemoPatterns());
  return MillisecondsSince(start);
}

// The fastest of the candidate thread counts for the floor itself.
int FastestFloorThreads(const Fixture& fixture) {
  int best = 0;
  double bestTime = 0;
  for (const int threads : ParallelFloorThreadCounts()) {
    // The median of three tries keeps one disturbed pass from deciding the thread count.
    std::vector<double> times;
    for (int run = 0; run < 3; ++run) times.push_back(TimeParallelFloor(fixture, threads));
    const double time = Median(times);
    std::fprintf(stderr, "parallel floor on %d entries, %d threads: %.1f ms\n", fixture.entries,
                 threads, time);
    // A best of 0 means no candidate has been judged yet, so the first is taken unconditionally.
    if (best == 0 || time < bestTime) {
      best = threads;
      bestTime = time;
    }
  }
  return best;
}

// Each side goes first in every other run, so neither inherits the other's caches.
void RunOpenings(const Fixture& fixture, int runs, int threads, LargeSamples& samples) {
  for (int run = 0; run < runs; ++run) {
    std::fprintf(stderr, "million-entry run %d of %d...\n", run + 1, runs);
    // Run 0 starts with the opening, run 1 with the floor, and so on in turn; the same flag orders
    // the all-files pair below.
    const bool floorFirst = run % 2 == 1;
    if (floorFirst) samples.parallelFloor.push_back(TimeParallelFloor(fixture, threads));
    samples.contentOpening.push_back(FirstOpening(fixture, ContentKind));
    samples.desktopContentOpening.push_back(FirstOpening(fixture, ContentKind, Look::Desktop));
    if (!floorFirst) samples.parallelFloor.push_back(TimeParallelFloor(fixture, threads));
    if (floorFirst) samples.namesFloor.push_back(TimeNamesFloor(fixture));
    samples.allOpening.push_back(FirstOpening(fixture, AllFiles));
    if (!floorFirst) samples.namesFloor.push_back(TimeNamesFloor(fixture));
  }
}

}  // namespace

int RunLarge(int argc, char** argv) {
  // A missing argument means 3 runs; text that is no number converts to 0 and is raised to 1.
  const int runs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 3;
  QApplication application(argc, argv);
  std::fprintf(stderr, "fixture of %d entries...\n", MillionEntries);
  const Fixture fixture = MakeFixture(MillionEntries);
  WarmPageCache(fixture);
  // This pass and the opening below are untimed: they leave the caches filled, so the first kept
  // sample is not slower than the rest for that reason.
  FloorListing(fixture.host, ContentKind, DemoPatterns());
  const int threads = FastestFloorThreads(fixture);
  FirstOpening(fixture, ContentKind);
  LargeSamples samples;
  RunOpenings(fixture, runs, threads, samples);
  // The peaks are asked of the program at ProgramPath, as this process's own peak already includes
  // all the runs above.
  const double peak = PeakMemoryOfOpening(ProgramPath(), MillionEntries, ContentKind);
  const double detailsPeak = PeakMemoryOfDetails(ProgramPath(), MillionEntries);
  const double desktopPeak =
      PeakMemoryOfOpening(ProgramPath(), MillionEntries, ContentKind, Look::Desktop);
  std::printf(
      "%d entries: opening kind 2 %.1f ms, parallel floor %.1f ms (%d threads); "
      "opening kind 0 %.1f ms, floor of names and types %.1f ms; peak resident %.1f MB\n",
      MillionEntries, Median(samples.contentOpening), Median(samples.parallelFloor), threads,
      Median(samples.allOpening), Median(samples.namesFloor), peak);
  // The median of the per-run ratios, not the ratio of the medians printed above, so the two can
  // differ slightly.
  const double contentRatio = MedianRatio(samples.contentOpening, samples.parallelFloor);
  const double allRatio = MedianRatio(samples.allOpening, samples.namesFloor);
  std::printf(
      "open_par_kind2_1m=%.2f (goal <= %.1f) open_kind0_1m=%.2f (goal <= %.1f) "
      "peak_mb_1m=%.1f (goal <= %.0f) details_peak_mb_1m=%.1f\n",
      contentRatio, OpeningGoal, allRatio, OpeningGoal, peak, PeakGoalMegabytes, detailsPeak);
  // The desktop look with its columns, against the same floor.
  std::printf(
      "open_par_kind2_1m_desktop=%.2f (goal <= %.1f) peak_mb_1m_desktop=%.1f (goal <= %.0f)\n",
      MedianRatio(samples.desktopContentOpening, samples.parallelFloor), OpeningGoal, desktopPeak,
      PeakGoalMegabytes);
  return 0;
}
