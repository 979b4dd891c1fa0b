#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/files/entry_reader.h"
#include "platform/files/kept_entries.h"

// Fetches the first bytes of a cold folder's files into the host's cache in
// the order of their places on the device, the whole folder at once, on
// threads of its own, while the listing reads them in its own order. The
// device then merges neighbouring reads, which it hardly can when only the
// part of a large folder that the listing has reached is sorted.
// Host-independent.

// One file to fetch: an entry of a kept enumeration, and where it lies.
struct SweepEntry {
  uint64_t diskOrder = 0;
  uint32_t index = 0;  // into the kept enumeration
  bool checkTypeFirst = false;
};

struct SweepEntries {
  std::shared_ptr<const KeptEntries> kept;
  std::vector<SweepEntry> entries;  // in any order: the sweep sorts them
};

struct SweepState;

class DiskSweep {
 public:
  // Fetches count first bytes of each entry on up to threads threads, fewer
  // when earlier sweeps still hold some (a file that never answers holds one
  // for good).
  DiskSweep(std::shared_ptr<const EntryReader> folder, std::unique_ptr<SweepEntries> entries,
            size_t count, int threads);
  // Stops the sweep without waiting: each thread ends once it has closed the
  // files it holds open.
  ~DiskSweep();
  DiskSweep(const DiskSweep&) = delete;
  DiskSweep& operator=(const DiskSweep&) = delete;

 private:
  std::shared_ptr<SweepState> state_;
};

// For tests: the threads of every sweep still running.
int RunningSweepThreads();
