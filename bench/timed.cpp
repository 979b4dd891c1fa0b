/*
 * Times the floor listings between two clock readings, passes on the times that ListAndPaint and
 * TimeOpening measure, and reduces paired runs to one ratio. The two First functions empty the
 * kept heads and entries before the measured call, so the emptying is not part of the time.
 */
#include "bench/timed.h"

#include "bench/dialogue.h"
#include "bench/floor.h"
#include "bench/opening.h"
#include "bench/timing.h"
#include "platform/files/kept_entries.h"
#include "platform/files/kept_heads.h"

double TimeFloor(const Fixture& fixture, int kind) {
  const auto start = BenchClock::now();
  FloorListing(fixture.host, kind, DemoPatterns());
  return MillisecondsSince(start);
}

double TimeParallelFloor(const Fixture& fixture, int threads, FloorWay way) {
  const auto start = BenchClock::now();
  // Kind 2 is the filter under which the workers open and read regular files.
  ParallelFloorListing(fixture.host, 2, DemoPatterns(), threads, way);
  return MillisecondsSince(start);
}

void ForgetEarlierListings() {
  ForgetKeptHeads();
  ForgetKeptEntries();
}

double FirstListAndPaint(const Fixture& fixture, int kind) {
  ForgetEarlierListings();
  return ListAndPaint(fixture, kind);
}

double FirstOpening(const Fixture& fixture, int kind, Look look) {
  ForgetEarlierListings();
  return TimeOpening(fixture, kind, look);
}

double MedianRatio(const std::vector<double>& numerators, const std::vector<double>& denominators) {
  std::vector<double> ratios;
  // The same position in both lists must belong to the same run; a run with only one side is left
  // out.
  for (size_t run = 0; run < numerators.size() && run < denominators.size(); ++run)
    ratios.push_back(numerators[run] / denominators[run]);
  return Median(ratios);
}
