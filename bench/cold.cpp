/*
 * Measures the dialogue against the kernel's floor with nothing cached, dropping the page cache
 * before every timed pass. RunCold makes the fixtures, RunOnce appends one time per series to a
 * ColdSamples, and PrintTimes and the closing line reduce these to medians and ratios. In each
 * round the 100,000 entries go first, as their run picks the thread count that the million-entry
 * run then reuses. Without the right to drop the cache nothing is measured.
 */
#include "bench/cold.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "bench/dialogue.h"
#include "bench/fixtures.h"
#include "bench/parallel_floor.h"
#include "bench/timed.h"
#include "bench/timing.h"

namespace {

constexpr int ContentKind = 2;
constexpr int HundredThousand = 100000;
constexpr int Million = 1000000;

struct ColdSamples {
  std::vector<double> floor, listing, opening;
  std::map<FloorWay, std::vector<double>> ways;  // Plain at its fastest thread count
};

// The fastest of the thread counts for the plain parallel floor, each cold;
// the count it chose goes to threads.
double FastestPlainFloor(const Fixture& fixture, int& threads) {
  // Zero stands for no time yet, so the first count is taken whatever it costs.
  double fastest = 0;
  for (const int count : ParallelFloorThreadCounts()) {
    DropPageCache();
    const double time = TimeParallelFloor(fixture, count);
    if (fastest == 0 || time < fastest) {
      fastest = time;
      threads = count;
    }
  }
  return fastest;
}

// One cold run: with sequential, the floor and the opening too.
void RunOnce(const Fixture& fixture, bool sequential, int& threads, ColdSamples& samples) {
  if (sequential) {
    DropPageCache();
    samples.floor.push_back(TimeFloor(fixture, ContentKind));
  }
  // The search over thread counts belongs to sequential runs; a million-entry run takes the count
  // the 100,000 entries just chose and times the plain floor once.
  if (sequential || threads == 0) {
    samples.ways[FloorWay::Plain].push_back(FastestPlainFloor(fixture, threads));
  } else {
    DropPageCache();
    samples.ways[FloorWay::Plain].push_back(TimeParallelFloor(fixture, threads));
  }
  for (const FloorWay way : FloorWays()) {
    // Plain already has its time for this run from above; a second one would break the pairing of
    // its series with the listings, run by run.
    if (way == FloorWay::Plain) continue;
    DropPageCache();
    samples.ways[way].push_back(TimeParallelFloor(fixture, threads, way));
  }
  // The form is loaded before the drop, so whatever that brings into the cache is gone again when
  // the listing starts.
  OpenBenchForm();
  DropPageCache();
  samples.listing.push_back(FirstListAndPaint(fixture, ContentKind));
  CloseBenchForm();
  if (!sequential) return;
  DropPageCache();
  samples.opening.push_back(FirstOpening(fixture, ContentKind));
}

void PrintTimes(int entries, const ColdSamples& samples) {
  std::printf("cold, %d entries kind 2: listing %.1f ms", entries, Median(samples.listing));
  // On the million entries RunOnce skips the opening and the sequential floor, which leaves both
  // series empty.
  if (!samples.opening.empty()) std::printf(", opening %.1f ms", Median(samples.opening));
  if (!samples.floor.empty()) std::printf(", floor %.1f ms", Median(samples.floor));
  for (const auto& [way, times] : samples.ways)
    std::printf(", parallel floor %s %.1f ms", FloorWayName(way), Median(times));
  std::printf("\n");
}

bool HasOption(int argc, char** argv, const char* option) {
  for (int index = 2; index < argc; ++index) {
    if (std::strcmp(argv[index], option) == 0) return true;
  }
  return false;
}

}  // namespace

int RunCold(int argc, char** argv) {
  if (!CanDropPageCache()) {
    std::printf("--cold drops the page cache and needs root; skipped\n");
    return 0;
  }
  // With '--cold --large' the second argument converts to 0, so the runs fall back to 3, while
  // HasOption, which starts at index 2, still finds the option.
  const int runs = argc >= 3 && std::atoi(argv[2]) > 0 ? std::atoi(argv[2]) : 3;
  const bool large = HasOption(argc, argv, "--large");
  QApplication application(argc, argv);
  const Fixture hundred = MakeFixture(HundredThousand);
  const Fixture million = large ? MakeFixture(Million) : Fixture{};
  ColdSamples small, big;
  int threads = 0;
  for (int run = 0; run < runs; ++run) {
    std::fprintf(stderr, "cold run %d of %d...\n", run + 1, runs);
    RunOnce(hundred, true, threads, small);
    if (large) RunOnce(million, false, threads, big);
  }
  PrintTimes(HundredThousand, small);
  if (large) PrintTimes(Million, big);
  // Every run adds a Plain time and there is at least one run, so the lookup finds its key.
  const std::vector<double>& plain = small.ways.at(FloorWay::Plain);
  std::printf("cold_par_kind2_100k=%.2f cold_open_kind2_100k=%.2f cold_kind2_100k=%.2f",
              MedianRatio(small.listing, plain), MedianRatio(small.opening, plain),
              MedianRatio(small.listing, small.floor));
  if (large)
    std::printf(" cold_par_kind2_1m=%.2f", MedianRatio(big.listing, big.ways.at(FloorWay::Plain)));
  std::printf("\n");
  return 0;
}
