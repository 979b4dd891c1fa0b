/*
 * Measures the judging of file types in the background: how long a whole folder takes, and how
 * long an opening takes while judging goes on. Both functions list the paths first, ask for all of
 * them through AskForEvery and poll TakeArrivedTypes. TimeVerdicts polls until nothing is
 * outstanding, while TimeOpeningWhileJudging stops at the first arrivals and opens the dialogue.
 */
#include "bench/verdicts.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/timed.h"
#include "bench/timing.h"
#include "platform/files/file_system.h"
#include "platform/files/type_verdicts.h"
#include "platform/mime/mime_verdict.h"
#include "seekpane/marks.h"
#include "seekpane/mime_types.h"

namespace {

constexpr int32_t EveryEntry = AttributeFolder | AttributeHidden | AttributeSystem;

std::vector<std::string> PathsOf(const Fixture& fixture) {
  std::vector<std::string> paths;
  std::string name;
  // Each step refills name in place, and an empty name ends the listing.
  for (ListFirstInto(fixture.dialogue + "*.*", EveryEntry, name); !name.empty();
       ListNextInto(name)) {
    if (name != "." && name != "..") paths.push_back(fixture.dialogue + name);
  }
  return paths;
}

void AskForEvery(const std::vector<std::string>& paths) {
  StartTypeVerdicts(JudgeOf(MimeTypesInForce()));
  for (size_t index = 0; index < paths.size(); ++index)
    AskTypeVerdict(paths[index], static_cast<uint32_t>(index), false);
}

}  // namespace

double TimeVerdicts(const Fixture& fixture, bool kept) {
  const std::vector<std::string> paths = PathsOf(fixture);
  // Comes after PathsOf, so that nothing its listing may have left behind shortens the timed part.
  if (!kept) ForgetEarlierListings();
  std::vector<ArrivedType> arrived;
  size_t judged = 0;
  const auto start = BenchClock::now();
  AskForEvery(paths);
  while (TypeVerdictsOutstanding() > 0) {
    // Emptied each round so that no verdict is counted twice.
    arrived.clear();
    TakeArrivedTypes(arrived);
    for (const ArrivedType& one : arrived) judged += one.type != NoTypeVerdict ? 1 : 0;
    // Checked again before sleeping, so that the last round does not add half a millisecond to the
    // result.
    if (TypeVerdictsOutstanding() > 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  const double time = MillisecondsSince(start);
  // One entry in a hundred is a folder, which has no type by content.
  if (judged < paths.size() * 98 / 100)
    throw std::runtime_error("only " + std::to_string(judged) + " of " +
                             std::to_string(paths.size()) + " entries were judged");
  StartTypeVerdicts(nullptr);
  return time;
}

double TimeOpeningWhileJudging(const Fixture& fixture, int filterKind) {
  const std::vector<std::string> paths = PathsOf(fixture);
  ForgetEarlierListings();
  AskForEvery(paths);
  std::vector<ArrivedType> arrived;
  // The threads are busy judging once the first runs have come back.
  while (arrived.empty()) {
    TakeArrivedTypes(arrived);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return TimeOpening(fixture, filterKind, Look::Desktop);
}
