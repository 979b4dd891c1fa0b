/*
 * Counts the entries of a folder that a filter would show, with the calling thread listing names
 * and worker threads testing them. Enumerate reads the directory and passes batches through a
 * Hand, a queue guarded by its lock. Each Work thread takes batches until the queue is both empty
 * and ended, counts in a local and adds that to the shared total. The FloorWay decides the order
 * and size of the batches as well as how a worker opens and reads the files. The workers use the
 * folder's one descriptor, so it is closed only after they have been joined.
 */
#include "bench/parallel_floor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>

#include "bench/floor.h"
#include "bench/ring_floor.h"

namespace {

constexpr size_t BatchSize = 256;
// In inode order: entries sorted together, and files one thread has in flight,
// as many as the dialogue's reader has for a cold listing.
constexpr size_t SortedBatch = 131072;
// Also the number of slots in each worker's ring, so a batch made for the ring must not hold more
// names than this.
constexpr size_t InFlight = 32;

struct Batch {
  std::vector<std::string> names;
  std::vector<unsigned char> types;
};

// Both batches and ended change only under lock. An empty queue alone means wait; an empty queue
// with ended set means there is no more work.
struct Hand {
  std::mutex lock;
  std::condition_variable ready;
  std::deque<Batch> batches;
  bool ended = false;
};

// Batches still queued when ended is set are handed out first, because false comes only from an
// empty queue.
bool TakeBatch(Hand& hand, Batch& batch) {
  std::unique_lock<std::mutex> hold(hand.lock);
  hand.ready.wait(hold, [&] { return !hand.batches.empty() || hand.ended; });
  if (hand.batches.empty()) return false;
  batch = std::move(hand.batches.front());
  hand.batches.pop_front();
  return true;
}

void HandOver(Hand& hand, Batch& batch) {
  {
    std::lock_guard<std::mutex> hold(hand.lock);
    hand.batches.push_back(std::move(batch));
  }
  // Notified after the lock is released, so that the woken worker does not have to wait for it
  // straight away.
  hand.ready.notify_one();
  batch = Batch{};
}

// Opens every regular file of the batch and starts reading each, then reads
// and closes them in turn: the device sees many neighbouring requests at once.
int ShownInFlight(int folder, const Batch& batch, int filterKind, const FloorPatterns& patterns) {
  int shown = 0;
  // A -1 stays for entries whose content is not needed and for files that could not be opened; the
  // second loop tells the two apart.
  std::vector<int> opened(batch.names.size(), -1);
  for (size_t k = 0; k < batch.names.size(); ++k) {
    if (filterKind != 2 || batch.types[k] != DT_REG) continue;
    opened[k] =
        openat(folder, batch.names[k].c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened[k] >= 0) readahead(opened[k], 0, patterns.count);
  }
  for (size_t k = 0; k < batch.names.size(); ++k) {
    if (opened[k] < 0) {
      // Under kind 2 a regular file that failed to open counts as not shown; entries that were
      // never to be opened are decided by their name and type through FloorShows.
      if (filterKind != 2 || batch.types[k] != DT_REG)
        shown += FloorShows(folder, batch.names[k].c_str(), batch.types[k], filterKind, patterns);
      continue;
    }
    shown += FloorHeadMatches(opened[k], patterns) ? 1 : 0;
    close(opened[k]);
  }
  return shown;
}

int ShownOneByOne(int folder, const Batch& batch, int filterKind, const FloorPatterns& patterns) {
  int shown = 0;
  for (size_t k = 0; k < batch.names.size(); ++k)
    shown += FloorShows(folder, batch.names[k].c_str(), batch.types[k], filterKind, patterns);
  return shown;
}

void Work(Hand& hand, int folder, int filterKind, const FloorPatterns& patterns, FloorWay way,
          std::atomic<int>& shown) {
  // A thread that cannot have a table of its own measures with the shared one.
  if (way != FloorWay::Plain) unshare(CLONE_FILES);
  std::unique_ptr<RingFloor> ring;
  // Made once for the thread and used again for each batch, so the cost of setting up a ring is
  // not paid per batch.
  if (way == FloorWay::Ring) ring = std::make_unique<RingFloor>(InFlight);
  Batch batch;
  int mine = 0;
  while (TakeBatch(hand, batch)) {
    if (way == FloorWay::Ring) {
      mine += ring->Shown(folder, batch.names, batch.types, filterKind, patterns);
    } else if (way == FloorWay::InodeOrder) {
      mine += ShownInFlight(folder, batch, filterKind, patterns);
    } else {
      mine += ShownOneByOne(folder, batch, filterKind, patterns);
    }
  }
  // Added once at the end, so that workers do not contend for the shared counter on each batch.
  shown += mine;
}

struct Listed {
  std::vector<std::string> names;
  std::vector<unsigned char> types;
  std::vector<ino_t> inodes;
};

// Hands the gathered entries over in inode order, a thread's share at a time.
void HandOverSorted(Hand& hand, Listed& listed) {
  // Positions are sorted instead of the three parallel vectors, which keeps names, types and
  // inodes matched by index: inodes 30, 10, 20 give the order 1, 2, 0.
  std::vector<size_t> order(listed.names.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return listed.inodes[a] < listed.inodes[b]; });
  Batch batch;
  for (const size_t k : order) {
    batch.names.push_back(std::move(listed.names[k]));
    batch.types.push_back(listed.types[k]);
    // Full batches go out at once and the rest after the loop: 70 names make batches of 32, 32 and
    // 6.
    if (batch.names.size() == InFlight) HandOver(hand, batch);
  }
  if (!batch.names.empty()) HandOver(hand, batch);
  listed = Listed{};
}

