/*
 * Tests the first bytes of a batch's files through io_uring, or, without liburing, supplies a
 * class that cannot be constructed. Shown decides entries that need no reading at once, queues an
 * open, a read and a close for each other file, submits them together and judges each read as its
 * completion arrives. A file's number among those queued ties the steps together: it is the direct
 * descriptor, the place in heads and, plus one, the read's user_data.
 */
#include "bench/ring_floor.h"

#include <dirent.h>
#include <fcntl.h>

#include <stdexcept>

#ifdef SEEKPANE_BENCH_LIBURING
#include <liburing.h>
#endif

#ifdef SEEKPANE_BENCH_LIBURING

struct RingFloor::State {
  io_uring ring{};
  size_t slots = 0;
  std::vector<unsigned char> heads;
};

namespace {

// Bytes kept for each file's head; patterns.count must not be larger, or a read would run into the
// next file's part.
constexpr size_t HeadRoom = 256;

// Sets up a small ring and registers one empty descriptor slot, which fails on a kernel without
// that feature, then gives the ring back.
bool TryRing() {
  io_uring ring{};
  if (io_uring_queue_init(8, &ring, 0) != 0) return false;
  const bool direct = io_uring_register_files_sparse(&ring, 1) == 0;
  io_uring_queue_exit(&ring);
  return direct;
}

}  // namespace

bool RingFloorAvailable() {
  static const bool available = TryRing();
  return available;
}

RingFloor::RingFloor(size_t slots) : state_(std::make_unique<State>()) {
  state_->slots = slots;
  state_->heads.resize(slots * HeadRoom);
  // Each file takes three requests and the queue has room for four, so a whole batch fits before
  // it is submitted: 32 slots ask for 128 entries and use at most 96.
  if (io_uring_queue_init(static_cast<unsigned>(slots * 4), &state_->ring, 0) != 0 ||
      io_uring_register_files_sparse(&state_->ring, static_cast<unsigned>(slots)) != 0)
    throw std::runtime_error("no io_uring with direct descriptors");
}

RingFloor::~RingFloor() { io_uring_queue_exit(&state_->ring); }

int RingFloor::Shown(int folder, const std::vector<std::string>& names,
                     const std::vector<unsigned char>& types, int filterKind,
                     const FloorPatterns& patterns) {
  io_uring& ring = state_->ring;
  int shown = 0;
  size_t slot = 0;
  std::vector<size_t> slotOf;
  for (size_t k = 0; k < names.size(); ++k) {
    if (filterKind != 2 || types[k] != DT_REG) {
      shown += FloorShows(folder, names[k].c_str(), types[k], filterKind, patterns) ? 1 : 0;
      continue;
    }
    const unsigned index = static_cast<unsigned>(slot++);
    io_uring_sqe* open = io_uring_get_sqe(&ring);
    io_uring_prep_openat_direct(open, folder, names[k].c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY, 0,
                                index);
    // The read waits for the open and is cancelled if the open fails.
    open->flags |= IOSQE_IO_LINK;
    open->user_data = 0;
    io_uring_sqe* read = io_uring_get_sqe(&ring);
    io_uring_prep_read(read, static_cast<int>(index), state_->heads.data() + index * HeadRoom,
                       static_cast<unsigned>(patterns.count), 0);
    // A short read would break an ordinary link and cancel the close. The hard link lets the close
    // run anyway, freeing the descriptor for the next batch.
    read->flags |= IOSQE_FIXED_FILE | IOSQE_IO_HARDLINK;
    // One is added so that zero can mark opens and closes, whose completions are not judged.
    read->user_data = index + 1;
    io_uring_sqe* close = io_uring_get_sqe(&ring);
    io_uring_prep_close_direct(close, index);
    close->user_data = 0;
  }
  if (slot == 0) return shown;
  io_uring_submit_and_wait(&ring, static_cast<unsigned>(slot * 3));
  for (size_t done = 0; done < slot * 3; ++done) {
    io_uring_cqe* completion = nullptr;
    if (io_uring_wait_cqe(&ring, &completion) != 0) break;
    const size_t read = completion->user_data;
    // A failed or cancelled read has a negative result and a short file a smaller one, so neither
    // is counted.
    if (read != 0 && completion->res == static_cast<int>(patterns.count) &&
        FloorAccepts(patterns, state_->heads.data() + (read - 1) * HeadRoom))
      ++shown;
    io_uring_cqe_seen(&ring, completion);
  }
  return shown;
}

#else

struct RingFloor::State {};

bool RingFloorAvailable() { return false; }

RingFloor::RingFloor(size_t) { throw std::runtime_error("built without liburing"); }

RingFloor::~RingFloor() = default;

// Present only to satisfy the declaration: the constructor above throws, so no object exists to
// call it on.
int RingFloor::Shown(int, const std::vector<std::string>&, const std::vector<unsigned char>&, int,
                     const FloorPatterns&) {
  return 0;
}

#endif
