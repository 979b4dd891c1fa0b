#include "platform/files/posix/folder_ranges.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Bytes of the folder for each range: about 7,500 entries of short names.
constexpr off_t RangeBytes = 256 * 1024;
constexpr size_t RangeLimit = 1024;
// Ranges read ahead of the one handed out, at most, and the threads that read
// them, each one range at a time: their entries are held meanwhile.
constexpr size_t RangesAhead = 16;
constexpr size_t ReadBufferBytes = 64 * 1024;
// Positions run up to this; 64-bit positions are a hash's 63 bits.
constexpr uint64_t PositionLimit = uint64_t{1} << 63;

enum class RangeEnd {
  Pending,
  AtNext,      // an entry of the next range came: this one is whole
  FolderEnds,  // the folder ended within it
  Untrusted,   // its read failed, or its first entry may lie beyond it
};

struct Range {
  EntryBatch entries;
  RangeEnd end = RangeEnd::Pending;
};

}  // namespace

struct RangesState {
  int folder = -1;               // a duplicate of its own, closed at the end
  std::vector<uint64_t> firsts;  // each range's first position
  std::mutex lock;
  std::condition_variable changed;
  std::vector<Range> ranges;
  // Batches handed out, kept with their room for the next ranges: freed and
  // made anew on each thread, they would leave room behind in every thread's heap.
  std::vector<EntryBatch> spare;
  size_t nextToRead = 0;
  size_t handingOut = 0;     // the range whose entries go out now
  size_t handedInRange = 0;  // of its entries
  bool stopped = false;
  ~RangesState() {
    if (folder >= 0) close(folder);
  }
  uint64_t EndOf(size_t range) const {
    return range + 1 < firsts.size() ? firsts[range + 1] : UINT64_MAX;
  }
};

namespace {

// Reads the entries from the range's first position up to the next range's,
// through a descriptor of the thread's own; the position of an entry is the
// d_off of the one before it (d_off tells where the next entry begins).
RangeEnd ReadRange(int folder, uint64_t first, uint64_t end, EntryBatch& into,
                   std::vector<char>& buffer) {
  const int own = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) return RangeEnd::Untrusted;
  RangeEnd result = RangeEnd::Pending;
  if (first != 0 && lseek(own, static_cast<off_t>(first), SEEK_SET) < 0)
    result = RangeEnd::Untrusted;
  bool isFirst = true;
  uint64_t position = first;
  while (result == RangeEnd::Pending) {
    const ssize_t got = getdents64(own, buffer.data(), buffer.size());
    if (got <= 0) {
      result = got == 0 ? RangeEnd::FolderEnds : RangeEnd::Untrusted;
      break;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + at);
      at += entry->d_reclen;
      const uint64_t next = static_cast<uint64_t>(entry->d_off);
      // The first entry lies at first or beyond; only where the next one
      // lies bounds it, and from there on it may be the next range's.
      if ((isFirst && next >= end) || (!isFirst && position >= end)) {
        result = isFirst ? RangeEnd::Untrusted : RangeEnd::AtNext;
        break;
      }
      into.Add(entry->d_name, std::strlen(entry->d_name), entry->d_type, entry->d_ino);
      position = next;
      isFirst = false;
    }
  }
  close(own);
  return result;
}

void ReadRanges(std::shared_ptr<RangesState> state) {
  std::vector<char> buffer(ReadBufferBytes);
  std::unique_lock<std::mutex> hold(state->lock);
  for (;;) {
    state->changed.wait(hold, [&] {
      return state->stopped || state->nextToRead == state->ranges.size() ||
             state->nextToRead < state->handingOut + RangesAhead;
    });
    if (state->stopped || state->nextToRead == state->ranges.size()) return;
    const size_t range = state->nextToRead++;
    EntryBatch entries;
    if (!state->spare.empty()) {
      entries = std::move(state->spare.back());
      state->spare.pop_back();
      entries.Clear();
    }
    hold.unlock();
    const RangeEnd end =
        ReadRange(state->folder, state->firsts[range], state->EndOf(range), entries, buffer);
    hold.lock();
    state->ranges[range].entries = std::move(entries);
    state->ranges[range].end = end;
    state->changed.notify_all();
  }
}

// How many ranges the folder is read in: none when it is not ext4's or too
// small for ranges to pay.
size_t RangesFor(int folder) {
  struct statfs system {};
  struct stat info {};
  if (fstatfs(folder, &system) != 0 || system.f_type != EXT4_SUPER_MAGIC) return 0;
  if (fstat(folder, &info) != 0) return 0;
  const size_t ranges = static_cast<size_t>(info.st_size / RangeBytes);
  return ranges < 2 ? 0 : std::min(ranges, RangeLimit);
}

// Copies the range's entries not yet handed out into batch while it has room.
void HandOut(RangesState& state, Range& range, EntryBatch& batch) {
  const EntryBatch& from = range.entries;
  size_t& next = state.handedInRange;
  for (; next < from.Count() && batch.Count() < EntryBatchSize; ++next)
    batch.Add(from.names.data() + from.starts[next], from.NameLength(next), from.types[next],
              from.diskOrders[next]);
}

}  // namespace

FolderRanges::FolderRanges(std::shared_ptr<RangesState> state) : state_(std::move(state)) {}

FolderRanges::~FolderRanges() {
  std::lock_guard<std::mutex> hold(state_->lock);
  state_->stopped = true;
  state_->changed.notify_all();
}

std::unique_ptr<FolderRanges> StartFolderRanges(int folder, size_t ranges, size_t threads) {
  if (ranges == 0) ranges = RangesFor(folder);
  if (ranges < 2) return nullptr;
  auto state = std::make_shared<RangesState>();
  state->folder = fcntl(folder, F_DUPFD_CLOEXEC, 0);
  if (state->folder < 0) return nullptr;
  state->ranges.resize(ranges);
  for (size_t range = 0; range < ranges; ++range)
    state->firsts.push_back(range * (PositionLimit / ranges));
  auto handle = std::make_unique<FolderRanges>(state);
  size_t started = 0;
  const size_t wanted = std::min({ranges, RangesAhead, threads == 0 ? RangesAhead : threads});
  try {
    for (; started < wanted; ++started) std::thread(ReadRanges, state).detach();
  } catch (const std::system_error&) {
  }
  return started == 0 ? nullptr : std::move(handle);
}

RangesGive FillFromRanges(FolderRanges& ranges, EntryBatch& batch, uint64_t& position) {
  RangesState& state = ranges.State();
  std::unique_lock<std::mutex> hold(state.lock);
  while (batch.Count() < EntryBatchSize) {
    const size_t index = state.handingOut;
    Range& range = state.ranges[index];
    state.changed.wait(hold, [&] { return range.end != RangeEnd::Pending; });
    if (range.end == RangeEnd::Untrusted) {
      position = state.firsts[index];
      return RangesGive::GoOnAt;
    }
    HandOut(state, range, batch);
    if (state.handedInRange < range.entries.Count()) break;
    if (range.end == RangeEnd::FolderEnds || index + 1 == state.ranges.size())
      return RangesGive::Ended;
    state.spare.push_back(std::move(range.entries));
    ++state.handingOut;
    state.handedInRange = 0;
    state.changed.notify_all();
  }
  return RangesGive::More;
}