void Enumerate(DIR* folder, Hand& hand, FloorWay way) {
  const bool sorted = way == FloorWay::InodeOrder || way == FloorWay::Ring;
  Batch batch;
  Listed listed;
  while (const dirent* entry = readdir(folder)) {
    if (IsDotName(entry->d_name)) continue;
    if (sorted) {
      listed.names.emplace_back(entry->d_name);
      listed.types.push_back(entry->d_type);
      listed.inodes.push_back(entry->d_ino);
      // A larger folder is in inode order only within each run of this many entries. Workers get
      // nothing until a run is full or the listing ends.
      if (listed.names.size() == SortedBatch) HandOverSorted(hand, listed);
      continue;
    }
    batch.names.emplace_back(entry->d_name);
    batch.types.push_back(entry->d_type);
    if (batch.names.size() == BatchSize) HandOver(hand, batch);
  }
  // At most one of these two has anything left, since sorted decides for the whole listing which
  // of them is filled.
  if (!listed.names.empty()) HandOverSorted(hand, listed);
  if (!batch.names.empty()) HandOver(hand, batch);
}

}  // namespace

int ParallelFloorListing(const std::string& hostFolder, int filterKind,
                         const std::vector<std::string>& patterns, int threads, FloorWay way) {
  const FloorPatterns parsed = ParseFloorPatterns(patterns);
  // The volatile store keeps the compiler from treating the result as unused.
  volatile int total = FloorCountPass(hostFolder);
  (void)total;
  DIR* folder = opendir(hostFolder.c_str());
  if (folder == nullptr) throw std::runtime_error("cannot list " + hostFolder);
  const int descriptor = dirfd(folder);
  Hand hand;
  std::atomic<int> shown{0};
  std::vector<std::thread> workers;
  for (int index = 0; index < threads; ++index)
    workers.emplace_back([&] { Work(hand, descriptor, filterKind, parsed, way, shown); });
  Enumerate(folder, hand, way);
  {
    std::lock_guard<std::mutex> hold(hand.lock);
    // Set under the lock, or a worker could test the condition just before the change, go to sleep
    // just after the notification and never wake.
    hand.ended = true;
  }
  hand.ready.notify_all();
  for (std::thread& worker : workers) worker.join();
  closedir(folder);
  return shown;
}

std::vector<FloorWay> FloorWays() {
  std::vector<FloorWay> ways = {FloorWay::Plain, FloorWay::OwnTables, FloorWay::InodeOrder};
  // Offered only where a ring can be made, because the RingFloor constructor throws elsewhere.
  if (RingFloorAvailable()) ways.push_back(FloorWay::Ring);
  return ways;
}

const char* FloorWayName(FloorWay way) {
  switch (way) {
    case FloorWay::Plain:
      return "plain";
    case FloorWay::OwnTables:
      return "own tables";
    case FloorWay::InodeOrder:
      return "inode order";
    case FloorWay::Ring:
      return "io_uring";
  }
  return "?";
}

std::vector<int> ParallelFloorThreadCounts() {
  // hardware_concurrency may return 0 when the number is unknown; that is taken as one core and
  // gives 1, 2 and 4 threads.
  const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  return {cores, 2 * cores, 4 * cores};
}
