#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/files/entries_ahead.h"

// ext4 gives a large folder's entries in the order of their names' hashes,
// and a read of the folder may begin at any hash. Such a folder is read in
// ranges of hashes at once, on several threads, each through a descriptor of
// its own, and the ranges are handed out in the folder's own
// order: cold, each range waits on its own blocks of the folder rather than
// all on one after another (a million entries in 0.1 s rather than 0.6 s on
// a virtual disk); warm, the kernel's work spreads over the cores.

struct RangesState;

class FolderRanges {
 public:
  explicit FolderRanges(std::shared_ptr<RangesState> state);
  // Lets the threads go once they have ended the ranges they are reading.
  ~FolderRanges();
  FolderRanges(const FolderRanges&) = delete;
  FolderRanges& operator=(const FolderRanges&) = delete;
  RangesState& State() const { return *state_; }

 private:
  std::shared_ptr<RangesState> state_;
};

// Starts reading the open folder in ranges when that pays (an ext4 folder of
// many blocks); none otherwise. ranges, when not 0, sets their number
// whatever the folder, and threads how many are read at once, at most.
std::unique_ptr<FolderRanges> StartFolderRanges(int folder, size_t ranges = 0, size_t threads = 0);

enum class RangesGive {
  More,    // the batch is full; more entries follow
  Ended,   // the folder's last entries are in the batch
  GoOnAt,  // what follows is the caller's to read, from position on
};

// Fills batch with the folder's next entries. A range whose read failed, or
// whose first entry may belong to the next one, is not trusted: the caller
// then reads the folder itself from that range's first position on (with
// seekdir), and every entry before it has been handed out.
RangesGive FillFromRanges(FolderRanges& ranges, EntryBatch& batch, uint64_t& position);
