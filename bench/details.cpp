/*
 * Times a listing that also fetches each entry's size and time, and the same listing by names
 * alone. Both go through ListWithDetails, which asks for details while it lists, collects arrivals
 * in batches and then polls until none are outstanding. The timed functions first forget earlier
 * listings, so each pass counts as a first one. ReportPeakOfDetails runs the same work for its
 * memory instead.
 */
#include "bench/details.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/timed.h"
#include "bench/timing.h"
#include "platform/files/entry_details.h"
#include "platform/files/file_system.h"

namespace {

constexpr int32_t EveryEntry = AttributeFolder | AttributeHidden | AttributeSystem;
constexpr int TakeEvery = 4096;

// Lists the fixture, asking for every entry's details when asked, and awaits
// them; returns how many arrived known.
int ListWithDetails(const Fixture& fixture, bool details) {
  const std::string pattern = fixture.dialogue + "*.*";
  std::vector<ArrivedDetails> arrived;
  int known = 0;
  // Empties the vector before refilling it, so an arrival is counted once and the buffer is
  // reused.
  const auto take = [&] {
    arrived.clear();
    TakeArrivedDetails(arrived);
    for (const ArrivedDetails& one : arrived) known += one.details.known ? 1 : 0;
  };
  std::string name;
  std::string path;
  int listed = 0;
  // An empty name marks the end of the listing.
  for (ListFirstInto(pattern, EveryEntry, name); !name.empty(); ListNextInto(name)) {
    if (!details) continue;
    AskDetails(path.assign(fixture.dialogue).append(name));
    // Takes after entries 4,096, 8,192 and so on, which keeps arrivals from piling up until the
    // end.
    if (++listed % TakeEvery == 0) take();
  }
  while (details && DetailsOutstanding() > 0) {
    take();
    if (DetailsOutstanding() > 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return known;
}

}  // namespace

double TimeDetails(const Fixture& fixture) {
  ForgetEarlierListings();
  const auto start = BenchClock::now();
  const int known = ListWithDetails(fixture, true);
  const double time = MillisecondsSince(start);
  // The fixture's entries and its two dots.
  if (known != fixture.entries + 2)
    throw std::runtime_error("the details of " + std::to_string(fixture.entries + 2 - known) +
                             " entries were not known");
  return time;
}

double TimeNamesOnly(const Fixture& fixture) {
  ForgetEarlierListings();
  const auto start = BenchClock::now();
  ListWithDetails(fixture, false);
  return MillisecondsSince(start);
}

int ReportPeakOfDetails(int argc, char** argv) {
  if (argc < 3) return 2;
  const Fixture fixture = MakeFixture(std::atoi(argv[2]));
  ListWithDetails(fixture, true);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux reports this in kilobytes, as the peak over the process's whole life.
  std::printf("%ld\n", usage.ru_maxrss);
  return 0;
}
