#include "platform/files/disk_sweep.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <system_error>
#include <thread>

namespace {

// Files a thread holds open at once, each with its fetch under way: on a
// virtual disk, 120 threads of 64 fetched a million small files in 2.5 s,
// of 32 in 2.7 s.
constexpr size_t InFlight = 64;
// Threads of every sweep, at most, those held by files that never answer included.
constexpr int SweepThreadCap = 128;

std::atomic<int> sweepThreads{0};

}  // namespace

struct SweepState {
  std::shared_ptr<const EntryReader> folder;
  std::unique_ptr<SweepEntries> entries;  // sorted by the first thread, then only read
  size_t count = 0;
  int threads = 0;
  std::atomic<size_t> next{0};
  std::atomic<bool> stopped{false};
};

namespace {

// Takes one thread of the cap; false when all are taken.
bool TakeThread() {
  if (sweepThreads.fetch_add(1) < SweepThreadCap) return true;
  sweepThreads.fetch_sub(1);
  return false;
}

void SweepFiles(const std::shared_ptr<SweepState>& state) {
  const std::vector<SweepEntry>& entries = state->entries->entries;
  const KeptEntries& kept = *state->entries->kept;
  const EntryReader& folder = *state->folder;
  std::array<intptr_t, InFlight> handles{};
  std::string name;
  for (;;) {
    const size_t first = state->next.fetch_add(InFlight);
    if (first >= entries.size() || state->stopped.load()) return;
    const size_t end = std::min(first + InFlight, entries.size());
    size_t open = 0;
    for (size_t at = first; at < end && !state->stopped.load(); ++at) {
      name.assign(kept.names.data() + kept.starts[entries[at].index]);
      FileIdentity identity;
      intptr_t handle = 0;
      if (folder.Open(name, entries[at].checkTypeFirst, identity, handle).outcome !=
          HeadOutcome::Read)
        continue;
      folder.Prefetch(handle, state->count);
      handles[open++] = handle;
    }
    for (size_t index = 0; index < open; ++index) folder.Close(handles[index]);
  }
}

void Sweep(std::shared_ptr<SweepState> state) {
  PrepareReaderThread();
  SweepFiles(state);
  sweepThreads.fetch_sub(1);
}

// The first thread sorts, so that the listing does not wait for it, then
// starts the others.
void SortAndSweep(std::shared_ptr<SweepState> state) {
  std::vector<SweepEntry>& entries = state->entries->entries;
  std::sort(entries.begin(), entries.end(), [](const SweepEntry& one, const SweepEntry& other) {
    return one.diskOrder < other.diskOrder;
  });
  for (int started = 1; started < state->threads && !state->stopped.load(); ++started) {
    if (!TakeThread()) break;
    try {
      std::thread(Sweep, state).detach();
    } catch (const std::system_error&) {
      sweepThreads.fetch_sub(1);
      break;
    }
  }
  Sweep(std::move(state));
}

}  // namespace

DiskSweep::DiskSweep(std::shared_ptr<const EntryReader> folder,
                     std::unique_ptr<SweepEntries> entries, size_t count, int threads)
    : state_(std::make_shared<SweepState>()) {
  state_->folder = std::move(folder);
  state_->entries = std::move(entries);
  state_->count = count;
  state_->threads = threads;
  if (threads <= 0 || !TakeThread()) return;
  try {
    std::thread(SortAndSweep, state_).detach();
  } catch (const std::system_error&) {
    sweepThreads.fetch_sub(1);
  }
}

DiskSweep::~DiskSweep() { state_->stopped.store(true); }

int RunningSweepThreads() { return sweepThreads.load(); }
