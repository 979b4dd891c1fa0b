/*
 * Counts the entries a filter would show, with one producer and several consumers. The calling
 * thread reads the folder and queues batches of names under a lock; the workers take them, test
 * each name and add their counts to a shared total. The end must keep its order: set the flag,
 * wake everyone, join, and only then close the folder, whose descriptor the workers use.
 */
#include "bench/parallel_floor.h"

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "bench/floor.h"

namespace {

constexpr size_t BatchSize = 256;

struct Batch {
  std::vector<std::string> names;
  std::vector<unsigned char> types;
};

struct Hand {
  std::mutex lock;
  std::condition_variable ready;
  std::deque<Batch> batches;
  bool ended = false;
};

bool TakeBatch(Hand& hand, Batch& batch) {
  std::unique_lock<std::mutex> hold(hand.lock);
  // The condition covers false wake-ups as well as a batch or an end that came before the wait
  // began.
  hand.ready.wait(hold, [&] { return !hand.batches.empty() || hand.ended; });
  // Batches still queued when ended is set are taken first; only an empty, ended queue stops a
  // worker.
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
  hand.ready.notify_one();
  // A moved-from vector has no promised content, so the producer goes on with a new, empty batch.
  batch = Batch{};
}

}  // namespace

int ParallelFloorListing(const std::string& hostFolder, int filterKind,
                         const std::vector<std::string>& patterns, int threads) {
  const FloorPatterns parsed = ParseFloorPatterns(patterns);
  volatile int total = FloorCountPass(hostFolder);
  (void)total;
  DIR* folder = opendir(hostFolder.c_str());
  if (folder == nullptr) throw std::runtime_error("cannot list " + hostFolder);
  const int descriptor = dirfd(folder);
  Hand hand;
  std::atomic<int> shown{0};
  std::vector<std::thread> workers;
  for (int index = 0; index < threads; ++index) {
    workers.emplace_back([&] {
      Batch batch;
      // Counting locally touches the shared atomic once per worker instead of once per entry.
      int mine = 0;
      while (TakeBatch(hand, batch)) {
        for (size_t k = 0; k < batch.names.size(); ++k)
          mine += FloorShows(descriptor, batch.names[k].c_str(), batch.types[k], filterKind, parsed)
                      ? 1
                      : 0;
      }
      shown += mine;
    });
  }
  Batch batch;
  while (const dirent* entry = readdir(folder)) {
    if (IsDotName(entry->d_name)) continue;
    batch.names.emplace_back(entry->d_name);
    batch.types.push_back(entry->d_type);
    if (batch.names.size() == BatchSize) HandOver(hand, batch);
  }
  // The rest that filled no batch: 600 names make two batches of 256 and this one of 88.
  if (!batch.names.empty()) HandOver(hand, batch);
  {
    std::lock_guard<std::mutex> hold(hand.lock);
    hand.ended = true;
  }
  hand.ready.notify_all();
  for (std::thread& worker : workers) worker.join();
  closedir(folder);
  return shown;
}

std::vector<int> ParallelFloorThreadCounts() {
  // hardware_concurrency may return 0 when the number is unknown; the counts are then 1, 2 and 4.
  const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  return {cores, 2 * cores, 4 * cores};
}
